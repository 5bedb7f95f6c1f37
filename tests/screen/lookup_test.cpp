// The lookup reader, its triggers and the lookup panel over the data-entry form: what the host receives
// for a click or a key on the panel.
#include "screen/lookup_panel.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_update_display.h"
#include "dataentry/input/de_input_state.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_popups.h"
#include "platform/app/application.h"
#include "platform/app/virtual_key_map.h"
#include "platform/app/virtual_keys.h"
#include "screen/browse_boxes.h"
#include "screen/finder_settings.h"
#include "services/app_type.h"
#include "services/controls/nav_controls.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"
#include "lookup_form_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lookup_test;

// A lookup box of the host: rows 5..12, columns 10..40, a heading and a rule, six records of which the
// fourth (row 10) is in the host's highlight (reverse, colour byte 112).
const std::vector<std::string> LookupScreen = {
    "",
    "",
    "",
    "",
    "         [=== Customers ===============]",
    "         ! No.    Name                 !",
    "         !=============================!",
    "         ! 100101 Harbour Supplies     !",
    "         ! 100102 Northgate Hardware   !",
    "         ! 100117 Kestrel Office Goods !",
    "         ! 100120 Lantern Foods        !",
    "         {=============================}",
};

class LookupTest : public LookupFormFixture
{
protected:
    void SetUp() override
    {
        LookupFormFixture::SetUp();
        ResetDEInputStateForTests();
        // The screen and its highlight are in place before the form is made and shown. The 29
        // cells from column 11 are the inside of the box, without its side lines.
        SetFramedScreen(LookupScreen);
        SetAttribs(8, 11, 29, 112);  // row 8: the host's highlight
        ShowForm();
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        // The observer writes into this fixture's list, so it is removed before the rest is taken
        // down.
        selvane::SetNotYetBuiltObserver({});
        LookupFormFixture::TearDown();
    }
    int Reached(const std::string& routine) const
    {
        return static_cast<int>(std::count(reached.begin(), reached.end(), routine));
    }
    // The box as a browse box detector records it.
    static void BrowseBoxFound()
    {
        TLookupModel& m = LookupModel;
        m.LookupTRow = 5, m.LookupBRow = 12, m.LookupLCol = 10, m.LookupRCol = 40;
    }
    QLabel* Choice(int k) { return LookupControls()->Choice[k]; }
    // The host rows of the used choices in table order. Choice 1 is the top border, so in the
    // standard box choice k stands on row k + 4.
    static std::vector<int> ChoiceRows()
    {
        std::vector<int> rows;
        for (int k = 1; k <= LKPChoiceCount; ++k)
            if (LookupModel.LKPChoices[k].Used) rows.push_back(LookupModel.LKPChoices[k].Row);
        return rows;
    }

    std::vector<std::string> reached;
};

TEST_F(LookupTest, OnTheTerminalScreenOnlyARecognisedBoxIsRead)
{
    // In raw mode nothing is read until a detector has recorded a rectangle, even though a box is
    // plainly drawn on the screen.
    main->HandleLookup();
    EXPECT_TRUE(Logged("mqMsgRawMode-exit-HandleLookup"));
    EXPECT_FALSE(LookupPanelVisible());

    BrowseBoxFound();
    main->HandleLookup();
    const TLookupModel& m = LookupModel;
    // The width includes both side lines: 40 - 10 + 1 = 31.
    EXPECT_EQ(std::vector<int>({m.LKPtRow, m.LKPbRow, m.LKPlCol, m.LKPrCol, m.LKPWidth}),
              std::vector<int>({5, 12, 10, 40, 31}));
    // The rule at column lCol + 4 on row 7: the records start below it; the bottom frame holds no text.
    EXPECT_EQ(m.LKPFirstRow, 8);
    EXPECT_EQ(m.LKPLastRow, 11);
    EXPECT_EQ(ChoiceRows(), std::vector<int>({5, 6, 7, 8, 9, 10, 11}));
    // A choice holds the 29 cells between the side lines, with line characters turned into blanks.
    // The heading in the top border thus begins with four blanks.
    EXPECT_EQ(m.LKPChoices[1].Str, std::string("    Customers                "));
    EXPECT_EQ(m.LKPChoices[4].Str, std::string(" 100101 Harbour Supplies     "));
    // Row 8 carries the highlight and is the fourth row of the box, so the host's choice is 4, and
    // the panel's own choice starts there too.
    EXPECT_EQ(m.LKPServerSelected, 4);
    EXPECT_EQ(m.LKPSelected, 4);
    EXPECT_EQ(m.LookupKind, 1);
    EXPECT_TRUE(LookupPanelVisible());
}

