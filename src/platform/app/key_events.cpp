/*
 * Routes key events through form and control handlers before the widgets act on them. An event
 * filter on every watched widget catches presses and releases, finds the handlers by climbing the
 * parents, and calls the form's first and the control's second. What the handlers leave of the key
 * is sent on as a TKeyMessageEvent marked as routed, which the filter lets through. Keys made by
 * the program enter the same way, either posted to a given window or queued on the router, which
 * picks the receiver at delivery.
 */
#include "platform/app/key_events.h"

#include "platform/app/application.h"
#include "platform/app/virtual_keys.h"
#include "platform/text/qt_text.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace pf {

namespace {

// The part of a posted key's shift state that is laid over the keyboard state; other bits are left
// out.
constexpr TShiftState kKeyboardStateBits = ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle;

// Characters whose effect on a control is the typing itself; Tab, Ctrl+Enter, Enter and Esc act through
// their key down.
bool IsTypedChar(int ch)
{
    // Backspace (8) counts as typing and -1, no character, does not.
    return ch >= 0 && ch != 9 && ch != 10 && ch != 13 && ch != 27;
}

TQtKey NormalisedQtKey(TQtKey key)
{
    // A virtual key with no Qt counterpart becomes Key_unknown, so the event never carries key
    // code 0.
    if (key.Key == 0) key.Key = Qt::Key_unknown;
    return key;
}

// The character a key event types. Posted keys type the character of their code's low byte; a real key
// without Ctrl or Alt types its event text when that is printable (Caps Lock, other layouts).
int CharOfEvent(const QKeyEvent& e, int vk, TShiftState shift)
{
    if (dynamic_cast<const TKeyMessageEvent*>(&e)) return KeyCharOfVirtualKey(vk & 0xFF, shift);
    if (!(shift & (ssCtrl | ssAlt))) {
        const QString text = e.text();
        // Control characters and 127 are left to the virtual key lookup below, as is text that
        // yields no Windows-1252 byte.
        if (!text.isEmpty() && text[0].unicode() >= 32 && text[0].unicode() != 127) {
            const std::string bytes = ToCp1252(text.left(1));
            if (!bytes.empty()) return static_cast<unsigned char>(bytes[0]);
        }
    }
    return KeyCharOfVirtualKey(vk, shift);
}

// Shift, Alt and Ctrl of a key event. A posted key carries its own: Qt reports a modifier key's event
// without that modifier's own flag.
TShiftState ShiftOfEvent(const QKeyEvent& e)
{
    // The mask drops everything but the modifier keys, such as mouse button bits.
    if (auto* m = dynamic_cast<const TKeyMessageEvent*>(&e)) return m->Shift() & ssModifierKeys;
    return ShiftStateFromQt(e.modifiers());
}

// A key event that types exactly the character `ch` (a Windows-1252 byte).
TQtKey CharKey(int ch)
{
    TQtKey q;
    // Backspace must be tested before the range 1 to 26, which contains 8 and would turn it into
    // Ctrl+H.
    if (ch == 8) {
        q.Key = Qt::Key_Backspace;
        q.Text = QString(QChar(8));
    } else if (ch == 127) {
        q.Key = Qt::Key_Backspace;
        q.Modifiers = Qt::ControlModifier;
        q.Text = QString(QChar(127));
    } else if (ch >= 1 && ch <= 26) {
        // 3 gives Key_C with Ctrl, since Key_A + 3 - 1 is Key_C.
        q.Key = Qt::Key_A + ch - 1;
        q.Modifiers = Qt::ControlModifier;
        q.Text = QString(QChar(ch));
    } else if (ch < 32) {
        q.Key = Qt::Key_unknown;
        q.Text = QString(QChar(ch));
    } else {
        q.Text = FromCp1252(std::string(1, static_cast<char>(ch)));
        const char16_t u = q.Text.isEmpty() ? 0 : q.Text[0].unicode();
        const char16_t upper = QChar::toUpper(u);
        // Qt's codes for Latin-1 letters are the upper-case ones, so "a" (97) gives 65. The
        // capital of U+00FF lies outside Latin-1, so that letter keeps its own code; a character
        // above U+00FF, such as the euro sign, has no such code and gives Key_unknown.
        q.Key = u > 0xFF ? int(Qt::Key_unknown) : (upper <= 0xFF ? upper : u);
    }
    return q;
}

// The virtual key that types `ch` without modifiers or with Shift on the main block; 0 when none.
int VirtualKeyOfChar(int ch)
{
    for (int vk = 1; vk < 256; ++vk) {
        // The keypad is skipped so that a digit or "*" maps to its main block key. Among the rest
        // the lowest matching code wins.
        if (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE) continue;
        if (KeyCharOfVirtualKey(vk, 0) == ch || KeyCharOfVirtualKey(vk, ssShift) == ch) return vk;
    }
    return 0;
}

// Runs the target's handling before it returns, so the target may be gone afterwards. The event
// passes the router's filter again, which ignores it because it is marked as routed.
void Deliver(QWidget* target, QKeyEvent& event)
{
    QCoreApplication::sendEvent(target, &event);
}

// A key typed into the program's own input. Like a key from the keyboard, it goes to whichever widget has
// the keyboard when it is delivered, not when it was typed: the key after one that opened a sub-menu
// goes to that sub-menu.
class TTypedKeyEvent : public QEvent
{
public:
    TTypedKeyEvent(QEvent::Type keyType, int vk, TShiftState shift, bool extended)
        : QEvent(Kind()), KeyType(keyType), VirtualKey(vk), Shift(shift), Extended(extended)
    {
    }
    static QEvent::Type Kind()
    {
        // The type number is registered once, on first use, and stays the same for the run.
        static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    const QEvent::Type KeyType;
    const int VirtualKey;
    const TShiftState Shift;
    const bool Extended;
};

// An open popup comes first because the focus widget behind it stays set while the popup takes the
// keys. Null when the program has no active window either.
QWidget* KeyboardReceiver()
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    return target;
}

// Plays two parts: event filter for the widgets with handlers and everything below them, and
// receiver of the queued typed keys.
class TKeyRouter : public QObject
{
public:
    using QObject::QObject;

