// The raw terminal view's start and end (RawTermStart, RawTermEnd) and where the end hands the screen.
#include "receive_fixture.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_paint.h"
#include "hostcmd/host_messages.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/app_type.h"
#include "services/not_yet_built.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/raw_terminal.h"
#include "session/update_curr_screen.h"
#include "shell/main_window_init.h"
#include "support/form_answerer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Starting and ending a spell communicates through process-wide state: request flags, the log, the
// stored settings and the form itself. The tests therefore set those globals directly, call the
// form, and read the results back from them. What a test changes has to be put back before the
// next one runs.
class TerminalViewSwitchTest : public ReceiveFixture
{
protected:
    // Filled by the observer that SetUp installs, one entry per report in call order. Called()
    // searches it by exact text.
    std::vector<std::string> neighbours;
    FormAnswerer forms;  // the exit warning of a spell that ends with no form to return to
    bool Called(const std::string& what) const
    {
        return std::find(neighbours.begin(), neighbours.end(), what) != neighbours.end();
    }
    // The base fixture is set up first and the resets come on top of it. TermModePersistent must
    // start out false, because with it true RawTermEnd leaves the view running and the tests of
    // the end would see nothing happen.
    void SetUp() override
    {
        ReceiveFixture::SetUp();
        ResetRawTerminalForTests();
        ResetMainWindowSettingsForTests();
        selvane::SetNotYetBuiltObserver([this](const char* what) { neighbours.push_back(what); });
        Startup.TermModePersistent = false;
    }
    // The observer goes first, since its lambda holds this fixture's address and would dangle once
    // the test object is gone. The globals follow, and the base teardown runs last, the reverse of
    // SetUp.
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver(nullptr);
        ResetRawTerminalForTests();
        ResetDECellMapsForTests();
        ResetDEPaintForTests();
        Families = TFamilySwitches{};
        FieldFinders = TFieldFinderState{};
        FinderSettings = TFinderSettings{};
        HostMessages.MQMsgRawMode = true;
        Startup.TermModePersistent = false;
        IdleMachine.ReturnForm = 0;
        ReceiveFixture::TearDown();
    }
};

// The start moves the mode from 10 to 3, which the log calls DataEntryUpdating. Window mode is
// chosen here, so the log also has to show UseTermModePanel=False.
TEST_F(TerminalViewSwitchTest, EnteringFromACustomScreenSetsDataEntryModeFirst)
{
    RawTerminal.UseTermModePanel = false;
    CurrScreenRefresh.TermMode = 10;
    Form.RawTermStart();
    EXPECT_EQ(CurrScreenRefresh.TermMode, 3);
    EXPECT_TRUE(DataArrival.RawTermMode);
    EXPECT_TRUE(Logged("TermMode:=DataEntryUpdating"));
    EXPECT_TRUE(Logged("UseTermModePanel=False"));
}

// With the persistent switch on, the end gives up before it writes its own log line, so the
// missing "RawTermEnd" text proves an early exit and not just an unchanged flag.
TEST_F(TerminalViewSwitchTest, APersistentViewIsNeverLeft)
{
    Startup.TermModePersistent = true;
    RawTerminal.UseTermModePanel = false;
    Form.RawTermStart();
    Form.RawTermEnd();
    EXPECT_TRUE(DataArrival.RawTermMode);
    EXPECT_FALSE(Logged("RawTermEnd"));
}

TEST_F(TerminalViewSwitchTest, TheConfiguredPanelModeComesBackAfterASpell)
{
    // The saved setting and the live one are set to differ on purpose. The spell runs with false,
    // and the end copies the configured true back, so a one-off choice does not outlast its spell.
    MainWindowSettings.UseTermModePanelSaved = true;
    RawTerminal.UseTermModePanel = false;  // a key handler chose the window for this spell
    Form.RawTermStart();
    Form.RawTermEnd();
    EXPECT_FALSE(DataArrival.RawTermMode);
    EXPECT_TRUE(RawTerminal.UseTermModePanel);
    EXPECT_TRUE(CurrScreenRefresh.NewCursorPos_pending);
}

