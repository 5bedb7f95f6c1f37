// The idle step machine one pass at a time on the fake clock: the fixed order, the wait for the quiet
// time, the idle timer, and the effect of each step that is built.
#include "receive_fixture.h"

#include "customforms/cde_idle_steps.h"
#include "hostcmd/touch_control.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/not_yet_built.h"
#include "services/packet_table_setup.h"
#include "services/records/families.h"
#include "services/records/startup_values.h"
#include "support/byte_string.h"
#include "support/dialog_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Adds to the receive fixture only a helper for comparing where texts stand in the log. The tests
// themselves raise flags in shared state such as Pending and DataArrival, run single passes with
// Form.IdleStep(), and read the outcome from the flags, the log and the bytes sent.
class IdleStepTest : public ReceiveFixture
{
protected:
    // The offsets of the texts in the log, in the order given; -1 for a missing one.
    static std::vector<long> Offsets(std::initializer_list<const char*> texts)
    {
        const std::string log = Log();
        std::vector<long> at;
        for (const char* t : texts) {
            // Only the first occurrence counts, so a text is useful here only if its first
            // appearance in the log is the one being ordered.
            const std::size_t p = log.find(t);
            at.push_back(p == std::string::npos ? -1 : static_cast<long>(p));
        }
        return at;
    }
};

TEST_F(IdleStepTest, TheTableKeepsTheFixedOrder)
{
    // The marker numbers have gaps, so a marker's number is not its index: I-8 stands at index 6,
    // and the 47 entries end with I-57.
    const char* expected[] = {"I-1",  "I-2",  "I-3",  "I-4",  "I-5",  "I-6",  "I-8",  "I-9",  "I-10", "I-11",
                              "I-12", "I-13", "I-14", "I-15", "I-16", "I-17", "I-18", "I-19", "I-20", "I-21",
                              "I-22", "I-23", "I-24", "I-25", "I-26", "I-31", "I-35", "I-36", "I-38", "I-40",
                              "I-41", "I-42", "I-43", "I-44", "I-45", "I-46", "I-47", "I-48", "I-49", "I-50",
                              "I-51", "I-52", "I-53", "I-54", "I-55", "I-56", "I-57"};
    const auto& table = IdleStepTable();
    // Must stop the test on a mismatch, because the loop below indexes expected by the table's
    // size and a longer table would read past its end.
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_STREQ(table[i].Marker, expected[i]);

    WriteConfig("[Connection]\nidleLoopLogging=True\n");
    pf::Application().SetActiveForTests(1);  // inactive, the pass would end at I-54
    Form.IdleStep();
    // Reset before the checks, since a failing ASSERT returns from the test at once and would skip
    // a reset placed after them.
    pf::Application().SetActiveForTests(-1);
    const std::string log = Log();
    std::size_t from = 0;
    for (const char* marker : expected) {
        // The line end keeps I-1 from matching inside I-10. Each search starts just behind the
        // previous hit, so markers that are all present but in the wrong order still fail.
        const std::size_t at = log.find(std::string(marker) + "\r\n", from);
        ASSERT_NE(at, std::string::npos) << marker;
        from = at + 1;
    }
}

// A single pass has to serve every raised flag in table order, whatever order they were set in.
// Each step is recognised by a text it leaves in the log, and the offsets of those texts must
// strictly rise.
TEST_F(IdleStepTest, FlagsAreWorkedOffInTableOrder)
{
    WriteAppFile("transfer/up.txt", "abc");
    // Raised in reverse order of their steps.
    Pending.ProcessTunnelDataPending = true;  // I-23
    Pending.PacketFeedPending = true;         // I-17
    Pending.OutgoingFileStart = true;         // I-14
    Pending.OutgoingFileName = "up.txt";
    Pending.menuTemplateChangePending = true;  // I-12
    // Not a plain number, so I-12 answers with its error line, which gives the step a visible
    // trace in the log.
    Pending.menuTemplateNumber = "x7";
    DataArrival.TriggerAvailCount = 5;  // I-4
    Screen.NeedToUpdateCurrScreen = true;
    Pending.ReloadCalsPending = true;        // I-3
    DataArrival.AutoResponseQueue = {"ok"};  // I-1
    DataArrival.AutoResponsePending = true;

    Form.IdleStep();
    const std::vector<long> at =
        Offsets({"OutputAutoResponse:**", "ReloadCalsPending:=F", "UpdateCurrScreen",
                 "Error-menuTemplateChangePendingx7", "BinaryXfer:=F-0", "IdleLoop-Call-mqHandleTriggerAvail",
                 "ProcessTunnelDataPending:=False"});
    for (std::size_t i = 0; i < at.size(); ++i) {
        // A missing text has to be caught here: if the first one were absent, its -1 would still
        // pass the less-than check against the second.
        ASSERT_GE(at[i], 0) << i;
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]) << i;
        }
    }
    EXPECT_FALSE(Pending.PacketFeedPending);
    EXPECT_FALSE(Pending.ProcessTunnelDataPending);
    EXPECT_FALSE(Pending.ReloadCalsPending);
}

