/*
 * Drives the shared dialogs as a user would: the exit warning, the access-password prompt, the
 * host log-on prompt and the about window. A modal show blocks until the dialog closes, so a test
 * first queues an answer with FormAnswerer, and that answer types, clicks or looks around while
 * the dialog is up. The results are then read from shared records such as SessionState,
 * AccessPassword and the main window's fields. What goes to the host is read from a fake network
 * port. The fixture resets the forms, ports and records around a test, since they would otherwise
 * carry over.
 */
#include "support/fake_port.h"
#include "support/form_answerer.h"
#include "support/shell_fixture.h"

#include "navigation/browse_form.h"
#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/text/password_hash.h"
#include "services/access_password.h"
#include "services/controls/gradient_panel.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/records/families.h"
#include "services/records/logon_settings.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "services/shared_dialogs.h"
#include "session/ports.h"
#include "session/trigger_settings.h"
#include "shell/connection_events.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

class SharedDialogsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        pf::Application().Reset();
        ResetLogOnSettingsForTests();
        ResetAccessPasswordForTests();
        ResetSessionPortsForTests();
        ResetConnectionEventsForTests();
        // Cleared by hand as well, so that the log-on prompt is created anew on demand.
        IDPasswordForm = nullptr;
    }
    void TearDown() override
    {
        // The forms go first, before the ports and records they work with are reset.
        pf::Application().Reset();
        IDPasswordForm = nullptr;
        ResetSessionPortsForTests();
        ResetConnectionEventsForTests();
        ResetAccessPasswordForTests();
        ResetLogOnSettingsForTests();
        ShellFixture::TearDown();
    }

    // The main window, registered as the program's and shown, so the prompts find it.
    TGUIform& MainWindow()
    {
        auto* main = new TGUIform();
        pf::Application().RegisterForm(main);
        main->show();
        return *main;
    }
    // The network port as a double that records what the program sends.
    FakeTcpPort& NetworkPort()
    {
        // The reference is taken before the move, because the pointer is empty afterwards.
        // SessionPorts then owns the port, and the reference is good only as long as it keeps it.
        auto fake = std::make_unique<FakeTcpPort>();
        FakeTcpPort& port = *fake;
        SessionPorts.ApdWinsockPort1 = std::move(fake);
        // Called with the fake already in place; the tests go on reading that same object as the
        // program's network port.
        CreateSessionPorts();
        port.Open();
        return port;
    }
    // A key map whose F4 sends ESC O S.
    void KeyMapWithF4()
    {
        // The ini has to be written and opened before the lists are loaded from it. <ESC>OS is
        // what later arrives at the port as "\x1bOS".
        WriteAppFile("keys.ini", "[ANSI]\r\nF4=115,14,<ESC>OS\r\n");
        OpenKeyMapIni(AppPath("keys.ini"));
        LoadKeyMapLists();
    }
};

// Types into the form's edit of that name.
std::function<void(QDialog&)> TypeAndClick(const char* edit, const QString& text, const char* button)
{
    // Captured by value, because the answer runs later, inside the modal show, when the caller's
    // temporary text is gone. The two names are kept as pointers and so must be literals or live
    // as long.
    return [=](QDialog& form) {
        QTest::keyClicks(form.findChild<QLineEdit*>(QString::fromLatin1(edit)), text);
        if (!ClickButton(form, QString::fromLatin1(button))) ADD_FAILURE() << button;
    };
}

// ---- The exit warning ----