// In panel mode ReturnForm picks the destination. 1 raises the navigation request, 0 the
// data-entry request, and 2 and 4 raise neither, so for those two the log line is what tells them
// apart.
TEST_F(TerminalViewSwitchTest, PanelModeEndGoesWhereReturnFormSays)
{
    struct TCase
    {
        int ReturnForm;
        const char* LogLine;
        bool NavPending;
        bool DEPending;
    };
    const TCase cases[] = {
        {1, "ReturnForm=GUI", true, false},
        {0, "(ReturnForm=DE)or(TermMode=CustomScreen)", false, true},
        {2, "ReturnForm=Browser", false, false},
        {4, "ReturnForm=noForm", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ReturnForm);
        // Only the last row opens the exit warning. Its answer must be queued before RawTermEnd,
        // because the form is asked inside that call.
        if (c.ReturnForm == 4) forms.QueueClick(QStringLiteral("ReturnBtn"));
        RawTerminal.UseTermModePanel = true;
        MainWindowSettings.UseTermModePanelSaved = true;
        IdleMachine.ReturnForm = c.ReturnForm;
        // Set again for each row, because the data-entry branch is also taken for a custom-screen
        // mode. With 3 in place, ReturnForm alone decides.
        CurrScreenRefresh.TermMode = 3;
        Form.RawTermStart();
        EXPECT_TRUE(DataArrival.RawTermMode);
        // The start's data-entry trigger raised its own flags; the end's are what counts.
        Pending = TPendingFlags{};
        Form.RawTermEnd();
        EXPECT_FALSE(DataArrival.RawTermMode);
        EXPECT_TRUE(Logged(c.LogLine));
        EXPECT_EQ(Pending.NavigationScreenReady_pending, c.NavPending);
        EXPECT_EQ(Pending.DataEntryScreenReady_Pending, c.DEPending);
    }
}

// ReturnForm 0 would normally request the data-entry screen at the end of a panel spell. The
// temporary flag takes precedence: the end clears it and makes no request.
TEST_F(TerminalViewSwitchTest, ATemporaryTerminalSpellOnlyEndsItsMode)
{
    RawTerminal.UseTermModePanel = true;
    IdleMachine.ReturnForm = 0;
    LatePending.TKTempTermMode = true;
    Form.RawTermStart();
    // The start can raise this flag itself, so it is lowered here and the last check measures the
    // end alone.
    Pending.DataEntryScreenReady_Pending = false;
    Form.RawTermEnd();
    EXPECT_FALSE(LatePending.TKTempTermMode);
    EXPECT_TRUE(Logged("TKTempTermMode:=F"));
    EXPECT_FALSE(Pending.DataEntryScreenReady_Pending);
}

TEST_F(TerminalViewSwitchTest, AnEndWithNoFormToReturnToClosesTheMainWindow)
{
    RawTerminal.UseTermModePanel = true;
    IdleMachine.ReturnForm = 4;
    // The window has to be visible beforehand, or the final check that it is not would pass
    // without any close.
    Form.show();
    Form.RawTermStart();
    forms.QueueClick(QStringLiteral("EmergencyExitBtn"));
    Form.RawTermEnd();
    EXPECT_TRUE(Logged("ReturnForm=noForm"));
    // An assertion rather than an expectation, because the next line indexes the first caption.
    ASSERT_EQ(forms.Count(), 1);  // the close goes the usual way, through the exit warning
    EXPECT_EQ(forms.Captions()[0], QStringLiteral("Exit Warning"));
    EXPECT_FALSE(Form.isVisible());
}

