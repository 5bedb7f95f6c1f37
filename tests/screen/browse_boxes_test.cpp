// The browse box recognisers of the Kelmar and Quesk families and the generic form, and the Trequa
// scroll bars with their click table.
#include "screen/browse_boxes.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_idle_steps.h"
#include "dataentry/build/de_panel.h"
#include "platform/app/application.h"
#include "screen/drawn_boxes.h"
#include "screen/lookup_panel.h"
#include "services/app_type.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/session_timers.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"
#include "lookup_form_fixture.h"

#include <QAbstractButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lookup_test;

// The order is top, bottom, left, right, unlike BoxOnPanel2, which takes top, left, bottom, right.
std::vector<int> BrowseRect()
{
    const TLookupModel& m = LookupModel;
    return {m.LookupTRow, m.LookupBRow, m.LookupLCol, m.LookupRCol};
}

// The recogniser state and the log settings are globals, so they are reset both before and after
// each test to keep one test's box or log from showing up in another.
class BrowseBoxesTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetBrowseBoxesForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        // Opened after both flags are set, so that logging is already enabled in text form when
        // the file is opened.
        OpenLogFile();
    }
    void TearDown() override
    {
        ResetBrowseBoxesForTests();
        ResetLoggingForTests();
        ShellFixture::TearDown();
    }
    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    // Searches the whole file by substring. A text written by an earlier call in the same test is
    // still found, so a hit does not tell which call wrote it.
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }
};

// A Kelmar box rows 6..10, columns 5..30, its title in reverse video in the top frame.
void KelmarScreen(const std::string& row25)
{
    SetFramedScreen({"", "", "", "", "", "    [== Stock items =========]", "    ! A100  Bolts            !",
                     "    ! A200  Nuts             !", "    ! A300  Washers          !", "    {========================}"});
    // Thirteen cells from column 8 to 20: " Stock items " with the blank on each side.
    SetXAttribs(6, 8, 13, XAttrInverse);
    SetScreenRow(25, row25);
}

// The numbers are item rows, screen row and column. Row 8, column 12 lies inside the box, and the
// search runs from there out to the frame at rows 6 and 10 and columns 5 and 30.
TEST_F(BrowseBoxesTest, TheKelmarAnnouncementTracesTheBox)
{
    KelmarScreen("Select: ^1 8 12");
    FindKelmarBrowse();
    EXPECT_EQ(BrowseRect(), std::vector<int>({6, 10, 5, 30}));
    EXPECT_EQ(BrowseBoxes.LKPItemRows, 1);
    // The title is taken over the full width of the box, 30 - 5 + 1 = 26 cells, not just the 13 in
    // reverse video.
    EXPECT_EQ(BrowseBoxes.KelmarBrowseTitle.size(), 26u);
    EXPECT_TRUE(LatePending.HandleLookupPending);
    EXPECT_TRUE(Pending.DataEntryScreenReady_Pending);
    EXPECT_TRUE(Logged("NEW-KelmarBrowse=1,8,12"));

    // The same announcement again raises nothing.
    LatePending.HandleLookupPending = false;
    // The last announcement is remembered and an equal one is passed over, so a screen that is
    // looked at repeatedly does not start the lookup again each time.
    FindKelmarBrowse();
    EXPECT_FALSE(LatePending.HandleLookupPending);
    // Forgotten with the panel: it counts as new again.
    ForgetKelmarBrowse();
    FindKelmarBrowse();
    EXPECT_TRUE(LatePending.HandleLookupPending);
}

TEST_F(BrowseBoxesTest, KelmarAnnouncementsOutOfRangeOrWithoutABoxAreIgnored)
{
    // Refused for different reasons: 11 or 0 item rows, row 1 and column 71, column 3 left of the
    // box, row 12 below it, and a missing caret.
    for (const std::string row25 : {"^11 8 12", "^1 1 12", "^1 8 71", "^0 8 12", "^1 8 3", "^1 12 12", "1 8 12"}) {
        ResetBrowseBoxesForTests();
        LatePending.HandleLookupPending = false;
        // Cleared before each round, so a top row that is still 0 shows that the refused
        // announcement wrote no rectangle.
        LookupModel.LookupTRow = 0;
        KelmarScreen(row25);
        FindKelmarBrowse();
        EXPECT_FALSE(LatePending.HandleLookupPending) << row25;
        EXPECT_EQ(LookupModel.LookupTRow, 0) << row25;
    }
}

