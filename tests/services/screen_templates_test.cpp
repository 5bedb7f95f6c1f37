/*
 * Checks how screen text is put into HTML templates. SubstituteScreenText replaces pieces of the
 * form ##Rrow;column;length## in one line, and ApplyScreenTemplate writes a filled copy of a whole
 * file beside the template and hands back its name. The copy is made only with a connected session
 * and a marker near the top of the template, so tests that expect one set SessionConnected first.
 * The fixture gives the tests one common screen and resets variables and session state around
 * them.
 */
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/session_state.h"
#include "services/screen_templates.h"
#include "services/variables.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Strings rather than characters, so that + joins them into row text instead of adding numbers.
const std::string H(1, static_cast<char>(FrameHoriz));
const std::string V(1, static_cast<char>(FrameVert));

class ScreenTemplatesTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetVariablesForTests();
        ResetSessionStateForTests();
        // The columns matter to the cases: ACME LTD starts in column 11, 12345 in 7, and the first
        // vertical line in 15. Row 5 holds text that itself looks like a piece.
        SetScreenText({
            "CUSTOMER  ACME LTD",
            "",
            "ORDER 12345   " + V + H + H + "Total" + H + H + V,
            "",
            "##R1;1;8## on screen",
        });
        // The dots fill columns 1 to 131, which puts the Z in 132, the last column.
        SetScreenRow(25, std::string(131, '.') + "Z");
    }
    void TearDown() override
    {
        ResetVariablesForTests();
        ResetSessionStateForTests();
        ShellFixture::TearDown();
    }
};

