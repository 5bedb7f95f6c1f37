// Data arrival on a fake port: the quiet time, the receive ring under a slow reader, triggers that
// arrive in pieces, and the classification the triggers make.
#include "receive_fixture.h"

#include "platform/app/window_link.h"
#include "services/app_type.h"
#include "services/forms_windows.h"
#include "services/records/families.h"
#include "services/records/session_state.h"
#include "support/form_answerer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Time in these tests is the fixture's clock, which moves when a test calls Advance. Deliver
// brings a block in through the fake port, and IdleStep plays one idle pass of the main form, so a
// test decides the exact order of arrival, timers and idle work.
class DataArrivalTest : public ReceiveFixture
{
};

TEST_F(DataArrivalTest, OneHandOffAfterTheReactionDelayOfSilence)
{
    Deliver("\x1b[1;1HHello host");
    // The first block pauses screen updates and starts the quiet timer with the reaction delay,
    // here 50.
    EXPECT_TRUE(SessionTimers.UpdatesPaused);
    EXPECT_EQ(QuietDueIn(), 50);

    clock.Advance(49);
    Form.IdleStep();  // the host may still be sending: the model waits
    EXPECT_EQ(ModelRow(1).find("Hello host"), std::string::npos);

    // The last of the 50 runs out and the timer hands the text to the model, with no idle step
    // needed in between.
    clock.Advance(1);
    EXPECT_FALSE(SessionTimers.UpdatesPaused);
    // rfind with position 0 can match at the start of the row alone, so this asks whether the row
    // begins with the text.
    EXPECT_EQ(ModelRow(1).rfind("Hello host", 0), 0u);
    // A long silence afterwards must not produce a second hand-off: the timer fires once and stays
    // off until new data comes. QuietDueIn gives -1 when no timer is running.
    clock.Advance(5000);
    EXPECT_EQ(CountLogged("PauseUpdatesTimerTimer;Interval=50"), 1);
    EXPECT_EQ(QuietDueIn(), -1);
}

TEST_F(DataArrivalTest, ContinuousDataPostponesTheHandOff)
{
    // Each block restarts the countdown. Blocks arrive 40 apart, under the 50 that would end the
    // pause, so 20 of them pass 800 on the clock without a hand-off.
    for (int i = 0; i < 20; ++i) {
        Deliver("x");
        clock.Advance(40);
        ASSERT_TRUE(SessionTimers.UpdatesPaused) << "block " << i;
    }
    EXPECT_EQ(CountLogged("PauseUpdatesTimerTimer"), 0);
    // 40 have already passed since the last block, so 10 more complete the 50.
    clock.Advance(10);
    EXPECT_FALSE(SessionTimers.UpdatesPaused);
    EXPECT_EQ(CountLogged("PauseUpdatesTimerTimer"), 1);
}

TEST_F(DataArrivalTest, TheQuietIntervalFollowsTheFamily)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Setup;
        int64_t Interval;  // -1: no quiet timer runs
    };
    // The last two 1000 rows for the menu trigger show precedence: with Wynd and its menu trigger
    // alone the interval is 250, but once AssumeDEAfterMenuTrigGone is set as well it is 1000. The
    // final row turns the pause off altogether.
    const TCase cases[] = {
        {"plain", [] {}, 50},
        {"Wynd after a menu trigger",
         [] {
             Families.WyndSwitch = true;
             DataArrival.MenuTriggerReceived = true;
         },
         250},
        {"Wynd without a menu trigger", [] { Families.WyndSwitch = true; }, 50},
        {"menu trigger gone", [] { CurrScreenRefresh.AssumeDEAfterMenuTrigGone = true; }, 1000},
        {"second interval", [] { SessionTimers.usePauseUpdatesInterval2 = true; }, 1000},
        {"menu gone wins over Wynd",
         [] {
             Families.WyndSwitch = true;
             DataArrival.MenuTriggerReceived = true;
             CurrScreenRefresh.AssumeDEAfterMenuTrigGone = true;
         },
         1000},
        {"reaction delay 0", [] { SessionTimers.CurrReactionDelay = 0; }, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Setup functions switch flags on and do not switch them off, so the globals are reset
        // first. Without this the Wynd flag of one case would change the interval expected in the
        // next.
        ResetFamiliesForTests();
        ResetDataArrivalForTests();
        ResetCurrScreenRefreshForTests();
        SessionTimers.CurrReactionDelay = 50;
        SessionTimers.usePauseUpdatesInterval2 = false;
        SessionTimers.PauseUpdatesTimer->SetEnabled(false);
        SessionTimers.UpdatesPaused = false;
        c.Setup();
        Deliver("data");
        EXPECT_EQ(QuietDueIn(), c.Interval);
        // A reaction delay of 0 must not pause updates, since no timer would run to end the pause.
        EXPECT_EQ(SessionTimers.UpdatesPaused, c.Interval >= 0);
    }
}