TEST_F(LookupTest, TheHighlightIsTheLastRowThatDiffersFromTheTopFrame)
{
    BrowseBoxFound();
    // Row 8 keeps its highlight from SetUp, so two rows now differ from the top border. The lower
    // one wins: row 10 gives 10 - 5 + 1 = 6.
    SetAttribs(10, 11, 29, 112);
    main->HandleLookup();
    EXPECT_EQ(LookupModel.LKPServerSelected, 6);
    // No row differs any more: the host's choice stays as it was.
    SetAttribs(8, 11, 29, 0);
    SetAttribs(10, 11, 29, 0);
    main->HandleLookup();
    EXPECT_EQ(LookupModel.LKPServerSelected, 6);
}

TEST_F(LookupTest, ABottomRowWithTextIsAChoice)
{
    // The bottom border carries text here. Its line characters become blanks, also the one between
    // the two words, and the row stays in the list as choice 3.
    SetFramedScreen({"", "", "", "", "         [=============================]",
                     "         ! 100101 Harbour Supplies     !", "         {= Enter=Select ==============}"});
    LookupModel.LookupTRow = 5, LookupModel.LookupBRow = 7, LookupModel.LookupLCol = 10,
    LookupModel.LookupRCol = 40;
    main->HandleLookup();
    EXPECT_EQ(ChoiceRows(), std::vector<int>({5, 6, 7}));
    EXPECT_EQ(LookupModel.LKPChoices[3].Str, std::string("  Enter Select               "));
}

TEST_F(LookupTest, TheMarquenNoRecordsMessageShowsNoPanel)
{
    Families.AppTypeCode = 1;
    BrowseBoxFound();
    // The message is on row 20, below the box that ends at row 12, so it has to be looked for
    // outside the recorded rectangle.
    SetScreenRow(20, "No Records Exist for this Browse Lookup");
    main->HandleLookup();
    EXPECT_TRUE(Logged("HandleLookup-bailout-noRecords"));
    EXPECT_FALSE(LookupPanelVisible());
}

TEST_F(LookupTest, ATallerWindowIsClampedToTheTableAndThePanel)
{
    std::vector<std::string> rows = {"[======================]"};
    // The number of blanks makes up for the second digit from record 10 on, so every row is 22
    // cells wide inside and the right border stays straight.
    for (int r = 2; r <= 24; ++r)
        rows.push_back("! record " + std::to_string(r) + std::string(r < 10 ? 13 : 12, ' ') + "!");
    rows.push_back("{======================}");
    SetFramedScreen(rows);
    LookupModel.LookupTRow = 1, LookupModel.LookupBRow = 25, LookupModel.LookupLCol = 1,
    LookupModel.LookupRCol = 24;
    main->HandleLookup();
    // The box has 25 rows, more than the table takes. The table in turn holds more choices than
    // there are labels, so two limits apply and each logs its own entry.
    EXPECT_EQ(static_cast<int>(ChoiceRows().size()), LKPChoiceCount);
    EXPECT_TRUE(Logged("LKPChoicesFull-rows=25"));
    EXPECT_TRUE(Logged("LKPChoicesNotShown-from=21"));
    int shown = 0;
    for (int k = 1; k <= LKPLabelCount; ++k)
        shown += Choice(k)->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, LKPLabelCount);
    // A choice past the labels is never moved to, and a bad index sends nothing.
    LKPSelect(23, true);
    LKPSelect(0, true);
    EXPECT_EQ(TakeSent(), "");
}