TEST_F(SharedDialogsTest, TheExitWarningSpeaksForTheSystemMode)
{
    // The mode is compared exactly: "live" in small letters gets the general wording, not the one
    // for LIVE. Yarvel shares its return caption with LIVE but has a warning of its own, with
    // double quotes.
    const struct
    {
        const char* mode;
        const char* warning;
        const char* returnCaption;
    } cases[] = {
        {"LIVE", "Warning - Be Sure to Disconnect from Server before Exiting.", "Return to Program"},
        {"Yarvel",
         "Warning - To properly exit system, return to the Program Menu and select \"Exit system\".",
         "Return to Program"},
        {"Dolwin", "Warning - To properly exit system, return to the Program Menu and select 'Exit system'.",
         "Return to Quillon"},
        {"live", "Warning - To properly exit system, return to the Program Menu and select 'Exit system'.",
         "Return to Quillon"},
    };
    for (const auto& c : cases) {
        // Set before the form is built, since the texts are read from it without a show.
        LogOn.SystemModeText = c.mode;
        TExitWarningForm form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Exit Warning"));
        EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QString::fromLatin1(c.warning))
            << c.mode;
        EXPECT_TRUE(form.Label1->wordWrap());
        EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("ReturnBtn"))->text(),
                  QString::fromLatin1(c.returnCaption))
            << c.mode;
        EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("EmergencyExitBtn"))->text(),
                  QStringLiteral("Exit Now"));
    }
}

TEST_F(SharedDialogsTest, TheExitWarningsButtonsSetTheSessionFlags)
{
    const struct
    {
        const char* button;  // "" closes the window by its frame
        bool emergencyExit;
        bool skipExitWarning;
    } cases[] = {
        {"ReturnBtn", false, false},
        {"EmergencyExitBtn", true, true},
        {"", false, false},
    };
    for (const auto& c : cases) {
        // A fresh record per case: the emergency exit sets SkipExitWarning, and the frame case
        // after it expects false.
        SessionState = TSessionState{};
        SessionState.EmergencyExit = true;  // the show clears it
        LogOn.SystemModeText = "LIVE";
        TExitWarningForm form;
        FormAnswerer answers;
        bool clearedOnShow = false;
        answers.Queue([&](QDialog& f) {
            // Runs inside the show, so it sees the flag after the form has cleared it and before a
            // button can set it again.
            clearedOnShow = !SessionState.EmergencyExit;
            if (*c.button) ClickButton(f, QString::fromLatin1(c.button));
        });
        // The three ways out give the same modal result, so the session flags are what tells an
        // exit from a return.
        EXPECT_EQ(pf::ShowModalForm(form), pf::mrCancel) << c.button;
        EXPECT_TRUE(clearedOnShow);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(SessionState.EmergencyExit, c.emergencyExit) << c.button;
        EXPECT_EQ(SessionState.SkipExitWarning, c.skipExitWarning) << c.button;
        EXPECT_EQ(answers.Captions(), std::vector<QString>{QStringLiteral("Exit Warning")});
    }
}

// ---- The access-password prompt ----

TEST_F(SharedDialogsTest, TheAccessPromptStoresTheEntryInLowerCaseAndKeepsNoText)
{
    TLowLevelPWDform form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Enter Password"));
    EXPECT_EQ(form.PWDedit->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form.PWDedit->text().isEmpty());
    FormAnswerer answers;
    // Mixed case and a hyphen: the letters are lowered to abc-defg and the hyphen is kept.
    answers.Queue(TypeAndClick("PWDedit", QStringLiteral("AbC-DeFg"), "Ok"));
    EXPECT_EQ(pf::ShowModalForm(form), pf::mrOk);
    EXPECT_TRUE(AccessPassword.EntryPending);
    EXPECT_EQ(AccessPassword.AccessPasswordEntry, "abc-defg");
    EXPECT_TRUE(form.PWDedit->text().isEmpty()) << "an accepted entry does not stay in the prompt";

    // Takes away the entry accepted above, so that EntryPending after the Cancel speaks for the
    // second show.
    ResetAccessPasswordForTests();
    answers.Queue(TypeAndClick("PWDedit", QStringLiteral("typed"), "CancelBtn"));
    EXPECT_EQ(pf::ShowModalForm(form), pf::mrCancel);
    EXPECT_FALSE(AccessPassword.EntryPending) << "the prompt hands over nothing on Cancel";
    EXPECT_TRUE(form.PWDedit->text().isEmpty());

    // Enter presses Ok.
    answers.Queue([](QDialog& f) {
        QTest::keyClicks(f.findChild<QLineEdit*>(QStringLiteral("PWDedit")), QStringLiteral("XY"));
        pf::PressEnterOn(f);
    });
    EXPECT_EQ(pf::ShowModalForm(form), pf::mrOk);
    EXPECT_EQ(AccessPassword.AccessPasswordEntry, "xy");
}

