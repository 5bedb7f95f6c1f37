// Session start and the main window's initialisation: the shipped path from the created window to host
// screens in the current-screen model, over real loopback TCP to the demo host and over a serial pair.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/input/de_input_services.h"
#include "navigation/browse_form.h"
#include "navigation/main_window_nav.h"
#include "platform/app/application.h"
#include "platform/comm/comm_test_wait.h"
#include "platform/comm/demo_host_process.h"
#include "platform/comm/pty_pair.h"
#include "platform/comm/serial_port.h"
#include "platform/comm/tcp_port.h"
#include "platform/fs/app_folder.h"
#include "platform/ini/ini_file.h"
#include "screen/custom_message_forms.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/init_settings.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "services/screen_stack.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/raw_terminal.h"
#include "session/session_road_reset.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/terminal_buffer.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "shell/main_window_init.h"
#include "shell/startup.h"
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QThread>

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Runs the real Start against a port. Ports, terminal, timers and the one-time state are shared by
// the process, so they are reset on the way in and on the way out, or one test's session would
// leak into the next.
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
        // A test's observer can capture that test's locals, which are gone by now, so it is
        // removed before the steps below can call it.
        selvane::SetNotYetBuiltObserver({});
        // The port may never have been made, if the test skipped or used a serial line. It is
        // closed before the reset, and the demo host is stopped after the client has let go of it.
        if (SessionPorts.ApdWinsockPort1) SessionPorts.ApdWinsockPort1->Close();
        ResetSessionRoadForTests();
        ResetMainWindowInitForTests();
        StopDemoHost(host);
        ShellFixture::TearDown();
    }
    // The screen model as text, one line per row, with the first 80 columns of each. The length is
    // given explicitly, so cells that hold 0 do not cut a row short, and the line break keeps a
    // search from matching across two rows.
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
    // A missing demo host skips the test, as it says nothing about the client.
    if (!QFileInfo(exe).isExecutable())
        GTEST_SKIP() << "the demo host is not built (" << exe.toStdString() << "): build the demohost target";
    QString out;
    // The host runs its application on as many rows as the client shows ([Keys] PageHeight, 25 by
    // default), one more than the VT100 entry's own.
    const std::string hostPort = StartDemoHost(host, exe, {"--rows", "25"}, out);
    // An empty port text means that the host did not start; what it printed is then shown.
    ASSERT_FALSE(hostPort.empty()) << out.toStdString();
    // The address carries a wrong port, 99, on purpose. It has to be cut off, and the ServerPort
    // key must decide.
    WriteConfig(std::string("[Keys]\r\n") + DemoLogOnKeys +
                "[IP Addresses]\r\nServerAddress=127.0.0.1:99\r\n" + "ServerPort=" + hostPort + "\r\n");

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
    // Set after Start, so the connection may already be made by the time the handler is in place.
    // The wait below therefore also accepts a port that is open.
    port.OnConnect = [&] { connected = true; };
    EXPECT_TRUE(WaitUntil([&] { return connected || port.IsOpen(); }));

    // The host's log-in screen is answered by the auto responses; its menu then reaches the model.
    EXPECT_TRUE(WaitUntil([] { return ModelText().find("Customers") != std::string::npos; }, 20000))
        << ModelText();
    // Host data is worked through in idle passes, so the count must have risen while the test was
    // waiting.
    EXPECT_GT(IdleMachine.PassCount, 0);
    // The menu's function-key line is the host's last row, and the client's.
    EXPECT_TRUE(WaitUntil([] { return ModelText().find("F3=Log off") != std::string::npos; })) << ModelText();
    // The search above would accept the line in any row. This one looks at row 25 alone, which
    // shows that host and client agree on the number of rows.
    EXPECT_NE(
        std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(25)), 80).find("F3=Log off"),
        std::string::npos)
        << ModelText();
}

TEST_F(SessionStartTest, SerialSessionSendsACarriageReturnAndShowsTheHostsBytes)
{
    if (!TPtyPair::SocatInstalled())
        GTEST_SKIP() << "socat is not installed: this test needs its pseudo-terminal pair";
    // The client opens end A of the pair, while the test opens end B and plays the host.
    TPtyPair pair;
    ASSERT_TRUE(pair.Ok());
    WriteConfig("[Keys]\r\nEmuType=VT100\r\nPageHeight=24\r\n"
                "[Comport]\r\nComNumber=1\r\nBaud=9600\r\nDatabits=8\r\nStopbits=1\r\n");
    QSerialPort hostEnd(QString::fromStdString(pair.B));
    ASSERT_TRUE(hostEnd.open(QIODevice::ReadWrite));

    TGUIform form;
    form.FormCreate();
    // The ports are made here, ahead of Start, so that the device name can be pointed at the pair
    // before Start opens it. The ini has just a port number.
    SessionPorts.UseComPortConnection = true;
    CreateSessionPorts();
    SessionPorts.ApdComPort1->DeviceName = pair.A;
    // Has to exist before Start, since a failed open would show its message in there.
    DialogRecorder dialogs;
    form.Start();
    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_TRUE(SessionState.SessionConnected);

    // What has arrived is collected over several tries, because one read returns just the bytes
    // present at that moment.
    QByteArray fromClient;
    EXPECT_TRUE(WaitUntil([&] {
        fromClient += hostEnd.readAll();
        return fromClient.contains('\r');
    })) << fromClient.toStdString();
    // The first sequence puts the cursor at row 1, column 1 before the text; the last moves it to
    // row 24, the bottom row for the PageHeight in the ini.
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
    // A path in the test's own folder where no device exists, so the open fails at once on each
    // machine.
    SessionPorts.ApdComPort1->DeviceName = AppPath("no-such-tty");
    DialogRecorder dialogs;
    form.Start();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Comport failed to open correctly.");
    EXPECT_FALSE(SessionState.SessionConnected);
    // Start still runs to its end after the failed open; the flag speaks of the start itself and
    // not of a connection.
    EXPECT_TRUE(IdleMachine.StartFinished);
}

