#include "platform/app/application.h"

#include "platform/app/key_events.h"
#include "platform/app/virtual_keys.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMutex>
#include <QScreen>
#include <QSemaphore>
#include <QThread>
#include <QWidget>

#include <exception>

namespace pf {

namespace {

std::function<void(const std::exception*)>& ExceptionHandler()
{
    static std::function<void(const std::exception*)> handler;
    return handler;
}

// Hands an exception that left a handler to the application's error handler; false when none is set.
// A handler that fails itself is not asked again for its own exception.
bool ReportLoopException(const std::exception* e)
{
    static bool reporting = false;
    const auto handler = ExceptionHandler();
    if (!handler || reporting) return false;
    reporting = true;
    try {
        handler(e);
    } catch (...) {
        qWarning("the error handler failed");
    }
    reporting = false;
    return true;
}

}  // namespace

void SetExceptionHandler(std::function<void(const std::exception* e)> handler)
{
    ExceptionHandler() = std::move(handler);
}


TMessageHandler::~TMessageHandler() = default;

namespace {

// A drain stops after this many busy rounds so that a zero-interval timer cannot starve the hook.
constexpr int kMaxDrainRounds = 64;

QEvent::Type MessageEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Rendezvous of a message sent from a worker thread. The worker waits on `done`; whoever finishes
// with the event (delivery or destruction without delivery) releases it exactly once.
struct TSendRendezvous
{
    QSemaphore done;
    intptr_t result = 0;
};

class TMessageEvent : public QEvent
{
public:
    TMessageEvent(QObject* target, const TMessage& m, TSendRendezvous* rendezvous)
        : QEvent(MessageEventType()), target_(target), hadTarget_(target != nullptr), message_(m),
          rendezvous_(rendezvous)
    {
    }
    ~TMessageEvent() override { Finish(); }

    void Finish()
    {
        if (!rendezvous_) return;
        rendezvous_->result = message_.Result;
        rendezvous_->done.release();
        rendezvous_ = nullptr;
    }

    QPointer<QObject> target_;
    bool hadTarget_;
    TMessage message_;
    TSendRendezvous* rendezvous_;
};

bool IsMainThread()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

// Receives every queued message on the main thread; one object so that all messages share one queue
// and keep their posting order.
class TMessageRouter : public QObject
{
public:
    explicit TMessageRouter(TApplication* owner) : QObject(owner), owner_(owner) {}

    bool event(QEvent* e) override
    {
        if (e->type() != MessageEventType()) return QObject::event(e);
        auto* me = static_cast<TMessageEvent*>(e);
        if (me->rendezvous_) {
            // A message sent from another thread: no filter, straight to the handler.
            if (auto* handler = dynamic_cast<TMessageHandler*>(me->target_.data()))
                CallHandler(handler, me->message_);
            me->Finish();
        } else {
            owner_->DeliverPosted(me->target_.data(), me->hadTarget_, me->message_);
        }
        return true;
    }

