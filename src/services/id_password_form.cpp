/*
 * Asks for a host user ID or a password in one modal dialog and puts the answer into the main
 * window's fields. The caption of Label1 decides which is being asked: it selects the echo mode on
 * showing and the target field on OK. FindOrCreateIDPasswordForm supplies the form and runs
 * FormCreate on one it has just made. OK, Exit and reject all end in done, which runs FormClose
 * while the dialog is visible and then clears the input. On a result other than OK, FormClose may
 * send F4, disconnect or close the main window, depending on the host family flags.
 */
#include "services/id_password_form.h"

#include "services/controls/form_pictures.h"

#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/access_password.h"
#include "services/config_files.h"
#include "services/controls/gradient_panel.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "services/records/logon_settings.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "services/subsystem_calls.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cstring>

// Becomes null by itself when the form is destroyed, so the next FindOrCreateIDPasswordForm call
// looks for or builds another one.
QPointer<TIDPasswordForm> IDPasswordForm;

namespace {

constexpr int DesignWidth = 360;
constexpr int DesignHeight = 330;
constexpr int BitmapMaxHeight = 150;
// F4, whose key map sequence ends a log-on at Progress-type hosts.
constexpr int VirtualKeyF4 = 115;

// The menu browser, found by its class: it belongs to a subsystem above this one.
QWidget* MenuBrowser()
{
    // The match is on the exact class name; if that class were renamed, nothing would fail to
    // compile and the prompt would simply centre on the screen.
    for (const QPointer<QWidget>& form : pf::Application().Forms())
        if (form && std::strcmp(form->metaObject()->className(), "TBrowseForm") == 0) return form.data();
    return nullptr;
}

// Null when the application has no such form, so callers test the result.
TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

// The result of OutputString is dropped: with the port closed the key is not sent and the prompt
// still closes.
void SendF4(TGUIform& main)
{
    main.OutputString(GetKeySequence(VirtualKeyF4));
}

}  // namespace

// Lower-cases an ID only under CorvaneSwitch and only if every character is in UpperCaseSet. With
// a set of A to Z, "SMITH" becomes "smith", while "SMITH1" stays as typed because of the digit.
std::string HostUserIDFromInput(const std::string& input)
{
    if (!Families.CorvaneSwitch || input.empty()) return input;
    for (char c : input)
        if (!StartValues.UpperCaseSet.Contains(static_cast<unsigned char>(c))) return input;
    return pf::LowerCase(input);
}

TIDPasswordForm::TIDPasswordForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("IDPasswordForm"));
    setWindowTitle(QStringLiteral("  "));
    setModal(true);
    Gradient = new TISGGradient(this);
    Gradient->setObjectName(QStringLiteral("ISGGradient1"));
    Gradient->SetGradientType(gtVertical);
    IntroImage = new QLabel(Gradient);
    IntroImage->setObjectName(QStringLiteral("IntroImage"));
    IntroImage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Stays hidden until FormCreate has tried to load a picture.
    IntroImage->setVisible(false);
    Label1 = new QLabel(QStringLiteral("Password:"), Gradient);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    ExtendedPasswordLabel = new QLabel(Gradient);
    ExtendedPasswordLabel->setObjectName(QStringLiteral("ExtendedPasswordLabel"));
    ExtendedPasswordLabel->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    ExtendedPasswordLabel->setWordWrap(true);
    // It shows the host's own prompt text, which must not be read as markup.
    ExtendedPasswordLabel->setTextFormat(Qt::PlainText);
    ExtendedPasswordLabel->setVisible(false);
    UserInput = new QLineEdit(Gradient);
    UserInput->setObjectName(QStringLiteral("UserInput"));
    UserInput->setStyleSheet(
        QStringLiteral("QLineEdit { background: silver; color: navy; lineedit-password-character: 42; }"));
    OKBtn = new QPushButton(QStringLiteral("OK"), Gradient);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), Gradient);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    // An auto-default button becomes the default while it has focus, so Enter would then press
    // Exit instead of OK.
    ExitBtn->setAutoDefault(false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Gradient);
    auto* inner = new QVBoxLayout(Gradient);
    // The stretch of 1 gives the picture the spare height; the rows below keep their natural size.
    inner->addWidget(IntroImage, 1);
    inner->addWidget(Label1);
    inner->addWidget(ExtendedPasswordLabel);
    inner->addWidget(UserInput);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(ExitBtn);
    buttons->addStretch(1);
    inner->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    resize(DesignWidth, DesignHeight);
}

// Meant to run once per form, since the last step adds to the current height and a second run
// would enlarge the dialog again.
void TIDPasswordForm::FormCreate()
{
    // 1-2.
    OpenConfigFiles();
    const pf::TIniFile& ini = ConfigIni();
    Gradient->SetEndColor(ConfigColour(ini.ReadInteger("Colors", "PanelCenter", 0)));
    Gradient->SetStartColor(ConfigColour(ini.ReadInteger("Colors", "PanelEdges", 0)));
    // 3. A missing picture leaves the image empty.
    const std::string runfiles = pf::AppDir() + "\\runfiles\\";
    // PlavoSwitch scales the JPEG to the label and has no bitmap fallback. Otherwise the bitmap is
    // tried only after the JPEG fails, and only a bitmap that loaded gets the height limit.
    if (Families.PlavoSwitch) {
        IntroImage->setScaledContents(true);
        LoadPictureFile(IntroImage, runfiles + "introimage.jpg");
    } else if (!LoadPictureFile(IntroImage, runfiles + "introimage.jpg") &&
               LoadPictureFile(IntroImage, runfiles + "introimage.bmp")) {
        IntroImage->setMaximumHeight(BitmapMaxHeight);
    }
    // 4. Thicker window frames keep the client area its designed size.
    IntroImage->setVisible(true);
    // The allowance starts above 27: a TitleBarExtra of 31 makes the dialog 4 pixels taller, and
    // 27 or less changes nothing.
    if (LogOn.TitleBarExtra > 27) resize(width(), height() + LogOn.TitleBarExtra - 27);
}

void TIDPasswordForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; running FormShow for them would erase a half-typed answer.
    if (!event->spontaneous()) FormShow();
}

void TIDPasswordForm::FormShow()
{
    if (Families.SystemMode == 1) {
        IntroImage->setAttribute(Qt::WA_TranslucentBackground);
        IntroImage->setAutoFillBackground(false);
    }
    // Centred on the menu browser, else on the screen.
    QRect around;
    if (QWidget* browser = MenuBrowser())
        around = browser->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        around = screen->availableGeometry();
    // Half the spare width goes to the left: a 360-pixel dialog over an area starting at 100 and
    // 800 wide lands at 100 + 440 / 2 = 320. With neither browser nor screen the position is left
    // alone.
    if (!around.isNull())
        move(around.left() + (around.width() - width()) / 2, around.top() + (around.height() - height()) / 2);
    // The caption must be set before the dialog is shown, because the echo mode is chosen only
    // here. Any text other than exactly "Password:" leaves the typing readable.
    UserInput->setEchoMode(Label1->text() == QStringLiteral("Password:") ? QLineEdit::Password
                                                                         : QLineEdit::Normal);
    UserInput->clear();
    UserInput->setFocus();
}

// Stores the answer by caption, value first and ready flag after it, so a set flag always has its
// value in place. A caption matching neither text stores nothing, yet the dialog still ends with
// OK.
void TIDPasswordForm::OKBtnClick()
{
    TGUIform* main = MainWindow();
    std::string input = pf::ToCp1252(UserInput->text());
    if (!main) {
        if (LogState.LoggingEnabled) toLog("IDPasswordForm:NoMainWindow");
    } else if (Label1->text() == QStringLiteral("User ID:")) {
        main->HostUserID = HostUserIDFromInput(input);
        main->HostUserIDReady = true;
    } else if (Label1->text() == QStringLiteral("Password:")) {
        // Done before the assignment, which may switch to another buffer and leave the old
        // characters out of reach.
        WipeSecret(main->HostPassword);
        main->HostPassword = input;
        main->HostPasswordReady = true;
    }
    WipeSecret(input);
    SessionState.IDPasswordAccepted = true;
    done(pf::mrOk);
}

void TIDPasswordForm::ExitBtnClick()
{
    if (TGUIform* main = MainWindow()) {
        // Exit ends the prompt with Cancel, and the close sends the host its F4 for that; a second one
        // here would take the host a further step back. Only where the close sends none (Kelmar) does
        // Exit send it.
        if (Families.AppTypeCode == 3 && result() != pf::mrOk && Families.KelmarSwitch) SendF4(*main);
        // Only one branch runs: with both switches set, the disconnect wins and no carriage return
        // is sent.
        if (Families.QueskSwitch)
            main->DisconnectBtnClick();
        else if (Families.WyndSwitch)
            main->OutputString("\r");
    }
    done(pf::mrCancel);
}

// Carries out what leaving the prompt means for the host; an OK result skips all of it and only
// resets the labels.
void TIDPasswordForm::FormClose(int result)
{
    if (result != pf::mrOk) {
        TGUIform* main = MainWindow();
        if (Families.KelmarSwitch) {
            if (main) main->DisconnectBtnClick();
        } else {
            if (Families.AppTypeCode == 3 && main) SendF4(*main);
            if (Families.HalbekSwitch) {
                StopAutoReconnect();
                // Both flags are set before close(), because the main window's close event is
                // handled inside that call.
                SessionState.SkipExitWarning = true;
                SessionState.EmergencyExit = true;
                if (main) main->close();
            }
        }
    }
    // Returns to the ordinary label layout, so a prompt that wants the extended text has to switch
    // the labels again for each showing.
    ExtendedPasswordLabel->setVisible(false);
    Label1->setVisible(true);
}

void TIDPasswordForm::done(int result)
{
    // A dialog that is already hidden skips FormClose, so a repeated call cannot send F4 or
    // disconnect a second time.
    if (!isVisible()) {
        QDialog::done(result);
        return;
    }
    // Set ahead of FormClose so that result() is already current for code that runs during it.
    setResult(result);
    FormClose(result);
    // The answer has been handed over; it does not stay in the hidden prompt.
    UserInput->clear();
    QDialog::done(result);
}

// QDialog routes Escape and the title bar's close button here, so both count as Cancel and get the
// same host handling.
void TIDPasswordForm::reject()
{
    done(pf::mrCancel);
}

// Tries the remembered pointer, then the application's forms, and only then builds one. A form
// found by the search is returned without FormCreate being run on it.
TIDPasswordForm* FindOrCreateIDPasswordForm()
{
    if (!IDPasswordForm) IDPasswordForm = pf::Application().FindForm<TIDPasswordForm>();
    if (!IDPasswordForm) {
        auto* form = new TIDPasswordForm();
        // Remembered before FormCreate runs, so a nested call during the set-up gets this form
        // instead of building another.
        IDPasswordForm = form;
        pf::Application().AdoptForm(form);
        form->FormCreate();
    }
    return IDPasswordForm.data();
}