// With and without the initialisation thread the step has the same result, and its form work (the
// neighbours it reaches) runs on the main thread only.
TEST_F(SessionStartTest, InitialisationStepGivesTheSameResultWithAndWithoutItsThread)
{
    for (const char* noThread : {"True", "False"}) {
        SCOPED_TRACE(noThread);
        // Both turns run in one test, without SetUp between them, so the state the step leaves
        // behind is reset by hand. Otherwise the second turn could pass on the results of the
        // first.
        ResetMainWindowInitForTests();
        ResetIdleMachineForTests();
        ResetCurrScreenRefreshForTests();
        ResetSessionPortsForTests();
        MainWindowInit.NoInitThread = std::string(noThread) == "True";  // as the log-on reads it
        WriteConfig(std::string("[Initialization]\r\nNoThread=") + noThread +
                    "\r\n[Connection]\r\nConvertDoubleLineCharsToSingle=True\r\n"
                    "[Application]\r\nDEtoolbarBtnFile=tb.txt\r\nsendCRonCDEacceptDate=True\r\n"
                    "[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=1\r\n");
        // Drops the configuration held from the turn before, so that the text just written is the
        // one read.
        ResetConfigFilesForTests();
        // The last check of the turn reads the text log, so logging has to be on and the file open
        // before Start.
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        const QThread* mainThread = QThread::currentThread();
        // Atomic because the observer may be called on the initialisation thread while the main
        // thread goes on.
        std::atomic<bool> offMainThread{false};
        std::vector<std::string> reached;
        selvane::SetNotYetBuiltObserver([&](const char* routine) {
            if (QThread::currentThread() != mainThread) offMainThread = true;
            reached.push_back(routine);
        });
        TGUIform form;
        // With NoThread=True the step is finished when this returns. With False it may still be
        // running on its thread.
        form.Start();
        if (std::string(noThread) == "False") {
            // The thread's result reaches the main thread only through the event loop.
            EXPECT_FALSE(IdleMachine.InitThreadDone);
            // The value read by the thread is not in the shared settings yet; it is handed over
            // together with the flag.
            EXPECT_EQ(InitStepSettings.DEtoolbarBtnFile, "none");
        }
        EXPECT_TRUE(WaitUntil([] { return bool(IdleMachine.InitThreadDone); }));
        // Taken off as soon as the step is done, since it refers to locals of this turn.
        selvane::SetNotYetBuiltObserver({});
        EXPECT_FALSE(offMainThread);
        EXPECT_TRUE(MainWindowInit.InitStartedFlag);
        EXPECT_EQ(MainWindowInit.NoInitThread, std::string(noThread) == "True");
        EXPECT_TRUE(CurrScreenRefresh.ConvertDoubleLineCharsToSingle);
        EXPECT_EQ(InitStepSettings.DEtoolbarBtnFile, "tb.txt");
        // This key is missing from the ini, so the value stays at none, while its neighbour above
        // has changed.
        EXPECT_EQ(InitStepSettings.DEmenuFile, "none");
        EXPECT_TRUE(InitStepSettings.SendCRonCDEacceptDate);
        // The toolbar file was asked for (there is no data-entry form here to build it on).
        EXPECT_NE(ReadWholeFile(TextLogFileName()).find("updateDEtoolbar(tb.txt)"), std::string::npos);
        if (SessionPorts.ApdWinsockPort1) SessionPorts.ApdWinsockPort1->Close();
        // The idle handler is removed while this turn's form still exists, and the timers are
        // reset for the next turn.
        pf::Application().SetOnIdle(nullptr);
        ResetSessionTimersForTests();
    }
}

