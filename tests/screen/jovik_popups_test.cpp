// The Jovik family's pop-ups: the box around the host cursor read from screens drawn in the current-screen
// model, the pages written from the fixture templates (tests/fixtures/jovik), and what the HTML pop-up and
// the footer builder are asked for, seen through a pop-up double that shows and closes like the real one.
#include "screen/jovik_popups.h"

#include "finder_test_support.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "screen/finder_settings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "shell/startup.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The build supplies this folder. SetUp copies its runfiles part into the application folder, and
// Golden reads the expected pages straight from its golden part.
const std::string FixturesDir = SELVANE_JOVIK_FIXTURES_DIR;

// One recorded call of ShowOverRegion. The fields stand in the order of the callback's arguments,
// because the double fills them by position. A THostCell is written column first: the box that
// starts at row 9, column 20 is expected as {20, 9}.
struct TShowRequest
{
    THostCell RegionTopLeft, RegionBottomRight, WindowTopLeft, WindowBottomRight;
    QWidget* Owner = nullptr;
    std::string File;
    bool Movable = true;
};

// One recorded call of BuildFooter, also filled by position. The defaulted comparison lets a test
// check all four values at once, so a wrong input text or flag fails together with a wrong line.
struct TFooterRequest
{
    std::string Line1, Line2, InputText;
    bool SuppressInput = false;
    bool operator==(const TFooterRequest&) const = default;
};

// A 25 x 80 screen in the ASCII frame notation of SetFramedScreen.
class TDrawing
{
public:
    // The screen starts blank and full size, so Put can overwrite cells in place and a test names
    // only the cells it cares about.
    TDrawing() : rows(25, std::string(80, ' ')) {}
    // A box with blank inside; the title stands on the top border after one line character.
    TDrawing& Box(int top, int left, int bottom, int right, const std::string& title = "")
    {
        // The cells between the two side lines. A box from column 2 to column 50 has 50 - 2 - 1 =
        // 47, the width that the expected footer lines of the Sales menu are padded to.
        const std::size_t inner = static_cast<std::size_t>(right - left - 1);
        std::string border = title.empty() ? std::string(inner, '=') : "=" + title;
        // Fills a short title up with line characters and cuts a long one, so the right corner
        // stays in its column whatever the title's length.
        border.resize(inner, '=');
        Put(top, left, "[" + border + "]");
        // The inside is written as blanks and not left alone, so a box drawn later hides what was
        // drawn under it. The test with a pop-up over the standard layout depends on this.
        for (int r = top + 1; r < bottom; ++r)
            Put(r, left, "!" + std::string(inner, ' ') + "!");
        Put(bottom, left, "{" + std::string(inner, '=') + "}");
        return *this;
    }
    TDrawing& Text(int row, int col, const std::string& text)
    {
        Put(row, col, text);
        return *this;
    }
    // The six boxes of the Jovik standard layout.
    TDrawing& StandardLayout()
    {
        return Box(8, 2, 22, 39)
            .Box(8, 42, 11, 59)
            .Box(8, 62, 11, 79)
            .Box(13, 42, 16, 59)
            .Box(13, 62, 16, 79)
            .Box(19, 42, 22, 79);
    }
    // Puts the drawing on the shared Screen and then sets the cursor, from which the box search
    // starts. Tests that need an input field set its attributes after this call.
    void Apply(int cursorRow, int cursorCol) const
    {
        SetFramedScreen(rows);
        Screen.CursorRow = cursorRow;
        Screen.CursorCol = cursorCol;
    }

private:
    void Put(int row, int col, const std::string& text)
    {
        // Rows and columns are counted from 1 as on the host, the strings from 0. The text must
        // end by column 80: replace would take fewer old characters at the row's end but still
        // insert the whole text, which makes the row too long.
        rows[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(col - 1), text.size(), text);
    }
    std::vector<std::string> rows;
};

