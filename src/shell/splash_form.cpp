/*
 * Shows a picture window at program start and takes it down again, with optional animated
 * transitions at both ends. FormCreate sizes the window and loads the picture. Show makes it
 * visible and, with effects on, leads FormShow to copy the screen behind it; ShowWithEffect then
 * starts the animation or the closing timer. The timer and a mouse click both end in
 * HideWithEffect. One transition object at a time paints that screen copy over the panel. Call
 * FormCreate, Show and ShowWithEffect in that order.
 */
#include "shell/splash_form.h"

#include "platform/app/clock.h"
#include "platform/app/timer.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/controls/form_pictures.h"
#include "services/records/families.h"
#include "services/screen_services.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int DesignWidth = 550;
constexpr int DesignHeight = 350;
constexpr int FuseMs = 750;
constexpr int WipeMs = 600;
constexpr int FrameMs = 25;
constexpr int FuseCell = 10;

// Draws the screen copy over the part of the panel that the transition has not reached yet: for the
// fuse the cells still to be revealed, in a fixed random order; for the wipe the part above its edge.
class TTransitionOverlay : public QWidget
{
public:
    TTransitionOverlay(QWidget* parent, bool fuse, const QPixmap& copy)
        : QWidget(parent), fuse_(fuse), copy_(copy)
    {
        // Clicks pass through the overlay to the picture, so a click during the fuse still takes
        // the splash down.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
        // Rounds up so that a partly filled last column or row still gets cells: 550 x 350 gives
        // 55 x 35 = 1925, and a width of 551 gives 56 columns.
        const int cols = (width() + FuseCell - 1) / FuseCell, rows = (height() + FuseCell - 1) / FuseCell;
        order_.resize(static_cast<std::size_t>(std::max(0, cols * rows)));
        std::iota(order_.begin(), order_.end(), 0);
        std::mt19937 random(0x5e1a);
        std::shuffle(order_.begin(), order_.end(), random);
        cols_ = cols;
    }
    // 0 before the start, 1 at the end.
    double Progress = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (copy_.isNull()) return;
        QRegion covered;
        if (fuse_) {
            // At Progress 0.5 with 1925 cells, 962 count as revealed and the loop covers the other
            // 963.
            const std::size_t revealed =
                static_cast<std::size_t>(Progress * static_cast<double>(order_.size()));
            for (std::size_t i = revealed; i < order_.size(); ++i) {
                const int cell = order_[i];
                covered += QRect((cell % cols_) * FuseCell, (cell / cols_) * FuseCell, FuseCell, FuseCell);
            }
        } else {
            // The covered part grows here: at Progress 0.25 a panel 350 high shows the screen copy
            // in its top 87 rows.
            covered = QRect(0, 0, width(), static_cast<int>(Progress * height()));
        }
        QPainter painter(this);
        painter.setClipRegion(covered);
        painter.drawPixmap(rect(), copy_);
    }

private:
    bool fuse_;
    QPixmap copy_;
    std::vector<int> order_;
    int cols_ = 1;
};

}  // namespace

// A running (or prepared) transition: its overlay, the frame timer that repaints it and the timer that
// ends it.
class TFormNewSplash::TTransition
{
public:
    QPointer<TTransitionOverlay> Overlay;
    pf::TTimer Frames;
    pf::TTimer End;
    int64_t StartMs = 0;
    int DurationMs = 0;
    bool Running = false;

    TTransition()
    {
        Frames.SetEnabled(false);
        End.SetEnabled(false);
    }
    ~TTransition() { delete Overlay.data(); }
    void Repaint()
    {
        if (!Overlay) return;
        const double elapsed = static_cast<double>(pf::GetTickCount() - StartMs);
        // After 375 of 750 ms this gives 0.5; a late frame at 800 ms is held at 1.0, and a
        // duration of 0 skips the division.
        Overlay->Progress = DurationMs > 0 ? std::clamp(elapsed / DurationMs, 0.0, 1.0) : 1.0;
        Overlay->update();
    }
};

TFormNewSplash::TFormNewSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Timer(std::make_unique<pf::TTimer>())
{
    setObjectName(QStringLiteral("FormNewSplash"));
    Panel = new QLabel(QStringLiteral("Quillon"), this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setAlignment(Qt::AlignCenter);
    QFont font = Panel->font();
    font.setPixelSize(40);
    font.setBold(true);
    font.setItalic(true);
    Panel->setFont(font);
    Panel->setStyleSheet(QStringLiteral("color: navy;"));
    ImageFAST = new QLabel(Panel);
    ImageFAST->setObjectName(QStringLiteral("ImageFAST"));
    ImageFAST->setScaledContents(true);
    ImageFAST->setVisible(false);
    ImageFAST->installEventFilter(this);
    Timer->SetEnabled(false);
    Timer->SetInterval(2000);
    Timer->OnTimer = [this] { ImageClick(); };
    resize(DesignWidth, DesignHeight);
}

// Defined here because the header only declares TTransition and pf::TTimer, and unique_ptr needs
// the complete types to delete them.
TFormNewSplash::~TFormNewSplash() = default;

void TFormNewSplash::PlaceImage()
{
    Panel->setGeometry(rect());
    if (imageAligned_)
        ImageFAST->setGeometry(Panel->rect());
    else
        ImageFAST->adjustSize();
}

void TFormNewSplash::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceImage();
    if (AppSwitches.SplashEffectsOn) setMask(QRegion(rect(), QRegion::Ellipse));
}

