// The dialler against a fake modem: a script that answers AT commands on the far end of a pseudo-terminal,
// as a real modem on a serial line does.
#include "comm_test_wait.h"
#include "platform/comm/modem.h"
#include "platform/comm/serial_port.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

// socat with a pseudo-terminal on our side (the serial port opens it) and the fake modem script on the
// other, on plain pipes.
class TFakeModem
{
public:
    // Leaves Device empty when socat does not start within 5 seconds or names no terminal before
    // the wait runs out. SetUp checks for that, since a constructor has no result to return.
    explicit TFakeModem(const QString& logPath)
    {
        // The script finds its log file through this variable. It is added to a copy of the system
        // environment, so PATH and the rest still reach socat and bash.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FAKE_MODEM_LOG", logPath);
        proc_.setProcessEnvironment(env);
        proc_.start("socat",
                    {"-d", "-d", "pty,raw,echo=0", QString("EXEC:bash %1").arg(SELVANE_FAKE_MODEM_SCRIPT)});
        if (!proc_.waitForStarted(5000)) return;
        QString err;
        const QRegularExpression re("PTY is (\\S+)");
        // socat's messages arrive in pieces, so they are gathered in err and matched as a whole. A
        // name alone does not end the wait: the data transfer message must follow, because before
        // it bytes may not yet pass through.
        WaitUntil([&] {
            err += QString::fromLocal8Bit(proc_.readAllStandardError());
            const QRegularExpressionMatch m = re.match(err);
            if (m.hasMatch()) Device = m.captured(1).toStdString();
            return m.hasMatch() && err.contains("starting data transfer loop");
        });
    }
    ~TFakeModem()
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.terminate();
            proc_.waitForFinished(3000);
        }
    }
    std::string Device;

private:
    QProcess proc_;
};

class ModemTest : public ::testing::Test
{
protected:
    // The fake modem comes first because the port takes its device name from it. The port is not
    // opened here: Dial does that.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("socat").isEmpty())
            GTEST_SKIP() << "socat is not installed: the modem tests need it (scripts/setup.sh installs it)";
        ASSERT_TRUE(dir.isValid());
        modem = std::make_unique<TFakeModem>(LogPath());
        ASSERT_FALSE(modem->Device.empty()) << "socat did not start the fake modem";
        port.DeviceName = modem->Device;
        port.Baud = 9600;
        port.SWFlowOptions = pf::TSWFlowOptions::swfNone;
        port.OnTriggerAvail = [this](size_t n) { data += port.GetBlock(n); };
        port.OnTriggerData = [this](uint16_t h) { triggers.push_back(h); };
        dialer = std::make_unique<pf::TModemDialer>(port);
        dialer->OnTapiConnect = [this](const std::string& r) { connects.push_back(r); };
        dialer->OnTapiFail = [this](const std::string& r) { fails.push_back(r); };
        dialer->OnTapiPortClose = [this] { ++portCloses; };
    }
    // This also runs after a skipped SetUp, when dialer is still null. The dialler works on a
    // reference to port, so it goes before the port is closed.
    void TearDown() override
    {
        dialer.reset();
        port.Close();
    }
    QString LogPath() const { return dir.filePath("modem.log"); }
    // The lines the fake modem read, once it holds at least n of them (or the time is up).
    std::vector<std::string> ModemLines(size_t n)
    {
        std::vector<std::string> lines;
        WaitUntil([&] {
            // Each poll reads the log again from its start, so lines from the previous poll must
            // go or they would be counted twice. A log that does not exist yet just keeps the wait
            // going.
            lines.clear();
            QFile f(LogPath());
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray& l : f.readAll().split('\n'))
                    if (!l.isEmpty()) lines.push_back(l.toStdString());
            return lines.size() >= n;
        });
        return lines;
    }
    bool Idle() const { return dialer->State() == pf::TModemDialer::TState::Idle; }

    // Members are destroyed in reverse order: the dialler, the port, then socat, and last the
    // folder with the log that the script writes.
    QTemporaryDir dir;
    std::unique_ptr<TFakeModem> modem;
    pf::TSerialPort port;
    std::unique_ptr<pf::TModemDialer> dialer;
    std::string data;
    std::vector<uint16_t> triggers;
    std::vector<std::string> connects, fails;
    int portCloses = 0;
};

