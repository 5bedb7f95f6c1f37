// The SSH relay's own logic without an SSH server: the session's real network port on one side of the
// relay's listener, and on the other the relay's SSH session, fed with host bytes as its library feeds
// it (TSshClient::HostSentForTests). Key load and connect failures run the real SSH client.
#include "platform/comm/comm_test_wait.h"
#include "platform/comm/tcp_port.h"
#include "platform/fs/app_folder.h"
#include "services/logging.h"
#include "services/records/logon_settings.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/session_road_reset.h"
#include "session/ssh_relay.h"
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <string>

namespace {

int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A pattern of the given length that shows where a byte went missing or came twice.
std::string Counted(size_t length, char from)
{
    std::string s(length, ' ');
    for (size_t i = 0; i < length; ++i)
        s[i] = static_cast<char>(from + static_cast<char>(i % 23));
    return s;
}

class SshRelayPathsTest : public TextLogFixture
{
protected:
    void SetUp() override
    {
        TextLogFixture::SetUp();
        ResetSessionRoadForTests();
        Pending = {};
        LogOn.InstanceNumber = "3";
        WriteConfig("[IP Addresses]\r\nServerAddress=127.0.0.1\r\n");
    }
    void TearDown() override
    {
        DestroySSHformForTests();
        ResetSessionRoadForTests();
        Pending = {};
        LogOn = {};
        TextLogFixture::TearDown();
    }

    // The relay listening on a free port and the session's own port connected to it, the bytes that port
    // receives collected in `got`.
    TSSHform& ConnectTheTerminal()
    {
        TSSHform& relay = CreateSSHform();
        const int relayPort = FreePort();
        EXPECT_TRUE(relay.OpenListener("127.0.0.1", relayPort));
        CreateSessionPorts();
        pf::TTcpPort& port = *SessionPorts.ApdWinsockPort1;
        port.WsAddress = "127.0.0.1";
        port.WsPort = std::to_string(relayPort);
        port.WsTelnet = false;
        port.OnTriggerAvail = [this, &port](size_t n) { got += port.GetBlock(n); };
        port.OnDisconnect = [this] { dropped = true; };
        EXPECT_TRUE(port.Open());
        EXPECT_TRUE(WaitUntil([] { return Pending.SSHConnectPending; })) << "the relay took the port";
        Pending.SSHConnectPending = false;
        return relay;
    }
    pf::TTcpPort& Port() { return *SessionPorts.ApdWinsockPort1; }

    DialogRecorder dialogs;
    std::string got;
    bool dropped = false;
};

TEST_F(SshRelayPathsTest, AKeyFileThatCannotBeLoadedShowsTheThreeLinesAndEndsTheTerminalsConnection)
{
    TSSHform& relay = ConnectTheTerminal();
    LogOn.SSHKeysRegistered = true;
    LogOn.SSHPrivateKeyFile =
        WriteAppFile("keys/user_key", "-----BEGIN OPENSSH PRIVATE KEY-----\nnot a key\n");
    bool connectEvent = false;
    relay.wodSSHCom1.OnConnected = [&](int, const std::string&) { connectEvent = true; };

    PerformSSHconnection();

    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(),
              "Could not load Private Key from file: " + LogOn.SSHPrivateKeyFile +
                  "\rPlease verify Key File and passphrase (if any)\rCorrect and restart.");
    EXPECT_FALSE(relay.ListenerOpen());
    EXPECT_TRUE(WaitUntil([&] { return dropped; })) << "the terminal's side of the relay ends too";
    // No connect was tried: the session neither connected nor reported a failure.
    QCoreApplication::processEvents();
    EXPECT_FALSE(connectEvent);
    EXPECT_FALSE(relay.wodSSHCom1.Connected());
    // Nobody reaches the relay's port any more.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(relay.LocalPort()));
    EXPECT_FALSE(probe.waitForConnected(2000));
}