TEST_F(DataArrivalTest, TheUnibolScreenEndMarkerLengthensTheQuietTime)
{
    // The type has to be set before AddDataTriggers, which registers the triggers that suit it.
    Families.AppTypeCode = 2;
    Form.AddDataTriggers();
    Deliver("screen\x1b[?a");
    EXPECT_TRUE(Logged("UnibolScrEndTrigger"));
    // The marker raises the delay itself, and the timer for this very block already runs with the
    // raised value.
    EXPECT_EQ(SessionTimers.CurrReactionDelay, 510);
    EXPECT_EQ(QuietDueIn(), 510);
    // 500 is far past the usual 50 but short of 510, so updates are still held; the next 10
    // complete the wait.
    clock.Advance(500);
    EXPECT_TRUE(Pending.UnibolScreenEndPending);
    EXPECT_TRUE(SessionTimers.UpdatesPaused);
    clock.Advance(10);
    EXPECT_FALSE(SessionTimers.UpdatesPaused);
}

TEST_F(DataArrivalTest, ATriggerSplitOverBlocksFiresOnceWithTheScreenDrawn)
{
    ConfigureTrigger(tkDEScreenEnd, 1, "F3=Exit");
    // The block ends inside the trigger text, after "F3". The match has to be carried over two
    // block borders: "F3", "=Ex", "it".
    Deliver("\x1b[24;1HEnter data   F3");
    EXPECT_FALSE(Pending.DataEntryScreenReady_Pending);
    Deliver("=Ex");
    // The trigger completes in the middle of this block, and " more" still has to reach the ring.
    Deliver("it more");
    EXPECT_TRUE(Pending.DataEntryScreenReady_Pending);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 3);
    EXPECT_EQ(CurrScreenRefresh.LastDETrigger, "F3=Exit");
    EXPECT_EQ(CountLogged("DETriggerReceived"), 1);
    // The trigger's bytes went into the ring before the trigger acted.
    EXPECT_EQ(ReceiveRing.Unread(),
              static_cast<int>(std::string("\x1b[24;1HEnter data   F3=Exit more").size()));
}

