// The whole receive road over the real network port against the bundled demo host: telnet, triggers that
// answer the log-in through the idle step machine, the quiet time, and the screen model it refreshes.
#include "platform/app/application.h"
#include "platform/comm/comm_test_wait.h"
#include "platform/comm/demo_host_process.h"
#include "platform/comm/tcp_port.h"
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "services/screen_stack.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/receive_ring.h"
#include "session/session_road_reset.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "support/shell_fixture.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

namespace {

class ReceiveDemoHostTest : public ShellFixture
{
protected:
    void TearDown() override
    {
        ResetSessionRoadForTests();
        StopDemoHost(host);
        ShellFixture::TearDown();
    }
    static std::string ModelText()
    {
        std::string text;
        for (int r = 1; r <= 24; ++r)
            text += std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(r)), 80) + "\n";
        return text;
    }
    QProcess host;
};

TEST_F(ReceiveDemoHostTest, LogsInThroughAutoResponsesAndKeepsTheModelCurrent)
{
    const QString exe = QStringLiteral(SELVANE_DEMOHOST_PATH);
    if (!QFileInfo(exe).isExecutable())
        GTEST_SKIP() << "the demo host is not built (" << exe.toStdString() << "): build the demohost target";
    WriteConfig("[Keys]\nEmuType=VT100\n");
    QString out;
    const std::string hostPort = StartDemoHost(host, exe, {}, out);
    ASSERT_FALSE(hostPort.empty()) << out.toStdString();

    TGUIform form;
    form.SetUpEmulator();  // the emulation and the terminal type the host is told
    ASSERT_TRUE(CreateTerminal1(24, 80));
    ASSERT_EQ(Terminal1.Emulator->Type(), pf::etVT100);
    Screen.ScreenRows = 24;
    Screen.ScreenCols = 80;
    CreateSessionPorts();
    CreateSessionTimers(form);
    AttachReceiveHandlers(form);
    StartIdleMachine(form);
    pf::TTcpPort& port = *SessionPorts.ApdWinsockPort1;
    port.WsAddress = "127.0.0.1";
    port.WsPort = hostPort;
    bool connected = false;
    port.OnConnect = [&] { connected = true; };
    ASSERT_TRUE(port.Open());
    ASSERT_TRUE(WaitUntil([&] { return connected; }));

    for (int n : {1, 2}) {
        TTrigInfo& t = TrigSettings.Triggers[tkAutoResponse][n - 1];
        t.TrigString = n == 1 ? "Login:" : "Password:";
        t.Enabled = true;
    }
    form.AddDataTriggers();
    DataArrival.AutoResponseString[1] = "demo<CR>";
    DataArrival.AutoResponseString[2] = "demo<CR>";

    // The quiet time ends each screen; the idle passes answer the prompts and refresh the model.
    EXPECT_TRUE(WaitUntil([] { return ModelText().find("Customers") != std::string::npos; }, 20000))
        << ModelText();
    EXPECT_TRUE(WaitUntil([] { return !SessionTimers.UpdatesPaused; }, 5000));
    EXPECT_GT(ReceiveRing.nB1next, 1);  // the host's bytes went through the ring
    EXPECT_GE(DataArrival.TriggerAvailCount, 2);
    EXPECT_FALSE(port.ReceivePaused());
    port.Close();
}

}  // namespace