TEST_F(ModemTest, DialsTalksToTheHostAndHangsUpWhenTheCarrierGoes)
{
    ASSERT_TRUE(dialer->Dial("5551234"));
    ASSERT_TRUE(WaitUntil([&] { return !connects.empty(); }));
    EXPECT_EQ(connects, std::vector<std::string>{"CONNECT 9600"});
    EXPECT_EQ(dialer->State(), pf::TModemDialer::TState::Connected);
    ASSERT_TRUE(WaitUntil([&] { return data.find("Login:") != std::string::npos; }));
    // An exact match, so an OK or CONNECT line that slipped through the dialler to OnTriggerAvail
    // would fail here.
    EXPECT_EQ(data, "Welcome to the order host\r\nLogin:") << "the modem's own answers are not host data";

    // Registered after the connect, as the session does: the host's prompt fires its trigger.
    const uint16_t prompt = port.AddDataTrigger("$ ");
    ASSERT_TRUE(port.PutString("hello\r"));
    ASSERT_TRUE(WaitUntil([&] { return !triggers.empty(); }));
    EXPECT_EQ(triggers, std::vector<uint16_t>{prompt});
    EXPECT_NE(data.find("You typed hello\r\n$ "), std::string::npos);

    ASSERT_TRUE(port.PutString("bye\r"));
    ASSERT_TRUE(WaitUntil([&] { return portCloses == 1; }));
    EXPECT_TRUE(Idle());
    // Losing the carrier after a connect goes to OnTapiPortClose and not to OnTapiFail, which is
    // kept for calls that did not get through.
    EXPECT_EQ(dialer->LastResult(), "NO CARRIER");
    EXPECT_TRUE(fails.empty());
    EXPECT_TRUE(port.IsOpen()) << "the modem is back in command mode";
    EXPECT_EQ(ModemLines(4), (std::vector<std::string>{"ATE0V1", "ATDT5551234", "hello", "bye"}));
}

TEST_F(ModemTest, FailedCallsReportTheModemsResult)
{
    // The third number gets no answer, so the dialler itself must end that call and supply the
    // text TIMEOUT. Half a second keeps the test short but still leaves the modem time to answer
    // the other two.
    dialer->AnswerTimeoutMs = 500;
    struct TCase
    {
        const char* Number;
        const char* Result;
    };
    const TCase cases[] = {
        {"5550000", "BUSY"}, {"0123", "NO DIALTONE"}, {"5559999", "TIMEOUT"},  // the modem never answers
    };
    size_t lines = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Number);
        ASSERT_TRUE(dialer->Dial(c.Number));
        ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
        ASSERT_FALSE(fails.empty());
        EXPECT_EQ(fails.back(), c.Result);
        EXPECT_EQ(dialer->LastResult(), c.Result);
        // Each call adds two lines, the init string and the dial command. After the second call
        // lines is 4, so got[2] is ATE0V1 and got[3] is ATDT0123. The size is asserted first
        // because the indexes below rely on it.
        lines += 2;
        const std::vector<std::string> got = ModemLines(lines);
        ASSERT_EQ(got.size(), lines);
        EXPECT_EQ(got[lines - 2], "ATE0V1");
        EXPECT_EQ(got[lines - 1], std::string("ATDT") + c.Number);
    }
    EXPECT_TRUE(connects.empty());
    EXPECT_EQ(portCloses, 0);
    EXPECT_TRUE(data.empty());
}

TEST_F(ModemTest, AnInitStringTheModemRefusesFailsTheCall)
{
    dialer->InitString = "XYZ";
    ASSERT_TRUE(dialer->Dial("5551234"));
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    // Comparing the whole list also shows that the failure is reported once.
    EXPECT_EQ(fails, std::vector<std::string>{"ERROR"});
    EXPECT_EQ(ModemLines(1), std::vector<std::string>{"XYZ"}) << "no dial command after the refusal";
}

TEST_F(ModemTest, CancellingAConnectedCallHangsUp)
{
    ASSERT_TRUE(dialer->Dial("5551234"));
    ASSERT_TRUE(WaitUntil([&] { return !connects.empty(); }));
    dialer->CancelCall();
    // There is no wait here: CancelCall must have set the state and called OnTapiPortClose by the
    // time it returns.
    EXPECT_TRUE(Idle());
    EXPECT_EQ(portCloses, 1);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(dialer->Dial("5550000")) << "a new call can start at once";
}

}  // namespace