// A lookup's end trigger fires while the rest of the host's box is still on its way: the box is read
// once the host has been quiet and the model holds all of it, not from the half-drawn screen.
TEST_F(DataArrivalTest, ALookupIsReadOnlyOnceTheHostHasBeenQuiet)
{
    Families.UseGenericBrowseLookup = true;
    FamilySettings.GenericBrowseLookupStr = "lookup #";
    ConfigureTrigger(tkLookupEnd, 1, "F3=Cancel");
    // The box is 33 columns wide. The corner stands in column 10, " lookup #1 " fills 11 to 21,
    // these 20 line characters fill 22 to 41, and the right corner falls in column 42. Those are
    // the lCol and rCol expected in the log at the end.
    const std::string bar(20, '\xc4');
    Deliver("\x1b[5;10H\xda lookup #1 " + bar + "\xbf\x1b[6;10H\xb3  One" + std::string(26, ' ') + "\xb3"
            "\x1b[7;10H\xc0 F3=Cancel ");
    // The trigger has fired and the lookup is marked pending, but an idle pass during the pause
    // must leave it alone, as the bottom edge has not arrived.
    Form.IdleStep();
    EXPECT_EQ(CountLogged("HandleLookup"), 0);
    EXPECT_TRUE(LatePending.HandleLookupPending);
    // Completes the bottom edge: the 20 line characters fill columns 22 to 41 and the corner lands
    // in 42, below the top one. Being new data, it also restarts the quiet time.
    Deliver(std::string(20, '\xc4') + "\xd9");
    Form.IdleStep();
    EXPECT_EQ(CountLogged("HandleLookup"), 0);

    // Silence brings the whole box into the model; the idle pass after it reads the lookup once
    // and clears the flag.
    clock.Advance(50);
    Form.IdleStep();
    EXPECT_FALSE(LatePending.HandleLookupPending);
    EXPECT_EQ(CountLogged("HandleLookup"), 1);
    EXPECT_EQ(CountLogged("LookupError1"), 0);
    EXPECT_TRUE(Logged("browseRowsPerItem1_tRow:5_bRow:7_lCol:10_rCol:42"));
}

TEST_F(DataArrivalTest, TheRingNeverLosesAByteWhenTheReaderIsSlow)
{
    for (bool serial : {false, true}) {
        SCOPED_TRACE(serial ? "serial" : "network");
        ResetReceiveRingForTests();
        ResetDataArrivalForTests();
        UseSerial(serial);
        // The log is kept over both rounds, so the second round has to count from what the first
        // one left.
        const int fullBefore = CountLogged("InputBufferFull");
        std::string sent;
        // Bytes run from '!' to 'z' (33 to 33 + 89 = 122). The i / 251 term shifts the pattern as
        // it goes, so it does not simply repeat every 90 bytes, and a lost or swapped block shows
        // up.
        for (int i = 0; i < 250000; ++i)
            sent += static_cast<char>('!' + (i * 7 + i / 251) % 90);
        for (std::size_t at = 0; at < sent.size(); at += 16384)
            Deliver(sent.substr(at, 16384));
        // The ring holds one byte less than its size; one slot stays free so that a full ring can
        // be told from an empty one.
        EXPECT_EQ(ReceiveRing.Unread(), ReceiveRingSize - 1);
        EXPECT_TRUE(port->ReceivePaused());
        // More blocks arrive after the ring has filled, but the full state is logged once when it
        // begins and not again per block.
        EXPECT_EQ(CountLogged("InputBufferFull") - fullBefore, 1);

        // A reader that takes 30000 bytes per idle pass.
        std::string got;
        // 250000 bytes at 30000 a round take at least 9 rounds. The limit of 100 ends the test if
        // the port fails to resume.
        for (int round = 0; round < 100 && got.size() < sent.size(); ++round) {
            for (int k = 0; k < 30000 && !ReceiveRing.Empty(); ++k) {
                // The test plays the reader itself: it takes the byte at the read position and
                // moves that position on with NextSlot, which wraps at the end of the array.
                got += static_cast<char>(ReceiveRing.nB1[static_cast<std::size_t>(ReceiveRing.nB1first)]);
                ReceiveRing.nB1first = TReceiveRing::NextSlot(ReceiveRing.nB1first);
            }
            // The clock stands still, so updates remain paused and the idle pass doesn't take
            // bytes away from the test's reader. It notices the room that was made, and the resume
            // step lets the port read on.
            Form.IdleStep();
            RunResume();
        }
        EXPECT_EQ(got.size(), sent.size());
        // Compared as a plain truth value so that a failure does not print both 250000-byte
        // strings.
        EXPECT_TRUE(got == sent) << "the bytes came out of the ring in another order or changed";
        EXPECT_FALSE(port->ReceivePaused());
    }
}