TEST_F(SessionStartTest, SessionSettingsAndTheOneTimeStep)
{
    // The four numbers are the reaction delay, the second delay, the screen rows and the alignment
    // code.
    struct Case
    {
        const char* keys;
        int reaction, reaction2, rows, alignment;
    };
    // The middle row gives texts that are no numbers for both delays and expects the defaults 50
    // and 1000. The alignment code is 0 for a missing key, 1 for RIGHT and 2 for centre.
    const Case cases[] = {
        {"", 50, 1000, 25, 0},
        {"[Keys]\r\nReactionDelay=abc\r\nReactionDelay2=x\r\nPageHeight=24\r\n[Grids]\r\nDefaultAlignment="
         "RIGHT\r\n",
         50, 1000, 24, 1},
        {"[Keys]\r\nReactionDelay=120\r\nReactionDelay2=3000\r\n[Grids]\r\nDefaultAlignment=centre\r\n", 120,
         3000, 25, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Without this the one-time step, which reads the grid alignment, would run just for the
        // first row of the table.
        ResetMainWindowInitForTests();
        ResetSessionTimersForTests();
        WriteConfig(std::string(c.keys) +
                    "\r\n[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=1\r\n");
        ResetConfigFilesForTests();
        TGUIform form;
        form.Start();
        EXPECT_EQ(SessionTimers.ReactionDelay, c.reaction);
        // The delay in use starts out equal to the configured one.
        EXPECT_EQ(SessionTimers.CurrReactionDelay, c.reaction);
        EXPECT_EQ(SessionTimers.ReactionDelay2, c.reaction2);
        EXPECT_EQ(Screen.ScreenRows, c.rows);
        EXPECT_EQ(InitSettings.GridDefaultAlignment, c.alignment);
        EXPECT_FALSE(MainWindowInit.FirstInitPending);
        // The port is closed before the ports are reset, and the idle handler goes while the form
        // is still there.
        if (SessionPorts.ApdWinsockPort1) SessionPorts.ApdWinsockPort1->Close();
        pf::Application().SetOnIdle(nullptr);
        ResetSessionPortsForTests();
        ResetSessionTerminalForTests();
    }
}

// The family switches that otherwise wait for the host's configuration reload hold from the session's
// start; the reload's display switches and PasswordConfig keep the values they had (underscores stay shown
// as the intro form's creation left them), until the reload reads them.
TEST_F(SessionStartTest, OnlyTheReloadsFamilySwitchesHoldFromTheStart)
{
    // Each reload-only key is given a value that differs from the one in memory, for example
    // SingleTaskBarBtn=False against true below. If the start read such a key too early, the
    // checks would see it change.
    WriteConfig("[Application]\r\nBrenik=True\r\nQuesk=True\r\nPelkapp=True\r\nSpeedWare=True\r\n"
                "WyndNT=True\r\nTolva=True\r\ndialogMsgBottom=20\r\nVarnelWorld=True\r\n"
                "PasswordConfig=True\r\nHideUnderscores=True\r\nDEResizeable=True\r\n"
                "UseCustomSize=True\r\nCustomWidth=1280\r\nSingleTaskBarBtn=False\r\nSlavePrint=PASS\r\n"
                "[Connection]\r\nInhibitSplashEffects=False\r\n"
                "[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=1\r\n");
    // As the start-up and the intro form's creation leave them.
    AppSwitches.HideUnderscores = false;
    AppSwitches.SingleTaskBarBtn = true;
    AppSwitches.SlavePrintRaw = true;
    AppSwitches.SplashEffectsOn = false;
    TGUIform form;
    form.Start();
    EXPECT_TRUE(Families.BrenikSwitch);
    EXPECT_TRUE(Families.QueskSwitch);
    EXPECT_TRUE(Families.Pelkapp);
    EXPECT_TRUE(Families.SpeedWare);
    // The SpeedWare switch brings its compiled pattern along, so both must be ready from the
    // start.
    EXPECT_TRUE(AppSwitches.SpeedWarePattern.Valid());
    EXPECT_TRUE(Families.WyndNT);
    EXPECT_TRUE(Families.TolvaSwitch);
    EXPECT_EQ(AppSwitches.DialogMsgBottom, 20);
    EXPECT_TRUE(Families.VarnelWorld);
    // Tells a start from a reload: the family switches above are set, but this flag stays off.
    EXPECT_FALSE(Families.SwitchesReloaded);  // the packet table's rows for them still wait for a reload

    EXPECT_FALSE(AppSwitches.HideUnderscores);
    EXPECT_FALSE(AppSwitches.PasswordConfig);
    EXPECT_FALSE(AppSwitches.DEResizeable);
    EXPECT_FALSE(AppSwitches.UseCustomSize);
    EXPECT_EQ(AppSwitches.CustomWidth, 0);
    EXPECT_TRUE(AppSwitches.SingleTaskBarBtn);
    EXPECT_TRUE(AppSwitches.SlavePrintRaw);
    EXPECT_FALSE(AppSwitches.SplashEffectsOn);

    // The host's reload reads them all.
    ReadApplicationSwitches();
    EXPECT_TRUE(AppSwitches.HideUnderscores);
    EXPECT_TRUE(AppSwitches.PasswordConfig);
    EXPECT_TRUE(AppSwitches.DEResizeable);
    EXPECT_EQ(AppSwitches.CustomWidth, 1280);
    EXPECT_FALSE(AppSwitches.SingleTaskBarBtn);
    // SlavePrint=PASS turns the raw mode off.
    EXPECT_FALSE(AppSwitches.SlavePrintRaw);
}

// Wynd brings what it forces at the session start too.
TEST_F(SessionStartTest, TheWyndFamilyBringsItsForcedSwitchesAtTheStart)
{
    // The ini says False for both switches, so finding them on shows that the family overrules the
    // file and does not just change a default.
    WriteConfig("[Application]\r\nWynd=True\r\nPasswordConfig=False\r\nDEResizeable=False\r\n"
                "[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=1\r\n");
    TGUIform form;
    form.Start();
    EXPECT_TRUE(Families.WyndSwitch);
    EXPECT_TRUE(AppSwitches.PasswordConfig);
    EXPECT_TRUE(AppSwitches.DEResizeable);
    EXPECT_EQ(AppSwitches.BackupInField, "<LEFT>");
}

// The display switches re-read at every session start: defaults, the exact "True" comparison, the
// defaults that follow a family, and the folder with <APPDIR> in any case.
TEST_F(SessionStartTest, IniVariables1Table)
{
    // The two family columns are input as well, set before the load. The columns after them are
    // the expected values, in the order in which they are checked below.
    struct Case
    {
        const char* ini;
        bool wynd, halbek;
        bool transparent, hourGlass, allowView, dateTime, flat, clickMsg, inScreen;
        const char* gridFolder;
    };
    // The second row writes true and no, which turn off settings that are on by default, and a
    // start pattern without an end pattern, which leaves the in-screen combo boxes off.
    // AllowView=True has no effect there, but does in the third row with both families on. Those
    // families also turn the hourglass off and the date and time on without a key.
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
        // Creates the folder that the third row names, because the load also notes whether it
        // exists.
        WriteAppFile("grids/keep", "");
        ResetConfigFilesForTests();
        ResetMainWindowInitForTests();
        // The families are set after the reset and before the load, which takes some of its
        // defaults from them.
        Families.WyndSwitch = c.wynd;
        Families.HalbekSwitch = c.halbek;
        TGUIform form;
        form.LoadIniVariables1();
        const TIniVariables1& v = IniVariables1;
        EXPECT_EQ(v.UseTransparentDisableUIForm, c.transparent);
        EXPECT_EQ(SessionSettings.HourGlassOnFileTransfer, c.hourGlass);
        EXPECT_EQ(v.AllowView, c.allowView);
        EXPECT_EQ(IdleMachine.ShowDateTimeInDE, c.dateTime);
        EXPECT_EQ(v.FlatToolbarBtns, c.flat);
        EXPECT_EQ(v.SendFieldClickMsgOnEditClick, c.clickMsg);
        EXPECT_EQ(CustomMessageForms.UseInScreenComboboxes, c.inScreen);
        // The text in the table is used just to tell whether a folder is expected. The lower-case
        // appdir in the ini must come out as the real program folder.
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
    WriteConfig(
        "[Keys]\r\nMenuTitleBar=First\r\n[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=1\r\n");
    TGUIform form;
    form.Start();
    EXPECT_EQ(form.windowTitle().toStdString(), "First");
    // The first session's port is closed before the same form starts a second one.
    SessionPorts.ApdWinsockPort1->Close();
    WriteConfig(
        "[Keys]\r\nMenuTitleBar=Second\r\n[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=1\r\n");
    // The new text is really there to be read, so a title that stays at First is due to the
    // one-time step being skipped and not to an old copy of the file.
    ResetConfigFilesForTests();
    form.Start();
    EXPECT_EQ(form.windowTitle().toStdString(), "First");
    EXPECT_EQ(InitSettings.MenuTitleBar, "First");
}

}  // namespace