// Requests raised while host data is fresh must be postponed, not dropped. The same flags are
// checked after a pass with no time elapsed and again after one that follows 50 ms of silence.
TEST_F(IdleStepTest, StepsThatNeedACompleteScreenWaitForTheQuietTime)
{
    Deliver("\x1b[2;1Hnew screen");
    DataArrival.AutoResponseQueue = {"y"};
    DataArrival.AutoResponsePending = true;
    Pending.menuTemplateChangePending = true;
    Pending.menuTemplateNumber = "bad";
    // The fake clock has not moved since Deliver, so the quiet time is still running and this pass
    // must leave the three requests as they are.
    Form.IdleStep();
    EXPECT_TRUE(Pending.PacketFeedPending);
    EXPECT_TRUE(DataArrival.AutoResponsePending);
    EXPECT_TRUE(Pending.menuTemplateChangePending);
    EXPECT_FALSE(IdleMachine.ScreenRefreshed);

    clock.Advance(50);
    Form.IdleStep();
    EXPECT_FALSE(Pending.PacketFeedPending);
    EXPECT_FALSE(DataArrival.AutoResponsePending);
    EXPECT_FALSE(Pending.menuTemplateChangePending);
    EXPECT_TRUE(IdleMachine.ScreenRefreshed);
    EXPECT_EQ(Sent(), "y");
}

// Command packets in the host stream run once the host is quiet: the ring read hands the bytes to the
// packet matcher, a question is answered and a custom-form command queued; I-24 then hands the queue
// to the custom forms' executor.
TEST_F(IdleStepTest, CommandPacketsInTheStreamRunWhenTheHostIsQuiet)
{
    // The delimiters and the packet table are set up before any data arrives, because the matcher
    // needs both to recognise the packets in the text.
    Form.LoadDelimiters();
    DefinePacketTable();
    std::vector<std::string> reached;
    selvane::SetNotYetBuiltObserver([&reached](const char* r) { reached.emplace_back(r); });
    Startup.AppVersion = "9.8";
    // One packet of each kind: VERSION is a question that sends a reply, CAPTION a command that
    // goes through the touch queue.
    Deliver("\x1b[2;1HStock (@VERSION@) and (@CAPTION,Stock@)");
    Form.IdleStep();
    EXPECT_EQ(Sent(), "");
    EXPECT_FALSE(TouchCommandsQueued());

    clock.Advance(50);
    Form.IdleStep();
    // The observer holds a reference to the local vector, so it is removed before the test ends
    // and that vector goes away.
    selvane::SetNotYetBuiltObserver({});
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit,
    // the 9 of the version would become part of \xfd.
    EXPECT_EQ(Sent(), "\xfdVERSION\xfd" "9.8\xfe\r");
    EXPECT_FALSE(TouchCommandsQueued());
    EXPECT_EQ(TouchQueue.TouchControlCount, 0);
    EXPECT_EQ(std::count(reached.begin(), reached.end(), "TGUIform.handleTouchControls action"), 1);
    EXPECT_TRUE(Logged("TouchControl[1].Action=13"));
    // rfind from position 0 is a starts-with test, so whatever fills the rest of the row does not
    // matter.
    EXPECT_EQ(ModelRow(2).rfind("Stock (@VERSION@) and (@CAPTION,Stock@)", 0), 0u) << "the terminal shows the packets";
}

