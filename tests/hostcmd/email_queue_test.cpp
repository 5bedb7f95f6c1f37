// The e-mail queue: command files into the ten slots, the sends from the idle step to a real SMTP
// server on loopback, one at a time, and Mail.ini as the sends read it.
#include "hostcmd/email_form.h"
#include "hostcmd/email_queue.h"
#include "hostcmd/email_setup_form.h"
#include "hostcmd/mail_settings.h"
#include "platform/app/modal_forms.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "services/gui_form.h"
#include "services/mail_zip.h"
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"
#include "support/smtp_test_server.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <sys/stat.h>

using selvanetest::SmtpTestServer;

namespace {

// Follows a queued mail from command file to server. Decode lets the form fill the slot at the
// write index, SendOne runs one idle step that starts the send of the slot at the send index, and
// the loopback server keeps what arrived. The queue and EmailSendInProgress live outside the form,
// so TearDown waits for a running send before it resets the queue under it. The sends read
// Mail.ini, so a test writes it before SendOne. The later tests cover the report form, the
// settings file and the set-up form.
class EmailQueueTest : public TextLogFixture
{
protected:
    void TearDown() override
    {
        WaitForSendEnd();
        ResetEmailQueueForTests();
        TextLogFixture::TearDown();
    }

    // The command file as the tunnel writes it.
    std::string Command(const std::string& line)
    {
        return WriteAppFile("runfiles/emailCommand.txt", line + "\r\nsecond line is not read\r\n");
    }
    void Decode(const std::string& line) { Form.decodeEmailCommand(Command(line)); }

    // The extra text lands inside [Smtp], because it stands before the [General] header. Its
    // default allows a plain connection to a relay on this machine; a caller that passes its own
    // text loses that line unless it repeats it.
    void WriteMailIni(int port, const std::string& extra = "PlainLocalRelay=True\n")
    {
        WriteAppFile("Mail.ini", "[Smtp]\nServerName=127.0.0.1\nServerPort=" + std::to_string(port) +
                                     "\nServerUser=desk@office.org\n" + extra + "[General]\nUseHTML=False\n");
    }

