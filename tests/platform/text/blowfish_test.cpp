#include "platform/text/blowfish.h"

#include "platform/fs/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using pf::TBlowfish;
using pf::TCipherMode;

std::string Hex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string ToHex(const uint8_t* b, std::size_t n)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += digits[b[i] >> 4];
        s += digits[b[i] & 15];
    }
    return s;
}

std::string Encipher(TBlowfish& cipher, const std::string& plain)
{
    std::memcpy(cipher.WorkingBlock(), plain.data(), 8);
    cipher.EncipherBlock();
    return ToHex(cipher.WorkingBlock(), 8);
}

// CBC encryption written out here, on the block cipher the vectors check, to make the files to decipher.
std::string EncipherCbc(const std::string& key, const std::string& iv, std::string data)
{
    TBlowfish cipher(TCipherMode::ECB);
    cipher.InitKey(key);
    std::string chain = iv;
    for (std::size_t at = 0; at < data.size(); at += 8) {
        for (int i = 0; i < 8; ++i)
            data[at + i] = static_cast<char>(data[at + i] ^ chain[i]);
        std::memcpy(cipher.WorkingBlock(), data.data() + at, 8);
        cipher.EncipherBlock();
        std::memcpy(data.data() + at, cipher.WorkingBlock(), 8);
        chain = data.substr(at, 8);
    }
    return data;
}

std::string ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Eric Young's published ECB vectors: key, plain text, cipher text.
TEST(Blowfish, PublishedEcbVectors)
{
    struct Case
    {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    };
    for (const Case& c : cases) {
        TBlowfish cipher(TCipherMode::ECB);
        cipher.InitKey(Hex(c.key));
        EXPECT_EQ(Encipher(cipher, Hex(c.plain)), c.cipher) << c.key;
        std::memcpy(cipher.WorkingBlock(), Hex(c.cipher).data(), 8);
        cipher.DecryptBlock();
        EXPECT_EQ(ToHex(cipher.WorkingBlock(), 8), c.plain) << c.key;
    }
}

// The published variable-length key vectors: the first n bytes of one key, the same plain text.
TEST(Blowfish, KeyLengthsTakeTheKeyBytesModuloTheLength)
{
    const std::string key = Hex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    struct Case
    {
        std::size_t length;
        const char* cipher;
    };
    const Case cases[] = {
        {1, "F9AD597C49DB005E"}, {5, "B39E44481BDB1E6E"},  {7, "8BB77032F960629D"},
        {8, "E87A244E2CC85E82"}, {16, "93142887EE3BE15C"}, {24, "05044B62FA52D080"},
    };
    for (const Case& c : cases) {
        TBlowfish cipher(TCipherMode::ECB);
        cipher.InitKey(key.substr(0, c.length));
        EXPECT_EQ(Encipher(cipher, Hex("FEDCBA9876543210")), c.cipher) << c.length;
    }
}

// The published CBC vector: "7654321 Now is the time for " and its closing zero, zero-filled to 32 bytes.
TEST(Blowfish, PublishedCbcVectorThroughTheDataBuffer)
{
    TBlowfish cipher(TCipherMode::CBC);
    cipher.InitKey(Hex("0123456789ABCDEFF0E1D2C3B4A59687"));
    cipher.SetIVText(Hex("FEDCBA9876543210"));
    const std::string c = Hex("6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC");
    std::memcpy(cipher.DataBuffer(), c.data(), c.size());
    cipher.DecryptBuffer(32);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cipher.DataBuffer()), 32),
              std::string("7654321 Now is the time for \0\0\0\0", 32));
    // The IV register ends as the last cipher-text block: the chain goes on with the next buffer.
    EXPECT_EQ(ToHex(cipher.IVRegister(), 8), "59F1652BD5FF92CC");
}

TEST(Blowfish, KeyLengthIsChecked)
{
    TBlowfish cipher(TCipherMode::ECB);
    cipher.InitKey(Hex("0123456789ABCDEF"));
    EXPECT_NO_THROW(cipher.InitKey(std::string(56, 'k')));
    cipher.InitKey(Hex("0123456789ABCDEF"));
    for (const std::string& bad : {std::string(), std::string(57, 'k')}) {
        EXPECT_EQ(ErrorOf([&] { cipher.InitKey(bad); }), "Blowfish: Key must be between 1 and 56 bytes");
        // Refused keys leave the schedule as it was.
        EXPECT_EQ(Encipher(cipher, Hex("1111111111111111")), "61F9C3802281B096");
    }
}

TEST(Blowfish, IVTextFoldsIntoEightBytes)
{
    TBlowfish cipher;
    cipher.SetIVText("ABC");
    EXPECT_EQ(ToHex(cipher.IVRegister(), 8), "4142430000000000");
    cipher.SetIVText("ABCDEFGHI");  // byte 8 goes onto byte 0
    EXPECT_EQ(ToHex(cipher.IVRegister(), 8), "0842434445464748");
    cipher.SetIVText("");
    EXPECT_EQ(ToHex(cipher.IVRegister(), 8), "0000000000000000");
    EXPECT_TRUE(cipher.IVSet());
}