    static TKeyRouter& Instance()
    {
        // The pointer turns null when the application deletes the router, so a later application
        // object gets a new one.
        static QPointer<TKeyRouter> router;
        if (!router) router = new TKeyRouter(QCoreApplication::instance());  // owned by the application
        return *router;
    }

    void SetHandlers(QWidget* widget, TKeyHandlers handlers, bool preview)
    {
        if (!widget) return;
        (preview ? previews_ : controls_)[widget] = std::move(handlers);
        // Connects once per widget, however often handlers are set. The entries must go with the
        // widget, or a new one at the same address would inherit them; the lambda uses the pointer
        // only as a key.
        if (tracked_.insert(widget).second) {
            connect(widget, &QObject::destroyed, this, [this](QObject* gone) {
                previews_.erase(gone);
                controls_.erase(gone);
                tracked_.erase(gone);
            });
        }
        // Repeating this for a widget already watched is harmless: Qt keeps one entry per filter
        // object.
        WatchTree(widget);
    }

    // The filter stays installed and the widget stays tracked; without handlers its keys simply
    // pass through.
    void Clear(QWidget* widget)
    {
        previews_.erase(widget);
        controls_.erase(widget);
    }

    QWidget* Target() const { return target_; }

    // A key typed into the program's own input, delivered in turn to whichever widget has the keyboard
    // by then.
    void Type(QEvent::Type type, int vk, TShiftState shift, bool extended)
    {
        QCoreApplication::postEvent(this,
                                    std::make_unique<TTypedKeyEvent>(type, vk, shift, extended).release());
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != TTypedKeyEvent::Kind()) return QObject::event(event);
        const auto* typed = static_cast<const TTypedKeyEvent*>(event);
        // The receiver is looked up now, at delivery; if there is none, the key is dropped.
        if (QWidget* target = KeyboardReceiver()) {
            // Built by the constructor that leaves the event unrouted, so the filter runs the
            // handlers on it like on a real key.
            TKeyMessageEvent key(typed->KeyType, typed->VirtualKey, typed->Shift, typed->Extended);
            QCoreApplication::sendEvent(target, &key);
        }
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded: {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            // Widgets added after the handlers were set are watched too, with whatever they
            // already contain.
            if (child && child->isWidgetType()) WatchTree(static_cast<QWidget*>(child));
            return false;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (!watched->isWidgetType()) return false;
            auto* key = static_cast<QKeyEvent*>(event);
            // Events the router sent itself must pass, or each delivery would start the routing
            // again without end.
            if (auto* m = dynamic_cast<TKeyMessageEvent*>(key); m && m->Routed()) return false;
            auto* widget = static_cast<QWidget*>(watched);
            return event->type() == QEvent::KeyPress ? HandlePress(widget, key) : HandleRelease(widget, key);
        }
        default: return false;
        }
    }

