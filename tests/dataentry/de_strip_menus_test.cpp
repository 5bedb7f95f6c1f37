// The strip-menu views' clicks without the engine: the item place a link names, the cursor and second-menu
// conditions, the period buttons' cursor keys from row 20's highlight, and the page-origin rule.
#include "navigation/html_link_fixture.h"

#include "dataentry/build/de_strip_menus.h"
#include "services/key_map.h"
#include "services/records/current_screen.h"
#include "support/screen_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace html_link_test;

// The cursor-key sequences the tests expect on the wire. Expected output is built by joining them,
// so Right + Right means two moves to the right.
const std::string Right = ESC + "[C";
const std::string Left = ESC + "[D";

// Every test starts from a blank host screen with the cursor at row 25, column 79, the place a
// strip-menu click requires. Tests then add just the rows and inverse attributes they need.
class DEStripMenusTest : public HtmlLinkHostFixture
{
protected:
    void SetUp() override
    {
        HtmlLinkHostFixture::SetUp();
        // The key map entry carries the same sequence as the constant above, so a mapped Right key
        // and the expected text can't drift apart.
        const std::string line = "Right=39,14," + Right;
        KeyMap.KeyMapValues.Add(line);
        KeyMap.KeyMapNames.Add("Right");
        SetScreenText({});
        Screen.CursorRow = 25;
        Screen.CursorCol = 79;
    }
    // With the default empty onclick, the click can yield cursor keys only; a SEND onclick adds
    // the value after them.
    static pf::THtmlObjectClick Radio(const std::string& value, const std::string& onclick = "")
    {
        pf::THtmlObjectClick click;
        click.Control = Control("radio", "period", value);
        click.Control.OnClick = onclick;
        click.LocalPage = true;
        return click;
    }
    // Carries out the outcome's actions first, then takes what reached the host. Taking also
    // empties the record, so successive calls in one test don't see each other's output.
    std::string Run(const THtmlOutcome& o)
    {
        RunHtmlActions(o.Actions);
        return TakeSent();
    }
};

TEST_F(DEStripMenusTest, ALinkNamesItsItemByTheLastRAndTheLastC)
{
    struct TCase
    {
        std::string Href;
        bool Ok;
        int Row, Col;
    };
    // The row is the text between the last R and the last C, and the column is what follows that
    // C. RxR24C1C7 therefore fails because its row would be "24C1", while CR1C12 passes because
    // its first C is not the last. C5R3 has them in the wrong order, and lower case doesn't count.
    const std::vector<TCase> cases = {
        {"R23C10", true, 23, 10},      {"menu.htm#R2C5", true, 2, 5},  {"RxR24C1C7", false, 0, 0},
        {"XR24xC7", false, 0, 0},      {"R24C", false, 0, 0},          {"C5R3", false, 0, 0},
        {"r24c7", false, 0, 0},        {"no place", false, 0, 0},      {"CR1C12", true, 1, 12},
    };
    for (const TCase& c : cases) {
        int row = 0, col = 0;
        EXPECT_EQ(StripMenuLinkPlace(c.Href, row, col), c.Ok) << c.Href;
        if (!c.Ok) continue;
        EXPECT_EQ(row, c.Row) << c.Href;
        EXPECT_EQ(col, c.Col) << c.Href;
    }
}

TEST_F(DEStripMenusTest, AStripMenuClickWalksToItsItemOnlyWithTheCursorAtRow25Column79)
{
    //               123456789012345678901234
    SetScreenRow(24, "  Add  Change  Delete");
    SetXAttribs(24, 3, 3, XAttrInverse);  // Add is highlighted
    // Column 10 lies inside Change, which covers columns 8 to 13. That is one item past the
    // highlighted Add, hence one Right and then Enter.
    DEStripMenuClick("HTMLStripMenu1", Link("R24C10"), page, false);
    EXPECT_EQ(TakeSent(), Right + "\r");
    EXPECT_TRUE(DEFormState.HTMLClickPending);
    EXPECT_TRUE(Logged("StripMenu click"));

    struct TCase
    {
        const char* Name;
        int CursorRow, CursorCol;
        std::string View;
        bool SecondShown;
        std::string Href;
    };
    const std::vector<TCase> ignored = {
        {"cursor elsewhere", 24, 79, "HTMLStripMenu1", false, "R24C10"},
        {"cursor column", 25, 80, "HTMLStripMenu1", false, "R24C10"},
        {"first menu under the second", 25, 79, "HTMLStripMenu1", true, "R24C10"},
        {"no number", 25, 79, "HTMLStripMenu2", false, "R24Cx"},
    };
    for (const TCase& c : ignored) {
        // Cleared before each case, since the accepted click above left it true and would hide
        // whether an ignored click sets it.
        DEFormState.HTMLClickPending = false;
        Screen.CursorRow = c.CursorRow;
        Screen.CursorCol = c.CursorCol;
        DEStripMenuClick(c.View, Link(c.Href), page, c.SecondShown);
        EXPECT_EQ(TakeSent(), "") << c.Name;
        EXPECT_FALSE(DEFormState.HTMLClickPending) << c.Name;
    }
    // The second menu's links act while it shows; a remote page's do not.
    Screen.CursorRow = 25;
    Screen.CursorCol = 79;
    // Column 16 is where Delete begins, two items past Add.
    DEStripMenuClick("HTMLStripMenu2", Link("R24C16"), page, true);
    EXPECT_EQ(TakeSent(), Right + Right + "\r");
    DEFormState.HTMLClickPending = false;
    DEStripMenuClick("HTMLStripMenu2", Link("R24C16"), remotePage, true);
    EXPECT_EQ(TakeSent(), "");
    EXPECT_FALSE(DEFormState.HTMLClickPending);
    EXPECT_TRUE(Logged("HTMLclick_refused:StripMenu;page=https://example.org/menu.htm"));
}

