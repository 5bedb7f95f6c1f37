// Window image capture and the application's activation and focus logging.
//
// The capture takes the image straight from the window system (the whole screen, or the window in front)
// instead of simulating the Print Screen key and waiting for the clipboard, so there is no key to choose
// by the system's version and no clipboard wait: the 8-second time-out becomes an image that could not
// be taken. The look the capture asks for (black disabled text, the data-entry form on white) is set
// before the grab and put back after it.
#include "customforms/cde_idle_services.h"
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_panel.h"
#include "navigation/browse_form.h"
#include "platform/app/application.h"
#include "platform/app/timer.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "services/gui_form.h"
#include "services/log_exception_report.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/init_settings.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/screen_capture.h"
#include "shell/intro_form.h"
#include "shell/startup.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace {

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

pf::TTimer& CaptureTimer()
{
    static pf::TTimer* timer = [] {
        auto* t = new pf::TTimer();  // kept for the run: program-wide, like the form that owned it
        t->SetEnabled(false);
        t->OnTimer = ScreenCaptureTimer1Timer;
        return t;
    }();
    return *timer;
}

// Waits while the loop runs, as the classic wait with message processing does.
void WaitProcessing(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Black disabled text for the time of the capture.
class TDisabledTextBlack
{
public:
    void Apply()
    {
        saved_ = QApplication::palette();
        QPalette black = saved_;
        black.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
        black.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
        black.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::black);
        QApplication::setPalette(black);
        applied_ = true;
        QCoreApplication::processEvents();
    }
    void Restore()
    {
        if (!applied_) return;
        QApplication::setPalette(saved_);
        applied_ = false;
    }

private:
    QPalette saved_;
    bool applied_ = false;
};

// The data-entry form drawn on white for the time of the capture.
class TWhiteDataEntry
{
public:
    void Apply()
    {
        TDataEntryForm* de = Forms.DataEntryForm;
        if (!de || !de->isVisible()) return;
        TDEAppearance& a = DEAppearance;
        savedClass0_ = a.AttribColors[0];
        savedForm_ = a.DEFormColor;
        a.AttribColors[0] = clWhite;
        a.DEFormColor = clWhite;
        applied_ = true;
        Repaint(clWhite);
    }
    void Restore()
    {
        if (!applied_) return;
        DEAppearance.AttribColors[0] = savedClass0_;
        DEAppearance.DEFormColor = savedForm_;
        applied_ = false;
        Repaint(savedForm_);
    }

private:
    static void Repaint(TColor panelColour)
    {
        if (TmyPanel* panel = DEForm.DEPanels[1]) {
            panel->SetColor(panelColour);
            DERedrawPanel(1);
        }
        WaitProcessing(20);
        QCoreApplication::processEvents();
    }

    TColor savedClass0_ = 0;
    TColor savedForm_ = 0;
    bool applied_ = false;
};

bool Visible(const QWidget* w)
{
    return w && w->isVisible();
}

// The window in front: the active one, else the first shown of the windows the user works in.
QWidget* FrontWindow()
{
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* w : {static_cast<QWidget*>(Forms.BrowseForm), static_cast<QWidget*>(Forms.DataEntryForm),
                       static_cast<QWidget*>(Forms.GUIform), static_cast<QWidget*>(Forms.IntroForm)})
        if (Visible(w)) return w;
    return nullptr;
}

QImage Grab(bool wholeScreen)
{
    if (wholeScreen) {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->grabWindow(0).toImage() : QImage();
    }
    QWidget* front = FrontWindow();
    return front ? front->grab().toImage() : QImage();
}

// The page that shows the image, written when the installation has none of its own.
bool EnsureImagePage(const std::string& pageName)
{
    if (pf::FileExists(pageName)) return true;
    QFile page(QString::fromStdString(pageName));
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    page.write("<HTML>\r\n<HEAD><TITLE>Window Image</TITLE></HEAD>\r\n<BODY>\r\n"
               "<IMG SRC=\"WindowImage.bmp\">\r\n</BODY>\r\n</HTML>\r\n");
    return page.error() == QFile::NoError;
}

}  // namespace

void ResetScreenCaptureForTests()
{
    ScreenCapture = TScreenCapture();
    CaptureTimer().SetEnabled(false);
}

void RequestScreenCapture(bool wholeScreen)
{
    ScreenCapture.CaptureKeyMode = MainWindowSettings.PrintKey2000 ? !wholeScreen : wholeScreen;
    ScreenCapture.CapturePending = true;
    pf::TTimer& timer = CaptureTimer();
    timer.SetInterval(500);
    timer.Restart();
}