namespace {

// One session start on a fresh window, its settings from the ini text; the host address is this machine
// at a port nobody listens on, so the network port's connect fails quietly in the background.
class SessionStartSettingsTest : public SessionStartTest
{
protected:
    // Runs at the start of a test and again from Again, so the list of reached routines is emptied
    // here. The session settings are reset in addition to what the base class resets.
    void SetUp() override
    {
        SessionStartTest::SetUp();
        ResetSessionSettingsForTests();
        reached.clear();
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        // Both pointers may refer to forms that were locals of the test, so they are cleared
        // before the window is destroyed.
        Forms.DataEntryForm = nullptr;
        Forms.BrowseForm = nullptr;
        // The window goes before the base class closes the port and resets the session.
        form.reset();
        pf::Application().SetOnIdle(nullptr);
        pf::Application().SetDefaultCursor();
        SessionStartTest::TearDown();
    }
    // Writes the ini, drops the configuration held in memory, and starts a new window. FormCreate
    // is run just on request, for tests that need what it reads. The returned reference is good
    // until the next StartWith or Again, which destroy the window.
    TGUIform& StartWith(const std::string& ini, bool create = false)
    {
        WriteConfig(ini);
        ResetConfigFilesForTests();
        form = std::make_unique<TGUIform>();
        if (create) form->FormCreate();
        form->Start();
        return *form;
    }
    // Takes the fixture down and up again within one test. Families, port choices and form
    // pointers for the next part have to be set after this call, because it resets the state they
    // belong to.
    void Again()
    {
        TearDown();
        SetUp();
    }
    bool Reached(const std::string& routine) const
    {
        return std::find(reached.begin(), reached.end(), routine) != reached.end();
    }
    // The position of a routine among those reached, or -1.
    int Order(const std::string& routine) const
    {
        // Finds the first time a routine was reached; later calls of the same one do not move it.
        const auto at = std::find(reached.begin(), reached.end(), routine);
        return at == reached.end() ? -1 : int(at - reached.begin());
    }
    // The file name contains the local address, so a test that reads this log must first set
    // Startup.LocalIPAddress to the matching value.
    std::string TextLog() const { return ReadWholeFile(AppPath("QLLog.10.1.1.1.txt")); }