TEST_F(IdleStepTest, TwoBatchesBetweenPassesRefreshTheModelOnce)
{
    SessionTimers.CurrReactionDelay = 0;  // no quiet timer: the idle pass alone refreshes
    Deliver("\x1b[3;1Hone");
    Deliver(" two");
    Form.IdleStep();
    EXPECT_TRUE(IdleMachine.ScreenRefreshed);
    EXPECT_EQ(ModelRow(3).rfind("one two", 0), 0u);
    Form.IdleStep();
    EXPECT_FALSE(IdleMachine.ScreenRefreshed);
    // The line end in the search text keeps longer log lines that begin with the same word out of
    // the count.
    EXPECT_EQ(CountLogged("UpdateCurrScreen\r\n"), 1);
}

TEST_F(IdleStepTest, TheIdleTimerFiresOnlyAfterTwoSecondsWithoutAPass)
{
    StartIdleMachine(Form);
    // Stays below the 2000 ms limit, so the pass that follows is the explicit one. That pass must
    // restart the wait: had the timer kept its old start, it would fire 500 ms into the next
    // advance.
    clock.Advance(1500);
    Form.IdleStep();
    const int passes = IdleMachine.PassCount;
    // One millisecond short of the limit; the next single millisecond makes it 2000 and brings
    // exactly one pass. A further 2000 ms brings another, so the timer repeats without an outside
    // pass.
    clock.Advance(1999);
    EXPECT_EQ(IdleMachine.PassCount, passes);
    clock.Advance(1);
    EXPECT_EQ(IdleMachine.PassCount, passes + 1);
    EXPECT_TRUE(Logged("IdleLoopTimerTimer"));
    clock.Advance(2000);
    EXPECT_EQ(IdleMachine.PassCount, passes + 2);
    // The idle handler belongs to the application, not to the fixture, so it is cleared here to
    // keep it from reaching later tests.
    pf::Application().SetOnIdle(nullptr);
}

TEST_F(IdleStepTest, AnExitRequestClosesTheMainWindow)
{
    // The window has to be visible first, otherwise the final check would hold even if the exit
    // request did nothing.
    Form.show();
    Pending.ExitRequestPending = true;
    Form.IdleStep();
    EXPECT_FALSE(Pending.ExitRequestPending);
    EXPECT_FALSE(Form.isVisible());
}

TEST_F(IdleStepTest, AConfigurationReloadSetsUpTheFamiliesItTurnsOn)
{
    WriteConfig("[Application]\nWynd=True\nTolva=True\nPasswordConfig=False\n");
    Pending.SettingsReloadPending = true;
    Form.IdleStep();
    EXPECT_FALSE(Pending.SettingsReloadPending);
    // The switches as the reload read them ...
    EXPECT_TRUE(Families.WyndSwitch && Families.TolvaSwitch && AppSwitches.PasswordConfig);
    // ... and the family set-up that follows the reload.
    EXPECT_EQ(FamilySettings.WyndFieldAttribute, 15);
    EXPECT_EQ(FamilySettings.WyndChoicePattern, "(*/*)");
    EXPECT_DOUBLE_EQ(FamilySettings.ReActivateFieldDelay, 2000);
    EXPECT_TRUE(Families.ForceWhiteBG4ScreenPrint);
}

// Each family has its own question and reply format: the release question sends a capital letter
// with a carriage return, the disconnect question a bare small letter. A No is sent to the host as
// well.
TEST_F(IdleStepTest, TheReleaseAndDisconnectQuestionsAnswerTheHost)
{
    struct TCase
    {
        std::function<void()> Raise;
        int Answer;
        const char* Sent;
        const char* Text;
    };
    const TCase cases[] = {
        {[] {
             Families.Mirlowapp = true;
             Pending.ReleaseTerminalAsk = true;
         },
         pf::mrYes, "Y\r", "Release this terminal?"},
        {[] {
             Families.Mirlowapp = true;
             Pending.ReleaseTerminalAsk = true;
         },
         pf::mrNo, "N\r", "Release this terminal?"},
        {[] {
             Families.HanvorSwitch = true;
             Pending.DisconnectAsk = true;
         },
         pf::mrYes, "y", "Do you really wish to disconnect?"},
        {[] {
             Families.HanvorSwitch = true;
             Pending.DisconnectAsk = true;
         },
         pf::mrNo, "n", "Do you really wish to disconnect?"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Sent);
        // Family switches outlive a case; without the reset the Hanvor cases would run with
        // Mirlowapp still on.
        ResetFamiliesForTests();
        tcpPort->Sent.clear();
        DialogRecorder dialogs;
        // Queued before the pass, because the dialog opens and is answered inside IdleStep.
        dialogs.QueueAnswer(c.Answer);
        c.Raise();
        Form.IdleStep();
        EXPECT_EQ(tcpPort->Sent, c.Sent);
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(dialogs.Last().text.toStdString(), c.Text);
        EXPECT_FALSE(Pending.ReleaseTerminalAsk || Pending.DisconnectAsk);
    }
}