// Pages are written with CR LF. Page drops the CR before comparing while Golden doesn't, so the
// golden files must hold plain LF line ends.
std::string Unix(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// The popup's lines keep their full inner width, so expected texts need their trailing blanks. A
// text longer than the width would be cut.
std::string Padded(const std::string& text, std::size_t width)
{
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

class JovikPopupsTest : public FinderTest
{
protected:
    void SetUp() override
    {
        FinderTest::SetUp();
        GiveStartValues();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        // The recogniser does nothing while this switch is off. One test turns it off again to
        // show that.
        Families.Jovikapp = true;
        // The templates are copied for each test, so a test may delete one from the application
        // folder without touching the fixtures.
        for (const auto& entry : std::filesystem::directory_iterator(FixturesDir + "/runfiles"))
            WriteAppFile("runfiles/" + entry.path().filename().string(),
                         ReadWholeFile(entry.path().string()));
        TJovikPopupNeighbours& n = JovikPopupNeighbours;
        n.PopupVisible = [this] { return visible; };
        n.PopupPage = [this] { return page; };
        // Showing also changes the state that PopupVisible and PopupPage report. Without that the
        // next check would find no page up, and the tests for an unchanged pop-up could not work.
        n.ShowOverRegion = [this](THostCell rtl, THostCell rbr, THostCell wtl, THostCell wbr, QWidget* owner,
                                  const std::string& file, bool movable) {
            shows.push_back({rtl, rbr, wtl, wbr, owner, file, movable});
            visible = true;
            page = file;
        };
        // Closes at once, with no timer to wait for. The page name stays, so only the visible flag
        // tells that the pop-up is gone.
        n.StartCloseTimer = [this] {
            ++closes;
            visible = false;
        };
        n.BuildFooter = [this](const std::string& l1, const std::string& l2, const std::string& input,
                               bool suppress) {
            footers.push_back({l1, l2, input, suppress});
        };
    }
    void TearDown() override
    {
        ResetJovikPopupsForTests();
        FinderTest::TearDown();
    }
    // Counts in the whole log file and finds the text anywhere in a line. Where a tag can come up
    // more than once in a test, the test takes the count first and compares the difference.
    static int CountLogged(const std::string& text)
    {
        return CountOccurrences(ReadWholeFile(TextLogFileName()), text);
    }
    std::string Page(const std::string& name) const
    {
        return Unix(ReadWholeFile(AppPath("runfiles/" + name)));
    }
    static std::string Golden(const std::string& name)
    {
        return ReadWholeFile(FixturesDir + "/golden/" + name);
    }
    // The name as the module hands it to the pop-up, with backslashes. It is compared letter for
    // letter with the recorded File, and pf::DeleteFile and pf::FileExists take it in this form
    // too.
    static std::string AppFile(const std::string& name) { return pf::AppDir() + "\\runfiles\\" + name; }
    // The pop-up shows a page of another recogniser.
    void ShowingOtherPage()
    {
        visible = true;
        page = AppFile("JovikPrinterProperty.htm");
    }

    // The Sales menu: two item rows, three and two items, and a two-row footer whose prompt row holds the
    // input field "12 " after a "#".
    static TDrawing SalesMenu()
    {
        // The text starts at column 3, just right of the border at column 2. In row 10 the "#"
        // therefore falls on column 19 and the field on columns 20 to 22, the three cells that
        // ShowSalesMenu marks as input.
        TDrawing d;
        d.Box(5, 2, 12, 50, "Sales & Co^1")
            .Text(6, 3, " 1. Orders  2. Invoices  3. Reports")
            .Text(7, 3, " 4. Stock & <Lots>  5. Quit")
            .Text(10, 3, "ENTER SELECTION #12 ")
            .Text(11, 3, "(E)xit  (H)elp");
        return d;
    }
    static void ShowSalesMenu()
    {
        SalesMenu().Apply(10, 20);
        SetAttribs(10, 20, 3, JovikInputAttr);
    }

    // State of the pop-up double. Tests set it directly to pretend that the user closed the pop-up
    // or that a certain page is already up.
    bool visible = false;
    std::string page;
    std::vector<TShowRequest> shows;
    int closes = 0;
    std::vector<TFooterRequest> footers;
};

// ---- the standard layout and the box search ----------------------------------------------------------

TEST_F(JovikPopupsTest, TheStandardLayoutHasTwentyFourCornersAndAPopupOverBoxFourHidesSome)
{
    TGUIform form;
    TDrawing layout;
    layout.StandardLayout().Apply(1, 1);
    // Six boxes with four corners each.
    EXPECT_EQ(form.JovikcornersMatched(), 24);

    // A pop-up over box 4 takes its four corners; the cursor inside it finds the pop-up.
    layout.Box(12, 40, 17, 61, "Pick^1").Text(14, 42, "1. One").Apply(15, 50);
    // The pop-up covers rows 12 to 17 and columns 40 to 61, which takes in the whole fourth box
    // (rows 13 to 16, columns 42 to 59) and touches no corner of its neighbours: 24 - 4 = 20.
    EXPECT_EQ(form.JovikcornersMatched(), 20);
    const TJovikPopupBox box = DEFindActivePopup();
    EXPECT_TRUE(box.Found);
    EXPECT_EQ(box.Title, "Pick^1");
    EXPECT_EQ(std::make_tuple(box.TopRow, box.BottomRow, box.LeftCol, box.RightCol),
              std::make_tuple(12, 17, 40, 61));
    // Only the inside counts: 61 - 40 - 1 = 20 columns and 17 - 12 - 1 = 4 lines.
    EXPECT_EQ(JovikPopups.JovikPopupWidth, 20);
    EXPECT_EQ(JovikPopups.JovikPopupLineCount, 4);
    EXPECT_EQ(JovikPopups.JovikPopupLines[2], Padded(" 1. One", 20));
    // With four lines, the entry after the last one must be empty.
    EXPECT_EQ(JovikPopups.JovikPopupLines[5], "");
}

TEST_F(JovikPopupsTest, EachFailedStepOfTheBoxSearchLogsItsTagAndFindsNothing)
{
    struct TCase
    {
        const char* Name;
        TDrawing Screen;
        int Row, Col;
        const char* Tag;
    };
    TDrawing tee;
    tee.Box(5, 10, 9, 40).Text(9, 25, "\xc1");  // a tee in the bottom border
    TDrawing noRightCorner;
    // Overwrites the bottom-right corner with a plain line character, so the bottom border has a
    // left corner but no end at the right side.
    noRightCorner.Box(5, 10, 9, 40).Text(9, 40, "=");
    TDrawing noTopCorner;
    noTopCorner.Box(5, 10, 9, 40).Text(5, 40, "!");
    TDrawing sidesToTheTop;
    // Both upper corners become side lines, so the way up from the cursor meets the edge of the
    // screen before it meets a corner.
    sidesToTheTop.Box(1, 10, 9, 40).Text(1, 10, "!").Text(1, 40, "!");
    const std::vector<TCase> cases = {
        {"open screen", TDrawing{}, 7, 20, "NoBottomRow-1"},
        {"tee in the bottom border", tee, 7, 20, "NoBottomRow-2"},
        {"bottom-right corner missing", noRightCorner, 7, 20, "MissingBottomCorner"},
        {"top-right corner missing", noTopCorner, 7, 20, "MissingTopCorner"},
        {"sides run to the screen's top", sidesToTheTop, 7, 20, "MissingTopCorner"},
        {"cursor below the screen", TDrawing{}, 26, 20, "FindActivePopup-CursorOffScreen:R=26C=20"},
        {"cursor left of the screen", TDrawing{}, 7, 0, "FindActivePopup-CursorOffScreen:R=7C=0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Two cases share the tag MissingTopCorner, so an absolute count would depend on the order
        // of the cases.
        const int before = CountLogged(c.Tag);
        c.Screen.Apply(c.Row, c.Col);
        EXPECT_FALSE(DEFindActivePopup().Found);
        EXPECT_EQ(CountLogged(c.Tag), before + 1);
    }
}

TEST_F(JovikPopupsTest, TheTitleIsTheTopBorderWithoutItsLineCharacters)
{
    struct TCase
    {
        std::string Border;  // between the corners
        std::string Title;
    };
    // Each border is exactly 20 characters long, the inner width of a box from column 5 to column
    // 26, so it replaces the top border and leaves both corners standing.
    const std::vector<TCase> cases = {
        {"==Main Menu^1=======", "Main Menu^1"},
        {"====================", ""},
        {"==Left==Right=======", ""},                // a line character inside: no title
        {"==Tee\xc2Mark==========", "Tee\xc2Mark"},  // a tee is not one of the frame characters
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Border);
        TDrawing d;
        d.Box(3, 5, 6, 26).Text(3, 6, c.Border).Apply(4, 10);
        const TJovikPopupBox box = DEFindActivePopup();
        // A box without a usable title is still found. Whether the title is one to act on is
        // decided later, by the caller of the search.
        EXPECT_TRUE(box.Found);
        EXPECT_EQ(box.Title, c.Title);
    }
}

// ---- titles and their pages ---------------------------------------------------------------------------

TEST_F(JovikPopupsTest, TheAuthorizationCodePageCoversTheWidthDownToTwoRowsAboveTheLastAndIsShownOnce)
{
    TDrawing d;
    d.Box(9, 20, 13, 60, "Authorization Code").Apply(11, 30);
    DECheckForJovikpopupWindow();
    ASSERT_EQ(shows.size(), 1u);
    const TShowRequest& s = shows[0];
    // The region is only the top border of the box, row 9 from column 20 to column 60. The window
    // is given separately and is much larger.
    EXPECT_EQ(s.RegionTopLeft, (THostCell{20, 9}));
    EXPECT_EQ(s.RegionBottomRight, (THostCell{60, 9}));
    EXPECT_EQ(s.WindowTopLeft, (THostCell{2, 9}));
    EXPECT_EQ(s.WindowBottomRight, (THostCell{79, 22}));  // DELastRow 24
    EXPECT_EQ(s.File, AppFile("JovikAuthorizationCode2.htm"));
    EXPECT_FALSE(s.Movable);
    EXPECT_EQ(CountLogged("JovikPopupFound:TR=9BR=13LC=20RC=60"), 1);
    EXPECT_EQ(CountLogged("PopupTitle=Authorization Code"), 1);

    // The screen is unchanged and the double still reports the page as visible, so this check may
    // only log that it is the same pop-up.
    DECheckForJovikpopupWindow();
    EXPECT_EQ(CountLogged("AuthorizationCodeSamePopup"), 1);
    EXPECT_EQ(shows.size(), 1u);
    // Closed meanwhile: shown again.
    visible = false;
    DECheckForJovikpopupWindow();
    EXPECT_EQ(shows.size(), 2u);
}

TEST_F(JovikPopupsTest, ThePasswordPageLiesOverTheBoxAtEveryCheck)
{
    TDrawing d;
    d.Box(10, 25, 14, 55, "Password Verification").Apply(12, 30);
    DECheckForJovikpopupWindow();
    // Unlike the authorization code page, this one is asked for again although nothing changed.
    // The second request is the one examined, and its window is the box itself.
    DECheckForJovikpopupWindow();
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[1].WindowTopLeft, (THostCell{25, 10}));
    EXPECT_EQ(shows[1].WindowBottomRight, (THostCell{55, 14}));
    EXPECT_EQ(shows[1].File, AppFile("Jovikpassword2.htm"));
    EXPECT_EQ(JovikPopups.JovikLastPopupTitle, "Password Verification");
}

TEST_F(JovikPopupsTest, TheAcceptancePageCarriesTheLoginNameOfLineThreeEscaped)
{
    // With the last row at 23 the window is expected to end at row 22. The rule of the
    // authorization code page, two rows above the last, would give 21.
    FinderSettings.DELastRow = 23;
    TDrawing d;
    // Row 11 is the third line of a box whose top is row 8. The blanks around the name and its
    // quotes, ampersand and angle brackets make the golden page prove both the trimming and the
    // escaping.
    d.Box(8, 10, 14, 60, "Authorization Acceptance")
        .Text(11, 11, "   O'Brien <admin> & \"x\"   ")
        .Apply(12, 20);
    DECheckForJovikpopupWindow();
    EXPECT_EQ(Page("JovikAuthorizationAcceptance1.htm"), Golden("acceptance.htm"));
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].File, AppFile("JovikAuthorizationAcceptance1.htm"));
    EXPECT_EQ(shows[0].WindowTopLeft, (THostCell{1, 8}));
    EXPECT_EQ(shows[0].WindowBottomRight, (THostCell{80, 22}));

    // Without its template nothing is shown, and the screen flow goes on.
    ASSERT_TRUE(pf::DeleteFile(AppFile("JovikAuthorizationAcceptance.htm")));
    DECheckForJovikpopupWindow();
    EXPECT_EQ(shows.size(), 1u);
    EXPECT_EQ(CountLogged("TemplateNotRead-" + AppFile("JovikAuthorizationAcceptance.htm")), 1);
}

