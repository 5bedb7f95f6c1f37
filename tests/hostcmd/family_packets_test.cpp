// The family packets on the receive road: the family's configuration sets up the packet table, the host's
// bytes arrive on a fake port and go through the matcher, and the test reads what the handlers raised,
// what the idle steps then did and what the host received.
#include "session/receive_fixture.h"

#include "hostcmd/family_packets.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/packet_handlers.h"
#include "hostcmd/packet_marks.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "screen/pause_updates_timer.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/records/families.h"
#include "services/records/packet_table.h"
#include "session/raw_terminal.h"
#include "support/dialog_recorder.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Tests what a recognised byte pattern sets off for several host families. Configure writes the
// ini text, opens it, and lets the form read the family before it sets up the packets that depend
// on it. Host sends bytes the long way, through the fake port and an idle step, while Match puts
// them into the matcher one at a time. The handlers then raise flags in shared records, and some
// of these lead to a reply or a question in an idle step. Those records outlive a case, so the
// loops over families reset them before each Configure.
const std::string ESC = "\x1b";

class FamilyPacketsTest : public ReceiveFixture
{
protected:
    void SetUp() override
    {
        ReceiveFixture::SetUp();
        // Popup detection is cleared on both sides of a test, so that none inherits a pending
        // popup or leaves one behind.
        ResetPopupDetectionForTests();
    }
    void TearDown() override
    {
        ResetPopupDetectionForTests();
        ReceiveFixture::TearDown();
    }
    // The family's configuration, read as the session reads it, and the packet table it sets up.
    void Configure(const std::string& ini, bool reload = false)
    {
        WriteConfig(ini);
        OpenConfigFiles();
        Form.SetUpAppType();
        // This has to come before SetUpEmulator, so that the packets are set up from the switches
        // just read. Only callers whose settings need the extra read ask for it.
        if (reload) ReadApplicationSwitches();
        Form.SetUpEmulator();
    }
    // Host bytes: the terminal draws them, and the idle step's feed takes them through the matcher once
    // the host has paused.
    void Host(const std::string& bytes)
    {
        Deliver(bytes);
        // One more than the reaction delay counts as a pause of the host; without this step the
        // idle step would not yet feed the bytes to the matcher.
        clock.Advance(SessionTimers.CurrReactionDelay + 1);
        Form.IdleStep();
    }
    // Straight into the matcher, as the feed hands them over.
    void Match(const std::string& bytes)
    {
        for (char c : bytes) {
            // The cast keeps bytes above 0x7f positive. Where char is signed, the corner 0xd9
            // would otherwise arrive as -39 instead of 217.
            Packets.StuffChar = static_cast<unsigned char>(c);
            Form.CheckPackets();
        }
    }
};

TEST_F(FamilyPacketsTest, MenuAsLookupEndings)
{
    struct TCase
    {
        const char* Name;
        std::string Text;  // between the corner and the cursor move to row 24, column 79
        bool DataEntry;
    };
    // A text is data entry when it is empty, ends with the corner, or ends with a cursor move
    // whose row and column have one or two digits. The longest such move, ESC[12;40H, has 8
    // characters. ESC[105;12H has 9, so its ESC falls outside the last eight and the text stays a
    // menu.
    const std::vector<TCase> cases = {
        {"empty", "", true},
        {"cursor to row 5, column 12", "Customer" + ESC + "[5;12H", true},
        {"two-digit row and column", "x" + ESC + "[12;40H", true},
        {"one-digit row, two-digit column", "x" + ESC + "[9;40H", true},
        {"two-digit row, one-digit column", "x" + ESC + "[12;4H", true},
        {"row 105 does not fit the last eight", "Customer" + ESC + "[105;12H", false},
        {"ends with the corner", "box\xd9", true},
        {"plain menu text", "1. Orders  2. Stock", false},
        {"second(s) before Pausing is classified", "second(s) Pausing" + ESC + "[5;12H", true},
    };
    // Each text is judged twice, first by the function alone and then through the matcher, where
    // the answer must also change the screen mode.
    for (const TCase& c : cases) {
        EXPECT_EQ(MenuAsLookupIsDataEntry(c.Text), c.DataEntry) << c.Name;

        ResetPacketsForTests();
        DefinePacket(6, "\xd9", ESC + "[24;79H", 100, true, false, false, true);
        CurrScreenRefresh.TermMode = 1;
        Pending.DataEntryScreenReady_Pending = false;
        Match("\xd9" + c.Text + ESC + "[24;79H");
        // The captured text leaves out the start corner and the closing cursor move. A second
        // corner inside it, as in the "box" case, is kept as text and does not start the packet
        // again.
        EXPECT_EQ(Packets.PacketText, c.Text) << c.Name;
        EXPECT_EQ(CurrScreenRefresh.TermMode, c.DataEntry ? 3 : 1) << c.Name;
        // The old mode is stored only when the mode changes. For a menu text the expected value is
        // the variable itself, so the check passes whatever it holds.
        EXPECT_EQ(DataArrival.PrevTermMode, c.DataEntry ? 1 : DataArrival.PrevTermMode) << c.Name;
        EXPECT_EQ(Pending.DataEntryScreenReady_Pending, c.DataEntry) << c.Name;
    }
}