TEST_F(ScreenTemplatesTest, SubstituteScreenTextTable)
{
    struct Case
    {
        const char* label;
        std::string line;
        std::string expected;
    };
    // A piece that cannot be read stays as text and the scan goes on behind it, while a readable
    // one outside the screen becomes empty. Clipping keeps the columns that exist: start -1 with
    // length 4 covers -1 to 2 and gives CU, and start 130 with length 10 gives ..Z. In the last
    // case start plus length exceeds a 32-bit int.
    const std::vector<Case> cases = {
        {"one piece", "Name: ##R1;11;8## end", "Name: ACME LTD end"},
        {"lower-case marker", "##r3;7;5##", "12345"},
        {"two pieces", "##R1;1;8##/##R3;1;5##", "CUSTOMER/ORDER"},
        {"blanks around numbers", "<##R 1; 11 ;4##>", "<ACME>"},
        {"trailing blanks of the row", "[##R2;1;3##]", "[   ]"},
        {"line characters kept", "##R3;15;10##", V + H + H + "Total" + H + H},
        {"no pieces", "plain ## text #R", "plain ## text #R"},
        {"unterminated", "a ##R1;1;8 b", "a ##R1;1;8 b"},
        {"unterminated after a piece", "##R1;1;8## ##R1;1;8", "CUSTOMER ##R1;1;8"},
        {"not numbers stay", "##Rx;1;2## ##R1;1;4##", "##Rx;1;2## CUST"},
        {"two numbers stay", "##R1;1## ##R1;1;4##", "##R1;1## CUST"},
        {"screen text is not substituted again", "##R5;1;10##", "##R1;1;8##"},
        {"row past the screen", "<##R26;1;5##>", "<>"},
        {"row zero", "<##R0;1;5##>", "<>"},
        {"length zero", "<##R1;1;0##>", "<>"},
        {"negative length", "<##R1;1;-3##>", "<>"},
        {"clipped at column 132", "<##R25;130;10##>", "<..Z>"},
        {"clipped before column 1", "<##R1;-1;4##>", "<CU>"},
        {"column past the row", "<##R1;133;4##>", "<>"},
        {"huge numbers", "<##R1;2147483647;2147483647##>", "<>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubstituteScreenText(c.line), c.expected) << c.label;
}

TEST_F(ScreenTemplatesTest, QueskBlanksHorizontalLines)
{
    // Horizontal lines turn into blanks, so the piece keeps its ten columns; the vertical line
    // stays.
    Families.QueskSwitch = true;
    EXPECT_EQ(SubstituteScreenText("##R3;15;10##"), V + "  Total  ");
}

TEST_F(ScreenTemplatesTest, ApplyScreenTemplateWritesTheFilledCopy)
{
    SessionState.SessionConnected = true;
    SetQLvariable("User", "anna");
    // The marker is found in any case and inside an HTML comment. The third line ends in a bare
    // \n, and the copy ends it with \r\n. A variable without a value keeps its %% signs.
    const std::string name = WriteAppFile(
        "html/menu.htm",
        "<html>\r\n<!-- legacy-SUBSTITUTE -->\r\n<p>##R1;11;8## for %%User%%</p>\nbye %%Nope%%\r\n");
    std::string copy = "untouched";
    ASSERT_TRUE(ApplyScreenTemplate(name, copy));
    EXPECT_EQ(copy, AppPath("html/menu-temp.htm"));
    EXPECT_EQ(ReadWholeFile(copy),
              "<html>\r\n<!-- legacy-SUBSTITUTE -->\r\n<p>ACME LTD for anna</p>\r\nbye %%Nope%%\r\n");
    // The template itself is left alone.
    EXPECT_NE(ReadWholeFile(name).find("##R1;11;8##"), std::string::npos);
}

TEST_F(ScreenTemplatesTest, TheCopyHoldsHostTextEscapedForThePage)
{
    SessionState.SessionConnected = true;
    // The text is 31 columns long, the length the piece asks for. Escaping comes after the cut, so
    // the result may be longer than that.
    SetScreenRow(2, "<script>alert(1)</script> & \"q\"");
    const std::string name = WriteAppFile("html/host.htm", "Legacy-Substitute\r\n<p>##R2;1;31##</p>\r\n");
    std::string copy;
    ASSERT_TRUE(ApplyScreenTemplate(name, copy));
    EXPECT_EQ(ReadWholeFile(copy),
              "Legacy-Substitute\r\n<p>&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;q&quot;</p>\r\n");
}

TEST_F(ScreenTemplatesTest, CopyNamesKeepTheExtensionAndItsCase)
{
    SessionState.SessionConnected = true;
    struct Case
    {
        std::string file;
        std::string copy;
    };
    // -temp goes before the last dot of the file name, or at the end if there is none. The dot in
    // the folder html.d does not count as an extension.
    const std::vector<Case> cases = {
        {"html/Menu.HTM", "html/Menu-temp.HTM"},
        {"html/page", "html/page-temp"},
        {"html.d/page.x.htm", "html.d/page.x-temp.htm"},
    };
    for (const Case& c : cases) {
        std::string copy;
        ASSERT_TRUE(ApplyScreenTemplate(WriteAppFile(c.file, "Legacy-Substitute\r\n"), copy)) << c.file;
        EXPECT_EQ(copy, AppPath(c.copy));
        EXPECT_TRUE(std::filesystem::exists(AppPath(c.copy))) << c.copy;
    }
}

TEST_F(ScreenTemplatesTest, OnlyMarkedTemplatesWhileConnected)
{
    const std::string third = WriteAppFile("html/third.htm", "1\r\n2\r\nLegacy-Substitute\r\n##R1;1;8##\r\n");
    const std::string fourth =
        WriteAppFile("html/fourth.htm", "1\r\n2\r\n3\r\nLegacy-Substitute\r\n##R1;1;8##\r\n");
    std::string copy = "untouched";

    EXPECT_FALSE(ApplyScreenTemplate(third, copy));  // no session yet
    EXPECT_EQ(copy, "untouched");
    EXPECT_FALSE(std::filesystem::exists(AppPath("html/third-temp.htm")));

    SessionState.SessionConnected = true;
    EXPECT_TRUE(ApplyScreenTemplate(third, copy));
    EXPECT_EQ(ReadWholeFile(copy), "1\r\n2\r\nLegacy-Substitute\r\nCUSTOMER\r\n");
    // Set back once, then checked after three failing calls: a refused template must leave the
    // caller's name as it was.
    copy = "untouched";
    EXPECT_FALSE(ApplyScreenTemplate(fourth, copy));  // the marker is on line 4
    EXPECT_FALSE(ApplyScreenTemplate(AppPath("html/missing.htm"), copy));
    EXPECT_FALSE(ApplyScreenTemplate(WriteAppFile("html/empty.htm", ""), copy));
    EXPECT_EQ(copy, "untouched");
    EXPECT_FALSE(std::filesystem::exists(AppPath("html/fourth-temp.htm")));
}

}  // namespace
