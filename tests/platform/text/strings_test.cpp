/*
 * Pins down the string helpers and number conversions at their edges, mostly through tables of
 * cases run in one loop. Positions count from 1, and indices or counts out of range are clipped or
 * ignored instead of failing. Bytes above 127 are neither folded nor trimmed. Delete and Insert
 * change the string passed in, so their loops build a fresh one for each case.
 */
#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace pf {
namespace {

TEST(Strings, CopyEdges)
{
    struct Case
    {
        int index, count;
        const char* expected;
    };
    // Index 0 with count 2 gives "ab" and not "a": the start moves to 1 and the count is kept.
    // INT_MAX as count checks that the end is not found by an overflowing sum.
    const std::vector<Case> cases = {
        {1, 3, "abc"}, {2, 2, "bc"}, {0, 2, "ab"},  // index below 1 counts as 1, count not shortened
        {-5, 1, "a"},  {5, 1, "e"},  {5, 9, "e"},   // clipped at the end
        {6, 1, ""},    {99, 1, ""},  {2, 0, ""},   {2, -1, ""}, {1, INT_MAX, "abcde"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Copy("abcde", c.index, c.count), c.expected) << c.index << "," << c.count;
    EXPECT_EQ(Copy("", 1, 1), "");
}

TEST(Strings, PosEdges)
{
    struct Case
    {
        const char* sub;
        const char* s;
        int from, expected;
    };
    // The result counts from the start of the string, not from the search position: "b" sought
    // from 3 in "abcabc" is at 5. An empty search text or a start below 1 gives 0, meaning not
    // found.
    const std::vector<Case> cases = {
        {"b", "abcabc", 1, 2},  {"b", "abcabc", 2, 2},   {"b", "abcabc", 3, 5}, {"b", "abcabc", 6, 0},
        {"bc", "abcabc", 5, 5}, {"bcx", "abcabc", 1, 0}, {"", "abc", 1, 0},     {"a", "", 1, 0},
        {"a", "abc", 0, 0},     {"a", "abc", -1, 0},     {"c", "abc", 4, 0},    {"abcd", "abc", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pos(c.sub, c.s, c.from), c.expected) << c.sub << " in " << c.s << " from " << c.from;
    // Bytes above 127 are plain bytes.
    EXPECT_EQ(Pos(std::string(1, '\xB3'), std::string("ab\xB3", 3)), 3);
}

TEST(Strings, DeleteEdges)
{
    struct Case
    {
        int index, count;
        const char* expected;
    };
    // Unlike in Copy, an index below 1 is not moved up: {-1, 3} leaves the string whole. A count
    // past the end is cut, so {4, 9} removes "de".
    const std::vector<Case> cases = {
        {1, 1, "bcde"},   {2, 2, "ade"},   {4, 9, "abc"},   {5, 1, "abcd"},   {0, 1, "abcde"},
        {-1, 3, "abcde"}, {6, 1, "abcde"}, {2, 0, "abcde"}, {2, -2, "abcde"}, {1, INT_MAX, ""},
    };
    for (const Case& c : cases) {
        std::string s = "abcde";
        Delete(s, c.index, c.count);
        EXPECT_EQ(s, c.expected) << c.index << "," << c.count;
    }
}

TEST(Strings, InsertEdges)
{
    struct Case
    {
        int index;
        const char* expected;
    };
    // The index is clamped both ways: 4 is one past "abc" and appends, as does 99, while 0 and -3
    // put the text in front.
    const std::vector<Case> cases = {
        {1, "XYabc"}, {2, "aXYbc"}, {3, "abXYc"}, {4, "abcXY"}, {99, "abcXY"}, {0, "XYabc"}, {-3, "XYabc"},
    };
    for (const Case& c : cases) {
        std::string s = "abc";
        Insert("XY", s, c.index);
        EXPECT_EQ(s, c.expected) << c.index;
    }
    std::string empty;
    Insert("x", empty, 5);
    EXPECT_EQ(empty, "x");
}

TEST(Strings, TrimRemovesBlanksAndControlBytes)
{
    // The trimmed set is bytes 0 to 32. These literals give their lengths because they hold NUL
    // bytes, at which a plain conversion would stop.
    const std::string s = std::string("\x00\t\r\n \x1F", 6) + "a b" + std::string(" \x01\x00", 3);
    EXPECT_EQ(Trim(s), "a b");
    EXPECT_EQ(TrimLeft(s), "a b" + std::string(" \x01\x00", 3));
    EXPECT_EQ(TrimRight(s), std::string("\x00\t\r\n \x1F", 6) + "a b");
    // 127 and the high bytes are not trimmed, nor is the non-breaking 0xFF of CP437.
    EXPECT_EQ(Trim("\x7F"
                   "a\xFF"),
              "\x7F"
              "a\xFF");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim(""), "");
}

TEST(Strings, CaseRulesTouchAsciiOnly)
{
    EXPECT_EQ(UpperCase("abz AZ09 \xE4\x84"), "ABZ AZ09 \xE4\x84");
    EXPECT_EQ(LowerCase("ABZ az09 \xC4\x8E"), "abz az09 \xC4\x8E");
    EXPECT_TRUE(SameText("Browse MODE", "bROWSE mode"));
    EXPECT_FALSE(SameText("abc", "abcd"));
    EXPECT_FALSE(SameText("\xE4", "\xC4"));  // no folding above 127
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    EXPECT_LT(CompareText("abc", "abd"), 0);
    EXPECT_GT(CompareText("b", "A"), 0);
    EXPECT_LT(CompareText("ab", "abc"), 0);
    EXPECT_GT(CompareText("\x80", "z"), 0);  // bytes compare unsigned
    // Folding to upper case puts '_' (95) after letters, as the classic comparison does.
    EXPECT_GT(CompareText("_", "a"), 0);
}

TEST(Strings, StrToIntDef)
{
    struct Case
    {
        const char* s;
        int expected;  // -999 is the default, i.e. rejected
    };
    // -999 doubles as the mark for a rejected text, so no accepted case may expect it. Leading
    // blanks pass, while a trailing blank or a leading tab does not. Hex digits may fill 32 bits
    // and are read as a signed pattern, so $FFFFFFFF gives -1, whereas decimal 2147483648 is out
    // of range.
    const std::vector<Case> cases = {
        {"0", 0},
        {"42", 42},
        {"-17", -17},
        {"+8", 8},
        {"007", 7},
        {"   12", 12},
        {"  -3", -3},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"$1F", 31},
        {"$ff", 255},
        {"0x10", 16},
        {"0XaB", 171},
        {"-$10", -16},
        {"$7FFFFFFF", INT_MAX},
        {"-$80000000", INT_MIN},
        // rejected
        {"", -999},
        {" ", -999},
        {"12 ", -999},
        {"1 2", -999},
        {"12a", -999},
        {"a12", -999},
        {"-", -999},
        {"+", -999},
        {"$", -999},
        {"0x", -999},
        {"$G", -999},
        {"- 1", -999},
        {"--1", -999},
        {"\t1", -999},
        {"1.5", -999},
        {"2147483648", -999},
        {"-2147483649", -999},
        {"99999999999999999999", -999},
        {"$80000000", INT_MIN},
        {"$FFFFFFFF", -1},
        {"$100000000", -999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrToIntDef(c.s, -999), c.expected) << "'" << c.s << "'";
        // A rejected text must leave out untouched, so the 12345 has to survive.
        int out = 12345;
        EXPECT_EQ(TryStrToInt(c.s, out), c.expected != -999) << "'" << c.s << "'";
        EXPECT_EQ(out, c.expected != -999 ? c.expected : 12345) << "'" << c.s << "'";
    }
}

TEST(Strings, IntToStrAndStringOfChar)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    // The largest signed 64-bit value shows that the argument is not cut to int.
    EXPECT_EQ(IntToStr(9223372036854775807LL), "9223372036854775807");
    EXPECT_EQ(StringOfChar('\xC4', 3), "\xC4\xC4\xC4");
    EXPECT_EQ(StringOfChar('x', 0), "");
    EXPECT_EQ(DupeString("\x1b[A", 3), "\x1b[A\x1b[A\x1b[A");
    EXPECT_EQ(DupeString("ab", 0), "");
    EXPECT_EQ(DupeString("ab", -2), "");
    EXPECT_EQ(StringOfChar('x', -4), "");
}

