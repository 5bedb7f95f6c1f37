// The host's log-in prompts: the extra password prompts of [Password Messages] and how the screen picks
// one, the password dialog's label per family, the user-id dialog kinds ([Login]), and what reaches the
// host and the logs once the user has answered. The dialogs are real widgets on the offscreen platform,
// answered through the modal-form responder.
#include "hostcmd/login_forms.h"
#include "hostcmd/single_id_password_form.h"
#include "hostcmd/touch_control.h"
#include "platform/app/application.h"
#include "platform/app/timer.h"
#include "platform/comm/port_trace.h"
#include "platform/fs/app_folder.h"
#include "services/gui_form.h"
#include "services/id_password_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/paths.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/init_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/login_prompts.h"
#include "session/ports.h"
#include "session/session_timers.h"
#include "support/fake_port.h"
#include "support/form_answerer.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the program's prompt methods against a registered main window, a fake network port and a
// fresh text log. A test sets the ini file, the screen rows and the global switches, queues
// answers for the modal dialogs, calls a method of main, and then reads the port, the log and the
// globals. Most of that state is global, so SetUp and TearDown both reset it.
class LoginPromptsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetSessionPortsForTests();
        // The password dialog is reached through a global pointer that outlives a single test. It
        // is cleared here and again after the application reset in TearDown, so no test starts
        // with the dialog of the one before.
        IDPasswordForm = nullptr;
        WriteConfig("[Keys]\r\n");
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        // The fixture holds a bare pointer to the window and never deletes it. The window is
        // registered with the application, which TearDown resets.
        main = new TGUIform();
        pf::Application().RegisterForm(main);
        main->show();
        auto fake = std::make_unique<FakeTcpPort>();
        // The raw pointer has to be taken before the move on the next line, because fake is null
        // afterwards.
        port = fake.get();
        SessionPorts.ApdWinsockPort1 = std::move(fake);
        CreateSessionPorts();
        port->Open();
        SetScreenText({});
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver({});
        ResetSessionTimersForTests();
        pf::Application().Reset();
        IDPasswordForm = nullptr;
        ResetSessionPortsForTests();
        ShellFixture::TearDown();
    }

    // Reads the whole log from the start of the test on every call, so counts add up across the
    // cases of one test. A check inside a loop has to allow for lines of earlier cases.
    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    // The log lines that hold the text.
    static int CountLogged(const std::string& text)
    {
        std::istringstream log(Log());
        int lines = 0;
        // Counts lines, not hits: a line that holds the text twice still adds one.
        for (std::string line; std::getline(log, line);)
            lines += line.find(text) != std::string::npos ? 1 : 0;
        return lines;
    }
    // Writes the ini file and reads the prompt list from it again. Other settings are not reloaded
    // by this call.
    void Configure(const std::string& ini)
    {
        WriteConfig(ini);
        main->InitExtendedPWprompts();
    }
    // What the network port's trace holds of the program's writes.
    std::vector<std::string> TracedWrites() const
    {
        std::vector<std::string> out;
        // The trace holds other kinds of entries too, so the writes are picked out by type and
        // keep their order.
        for (const pf::TTraceEntry& e : port->Trace().Entries())
            if (e.Type == pf::teDataWritten) out.push_back(e.Data);
        return out;
    }

    TGUIform* main = nullptr;
    // Owned by SessionPorts once SetUp has run. It must not be used after the ports are reset.
    FakeTcpPort* port = nullptr;
};

// What the password dialog showed while it was open.
struct TShownLabels
{
    QString Label1;
    bool Label1Visible = false;
    QString Extended;
    bool ExtendedVisible = false;
    // Starts as AutoText, so a later match with PlainText shows that the value was really read
    // from the dialog.
    Qt::TextFormat ExtendedFormat = Qt::AutoText;
};

// Builds an answer that copies the labels while the dialog is open and then cancels it. The struct
// is captured by reference and must live until the dialog has been answered.
std::function<void(QDialog&)> NoteLabels(TShownLabels& shown)
{
    return [&shown](QDialog& f) {
        // The cast is unchecked, so this answer may be queued only for the password dialog.
        auto& form = static_cast<TIDPasswordForm&>(f);
        shown.Label1 = form.Label1->text();
        // Asks whether the label would show if the form did, so the result depends on the label's
        // own state and not on whether the window is on the screen at that moment.
        shown.Label1Visible = form.Label1->isVisibleTo(&form);
        shown.Extended = form.ExtendedPasswordLabel->text();
        shown.ExtendedVisible = form.ExtendedPasswordLabel->isVisibleTo(&form);
        shown.ExtendedFormat = form.ExtendedPasswordLabel->textFormat();
        form.reject();
    };
}

