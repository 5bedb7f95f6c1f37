// The Blowfish block cipher (64-bit blocks, 16 rounds, keys of 1 to 56 bytes) with its published tables,
// and the deciphering side of a file in ECB, CBC, CFB or OFB mode.
//
// Blocks are read as two big-endian 32-bit words (the byte order of the published test vectors). A file is
// deciphered in chunks of 4096 bytes in one fixed buffer; the chaining value carries over from chunk to
// chunk, and the last plain byte of the file counts the pad bytes to drop.
//
// Calling order: InitKey and, unless the mode is ECB, SetIVText (either order), then DecryptFile or
// DecryptBuffer, then Burn.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pf {

// Key and IV state: the messages name what is missing, never the key.
class EKeyError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
// The files, and an input that is no enciphered file of this format.
class EFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class TCipherMode : uint8_t { ECB = 0, CBC = 1, CFB = 2, OFB = 3 };
enum class TStringMode : uint8_t { smEncode = 0, smNormal = 1 };

// The cipher state: the key schedule and the block being worked on.
struct TBlowCore
{
    uint32_t P[18] = {};
    uint32_t S[4][256] = {};
    uint8_t Block[8] = {};
};

class TBlowfish
{
public:
    static constexpr int DataBufferSize = 4096;
    static constexpr int MaxKeyLength = 56;

    explicit TBlowfish(TCipherMode mode = TCipherMode::CBC, TStringMode stringMode = TStringMode::smEncode);
    ~TBlowfish();
    TBlowfish(const TBlowfish&) = delete;
    TBlowfish& operator=(const TBlowfish&) = delete;

    TCipherMode CipherMode;
    TStringMode StringMode;  // kept for the design; changes nothing here

    // EKeyError "Blowfish: Key must be between 1 and 56 bytes" for an empty or longer key, and then
    // nothing changes. The IV is not touched.
    void InitKey(std::string_view key);
    // Each byte of the text is XORed into IV byte i mod 8 of a zeroed register: eight bytes or fewer are
    // the IV as they stand, longer texts wrap. An empty text is a zero IV, and still counts as set.
    void SetIVText(std::string_view iv);
    // Deciphers the first count bytes of the data buffer in place; count is a multiple of 8, at most 4096.
    void DecryptBuffer(int count);
    // Deciphers a file (program-style names) into another, emptied or created. Raises EFileError for a
    // missing input, an output that cannot be created, a short write, and an input that is no enciphered
    // file (its size not a positive multiple of 8, or a pad count longer than the last chunk); the output
    // may then be partly written.
    void DecryptFile(const std::string& input, const std::string& output);
    // Wipes the key schedule and the working block and clears both flags; the IV register and the saved
    // block keep their bytes.
    void Burn();
    // EKeyError "Blowfish: Key not set", or outside ECB without an IV "Blowfish: IV not set".
    void CheckReady() const;
    // The working block deciphered in the current mode (CBC: T := B; B := D(B) xor V; V := T).
    void DecryptBlock();
    // One encryption or decryption of the working block.
    void EncipherBlock();
    void DecipherBlock();

    bool KeySet() const { return keySet_; }
    bool IVSet() const { return ivSet_; }
    uint8_t* WorkingBlock() { return core_->Block; }
    uint8_t* DataBuffer() { return data_; }
    const uint8_t* IVRegister() const { return iv_; }

private:
    void LoadInitialTables();
    void KeySchedule(const uint8_t* key, int n);
    void Encipher(uint32_t& l, uint32_t& r) const;
    void Decipher(uint32_t& l, uint32_t& r) const;
    uint32_t F(uint32_t x) const;

    std::unique_ptr<TBlowCore> core_;
    bool keySet_ = false;
    bool ivSet_ = false;
    uint8_t iv_[8] = {};
    uint8_t saved_[8] = {};
    uint8_t data_[DataBufferSize] = {};
};

}  // namespace pf