TEST_F(DEStripMenusTest, ThePeriodButtonsMoveRow20sHighlight)
{
    //               1234567890123456789012345678901234567890
    const std::string row = "   Daily    Month To Date    Year To Date";
    struct TCase
    {
        int HighlightCol;  // 0: nothing inverse
        std::string Value;
        std::string Keys;
    };
    // The words start at columns 4, 13 and 30, and the keys are the steps between the highlighted
    // period and the wanted one: from 30 to Daily takes two Lefts.
    const std::vector<TCase> cases = {
        {4, "Daily", ""},      {4, "Month", Right},        {4, "Year", Right + Right},
        {13, "Daily", Left},   {13, "Month", ""},          {13, "Year", Right},
        {30, "Daily", Left + Left}, {30, "Month", Left},   {30, "Year", ""},
        {0, "Year", ""},       {20, "Year", ""},  // a highlight on no period word
        {4, "Weekly", ""},
    };
    for (const TCase& c : cases) {
        SetScreenText({});
        SetScreenRow(20, row);
        if (c.HighlightCol) SetXAttribs(20, c.HighlightCol, 5, XAttrInverse);
        EXPECT_EQ(StripMenuPeriodKeys(c.Value), c.Keys) << c.HighlightCol << " " << c.Value;
    }
    // A row without the words and without a highlight counts as on "Daily".
    SetScreenText({});
    // This differs from the case with column 0 above, where the words are there but none is
    // highlighted and no key is sent.
    EXPECT_EQ(StripMenuPeriodKeys("Year"), Right + Right);
    // An inverse blank is no highlight.
    SetScreenRow(20, row);
    SetXAttribs(20, 1, 3, XAttrInverse);
    SetXAttribs(20, 13, 5, XAttrInverse);
    // The blanks at columns 1 to 3 are passed over, so counting starts at Month and Year is one
    // step away.
    EXPECT_EQ(StripMenuPeriodKeys("Year"), Right);
}

TEST_F(DEStripMenusTest, APeriodButtonSendsItsKeysThenItsValueForASendOnclick)
{
    SetScreenRow(20, "   Daily    Month To Date    Year To Date");
    SetXAttribs(20, 4, 5, XAttrInverse);
    // Nothing redraws row 20 between these clicks, so each one counts from Daily again.
    EXPECT_EQ(Run(HTMLStripMenu1ObjectClick(Radio("Year"), page)), Right + Right);
    EXPECT_EQ(Run(HTMLStripMenu1ObjectClick(Radio("Month", "send"), page)), Right + "Month");
    // Daily is already highlighted, so no cursor key precedes the value, and its <CR> goes out as
    // a carriage return.
    EXPECT_EQ(Run(HTMLStripMenu1ObjectClick(Radio("Daily<CR>", "SEND"), page)), "Daily\r");

    // Another control with a SEND onclick sends an empty value: nothing.
    pf::THtmlObjectClick button;
    button.Control = Control("button", "b", "Go");
    button.Control.OnClick = "SEND";
    const THtmlOutcome b = HTMLStripMenu1ObjectClick(button, page);
    EXPECT_TRUE(b.Handled);
    EXPECT_EQ(Run(b), "");

    // A page from elsewhere moves nothing.
    const THtmlOutcome remote = HTMLStripMenu1ObjectClick(Radio("Year", "SEND"), remotePage);
    EXPECT_TRUE(remote.Handled);
    EXPECT_EQ(Run(remote), "");
    EXPECT_TRUE(Logged("HTMLclick_refused:ONCLICK;page=https://example.org/menu.htm"));
}

}  // namespace
