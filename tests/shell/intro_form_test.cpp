// The intro form: the instance limit, its creation's switches, the log-on's checks and hand-over to the
// session start (against the demo host over TCP), and the shutdown's waits on the fake clock.
#include "../services/log_test_support.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/application.h"
#include "platform/app/instance_group.h"
#include "platform/comm/comm_test_wait.h"
#include "platform/comm/demo_host_process.h"
#include "platform/comm/tcp_port.h"
#include "platform/text/password_hash.h"
#include "services/access_password.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/mail_zip.h"
#include "services/not_yet_built.h"
#include "services/paths.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/logon_settings.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "services/shared_dialogs.h"
#include "services/variables.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/session_road_reset.h"
#include "session/session_terminal.h"
#include "shell/intro_form.h"
#include "shell/main_window_init.h"
#include "shell/startup.h"
#include "support/dialog_recorder.h"
#include "support/fake_clock.h"
#include "support/form_answerer.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstring>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Follows the intro form from its instance number through creation and log-on to the close. A test
// usually writes a configuration, builds a TIntroForm and compares the global records that the
// form fills. The order matters: the constructor takes the instance number, FormCreate reads the
// switches, and LogOnBtnClick checks the connection type, so the configuration has to be written
// before them. The records are shared by the whole process, which is why SetUp resets them and
// TearDown undoes what a log-on or a close leaves behind. The shutdown tests replace real waiting
// with a FakeClock that they move on between two looks at ShutdownDone.
class IntroFormTest : public LogFixture
{
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        // Each test has its own instance group, apart from every other test process.
        ASSERT_TRUE(runtime.isValid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        ResetLogOnSettingsForTests();
        ResetSessionStateForTests();
        ResetMainWindowInitForTests();
        ResetSessionPortsForTests();
        ResetAccessPasswordForTests();
        // Left true by an earlier test, this would hold back the close in the shutdown tests that
        // send no e-mail.
        EmailSendInProgress = false;
        // The log has to be on and in text form before it is opened, because LogHas and several
        // tests read its lines back.
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
    }
    void TearDown() override
    {
        // A test without a connection has no port object, hence the check. The port closes before
        // the session is reset and the demo host stopped, so this side ends the connection first.
        if (SessionPorts.ApdWinsockPort1) SessionPorts.ApdWinsockPort1->Close();
        ResetSessionRoadForTests();
        StopDemoHost(host);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        // FormClose and a refused third instance set this flag; the next test must not begin in a
        // program that is shutting down.
        LogState.ShuttingDown = false;
        LogFixture::TearDown();
    }
    // Looks for the text anywhere in a line, so whatever else the log writes around it does not
    // matter.
    bool LogHas(const std::string& line)
    {
        for (const std::string& l : TextLogLines())
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
    // Joins the screen model into one text, one line for each row, for searching and for failure
    // messages. Rows count from 1, and 80 characters are taken by length, so a row needs no
    // terminator.
    static std::string ModelText()
    {
        std::string text;
        for (int r = 1; r <= MaxScreenRows; ++r)
            text += std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(r)), 80) + "\n";
        return text;
    }

    QTemporaryDir runtime;
    QByteArray savedRuntime;
    // Started only by the demo host test, yet TearDown hands it to StopDemoHost after each test.
    QProcess host;
};

// ---- The instance group -------------------------------------------------------------------------------