TEST_F(FamilyPacketsTest, MenuAsLookupIsLeftAloneWhilePausingOrInALookup)
{
    DefinePacket(13, "\xd9", ESC + "[25;79H", 100, true, false, false, true);
    CurrScreenRefresh.TermMode = 1;
    // The cursor move at the end would make this data entry, but "Pausing" followed by "second(s)"
    // leaves the mode at 1. In the reverse order, as in the table above, the text is classified.
    Match("\xd9Pausing 5 second(s)" + ESC + "[5;12H" + ESC + "[25;79H");
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);

    LookupModel.LookupInProgress = true;
    // A known value is put in first, to show that during a lookup the handler leaves even the
    // captured text alone and not only the mode.
    Packets.PacketText = "before";
    Match("\xd9" + ESC + "[25;79H");
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);
    EXPECT_EQ(Packets.PacketText, "before");
}

TEST_F(FamilyPacketsTest, RepliesTheFamiliesHostsExpect)
{
    struct TCase
    {
        const char* Name;
        std::string Ini;
        bool Reload;
        std::string Stream;
        std::string Sent;
    };
    // With 220 characters between "Exit Classic" and the dollar prompt the packet is given up, so
    // nothing is sent. The last case repeats the Pelk stream without the switch, which shows that
    // the reply depends on the family and not on the text alone.
    const std::vector<TCase> cases = {
        {"Trimbel exit prompt", "[Application]\nType=Trimbel\n", false, "Exit Classic Menu\r\n$ ", "exit\r"},
        {"Trimbel prompt too long", "[Application]\nType=Trimbel\n", false,
         "Exit Classic " + std::string(220, 'x') + "$ ", ""},
        {"Pelk continue prompt", "[Application]\nPelkapp=True\n", true,
         ESC + "[1;1H" + ESC + "[2J" + ESC + "[H" + ESC + "[25;1HPress space bar to continue", "\r"},
        {"Pelk prompt without the family", "[Application]\n", true,
         ESC + "[1;1H" + ESC + "[2J" + ESC + "[H" + ESC + "[25;1HPress space bar to continue", ""},
    };
    for (const TCase& c : cases) {
        ResetFamiliesForTests();
        ResetPacketsForTests();
        Configure(c.Ini, c.Reload);
        // The fixture keeps everything sent so far, so only what follows this mark belongs to the
        // case.
        const std::size_t before = Sent().size();
        Host(c.Stream);
        EXPECT_EQ(Sent().substr(before), c.Sent) << c.Name;
    }
}