TEST(Strings, StringReplace)
{
    struct Case
    {
        const char* s;
        const char* from;
        const char* to;
        bool all, ignoreCase;
        const char* expected;
    };
    // With all false, the first hit alone is replaced. An empty search text changes nothing, and
    // ignoreCase affects the search, not the text kept around the hits.
    const std::vector<Case> cases = {
        {"a-b-c", "-", "+", false, false, "a+b-c"},    {"a-b-c", "-", "+", true, false, "a+b+c"},
        {"aXbxc", "x", "_", true, false, "aXb_c"},     {"aXbxc", "x", "_", true, true, "a_b_c"},
        {"aaa", "a", "aa", true, false, "aaaaaa"},  // inserted text is not scanned again
        {"aaaa", "aa", "b", true, false, "bb"},     // left to right, no overlaps
        {"abc", "", "x", true, false, "abc"},          {"abc", "abc", "", true, false, ""},
        {"abc", "zz", "y", true, false, "abc"},        {"", "a", "b", true, false, ""},
        {"%%A%%B%%", "%%", "|", true, false, "|A|B|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.all, c.ignoreCase), c.expected)
            << c.s << " " << c.from << "->" << c.to;
}

TEST(Strings, LeftAndRightStr)
{
    EXPECT_EQ(LeftStr("abcde", 2), "ab");
    // A count beyond the length gives the whole string; zero or less gives an empty one.
    EXPECT_EQ(LeftStr("abcde", 9), "abcde");
    EXPECT_EQ(LeftStr("abcde", 0), "");
    EXPECT_EQ(LeftStr("abcde", -1), "");
    EXPECT_EQ(RightStr("abcde", 2), "de");
    EXPECT_EQ(RightStr("abcde", 9), "abcde");
    EXPECT_EQ(RightStr("abcde", 0), "");
    EXPECT_EQ(RightStr("abcde", -1), "");
}

TEST(Strings, SplitAtKeepsEmptyFields)
{
    using V = std::vector<std::string>;
    // n separators give n + 1 fields, so an empty text is one empty field and ",a,," is four. The
    // extra parentheses below keep commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(SplitAt("", ','), V{""});
    EXPECT_EQ(SplitAt("9,6,\t", ','), (V{"9", "6", "\t"}));
    EXPECT_EQ(SplitAt(",a,,", ','), (V{"", "a", "", ""}));
}

}  // namespace
}  // namespace pf
