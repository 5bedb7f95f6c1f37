#include "platform/text/pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

namespace pf {
namespace {

struct SearchCase
{
    std::string pattern;
    std::string text;
    int start;          // where the search begins
    int expectedStart;  // 0: no match
    int expectedLength;
};

void RunCases(const std::vector<SearchCase>& cases)
{
    for (const SearchCase& c : cases) {
        TPattern p = TPattern::Compile(c.pattern);
        ASSERT_TRUE(p.Valid()) << c.pattern;
        int start = c.start;
        int length = p.Search(c.text, start);
        if (c.expectedStart == 0) {
            EXPECT_EQ(length, 0) << c.pattern << " in '" << c.text << "'";
            EXPECT_EQ(start, c.start) << "start must stay unchanged: " << c.pattern;
        } else {
            EXPECT_EQ(length, c.expectedLength) << c.pattern << " in '" << c.text << "'";
            EXPECT_EQ(start, c.expectedStart) << c.pattern << " in '" << c.text << "'";
        }
    }
}

const std::string kAmount = "[ ][ ]*[\\-]*[0-9][0-9,]*[\\.]*[0-9]*";
const std::string kPercentField = "%%[^%][^%]*%%";
const std::string kMenuAnchored = "^[0-9][0-9]*)[ \\*]";
const std::string kMenuItem = " [0-9][0-9]*)[ \\*]";
const std::string kNumberDot = "[\\+]*[0-9][0-9]*\\.";
const std::string kQuestion = "?  *[YN]";

TEST(Pattern, AmountAfterBlanks)
{
    RunCases({
        {kAmount, "Total   -1,234.56 USD", 1, 6, 12},
        {kAmount, "Name Smith  12", 1, 11, 4},
        {kAmount, "Qty 7", 1, 4, 2},
        {kAmount, "x 1,000,000", 1, 2, 10},
        {kAmount, "x -.5", 1, 0, 0},  // a digit must come before the decimal point
        {kAmount, "12345", 1, 0, 0},  // needs a leading blank
        {kAmount, "no digits here", 1, 0, 0},
        {kAmount, "a 1 b 2", 3, 6, 2},  // the start moved past the first amount
    });
}

TEST(Pattern, PercentDelimitedField)
{
    RunCases({
        {kPercentField, "x %%NAME%% y", 1, 3, 8},
        {kPercentField, "%%A%% %%B%%", 1, 1, 5},
        // From 2, "%%" at 4 and 7 enclose the blank between the two fields.
        {kPercentField, "%%A%% %%B%%", 2, 4, 5},
        {kPercentField, "%%A%% %%B%%", 6, 7, 5},
        {kPercentField, "%%%%", 1, 0, 0},  // nothing between
        {kPercentField, "%%abc", 1, 0, 0},
        {kPercentField, "%%a%b%%", 1, 0, 0},
    });
}

TEST(Pattern, MenuNumbers)
{
    RunCases({
        {kMenuAnchored, "12) Item", 1, 1, 4},
        {kMenuAnchored, "3)*Item", 1, 1, 3},
        {kMenuAnchored, " 12) Item", 1, 0, 0},  // anchored at the start position
        {kMenuAnchored, " 12) Item", 2, 2, 4},  // ...which is the search's start, not text position 1
        {kMenuAnchored, "1) 2) ", 2, 0, 0},
        {kMenuAnchored, "12 ) x", 1, 0, 0},
        {kMenuAnchored, "a12) ", 1, 0, 0},
        {kMenuItem, "Choose 3) Print", 1, 7, 4},
        {kMenuItem, " 1) A  22)*B", 1, 1, 4},
        {kMenuItem, " 1) A  22)*B", 2, 7, 5},
        {kMenuItem, "Choose 3)Print", 1, 0, 0},
    });
}

TEST(Pattern, NumberWithDotAndQuestion)
{
    RunCases({
        {kNumberDot, "+12.5", 1, 1, 4},
        {kNumberDot, "Page 3.", 1, 6, 2},
        {kNumberDot, "++7.", 1, 1, 4},
        {kNumberDot, "+.", 1, 0, 0},
        {kNumberDot, "12", 1, 0, 0},
        {kQuestion, "Continue?  Y", 1, 9, 4},
        {kQuestion, "Continue? N", 1, 9, 3},
        {kQuestion, "Continue?N", 1, 0, 0},  // '?' is a literal and at least one blank must follow
        {kQuestion, "Continue? y", 1, 0, 0},
        {kQuestion, "Why? Or?  N", 1, 8, 4},
    });
}

TEST(Pattern, RuntimePatternOfLineBytes)
{
    const std::string bar(1, '\xB3');
    const std::string pattern = bar + "[0-9][0-9]" + bar;
    RunCases({
        {pattern, "ab" + bar + "12" + bar + "x", 1, 3, 4},
        {pattern, bar + "1" + bar + "23" + bar, 1, 3, 4},
        {pattern, bar + "1a" + bar, 1, 0, 0},
        {pattern, "|12|", 1, 0, 0},
    });
}

TEST(Pattern, GreedyStarGivesBackWhatTheRestNeeds)
{
    RunCases({
        {"a*ab", "xaaab", 1, 2, 4},
        {"[0-9]*5", "12345", 1, 1, 5},
        {"[ab]*b", "abab", 1, 1, 4},
        {"[ab]*b", "abaa", 1, 1, 2},
        {"x*", "axxxb", 1, 2, 3},
        // Leftmost wins over longer: a match at 1 beats a longer one further right.
        {"ab*", "a abbb", 1, 1, 1},
        // Zero-length matches do not count: the search goes on to the digits.
        {"[0-9]*", "ab12", 1, 3, 2},
        {"[0-9]*[a]*", "--", 1, 0, 0},
    });
}

TEST(Pattern, ClassesEscapesAndLiterals)
{
    const std::string high = "[\xC0-\xDA]";
    RunCases({
        {"[^ ][^ ]*", "  word  ", 1, 3, 4},
        {"[^0-9,]", "12,3x", 1, 5, 1},
        {"[a\\-z]", "m-", 1, 2, 1},  // a, '-' and z, not the range a..z
        {"[a-z]", "M-m", 1, 3, 1},
        {"[-a]", "x-", 1, 2, 1},  // a leading '-' is literal
        {"[a-]", "x-", 1, 2, 1},  // and so is a trailing one
        {"[\\]]", "a]", 1, 2, 1},
        {"[z-a]x", "ax zx x", 1, 0, 0},  // reversed range adds nothing
        {"[^]", "\xFF", 1, 1, 1},        // negated empty class: any byte
        {"[]", "abc", 1, 0, 0},          // empty class: no byte
        {"\\*\\*", "a***", 1, 2, 2},
        {"a\\[b", "xa[b", 1, 2, 3},
        {"\\^a", "x^a", 1, 2, 2},
        {"a^b", "a^b", 1, 1, 3},      // ^ is literal after the first byte
        {"a.c", "abc a.c", 1, 5, 3},  // '.' is a literal, not any byte
        {"(1+2)", "x(1+2)", 1, 2, 5},
        {"a\\", "a\\", 1, 1, 2},  // a trailing backslash is itself
        {high + high + "*", "ab\xC4\xC4\xC0\xB3", 1, 3, 3},
        {"[^\x80-\xFF][^\x80-\xFF]*", std::string("\xC4\xC4") + "ab\xC4", 1, 3, 2},
        {"\xC4\xC4*\xBF", "x\xC4\xC4\xC4\xBF", 1, 2, 4},
        {std::string("a\0b", 3), std::string("xa\0b", 4), 1, 2, 3},
    });
}

TEST(Pattern, StarWithoutItemIsLiteral)
{
    RunCases({
        {"*a", "x*a", 1, 2, 2},
        {"*a", "xa", 1, 0, 0},
        {"a**", "aa*", 1, 1, 3},  // a*, then a literal *
        {"a**", "aa", 1, 0, 0},
        {"**", "x**", 1, 2, 2},
        {"**", "x*", 1, 0, 0},     // two literal stars, not "zero or more stars"
        {"a***", "a**", 1, 1, 3},  // a*, *, *
        {"a***", "a*", 1, 0, 0},
        {"^*x", "*x", 1, 1, 2},
        {"\\**x", "a***x", 1, 2, 4},  // an escaped star can take a quantifier
    });
}

TEST(Pattern, StartPositionEdges)
{
    TPattern p = TPattern::Compile("ab");
    int start = 0;  // below 1 counts as 1
    EXPECT_EQ(p.Search("abab", start), 2);
    EXPECT_EQ(start, 1);
    start = 2;
    EXPECT_EQ(p.Search("abab", start), 2);
    EXPECT_EQ(start, 3);
    start = 4;
    EXPECT_EQ(p.Search("abab", start), 0);
    EXPECT_EQ(start, 4);
    start = 99;
    EXPECT_EQ(p.Search("abab", start), 0);
    EXPECT_EQ(start, 99);
    start = 1;
    EXPECT_EQ(p.Search("", start), 0);
}

TEST(Pattern, InvalidAndEmptyPatternsNeverMatch)
{
    for (const char* source : {"[abc", "[", "x[^", "[\\", "[a-\\", "ok*[0-9"}) {
        TPattern p = TPattern::Compile(source);
        EXPECT_FALSE(p.Valid()) << source;
        EXPECT_EQ(p.Source(), source);
        int start = 1;
        EXPECT_EQ(p.Search("ok[abc 0123 [", start), 0) << source;
        EXPECT_FALSE(p.MatchesWhole("abc")) << source;
    }
    TPattern none;
    EXPECT_FALSE(none.Valid());
    int start = 1;
    EXPECT_EQ(none.Search("abc", start), 0);

    TPattern empty = TPattern::Compile("");
    EXPECT_TRUE(empty.Valid());
    EXPECT_EQ(empty.Search("abc", start), 0);
    EXPECT_FALSE(empty.MatchesWhole(""));
    TPattern caret = TPattern::Compile("^");
    EXPECT_TRUE(caret.Valid());
    EXPECT_EQ(caret.Search("^", start), 0);
}

TEST(Pattern, MatchesWhole)
{
    struct Case
    {
        std::string pattern, text;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"[0-9][0-9]*", "123", true},           {"[0-9][0-9]*", "123a", false},
        {"[0-9][0-9]*", "a123", false},         {"[0-9]*", "", false},  // zero-length never counts
        {kAmount, "  -1,234.56", true},         {kAmount, "  -1,234.56 ", false},
        {kMenuAnchored, "12) ", true},          {"%%[^%][^%]*%%", "%%x%%", true},
        {"%%[^%][^%]*%%", "%%x%%%%y%%", false}, {"a*ab", "aaab", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPattern::Compile(c.pattern).MatchesWhole(c.text), c.expected)
            << c.pattern << " on '" << c.text << "'";
}

TEST(Pattern, HundredKilobyteTexts)
{
    const int n = 100 * 1024;
    // Blanks everywhere: every start begins a candidate that fails only at the end.
    std::string blanks(n, ' ');
    TPattern amount = TPattern::Compile(kAmount);
    int start = 1;
    EXPECT_EQ(amount.Search(blanks, start), 0);
    std::string tail = blanks + "42";
    start = 1;
    EXPECT_EQ(amount.Search(tail, start), n + 2);
    EXPECT_EQ(start, 1);

    std::string open = "%%" + std::string(n, 'x');
    start = 1;
    EXPECT_EQ(TPattern::Compile(kPercentField).Search(open, start), 0);

    std::string xs(n, 'x');
    start = 1;
    EXPECT_EQ(TPattern::Compile("x*").Search(xs, start), n);
    EXPECT_TRUE(TPattern::Compile("x*x*x*x*x*y*").MatchesWhole(xs));
    EXPECT_FALSE(TPattern::Compile("x*x*x*x*x*y").MatchesWhole(xs));
    start = 1;
    EXPECT_EQ(TPattern::Compile("x*x*x*x*x*y").Search(xs, start), 0);
}

TEST(Pattern, LongPatternsBeyondTheStackBuffer)
{
    std::string text(3000, 'a');
    text += 'b';
    std::string source;
    for (int i = 0; i < TPattern::kStackItems + 100; ++i)
        source += "a";
    source += "a*b";
    int start = 1;
    EXPECT_EQ(TPattern::Compile(source).Search(text, start), 3001);
    EXPECT_EQ(start, 1);
}

// Translates a source of the dialect into an ECMAScript regular expression, which backtracks greedily
// just like the dialect promises, to check the search on many generated cases.
std::string ToEcmaScript(const std::string& source)
{
    std::string out;
    for (char c : source) {
        if (c == 'a' || c == 'b' || c == 'c')
            out += c;
        else if (c == '*')
            out += '*';
        else if (c == '.')
            out += "[abc]";  // stands for the class "[abc]" in the dialect
        else if (c == 'n')
            out += "[^a]";  // stands for "[^a]"
    }
    return out;
}

TEST(Pattern, AgreesWithBacktrackingOnGeneratedCases)
{
    std::mt19937 rng(20240611);
    const char atoms[] = {'a', 'b', 'c', '.', 'n'};
    for (int round = 0; round < 3000; ++round) {
        std::string shorthand, source;
        int items = 1 + static_cast<int>(rng() % 5);
        for (int k = 0; k < items; ++k) {
            char atom = atoms[rng() % 5];
            shorthand += atom;
            if (atom == '.')
                source += "[abc]";
            else if (atom == 'n')
                source += "[^a]";
            else
                source += atom;
            if (rng() % 2) {
                shorthand += '*';
                source += '*';
            }
        }
        std::string text;
        int length = static_cast<int>(rng() % 9);
        for (int k = 0; k < length; ++k)
            text += "abc"[rng() % 3];

        const std::regex re(ToEcmaScript(shorthand));
        int wantStart = 0, wantLength = 0;
        for (int p = 0; p < length && wantStart == 0; ++p) {
            std::smatch m;
            if (std::regex_search(text.cbegin() + p, text.cend(), m, re,
                                  std::regex_constants::match_continuous) &&
                m.length(0) > 0) {
                wantStart = p + 1;
                wantLength = static_cast<int>(m.length(0));
            }
        }
        int start = 1;
        int got = TPattern::Compile(source).Search(text, start);
        ASSERT_EQ(got, wantLength) << source << " in '" << text << "'";
        if (wantLength > 0) {
            ASSERT_EQ(start, wantStart) << source << " in '" << text << "'";
        }
        ASSERT_EQ(TPattern::Compile(source).MatchesWhole(text), !text.empty() && std::regex_match(text, re))
            << source << " in '" << text << "'";
    }
}

}  // namespace
}  // namespace pf