TEST_F(JovikPopupsTest, APopupThatIsGoneOrNotOneOfOursClosesOnlyOurPages)
{
    struct TCase
    {
        const char* Name;
        TDrawing Screen;
        const char* Tag;
    };
    TDrawing other;
    // The cursor will stand at row 7, column 20, inside this box. The box is found, and only its
    // title decides that the page goes.
    other.Box(5, 10, 9, 40, "Customer Notes");
    TDrawing untitled;
    untitled.Box(5, 10, 9, 40);
    const std::vector<TCase> cases = {
        {"no pop-up", TDrawing{}, "HTMLPop1Form.ClosePendingTimer.Enabled:=True2"},
        {"another title", other, "HTMLPop1Form.ClosePendingTimer.Enabled:=True3"},
        {"no title", untitled, "HTMLPop1Form.ClosePendingTimer.Enabled:=True3"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Screen.Apply(7, 20);
        // Two of the cases log the same tag, so the count is taken anew for each case.
        const int before = CountLogged(c.Tag);
        // Another recogniser's page stays.
        ShowingOtherPage();
        DECheckForJovikpopupWindow();
        EXPECT_TRUE(visible);
        // Ours goes, whatever the letter case of its name.
        for (const char* ours : {"JovikpopupMain.htm", "JOVIKPOPUPMAIN.HTM", "Jovikpassword2.htm",
                                 "JovikAuthorizationCode2.htm", "JovikAuthorizationAcceptance1.htm"}) {
            // Each close drops the flag in the double, so the pop-up has to be put up again for
            // the next name.
            visible = true;
            page = AppFile(ours);
            DECheckForJovikpopupWindow();
            EXPECT_FALSE(visible) << ours;
        }
        // One close for each of the five names and none for the other recogniser's page checked
        // before them.
        EXPECT_EQ(CountLogged(c.Tag), before + 5);
    }
    EXPECT_TRUE(shows.empty());
}

TEST_F(JovikPopupsTest, WithoutStandInsTheRealPopupAndFooterBuilderAreAsked)
{
    // Empty neighbours replace the doubles from SetUp, so the module has to fall back on the real
    // routines, which report their names to the observer.
    JovikPopupNeighbours = TJovikPopupNeighbours{};
    std::vector<std::string> reached;
    selvane::SetNotYetBuiltObserver([&](const char* routine) { reached.emplace_back(routine); });
    ShowSalesMenu();
    DECheckForJovikpopupWindow();
    // An empty screen for the second check, so that the branch for a vanished pop-up is reached as
    // well.
    TDrawing{}.Apply(7, 20);
    DECheckForJovikpopupWindow();
    // The observer holds a reference to a local vector, so it is taken off before the vector's
    // lifetime ends.
    selvane::SetNotYetBuiltObserver({});
    // The order is part of the check: the footer is built before the page is shown, and the second
    // check gets no further than asking whether the pop-up is visible.
    EXPECT_EQ(reached, (std::vector<std::string>{"TGUIform.BuildJovikSubMenufooter",
                                                 "THTMLpop1Form.HandleRegion", "THTMLpop1Form.Visible"}));
}

TEST_F(JovikPopupsTest, TheRecogniserRunsOnlyForTheJovikFamily)
{
    // The menu on the screen would otherwise be recognised, so the missing log entry can only come
    // from this switch.
    Families.Jovikapp = false;
    ShowSalesMenu();
    DECheckForJovikpopupWindow();
    EXPECT_EQ(CountLogged("newCheckForJovikpopupWindow"), 0);
    EXPECT_TRUE(shows.empty());
}

// ---- standard menus -----------------------------------------------------------------------------------

TEST_F(JovikPopupsTest, AMenuOfThreeColumnsIsWrittenFromTheThreeColumnTemplate)
{
    ShowSalesMenu();
    DECheckForJovikpopupWindow();
    EXPECT_EQ(Page("Jovikpopup.htm"), Golden("menu_3col.htm"));
    EXPECT_EQ(Page("JovikPopupMain.htm"), Golden("frame_sales.htm"));
    // Lines end CR LF.
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/Jovikpopup.htm")).substr(0, 8), "<html>\r\n");
    // Items are indexed by row and column, both from 1. The second item row holds only two items,
    // so its third column must have an empty text.
    const TJovikMenuItem& first = JovikPopups.JovikMenuItems[1][1];
    EXPECT_EQ(first.Key, "1");
    EXPECT_EQ(first.Text, "Orders");
    EXPECT_EQ(JovikPopups.JovikMenuItems[2][3].Text, "");
    // The "^1" at the end of the host's title marks a standard menu here and is not part of the
    // remembered title.
    EXPECT_EQ(JovikPopups.JovikLastPopupTitle, "Sales & Co");

    ASSERT_EQ(shows.size(), 1u);
    const TShowRequest& s = shows[0];
    EXPECT_EQ(s.RegionTopLeft, (THostCell{2, 5}));
    EXPECT_EQ(s.RegionBottomRight, (THostCell{50, 5}));
    EXPECT_EQ(s.WindowTopLeft, (THostCell{1, 5}));
    EXPECT_EQ(s.WindowBottomRight, (THostCell{80, 12}));
    EXPECT_EQ(s.File, AppFile("JovikpopupMain.htm"));
    EXPECT_FALSE(s.Movable);
    // The name the pop-up is given is the frame page just written.
    EXPECT_EQ(pf::ResolveName(s.File), AppPath("runfiles/JovikPopupMain.htm"));
}

TEST_F(JovikPopupsTest, APlusBeforeTheNumberMovesToTheText)
{
    TDrawing d;
    // The first item has its plus in front of the number. The second has none, so the golden page
    // shows both forms in one menu.
    d.Box(3, 10, 8, 40, "Options^1").Text(4, 11, " + 5. Word").Text(5, 11, " 6. Other").Apply(6, 20);
    DECheckForJovikpopupWindow();
    EXPECT_EQ(Page("Jovikpopup.htm"), Golden("menu_plus.htm"));
    const TJovikMenuItem& item = JovikPopups.JovikMenuItems[1][1];
    EXPECT_EQ(item.Key, "5");
    EXPECT_EQ(item.Text, "+Word");
    // No row below the items begins like a prompt: no footer.
    EXPECT_TRUE(footers.empty());
    EXPECT_EQ(shows.size(), 1u);
}

TEST_F(JovikPopupsTest, UnderACodePromptTheFirstWordOfEachItemIsInParentheses)
{
    TDrawing d;
    // The inside is 40 - 2 - 1 = 37 columns wide, the width of the expected footer line. No cells
    // are marked as input, so the prompt carries no input text.
    d.Box(4, 2, 10, 40, "Customer^1")
        .Text(5, 3, " 1. ABC Company   2. Misc")
        .Text(8, 3, "ENTER ## OR CODE: ")
        .Apply(8, 22);
    DECheckForJovikpopupWindow();
    EXPECT_EQ(Page("Jovikpopup.htm"), Golden("menu_code.htm"));
    // The one prompt row is the footer, without an input field.
    ASSERT_EQ(footers.size(), 1u);
    EXPECT_EQ(footers[0], (TFooterRequest{Padded("ENTER ## OR CODE: ", 37), "", "", false}));
}

TEST_F(JovikPopupsTest, AtMostFourColumnsAreRead)
{
    TDrawing d;
    // Five items stand in the row. The fifth must appear neither in the item table nor as a key to
    // send in the page.
    d.Box(4, 2, 8, 60, "Wide^1").Text(5, 3, " 1. A  2. B  3. C  4. D  5. E").Apply(6, 10);
    DECheckForJovikpopupWindow();
    EXPECT_EQ(JovikPopups.JovikMenuItems[1][4].Key, "4");
    EXPECT_EQ(JovikPopups.JovikMenuItems[1][4].Text, "D");
    EXPECT_EQ(JovikPopups.JovikMenuItems[1][5].Text, "");
    EXPECT_NE(Page("Jovikpopup.htm").find("<table class=\"menu4\">"), std::string::npos);
    EXPECT_EQ(Page("Jovikpopup.htm").find("SEND=5"), std::string::npos);
}

TEST_F(JovikPopupsTest, AMenuWithoutNumberedItemsClosesThePopup)
{
    TDrawing d;
    d.Box(4, 2, 8, 40, "Empty^1").Text(5, 3, "Nothing to choose").Apply(6, 10);
    // One of our own pages has to be up, as otherwise there would be nothing to close.
    visible = true;
    page = AppFile("JovikpopupMain.htm");
    DECheckForJovikpopupWindow();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(CountLogged("HTMLPop1Form.ClosePendingTimer.Enabled:=True1"), 1);
    EXPECT_TRUE(shows.empty());
    EXPECT_TRUE(footers.empty());
    // The check stops before the page is written, so no menu page with an empty table is left
    // behind.
    EXPECT_FALSE(pf::FileExists(AppFile("Jovikpopup.htm")));
}

TEST_F(JovikPopupsTest, TypingInThePopupsInputFieldIsNoChange)
{
    ShowSalesMenu();
    DECheckForJovikpopupWindow();
    ASSERT_EQ(shows.size(), 1u);

    // Only the input cells changed.
    SalesMenu().Text(10, 20, "123").Apply(10, 22);
    SetAttribs(10, 20, 3, JovikInputAttr);
    DECheckForJovikpopupWindow();
    EXPECT_EQ(CountLogged("StandardMenuSamePopup"), 1);
    EXPECT_EQ(CountLogged("diffCount=1"), 1);
    EXPECT_EQ(CountLogged("Curr Row 5=" + Padded("ENTER SELECTION #123", 47)), 1);
    EXPECT_EQ(shows.size(), 1u);

    // An item changed: built and shown again.
    SalesMenu().Text(6, 18, "Offers  ").Apply(10, 22);
    SetAttribs(10, 20, 3, JovikInputAttr);
    DECheckForJovikpopupWindow();
    EXPECT_EQ(shows.size(), 2u);
    EXPECT_EQ(JovikPopups.JovikMenuItems[1][2].Text, "Offers");

    // The same menu after the pop-up was closed: shown again.
    visible = false;
    SalesMenu().Text(6, 18, "Offers  ").Apply(10, 22);
    SetAttribs(10, 20, 3, JovikInputAttr);
    DECheckForJovikpopupWindow();
    // No line differs this time. The page is shown all the same, because an unchanged menu is
    // skipped only while its pop-up is still visible.
    EXPECT_EQ(CountLogged("diffCount=0"), 1);
    EXPECT_EQ(shows.size(), 3u);
}

TEST_F(JovikPopupsTest, RowDiffSkipsInputCellsOnlyOnASingleChangedLine)
{
    TJovikPopups& s = JovikPopups;
    SetScreenText({});
    SetAttribs(6, 5, 2, JovikInputAttr);
    s.JovikPopupLines[1] = "ab  cd";
    s.JovikPrevPopupLines[1] = "abXXcd";
    TJovikRowDiff d = JovikPopupRowDiff(5, 2);  // line 1 is row 6, its first cell column 3
    EXPECT_EQ(d.DiffCount, 1);
    EXPECT_EQ(d.DiffRow, 1);
    EXPECT_TRUE(d.Same);
    EXPECT_TRUE(d.InputOnly);

    // A longer line differs outside the input cells.
    s.JovikPopupLines[1] = "ab  cde";
    d = JovikPopupRowDiff(5, 2);
    EXPECT_FALSE(d.Same);

    // Two changed lines are never the same.
    s.JovikPopupLines[1] = "ab  cd";
    s.JovikPopupLines[3] = "new";
    d = JovikPopupRowDiff(5, 2);
    EXPECT_EQ(d.DiffCount, 2);
    EXPECT_EQ(d.DiffRow, 3);
    EXPECT_FALSE(d.Same);
    EXPECT_FALSE(d.InputOnly);
}

TEST_F(JovikPopupsTest, AMissingMenuTemplateShowsNothing)
{
    // The Sales menu has three columns, so this is the template it needs.
    ASSERT_TRUE(pf::DeleteFile(AppFile("3ColSubMenuTemplate.htm")));
    ShowSalesMenu();
    DECheckForJovikpopupWindow();
    EXPECT_EQ(CountLogged("TemplateNotRead-" + AppFile("3ColSubMenuTemplate.htm")), 1);
    EXPECT_TRUE(shows.empty());
    // The template is read before the footer is asked for. A menu that can't be drawn therefore
    // leaves no footer behind either.
    EXPECT_TRUE(footers.empty());
    EXPECT_FALSE(pf::FileExists(AppFile("Jovikpopup.htm")));
}

// ---- footers ------------------------------------------------------------------------------------------

TEST_F(JovikPopupsTest, TheMenuFooterIsTheTwoPromptRowsWithTheInputFieldAsItsPrompt)
{
    // The first footer line ends up without the "#" and the field, since both go over to the input
    // text: "12 " and one blank more give "12  ".
    ShowSalesMenu();
    DECheckForJovikpopupWindow();
    ASSERT_EQ(footers.size(), 1u);
    // The "#" before the field becomes a blank on the screen and one more blank of the prompt.
    EXPECT_EQ(footers[0],
              (TFooterRequest{Padded("ENTER SELECTION", 47), Padded("(E)xit  (H)elp", 47), "12  ", false}));
    EXPECT_EQ(Screen.CurrScreenChars(10, 19), ' ');
}

TEST_F(JovikPopupsTest, AFooterOnRowTwentyThreeWidensThePopupByARow)
{
    ShowSalesMenu();
    SetScreenRow(23, "Choose a menu item");
    // The handler is called directly below, so the search that fills the popup's lines has to be
    // run by hand first.
    DEFindActivePopup();
    DEHandleJovikstandardMenu(false, true, "Sales", 5, 12, 2, 50);
    ASSERT_EQ(footers.size(), 1u);
    EXPECT_EQ(footers[0], (TFooterRequest{Padded("Choose a menu item", 80), "", "", false}));
    ASSERT_EQ(shows.size(), 1u);
    // The box ends at row 12, and the window goes one row further because the footer came from row
    // 23.
    EXPECT_EQ(shows[0].WindowBottomRight, (THostCell{80, 13}));
}

TEST_F(JovikPopupsTest, PrepareFooterHandsOnTheRangeOfItsRows)
{
    SetScreenText({});
    SetScreenRow(20, "          Notice text #AB   more");
    SetScreenRow(21, "          second row");
    // The text starts at column 11, so the "#" is at column 23 and the marked cells hold "A" and
    // "B" at columns 24 and 25. A width of 15 just takes them in.
    SetAttribs(20, 24, 2, JovikInputAttr);
    // A notice: no input, whatever the row holds.
    DEPrepareJovikSubMenuFooter(20, 21, 11, 15, true);
    ASSERT_EQ(footers.size(), 1u);
    // The "#" and the two input cells are blanked even for a notice, which leaves the first line
    // with four trailing blanks. Only the input text is withheld.
    EXPECT_EQ(footers[0], (TFooterRequest{"Notice text    ", "second row     ", "", true}));
    // A run reaching the range's end ends there.
    DEPrepareJovikSubMenuFooter(20, 0, 11, 14, false);
    ASSERT_EQ(footers.size(), 2u);
    // A width of 14 ends at column 24, so "B" stays out and the input is "A" alone. A second row
    // of 0 means there is none, which gives an empty second line.
    EXPECT_EQ(footers[1], (TFooterRequest{"Notice text   ", "", "A", false}));

    // Off the screen: logged, nothing asked.
    for (const auto& [row, second, col, width] : std::vector<std::tuple<int, int, int, int>>{
             {0, 0, 1, 80}, {26, 0, 1, 80}, {20, 30, 1, 80}, {20, 0, 0, 80}, {20, 0, 100, 40}, {20, 0, 1, 0}})
        DEPrepareJovikSubMenuFooter(row, second, col, width, false);
    EXPECT_EQ(footers.size(), 2u);
    // One entry for each refused call: two bad first rows, a bad second row, two bad columns and a
    // width of 0.
    EXPECT_EQ(CountLogged("PrepareJovikSubMenuFooter-OutOfRange"), 6);
}

// ---- text pop-ups -------------------------------------------------------------------------------------

TEST_F(JovikPopupsTest, ATextPopupShowsTheLinesAboveTheCursor)
{
    TDrawing d;
    // The cursor will stand on row 9. Rows 7 and 8 above it become the page, and row 9 itself
    // becomes the footer.
    d.Box(6, 5, 12, 45, "Escape Detected")
        .Text(7, 6, "The program was interrupted.")
        .Text(8, 6, "Press <Enter> & retry")
        .Text(9, 6, "CONTINUE? ")
        .Apply(9, 16);
    DECheckForJovikpopupWindow();
    // The lines are padded before they are escaped. The second is 39 cells wide, and the three
    // replaced characters add 3 + 3 + 4 = 10, which gives 49 characters in the page.
    EXPECT_EQ(Page("Jovikpopup.htm"), "<html>\n<body>\n<pre>\n" + Padded("The program was interrupted.", 39) +
                                          "\n" + Padded("Press &lt;Enter&gt; &amp; retry", 49) +
                                          "\n</pre>\n</body>\n</html>\n");
    EXPECT_NE(Page("JovikPopupMain.htm").find("<title>Escape Detected</title>"), std::string::npos);
    ASSERT_EQ(footers.size(), 1u);
    EXPECT_EQ(footers[0].Line1, Padded("CONTINUE?", 39));
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].WindowTopLeft, (THostCell{1, 6}));
    EXPECT_EQ(shows[0].WindowBottomRight, (THostCell{80, 12}));
    EXPECT_EQ(shows[0].File, AppFile("JovikpopupMain.htm"));
    EXPECT_EQ(JovikPopups.JovikLastPopupTitle, "Escape Detected");
}