    std::unique_ptr<TGUIform> form;
    std::vector<std::string> reached;
};

// A complete section of its own, which callers add behind their keys. With it, Start has an
// address to try without needing a host.
const char* const Closed = "[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=1\r\n";

TEST_F(SessionStartSettingsTest, BooleansWithTheirDefaultsAndOnlyTrueForOn)
{
    struct Case
    {
        const char* Section;
        const char* Key;
        bool Default;
        std::function<bool()> Value;
    };
    // A reference to the shared record: the getters below see what the latest start wrote there.
    const TSessionSettings& s = SessionSettings;
    const Case cases[] = {
        {"Application", "RealTimePlannerDates", false, [&s] { return s.RealTimePlannerDates; }},
        {"Application", "AllowSubFormClose", false, [&s] { return s.AllowSubFormClose; }},
        {"Application", "TabsHiddenByDefault", false, [&s] { return s.TabsHiddenByDefault; }},
        {"Application", "issueTwoEscapes", false, [&s] { return s.issueTwoEscapes; }},
        {"Application", "ignoreBlankHeaderRows", false, [&s] { return s.ignoreBlankHeaderRows; }},
        {"Application", "TypeAheadMode", false, [] { return FinderSettings.TypeAheadMode; }},
        {"Application", "typeAheadModeCDE", false, [&s] { return s.TypeAheadModeCDE; }},
        {"Application", "KeyStrokeQueuing", false, [] { return TypeAhead.KeyStrokeQueuing; }},
        {"Application", "ShowCursor", false, [&s] { return s.ShowCursorSetting; }},
        {"Keys", "PutMenuRow1inTitleBar", false, [&s] { return s.PutMenuRow1inTitleBar; }},
        {"Keys", "ShowWindowsMenu", true, [&s] { return s.ShowWindowsMenu; }},
    };
    for (const Case& c : cases) {
        // The null pointer stands for a key that is left out of the ini, which tests the default.
        for (const char* text : {static_cast<const char*>(nullptr), "True", "true"}) {
            SCOPED_TRACE(std::string(c.Key) + "=" + (text ? text : "(absent)"));
            Again();
            const std::string key =
                text ? "[" + std::string(c.Section) + "]\r\n" + c.Key + "=" + text + "\r\n" : "";
            StartWith(key + Closed);
            // Lower-case true must give off. This shows best for ShowWindowsMenu, which is on when
            // its key is missing.
            EXPECT_EQ(c.Value(), text ? std::string(text) == "True" : c.Default);
        }
    }
    // Type-ahead mode leaves no key-stroke queue.
    Again();
    // Both keys are on, and type-ahead mode wins.
    StartWith(std::string("[Application]\r\nTypeAheadMode=True\r\nKeyStrokeQueuing=True\r\n") + Closed);
    EXPECT_FALSE(TypeAhead.KeyStrokeQueuing);
}

TEST_F(SessionStartSettingsTest, NumbersRowsAndValuesOfTheSession)
{
    // The timeout takes a fraction, so it is read as a floating-point number.
    StartWith(std::string("[Application]\r\nRealTimePlannerTimeoutMS=2500.5\r\nFirstDERow=x\r\n") + Closed);
    EXPECT_DOUBLE_EQ(SessionSettings.RealTimePlannerTimeoutMS, 2500.5);
    EXPECT_EQ(FinderSettings.FirstDERow, 1);  // not a number: ignored
    EXPECT_EQ(SessionSettings.FirstMenuRow, 1);
    EXPECT_EQ(HTMLDataEntryPages.HTMLDataEntryRows, 20);
    EXPECT_EQ(SessionSettings.EscPrintEnd, "\x1b[4i");
    EXPECT_EQ(SessionSettings.EscTunnelEnd, "\x1b[86;1i");
    // Five places are compared, and the ones without a code hold 0.
    EXPECT_EQ(std::vector<int>(SessionSettings.PrintLineEnds, SessionSettings.PrintLineEnds + 5),
              (std::vector<int>{13, 10, 12, 0, 0}));
    // The padding has as many characters as a title button shows. That number can be negative, and
    // the padding is then empty.
    EXPECT_EQ(int(SessionSettings.TitleButtonPad.size()), std::max(SessionSettings.TitleButtonChars, 0));
    EXPECT_EQ(SessionState.CurrentUserName, SessionState.NetworkUserName);
    // Until the host names another user, the network user name serves as the current one and is
    // shown in the status bar.
    EXPECT_EQ(form->StatusBarPanel0->text().toStdString(), "User:  " + SessionState.NetworkUserName);

    Again();
    StartWith(std::string("[Application]\r\nRealTimePlannerTimeoutMS=soon\r\nFirstDERow=5\r\n"
                          "[Keys]\r\nPutDERow1inTitleBar=True\r\nPutMenuRow1inTitleBar=True\r\n") +
              Closed);
    // A text that is no number gives the default of 10000.
    EXPECT_DOUBLE_EQ(SessionSettings.RealTimePlannerTimeoutMS, 10000);
    // The explicit FirstDERow=5 wins over PutDERow1inTitleBar. For the menus no row is given, so
    // moving row 1 into the title bar makes row 2 the first.
    EXPECT_EQ(FinderSettings.FirstDERow, 5);
    EXPECT_EQ(SessionSettings.FirstMenuRow, 2);

    Again();
    Families.HaskinSwitch = true;
    StartWith(std::string("[Keys]\r\nPutDERow1inTitleBar=True\r\n") + Closed);
    // For this family the first data-entry row is 3 when row 1 is in the title bar and the ini
    // names no row.
    EXPECT_EQ(FinderSettings.FirstDERow, 3);
}

TEST_F(SessionStartSettingsTest, PanelsMenusAndTheStatusBar)
{
    // Panels=Dual and Admin=True are given together; the next part repeats the first without the
    // second.
    TGUIform& dual =
        StartWith(std::string("[MenuScreenType]\r\nPanels=Dual\r\n[Keys]\r\nAdmin=True\r\n") + Closed);
    EXPECT_TRUE(MainWindowSettings.DualPanels);
    // The two menu items exclude each other, so both marks are checked.
    EXPECT_TRUE(dual.DualPanelView->isChecked());
    EXPECT_FALSE(dual.SinglePanelView->isChecked());
    EXPECT_TRUE(dual.Configure1->isVisible());
    EXPECT_TRUE(dual.AppearanceMenuItem->menuAction()->isVisible());
    EXPECT_FALSE(dual.PrintChecks1->isVisible());
    EXPECT_TRUE(dual.ReportsMenuItem->menuAction()->isVisible());
    EXPECT_EQ(dual.RawTermPanel1->x(), 2000);

    // One panel; the HTML menus never have two; without Admin the configuration stays hidden.
    Again();
    // The ini asks for two panels again, and this switch alone has to overrule it.
    DataArrival.AutoHTMLmenu = true;
    Families.Trequaapp = true;
    TGUIform& single = StartWith(std::string("[MenuScreenType]\r\nPanels=Dual\r\n") + Closed);
    EXPECT_FALSE(MainWindowSettings.DualPanels);
    EXPECT_TRUE(single.SinglePanelView->isChecked());
    EXPECT_FALSE(single.Configure1->isVisible());
    EXPECT_FALSE(single.AppearanceMenuItem->menuAction()->isVisible());
    EXPECT_TRUE(single.StatusBarPanel0->text().isEmpty());  // not for the Trequa family

    // System mode 1 prints checks; mode 2 has no reports.
    for (const auto& [mode, checks, reports] : {std::tuple{1, true, true}, std::tuple{2, false, false}}) {
        // The steps of StartWith are written out here, so that the system mode can be set between
        // making the window and starting it.
        Again();
        WriteConfig(Closed);
        ResetConfigFilesForTests();
        form = std::make_unique<TGUIform>();
        Families.SystemMode = mode;
        form->Start();
        EXPECT_EQ(form->PrintChecks1->isVisible(), checks) << mode;
        EXPECT_EQ(form->ReportsMenuItem->menuAction()->isVisible(), reports) << mode;
    }
}

TEST_F(SessionStartSettingsTest, TheCursorSettingReachesTheCaretForItsFamilies)
{
    // The family is on both in the record and in the ini, because Start reads the family keys
    // itself.
    Families.TolvaSwitch = true;
    StartWith(std::string("[Application]\r\nShowCursor=True\r\nTolva=True\r\n") + Closed);
    EXPECT_TRUE(FinderSettings.ShowTheCaret);
    Again();
    // The same ShowCursor=True without the family: the setting does not reach the caret.
    StartWith(std::string("[Application]\r\nShowCursor=True\r\n") + Closed);
    EXPECT_FALSE(FinderSettings.ShowTheCaret);
}

TEST_F(SessionStartSettingsTest, UnibolAppIsRewrittenOnceIntoTheApplicationType)
{
    // FormCreate is run here as well, since this test also looks at the application type.
    StartWith(std::string("[Keys]\r\nUnibolApp=True\r\nEmuType=VT100\r\n") + Closed, true);
    EXPECT_NE(Families.AppTypeCode, 2);  // the type takes effect at the next start
    // The file is opened anew to see what was saved. The old key must be gone, the new one
    // present, and the unrelated EmuType kept.
    pf::TIniFile ini(AppPath("Default.ini"));
    EXPECT_EQ(ini.ReadString("Application", "Type", ""), "Unibol");
    EXPECT_FALSE(ini.ValueExists("Keys", "UnibolApp"));
    EXPECT_EQ(ini.ReadString("Keys", "EmuType", ""), "VT100");

    Again();
    // Just the exact text True starts the rewrite, so with lower-case true the old key stays in
    // the file.
    StartWith(std::string("[Keys]\r\nUnibolApp=true\r\n") + Closed);
    EXPECT_TRUE(pf::TIniFile(AppPath("Default.ini")).ValueExists("Keys", "UnibolApp"));
}

TEST_F(SessionStartSettingsTest, WhereTheNetworkPortConnects)
{
    // Ini holds keys for the [IP Addresses] section, whose heading is added at the start. Address
    // and Port are what the port object must end up with.
    struct Case
    {
        const char* Ini;
        bool Ssh;
        const char* Address;
        const char* Port;
    };
    // A port after the address is cut off, and without a ServerPort the service name telnet is
    // used. useTNWServer=True replaces the address and takes port 8085 if none is given, but not
    // when ServerAddress is LOCALHOST, and not for lower-case true.
    for (const Case& c : {
             Case{"ServerAddress=127.0.0.3:23\r\nServerPort=2323\r\n", false, "127.0.0.3", "2323"},
             Case{"ServerAddress=127.0.0.3\r\n", false, "127.0.0.3", "telnet"},
             Case{"ServerAddress=127.0.0.3\r\nuseTNWServer=True\r\nTNWServer=127.0.0.9\r\n", false,
                  "127.0.0.9", "8085"},
             Case{"ServerAddress=LOCALHOST\r\nServerPort=2323\r\nuseTNWServer=True\r\nTNWServer=127.0.0.9\r\n"
                  "TNWServerPort=99\r\n",
                  false, "LOCALHOST", "2323"},
             Case{"ServerAddress=127.0.0.3\r\nuseTNWServer=true\r\nTNWServer=127.0.0.9\r\n", false,
                  "127.0.0.3", "telnet"},
             // The relay on this computer, at its listener's port ([IP Addresses] SSHclientPort plus the
             // instance number), whatever the server port says.
             Case{"ServerAddress=127.0.0.3\r\nServerPort=2323\r\n", true, "127.0.0.1", "5923"},
         }) {
        SCOPED_TRACE(c.Ini);
        Again();
        // The relay's port 0 cannot be opened: its message is answered here.
        DialogRecorder dialogs;
        // Set after Again, which resets the ports' settings, and before Start, which chooses the
        // address by it.
        SessionPorts.UseSSHConnection = c.Ssh;
        StartWith(std::string("[IP Addresses]\r\n") + c.Ini);
        ASSERT_TRUE(SessionPorts.ApdWinsockPort1);
        EXPECT_EQ(SessionPorts.ApdWinsockPort1->WsAddress, c.Address);
        EXPECT_EQ(SessionPorts.ApdWinsockPort1->WsPort, c.Port);
        // The relay's leg carries the host's bytes as they are.
        EXPECT_EQ(SessionPorts.ApdWinsockPort1->WsTelnet, !c.Ssh);
    }
    // ServerIP.ini, when it exists, names the port.
    Again();
    // Written after Again, and with values that differ from the main ini in both keys. The checks
    // show that the address is taken from this file as well as the port.
    WriteAppFile("ServerIP.ini", "[IP Addresses]\r\nServerAddress=127.0.0.4\r\nServerPort=4444\r\n");
    StartWith("[IP Addresses]\r\nServerAddress=127.0.0.3\r\nServerPort=2323\r\n");
    EXPECT_EQ(SessionPorts.ApdWinsockPort1->WsAddress, "127.0.0.4");
    EXPECT_EQ(SessionPorts.ApdWinsockPort1->WsPort, "4444");
}

TEST_F(SessionStartSettingsTest, ANetworkPortThatCannotOpenEndsTheSessionWithoutTheExitWarning)
{
    DialogRecorder dialogs;
    // A service name that cannot be turned into a port number fails during the open itself. The
    // message therefore appears inside Start, unlike a refused connection, which is noticed later.
    TGUIform& w = StartWith("[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=no-such-service\r\n");
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(),
              "WinSock Port Open failed - Check your network and the connection address.");
    // Both flags are expected together: the session is to end, and without asking the user.
    EXPECT_TRUE(SessionState.SkipExitWarning);
    EXPECT_TRUE(SessionState.EmergencyExit);
    EXPECT_FALSE(w.isVisible());
    // Even when it gives up, Start marks itself as finished.
    EXPECT_TRUE(IdleMachine.StartFinished);
}

