// The screen hand-offs and the main window's message filter, on the fake port: F10 as a host key, the
// Winsock retry, the triggers re-armed for the next prompt, the order in which the hand-offs ask their
// neighbours, and the messages only the program itself may post.
#include "receive_fixture.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_update_display.h"
#include "dataentry/input/de_input_services.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/menu_init_screen.h"
#include "navigation/nav_handoff_services.h"
#include "navigation/nav_slots.h"
#include "platform/app/virtual_keys.h"
#include "platform/app/window_link.h"
#include "platform/fs/app_folder.h"
#include "screen/finder_settings.h"
#include "services/input_blocking.h"
#include "services/app_switches.h"
#include "services/forms_windows.h"
#include "services/key_map.h"
#include "services/not_yet_built.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "session/screen_handoffs.h"
#include "hostcmd/user_prompt_form.h"
#include "support/form_answerer.h"
#include "support/screen_fixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// Adds a record of the neighbours reached to the fake-port fixture: a routine that is not built
// yet reports its name to an observer, and tests read the names to see what was asked and in which
// order.
class ScreenHandoffsTest : public ReceiveFixture
{
protected:
    void SetUp() override
    {
        ReceiveFixture::SetUp();
        ResetScreenHandoffsForTests();
        ResetTypeAheadForTests();
        ResetMenuPagesForTests();
        ResetDEFormStateForTests();
        // The observer captures this fixture, so TearDown has to take it out again before the
        // fixture is destroyed.
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver(nullptr);
        // Tests that call InstallAppMessage leave a filter that leads to Form; it is removed while
        // Form still exists.
        pf::Application().SetMessageFilter(nullptr);
        // What a data-entry form made by a test left behind.
        ResetDEFormForTests();
        ResetUpdateDisplayForTests();
        ResetDEPaintForTests();
        // Delivers what is still posted before the base fixture resets the timers, ports and
        // terminal that a handler might use.
        QCoreApplication::sendPostedEvents();
        ReceiveFixture::TearDown();
    }

    // Delivers what is posted, also what the handlers post meanwhile.
    static void DeliverPosted()
    {
        for (int round = 0; round < 4; ++round)
            QCoreApplication::sendPostedEvents();
    }
    // Sends a message the way the program does, through the application's queue and filter, so the
    // test must have called InstallAppMessage. Filter below calls the form's handler directly and
    // shows how it marked the message.
    void Post(unsigned msg)
    {
        pf::Application().PostMessage(&Form, msg);
        DeliverPosted();
    }
    bool Filter(pf::TMessage m)
    {
        // Starts false, so a true result is the handler's own mark.
        bool handled = false;
        Form.AppMessage(m, handled);
        return handled;
    }
    int Reached(const std::string& routine) const
    {
        return static_cast<int>(std::count(reached.begin(), reached.end(), routine));
    }
    // The recorded neighbours that are among the given ones, in the order they were reached.
    std::vector<std::string> ReachedOf(const std::vector<std::string>& of) const
    {
        std::vector<std::string> seen;
        for (const std::string& r : reached)
            if (std::find(of.begin(), of.end(), r) != of.end()) seen.push_back(r);
        return seen;
    }
    // Writes a key map with a single F10 entry and loads it. 121 is the virtual key code of F10;
    // the sequence is given in the key map's notation, where <ESC> stands for the escape byte.
    void KeyMapWithF10(const std::string& sequence)
    {
        WriteAppFile("keyboard.ini", "[ANSI]\r\nF10=121,14," + sequence + "\r\n");
        OpenKeyMapIni(pf::AppDir() + "\\keyboard.ini");
        LoadKeyMapLists();
    }

    std::vector<std::string> reached;
};

// ---- F10 --------------------------------------------------------------------------------------------

TEST_F(ScreenHandoffsTest, F10GoesWhereTheWindowInFrontTakesIt)
{
    struct TCase
    {
        const char* Name;
        TF10Facts Facts;
        TF10Route Route;
    };
    // Several cases set more than one fact to fix which wins. The sub-form browser beats the
    // external emulator, the Wynd form beats raw terminal data (on by default in TF10Facts), and
    // both a visible memo and a protocol waiting for a key beat the active field.
    TF10Facts subForm;
    subForm.SubFormBrowserTakesF10 = true;
    subForm.ExternalEmulator = true;
    TF10Facts external;
    external.ExternalEmulator = true;
    TF10Facts wynd;
    wynd.WyndDataEntryFormShown = true;
    TF10Facts memo;
    memo.RawTerminalData = false;
    memo.VisibleMemo = 3;
    memo.ActiveFieldNdx = 2;
    TF10Facts field;
    field.RawTerminalData = false;
    field.ActiveFieldNdx = 2;
    TF10Facts waiting = field;
    waiting.WaitingForKeyboardInput = true;
    TF10Facts noField;
    noField.RawTerminalData = false;
    const TCase cases[] = {
        {"a custom sub-form's browser element", subForm, TF10Route::BrowserElement},
        {"the external emulator", external, TF10Route::Swallowed},
        {"the Wynd data-entry form", wynd, TF10Route::DataEntryKeyHandler},
        {"raw terminal data", TF10Facts{}, TF10Route::HostSequence},
        {"a memo editor of the protocol", memo, TF10Route::MemoIgnores},
        {"an active field", field, TF10Route::FieldLeaveMessage},
        {"the protocol waiting for a key", waiting, TF10Route::KeyInputMessage},
        {"no active field", noField, TF10Route::KeyInputMessage},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RouteF10(c.Facts), c.Route);
    }
}

