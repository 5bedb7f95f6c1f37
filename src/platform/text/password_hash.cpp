/*
 * Makes and checks salted password hash lines. Making one draws a random salt, derives a key with
 * PBKDF2 and writes scheme, count, salt and key as fields separated by '$'. Checking splits and
 * validates the line first, then repeats the derivation with the stored salt and count and
 * compares the two keys. Both directions go through Derive, so a change to its algorithm or key
 * length makes existing lines stop matching.
 */
#include "platform/text/password_hash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <array>
#include <cstdint>

namespace pf {

namespace {

constexpr const char* Scheme = "pbkdf2-sha256";
constexpr int HashBytes = 32;
constexpr int SaltBytes = 16;

QByteArray Derive(const std::string& password, const QByteArray& salt, int iterations)
{
    // The explicit size keeps zero bytes inside the password as part of it.
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, QByteArray(password.data(), static_cast<qsizetype>(password.size())),
        salt, iterations, HashBytes);
}

// Strict lower- or upper-case hex of an even, non-zero length.
bool FromHex(const std::string& hex, QByteArray& out)
{
    if (hex.empty() || hex.size() % 2 != 0) return false;
    // QByteArray::fromHex skips characters that are not hex instead of failing, so they have to be
    // refused beforehand.
    for (char c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    out = QByteArray::fromHex(QByteArray(hex.data(), static_cast<qsizetype>(hex.size())));
    return true;
}

bool ParseCount(const std::string& text, int& count)
{
    // Nine digits reach at most 999999999, so value cannot overflow an int before the range check
    // below.
    if (text.empty() || text.size() > 9) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > PasswordHashMaxIterations) return false;
    count = value;
    return true;
}

}  // namespace

bool ConstantTimeEqual(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    // Differences gather in diff with no early exit, so the time does not show where the first one
    // stands.
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::string MakePasswordHashWithSalt(const std::string& password, const std::string& salt, int iterations)
{
    const QByteArray saltBytes(salt.data(), static_cast<qsizetype>(salt.size()));
    const QByteArray key = Derive(password, saltBytes, iterations);
    // Hex output cannot contain '$', so a salt of arbitrary bytes never breaks the field layout.
    return std::string(Scheme) + "$" + std::to_string(iterations) + "$" + saltBytes.toHex().toStdString() +
           "$" + key.toHex().toStdString();
}

std::string MakePasswordHash(const std::string& password, int iterations)
{
    // Four 32-bit words supply the 16 salt bytes.
    std::array<quint32, SaltBytes / 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    std::string salt(reinterpret_cast<const char*>(words.data()), SaltBytes);
    return MakePasswordHashWithSalt(password, salt, iterations);
}

TPasswordCheck CheckPasswordHash(const std::string& line, const std::string& password)
{
    // scheme $ count $ salt $ hash: exactly four fields.
    std::array<std::string, 4> fields;
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = line.find('$', start);
        // The first three fields must end at a '$' and the fourth must not. "a$b$c" fails at i ==
        // 2, and a line with a fifth field fails at i == 3.
        if ((end == std::string::npos) != (i == 3)) return TPasswordCheck::BadLine;
        fields[i] = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end + 1;
    }
    int iterations = 0;
    QByteArray salt, hash;
    // The tests run left to right and all come before Derive, so a bad line costs no derivation.
    if (fields[0] != Scheme || !ParseCount(fields[1], iterations) || !FromHex(fields[2], salt) ||
        !FromHex(fields[3], hash) || hash.size() != HashBytes)
        return TPasswordCheck::BadLine;
    const QByteArray key = Derive(password, salt, iterations);
    return ConstantTimeEqual(key.toStdString(), hash.toStdString()) ? TPasswordCheck::Match
                                                                    : TPasswordCheck::Mismatch;
}

}  // namespace pf