// Builds an answer that types into the edit with the given object name and clicks OK. The name is
// kept as a bare pointer, so pass a string literal or something that lives just as long.
std::function<void(QDialog&)> TypeAndOK(const char* edit, const QString& text)
{
    return [edit, text](QDialog& f) {
        QTest::keyClicks(f.findChild<QLineEdit*>(QString::fromLatin1(edit)), text);
        ClickButton(f, QStringLiteral("OKBtn"));
    };
}

// ---- [Password Messages] ----------------------------------------------------------------------------

TEST_F(LoginPromptsTest, PasswordMessagesAreReadUpToTheirCount)
{
    struct TCase
    {
        const char* Name;
        const char* Section;
        // Its size is also the expected length of the list. In the last case Count=4 gives four
        // entries although just the first is complete, and the texts numbered 5 are left out.
        std::vector<bool> Enabled;  // one per entry
        const char* Logged;         // "" when nothing is logged
    };
    const TCase cases[] = {
        {"no section", "", {}, ""},
        {"count 0", "Count=0\r\nGUIPrompt1=PIN:\r\nCUIPrompt1=Enter PIN\r\n", {}, ""},
        {"negative count", "Count=-2\r\nGUIPrompt1=PIN:\r\nCUIPrompt1=Enter PIN\r\n", {}, ""},
        {"count no number", "Count=two\r\n", {}, "PasswordMessages:BadCount=two"},
        // Entry 2 lacks its screen text, entry 3 its dialog text, entry 4 is not there at all.
        {"four entries",
         "Count=4\r\nGUIPrompt1=PIN:\r\nCUIPrompt1=Enter PIN\r\nGUIPrompt2=Code:\r\nCUIPrompt3=Code?\r\n"
         "GUIPrompt5=Beyond:\r\nCUIPrompt5=Beyond\r\n",
         {true, false, false, false},
         ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Read twice: a second read (a configuration reload) replaces the list.
        Configure(std::string("[Password Messages]\r\n") + c.Section);
        // Configure has already read the section once. If the second read appended, the case with
        // four entries would end with eight.
        main->InitExtendedPWprompts();
        // Must be an ASSERT: the loop below indexes the list by the expected size and would run
        // past the end of a shorter one.
        ASSERT_EQ(ExtendedPWprompts.size(), c.Enabled.size());
        for (std::size_t i = 0; i < c.Enabled.size(); ++i)
            EXPECT_EQ(ExtendedPWprompts[i].Enabled, c.Enabled[i]) << "entry " << i + 1;
        if (*c.Logged) {
            EXPECT_NE(Log().find(c.Logged), std::string::npos);
        }
    }
    // These checks use the list left by the last case, so the one with four entries has to stay
    // last. Incomplete entries keep the text they do have, although they are disabled.
    EXPECT_EQ(ExtendedPWprompts[0].GUIPrompt, "PIN:");
    EXPECT_EQ(ExtendedPWprompts[0].CUIPrompt, "Enter PIN");
    EXPECT_EQ(ExtendedPWprompts[1].GUIPrompt, "Code:");
    EXPECT_EQ(ExtendedPWprompts[2].CUIPrompt, "Code?");
    // The log spans all five cases. Two reads of Count=two give two lines, while a missing, zero
    // or negative count adds none.
    EXPECT_EQ(CountLogged("BadCount"), 2) << "only the count that is no number, once per read";

    // A count far beyond any list is taken as the limit, not as memory to reserve.
    Configure("[Password Messages]\r\nCount=2000000000\r\n");
    EXPECT_EQ(ExtendedPWprompts.size(), static_cast<std::size_t>(MaxExtendedPWprompts));
    EXPECT_NE(Log().find("PasswordMessages:Count=2000000000-LimitedTo1000"), std::string::npos);

    // The main window's ini variables read them at every session start.
    WriteConfig("[Password Messages]\r\nCount=1\r\nGUIPrompt1=PIN:\r\nCUIPrompt1=Enter PIN\r\n");
    // Emptied first, so the entry checked below can only come from LoadIniVariables1.
    ExtendedPWprompts.clear();
    main->LoadIniVariables1();
    ASSERT_EQ(ExtendedPWprompts.size(), 1u);
    EXPECT_TRUE(ExtendedPWprompts[0].Enabled);
}

TEST_F(LoginPromptsTest, TheLowestRowWithAnEnabledPromptWins)
{
    // Entries 1 and 4 look for the same screen text. Entry 1 comes first, so the dialog text of
    // entry 4 is never expected below.
    const std::string prompts = "[Password Messages]\r\nCount=4\r\n"
                                "GUIPrompt1=Database password:\r\nCUIPrompt1=DB password\r\n"
                                "GUIPrompt2=Personal code:\r\nCUIPrompt2=code\r\n"
                                "CUIPrompt3=Hidden prompt\r\n"  // no dialog text: never used
                                "GUIPrompt4=Second database password:\r\nCUIPrompt4=DB password\r\n";
    struct TCase
    {
        const char* Name;
        std::vector<std::pair<int, std::string>> Rows;
        const char* Expected;  // nullptr: none
    };
    // Traced for two rows: row 5 holds "code" (entry 2) and row 20 holds "DB password" (entry 1),
    // so row 20 decides and entry 1 is found. With the rows swapped it is entry 2. On a shared row
    // the order of the list decides, not the position in the text: "code" stands first in row 9,
    // yet entry 1 wins.
    const TCase cases[] = {
        {"nothing on the screen", {}, nullptr},
        {"one prompt", {{12, "  Enter DB password"}}, "Database password:"},
        {"two rows: the lower wins", {{5, "Enter code"}, {20, "DB password >"}}, "Database password:"},
        {"two rows, the other way", {{5, "DB password >"}, {20, "Enter code"}}, "Personal code:"},
        {"same row: the earlier entry wins", {{9, "code or DB password"}}, "Database password:"},
        {"an entry without dialog text is passed over",
         {{7, "Enter code"}, {22, "Hidden prompt"}},
         "Personal code:"},
        {"exact case only", {{3, "db PASSWORD, Code"}}, nullptr},
    };
    Configure(prompts);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the rows of the previous case, which could otherwise hold a lower match.
        SetScreenText({});
        for (const auto& [row, text] : c.Rows)
            SetScreenRow(row, text);
        // A marker value: it shows that a failed search leaves the caller's string untouched.
        std::string found = "left alone";
        if (c.Expected) {
            ASSERT_TRUE(FindExtendedPWprompt(found));
            EXPECT_EQ(found, c.Expected);
        } else {
            EXPECT_FALSE(FindExtendedPWprompt(found));
            EXPECT_EQ(found, "left alone");
        }
    }
    // Without a list nothing is found, whatever the screen shows.
    ExtendedPWprompts.clear();
    // This row matched entry 1 in the cases above, so the failure below is due to the empty list
    // alone.
    SetScreenRow(12, "DB password");
    std::string found;
    EXPECT_FALSE(FindExtendedPWprompt(found));
}

