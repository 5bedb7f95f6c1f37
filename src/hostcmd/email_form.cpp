/*
 * Builds a mail from the form's boxes and sends it on a worker thread. The account settings are
 * read at construction and again after the account setup. SendCustomMessage collects the boxes on
 * the calling thread and gives the finished message and server data to SendAnEmailThread, whose
 * signals bring stages and the result back to the form. The optional done callback runs after
 * success and failure alike, provided the form still exists to receive the result.
 */
#include "hostcmd/email_form.h"

#include "hostcmd/email_setup_form.h"
#include "platform/app/dialogs.h"
#include "platform/fs/files.h"
#include "platform/net/mime_message.h"
#include "platform/text/qt_text.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/text_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>

#include <vector>

QPointer<TEmailForm> EmailForm;

namespace {

void Log(const std::string& line)
{
    if (LogState.LoggingEnabled) toLog(line);
}

std::string Bytes(const QLineEdit* edit)
{
    return pf::ToCp1252(edit->text());
}

// The account's address, when the configured account is one.
std::string AccountAddress(const std::string& account)
{
    // Anything other than exactly one address gives an empty string, which SendCustomMessage takes
    // as a reason not to send.
    const std::vector<std::string> a = pf::MailAddresses(account);
    return a.size() == 1 ? a[0] : std::string();
}

// Appends to the list, so the To, CC and BCC boxes can be gathered by successive calls. Refused
// entries are logged and skipped; the others still count.
void AddRecipients(const std::string& list, std::vector<std::string>& to)
{
    std::vector<std::string> refused;
    for (const std::string& a : pf::MailAddresses(list, &refused)) to.push_back(a);
    for (const std::string& r : refused) Log("EmailAddressRefused-" + r);
}

pf::TSmtpSecurity SecurityFor(const TMailSettings& s, int port)
{
    // The local relay setting wins over the port. Otherwise 465 means TLS from the first byte, and
    // another port, such as 587, starts plain and upgrades with STARTTLS.
    if (s.PlainLocalRelay) return pf::TSmtpSecurity::PlainLocalRelay;
    return port == 465 ? pf::TSmtpSecurity::ImplicitTls : pf::TSmtpSecurity::StartTls;
}

// Body lines: a body box naming an existing file gives that file's lines, else its text is the one line.
std::vector<std::string> BodyLines(const std::string& body)
{
    if (!body.empty() && pf::FileExists(body)) {
        TTextFile f;
        bool ok = false;
        assignAndResetTextFile(f, body, ok);
        // When the file exists but cannot be opened, control falls through and the text of the
        // box, here the file name, becomes the body.
        if (ok) {
            std::vector<std::string> lines;
            while (!f.Eof()) lines.push_back(f.ReadLn());
            f.Close();
            return lines;
        }
    }
    return {body};
}

}  // namespace

const char* EmailStageText(pf::TSmtpStage stage)
{
    switch (stage) {
    case pf::TSmtpStage::Connecting: return "Connecting...";
    case pf::TSmtpStage::Sending: return "Sending...";
    case pf::TSmtpStage::Disconnecting: return "Disconnecting...";
    case pf::TSmtpStage::Done: return "Done...";
    }
    // Reached only by a value outside the enum, which is possible because the stage travels as an
    // int and is cast back.
    return "";
}

// The thread keeps its own copies of the server and the mail, so editing the form during a send
// does not change what goes out.
SendAnEmailThread::SendAnEmailThread(pf::TSmtpServer server, pf::TSmtpMail mail)
    : server_(std::move(server)), mail_(std::move(mail))
{
}

// Runs on the worker thread and must not touch widgets; it reports through signals only.
// SendFinished is emitted once, after SendSmtpMail has returned.
void SendAnEmailThread::run()
{
    const pf::TSmtpResult r =
        pf::SendSmtpMail(server_, mail_, [this](pf::TSmtpStage s) { emit StageReached(static_cast<int>(s)); });
    emit SendFinished(r.Ok, r.ResponseCode, QString::fromStdString(r.Error));
}

TEmailForm::TEmailForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setWindowTitle("EmailForm");
    auto* grid = new QGridLayout(this);
    int row = 0;
    // The edit parameter is a reference to the member pointer, so the lambda fills the member
    // itself. Only the second addWidget advances row, which keeps caption and box on one line.
    auto box = [&](const char* caption, QLineEdit*& edit) {
        edit = new QLineEdit(this);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(edit, row++, 1);
    };
    box("From", FromEdit);
    box("To", ToEdit);
    box("CC", CCedit);
    box("BCC", BCCedit);
    box("Subject", SubjectEdit);
    box("Attachment", AttachEdit);
    box("Body", BodyEdit);
    cboPriority = new QComboBox(this);
    cboPriority->addItems({"Highest", "High", "Normal", "Low", "Lowest"});
    // Index 2 is "Normal". The index itself becomes the mail's priority, so the order of the items
    // matters.
    cboPriority->setCurrentIndex(2);
    grid->addWidget(cboPriority, row++, 1);
    chkReturnReciept = new QCheckBox("Return Reciept", this);
    chkUseHTML = new QCheckBox("Use HTML", this);
    grid->addWidget(chkReturnReciept, row, 0);
    grid->addWidget(chkUseHTML, row++, 1);
    SendMsg = new QPushButton("Send Email Message", this);
    ServerSetupBtn = new QPushButton("Setup Email Account", this);
    grid->addWidget(SendMsg, row, 0);
    grid->addWidget(ServerSetupBtn, row++, 1);
    StatusLabel = new QLabel(this);
    grid->addWidget(StatusLabel, row, 0, 1, 2);
    connect(SendMsg, &QPushButton::clicked, this, [this] { SendMsgClick(); });
    connect(ServerSetupBtn, &QPushButton::clicked, this, [this] { ServerSetupBtnClick(); });
    LoadMailSettings();
}