TEST_F(DataArrivalTest, AFullRingDoesNotHoldThePortOnceTheHostIsQuiet)
{
    // Nothing but the idle feed reads the ring: after the quiet time it must let the port read on, and
    // the terminal must get the bytes that waited.
    std::string screen(120000, 'x');
    // The visible text comes after 120000 filler bytes, more than the ring can take, so it waits
    // behind the pause and reaches the terminal only if reading resumes.
    screen += "\x1b[1;1HTAIL OF THE SCREEN";
    for (std::size_t at = 0; at < screen.size(); at += 16384)
        Deliver(screen.substr(at, 16384));
    ASSERT_TRUE(port->ReceivePaused());
    EXPECT_EQ(TerminalRowText(1).find("TAIL OF THE SCREEN"), std::string::npos);

    // The order matters: silence ends the pause, the idle pass then feeds the terminal and makes
    // room, and the resume step brings in what the port was holding.
    clock.Advance(50);
    Form.IdleStep();
    RunResume();
    EXPECT_FALSE(port->ReceivePaused());
    EXPECT_NE(TerminalRowText(1).find("TAIL OF THE SCREEN"), std::string::npos);
    // The bytes that came in on resuming count as a new arrival with a quiet time of its own, so a
    // second wait and idle pass are needed to empty the ring.
    clock.Advance(50);
    Form.IdleStep();
    EXPECT_TRUE(ReceiveRing.Empty());
}

TEST_F(DataArrivalTest, AReopenedPortIsPausedAgainWhenTheRingIsStillFull)
{
    // 7 blocks of 16384 are 114688 bytes, enough to fill the ring with nobody reading it.
    for (std::size_t i = 0; i < 7; ++i)
        Deliver(std::string(16384, 'a'));
    ASSERT_TRUE(port->ReceivePaused());
    EXPECT_EQ(CountLogged("InputBufferFull"), 1);
    port->Close();
    port->Open();  // a reconnect reads again; the ring is still full
    ASSERT_FALSE(port->ReceivePaused());
    // Not one of these 4 bytes fits, so they stay in the port's buffer, the port is paused again
    // and the full state is logged a second time.
    Deliver("more");
    EXPECT_TRUE(port->ReceivePaused());
    EXPECT_EQ(CountLogged("InputBufferFull"), 2);
    EXPECT_EQ(port->InBuffUsed(), 4u);
}

TEST_F(DataArrivalTest, AnEmptyBatchStillMarksTheScreenAndCountsTwice)
{
    // A batch of length 0 goes the same way as a real one: it marks the screen, asks for a feed
    // and starts the pause. One call raises the counter by 2.
    Form.ApdTriggerAvail(0);
    EXPECT_TRUE(Screen.NeedToUpdateCurrScreen);
    EXPECT_TRUE(Pending.PacketFeedPending);
    EXPECT_TRUE(SessionTimers.UpdatesPaused);
    EXPECT_EQ(DataArrival.TriggerAvailCount, 2);
}

TEST_F(DataArrivalTest, AnnouncedUpdatesCountDown)
{
    struct TCase
    {
        int Mode, Expected, Batch;
        // Bytes still expected after the batch. It stops at zero: 5 announced and 12 received
        // leave 0, not -7.
        int Left;
        bool DataEntry, Custom;
    };
    // In mode 3 a complete update asks for a data entry refresh, and 9 of 10 bytes leave 1 with no
    // flag yet. Mode 10 ends in a custom screen update instead. In mode 1 nothing is counted, so
    // 10 stays 10.
    const TCase cases[] = {
        {3, 10, 10, 0, true, false},
        {3, 10, 9, 1, false, false},
        {10, 5, 12, 0, false, true},
        {1, 10, 10, 10, false, false},
    };
    for (const TCase& c : cases) {
        // Packs mode and batch into one number for the failure message: mode 3 with 9 bytes reads
        // as 309.
        SCOPED_TRACE(c.Mode * 100 + c.Batch);
        // The flags set by one case would otherwise still be up when the next is checked.
        Pending = TPendingFlags{};
        CurrScreenRefresh.TermMode = c.Mode;
        DataArrival.ExpectedByteCount = c.Expected;
        Deliver(std::string(static_cast<std::size_t>(c.Batch), 'a'));
        EXPECT_EQ(DataArrival.ExpectedByteCount, c.Left);
        EXPECT_EQ(Pending.UpdateDataEntryDisplay_pending, c.DataEntry);
        EXPECT_EQ(Pending.CustomScreenUpdatePending, c.Custom);
    }
}