private:
    // Holds copies of the handlers, so a handler may clear or replace the registered ones while it
    // runs. The widget pointers turn null when a handler destroys a widget, which the calls check
    // before each step.
    struct Bound
    {
        QPointer<QWidget> form, control;
        TKeyHandlers preview, own;
    };

    // Restores the previous target on exit, since a handler can cause another key to be routed
    // before it returns.
    class TargetScope
    {
    public:
        TargetScope(TKeyRouter& r, QWidget* w) : router_(r), saved_(r.target_) { r.target_ = w; }
        ~TargetScope() { router_.target_ = saved_; }

    private:
        TKeyRouter& router_;
        QPointer<QWidget> saved_;
    };

    void WatchTree(QWidget* root)
    {
        root->installEventFilter(this);
        for (QWidget* w : root->findChildren<QWidget*>())
            w->installEventFilter(this);
    }

    // The previewing form is the nearest one up to the receiver's window; the control is the nearest
    // widget with handlers of its own below that form (a composite control's inner parts count as it).
    Bound Find(QWidget* receiver) const
    {
        Bound b;
        for (QWidget* w = receiver; w; w = w->parentWidget()) {
            // The first match on the way up is kept; the climb goes on only to find the form.
            if (!b.control) {
                auto c = controls_.find(w);
                if (c != controls_.end()) {
                    b.control = w;
                    b.own = c->second;
                }
            }
            // Tested after the control lookup on the same widget, so one widget can serve as both.
            auto p = previews_.find(w);
            if (p != previews_.end()) {
                b.form = w;
                b.preview = p->second;
                break;
            }
            // Stops at the window, so keys in a dialog or popup do not reach the form that owns
            // it.
            if (w->isWindow()) break;
        }
        return b;
    }

    // Returning true swallows the original event. Typing "a" runs the key down handlers, skips
    // step 2, runs the key press handlers with "a" and delivers a copy in step 4; if a handler
    // makes it "b", a new event for "b" goes out instead. Enter (13) is delivered in step 2, still
    // reaches the key press handlers, and stops before step 4.
    bool HandlePress(QWidget* receiver, QKeyEvent* e)
    {
        Bound b = Find(receiver);
        if (!b.preview.OnKeyDown && !b.preview.OnKeyPress && !b.own.OnKeyDown && !b.own.OnKeyPress)
            return false;

        const auto* posted = dynamic_cast<const TKeyMessageEvent*>(e);
        const int vk = VirtualKeyOfEvent(*e);
        const TShiftState shift = ShiftOfEvent(*e);
        const int ch0 = CharOfEvent(*e, vk, shift);
        // Neither a virtual key nor a character: there is nothing to tell the handlers, so Qt
        // handles the event as usual.
        if (vk == 0 && ch0 < 0) return false;

        // Qt offers an unaccepted key to the parent widgets, where the same handlers would run a
        // second time.
        e->accept();
        // A handler may destroy the receiver; both deliveries check this pointer first.
        QPointer<QWidget> target(receiver);
        TargetScope scope(*this, receiver);
        std::optional<TKeyboardStateScope> keyboard;
        // Only posted keys need this: the physical keyboard does not show their modifiers. It
        // lasts until the method returns.
        if (posted) keyboard.emplace(posted->Shift() & kKeyboardStateBits);

        // 1. Key down: form, then control.
        int key = vk;
        if (vk != 0) {
            if (b.form && b.preview.OnKeyDown) b.preview.OnKeyDown(b.form, key, shift);
            // The handlers take the key by reference: a form that sets it to 0 keeps it from the
            // control and from step 2.
            if (key != 0 && b.control && b.own.OnKeyDown) b.own.OnKeyDown(b.control, key, shift);
        }

        // 2. The control acts on keys that do not type.
        const bool pressedTypes = IsTypedChar(ch0);
        if (key != 0 && target) {
            // An unchanged key that types is held back here, because step 4 delivers it after the
            // key press handlers had their say.
            if (key == vk) {
                if (!pressedTypes) {
                    TKeyMessageEvent copy(*e, vk);
                    Deliver(target, copy);
                }
            } else if (!IsTypedChar(KeyCharOfVirtualKey(key & 0xFF, shift))) {
                // A replacement acts here only when it types no character. The pressed key's own
                // character still goes through steps 3 and 4.
                TKeyMessageEvent replaced(QEvent::KeyPress,
                                          NormalisedQtKey(QtKeyFromVirtualKey(key & 0xFF, shift)), key);
                Deliver(target, replaced);
            }
        }

        // 3. Key press with the character the pressed key types, consumed key down or not.
        if (ch0 < 0) return true;
        // Where char is signed, byte 233 becomes -23 here; the cast through unsigned char below
        // restores 233 for the comparison with ch0.
        char c = static_cast<char>(ch0);
        if (b.form && b.preview.OnKeyPress) b.preview.OnKeyPress(b.form, c);
        if (c != 0 && b.control && b.own.OnKeyPress) b.own.OnKeyPress(b.control, c);

        // 4. The control types the character.
        const int ch = static_cast<unsigned char>(c);
        if (c == 0 || !target || !IsTypedChar(ch)) return true;
        // An unchanged character goes out as a copy of the original event, keeping its text, scan
        // code and repeat data. A changed one needs an event built from the character.
        if (ch == ch0 && pressedTypes) {
            TKeyMessageEvent copy(*e, vk);
            Deliver(target, copy);
        } else {
            TKeyMessageEvent typed(QEvent::KeyPress, CharKey(ch), VirtualKeyOfChar(ch));
            Deliver(target, typed);
        }
        return true;
    }

    // Unlike a press, an unchanged release returns false and Qt delivers the original event. Only
    // a changed key is swallowed, and its replacement sent unless it was set to 0.
    bool HandleRelease(QWidget* receiver, QKeyEvent* e)
    {
        Bound b = Find(receiver);
        if (!b.preview.OnKeyUp && !b.own.OnKeyUp) return false;
        const int vk = VirtualKeyOfEvent(*e);
        if (vk == 0) return false;
        const TShiftState shift = ShiftOfEvent(*e);
        const auto* posted = dynamic_cast<const TKeyMessageEvent*>(e);

        QPointer<QWidget> target(receiver);
        TargetScope scope(*this, receiver);
        std::optional<TKeyboardStateScope> keyboard;
        if (posted) keyboard.emplace(posted->Shift() & kKeyboardStateBits);

        int key = vk;
        if (b.form && b.preview.OnKeyUp) b.preview.OnKeyUp(b.form, key, shift);
        if (key != 0 && b.control && b.own.OnKeyUp) b.own.OnKeyUp(b.control, key, shift);
        if (key == vk) return false;
        e->accept();
        if (key != 0 && target) {
            TKeyMessageEvent replaced(QEvent::KeyRelease,
                                      NormalisedQtKey(QtKeyFromVirtualKey(key & 0xFF, shift)), key);
            Deliver(target, replaced);
        }
        return true;
    }

    // Keyed by QObject because the destroyed signal hands over a QObject pointer.
    std::unordered_map<const QObject*, TKeyHandlers> previews_;
    std::unordered_map<const QObject*, TKeyHandlers> controls_;
    std::unordered_set<const QObject*> tracked_;
    // Set only while a press or release is being handled; turns null if that widget is destroyed
    // meanwhile.
    QPointer<QWidget> target_;
};