TEST_F(LookupTest, ThePanelLiesOverTheHostBox)
{
    BrowseBoxFound();
    DESettings.LookupScrollButtonsUsed = false;
    main->HandleLookup();
    QWidget* panel = LookupControls()->LookupPanel;
    // Column 10 is nine cells of 9 pixels from the left edge, and row 5 is four rows of 20 pixels
    // from the top. Only the left side adds the form's screen offset.
    const int left = form->DEPanel->x() + DEForm.DEScreenLeftOffset + 9 * 9;
    const int top = form->DEPanel->y() + 4 * 20;
    // 31 columns of 9 pixels and 4 more make 283, and 8 rows of 20 pixels and 7 more make 167.
    EXPECT_EQ(panel->geometry(), QRect(left, top, 31 * 9 + 4, 8 * 20 + 7));
    EXPECT_EQ(Choice(1)->pos(), QPoint(10, 5));
    // Labels follow each other 20 pixels apart, so choice k stands at (k - 1) * 20 + 5.
    EXPECT_EQ(Choice(4)->pos(), QPoint(10, 3 * 20 + 5));
    // The label shows one trailing blank more than the 29 characters kept in the choice.
    EXPECT_EQ(Choice(4)->text(), QString(" 100101 Harbour Supplies      "));

    // The same rectangle again keeps the panel where it is, even when something else moved it.
    panel->move(1, 1);
    main->HandleLookup();
    EXPECT_EQ(panel->pos(), QPoint(1, 1));
    // With the scroll buttons the panel is wider by their panel.
    LookupPanelHide(0);
    DESettings.LookupScrollButtonsUsed = true;
    main->HandleLookup();
    EXPECT_EQ(panel->width(), 31 * 9 + 4 + 20);
}

// The scroll bar stands along the panel's right edge over its whole height, however wide the host's box
// makes the panel, also when the panel is laid out after the bar was put on it.
TEST_F(LookupTest, TheScrollBarFollowsThePanelsLayout)
{
    struct TCase
    {
        const char* Name;
        int Left, Right;  // the box's columns
    };
    // The scroll buttons would add their own 20 pixels, and the widths below are worked out from
    // the box alone.
    DESettings.LookupScrollButtonsUsed = false;
    // The widths inside are 14 and 74 cells. The records are cut for the narrow box and filled
    // with blanks for the wide one, so the right border is straight in both.
    for (const TCase& c : {TCase{"narrow", 10, 25}, TCase{"wide", 3, 78}}) {
        SCOPED_TRACE(c.Name);
        // Hidden between the cases, so the second one shows the panel again with the bar already
        // on it.
        LookupPanelHide(0);
        const int inner = c.Right - c.Left - 1;
        const std::string pad(static_cast<size_t>(c.Left - 1), ' ');
        std::vector<std::string> rows(4, "");
        rows.push_back(pad + "[" + std::string(static_cast<size_t>(inner), '=') + "]");
        for (const char* record : {" No.   Name", " 100101 Harbour", " 100102 Northgate", " 100117 Kestrel"})
            rows.push_back(pad + "!" + std::string(record).substr(0, static_cast<size_t>(inner)) +
                           std::string(static_cast<size_t>(std::max(0, inner - static_cast<int>(std::string(record).size()))), ' ') +
                           "!");
        rows.push_back(pad + "{" + std::string(static_cast<size_t>(inner), '=') + "}");
        SetFramedScreen(rows);
        TLookupModel& m = LookupModel;
        m.LookupTRow = 5, m.LookupBRow = 10, m.LookupLCol = c.Left, m.LookupRCol = c.Right;
        main->HandleLookup();
        QWidget* panel = LookupControls()->LookupPanel;
        ASSERT_TRUE(LookupPanelVisible());
        // Columns 10 to 25 give 16 * 9 + 4 = 148 pixels, and columns 3 to 78 give 76 * 9 + 4 =
        // 688.
        ASSERT_EQ(panel->width(), (c.Right - c.Left + 1) * 9 + 4);
        TScrollBarControls* bar = ScrollBarControls();
        ASSERT_TRUE(bar);
        ASSERT_EQ(bar->SBpanel->parentWidget(), panel);
        EXPECT_EQ(bar->SBpanel->geometry(), QRect(panel->width() - 17, 0, 17, panel->height()));
        EXPECT_EQ(bar->SBdownBtn->geometry(), QRect(0, panel->height() - 16, 16, 16));
    }
}

