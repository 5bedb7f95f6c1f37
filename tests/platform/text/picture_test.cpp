/*
 * Checks PictureMatch with pictures in which '0' demands a digit, '9' allows one, '-' stands for
 * itself, and text left after the picture may be blanks and nothing else.
 */
#include "platform/text/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf {
namespace {

TEST(Picture, OneOrTwoDigitsThenOnlyBlanks)
{
    struct Case
    {
        std::string text;
        bool expected;
    };
    // With "09" the first digit is required and the second may be missing: "42  " passes on its
    // trailing blanks, while "12 3" fails on the 3 after them.
    const std::vector<Case> cases = {
        {"7", true},    {"42", true},    {"42  ", true}, {"7 ", true},  {"07", true},
        {"", false},    {" 7", false},   {"123", false}, {"4x", false}, {"x4", false},
        {"1 2", false}, {"12 3", false}, {"-1", false},  {".", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureMatch("09", c.text), c.expected) << '"' << c.text << '"';
}

TEST(Picture, LiteralsAndRequiredDigits)
{
    EXPECT_TRUE(PictureMatch("00-00", "12-34"));
    EXPECT_FALSE(PictureMatch("00-00", "12 34"));
    EXPECT_FALSE(PictureMatch("00-00", "12-3"));
    EXPECT_TRUE(PictureMatch("A9", "A"));
    EXPECT_FALSE(PictureMatch("A9", "a1"));
    // An empty picture leaves only blanks allowed.
    EXPECT_TRUE(PictureMatch("", ""));
    EXPECT_TRUE(PictureMatch("", "   "));
    EXPECT_FALSE(PictureMatch("", "1"));
}

}  // namespace
}  // namespace pf
