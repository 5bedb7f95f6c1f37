#pragma once
// The e-mail form (TEmailForm) and the thread that sends its message. The form is hidden when the
// queue or the error report sends; its boxes describe the message, its status line follows the send.
//
// The send runs on its own thread with its own SMTP handle: the form hands it a plain record (the
// composed message, the envelope, the server) and hears the stages and the end through queued
// signals, so the thread never touches a widget or a program-wide record.
#include "hostcmd/mail_settings.h"
#include "platform/net/smtp_mail.h"

#include <QPointer>
#include <QString>
#include <QThread>
#include <QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// SendAnEmailThread: one send of one composed message, at a priority below normal.
class SendAnEmailThread : public QThread
{
    Q_OBJECT
public:
    SendAnEmailThread(pf::TSmtpServer server, pf::TSmtpMail mail);

signals:
    void StageReached(int stage);  // a pf::TSmtpStage
    void SendFinished(bool ok, long responseCode, const QString& error);

protected:
    void run() override;

private:
    const pf::TSmtpServer server_;
    const pf::TSmtpMail mail_;
};

class TEmailForm : public QWidget
{
    Q_OBJECT
public:
    explicit TEmailForm(QWidget* parent = nullptr);

    // The seven values into the boxes, in this order.
    void FillMessage(const std::string& from, const std::string& to, const std::string& cc, const std::string& bcc,
                     const std::string& subject, const std::string& attachmentFile, const std::string& body);
    // Sends the message the boxes describe; done (when given) runs on the main thread once the send is
    // over and a failure has been reported. The sender is the configured account, whatever the From
    // box holds.
    void SendCustomMessage(std::function<void()> done = {});
    void SendMsgClick() { SendCustomMessage(); }
    void LoadMailSettings();
    void ServerSetupBtnClick();

    QLineEdit* FromEdit = nullptr;
    QLineEdit* ToEdit = nullptr;
    QLineEdit* CCedit = nullptr;
    QLineEdit* BCCedit = nullptr;
    QLineEdit* SubjectEdit = nullptr;
    QLineEdit* AttachEdit = nullptr;
    QLineEdit* BodyEdit = nullptr;
    QComboBox* cboPriority = nullptr;
    QCheckBox* chkReturnReciept = nullptr;
    QCheckBox* chkUseHTML = nullptr;
    QPushButton* SendMsg = nullptr;
    QPushButton* ServerSetupBtn = nullptr;
    QLabel* StatusLabel = nullptr;

    // What the form read from Mail.ini; the error report sets its own host and text format.
    TMailSettings Settings;
    std::string SMTPHost;
    bool UseHTML = true;

private:
    void ShowStatus(const char* text);
    void SendFailed(long responseCode, const std::string& error);
};

// The form, created once when needed and released after a send from the queue; null until then.
extern QPointer<TEmailForm> EmailForm;
void ResetEmailFormForTests();

// The status texts of the stages.
const char* EmailStageText(pf::TSmtpStage stage);
