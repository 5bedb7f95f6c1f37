/*
 * Collects a user id and password in one dialog and hands them to the main window. Showing it runs
 * FormShow, which empties the password box; OK copies both texts into TGUIform and, outside SSH,
 * raises LatePending.SendUserIDPending. OK, Exit, Escape and the window's close button all end in
 * done, which stores the result before FormClose reports it through CloseLoginForm. The
 * application keeps the form and reuses it, so nothing typed goes away by itself.
 */
#include "hostcmd/single_id_password_form.h"

#include "hostcmd/login_forms.h"

#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "session/idle_step.h"
#include "session/ports.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <cmath>

namespace {

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

}  // namespace

TsingleIDpasswordForm::TsingleIDpasswordForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("singleIDpasswordForm"));
    setWindowTitle(QStringLiteral("Login"));
    // The size is fixed because the children sit at absolute positions: the picture fills 400 by
    // 180, the first row starts at 196 and the buttons end at 276 + 28 = 304.
    setFixedSize(400, 322);
    Picture = new QLabel(this);
    Picture->setGeometry(0, 0, 400, 180);
    Picture->setAlignment(Qt::AlignCenter);
    IDlabel = new QLabel(QStringLiteral("User ID:"), this);
    IDlabel->setGeometry(40, 196, 120, 22);
    PWlabel = new QLabel(QStringLiteral("Password:"), this);
    PWlabel->setGeometry(40, 230, 120, 22);
    const QString labelStyle = QStringLiteral("color: white; font-weight: bold;");
    IDlabel->setStyleSheet(labelStyle);
    PWlabel->setStyleSheet(labelStyle);
    const QString editStyle = QStringLiteral("background: silver; color: navy;");
    UserID = new QLineEdit(this);
    UserID->setObjectName(QStringLiteral("UserID"));
    UserID->setGeometry(170, 196, 190, 24);
    UserID->setStyleSheet(editStyle);
    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    Password->setGeometry(170, 230, 190, 24);
    Password->setEchoMode(QLineEdit::Password);
    Password->setStyleSheet(editStyle);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(100, 276, 90, 28);
    // As the default button OK also fires on Enter in either box, without taking the focus;
    // OKBtnClick relies on that.
    OKBtn->setDefault(true);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    ExitBtn->setGeometry(210, 276, 90, 28);
    setTabOrder(UserID, Password);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    // Runs last, since it writes to Picture.
    FormCreate();
}

void TsingleIDpasswordForm::FormCreate()
{
    const std::string jpeg = pf::AppDir() + "\\runfiles\\introimage.jpg";
    const std::string bmp = pf::AppDir() + "\\runfiles\\introimage.bmp";
    // The jpg wins when both exist. With neither, name is the bmp path, the next test fails and
    // the label stays empty.
    const std::string name = pf::FileExists(jpeg) ? jpeg : bmp;
    QPixmap picture;
    if (pf::FileExists(name) && picture.load(QString::fromStdString(pf::ResolveName(name))))
        Picture->setPixmap(picture);
}

void TsingleIDpasswordForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TsingleIDpasswordForm::FormShow()
{
    // For an SSH log-on the intro form places the dialog over itself.
    if (!SessionPorts.UseSSHConnection) CentreOverMainWindow(*this);
    // A reused form still holds the last user id, which stays as a suggestion; the password has to
    // be typed again.
    Password->clear();
    UserID->setFocus();
}

// Enter in the user id box moves on to the password; only from there (or a click) does OK accept.
void TsingleIDpasswordForm::OKBtnClick()
{
    if (UserID->hasFocus()) {
        Password->setFocus();
        return;
    }
    // Both texts must be copied before the Password box is cleared below.
    if (TGUIform* main = MainWindow()) {
        main->UserID = pf::ToCp1252(UserID->text());
        main->UserPassword = pf::ToCp1252(Password->text());
    }
    if (!SessionPorts.UseSSHConnection) LatePending.SendUserIDPending = true;
    Password->clear();
    done(pf::mrOk);
}

void TsingleIDpasswordForm::ExitBtnClick()
{
    done(pf::mrCancel);
}

// The base call comes first because FormClose reads result(), which QDialog::done sets.
void TsingleIDpasswordForm::done(int result)
{
    QDialog::done(result);
    FormClose();
}

void TsingleIDpasswordForm::FormClose()
{
    // After OK the box has already been emptied by OKBtnClick; this covers the other ways out.
    if (result() != pf::mrOk) Password->clear();
    CloseLoginForm("singleIDpasswordForm.formclose", result());
}

TsingleIDpasswordForm* FindOrCreateSingleIDpasswordForm()
{
    TsingleIDpasswordForm* form = pf::Application().FindForm<TsingleIDpasswordForm>();
    if (!form) {
        form = new TsingleIDpasswordForm();
        pf::Application().AdoptForm(form);
    }
    return form;
}

// Replaces the constructor's texts, so a missing FormCaption gives "Login Form", not "Login".
void SetLoginFormTexts(TsingleIDpasswordForm& form)
{
    const pf::TIniFile& ini = ConfigIni();
    form.IDlabel->setText(pf::FromCp1252(ini.ReadString("Login", "IDlabel", "User ID:")));
    form.PWlabel->setText(pf::FromCp1252(ini.ReadString("Login", "PWlabel", "Password:")));
    form.setWindowTitle(pf::FromCp1252(ini.ReadString("Login", "FormCaption", "Login Form")));
}
