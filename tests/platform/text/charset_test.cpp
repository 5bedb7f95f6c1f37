/*
 * Checks a set of byte values built from ranges, from listed characters and by single adds and
 * removes. Membership is compared with a plain condition for all 256 bytes, then union, emptiness
 * and inversion are checked.
 */
#include "platform/text/charset.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

TEST(CharSet, MembershipOverAll256Bytes)
{
    TCharSet digits = TCharSet::FromRange('0', '9');
    TCharSet lines = TCharSet::FromRange(179, 218);
    // The explicit length 4 keeps the closing zero byte as a member; without it the view would end
    // before that zero.
    TCharSet marks = TCharSet::FromChars(std::string_view("*%\xFF\0", 4));
    for (int c = 0; c < 256; ++c) {
        auto b = static_cast<unsigned char>(c);
        EXPECT_EQ(digits.Contains(b), c >= '0' && c <= '9') << c;
        EXPECT_EQ(lines.Contains(b), c >= 179 && c <= 218) << c;
        EXPECT_EQ(marks.Contains(b), c == '*' || c == '%' || c == 255 || c == 0) << c;
    }
    TCharSet both = digits | lines;
    EXPECT_TRUE(both.Contains('5'));
    EXPECT_TRUE(both.Contains(200));
    EXPECT_FALSE(both.Contains('a'));
    EXPECT_TRUE(TCharSet().Empty());
    // Bounds in reverse order give an empty set.
    EXPECT_TRUE(TCharSet::FromRange(9, 1).Empty());
    EXPECT_EQ(TCharSet::FromRange(0, 255).Inverted(), TCharSet());
}

TEST(CharSet, AddAndRemove)
{
    TCharSet s;
    s.Add(63);
    s.Add(64);
    s.AddRange(250, 255);
    EXPECT_TRUE(s.Contains(63));
    EXPECT_TRUE(s.Contains(64));
    EXPECT_TRUE(s.Contains(255));
    EXPECT_FALSE(s.Contains(249));
    s.Remove(64);
    EXPECT_FALSE(s.Contains(64));
    EXPECT_TRUE(s.Contains(63));
    EXPECT_FALSE(s.Inverted().Contains(63));
    EXPECT_TRUE(s.Inverted().Contains(64));
}

}  // namespace
}  // namespace pf
