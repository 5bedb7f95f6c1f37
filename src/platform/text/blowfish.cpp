/*
 * Deciphers Blowfish data in memory or from file to file. InitKey turns the key into the P and S
 * tables in core_, which both block directions then read. DecryptFile fills data_ chunk by chunk
 * and passes it to DecryptBuffer, which moves eight bytes at a time through core_->Block, where
 * DecryptBlock applies the mode. Outside ECB, iv_ changes with each block, so a separate message
 * needs SetIVText again first.
 */
#include "platform/text/blowfish.h"

#include "platform/fs/files.h"
#include "platform/text/blowfish_tables.h"

#include <cstdio>
#include <cstring>

namespace pf {

namespace {

uint32_t LoadBigEndian(const uint8_t* b)
{
    // Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 as an int
    // would reach the sign bit. Bytes 12 34 56 78 (hex) give 0x12345678.
    return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | uint32_t{b[3]};
}

void StoreBigEndian(uint32_t w, uint8_t* b)
{
    b[0] = static_cast<uint8_t>(w >> 24);
    b[1] = static_cast<uint8_t>(w >> 16);
    b[2] = static_cast<uint8_t>(w >> 8);
    b[3] = static_cast<uint8_t>(w);
}

void Wipe(void* p, std::size_t n)
{
    // Through a volatile pointer, so that clearing key material is not optimised away.
    auto* v = static_cast<volatile uint8_t*>(p);
    while (n--)
        *v++ = 0;
}

struct TFileCloser
{
    // unique_ptr skips the deleter for a null pointer, so a failed fopen never gets here.
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFileHandle = std::unique_ptr<std::FILE, TFileCloser>;

}  // namespace

TBlowfish::TBlowfish(TCipherMode mode, TStringMode stringMode)
    : CipherMode(mode), StringMode(stringMode), core_(std::make_unique<TBlowCore>())
{
}

TBlowfish::~TBlowfish()
{
    // Burn leaves the IV, the saved block and the data buffer alone, so they are wiped separately.
    Burn();
    Wipe(iv_, sizeof iv_);
    Wipe(saved_, sizeof saved_);
    Wipe(data_, sizeof data_);
}

uint32_t TBlowfish::F(uint32_t x) const
{
    const auto& s = core_->S;
    // The sums wrap modulo 2^32, and the order of add, XOR, add matters. For x = 0x01020304 the
    // entries are s[0][1], s[1][2], s[2][3] and s[3][4].
    return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

void TBlowfish::Encipher(uint32_t& l, uint32_t& r) const
{
    const uint32_t* p = core_->P;
    // Each pass does two rounds with the halves in exchanged roles, which saves a swap per round;
    // the one swap at the end puts the halves in output order.
    for (int i = 0; i < 16; i += 2) {
        l ^= p[i];
        r ^= F(l);
        r ^= p[i + 1];
        l ^= F(r);
    }
    l ^= p[16];
    r ^= p[17];
    std::swap(l, r);
}

void TBlowfish::Decipher(uint32_t& l, uint32_t& r) const
{
    const uint32_t* p = core_->P;
    // The same network with the P entries taken from 17 down to 0, which undoes Encipher; F itself
    // needs no inverse.
    for (int i = 17; i > 1; i -= 2) {
        l ^= p[i];
        r ^= F(l);
        r ^= p[i - 1];
        l ^= F(r);
    }
    l ^= p[1];
    r ^= p[0];
    std::swap(l, r);
}

void TBlowfish::EncipherBlock()
{
    uint32_t l = LoadBigEndian(core_->Block), r = LoadBigEndian(core_->Block + 4);
    Encipher(l, r);
    StoreBigEndian(l, core_->Block);
    StoreBigEndian(r, core_->Block + 4);
}

void TBlowfish::DecipherBlock()
{
    uint32_t l = LoadBigEndian(core_->Block), r = LoadBigEndian(core_->Block + 4);
    Decipher(l, r);
    StoreBigEndian(l, core_->Block);
    StoreBigEndian(r, core_->Block + 4);
}

void TBlowfish::LoadInitialTables()
{
    std::memcpy(core_->P, BlowfishInitialP, sizeof core_->P);
    std::memcpy(core_->S, BlowfishInitialS, sizeof core_->S);
}

void TBlowfish::KeySchedule(const uint8_t* key, int n)
{
    LoadInitialTables();
    int j = 0;
    for (uint32_t& word : core_->P) {
        uint32_t k = 0;
        // The key repeats cyclically over the 18 words: a three-byte key abc gives abca, then
        // bcab, because j moves on by 4 modulo n. An n of 0 would divide by zero; InitKey rules it
        // out.
        for (int b = 0; b < 4; ++b)
            k = k << 8 | key[(j + b) % n];
        word ^= k;
        j = (j + 4) % n;
    }
    uint32_t l = 0, r = 0;
    // Each result is the next input, and Encipher already uses the entries replaced so far. The
    // order, P first and then the S boxes, is therefore part of the result.
    for (int i = 0; i < 18; i += 2) {
        Encipher(l, r);
        core_->P[i] = l;
        core_->P[i + 1] = r;
    }
    for (auto& box : core_->S)
        for (int i = 0; i < 256; i += 2) {
            Encipher(l, r);
            box[i] = l;
            box[i + 1] = r;
        }
}

void TBlowfish::InitKey(std::string_view key)
{
    // Checked before anything is wiped, so a rejected key leaves the previous one usable.
    if (key.empty() || key.size() > MaxKeyLength)
        throw EKeyError("Blowfish: Key must be between 1 and 56 bytes");
    Wipe(saved_, sizeof saved_);
    Wipe(core_.get(), sizeof(TBlowCore));
    uint8_t area[256] = {};
    std::memcpy(area, key.data(), key.size());
    KeySchedule(area, static_cast<int>(key.size()));
    Wipe(area, sizeof area);
    keySet_ = true;
}

void TBlowfish::SetIVText(std::string_view iv)
{
    std::memset(iv_, 0, sizeof iv_);
    for (std::size_t i = 0; i < iv.size(); ++i)
        iv_[i % 8] ^= static_cast<uint8_t>(iv[i]);
    ivSet_ = true;
}

void TBlowfish::CheckReady() const
{
    if (!keySet_) throw EKeyError("Blowfish: Key not set");
    if (CipherMode != TCipherMode::ECB && !ivSet_) throw EKeyError("Blowfish: IV not set");
}

void TBlowfish::DecryptBlock()
{
    uint8_t* b = core_->Block;
    switch (CipherMode) {
    case TCipherMode::ECB: DecipherBlock(); break;
    case TCipherMode::CBC:
        // DecipherBlock overwrites the block in place, so the cipher text is kept first: it is the
        // chaining value for the next block.
        std::memcpy(saved_, b, 8);
        DecipherBlock();
        for (int i = 0; i < 8; ++i)
            b[i] ^= iv_[i];
        std::memcpy(iv_, saved_, 8);
        break;
    case TCipherMode::CFB:
    case TCipherMode::OFB:
        // Both run the IV through the cipher for the key stream; CFB then feeds back the cipher text.
        std::memcpy(saved_, b, 8);
        std::memcpy(b, iv_, 8);
        EncipherBlock();
        std::memcpy(iv_, b, 8);
        for (int i = 0; i < 8; ++i)
            b[i] = saved_[i] ^ iv_[i];
        if (CipherMode == TCipherMode::CFB) std::memcpy(iv_, saved_, 8);
        break;
    }
}

void TBlowfish::DecryptBuffer(int count)
{
    CheckReady();
    // A count of 0 passes and deciphers nothing.
    if (count < 0 || count > DataBufferSize || count % 8 != 0)
        throw EFileError("Blowfish: Buffer length must be a multiple of 8 up to 4096");
    for (int offset = 0; offset < count; offset += 8) {
        std::memcpy(core_->Block, data_ + offset, 8);
        DecryptBlock();
        std::memcpy(data_ + offset, core_->Block, 8);
    }
}

void TBlowfish::DecryptFile(const std::string& input, const std::string& output)
{
    CheckReady();
    const std::string inputPath = ResolveName(input);
    TFileHandle in(std::fopen(inputPath.c_str(), "rb"));
    if (!in || !FileExists(inputPath)) throw EFileError("Blowfish: Input file not found");
    // Only whole blocks can have been written; anything else would leave the pad count outside the data.
    const long long size = FileSize(inputPath);
    if (size <= 0 || size % 8 != 0) throw EFileError("Blowfish: Input file is not a whole number of blocks");

    TFileHandle out(std::fopen(ResolveName(output).c_str(), "wb"));
    if (!out) throw EFileError("Blowfish: Could not open output file");

    long long consumed = 0;
    for (;;) {
        std::size_t n = std::fread(data_, 1, DataBufferSize, in.get());
        consumed += static_cast<long long>(n);
        // A file that shrinks or grows after its size was taken ends here, as an empty or uneven
        // read or as too many bytes.
        if (n == 0 || n % 8 != 0 || consumed > size) throw EFileError("Blowfish: Error reading input file");
        DecryptBuffer(static_cast<int>(n));
        const bool atEnd = consumed == size;
        if (atEnd) {
            // With 5000 bytes the chunks are 4096 and 904; a last byte of 5 leaves 899 to write. A
            // pad equal to n writes nothing and still succeeds.
            const std::size_t pad = data_[n - 1];
            if (pad > n) throw EFileError("Blowfish: Pad count exceeds the last chunk");
            n -= pad;
        }
        if (std::fwrite(data_, 1, n, out.get()) != n) throw EFileError("Blowfish: Error writing output file");
        if (atEnd) break;
    }
    // Closing flushes buffered output, so a late write error shows only here. release() gives up
    // ownership first, or the handle would close the file twice.
    if (std::fclose(out.release()) != 0) throw EFileError("Blowfish: Error writing output file");
}

void TBlowfish::Burn()
{
    Wipe(core_.get(), sizeof(TBlowCore));
    keySet_ = false;
    ivSet_ = false;
}

}  // namespace pf