void ScreenCaptureTimer1Timer()
{
    if (ScreenCapture.CapturePending) {
        ScreenCapture.CapturePending = false;
        if (Forms.IntroForm)
            pf::Application().PostMessage(Forms.IntroForm, wm_WindowImageCapture);
        else
            Log("Bad_WindowImageCapture-NoIntroForm");
        return;
    }
    ScreenCapture.CaptureTimedOut = true;
    CaptureTimer().SetEnabled(false);
}

void WindowImageCapture()
{
    const bool whole = ScreenCapture.CaptureKeyMode;
    Log(std::string("WindowImageCapture-") + (whole ? "True" : "False"));
    const bool requestOnly = MainWindowSettings.PrintScreenRequestOnly;
    TDisabledTextBlack disabledText;
    TWhiteDataEntry whiteForm;
    if (!requestOnly && InitSettings.ForceDisabledTextBlack) disabledText.Apply();
    if (Families.ForceWhiteBG4ScreenPrint) whiteForm.Apply();

    ScreenCapture.CaptureTimedOut = false;
    const QImage image = Grab(whole);
    if (requestOnly) {
        // The image is left on the clipboard for other programs, as the key would have left it.
        if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
        whiteForm.Restore();
        Log("PrintScreenRequestOnly-exit");
        return;
    }
    if (image.isNull()) ScreenCapture.CaptureTimedOut = true;
    Log("after-delayticks");
    disabledText.Restore();
    whiteForm.Restore();
    CaptureTimer().SetEnabled(false);

    if (ScreenCapture.CaptureTimedOut) {
        ShowMessageText("Screen capture timed out.");
    } else {
        Log("Before-FetchImageFromClipboard");
        Log("After-FetchImageFromClipboard");
        const std::string imageName = pf::ResolveName(pf::AppDir() + "\\runfiles\\WindowImage.bmp");
        const std::string pageName = pf::ResolveName(pf::AppDir() + "\\runfiles\\WindowImage.htm");
        if (image.save(QString::fromStdString(imageName), "BMP") && EnsureImagePage(pageName)) {
            if (Forms.GUIform) Forms.GUIform->CallQLscreenPrint();
        } else {
            Log("Error:Exception-in-ScreenCapture");
            ShowMessageText("An error occurred in attempting screen capture");
        }
        pf::Application().SetDefaultCursor();
    }
    Log("End-WindowImageCapture");
}

void TIntroForm::WindowImageCapture()
{
    ::WindowImageCapture();
}

void TIntroForm::AppException(const std::exception* e)
{
    TExceptionInfo info;
    if (e)
        info = ExceptionInfoOf(*e);
    else
        info.Message = "unknown exception";
    if (Forms.GUIform)
        Forms.GUIform->ReportException(info, false);
    else
        Log("Error:" + info.ClassName + ":" + info.Message);
}

void TIntroForm::AppActivate()
{
    if (LogState.ShuttingDown) return;
    Log("AppActivate");
    if (CDEFormInFrontIndex() > 0) {
        QWidget* front = CDEFormInFrontWindow();
        if (Visible(front) && MarkCDEFocusToDocPending(front)) Log("SetFocusToDocPending:=True1");
    }
}

void TIntroForm::AppDeactivate()
{
    Log("AppDeactivate");
}

void TIntroForm::ActiveControlChange(QWidget* control)
{
    if (!control) {
        Log("ACC_:_nil");
        return;
    }
    Log(std::string("AC_class:_") + control->metaObject()->className());
    Log("AC_name:_" + control->objectName().toStdString());
}

void TIntroForm::FocusChanged(QWidget* now)
{
    ActiveControlChange(now);
    ActiveWindowMayHaveChanged();
}

void TIntroForm::ActiveWindowMayHaveChanged()
{
    QWidget* now = QApplication::activeWindow();
    if (now == activeForm_.data() && hadActiveForm_ == (now != nullptr)) return;
    activeForm_ = now;
    hadActiveForm_ = now != nullptr;
    ActiveFormChange();
}

void TIntroForm::ActiveFormChange()
{
    QWidget* form = QApplication::activeWindow();
    if (QApplication::focusWidget() && form) {
        Log(std::string("AF_class:_") + form->metaObject()->className());
        Log("AF_name:_" + form->objectName().toStdString());
    } else {
        Log("AF_:_nil");
    }
    if (form && form->objectName() == QLatin1String("CDEForm") && MarkCDEFocusToDocPending(form))
        Log("SetFocusToDocPending:=True2");
}
