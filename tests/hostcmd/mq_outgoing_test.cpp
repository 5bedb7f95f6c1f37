// The messages the client sends in the host message protocol, byte for byte, and where and when they go.
#include "hostcmd/mq_test_support.h"

#include "platform/comm/port_trace.h"
#include "services/records/input_fields.h"
#include "services/records/logon_settings.h"
#include "services/records/main_window_settings.h"
#include "services/records/startup_values.h"
#include "session/session_timers.h"

#include <gtest/gtest.h>

namespace {

// Adds a view of the port's trace to the sending fixture. The trace records data separately from
// the bytes on the wire, so a test can check that secrets are masked in one and intact in the
// other.
class MqOutgoingTest : public MqSendingFixture
{
protected:
    // The data the trace kept of everything written, in order.
    std::string Traced() const
    {
        // Joining the entries makes a search independent of how a message was divided among them.
        std::string all;
        for (const pf::TTraceEntry& e : port->Trace().Entries())
            if (e.Type == pf::teDataWritten) all += e.Data;
        return all;
    }
};

TEST_F(MqOutgoingTest, KeyInputCarriesTheKeyInItsLastWord)
{
    mqKeyInputMsg(269);  // F5
    const std::string sent = TakeSent();
    EXPECT_EQ(sent, Out(5, 0, 0, 6) + W(1) + W(0) + W(269));
    ASSERT_EQ(sent.size(), 26u);
    // Checked without the helper functions: 269 is 1 * 256 + 13, high byte first.
    EXPECT_EQ(sent[24], 1);
    EXPECT_EQ(sent[25], 13);
}

TEST_F(MqOutgoingTest, MouseInputAndInputResults)
{
    mqSendMouseInput(1, 10, 25);
    EXPECT_EQ(TakeSent(), Out(19, 0, 0, 16) + W(1) + std::string(6, '\0') + W(10) + W(25) + std::string(4, '\0'));
    sendmqInputResults(3, "ITEM");
    EXPECT_EQ(TakeSent(), Out(21, 4, 4, 6) + W(1) + W(0) + W(3) + "ITEM");
    // A list opened with its first-item option counts its items from one more.
    mqSelectInit.Options[0] = true;
    sendmqInputResults(3, "");
    EXPECT_EQ(TakeSent(), Out(21, 0, 0, 6) + W(1) + W(0) + W(4));
}

TEST_F(MqOutgoingTest, LogInWithAndWithoutTheComputerName)
{
    Form.UserID = "bob";
    Startup.LocalComputerName = "WORKSTN1";
    // Each part of the version becomes one byte, and 255 is chosen because that byte has to be
    // doubled on the wire. The header still gives a body length of 8, although 9 bytes are sent.
    Startup.AppVersion = "4.12.0.255";
    LogOn.LocalIPBytes = {10, 0, 0, 7};
    const std::string body = std::string("\x0a\0\0\x07\x04\x0c\0\xff", 8);
    mqLoginMsg();
    EXPECT_EQ(TakeSent(), Out(770, 3, 3, 8) + std::string("\x0a\0\0\x07\x04\x0c\0\xff\xff", 9) + "bob")
        << "the body's 255 is doubled on the telnet wire";
    // With the computer name added, both names take 8 characters: "bob" gets five blanks, the item
    // length is 8 and the text length 16.
    MainWindowSettings.mqAddComputerNameToLogin = true;
    mqLoginMsg();
    EXPECT_EQ(TakeSent(), Out(770, 16, 8, 8) + std::string("\x0a\0\0\x07\x04\x0c\0\xff\xff", 9) + "bob     WORKSTN1");
    // The trace keeps the header and body, and the text as asterisks.
    const std::string traced = Traced();
    // The trace holds the body before doubling, with a single 255. The run of 16 asterisks shows
    // that the padding is masked along with the names.
    EXPECT_NE(traced.find(Out(770, 16, 8, 8) + body), std::string::npos);
    EXPECT_EQ(traced.find("bob"), std::string::npos);
    EXPECT_NE(traced.find(std::string(16, '*')), std::string::npos);
}

TEST_F(MqOutgoingTest, NewPasswordCarriesTheOldOneOnlyWhenThereIsOne)
{
    // An old password of blanks counts as none, so the text is the new one alone.
    sendNewPasswordMsg("  ", "secret7");
    EXPECT_EQ(TakeSent(), Out(776, 7, 7, 0) + "secret7");
    sendNewPasswordMsg("old", "newpass");
    EXPECT_EQ(TakeSent(), Out(776, 14, 7, 0) + "old    newpass");
    // The longer password sets the item length for both: 11 here, so "new" gets eight blanks and
    // the text is 2 * 11 = 22 long.
    sendNewPasswordMsg("oldpassword", "new");
    EXPECT_EQ(TakeSent(), Out(776, 22, 11, 0) + "oldpasswordnew        ");
    EXPECT_EQ(Traced().find("newpass"), std::string::npos) << "passwords are traced as asterisks";
}

TEST_F(MqOutgoingTest, FieldLeaveCutsOrPadsTheTextToTheFieldAndNamesTheTarget)
{
    LayoutField(1, 3, 5, 11, 6, 40);
    LayoutField(2, 4, 7, 21, 8, 41);
    struct TCase
    {
        const char* Name;
        std::string Text;
        int Target;
        std::string Body, Sent;
    };
    // In the target case 41 is the fieldNum of field 2, and 20 and 6 are its column 21 and row 7
    // less one. Without a target, or with the field itself as target, that part of the body stays
    // zero.
    const TCase cases[] = {
        {"shorter: padded", "AB", 0, W(0) + W(13) + std::string(16, '\0'), "AB    "},
        {"longer: cut", "ABCDEFGHI", 0, W(0) + W(13) + std::string(16, '\0'), "ABCDEF"},
        {"a target field", "X", 2, W(0) + W(13) + W(0) + W(41) + W(0) + W(20) + W(6) + std::string(6, '\0'), "X     "},
        {"the target is the field itself", "X", 1, W(0) + W(13) + std::string(16, '\0'), "X     "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set again in each round because a leave that was sent clears both the active field and
        // the target.
        InputFields.ActiveFieldNdx = 1;
        SessionTimers.TargetEditField = c.Target;
        mqFieldLeaveMsg(c.Text, 1, 13);
        const std::string sent = TakeSent();
        EXPECT_EQ(sent, Out(13, 6, 6, 20) + c.Body + c.Sent);
        EXPECT_EQ(sent.size(), 46u);
        EXPECT_EQ(InputFields.ActiveFieldNdx, 0);
        EXPECT_EQ(SessionTimers.TargetEditField, 0) << "read once";
    }
}

TEST_F(MqOutgoingTest, AFieldLeaveThatDoesNotFitIsNotTakenForSent)
{
    LayoutField(1, 1, 5, 11, 6, 40);
    InputFields.ActiveFieldNdx = 1;
    // The frame needs 20 + 20 + 6 = 46 bytes. With one byte too few nothing is written, not even a
    // part, since a partial frame would leave the host out of step.
    tcpPort->OutFree = 45;
    mqFieldLeaveMsg("AB", 1, 13);
    EXPECT_EQ(TakeSent(), "");
    EXPECT_EQ(InputFields.ActiveFieldNdx, 1) << "the field stays active, its edit unsent";
    EXPECT_TRUE(Logged("mqFrameNotSent;Type=13;Len=46"));
    EXPECT_TRUE(Logged("mqFieldLeaveMsg-NotSent;Field=1"));
    // Exactly enough room is accepted, and the same leave can be repeated because the failed
    // attempt left the field active.
    tcpPort->OutFree = 46;
    mqFieldLeaveMsg("AB", 1, 13);
    EXPECT_EQ(TakeSent().size(), 46u);
    EXPECT_EQ(InputFields.ActiveFieldNdx, 0);
}

TEST_F(MqOutgoingTest, CancelInANoBreakFieldSendsNothing)
{
    LayoutField(1, 1, 5, 11, 6, 40);
    InputFields.ActiveFieldNdx = 1;
    mqFieldEnter.field_Enter_Nobreak = true;
    // 0x7FFE is the cancel key, 32766 in decimal.
    mqFieldLeaveMsg("AB", 1, 0x7FFE);
    EXPECT_EQ(TakeSent(), "");
    EXPECT_EQ(InputFields.ActiveFieldNdx, 1);
    mqFieldLeaveMsg("AB", 1, 13);
    EXPECT_EQ(TakeSent().size(), 46u) << "other keys still leave";
}

TEST_F(MqOutgoingTest, ASerialSessionGetsEveryMessageOnItsOwnPort)
{
    UseSerial(true);
    // Needed again after the switch of ports, before any message can be sent there.
    EnterMessageMode();  // the echo went to the serial port too
    Form.UserPassword = "pw";
    mqKeyInputMsg(13);
    mqLoginReplyMsg();
    mqSendStillHereMsg();
    const std::string sent = TakeSent();
    EXPECT_EQ(sent.size(), 26u + 26u + 20u);
    // The first message takes 26 bytes and the second begins with its two-byte id, so its type
    // word is at offset 28.
    EXPECT_EQ(sent.substr(28, 2), W(772));
    EXPECT_EQ(SessionPorts.ApdWinsockPort1->Trace().Entries().size(), 0u) << "nothing for the network port";
}

TEST_F(MqOutgoingTest, InRawModeOnlyTheToRawAcknowledgementGoesOut)
{
    HostMessages.MQMsgRawMode = true;
    mqKeyInputMsg(13);
    mqFieldLeaveMsg("AB", 1, 13);
    EXPECT_EQ(TakeSent(), "");
    EXPECT_TRUE(Logged("mqFrameNotSent-RawMode;Type=5"));
    // This acknowledgement is exempt from the raw-mode block that has just stopped the key and the
    // field leave.
    mqSendToRawAcknowledgeMsg();
    EXPECT_EQ(TakeSent(), Out(20, 0, 0, 2) + W(0));
}

TEST_F(MqOutgoingTest, NoAcknowledgementBeforeTheProtocolWasInitialised)
{
    // The fixture turns this setting on for the other tests; with it off, both acknowledgements
    // stay silent.
    MqSessionSettings.mqSendRawAcknowledge = false;
    mqSendToRawAcknowledgeMsg();
    mqSendFromRawAcknowledgeMsg();
    EXPECT_EQ(TakeSent(), "");
}

}  // namespace