TEST_F(LookupTest, AClickSendsTheCursorMovesAndEnter)
{
    BrowseBoxFound();
    main->HandleLookup();
    QTest::mouseClick(Choice(6), Qt::LeftButton);
    // The host's highlight is on choice 4, so choice 6 takes two steps down before Enter.
    EXPECT_EQ(TakeSent(), Down + Down + "\r");
    QTest::mouseClick(Choice(4), Qt::LeftButton);
    // The double never changes the screen, so the host's choice is still 4 after the first click
    // and only Enter is needed.
    EXPECT_EQ(TakeSent(), "\r");
    // The heading above the records is not a record.
    QTest::mouseClick(Choice(2), Qt::LeftButton);
    EXPECT_EQ(TakeSent(), "");
}

TEST_F(LookupTest, ThePanelsKeys)
{
    BrowseBoxFound();
    main->HandleLookup();
    struct TCase
    {
        int Key;
        unsigned Shift;
        std::string Sent;
    };
    // The host's choice and the panel's are both 4 here, so each key goes out without cursor moves
    // before it. A letter, and Down together with Ctrl, send nothing.
    const TCase cases[] = {
        {pf::VK_RETURN, 0, "\r"}, {pf::VK_UP, 0, Up},        {pf::VK_DOWN, 0, Down},   {pf::VK_NEXT, 0, PgDn},
        {pf::VK_PRIOR, 0, PgUp},  {pf::VK_ESCAPE, 0, "\x1b"}, {pf::VK_F3, 0, "\x1b[O"}, {'A', 0, ""},
        {pf::VK_DOWN, pf::ssCtrl, ""},
    };
    for (const TCase& c : cases) {
        int key = c.Key;
        LookupPanelKeyDown(key, c.Shift);
        EXPECT_EQ(TakeSent(), c.Sent) << c.Key;
    }
    // Enter on a choice the host has not highlighted moves there first; the lookup then waits.
    LookupModel.LKPSelected = 5;
    int key = pf::VK_RETURN;
    LookupPanelKeyDown(key, 0);
    EXPECT_EQ(TakeSent(), Down + "\r");
    EXPECT_TRUE(LookupModel.LookupInProgress);
    // The lookup counts as in progress for at most six seconds. When that time runs out the flag
    // is cleared, even with no answer from the host.
    EXPECT_EQ(WaitForLookupTimer().Interval(), 6000);
    clock.Advance(6000);
    EXPECT_FALSE(LookupModel.LookupInProgress);
    // Another key catches the host up with the panel's choice first.
    LookupModel.LKPSelected = 7;
    key = pf::VK_RIGHT;
    LookupPanelKeyDown(key, 0);
    // The host's choice is still 4, so reaching choice 7 takes three steps down before the Right
    // key itself.
    EXPECT_EQ(TakeSent(), Times(Down, 3) + "\x1b[C");
}

TEST_F(LookupTest, HoverMovesThePanelsChoiceOnly)
{
    BrowseBoxFound();
    main->HandleLookup();
    LKPChoiceXMouseMove(6);
    EXPECT_EQ(LookupModel.LKPSelected, 6);
    LKPChoiceXMouseMove(2);  // a heading row
    // The records start at row 8, which is choice 4. Choice 2 lies above that, so the earlier
    // choice stays.
    EXPECT_EQ(LookupModel.LKPSelected, 6);
    EXPECT_EQ(TakeSent(), "");
    Families.KelmarLookupPanel = true;
    LKPChoiceXMouseMove(5);
    // With this switch on, hovering is ignored and the choice remains where the last accepted move
    // left it.
    EXPECT_EQ(LookupModel.LKPSelected, 6);
}