// ---- the password dialog ----------------------------------------------------------------------------

TEST_F(LoginPromptsTest, ThePasswordDialogShowsTheHostsWording)
{
    // The leading blanks have to be gone in the dialog, and the tags have to stay as typed
    // characters. Qt can take such text for rich text when a label's format is AutoText.
    const std::string row24 = "   <b>Store PIN</b> for clerk 7:";
    const std::string prompt =
        "[Password Messages]\r\nCount=1\r\nGUIPrompt1=Database password:\r\nCUIPrompt1=DB pass\r\n";
    struct TCase
    {
        const char* Name;
        bool Wynd;
        bool DataEntryPending;
        const char* Expected;  // the extended label's text; nullptr: Label1 shows
    };
    // Row 10 holds the extra prompt's screen text in each case. The first case still shows Label1
    // because its list is empty, and the last shows that row 24 comes before a matching prompt.
    // Either flag alone is not enough for row 24: both must be set.
    const TCase cases[] = {
        {"plain prompt", false, false, nullptr},
        {"extra prompt on the screen", false, true, "Database password:"},
        {"Wynd without a data-entry screen", true, false, "Database password:"},
        {"Wynd data-entry screen: row 24", true, true, "<b>Store PIN</b> for clerk 7:"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetFamiliesForTests();
        Families.WyndSwitch = c.Wynd;
        Pending.DataEntryScreenReady_Pending = c.DataEntryPending;
        ExtendedPWprompts.clear();
        // The plain case skips this and keeps the list that was just cleared.
        if (c.Expected) Configure(prompt);
        SetScreenText({});
        SetScreenRow(10, "Enter DB pass");
        SetScreenRow(24, row24);
        // Gives row 24 a visible attribute beyond column 80, so the check at column 81 can tell
        // where the hiding stops.
        SetXAttribs(24, 1, 90, 1);
        FormAnswerer answers;
        TShownLabels shown;
        answers.Queue(NoteLabels(shown));
        main->getPassword();
        ASSERT_EQ(answers.Count(), 1);
        // The text of Label1 stays the same even when the extended label takes its place; only the
        // visibility changes.
        EXPECT_EQ(shown.Label1, QStringLiteral("Password:"));
        if (c.Expected) {
            EXPECT_FALSE(shown.Label1Visible);
            EXPECT_TRUE(shown.ExtendedVisible);
            EXPECT_EQ(shown.Extended, QString::fromLatin1(c.Expected));
            EXPECT_EQ(shown.ExtendedFormat, Qt::PlainText) << "host text is never read as markup";
        } else {
            EXPECT_TRUE(shown.Label1Visible);
            EXPECT_FALSE(shown.ExtendedVisible);
        }
        // Row 24 is the dialog's now: the painter leaves it out, and only it.
        const bool rowTaken = c.Wynd && c.DataEntryPending;
        // Samples the first, a middle and the last column of the hidden range. In the other three
        // cases the attribute set above must survive.
        for (int col : {1, 40, 80})
            EXPECT_EQ(Screen.CurrScreenXAttribs(24, col), rowTaken ? XAttrHidden : 1) << "column " << col;
        EXPECT_EQ(Screen.CurrScreenXAttribs(24, 81), 1);
        EXPECT_EQ(Screen.CurrScreenXAttribs(10, 1), 0);
        // Closed, the dialog is back to its own label.
        TIDPasswordForm& form = *IDPasswordForm;
        EXPECT_TRUE(form.Label1->isVisibleTo(&form));
        EXPECT_FALSE(form.ExtendedPasswordLabel->isVisibleTo(&form));
    }
    // One line per case, since the log is not emptied between them.
    EXPECT_EQ(CountLogged("PasswordForm.ShowModal"), 4);
}

TEST_F(LoginPromptsTest, WhatTheUserTypesGoesToTheHostAndNoCopyStays)
{
    // The log-on timeout stops once the host has asked.
    DataArrival.LogonTimeout = 30;
    SessionTimers.LogonTimeoutTimer = std::make_unique<pf::TTimer>();
    SessionTimers.LogonTimeoutTimer->SetInterval(30000);
    SessionTimers.LogonTimeoutTimer->SetEnabled(true);

    FormAnswerer answers;
    QString label;
    // The label is read before the answer is passed on to TypeAndOK, because the click on OK ends
    // the dialog.
    answers.Queue([&label](QDialog& f) {
        label = static_cast<TIDPasswordForm&>(f).Label1->text();
        TypeAndOK("UserInput", QStringLiteral("jsmith"))(f);
    });
    main->getUserID();
    EXPECT_FALSE(SessionTimers.LogonTimeoutTimer->Enabled());
    EXPECT_EQ(label, QStringLiteral("User ID:"));
    // The user did not type the carriage return; the program adds it when it sends the answer.
    EXPECT_EQ(port->Sent, "jsmith\r");
    EXPECT_FALSE(main->HostUserIDReady);
    EXPECT_EQ(CountLogged("UserIDForm.ShowModal"), 1);

    port->Sent.clear();
    // Switched on again so that getPassword has to stop the timer itself, and does not pass on
    // what getUserID did.
    SessionTimers.LogonTimeoutTimer->SetEnabled(true);
    answers.Queue(TypeAndOK("UserInput", QStringLiteral("Pw-2024")));
    main->getPassword();
    EXPECT_FALSE(SessionTimers.LogonTimeoutTimer->Enabled());
    EXPECT_EQ(port->Sent, "Pw-2024\r") << "the host gets the real password";
    // The trace was not cleared along with Sent, so it holds both answers: the user id in plain
    // text and then the password as asterisks. "Pw-2024" and its return make eight characters, as
    // many as the asterisks, so this check does not tell whether the mask follows the length.
    const std::vector<std::string> writes = TracedWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], "jsmith\r");
    EXPECT_EQ(writes[1], "********") << "the trace holds asterisks only";
    // The dialog object outlives its closing, so the password would stay in the edit if it were
    // not emptied.
    EXPECT_TRUE(IDPasswordForm->UserInput->text().isEmpty());
    EXPECT_TRUE(main->HostPassword.empty());
    EXPECT_FALSE(main->HostPasswordReady);
    EXPECT_EQ(Log().find("Pw-2024"), std::string::npos);

    // Left with Exit, nothing is sent.
    port->Sent.clear();
    answers.QueueClick(QStringLiteral("ExitBtn"));
    main->getPassword();
    EXPECT_EQ(port->Sent, "");
}