TEST_F(DataArrivalTest, ADeferredMenuEndOnlyMarksItself)
{
    ConfigureTrigger(tkMenuScreenEnd, 1, "MENU-A");
    ConfigureTrigger(tkMenuScreenEnd, 2, "MENU-B");
    TrigSettings.DeferMenuEndTrig[2] = true;
    CurrScreenRefresh.TermMode = 3;
    // The deferred trigger comes first in the block, so its effect can be told from that of the
    // second, which acts at once.
    Deliver("MENU-B then MENU-A");
    EXPECT_TRUE(DataArrival.MenuEndTrigFound[2]);
    EXPECT_TRUE(Logged("MenuEndTrig2Found-defer"));
    EXPECT_TRUE(DataArrival.MenuTriggerReceived);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);
    // The mode was still 3 when MENU-A arrived, which shows that MENU-B had recorded its find
    // without switching to menu mode.
    EXPECT_EQ(DataArrival.PrevTermMode, 3);
    EXPECT_EQ(DataArrival.LastMenuEndTrigger, "MENU-A");
    EXPECT_EQ(CountLogged("RTNTR:=T2"), 1);
}

TEST_F(DataArrivalTest, AnIgnoredDataEntryTriggerIsConsumedOnce)
{
    ConfigureTrigger(tkDEScreenEnd, 1, "F3=Exit");
    // The flag swallows one trigger and is cleared by it, so an identical second trigger acts
    // normally.
    DataArrival.IgnoreNextDETrigger = true;
    Deliver("F3=Exit");
    EXPECT_FALSE(Pending.DataEntryScreenReady_Pending);
    EXPECT_TRUE(Logged("IgnoreNextDETrigger:=F"));
    Deliver("F3=Exit");
    EXPECT_TRUE(Pending.DataEntryScreenReady_Pending);
}

TEST_F(DataArrivalTest, ADataEntryTriggerSoonAfterAMenuStopsTheNavigationHandOff)
{
    ConfigureTrigger(tkDEScreenEnd, 1, "F3=Exit");
    Form.NavTriggerReceived();
    // The trigger comes 300 into the wait started by NavTriggerReceived and calls it off; 1000
    // later the navigation flag is still down.
    clock.Advance(300);
    Deliver("F3=Exit");
    clock.Advance(1000);
    EXPECT_FALSE(Pending.NavigationScreenReady_pending);

    // The counterpart without a data entry trigger: left undisturbed, the hand-off has happened by
    // 500.
    Form.NavTriggerReceived();
    clock.Advance(500);
    EXPECT_TRUE(Pending.NavigationScreenReady_pending);
}

TEST_F(DataArrivalTest, MarquenMarkersClassifyTheScreen)
{
    Families.AppTypeCode = 1;
    Form.AddDataTriggers();
    // The colour code announces a menu and gives mode 2. The prompt is cut after "Enter Sel", so
    // the change to menu mode 1 has to wait for the rest in the next block.
    Deliver("\x1b[46mMAIN MENU\x1b[0m Enter Sel");
    EXPECT_EQ(CurrScreenRefresh.TermMode, 2);
    Deliver("ection >");
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);
    EXPECT_TRUE(DataArrival.MenuTriggerReceived);
    // The other colour code marks a data entry screen, which takes over from the menu mode.
    Deliver("Name [    ]\x1b[42m");
    EXPECT_EQ(CurrScreenRefresh.TermMode, 3);
    EXPECT_TRUE(Pending.DataEntryScreenReady_Pending);
}

