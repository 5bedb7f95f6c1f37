// The application object: forms registry, the run loop, the idle hook, posted and sent messages and a few
// desktop services. The program keeps its event-driven design on Qt's event loop: handlers and timers raise
// flags, the idle hook works them off once the event queue has drained, forms talk through numbered messages.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

class QEventLoop;
class QWidget;
struct QMetaObject;

namespace pf {

// A numbered message as forms exchange them (Msg is one of the program's custom numbers, e.g. 1327).
struct TMessage
{
    unsigned Msg = 0;
    intptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
    // Posted by another program over the peer link (window_link.h), not by this one.
    bool FromPeer = false;
};

// The system key-down the message filter sees for F10 and for every key pressed with Alt: WParam the
// virtual key, LParam the classic key data (scan code, extended and Alt bits).
constexpr unsigned WM_SYSKEYDOWN = 0x0104;

// Mixin for every object that receives messages; forms inherit it beside their Qt base class.
// HandleMessage returns true when it handled the message; Result carries the answer of a sent message.
class TMessageHandler
{
public:
    virtual ~TMessageHandler();
    virtual bool HandleMessage(TMessage& m) = 0;
};

class TMessageRouter;

class TApplication : public QObject
{
    Q_OBJECT

public:
    TApplication();
    ~TApplication() override;

    QString Title() const;
    void SetTitle(const QString& title);

    // Forms are registered in creation order and owned from then on. The first registered is the main form:
    // when its close is accepted or it is destroyed, the run loop ends. Entries of forms deleted by
    // someone else read as null.
    void RegisterForm(QWidget* form);
    // For forms created later on demand: owned and found like registered forms, never the main form.
    void AdoptForm(QWidget* form);
    QWidget* MainForm() const;
    const std::vector<QPointer<QWidget>>& Forms() const;
    // First registered form whose exact class is T (a subclass of T does not match).
    template <class T> T* FindForm() const { return static_cast<T*>(FindFormOf(&T::staticMetaObject)); }

    // Shows the main form and runs the event loop until Terminate() or the main form closes.
    // Returns at once when Terminate() was called before.
    int Run();
    void Terminate();
    bool Terminated() const;
    // Processes the pending events once; the idle hook runs only when a loop is about to wait.
    void ProcessMessages();
    // Deletes the registered forms, last first.
    void Shutdown();
    // Shutdown() plus forgetting title, idle hook, message filter, wait cursor, screen size for tests and the
    // terminated state (tests).
    void Reset();

    // The idle hook runs once each time the main thread's queue has drained and a loop (the run loop, a
    // modal dialog, any QEventLoop) is about to wait, and not again until some event has been processed.
    // It is never re-entered: while the hook runs (say it shows a modal box) nested loops skip it; events
    // those loops processed make it run again once it has returned, while what the hook does directly
    // (sending events, ProcessMessages) does not. Exceptions from the hook are logged, never propagated.
    void SetOnIdle(std::function<void()> hook);

    // Queued delivery on the main thread in posting order, callable from any thread. A target deleted
    // before delivery drops the message; a target that is no TMessageHandler drops it with a warning.
    // A null target reaches only the message filter.
    void PostMessage(QObject* target, unsigned msg, intptr_t w = 0, intptr_t l = 0);
    // The same for a message whose origin is given (the peer link posts with FromPeer).
    void PostMessage(QObject* target, const TMessage& m);
    // Synchronous: on the main thread a direct call; from another thread it blocks until the main thread
    // handled it. Returns the message's Result (0 when it could not be delivered).
    intptr_t SendMessage(QObject* target, unsigned msg, intptr_t w = 0, intptr_t l = 0);
    // Sees every posted message (not sent ones) before delivery; returning true consumes it. It also sees
    // the system keys (WM_SYSKEYDOWN) of the main thread's key presses before any widget does: F10 and
    // every key pressed with Alt, once per press, with the receiving widget as target; consuming one
    // swallows the key press. Keys posted by the program (PostKeyToWindow) count only with Alt.
    void SetMessageFilter(std::function<bool(QObject* target, TMessage&)> filter);

    // Counted: the cursor returns to normal after as many SetWaitCursor(false) as SetWaitCursor(true).
    void SetWaitCursor(bool on);
    // Back to the normal cursor, whatever the count.
    void SetDefaultCursor();
    int ScreenWidth() const;
    int ScreenHeight() const;
    // Makes ScreenWidth/ScreenHeight report a given size; 0 (or less) for either goes back to the real
    // screen.
    void SetScreenSizeForTests(int width, int height);
    void SetClipboardText(const QString& text);
    QString ClipboardText() const;
    // The application is the one the user works in (Qt's application state is active).
    bool Active() const;
    // Makes Active() report a fixed answer (tests): 1 active, 0 not; below 0 back to the real state.
    void SetActiveForTests(int active);
    // Puts the visible stay-on-top windows back in front of the application's other windows.
    void RestoreTopMosts();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TMessageRouter;

    bool AddForm(QWidget* form);
    QWidget* FindFormOf(const QMetaObject* meta) const;
    void ConnectDispatcher();
    void OnAboutToBlock();
    void RunIdleHook();
    void DeliverPosted(QObject* target, bool hadTarget, TMessage& m);
    void MainFormCloseSeen();
    bool OfferSystemKey(QObject* watched, QEvent* event);

    QString title_;
    std::vector<QPointer<QWidget>> forms_;
    QPointer<QWidget> mainForm_;
    bool mainAssigned_ = false;
    TMessageRouter* router_ = nullptr;  // child of this object
    QEventLoop* loop_ = nullptr;
    bool terminated_ = false;
    bool dispatcherConnected_ = false;

    std::function<void()> onIdle_;
    uint64_t eventCount_ = 0;     // events delivered on the main thread that count for the hook
    uint64_t lastIdleEvent_ = 0;  // eventCount_ when the hook last ran
    bool inIdle_ = false;
    bool nestedWaitInIdle_ = false;

    std::function<bool(QObject*, TMessage&)> filter_;
    int waitCursor_ = 0;
    int testScreenWidth_ = 0;
    int testScreenHeight_ = 0;
    int testActive_ = -1;
};

TApplication& Application();

// The application-wide error handler: hears every exception that a message handler, the message filter
// or the idle hook let out (null for one that is no std::exception), in place of the warning on the
// console. An empty function (and Reset) brings the warning back.
void SetExceptionHandler(std::function<void(const std::exception* e)> handler);

}  // namespace pf
