/*
 * Builds and runs the two modal log-in dialogs. Each constructor lays out its panel, boxes and
 * buttons through the shared helpers, and each showing empties the boxes, because one form object
 * serves many times. The OK handlers first walk the focus through the boxes, then hand the typed
 * values to the main window and raise a flag or send a message. OK, Exit, Escape and the title
 * bar's close button all end in done, which calls FormClose once the result is known.
 */
#include "hostcmd/login_forms.h"

#include "hostcmd/mq_key_input.h"
#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/fs/app_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/controls/form_pictures.h"
#include "services/controls/gradient_panel.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "session/idle_step.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int FormWidth = 400;
constexpr int PictureMaxHeight = 150;

// Looked up afresh for each use; it can be null, so callers test it before they touch the main
// window.
TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

// The look the log-in forms share: a gradient panel filling the form with the picture at its top.
TISGGradient* MakeGradient(QDialog& form, int height, QLabel*& picture)
{
    form.setFixedSize(FormWidth, height);
    auto* gradient = new TISGGradient(&form);
    gradient->setObjectName(QStringLiteral("ISGGradient1"));
    gradient->setGeometry(0, 0, FormWidth, height);
    picture = new QLabel(gradient);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The picture keeps to the top 150 pixels, which is why the forms start their rows of boxes at
    // 160.
    picture->setGeometry(0, 0, FormWidth, PictureMaxHeight);
    return gradient;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int top)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    label->setGeometry(30, top, 160, 22);
    return label;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, int top, bool password)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setStyleSheet(
        QStringLiteral("QLineEdit { background: silver; color: navy; lineedit-password-character: 42; }"));
    // Given the same top as its label, the box stands beside it: the label ends at x 190 and the
    // box starts at 195.
    box->setGeometry(195, top, 175, 24);
    if (password) box->setEchoMode(QLineEdit::Password);
    return box;
}

void MakeButtons(QDialog& form, QWidget* parent, int top, QPushButton*& ok, QPushButton*& exit)
{
    ok = new QPushButton(QStringLiteral("OK"), parent);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setGeometry(100, top, 90, 28);
    // As the default button, OK is what Enter presses from a box; that is why the OK handlers look
    // at the focus before they accept.
    ok->setDefault(true);
    exit = new QPushButton(QStringLiteral("Exit"), parent);
    exit->setObjectName(QStringLiteral("ExitBtn"));
    exit->setGeometry(210, top, 90, 28);
    // An auto-default button takes Enter over while it has the focus. With this off, Enter goes on
    // meaning OK.
    exit->setAutoDefault(false);
    // Qt hides a window whose flags change, so this belongs in construction, before the dialog is
    // shown.
    form.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
}

// Colours [Colors] PanelCenter and PanelEdges; the picture runfiles\introimage.bmp, at most 150 high.
void LoadLook(TISGGradient& gradient, QLabel& picture)
{
    OpenConfigFiles();
    const pf::TIniFile& ini = ConfigIni();
    // The centre is the gradient's end colour and the edges its start colour; a missing key reads
    // as 0.
    gradient.SetEndColor(ConfigColour(ini.ReadInteger("Colors", "PanelCenter", 0)));
    gradient.SetStartColor(ConfigColour(ini.ReadInteger("Colors", "PanelEdges", 0)));
    if (LoadPictureFile(&picture, pf::AppDir() + "\\runfiles\\introimage.bmp")) {
        const QPixmap shown = picture.pixmap();
        // Only shrinks, and keeps the proportions: a picture 800 wide and 300 high becomes 400 by
        // 150, while one 150 high or less stays as it is.
        if (shown.height() > PictureMaxHeight)
            picture.setPixmap(shown.scaledToHeight(PictureMaxHeight, Qt::SmoothTransformation));
    }
}

}  // namespace

void CentreOverMainWindow(QDialog& form)
{
    if (TGUIform* main = MainWindow()) {
        // For a main window at y 100, 701 high, and a form 284 high, half the difference is 208.5,
        // which rounds to 208, so the form goes to 308. Without a main window the form is not
        // moved.
        const int top = main->y() + static_cast<int>(std::nearbyint((main->height() - form.height()) / 2.0));
        const int left = main->x() + static_cast<int>(std::nearbyint((main->width() - form.width()) / 2.0));
        form.move(left, top);
    }
}

void CloseLoginForm(const char* tag, int result)
{
    toLog(tag);
    if (result != pf::mrOk) {
        toLog("ModalResult=" + std::to_string(result));
        if (TGUIform* main = MainWindow()) main->DisconnectBtnClick();
    }
}

// --- User id and password -------------------------------------------------------------------------------

TIDandPasswordForm::TIDandPasswordForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDandPasswordForm"));
    setModal(true);
    // Comes first because the labels, boxes and buttons are children of the gradient; as the form
    // owns the gradient, Qt frees them all with it.
    Gradient = MakeGradient(*this, 284, Picture);
    IDlabel = MakeLabel(Gradient, "IDlabel", "User ID:", 160);
    PasswordLabel = MakeLabel(Gradient, "PasswordLabel", "Password:", 196);
    UserID = MakeBox(Gradient, "UserID", 160, false);
    Password = MakeBox(Gradient, "Password", 196, true);
    MakeButtons(*this, Gradient, 240, OKBtn, ExitBtn);
    setTabOrder(UserID, Password);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    // Runs last, since it needs Gradient and Picture to exist.
    FormCreate();
}