TEST_F(DataArrivalTest, AutoResponsesWaitForTheQuietTime)
{
    ConfigureTrigger(tkAutoResponse, 1, "Login:");
    // "<CR>" stands in the setting for a carriage return and is sent as "\r".
    DataArrival.AutoResponseString[1] = "demo<CR>";
    Deliver("Login:");
    // An idle pass before the host has been quiet must not send the answer.
    Form.IdleStep();
    EXPECT_EQ(Sent(), "");
    clock.Advance(50);
    Form.IdleStep();
    EXPECT_EQ(Sent(), "demo\r");
    EXPECT_TRUE(DataArrival.AutoResponseQueue.empty());
    // The port's trace also has to say which answer was triggered. The entry may stand anywhere
    // among the others, so all entries are searched.
    bool traced = false;
    for (const pf::TTraceEntry& e : port->Trace().Entries())
        traced = traced || (e.Type == pf::teUserString && e.Data == "AutoResponse[1].Trigger");
    EXPECT_TRUE(traced);
}

TEST_F(DataArrivalTest, AutoResponsesReachNoLogInClear)
{
    LogState.RealTimeLogging = true;     // lines go to the text log and the port trace
    LogState.MaxRealTimeLogging = true;  // and every trace entry to the text log as well
    ConfigureTrigger(tkAutoResponse, 2, "Password:");
    DataArrival.AutoResponseString[2] = "s3cr3t<CR>";
    Deliver("Password:");
    clock.Advance(50);
    Form.IdleStep();
    EXPECT_EQ(Sent(), "s3cr3t\r") << "the host gets the real answer";
    EXPECT_EQ(Log().find("s3cr3t"), std::string::npos) << Log();
    EXPECT_TRUE(Logged("OutputAutoResponse:*******"));
    // The log file and the port's trace are separate stores, and with real-time logging on the
    // answer passes by both, so each is searched for the plain text.
    EXPECT_EQ(port->Trace().DumpText().find("s3cr3t"), std::string::npos);
    bool written = false;
    for (const pf::TTraceEntry& e : port->Trace().Entries())
        written = written || (e.Type == pf::teDataWritten && e.Data == "*******");
    EXPECT_TRUE(written) << "traced as asterisks like a password typed in";
}

TEST_F(DataArrivalTest, AReconnectLeavesNoHandleOfTheLastConnection)
{
    // Trigger slots count from 0 and answer texts from 1, so slot 0 belongs to
    // AutoResponseString[1].
    TTrigInfo& autoResponse = TrigSettings.Triggers[tkAutoResponse][0];
    // A handle of 0 means not registered with the port; AddDataTriggers fills in the real one.
    autoResponse = {0, "Login:", true};
    DataArrival.AutoResponseString[1] = "demo<CR>";
    Form.AddDataTriggers();
    ASSERT_NE(autoResponse.Handle, 0);
    // A reload switches the auto response off (its handle stays as it was), then the connection drops
    // and comes back with a data-entry trigger configured.
    autoResponse.Enabled = false;
    port->Close();
    port->Open();
    TTrigInfo& deEnd = TrigSettings.Triggers[tkDEScreenEnd][0];
    deEnd = {0, "Name:", true};
    Form.AddDataTriggers();
    // The disabled trigger must lose its old handle when triggers are added again. If the new
    // connection gave the same number to "Name:", one match would otherwise fire both and send the
    // login answer.
    EXPECT_EQ(autoResponse.Handle, 0);
    Deliver("Name:");
    EXPECT_EQ(CurrScreenRefresh.TermMode, 3) << "the data-entry trigger acted";
    EXPECT_TRUE(DataArrival.AutoResponseQueue.empty()) << "and nothing else did";
    clock.Advance(50);
    Form.IdleStep();
    EXPECT_EQ(Sent(), "");
}

TEST_F(DataArrivalTest, TheLogonTimeoutStartsOnTheFirstBatchAndADataEntryTriggerStopsIt)
{
    // The timeout is read from the config when the first data comes in, so it must be written
    // before Deliver.
    WriteConfig("[Login]\nLogonTimeout=3\n");
    Deliver("banner");
    ASSERT_TRUE(SessionTimers.LogonTimeoutTimer);
    EXPECT_TRUE(clock.IsArmed(SessionTimers.LogonTimeoutTimer.get()));
    EXPECT_TRUE(Logged("LogonTimeout=3-secs"));
    // Reaching a data entry screen means the logon got through, so the timer that waits for it is
    // disarmed.
    Form.DETriggerReceived();
    EXPECT_FALSE(clock.IsArmed(SessionTimers.LogonTimeoutTimer.get()));
}

}  // namespace