// One full round trip in panel mode. Each setting is given a value that differs from what the
// terminal needs, so the first block of checks sees the switch and the second sees the old value
// return.
TEST_F(TerminalViewSwitchTest, APanelSpellTurnsTheFormIntoATerminalAndBack)
{
    WriteConfig("[Keys]\nPutDERow1inTitleBar=True\n[Application]\nShowCursor=False\n");
    // Reading the configuration moves row 1 into the title bar, which is why the form's first row
    // becomes 2. The spell takes row 1 back into the form (first row 1), and the end restores 2.
    ReadTitleRowSettings();
    ASSERT_TRUE(FinderSettings.PutDERow1inTitleBar);
    ASSERT_EQ(FinderSettings.FirstDERow, 2);
    // Unlike the 25 expected during the spell, so 22 afterwards can only come from a restore.
    FinderSettings.DELastRow = 22;
    // With the cursor setting off, a visible caret during the spell is due to the panel mode, and
    // it must be hidden again afterwards.
    SessionSettings.ShowCursorSetting = false;
    StartValues.DrawBoxChars = true;
    StartValues.DrawBoxCharsDefault = true;
    // A mapped cell and an active field stand for a leftover data-entry screen. The start must
    // clear both, or the terminal would still be treated as having fields.
    DEMaps.FieldCells(5, 10) = 1;
    InputFields.ActiveFieldNdx = 3;
    RawTerminal.UseTermModePanel = true;
    IdleMachine.ReturnForm = 0;

    Form.RawTermStart();
    EXPECT_TRUE(FinderSettings.RawTermPanelMode);
    EXPECT_EQ(DEMaps.FieldCells(5, 10), 0);
    EXPECT_EQ(InputFields.ActiveFieldNdx, 0);
    EXPECT_TRUE(FinderSettings.ShowTheCaret);
    EXPECT_FALSE(FinderSettings.PutDERow1inTitleBar);
    EXPECT_EQ(FinderSettings.FirstDERow, 1);
    EXPECT_FALSE(StartValues.DrawBoxChars);  // line characters show as the host drew them
    EXPECT_TRUE(DECaretTimer().Enabled());
    EXPECT_EQ(FinderSettings.DELastRow, 25);
    EXPECT_GT(DELayout.DECharWidth, 0);
    EXPECT_TRUE(Logged("RawTermPanelModeStart"));

    Form.RawTermEnd();
    EXPECT_FALSE(FinderSettings.RawTermPanelMode);
    EXPECT_TRUE(FinderSettings.PutDERow1inTitleBar);
    EXPECT_EQ(FinderSettings.FirstDERow, 2);
    EXPECT_TRUE(StartValues.DrawBoxChars);
    EXPECT_FALSE(DECaretTimer().Enabled());
    EXPECT_FALSE(FinderSettings.ShowTheCaret);
    EXPECT_EQ(FinderSettings.DELastRow, 22);
    EXPECT_TRUE(Logged("RawTermPanelModeEnd"));
}

// The counterpart of the panel round trip: same panel mode, but with the temporary flag set the
// start leaves box drawing on.
TEST_F(TerminalViewSwitchTest, ATemporarySpellKeepsLineDrawing)
{
    StartValues.DrawBoxChars = true;
    RawTerminal.UseTermModePanel = true;
    LatePending.TKTempTermMode = true;
    Form.RawTermStart();
    EXPECT_TRUE(StartValues.DrawBoxChars);
}

TEST_F(TerminalViewSwitchTest, TheEndOfAUnibolSpellDropsTheHostFieldList)
{
    struct TCase
    {
        int AppType;
        bool Panel;
        bool Cleared;
    };
    // The application type alone decides. Type 2 loses the list in both panel and window mode, and
    // type 1 keeps it in both.
    const TCase cases[] = {{2, true, true}, {2, false, true}, {1, true, false}, {1, false, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.AppType) + (c.Panel ? " panel" : " window"));
        Families.AppTypeCode = c.AppType;
        RawTerminal.UseTermModePanel = c.Panel;
        // The end copies this value into the live setting, so it is kept equal to the row's own
        // mode.
        MainWindowSettings.UseTermModePanelSaved = c.Panel;
        IdleMachine.ReturnForm = 1;
        FinderSettings.UnibolFieldList = "X;3;10;5;1";
        Form.RawTermStart();
        EXPECT_EQ(FinderSettings.UnibolFieldList, "X;3;10;5;1");  // the start leaves it
        Form.RawTermEnd();
        EXPECT_EQ(FinderSettings.UnibolFieldList.empty(), c.Cleared);
    }
}

