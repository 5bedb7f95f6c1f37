// The steps I-31 to I-57 of the idle step machine, one pass at a time on the fake clock: the replies
// that reach the host, the menu classification per family, the order of the screen hand-offs and the
// rules that hold a screen back.
#include "receive_fixture.h"

#include "hostcmd/packet_marks.h"
#include "platform/app/dialogs.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "services/delimiters.h"
#include "services/records/families.h"
#include "session/idle_helpers.h"
#include "session/raw_terminal.h"
#include "session/screen_handoffs.h"
#include "support/byte_string.h"
#include "support/dialog_recorder.h"
#include "support/form_answerer.h"
#include "support/screen_fixture.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <functional>

namespace {

// A test raises a pending flag or draws a host screen, runs one IdleStep, and checks three things:
// that the flag was used up, which receivers were handed the screen, and what bytes reached the
// port. Several steps feed later ones in the same pass, so a menu trigger turned into a data-entry
// screen is already handed off when IdleStep returns. Time passes only when the test moves the
// clock.
class IdleStepLateTest : public ReceiveFixture
{
protected:
    void SetUp() override
    {
        ReceiveFixture::SetUp();
        ResetPacketMarksForTests();
        ResetLookupModelForTests();
        ResetRawTerminalForTests();
        ResetIdleHelpersForTests();
        // Forced active, because an inactive application holds back host dialogs and ends the pass
        // at I-54.
        pf::Application().SetActiveForTests(1);
        // Adds one entry per hand-off, in the order they happen. The lambda holds this and is good
        // only while the test object lives.
        IdleMachine.OnHandOff = [this](const std::string& r) { handOffs.push_back(r); };
    }
    void TearDown() override
    {
        pf::Application().SetActiveForTests(-1);
        ResetPacketMarksForTests();
        ResetLookupModelForTests();
        ResetRawTerminalForTests();
        ResetIdleHelpersForTests();
        ReceiveFixture::TearDown();
    }

    // A host screen drawn on the terminal, rows from row 1; the quiet time then passes, so the next pass
    // refreshes the model from it.
    void HostScreen(const std::vector<std::string>& rows)
    {
        // Clears the terminal first, then places each row by its own cursor move, so an empty
        // string leaves that row blank and nothing of the previous screen remains.
        std::string block = "\x1b[2J";
        for (std::size_t r = 0; r < rows.size(); ++r)
            block += "\x1b[" + std::to_string(r + 1) + ";1H" + rows[r];
        Deliver(block);
        clock.Advance(50);
    }
    int HandedOff(const std::string& receiver) const
    {
        return static_cast<int>(std::count(handOffs.begin(), handOffs.end(), receiver));
    }
    void ClearSent()
    {
        // Without a TCP port there is nothing to clear.
        if (tcpPort) tcpPort->Sent.clear();
    }