// Host output from an external emulator window: drawn, scanned for the first triggers, counted down.
// The session found the emulator as a peer served by process EmulatorPid.
class ExternalEmulatorInputTest : public ReceiveFixture
{
protected:
    static constexpr qint64 EmulatorPid = 4242;
    void SetUp() override
    {
        ReceiveFixture::SetUp();
        // Set after the base fixture's own setup. There is no window pointer: the emulator is
        // known by its server name and its process number.
        WindowLinks.VexmoorWindow = pf::TWindowRef{nullptr, pf::PeerServerName("Vexmoor"), EmulatorPid};
    }
    void TearDown() override
    {
        // The link is a global, so it is cleared here to keep later tests from accepting an
        // emulator they did not set up.
        WindowLinks = TWindowLinks{};
        ReceiveFixture::TearDown();
    }
    void Receive(const std::string& bytes, qint64 pid = EmulatorPid)
    {
        // Hands the block straight to the form's message handler with id 7. The sender name is the
        // same in each call, so pid is what lets a test speak as another process.
        Form.WMCopyData(pf::TCopyData{7, bytes, QStringLiteral("Vexmoor"), pid});
    }
};

TEST_F(ExternalEmulatorInputTest, OnlyTheEmulatorTheSessionFoundIsHeard)
{
    // With this type, accepted input is kept in ExternalInput rather than drawn, so the pending
    // flag shows plainly whether a block was let in.
    Families.AppTypeCode = 5;
    Receive("spoofed", 999);  // another program, whatever name it gives
    EXPECT_FALSE(DataArrival.ExternalInputPending);
    EXPECT_FALSE(SessionState.SessionConnected);
    EXPECT_TRUE(Logged("WMCopyData-UnknownSender=Vexmoor pid=999; 7 bytes dropped"));
    WindowLinks.VexmoorWindow = pf::TWindowRef{};  // no emulator found: nobody is heard
    Receive("early");
    EXPECT_FALSE(DataArrival.ExternalInputPending);
    WindowLinks.VexmoorWindow = pf::TWindowRef{nullptr, pf::PeerServerName("Vexmoor"), EmulatorPid};
    Receive("real");
    EXPECT_TRUE(DataArrival.ExternalInputPending);
    // Just the last block is held: the two refused ones were dropped, not stored for later.
    EXPECT_EQ(DataArrival.ExternalInput, "real");
}

TEST_F(ExternalEmulatorInputTest, TheBlockIsDrawnAndMarksTheSessionConnected)
{
    Receive("\x1b[2;3Hfrom the window");
    EXPECT_TRUE(SessionState.SessionConnected);
    EXPECT_TRUE(SessionState.WinsockPort1wasConnected);
    // The update is asked for by hand, so the test does not have to wait for a timer before
    // looking at the model.
    Screen.NeedToUpdateCurrScreen = true;
    Form.UpdateCurrScreen();
    // Screen column 3 is index 2 in the row text, and "from the window" is 15 characters long.
    EXPECT_EQ(ModelRow(2).substr(2, 15), "from the window");
    EXPECT_FALSE(DataArrival.ExternalInputPending);
}

TEST_F(ExternalEmulatorInputTest, WithTheScreenInTheExternalWindowTheWholeBlockWaitsForItsPath)
{
    Families.AppTypeCode = 5;
    const std::string big(10000, 'x');  // more than a copy-data block and the old fixed buffer hold
    Receive(big);
    EXPECT_TRUE(DataArrival.ExternalInputPending);
    // The id is the one Receive puts in the message, kept beside the bytes.
    EXPECT_EQ(DataArrival.ExternalInputId, 7u);
    EXPECT_EQ(DataArrival.ExternalInput, big);
    Screen.NeedToUpdateCurrScreen = true;
    Form.UpdateCurrScreen();
    EXPECT_EQ(ModelRow(1).find('x'), std::string::npos) << "nothing is drawn by the built-in terminal";
}