TEST_F(SharedDialogsTest, APasswordTypedInCapitalsOpensTheSupportViews)
{
    // The hash is made from small letters while the user types capitals. The two match because the
    // prompt lowers the entry before it is compared.
    WriteConfig("[Security]\r\nSupportPasswordHash=" + pf::MakePasswordHash("qrs", 10) + "\r\n");
    TGUIform& main = MainWindow();
    FormAnswerer answers;
    answers.Queue(TypeAndClick("PWDedit", QStringLiteral("QRS"), "Ok"));
    main.LowLevelPWDformShowModal();
    EXPECT_TRUE(AccessPasswordAccepted(TAccessLevel::Support));
    EXPECT_EQ(answers.Captions(), std::vector<QString>{QStringLiteral("Enter Password")});
}

TEST_F(SharedDialogsTest, TheAccessPromptIsShownOnceAndBroughtToTheFrontWhenShowing)
{
    TGUIform& main = MainWindow();
    FormAnswerer answers;
    bool visibleInside = false;
    // The second request comes from inside the first show, where another modal show would nest.
    // The count of one proves that it did not.
    answers.Queue([&](QDialog& f) {
        main.LowLevelPWDformShowModal();  // a second request while it shows
        visibleInside = f.isVisible();
        ClickButton(f, QStringLiteral("CancelBtn"));
    });
    main.LowLevelPWDformShowModal();
    EXPECT_EQ(answers.Count(), 1) << "no second modal show";
    EXPECT_TRUE(visibleInside);
    // The prompt is kept for the next request.
    TLowLevelPWDform* prompt = pf::Application().FindForm<TLowLevelPWDform>();
    // Cancel hides the prompt without destroying it, so the next request must find this same
    // object.
    ASSERT_NE(prompt, nullptr);
    // No answer is queued for this show, but it is still counted, which brings the count to two.
    main.LowLevelPWDformShowModal();
    EXPECT_EQ(pf::Application().FindForm<TLowLevelPWDform>(), prompt);
    EXPECT_EQ(answers.Count(), 2);
}

TEST_F(SharedDialogsTest, CloseLowLevelPWDformClosesAVisiblePromptOnly)
{
    CloseLowLevelPWDform();  // none exists: nothing happens
    // Creates the prompt without showing it, for the case of a form that exists but is hidden.
    TLowLevelPWDform* prompt = FindOrCreateForm<TLowLevelPWDform>();
    CloseLowLevelPWDform();  // hidden: nothing happens
    EXPECT_FALSE(prompt->isVisible());
    FormAnswerer answers;
    bool closed = false;
    answers.Queue([&](QDialog& f) {
        QTest::keyClicks(f.findChild<QLineEdit*>(QStringLiteral("PWDedit")), QStringLiteral("abc"));
        CloseLowLevelPWDform();
        closed = !f.isVisible();
    });
    // Closing the prompt from outside ends the modal show as a Cancel, so the typed abc is not
    // handed over.
    EXPECT_EQ(pf::ShowModalForm(*prompt), pf::mrCancel);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(AccessPassword.EntryPending);
}

// ---- The host log-on prompt ----

TEST_F(SharedDialogsTest, TheLogOnPromptIsCreatedOnceOnDemand)
{
    EXPECT_TRUE(IDPasswordForm.isNull());
    // Written before the prompt is created, as the colours are checked without a show. With red in
    // the lowest byte, 255 is pure red, and 16711680, or 0xFF0000, is pure blue. The centre
    // becomes the end colour and the edges the start colour.
    WriteConfig("[Colors]\r\nPanelCenter=255\r\nPanelEdges=16711680\r\n");
    TIDPasswordForm* form = FindOrCreateIDPasswordForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(IDPasswordForm.data(), form);
    EXPECT_EQ(FindOrCreateIDPasswordForm(), form);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("  "));
    EXPECT_EQ(form->findChild<TISGGradient*>(QStringLiteral("ISGGradient1")), form->Gradient);
    EXPECT_EQ(form->Gradient->GradientType(), gtVertical);
    EXPECT_EQ(form->Gradient->EndColor(), QColor(255, 0, 0)) << "colours are 0x00BBGGRR";
    EXPECT_EQ(form->Gradient->StartColor(), QColor(0, 0, 255));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Password:"));
    // The form is not on screen, so isVisible would be false for any child. isVisibleTo tells
    // whether the label would appear together with the form.
    EXPECT_FALSE(form->ExtendedPasswordLabel->isVisibleTo(form));
    EXPECT_TRUE(form->OKBtn->isDefault());
    // Gone with the application's forms, the variable reads null again.
    pf::Application().Reset();
    EXPECT_TRUE(IDPasswordForm.isNull());
}