    // Gathers over a whole test, so loops clear it before the pass they count.
    std::vector<std::string> handOffs;
};

// ---- I-31, I-44: replies to the host --------------------------------------------------------------------

TEST_F(IdleStepLateTest, TheActiveControlReplyIsFramedForTheHost)
{
    struct TCase
    {
        const char* Name;
        bool Halbek;
        const char* Delimiters;  // [Delimiters] section, empty for the defaults
        std::string Expected;
    };
    // By default the reply ends in 254, 138, 13. The second case replaces 253 by "|", 254 by "^"
    // and the last byte by 10, while 138 stays because no setting names it. Halbek ignores the
    // configured D1 and leaves 138 out.
    const TCase cases[] = {
        {"default delimiters", false, "", B({253}) + "ACTIVECONTROL" + B({253, 254, 138, 13})},
        {"configured delimiters", false, "D1=#124\nD2=#94\nD4=#10\n", "|ACTIVECONTROL|^" + B({138, 10})},
        {"Halbek", true, "D1=#124\n", B({253}) + "ACTIVECONTROL" + B({253, 254, 13})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteConfig(std::string("[Delimiters]\n") + c.Delimiters);
        // The delimiters are read from the configuration only here, so without this call the case
        // would run with those of the one before.
        Form.LoadDelimiters();
        Families.HalbekSwitch = c.Halbek;
        ClearSent();
        LatePending.ActiveControlRequest = true;
        Form.IdleStep();
        EXPECT_FALSE(LatePending.ActiveControlRequest);
        // No custom form is in front: the field id is empty.
        EXPECT_EQ(Sent(), c.Expected);
    }
    // The last case's D1=#124 is still loaded. With Halbek switched off it takes effect again,
    // which is why the frame starts with "|" while the other bytes are the defaults.
    Families.HalbekSwitch = false;
    EXPECT_EQ(ActiveControlReply("CUST01"), "|ACTIVECONTROL|CUST01" + B({254, 138, 13}));
}

TEST_F(IdleStepLateTest, TheUnibolStatusQueryIsAnsweredWithTheTerminalName)
{
    DataArrival.UnibolStatusSeen = true;
    Form.IdleStep();
    EXPECT_FALSE(DataArrival.UnibolStatusSeen);
    // Five characters of opening, a name of eight and a closing of two. The assertion also keeps
    // the substr calls below within the text.
    ASSERT_EQ(Sent().size(), 5u + 8u + 2u);
    EXPECT_EQ(Sent().substr(0, 5), "\x1bP5u:");
    EXPECT_EQ(Sent().substr(13), "\x1b\\");
    // The terminal name is not fixed by the test, so only its length and its letters are checked.
    const std::string name = Sent().substr(5, 8);
    EXPECT_TRUE(
        std::all_of(name.begin(), name.end(), [](char ch) { return std::isalpha((unsigned char)ch); }));
}

// ---- I-49: host dialogs -------------------------------------------------------------------------------

TEST_F(IdleStepLateTest, AHostDialogAnswerIsFramedAsTheFamilyExpects)
{
    struct TCase
    {
        const char* Name;
        // Runs after the families are reset and the delimiters loaded, so it changes just the one
        // setting the case is about.
        std::function<void()> Setup;
        bool Numeric;
        bool AnswerWithCR;
        int Pressed;
        std::string Expected;
    };
    // The answer normally stands between bytes 238 and 239, as a word or as a number such as 3 for
    // OK and 2 for No. A result that belongs to no button gives "Else" or 10. DataFlex gets no
    // frame, only the upper-case word or the number with a CR. A CR is added after the frame by
    // the family setting, by the request itself or by Halbek.
    const TCase cases[] = {
        {"default delimiters, words", [] {}, false, false, pf::mrOk, B({238}) + "OK" + B({239})},
        {"default delimiters, numbers", [] {}, true, false, pf::mrOk, B({238}) + "3" + B({239})},
        {"numbers, No", [] {}, true, false, pf::mrNo, B({238}) + "2" + B({239})},
        {"numbers, a result without a button", [] {}, true, false, pf::mrNone, B({238}) + "10" + B({239})},
        {"words, Retry", [] {}, false, false, pf::mrRetry, B({238}) + "Retry" + B({239})},
        {"words, a result without a button", [] {}, false, false, pf::mrNone, B({238}) + "Else" + B({239})},
        {"AppendCRtoDialogButton", [] { Families.AppendCRtoDialogButton = true; }, false, false, pf::mrYes,
         B({238}) + "Yes" + B({239, 13})},
        {"the request asks for a CR", [] {}, false, true, pf::mrAll, B({238}) + "All" + B({239, 13})},
        {"Halbek", [] { Families.HalbekSwitch = true; }, false, false, pf::mrCancel,
         B({253}) + "Cancel" + B({254, 13})},
        {"DataFlex", [] { Families.AppTypeCode = 6; }, false, false, pf::mrIgnore, "IGNORE\r"},
        {"DataFlex, numbers", [] { Families.AppTypeCode = 6; }, true, false, pf::mrAbort, "6\r"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A family switch left on by an earlier case would change the framing of this one.
        ResetFamiliesForTests();
        WriteConfig("[Delimiters]\n");
        Form.LoadDelimiters();
        c.Setup();
        ClearSent();
        DialogRecorder dialogs;
        // The dialog is shown and answered inside IdleStep, so the answer has to be queued
        // beforehand.
        dialogs.QueueAnswer(c.Pressed);
        LatePending.HostDlg = THostDlgRequest{};
        LatePending.HostDlg.Text = "Save changes?";
        // These choose the buttons shown, not the answer: the recorder returns the queued result
        // even when, as with Retry, it has no button here.
        LatePending.HostDlg.OK = LatePending.HostDlg.Cancel = true;
        LatePending.HostDlg.NumericAnswer = c.Numeric;
        LatePending.HostDlg.AnswerWithCR = c.AnswerWithCR;
        LatePending.ShowDLGpending = true;
        Form.IdleStep();
        EXPECT_FALSE(LatePending.ShowDLGpending);
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(dialogs.Last().text.toStdString(), "Save changes?");
        EXPECT_EQ(dialogs.Last().buttons, pf::mbOK | pf::mbCancel);
        EXPECT_EQ(Sent(), c.Expected);
    }
}

TEST_F(IdleStepLateTest, TheOneShotCRFollowsOneDialogAnswer)
{
    Form.LoadDelimiters();
    // Set once, before two dialogs: the first answer ends in 239, 13 and the second in 239 alone,
    // so answering uses the mark up.
    PacketMarks.OneShotCR = true;
    for (const std::string& expected : {B({238}) + "OK" + B({239, 13}), B({238}) + "OK" + B({239})}) {
        ClearSent();
        DialogRecorder dialogs;
        dialogs.QueueAnswer(pf::mrOk);
        LatePending.HostDlg.OK = true;
        LatePending.ShowDLGpending = true;
        Form.IdleStep();
        EXPECT_EQ(Sent(), expected);
    }
    EXPECT_FALSE(PacketMarks.OneShotCR);
}

TEST_F(IdleStepLateTest, ABadDialogTypeKeepsThePreviousHostDialogsType)
{
    struct TCase
    {
        int DlgType;
        pf::TMsgDlgType Shown;
        bool Logged;
    };
    // Warning before the first host dialog; then each good type is remembered for the next bad one.
    const TCase cases[] = {
        {7, pf::TMsgDlgType::Warning, true},       {2, pf::TMsgDlgType::Error, false},
        {0, pf::TMsgDlgType::Error, true},         {3, pf::TMsgDlgType::Information, false},
        {4, pf::TMsgDlgType::Confirmation, false}, {-1, pf::TMsgDlgType::Confirmation, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.DlgType);
        // The line end is part of the searched text, so the number must match in full. The log is
        // not emptied between cases, hence the count taken beforehand.
        const int badBefore = CountLogged("Bad_DlgType=" + std::to_string(c.DlgType) + "\r\n");
        DialogRecorder dialogs;
        LatePending.HostDlg.DlgType = c.DlgType;
        LatePending.HostDlg.OK = true;
        LatePending.ShowDLGpending = true;
        Form.IdleStep();
        ASSERT_EQ(dialogs.Count(), 1) << "the dialog is still shown";
        EXPECT_EQ(dialogs.Last().type, c.Shown);
        EXPECT_EQ(CountLogged("Bad_DlgType=" + std::to_string(c.DlgType) + "\r\n"),
                  badBefore + (c.Logged ? 1 : 0));
    }
}

TEST_F(IdleStepLateTest, AHostDialogWaitsForTheApplicationAndSendsNothingForACustomForm)
{
    Form.LoadDelimiters();
    DialogRecorder dialogs;
    // While the application is inactive the request is kept, not dropped, and the same flag brings
    // up the dialog in a later pass.
    pf::Application().SetActiveForTests(0);
    LatePending.HostDlg.OK = true;
    // The dialog is shown as usual, but its result is not sent from here.
    LatePending.HostDlg.CustomDialog = true;
    LatePending.ShowDLGpending = true;
    Form.IdleStep();
    EXPECT_TRUE(LatePending.ShowDLGpending);
    EXPECT_EQ(dialogs.Count(), 0);

    pf::Application().SetActiveForTests(1);
    Form.IdleStep();
    EXPECT_FALSE(LatePending.ShowDLGpending);
    EXPECT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(Sent(), "") << "a custom form's dialog answers through the custom form";
    EXPECT_TRUE(Logged("ShowDLGpending_was_True"));
    EXPECT_FALSE(LatePending.HostDlgShowing);
}

// ---- I-36, I-38: the connection ------------------------------------------------------------------------

TEST_F(IdleStepLateTest, TheTelnetOptionsGoThroughThePortsControlWrite)
{
    // Nine bytes in three commands, each opened by 255, the byte that the ordinary data path would
    // alter.
    const std::string options = B({255, 251, 3, 255, 253, 3, 255, 253, 1});
    LatePending.TelnetNegotiatePending = true;
    Form.IdleStep();
    EXPECT_FALSE(LatePending.TelnetNegotiatePending);
    // ControlSent shows which path was taken and Sent what went out. Both must hold the same
    // bytes.
    EXPECT_EQ(tcpPort->ControlSent, options);
    EXPECT_EQ(tcpPort->Sent, options) << "as they are: the data path would double every 0xFF";
    EXPECT_FALSE(Logged("TelnetNegotiate:Refused"));

    // A connection without telnet, and the serial line, refuse them: nothing reaches the host.
    tcpPort->WsTelnet = false;
    tcpPort->Sent.clear();
    LatePending.TelnetNegotiatePending = true;
    Form.IdleStep();
    EXPECT_EQ(tcpPort->Sent, "");
    EXPECT_EQ(CountLogged("TelnetNegotiate:Refused"), 1);

    // The refusals add up in the log: one for the connection without telnet, a second for the
    // serial line.
    UseSerial(true);
    LatePending.TelnetNegotiatePending = true;
    Form.IdleStep();
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(CountLogged("TelnetNegotiate:Refused"), 2);
}

TEST_F(IdleStepLateTest, AWinsockErrorIsShownAndATimeOutClosesThePort)
{
    struct TCase
    {
        int Code;
        const char* Text;
        bool Posts1340;
    };
    // A time-out has a text of its own and also asks for the port to be closed. The other codes
    // are only shown with their number.
    const TCase cases[] = {
        {10060, "Attempted connection timed out.  Verify connection info, close application and try again.",
         true},
        {10061, "Winsock Error occurred: 10061", false},
        {10054, "Winsock Error occurred: 10054", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        std::vector<unsigned> posted;
        // Notes the messages meant for the form. It refers to the local posted list, so it must be
        // removed before the iteration ends.
        pf::Application().SetMessageFilter([&](QObject* target, pf::TMessage& m) {
            if (target == &Form) posted.push_back(m.Msg);
            return true;
        });
        DialogRecorder dialogs;
        LatePending.WinsockErrorPending = true;
        LatePending.LastWinsockError = c.Code;
        Form.IdleStep();
        // The close request is posted, not called, so it arrives only when the queue is run, and
        // that must happen while the filter is still in place.
        pf::Application().ProcessMessages();
        pf::Application().SetMessageFilter(nullptr);
        EXPECT_FALSE(LatePending.WinsockErrorPending);
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(dialogs.Last().text.toStdString(), c.Text);
        // Compares the whole list, so an extra message to the form fails the case as well.
        EXPECT_EQ(posted,
                  c.Posts1340 ? std::vector<unsigned>{wm_CloseWinsockPort1} : std::vector<unsigned>{});
    }
}

// ---- I-47, I-48: menu classification ------------------------------------------------------------------

TEST_F(IdleStepLateTest, AMenuTriggerIsClassifiedByFamily)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Family;
        std::vector<std::string> Screen;
        bool Menu;       // the navigation trigger runs
        bool DataEntry;  // the data-entry hand-off is raised (TermMode 3)
    };
    // Each family has its own test. Wynd and SpeedWare turn a screen that is no menu into a
    // data-entry one, Trequa without its marks does neither and stays in mode 1, and other
    // families take the trigger at its word. "@@@ENTER" at the very start of the screen does not
    // count as a Wynd menu.
    const TCase cases[] = {
        {"Wynd menu",
         [] { Families.WyndSwitch = true; },
         {"", "  MAIN MENU", " ENTER SELECTION - "},
         true,
         false},
        {"Wynd password", [] { Families.WyndSwitch = true; }, {"", " Enter Password:"}, true, false},
        {"Wynd marker at the first position", [] { Families.WyndSwitch = true; }, {"@@@ENTER"}, false, true},
        {"Wynd data entry", [] { Families.WyndSwitch = true; }, {"", " Customer: ____"}, false, true},
        {"SpeedWare menu", [] { Families.SpeedWare = true; }, {"", " Menu 1"}, true, false},
        {"SpeedWare list", [] { Families.SpeedWare = true; }, {"", " List selected: 4"}, false, true},
        {"Trequa ###", [] { Families.Trequaapp = true; }, {"", "", "  ### 1. Orders"}, true, false},
        {"Trequa ^^^", [] { Families.Trequaapp = true; }, {"^^^"}, true, false},
        {"Trequa neither", [] { Families.Trequaapp = true; }, {"  1. Orders"}, false, false},
        {"any other family", [] {}, {"  1. Orders"}, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetFamiliesForTests();
        c.Family();
        HostScreen(c.Screen);
        // Cleared after the screen is delivered, so only hand-offs from the pass below are
        // counted.
        handOffs.clear();
        // A flag left by the previous case would cause a data-entry hand-off that this screen did
        // not ask for.
        Pending.DataEntryScreenReady_Pending = false;
        // A menu trigger is acted on only in mode 1, and the case before may have left the mode at
        // 3.
        CurrScreenRefresh.TermMode = 1;
        DataArrival.MenuTriggerReceived = true;
        DataArrival.MenuTriggerSeen = true;
        Form.IdleStep();
        EXPECT_FALSE(DataArrival.MenuTriggerReceived);
        EXPECT_FALSE(DataArrival.MenuTriggerSeen);
        EXPECT_EQ(HandedOff("TGUIform.NavTriggerReceived"), c.Menu ? 1 : 0);
        EXPECT_EQ(CurrScreenRefresh.TermMode, c.DataEntry ? 3 : 1);
        EXPECT_EQ(HandedOff("TGUIform.HandleDataEntryScreenReady"), c.DataEntry ? 1 : 0)
            << "the data-entry screen is handed off in the same pass";
    }
}

TEST_F(IdleStepLateTest, AMenuOnlyCountsWhileAMenuIsExpected)
{
    // Both ways of classifying are tried: even a screen that Wynd would accept as a menu is not
    // handed over in mode 3. The trigger is used up all the same and does not wait for the mode to
    // change.
    for (bool wynd : {false, true}) {
        SCOPED_TRACE(wynd);
        Families.WyndSwitch = wynd;
        HostScreen({" ENTER SELECTION - "});
        handOffs.clear();
        CurrScreenRefresh.TermMode = 3;
        DataArrival.MenuTriggerReceived = true;
        Form.IdleStep();
        EXPECT_EQ(HandedOff("TGUIform.NavTriggerReceived"), 0);
        EXPECT_FALSE(DataArrival.MenuTriggerReceived);
    }
}

TEST_F(IdleStepLateTest, AMenuTriggerWaitsForTheQuietTime)
{
    // Delivered without moving the clock, so the first pass still counts the host as sending and
    // leaves the trigger standing. The same trigger is then handled 50 ms later.
    Deliver("\x1b[1;1H1. Orders");
    CurrScreenRefresh.TermMode = 1;
    DataArrival.MenuTriggerReceived = true;
    Form.IdleStep();
    EXPECT_TRUE(DataArrival.MenuTriggerReceived);
    EXPECT_EQ(HandedOff("TGUIform.NavTriggerReceived"), 0);
    clock.Advance(50);
    Form.IdleStep();
    EXPECT_FALSE(DataArrival.MenuTriggerReceived);
    EXPECT_EQ(HandedOff("TGUIform.NavTriggerReceived"), 1);
    EXPECT_TRUE(Logged("RTNTR:=F1"));
}

TEST_F(IdleStepLateTest, AHanvorMenuWithoutItsQuickCodeLineIsADataEntryScreen)
{
    const std::string quickCode = std::string(24, ' ') + char(FrameVert) + " Quick Code:";
    struct TCase
    {
        const char* Name;
        std::vector<std::string> Screen;
        bool DataEntry;
    };
    // The index is one less than the row: the quick-code line is on row 18, the exit question on
    // row 20 and the customer field on row 6.
    std::vector<std::string> menu(18), exitQuestion(20), dataEntry(18);
    menu[17] = quickCode;
    dataEntry[5] = "Customer: ____";
    exitQuestion[19] = "Do you really wish to exit? (Y/N):";
    const TCase cases[] = {
        {"quick-code line", menu, false},
        {"exit question", exitQuestion, false},
        {"no quick-code line", dataEntry, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Families.HanvorSwitch = true;
        // The check runs only once a menu with the quick-code line has been seen, so the test says
        // that it has.
        IdleHelpers.HanvorMenuSeen = true;
        HostScreen(c.Screen);
        const int before = CountLogged("Hanvor-DE-\"Trigger\"");
        // No trigger is raised here: the refreshed screen and mode 1 are enough to start the
        // check.
        CurrScreenRefresh.TermMode = 1;
        Form.IdleStep();
        EXPECT_EQ(CountLogged("Hanvor-DE-\"Trigger\""), before + (c.DataEntry ? 1 : 0));
        EXPECT_EQ(CurrScreenRefresh.TermMode, c.DataEntry ? 3 : 1);
    }
    // Until a menu showed the quick-code line the family's menus are not checked.
    IdleHelpers.HanvorMenuSeen = false;
    HostScreen(dataEntry);
    CurrScreenRefresh.TermMode = 1;
    Form.IdleStep();
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);
}

TEST_F(IdleStepLateTest, ABrumelMenuThatLostItsPromptIsADataEntryScreen)
{
    struct TCase
    {
        const char* Name;
        std::vector<std::string> Screen;
        bool DataEntry;
        bool Password;
    };
    // The dots belong on row 24, the last one. The other screens are as short as their text
    // allows.
    std::vector<std::string> menuWithDots(24), selection(1), password(1), form(3);
    menuWithDots[23] = "More..";
    selection[0] = "MAIN ENTER SELECTION: _";
    password[0] = "Password?";
    form[2] = "Customer: ____";
    // Either the dots or the selection prompt keeps the screen a menu. The password prompt counts
    // twice, as a data-entry screen and as a request for the password.
    const TCase cases[] = {
        {"dots on row 24", menuWithDots, false, false},
        {"selection prompt", selection, false, false},
        {"password prompt", password, true, true},
        {"a form", form, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Families.Brumelapp = true;
        HostScreen(c.Screen);
        handOffs.clear();
        Pending.DataEntryScreenReady_Pending = false;
        CurrScreenRefresh.TermMode = 1;
        const int before = CountLogged("fakeDataEntryTrigger");
        // The password prompt's dialog is left without an answer.
        FormAnswerer answers;
        // Queued in each case, so the count below tells whether a form opened at all; only the
        // password prompt should use it.
        answers.QueueClick(QStringLiteral("ExitBtn"));
        Form.IdleStep();
        EXPECT_EQ(answers.Count(), c.Password ? 1 : 0);
        EXPECT_EQ(CountLogged("fakeDataEntryTrigger"), before + (c.DataEntry ? 1 : 0));
        EXPECT_EQ(CurrScreenRefresh.TermMode, c.DataEntry ? 3 : 1);
        EXPECT_EQ(HandedOff("TGUIform.getPassword"), c.Password ? 1 : 0);
    }
    // Nothing new from the host: the check does not run again.
    CurrScreenRefresh.TermMode = 1;
    Form.IdleStep();
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);
}

TEST_F(IdleStepLateTest, ANewJovikMenuTriggerWithoutTheMenuCornersIsADataEntryScreen)
{
    FinderSettings.newJovik = true;
    // A lone field without any frame, so the corner test fails. The trigger then leads to mode 3
    // and the data-entry hand-off in the same pass, and not to the menu.
    HostScreen({"Customer: ____"});
    CurrScreenRefresh.TermMode = 1;
    DataArrival.MenuTriggerReceived = true;
    Form.IdleStep();
    EXPECT_FALSE(DataArrival.MenuTriggerReceived);
    EXPECT_EQ(HandedOff("TGUIform.JovikcornersMatched"), 1);
    EXPECT_EQ(HandedOff("TGUIform.NavTriggerReceived"), 0);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 3);
    EXPECT_EQ(HandedOff("TGUIform.HandleDataEntryScreenReady"), 1);
}

TEST_F(IdleStepLateTest, KelmarScreensAreClassifiedOnlyAfterItsWelcomeBanner)
{
    Families.KelmarSwitch = true;
    // Shows one screen with a menu trigger and returns how often the classifier was handed it. The
    // list is cleared on each call, so the result is for that screen alone. The trigger is used up
    // whether or not the banner has been seen.
    const auto menuTrigger = [this](const std::vector<std::string>& screen) {
        HostScreen(screen);
        handOffs.clear();
        CurrScreenRefresh.TermMode = 1;
        DataArrival.MenuTriggerReceived = true;
        Form.IdleStep();
        EXPECT_FALSE(DataArrival.MenuTriggerReceived);
        return HandedOff("TGUIform.KelmarHandleNavTriggerRcvd");
    };
    EXPECT_EQ(menuTrigger({"Sign on"}), 0);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1) << "nothing more happens before the banner";
    // The banner is written with blanks between its letters. Its own screen is already classified,
    // so it is noticed before the trigger is handled.
    EXPECT_EQ(menuTrigger({"   W e l c o m e   t o   K e l m a r"}), 1);
    EXPECT_EQ(menuTrigger({"Sign on"}), 1) << "seen once is enough";
}

TEST_F(IdleStepLateTest, ThreeMenuTriggersBetweenTwoPassesGiveOneNavigationHandOff)
{
    // From here on the text "MENU>" in the received data raises the trigger, so the deliveries
    // below go through the real recognition and set no flag by hand.
    ConfigureTrigger(tkMenuScreenEnd, 1, "MENU>");
    CurrScreenRefresh.TermMode = 3;
    // The main window is up, as it is from the session's start: the menu hand-off only brings it back.
    Form.show();
    // The three deliveries come without a pass between them, so their triggers fall together into
    // one flag.
    Deliver("\x1b[2J1. Orders MENU>");
    Deliver("\x1b[2;1H2. Stock MENU>");
    Deliver("\x1b[3;1H3. Exit MENU>");
    clock.Advance(50);
    Form.IdleStep();
    EXPECT_EQ(HandedOff("TGUIform.NavTriggerReceived"), 1);
    clock.Advance(500);  // the menu-end delay
    Form.IdleStep();
    // The second pass has nothing left to do. It would add to the counts below if the pending flag
    // had not been cleared.
    Form.IdleStep();
    EXPECT_EQ(HandedOff("TGUIform.HandleNavScreenReady"), 1);
    EXPECT_EQ(CountLogged("NavigationScreenReady_pending:= False"), 1);
}

// ---- I-49: the screen hand-offs ------------------------------------------------------------------------

TEST_F(IdleStepLateTest, TheNavigationHandOffComesBeforeTheDataEntryHandOff)
{
    // Raised before the navigation flag, so the order found below comes from the step and not from
    // the order of setting.
    Pending.DataEntryScreenReady_Pending = true;
    Pending.NavigationScreenReady_pending = true;
    CurrScreenRefresh.TermMode = 3;
    Form.IdleStep();
    const std::vector<std::string> expected = {"TGUIform.HandleNavScreenReady",
                                               "TGUIform.HandleDataEntryScreenReady"};
    // A pass may record other receivers too. Keeping just these two and comparing the list checks
    // their order and that each came once.
    std::vector<std::string> screens;
    for (const std::string& h : handOffs)
        if (h == expected[0] || h == expected[1]) screens.push_back(h);
    EXPECT_EQ(screens, expected);
    EXPECT_FALSE(Pending.DataEntryScreenReady_Pending || Pending.NavigationScreenReady_pending);
}

TEST_F(IdleStepLateTest, ADataEntryScreenWaitsForTheQuietTimeAndTheInitialisation)
{
    struct TCase
    {
        const char* Name;
        bool UpdatesPaused;
        bool BlockMode;
        bool InitThreadDone;
        bool HandedOff;
    };
    // Block mode lets a screen through while the host is still sending, but nothing lets it
    // through while the initialisation runs.
    const TCase cases[] = {
        {"host still sending", true, false, true, false},
        {"block mode", true, true, true, true},
        {"quiet", false, false, true, true},
        {"initialisation running", false, false, false, false},
        {"initialisation running, block mode", true, true, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        handOffs.clear();
        Families.BlockMode = c.BlockMode;
        SessionTimers.UpdatesPaused = c.UpdatesPaused;
        IdleMachine.InitThreadDone = c.InitThreadDone;
        // Mode and flag are set anew each time, because a hand-off in the case before uses up the
        // flag.
        CurrScreenRefresh.TermMode = 3;
        Pending.DataEntryScreenReady_Pending = true;
        Form.IdleStep();
        EXPECT_EQ(HandedOff("TGUIform.HandleDataEntryScreenReady"), c.HandedOff ? 1 : 0);
        EXPECT_EQ(Pending.DataEntryScreenReady_Pending, !c.HandedOff) << "a held screen keeps its flag";
    }
    // Once the initialisation is done the held screen goes.
    handOffs.clear();
    // The flag is not raised again: the one held by the last case must still be there and bring
    // the screen through.
    SessionTimers.UpdatesPaused = false;
    IdleMachine.InitThreadDone = true;
    Form.IdleStep();
    EXPECT_EQ(HandedOff("TGUIform.HandleDataEntryScreenReady"), 1);
}

TEST_F(IdleStepLateTest, InHTMLDataEntryModeTheScreenBecomesAPage)
{
    // The page takes the place of the usual data-entry hand-off; the two never both run for this
    // screen.
    Families.HTMLDataEntryMode = true;
    CurrScreenRefresh.TermMode = 3;
    Pending.DataEntryScreenReady_Pending = true;
    Form.IdleStep();
    EXPECT_EQ(HandedOff("MakeHTMLDataEntry"), 1);
    EXPECT_EQ(HandedOff("TGUIform.HandleDataEntryScreenReady"), 0);
}

// ---- I-50: the data-entry display after an announced update --------------------------------------------

TEST_F(IdleStepLateTest, AnAnnouncedUpdateOnlyRefreshesADataEntryScreen)
{
    struct TCase
    {
        int TermMode;
        bool Refreshed;
    };
    // Only mode 3 refreshes the display. In the other modes the update is dropped with a log line
    // and its flag cleared, so it does not come back when the mode changes.
    for (const TCase& c : {TCase{1, false}, TCase{2, false}, TCase{3, true}, TCase{10, false}}) {
        SCOPED_TRACE(c.TermMode);
        handOffs.clear();
        const int droppedBefore =
            CountLogged("UpdateDataEntryDisplay_pending exited1,TermMode<>DataEntryUpdating");
        CurrScreenRefresh.TermMode = c.TermMode;
        Pending.UpdateDataEntryDisplay_pending = true;
        Form.IdleStep();
        EXPECT_FALSE(Pending.UpdateDataEntryDisplay_pending);
        EXPECT_EQ(HandedOff("TDataEntryForm.UpdateDisplay"), c.Refreshed ? 1 : 0);
        EXPECT_EQ(CountLogged("UpdateDataEntryDisplay_pending exited1,TermMode<>DataEntryUpdating"),
                  droppedBefore + (c.Refreshed ? 0 : 1));
    }
}

TEST_F(IdleStepLateTest, AnAnnouncedUpdateWaitsForTheQuietTimeExceptOnAJovikPasswordPrompt)
{
    CurrScreenRefresh.TermMode = 3;
    // Stands for a host that is still sending, which holds the update back.
    SessionTimers.UpdatesPaused = true;
    Pending.UpdateDataEntryDisplay_pending = true;
    Form.IdleStep();
    EXPECT_TRUE(Pending.UpdateDataEntryDisplay_pending);

    Families.Jovikapp = true;
    Form.IdleStep();
    EXPECT_TRUE(Pending.UpdateDataEntryDisplay_pending) << "no cursor move announced";
    // The family alone is not enough. A cursor move must be announced and the cursor's row must
    // hold the password prompt, here row 5, before the update goes through without waiting.
    CurrScreenRefresh.NewCursorPos_pending = true;
    Screen.CursorRow = 5;
    Screen.CursorCol = 10;
    SetScreenRow(5, "Enter PASSWORD:");
    Form.IdleStep();
    EXPECT_FALSE(Pending.UpdateDataEntryDisplay_pending);
    EXPECT_EQ(HandedOff("TDataEntryForm.UpdateDisplay"), 1);
}

// The refresh hands the screen to the form's build pass, which alone finds the fields: an announced update
// that changed nothing on the screen runs no finder.
TEST_F(IdleStepLateTest, AnAnnouncedUpdateOfAnUnchangedScreenRunsNoFieldFinder)
{
    TrigSettings.inputFieldColor = 0x70;  // the colour finder logs each run
    SetScreenText({"  ORDERS", "", "Customer: ______"});
    // Keeps the pass from reading the terminal, which would replace the screen text set above.
    Screen.NeedToUpdateCurrScreen = false;
    CurrScreenRefresh.TermMode = 3;
    // Two updates of the same screen: both reach the display, but the finder's log line appears
    // once in total, so the second pass reuses what the first one found.
    for (int pass = 1; pass <= 2; ++pass) {
        Pending.UpdateDataEntryDisplay_pending = true;
        Form.IdleStep();
        EXPECT_FALSE(Pending.UpdateDataEntryDisplay_pending);
    }
    EXPECT_EQ(HandedOff("TDataEntryForm.UpdateDisplay"), 2);
    EXPECT_EQ(CountLogged("FindAttribRegions"), 1);
}

TEST_F(IdleStepLateTest, APlavoRecordLookupIsTakenFromTheScreen)
{
    Families.PlavoSwitch = true;
    SetFramedScreen({
        "",
        "",
        "",
        "[======]",
        "!  A   !",
        "!  B   !",
        "!  C   !",
        "!  D   !",
        "!  E   !",
        "!  F   !",
        "{======}",
    });
    // Marks a single cell, the letter C on row 7 in column 4, inside the box.
    SetAttribs(7, 4, 1, 23);
    CurrScreenRefresh.TermMode = 3;
    Pending.UpdateDataEntryDisplay_pending = true;
    // The refresh in the step would take the (empty) terminal: the screen is the model's.
    Screen.NeedToUpdateCurrScreen = false;
    Form.IdleStep();
    EXPECT_TRUE(Logged("Plavo.Record.Lookup"));
    EXPECT_TRUE(LookupModel.LookupRectKnown);
    EXPECT_TRUE(LookupModel.LKPUpDownBtnsWanted);
    // The box edges are on rows 4 and 11, so the entries run from row 5 to row 10, and the width
    // of 8 includes both side edges.
    EXPECT_EQ(LookupModel.LKPtRow, 4);
    EXPECT_EQ(LookupModel.LKPbRow, 11);
    EXPECT_EQ(LookupModel.LKPWidth, 8);
    EXPECT_EQ(LookupModel.LKPFirstRow, 5);
    EXPECT_EQ(LookupModel.LKPLastRow, 10);
    EXPECT_EQ(HandedOff("TGUIform.HandleLookup"), 1) << "step I-53 of the same pass reads the lookup";
}

// ---- I-35: the Trimbel temporary terminal mode ----------------------------------------------------------

TEST_F(IdleStepLateTest, TheTemporaryTerminalModeEndsWhenItsRowIsBack)
{
    struct TCase
    {
        const char* Name;
        int Row;
        const char* Screen;  // drawn on that row (when within the screen)
        bool Ends;
        const char* Log;
    };
    // On rows 2 and 23 the mode ends whatever the row shows. On row 10 it ends only when the
    // expected text is there. The line end in the third log text keeps it from matching the "T2"
    // entries.
    const TCase cases[] = {
        {"row 2", 2, "", true, "TKTempTermModeEndPending:=T2"},
        {"row 23", 23, "", true, "TKTempTermModeEndPending:=T2"},
        {"row back", 10, "Order number:", true, "TKTempTermModeEndPending:=T\r\n"},
        {"row not back yet", 10, "Printing...", false, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Makes just enough blank rows for the wanted row to be the last one, and at most 24.
        std::vector<std::string> screen(static_cast<std::size_t>(std::min(c.Row, 24)));
        screen.back() = c.Screen;
        HostScreen(screen);
        handOffs.clear();
        // Starts as false and must be true after the mode has ended, so it can be compared with
        // Ends directly.
        RawTerminal.UseTermModePanel = false;
        LatePending.TKTempTermMode = true;
        LatePending.TKTempTermModeReturnRow = c.Row;
        LatePending.TKTempTermModeReturnStr = "Order number:";
        // Counted before the pass, since the entries of earlier cases remain in the log.
        const int endedBefore = CountLogged("TKTempTermModeEndPending:=F");
        const int logBefore = c.Log ? CountLogged(c.Log) : 0;
        Form.IdleStep();
        EXPECT_EQ(HandedOff("TGUIform.RawTermEnd"), c.Ends ? 1 : 0);
        EXPECT_EQ(CountLogged("TKTempTermModeEndPending:=F"), endedBefore + (c.Ends ? 1 : 0));
        if (c.Log) {
            EXPECT_EQ(CountLogged(c.Log), logBefore + 1);
        }
        EXPECT_EQ(RawTerminal.UseTermModePanel, c.Ends);
        // False in each case: where the mode ends, the flag is raised and used up within the same
        // pass.
        EXPECT_FALSE(LatePending.TKTempTermModeEndPending);
    }
}

// ---- I-46, I-44: Marquen message prompts in the continue form -------------------------------------------

TEST_F(IdleStepLateTest, AMarquenMessageBoxIsFoundWithItsGeometry)
{
    // The prompt is part of the bottom edge, so its row, 5, is also the last row of the box. The
    // top edge is then found above it.
    SetFramedScreen({
        "",
        "   [============================]",
        "   ! Record is locked           !",
        "   ! by another user            !",
        "   {=== Press  Enter  =========}",
    });
    const TMarquenMsgBox box = FindMarquenMsgBox(24);
    ASSERT_TRUE(box.Found);
    EXPECT_EQ(box.PromptRow, 5);
    EXPECT_EQ(box.TopRow, 2);
    EXPECT_EQ(box.LeftCol, 4);
    EXPECT_EQ(box.RightCol, 33);
    // Each inner row is kept at full width with its blanks and ends in a CR.
    EXPECT_EQ(box.Message, " Record is locked           \r by another user            \r");

    const TDEFormPlacement de{.Left = 100,
                              .Top = 50,
                              .CaptionHeight = 22,
                              .PanelLeft = 8,
                              .PanelTop = 30,
                              .ScreenLeftOffset = 14,
                              .ScreenTopOffset = 4,
                              .RowHeight = 21,
                              .CharWidth = 9};
    const TPixelRect r = MarquenMsgBoxRect(box, de, 60);
    // Rows 2 to 5 are 4 rows of 21 pixels plus 20, which makes 104. Columns 4 to 33 are 30
    // characters of 9 pixels plus 40, which makes 310.
    EXPECT_EQ(r.Height, 4 * 21 + 20);
    EXPECT_EQ(r.Width, 30 * 9 + 40);
    EXPECT_EQ(r.Top, 50 + 22 + 30 + 4 + 21 * 1);
    // The form is 40 pixels wider than the box, so it starts 20 further left and overlaps it
    // evenly on both sides: 100 + 8 - 20 + 14 + 27 = 129.
    EXPECT_EQ(r.Left, 100 + 8 - 20 + 14 + 9 * 3);
    // The box needs only 104 pixels, so the form's own height of 200 wins.
    EXPECT_EQ(MarquenMsgBoxRect(box, de, 200).Height, 200) << "never smaller than the form";

    // Only the first row with the prompt is tried: without its top edge there is no box.
    SetFramedScreen({
        "",
        "   ! no top edge !",
        "   {=== Press  Enter  ===}",
    });
    EXPECT_FALSE(FindMarquenMsgBox(24).Found);
    // Rows past DELastRow are not searched.
    SetFramedScreen({
        "",
        "   [=====================]",
        "   ! text                !",
        "   {=== Press  Enter  ==}",
    });
    // The prompt is on row 4, so a last row of 4 just includes it and a last row of 3 does not.
    EXPECT_TRUE(FindMarquenMsgBox(4).Found);
    EXPECT_FALSE(FindMarquenMsgBox(3).Found);
}

TEST_F(IdleStepLateTest, TheContinueFormIsCentredAtTheBottomOfAWindow)
{
    // The window is 801 wide and 600 high. Half of 801 - 300 is 250.5, which is cut to 250, and
    // the form ends 10 pixels above the window's bottom edge.
    const TPixelRect at = ContinueFormAtBottomOf({100, 50, 801, 600}, 300, 40);
    EXPECT_EQ(at.Left, 100 + 250);
    EXPECT_EQ(at.Top, 50 + 600 - 40 - 10);
}

TEST_F(IdleStepLateTest, AMarquenPromptIsWatchedUntilItLeavesTheScreen)
{
    struct TCase
    {
        const char* Name;
        std::vector<std::string> Screen;
        bool Row24Flag;  // MQmsg24Pending, else MQmsg23Pending
        const char* WatchedText;
        int WatchedRow;
    };
    std::vector<std::string> enter(24), anyKey(23), question(23);
    enter[23] = "     Press  Enter  To Continue";
    anyKey[22] = "   Press any key to continue   ";
    question[22] = "   Delete this order? (Y/N)   ";
    // The flag for row 24 also covers the any-key prompt on row 23, so the watched row comes from
    // where the text was found. The watched text is a part of the row without its outer blanks,
    // and the two continue prompts are cut after "cont".
    const TCase cases[] = {
        {"Enter on row 24", enter, true, "Press  Enter  To Cont", 24},
        {"any key on row 23", anyKey, true, "Press any key to cont", 23},
        {"question on row 23", question, false, "Delete this order? (Y/N)", 23},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        HostScreen(c.Screen);
        // Emptied so that the text and row checked below come from this case's pass.
        LatePending.ContinueWatchedText.clear();
        LatePending.ContinueWatchedRow = 0;
        (c.Row24Flag ? LatePending.MQmsg24Pending : LatePending.MQmsg23Pending) = true;
        Form.IdleStep();
        EXPECT_FALSE(LatePending.MQmsg24Pending || LatePending.MQmsg23Pending);
        EXPECT_EQ(LatePending.ContinueWatchedText, c.WatchedText);
        EXPECT_EQ(LatePending.ContinueWatchedRow, c.WatchedRow);

        // The form stays while its text is on the screen and closes when it has left.
        LatePending.ContinueFormShowing = true;
        Form.IdleStep();
        EXPECT_TRUE(LatePending.ContinueFormShowing);
        HostScreen({"Next screen"});
        Form.IdleStep();
        EXPECT_FALSE(LatePending.ContinueFormShowing);
    }
    // The two cases with the row 24 flag do not write this entry, so it comes from the question
    // alone.
    EXPECT_EQ(CountLogged("MQmsg23_Found"), 1);
}

TEST_F(IdleStepLateTest, ADeleteQuestionIsNoMarquenPrompt)
{
    std::vector<std::string> screen(23);
    // Has the (Y/N) of a question on the right row, but this wording is left out. The flag is
    // raised as for a real prompt, and still nothing is logged or watched.
    screen[22] = "Del ? (Y/N)";
    HostScreen(screen);
    LatePending.ContinueWatchedRow = 0;
    LatePending.MQmsg23Pending = true;
    Form.IdleStep();
    EXPECT_FALSE(Logged("MQmsg23_Found"));
    EXPECT_EQ(LatePending.ContinueWatchedRow, 0);
}

// ---- I-42: date and time texts -----------------------------------------------------------------------

TEST_F(IdleStepLateTest, TheDateFollowsTheProgramsShortDateFormat)
{
    EXPECT_EQ(ShortDateText("dd/mm/yyyy", 2024, 3, 7), "07/03/2024");
    // Single letters give no leading zeros, and yy gives the last two digits of the year.
    EXPECT_EQ(ShortDateText("m/d/yy", 2024, 3, 7), "3/7/24");
    // An empty format falls back to the system's own. That depends on the machine, so the expected
    // text is taken from Qt and not written out.
    EXPECT_EQ(ShortDateText("", 2024, 3, 7),
              QLocale::system().toString(QDate(2024, 3, 7), QLocale::ShortFormat).toStdString());
    EXPECT_EQ(ShortTimeText(14, 5, 9),
              QLocale::system().toString(QTime(14, 5, 9), QLocale::ShortFormat).toStdString());
}

// ---- I-54: the end of the pass ------------------------------------------------------------------------

TEST_F(IdleStepLateTest, APassEndsAtI54WhileTheApplicationIsNotActive)
{
    // Makes the machine log the name of each step it reaches, which is how the end of a pass can
    // be seen.
    WriteConfig("[Connection]\nidleLoopLogging=True\n");
    pf::Application().SetActiveForTests(0);
    LatePending.FirstImageToFront = true;
    Form.IdleStep();
    EXPECT_TRUE(Logged("I-54\r\n"));
    // These two checks must come before the active pass, because the log is not emptied and would
    // then hold both names.
    EXPECT_FALSE(Logged("I-55\r\n"));
    EXPECT_FALSE(Logged("I-57\r\n"));

    pf::Application().SetActiveForTests(1);
    Form.IdleStep();
    EXPECT_TRUE(Logged("I-55\r\n"));
    EXPECT_TRUE(Logged("I-57\r\n"));
    // The request outlives a complete pass and stays up until there is a window it can apply to.
    EXPECT_TRUE(LatePending.FirstImageToFront) << "no image window is visible to come to the front";
}

}  // namespace