TEST_F(ExternalEmulatorInputTest, TheFirstTriggersMatchWithAnyCharacterForQuestionMarks)
{
    struct TCase
    {
        const char* Data;
        const char* LoginText;
        bool UserID;
    };
    // A question mark stands for any one character, so "Log?n:" finds "Logon:". The other
    // characters must match in case, and "Log" alone is too short for "Login:".
    const TCase cases[] = {
        {"\r\nLogin: ", "Login:", true},  {"\r\nLogon: ", "Log?n:", true},
        {"\r\nlogin: ", "Login:", false},  // case-sensitive
        {"\r\nLogin: ", "", false},        // a trigger without text never fires
        {"Log", "Login:", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Data);
        // Clears the pending flags of the case before; a user ID request left standing would make
        // the cases that expect none fail.
        ResetIdleMachineForTests();
        TrigSettings.Triggers[tkLogin][0].TrigString = c.LoginText;
        Receive(c.Data);
        EXPECT_EQ(Pending.GetUserIDPending, c.UserID);
    }
    TrigSettings.Triggers[tkPassword][0].TrigString = "Password:";
    Receive("Password: ");
    EXPECT_TRUE(Pending.GetPasswordPending);
}

TEST_F(ExternalEmulatorInputTest, MenuStartMarkerOnlyInSystemModeOne)
{
    const std::string marker = "\x1bQ1\"^;";
    // In the mode the fixture starts with, the same bytes mean nothing, which ties the effect
    // below to SystemMode and not to the marker alone.
    Receive(marker);
    EXPECT_NE(CurrScreenRefresh.TermMode, 2);
    Families.SystemMode = 1;
    Receive(marker);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 2);
    EXPECT_TRUE(Logged("TermMode=MenuStarting"));
}

TEST_F(ExternalEmulatorInputTest, AnAnnouncedDataEntryUpdateCountsDownOverBlocks)
{
    CurrScreenRefresh.TermMode = 3;
    DataArrival.ExpectedByteCount = 10;
    // 9 of the 10 announced bytes leave 1, so the display refresh has to wait even though the
    // screen is already marked ready.
    Receive("123456789");
    EXPECT_EQ(DataArrival.ExpectedByteCount, 1);
    EXPECT_FALSE(Pending.UpdateDataEntryDisplay_pending);
    EXPECT_TRUE(Pending.DataEntryScreenReady_Pending);
    // Cleared by hand, so that the pause seen below is known to come from the second block.
    SessionTimers.UpdatesPaused = false;
    Receive("0");
    EXPECT_EQ(DataArrival.ExpectedByteCount, 0);
    EXPECT_TRUE(Pending.UpdateDataEntryDisplay_pending);
    EXPECT_TRUE(SessionTimers.UpdatesPaused);
    // The block that completes the update starts a full quiet time again, as data from the port
    // would.
    EXPECT_EQ(QuietDueIn(), SessionTimers.CurrReactionDelay);
}

TEST_F(ExternalEmulatorInputTest, TheShellPromptClosesTheMainWindowWhenWatched)
{
    Form.show();
    // A prompt alone does nothing while the watch is off, so the window stays open.
    Receive("$ ");
    EXPECT_TRUE(Form.isVisible());
    DataArrival.ShellPromptWatch = true;
    // The session is still up: the main window's close asks the exit warning first.
    FormAnswerer forms;
    // Queued before the prompt arrives, because the warning opens while Receive is still running
    // and would otherwise block it.
    forms.QueueClick(QStringLiteral("EmergencyExitBtn"));
    // The prompt is recognised at the end of a block that begins with other output.
    Receive("done\r\n$ ");
    EXPECT_EQ(forms.Count(), 1);
    EXPECT_FALSE(Form.isVisible());
}
