// Session start and the main window's initialisation: the shipped path from the created window to host
// screens in the current-screen model, over real loopback TCP to the demo host and over a serial pair.
#include "platform/app/application.h"
#include "platform/comm/comm_test_wait.h"
#include "platform/comm/demo_host_process.h"
#include "platform/comm/pty_pair.h"
#include "platform/comm/serial_port.h"
#include "platform/comm/tcp_port.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/session_state.h"
#include "services/screen_stack.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/session_road_reset.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/terminal_buffer.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "shell/main_window_init.h"
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {

class SessionStartTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetMainWindowInitForTests();
        ResetSessionPortsForTests();
        ResetSessionTerminalForTests();
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver({});
        if (SessionPorts.ApdWinsockPort1) SessionPorts.ApdWinsockPort1->Close();
        ResetSessionRoadForTests();
        ResetMainWindowInitForTests();
        StopDemoHost(host);
        ShellFixture::TearDown();
    }
    static std::string ModelText()
    {
        std::string text;
        for (int r = 1; r <= MaxScreenRows; ++r)
            text += std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(r)), 80) + "\n";
        return text;
    }
    QProcess host;
};

// The configuration of a session that logs in to the demo host by itself: two auto responses answer its
// prompts ("Login:" and "Password:" as decimal codes).
const char* const DemoLogOnKeys =
    "EmuType=VT100\r\n"
    "AutoResponse1enabled=True\r\nAutoResponse1=76,111,103,105,110,58\r\n"
    "AutoResponse2enabled=True\r\nAutoResponse2=80,97,115,115,119,111,114,100,58\r\n"
    "AutoResponseString1=demo<CR>\r\nAutoResponseString2=demo<CR>\r\n";

TEST_F(SessionStartTest, LogsOnToTheDemoHostAndItsScreensReachTheModel)
{
    const QString exe = QStringLiteral(SELVANE_DEMOHOST_PATH);
    if (!QFileInfo(exe).isExecutable())
        GTEST_SKIP() << "the demo host is not built (" << exe.toStdString() << "): build the demohost target";
    QString out;
    // The host runs its application on as many rows as the client shows ([Keys] PageHeight, 25 by
    // default), one more than the VT100 entry's own.
    const std::string hostPort = StartDemoHost(host, exe, {"--rows", "25"}, out);
    ASSERT_FALSE(hostPort.empty()) << out.toStdString();
    WriteConfig(std::string("[Keys]\r\n") + DemoLogOnKeys + "[IP Addresses]\r\nServerAddress=127.0.0.1:99\r\n" +
                "ServerPort=" + hostPort + "\r\n");

    TGUIform form;
    form.FormCreate();
    bool connected = false;
    form.Start();
    ASSERT_TRUE(SessionPorts.ApdWinsockPort1);
    pf::TTcpPort& port = *SessionPorts.ApdWinsockPort1;
    EXPECT_EQ(port.WsAddress, "127.0.0.1");  // the address is cut before its ":"
    EXPECT_EQ(port.WsPort, hostPort);
    EXPECT_EQ(Screen.ScreenRows, 25);
    ASSERT_TRUE(Terminal1.Buffer);
    EXPECT_TRUE(IdleMachine.StartFinished);
    EXPECT_TRUE(IdleMachine.InitThreadDone);
    port.OnConnect = [&] { connected = true; };
    EXPECT_TRUE(WaitUntil([&] { return connected || port.IsOpen(); }));

    // The host's log-in screen is answered by the auto responses; its menu then reaches the model.
    EXPECT_TRUE(WaitUntil([] { return ModelText().find("Customers") != std::string::npos; }, 20000))
        << ModelText();
    EXPECT_GT(IdleMachine.PassCount, 0);
    // The menu's function-key line is the host's last row, and the client's.
    EXPECT_TRUE(WaitUntil([] { return ModelText().find("F3=Log off") != std::string::npos; })) << ModelText();
    EXPECT_NE(std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(25)), 80).find("F3=Log off"),
              std::string::npos)
        << ModelText();
}

TEST_F(SessionStartTest, SerialSessionSendsACarriageReturnAndShowsTheHostsBytes)
{
    if (!TPtyPair::SocatInstalled())
        GTEST_SKIP() << "socat is not installed: this test needs its pseudo-terminal pair";
    TPtyPair pair;
    ASSERT_TRUE(pair.Ok());
    WriteConfig("[Keys]\r\nEmuType=VT100\r\nPageHeight=24\r\n"
                "[Comport]\r\nComNumber=1\r\nBaud=9600\r\nDatabits=8\r\nStopbits=1\r\n");
    QSerialPort hostEnd(QString::fromStdString(pair.B));
    ASSERT_TRUE(hostEnd.open(QIODevice::ReadWrite));

    TGUIform form;
    form.FormCreate();
    SessionPorts.UseComPortConnection = true;
    CreateSessionPorts();
    SessionPorts.ApdComPort1->DeviceName = pair.A;
    DialogRecorder dialogs;
    form.Start();
    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_TRUE(SessionState.SessionConnected);

    QByteArray fromClient;
    EXPECT_TRUE(WaitUntil([&] {
        fromClient += hostEnd.readAll();
        return fromClient.contains('\r');
    })) << fromClient.toStdString();
    hostEnd.write("\x1b[1;1HSerial host ready\x1b[24;1H");
    EXPECT_TRUE(WaitUntil([] { return ModelText().find("Serial host ready") != std::string::npos; }, 10000))
        << ModelText();
}