TEST_F(LookupTest, TheHostMessageProtocolsBrowseTakesKeyAndMouseMessages)
{
    // Outside raw mode the box comes from the pop-up record and not from the detector's rectangle.
    // The record holds the same rows and columns, so the same choices are expected.
    HostMessages.MQMsgRawMode = false;
    HostMessages.mqBrowsePopup = 2;
    HostMessages.mqBrowseActive = true;
    TmqPopup& p = mqPopups.Popups[2];
    p.Shown = true, p.Browse = true;
    p.TRow = 5, p.BRow = 12, p.LCol = 10, p.RCol = 40;
    p.BrowseTRow = 5, p.BrowseBRow = 12, p.BrowseLCol = 10, p.BrowseRCol = 40;
    main->HandleLookup();
    ASSERT_TRUE(LookupPanelVisible());
    EXPECT_EQ(LookupModel.LKPServerSelected, 4);
    QTest::mouseClick(Choice(6), Qt::LeftButton);
    EXPECT_EQ(Reached("mqSendMouseInput"), 1);
    LKPSelect(6, true);
    // Two steps down from choice 4 and then Enter, each as its own key message. The click before
    // went out as a mouse message and added no key.
    EXPECT_EQ(Reached("mqKeyInputMsg"), 3);
    // Everything went through the message routines, so nothing may reach the port directly.
    EXPECT_EQ(TakeSent(), "");
    // The browse pop-up closed: the next highlight refresh hides the panel.
    p.Shown = false;
    LKPUpdateHilite();
    EXPECT_TRUE(Logged("mqBrowsePopup=0"));
    EXPECT_FALSE(LookupPanelVisible());
}

TEST_F(LookupTest, AFullScreenBrowseIsReadOnceTheHostWaitsForAKey)
{
    HostMessages.MQMsgRawMode = false;
    HostMessages.mqFullScreenBrowse = true;
    main->HandleLookup();
    // The host isn't waiting for a key yet, so the request is kept for later and not dropped. The
    // test clears the flag itself to see what the next call does.
    EXPECT_TRUE(LatePending.HandleLookupPending);
    EXPECT_FALSE(LookupPanelVisible());
    LatePending.HandleLookupPending = false;
    HostMessages.mqWaitingForKeyboardInput = true;
    main->HandleLookup();
    // The recorded rows are 2 to 21, although the box drawn on the screen has rows 5 to 12.
    EXPECT_EQ(LookupModel.LKPtRow, 2);
    EXPECT_EQ(LookupModel.LKPbRow, 21);
    EXPECT_TRUE(LookupPanelVisible());
}

TEST_F(LookupTest, TheHighlightFollowsTheHostByFamily)
{
    BrowseBoxFound();
    main->HandleLookup();
    struct TCase
    {
        const char* Family;
        int Row;
        int Col;
        unsigned char Attrib, XAttrib;
        int Expected;
    };
    // Each case marks row 10 (choice 6) the family's way.
    const TCase cases[] = {
        {"other", 10, 12, 0, XAttrInverse, 6},  // the choice's column + 2
        {"other", 10, 20, 0, XAttrInverse, 4},  // not there: the host's choice stays
        {"kelmar", 10, 20, 0, XAttrInverse, 6}, // anywhere inside the frame
        {"plavo", 10, 13, 0x17, 0, 6},          // background 1 at lCol + 3
        {"marquen", 10, 14, 31, 0, 6},          // colour class 31 in lCol + 3 .. + 6
    };
    for (const TCase& c : cases) {
        // All switches start afresh for each case, so no family's rule carries over into the next.
        Families = TFamilySwitches{};
        std::string family = c.Family;
        Families.KelmarSwitch = family == "kelmar";
        Families.PlavoSwitch = family == "plavo";
        Families.AppTypeCode = family == "marquen" ? 1 : 7;
        // Set back to 4, so a case that finds no highlight can be told from one that finds choice
        // 6.
        LookupModel.LKPServerSelected = 4;
        for (int r = 5; r <= 12; ++r) {
            // Clears both kinds of attributes over the whole box, as otherwise the mark of the
            // case before would still be found.
            SetAttribs(r, 1, 80, 0);
            SetXAttribs(r, 1, 80, 0);
        }
        SetAttribs(c.Row, c.Col, 1, c.Attrib);
        SetXAttribs(c.Row, c.Col, 1, c.XAttrib);
        LKPUpdateHilite();
        EXPECT_EQ(LookupModel.LKPServerSelected, c.Expected) << c.Family << " col " << c.Col;
    }
}