TEST_F(ScreenHandoffsTest, F10OverAVisibleMemoSendsNothingAndIsHandled)
{
    KeyMapWithF10("<ESC>[21~");
    TF10Facts facts;
    facts.RawTerminalData = false;
    facts.VisibleMemo = 3;
    bool handled = false;
    F10AsHostKey(Form, facts, handled);
    // Handled although nothing is sent: the key must go no further, neither to the host nor to
    // another window.
    EXPECT_TRUE(handled);
    EXPECT_EQ(Sent(), "");
    EXPECT_TRUE(Logged("MemoVisible[3]-Ignore-F10"));
    EXPECT_EQ(Reached("mqKeyInputMsg") + Reached("mqFieldLeaveMsg"), 0);
}

TEST_F(ScreenHandoffsTest, F10OverASubFormBrowserReachesItAndOtherwiseTheHost)
{
    KeyMapWithF10("<ESC>[21~");
    TF10Facts facts;
    facts.SubFormBrowserTakesF10 = true;
    // Starts true, so the false below shows that the routine clears the mark and lets the key
    // travel on to the browser. The second call then starts from that false and has to set it.
    bool handled = true;
    F10AsHostKey(Form, facts, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(Sent(), "");

    facts.SubFormBrowserTakesF10 = false;  // IESubformHandlesF10 off, or no browser in front
    F10AsHostKey(Form, facts, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(Sent(), "\x1b[21~");
}

TEST_F(ScreenHandoffsTest, AnF10KeyPressBecomesTheKeyMapsSequenceForTheHost)
{
    KeyMapWithF10("<ESC>[21~");
    // The switch alone must not divert the key: with no custom sub-form in front, F10 still goes
    // to the host.
    AppSwitches.IESubformHandlesF10 = true;  // no custom sub-form is in front
    InstallAppMessage(Form);
    Form.show();
    QTest::keyClick(&Form, Qt::Key_F10);
    EXPECT_EQ(Sent(), "\x1b[21~");
    QTest::keyClick(&Form, Qt::Key_X, Qt::AltModifier);  // another system key passes on
    QTest::keyClick(&Form, Qt::Key_F9);
    // Sent collects everything since the port was made, so an unchanged text means that neither
    // Alt+X nor F9 added anything.
    EXPECT_EQ(Sent(), "\x1b[21~");

    // With this application type F10 is swallowed: marked as handled, with nothing added to Sent.
    // The Alt key alone still passes unhandled.
    Families.AppTypeCode = 5;
    EXPECT_TRUE(Filter({pf::WM_SYSKEYDOWN, pf::VK_F10, 0, 0}));
    EXPECT_EQ(Sent(), "\x1b[21~");
    EXPECT_FALSE(Filter({pf::WM_SYSKEYDOWN, pf::VK_MENU, 0, 0}));
}

TEST_F(ScreenHandoffsTest, F10WithTheProtocolActiveGoesAsAFieldLeaveOrKeyMessage)
{
    // Leaves raw mode, so F10 goes out as a protocol message and not as the key map's sequence.
    HostMessages.MQMsgRawMode = false;
    InputFields.ActiveFieldNdx = 1;
    InputFields.Bevels[1].EditNdx = 4;
    // F10 is host key 288 (0x0120): the field leave carries it in its second body word, the key message in
    // its third.
    const std::string fieldLeave = std::string("\0\0\0\x0d\0\0\0\0\0\0\0\0\0\0\0\x14\0\0\0\0", 20) +
                                   std::string("\0\0\x01\x20", 4) + std::string(16, '\0');
    const std::string keyInput = std::string("\0\0\0\x05\0\0\0\0\0\0\0\0\0\0\0\x06\0\0\0\0", 20) +
                                 std::string("\0\x01\0\0\x01\x20", 6);
    EXPECT_TRUE(Filter({pf::WM_SYSKEYDOWN, pf::VK_F10, 0, 0}));
    EXPECT_EQ(Sent(), fieldLeave);
    // The field is still active, but a protocol waiting for a key takes precedence, so the second
    // F10 goes out as a key message after the first.
    HostMessages.mqWaitingForKeyboardInput = true;
    EXPECT_TRUE(Filter({pf::WM_SYSKEYDOWN, pf::VK_F10, 0, 0}));
    EXPECT_EQ(Sent(), fieldLeave + keyInput);
}

// ---- the Winsock retry ------------------------------------------------------------------------------

TEST_F(ScreenHandoffsTest, EarlyWinsockErrorsReopenThePortTwiceAndTheThirdClosesTheWindow)
{
    // The session id names the port's trace file, which is expected as S7.LOG in the application's
    // folder.
    Startup.SessionId = "S7";
    ConfigureTrigger(tkLogin, 1, "login:");
    InstallAppMessage(Form);
    Form.show();
    // The first two errors follow the same path: triggers off, port closed and opened again,
    // triggers back on. The window stays up throughout.
    for (int error = 1; error <= 2; ++error) {
        SCOPED_TRACE(error);
        Post(wm_CloseWinsockPort1);
        EXPECT_EQ(ScreenHandoffs.WinsockErrorCount, error);
        EXPECT_TRUE(port->IsOpen()) << "reopened";
        EXPECT_NE(TrigSettings.Triggers[tkLogin][0].Handle, 0) << "triggers registered again";
        EXPECT_TRUE(Form.isVisible());
    }
    EXPECT_EQ(port->Trace().LogFileName(), pf::AppDir() + "\\S7.LOG");
    // The main window's close asks the exit warning first: no session came up to be lost.
    FormAnswerer forms;
    // Queued before the message is posted, because Post returns only after the exit warning has
    // been answered.
    forms.QueueClick(QStringLiteral("EmergencyExitBtn"));
    Post(wm_CloseWinsockPort1);
    EXPECT_EQ(forms.Count(), 1);
    EXPECT_EQ(ScreenHandoffs.WinsockErrorCount, 3);
    EXPECT_FALSE(port->IsOpen());
    EXPECT_FALSE(Form.isVisible());
    // Each line is looked for on its own, so this proves that the steps ran, not their order.
    for (const char* line : {"wm_CloseWinsockPort1", "ClosingWinsockPort-BeforeRemoveTriggers",
                             "ClosingWinsockPort-BeforeClosingPort", "ClosingWinsockPort-AfterClosingPort",
                             "NewWinsockErrorCount=3"})
        EXPECT_TRUE(Logged(line)) << line;
}

TEST_F(ScreenHandoffsTest, AWinsockErrorAfterAConnectionLeavesThePortAlone)
{
    // The retry is meant for a connection that never came up. Once one has been up, the message is
    // only logged: three log lines, a count of zero and an open port.
    SessionState.WinsockPort1wasConnected = true;
    InstallAppMessage(Form);
    Form.show();
    for (int error = 1; error <= 3; ++error)
        Post(wm_CloseWinsockPort1);
    EXPECT_EQ(ScreenHandoffs.WinsockErrorCount, 0);
    EXPECT_TRUE(port->IsOpen());
    EXPECT_TRUE(Form.isVisible());
    EXPECT_EQ(CountLogged("wm_CloseWinsockPort1"), 3);
    EXPECT_FALSE(Logged("ClosingWinsockPort"));
}

TEST_F(ScreenHandoffsTest, TheExternalEmulatorsPortIsNotReopened)
{
    Families.ExternalEmulatorMode = true;
    // Closed by hand first, so that a reopening would show.
    port->Close();
    EXPECT_FALSE(Filter({wm_OpenWinsockPort1}));
    EXPECT_FALSE(port->IsOpen());
}

// ---- triggers re-armed for the next prompt ----------------------------------------------------------

struct TRearmCase
{
    const char* Name;
    bool Serial;
    int SystemMode;
    bool External;
    bool ShellTrigger;  // "$ " registered
    bool PromptStart;   // UserPromptStart 1 registered
    bool PromptEndOff;  // UserPromptEnd 1 handle cleared
    bool Watch;         // ShellPromptWatch
};

class RearmTest : public ScreenHandoffsTest, public ::testing::WithParamInterface<TRearmCase>
{
protected:
    void Arrange()
    {
        const TRearmCase& c = GetParam();
        // Has to come first: it makes new ports, and a trigger configured earlier would sit on a
        // port that is gone.
        UseSerial(c.Serial);
        Families.SystemMode = c.SystemMode;
        Families.ExternalEmulatorMode = c.External;
        // Only the text is set, without registering it, so a handle found afterwards was given by
        // the hand-off. The end trigger below is registered, so that its removal can be seen.
        TrigSettings.Triggers[tkUserPromptStart][0].TrigString = "Prompt>";
        ConfigureTrigger(tkUserPromptEnd, 1, "Done.");
        // Kept aside because the hand-off may zero the record, and Check still has to ask the port
        // for this trigger.
        endHandle = TrigSettings.Triggers[tkUserPromptEnd][0].Handle;
    }
    void Check()
    {
        const TRearmCase& c = GetParam();
        EXPECT_EQ(SessionPorts.ShellPromptTriggerHandle != 0, c.ShellTrigger);
        EXPECT_EQ(TrigSettings.Triggers[tkUserPromptStart][0].Handle != 0, c.PromptStart);
        EXPECT_EQ(TrigSettings.Triggers[tkUserPromptEnd][0].Handle == 0, c.PromptEndOff);
        EXPECT_EQ(DataArrival.ShellPromptWatch, c.Watch);
        // Removed on the port only where a trigger may be touched.
        const bool endStillOnPort = port->RemoveTrigger(endHandle);
        // RemoveTrigger tells whether the port still had the trigger. With the external emulator
        // the record is cleared but the port keeps its trigger, so true is expected; on the other
        // connections a cleared record means the port's trigger is gone too.
        EXPECT_EQ(endStillOnPort, !c.PromptEndOff || c.External) << "the port's own trigger";
    }
    uint16_t endHandle = 0;
};

std::string RearmCaseName(const ::testing::TestParamInfo<TRearmCase>& info)
{
    std::string name = info.param.Name;
    // googletest takes only letters, digits and underscores in these names: "serial, system mode
    // 1" becomes "serial__system_mode_1". The cast keeps isalnum defined for negative char values.
    std::replace_if(
        name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

// Empty on purpose: a suite of its own lets the same Arrange and Check run with a separate table
// of cases.
class NavRearmTest : public RearmTest
{
};

TEST_P(NavRearmTest, AMenuScreenArmsTheTriggersOfTheNextPrompt)
{
    Arrange();
    Form.HandleNavScreenReady();
    Check();
}

// System mode 2 arms no trigger on either connection, yet the serial line still watches for the
// shell prompt and the network does not. The external emulator gets the watch and a cleared end
// handle, but no new trigger.
INSTANTIATE_TEST_SUITE_P(
    Connections, NavRearmTest,
    ::testing::Values(TRearmCase{"serial, system mode 1", true, 1, false, true, true, true, true},
                      TRearmCase{"serial, system mode 2", true, 2, false, false, false, false, true},
                      TRearmCase{"network, system mode 1", false, 1, false, true, true, true, true},
                      TRearmCase{"network, system mode 2", false, 2, false, false, false, false, false},
                      TRearmCase{"network, external emulator", false, 1, true, false, false, true, true}),
    RearmCaseName);

class PromptClosedRearmTest : public RearmTest
{
};

TEST_P(PromptClosedRearmTest, AClosedUserPromptArmsItsTriggersAgain)
{
    Arrange();
    // The hand-off steps the terminal mode from 5 to 6 and keeps the old value in PrevTermMode.
    CurrScreenRefresh.TermMode = 5;
    EXPECT_TRUE(Filter({wm_UserPromptClosed}));
    Check();
    EXPECT_EQ(CurrScreenRefresh.TermMode, 6);
    EXPECT_EQ(DataArrival.PrevTermMode, 5);
}

// Differs from the menu hand-off: the serial line arms the shell prompt without watching for it,
// and system mode 0 arms the prompt start while leaving the end trigger registered.
INSTANTIATE_TEST_SUITE_P(
    Connections, PromptClosedRearmTest,
    ::testing::Values(TRearmCase{"serial, system mode 1", true, 1, false, true, true, true, false},
                      TRearmCase{"network, system mode 0", false, 0, false, false, true, false, false},
                      TRearmCase{"network, external emulator", false, 1, true, false, false, true, true}),
    RearmCaseName);

// ---- the menu hand-off ------------------------------------------------------------------------------

TEST_F(ScreenHandoffsTest, AMenuScreenWhileTheBrowserShowsAPageChangesOnlyTheUnibolMark)
{
    DataArrival.BrowseFormInUse = true;
    DataArrival.MenuInUnibolStatusScreen = true;
    // With this mode a menu screen would arm the shell prompt on the network port, as NavRearmTest
    // shows, so the zero handle below proves that the hand-off stopped early.
    Families.SystemMode = 1;
    Form.HandleNavScreenReady();
    EXPECT_FALSE(DataArrival.MenuInUnibolStatusScreen);
    EXPECT_TRUE(Logged("BrowserMode-ignore-NavScreen"));
    EXPECT_TRUE(reached.empty());
    EXPECT_EQ(SessionPorts.ShellPromptTriggerHandle, 0);
    EXPECT_FALSE(DataArrival.ShellPromptWatch);
}

TEST_F(ScreenHandoffsTest, AMenuScreenBuildsTheNavigationInPlaceOfTheDataEntryForm)
{
    DataArrival.UserPromptHidePending = true;
    TUserPromptForm& prompt = FindOrCreateUserPromptForm();
    prompt.show();
    ASSERT_FALSE(Form.isVisible());
    SetScreenText({"", "", "  1. Customers"});
    Form.HandleNavScreenReady();
    EXPECT_FALSE(prompt.isVisible());
    ASSERT_EQ(NavSlotTable.NavSlotCount, 1) << "the menu screen was read into the slots";
    // Slots count from 1. The blanks before the text are dropped and one after it is kept.
    EXPECT_EQ(NavSlotTable.NavSlots[1].Text, "1. Customers ");
    EXPECT_EQ(NavSlotTable.NavItemOrder[1], 1) << "and laid out";
    EXPECT_TRUE(Form.isVisible()) << "the main window takes the data-entry form's place";
    EXPECT_FALSE(DataArrival.UserPromptHidePending);
    // The form came from FindOrCreateUserPromptForm and was only hidden by the hand-off, so the
    // test deletes it.
    delete &prompt;
}

// ---- the data-entry hand-off ------------------------------------------------------------------------

// The button bar's rebuild (SetupDEbtns) shows in the log, not here.
const std::vector<std::string> DataEntrySteps = {
    "TDataEntryForm.BackgroundHTMLViewer.Hide",
    "TDataEntryForm.MenuSWpanel.Visible",
    "TDataEntryForm hybrid menu viewer visible",
    "TDataEntryForm.MenuSWpanel.Hide",
};

// Runs the hand-off twice in one test, first with the state of a hybrid on its way in, then with
// that of one being left, because the second pass has to clear what a hybrid set up.
TEST_F(ScreenHandoffsTest, ADataEntryScreenIsSettledInTheOrderOfItsSteps)
{
    // A Unibol screen with a menu between markers, in a Trequa hybrid, handed over by the protocol.
    Families.MenuInDataEntryForm = true;
    Families.Trequaapp = true;
    Families.PrydaSwitch = true;
    Families.AppTypeCode = 2;
    Families.CorvaneSwitch = true;
    DataArrival.TrequaHybridState = 2;
    DataArrival.LastPrydaMenuId = "M1";
    HostMessages.MQMsgRawMode = false;
    HostMessages.mqMenuPanelClosePending = true;
    // The trigger is on the port and in the record, so both halves of the removal can be checked:
    // the handle must be zero, and the port must no longer know the trigger.
    const uint16_t shellPrompt = port->AddDataTrigger("$ ");
    SessionPorts.ShellPromptTriggerHandle = shellPrompt;
    DataArrival.ShellPromptWatch = true;
    DEFormState.HTMLClickPending = true;
    SetScreenText({});
    // The two bytes are the menu's corner markers, on rows 4 and 8. The menu itself comes from
    // MenuInitScreen, where row 5 holds "Ab" after three blanks: hence the slot at row 5, column
    // 4.
    SetScreenRow(4, "  \xec menu");
    SetScreenRow(8, "       \xea");
    // The protocol draws the screen: its menu screen is what the menu parser reads.
    MenuInitScreen.Rows[5] = "   Ab";
    Form.HandleDataEntryScreenReady();
    EXPECT_TRUE(ReachedOf(DataEntrySteps).empty());
    // The menu between the markers was read into the slots.
    ASSERT_EQ(NavSlotTable.NavSlotCount, 1);
    EXPECT_EQ(NavSlotTable.NavSlots[1].Row, 5);
    EXPECT_EQ(NavSlotTable.NavSlots[1].Col, 4);
    EXPECT_FALSE(DEFormState.HTMLClickPending);
    EXPECT_EQ(SessionPorts.ShellPromptTriggerHandle, 0);
    EXPECT_FALSE(port->RemoveTrigger(shellPrompt)) << "the shell prompt trigger is off the port";
    EXPECT_FALSE(DataArrival.ShellPromptWatch);
    EXPECT_EQ(DataArrival.LastPrydaMenuId, "");
    EXPECT_FALSE(HostMessages.mqMenuPanelClosePending);
    EXPECT_TRUE(Logged("HandleDataEntryScreenReady"));
    EXPECT_TRUE(Logged("SetupDEbtns"));
    EXPECT_TRUE(Logged("HandleTrequahybrid")) << "the pending hybrid screen was looked at";
    EXPECT_TRUE(Logged("ShowDataEntryWindow"));

    // Another family's screen, leaving a Trequa hybrid.
    reached.clear();
    // Puts every switch back to its default, so the Unibol and Pryda settings of the first screen
    // do not reach the second.
    Families = TFamilySwitches{};
    Families.Trequaapp = true;
    Families.AppTypeCode = 3;
    DataArrival.TrequaHybridState = 3;
    // A lit status row: the status rows of application type 3 are sized, so row 24 comes into view.
    FinderSettings.DELastRow = 22;
    SetScreenRow(24, "Saved");
    SetXAttribs(24, 1, 5, XAttrInverse);
    Form.HandleDataEntryScreenReady();
    EXPECT_EQ(ReachedOf(DataEntrySteps),
              (std::vector<std::string>{"TDataEntryForm hybrid menu viewer visible"}));
    EXPECT_EQ(FinderSettings.DELastRow, 24);
    EXPECT_EQ(DataArrival.TrequaHybridState, 0);
    EXPECT_TRUE(Logged("hideTrequahybridScreen4"));
}

TEST_F(ScreenHandoffsTest, APersistentTerminalModeKeepsTheDataEntryFormAway)
{
    Startup.TermModePersistent = true;
    // The pending click is cleared even though the form stays away. Neither hand-off reaches its
    // own log line, so both stop before any other step.
    DEFormState.HTMLClickPending = true;
    Form.HandleDataEntryScreenReady();
    Form.HandleHTMLmenu();
    EXPECT_FALSE(DEFormState.HTMLClickPending);
    EXPECT_TRUE(reached.empty());
    EXPECT_FALSE(Logged("HandleDataEntryScreenReady"));
    EXPECT_FALSE(Logged("HandleHTMLmenu"));
}

TEST_F(ScreenHandoffsTest, AUnibolMenuNeedsABottomMarkerTwoRowsBelowTheTopOne)
{
    Families.AppTypeCode = 2;
    Families.CorvaneSwitch = true;
    SetScreenText({});
    // The top marker is in column 5, after four characters; its column becomes the left edge of
    // the box.
    SetScreenRow(4, "xxxx\xec yyyy");
    SetScreenRow(5, "xxxxxxx\xea  zz");  // one row lower: too close
    SetScreenRow(6, "abcdefghij");
    Form.HandleDataEntryScreenReady();
    EXPECT_EQ(NavSlotTable.NavSlotCount, 0) << "no menu was read";
    EXPECT_EQ(ModelRow(5).substr(0, 12), "xxxxxxx\xea  zz");

    EXPECT_FALSE(FindUnibolMenuBox(24).Found);
    // The bottom marker is in column 4, left of the top one. The finder still reports the box,
    // with a right edge smaller than the left. With the search ending at row 6, this marker is out
    // of reach and no box is found.
    SetScreenRow(7, "   \xea");
    const TUnibolMenuBox box = FindUnibolMenuBox(24);
    ASSERT_TRUE(box.Found);
    EXPECT_EQ(box.TopRow, 4);
    EXPECT_EQ(box.BottomRow, 7);
    EXPECT_EQ(box.LeftCol, 5);
    EXPECT_EQ(box.RightCol, 4);
    EXPECT_FALSE(FindUnibolMenuBox(6).Found);

    // Both markers: the rows between keep only the columns from the top marker to the bottom one.
    SetScreenRow(7, "         \xea");
    Form.HandleDataEntryScreenReady();
    ASSERT_EQ(NavSlotTable.NavSlotCount, 1) << "the menu between the markers was read";
    EXPECT_EQ(NavSlotTable.NavSlots[1].Text, "xxx");
    EXPECT_EQ(NavSlotTable.NavSlots[1].Col, 5);
    EXPECT_EQ(ModelRow(5).substr(0, 12), "    xxx\xea    ");
    EXPECT_EQ(ModelRow(6).substr(0, 11), "    efghij ");
    EXPECT_EQ(ModelRow(4).substr(0, 4), "xxxx") << "the marker rows stay";
}

// The data-entry form's build pass finds the screen's fields: after the columns outside a Unibol menu
// were blanked, so a field there gets no control, and only for a screen that changed.
TEST_F(ScreenHandoffsTest, TheFormFindsTheFieldsOfTheScreenItShows)
{
    WriteConfig("[Keys]\nEditFieldType=Bracket\nEditFieldBracket=[ ]\n");
    TDataEntryForm form;
    form.FormCreate();
    Families.AppTypeCode = 2;
    Families.CorvaneSwitch = true;
    SetScreenText({});
    // The top marker in column 11 has columns 1 to 10 blanked, which takes away "[ABC]" in columns
    // 6 to 10. "[XY]" starts in column 13 and is the one field left.
    SetScreenRow(4, "          \xec");
    //               1234567890123456789
    SetScreenRow(6, "Name [ABC]  [XY]");
    SetScreenRow(8, "                              \xea");
    Form.HandleDataEntryScreenReady();
    ASSERT_EQ(InputFields.BevelCount, 1);
    EXPECT_EQ(InputFields.Bevels[1].Row, 6);
    EXPECT_GT(InputFields.Bevels[1].Col, 10) << "the field inside the menu's columns";
    // Counts the edits really shown, since a pool entry may be null or hidden.
    int shown = 0;
    for (int n = 1; n <= DEEditPoolSize; ++n)
        if (form.PoolEdit(n) && form.PoolEdit(n)->isVisible()) ++shown;
    EXPECT_EQ(shown, 1);
}

TEST_F(ScreenHandoffsTest, AnUnchangedScreenRunsNoFieldFinder)
{
    TDataEntryForm form;
    form.FormCreate();
    TrigSettings.inputFieldColor = 0x70;  // the colour finder logs each run
    SetScreenText({"  ORDERS", "", "Customer: ______"});
    Form.HandleDataEntryScreenReady();
    EXPECT_EQ(CountLogged("FindAttribRegions"), 1);
    // The same screen again: the count in the log stays at one and the early exit is logged. Only
    // the changed third row brings a second run of the finder.
    Form.HandleDataEntryScreenReady();
    EXPECT_EQ(CountLogged("FindAttribRegions"), 1);
    EXPECT_EQ(CountLogged("No_Changes_exit"), 1);
    SetScreenRow(3, "Customer: 100101");
    Form.HandleDataEntryScreenReady();
    EXPECT_EQ(CountLogged("FindAttribRegions"), 2);
}

TEST_F(ScreenHandoffsTest, AUnibolStatusScreenWithAMenuIsMarked)
{
    Families.AppTypeCode = 2;
    Deliver("\x1b[14;1H<QUILLON_MENU> status");
    Form.HandleDataEntryScreenReady();
    EXPECT_TRUE(DataArrival.MenuInUnibolStatusScreen);
    EXPECT_TRUE(Logged("MenuInUnibolStatusScreen:=True"));
    // Writes over the same place: its 16 characters cover all 14 of the menu mark, so the next
    // hand-off must take the flag back.
    Deliver("\x1b[14;1H ordinary screen");
    Form.HandleDataEntryScreenReady();
    EXPECT_FALSE(DataArrival.MenuInUnibolStatusScreen);
}

TEST_F(ScreenHandoffsTest, ATrimbelDataEntryScreenAsksForItsPromptCheck)
{
    Families.AppTypeCode = 4;
    Form.HandleDataEntryScreenReady();
    EXPECT_TRUE(Pending.TrimbelMsgCheckPending);
    // Cleared by hand, so that its staying false shows that raw terminal mode asks for no check.
    Pending.TrimbelMsgCheckPending = false;
    DataArrival.RawTermMode = true;
    Form.HandleDataEntryScreenReady();
    EXPECT_FALSE(Pending.TrimbelMsgCheckPending);
}

// ---- the HTML menu ----------------------------------------------------------------------------------

void QueueKeys(std::initializer_list<int> keys, int from)
{
    TypeAhead.KeyStrokeQueuing = true;
    TypeAhead.ReadNdx = from;
    int at = from;
    for (int key : keys) {
        TypeAhead.Slots[at] = {1, static_cast<uint16_t>(key), 0};
        at = (at + 1) % TypeAheadSlots;
    }
    TypeAhead.WriteNdx = at;
}

TEST_F(ScreenHandoffsTest, AnEmbeddedMenuLeavesTheCustomFormsTheMainWindowAndTheQueueAlone)
{
    HostMessages.mqEmbeddedMenuInitMsgRcvd = true;
    QueueKeys({'A', 9}, 0);
    Form.show();
    Form.HandleHTMLmenu();
    EXPECT_EQ(IdleMachine.ReturnForm, 0);
    EXPECT_TRUE(DataArrival.BrowseFormInUse);
    EXPECT_TRUE(Form.isVisible());
    EXPECT_EQ(TypeAhead.ReadNdx, 0);
    EXPECT_EQ(TypeAhead.Slots[0].Used, 1);
    // Finds the embedded menu's routine and then requires it to be the last name recorded.
    const auto embedded = std::find(reached.begin(), reached.end(), "TDataEntryForm.mqLoadEmbeddedMenu");
    ASSERT_NE(embedded, reached.end());
    EXPECT_EQ(embedded + 1, reached.end()) << "nothing is asked after the embedded menu";
    EXPECT_FALSE(Logged("Dequeue2"));
}

TEST_F(ScreenHandoffsTest, AMenuPageTakesTheMainWindowsPlaceAndGetsTheTypedKeys)
{
    Form.show();
    // Armed first, so that the test can see the hand-off stop it: a hide timer left running would
    // still fall due after the page is shown.
    SessionTimers.BrowseFormHideTimer->SetEnabled(true);
    DataArrival.MenuInUnibolStatusScreen = true;
    QueueKeys({'B', 9, 'C'}, 98);  // across the end of the ring
    Form.HandleHTMLmenu();
    EXPECT_EQ(IdleMachine.ReturnForm, 1);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_TRUE(DataArrival.BrowseFormInUse);
    EXPECT_FALSE(DataArrival.MenuInUnibolStatusScreen);
    EXPECT_FALSE(clock.IsArmed(SessionTimers.BrowseFormHideTimer.get()));
    EXPECT_EQ(TypeAhead.ReadNdx, 1);
    EXPECT_EQ(TypeAhead.Slots[99].Used, 0);
    // The Tab is key 9 and a replayed key carries 4096 on top: 9 + 4096 = 4105.
    EXPECT_EQ(CountLogged("GUIForm.FormKeyDown-4105"), 1) << "the Tab, marked as replayed";
    const std::string log = Log();
    std::size_t from = 0;
    for (const char* line :
         {"Dequeue2=66\r\n", "DequeueTail2=98\r\n", "Dequeue2=9\r\n", "DequeueTail2=99\r\n",
          "Dequeue2=67\r\n", "DequeueTail2=0\r\n", "Dequeue2Exit\r\n"}) {
        // Each search starts where the last line was found, so the lines must appear in this
        // order: B (66) from slot 98, Tab from 99, C (67) from 0 after the wrap.
        from = log.find(line, from);
        ASSERT_NE(from, std::string::npos) << line;
    }
    EXPECT_EQ(ReachedOf({"TBrowseForm.LoadFile", "TBrowseForm.FrameViewer.Refresh", "TBrowseForm.Show"}),
              (std::vector<std::string>{"TBrowseForm.LoadFile", "TBrowseForm.FrameViewer.Refresh",
                                        "TBrowseForm.Show"}));
}

TEST_F(ScreenHandoffsTest, AMenuPageComesBackFromHistoryOrGoesIntoItsFrame)
{
    // An index waiting here means that a page is to come back from the history instead of being
    // loaded; -1 stands for none, and the hand-off puts it back so that the next menu loads
    // normally.
    MenuPages.PendingHistoryNdx = 3;
    Form.HandleHTMLmenu();
    EXPECT_TRUE(Logged("HistoryNdxToLoad=3"));
    EXPECT_EQ(MenuPages.PendingHistoryNdx, -1);
    EXPECT_EQ(Reached("TBrowseForm.FrameViewer.HistoryIndex"), 1);
    EXPECT_EQ(Reached("TBrowseForm.LoadFile"), 0);

    HostMessages.HTMLtargetedFilePending = true;
    HostMessages.theFrame = "left";
    // Sends the frame's page to the embedded browser. The count of loaded files stays at zero over
    // both calls, as neither road loads a whole page.
    MenuPages.UseIEforMenus = true;
    Form.HandleHTMLmenu();
    EXPECT_FALSE(HostMessages.HTMLtargetedFilePending);
    EXPECT_TRUE(Logged("theFrame=left"));
    EXPECT_EQ(Reached("TBrowseForm.EmbeddedWB frame"), 1);
    EXPECT_EQ(Reached("TBrowseForm.LoadFile"), 0);
}

TEST_F(ScreenHandoffsTest, AWindowIsCentredOverTheCustomFormButNeverOffTheTopLeft)
{
    // Left is 100 + (800 - 400) / 2 = 300 and top 50 + (600 - 300) / 2 = 200. The wider window
    // below would start at 10 - 250 = -240, so both its edges are held at 1.
    const TCentredPosition p = CentredOver(100, 50, 800, 600, 400, 300);
    EXPECT_EQ(p.Left, 300);
    EXPECT_EQ(p.Top, 200);
    const TCentredPosition wide = CentredOver(10, 10, 300, 200, 801, 600);
    EXPECT_EQ(wide.Left, 1);
    EXPECT_EQ(wide.Top, 1);
    EXPECT_EQ(CentredOver(300, 300, 100, 100, 101, 101).Left, 300);  // -1 / 2 truncates to 0
}

// ---- messages only the program posts ----------------------------------------------------------------

TEST_F(ScreenHandoffsTest, MessagesNobodyOutsidePostsAreDroppedWhenAPeerPostsThem)
{
    struct TCase
    {
        unsigned Msg;
        const char* Effect;  // a log line or a neighbour the message reaches
    };
    const TCase cases[] = {
        {wm_DataEntryScreenReady, "HandleDataEntryScreenReady"},
        {wm_NavScreenReady, "HandleNavScreenReady"},
        // The log-in message of the message protocol, which a host in raw mode is not sent.
        {wm_SendUserID, "mqFrameNotSent-RawMode;Type=770"},
        {wm_GetPassword, "PasswordForm.ShowModal"},
        {wm_GetUserID, "UserIDForm.ShowModal"},
    };
    // The log-in dialogs are left without an answer.
    FormAnswerer answers;
    // Each message goes in twice, first marked as coming from a peer and then as the program's
    // own. The effect must be missing after the first and present after the second, which shows
    // that the mark alone decides.
    for (const TCase& c : cases) {
        // Queued ahead because Filter does not return while a log-in dialog is open. The dropped
        // message opens none, so the click is left for the second call.
        answers.QueueClick(QStringLiteral("ExitBtn"));
        SCOPED_TRACE(c.Msg);
        pf::TMessage fromPeer{c.Msg};
        fromPeer.FromPeer = true;
        EXPECT_TRUE(Filter(fromPeer));
        EXPECT_TRUE(Logged("PeerMessageDropped=" + std::to_string(c.Msg)));
        EXPECT_FALSE(Logged(c.Effect));
        EXPECT_EQ(Reached(c.Effect), 0);

        Filter({c.Msg});
        EXPECT_TRUE(Logged(c.Effect) || Reached(c.Effect) == 1);
    }
}

TEST_F(ScreenHandoffsTest, APeerPostingAHandOffOverTheLinkIsHeardAsAPeer)
{
    // The process id keeps the caption apart from that of another test run on the same machine,
    // which the search for the window could otherwise find.
    const QString caption = QStringLiteral("Handoff Main %1").arg(QCoreApplication::applicationPid());
    pf::TWindowPublisher publisher(caption, &Form);
    ASSERT_TRUE(publisher.Listening());
    InstallAppMessage(Form);
    ASSERT_TRUE(pf::PostWindowMessage(pf::FindTopLevelWindow(caption), wm_NavScreenReady, 0, 0));
    // The message comes in over the link and needs the event loop, so the test waits for the log
    // line; its number is that of wm_NavScreenReady.
    ASSERT_TRUE(QTest::qWaitFor([] { return Logged("PeerMessageDropped=1325"); }, 2000));
    EXPECT_FALSE(Logged("HandleNavScreenReady"));

    Post(wm_NavScreenReady);  // the program's own
    EXPECT_TRUE(Logged("HandleNavScreenReady"));
}

TEST_F(ScreenHandoffsTest, ACopyDataBlockDeliveredToTheMainWindowIsHostOutputFromItsEmulatorOnly)
{
    Families.AppTypeCode = 5;
    QWidget emulator;
    emulator.setWindowTitle(QStringLiteral("Vexmoor"));
    // The main window knows its emulator by this link. Only a block sent under that window's
    // caption is taken as host output.
    WindowLinks.VexmoorWindow.local = &emulator;
    pf::TWindowRef main;
    main.local = &Form;
    // True means that the block was delivered, not that it was accepted: the next line shows that
    // it was ignored.
    ASSERT_TRUE(pf::SendCopyData(main, QStringLiteral("Other"), 0, "not from the emulator"));
    EXPECT_FALSE(DataArrival.ExternalInputPending);
    ASSERT_TRUE(pf::SendCopyData(main, QStringLiteral("Vexmoor"), 0, "screen"));
    EXPECT_TRUE(DataArrival.ExternalInputPending);
    EXPECT_EQ(DataArrival.ExternalInput, "screen");
    // The link points to a widget on this test's stack, so it is cleared before the widget goes.
    WindowLinks = TWindowLinks{};
}

TEST_F(ScreenHandoffsTest, TheFilterMatchesEachMessageOnceAndMarksOnlyWhatThePartSays)
{
    InputBlocking.ScreenDisabled = true;
    InputBlocking.InputDisabled = true;
    // Acting on a message and marking it handled are separate: this one clears both blocks and is
    // still passed on, as is the password request after its dialog, while the log-in message is
    // marked.
    EXPECT_FALSE(Filter({wm_EnableScreen}));
    EXPECT_FALSE(InputBlocking.ScreenDisabled);
    EXPECT_FALSE(InputBlocking.InputDisabled);
    EXPECT_TRUE(Filter({wm_SendUserID}));
    EXPECT_TRUE(Logged("mqFrameNotSent-RawMode;Type=770")) << "the log-in message, not for a host in raw mode";
    FormAnswerer answers;
    answers.QueueClick(QStringLiteral("ExitBtn"));
    EXPECT_FALSE(Filter({wm_GetPassword}));
    EXPECT_EQ(answers.Count(), 1) << "the password dialog";
    // A number the filter does not know is passed on unmarked and reaches no neighbour.
    EXPECT_FALSE(Filter({4711}));
    EXPECT_TRUE(reached.empty());
}

}  // namespace
