// The main window's connection events on the port doubles and the fake clock: connect, drop, error, the
// dialler's events, Disconnect, the reconnect offer, the Halbek disconnect countdown and the window's close.
#include "hostcmd/disconnect_warning.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/login_forms.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/app/modal_forms.h"
#include "platform/comm/comm_test_wait.h"
#include "platform/comm/modem.h"
#include "platform/fs/app_folder.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/id_password_form.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "services/shared_dialogs.h"
#include "session/configure_form.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/screen_handoffs.h"
#include "session/session_road_reset.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"
#include "shell/connection_events.h"
#include "shell/intro_form.h"
#include "shell/startup.h"
#include "support/dialog_recorder.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/form_answerer.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Forms part of the names of both diagnostic files, so the tests can work out where to look.
const char* const LocalIP = "10.1.2.3";

// Runs the main window with its handlers and timers against fake ports. SessionPorts owns the
// ports; ws and serial only point into it. Tests raise events through these doubles, move time
// with the clock, and queue the answers to dialogs and modal forms before the step that opens
// them.
class ConnectionEventsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetSessionRoadForTests();
        ResetConnectionEventsForTests();
        ResetDisconnectCountdownForTests();
        ResetMenuPagesForTests();
        ResetHostMessagesForTests();
        // The address and the version have to be in place before an event arrives, because the log
        // and the diagnostic files quote them.
        Startup.LocalIPAddress = LocalIP;
        Startup.AppVersion = "5.2.0.17";
        WriteConfig("[Keys]\r\n");
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();

        auto tcp = std::make_unique<FakeTcpPort>();
        // Taken before the move, which leaves tcp empty.
        ws = tcp.get();
        SessionPorts.ApdWinsockPort1 = std::move(tcp);
        auto com = std::make_unique<FakeSerialPort>();
        serial = com.get();
        SessionPorts.ApdComPort1 = std::move(com);
        CreateSessionPorts();  // the dialler on the serial double, the traces for the log
        ws->Trace().SetLogFileName(AppPath("ws.log"));
        serial->Trace().SetLogFileName(AppPath("serial.log"));
        CreateSessionTimers(Form);
        // Has to follow the creation of the ports and the dialler, since their events are what it
        // binds.
        AttachConnectionHandlers(Form);
        // Notes only messages meant for this test's window. The lambda writes to a member of the
        // fixture, which is why TearDown removes the filter before anything else.
        pf::Application().SetMessageFilter([this](QObject* target, pf::TMessage& m) {
            if (target == &Form) posted.push_back(m.Msg);
            return true;
        });
        Form.show();
    }
    void TearDown() override
    {
        pf::Application().SetMessageFilter({});
        ResetDisconnectCountdownForTests();
        ResetConnectionEventsForTests();
        ResetSessionRoadForTests();
        ShellFixture::TearDown();
    }

    // The port answers and the session is up, as after a log-on.
    void Connect()
    {
        ws->HostAnswers();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(SessionState.WinsockPort1wasConnected);
    }
    // What the event loop delivers next: the posted messages the filter records, queued calls.
    static void RunEventLoop() { pf::Application().ProcessMessages(); }

    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }
    std::string DisconnectFile() const { return AppPath(std::string("disconnect.") + LocalIP + ".txt"); }
    std::string ErrorFile() const { return AppPath(std::string("QLwsError.") + LocalIP + ".txt"); }
    // The file's lines, checking that each ends with CR LF.
    static std::vector<std::string> FileLines(const std::string& path)
    {
        const std::string text = ReadWholeFile(path);
        std::vector<std::string> lines;
        size_t at = 0;
        // For "a", CR LF, "b", CR LF the first end is at 1 and the search goes on at 3; the second
        // is at 4 and moves on to 6, the size, where the loop stops. An empty file gives no lines.
        // A last piece without CR LF fails the test and is not returned.
        while (at < text.size()) {
            const size_t end = text.find("\r\n", at);
            EXPECT_NE(end, std::string::npos) << "a line without CR LF in " << path;
            if (end == std::string::npos) break;
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
    bool Posted(unsigned msg) const
    {
        for (unsigned m : posted)
            if (m == msg) return true;
        return false;
    }
    // A log-on form registered with the application, optionally shown.
    template <class T> T* AdoptedForm(bool shown)
    {
        // Who frees the form depends on the test: a connect is expected to remove the
        // configuration form, while the log-on forms are deleted by the test that made them.
        auto* form = new T();
        pf::Application().AdoptForm(form);
        if (shown) form->show();
        return form;
    }

    // Members are built in this order and destroyed in reverse, so the fake clock, the dialog
    // recorder and the form answerer are in place before the window exists and remain until it has
    // gone.
    FakeClock clock{1000};
    DialogRecorder dialogs;
    FormAnswerer forms;
    TGUIform Form;
    FakeTcpPort* ws = nullptr;
    FakeSerialPort* serial = nullptr;
    std::vector<unsigned> posted;
};

// ---- binding and connect ---------------------------------------------------------------------------

TEST_F(ConnectionEventsTest, BindingAgainReplacesTheHandlersRatherThanAddingToThem)
{
    AttachConnectionHandlers(Form);  // the session start binds on every start
    Connect();
    const std::string log = Log();
    size_t count = 0;
    // Each search starts one character past the last hit. If the second binding had added a
    // handler, the single connect would be logged twice.
    for (size_t at = log.find("WsConnect"); at != std::string::npos; at = log.find("WsConnect", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << log;
}

TEST_F(ConnectionEventsTest, WsConnectMarksTheSessionUpAndFreesTheConfigurationForm)
{
    // Set beforehand, so that finding it false shows the connect has cleared it.
    SessionState.ConnectionLost = true;
    auto* configure = AdoptedForm<TConfigureForm>(false);
    // The form is known in two places, this global and the application's own list, and both have
    // to let go of it.
    Forms.ConfigureForm = configure;
    Connect();
    EXPECT_TRUE(Logged("WsConnect"));
    EXPECT_FALSE(SessionState.ConnectionLost);
    EXPECT_TRUE(SessionState.SessionConnected);
    EXPECT_EQ(Forms.ConfigureForm, nullptr);
    EXPECT_EQ(pf::Application().FindForm<TConfigureForm>(), nullptr);
}

TEST_F(ConnectionEventsTest, UnibolNTAsksForTheTelnetNegotiationOnlyForTheUnibolType)
{
    struct Case
    {
        int AppTypeCode;
        const char* UnibolNT;
        bool Pending;
    };
    // Only the exact word True counts. With type 1 the setting is still read, so UnibolNT becomes
    // true, but no negotiation is asked for.
    for (const Case c :
         {Case{2, "True", true}, Case{2, "False", false}, Case{2, "true", false}, Case{1, "True", false}}) {
        SCOPED_TRACE(std::to_string(c.AppTypeCode) + " " + c.UnibolNT);
        WriteConfig(std::string("[Connection]\r\nUnibolNT=") + c.UnibolNT + "\r\n");
        Families.AppTypeCode = c.AppTypeCode;
        LatePending.TelnetNegotiatePending = false;
        // Ends the previous row's connection, so that the next answer is a new connect and runs
        // the handler again.
        ws->Close();
        Connect();
        EXPECT_EQ(SessionState.UnibolNT, std::string(c.UnibolNT) == "True");
        EXPECT_EQ(LatePending.TelnetNegotiatePending, c.Pending);
    }
}

TEST(MessageServerSession, LocalAndPublicServerAtPort8081)
{
    struct Case
    {
        const char* Address;
        const char* Port;
        const char* Public;
        bool Expected;
    };
    // A port written in the address goes before the separate one: localhost:8081 with 23 matches,
    // localhost:8082 with 8081 does not. Without one the separate port decides, and a word such as
    // telnet is no match. Names are compared without regard to case. An empty public name matches
    // nothing, not even an empty address.
    for (const Case c : {
             Case{"LOCALHOST:8081", "23", "", true},
             Case{"localhost:8081", "", "", true},
             Case{"LocalHost", "8081", "", true},
             Case{"localhost", "23", "", false},
             Case{"localhost:8082", "8081", "", false},
             Case{"msg.example.net:8081", "", "msg.example.net", true},
             Case{"MSG.example.NET", "8081", "msg.example.net", true},
             Case{"msg.example.net", "telnet", "msg.example.net", false},
             Case{":8081", "", "", false},  // no public server configured
             Case{"", "8081", "", false},
             Case{"host.example.net:8081", "", "msg.example.net", false},
         }) {
        SCOPED_TRACE(std::string(c.Address) + " / " + c.Port + " / " + c.Public);
        EXPECT_EQ(IsMessageServerSession(c.Address, c.Port, c.Public), c.Expected);
    }
}

// ---- drops -----------------------------------------------------------------------------------------

TEST_F(ConnectionEventsTest, ADropAfterAConnectClosesTheWindowWithoutTheExitWarning)
{
    Connect();
    // The handler does all its work within this call, closing the window included; the test does
    // not have to run the event loop.
    ws->HostHangsUp();
    EXPECT_TRUE(Logged("WsDisconnect"));
    EXPECT_TRUE(SessionState.ConnectionLost);
    EXPECT_TRUE(SessionState.GUIformIsClosing);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(forms.Count(), 0);  // no exit warning
    EXPECT_EQ(dialogs.Count(), 0);
}

TEST_F(ConnectionEventsTest, TheMainWindowsCloseClosesTheIntroFormWhichEndsTheProgram)
{
    TIntroForm intro;
    // The global points at a local form, so it is cleared again before the test ends.
    Forms.IntroForm = &intro;
    Connect();
    ws->HostHangsUp();
    EXPECT_TRUE(intro.ShutdownDone());
    EXPECT_TRUE(pf::Application().Terminated());
    Forms.IntroForm = nullptr;
    // The close has ended the application for the whole process. Both this and the shutdown mark
    // are taken back, or the next test would start in a program that is already finished.
    pf::Application().Reset();
    LogState.ShuttingDown = false;
}

TEST_F(ConnectionEventsTest, ADropBeforeTheFirstConnectClosesNothing)
{
    // Called directly, because there is no connection yet that the fake port could drop.
    Form.ApdWsDisconnect();
    EXPECT_FALSE(SessionState.ConnectionLost);
    EXPECT_FALSE(SessionState.GUIformIsClosing);
    EXPECT_TRUE(Form.isVisible());
    // The file is written all the same.
    const std::vector<std::string> lines = FileLines(DisconnectFile());
    // An ASSERT, because the next check reads the eighth line.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[7], "WinsockPort1wasConnected=False");
}

TEST_F(ConnectionEventsTest, ADropWhileTheWindowIsClosingDoesNotCloseItAgain)
{
    Connect();
    // Stands for a close that is already under way when the drop arrives.
    SessionState.GUIformIsClosing = true;
    ws->HostHangsUp();
    EXPECT_TRUE(SessionState.ConnectionLost);
    EXPECT_TRUE(Form.isVisible());  // close() was not called a second time
}

TEST_F(ConnectionEventsTest, TheDisconnectFileWithoutTheLogOnForms)
{
    Connect();
    ws->HostHangsUp();
    const std::vector<std::string> lines = FileLines(DisconnectFile());
    ASSERT_EQ(lines.size(), 10u) << ReadWholeFile(DisconnectFile());
    // The expected folders are read from the machine at run time, so the test does not depend on
    // where it runs.
    const TMachineFacts m = CurrentMachineFacts();
    EXPECT_EQ(lines[0], std::string("IPAdrs=") + LocalIP);
    EXPECT_EQ(lines[1], "QLversion=5.2.0.17");
    EXPECT_EQ(lines[2], "Temp=" + m.Temp);
    EXPECT_FALSE(m.Temp.empty());
    EXPECT_EQ(lines[3], "WindowsDir=" + m.WindowsDir);
    EXPECT_EQ(lines[4], "Appdir=" + pf::AppDir());
    // A search that may only match at position 0 is a test of the line's beginning. What follows
    // the prefix changes from run to run and is only checked not to be empty.
    EXPECT_EQ(lines[5].rfind("ApdWsDisconnect_at_", 0), 0u) << lines[5];
    EXPECT_GT(lines[5].size(), std::string("ApdWsDisconnect_at_").size());
    EXPECT_EQ(lines[6], "CloseOnDisconnect=True");
    EXPECT_EQ(lines[7], "WinsockPort1wasConnected=True");
    EXPECT_EQ(lines[8], "GUIformIsClosing=False");  // as it was when the drop arrived
    EXPECT_EQ(lines[9], "AutoReconnect=False");
    // The same facts went to the log.
    EXPECT_TRUE(Logged("QL_version=5.2.0.17"));
    EXPECT_TRUE(Logged("AppDir=" + pf::AppDir()));
}

TEST_F(ConnectionEventsTest, TheDisconnectFileWithTheLogOnFormsAndTheVisibleOneClosed)
{
    auto* idAndPassword = AdoptedForm<TIDandPasswordForm>(true);
    auto* idPassword = AdoptedForm<TIDPasswordForm>(false);
    Connect();
    ws->HostHangsUp();
    const std::vector<std::string> lines = FileLines(DisconnectFile());
    ASSERT_EQ(lines.size(), 12u) << ReadWholeFile(DisconnectFile());
    EXPECT_EQ(lines[7], "WinsockPort1wasConnected=True");
    // The two form lines are inserted after the connect line, so ten lines become twelve and the
    // last two move from 8 and 9 to 10 and 11. True here although the form is hidden afterwards:
    // the file records the state before the forms are closed.
    EXPECT_EQ(lines[8], "IDandPassWordForm.Visible=True");
    EXPECT_EQ(lines[9], "IDPassWordForm.Visible=False");
    EXPECT_EQ(lines[10], "GUIformIsClosing=False");
    EXPECT_EQ(lines[11], "AutoReconnect=False");
    EXPECT_FALSE(idAndPassword->isVisible());
    EXPECT_FALSE(Form.isVisible());
    // The drop hides the visible form but frees neither, so that is left to the test.
    delete idAndPassword;
    delete idPassword;
}

TEST_F(ConnectionEventsTest, AnUnwritableDisconnectFileDoesNotStopTheClose)
{
    // A folder where the file should be: it cannot be written.
    std::filesystem::create_directories(DisconnectFile());
    Connect();
    ws->HostHangsUp();
    // The failed write leaves a log line in place of the file, and the handler carries on to the
    // close.
    EXPECT_TRUE(Logged("DiagnosticFileNotWritten="));
    EXPECT_TRUE(SessionState.ConnectionLost);
    EXPECT_FALSE(Form.isVisible());
}

// ---- the reconnect offer ---------------------------------------------------------------------------

class ReconnectTest : public ConnectionEventsTest
{
protected:
    // Connects and drops with the offer configured. The test does not call the settings loader, so
    // the two switches are set by hand as well; the file says the same and carries further keys
    // such as ReconnectDelay.
    void DropWithReconnect(const std::string& keys)
    {
        WriteConfig("[Keys]\r\nCloseOnDisconnect=False\r\nAutoReconnect=True\r\n" + keys);
        TrigSettings.CloseOnDisconnect = false;
        TrigSettings.AutoReconnect = true;
        Connect();
        ws->HostHangsUp();
    }
};

TEST_F(ReconnectTest, TheOfferComesAfterTheDelayAndNoCloses)
{
    DropWithReconnect("");
    // While the offer is outstanding the session does not yet count as lost; the No further down
    // is what sets this.
    EXPECT_FALSE(SessionState.ConnectionLost);
    EXPECT_TRUE(Form.isVisible());
    ASSERT_TRUE(SessionTimers.ReStartTimer->Enabled());
    EXPECT_EQ(SessionTimers.ReStartTimer->Interval(), 2);  // the default, in ms
    // Queued before the time moves on, because the dialog opens and wants its answer within the
    // clock's advance.
    dialogs.QueueAnswer(pf::mrNo);
    clock.Advance(1);
    EXPECT_EQ(dialogs.Count(), 0);
    clock.Advance(1);
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text, QStringLiteral("Would you like to reconnect?"));
    EXPECT_EQ(dialogs.Last().type, pf::TMsgDlgType::Confirmation);
    EXPECT_EQ(dialogs.Last().buttons, pf::mbYes | pf::mbNo);
    EXPECT_FALSE(SessionTimers.ReStartTimer->Enabled());  // once
    EXPECT_TRUE(SessionState.ConnectionLost);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(forms.Count(), 0);
}

TEST_F(ReconnectTest, YesStartsANewSession)
{
    DropWithReconnect("ReconnectDelay=40\r\n");
    // The configured delay replaces the default of 2, which shows that the key is read at the
    // drop.
    EXPECT_EQ(SessionTimers.ReStartTimer->Interval(), 40);
    dialogs.QueueAnswer(pf::mrYes);
    clock.Advance(40);
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_TRUE(Logged("GUI-Start1"));
    EXPECT_TRUE(ws->IsOpen());  // the session start opened the port again
    EXPECT_TRUE(Form.isVisible());
    EXPECT_FALSE(SessionState.ConnectionLost);
    // The new session's drop is handled as the first one was.
    ws->HostAnswers();
    EXPECT_TRUE(SessionState.SessionConnected);
}

TEST_F(ReconnectTest, TheKelmarFamilyStopsTheIdentificationTimer)
{
    Families.KelmarSwitch = true;
    // Started here, so that finding it stopped later means something.
    SessionTimers.UDTresponse->SetEnabled(true);
    DropWithReconnect("");
    EXPECT_FALSE(SessionTimers.UDTresponse->Enabled());
    Families.KelmarSwitch = false;
}

TEST_F(ReconnectTest, ABadReconnectDelayFallsBackToTheDefaultAndIsLogged)
{
    struct Case
    {
        const char* Text;
        int Delay;
        bool Bad;
    };
    // Accepts whole numbers from 0 upwards. A sign, a fraction, letters or an empty value fall
    // back to 2 and are logged; 0 is a valid delay and stays.
    for (const Case c : {Case{"abc", 2, true}, Case{"-5", 2, true}, Case{"2.5", 2, true}, Case{"", 2, true},
                         Case{"250", 250, false}, Case{"0", 0, false}}) {
        SCOPED_TRACE(c.Text);
        WriteConfig(std::string("[Keys]\r\nReconnectDelay=") + c.Text + "\r\n");
        EXPECT_EQ(ReadReconnectDelay(), c.Delay);
        // The CR LF is part of the search. Without it the row with the empty text would be
        // satisfied by the line of an earlier row, since the log keeps them all.
        EXPECT_EQ(Logged(std::string("Bad_ReconnectDelay=") + c.Text + "\r\n"), c.Bad) << Log();
    }
    // And the drop goes on with the default.
    DropWithReconnect("ReconnectDelay=x9\r\n");
    EXPECT_TRUE(SessionTimers.ReStartTimer->Enabled());
    EXPECT_EQ(SessionTimers.ReStartTimer->Interval(), 2);
}

// ---- errors ----------------------------------------------------------------------------------------

TEST_F(ConnectionEventsTest, ErrorsLeaveTheirFileAndReachTheIdleMachineOrTheRetry)
{
    struct Case
    {
        int Code;
        bool Pending;  // WinsockErrorPending for the idle machine
        bool Retry;    // message 1340 posted
    };
    // A time-out is left for the idle machine through the pending mark; the other two codes post
    // the message for the retry. In these rows it is always one or the other.
    for (const Case c :
         {Case{pf::wserr::WSAETIMEDOUT, true, false}, Case{pf::wserr::WSAECONNREFUSED, false, true},
          Case{pf::wserr::WSAHOST_NOT_FOUND, false, true}}) {
        SCOPED_TRACE(c.Code);
        LatePending.WinsockErrorPending = false;
        posted.clear();
        // Gives the handler a wait cursor to take away, which the check for no override cursor
        // relies on.
        pf::Application().SetWaitCursor(true);
        ws->Open();
        ws->ConnectionFails(c.Code);
        // A posted message is recorded only when the loop delivers it, so this has to run before
        // Posted is asked.
        RunEventLoop();
        EXPECT_EQ(LatePending.WinsockErrorPending, c.Pending);
        EXPECT_EQ(LatePending.LastWinsockError, c.Code);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(Posted(wm_CloseWinsockPort1), c.Retry);
        const std::vector<std::string> lines = FileLines(ErrorFile());
        // Two lines in every round, also the second and third, show that the file is written anew
        // each time and not extended.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind("ApdWinsockPort1WsError_at_", 0), 0u) << lines[0];
        EXPECT_EQ(lines[1], "ErrCode=" + std::to_string(c.Code));
        EXPECT_TRUE(Logged("WsError:" + std::to_string(c.Code)));
    }
    EXPECT_TRUE(Form.isVisible());
}

TEST_F(ConnectionEventsTest, ErrorLogLinesNameThePortAndForSSHTheHostButNoPassword)
{
    ws->WsAddress = "host.example.net";
    ws->WsPort = "2323";
    SessionPorts.UseSSHConnection = true;
    // A recognisable password, so that its absence from the log can be tested.
    Form.HostPassword = "s3cretPW";
    ws->Open();
    ws->ConnectionFails(pf::wserr::WSAECONNREFUSED);
    const std::string log = Log();
    // Entries ending in CR LF are compared with their whole value; Host and UserID only need to be
    // present, since the test sets no value for them.
    for (const char* line : {"WsAddress=host.example.net\r\n", "WsPort=2323\r\n", "UseIEforMenus=False\r\n",
                             "UseSSH=T\r\n", "Host=", "UserID=", "QL_version=5.2.0.17\r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(log.find("s3cretPW"), std::string::npos);
}

// ---- the dialler -----------------------------------------------------------------------------------

class PhoneTest : public ConnectionEventsTest
{
protected:
    void SetUp() override
    {
        ConnectionEventsTest::SetUp();
        // Set after the base SetUp, which resets the session state and creates the ports.
        SessionPorts.UsePhoneConnection = true;
        serial->Open();
    }
};

TEST_F(PhoneTest, TheCallConnectsWithTwoCarriageReturnsHalfASecondApart)
{
    SessionState.ConnectionLost = true;
    // An ASSERT, because the next step calls this handler.
    ASSERT_TRUE(SessionPorts.ApdTapiDevice1->OnTapiConnect != nullptr);
    SessionPorts.ApdTapiDevice1->OnTapiConnect("CONNECT 9600");
    EXPECT_TRUE(SessionState.SessionConnected);
    EXPECT_FALSE(SessionState.ConnectionLost);
    EXPECT_GT(serial->TriggerCount(), 0u);  // the data triggers are registered
    EXPECT_EQ(serial->Sent, "\r");
    // One millisecond short of the half second nothing may be sent; the next one brings the second
    // carriage return.
    clock.Advance(499);
    EXPECT_EQ(serial->Sent, "\r");
    clock.Advance(1);
    EXPECT_EQ(serial->Sent, "\r\r");
    clock.Advance(5000);
    EXPECT_EQ(serial->Sent, "\r\r");  // once
    EXPECT_TRUE(Logged("QL_version=5.2.0.17"));
    EXPECT_TRUE(Logged(std::string(LocalIP) + "\r\n"));
}

TEST_F(PhoneTest, ACallThatEndsBeforeTheSecondCarriageReturnGetsNoMore)
{
    SessionPorts.ApdTapiDevice1->OnTapiConnect("CONNECT");
    serial->Close();
    // At the half second the port is open again, so the pending carriage return cannot go by that
    // alone: it has to know that the connection it was meant for has ended.
    serial->Open();  // a new connection on the same port is not the call's
    clock.Advance(500);
    EXPECT_EQ(serial->Sent, "\r");
}

TEST_F(PhoneTest, FailureAndPortCloseEndTheSessionUnlessTheWindowIsClosing)
{
    struct Case
    {
        bool PortClose;
        bool Closing;
        const char* Line;
    };
    for (const Case c : {Case{false, false, "ApdTapiDevice1TapiFail-GUIformIsClosing=False"},
                         Case{true, false, "ApdTapiDevice1TapiPortClose-GUIformIsClosing=False"},
                         Case{false, true, "ApdTapiDevice1TapiFail-GUIformIsClosing=True"},
                         Case{true, true, "ApdTapiDevice1TapiPortClose-GUIformIsClosing=True"}}) {
        SCOPED_TRACE(c.Line);
        // The row before may have closed the window, so it is shown again for each case.
        Form.show();
        // Replaces the whole state, so it must come before the two fields that the case sets.
        SessionState = TSessionState{};
        SessionState.GUIformIsClosing = c.Closing;
        SessionState.SessionConnected = true;
        AttachConnectionHandlers(Form);  // the close detaches the failure event
        pf::TModemDialer& tapi = *SessionPorts.ApdTapiDevice1;
        if (c.PortClose)
            tapi.OnTapiPortClose();
        else
            tapi.OnTapiFail("NO CARRIER");
        EXPECT_TRUE(Logged(c.Line));
        EXPECT_TRUE(SessionState.ConnectionLost);
        EXPECT_FALSE(SessionState.SessionConnected);
        // With a close already under way the handler does not start another, so here the window
        // stays visible; otherwise the handler closes it.
        EXPECT_EQ(Form.isVisible(), c.Closing);
        EXPECT_EQ(forms.Count(), 0);
    }
}

// ---- Disconnect ------------------------------------------------------------------------------------

// The toolbar's Disconnect closes the network port, whose disconnect event then ends the session as a
// drop does: the window closes without the exit warning, and the session is no longer up.
TEST_F(ConnectionEventsTest, DisconnectClosesTheNetworkPortAndDumpsItsTrace)
{
    Connect();
    // With tracing on there is something to write out; Disconnect is expected to dump it to the
    // file and switch the trace off.
    ws->Trace().SetState(pf::TTraceState::On);
    // Goes through the toolbar action, so its connection to the handler is tested as well.
    Form.DisconnectBtn->trigger();
    EXPECT_TRUE(Logged("Client_Disconnect"));
    EXPECT_FALSE(ws->IsOpen());
    EXPECT_FALSE(ReadWholeFile(AppPath("ws.log")).empty());
    EXPECT_EQ(ws->Trace().State(), pf::TTraceState::Off);
    EXPECT_TRUE(Logged("WsDisconnect"));
    EXPECT_TRUE(std::filesystem::exists(DisconnectFile()));
    EXPECT_TRUE(SessionState.ConnectionLost);
    EXPECT_FALSE(SessionState.SessionConnected);
    EXPECT_TRUE(SessionState.GUIformIsClosing);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(forms.Count(), 0);  // no exit warning
}

// A port that never connected closes nothing more (its connection attempt is simply dropped).
TEST_F(ConnectionEventsTest, DisconnectBeforeTheConnectionCameUpKeepsTheWindow)
{
    // Opened but never answered: the attempt is still running when Disconnect comes.
    ws->Open();
    Form.DisconnectBtn->trigger();
    EXPECT_FALSE(ws->IsOpen());
    EXPECT_FALSE(SessionState.ConnectionLost);
    EXPECT_TRUE(Form.isVisible());
}

// With the reconnect offer configured, the user's Disconnect gets it as a drop does.
TEST_F(ReconnectTest, DisconnectGetsTheReconnectOffer)
{
    // Does not use DropWithReconnect, since that would already hang up; here the user's Disconnect
    // has to be the cause.
    WriteConfig("[Keys]\r\nCloseOnDisconnect=False\r\nAutoReconnect=True\r\n");
    TrigSettings.CloseOnDisconnect = false;
    TrigSettings.AutoReconnect = true;
    Connect();
    Form.DisconnectBtn->trigger();
    EXPECT_FALSE(SessionState.SessionConnected);
    EXPECT_TRUE(Form.isVisible());
    ASSERT_TRUE(SessionTimers.ReStartTimer->Enabled());
    dialogs.QueueAnswer(pf::mrNo);
    // No ReconnectDelay is configured, so the default of 2 ms applies.
    clock.Advance(2);
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text, QStringLiteral("Would you like to reconnect?"));
    EXPECT_FALSE(Form.isVisible());
}

TEST_F(ConnectionEventsTest, DisconnectOfASerialSessionClosesTheSerialPort)
{
    SessionPorts.UseComPortConnection = true;
    serial->Open();
    // The network port is opened too, to show that a serial session leaves it alone.
    ws->Open();
    serial->Trace().SetState(pf::TTraceState::On);
    Form.DisconnectBtnClick();
    EXPECT_FALSE(serial->IsOpen());
    EXPECT_TRUE(ws->IsOpen());
    EXPECT_FALSE(ReadWholeFile(AppPath("serial.log")).empty());
}

// ---- the Halbek countdown --------------------------------------------------------------------------

class CountdownTest : public ConnectionEventsTest
{
protected:
    void SetUp() override
    {
        ConnectionEventsTest::SetUp();
        Families.HalbekSwitch = true;
        // The base SetUp has written a file without a [Connection] section, so this read gives the
        // defaults, 60 and 10 ticks.
        ReadDisconnectTimeouts();
    }
    void TearDown() override
    {
        Families.HalbekSwitch = false;
        ConnectionEventsTest::TearDown();
    }
    // What a close that asks the host does: the countdown from 0 at one tick a second.
    static void StartCountdown()
    {
        DisconnectCountdown.DisconnectTicks = 0;
        SessionTimers.WarningMsgTimer->SetInterval(1000);
        SessionTimers.WarningMsgTimer->SetEnabled(true);
    }
    // Gives an empty text as long as there is no warning window. ShownColour makes no such check
    // and may only be used once the window exists.
    static QString Shown() { return DisconnectWarning ? DisconnectWarning->CountDown->text() : QString(); }
    static QColor ShownColour()
    {
        return DisconnectWarning->CountDown->palette().color(QPalette::WindowText);
    }
};

TEST_F(CountdownTest, TheTimeoutsComeFromTheConfiguration)
{
    EXPECT_EQ(DisconnectCountdown.DisconnectTimeoutTicks, 60);
    EXPECT_EQ(DisconnectCountdown.DisconnectAlertTicks, 10);
    WriteConfig("[Connection]\r\nDisconnectTimeout=30\r\nDisconnectAlertTimeout=5\r\n");
    // A count left over from earlier; reading the timeouts has to set it back to 0.
    DisconnectCountdown.DisconnectTicks = 7;
    ReadDisconnectTimeouts();
    EXPECT_EQ(DisconnectCountdown.DisconnectTimeoutTicks, 30);
    EXPECT_EQ(DisconnectCountdown.DisconnectAlertTicks, 5);
    EXPECT_EQ(DisconnectCountdown.DisconnectTicks, 0);
}

TEST_F(CountdownTest, ShownAfterTenTicksItCountsOnRedAtFourAndEndsTheSessionAfterSixty)
{
    const QColor navy(0, 0, 128), red(255, 0, 0);
    StartCountdown();
    // The number shown is the timeout less the ticks: 60 - 9 = 51. The window already exists and
    // counts at this point, but is not shown before tick 10.
    clock.Advance(9000);
    EXPECT_EQ(Shown(), QStringLiteral("51"));
    RunEventLoop();
    EXPECT_EQ(forms.Count(), 0);
    EXPECT_FALSE(DisconnectWarning->isVisible());

    bool sawRed = false;
    // Runs when the window is shown and takes the place of the modal loop; the countdown is driven
    // on from inside it.
    forms.Queue([&](QDialog& form) {
        EXPECT_EQ(&form, DisconnectWarning.data());
        EXPECT_EQ(Shown(), QStringLiteral("50"));
        EXPECT_EQ(ShownColour(), navy);
        // The timer goes on while the window is up.
        clock.Advance(45000);
        // Ten ticks before the window and 45 since make 55, which leaves 5, still in navy. The
        // next tick leaves 4 and turns it red.
        EXPECT_EQ(Shown(), QStringLiteral("5"));
        EXPECT_EQ(ShownColour(), navy);
        clock.Advance(1000);
        EXPECT_EQ(Shown(), QStringLiteral("4"));
        // Kept outside the callback: checks within it would go unnoticed if it never ran, but this
        // one stays false.
        sawRed = ShownColour() == red;
        clock.Advance(3000);
        EXPECT_EQ(Shown(), QStringLiteral("1"));
        EXPECT_FALSE(Pending.ExitRequestPending);
        // Tick 60 leaves 0. The handler then asks for the exit through the pending mark and stops
        // the timer itself.
        clock.Advance(1000);
        EXPECT_EQ(Shown(), QStringLiteral("0"));
        EXPECT_TRUE(Pending.ExitRequestPending);
        EXPECT_FALSE(SessionTimers.WarningMsgTimer->Enabled());
    });
    clock.Advance(1000);  // tick 10
    EXPECT_EQ(Shown(), QStringLiteral("50"));
    RunEventLoop();  // the window is shown once the tick's handler has returned
    ASSERT_EQ(forms.Count(), 1);
    EXPECT_EQ(forms.Captions()[0], QStringLiteral("Disconnect Warning"));
    EXPECT_TRUE(sawRed);
    EXPECT_EQ(DisconnectCountdown.DisconnectTicks, 60);
}

TEST_F(CountdownTest, ARestartWhileTheWindowIsUpDoesNotShowItASecondTime)
{
    StartCountdown();
    forms.Queue([&](QDialog&) {
        // Sets the ticks back to 0, so the alert at tick 10 is reached a second time while the
        // window is still up.
        StartCountdown();  // the host was asked again
        clock.Advance(10000);
        EXPECT_EQ(DisconnectCountdown.DisconnectTicks, 10);
        RunEventLoop();  // what the modal loop would deliver meanwhile
        EXPECT_EQ(forms.Count(), 1);
    });
    clock.Advance(10000);
    RunEventLoop();
    // A second pass, in case another show had been queued during the first.
    RunEventLoop();
    EXPECT_EQ(forms.Count(), 1);
}

TEST_F(CountdownTest, AbortDisconnectStopsTheCountdown)
{
    StartCountdown();
    pf::Application().SetWaitCursor(true);
    // The button is found by its object name, and pressed when the window is shown.
    forms.QueueClick(QStringLiteral("AbortDisconnectBtn"));
    clock.Advance(10000);
    RunEventLoop();
    ASSERT_EQ(forms.Count(), 1);
    EXPECT_FALSE(DisconnectWarning->isVisible());
    EXPECT_FALSE(SessionTimers.WarningMsgTimer->Enabled());
    EXPECT_TRUE(Logged("AbortDisconnectBtnClick"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the default cursor again
    // Time enough for the whole countdown; the ticks staying at 10 shows that the timer is really
    // off.
    clock.Advance(60000);
    EXPECT_EQ(DisconnectCountdown.DisconnectTicks, 10);
    EXPECT_FALSE(Pending.ExitRequestPending);
}

TEST_F(CountdownTest, OutsideTheHalbekModeTheTimerIsTheMessageLinesDelay)
{
    Families.HalbekSwitch = false;
    SessionTimers.WarningMsgTimer->SetEnabled(true);
    // StartCountdown was not called, so this is the interval the timer was created with.
    EXPECT_EQ(SessionTimers.WarningMsgTimer->Interval(), 200);
    clock.Advance(200);
    EXPECT_TRUE(LatePending.MQmsg24Pending);
    EXPECT_FALSE(SessionTimers.WarningMsgTimer->Enabled());
    EXPECT_EQ(DisconnectCountdown.DisconnectTicks, 0);
    // The ordinary use of the timer must not create the warning window either.
    EXPECT_FALSE(DisconnectWarning);
}

// On the real clock and a real nested event loop: a modal loop entered inside a timer's own handler would
// hold that timer, so the window is shown after the handler has returned and the countdown runs on.
class CountdownRealClockTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetDisconnectCountdownForTests();
        Families.HalbekSwitch = true;
        CreateSessionTimers(Form);
    }
    void TearDown() override
    {
        // The responder refers to variables of the test body, which are gone by now, so it is
        // removed before the rest is reset.
        pf::SetFormResponder({});
        ResetSessionTimersForTests();
        ResetDisconnectCountdownForTests();
        ShellFixture::TearDown();
    }
    TGUIform Form;
};

TEST_F(CountdownRealClockTest, TheCountdownRunsOnWhileTheWindowIsShownModally)
{
    DisconnectCountdown.DisconnectAlertTicks = 2;
    DisconnectCountdown.DisconnectTimeoutTicks = 6;
    int shows = 0;
    int ticksWhenShown = 0;
    bool expiredWhileShown = false;
    // Stands for the modal show. It stays inside until the exit is asked for, so the ticks from 2
    // to 6 have to come from the loop running within it.
    pf::SetFormResponder([&](QDialog&) {
        ++shows;
        ticksWhenShown = DisconnectCountdown.DisconnectTicks;
        // What the modal loop does: run the event loop until the window goes.
        expiredWhileShown = WaitUntil([] { return Pending.ExitRequestPending; }, 5000);
    });
    // At 20 ms a tick the alert is due after about 40 ms and the end after about 120 ms, far
    // inside the waits of 5000 ms.
    SessionTimers.WarningMsgTimer->SetInterval(20);
    SessionTimers.WarningMsgTimer->SetEnabled(true);
    // Returns only after the responder has finished, because that runs nested in this wait; the
    // countdown is therefore complete at the checks below.
    ASSERT_TRUE(WaitUntil([&] { return shows > 0; }, 5000));
    EXPECT_EQ(ticksWhenShown, 2);
    EXPECT_TRUE(expiredWhileShown);
    EXPECT_EQ(DisconnectCountdown.DisconnectTicks, 6);
    EXPECT_EQ(shows, 1);
}

// ---- the window's close ----------------------------------------------------------------------------

TEST_F(ConnectionEventsTest, ReturnToProgramKeepsTheWindowAndTheSession)
{
    Connect();
    // Queued before the close, which shows the exit warning and waits for its answer inside the
    // call.
    forms.QueueClick(QStringLiteral("ReturnBtn"));
    Form.close();
    ASSERT_EQ(forms.Count(), 1);
    EXPECT_EQ(forms.Captions()[0], QStringLiteral("Exit Warning"));
    EXPECT_TRUE(Form.isVisible());
    EXPECT_FALSE(SessionState.GUIformIsClosing);
    // Returning leaves the connection as it was: the port is open and its disconnect event still
    // bound, so a later drop is still noticed.
    EXPECT_TRUE(ws->IsOpen());
    EXPECT_TRUE(ws->OnDisconnect != nullptr);
    EXPECT_EQ(pf::Application().FindForm<TExitWarningForm>(), nullptr);  // freed after its show
    EXPECT_TRUE(SessionPorts.ApdTapiDevice1->OnTapiFail == nullptr);     // detached in every case
}

TEST_F(ConnectionEventsTest, ExitNowClosesThePortAndTheWindow)
{
    Connect();
    // Switched on so that the close has a trace to write to ws.log.
    ws->Trace().SetState(pf::TTraceState::On);
    forms.QueueClick(QStringLiteral("EmergencyExitBtn"));
    Form.close();
    ASSERT_EQ(forms.Count(), 1);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_TRUE(SessionState.GUIformIsClosing);
    EXPECT_FALSE(ws->IsOpen());
    // Nothing the closing port might still raise reaches the window.
    EXPECT_TRUE(ws->OnDisconnect == nullptr);
    EXPECT_TRUE(ws->OnError == nullptr);
    EXPECT_TRUE(ws->OnTriggerAvail == nullptr);
    EXPECT_TRUE(ws->OnTriggerData == nullptr);
    EXPECT_FALSE(ReadWholeFile(AppPath("ws.log")).empty());
    EXPECT_TRUE(SessionPorts.ApdTapiDevice1->OnTapiFail == nullptr);
}

TEST_F(ConnectionEventsTest, ACloseAfterADropAsksNothingAndLeavesThePortAlone)
{
    Connect();
    // With the session marked as lost, the close has nothing to ask the user about.
    SessionState.ConnectionLost = true;
    ws->Open();
    Form.close();
    EXPECT_EQ(forms.Count(), 0);
    EXPECT_FALSE(Form.isVisible());
    // The port was opened again after the loss. In contrast to the emergency exit, this close
    // neither shuts it nor unbinds its events.
    EXPECT_TRUE(ws->IsOpen());
    EXPECT_TRUE(ws->OnDisconnect != nullptr);
}

}  // namespace