    static void CallHandler(TMessageHandler* handler, TMessage& m)
    {
        try {
            handler->HandleMessage(m);
        } catch (const std::exception& ex) {
            if (!ReportLoopException(&ex)) qWarning("message %u: handler failed: %s", m.Msg, ex.what());
        } catch (...) {
            if (!ReportLoopException(nullptr)) qWarning("message %u: handler failed", m.Msg);
        }
    }

private:
    TApplication* owner_;
};

TApplication::TApplication() : router_(new TMessageRouter(this))
{
    ConnectDispatcher();
}

TApplication::~TApplication()
{
    Shutdown();
}

QString TApplication::Title() const
{
    return title_;
}

void TApplication::SetTitle(const QString& title)
{
    title_ = title;
}

bool TApplication::AddForm(QWidget* form)
{
    if (!form) return false;
    for (const auto& f : forms_)
        if (f == form) return false;
    forms_.emplace_back(form);
    return true;
}

void TApplication::RegisterForm(QWidget* form)
{
    if (!AddForm(form) || mainAssigned_) return;
    mainAssigned_ = true;
    mainForm_ = form;
    // The application-wide filter watches the form's close; without it, watch the form itself.
    ConnectDispatcher();
    if (!dispatcherConnected_) form->installEventFilter(this);
    connect(form, &QObject::destroyed, this, [this] { Terminate(); });
}

void TApplication::AdoptForm(QWidget* form)
{
    AddForm(form);
}

QWidget* TApplication::MainForm() const
{
    return mainForm_.data();
}

const std::vector<QPointer<QWidget>>& TApplication::Forms() const
{
    return forms_;
}

QWidget* TApplication::FindFormOf(const QMetaObject* meta) const
{
    for (const auto& f : forms_)
        if (f && f->metaObject() == meta) return f.data();
    return nullptr;
}

bool TApplication::OfferSystemKey(QObject* watched, QEvent* event)
{
    if (!filter_ || event->type() != QEvent::KeyPress || !watched->isWidgetType() || !IsMainThread())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto* own = dynamic_cast<TKeyMessageEvent*>(key);
    // A key the key-event path delivers itself was offered as the press it stands for.
    if (own && own->Routed()) return false;
    const int vk = VirtualKeyOfEvent(*key);
    const bool alt = own ? own->SystemKey() : (key->modifiers() & Qt::AltModifier) != 0;
    if (vk == 0 || !(alt || (!own && vk == VK_F10))) return false;
    // Qt hands an ignored key press on to the parents: offer it to the first receiver only. A posted key
    // says whether it was offered; a typed one goes first to the window's focus widget or, without one,
    // to the window.
    if (own) {
        if (own->SystemKeyOffered()) return false;
        own->SetSystemKeyOffered();
    } else {
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* focus = widget->window()->focusWidget();
        if (widget != focus && !(widget->isWindow() && !(focus && widget->isAncestorOf(focus)))) return false;
    }
    const TKeyMessageEvent classic(*key, vk);
    TMessage m{WM_SYSKEYDOWN, vk, own ? own->KeyData() : classic.KeyData(), 0};
    auto filter = filter_;
    bool consumed = false;
    try {
        consumed = filter(watched, m);
    } catch (const std::exception& ex) {
        if (!ReportLoopException(&ex)) qWarning("system key %d: filter failed: %s", vk, ex.what());
    } catch (...) {
        if (!ReportLoopException(nullptr)) qWarning("system key %d: filter failed", vk);
    }
    if (consumed) event->accept();
    return consumed;
}

bool TApplication::eventFilter(QObject* watched, QEvent* event)
{
    // What the hook does synchronously does not count as new; what a loop it runs processes does.
    if (!inIdle_ || nestedWaitInIdle_) ++eventCount_;
    if (OfferSystemKey(watched, event)) return true;
    if (event->type() == QEvent::Close && watched == mainForm_.data()) {
        // The close event is still on its way to the form, which may refuse it. An accepted close hides
        // the form before control returns to the loop, so look again once the event is through.
        const bool wasVisible = mainForm_->isVisible();
        QMetaObject::invokeMethod(
            this,
            [this, wasVisible] {
                if (wasVisible) MainFormCloseSeen();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void TApplication::MainFormCloseSeen()
{
    if (mainForm_ && !mainForm_->isVisible()) Terminate();
}

int TApplication::Run()
{
    if (terminated_) return 0;
    if (loop_) {
        qWarning("TApplication::Run: already running");
        return 0;
    }
    if (mainForm_) mainForm_->show();
    if (terminated_) return 0;
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    return 0;
}

void TApplication::Terminate()
{
    terminated_ = true;
    if (loop_) loop_->exit(0);
}

bool TApplication::Terminated() const
{
    return terminated_;
}

void TApplication::ProcessMessages()
{
    if (!IsMainThread()) return;
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
        dispatcher->processEvents(QEventLoop::AllEvents);
}

void TApplication::Shutdown()
{
    while (!forms_.empty()) {
        QPointer<QWidget> form = forms_.back();
        forms_.pop_back();
        delete form.data();
    }
    mainForm_ = nullptr;
    mainAssigned_ = false;
}

void TApplication::Reset()
{
    Shutdown();
    title_.clear();
    onIdle_ = nullptr;
    filter_ = nullptr;
    SetExceptionHandler(nullptr);
    terminated_ = false;
    SetScreenSizeForTests(0, 0);
    SetActiveForTests(-1);
    SetDefaultCursor();
}

void TApplication::ConnectDispatcher()
{
    // An event filter has to live on the thread of what it watches: only the main thread may connect.
    if (dispatcherConnected_ || !IsMainThread()) return;
    auto* app = QCoreApplication::instance();
    auto* dispatcher = app ? QAbstractEventDispatcher::instance(app->thread()) : nullptr;
    if (!dispatcher) return;
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TApplication::OnAboutToBlock,
            Qt::DirectConnection);
    // Sees every event delivered on the main thread: the dispatcher's "awake" also comes for wake-ups
    // that deliver nothing, which would make the hook run without a reason.
    app->installEventFilter(this);
    dispatcherConnected_ = true;
}

void TApplication::SetOnIdle(std::function<void()> hook)
{
    ConnectDispatcher();
    onIdle_ = std::move(hook);
    // Due at the next wait.
    lastIdleEvent_ = eventCount_ - 1;
}

void TApplication::OnAboutToBlock()
{
    if (!onIdle_) return;
    if (inIdle_) {
        // A loop run by the hook itself: skipped, but what it processes from now on counts as new.
        nestedWaitInIdle_ = true;
        return;
    }
    if (eventCount_ == lastIdleEvent_) return;
    // Some dispatchers announce blocking before they look at what is queued; work the queue off first so
    // that the hook really sees the drained state.
    auto* dispatcher = QAbstractEventDispatcher::instance(thread());
    bool drained = false;
    for (int round = 0; dispatcher && round < kMaxDrainRounds; ++round) {
        const uint64_t before = eventCount_;
        dispatcher->processEvents(QEventLoop::AllEvents);
        if (eventCount_ == before) break;
        drained = true;
    }
    // The drain may have consumed a wake-up meant for the waiting loop (a quit, say): give it another.
    if (drained) dispatcher->wakeUp();
    // Handlers run by the drain may have run nested loops, and with them the hook.
    if (eventCount_ == lastIdleEvent_ || inIdle_ || !onIdle_) return;
    RunIdleHook();
}

void TApplication::RunIdleHook()
{
    lastIdleEvent_ = eventCount_;
    inIdle_ = true;
    nestedWaitInIdle_ = false;
    // A copy, so that the hook may replace itself.
    auto hook = onIdle_;
    try {
        hook();
    } catch (const std::exception& ex) {
        if (!ReportLoopException(&ex)) qWarning("idle hook failed: %s", ex.what());
    } catch (...) {
        if (!ReportLoopException(nullptr)) qWarning("idle hook failed");
    }
    inIdle_ = false;
}

void TApplication::PostMessage(QObject* target, unsigned msg, intptr_t w, intptr_t l)
{
    PostMessage(target, TMessage{msg, w, l, 0});
}

void TApplication::PostMessage(QObject* target, const TMessage& m)
{
    QCoreApplication::postEvent(router_, new TMessageEvent(target, m, nullptr));
}

void TApplication::DeliverPosted(QObject* target, bool hadTarget, TMessage& m)
{
    if (hadTarget && !target) return;  // deleted before delivery
    if (filter_) {
        auto filter = filter_;
        bool consumed = false;
        try {
            consumed = filter(target, m);
        } catch (const std::exception& ex) {
            if (!ReportLoopException(&ex)) qWarning("message %u: filter failed: %s", m.Msg, ex.what());
        } catch (...) {
            if (!ReportLoopException(nullptr)) qWarning("message %u: filter failed", m.Msg);
        }
        if (consumed) return;
    }
    if (!target) return;
    auto* handler = dynamic_cast<TMessageHandler*>(target);
    if (!handler) {
        qWarning("message %u dropped: %s is no message handler", m.Msg, target->metaObject()->className());
        return;
    }
    TMessageRouter::CallHandler(handler, m);
}

intptr_t TApplication::SendMessage(QObject* target, unsigned msg, intptr_t w, intptr_t l)
{
    if (!target) return 0;
    if (IsMainThread()) {
        auto* handler = dynamic_cast<TMessageHandler*>(target);
        if (!handler) {
            qWarning("message %u not sent: %s is no message handler", msg, target->metaObject()->className());
            return 0;
        }
        TMessage m{msg, w, l, 0};
        TMessageRouter::CallHandler(handler, m);
        return m.Result;
    }
    TSendRendezvous rendezvous;
    QCoreApplication::postEvent(router_, new TMessageEvent(target, TMessage{msg, w, l, 0}, &rendezvous));
    rendezvous.done.acquire();
    return rendezvous.result;
}

void TApplication::SetMessageFilter(std::function<bool(QObject*, TMessage&)> filter)
{
    filter_ = std::move(filter);
}

void TApplication::SetDefaultCursor()
{
    while (waitCursor_ > 0)
        SetWaitCursor(false);
}

void TApplication::SetWaitCursor(bool on)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (on) {
        if (waitCursor_++ == 0) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (waitCursor_ > 0) {
        if (--waitCursor_ == 0) QGuiApplication::restoreOverrideCursor();
    }
}

namespace {

QScreen* PrimaryScreen()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                        : nullptr;
}

QClipboard* Clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

}  // namespace

int TApplication::ScreenWidth() const
{
    if (testScreenWidth_ > 0) return testScreenWidth_;
    auto* screen = PrimaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

int TApplication::ScreenHeight() const
{
    if (testScreenHeight_ > 0) return testScreenHeight_;
    auto* screen = PrimaryScreen();
    return screen ? screen->geometry().height() : 768;
}

void TApplication::SetScreenSizeForTests(int width, int height)
{
    const bool real = width <= 0 || height <= 0;
    testScreenWidth_ = real ? 0 : width;
    testScreenHeight_ = real ? 0 : height;
}

void TApplication::SetClipboardText(const QString& text)
{
    if (auto* clipboard = Clipboard()) clipboard->setText(text);
}

QString TApplication::ClipboardText() const
{
    auto* clipboard = Clipboard();
    return clipboard ? clipboard->text() : QString();
}

bool TApplication::Active() const
{
    if (testActive_ >= 0) return testActive_ > 0;
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void TApplication::SetActiveForTests(int active)
{
    testActive_ = active < 0 ? -1 : (active > 0 ? 1 : 0);
}

void TApplication::RestoreTopMosts()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && (window->windowFlags() & Qt::WindowStaysOnTopHint)) window->raise();
}

namespace {

QMutex g_appMutex;
TApplication* g_app = nullptr;

// Runs at the start of QApplication's destructor, while widgets can still be deleted.
void DestroyApplication()
{
    TApplication* app = nullptr;
    {
        QMutexLocker lock(&g_appMutex);
        app = g_app;
        g_app = nullptr;
    }
    delete app;
}

}  // namespace

TApplication& Application()
{
    QMutexLocker lock(&g_appMutex);
    if (!g_app) {
        g_app = new TApplication;
        // The object must live on the main thread even when a worker asks first.
        if (auto* app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread())
            g_app->moveToThread(app->thread());
        qAddPostRoutine(DestroyApplication);
    }
    return *g_app;
}

}  // namespace pf