TEST_F(FamilyPacketsTest, HanvorAndMirlowQuestions)
{
    struct TCase
    {
        const char* Name;
        std::string Ini;
        std::string Prompt;
        int Answer;
        std::string Question;
        std::string Sent;
    };
    const std::string mirlow = ESC + "[16;29HRELEASE THIS TERMINAL? (Y/N) ";
    const std::string hanvor = "Do you really wish to exit? (Y/N):";
    // The answers differ in form: Mirlow gets a capital letter and a carriage return, Hanvor a
    // bare small letter. The box asks in its own words and does not repeat the host's prompt.
    const std::vector<TCase> cases = {
        {"Mirlow yes", "[Application]\nMirlowapp=True\n", mirlow, pf::mrYes, "Release this terminal?", "Y\r"},
        {"Mirlow no", "[Application]\nMirlowapp=True\n", mirlow, pf::mrNo, "Release this terminal?", "N\r"},
        {"Hanvor yes", "[Application]\nHanvor=True\n", hanvor, pf::mrYes, "Do you really wish to disconnect?", "y"},
        {"Hanvor no", "[Application]\nHanvor=True\n", hanvor, pf::mrNo, "Do you really wish to disconnect?", "n"},
    };
    for (const TCase& c : cases) {
        ResetFamiliesForTests();
        ResetPacketsForTests();
        Configure(c.Ini);
        DialogRecorder dialogs;
        // The answer has to be queued before Host runs, because the idle step inside it may
        // already ask the question.
        dialogs.QueueAnswer(c.Answer);
        const std::size_t before = Sent().size();
        Host(c.Prompt);
        Form.IdleStep();
        ASSERT_EQ(dialogs.Count(), 1) << c.Name;
        EXPECT_EQ(dialogs.Last().text.toStdString(), c.Question) << c.Name;
        EXPECT_EQ(Sent().substr(before), c.Sent) << c.Name;
        // Asked once.
        Form.IdleStep();
        EXPECT_EQ(dialogs.Count(), 1) << c.Name;
    }
}

TEST_F(FamilyPacketsTest, UnibolScreenMarksClassifyTheScreenAtItsEnd)
{
    Configure("[Application]\nType=Unibol\n");
    ASSERT_NE(SessionTimers.UnibolScrEndDelayTimer, nullptr);

    // A menu mark, then the screen's end.
    Host(ESC + "[?w1menu%");
    EXPECT_TRUE(FinderSettings.UnibolMode);
    // The digit behind the w is not the kind itself: w1 gives kind 1, a menu, and w0 further down
    // gives kind 2, data entry.
    EXPECT_EQ(LatePending.UnibolScreenKind, 1);
    // The mode starts at 3 so that the change to 1 can be seen and 3 can be found again as the
    // previous mode.
    CurrScreenRefresh.TermMode = 3;
    Pending.UnibolScreenEndPending = true;  // what the screen-end delay raises
    Form.IdleStep();
    // I-41 marks a menu; the menu classification of the same pass takes it over.
    EXPECT_TRUE(Logged("RTNTR:=F1"));
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);
    EXPECT_EQ(DataArrival.PrevTermMode, 3);

    // A data-entry mark carries the host's field list, its start and end included.
    const std::string mark = ESC + "[?w0;2;10;5;0;3;10;8;1%";
    Host(mark);
    EXPECT_EQ(LatePending.UnibolScreenKind, 2);
    EXPECT_EQ(FinderSettings.UnibolFieldList, mark);
    EXPECT_TRUE(FinderSettings.UnibolFieldListChanged);
    Pending.UnibolScreenEndPending = true;
    // The menu line is already in the log from the first half of the test, so only a count can
    // show that this screen end adds none.
    const int menuMarks = CountLogged("RTNTR:=F1");
    const int deTriggers = CountLogged("DETriggerReceived");
    Form.IdleStep();
    EXPECT_EQ(CountLogged("RTNTR:=F1"), menuMarks);
    EXPECT_EQ(CountLogged("DETriggerReceived"), deTriggers + 1);
    EXPECT_FALSE(Logged("Bad_UnibolScreenKind"));

    // The mode packets.
    Host(ESC + "(;\x08\x06" + ESC + ");");
    EXPECT_FALSE(FinderSettings.UnibolMode);
    // The mode was on before the packet that switches it off, so only this order proves that the
    // second packet switches it on.
    Host(ESC + "(:\x08\x08" + ESC + "):");
    EXPECT_TRUE(FinderSettings.UnibolMode);
}