TEST_F(BrowseBoxesTest, TheBrowsePrompt)
{
    // Filled by the matcher through references, in the order item rows, row, column.
    int n = 0, r = 0, c = 0;
    EXPECT_TRUE(MatchBrowsePrompt("xx ^3 14 27 yy", n, r, c));
    EXPECT_EQ(std::vector<int>({n, r, c}), std::vector<int>({3, 14, 27}));
    // Exactly one blank may stand between the numbers, and all three must be there.
    EXPECT_FALSE(MatchBrowsePrompt("^3  14 27", n, r, c));
    EXPECT_FALSE(MatchBrowsePrompt("^3 14", n, r, c));
    // A caret without a number behind it does not end the search; the next one is tried, which
    // gives 2.
    EXPECT_TRUE(MatchBrowsePrompt("^ ^2 3 4", n, r, c));
    EXPECT_EQ(n, 2);
}

TEST_F(BrowseBoxesTest, AQueskBoxIsFoundOnceItsBottomHasArrived)
{
    // Raised by hand here; the finder lowers it once the question is settled.
    Pending.QueskBrowseCheck = true;
    SetFramedScreen({"", "", "  [==^^^===========]", "  ! one            !", "  ! two            !"});
    FindQueskBrowseBox();
    EXPECT_TRUE(Logged("QuesklookupBRcornerNotHereYet"));
    // The flag stays up while the bottom frame is missing, so a later call can try again when more
    // of the screen has arrived.
    EXPECT_TRUE(Pending.QueskBrowseCheck);
    EXPECT_FALSE(LatePending.HandleLookupPending);

    SetFramedScreen({"", "", "  [==^^^===========]", "  ! one            !", "  ! two            !",
                     "  {================}"});
    FindQueskBrowseBox();
    // Only with the bottom frame in row 6 is the rectangle stored, and in the same step the check
    // ends and the lookup is raised.
    EXPECT_EQ(BrowseRect(), std::vector<int>({3, 6, 3, 20}));
    EXPECT_FALSE(Pending.QueskBrowseCheck);
    EXPECT_TRUE(LatePending.HandleLookupPending);

    // No carets: the check ends.
    Pending.QueskBrowseCheck = true;
    SetScreenText({"plain"});
    FindQueskBrowseBox();
    EXPECT_TRUE(Logged("Queskerror1"));
    EXPECT_FALSE(Pending.QueskBrowseCheck);
}

