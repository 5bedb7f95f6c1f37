// The host message protocol's reader: raw and message mode, frames out of the ring (also across its
// wrap), bursts, the to-raw messages and their acknowledgement, the log-in messages, and bad frames.
#include "hostcmd/mq_test_support.h"

#include "dataentry/build/de_paint.h"
#include "services/records/logon_settings.h"
#include "services/records/packet_table.h"
#include "session/terminal_buffer.h"
#include "support/dialog_recorder.h"

#include <gtest/gtest.h>

namespace {

// Tests work in two steps. Deliver hands over bytes as if they had arrived, and the terminal may
// draw them at once; Run then lets the reader take messages out of the ring. What is true between
// the two calls is often the point of the test. Msg builds a frame from type, body, text and id, W
// a two-byte word and L a four-byte length.
class MqDispatchTest : public MqFixture
{
};

// ---- start mode and the switches -------------------------------------------------------------------------

TEST_F(MqDispatchTest, APlainHostIsATerminalFromTheStart)
{
    Deliver("\x1b[1;1HPLAIN HOST");
    EXPECT_NE(TerminalRowText(1).find("PLAIN HOST"), std::string::npos) << "drawn as it arrives";
    Run();
    EXPECT_TRUE(HostMessages.MQMsgRawMode);
    EXPECT_TRUE(ReceiveRing.Empty());
    EXPECT_EQ(Sent(), "");
    EXPECT_FALSE(mqProtocol.mqProtocolActive);
    // In raw mode the reader does not look for message headers, so plain text is not reported as a
    // broken frame.
    EXPECT_FALSE(Logged("Header_not_in_buffer"));
}

TEST_F(MqDispatchTest, TheMqinitMarkerSwitchesToMessageModeAndIsEchoed)
{
    // Text, the marker and messages in one piece: the terminal draws up to the marker (whose bytes the
    // packet matcher leaves in the stream), nothing after it.
    Deliver("\x1b[1;1Hbefore" + MqinitMarker + Msg(778, "", "", 0x0102) + Msg(39, "", "NOTDRAWN"));
    EXPECT_NE(TerminalRowText(1).find("before"), std::string::npos);
    EXPECT_EQ(TerminalRowText(1).find("NOTDRAWN"), std::string::npos) << "message bytes are never drawn";
    Run();
    EXPECT_FALSE(HostMessages.MQMsgRawMode);
    EXPECT_TRUE(ReceiveRing.Empty());
    // The echo, then the still-here answer with the message's id.
    EXPECT_EQ(TakeSent(), MqinitOnTheWire + W(0x0102) + W(779) + std::string(16, '\0'));
    EXPECT_EQ(Reached("mqStatusTextMsg"), 1);
    EXPECT_FALSE(HostMessages.mqClearScreenPending) << "the first whole message did the first-message work";
}

TEST_F(MqDispatchTest, AMarkerSplitOverTwoPiecesStillStopsTheTerminal)
{
    // The cut falls inside the marker, so the matcher has to remember the four bytes already seen
    // when the second piece arrives.
    Deliver("\x1b[1;1Hab" + MqinitMarker.substr(0, 4));
    Deliver(MqinitMarker.substr(4) + "XYZ-NOT-DRAWN");
    EXPECT_EQ(TerminalRowText(1).find("XYZ"), std::string::npos);
    Run();
    EXPECT_FALSE(HostMessages.MQMsgRawMode);
    EXPECT_EQ(TakeSent(), MqinitOnTheWire);
}

TEST_F(MqDispatchTest, ToRawAcknowledgesAndTheRawBytesAfterItAreDrawn)
{
    EnterMessageMode();
    // The raw text comes in the same piece as message 20, while message mode is still on. The feed
    // therefore may not draw it, and the reader has to once it has changed the mode.
    Deliver(Msg(20, "", "", 0x0304) + "\x1b[2;1HRAW AFTER");
    EXPECT_EQ(TerminalRowText(2).find("RAW AFTER"), std::string::npos) << "message-mode bytes wait for the reader";
    Run();
    EXPECT_TRUE(HostMessages.MQMsgRawMode);
    // The to-raw acknowledgement: 22 bytes, type 20, the last id, body length 2, body 0 0.
    EXPECT_EQ(TakeSent(), W(0x0304) + W(20) + std::string(8, '\0') + L(2) + L(0) + W(0));
    EXPECT_NE(TerminalRowText(2).find("RAW AFTER"), std::string::npos) << "the reader drew what the feed left";
    EXPECT_EQ(Reached("mqSaveSession"), 1);
    // Later raw bytes are drawn as they arrive again.
    Deliver("\x1b[3;1HLIVE");
    EXPECT_NE(TerminalRowText(3).find("LIVE"), std::string::npos);
}

TEST_F(MqDispatchTest, ShutdownAcknowledgesWhileSessionsRemainAndDisconnectsAfterTheLast)
{
    EnterMessageMode();
    // Message 1 opens a session. Two of them let the first shutdown leave one session behind and
    // the second leave none.
    Deliver(Msg(1) + Msg(1));
    Run();
    EXPECT_EQ(mqProtocol.mqSessionCount, 2);
    Deliver(Msg(2, "", "", 7));
    Run();
    EXPECT_TRUE(HostMessages.MQMsgRawMode);
    EXPECT_EQ(TakeSent(), W(7) + W(20) + std::string(8, '\0') + L(2) + L(0) + W(0));
    EXPECT_EQ(mqProtocol.mqSessionCount, 1);

    // The first shutdown put the stream into raw mode, so message mode has to be entered again
    // before another message can be read.
    EnterMessageMode();
    Deliver(Msg(2, "", "", 8));
    Run();
    EXPECT_EQ(mqProtocol.mqSessionCount, 0);
    EXPECT_EQ(TakeSent(), "") << "no acknowledgement for the last session";
    EXPECT_TRUE(Logged("Client_Disconnect"));
    EXPECT_FALSE(port->IsOpen());
}

TEST_F(MqDispatchTest, RawPositionThenMqinitRestoresNoSessionThatWasNeverSaved)
{
    EnterMessageMode();
    Deliver(Msg(41));
    Run();
    EXPECT_TRUE(HostMessages.MQMsgRawMode);
    EXPECT_EQ(Reached("mqRawPositionMsg"), 1);
    EXPECT_EQ(Reached("mqSaveSession"), 0) << "message 41 saves nothing";
    TakeSent();
    // A mark on the screen, so that the blanking can be seen.
    Screen.CurrScreenChars(5, 5) = 'Q';
    // Message 3 is here as the first message after the marker, since that is what blanks the
    // screen and tries the restore. Message 41 saved nothing, so the attempt ends in a log line.
    Deliver(MqinitMarker + Msg(3));
    Run();
    EXPECT_EQ(Screen.CurrScreenChars(5, 5), ' ') << "the first message blanks the screen";
    EXPECT_TRUE(Logged("mqSavedSession.inUse-NotTrue;NotRestored"));
    EXPECT_EQ(Reached("mqRestoreSession"), 0);
}

TEST_F(MqDispatchTest, ANewSessionAfterMqinitPushesTheInterruptedOne)
{
    EnterMessageMode();
    // A session was already under way in message mode, so its state is pushed and cleared before
    // the new one is set up.
    Deliver(Msg(1));
    Run();
    EXPECT_EQ(Reached("mqPushSessionState"), 1);
    EXPECT_EQ(Reached("mqClearCurrentState"), 1);
    EXPECT_EQ(Reached("mqInitMsg"), 1);
}

// ---- framing ----------------------------------------------------------------------------------------------

TEST_F(MqDispatchTest, AMessageAcrossTheRingsWrapIsReadWhole)
{
    EnterMessageMode();
    // The next message starts 5 bytes before the ring's end.
    ReceiveRing.nB1first = ReceiveRing.nB1next = ReceiveRingSize - 4;
    const std::string text = "across the wrap";
    Deliver(Msg(39, W(3) + W(4), text, 0x0a0b));
    Run();
    EXPECT_EQ(Reached("mqStatusTextMsg"), 1);
    EXPECT_EQ(mqProtocol.InHeader.MsgType, 39);
    // Only the leading part of Body and Text is compared, so the test does not rely on what may
    // follow the message in them.
    EXPECT_EQ(mqProtocol.Body.substr(0, 4), W(3) + W(4));
    EXPECT_EQ(mqProtocol.Text.substr(0, text.size()), text);
    EXPECT_EQ(mqProtocol.LastMsgID, 0x0a0b);
    // The message is 20 + 4 + 15 = 39 bytes. Five lie before the wrap and 34 after it, in places 1
    // to 34, so the next unread place is 35.
    EXPECT_EQ(ReceiveRing.nB1first, 20 + 4 + static_cast<int>(text.size()) - 5 + 1);
    EXPECT_TRUE(ReceiveRing.Empty());
}

TEST_F(MqDispatchTest, AnIncompleteMessageWaitsAndIsHandledOnceWhenTheRestArrives)
{
    EnterMessageMode();
    const std::string m = Msg(39, W(1), "status text");
    // The frame has 20 + 2 + 11 = 33 bytes. With 25 the header is complete and its lengths are
    // known, but 8 bytes of text are still to come.
    Deliver(m.substr(0, 25));
    Run();
    EXPECT_TRUE(Logged("MQ-WaitForEntireMessage"));
    // Nothing is taken while the message is incomplete, not even the header, so the next run can
    // read it again from the start.
    EXPECT_EQ(ReceiveRing.Unread(), 25);
    EXPECT_EQ(Reached("mqStatusTextMsg"), 0);
    Deliver(m.substr(25));
    Run();
    EXPECT_EQ(Reached("mqStatusTextMsg"), 1);
    EXPECT_TRUE(ReceiveRing.Empty());
    // Another run with nothing new must not handle the message a second time.
    Run();
    EXPECT_EQ(Reached("mqStatusTextMsg"), 1);
}

TEST_F(MqDispatchTest, AnEmptyMessageTakesExactlyItsHeader)
{
    EnterMessageMode();
    // Ten bytes of a second header follow the empty message. They must all remain, which shows
    // that the reader took 20 bytes and no more.
    Deliver(Msg(0) + Msg(39).substr(0, 10));
    Run();
    EXPECT_EQ(ReceiveRing.Unread(), 10);
}

TEST_F(MqDispatchTest, ABurstEndsBeforeAUserMessageThatIsNotFirst)
{
    EnterMessageMode();
    Deliver(Msg(4) + Msg(38, "", "hello"));
    Run();
    EXPECT_EQ(Reached("mqCursorMsg"), 1);
    EXPECT_EQ(Reached("mqUserMsg"), 0);
    // The burst was ended (its last type is the user message's, whose header was read).
    EXPECT_TRUE(mqProtocol.mqProtocolActive);
    // Ending a burst sets the last type back to 0, so code that runs later cannot use it to learn
    // what the burst ended with.
    EXPECT_EQ(mqProtocol.mqLastMsgType, 0);
    EXPECT_TRUE(Pending.PacketFeedPending);
    EXPECT_TRUE(Logged("2BailedEarly-mqDataReceived:=True"));
    // The user message is still whole in the ring, 20 bytes of header and 5 of text, although its
    // header has been looked at.
    EXPECT_EQ(ReceiveRing.Unread(), 25);
    // On this run the user message comes first, so it is handled.
    Run();
    EXPECT_EQ(Reached("mqUserMsg"), 1);
    EXPECT_TRUE(ReceiveRing.Empty());
}

TEST_F(MqDispatchTest, StillHereBetweenMessagesLeavesTheLastTypeAndTheKeyboardWait)
{
    EnterMessageMode();
    HostMessages.mqWaitingForKeyboardInput = true;
    // Message 778 is answered on the spot and must not disturb the state: the wait for the
    // keyboard goes on.
    Deliver(Msg(778, "", "", 5));
    Run();
    EXPECT_TRUE(HostMessages.mqWaitingForKeyboardInput);
    EXPECT_EQ(TakeSent(), W(5) + W(779) + std::string(16, '\0'));
    Deliver(Msg(4) + Msg(778));
    Run();
    // 778 came last, but the remembered type is still that of message 4.
    EXPECT_EQ(mqProtocol.mqLastMsgType, 4);
    EXPECT_FALSE(HostMessages.mqWaitingForKeyboardInput) << "message 4 cleared it";
}

TEST_F(MqDispatchTest, ABurstEndingInFieldEnterIsRemembered)
{
    EnterMessageMode();
    // Message 12 ends the burst, which sets the last type back to 0. That is why a separate memory
    // has to tell later code that the burst ended in a field entry.
    Deliver(Msg(4) + Msg(12));
    Run();
    EXPECT_TRUE(mqProtocol.mqBurstEnded);
    EXPECT_TRUE(mqLastMsgWasFieldEnter());
    EXPECT_EQ(mqProtocol.mqLastMsgType, 0);
    // A different message makes the reader forget the field entry.
    Deliver(Msg(17));
    Run();
    EXPECT_FALSE(mqLastMsgWasFieldEnter());
}

TEST_F(MqDispatchTest, TypesNotReceivedAreLoggedAndConsumed)
{
    EnterMessageMode();
    for (unsigned type : {5u, 13u, 21u, 44u, 776u, 779u, 999u}) {
        SCOPED_TRACE(type);
        // The two-byte body matters: the empty ring below shows that a refused message is skipped
        // with its body, leaving the next header in place.
        Deliver(Msg(type, W(1)));
        Run();
        EXPECT_TRUE(Logged("InvalidMQMsgIn.MsgType=" + std::to_string(type)));
        EXPECT_TRUE(ReceiveRing.Empty());
    }
    // Messages that have nothing to show but are valid, so 19 and 0 must not appear in the log as
    // invalid.
    Deliver(Msg(19) + Msg(11) + Msg(0));
    Run();
    EXPECT_FALSE(Logged("InvalidMQMsgIn.MsgType=19"));
    EXPECT_FALSE(Logged("InvalidMQMsgIn.MsgType=0"));
}

TEST_F(MqDispatchTest, TheBurstTimerStartsOnDrawScreenAndItsEndEndsTheBurst)
{
    EnterMessageMode();
    // One second on the test clock, which moves only when the test advances it.
    MqSessionSettings.mqScreenUpdateTimeoutMS = 1000;
    Deliver(Msg(3));
    Run();
    ASSERT_TRUE(SessionTimers.UDTresponse->Enabled());
    EXPECT_FALSE(mqProtocol.mqProtocolActive) << "a draw-screen alone does not end the burst";
    EXPECT_EQ(mqProtocol.mqLastMsgType, 3);
    // The host sent nothing to close the burst, so the end of the timer does it and leaves the
    // same state as a normal end: active, with a last type of 0.
    clock.Advance(1000);
    EXPECT_FALSE(SessionTimers.UDTresponse->Enabled());
    EXPECT_TRUE(mqProtocol.mqProtocolActive);
    EXPECT_EQ(mqProtocol.mqLastMsgType, 0);
    EXPECT_TRUE(Logged("Screen text start"));
}

// ---- log-in messages ----------------------------------------------------------------------------------

TEST_F(MqDispatchTest, LogInStatusAsksForTheLogInOrTheNewPassword)
{
    EnterMessageMode();
    struct TCase
    {
        std::string Body;
        bool Login, NewPassword;
    };
    const TCase cases[] = {
        {"\x02", true, false},  // a body shorter than 2 bytes counts as word 1
        {W(1), true, false},
        {W(2), false, true},
        {W(7), true, false},
    };
    for (const TCase& c : cases) {
        // Both flags are cleared for each case, so neither can be left over from the case before.
        LatePending.mqLoginPending = LatePending.mqNewPasswordPending = false;
        Deliver(Msg(773, c.Body));
        Run();
        EXPECT_EQ(LatePending.mqLoginPending, c.Login) << c.Body.size();
        EXPECT_EQ(LatePending.mqNewPasswordPending, c.NewPassword);
    }
    Deliver(Msg(770));
    // Clearing the flag after Deliver still works, because the message is not handled until Run.
    LatePending.mqLoginPending = false;
    Run();
    EXPECT_TRUE(LatePending.mqLoginPending);
    // Message 772 only marks the reply as due, while 775 sends it at once.
    Deliver(Msg(772));
    Run();
    EXPECT_TRUE(LatePending.LoginReplyPending);
}

TEST_F(MqDispatchTest, TheFourthWrongOldPasswordOfAConnectionDisconnects)
{
    DialogRecorder dialogs;
    // The second pass shows that the count belongs to the connection: after connecting again the
    // user gets three more tries before the fourth ends it.
    for (int connection = 0; connection < 2; ++connection) {
        SCOPED_TRACE(connection);
        UseSerial(false);
        Form.ApdWinsockPort1WsConnect();  // a new connection: the count starts again
        EnterMessageMode();
        // The recorder covers both connections, so the count is taken relative to this point.
        const int before = dialogs.Count();
        for (int i = 1; i <= 3; ++i) {
            LatePending.mqNewPasswordPending = false;
            Deliver(Msg(777, W(0)));
            Run();
            EXPECT_TRUE(LatePending.mqNewPasswordPending);
            // An ASSERT, because Last is read next and needs a dialog to have been recorded.
            ASSERT_EQ(dialogs.Count(), before + i);
            EXPECT_EQ(dialogs.Last().text, QString("Error - Old Password Incorrect.  Please try again."));
        }
        // Word 0 means the old password was wrong. The fourth such answer changes the text and
        // closes the port in place of asking again.
        Deliver(Msg(777, W(0)));
        Run();
        EXPECT_EQ(dialogs.Last().text,
                  QString("Error - Old Password Incorrect.  Please contact your System Administrator."));
        EXPECT_FALSE(port->IsOpen());
    }
    // A right answer asks for the new password again.
    UseSerial(false);
    EnterMessageMode();
    LatePending.mqNewPasswordPending = false;
    Deliver(Msg(777, W(1)));
    Run();
    EXPECT_TRUE(LatePending.mqNewPasswordPending);
}

TEST_F(MqDispatchTest, LogInReplyNowAndStillHereAnswerAtOnce)
{
    Form.UserPassword = "pw";
    LogOn.LocalIPBytes = {127, 0, 0, 1};
    EnterMessageMode();
    Deliver(Msg(775, "", "", 9));
    Run();
    // The text after the header is the four address bytes and then the password. The length 6 is
    // given outright because a plain literal would end at the first zero byte.
    EXPECT_EQ(TakeSent(), W(9) + W(772) + W(0) + W(2) + W(2) + W(0) + L(4) + L(0) + std::string("\x7f\0\0\x01pw", 6));
}

// ---- bad frames ----------------------------------------------------------------------------------------

TEST_F(MqDispatchTest, ImpossibleLengthsAreRejectedAndTheStreamResynchronisesAtMqinit)
{
    struct TCase
    {
        const char* Name;
        long TextLen, BodyLen;
    };
    const TCase cases[] = {
        {"negative text length", -1, 0},
        {"negative body length", 0, -20},
        {"body beyond its buffer", 0, 8193},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // After the first pass the stream is in message mode, so it is sent back to raw before
        // message mode is entered afresh.
        if (!HostMessages.MQMsgRawMode) {
            Deliver(Msg(20));  // the host goes raw, and comes back with its marker
            Run();
        }
        EnterMessageMode();
        // The pass before handled a cursor message, which would spoil the count of 0 below.
        reached.clear();
        // The Msg(4) after the garbage is well formed, but once a length is wrong nothing tells
        // where the next frame starts, so it must be dropped too.
        Deliver(Msg(39, "", "", 0, c.TextLen, c.BodyLen) + "garbage" + Msg(4));
        const int firstBefore = ReceiveRing.nB1first;
        Run();
        EXPECT_TRUE(Logged("BadMQMsgIn.MsgType=39"));
        EXPECT_TRUE(ReceiveRing.Empty()) << "everything up to the next marker is dropped";
        // The read position moved forward, so the bytes were consumed and the ring was not simply
        // reset.
        EXPECT_GT(ReceiveRing.nB1first, firstBefore);
        EXPECT_EQ(Reached("mqCursorMsg"), 0);
        EXPECT_FALSE(HostMessages.MQMsgRawMode);
        // The host's next marker: echoed, and the stream goes on.
        Deliver("more garbage" + MqinitMarker + Msg(4));
        Run();
        EXPECT_TRUE(Logged("mqResync-mqinit"));
        EXPECT_EQ(TakeSent(), MqinitOnTheWire);
        EXPECT_EQ(Reached("mqCursorMsg"), 1);
    }
}

TEST_F(MqDispatchTest, TheBodyLengthAtItsBufferIsTaken)
{
    EnterMessageMode();
    // The largest body allowed: the limit itself is accepted, so the length check must not refuse
    // equality.
    Deliver(Msg(39, std::string(8192, 'b')));
    Run();
    EXPECT_EQ(Reached("mqStatusTextMsg"), 1);
    EXPECT_FALSE(Logged("BadMQMsgIn"));
}

}  // namespace