// A window-mode spell of the Unibol type ends by the kind of screen the host's last Unibol mark announced:
// a menu comes back as the navigation (with the header logo only where [Keys] ShowLogo asks for it), a
// data-entry screen as the data-entry form; the main window stays in front either way.
TEST_F(TerminalViewSwitchTest, AUnibolWindowSpellEndsByTheAnnouncedScreenKind)
{
    struct TCase
    {
        const char* Name;
        const char* Ini;
        int Kind;
        int TermMode;
        bool Logo, Nav, DE;
    };
    // Kind 1 leads to navigation and kind 2 to data entry. The logo needs both a menu and
    // ShowLogo=True: a missing key counts as off, and the last row shows that the switch alone is
    // not enough.
    const TCase cases[] = {
        {"menu, logo on", "[Keys]\nShowLogo=True\n", 1, 3, true, true, false},
        {"menu, logo off", "[Keys]\nShowLogo=False\n", 1, 3, false, true, false},
        {"menu, no logo key", "[Keys]\n", 1, 1, false, true, false},
        {"data entry, logo on", "[Keys]\nShowLogo=True\n", 2, 3, false, false, true},
    };
    Families.AppTypeCode = 2;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteConfig(c.Ini);
        // The logo switch is read when the window is shown, so the initialisation state is reset
        // and the window hidden first. Otherwise a row could run with the previous row's setting.
        ResetMainWindowInitForTests();
        Form.hide();
        Form.show();  // the window's show reads the logo switch
        RawTerminal.UseTermModePanel = false;
        MainWindowSettings.UseTermModePanelSaved = false;
        // The same value in every row, and one that means data entry in panel mode. A navigation
        // request in the menu rows therefore comes from the announced kind, not from here.
        IdleMachine.ReturnForm = 0;
        CurrScreenRefresh.TermMode = c.TermMode;
        LatePending.UnibolScreenKind = c.Kind;
        Form.RawTermStart();
        ASSERT_TRUE(Form.isVisible());
        Pending = TPendingFlags{};
        neighbours.clear();
        ASSERT_NE(Form.LogoImage, nullptr);
        // Hidden just before the end, so a logo that shows afterwards was put there by RawTermEnd.
        Form.LogoImage->hide();
        Form.RawTermEnd();
        EXPECT_FALSE(DataArrival.RawTermMode);
        // isHidden() reports the widget's own state, whereas isVisible() would also depend on its
        // parents being shown.
        EXPECT_EQ(!Form.LogoImage->isHidden(), c.Logo);
        EXPECT_EQ(Pending.NavigationScreenReady_pending, c.Nav);
        EXPECT_EQ(Pending.DataEntryScreenReady_Pending, c.DE);
        EXPECT_TRUE(CurrScreenRefresh.NewCursorPos_pending);
        EXPECT_TRUE(Form.isVisible());
    }
    // The last row leaves the window open.
    Form.hide();
}

// Where a cursor report leads: the caret (raw view) or the cursor flag (graphical view), or nowhere
// when a family's screen holds it back.
TEST_F(TerminalViewSwitchTest, CursorReportsThatFamiliesHoldBack)
{
    // Row 1 with a selection box at columns 70 to 80, as the Kelmar menus draw it.
    std::string row1(69, ' ');
    row1 += "\xDA"
            "Selection"
            "\xBF";
    struct TCase
    {
        const char* Name;
        bool Kelmar, TypeAhead, Box;
        int Row, Col;
        bool Raised;
    };
    // With the box present, row 2 column 72 still gets through while column 71 and row 3 are held
    // back. Taking away the box, or turning on type-ahead, lifts the hold for the same row 3
    // position.
    const TCase cases[] = {
        {"no family", false, false, true, 5, 5, true},
        {"Kelmar box, row 2 col 72", true, false, true, 2, 72, true},
        {"Kelmar box, row 2 col 71", true, false, true, 2, 71, false},
        {"Kelmar box, row 3", true, false, true, 3, 75, false},
        {"Kelmar without the box", true, false, false, 3, 75, true},
        {"Kelmar in type-ahead mode", true, true, true, 3, 75, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new terminal for each row, so that a box drawn earlier cannot linger into the row that
        // tests its absence.
        ResetTerminalBufferForTests();
        ASSERT_TRUE(CreateTerminal1(pf::etANSI, 25, 80));
        if (c.Box) {
            // The escape sequence homes the cursor, so the text starts at row 1, column 1.
            const std::string bytes = "\x1b[H" + row1;
            Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           bytes.size());
        }
        Families.KelmarSwitch = c.Kelmar;
        DEForm.TypeAheadMode = c.TypeAhead;
        CurrScreenRefresh.NewCursorPos_pending = false;
        Form.Terminal1TerminalStatus(c.Row, c.Col);
        EXPECT_EQ(CurrScreenRefresh.NewCursorPos_pending, c.Raised);
        EXPECT_EQ(Screen.CursorRow, c.Row);  // the model follows the cursor in any case
    }
    // The last row leaves this on and TearDown does not touch it.
    DEForm.TypeAheadMode = false;
}

