/*
 * Builds two modal dialogs in code and passes their answers on through shared state more than
 * through the modal result. Both exit-warning buttons end with mrCancel, so
 * SessionState.EmergencyExit tells a caller which was chosen; it is cleared at each program-made
 * show and set by the exit button. The password prompt hands its entry to the access passwords
 * before it ends with mrOk. Buttons, Escape and the window's close button all come together in
 * done, which in the prompt also empties the edit.
 */
#include "services/shared_dialogs.h"

#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/access_password.h"
#include "services/records/logon_settings.h"
#include "services/records/session_state.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

void CentreOnScreen(QWidget& window)
{
    // The size must be settled first, because the position below is worked out from the window's
    // width and height.
    window.adjustSize();
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // Without a screen the window is resized but stays where it is.
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The area's own left and top are added because a second monitor need not start at 0: with
    // left 1920, width 1280 and a window 400 wide, x is 1920 + 440 = 2360.
    window.move(area.left() + (area.width() - window.width()) / 2,
                area.top() + (area.height() - window.height()) / 2);
}

}  // namespace

// ---- The exit warning ----

TExitWarningTexts ExitWarningTexts(const std::string& systemModeText)
{
    // The comparison is exact, letter case included, and any other mode gets the last pair of
    // texts. The members point at string literals, so they stay valid after the return.
    if (systemModeText == "LIVE")
        return {"Warning - Be Sure to Disconnect from Server before Exiting.", "Return to Program"};
    if (systemModeText == "Yarvel")
        return {"Warning - To properly exit system, return to the Program Menu and select \"Exit system\".",
                "Return to Program"};
    return {"Warning - To properly exit system, return to the Program Menu and select 'Exit system'.",
            "Return to Quillon"};
}

TExitWarningForm::TExitWarningForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ExitWarningForm"));
    setWindowTitle(QStringLiteral("Exit Warning"));
    setModal(true);
    Icon = new QLabel(this);
    Icon->setObjectName(QStringLiteral("Image1"));
    Icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    Label1->setFont(font);
    Label1->setStyleSheet(QStringLiteral("color: navy;"));
    Label1->setMinimumWidth(320);
    ReturnBtn = new QPushButton(this);
    ReturnBtn->setObjectName(QStringLiteral("ReturnBtn"));
    ReturnBtn->setDefault(true);
    EmergencyExitBtn = new QPushButton(QStringLiteral("Exit Now"), this);
    EmergencyExitBtn->setObjectName(QStringLiteral("EmergencyExitBtn"));
    // Keeps this button from becoming the default when it gets the focus, so Enter stays with the
    // return button.
    EmergencyExitBtn->setAutoDefault(false);

    auto* text = new QHBoxLayout();
    text->addWidget(Icon, 0, Qt::AlignTop);
    text->addWidget(Label1, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(ReturnBtn);
    buttons->addWidget(EmergencyExitBtn);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(text);
    layout->addLayout(buttons);
    // The dialog keeps to the size its layout asks for, so it follows the length of the warning
    // set in FormCreate and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ReturnBtn, &QPushButton::clicked, this, [this] { ReturnBtnClick(); });
    connect(EmergencyExitBtn, &QPushButton::clicked, this, [this] { EmergencyExitBtnClick(); });
    // Must come after the controls are made, since it writes into Label1 and ReturnBtn.
    FormCreate();
}

void TExitWarningForm::FormCreate()
{
    // The mode is read here and not at each show, so a form that already exists keeps its texts
    // until FormCreate runs again.
    const TExitWarningTexts texts = ExitWarningTexts(LogOn.SystemModeText);
    Label1->setText(QString::fromLatin1(texts.Warning));
    ReturnBtn->setText(QString::fromLatin1(texts.ReturnCaption));
}

void TExitWarningForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They must not reset the answer or move the window.
    if (!event->spontaneous()) FormShow();
}

void TExitWarningForm::FormShow()
{
    // Forgets an exit chosen at an earlier show; closing by Escape or the window button then
    // counts as returning.
    SessionState.EmergencyExit = false;
    CentreOnScreen(*this);
}

void TExitWarningForm::ReturnBtnClick()
{
    SessionState.EmergencyExit = false;
    done(pf::mrCancel);
}

void TExitWarningForm::EmergencyExitBtnClick()
{
    // Unlike EmergencyExit, this flag is not cleared when the form is shown again.
    SessionState.SkipExitWarning = true;
    SessionState.EmergencyExit = true;
    done(pf::mrCancel);
}

// Escape and the window's close button arrive here. EmergencyExit is left alone and still holds
// the false set by FormShow.
void TExitWarningForm::reject()
{
    done(pf::mrCancel);
}

// ---- The access-password prompt ----

TLowLevelPWDform::TLowLevelPWDform(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("LowLevelPWDform"));
    setWindowTitle(QStringLiteral("Enter Password"));
    setModal(true);
    PWDedit = new QLineEdit(this);
    PWDedit->setObjectName(QStringLiteral("PWDedit"));
    PWDedit->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk, shown in place of each typed character.
    PWDedit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Ok = new QPushButton(QStringLiteral("Ok"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Ok->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(Ok);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PWDedit);
    layout->addLayout(buttons);

    connect(Ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(pf::mrCancel); });
    FormCreate();
    CentreOnScreen(*this);
}

void TLowLevelPWDform::FormCreate()
{
    PWDedit->clear();
}

void TLowLevelPWDform::OkClick()
{
    // The order counts: the lower-cased entry is handed over before the local copy is wiped, and
    // done then empties the edit.
    std::string entry = pf::LowerCase(pf::ToCp1252(PWDedit->text()));
    SetAccessPasswordEntry(entry);
    WipeSecret(entry);
    done(pf::mrOk);
}

// OkClick, the Cancel button and reject all end here. The edit is cleared before QDialog::done
// because that emits finished, whose handlers then find it empty.
void TLowLevelPWDform::done(int result)
{
    // Whatever the answer, the typed text does not stay in the hidden prompt.
    PWDedit->clear();
    QDialog::done(result);
}

void TLowLevelPWDform::reject()
{
    done(pf::mrCancel);
}

void CloseLowLevelPWDform()
{
    TLowLevelPWDform* form = pf::Application().FindForm<TLowLevelPWDform>();
    // Closing a visible dialog makes QDialog call reject, so the prompt ends with mrCancel and its
    // edit is emptied.
    if (form && form->isVisible()) form->close();
}