TEST_F(IntroFormTest, InstanceGroupNumbersProcessesAndTheFirstFixesTheMaximum)
{
    // A slot belongs to a group object, not to the process, so several objects on one folder can
    // play several program instances within this test.
    const QString folder = runtime.path() + "/group";
    pf::TInstanceGroup first(QStringLiteral("qlinstance"), folder);
    ASSERT_TRUE(first.Join(2));
    EXPECT_EQ(first.Index(), 0);
    {
        // A later process asks for more but runs with the first one's maximum.
        pf::TInstanceGroup second(QStringLiteral("qlinstance"), folder);
        ASSERT_TRUE(second.Join(5));
        EXPECT_EQ(second.Index(), 1);
        EXPECT_EQ(second.Max(), 2);
        EXPECT_EQ(first.Count(), 2);
        pf::TInstanceGroup third(QStringLiteral("qlinstance"), folder);
        // Slots 0 and 1 are both taken and the maximum stays 2, so asking for 5 does not help. A
        // group that was refused has the index -1.
        EXPECT_FALSE(third.Join(5));
        EXPECT_EQ(third.Index(), -1);
    }
    // The slot of an instance that ended is free again.
    pf::TInstanceGroup again(QStringLiteral("qlinstance"), folder);
    // The second group gave its slot back at the end of the block while the first still holds slot
    // 0, so the free slot is number 1.
    ASSERT_TRUE(again.Join(2));
    EXPECT_EQ(again.Index(), 1);
}

TEST_F(IntroFormTest, InstanceGroupFreesTheSlotOfAProcessThatDied)
{
    // A process that takes slot 0 and ends without giving it back, as a crash would.
    const QString folder = runtime.path() + "/group";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is never deleted, so no destructor gives the slot back. _exit also skips the
        // exit handlers and static destructors copied from the test process. The exit code is 0
        // only if the join succeeded with slot 0.
        auto* group = new pf::TInstanceGroup(QStringLiteral("qlinstance"), folder);
        _exit(group->Join(3) && group->Index() == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The file left behind is the point of the test: a new group must get slot 0 although the lock
    // file is still there, so the file's existence alone must not count as taken.
    ASSERT_TRUE(QFile::exists(folder + "/slot0.lock")) << "the lock file stays behind";
    pf::TInstanceGroup group(QStringLiteral("qlinstance"), folder);
    ASSERT_TRUE(group.Join(3));
    EXPECT_EQ(group.Index(), 0);
}

TEST_F(IntroFormTest, SecondInstanceGetsNumberOneAndBeyondTheLimitTheProgramEnds)
{
    // With a limit of 2 the first form gets number 0 and the second number 1. The third finds no
    // number left, shows the message and starts the shutdown, all from its constructor and without
    // FormCreate.
    WriteConfig("[Application]\r\nmaxInstances=2\r\n");
    DialogRecorder dialogs;
    TIntroForm first;
    EXPECT_EQ(LogOn.InstanceNumber, "0");
    TIntroForm second;
    EXPECT_EQ(LogOn.InstanceNumber, "1");
    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_FALSE(AppSwitches.HideUnderscores);
    EXPECT_FALSE(LogState.ShuttingDown);
    TIntroForm third;
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(),
              "Max number of instances (2) exceeded.\rWill switch to first instance, and close this one.");
    EXPECT_TRUE(LogState.ShuttingDown);
}

// ---- Creation -----------------------------------------------------------------------------------------