TEST_F(SharedDialogsTest, TheLogOnPromptHandsUserIdAndPasswordToTheMainWindow)
{
    TGUIform& main = MainWindow();
    TIDPasswordForm& form = *FindOrCreateIDPasswordForm();
    FormAnswerer answers;
    // Starts with a mode that neither prompt is expected to use, so a show that was never answered
    // fails the check.
    QLineEdit::EchoMode echo = QLineEdit::NoEcho;
    auto answer = [&](const QString& text) {
        // The text is copied because the parameter is gone when the answer runs. The echo mode
        // goes by reference, to a variable that outlives both shows.
        return [&echo, text](QDialog& f) {
            auto* input = f.findChild<QLineEdit*>(QStringLiteral("UserInput"));
            echo = input->echoMode();
            EXPECT_TRUE(input->text().isEmpty()) << "the show empties the input";
            QTest::keyClicks(input, text);
            ClickButton(f, QStringLiteral("OKBtn"));
        };
    };
    form.UserInput->setText(QStringLiteral("left over"));
    // The label's text decides what is being asked. "User ID:" echoes the typing and fills
    // HostUserID, while "Password:" hides it and fills HostPassword.
    form.Label1->setText(QStringLiteral("User ID:"));
    answers.Queue(answer(QStringLiteral("JSmith")));
    EXPECT_EQ(pf::ShowModalForm(form), pf::mrOk);
    EXPECT_EQ(echo, QLineEdit::Normal);
    EXPECT_EQ(main.HostUserID, "JSmith");
    EXPECT_TRUE(main.HostUserIDReady);
    EXPECT_FALSE(main.HostPasswordReady);
    EXPECT_TRUE(SessionState.IDPasswordAccepted);

    // The first show set the flag, so it is cleared to make the second one set it again.
    SessionState.IDPasswordAccepted = false;
    form.Label1->setText(QStringLiteral("Password:"));
    answers.Queue(answer(QStringLiteral("Pw-1")));
    EXPECT_EQ(pf::ShowModalForm(form), pf::mrOk);
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(main.HostPassword, "Pw-1");
    EXPECT_TRUE(main.HostPasswordReady);
    EXPECT_TRUE(SessionState.IDPasswordAccepted);
    EXPECT_TRUE(form.UserInput->text().isEmpty()) << "the password does not stay in the prompt";
}

TEST_F(SharedDialogsTest, TheCorvaneCustomerGetsCapitalUserIdsInLowerCase)
{
    // An ID is lowered only if it consists of nothing but A to Z. JSMITH becomes jsmith, but one
    // small letter, digit, hyphen or blank leaves the whole ID as typed. Without the switch even
    // JSMITH stays.
    const struct
    {
        bool corvane;
        const char* input;
        const char* handed;
    } cases[] = {
        {true, "JSMITH", "jsmith"},       {true, "JSmith", "JSmith"},   {true, "JSMITH1", "JSMITH1"},
        {true, "J-SMITH", "J-SMITH"},     {true, "J SMITH", "J SMITH"}, {true, "", ""},
        {true, "\xC9T\xC9", "\xC9T\xC9"},  // capitals outside A to Z are no part of the set
        {false, "JSMITH", "JSMITH"},
    };
    for (const auto& c : cases) {
        Families.CorvaneSwitch = c.corvane;
        EXPECT_EQ(HostUserIDFromInput(c.input), c.handed) << c.input;
    }
    // Through the form.
    Families.CorvaneSwitch = true;
    TGUIform& main = MainWindow();
    TIDPasswordForm& form = *FindOrCreateIDPasswordForm();
    form.Label1->setText(QStringLiteral("User ID:"));
    FormAnswerer answers;
    answers.Queue(TypeAndClick("UserInput", QStringLiteral("ABC"), "OKBtn"));
    pf::ShowModalForm(form);
    EXPECT_EQ(main.HostUserID, "abc");
}