TEST_F(FamilyPacketsTest, OnePacketForSeveralFamilies)
{
    // Defined with Corvane's strings, acted on for every switch that is on.
    Configure("[Application]\nKelmar=True\n[Connection]\nCorvane=True\n");
    // The pause is set beforehand so that its removal can be seen. One match then serves both
    // switches: it lifts the pause and raises the popup menu, and no disconnect question comes
    // with it.
    DataArrival.pauseScreen = true;
    Match("SELECT item:");
    EXPECT_FALSE(DataArrival.pauseScreen);
    EXPECT_TRUE(PopupDetection.CVpopupMenuPending);
    EXPECT_FALSE(Pending.DisconnectAsk);
}

TEST_F(FamilyPacketsTest, Pevra2AndHalbekBothActOnPacket31)
{
    // The intro form reads [Connection] Halbek before the session's set-up.
    Families.HalbekSwitch = true;
    Configure("[Application]\nPevra2=True\n[Connection]\nHalbek=True\n");
    // Packet 30 is switched on by hand, since its going off is part of what the match must show.
    MyPacket(30).pEnabled = true;
    ASSERT_TRUE(MyPacket(31).pEnabled);
    Match("\r\n!");
    // A single match switches both packets off and also raises the abort, so the handling for one
    // family does not keep the other from its turn.
    EXPECT_FALSE(MyPacket(30).pEnabled);
    EXPECT_FALSE(MyPacket(31).pEnabled);
    EXPECT_TRUE(LatePending.HalbekAbortPending);
}

TEST_F(FamilyPacketsTest, Pevra2LookupStart)
{
    Configure("[Application]\nPevra2=True\n");
    MyPacket(30).pEnabled = true;
    MyPacket(31).pEnabled = true;
    Match(ESC + "[25;79H");
    // Both packets go off as the lookup begins, so neither can fire again while it is open. The
    // lookup's end timer starts at the same moment with an interval of 500.
    EXPECT_FALSE(MyPacket(30).pEnabled);
    EXPECT_FALSE(MyPacket(31).pEnabled);
    EXPECT_TRUE(LookupModel.LookupInProgress);
    EXPECT_TRUE(LookupEndTimer().Enabled());
    EXPECT_EQ(LookupEndTimer().Interval(), 500);
}

TEST_F(FamilyPacketsTest, TrimbelMenuMarkRaisesTheMenuSearch)
{
    Configure("[Application]\nType=Trimbel\n");
    std::vector<std::string> handOffs;
    // The callback notes every receiver the idle step hands work to. It holds a reference to a
    // local vector, so it is taken away again before the test ends.
    IdleMachine.OnHandOff = [&handOffs](const std::string& receiver) { handOffs.push_back(receiver); };
    Host(ESC + "[=6;7C");
    // The feed ran in this pass; the menu search of I-53 follows once the host is quiet.
    EXPECT_TRUE(LatePending.TrimbelMenuPending || Logged("TrimbelMenuPending:=False"));
    Form.IdleStep();
    IdleMachine.OnHandOff = nullptr;
    EXPECT_FALSE(LatePending.TrimbelMenuPending);
    EXPECT_NE(std::find(handOffs.begin(), handOffs.end(), "TDataEntryForm.FindTrimbelMenu"), handOffs.end());
}