TEST_F(SessionStartTest, SerialPortThatDoesNotOpenShowsTheMessageAndStaysWithoutSession)
{
    WriteConfig("[Comport]\r\nComNumber=1\r\nBaud=9600\r\nDatabits=8\r\nStopbits=1\r\n");
    TGUIform form;
    form.FormCreate();
    SessionPorts.UseComPortConnection = true;
    CreateSessionPorts();
    SessionPorts.ApdComPort1->DeviceName = AppPath("no-such-tty");
    DialogRecorder dialogs;
    form.Start();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Comport failed to open correctly.");
    EXPECT_FALSE(SessionState.SessionConnected);
    EXPECT_TRUE(IdleMachine.StartFinished);
}

// With and without the initialisation thread the step has the same result, and its form work (the
// neighbours it reaches) runs on the main thread only.
TEST_F(SessionStartTest, InitialisationStepGivesTheSameResultWithAndWithoutItsThread)
{
    for (const char* noThread : {"True", "False"}) {
        SCOPED_TRACE(noThread);
        ResetMainWindowInitForTests();
        ResetIdleMachineForTests();
        ResetCurrScreenRefreshForTests();
        ResetSessionPortsForTests();
        WriteConfig(std::string("[Initialization]\r\nNoThread=") + noThread +
                    "\r\n[Connection]\r\nConvertDoubleLineCharsToSingle=True\r\n"
                    "[Application]\r\nDEtoolbarBtnFile=tb.txt\r\nsendCRonCDEacceptDate=True\r\n"
                    "[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=1\r\n");
        ResetConfigFilesForTests();
        const QThread* mainThread = QThread::currentThread();
        std::atomic<bool> offMainThread{false};
        std::vector<std::string> reached;
        selvane::SetNotYetBuiltObserver([&](const char* routine) {
            if (QThread::currentThread() != mainThread) offMainThread = true;
            reached.push_back(routine);
        });
        TGUIform form;
        form.Start();
        if (std::string(noThread) == "False") {
            // The thread's result reaches the main thread only through the event loop.
            EXPECT_FALSE(IdleMachine.InitThreadDone);
            EXPECT_EQ(InitStepSettings.DEtoolbarBtnFile, "none");
        }
        EXPECT_TRUE(WaitUntil([] { return bool(IdleMachine.InitThreadDone); }));
        selvane::SetNotYetBuiltObserver({});
        EXPECT_FALSE(offMainThread);
        EXPECT_TRUE(MainWindowInit.InitStartedFlag);
        EXPECT_EQ(MainWindowInit.NoInitThread, std::string(noThread) == "True");
        EXPECT_TRUE(CurrScreenRefresh.ConvertDoubleLineCharsToSingle);
        EXPECT_EQ(InitStepSettings.DEtoolbarBtnFile, "tb.txt");
        EXPECT_EQ(InitStepSettings.DEmenuFile, "none");
        EXPECT_TRUE(InitStepSettings.SendCRonCDEacceptDate);
        EXPECT_NE(std::find(reached.begin(), reached.end(), std::string("TDataEntryForm.updateDEtoolbar")),
                  reached.end());
        if (SessionPorts.ApdWinsockPort1) SessionPorts.ApdWinsockPort1->Close();
        pf::Application().SetOnIdle(nullptr);
        ResetSessionTimersForTests();
    }
}