TEST_F(IntroFormTest, SystemModeTable)
{
    struct Case
    {
        const char* text;
        int mode;
        std::string cancel;
    };
    // The text must match exactly: LIVE gives a cancel sequence of one NUL character, while live
    // gives mode 0 and an empty sequence. The NUL is built with a count because a string made from
    // the literal "\0" would be empty.
    const Case cases[] = {
        {"LIVE", 0, std::string(1, '\0')}, {"Yarvel", 1, "\x7F"}, {"Dolwin", 2, "\x1B\x1B"}, {"live", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without the two resets a row could pass on the values of the row before. SystemMode lies
        // in another record than the log-on settings, so it is cleared separately.
        ResetLogOnSettingsForTests();
        Families.SystemMode = 0;
        WriteConfig(std::string("[Keys]\r\nSystemMode=") + c.text + "\r\n");
        TIntroForm form;
        form.FormCreate();
        EXPECT_EQ(LogOn.SystemModeText, c.text);
        EXPECT_EQ(Families.SystemMode, c.mode);
        EXPECT_EQ(LogOn.CancelKeySequence, c.cancel);
        if (c.mode == 2) {
            EXPECT_EQ(form.size(), QSize(478, 276));
        }
    }
}

TEST_F(IntroFormTest, CreationReadsItsSwitches)
{
    WriteConfig("[Keys]\r\nLoggingEnabled=False\r\nAdmin=" + GetLocalComputerName() +
                "\r\n[Menus]\r\nUseIE=True\r\n[Application]\r\nLargeScreen=True\r\n"
                "[Grids]\r\nUseGridButton=True\r\n[Dates]\r\nFourDigitYears=yes\r\n"
                "[Connection]\r\nHalbek=True\r\n[Colors]\r\nEditFieldNormal=255\r\n");
    TIntroForm form;
    form.FormCreate();
    EXPECT_FALSE(LogState.LoggingEnabled);
    EXPECT_TRUE(MainWindowSettings.AdminMode) << "Admin may name this computer";
    EXPECT_TRUE(MenuPages.UseIEforMenus);
    EXPECT_TRUE(LogOn.LargeScreen);
    EXPECT_TRUE(LogOn.UseGridButton);
    EXPECT_FALSE(LogOn.FourDigitYears) << "only the exact text True counts";
    EXPECT_TRUE(Families.HalbekSwitch);
    // EditFieldHilite is not in the configuration above, so this is its default; EditFieldNormal
    // is there and is read as the decimal number 255.
    EXPECT_EQ(LogOn.EditFieldHilite, 0x0095FFFFu);
    EXPECT_EQ(LogOn.EditFieldNormal, 255u);
    // The entry at index n holds n spaces, so the index is the length of the text. It is checked
    // at 1 and at 132.
    EXPECT_EQ(LogOn.BlankStrings[1], " ");
    EXPECT_EQ(LogOn.BlankStrings[132], std::string(132, ' '));
}

// ---- Show and log-on ----------------------------------------------------------------------------------

TEST_F(IntroFormTest, ConnectionTypeMustBeExactlyOneOfTheFour)
{
    // The empty entry stands for a configuration without any ConnectionType. SSH and Network fail
    // only because of their capitals, as the lower-case ssh and network are accepted by other
    // tests.
    for (const char* type : {"", "SSH", "telnet", "Network"}) {
        SCOPED_TRACE(type);
        std::string config = "[Keys]\r\nLoggingEnabled=True\r\n";
        if (*type) config += std::string("[Connection]\r\nConnectionType=") + type + "\r\n";
        WriteConfig(config);
        DialogRecorder dialogs;
        // No answer is queued here; the answerer still takes the configuration dialog that follows
        // the message, and counts it.
        FormAnswerer forms;
        TIntroForm form;
        form.FormCreate();
        form.LogOnBtnClick();
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(dialogs.Last().text.toStdString(), "Invalid Connection Type.\rCorrect Configuration.");
        EXPECT_EQ(forms.Count(), 1) << "the configuration dialog opens";
        EXPECT_FALSE(SessionState.SessionConnected);
    }
}

TEST_F(IntroFormTest, SecondLogOnWhileConnectedOnlyLogs)
{
    WriteConfig("[Connection]\r\nConnectionType=network\r\n");
    TIntroForm form;
    form.FormCreate();
    SessionState.SessionConnected = true;
    DialogRecorder dialogs;
    form.LogOnBtnClick();
    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_TRUE(LogHas("Error:DuplicateLogonClick"));
    // The configuration names network, so an empty ConnectionType shows that the log-on returned
    // before it read the setting.
    EXPECT_TRUE(LogOn.ConnectionType.empty()) << "nothing after the check runs";
}

TEST_F(IntroFormTest, LogOnReadsTheFoldersAndInputRules)
{
    WriteConfig("[Connection]\r\nConnectionType=comport\r\nAutoSyncCDEwithApp=True\r\n"
                "[Application]\r\nenterAsTab=True\r\nCRForcesKeyField=True\r\nCaseSensitiveFieldIDs=True\r\n"
                "caseSensitiveQLvariables=True\r\n[Folders]\r\nHTMLmenuFolder=menus\r\n");
    TIntroForm form;
    form.FormCreate();
    form.LogOnBtnClick();  // no main window: the hand-over has nobody to go to
    EXPECT_TRUE(SessionPorts.UseComPortConnection);
    EXPECT_FALSE(SessionPorts.UsePhoneConnection);
    EXPECT_FALSE(LogOn.UseWinsockConnection);
    EXPECT_TRUE(LogOn.EnterAsTab);
    EXPECT_TRUE(LogOn.CRForcesKeyField);
    EXPECT_TRUE(LogOn.CaseSensitiveFieldIDs);
    EXPECT_TRUE(Variables.CaseSensitiveQLvariables);
    EXPECT_TRUE(LogOn.AutoSyncCDEwithApp);
    EXPECT_EQ(LogOn.HTMLmenuFolder, "menus");
    // Only HTMLmenuFolder is configured, and it is taken as written. The other three fall back to
    // folders below the program's own, each ending in a backslash, so that a file name can be
    // added directly.
    EXPECT_EQ(Folders.FormFolder, pf::AppDir() + "\\custom\\");
    EXPECT_EQ(Folders.HTMLFolder, pf::AppDir() + "\\html\\");
    EXPECT_EQ(Folders.ButtonGraphicFolder, pf::AppDir() + "\\buttongraphic\\");
    EXPECT_TRUE(MainWindowInit.NoInitThread) << "[Initialization] NoThread absent";
}

TEST_F(IntroFormTest, ProceedToLogonRunsTheLogOnAfterTheShow)
{
    // No ConnectionType is given, so the log-on stops at its first message. That message is the
    // sign that the log-on ran without a click on the button.
    WriteConfig("[Application]\r\nProceedToLogon=True\r\n");
    DialogRecorder dialogs;
    FormAnswerer forms;
    TIntroForm form;
    form.FormCreate();
    form.show();
    // The show handler runs once the show is through, and the log-on once the show handler is.
    EXPECT_TRUE(WaitUntil([&] { return dialogs.Count() > 0; }));
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Invalid Connection Type.\rCorrect Configuration.");
    EXPECT_TRUE(LogHas("Post-wm_ProceedToLogon"));
    EXPECT_TRUE(LogHas("IntroForm.ProceedToLogon"));
    EXPECT_EQ(Startup.SessionId, "Selvane." + Startup.LocalIPAddress);
}

TEST_F(IntroFormTest, LogOnConnectsToTheDemoHostAndItsScreensReachTheModel)
{
    const QString exe = QStringLiteral(SELVANE_DEMOHOST_PATH);
    if (!QFileInfo(exe).isExecutable()) GTEST_SKIP() << "the demo host is not built";
    QString out;
    // The port comes back as text and is empty if the host did not start; the host's output then
    // goes into the failure message.
    const std::string hostPort = StartDemoHost(host, exe, {"--rows", "25"}, out);
    ASSERT_FALSE(hostPort.empty()) << out.toStdString();
    // Two automatic responses are enabled, so that the log-on at the host gets through without
    // anybody typing.
    WriteConfig("[Connection]\r\nConnectionType=network\r\n[Keys]\r\nEmuType=VT100\r\n"
                "AutoResponse1enabled=True\r\nAutoResponse1=76,111,103,105,110,58\r\n"
                "AutoResponse2enabled=True\r\nAutoResponse2=80,97,115,115,119,111,114,100,58\r\n"
                "AutoResponseString1=demo<CR>\r\nAutoResponseString2=demo<CR>\r\n"
                "[IP Addresses]\r\nServerAddress=127.0.0.1\r\nServerPort=" +
                hostPort + "\r\n");
    TIntroForm intro;
    intro.FormCreate();
    TGUIform gui;
    // The log-on hands over to the main window through this pointer, so it must be set before the
    // click.
    Forms.GUIform = &gui;
    gui.FormCreate();
    intro.LogOnBtnClick();
    EXPECT_TRUE(WaitUntil([] { return ModelText().find("Customers") != std::string::npos; }, 20000))
        << ModelText();
    EXPECT_TRUE(SessionState.SessionConnected);
    // gui is a local object; without this the global pointer would go on pointing at it after the
    // test.
    Forms.GUIform = nullptr;
}

TEST_F(IntroFormTest, ConfigureAsksForTheAccessPasswordFirstWhenTheSettingsSaySo)
{
    WriteConfig("[Security]\r\nSupportPasswordHash=" + pf::MakePasswordHash("abc", 1000) + "\r\n");
    FakeClock clock(100000);
    TIntroForm intro;
    intro.FormCreate();
    TGUIform gui;
    Forms.GUIform = &gui;
    // Makes an answer that types the password and presses Ok. The cast is unchecked, so it may be
    // queued only where the next dialog is the password prompt.
    auto typePassword = [](const char* text) {
        return [text](QDialog& prompt) {
            auto* form = static_cast<TLowLevelPWDform*>(&prompt);
            form->PWDedit->setText(QString::fromLatin1(text));
            form->Ok->click();
        };
    };
    {
        // Without PasswordConfig the dialog opens at once.
        FormAnswerer forms;
        intro.ConfigureBtnClick();
        ASSERT_EQ(forms.Count(), 1);
        EXPECT_EQ(Forms.ConfigureForm, nullptr) << "freed after use";
    }
    // The stored hash alone did not bring up the prompt above; it takes this switch as well.
    AppSwitches.PasswordConfig = true;
    {
        FormAnswerer forms;
        forms.Queue(typePassword("wrong"));
        intro.ConfigureBtnClick();
        EXPECT_EQ(forms.Count(), 1) << "a wrong password opens nothing";
    }
    clock.Advance(2000);  // past the pause after the failure
    {
        FormAnswerer forms;
        // The stored hash was made from abc and ABC is accepted, so upper and lower case make no
        // difference in this password.
        forms.Queue(typePassword("ABC"));
        intro.ConfigureBtnClick();
        EXPECT_EQ(forms.Count(), 2) << "the prompt, then the dialog";
    }
    {
        // Accepted once, it stays accepted for the run.
        FormAnswerer forms;
        // Nothing is queued and just one dialog is counted: the configuration dialog itself,
        // without a prompt before it.
        intro.ConfigureBtnClick();
        EXPECT_EQ(forms.Count(), 1);
    }
    Forms.GUIform = nullptr;
}

// ---- Shutdown -----------------------------------------------------------------------------------------

TEST_F(IntroFormTest, ShutdownWaitsForTheInitialisationAtMostThirtySeconds)
{
    // The clock is declared before the form, so it is in place when the form is built and, as
    // locals are destroyed in reverse order, still there when the form goes.
    FakeClock clock;
    TIntroForm form;
    // A started initialisation that is not yet done is the state the close has to wait for.
    MainWindowInit.InitStartedFlag = true;
    IdleMachine.InitThreadDone = false;
    form.FormClose();
    EXPECT_TRUE(SessionState.ExitRequested);
    EXPECT_TRUE(LogState.ShuttingDown);
    // After 29 seconds the close still waits; the next second makes 30 and ends the wait, although
    // the initialisation never finished.
    clock.Advance(29000);
    EXPECT_FALSE(form.ShutdownDone());
    clock.Advance(1000);
    EXPECT_TRUE(form.ShutdownDone());
    // The idle state is global and is not among the resets that SetUp names, so it is put back
    // here.
    IdleMachine.InitThreadDone = true;
}

TEST_F(IntroFormTest, ShutdownEndsAsSoonAsTheInitialisationIsDone)
{
    FakeClock clock;
    TIntroForm form;
    MainWindowInit.InitStartedFlag = true;
    IdleMachine.InitThreadDone = false;
    form.FormClose();
    clock.Advance(3000);
    EXPECT_FALSE(form.ShutdownDone());
    // The end is set between two steps of the clock and noticed in the following second, so the
    // close is done after 4 seconds instead of 30.
    IdleMachine.InitThreadDone = true;
    clock.Advance(1000);
    EXPECT_TRUE(form.ShutdownDone());
}

TEST_F(IntroFormTest, TheDisconnectDelayCountsTheSecondsSpentOnTheEmail)
{
    WriteConfig("[Application]\r\ndisconnectDelaySecs=5\r\n");
    FakeClock clock;
    TIntroForm form;
    form.show();
    EmailSendInProgress = true;
    form.FormClose();
    // Three seconds pass with the e-mail, the fourth notices its end and the fifth completes the
    // delay of 5. If the delay began only after the e-mail, the close would take about 9 seconds.
    clock.Advance(3000);
    EXPECT_FALSE(form.isVisible()) << "the form hides while the e-mail goes";
    EmailSendInProgress = false;
    clock.Advance(1000);  // the e-mail's end is seen
    EXPECT_FALSE(form.ShutdownDone());
    clock.Advance(1000);  // fifth second
    EXPECT_TRUE(form.ShutdownDone());
}

TEST_F(IntroFormTest, AnEmailThatKeepsRunningHoldsTheCloseTenMinutesAtMost)
{
    FakeClock clock;
    TIntroForm form;
    EmailSendInProgress = true;
    form.FormClose();
    // 599 seconds are still within the limit and the next one makes 600, ten minutes. The e-mail
    // flag stays true throughout, so only the limit can end the wait.
    clock.Advance(599000);
    EXPECT_FALSE(form.ShutdownDone());
    clock.Advance(1000);
    EXPECT_TRUE(form.ShutdownDone());
}

TEST_F(IntroFormTest, CorvaneShowsWhyTheSessionCouldNotStart)
{
    Families.CorvaneSwitch = true;
    Screen.ScreenRows = 24;
    // The screen is blanked first, so the two rows put in below are the only text the message can
    // be made from.
    Screen.CurrScreenChars.Fill(' ');
    auto put = [](int row, const std::string& text) {
        std::memcpy(Screen.CurrScreenChars.Row(row), text.data(), text.size());
    };
    put(5, "Session start-up failed:");
    // The blanks at the end must be gone from the message, which joins the two rows with a
    // carriage return.
    put(6, "No licence for this terminal   ");
    DialogRecorder dialogs;
    TIntroForm form;
    form.FormClose();
    // No clock is moved here: with nothing to wait for, the close is finished when FormClose
    // returns.
    ASSERT_TRUE(form.ShutdownDone());
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Session start-up failed:\rNo licence for this terminal");
}

// ---- The web update -----------------------------------------------------------------------------------

TEST_F(IntroFormTest, UpdateCheckWithoutAVerifiedSourceReportsNoNewVersion)
{
    // A host and a password do not make a verified source, so the check has to end with its two
    // messages, and the password must not turn up in the log.
    WriteAppFile("Update.ini",
                 "[Update]\r\nShowStatus=True\r\nHost=ftp.example.invalid\r\nPassword=secret\r\n");
    DialogRecorder dialogs;
    TIntroForm form;
    form.FormCreate();
    ASSERT_EQ(dialogs.Count(), 2);
    EXPECT_EQ(dialogs.Requests()[0].text.toStdString(), "No verified update source is configured.");
    EXPECT_EQ(dialogs.Requests()[1].text.toStdString(), "No new version available");
    for (const std::string& line : TextLogLines())
        EXPECT_EQ(line.find("secret"), std::string::npos);
}

TEST_F(IntroFormTest, NoUpdateIniNoCheck)
{
    DialogRecorder dialogs;
    TIntroForm form;
    // No Update.ini was written, and without that file FormCreate neither checks nor shows a
    // message.
    form.FormCreate();
    EXPECT_EQ(dialogs.Count(), 0);
}

}  // namespace