TEST_F(SharedDialogsTest, LeavingTheLogOnPromptActsPerFamily)
{
    const std::string F4 = "\x1bOS";
    // Lists what a way of leaving sends to the host and whether it drops the connection. The order
    // of the checks shows in the mixed rows: Quesk wins over Wynd, and Kelmar disconnects on a
    // plain close before the F4 of type 3 is reached. With Exit, Kelmar of type 3 does both. Wynd
    // sends its return for the Exit button but not for a plain close.
    const struct
    {
        const char* name;
        std::function<void()> family;
        const char* leave;  // "ExitBtn", "OKBtn" or "" (the window's close button)
        std::string sent;
        bool disconnected;
    } cases[] = {
        {"Progress type closed", [] { Families.AppTypeCode = 3; }, "", F4, false},
        {"Progress type OK", [] { Families.AppTypeCode = 3; }, "OKBtn", "", false},
        // Exit sends the host one F4, not one from the button and another from the close.
        {"Progress type Exit", [] { Families.AppTypeCode = 3; }, "ExitBtn", F4, false},
        {"Kelmar Progress type Exit",
         [] {
             Families.KelmarSwitch = true;
             Families.AppTypeCode = 3;
         },
         "ExitBtn", F4, true},
        {"Quesk Exit", [] { Families.QueskSwitch = true; }, "ExitBtn", "", true},
        {"Wynd Exit", [] { Families.WyndSwitch = true; }, "ExitBtn", "\r", false},
        {"Wynd closed", [] { Families.WyndSwitch = true; }, "", "", false},
        {"Quesk before Wynd", [] { Families.QueskSwitch = Families.WyndSwitch = true; }, "ExitBtn", "", true},
        {"Kelmar closed", [] { Families.KelmarSwitch = true; }, "", "", true},
        {"Kelmar stops before the F4",
         [] {
             Families.KelmarSwitch = true;
             Families.AppTypeCode = 3;
         },
         "", "", true},
        {"other family Exit", [] {}, "ExitBtn", "", false},
    };
    for (const auto& c : cases) {
        // The cases share one test, so the fixture's resets do not run between them. Families,
        // ports and forms are cleared here, or a switch or sent text would leak into the next row.
        ResetFamiliesForTests();
        ResetSessionPortsForTests();
        pf::Application().Reset();
        IDPasswordForm = nullptr;
        // Loaded before the prompt is left, so that F4 has a sequence to send.
        KeyMapWithF4();
        // Must follow the family reset, which would wipe the switches again.
        c.family();
        MainWindow();
        FakeTcpPort& port = NetworkPort();
        TIDPasswordForm& form = *FindOrCreateIDPasswordForm();
        // Puts the prompt in its expired-password state, with the message shown and the usual
        // label hidden. Leaving has to undo both, whichever way is taken, because the form is kept
        // and shown again.
        form.ExtendedPasswordLabel->setText(QStringLiteral("Your password has expired"));
        form.ExtendedPasswordLabel->setVisible(true);
        form.Label1->setVisible(false);
        FormAnswerer answers;
        answers.Queue([&](QDialog& f) {
            // An empty name clicks nothing, which leaves the close without a button.
            if (*c.leave) ClickButton(f, QString::fromLatin1(c.leave));
        });
        pf::ShowModalForm(form);
        // Sent is compared as a whole, so a doubled F4 or a stray return would fail as well.
        EXPECT_EQ(port.Sent, c.sent) << c.name;
        EXPECT_EQ(!port.IsOpen(), c.disconnected) << c.name;
        EXPECT_FALSE(form.ExtendedPasswordLabel->isVisibleTo(&form)) << c.name;
        EXPECT_TRUE(form.Label1->isVisibleTo(&form)) << c.name;
        EXPECT_FALSE(SessionState.EmergencyExit) << c.name;
    }
}

