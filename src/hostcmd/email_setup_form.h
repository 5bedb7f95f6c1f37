#pragma once
// "Setup Email Properties": the mail server settings of Mail.ini (hostcmd/mail_settings.h), opened
// from the e-mail form and the configuration table. Only the SMTP page shows; the POP3 page's values
// are kept and written back.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TfmEmailSetup : public QDialog
{
    Q_OBJECT
public:
    explicit TfmEmailSetup(QWidget* parent = nullptr);

    void LoadMailSettings();
    // Writes every box back (the ports as typed) and closes the form with OK.
    void OKBtnClick();

    QTabWidget* PageControl = nullptr;
    QLineEdit* POPServer = nullptr;
    QLineEdit* POPPort = nullptr;
    QLineEdit* Account = nullptr;
    QLineEdit* Password = nullptr;
    QLineEdit* SMTPServer = nullptr;
    QLineEdit* SMTPPort = nullptr;
    QComboBox* cboAuthType = nullptr;
    QLineEdit* edtAccount = nullptr;
    QLineEdit* edtPassword = nullptr;
    QPushButton* OKBtn = nullptr;
};

// Shows the setup form modally and frees it.
void ShowEmailSetupForm();
