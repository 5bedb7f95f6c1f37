/*
 * Checks the table of named variables and the expansion of %%name%% placeholders in a text.
 * SetQLvariable stores values in the global Variables record, GetQLvariable looks them up, and
 * ExpandQLvariables replaces placeholders in place, round after round, because a value may hold
 * placeholders itself. The later tests use values that refer to themselves or to each other, and
 * check the limits on rounds, growth and work that make such an expansion end. The fixture clears
 * the table around each test.
 */
#include "support/shell_fixture.h"

#include "platform/fs/app_folder.h"
#include "services/variables.h"

#include <chrono>
#include <utility>
#include <vector>

namespace {

class VariablesTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetVariablesForTests();
    }
    void TearDown() override
    {
        ResetVariablesForTests();
        ShellFixture::TearDown();
    }
};

std::string Lookup(const std::string& name)
{
    std::string value = "stale";
    return GetQLvariable(name, value) ? value : "<none:" + value + ">";
}

TEST_F(VariablesTest, SetAndGetFollowTheNameRules)
{
    // Blanks around the name are removed before it is stored, and a name that is empty after that
    // is ignored, as the calls at the end of this test show.
    SetQLvariable("  Customer ", "ACME");
    EXPECT_EQ(Lookup("Customer"), "ACME");
    EXPECT_EQ(Lookup("CUSTOMER"), "ACME");  // look-ups ignore letter case by default
    EXPECT_EQ(Lookup(""), "<none:>");
    EXPECT_EQ(Lookup("Other"), "<none:>");

    SetQLvariable("Customer", "Globex");  // the same exact name updates its slot
    EXPECT_EQ(Variables.QLvariableCount, 1);
    EXPECT_EQ(Lookup("customer"), "Globex");

    SetQLvariable("", "ignored");
    SetQLvariable("   ", "ignored");
    EXPECT_EQ(Variables.QLvariableCount, 1);
}

TEST_F(VariablesTest, NamesDifferingInCaseTakeTwoSlots)
{
    // Storing compares names exactly, while a look-up ignores case by default. That is why both
    // spellings get a slot although "code" can reach only the first.
    SetQLvariable("Code", "first");
    SetQLvariable("CODE", "second");
    EXPECT_EQ(Variables.QLvariableCount, 2);
    EXPECT_EQ(Lookup("code"), "first");  // the first slot that matches without regard to case

    // The flag affects look-ups of variables already stored, so the table need not be filled
    // again.
    Variables.CaseSensitiveQLvariables = true;
    EXPECT_EQ(Lookup("CODE"), "second");
    EXPECT_EQ(Lookup("Code"), "first");
    EXPECT_EQ(Lookup("code"), "<none:>");
}

TEST_F(VariablesTest, ApplicationFolderTokenInValuesInAnyCase)
{
    SetQLvariable("Home", "<APPDIR>\\html\\<appdir>|<AppDir>");
    const std::string dir = pf::AppDir();
    EXPECT_EQ(Lookup("Home"), dir + "\\html\\" + dir + "|" + dir);
}

TEST_F(VariablesTest, TheHundredAndFirstNameIsDropped)
{
    // One name more than the table holds. The extra one is dropped without disturbing the others,
    // and the count stays at the maximum.
    for (int i = 1; i <= MaxQLvariables + 1; ++i)
        SetQLvariable("V" + std::to_string(i), std::to_string(i));
    EXPECT_EQ(Variables.QLvariableCount, MaxQLvariables);
    EXPECT_EQ(Lookup("V100"), "100");
    EXPECT_EQ(Lookup("V101"), "<none:>");
    SetQLvariable("V7", "seven");  // an existing name can still be updated
    EXPECT_EQ(Lookup("V7"), "seven");
}

struct ExpandCase
{
    const char* label;
    std::vector<std::pair<std::string, std::string>> vars;
    bool caseSensitive;
    std::string text;
    std::string expected;
    // True when the text holds a complete placeholder, even one whose variable is undefined and
    // which therefore stays as it is.
    bool found;
};

TEST_F(VariablesTest, ExpansionTable)
{
    // The nested row takes three rounds: [%%A%%], [<%%B%%>], [<b%%C%%>], [<bc>]. In "%%%A%%" the
    // two percent signs next to the name open the placeholder, so the first one is left over and
    // the result is "%1".
    const std::vector<ExpandCase> cases = {
        {"defined", {{"A", "alpha"}}, false, "%%A%%", "alpha", true},
        {"inside text", {{"A", "alpha"}}, false, "x%%A%%y", "xalphay", true},
        {"every occurrence", {{"A", "1"}}, false, "%%A%%-%%A%%", "1-1", true},
        {"only an empty variable", {{"E", ""}}, false, "%%E%%", "", true},
        {"empty between letters", {{"E", ""}}, false, "a%%E%%b", "ab", true},
        {"undefined stays", {}, false, "a%%U%%b", "a%%U%%b", true},
        {"undefined then defined", {{"A", "1"}}, false, "%%U%% %%A%%", "%%U%% 1", true},
        {"nested", {{"A", "<%%B%%>"}, {"B", "b%%C%%"}, {"C", "c"}}, false, "[%%A%%]", "[<bc>]", true},
        {"nested undefined stays", {{"A", "<%%U%%>"}}, false, "%%A%%", "<%%U%%>", true},
        {"case ignored", {{"Name", "n"}}, false, "%%NAME%%", "n", true},
        {"case kept", {{"Name", "n"}}, true, "%%NAME%% %%Name%%", "%%NAME%% n", true},
        {"no placeholder", {{"A", "1"}}, false, "plain A text", "plain A text", false},
        {"unterminated", {{"A", "1"}}, false, "x%%A", "x%%A", false},
        {"half closed", {{"A", "1"}}, false, "x%%A%", "x%%A%", false},
        {"no name", {{"A", "1"}}, false, "%%%%", "%%%%", false},
        {"extra percent before", {{"A", "1"}}, false, "%%%A%%", "%1", true},
        {"percent in a value", {{"P", "50%"}}, false, "%%P%%%%P%%", "50%50%", true},
        {"empty text", {}, false, "", "", false},
    };
    for (const ExpandCase& c : cases) {
        // The table is global and setting a variable only adds or updates, so values from earlier
        // rows would otherwise stay defined.
        ResetVariablesForTests();
        Variables.CaseSensitiveQLvariables = c.caseSensitive;
        for (const auto& [name, value] : c.vars)
            SetQLvariable(name, value);
        std::string text = c.text;
        EXPECT_EQ(ExpandQLvariables(text), c.found) << c.label;
        EXPECT_EQ(text, c.expected) << c.label;
    }
}

