/*
 * Shows the stored mail settings in a dialog and writes them back on OK. The constructor builds
 * both pages and fills them through LoadMailSettings, then leaves just the SMTP page visible.
 * OKBtnClick loads the settings again, replaces the values that have a box and saves them, with
 * the ports written separately as text. Closing the dialog without OK saves nothing.
 */
#include "hostcmd/email_setup_form.h"

#include "hostcmd/mail_settings.h"
#include "platform/app/dialogs.h"
#include "platform/app/modal_forms.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The box is created without a parent; adding the row hands it to the page that carries the
// layout.
QLineEdit* AddBox(QFormLayout* form, const char* caption, bool secret = false)
{
    auto* edit = new QLineEdit;
    if (secret) edit->setEchoMode(QLineEdit::Password);
    form->addRow(QString::fromLatin1(caption), edit);
    return edit;
}

// Counterpart of the FromCp1252 calls in LoadMailSettings: the boxes hold Unicode, the settings
// Windows-1252 bytes.
std::string Bytes(const QLineEdit* edit)
{
    return pf::ToCp1252(edit->text());
}

}  // namespace

TfmEmailSetup::TfmEmailSetup(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Setup Email Properties"));
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    auto* pop = new QWidget;
    auto* popForm = new QFormLayout(pop);
    POPServer = AddBox(popForm, "Server");
    POPPort = AddBox(popForm, "Port");
    Account = AddBox(popForm, "Account");
    Password = AddBox(popForm, "Password", true);
    auto* smtp = new QWidget;
    auto* smtpForm = new QFormLayout(smtp);
    SMTPServer = AddBox(smtpForm, "Server");
    SMTPPort = AddBox(smtpForm, "Port");
    cboAuthType = new QComboBox;
    cboAuthType->addItems({QStringLiteral("None"), QStringLiteral("Simple Login")});
    smtpForm->addRow(QStringLiteral("Authentication"), cboAuthType);
    edtAccount = AddBox(smtpForm, "Account");
    edtPassword = AddBox(smtpForm, "Password", true);
    PageControl->addTab(pop, QStringLiteral("POP3 settings"));
    PageControl->addTab(smtp, QStringLiteral("SMTP settings"));
    layout->addWidget(PageControl);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    layout->addWidget(OKBtn);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    // FormCreate: the settings into the boxes, the SMTP page alone.
    LoadMailSettings();
    PageControl->setCurrentIndex(1);
    // Hiding the tab keeps its boxes alive, and OKBtnClick still reads the POP3 values from them.
    PageControl->setTabVisible(0, false);
}

void TfmEmailSetup::LoadMailSettings()
{
    // The leading :: is needed: the member of the same name hides the free function, and without
    // it the call would mean this method.
    const TMailSettings s = ::LoadMailSettings();
    POPServer->setText(pf::FromCp1252(s.Pop3.ServerName));
    POPPort->setText(QString::number(s.Pop3.ServerPort));
    Account->setText(pf::FromCp1252(s.Pop3.ServerUser));
    Password->setText(pf::FromCp1252(s.Pop3.ServerPassword));
    SMTPServer->setText(pf::FromCp1252(s.Smtp.ServerName));
    SMTPPort->setText(QString::number(s.Smtp.ServerPort));
    edtAccount->setText(pf::FromCp1252(s.Smtp.ServerUser));
    edtPassword->setText(pf::FromCp1252(s.Smtp.ServerPassword));
    // Type 1 selects "Simple Login"; other stored values show as "None".
    cboAuthType->setCurrentIndex(s.SMTPAuthenticationType == 1 ? 1 : 0);
}

void TfmEmailSetup::OKBtnClick()
{
    // Starting from the stored settings keeps the values that no box below replaces.
    TMailSettings s = ::LoadMailSettings();
    s.Pop3.ServerName = Bytes(POPServer);
    s.Pop3.ServerUser = Bytes(Account);
    s.Pop3.ServerPassword = Bytes(Password);
    s.Smtp.ServerName = Bytes(SMTPServer);
    s.Smtp.ServerUser = Bytes(edtAccount);
    s.Smtp.ServerPassword = Bytes(edtPassword);
    s.SMTPAuthenticationType = cboAuthType->currentIndex();
    SaveMailSettings(s);
    // The ports go in as typed.
    pf::TIniFile ini(MailIniName());
    // The record still carries the ports as loaded, so the typed ones must be written after
    // SaveMailSettings to be the values that stay.
    ini.WriteString("Pop3", "ServerPort", Bytes(POPPort));
    ini.WriteString("Smtp", "ServerPort", Bytes(SMTPPort));
    done(pf::mrOk);
}

void ShowEmailSetupForm()
{
    TfmEmailSetup form;
    pf::ShowModalForm(form);
}