TEST_F(TerminalViewSwitchTest, ATrequaAddModeScreenOnlyFollowsTheCursorInItsEditorRegion)
{
    Families.Trequaapp = true;
    FieldFinders.AddModeScreen = true;
    // Only a starting value. The colour the buffer really stores for the region is read back below
    // and replaces it, so the test does not depend on how colours are encoded.
    FamilySettings.TrequaeditorRegionAttr = 0x1F;
    // Row 4, columns 1-3 drawn in the region's colour (white on blue), the rest in the default colour.
    const std::string bytes = "\x1b[4;1H\x1b[37;44mabc\x1b[0mdef";
    Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // Buffer positions count from zero: screen row 4, column 1 is the origin row plus 3, column 0.
    const int inRegion = Terminal1.Buffer->TrueColorAt(Terminal1.Buffer->OriginRow() + 3, 0);
    FamilySettings.TrequaeditorRegionAttr = inRegion;
    // Guards the test itself: if column 5 had the region's colour too, the second report could not
    // show a difference.
    ASSERT_NE(Terminal1.Buffer->TrueColorAt(Terminal1.Buffer->OriginRow() + 3, 4), inRegion);

    Form.Terminal1TerminalStatus(4, 2);
    EXPECT_TRUE(CurrScreenRefresh.NewCursorPos_pending);
    CurrScreenRefresh.NewCursorPos_pending = false;
    // Column 5 holds the "e" of "def", outside the region, so the flag lowered just above must
    // stay down.
    Form.Terminal1TerminalStatus(4, 5);
    EXPECT_FALSE(CurrScreenRefresh.NewCursorPos_pending);
    // TearDown does not reset these settings, so the changed colour is put back here.
    FamilySettings = TFamilySettings{};
}

TEST_F(TerminalViewSwitchTest, WyndHidesTheCaretOutsideFieldsAndAsksWhereFieldsStart)
{
    Families.WyndSwitch = true;
    // Starts out true, so the first report has something to switch off.
    FinderSettings.ShowTheCaret = true;
    Form.Terminal1TerminalStatus(3, 3);  // not in a field
    EXPECT_FALSE(FinderSettings.ShowTheCaret);
    // A field painted cell by cell at (6, 20): the caret comes back only at the field's start.
    DEMaps.FieldCells(6, 20) = 1;
    DEMaps.FieldCells(6, 21) = 1;
    // The cells hold 1 and the field is described in entry 1. It covers columns 20 and 21 of row
    // 6, so a report at column 21 is inside the field but not at its start, and the caret stays
    // hidden.
    tBevels& b = InputFields.Bevels[1];
    b.Row = 6, b.Col = 20, b.Len = 2;
    InputFields.BevelCount = 1;
    Form.Terminal1TerminalStatus(6, 21);
    EXPECT_FALSE(FinderSettings.ShowTheCaret);
    Form.Terminal1TerminalStatus(6, 20);
    EXPECT_TRUE(FinderSettings.ShowTheCaret);
}

// With raw mode off, the report is logged as ignored and the model's row stays at 1 instead of
// moving to 7. The pending cursor flag is raised all the same, so only the model is shielded.
TEST_F(TerminalViewSwitchTest, TheMessageProtocolKeepsTheCursorModel)
{
    HostMessages.MQMsgRawMode = false;
    Screen.CursorRow = 1;
    Form.Terminal1TerminalStatus(7, 9);
    EXPECT_EQ(Screen.CursorRow, 1);
    EXPECT_TRUE(Logged("mq-Ignore-Row=7;Col=9"));
    EXPECT_TRUE(CurrScreenRefresh.NewCursorPos_pending);
}

}  // namespace
