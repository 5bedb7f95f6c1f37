/*
 * Passes the field edits' keys, focus changes and mouse actions to the DEEditX handlers. Wiring an
 * edit gives its key handlers to the platform's key layer and installs one event filter that the
 * wired edits share. The filter runs the matching handler before the edit itself sees the event,
 * then lets the event go on. A control whose focus-in is to be ignored is set from outside and
 * checked at each focus-in.
 */
#include "dataentry/input/de_field_events.h"

#include "platform/app/key_events.h"
#include "services/records/families.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>

namespace {

// A QPointer turns null by itself when its control is destroyed, so no stale address is compared.
// Only the enter handler is held back; losing the focus still runs DEEditXExit.
QPointer<QWidget> EnterSuppressed;

// Turns Qt's focus and mouse events of a field edit into the classic events the handlers are written
// for. It only listens: every event still reaches the edit.
class TFieldEditEvents : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit) return false;
        switch (event->type()) {
        // A pop-up menu (the field pop-up, the edit's own) takes the focus only for a while.
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && edit != EnterSuppressed)
                DEEditXEnter(edit);
            break;
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) DEEditXExit(edit);
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pressed_ = edit;
            DEEditXMouseDown(edit);
            break;
        case QEvent::MouseMove:
            DEEditXMouseMove(edit);
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A press released outside the edit, or begun in another one, is no click.
            const bool click = mouse->button() == Qt::LeftButton && pressed_ == edit &&
                               edit->rect().contains(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton) pressed_ = nullptr;
            if (click) {
                if (Families.SystemMode == 2)
                    DEDolwinEditXClick(edit);
                else
                    DEEditXClick(edit);
            }
            DEEditXMouseUp(edit);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // One member is enough for the shared filter, since it holds the edit of the latest left
    // press.
    QLineEdit* pressed_ = nullptr;
};

}  // namespace

void DEWireFieldEdit(QLineEdit* edit)
{
    if (!edit) return;
    pf::TKeyHandlers keys;
    keys.OnKeyDown = [](QWidget* sender, int& key, pf::TShiftState shift) { DEEditXKeyDown(sender, key, shift); };
    keys.OnKeyPress = [](QWidget* sender, char& key) { DEEditXKeyPress(sender, key); };
    keys.OnKeyUp = [](QWidget* sender, int& key, pf::TShiftState shift) { DEEditXKeyUp(sender, key, shift); };
    pf::SetControlKeyHandlers(edit, std::move(keys));
    // Qt keeps a given filter once per object, so wiring an edit again does not double its events.
    static TFieldEditEvents* const events = new TFieldEditEvents(nullptr);
    edit->installEventFilter(events);
}

void DESetFieldEnterSuppressed(QWidget* control)
{
    EnterSuppressed = control;
}
