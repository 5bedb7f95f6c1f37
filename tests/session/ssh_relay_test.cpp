// The SSH relay end to end: the session's own network port talks to the relay on loopback, the relay's
// SSH session to a real OpenSSH server started by the test, and what the host's shell prints reaches the
// terminal buffer.
#include "platform/comm/comm_test_wait.h"
#include "platform/comm/tcp_port.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/logon_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/session_road_reset.h"
#include "session/session_terminal.h"
#include "session/ssh_relay.h"
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"
#include "support/sshd_process.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>

#include <string>

namespace {

class SshRelayTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetSessionRoadForTests();
        Pending = {};
        const QString why = SshdProcess::Unavailable();
        if (!why.isEmpty()) SSHD_UNAVAILABLE(why.toStdString());
        QString failed;
        if (!sshd.Start(failed)) SSHD_UNAVAILABLE("the test's sshd could not run: " + failed.toStdString());
        WriteConfig("[IP Addresses]\r\nServerAddress=127.0.0.1\r\n");
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        LogOn.SSHKeysRegistered = true;
        LogOn.SSHPrivateKeyFile = sshd.PathStd("user_key");
        ASSERT_TRUE(CreateTerminal1(pf::etANSI, 25, 80));
    }
    void TearDown() override
    {
        DestroySSHformForTests();
        ResetSessionRoadForTests();
        Pending = {};
        ShellFixture::TearDown();
    }

    static int FreePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    // The relay listening, its SSH session aimed at the test's server, the session's port connected to
    // it and the SSH connection made as the idle machine's first step makes it.
    void ConnectThroughTheRelay()
    {
        TSSHform& relay = CreateSSHform();
        relay.wodSSHCom1.Port = sshd.Port();
        relay.wodSSHCom1.Login = qEnvironmentVariable("USER", "root").toStdString();
        relay.wodSSHCom1.KnownHostsFile = sshd.PathStd("known_hosts");
        const int relayPort = FreePort();
        ASSERT_TRUE(relay.OpenListener("127.0.0.1", relayPort));
        CreateSessionPorts();
        AttachReceiveHandlers(form);
        pf::TTcpPort& port = *SessionPorts.ApdWinsockPort1;
        port.WsAddress = "127.0.0.1";
        port.WsPort = std::to_string(relayPort);
        port.WsTelnet = false;
        ASSERT_TRUE(port.Open());
        ASSERT_TRUE(WaitUntil([] { return Pending.SSHConnectPending; })) << "the relay took the port\n"
                                                                         << ReadWholeFile(TextLogFileName());
        Pending.SSHConnectPending = false;
        dialogs.QueueAnswer(pf::mrYes);  // first contact with the test's host key
        PerformSSHconnection();
        ASSERT_TRUE(WaitUntil([&] { return relay.wodSSHCom1.Connected(); }, 20000));
    }

    // Waits until some row of the terminal shows text, moving on host bytes the relay's socket could not
    // take at once (the idle machine's work otherwise).
    bool TerminalShows(const std::string& text)
    {
        return WaitUntil(
            [&] {
                if (Pending.SSHBytesPending > 0) {
                    Pending.SSHBytesPending = 0;
                    fetchSSHdata();
                }
                for (int row = 1; row <= 25; ++row)
                    if (TerminalRowText(row).find(text) != std::string::npos) return true;
                return false;
            },
            20000);
    }
    std::string Rows() const
    {
        std::string all;
        for (int row = 1; row <= 25; ++row)
            all += TerminalRowText(row) + "\n";
        return all;
    }

    SshdProcess sshd;
    TGUIform form;
    DialogRecorder dialogs;
};

TEST_F(SshRelayTest, ACommandsOutputReachesTheTerminalThroughTheRelay)
{
    ConnectThroughTheRelay();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(dialogs.Count(), 1) << "the unknown host key was asked about once";
    pf::TTcpPort& port = *SessionPorts.ApdWinsockPort1;
    // The shell's echo of the command line shows the expression; only its output shows the result.
    ASSERT_TRUE(port.PutString("echo RELAY_$((6*7)) TERM=$TERM\r"));
    EXPECT_TRUE(TerminalShows("RELAY_42 TERM=ansi")) << Rows();
}

TEST_F(SshRelayTest, TheHostsEndClosesTheRelayAndThePort)
{
    ConnectThroughTheRelay();
    ASSERT_FALSE(HasFailure());
    TSSHform& relay = *SSHform();
    pf::TTcpPort& port = *SessionPorts.ApdWinsockPort1;
    bool dropped = false;
    port.OnDisconnect = [&] { dropped = true; };
    ASSERT_TRUE(port.PutString("exit\r"));
    EXPECT_TRUE(WaitUntil([&] { return !relay.wodSSHCom1.Connected(); }, 20000));
    EXPECT_TRUE(WaitUntil([&] { return dropped; }, 20000)) << "the terminal's port sees the end";
    EXPECT_FALSE(relay.ListenerOpen()) << "nobody else can reach the relay afterwards";
}

TEST_F(SshRelayTest, TheLastOutputBeforeTheHostsEndReachesTheTerminal)
{
    ConnectThroughTheRelay();
    ASSERT_FALSE(HasFailure());
    pf::TTcpPort& port = *SessionPorts.ApdWinsockPort1;
    bool dropped = false;
    port.OnDisconnect = [&] { dropped = true; };
    // A burst larger than the relay's output buffer (and smaller than the receive ring, which no idle
    // machine empties here), its last line, and the host's end at once.
    ASSERT_TRUE(port.PutString("seq 1 12000; echo LAST_$((6*7)); exit\r"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (Pending.SSHBytesPending > 0) {
                Pending.SSHBytesPending = 0;
                fetchSSHdata();
            }
            return dropped;
        },
        30000));
    bool shown = false;
    for (int row = 1; row <= 25; ++row)
        shown = shown || TerminalRowText(row).find("LAST_42") != std::string::npos;
    EXPECT_TRUE(shown) << Rows();
}

}  // namespace
