// The network port against the bundled demo host: a real telnet server running a real curses
// application, so negotiation, triggers and sends meet bytes the way a host produces them.
#include "comm_test_wait.h"
#include "demo_host_process.h"
#include "platform/comm/tcp_port.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Logs in as a user would, but driven by triggers: each prompt fires a handle and the handler
// sends the answer. It then checks the screen data, the host's logs and the port's own trace.
TEST(DemoHost, LogsInThroughTriggersWithTheNegotiatedTerminalType)
{
    const QString exe = QStringLiteral(SELVANE_DEMOHOST_PATH);
    // The host is a separate program, so its absence skips the test instead of failing it.
    if (!QFileInfo(exe).isExecutable())
        GTEST_SKIP() << "the demo host is not built (" << exe.toStdString() << "): build the demohost target";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath("host.log");
    QProcess host;
    QString out;
    const std::string hostPort = StartDemoHost(host, exe, {"--log", log}, out);
    ASSERT_FALSE(hostPort.empty()) << out.toStdString();

    pf::TTcpPort port;
    port.WsAddress = "127.0.0.1";
    port.WsPort = hostPort;
    // Set before Open because the host may ask for the type as soon as the connection stands.
    port.SetTerminalType("vt100");
    std::string data;
    bool connected = false;
    port.OnConnect = [&] { connected = true; };
    port.OnTriggerAvail = [&](size_t n) { data += port.GetBlock(n); };
    ASSERT_TRUE(port.Open());
    ASSERT_TRUE(WaitUntil([&] { return connected; }));
    const uint16_t login = port.AddDataTrigger("Login:");
    const uint16_t password = port.AddDataTrigger("Password:");
    // The second argument marks the password as secret, which decides how the trace records it.
    port.OnTriggerData = [&](uint16_t h) {
        if (h == login)
            port.PutString("demo\r");
        else if (h == password)
            port.PutString("demo\r", true);
    };
    // "Customers" is on the screen behind the login, so seeing it proves that both answers were
    // accepted.
    EXPECT_TRUE(WaitUntil([&] { return data.find("Customers") != std::string::npos; }, 15000))
        << "last bytes: " << data.substr(data.size() > 400 ? data.size() - 400 : 0);
    // 0xFF starts every telnet command, so one in the data would mean that negotiation bytes had
    // leaked through.
    EXPECT_EQ(data.find('\xff'), std::string::npos) << "no telnet bytes in the data";
    EXPECT_TRUE(port.Telnet().LocalEnabled(pf::telnet::OptTerminalType));

    // The host was started for a single connection; closing it and waiting for the process to end
    // comes before reading its log.
    port.Close();
    host.waitForFinished(10000);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string received = f.readAll().toStdString();
    EXPECT_NE(received.find("demo"), std::string::npos) << received;
    QFile telnetLog(log + ".telnet");
    if (telnetLog.open(QIODevice::ReadOnly)) {
        EXPECT_TRUE(telnetLog.readAll().contains("vt100"));
    }
    // The password went out in clear to the host but never into the trace.
    int secrets = 0;
    // The user name is sent without the secret mark, so exactly one masked entry is expected.
    for (const pf::TTraceEntry& e : port.Trace().Entries()) {
        if (e.Type == pf::teDataWritten && e.Secret) {
            EXPECT_EQ(e.Data, "*****");
            ++secrets;
        }
    }
    EXPECT_EQ(secrets, 1);
}

}  // namespace