void TFormNewSplash::FormCreate()
{
    // 1.
    const pf::TIniFile& ini = ConfigIni();
    Families.HalbekSwitch = ini.ReadString("Connection", "Halbek", "False") == "True";
    if (Families.HalbekSwitch) resize(530, 340);
    // 2-3. A missing picture leaves the image empty.
    const std::string runfiles = pf::AppDir() + "\\runfiles\\";
    // AutoSize or either family switch selects splash.jpg even when the file is absent; the load
    // then fails and the window keeps its size, without trying splash.bmp.
    const bool autoSize = Families.TolvaSwitch || Families.QueskSwitch ||
                          ini.ReadString("Splash", "AutoSize", "False") == "True";
    if (autoSize || pf::FileExists(runfiles + "splash.jpg")) {
        imageAligned_ = false;
        ImageFAST->setScaledContents(false);
        if (LoadPictureFile(ImageFAST, runfiles + "splash.jpg")) {
            ImageFAST->adjustSize();
            resize(ImageFAST->size());
        }
    } else {
        LoadPictureFile(ImageFAST, runfiles + "splash.bmp");
    }
    // Qt holds back the resize event of a hidden widget until it is shown, so the picture is
    // placed here directly.
    PlaceImage();
    // 4.
    if (AppSwitches.SplashEffectsOn) setMask(QRegion(rect(), QRegion::Ellipse));
    // 5.
    ImageFAST->setVisible(true);
}

void TFormNewSplash::Show()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    show();
}

void TFormNewSplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising;
    // they must not prepare another fuse.
    if (!event->spontaneous()) FormShow();
}

void TFormNewSplash::FormShow()
{
    SignalRestartSplash();
    if (Families.Pelkapp && !ImageFAST->pixmap().isNull()) resize(ImageFAST->pixmap().size());
    if (AppSwitches.SplashEffectsOn && !transition_) {
        // What is behind the window, before the window itself is drawn there.
        if (QScreen* screen = this->screen())
            screenCopy_ = screen->grabWindow(0, x(), y(), width(), height());
        PrepareTransition(TEffect::Fuse);
    }
}

void TFormNewSplash::PrepareTransition(TEffect effect)
{
    // Replacing the old transition deletes its overlay and timers. A click during the fuse relies
    // on this: FuseFinished then does not run, so the 2000 ms timer is not started again behind
    // the wipe.
    transition_ = std::make_unique<TTransition>();
    auto* overlay = new TTransitionOverlay(Panel, effect == TEffect::Fuse, screenCopy_);
    overlay->Progress = 0;
    overlay->show();
    overlay->raise();
    transition_->Overlay = overlay;
}

void TFormNewSplash::StartTransition(int durationMs, void (TFormNewSplash::*finished)())
{
    // PrepareTransition must have run, as transition_ is dereferenced here. The frame handler may
    // hold a reference to t because its timer is a member of t and goes with it.
    TTransition& t = *transition_;
    t.StartMs = pf::GetTickCount();
    t.DurationMs = durationMs;
    t.Running = true;
    t.Frames.OnTimer = [&t] { t.Repaint(); };
    t.Frames.SetInterval(FrameMs);
    t.Frames.SetEnabled(true);
    t.End.OnTimer = [this, finished] { (this->*finished)(); };
    t.End.SetInterval(durationMs);
    t.End.SetEnabled(true);
    t.Repaint();
}

bool TFormNewSplash::TransitionRunning() const
{
    return transition_ && transition_->Running;
}

void TFormNewSplash::ShowWithEffect()
{
    if (AppSwitches.SplashEffectsOn) {
        if (!transition_) PrepareTransition(TEffect::Fuse);
        StartTransition(FuseMs, &TFormNewSplash::FuseFinished);
        return;
    }
    Timer->SetInterval(5000);
    Timer->SetEnabled(true);
    update();
}

void TFormNewSplash::FuseFinished()
{
    // Removing the overlay leaves the picture bare, and only now does the 2000 ms interval begin:
    // about 750 + 2000 + 600 = 3350 ms from ShowWithEffect to the end without a click.
    transition_.reset();
    Timer->SetEnabled(true);
    update();
}

void TFormNewSplash::ImageClick()
{
    Timer->SetEnabled(false);
    HideWithEffect();
}

void TFormNewSplash::HideWithEffect()
{
    if (!AppSwitches.SplashEffectsOn) {
        close();
        return;
    }
    // A second click during the wipe would restart it from the top; wiping_ prevents that.
    if (!isVisible() || wiping_) return;
    wiping_ = true;
    // The picture gives way to the screen behind the window, from the top down.
    PrepareTransition(TEffect::Wipe);
    StartTransition(WipeMs, &TFormNewSplash::WipeFinished);
}

void TFormNewSplash::WipeFinished()
{
    transition_.reset();
    wiping_ = false;
    hide();
    // The copy is out of date once the window is gone; with effects on, a later show takes a new
    // one.
    screenCopy_ = QPixmap();
}

bool TFormNewSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ImageFAST && event->type() == QEvent::MouseButtonRelease) {
        ImageClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
