/*
 * Pins down two matchers that share one pattern language: '*' takes a run of any length, '?' one
 * character and '#' one digit. WildcardMatch must cover the whole text, while WildcardSearch looks
 * from a 1-based position and hands back start and length through its last two arguments. Of
 * several possible matches the search takes the leftmost start, then the shortest run.
 */
#include "platform/text/wildcard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf {
namespace {

TEST(Wildcard, WholeMatch)
{
    struct Case
    {
        std::string text, pattern;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"abc", "abc", true},
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"abc", "a*", true},
        {"abc", "*c", true},
        {"abc", "*b", false},
        {"abc", "a*b*c", true},
        {"abc", "a***c", true},
        {"", "", true},
        {"", "*", true},
        {"", "?", false},
        {"a", "", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a1c", "a#c", true},
        {"abc", "a#c", false},
        {"x12y", "x##y", true},
        {"x1y", "x##y", false},
        {"ABC", "abc", false},  // case-sensitive
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*ppx", false},
        {"a*b", "a*b", true},  // a literal * in the text is matched by the star
        {"\xC0\xC4\xD9", "\xC0*\xD9", true},
        {"\xC0\xC4", "\xC0?", true},
        {std::string("a\0b", 3), "a?b", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.text, c.pattern), c.expected)
            << "'" << c.text << "' ~ '" << c.pattern << "'";
}

TEST(Wildcard, SearchFindsTheBoxedTitle)
{
    // The literals are split because "\xC4Browse" would take the B as a further hex digit. The
    // text has 2 blanks, 21 bytes of box and 5 bytes of tail, so the match starts at 3 and is 28 -
    // 2 - 5 = 21 long.
    const std::string text = std::string("  \xC0\xC4\xC4") + "Browse Mode 3 " + "\xC4\xC4\xC4\xD9" + " tail";
    const std::string pattern = std::string("\xC0") + "*Browse Mode *#*" + "\xD9";
    int start = 0, length = 0;
    ASSERT_TRUE(WildcardSearch(text, pattern, 1, start, length));
    EXPECT_EQ(start, 3);
    EXPECT_EQ(length, static_cast<int>(text.size()) - 2 - 5);
    EXPECT_EQ(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length)).back(), '\xD9');
    EXPECT_FALSE(WildcardSearch(text, std::string("\xC0") + "*Browse Mode *#*" + "\xBF", 1, start, length));
}

TEST(Wildcard, Search)
{
    struct Case
    {
        std::string text, pattern;
        int from;
        int expectedStart;  // 0: no match
        int expectedLength;
    };
    // In "aXbYb" the match ends at the first b, for a length of 3. Stars at either end may match
    // nothing, so they add no length; a pattern of stars alone, like an empty one, is not found.
    const std::vector<Case> cases = {
        {"aXbYb", "a*b", 1, 1, 3},  // shortest run
        {"aab", "*b", 1, 3, 1},     // leading stars do not widen the match
        {"xab", "a*", 1, 2, 1},     // trailing stars add nothing
        {"xab", "**a**", 1, 2, 1},  {"xxabcx", "a?c", 1, 3, 3},
        {"a-1-2", "#-#", 1, 3, 3},  {"abab", "ab", 2, 3, 2},
        {"abab", "ab", 0, 1, 2},  // below 1 counts as 1
        {"abab", "ab", 4, 0, 0},    {"abab", "ab", 9, 0, 0},
        {"b b c", "b*c", 1, 1, 5},  // leftmost start wins over a shorter later match
        {"a1 a22", "a##", 1, 4, 3}, {"aaaa", "a*z", 1, 0, 0},
        {"ab", "", 1, 0, 0},        {"ab", "***", 1, 0, 0},
        {"", "a", 1, 0, 0},         {"Price: 12.50 EUR", "#*.##", 1, 8, 5},
    };
    for (const Case& c : cases) {
        // Both begin at -7 to show that a miss writes 0 to them.
        int start = -7, length = -7;
        bool found = WildcardSearch(c.text, c.pattern, c.from, start, length);
        EXPECT_EQ(found, c.expectedStart != 0) << "'" << c.text << "' ~ '" << c.pattern << "'";
        EXPECT_EQ(start, c.expectedStart) << "'" << c.text << "' ~ '" << c.pattern << "'";
        EXPECT_EQ(length, c.expectedLength) << "'" << c.text << "' ~ '" << c.pattern << "'";
    }
}

TEST(Wildcard, LongTextsStayLinear)
{
    // Retrying the stars from each start would cost far more steps than the 102400 characters. No
    // time limit is checked, so a slow matcher shows as a test that hardly ends.
    const std::string as(100 * 1024, 'a');
    int start = 0, length = 0;
    EXPECT_FALSE(WildcardSearch(as, "a*a*z", 1, start, length));
    EXPECT_FALSE(WildcardMatch(as, "*a*a*a*z"));
    EXPECT_TRUE(WildcardMatch(as + "z", "*a*a*a*z"));
    ASSERT_TRUE(WildcardSearch(as + "z", "*a*z", 1, start, length));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, static_cast<int>(as.size()) + 1);
}

}  // namespace
}  // namespace pf