void TEmailForm::LoadMailSettings()
{
    // The :: is needed: without it the name would find this member function instead of the global
    // one that returns the settings.
    Settings = ::LoadMailSettings();
    SMTPHost = Settings.Smtp.ServerName;
    UseHTML = Settings.UseHTML;
    chkUseHTML->setChecked(UseHTML);
}

void TEmailForm::ServerSetupBtnClick()
{
    ShowEmailSetupForm();
    // The form works on its own copy of the settings, so changes made in the setup take effect
    // only after this reload.
    LoadMailSettings();
}

void TEmailForm::FillMessage(const std::string& from, const std::string& to, const std::string& cc,
                             const std::string& bcc, const std::string& subject, const std::string& attachmentFile,
                             const std::string& body)
{
    FromEdit->setText(pf::FromCp1252(from));
    ToEdit->setText(pf::FromCp1252(to));
    CCedit->setText(pf::FromCp1252(cc));
    BCCedit->setText(pf::FromCp1252(bcc));
    SubjectEdit->setText(pf::FromCp1252(subject));
    AttachEdit->setText(pf::FromCp1252(attachmentFile));
    BodyEdit->setText(pf::FromCp1252(body));
}

void TEmailForm::ShowStatus(const char* text)
{
    StatusLabel->setText(text);
    // Paints at once instead of waiting for the event loop to get to it.
    StatusLabel->repaint();
}

void TEmailForm::SendFailed(long responseCode, const std::string& error)
{
    Log("EmailSendFailed-" + error);
    // A failure without a positive response code is shown as -1, while a code such as 550 appears
    // as it is. The error text goes to the log only.
    MessageDlgCentred("Error sending mail (" + std::to_string(responseCode > 0 ? responseCode : -1) + ").",
                      pf::TMsgDlgType::Error, pf::mbOK, 0);
}

void TEmailForm::SendCustomMessage(std::function<void()> done)
{
    // 1-3. The message the boxes describe, sent as the configured account.
    pf::TMimeMail m;
    m.BodyLines = BodyLines(Bytes(BodyEdit));
    m.Subject = Bytes(SubjectEdit);
    m.To = Bytes(ToEdit);
    m.Cc = Bytes(CCedit);
    const std::string account = AccountAddress(Settings.Smtp.ServerUser);
    // The sender is taken from the configured account, not from the From box, and is also used as
    // the envelope sender below.
    m.From = account;
    const std::string attachment = Bytes(AttachEdit);
    // A name that matches no existing file is left out, and the mail is built without an
    // attachment.
    if (!attachment.empty() && pf::FileExists(attachment)) m.AttachmentPath = pf::ResolveName(attachment);
    m.Html = UseHTML;
    m.Priority = cboPriority->currentIndex();
    if (chkReturnReciept->isChecked()) m.ReturnReceiptTo = account;

    pf::TSmtpMail mail;
    mail.EnvelopeFrom = account;
    AddRecipients(m.To, mail.Recipients);
    AddRecipients(m.Cc, mail.Recipients);
    // BCC addresses go into the envelope only and never into m, so the other recipients do not see
    // them in the headers.
    AddRecipients(Bytes(BCCedit), mail.Recipients);
    mail.Message = pf::ComposeMimeMessage(m, QDateTime::currentDateTime().toString(Qt::RFC2822Date).toStdString(),
                                          "=_" + QUuid::createUuid().toString(QUuid::Id128).toStdString());

    // 4. The server.
    pf::TSmtpServer server;
    server.Host = SMTPHost;
    server.Port = Settings.Smtp.ServerPort;
    server.Security = SecurityFor(Settings, server.Port);
    server.Login = Settings.SMTPAuthenticationType == 1;
    server.User = Settings.Smtp.ServerUser;
    server.Password = Settings.Smtp.ServerPassword;

    // Without a usable sender no thread is started, but done is still called so that a waiting
    // caller can go on. The code 0 appears as -1 in the message box.
    if (account.empty()) {
        ShowStatus("Done...");
        SendFailed(0, "the configured account is no mail address: " + Settings.Smtp.ServerUser);
        if (done) done();
        return;
    }
    // 5. The send, on its own thread.
    auto* thread = new SendAnEmailThread(server, mail);
    // With the form as context object, the handlers run on the form's thread, where widgets may be
    // used, and Qt drops the connections if the form is destroyed first.
    connect(thread, &SendAnEmailThread::StageReached, this,
            [this](int stage) { ShowStatus(EmailStageText(static_cast<pf::TSmtpStage>(stage))); });
    // done is captured by value because SendCustomMessage has normally returned long before the
    // result arrives.
    connect(thread, &SendAnEmailThread::SendFinished, this,
            [this, done](bool ok, long code, const QString& error) {
                if (!ok) SendFailed(code, error.toStdString());
                if (done) done();
            });
    // The thread object has no parent and deletes itself once it has finished. The connection is
    // made before start, so even a very short run cannot miss it.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

void ResetEmailFormForTests()
{
    delete EmailForm.data();
    EmailForm = nullptr;
}