TEST_F(SshRelayPathsTest, AConnectErrorShowsItsTextOnItsOwnLine)
{
    TSSHform& relay = ConnectTheTerminal();
    relay.wodSSHCom1.Port = FreePort();  // nobody listens there
    PerformSSHconnection();
    ASSERT_TRUE(WaitUntil([&] { return dialogs.Count() > 0; }, 20000));
    const std::string text = dialogs.Last().text.toStdString();
    EXPECT_EQ(text.rfind("CONNECT error: ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("CONNECT error: \r\n").size()) << "the session's own error text";
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_TRUE(Logged("SSHrelay:ConnectError=" + std::to_string(pf::TSshClient::ErrConnect)));
    // The terminal is not left connected to nothing.
    EXPECT_TRUE(WaitUntil([&] { return dropped; }));
}

TEST_F(SshRelayPathsTest, AReceivedEventBeyondTheFreeRoomMovesWhatFitsAndLeavesTheRestToTheIdleMachine)
{
    TSSHform& relay = ConnectTheTerminal();
    // 28672 bytes still wait in the listener's socket (the event loop has not run since), so 4096 are free.
    const std::string first = Counted(TSSHform::OutBufferSize - 4096, 'A');
    relay.wodSSHCom1.HostSentForTests(first);
    ASSERT_EQ(relay.SSHBytesPending, 0);
    ASSERT_EQ(relay.OutBuffFree(), 4096u);

    const std::string second = Counted(5000, 'a');
    relay.wodSSHCom1.HostSentForTests(second);
    EXPECT_EQ(relay.SSHBytesPending, 904);
    EXPECT_EQ(Pending.SSHBytesPending, 904) << "the idle machine moves the rest";
    EXPECT_EQ(relay.wodSSHCom1.Available(), 904u) << "the rest stays in the session, none is dropped";
    EXPECT_EQ(relay.OutBuffFree(), 0u);

    // The idle machine's step, once the socket has room again.
    ASSERT_TRUE(WaitUntil([&] { return got.size() == first.size() + 4096; }));
    Pending.SSHBytesPending = 0;
    fetchSSHdata();
    EXPECT_EQ(relay.SSHBytesPending, 0);
    ASSERT_TRUE(WaitUntil([&] { return got.size() == first.size() + second.size(); }));
    EXPECT_EQ(got, first + second);
}

TEST_F(SshRelayPathsTest, AReceivedEventWhileATransferRunsOnlyNotesTheCount)
{
    TSSHform& relay = ConnectTheTerminal();
    relay.SSHReceiveInProgress = true;  // the transfer that message processing interrupted
    relay.wodSSHCom1.HostSentForTests("abc");
    EXPECT_FALSE(relay.SSHReceiveInProgress) << "the guard is cleared";
    EXPECT_EQ(relay.SSHBytesPending, 3);
    EXPECT_EQ(relay.wodSSHCom1.Available(), 3u) << "nothing was taken from the session";
    EXPECT_EQ(relay.OutBuffFree(), TSSHform::OutBufferSize) << "nothing was written to the terminal";

    // The next event moves everything the session holds.
    relay.wodSSHCom1.HostSentForTests("d");
    EXPECT_FALSE(relay.SSHReceiveInProgress);
    EXPECT_EQ(relay.SSHBytesPending, 0);
    ASSERT_TRUE(WaitUntil([&] { return got.size() == 4; }));
    EXPECT_EQ(got, "abcd");
}

TEST_F(SshRelayPathsTest, WhatTheHostSentAsItClosedReachesTheTerminal)
{
    TSSHform& relay = ConnectTheTerminal();
    // More than the listener's output buffer takes at once, and the host's end right after it.
    const std::string last = Counted(TSSHform::OutBufferSize + 7232, '0');
    relay.wodSSHCom1.HostSentForTests(last);
    ASSERT_EQ(relay.SSHBytesPending, 7232);
    relay.wodSSHCom1.HostClosedForTests();
    EXPECT_FALSE(relay.ListenerOpen());
    EXPECT_EQ(relay.SSHBytesPending, 0);
    ASSERT_TRUE(WaitUntil([&] { return dropped; }, 10000)) << got.size() << " bytes arrived";
    EXPECT_EQ(got.size(), last.size());
    EXPECT_EQ(got, last);
    EXPECT_EQ(Pending.SSHBytesPending, 7232) << "raised while the socket was full";
    Pending.SSHBytesPending = 0;
    fetchSSHdata();  // the idle machine's step after the end finds nothing more to move
    EXPECT_EQ(Pending.SSHBytesPending, 0);
}

TEST_F(SshRelayPathsTest, TheListenersPortLogIsWrittenToItsInstancesFileWhenItCloses)
{
    TSSHform& relay = ConnectTheTerminal();
    const std::string logFile = pf::AppDir() + "/SSHsocketServer-3.LOG";
    ASSERT_TRUE(Port().PutString("secret\r"));
    ASSERT_TRUE(WaitUntil(
        [&] { return relay.SSHsocketServerLog.DumpText().find("TriggerAvail=7") != std::string::npos; }));
    EXPECT_TRUE(ReadWholeFile(logFile).empty()) << "written when the listener closes";

    relay.wodSSHCom1.HostClosedForTests();
    const std::string log = ReadWholeFile(logFile);
    EXPECT_NE(log.find("Connected"), std::string::npos) << log;
    EXPECT_NE(log.find("TriggerAvail=7"), std::string::npos) << log;
    EXPECT_NE(log.find("Closed"), std::string::npos) << log;
    // The bytes are in the session port's own trace, where passwords are asterisks; not here.
    EXPECT_EQ(log.find("secret"), std::string::npos) << log;
    EXPECT_TRUE(ReadWholeFile(pf::AppDir() + "/SSHsocketServer.LOG").empty());
}

TEST_F(SshRelayPathsTest, AListenerClosedBeforeAnyConnectionWritesTheFirstLogName)
{
    {
        TSSHform& relay = CreateSSHform();
        ASSERT_TRUE(relay.OpenListener("127.0.0.1", FreePort()));
        DestroySSHform();  // the program ends before the terminal connected
    }
    const std::string log = ReadWholeFile(pf::AppDir() + "/SSHsocketServer.LOG");
    EXPECT_NE(log.find("Opened"), std::string::npos) << log;
    EXPECT_NE(log.find("Closed"), std::string::npos) << log;
}

TEST_F(SshRelayPathsTest, AnotherLoopbackPeerIsRefusedAndTheOwnPortStillGetsIn)
{
    TSSHform& relay = CreateSSHform();
    const int relayPort = FreePort();
    ASSERT_TRUE(relay.OpenListener("127.0.0.1", relayPort));
    CreateSessionPorts();
    QTcpSocket stranger;
    stranger.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(relayPort));
    ASSERT_TRUE(stranger.waitForConnected(5000));
    const std::string strangerPort = std::to_string(stranger.localPort());
    ASSERT_TRUE(WaitUntil([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(Logged("SSHrelay:RefusedPeer=127.0.0.1:" + strangerPort));
    EXPECT_FALSE(Pending.SSHConnectPending);
    EXPECT_TRUE(relay.ListenerOpen()) << "still listening for the program's own port";

    pf::TTcpPort& port = *SessionPorts.ApdWinsockPort1;
    port.WsAddress = "127.0.0.1";
    port.WsPort = std::to_string(relayPort);
    port.WsTelnet = false;
    ASSERT_TRUE(port.Open());
    EXPECT_TRUE(WaitUntil([] { return Pending.SSHConnectPending; }));
}

TEST_F(SshRelayPathsTest, TheRelaysPortIsTheBasePortPlusTheInstanceNumber)
{
    const int base = FreePort();
    struct Row
    {
        std::string Setting;
        std::string Instance;
        int Expected;
    };
    for (const Row& row : {Row{"", "0", 5923}, Row{"", "2", 5925}, Row{"not a number", "1", 5924},
                           Row{std::to_string(base), "0", base}, Row{std::to_string(base), "1", base + 1}}) {
        WriteConfig("[IP Addresses]\r\n" +
                    (row.Setting.empty() ? "" : "SSHclientPort=" + row.Setting + "\r\n"));
        LogOn.InstanceNumber = row.Instance;
        EXPECT_EQ(SSHRelayPortSetting(), row.Expected) << row.Setting << " + " << row.Instance;
    }

    // Two instances of the program, each with its relay: they do not collide.
    WriteConfig("[IP Addresses]\r\nSSHclientPort=" + std::to_string(base) + "\r\n");
    LogOn.InstanceNumber = "1";
    TSSHform one;
    ASSERT_TRUE(one.OpenListener("127.0.0.1", SSHRelayPortSetting()));
    LogOn.InstanceNumber = "2";
    TSSHform two;
    if (!two.OpenListener("127.0.0.1", SSHRelayPortSetting()))
        GTEST_SKIP() << "the port after the free one is taken";
    EXPECT_EQ(one.LocalPort(), base + 1);
    EXPECT_EQ(two.LocalPort(), base + 2);
    EXPECT_TRUE(one.ListenerOpen());
    EXPECT_TRUE(two.ListenerOpen());
}

TEST_F(SshRelayPathsTest, ABasePortOutOfRangeIsRefusedNeverWrapped)
{
    struct Row
    {
        std::string Setting;
        std::string Instance;
        int Sum;
    };
    for (const Row& row : {Row{"65535", "1", 65536}, Row{"65536", "0", 65536}, Row{"0", "0", 0},
                           Row{"-5", "1", -4}, Row{"2147483647", "1", 2147483647}}) {
        WriteConfig("[IP Addresses]\r\nSSHclientPort=" + row.Setting + "\r\n");
        LogOn.InstanceNumber = row.Instance;
        const int port = SSHRelayPortSetting();
        EXPECT_EQ(port, row.Sum) << row.Setting << " + " << row.Instance;
        EXPECT_FALSE(SSHRelayPortInRange(port));
        TSSHform relay;
        EXPECT_FALSE(relay.OpenListener("127.0.0.1", port)) << row.Setting;
        EXPECT_FALSE(relay.ListenerOpen());
        EXPECT_TRUE(Logged("SSHrelay:PortOutOfRange=" + std::to_string(port))) << row.Setting;
    }
}

}  // namespace