// ---- the user-id dialog kinds ------------------------------------------------------------------------

TEST_F(LoginPromptsTest, AMissingCustomLoginFormFallsBackOnceAndForAll)
{
    Folders.FormFolder = pf::AppDir() + "\\custom\\";
    const std::string file = Folders.FormFolder + "CustomLoginPassword.dat";
    InitSettings.UseCustomLoginForm = true;
    FormAnswerer answers;
    // The first call finds no file, logs that, turns the switch off and shows the ordinary dialog.
    // The second sees the switch off and does not look for the file, hence one log line but two
    // dialogs.
    main->getUserID();
    main->getUserID();
    EXPECT_FALSE(InitSettings.UseCustomLoginForm);
    EXPECT_EQ(CountLogged(file + "-DoesNotExist"), 1) << "the second request goes straight to the dialog";
    EXPECT_EQ(CountLogged("UserIDForm.ShowModal"), 2);
    EXPECT_EQ(answers.Count(), 2);

    // With its file, the custom form is asked for through the touch commands and no dialog shows.
    WriteAppFile("custom/CustomLoginPassword.dat", "");
    // The first half of the test left the switch off, so it has to be set again now that the file
    // exists.
    InitSettings.UseCustomLoginForm = true;
    // Leftover text in the shared record. The queued command must have an empty Text1, so the old
    // content may not leak into it.
    NewTouchControl.Text1 = "from before";
    main->getUserID();
    // Still the two dialogs from before: the custom form did not open a third.
    EXPECT_EQ(answers.Count(), 2);
    EXPECT_EQ(CountLogged("customLoginFormVisible:=true"), 1);
    ASSERT_EQ(TouchQueue.TouchControlCount, 1);
    EXPECT_TRUE(TouchQueue.TouchControlPending);
    // The queue counts from 1, so with a count of one the command is at index 1.
    const tTouchControl& queued = TouchQueue.TouchControl[1];
    EXPECT_EQ(queued.FieldID, file);
    EXPECT_EQ(queued.Action, 26);
    EXPECT_EQ(queued.Num1, 1);
    EXPECT_EQ(queued.Num2, 0);
    EXPECT_EQ(queued.Text1, "");
    EXPECT_EQ(queued.Text2, "");
    EXPECT_TRUE(InitSettings.UseCustomLoginForm);
}

