// Terminal row 1 in the main window's caption and status bar, and the function-key buttons' search
// order by the length of their identifying strings.
#include "navigation/debtn_order.h"
#include "navigation/title_row.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "services/records/de_button_defs.h"
#include "session/session_terminal.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

struct TSplitCase
{
    // Becomes the suffix of the test's name, so it has to be unique in the suite and hold letters,
    // digits and underscores only.
    const char* Name;
    std::string Row;
    TTitleRowParts Parts;
};

class TitleRowSplitTest : public ::testing::TestWithParam<TSplitCase>
{
};

TEST_P(TitleRowSplitTest, CutsTheRowAtItsDoubleBlanks)
{
    const TSplitCase& c = GetParam();
    const TTitleRowParts p = SplitTitleRow(c.Row, 80);
    EXPECT_EQ(p.Left, c.Parts.Left);
    EXPECT_EQ(p.Middle, c.Parts.Middle);
    EXPECT_EQ(p.Right, c.Parts.Right);
}

// The cuts are the first and the last pair of blanks. In the first row the last pair is at the
// very end, so the pair before the date stays inside the middle. In the last row the box
// characters count as blanks: the row then starts with a pair, which leaves the left part empty.
INSTANTIATE_TEST_SUITE_P(
    Rows, TitleRowSplitTest,
    ::testing::Values(
        // The last two blanks are among the trailing ones: the right part is empty.
        TSplitCase{"TrailingBlanks", "ACME  MAIN MENU  18/12/26    ", {"ACME", "MAIN MENU  18/12/26", ""}},
        TSplitCase{"StartsWithTwoBlanks", "  MAIN MENU    ", {"", "MAIN MENU", ""}},
        TSplitCase{"NoDoubleBlank", "ACME MAIN MENU 18/12/26", {"", "", "ACME MAIN MENU 18/12/26"}},
        TSplitCase{"BoxCharacters", "\xda\xc4" "ACME" "\xc4\xc4" "  Menu", {"", "ACME", "Menu"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TitleRowSplit, ADateInTheLastColumnsIsTheRightPart)
{
    std::string row = "ACME  MAIN MENU";
    // 15 characters padded to 70, two blanks and the 8-character date fill the 80 columns exactly,
    // so no blanks trail the date and the last pair is the one before it.
    row.resize(70, ' ');
    row += "  18/12/26";
    ASSERT_EQ(row.size(), 80u);
    const TTitleRowParts p = SplitTitleRow(row, 80);
    EXPECT_EQ(p.Left, "ACME");
    EXPECT_EQ(p.Middle, "MAIN MENU");
    EXPECT_EQ(p.Right, "18/12/26");
}

TEST(TitleRowCaption, TheMiddleIsCentredAfterThePad)
{
    // Every character 4 pixels wide: the pad is (3 x 36 - 16) / 4 = 23 blanks; the room of an 800-pixel
    // window is 800 - 144 - 8 - 4 - (23 + 4) x 4 - 1 = 535, three quarters of it 100 blanks.
    auto width = [](const std::string& s) { return 4 * static_cast<int>(s.size()); };
    const std::string caption = Row1Caption("MENU", 800, width);
    // Three quarters of 535 is 401 pixels, room for 100 blanks of 4 pixels; half of them go on
    // each side of the middle.
    EXPECT_EQ(caption, std::string(23, ' ') + std::string(50, ' ') + "MENU" + std::string(50, ' '));
    // A window too narrow for any room: the pad and the middle alone.
    EXPECT_EQ(Row1Caption("MENU", 100, width), std::string(23, ' ') + "MENU");
}

class PutRow1Test : public ShellFixture
{
protected:
    void TearDown() override
    {
        // Terminal1 is global and outlives the test body, so it is destroyed here, ahead of the
        // shell fixture's own tear-down.
        DestroyTerminal1();
        ShellFixture::TearDown();
    }
};

TEST_F(PutRow1Test, RowOneGoesToTheCaptionAndTheStatusBar)
{
    TGUIform form;
    form.resize(800, 600);
    std::string row = "ACME  MAIN MENU";
    row.resize(70, ' ');
    row += "  18/12/26";
    SetScreenText({row});
    ASSERT_TRUE(CreateTerminal1(pf::etANSI, 25, 80));
    // The row has to be set and Terminal1 created before this call, which brings the current
    // screen into the terminal's buffer.
    Terminal1.Buffer->RestoreFromCurrScreen();
    form.PutRow1inTitleBar();
    EXPECT_EQ(form.StatusBarPanel3->text(), QStringLiteral("18/12/26"));
    const std::string caption = pf::ToCp437(form.windowTitle());
    EXPECT_EQ(pf::Trim(caption), "MAIN MENU");
    EXPECT_EQ(caption.find("ACME"), std::string::npos) << "the left part is not used";
}

TEST_F(PutRow1Test, ButtonsAreSearchedLongestIdentifyingTextFirst)
{
    // The definitions are global: they are reset first for a known start, and again at the end so
    // that these five do not reach a later test.
    ResetDEButtonDefsForTests();
    TDEbtnInfoArray& d = DEButtonDefs.DEbtns;
    d.resize(5);
    auto def = [](bool always, const std::string& id) {
        TDEbtnInfoType t;
        t.Valid = true;
        t.Always = always;
        t.IDString = id;
        return t;
    };
    d[0] = def(false, "12345");
    d[1] = def(true, "");
    d[2] = def(false, "123456789012");
    d[3] = def(false, "abcde");
    d[4] = TDEbtnInfoType{};  // not in use
    d[4].SearchOrder = 77;
    // The 12-character string at index 2 and the 5-character one at index 0 change places. Index 3
    // is as long as index 0 and stays behind it, so equal lengths keep their order.
    OrderDEbtnsLongestIDFirst();
    EXPECT_EQ(d[0].SearchOrder, 2);
    EXPECT_EQ(d[1].SearchOrder, 1) << "an always-enabled definition keeps its own index";
    EXPECT_EQ(d[2].SearchOrder, 0);
    EXPECT_EQ(d[3].SearchOrder, 3);
    EXPECT_EQ(d[2].IDLength, 12);
    // An unused entry is left alone: the 77 put there beforehand is still in place.
    EXPECT_EQ(d[4].SearchOrder, 77);
    ResetDEButtonDefsForTests();
}

}  // namespace