// Aims at one fixed widget, where the router's Type leaves the choice until delivery.
void PostKey(QWidget* target, QEvent::Type type, int vk, TShiftState shift, bool extended)
{
    // The event queue owns posted events.
    QCoreApplication::postEvent(target,
                                std::make_unique<TKeyMessageEvent>(type, vk, shift, extended).release());
}

}  // namespace

TKeyMessageEvent::TKeyMessageEvent(QEvent::Type type, int virtualKey, TShiftState shift, bool extended)
    : TKeyMessageEvent(type, NormalisedQtKey(QtKeyFromVirtualKey(virtualKey & 0xFF, shift)), virtualKey)
{
    // The constructor delegated to took the shift state from the Qt modifiers and marked the event
    // as routed. Both are overwritten: the full shift state is kept, and the event still has to
    // meet the handlers.
    shift_ = shift;
    extended_ = extended;
    routed_ = false;
}

TKeyMessageEvent::TKeyMessageEvent(const QKeyEvent& other, int virtualKey)
    : QKeyEvent(other.type(), other.key(), other.modifiers(), other.nativeScanCode(),
                other.nativeVirtualKey(), other.nativeModifiers(), other.text(), other.isAutoRepeat(),
                other.count(), other.device()),
      virtualKey_(virtualKey), shift_(ShiftStateFromQt(other.modifiers())), routed_(true)
{
    // Qt's modifiers cannot carry all shift bits or the extended flag, so these are taken from a
    // posted original.
    if (auto* m = dynamic_cast<const TKeyMessageEvent*>(&other)) {
        shift_ = m->Shift();
        extended_ = m->Extended();
    }
}