TEST_F(FamilyPacketsTest, FlagsTheHandlersRaise)
{
    struct TCase
    {
        const char* Name;
        std::string Ini;
        std::string Stream;
        // A function and not a value, because the flag must be read after the stream has been
        // matched and not when the table is built.
        std::function<bool()> Raised;
    };
    // Each stream is just the trigger of its packet. The Marlisk case also checks the cut: from
    // "|UWTOOLBAR,x.ini|" the leading bar, the UW and the closing bar are dropped, which leaves
    // "TOOLBAR,x.ini".
    const std::vector<TCase> cases = {
        {"log-in prompt", "[Application]\n", "login:", [] { return Pending.GetUserIDPending; }},
        {"Unibol burst end", "[Application]\nType=Unibol\n", ESC + ESC + ESC + ESC + ESC + "[c",
         [] { return SessionTimers.UDTresponse->Enabled(); }},
        {"Quesk browse", "[Application]\nQuesk=True\n", "^^^", [] { return Pending.QueskBrowseCheck; }},
        {"Wynd data entry after the menu trigger", "[Application]\nWynd=True\n", "tnwtnw",
         [] { return CurrScreenRefresh.AssumeDEAfterMenuTrigGone; }},
        {"generic browse lookup", "[Application]\nGenericBrowseLookupStr=Pick #\n", "Pick #",
         [] { return Pending.genericBrowseLookupPending; }},
        {"Marlisk message", "[Application]\nMarlisk=True\n", "\n|UWTOOLBAR,x.ini|",
         [] { return HostMessages.MarliskMsgPending && HostMessages.MarliskMsg == "TOOLBAR,x.ini"; }},
        {"lookup corner", "[Application]\nType=Progress\n", "\xd9", [] { return LatePending.LookupEndPending; }},
    };
    for (const TCase& c : cases) {
        // A flag left over from the case before could satisfy the next check, so families,
        // settings, packets and idle state are reset before Configure builds them anew.
        ResetFamiliesForTests();
        ResetFamilySettingsForTests();
        ResetPacketsForTests();
        ResetIdleMachineForTests();
        Configure(c.Ini, true);
        // Numbers without a start text have no packet defined and stay off.
        for (int n = 1; n <= MaxPackets; ++n)
            if (!MyPacket(n).pStart.empty()) MyPacket(n).pEnabled = true;  // as the screens switch them on
        Match(c.Stream);
        EXPECT_TRUE(c.Raised()) << c.Name;
    }
}

TEST_F(FamilyPacketsTest, TheFeedStopsMatchingOnceTheHostTalksMessages)
{
    // After the "mqinit" marker the bytes are host messages, not terminal text: the exit prompt behind it
    // in the same batch gets no answer.
    Configure("[Application]\nType=Trimbel\n");
    const std::size_t before = Sent().size();
    // The literal is split before "Exit" because E is a hex digit: written in one piece, the
    // escape would run on and take the E into its value.
    Host("\xff\xfemqinit\xfe\xff" "Exit Classic $ ");
    EXPECT_FALSE(HostMessages.MQMsgRawMode);
    EXPECT_EQ(Sent().substr(before), "");
}

TEST_F(FamilyPacketsTest, TrimbelPrinterPrompt)
{
    Configure("[Application]\nType=Trimbel\n[InputFields]\nAttribute=Underline\n");
    ReadFinderSettings();
    // Underline gives the mask 16, the same value that is written into the screen's attribute
    // cells below. With another mask those cells would not count as input fields.
    ASSERT_EQ(FinderSettings.InputFieldAttribMask, 16);
    // Rows 3 to 22 blank before their input fields: the prompt changes nothing.
    for (int c = 1; c <= 80; ++c)
        Screen.CurrScreenXAttribs(5, c) = 16;
    // Row 5 is an input field from column 1 on, so the X is field content and not text before a
    // field. No row then qualifies as the one to return to, and the prompt's packet stays enabled.
    Screen.CurrScreenChars(5, 1) = 'X';
    Match("Select printer");
    EXPECT_FALSE(LatePending.TKTempTermMode);
    EXPECT_EQ(LatePending.TKTempTermModeReturnRow, 0);
    EXPECT_TRUE(MyPacket(23).pEnabled);

    // Row 7 holds text before its first field: it is the screen to come back to.
    const std::string label = "Invoice no. ";
    // Screen columns count from 1, hence i + 1. The label's 12 characters fill columns 1 to 12,
    // and the field starts at column 13.
    for (std::size_t i = 0; i < label.size(); ++i)
        Screen.CurrScreenChars(7, static_cast<int>(i) + 1) = static_cast<unsigned char>(label[i]);
    Screen.CurrScreenXAttribs(7, 13) = 16;
    Screen.CurrScreenChars(7, 13) = '4';
    Match("Select printer");
    EXPECT_TRUE(LatePending.TKTempTermMode);
    EXPECT_EQ(LatePending.TKTempTermModeReturnRow, 7);
    // The row number and its text up to the field, trailing blank included, are kept together to
    // describe the screen to return to.
    EXPECT_EQ(LatePending.TKTempTermModeReturnStr, label);
    EXPECT_TRUE(RawTerminal.UseTermModePanel);

    Match("Printing complete");
    EXPECT_TRUE(LatePending.TKTempTermModeEndPending);
}

