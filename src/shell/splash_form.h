#pragma once
// The splash window shown from before the intro form until its timer or a click.
//
// Without splash effects it closes 5000 ms after ShowWithEffect. With them ([Connection]
// InhibitSplashEffects "False") the window is an ellipse, appears with a 750 ms fuse transition over the
// screen behind it, keeps its timer's 2000 ms from the end of that transition, and leaves with a 600 ms
// wipe downwards that uncovers the screen behind it again. The transitions run on the program's timers;
// nothing waits for them.
#include <QPixmap>
#include <QWidget>

#include <memory>

class QLabel;
namespace pf {
class TTimer;
}

class TFormNewSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TFormNewSplash(QWidget* parent = nullptr);
    ~TFormNewSplash() override;

    // Size, picture (runfiles\splash.jpg or splash.bmp) and shape.
    void FormCreate();
    // Centres the window on the screen and makes it visible, which runs FormShow.
    void Show();
    void FormShow();
    // Starts the timer: at once with 5000 ms without effects, after the fuse transition with effects.
    void ShowWithEffect();
    // The timer's event and a click on the picture.
    void ImageClick();
    // Takes the window down: at once without effects, after the wipe transition with them.
    void HideWithEffect();
    bool TransitionRunning() const;

    QLabel* Panel = nullptr;
    QLabel* ImageFAST = nullptr;
    std::unique_ptr<pf::TTimer> Timer;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TTransition;
    enum class TEffect { Fuse, Wipe };
    // Makes the transition's overlay, showing its first frame; StartTransition runs it.
    void PrepareTransition(TEffect effect);
    void StartTransition(int durationMs, void (TFormNewSplash::*finished)());
    void FuseFinished();
    void WipeFinished();
    void PlaceImage();

    std::unique_ptr<TTransition> transition_;
    QPixmap screenCopy_;
    bool wiping_ = false;
    bool imageAligned_ = true;  // the picture fills the panel; else it keeps its own size
};