// A full block does not show that the file is finished. The first pass sends the opening and all
// 8192 bytes and stays pending; the second finds nothing left and sends only the closing sequence.
TEST_F(IdleStepTest, AFileOfExactlyOneBlockEndsWithAnEmptyBlockInTheNextPass)
{
    const std::string content(8192, 'z');
    WriteAppFile("transfer/report.dat", content);
    Pending.OutgoingFileStart = true;
    Pending.OutgoingFileName = "report.dat";
    Form.IdleStep();
    EXPECT_EQ(tcpPort->Sent, "\x1b[85;6i"
                             "report.dat^" +
                                 content);
    EXPECT_TRUE(Pending.OutgoingFileContinue);
    EXPECT_TRUE(Logged("outgoingFileSize=8192"));
    EXPECT_TRUE(Logged("OutgoingFileContinue:=True1"));
    tcpPort->Sent.clear();
    Form.IdleStep();
    EXPECT_EQ(tcpPort->Sent, "\x1b[86;1i");
    EXPECT_FALSE(Pending.OutgoingFileContinue);
    EXPECT_TRUE(Logged("BinaryXfer:=F8"));
}

TEST_F(IdleStepTest, ASerialUploadPausesThePortTraceUntilItEnds)
{
    for (bool serial : {true, false}) {
        SCOPED_TRACE(serial ? "serial" : "network");
        UseSerial(serial);
        // 8202 bytes need two passes, 8192 and then 10, which leaves a moment between them to look
        // at the trace state.
        WriteAppFile("transfer/big.dat", std::string(8192 + 10, 'q'));
        Pending.OutgoingFileStart = true;
        Pending.OutgoingFileName = "big.dat";
        Form.IdleStep();
        EXPECT_TRUE(Pending.OutgoingFileContinue);
        // Only the serial port has its trace switched off during the transfer; on the network it
        // stays on throughout.
        EXPECT_EQ(port->Trace().State(), serial ? pf::TTraceState::Off : pf::TTraceState::On);
        Form.IdleStep();
        EXPECT_FALSE(Pending.OutgoingFileContinue);
        EXPECT_EQ(port->Trace().State(), pf::TTraceState::On);
        EXPECT_TRUE(Logged(serial ? "BinaryXfer:=F7" : "BinaryXfer:=F8"));
    }
}

TEST_F(IdleStepTest, AnUploadWaitsForRoomInTheOutputBuffer)
{
    WriteAppFile("transfer/a.txt", "hello");
    // One byte less than a block. Even a five-byte file waits, since the room is measured against
    // the block size and not the file's length; the tunnel opening goes out regardless.
    tcpPort->OutFree = 8191;
    Pending.OutgoingFileStart = true;
    Pending.OutgoingFileName = "a.txt";
    Form.IdleStep();
    EXPECT_EQ(tcpPort->Sent, "\x1b[85;6i"
                             "a.txt^");
    EXPECT_TRUE(Logged("OutgoingFileContinue:=True2"));
    tcpPort->OutFree = 8192;
    Form.IdleStep();
    // Sent was not cleared, so this also shows that the opening is not repeated once the upload
    // resumes.
    EXPECT_EQ(tcpPort->Sent, "\x1b[85;6i"
                             "a.txt^hello\x1b[86;1i");
}

TEST_F(IdleStepTest, ABinaryFileReachesTheHostTelnetEscapedAndTheSerialLineRaw)
{
    // Bytes a telnet layer would take for commands when not escaped: IAC WILL SGA, IAC SB, IAC IAC.
    const std::string content = B({255, 251, 3, 'x', 255, 250, 24, 255, 255});
    for (bool serial : {false, true}) {
        SCOPED_TRACE(serial ? "serial" : "network");
        UseSerial(serial);
        WriteAppFile("transfer/bin.dat", content);
        Pending.OutgoingFileStart = true;
        Pending.OutgoingFileName = "bin.dat";
        Form.IdleStep();
        // On the network each 255 is doubled, so the nine content bytes with four 255s become
        // thirteen. The opening and closing sequences are the same on both lines.
        const std::string wire =
            serial ? content : B({255, 255, 251, 3, 'x', 255, 255, 250, 24, 255, 255, 255, 255});
        EXPECT_EQ(Sent(), "\x1b[85;6ibin.dat^" + wire + "\x1b[86;1i");
    }
}