TEST_F(SessionStartTest, SessionSettingsAndTheOneTimeStep)
{
    struct Case
    {
        const char* keys;
        int reaction, reaction2, rows, alignment;
    };
    const Case cases[] = {
        {"", 50, 1000, 25, 0},
        {"[Keys]\r\nReactionDelay=abc\r\nReactionDelay2=x\r\nPageHeight=24\r\n[Grids]\r\nDefaultAlignment=RIGHT\r\n", 50,
         1000, 24, 1},
        {"[Keys]\r\nReactionDelay=120\r\nReactionDelay2=3000\r\n[Grids]\r\nDefaultAlignment=centre\r\n", 120, 3000,
         25, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ResetMainWindowInitForTests();
        ResetSessionTimersForTests();
        WriteConfig(std::string(c.keys) + "\r\n[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=1\r\n");
        ResetConfigFilesForTests();
        TGUIform form;
        form.Start();
        EXPECT_EQ(SessionTimers.ReactionDelay, c.reaction);
        EXPECT_EQ(SessionTimers.CurrReactionDelay, c.reaction);
        EXPECT_EQ(SessionTimers.ReactionDelay2, c.reaction2);
        EXPECT_EQ(Screen.ScreenRows, c.rows);
        EXPECT_EQ(MainWindowInit.GridDefaultAlignment, c.alignment);
        EXPECT_FALSE(MainWindowInit.FirstInitPending);
        if (SessionPorts.ApdWinsockPort1) SessionPorts.ApdWinsockPort1->Close();
        pf::Application().SetOnIdle(nullptr);
        ResetSessionPortsForTests();
        ResetSessionTerminalForTests();
    }
}

// The family switches that otherwise wait for the host's configuration reload hold from the session's start.
TEST_F(SessionStartTest, ReloadOnlyFamilySwitchesHoldFromTheStart)
{
    WriteConfig("[Application]\r\nBrenik=True\r\nQuesk=True\r\nPelkapp=True\r\nSpeedWare=True\r\n"
                "WyndNT=True\r\nPasswordConfig=True\r\n"
                "[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=1\r\n");
    TGUIform form;
    form.Start();
    EXPECT_TRUE(Families.BrenikSwitch);
    EXPECT_TRUE(Families.QueskSwitch);
    EXPECT_TRUE(Families.Pelkapp);
    EXPECT_TRUE(Families.SpeedWare);
    EXPECT_TRUE(Families.WyndNT);
    EXPECT_TRUE(AppSwitches.PasswordConfig);
    EXPECT_FALSE(Families.SwitchesReloaded);  // the packet table's rows for them still wait for a reload
}

// The display switches re-read at every session start: defaults, the exact "True" comparison, the
// defaults that follow a family, and the folder with <APPDIR> in any case.
TEST_F(SessionStartTest, IniVariables1Table)
{
    struct Case
    {
        const char* ini;
        bool wynd, halbek;
        bool transparent, hourGlass, allowView, dateTime, flat, clickMsg, inScreen;
        const char* gridFolder;
    };
    const Case cases[] = {
        {"", false, false, true, true, false, false, true, false, false, ""},
        {"[Application]\r\nUseTransparentDisableUIForm=true\r\nHourGlassOnFileTransfer=False\r\n"
         "[ComboBoxes]\r\nAllowView=True\r\n[Borders]\r\nflatToolbarBtns=no\r\nShowDateTimeInDE=True\r\n"
         "[Messages]\r\nsendFieldClickMsgOnEditClick=True\r\n"
         "[InputFields]\r\ninScreenComboboxStartPattern=<<\r\n",
         false, false, false, false, false, true, false, true, false, ""},
        {"[ComboBoxes]\r\nAllowView=True\r\n[InputFields]\r\ninScreenComboboxStartPattern=<<\r\n"
         "inScreenComboboxEndPattern=>>\r\n[Grids]\r\ntmpGridFolder=<appdir>/grids\r\n",
         true, true, true, false, true, true, true, false, true, "/grids"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteConfig(c.ini);
        WriteAppFile("grids/keep", "");
        ResetConfigFilesForTests();
        ResetMainWindowInitForTests();
        Families.WyndSwitch = c.wynd;
        Families.HalbekSwitch = c.halbek;
        TGUIform form;
        form.LoadIniVariables1();
        const TIniVariables1& v = IniVariables1;
        EXPECT_EQ(v.UseTransparentDisableUIForm, c.transparent);
        EXPECT_EQ(v.HourGlassOnFileTransfer, c.hourGlass);
        EXPECT_EQ(v.AllowView, c.allowView);
        EXPECT_EQ(IdleMachine.ShowDateTimeInDE, c.dateTime);
        EXPECT_EQ(v.FlatToolbarBtns, c.flat);
        EXPECT_EQ(v.SendFieldClickMsgOnEditClick, c.clickMsg);
        EXPECT_EQ(v.UseInScreenComboboxes, c.inScreen);
        if (*c.gridFolder) {
            EXPECT_EQ(v.TmpGridFolder, AppPath("grids"));
            EXPECT_TRUE(v.TmpGridFolderExists);
        } else {
            EXPECT_FALSE(v.TmpGridFolderExists);
        }
    }
}

// The one-time step runs once per process: a second session start does not read its keys again.
TEST_F(SessionStartTest, OneTimeStepIsNotRepeatedByASecondStart)
{
    WriteConfig("[Keys]\r\nMenuTitleBar=First\r\n[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=1\r\n");
    TGUIform form;
    form.Start();
    EXPECT_EQ(form.windowTitle().toStdString(), "First");
    SessionPorts.ApdWinsockPort1->Close();
    WriteConfig("[Keys]\r\nMenuTitleBar=Second\r\n[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=1\r\n");
    ResetConfigFilesForTests();
    form.Start();
    EXPECT_EQ(form.windowTitle().toStdString(), "First");
    EXPECT_EQ(MainWindowInit.MenuTitleBar, "First");
}

}  // namespace