TEST_F(BrowseBoxesTest, TheGenericBrowseBox)
{
    // The title must hold this text with a digit directly behind it. The digit is the number of
    // screen rows per item: "LKP2" gives 2, as with "1001 Widgets" and its second line "blue".
    FamilySettings.GenericBrowseLookupStr = "LKP";
    SetFramedScreen({"", "  [= LKP2 Orders ==========]", "  ! 1001 Widgets           !", "  !      blue              !",
                     "  {========================}"});
    // Below the box, which ends at row 5. The recogniser accepts the box only while the host
    // cursor is outside it.
    Screen.CursorRow = 20, Screen.CursorCol = 1;
    bool valid = false;
    handleGenericBrowseLookup(valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(BrowseRect(), std::vector<int>({2, 5, 3, 28}));
    EXPECT_EQ(BrowseBoxes.LKPItemRows, 2);
    // The host cursor inside the box: not a valid browse.
    Screen.CursorRow = 3, Screen.CursorCol = 6;
    handleGenericBrowseLookup(valid);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(Logged("Exit1"));
    // Without the digit there is no box, and the rectangle stays.
    SetScreenRow(2, "  \xda= LKPx Orders ==========\xbf");
    // The cursor is still inside the old box, so a false result alone would not prove much; the
    // log text shows that the missing digit was the reason.
    handleGenericBrowseLookup(valid);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(Logged("LookupError1"));
    EXPECT_EQ(BrowseRect(), std::vector<int>({2, 5, 3, 28}));
}

// ---- the scroll bars on the form -------------------------------------------------------------------

class ScrollBarTest : public LookupFormFixture
{
protected:
    // The family flag and the arrow count are set before the form is shown, so it comes up as a
    // Trequa form.
    void SetUp() override
    {
        LookupFormFixture::SetUp();
        ResetDrawnBoxesForTests();
        Families.Trequaapp = true;
        FamilySettings.TrequascrollBarNumArrows = 5;
        ShowForm();
    }
    void TearDown() override
    {
        ResetDrawnBoxesForTests();
        LookupFormFixture::TearDown();
    }
    // The box (top, left, bottom, right) as the box finder leaves it, shown on display panel 2.
    void BoxOnPanel2(int top, int left, int bottom, int right)
    {
        // Stands in for the box finder by filling its first slot. The scroll bar code must find
        // the same corners here as on the screen, and Panel then names the panel that carries the
        // bar.
        tSWinfo& sw = DrawnBoxes.SW[1];
        sw.InUse = true;
        sw.TLrow = top, sw.TLcol = left, sw.BLrow = bottom, sw.TRcol = right;
        sw.Panel = 2;
        ASSERT_NE(DEForm.DEPanels[2], nullptr);
        // The sizes checked later follow from this: the bar starts at x 200 and is 120 high.
        DEForm.DEPanels[2]->setGeometry(10, 10, 200, 120);
    }
    TScrollBarControls& Bar() { return *ScrollBarControls(); }
};

// A Trequa browse box rows 4..9, columns 3..30, its bottom frame "Browse Mode" and a percentage.
void TrequaBrowseScreen(const std::string& percent)
{
    // The percentage must be exactly three characters, such as " 40". Any other length would move
    // the bottom right corner away from column 30, and the frame would no longer close.
    SetFramedScreen({"", "", "", "  [==========================]", "  ! one                      !",
                     "  ! two                      !", "  ! three                    !", "  ! four                     !",
                     "  {== Browse Mode " + percent + "% ======}"});
}

TEST_F(ScrollBarTest, TheTrequaBrowseBarIsAttachedToItsBoxsPanel)
{
    TrequaBrowseScreen(" 40");
    BoxOnPanel2(4, 3, 9, 30);
    showTrequabrowseScrollBar();
    EXPECT_DOUBLE_EQ(Pending.ScrollThumbPosition, 0.4);
    EXPECT_TRUE(Pending.ScrollThumbPending);
    // The tag records which kind of bar is attached and later decides what a click sends: 1 for
    // the browse bar, 2 for the scrolling box, 3 for the lookup panel.
    EXPECT_EQ(SBimageTag(), 1);
    EXPECT_EQ(Bar().SBpanel->parentWidget(), DEForm.DEPanels[2]);
    // The panel grows by the bar's 17 pixels instead of giving up space, so the bar covers none of
    // its fields.
    EXPECT_EQ(DEForm.DEPanels[2]->width(), 200 + 17);
    EXPECT_EQ(Bar().SBpanel->geometry(), QRect(200, 0, 17, 120));
    // Showing the bar only leaves a position and a pending flag; placing the thumb is a separate
    // step that uses that position.
    DEPlaceSBthumb(Pending.ScrollThumbPosition);
    EXPECT_TRUE(SBpanelVisible());
    EXPECT_FALSE(Bar().SBthumb->isHidden());

    // Hidden again, the panel gets its width back.
    SBpanelHide();
    // The added width is taken off again. Without that, each show and hide would leave the panel
    // 17 pixels wider.
    EXPECT_EQ(DEForm.DEPanels[2]->width(), 200);
    EXPECT_FALSE(SBpanelVisible());
}

TEST_F(ScrollBarTest, BrowseModeWithoutDigitsHidesTheThumbButShowsTheBar)
{
    TrequaBrowseScreen("x5 ");
    BoxOnPanel2(4, 3, 9, 30);
    showTrequabrowseScrollBar();
    // A negative value means that no position is known; the placing step then hides the thumb but
    // keeps the bar usable.
    EXPECT_DOUBLE_EQ(Pending.ScrollThumbPosition, -1.0);
    DEPlaceSBthumb(Pending.ScrollThumbPosition);
    EXPECT_TRUE(SBpanelVisible());
    EXPECT_TRUE(Bar().SBthumb->isHidden());
}

TEST_F(ScrollBarTest, ABoxWithoutItsSubWindowGetsNoBar)
{
    TrequaBrowseScreen(" 40");
    // No slot has been filled, so there is no panel to attach to, and nothing may be left pending
    // for the placing step.
    showTrequabrowseScrollBar();
    EXPECT_FALSE(SBpanelVisible());
    EXPECT_FALSE(Pending.ScrollThumbPending);
}

// A Trequa scrolling box rows 3..10 drawing its own bar in column 21: track cells in reverse, one
// plain blank as the thumb.
void TrequaScrollingScreen()
{
    SetFramedScreen({"", "", "  [=================]", "  ! a               ", "  ! b               ",
                     "  ! c               ", "  ! d               ", "  ! e               ", "  ! f               ",
                     "  {=================}"});
    BrowseBoxes.TrequaScrollBarTRow = 3;
    for (int r = 4; r <= 9; ++r)
        SetXAttribs(r, 21, 1, XAttrInverse);
    // Must follow the loop, which would otherwise turn row 6 back into track. Rows 4, 5, 7, 8 and
    // 9 remain as the five track cells.
    SetXAttribs(6, 21, 1, 0);  // the thumb
}

TEST_F(ScrollBarTest, TheTrequaScrollingBoxsThumb)
{
    TrequaScrollingScreen();
    BoxOnPanel2(3, 3, 10, 21);
    showTrequascrollBar();
    // Five track cells and the thumb two rows below the top: (6 - 3 - 2) / (5 - 2).
    EXPECT_DOUBLE_EQ(Pending.ScrollThumbPosition, 1.0 / 3.0);
    EXPECT_EQ(SBimageTag(), 2);
}

TEST_F(ScrollBarTest, AScrollingBoxWhoseCornerDoesNotMatchShowsNoBar)
{
    TrequaScrollingScreen();
    // The added attribute makes the cell in row 9 differ from the track, leaving four matching
    // cells where the box height calls for five.
    SetXAttribs(9, 21, 1, XAttrInverse | XAttrBold);  // neither track nor thumb: the count falls short
    BoxOnPanel2(3, 3, 10, 21);
    showTrequascrollBar();
    EXPECT_TRUE(Logged("trequaError-scrollBar"));
    EXPECT_FALSE(Pending.ScrollThumbPending);
    // A top row with no matching box is refused with its number in the log.
    BrowseBoxes.TrequaScrollBarTRow = 21;
    showTrequascrollBar();
    EXPECT_TRUE(Logged("trequaError-trequaScrollBarTrow=21"));
}

TEST_F(ScrollBarTest, TheClickTable)
{
    TrequaBrowseScreen(" 40");
    BoxOnPanel2(4, 3, 9, 30);
    showTrequabrowseScrollBar();
    // Puts the thumb in the middle so that the image has clickable space both above and below it.
    DEPlaceSBthumb(0.5);
    const int thumbTop = Bar().SBthumb->y();
    // Keeps thumbTop - 5 inside the image; with the thumb at the very top that click would have no
    // valid place.
    ASSERT_GT(thumbTop, 10);
    struct TCase
    {
        int Tag;
        const char* Control;
        // Counted from the top of the clicked control. The two buttons ignore it.
        int Y;
        std::string Sent;
    };
    // With tag 1 the image pages and the thumb sends left or right arrow sequences. With tag 2
    // both send five arrows, the number set in SetUp. The buttons send one arrow for either tag.
    const TCase cases[] = {
        {1, "image", thumbTop - 5, PgUp},    {1, "image", thumbTop + 40, PgDn}, {1, "thumb", 5, "\x1b[D"},
        {1, "thumb", 30, "\x1b[C"},          {1, "up", 0, Up},                  {1, "down", 0, Down},
        {2, "image", thumbTop - 5, Times(Up, 5)}, {2, "image", thumbTop + 40, Times(Down, 5)},
        {2, "thumb", 5, Times(Up, 5)},       {2, "thumb", 30, Times(Down, 5)},  {2, "up", 0, Up},
        {2, "down", 0, Down},
    };
    for (const TCase& c : cases) {
        if (c.Tag == 1)
            showTrequabrowseScrollBar();
        else {
            // Tag 2 needs the scrolling box on screen and its corners in the slot, so both are
            // swapped in for this call. The browse screen and its corners are put back afterwards,
            // or the next round with tag 1 would not find its box.
            TrequaScrollingScreen();
            DrawnBoxes.SW[1].TLrow = 3, DrawnBoxes.SW[1].BLrow = 10, DrawnBoxes.SW[1].TRcol = 21;
            showTrequascrollBar();
            TrequaBrowseScreen(" 40");
            DrawnBoxes.SW[1].TLrow = 4, DrawnBoxes.SW[1].BLrow = 9, DrawnBoxes.SW[1].TRcol = 30;
        }
        // Stops here if the bar is of the wrong kind, since the bytes compared below would then
        // belong to the other half of the table.
        ASSERT_EQ(SBimageTag(), c.Tag);
        const std::string control = c.Control;
        if (control == "image") SBimageMouseUp(c.Y);
        if (control == "thumb") SBthumbMouseUp(c.Y);
        if (control == "up") static_cast<QAbstractButton*>(Bar().SBupBtn)->click();
        if (control == "down") static_cast<QAbstractButton*>(Bar().SBdownBtn)->click();
        // TakeSent also empties what it returns, so each row sees only the bytes of its own click.
        EXPECT_EQ(TakeSent(), c.Sent) << "tag " << c.Tag << " " << c.Control << " y " << c.Y;
    }
}

TEST_F(ScrollBarTest, OnTheLookupPanelTheBarSendsOnlyWhileABrowseIsActive)
{
    SetFramedScreen({"", "", "", "", "         [=============]", "         ! one         !",
                     "         ! two         !", "         {=============}"});
    // Set by hand to the frame drawn above, rows 5 to 8 and columns 10 to 24, as a recogniser
    // would leave it.
    LookupModel.LookupTRow = 5, LookupModel.LookupBRow = 8, LookupModel.LookupLCol = 10,
    LookupModel.LookupRCol = 24;
    main->HandleLookup();
    ASSERT_TRUE(LookupPanelVisible());
    EXPECT_EQ(SBimageTag(), 3);
    EXPECT_EQ(Bar().SBpanel->parentWidget(), LookupControls()->LookupPanel);
    DEShowSBpanel();
    // On the lookup panel the image is divided at its middle, not at the thumb: the upper half
    // pages up and the lower half pages down.
    const int half = Bar().SBimage->height() / 2;
    SBimageMouseUp(half - 1);
    EXPECT_EQ(TakeSent(), "\x1b[5~");
    SBimageMouseUp(half + 1);
    EXPECT_EQ(TakeSent(), "\x1b[6~");
    // The thumb sends nothing with this tag, unlike the other two.
    SBthumbMouseUp(1);
    EXPECT_EQ(TakeSent(), "");
    static_cast<QAbstractButton*>(Bar().SBdownBtn)->click();
    EXPECT_EQ(TakeSent(), Down);
    // Ends the browse. click() works on a hidden button as long as it is enabled, so hiding the
    // panel alone would not keep the bar from sending; the handler has to check for an active
    // browse.
    LookupPanelHide(0);
    static_cast<QAbstractButton*>(Bar().SBdownBtn)->click();
    EXPECT_EQ(TakeSent(), "");
}

}  // namespace
