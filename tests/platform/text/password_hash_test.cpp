/*
 * Checks the making and checking of one-line password hashes with four fields split by '$':
 * scheme, iteration count, salt in hex and derived key in hex. A given salt makes lines
 * repeatable, for a known vector and for edited copies; lines with a fresh salt are checked by
 * their prefix and by verifying them. The checker's answers are kept apart: Match, Mismatch for a
 * readable line with another password, BadLine for a line it refuses.
 */
#include "platform/text/password_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pf::CheckPasswordHash;
using pf::TPasswordCheck;

TEST(PasswordHashTest, DerivesThePublishedPbkdf2Sha256Vector)
{
    // PBKDF2-HMAC-SHA256, P "passwd", S "salt", c 1 (RFC 7914): the first 32 bytes of its key.
    EXPECT_EQ(pf::MakePasswordHashWithSalt("passwd", "salt", 1),
              "pbkdf2-sha256$1$73616c74$55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
}

TEST(PasswordHashTest, ALineMatchesOnlyItsOwnPassword)
{
    const std::string line = pf::MakePasswordHash("abc-defg", 50);
    EXPECT_EQ(line.rfind("pbkdf2-sha256$50$", 0), 0u);
    EXPECT_EQ(CheckPasswordHash(line, "abc-defg"), TPasswordCheck::Match);
    EXPECT_EQ(CheckPasswordHash(line, "ABC-DEFG"), TPasswordCheck::Mismatch) << "bytes compare exactly";
    EXPECT_EQ(CheckPasswordHash(line, "abc-def"), TPasswordCheck::Mismatch);
    EXPECT_EQ(CheckPasswordHash(line, ""), TPasswordCheck::Mismatch);
    // A fresh salt each time: the same password never gives the same line.
    EXPECT_NE(pf::MakePasswordHash("abc-defg", 50), line);
}

TEST(PasswordHashTest, UpperCaseHexIsReadToo)
{
    std::string line = pf::MakePasswordHashWithSalt("xyz", "0123456789abcdef", 3);
    // The loop raises a to f across the whole line, so the scheme turns into "pBkDF2-shA256"; the
    // replace below restores those 13 characters and leaves the salt and hash in upper case.
    for (char& c : line)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    line.replace(0, 13, "pbkdf2-sha256");  // the scheme keeps its spelling
    EXPECT_EQ(CheckPasswordHash(line, "xyz"), TPasswordCheck::Match);
}

TEST(PasswordHashTest, DamagedLinesAreRefusedWithoutDeriving)
{
    const std::string good = pf::MakePasswordHashWithSalt("abc", "salt-salt", 2);
    ASSERT_EQ(CheckPasswordHash(good, "abc"), TPasswordCheck::Match);
    // This hash was derived with "salt-salt", while most lines below carry 73616c74, which is
    // "salt". A damaged line that was accepted and derived would therefore give Mismatch, so
    // BadLine shows that the form itself was refused.
    const std::string hash = good.substr(good.rfind('$') + 1);
    const struct
    {
        const char* why;
        std::string line;
    } cases[] = {
        {"empty", ""},
        {"plain text", "abc"},
        {"other scheme", "pbkdf2-sha1$2$73616c74$" + hash},
        {"no iterations", "pbkdf2-sha256$$73616c74$" + hash},
        {"zero iterations", "pbkdf2-sha256$0$73616c74$" + hash},
        {"too many iterations", "pbkdf2-sha256$999999999$73616c74$" + hash},
        {"signed iterations", "pbkdf2-sha256$+2$73616c74$" + hash},
        {"empty salt", "pbkdf2-sha256$2$$" + hash},
        {"odd salt", "pbkdf2-sha256$2$73616c7$" + hash},
        {"salt not hex", "pbkdf2-sha256$2$73616g74$" + hash},
        {"short hash", "pbkdf2-sha256$2$73616c74$" + hash.substr(2)},
        {"long hash", "pbkdf2-sha256$2$73616c74$" + hash + "00"},
        {"missing field", "pbkdf2-sha256$2$" + hash},
        {"extra field", "pbkdf2-sha256$2$73616c74$" + hash + "$00"},
        {"blank inside", "pbkdf2-sha256$2$73616c74 $" + hash},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPasswordHash(c.line, "abc"), TPasswordCheck::BadLine) << c.why;
}

TEST(PasswordHashTest, ConstantTimeEqualComparesLengthAndEveryByte)
{
    EXPECT_TRUE(pf::ConstantTimeEqual("", ""));
    EXPECT_TRUE(pf::ConstantTimeEqual(std::string("a\0b", 3), std::string("a\0b", 3)));
    // The difference lies after a zero byte, so a comparison that stopped at the zero would
    // wrongly call these equal.
    EXPECT_FALSE(pf::ConstantTimeEqual(std::string("a\0b", 3), std::string("a\0c", 3)));
    EXPECT_FALSE(pf::ConstantTimeEqual("abc", "ab"));
    EXPECT_FALSE(pf::ConstantTimeEqual("xbc", "abc"));
}

}  // namespace