TEST_F(LoginPromptsTest, TheSingleLoginFormTakesItsTextsFromTheLoginSection)
{
    struct TCase
    {
        const char* Name;
        const char* Login;
        const char* Caption;
        const char* IDlabel;
        const char* PWlabel;
    };
    const TCase cases[] = {
        {"defaults", "", "Login Form", "User ID:", "Password:"},
        {"configured", "IDlabel=Operator:\r\nPWlabel=PIN:\r\nFormCaption=Sign on\r\n", "Sign on",
         "Operator:", "PIN:"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Writes the file without calling any of main's read methods, unlike Configure. The texts
        // are expected in the form that getUserID opens next.
        WriteConfig(std::string("[Login]\r\n") + c.Login);
        InitSettings.UseSingleIDpasswordForm = true;
        // Cleared for each case, so the flag checked at the end was set by this case's log-in.
        LatePending.SendUserIDPending = false;
        FormAnswerer answers;
        QString id, pw;
        // Stands in for the user: notes both labels, fills in both fields and clicks OK. It writes
        // to locals by reference, which is fine because getUserID returns only after the dialog is
        // closed.
        answers.Queue([&](QDialog& f) {
            auto& form = static_cast<TsingleIDpasswordForm&>(f);
            id = form.IDlabel->text();
            pw = form.PWlabel->text();
            form.UserID->setText(QStringLiteral("clerk7"));
            form.Password->setText(QStringLiteral("pw"));
            form.Password->setFocus();
            ClickButton(f, QStringLiteral("OKBtn"));
        });
        main->getUserID();
        ASSERT_EQ(answers.Count(), 1);
        EXPECT_EQ(answers.Captions()[0], QString::fromLatin1(c.Caption));
        EXPECT_EQ(id, QString::fromLatin1(c.IDlabel));
        EXPECT_EQ(pw, QString::fromLatin1(c.PWlabel));
        EXPECT_EQ(main->UserID, "clerk7");
        // The user id is kept in main and marked as still to be sent.
        EXPECT_TRUE(LatePending.SendUserIDPending);
    }
    EXPECT_EQ(CountLogged("singleIDpasswordForm.ShowModal"), 2);

    // The password came with the user id: the host's password prompt only asks for the reply, and in
    // the Varnel family the single form is given up after the first one.
    for (bool varnel : {false, true}) {
        SCOPED_TRACE(varnel ? "Varnel" : "other family");
        Families.VarnelWorld = varnel;
        // Set anew on each pass, because getPassword may turn it off: it stays on for the other
        // families and is off after the Varnel pass.
        InitSettings.UseSingleIDpasswordForm = true;
        LatePending.LoginReplyPending = false;
        FormAnswerer answers;
        main->getPassword();
        EXPECT_EQ(answers.Count(), 0);
        EXPECT_TRUE(LatePending.LoginReplyPending);
        EXPECT_EQ(InitSettings.UseSingleIDpasswordForm, !varnel);
    }
}

// ---- one dialog at a time ------------------------------------------------------------------------------

TEST_F(LoginPromptsTest, ARequestWhileItsDialogIsOpenDoesNothing)
{
    struct TCase
    {
        const char* Name;
        bool Single;  // [Login] useSingleIDpasswordForm
        // Opens the first dialog. Again is called from inside that dialog's answer, so the two
        // calls are nested.
        std::function<void(TGUIform&)> Request;
        std::function<void(TGUIform&)> Again;  // made while the dialog is open
        const char* Logged;
        const char* Label;  // the password dialog's Label1 after the second request; "" for other dialogs
    };
    auto password = [](TGUIform& f) { f.getPassword(); };
    auto userID = [](TGUIform& f) { f.getUserID(); };
    auto login = [](TGUIform& f) { f.mqGetUserIDandPassword(); };
    auto newPassword = [](TGUIform& f) { f.mqgetNewPassword(); };
    const TCase cases[] = {
        {"password", false, password, password, "PasswordForm.ShowModal", "Password:"},
        {"user id", false, userID, userID, "UserIDForm.ShowModal", "User ID:"},
        // What the user types into an open password dialog stays a password.
        {"user id while the password is asked", false, password, userID, "PasswordForm.ShowModal",
         "Password:"},
        {"single form", true, userID, userID, "singleIDpasswordForm.ShowModal", ""},
        {"protocol log-in", false, login, login, "IDandPasswordForm.ShowModal", ""},
        {"protocol new password", false, newPassword, newPassword, "GetNewPasswordForm.ShowModal", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        InitSettings.UseSingleIDpasswordForm = c.Single;
        // Counted before and after because the log is shared by the cases.
        // "PasswordForm.ShowModal" is logged by two of them and is also part of the lines for
        // IDandPasswordForm and GetNewPasswordForm.
        const int before = CountLogged(c.Logged);
        FormAnswerer answers;
        QString label;
        answers.Queue([&](QDialog& f) {
            // Runs while the first request is still waiting in its modal dialog. A second dialog
            // would raise both the answer count and the log count, and a user-id request that
            // relabelled the open password dialog would show up in the label read next.
            c.Again(*main);
            // The cast gives null for the other dialogs, so their label stays empty and matches
            // the "" in the table.
            if (auto* form = qobject_cast<TIDPasswordForm*>(&f)) label = form->Label1->text();
            // Leaving the single form without OK would end the session.
            if (auto* single = qobject_cast<TsingleIDpasswordForm*>(&f)) {
                single->Password->setFocus();
                ClickButton(f, QStringLiteral("OKBtn"));
            } else {
                f.reject();
            }
        });
        c.Request(*main);
        EXPECT_EQ(answers.Count(), 1);
        EXPECT_EQ(CountLogged(c.Logged), before + 1);
        EXPECT_EQ(label, QString::fromLatin1(c.Label));
    }
    // The protocol's dialogs are made once and kept.
    EXPECT_NE(pf::Application().FindForm<TIDandPasswordForm>(), nullptr);
    FormAnswerer answers;
    // Asks again after the earlier dialog was closed: the refusal holds only while it is open, and
    // the kept form can be shown once more.
    main->mqgetNewPassword();
    EXPECT_EQ(answers.Count(), 1);
}

}  // namespace