TEST_F(SharedDialogsTest, AbandoningTheHalbekLogOnEndsTheProgramWithoutTheExitWarning)
{
    Families.HalbekSwitch = true;
    // Switched on so that the test can see it go off; the program is ending and must not connect
    // again.
    TrigSettings.AutoReconnect = true;
    TGUIform& main = MainWindow();
    TIDPasswordForm& form = *FindOrCreateIDPasswordForm();
    FormAnswerer answers;
    answers.QueueClick(QStringLiteral("ExitBtn"));
    EXPECT_EQ(pf::ShowModalForm(form), pf::mrCancel);
    EXPECT_TRUE(SessionState.SkipExitWarning);
    EXPECT_TRUE(SessionState.EmergencyExit);
    EXPECT_FALSE(TrigSettings.AutoReconnect);
    EXPECT_FALSE(main.isVisible()) << "the main window closed";
    // The prompt's title is two blanks. An exit warning would have added its own caption to the
    // list.
    EXPECT_EQ(answers.Captions(), std::vector<QString>{QStringLiteral("  ")}) << "no exit warning was asked";
}

TEST_F(SharedDialogsTest, TheLogOnPromptIsCentredOnTheMenuBrowser)
{
    auto* browser = new TBrowseForm();
    pf::Application().AdoptForm(browser);
    browser->setGeometry(200, 150, 640, 480);
    browser->show();
    TIDPasswordForm& form = *FindOrCreateIDPasswordForm();
    FormAnswerer answers;
    QPoint centre;
    // Measured during the show, because the prompt takes its place when it is shown.
    answers.Queue([&](QDialog& f) { centre = f.frameGeometry().center(); });
    pf::ShowModalForm(form);
    const QPoint expected = browser->frameGeometry().center();
    // Halving odd sizes rounds the centre, so a difference of up to two pixels is accepted.
    EXPECT_LE(std::abs(centre.x() - expected.x()), 2);
    EXPECT_LE(std::abs(centre.y() - expected.y()), 2);
}

// ---- The about window ----

TEST_F(SharedDialogsTest, TheAboutWindowShowsVersionInstanceAndConnection)
{
    LogOn.InstanceNumber = "1";
    // Emptied first, so the version checked below must have been filled in by creating the window.
    Startup.AppVersion.clear();
    TFrmVerMain* about = FindOrCreateForm<TFrmVerMain>();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about->height(), 470);
    EXPECT_EQ(about->InstanceLabel->text(), QStringLiteral("App Instance = 1"));
    EXPECT_TRUE(about->SSHlabel->text().isEmpty());
    // The real version is not known to the test, so the pattern asks for four numbers with dots
    // between them.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(QString::fromStdString(Startup.AppVersion))
                    .hasMatch())
        << Startup.AppVersion;
    EXPECT_EQ(about->lbVersion->text(), QString::fromStdString(Startup.AppVersion));
    EXPECT_FALSE(about->lbDescription->text().isEmpty());
    QStringList names;
    for (int i = 0; i < about->lbVerItems->count(); ++i)
        names << about->lbVerItems->item(i)->text();
    EXPECT_TRUE(names.contains(QStringLiteral("ProductVersion")));
    EXPECT_TRUE(names.contains(QStringLiteral("FileType")));
    EXPECT_TRUE(names.contains(QStringLiteral("Product Name")));
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted) << "the list is sorted";
    // The first entry is selected and its value shown.
    ASSERT_EQ(about->lbVerItems->currentRow(), 0);
    // Looks the value up under the first listed name, which shows that the list and Items use the
    // same names.
    EXPECT_EQ(about->memVerStr->toPlainText(),
              QString::fromStdString(about->Items.Values(names.front().toStdString())));
    EXPECT_EQ(FindOrCreateForm<TFrmVerMain>(), about) << "kept once created";
    // The buttons exist but are hidden; findChild must still find them for the check to work.
    for (const char* hidden : {"VideoBtn", "UsersGuideBtn", "TutorialBtn"})
        EXPECT_FALSE(about->findChild<QPushButton*>(QString::fromLatin1(hidden))->isVisibleTo(about))
            << hidden;

    // The SSH label is filled when the window is built, so a second window is needed to see the
    // change. The port number is left out of the comparison.
    SessionPorts.UseSSHConnection = true;
    TFrmVerMain overSSH;
    EXPECT_TRUE(overSSH.SSHlabel->text().startsWith(QStringLiteral("SSH in use; internal port = ")));
}