TEST_F(FamilyPacketsTest, TheMqinitMarkerSwitchesToMessageModeWithoutARawView)
{
    Configure("[Application]\n");
    ASSERT_TRUE(HostMessages.MQMsgRawMode);
    ASSERT_FALSE(DataArrival.RawTermMode);
    // Both flags are set beforehand so that the marker has something to change: the pending bell
    // is dropped and the wanted caret is shown.
    TermBufferState.SoundBell = true;
    FinderSettings.CaretWanted = true;
    Match("\xff\xfemqinit\xfe\xff");
    EXPECT_FALSE(HostMessages.MQMsgRawMode);
    EXPECT_FALSE(TermBufferState.SoundBell);
    EXPECT_TRUE(FinderSettings.ShowTheCaret);
    EXPECT_TRUE(HostMessages.mqClearScreenPending);
}

TEST_F(FamilyPacketsTest, MarquenPackets)
{
    Configure("[Application]\nType=Marquen\n");
    // The match must double this value for the current delay, 40 to 80, while updates are paused.
    SessionTimers.ReactionDelay = 40;
    Match("Enter Index Search Data\xd9");
    EXPECT_TRUE(FinderSettings.MQIndexSearchFound);
    EXPECT_TRUE(SessionTimers.UpdatesPaused);
    EXPECT_EQ(SessionTimers.CurrReactionDelay, 80);

    // The two marks differ only in the case of "Arrows" and in the blank at the end, yet the first
    // turns the lookup box mode on and the second turns it off.
    Match(ESC + "[41m Arrows " + ESC + "[44m ");
    EXPECT_TRUE(PacketMarks.LookupBoxMode);
    Match(ESC + "[41m ARROWS " + ESC + "[44m");
    EXPECT_FALSE(PacketMarks.LookupBoxMode);

    Match(ESC + "[42m Press " + ESC + "[41m Enter \xd9");
    EXPECT_TRUE(LatePending.MQMsgBoxPending);

    // The continue prompt: the next tick of the warning timer raises the row-24 strip.
    Match("Press F1 To Continue");
    EXPECT_TRUE(SessionTimers.WarningMsgTimer->Enabled());
    // The warning timer runs on the fixture's clock, so moving the clock by its interval makes it
    // tick without a real wait or an idle step.
    clock.Advance(SessionTimers.WarningMsgTimer->Interval());
    EXPECT_TRUE(LatePending.MQmsg24Pending);

    // Frame lines while the lookup closes: raised once, both packets then off.
    MyPacket(19).pEnabled = true;
    MyPacket(21).pEnabled = true;
    Match("\xc4");
    EXPECT_TRUE(FamilyPackets.HorzOrVertLineDuringLKPClosePending);
    EXPECT_FALSE(MyPacket(19).pEnabled);
    EXPECT_FALSE(MyPacket(21).pEnabled);
}

TEST_F(FamilyPacketsTest, TheProgressOkBoxDisablesItsPacket)
{
    Configure("[Application]\nType=Progress\n");
    ASSERT_TRUE(MyPacket(7).pEnabled);
    // The match raises the flag and switches its own packet off, so a redrawn box is not reported
    // again until the packet is enabled once more.
    Match("<OK>");
    EXPECT_TRUE(PacketHandlers.ProgressOkBoxPending);
    EXPECT_FALSE(MyPacket(7).pEnabled);
}

}  // namespace