TEST(Blowfish, ReadinessIsCheckedBeforeAnyFileIsOpened)
{
    pftest::TempDir dir;
    dir.Write("in.dat", std::string(8, 'x'));
    const std::string in = dir / "in.dat", out = dir / "out.zip";

    TBlowfish cbc(TCipherMode::CBC);
    EXPECT_EQ(ErrorOf([&] { cbc.DecryptFile(in, out); }), "Blowfish: Key not set");
    cbc.InitKey("key");
    EXPECT_EQ(ErrorOf([&] { cbc.DecryptFile(in, out); }), "Blowfish: IV not set");
    EXPECT_FALSE(dir.Exists("out.zip"));
    cbc.SetIVText("iv");
    cbc.Burn();
    EXPECT_FALSE(cbc.KeySet());
    EXPECT_FALSE(cbc.IVSet());
    EXPECT_EQ(ErrorOf([&] { cbc.DecryptBuffer(8); }), "Blowfish: Key not set");

    TBlowfish ecb(TCipherMode::ECB);
    ecb.InitKey("key");
    EXPECT_NO_THROW(ecb.DecryptBuffer(8));
}

class BlowfishFile : public ::testing::Test
{
protected:
    // Enciphers plain (whole blocks, its last byte the pad count) and deciphers it through DecryptFile.
    std::string RoundTrip(const std::string& plain, std::string* error = nullptr)
    {
        dir.Write("in.dat", EncipherCbc(Key, IV, plain));
        TBlowfish cipher(TCipherMode::CBC);
        cipher.InitKey(Key);
        cipher.SetIVText(IV);
        const std::string e = ErrorOf([&] { cipher.DecryptFile(dir / "in.dat", dir / "out.zip"); });
        if (error)
            *error = e;
        else
            EXPECT_EQ(e, "");
        return dir.Read("out.zip");
    }

    // n bytes that differ from block to block, so a chaining fault cannot go unseen.
    static std::string Plain(std::size_t n, unsigned char last)
    {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            s[i] = static_cast<char>((i * 7 + i / 8) & 0xFF);
        s[n - 1] = static_cast<char>(last);
        return s;
    }

    const std::string Key = "package key";
    const std::string IV = "12345678";
    pftest::TempDir dir;
};

TEST_F(BlowfishFile, ChunksChainAndThePadCountComesFromTheLastByte)
{
    struct Case
    {
        std::size_t size;
        unsigned char pad;
    };
    // One whole chunk, two whole chunks (the second chained to the first), a chunk and one block, a short
    // file; pad counts of 0, 8 and the whole last chunk.
    const Case cases[] = {{4096, 5}, {8192, 8}, {4104, 8}, {4104, 0}, {24, 3}, {16, 16}, {12288 + 40, 1}};
    for (const Case& c : cases) {
        const std::string plain = Plain(c.size, c.pad);
        EXPECT_EQ(RoundTrip(plain), plain.substr(0, c.size - c.pad)) << c.size << " pad " << int(c.pad);
    }
}

TEST_F(BlowfishFile, InputsOfNoWholeBlocksOrAPadPastTheLastChunkAreRefused)
{
    std::string error;
    // The pad count may not reach back beyond the last chunk (here 8 bytes after a whole chunk).
    RoundTrip(Plain(4104, 9), &error);
    EXPECT_EQ(error, "Blowfish: Pad count exceeds the last chunk");
    RoundTrip(Plain(16, 17), &error);
    EXPECT_EQ(error, "Blowfish: Pad count exceeds the last chunk");

    for (const std::size_t size : {std::size_t{0}, std::size_t{12}, std::size_t{4097}}) {
        dir.Write("odd.dat", std::string(size, 'x'));
        TBlowfish cipher(TCipherMode::CBC);
        cipher.InitKey(Key);
        cipher.SetIVText(IV);
        EXPECT_EQ(ErrorOf([&] { cipher.DecryptFile(dir / "odd.dat", dir / "odd.zip"); }),
                  "Blowfish: Input file is not a whole number of blocks")
            << size;
    }
}

TEST_F(BlowfishFile, MissingInputAndUnwritableOutput)
{
    TBlowfish cipher(TCipherMode::CBC);
    cipher.InitKey(Key);
    cipher.SetIVText(IV);
    EXPECT_EQ(ErrorOf([&] { cipher.DecryptFile(dir / "none.dat", dir / "out.zip"); }),
              "Blowfish: Input file not found");
    dir.Write("in.dat", std::string(8, 'x'));
    EXPECT_EQ(ErrorOf([&] { cipher.DecryptFile(dir / "in.dat", dir / "no-folder/out.zip"); }),
              "Blowfish: Could not open output file");
}

}  // namespace