TEST_F(SharedDialogsTest, TheVersionBlockFillsTheListAndTheLabels)
{
    TFrmVerMain about;
    // The new window has already filled both from the program's own version data. They are emptied
    // so that the entries checked below come from the block passed in.
    about.Items.Clear();
    about.lbVerItems->clear();
    TVersionInfo info;
    info.FileVersion = {6, 2, 10, 1};
    info.ProductVersion = {6, 2, 0, 0};
    // 0x40004 joins 0x40000, Windows NT, with 4, 32-bit Windows, and the combination has a name of
    // its own.
    info.FileOS = 0x40004;
    info.FileType = 7;
    // The block's names are turned into readable ones for the list, so CompanyName is looked up as
    // "Company Name" and LegalTradeMarks as "Legal Trademarks". Comments is left out on purpose to
    // check a missing entry.
    info.Strings = {{"CompanyName", "Selvane Works"},
                    {"LegalTradeMarks", "none"},
                    {"OriginalFileName", "selvane"},
                    {"FileDescription", "Host client"},
                    {"LegalCopyright", "(C) 2024"}};
    about.ParseVersionInfo(info);
    // Parsing also overwrites the program-wide version, not just this window's label.
    EXPECT_EQ(Startup.AppVersion, "6.2.10.1");
    EXPECT_EQ(about.lbVersion->text(), QStringLiteral("6.2.10.1"));
    EXPECT_EQ(about.lbDescription->text(), QStringLiteral("Host client"));
    EXPECT_EQ(about.lbCopyright->text(), QStringLiteral("(C) 2024"));
    EXPECT_EQ(about.Items.Values("ProductVersion"), "6.2.0.0");
    EXPECT_EQ(about.Items.Values("OperatingSystem"), "Windows NT with 32 bit Windows");
    EXPECT_EQ(about.Items.Values("FileType"), "Static-Link Library");
    EXPECT_EQ(about.Items.Values("Company Name"), "Selvane Works");
    EXPECT_EQ(about.Items.Values("Legal Trademarks"), "none");
    EXPECT_EQ(about.Items.Values("Original Filename"), "selvane");
    EXPECT_EQ(about.Items.IndexOfName("Comments"), -1) << "missing entries are skipped";
    EXPECT_EQ(about.Items.IndexOfName("FileDescription"), -1) << "the description goes to its label only";
    about.ShowItem(QStringLiteral("Company Name"));
    EXPECT_EQ(about.memVerStr->toPlainText(), QStringLiteral("Selvane Works"));
}

TEST_F(SharedDialogsTest, VersionCodesHaveTheirNames)
{
    // Codes outside the known set, here 0 and 5, give "Unknown" rather than an empty name.
    const std::pair<uint32_t, const char*> systems[] = {
        {1, "Windows 3.xx"},     {4, "32-bit Windows"},
        {0x10000, "MS-DOS"},     {0x30003, "32-bit OS/2 with Presentation Manager"},
        {0x40000, "Windows NT"}, {0, "Unknown"},
        {5, "Unknown"}};
    for (const auto& [code, name] : systems)
        EXPECT_EQ(OperatingSystemName(code), name) << code;
    // The type codes have a gap: 6 is unknown although 5 and 7 have names.
    const std::pair<uint32_t, const char*> types[] = {{1, "Application"},
                                                      {2, "Dynamic-Link Library"},
                                                      {5, "Virtual Device Driver"},
                                                      {6, "Unknown"},
                                                      {7, "Static-Link Library"}};
    for (const auto& [code, name] : types)
        EXPECT_EQ(FileTypeName(code), name) << code;
}

}  // namespace