TEST_F(SessionStartSettingsTest, PortLogsFollowTheLoggingSwitch)
{
    // Both values are set before Start, which names the log after the session and turns tracing
    // on.
    LogState.LoggingEnabled = true;
    Startup.SessionId = "Selvane.10.1.1.1";
    StartWith(Closed);
    // The two port types are cast to their common base so that one list can hold them. The serial
    // port is checked too, although this session uses the network.
    for (pf::TPort* port : {static_cast<pf::TPort*>(SessionPorts.ApdWinsockPort1.get()),
                            static_cast<pf::TPort*>(SessionPorts.ApdComPort1.get())}) {
        EXPECT_EQ(port->Trace().LogFileName(), pf::AppDir() + "\\Selvane.10.1.1.1.LOG");
        EXPECT_EQ(port->Trace().State(), pf::TTraceState::On);
    }
    Again();
    // Same start with logging off: both traces must be off, not left on from the part above.
    LogState.LoggingEnabled = false;
    StartWith(Closed);
    EXPECT_EQ(SessionPorts.ApdWinsockPort1->Trace().State(), pf::TTraceState::Off);
    EXPECT_EQ(SessionPorts.ApdComPort1->Trace().State(), pf::TTraceState::Off);
}

TEST_F(SessionStartSettingsTest, BlockModeHandsTheHostToTheExternalEmulator)
{
    LogState.LoggingEnabled = true;
    // This goes into the name of the text log, which TextLog reads further down.
    Startup.LocalIPAddress = "10.1.1.1";
    StartWith("[Application]\r\nType=Vexmoor\r\n5250=True\r\n"
              "[IP Addresses]\r\nServerAddress=127.0.0.5:7\r\nServerPort=telnet\r\n",
              true);
    EXPECT_TRUE(Families.BlockMode);
    // The address loses its port 7, and the service name telnet is handed on as the number 23,
    // because the external program gets plain address and port texts.
    EXPECT_EQ(SessionSettings.ExternalHostAddress, "127.0.0.5");
    EXPECT_EQ(SessionSettings.ExternalHostPort, "23");
    // In block mode this program must not connect itself. Whether a port object exists does not
    // matter, as long as it is not open.
    EXPECT_TRUE(!SessionPorts.ApdWinsockPort1 || !SessionPorts.ApdWinsockPort1->IsOpen());
    const std::string log = TextLog();
    // Two messages go to the emulator: number 0 with the terminal type and number 1 with address
    // and port joined by a colon. The text log is used as the witness for both.
    EXPECT_NE(log.find("SendCopyDataMsg MsgID=0 TN5250"), std::string::npos) << log;
    EXPECT_NE(log.find("SendCopyDataMsg MsgID=1 127.0.0.5:23"), std::string::npos) << log;
    EXPECT_TRUE(IdleMachine.StartFinished);
}