void TIDandPasswordForm::FormCreate()
{
    LoadLook(*Gradient, *Picture);
}

// Runs on each showing, so a form kept from an earlier log-in comes up with empty boxes and
// follows a main window that has moved.
void TIDandPasswordForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TIDandPasswordForm::FormShow()
{
    CentreOverMainWindow(*this);
    UserID->clear();
    Password->clear();
    UserID->setFocus();
}

void TIDandPasswordForm::OKBtnClick()
{
    // Enter presses OK while the focus stays in the box, so from the user id it only moves on. A
    // click that takes the focus to the button accepts at once.
    if (UserID->hasFocus()) {
        Password->setFocus();
        return;
    }
    if (TGUIform* main = MainWindow()) {
        main->UserID = pf::ToCp1252(UserID->text());
        main->UserPassword = pf::ToCp1252(Password->text());
    }
    // Nothing is sent here: the flag only notes that the user id is to go out, and the values it
    // needs are stored just above.
    LatePending.SendUserIDPending = true;
    // FormClose empties this box only after a result other than OK, so without this line the
    // accepted password would stay in the kept form.
    Password->clear();
    done(pf::mrOk);
}

void TIDandPasswordForm::ExitBtnClick()
{
    done(pf::mrCancel);
}

// QDialog::done stores the result and hides the dialog; FormClose must follow it, because it reads
// result(). Escape and the close button arrive here through reject.
void TIDandPasswordForm::done(int result)
{
    QDialog::done(result);
    FormClose();
}

void TIDandPasswordForm::FormClose()
{
    if (result() != pf::mrOk) Password->clear();
    CloseLoginForm("IDandPasswordForm.formclose", result());
}

// --- The expired password ------------------------------------------------------------------------------

TgetNewPasswordForm::TgetNewPasswordForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("getNewPasswordForm"));
    setWindowTitle(QStringLiteral("Password Expired"));
    setModal(true);
    Gradient = MakeGradient(*this, 317, Picture);
    MakeLabel(Gradient, "oldPasswordLabel", "Old Password:", 160);
    MakeLabel(Gradient, "newPasswordLabel", "New Password:", 196);
    MakeLabel(Gradient, "confirmNewPasswordLabel", "Confirm New Password:", 232);
    oldPasswordEdit = MakeBox(Gradient, "oldPasswordEdit", 160, true);
    newPasswordEdit = MakeBox(Gradient, "newPasswordEdit", 196, true);
    confirmNewPasswordEdit = MakeBox(Gradient, "confirmNewPasswordEdit", 232, true);
    MakeButtons(*this, Gradient, 274, OKBtn, ExitBtn);
    setTabOrder(oldPasswordEdit, newPasswordEdit);
    setTabOrder(newPasswordEdit, confirmNewPasswordEdit);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    FormCreate();
}

void TgetNewPasswordForm::FormCreate()
{
    LoadLook(*Gradient, *Picture);
}

void TgetNewPasswordForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Serves as the general reset too: besides each showing, it runs after a refused entry, after an
// accepted one and after leaving without OK.
void TgetNewPasswordForm::FormShow()
{
    CentreOverMainWindow(*this);
    oldPasswordEdit->clear();
    newPasswordEdit->clear();
    confirmNewPasswordEdit->clear();
    oldPasswordEdit->setFocus();
}

// A mismatched or blank new password is not told: the dialog starts again with empty boxes.
void TgetNewPasswordForm::OKBtnClick()
{
    // Three presses of Enter are needed: the first goes from the old password to the new one, the
    // second to the confirmation, and the third reaches the checks below.
    if (oldPasswordEdit->hasFocus()) {
        newPasswordEdit->setFocus();
        return;
    }
    if (newPasswordEdit->hasFocus()) {
        confirmNewPasswordEdit->setFocus();
        return;
    }
    const std::string oldPassword = pf::ToCp1252(oldPasswordEdit->text());
    const std::string newPassword = pf::ToCp1252(newPasswordEdit->text());
    // Trim serves the blank test only. The comparison uses the untrimmed text, so "abc" and "abc "
    // do not match, and a password with outer spaces goes out as typed.
    if (newPassword != pf::ToCp1252(confirmNewPasswordEdit->text()) || pf::Trim(newPassword).empty()) {
        FormShow();
        return;
    }
    // From here on the main window holds the new password; the old one survives only as the
    // argument of the message sent next.
    if (TGUIform* main = MainWindow()) main->UserPassword = newPassword;
    sendNewPasswordMsg(oldPassword, newPassword);
    // Empties the three boxes before closing, because FormClose does so only for a result other
    // than OK.
    FormShow();
    done(pf::mrOk);
}

void TgetNewPasswordForm::ExitBtnClick()
{
    done(pf::mrCancel);
}

void TgetNewPasswordForm::done(int result)
{
    QDialog::done(result);
    FormClose();
}

void TgetNewPasswordForm::FormClose()
{
    if (result() != pf::mrOk) FormShow();
    CloseLoginForm("getNewPasswordForm.formclose", result());
}