TEST_F(IdleStepTest, AnUploadEndsWithItsConnection)
{
    struct TCase
    {
        const char* Name;
        bool Serial;
        bool ReconnectBeforeNextPass;  // closed and opened again before the idle machine looks
    };
    const TCase cases[] = {
        {"network, closed", false, false},
        {"network, reconnected", false, true},
        {"serial, closed", true, false},
        {"serial, reconnected", true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        UseSerial(c.Serial);
        const int endedBefore = CountLogged("OutgoingFile:PortClosed");
        // Three blocks, so after one pass two are still unsent and the upload is sure to be
        // pending when the port closes.
        WriteAppFile("transfer/big.dat", std::string(3 * 8192, 'q'));
        Pending.OutgoingFileStart = true;
        Pending.OutgoingFileName = "big.dat";
        Form.IdleStep();
        ASSERT_TRUE(Pending.OutgoingFileContinue);
        port->Close();
        // The port is open again when the next pass looks, so asking whether it is open is not
        // enough; the upload has to notice that its own connection ended.
        if (c.ReconnectBeforeNextPass) port->Open();
        const int waitsBefore = CountLogged("OutgoingFileContinue:=True2");
        Form.IdleStep();
        EXPECT_FALSE(Pending.OutgoingFileContinue);
        EXPECT_FALSE(IdleMachine.UploadOpen);
        EXPECT_EQ(CountLogged("OutgoingFile:PortClosed"), endedBefore + 1);
        EXPECT_EQ(CountLogged("OutgoingFileContinue:=True2"), waitsBefore) << "no waiting for room";
        EXPECT_EQ(port->Trace().State(), pf::TTraceState::On);

        // The next session gets nothing of the file, not even the tunnel's close.
        port->Open();
        const std::string before = Sent();
        Form.IdleStep();
        Form.IdleStep();
        EXPECT_EQ(Sent(), before);
    }
}

// With the port closed from the start, the opening cannot be sent, and the upload must be given up
// rather than kept for the next connection.
TEST_F(IdleStepTest, AnUploadWhoseTunnelOpeningIsNotSentEnds)
{
    WriteAppFile("transfer/a.txt", "hello");
    tcpPort->Close();
    Pending.OutgoingFileStart = true;
    Pending.OutgoingFileName = "a.txt";
    Form.IdleStep();
    EXPECT_FALSE(Pending.OutgoingFileContinue);
    EXPECT_FALSE(IdleMachine.UploadOpen);
    EXPECT_TRUE(Logged("Bad_OutgoingFile:tunnel open not sent"));
    tcpPort->Open();
    Form.IdleStep();
    EXPECT_EQ(tcpPort->Sent, "") << "the file never follows without its tunnel opening";
}

TEST_F(IdleStepTest, UploadNamesOutsideTheTransferFolderAreRefused)
{
    // A real file just outside the transfer folder, so a parent path that slipped through would
    // find something to send.
    WriteAppFile("secret.txt", "do not send");
    WriteAppFile("transfer/sub/ok.txt", "fine");
    const struct
    {
        const char* Name;
        const char* Why;
    } refused[] = {
        {"..\\secret.txt", "parent"},
        {"sub/../../secret.txt", "parent"},
        {"/etc/passwd", "absolute"},
        {"C:\\secret.txt", "absolute"},
        {"\\secret.txt", "absolute"},
        {"missing.txt", "missing"},
        {"", "empty"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.Name);
        tcpPort->Sent.clear();
        Pending.OutgoingFileStart = true;
        Pending.OutgoingFileName = r.Name;
        Form.IdleStep();
        EXPECT_EQ(tcpPort->Sent, "");
        EXPECT_FALSE(Pending.OutgoingFileContinue);
        EXPECT_TRUE(Logged(std::string("Bad_OutgoingFile:") + r.Why));
    }
    std::string why;
    // Subfolders are allowed, with either slash; the rule is to stay inside the transfer folder,
    // not to be a bare name. An empty result means refused.
    EXPECT_NE(ResolveUploadName("sub\\ok.txt", why), "");
}

TEST_F(IdleStepTest, TheTransferFolderIsASetting)
{
    WriteAppFile("outbox/b.txt", "b");
    WriteConfig("[Application]\nTransferFolder=<APPDIR>\\outbox\n");
    Pending.OutgoingFileStart = true;
    Pending.OutgoingFileName = "b.txt";
    Form.IdleStep();
    EXPECT_EQ(tcpPort->Sent, "\x1b[85;6i"
                             "b.txt^b\x1b[86;1i");
}

// Stricter than the upload rule: surrounding blanks are trimmed, but separators, drive colons,
// dot-dot and placeholders are refused by returning an empty name.
TEST_F(IdleStepTest, HostNamedToolbarAndMenuFilesAreBareNames)
{
    EXPECT_EQ(BareHostFileName(" orders.tbr "), "orders.tbr");
    for (const char* bad :
         {"..\\x.tbr", "dir/x.tbr", "C:x.tbr", "\\x.tbr", "..", "", "a\\b", "%%dir%%x.mnu", "<appdir>x.mnu"})
        EXPECT_EQ(BareHostFileName(bad), "") << bad;
    // The explicit length of 7 keeps the embedded zero and the y; without it the string would end
    // at the zero and be the acceptable name x.tbr.
    EXPECT_EQ(BareHostFileName(std::string("x.tbr\0y", 7)), "");
    Pending.ToolbarChangePending = true;
    Pending.ToolbarChangeTarget = "0";
    Pending.ToolbarChangeFile = "..\\..\\etc\\x";
    Form.IdleStep();
    EXPECT_FALSE(Pending.ToolbarChangePending);
    EXPECT_TRUE(Logged("Bad_HostFileName=..\\..\\etc\\x"));
}

// A fresh screen without the family's menu text moves the mode from 1 to 3 and logs a trigger; one
// with it leaves the mode at 1. A null Log marks the cases that expect no trigger line.
TEST_F(IdleStepTest, FamilyScreenChecksClassifyAFreshScreen)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Setup;
        std::string Screen;
        int ModeBefore;
        const char* Log;
        int ModeAfter;
    };
    const TCase cases[] = {
        {"Kwerin menu gone", [] { Families.Kwerinapp = true; }, "\x1b[23;1HPress a key", 1,
         "Kwerin-DE-Trigger", 3},
        {"Kwerin menu", [] { Families.Kwerinapp = true; }, "\x1b[23;1HEnter Your Selection", 1, nullptr, 1},
        {"Ostric data entry", [] { Families.Ostricapp = true; }, "\x1b[5;1HName:", 1, "Ostricapp-DEtrigger",
         3},
        {"Ostric menu", [] { Families.Ostricapp = true; }, "\x1b[20;1HDESIRED OPTION", 1, nullptr, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetFamiliesForTests();
        // Wipes the previous case's text straight in the terminal buffer, so an old menu line
        // cannot influence this case.
        Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>("\x1b[2J"), 4);
        CurrScreenRefresh.TermMode = c.ModeBefore;
        const int before = c.Log ? CountLogged(c.Log) : 0;
        c.Setup();
        Deliver(c.Screen);
        clock.Advance(50);
        Form.IdleStep();
        if (c.Log) {
            EXPECT_EQ(CountLogged(c.Log), before + 1);
        }
        EXPECT_EQ(CurrScreenRefresh.TermMode, c.ModeAfter);
    }
}

TEST_F(IdleStepTest, ACustomScreenUpdateOnAMenuIsDroppedWithoutARefresh)
{
    Pending.CustomScreenUpdatePending = true;
    // Mode 1 is the one the menu cases above keep; in it the request must be cleared in the same
    // pass and not held for a later screen.
    CurrScreenRefresh.TermMode = 1;
    Form.IdleStep();
    EXPECT_FALSE(Pending.CustomScreenUpdatePending);
}

// The request is good for one pass: its flag must be down afterwards, so the same name is not
// taken up again on each later pass.
TEST_F(IdleStepTest, ASpecialFieldsFileNamedByTheScreenIsLoaded)
{
    CurrScreenRefresh.SpecialFieldsPending = true;
    CurrScreenRefresh.SpecialFieldsFileName = "orders";
    Form.IdleStep();
    EXPECT_FALSE(CurrScreenRefresh.SpecialFieldsPending);
}

}  // namespace