TEST_F(SessionStartSettingsTest, TheDesignerGetsABlankScreenAndNoConnection)
{
    // Set before Start, which then shows the data-entry form in place of the main window.
    DataArrival.CDEDesignMode = true;
    TDataEntryForm de;
    Forms.DataEntryForm = &de;
    TGUIform& w = StartWith(std::string("[Keys]\r\nPageHeight=24\r\n[Application]\r\nHTMLheaderForDE=True\r\n") +
                            Closed);
    EXPECT_TRUE(de.isVisible());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(RawTerminal.UseTermModePanel);
    // First and last cell of the 24 by 80 screen: filled with blanks, which differ from the 0 of
    // an untouched cell, and with attribute 0.
    EXPECT_EQ(Screen.CurrScreenChars(1, 1), ' ');
    EXPECT_EQ(Screen.CurrScreenChars(24, 80), ' ');
    EXPECT_EQ(Screen.CurrScreenAttribs(24, 80), 0);
    // The build pass ran over the blank screen: it looked for the header page, which is not there.
    EXPECT_FALSE(Families.HTMLheaderForDEActive);
    EXPECT_TRUE(!SessionPorts.ApdWinsockPort1 || !SessionPorts.ApdWinsockPort1->IsOpen());
    EXPECT_TRUE(IdleMachine.StartFinished);

    // A screen that holds something is left as it is.
    Again();
    DataArrival.CDEDesignMode = true;
    // A single character is enough for the screen to count as filled.
    Screen.CurrScreenChars(1, 1) = 'A';
    StartWith(Closed);
    EXPECT_EQ(Screen.CurrScreenChars(1, 1), 'A');
    // The cell still holds 0 and not a blank, so the blanking did not run at all.
    EXPECT_EQ(Screen.CurrScreenChars(2, 1), 0);
}