TKeyMessageEvent::TKeyMessageEvent(QEvent::Type type, const TQtKey& key, int virtualKey)
    : QKeyEvent(type, key.Key, key.Modifiers, static_cast<quint32>(ScanCodeOfVirtualKey(virtualKey & 0xFF)),
                static_cast<quint32>(virtualKey), 0, key.Text),
      virtualKey_(virtualKey), shift_(ShiftStateFromQt(key.Modifiers)), routed_(true)
{
}

int TKeyMessageEvent::KeyData() const
{
    // The bit layout of a Windows key message: scan code in bits 16 to 23, extended flag in bit
    // 24, Alt in bit 29. Scan code 0x1E with Alt gives 0x201E0000; the repeat count in the low 16
    // bits stays 0.
    int data = (ScanCodeOfVirtualKey(virtualKey_ & 0xFF) & 0xFF) << 16;
    if (extended_) data |= 1 << 24;
    if (shift_ & ssAlt) data |= 1 << 29;
    return data;
}

void SetFormKeyPreview(QWidget* form, TKeyHandlers handlers)
{
    TKeyRouter::Instance().SetHandlers(form, std::move(handlers), true);
}

void SetControlKeyHandlers(QWidget* control, TKeyHandlers handlers)
{
    TKeyRouter::Instance().SetHandlers(control, std::move(handlers), false);
}

void ClearKeyHandlers(QWidget* widget)
{
    TKeyRouter::Instance().Clear(widget);
}

// Null outside the handling of a key.
QWidget* CurrentKeyTarget()
{
    return TKeyRouter::Instance().Target();
}

int VirtualKeyOfEvent(const QKeyEvent& event)
{
    // A posted key keeps the code it was made with; translating back from the Qt key could lose
    // it.
    if (auto* m = dynamic_cast<const TKeyMessageEvent*>(&event)) return m->VirtualKey();
    return VirtualKeyFromQt(event.key(), event.modifiers());
}

void PostKeyToWindow(QWidget* window, int vk, TShiftState shift, bool extended)
{
    if (!window) return;
    PostKey(window, QEvent::KeyPress, vk, shift, extended);
    // Another thread only queues the key. On the main thread the queue is worked off at once,
    // under the key's shift state, so the window may be gone on return.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    TKeyboardStateScope keyboard(shift & kKeyboardStateBits);
    Application().ProcessMessages();
}

// Only queues the keys; they are delivered when the event loop runs. Ctrl+Shift+A becomes Ctrl
// down, Shift down, A down, A up, Shift up, Ctrl up. Nothing is queued when no widget could
// receive keys at the time of the call.
void SendKeyWithModifiers(int vk, TShiftState shift, bool extended)
{
    if (!KeyboardReceiver()) return;
    TKeyRouter& keys = TKeyRouter::Instance();
    TShiftState held = 0;
    const struct
    {
        TShiftState flag;
        int vk;
    } modifiers[] = {{ssCtrl, VK_CONTROL}, {ssShift, VK_SHIFT}, {ssAlt, VK_MENU}};
    for (const auto& m : modifiers)
        if (shift & m.flag) {
            // Added before the press is queued, so a modifier's own press already carries its
            // flag.
            held |= m.flag;
            keys.Type(QEvent::KeyPress, m.vk, held, false);
        }
    keys.Type(QEvent::KeyPress, vk, held, extended);
    keys.Type(QEvent::KeyRelease, vk, held, extended);
    // From the last modifier to the first, so they are released in the reverse of the order they
    // were pressed.
    for (int i = 2; i >= 0; --i)
        if (shift & modifiers[i].flag) {
            // Removed before the release is queued, so Ctrl's release no longer shows Ctrl as
            // held.
            held &= ~modifiers[i].flag;
            keys.Type(QEvent::KeyRelease, modifiers[i].vk, held, false);
        }
}

}  // namespace pf