    // The idle step starts the send; the thread's end comes back through the event loop.
    void SendOne()
    {
        ASSERT_FALSE(EmailSendInProgress);
        // The log line is counted before and after, so that a test with several sends still proves
        // that this very idle step started exactly one.
        const int started = CountOccurrences(Log(), "GenerateEmailMsg");
        Form.IdleStep();
        ASSERT_EQ(CountOccurrences(Log(), "GenerateEmailMsg"), started + 1);
        WaitForSendEnd();
    }
    static void WaitForSendEnd()
    {
        // The flag falls only while events are processed, so a plain sleep would not do here. The
        // limit of 20 seconds turns a send that hangs into a failed check instead of an endless
        // test.
        QDeadlineTimer deadline(20000);
        while (EmailSendInProgress && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_FALSE(EmailSendInProgress);
    }
    static int LogPos(const std::string& text) { return static_cast<int>(Log().find(text)); }

    TGUIform Form;
    DialogRecorder dialogs;
};

// One command line and the slot it should leave behind. Attachment and Body are compared only for
// a line that is queued; for a refused line the log text, the free slot and the unmoved index are
// the whole result.
struct DecodeCase
{
    const char* Line;
    bool Queued;
    const char* Logged;
    const char* Attachment;  // expected attachment field: "" cleared, else the file under runfiles
    const char* Body;
};

TEST_F(EmailQueueTest, ACommandLineFillsTheNextSlot)
{
    WriteAppFile("runfiles/report.pdf", "PDF");
    WriteAppFile("runfiles/body.txt", "Hello\r\n");
    const std::string rf = pf::AppDir() + "\\runfiles\\";
    // The fields between the ^ signs are From, To, Cc, Bcc, subject, attachment and body, and all
    // seven must be there, though they may be empty. "a^b^c^d^Subj^report.pdf" has 6 and is
    // refused, an empty line counts as 1, and fields after the seventh are ignored. A file that is
    // missing or refused clears only its own field, and the mail is still queued. A name that
    // climbs with .. is logged as refused, while /etc/passwd is logged as not existing.
    const DecodeCase cases[] = {
        {"a <a@x.org>^b@y.org^c@z.org^d@w.org^Subj^report.pdf^body.txt", true, "decodeEmailCommand(", "report.pdf", "body.txt"},
        {"a^b^c^d^Subj^^^extra^fields", true, "decodeEmailCommand(", "", ""},
        {"a^b^c^d^Subj^report.pdf", false, "bogusTokenCount=6", "", ""},
        {"", false, "bogusTokenCount=1", "", ""},
        {"a^b^c^d^Subj^gone.pdf^body.txt", true, "AttachmentDoesNotExist-gone.pdf", "", "body.txt"},
        {"a^b^c^d^Subj^report.pdf^nobody.txt", true, "BodyFileDoesNotExist-nobody.txt", "report.pdf", ""},
        {"a^b^c^d^Subj^/etc/passwd^body.txt", true, "AttachmentDoesNotExist-/etc/passwd", "", "body.txt"},
        {"a^b^c^d^Subj^..\\..\\Mail.ini^body.txt", true, "Error:EmailAttachmentNameRefused-..\\..\\Mail.ini", "", "body.txt"},
    };
    for (const DecodeCase& c : cases) {
        // A fresh queue brings every case back to slot 0 and write index 0, so the index
        // afterwards is 1 for a queued line and 0 for a refused one.
        ResetEmailQueueForTests();
        Decode(c.Line);
        EXPECT_TRUE(Logged(c.Logged)) << c.Line;
        const eMailCmdType& slot = EmailQueue.eMailCmd[0];
        EXPECT_EQ(slot.InUse, c.Queued) << c.Line;
        EXPECT_EQ(EmailQueue.eMailCmdWriteNdx, c.Queued ? 1 : 0) << c.Line;
        if (!c.Queued) continue;
        EXPECT_FALSE(slot.DeleteAttachment);
        EXPECT_EQ(slot.Subject, "Subj");
        EXPECT_EQ(slot.AttachmentFile, *c.Attachment ? rf + c.Attachment : "") << c.Line;
        EXPECT_EQ(slot.BodyFile, *c.Body ? rf + c.Body : "") << c.Line;
    }
    // The address fields need a new decode of the first case, since the loop left the last one in
    // slot 0. The lambda returns a copy, so first does not change with the queue.
    const eMailCmdType first = [&] {
        ResetEmailQueueForTests();
        Decode(cases[0].Line);
        return EmailQueue.eMailCmd[0];
    }();
    EXPECT_EQ(first.From, "a <a@x.org>");
    EXPECT_EQ(first.To, "b@y.org");
    EXPECT_EQ(first.CC, "c@z.org");
    EXPECT_EQ(first.BCC, "d@w.org");
}

TEST_F(EmailQueueTest, AnUnreadableFileQueuesNothing)
{
    Form.decodeEmailCommand(pf::AppDir() + "\\runfiles\\missing.txt");
    EXPECT_TRUE(Logged("IOsuccess=False"));
    EXPECT_FALSE(EmailQueue.eMailCmd[0].InUse);
}

TEST_F(EmailQueueTest, TheEleventhCommandIsDroppedWhenTheQueueIsFull)
{
    // Ten mails fill slots 0 to 9 and the write index returns to 0, the same value as in an empty
    // queue. The index alone therefore cannot tell full from empty; the slots' InUse can.
    for (int i = 0; i < 10; ++i) Decode("a^b@y.org^^^Mail " + std::to_string(i) + "^^");
    EXPECT_EQ(EmailQueue.eMailCmdWriteNdx, 0);  // wrapped
    Decode("a^b@y.org^^^Mail 10^^");
    EXPECT_TRUE(Logged("eMailCmd_Full-exit"));
    // The eleventh mail would have gone into slot 0, where Mail 0 still waits, so the subjects are
    // read again to show that nothing was overwritten.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(EmailQueue.eMailCmd[i].Subject, "Mail " + std::to_string(i));
    EXPECT_EQ(EmailQueue.eMailCmdWriteNdx, 0);
}

TEST_F(EmailQueueTest, AQueuedMailReachesTheServerAsTheConfiguredAccount)
{
    SmtpTestServer server;
    ASSERT_NE(server.Port(), 0);
    WriteMailIni(server.Port());
    WriteAppFile("runfiles/invoice.csv", "no;amount\r\n1;20\r\n");
    WriteAppFile("runfiles/body.txt", "Dear customer,\r\nyour invoice.\r\n");
    // The first field names a sender other than the account in Mail.ini, To mixes a display name
    // with a bare address, and Bcc is filled, so one mail shows how each of these is treated.
    Decode("Boss <ceo@evil.org>^Ann <ann@x.org>; bob@y.org^cc@z.org^hidden@w.org^Invoice 42^invoice.csv^body.txt");
    SendOne();

    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    // The envelope sender and the From header both come from ServerUser; the sender in the command
    // appears nowhere in the data.
    EXPECT_EQ(mails[0].MailFrom, "desk@office.org");
    EXPECT_EQ(mails[0].Recipients, (std::vector<std::string>{"ann@x.org", "bob@y.org", "cc@z.org", "hidden@w.org"}));
    const std::string& d = mails[0].Data;
    EXPECT_NE(d.find("From: desk@office.org\r\n"), std::string::npos);
    EXPECT_EQ(d.find("evil.org"), std::string::npos);
    EXPECT_NE(d.find("To: Ann <ann@x.org>; bob@y.org\r\n"), std::string::npos);
    EXPECT_NE(d.find("Cc: cc@z.org\r\n"), std::string::npos);
    // A Bcc address belongs in the envelope alone; in the headers the other recipients could read
    // it.
    EXPECT_EQ(d.find("hidden@w.org"), std::string::npos);
    EXPECT_NE(d.find("Subject: Invoice 42\r\n"), std::string::npos);
    EXPECT_NE(d.find("X-Priority: 3 (Normal)\r\n"), std::string::npos);
    EXPECT_NE(d.find("Content-Type: text/plain; charset=\"iso-8859-1\""), std::string::npos);
    EXPECT_NE(d.find("Dear customer,\r\nyour invoice.\r\n"), std::string::npos);
    EXPECT_NE(d.find("filename=\"invoice.csv\""), std::string::npos);
    // The file's 17 bytes, line ends included, make 24 base64 characters. That is short enough for
    // one encoded line, so a plain search finds them unbroken.
    EXPECT_NE(d.find(QByteArray("no;amount\r\n1;20\r\n").toBase64().toStdString()), std::string::npos);

    EXPECT_TRUE(Logged("GenerateEmailMsg"));
    EXPECT_TRUE(Logged("EmailThreadDone"));
    EXPECT_EQ(dialogs.Count(), 0);
    // Once the send has ended the slot is emptied for a later command, and the send index moves
    // from 0 to 1.
    EXPECT_FALSE(EmailQueue.eMailCmd[0].InUse);
    EXPECT_TRUE(EmailQueue.eMailCmd[0].Subject.empty());
    EXPECT_EQ(EmailQueue.eMailCmdSendNdx, 1);
    EXPECT_TRUE(pf::FileExists(pf::AppDir() + "\\runfiles\\invoice.csv"));  // the flag was not set
}

TEST_F(EmailQueueTest, AMissingBodyFileSendsOneEmptyLine)
{
    SmtpTestServer server;
    WriteMailIni(server.Port());
    Decode("a^to@x.org^^^No body^^nobody.txt");
    EXPECT_TRUE(Logged("BodyFileDoesNotExist-nobody.txt"));
    SendOne();
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    // After the last header line's own line end come three more: the first closes the headers, the
    // second is the empty body line, and the third belongs to the boundary that begins with the
    // two dashes.
    EXPECT_NE(mails[0].Data.find("text/plain; charset=\"iso-8859-1\"\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n\r\n\r\n--"), std::string::npos) << mails[0].Data;
}

TEST_F(EmailQueueTest, SendingFollowsTheQueueAcrossTheWrap)
{
    SmtpTestServer server;
    WriteMailIni(server.Port());
    // Both indexes move together, so that the send index still points at the next mail to be
    // written. The first mail then takes slot 9 and the second slot 0.
    EmailQueue.eMailCmdWriteNdx = 9;
    EmailQueue.eMailCmdSendNdx = 9;
    Decode("a^to@x.org^^^Slot nine^^");
    Decode("a^to@x.org^^^Slot zero^^");
    EXPECT_TRUE(EmailQueue.eMailCmd[9].InUse);
    EXPECT_TRUE(EmailQueue.eMailCmd[0].InUse);
    EXPECT_EQ(EmailQueue.eMailCmdWriteNdx, 1);
    // One idle step sends one mail. Slot 9 goes first although its number is higher, because the
    // order follows the send index, which then wraps from 9 to 0.
    SendOne();
    EXPECT_EQ(EmailQueue.eMailCmdSendNdx, 0);
    SendOne();
    EXPECT_EQ(EmailQueue.eMailCmdSendNdx, 1);
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_NE(mails[0].Data.find("Subject: Slot nine"), std::string::npos);
    EXPECT_NE(mails[1].Data.find("Subject: Slot zero"), std::string::npos);
}

// One way for a send to fail. With ServerRuns false no server is made, so Behaviour has no effect.
struct FailCase
{
    SmtpTestServer::Behaviour Behaviour;
    bool ServerRuns;
    const char* Box;
    const char* LogPart;
};

TEST_F(EmailQueueTest, AFailedSendIsReportedBeforeItsSlotIsFreed)
{
    // The box shows the server's reply code, 550 for the refused sender and 554 for the failed
    // data. Without a connection there is no reply to quote, and the box shows -1.
    const FailCase cases[] = {
        {SmtpTestServer::Behaviour::RefuseSender, true, "Error sending mail (550).", "EmailSendFailed-SMTP 550"},
        {SmtpTestServer::Behaviour::FailData, true, "Error sending mail (554).", "EmailSendFailed-SMTP 554"},
        {SmtpTestServer::Behaviour::Accept, false, "Error sending mail (-1).", "EmailSendFailed-"},
    };
    for (const FailCase& c : cases) {
        ResetEmailQueueForTests();
        int port = 0;
        {
            SmtpTestServer probe;  // a port that nothing listens on once the probe is gone
            port = probe.Port();
        }
        std::unique_ptr<SmtpTestServer> server;
        if (c.ServerRuns) {
            server = std::make_unique<SmtpTestServer>(c.Behaviour);
            port = server->Port();
        }
        WriteMailIni(port);
        // The recorder lives through all cases, so each one counts from the boxes already seen.
        const int boxesBefore = dialogs.Count();
        Decode("a^to@x.org^^^Doomed^^");
        SendOne();
        ASSERT_EQ(dialogs.Count(), boxesBefore + 1);
        EXPECT_EQ(dialogs.Last().text.toStdString(), c.Box);
        EXPECT_EQ(dialogs.Last().type, pf::TMsgDlgType::Error);
        const std::string log = Log();
        // The log grows from case to case, so the search runs from its end to find this case's
        // entry. EmailThreadDone has to follow that entry, which proves the order of report and
        // clean-up.
        const auto failed = log.rfind(c.LogPart);
        ASSERT_NE(failed, std::string::npos) << c.Box;
        EXPECT_NE(log.find("EmailThreadDone", failed), std::string::npos);
        // A failed mail is not kept for another try: its slot is freed and the send index moves
        // on, so it cannot hold up the mails behind it.
        EXPECT_FALSE(EmailQueue.eMailCmd[0].InUse);
        EXPECT_EQ(EmailQueue.eMailCmdSendNdx, 1);
        if (server) {
            EXPECT_TRUE(server->Mails().empty());
        }
    }
}

TEST_F(EmailQueueTest, WithoutAPlainRelayTheServerMustOfferTls)
{
    SmtpTestServer server(SmtpTestServer::Behaviour::Accept, true);
    // This text replaces the default one, so PlainLocalRelay is missing and counts as False. The
    // send has to fail even though the server is set to accept mail.
    WriteMailIni(server.Port(), "SMTPAuthenticationType=1\nPassword=secret\n");
    Decode("a^to@x.org^^^Private^^");
    SendOne();
    EXPECT_TRUE(server.Mails().empty());
    EXPECT_TRUE(Logged("EmailSendFailed-"));
    EXPECT_EQ(dialogs.Count(), 1);
}

TEST_F(EmailQueueTest, APlainRelayMustBeThisMachine)
{
    // PlainLocalRelay is on, but it counts only together with a local server name. The refusal
    // comes from that rule and not from a failed connection, so no server is needed here.
    WriteAppFile("Mail.ini", "[Smtp]\nServerName=mail.example.org\nServerPort=25\nServerUser=desk@office.org\n"
                             "PlainLocalRelay=True\n");
    Decode("a^to@x.org^^^Private^^");
    SendOne();
    EXPECT_TRUE(Logged("EmailSendFailed-a plain connection is only allowed to a relay on this machine"));
}

TEST_F(EmailQueueTest, AnAccountThatIsNoAddressSendsNothing)
{
    SmtpTestServer server;
    // ServerUser is left out, and the account then reads as "none". The valid sender in the
    // command does not step in for it, and the slot is used up all the same.
    WriteAppFile("Mail.ini", "[Smtp]\nServerName=127.0.0.1\nServerPort=" + std::to_string(server.Port()) +
                                 "\nPlainLocalRelay=True\n");
    Decode("a <a@x.org>^to@x.org^^^Hello^^");
    SendOne();
    EXPECT_TRUE(server.Mails().empty());
    EXPECT_TRUE(Logged("EmailSendFailed-the configured account is no mail address: none"));
    EXPECT_EQ(EmailQueue.eMailCmdSendNdx, 1);
}

TEST_F(EmailQueueTest, TheReportMailGoesOutThroughTheForm)
{
    SmtpTestServer server;
    WriteMailIni(server.Port(), "PlainLocalRelay=True\n");
    // Mail.ini now names a different host from the one in the mail. The report can arrive only if
    // its own SMTPHost wins, while the port and the account still come from the file.
    pf::TIniFile(MailIniName()).WriteString("Smtp", "ServerName", "mail.example.org");
    TReportMail mail;
    mail.From = "app@x.org";
    mail.To = "support@x.org";
    mail.Subject = "Error report";
    mail.Body = "It broke.";
    mail.SMTPHost = "127.0.0.1";
    SendReportMail(mail);
    ASSERT_TRUE(EmailForm);
    QDeadlineTimer deadline(20000);
    // The form shows its end in the label, which changes only while events are processed. The time
    // limit ends the wait if that text never comes.
    while (EmailForm->StatusLabel->text() != "Done..." && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(EmailForm->StatusLabel->text(), "Done...");
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].MailFrom, "desk@office.org");
    EXPECT_NE(mails[0].Data.find("Subject: Error report\r\n"), std::string::npos);
    EXPECT_NE(mails[0].Data.find("Content-Type: text/plain"), std::string::npos);
    EXPECT_NE(mails[0].Data.find("It broke."), std::string::npos);
}

// ---- Mail.ini ------------------------------------------------------------------------------------

int FileMode(const std::string& path)
{
    // Only the nine permission bits are kept, so the result compares directly with 0600. A failed
    // stat gives -1, which equals no mode.
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

TEST_F(EmailQueueTest, MailIniIsWrittenForItsOwnerOnly)
{
    TMailSettings s;
    s.Smtp.ServerName = "smtp.x.org";
    s.Smtp.ServerPort = 587;
    s.Smtp.ServerUser = "desk@office.org";
    s.Smtp.ServerPassword = "s3cret";
    s.SMTPAuthenticationType = 1;
    // The file already exists with an old entry and is then made readable to everyone, so the save
    // must narrow a mode and drop a key, not just create a new file.
    WriteAppFile("Mail.ini", "[Smtp]\nServerPassword=OLDSCRAMBLED\n");
    ::chmod(AppPath("Mail.ini").c_str(), 0644);
    ASSERT_TRUE(SaveMailSettings(s));
    EXPECT_EQ(FileMode(AppPath("Mail.ini")), 0600);
    const std::string text = ReadWholeFile(AppPath("Mail.ini"));
    // The old key is gone after a save, yet the new password comes back on loading, so the two are
    // kept under different names.
    EXPECT_EQ(text.find("ServerPassword"), std::string::npos);
    const TMailSettings back = LoadMailSettings();
    EXPECT_EQ(back.Smtp.ServerName, "smtp.x.org");
    EXPECT_EQ(back.Smtp.ServerPort, 587);
    EXPECT_EQ(back.Smtp.ServerPassword, "s3cret");
    EXPECT_EQ(back.SMTPAuthenticationType, 1);
}

TEST_F(EmailQueueTest, ReadingMailIniNarrowsItsModeAndKeepsAnOldPassword)
{
    WriteAppFile("Mail.ini", "[Smtp]\nServerName=smtp.x.org\nServerPassword=OLDSCRAMBLED\n");
    ::chmod(AppPath("Mail.ini").c_str(), 0644);
    const TMailSettings s = LoadMailSettings();
    EXPECT_EQ(FileMode(AppPath("Mail.ini")), 0600);
    // Keys that are not in the file take their defaults: ports 25 and 110, HTML on and the plain
    // relay off.
    EXPECT_EQ(s.Smtp.ServerPort, 25);
    EXPECT_EQ(s.Pop3.ServerPort, 110);
    EXPECT_TRUE(s.UseHTML);
    EXPECT_FALSE(s.PlainLocalRelay);
    // The old scramble cannot be undone yet: the old value stays in the file for a later move.
    EXPECT_TRUE(Logged("MailIniOldPasswordUnread-Smtp"));
    EXPECT_NE(ReadWholeFile(AppPath("Mail.ini")).find("ServerPassword=OLDSCRAMBLED"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(EmailQueueTest, TheSetupFormEditsMailIni)
{
    WriteAppFile("Mail.ini", "[Pop3]\nServerName=pop.x.org\n[Smtp]\nServerName=old.x.org\nServerPort=25\n"
                             "ServerUser=old@x.org\nPassword=old\n[General]\nUseHTML=False\n");
    TEmailForm form;
    bool shown = false;
    // The responder plays the user while the modal form is open, so its checks and the click on OK
    // happen inside ServerSetupBtnClick. The cast to a reference throws if a different form comes
    // up.
    pf::SetFormResponder([&](QDialog& d) {
        auto& setup = dynamic_cast<TfmEmailSetup&>(d);
        shown = true;
        EXPECT_EQ(setup.windowTitle(), "Setup Email Properties");
        EXPECT_EQ(setup.PageControl->currentIndex(), 1);
        EXPECT_FALSE(setup.PageControl->isTabVisible(0));
        EXPECT_EQ(setup.SMTPServer->text(), "old.x.org");
        EXPECT_EQ(setup.edtPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(setup.cboAuthType->currentText(), "None");
        setup.SMTPServer->setText("smtp.x.org");
        setup.SMTPPort->setText("587");
        setup.edtAccount->setText("desk@office.org");
        setup.edtPassword->setText("n3w");
        setup.cboAuthType->setCurrentIndex(1);
        setup.OKBtn->click();
    });
    form.ServerSetupBtnClick();
    // The responder holds a reference to the local variable shown, so it is removed before the
    // test ends.
    pf::SetFormResponder({});
    // If the form never opened, the checks inside the responder would be skipped unnoticed; this
    // one catches that.
    EXPECT_TRUE(shown);
    EXPECT_EQ(form.SMTPHost, "smtp.x.org");
    EXPECT_EQ(form.Settings.Smtp.ServerPort, 587);
    EXPECT_EQ(form.Settings.SMTPAuthenticationType, 1);
    EXPECT_EQ(form.Settings.Smtp.ServerPassword, "n3w");
    // The Pop3 name and UseHTML were not touched in the form, and they must survive the save along
    // with the edited values.
    EXPECT_EQ(form.Settings.Pop3.ServerName, "pop.x.org");
    EXPECT_FALSE(form.UseHTML);
    EXPECT_EQ(FileMode(AppPath("Mail.ini")), 0600);
    const std::string text = ReadWholeFile(AppPath("Mail.ini"));
    EXPECT_NE(text.find("SMTPAuthenticationType=1"), std::string::npos);
    EXPECT_NE(text.find("UseHTML=False"), std::string::npos);
}

}  // namespace