TEST_F(SessionStartSettingsTest, FirstWindowByCase)
{
    // The main window, as a rule.
    TGUIform& main = StartWith(Closed);
    EXPECT_TRUE(main.isVisible());

    // Halbek: the custom intro screen instead, then the one-time set-up.
    Again();
    Families.HalbekSwitch = true;
    TGUIform& halbek = StartWith(Closed);
    EXPECT_FALSE(halbek.isVisible());
    // The one-time set-up must have run although the main window was never shown.
    EXPECT_FALSE(MainWindowInit.FirstInitPending);
    const int create = Order("TCDEForm.Create"), read = Order("TCDEForm.ReadCustomScreenFile"),
              shown = Order("TCDEForm.Show");
    // Order gives -1 for a routine that was not reached. Checking the first against 0 and then
    // each against the next proves both that the three ran and that they ran in this sequence.
    EXPECT_GE(create, 0);
    EXPECT_LT(create, read);
    EXPECT_LT(read, shown);

    // The HTML menus with a waiting page: the browser shows it.
    Again();
    DataArrival.AutoHTMLmenu = true;
    // The page has to exist before Start, because the browser is shown for a page that is waiting.
    WriteAppFile("runfiles/loggingOn.htm", "<html>Logging on</html>");
    TBrowseForm browser;
    Forms.BrowseForm = &browser;
    TGUIform& waiting = StartWith(Closed);
    EXPECT_TRUE(browser.isVisible());
    EXPECT_FALSE(waiting.isVisible());
    EXPECT_TRUE(Reached("TBrowseForm.LoadFile"));
    EXPECT_FALSE(MainWindowInit.FirstInitPending);
    // The browser is a local and lives on to the end of the test, so it is hidden before the next
    // part looks at which window appears.
    browser.hide();

    // ... or the data-entry form's menu view does.
    Again();
    DataArrival.AutoHTMLmenu = true;
    // With this switch on, the data-entry form shows the menus and the browser is not needed.
    Families.MenuInDataEntryForm = true;
    TDataEntryForm de;
    Forms.DataEntryForm = &de;
    StartWith(Closed);
    EXPECT_TRUE(de.isVisible());
    EXPECT_TRUE(Reached("TDataEntryForm.MenuView.LoadFile"));
}

TEST_F(SessionStartSettingsTest, APhoneCallThatCannotStartEndsTheSession)
{
    SessionPorts.UsePhoneConnection = true;
    // Made before Start so that the modem's device name can be set to a path that does not exist.
    // The dial-up then fails as soon as its port is opened.
    CreateSessionPorts();
    SessionPorts.ApdComPort1->DeviceName = AppPath("no-such-modem");
    TGUIform& w = StartWith("[Comport]\r\nComNumber=1\r\nBaud=9600\r\nDatabits=8\r\nStopbits=1\r\n");
    // A failed call counts as a lost connection: the main window stays hidden and no session is
    // marked as connected.
    EXPECT_TRUE(SessionState.ConnectionLost);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(SessionState.SessionConnected);
}

}  // namespace