TEST_F(VariablesTest, SelfDoublingValueIsBounded)
{
    // Each round puts two placeholders in place of one, so their number goes 1, 2, 4, 8 and would
    // soon exhaust memory without a cap on growth.
    SetQLvariable("A", "%%A%%%%A%%");
    std::string text = "[%%A%%]";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(ExpandQLvariables(text));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    EXPECT_LE(text.size(), std::string("[%%A%%]").size() + MaxQLvariableExpansionGrowth);
    // The lower bound holds because a round either fits whole or is not applied: if the next
    // doubling would pass the cap, the text already exceeds half of it.
    EXPECT_GT(text.size(), static_cast<size_t>(MaxQLvariableExpansionGrowth / 2));  // it grew until the cap
    // The text is kept as expanded so far: brackets around whole placeholders.
    ASSERT_EQ(text.front(), '[');
    ASSERT_EQ(text.back(), ']');
    const std::string inner = text.substr(1, text.size() - 2);
    // "%%A%%" is 5 bytes long, so any remainder would mean that a placeholder was cut in the
    // middle.
    ASSERT_EQ(inner.size() % 5, 0u);
    for (size_t i = 0; i < inner.size(); i += 5)
        ASSERT_EQ(inner.substr(i, 5), "%%A%%") << i;
}

TEST_F(VariablesTest, AValueThatHoldsItsPlaceholderOnceStopsAtTheWorkLimit)
{
    // Each round adds 200 bytes and rewrites the whole text: the growth limit alone would let some 300
    // rounds rewrite ten megabytes; the work limit stops them after about a hundred.
    SetQLvariable("Grow", std::string(200, 'g') + "%%Grow%%");
    std::string text = "[%%Grow%%]";
    EXPECT_TRUE(ExpandQLvariables(text));
    // Each round leaves one placeholder standing and adds exactly 200 bytes, so the growth divided
    // by 200 gives the number of rounds.
    const std::size_t rounds = (text.size() - std::string("[%%Grow%%]").size()) / 200;
    EXPECT_GT(rounds, 50u);
    EXPECT_LT(rounds, 150u);
    // Adds up the text length at the start of each round: 10, 210, 410 and so on. A hundred rounds
    // come to 100 * 10 + 200 * 4950 = 991,000 bytes.
    std::size_t rewritten = 0;
    for (std::size_t r = 0; r < rounds; ++r)
        rewritten += std::string("[%%Grow%%]").size() + 200 * r;
    EXPECT_LE(rewritten, static_cast<std::size_t>(MaxQLvariableExpansionWork) + 64 * 10);
    // Kept as expanded so far: the value's bytes, then the placeholder still standing.
    EXPECT_EQ(text, "[" + std::string(200 * rounds, 'g') + "%%Grow%%]");
}

TEST_F(VariablesTest, LoopsThatChangeNothingOrCycleEnd)
{
    SetQLvariable("Self", "%%Self%%");
    std::string self = "a%%Self%%b";
    EXPECT_TRUE(ExpandQLvariables(self));
    EXPECT_EQ(self, "a%%Self%%b");

    // Both placeholders are 8 bytes long, so the text never grows and the growth limit cannot end
    // this cycle. Which of the two is left depends on how many rounds were run, so the test
    // accepts either.
    SetQLvariable("Ping", "%%Pong%%");
    SetQLvariable("Pong", "%%Ping%%");
    std::string cycle = "%%Ping%%";
    EXPECT_TRUE(ExpandQLvariables(cycle));  // the round limit ends it
    EXPECT_TRUE(cycle == "%%Ping%%" || cycle == "%%Pong%%") << cycle;
}

TEST_F(VariablesTest, TheCapCountsGrowthNotTheGivenLength)
{
    SetQLvariable("A", "alpha");
    // The given text is long, but "%%A%%" and "alpha" both have 5 bytes, so this expansion adds
    // nothing to it.
    std::string text(100000, 'x');
    text += "%%A%%";
    EXPECT_TRUE(ExpandQLvariables(text));
    EXPECT_EQ(text, std::string(100000, 'x') + "alpha");

    // The value is as long as the cap. Replacing the 7 bytes of one "%%Big%%" grows the text by
    // the cap less 7, which still fits; two of them grow it by twice that.
    SetQLvariable("Big", std::string(MaxQLvariableExpansionGrowth, 'b'));
    std::string one = "%%Big%%";
    ExpandQLvariables(one);
    EXPECT_EQ(one.size(), static_cast<size_t>(MaxQLvariableExpansionGrowth));  // within the growth allowed
    std::string two = "%%Big%%%%Big%%";
    ExpandQLvariables(two);
    EXPECT_EQ(two, "%%Big%%%%Big%%");  // both at once would pass the cap: the text is kept
}

}  // namespace