TEST_F(LookupTest, TriggersAndTimers)
{
    main->DoLookupStart();
    EXPECT_TRUE(LookupModel.LookupInProgress);
    main->DoLookupEnd();
    EXPECT_FALSE(LookupModel.LookupInProgress);
    // The end of a lookup only pauses the updates and notes that the box is to be read. The
    // reading itself comes later, from the pending flag.
    EXPECT_TRUE(SessionTimers.UpdatesPaused);
    EXPECT_TRUE(SessionTimers.PauseUpdatesTimer->Enabled());
    EXPECT_TRUE(LatePending.HandleLookupPending);

    LatePending.HandleLookupPending = false;
    Families.KelmarSwitch = true;
    main->DoLookupEnd();
    // With the Kelmar switch on, the end of a lookup requests no new reading.
    EXPECT_FALSE(LatePending.HandleLookupPending);

    BrowseBoxFound();
    main->HandleLookup();
    main->setEnabled(false);
    main->DoLookupFinished();
    // Finishing undoes what the lookup held back: updates run again and the window takes input,
    // while the panel is only marked to be closed.
    EXPECT_FALSE(SessionTimers.UpdatesPaused);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(LatePending.LookupPanelClosePending);
    EXPECT_EQ(WaitForLookupTimer().Interval(), 1000);

    LookupEndTimer().SetInterval(500);
    LookupEndTimer().SetEnabled(true);
    EXPECT_TRUE(LookupEndTimerEnabled());
    clock.Advance(500);
    // The timer fires once: it asks for the box to be read again and switches itself off.
    EXPECT_TRUE(LatePending.HandleLookupPending);
    EXPECT_FALSE(LookupEndTimerEnabled());
}

TEST_F(LookupTest, TheScreenUnderTheLookup)
{
    IdleMachine.InitThreadDone = true;
    BrowseBoxFound();
    // The copy serves as the screen to compare with, so the only differences from here on are the
    // cells changed below.
    Screen.LastBuiltScreenChars = Screen.CurrScreenChars;
    // A change inside the browse rectangle only, with a blank row 25: still the lookup's screen.
    Screen.CurrScreenChars(9, 15) = 'X';
    EXPECT_FALSE(LookupScreenChanged());
    // Row 3 is above the rectangle, which starts at row 5, so this change means that the host has
    // left the lookup. It stays in place for the checks that follow.
    Screen.CurrScreenChars(3, 15) = 'X';
    EXPECT_TRUE(LookupScreenChanged());
    EXPECT_TRUE(Logged("TheScreenChangedCloseLookup"));
    SetScreenRow(25, "^1 8 12");
    // The change in row 3 is still there. This text in row 25 is enough to keep the lookup, while
    // the ordinary key line after it is not.
    EXPECT_FALSE(LookupScreenChanged());
    SetScreenRow(25, "F3=Exit");
    EXPECT_TRUE(LookupScreenChanged());

    // The inside of the rectangle: changed once, then the copy is the screen's.
    EXPECT_TRUE(UpdateLookupRegionCopy());
    EXPECT_FALSE(UpdateLookupRegionCopy());
    Screen.CurrScreenChars(5, 15) = 'Y';  // on the frame
    EXPECT_FALSE(UpdateLookupRegionCopy());
    // Row 6 is the first row inside the frame. The same letter on row 5 a moment ago was on the
    // border and did not count.
    Screen.CurrScreenChars(6, 15) = 'Y';
    EXPECT_TRUE(UpdateLookupRegionCopy());
}