TEST_F(JovikPopupsTest, ACursorOnTheFirstInnerLineWritesNoTextLine)
{
    TDrawing d;
    // The cursor is on row 7 with only the border above it. The page is written with an empty text
    // block, and both the footer and the pop-up are still asked for.
    d.Box(6, 5, 12, 45, "Processing Interruption").Text(7, 6, "STOP? ").Apply(7, 12);
    DECheckForJovikpopupWindow();
    EXPECT_EQ(Page("Jovikpopup.htm"), "<html>\n<body>\n<pre>\n</pre>\n</body>\n</html>\n");
    EXPECT_EQ(footers.size(), 1u);
    EXPECT_EQ(shows.size(), 1u);
}

TEST_F(JovikPopupsTest, ACursorOutsideTheTextPopupsLinesIsAnError)
{
    TDrawing d;
    d.Box(6, 5, 12, 45, "Escape Detected").Apply(9, 16);
    DEFindActivePopup();
    // The top border, the bottom border and a row above the box: the cursor has to stand strictly
    // between the borders.
    for (const int row : {6, 12, 3}) {
        Screen.CursorRow = row;
        DEHandleJoviktextPopup(false, "Escape Detected", 6, 12, 5, 45);
    }
    EXPECT_EQ(CountLogged("HandleJoviktextPopup-Error1"), 3);
    EXPECT_TRUE(shows.empty());
    EXPECT_TRUE(footers.empty());
    EXPECT_FALSE(pf::FileExists(AppFile("Jovikpopup.htm")));

    // A box off the screen is refused before anything is read.
    DEHandleJoviktextPopup(true, "x", 20, 30, 5, 45);
    // Here the bottom row lies above the top row. The box is refused although all its numbers are
    // on the screen.
    DEHandleJovikstandardMenu(false, false, "x", 5, 4, 2, 40);
    EXPECT_EQ(CountLogged("HandleJoviktextPopup-OutOfRange:TR=20BR=30LC=5RC=45"), 1);
    EXPECT_EQ(CountLogged("HandleJovikstandardMenu-OutOfRange:TR=5BR=4LC=2RC=40"), 1);
    EXPECT_TRUE(shows.empty());
}

}  // namespace