TEST_F(LookupTest, TheButtonsSendTheKeyMapsKeys)
{
    BrowseBoxFound();
    main->HandleLookup();
    TLookupPanelControls* c = LookupControls();
    struct TCase
    {
        QAbstractButton* Button;
        std::string Sent;
    };
    const TCase cases[] = {
        {c->LKPScrollDnBtn, Down},   {c->LKPScrollUpBtn, Up},      {c->LKPScrollPgDnBtn, PgDn},
        {c->LKPScrollPgUpBtn, PgUp}, {c->LKPupBtn, PgUp},         {c->LKPdownBtn, PgDn},
        {c->LeftArrowSpdBtn, PgUp},  {c->RightArrowSpdBtn, PgDn}, {c->CancelSpdBtn, "\x1b"},
    };
    // The single-step buttons send one cursor key and the others a page key, apart from Cancel,
    // which sends Escape. Taking the sent text after each click keeps the cases apart.
    for (const TCase& t : cases) {
        t.Button->click();
        EXPECT_EQ(TakeSent(), t.Sent) << t.Button->objectName().toStdString();
    }
    Families.AppTypeCode = 1;
    c->LKPScrollDnBtn->click();
    // For application type 1 the single-step button pages down, where it sent one cursor step
    // before.
    EXPECT_EQ(TakeSent(), PgDn);
}

TEST_F(LookupTest, HidingThePanelEnablesTheWindowsAndForgetsTheKelmarBrowse)
{
    BrowseBoxFound();
    main->HandleLookup();
    EXPECT_FALSE(main->isEnabled());  // not application type 1
    Families.KelmarSwitch = true;
    // Leaves a remembered browse and its position, so the hide has something to forget.
    BrowseBoxes.KelmarBrowseN = 1, BrowseBoxes.KelmarBrowseRow = 8, BrowseBoxes.KelmarBrowseCol = 12;
    LookupPanelHide(3);
    EXPECT_FALSE(LookupPanelVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(BrowseBoxes.KelmarBrowseN, 0);
    EXPECT_EQ(LookupModel.LookupBRow, 0);
    // The number given to the hide is written to the log, which tells the callers apart.
    EXPECT_TRUE(Logged("End-LookupPanelHide-3"));
}

TEST_F(LookupTest, TheDetailsView)
{
    SetFramedScreen({"", "", "", "[==========]", "!Line one  !", "!Line two  !", "{==========}"});
    BrowseBoxFound();
    TLookupModel& m = LookupModel;
    // The details have their own rectangle, rows 4 to 7 and columns 1 to 12, separate from the
    // browse box recorded just before. Its inside is 10 cells wide, the length of the expected
    // label texts.
    m.DetailsTRow = 4, m.DetailsBRow = 7, m.DetailsLCol = 1, m.DetailsRCol = 12;
    LKPShowLookupDetails();
    EXPECT_TRUE(m.LKPDetailsShown);
    EXPECT_EQ(Choice(1)->text(), QString("Line one  "));
    EXPECT_EQ(Choice(2)->text(), QString("Line two  "));
    // The labels sit one pixel higher than in the list of choices, which adds 5 to the row's
    // position and not 4.
    EXPECT_EQ(Choice(2)->pos(), QPoint(10, 20 + 4));
    EXPECT_EQ(LookupControls()->DetailsBtn->text(), QString("Summary"));
    // The host redraws the row with its own side-line character in place of the drawing's mark.
    // The label must again show only the cells between the lines.
    SetScreenRow(5, "\xb3Line 1    \xb3");
    LKPUpdateDetails();
    EXPECT_EQ(Choice(1)->text(), QString("Line 1    "));
    // While the details are shown a click selects nothing.
    HostMessages.MQMsgRawMode = true;
    m.RawScreenLookup = true;
    LKPLabelNavXClick(1);
    EXPECT_EQ(TakeSent(), "");
}

}  // namespace
