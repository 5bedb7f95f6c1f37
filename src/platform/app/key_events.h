// The key-event path of forms and controls, with the classic key-down / key-press model the program's key
// rules are written for, and keys synthesised for other windows.
//
// A form that previews keys (SetFormKeyPreview) sees every key pressed in it or in any of its children,
// also children added later, before the control does; a control may have key handlers of its own
// (SetControlKeyHandlers), which run after the preview of the form it sits on. One key press runs:
//
//  1. KeyDown with the virtual key (16 bits, see virtual_key_map.h) and the shift state (Shift 1, Alt 2,
//     Ctrl 4): the form's, then the control's while the key is not 0. Setting the key to 0 consumes the
//     key down; setting another code makes the control see that key instead. Keys without a virtual key
//     (characters of other layouts) skip this step.
//  2. The control's own handling of the key down: only for keys whose action is not typing (arrows, Home,
//     End, Delete, function keys, Tab, Enter, Esc, ...) and only when the key was not consumed.
//  3. KeyPress with the character the key types, when it types one (KeyCharOfVirtualKey; for a printable
//     character typed without Ctrl or Alt the event's own text, so Caps Lock and other layouts count; for
//     a posted key the character of its code's low byte): the form's, then the control's while the
//     character is not 0. This step runs even when KeyDown consumed the key, for the character the
//     original key types, as the classic character message already generated does: a handler that handled
//     the key in KeyDown and does not want its character swallows it in KeyPress. Setting the character
//     to 0 consumes it; another character replaces it.
//  4. The control receives the character: printable characters, Backspace (8), Ctrl+letter (1 to 26,
//     the clipboard keys) and 127 are typed here; a replaced character is delivered as a key event of its
//     own. Tab, Enter, Esc and Ctrl+Enter (9, 13, 27, 10) act in step 2, so their KeyPress decides
//     nothing for the control, and a character replaced by one of them is dropped.
//
// So "Key := 0" in KeyDown stops arrows, Delete, Tab, Enter, Esc and function keys from reaching the
// control, and does not stop a typed character, Backspace or Ctrl+letter (KeyPress still sees them and
// must set "Key := #0" to stop them).
//
// Key releases run KeyUp (form, then control); 0 consumes the release, another code replaces it.
#pragma once

#include "platform/app/virtual_key_map.h"

#include <QKeyEvent>

#include <functional>

class QWidget;

namespace pf {

struct TKeyHandlers
{
    std::function<void(QWidget* sender, int& key, TShiftState shift)> OnKeyDown;
    std::function<void(QWidget* sender, char& key)> OnKeyPress;
    std::function<void(QWidget* sender, int& key, TShiftState shift)> OnKeyUp;
};

// The form's handlers see its own keys and those of every child (the sender is the form); a form
// previews the keys of children up to the next window. Replaces earlier handlers of the form.
void SetFormKeyPreview(QWidget* form, TKeyHandlers handlers);
// The control's own handlers (the sender is the control).
void SetControlKeyHandlers(QWidget* control, TKeyHandlers handlers);
// Removes both kinds from the widget.
void ClearKeyHandlers(QWidget* widget);

// While a handler runs: the widget the key goes to (the focused control, or the window a key was posted
// to). Null outside handlers.
QWidget* CurrentKeyTarget();

// The virtual key of a key event: the posted code for keys posted by PostKeyToWindow, else the Qt key's.
int VirtualKeyOfEvent(const QKeyEvent& event);

// A key event that carries its virtual key, as PostKeyToWindow and SendKeyWithModifiers post them and as
// the key-event path delivers replaced keys. Its Qt key and text are those of the code's low byte, as
// the classic character translation uses it (a key posted with 8192 added still types its character).
class TKeyMessageEvent : public QKeyEvent
{
public:
    TKeyMessageEvent(QEvent::Type type, int virtualKey, TShiftState shift, bool extended);
    // A copy of another key event that the key-event path delivers itself.
    TKeyMessageEvent(const QKeyEvent& other, int virtualKey);
    // A key event of the given content that the key-event path delivers itself.
    TKeyMessageEvent(QEvent::Type type, const TQtKey& key, int virtualKey);

    int VirtualKey() const { return virtualKey_; }
    TShiftState Shift() const { return shift_; }
    bool Extended() const { return extended_; }
    // Alt held: the system key-down of the classic model.
    bool SystemKey() const { return shift_ & ssAlt; }
    // The classic key message parameter: scan code in bits 16 to 23, bit 24 for an extended key, bit 29
    // when Alt is held.
    int KeyData() const;
    bool Routed() const { return routed_; }
    // The application's message filter has seen this press as a system key (once, not again when it
    // goes on to the parents).
    bool SystemKeyOffered() const { return systemKeyOffered_; }
    void SetSystemKeyOffered() { systemKeyOffered_ = true; }

private:
    int virtualKey_ = 0;
    TShiftState shift_ = 0;
    bool extended_ = false;
    bool routed_ = false;
    bool systemKeyOffered_ = false;
};

// "Press key vk in window W": posts a key press to the widget (nothing when it is null), to be delivered
// on the main thread; while it is handled the keyboard state (LiveShiftState) is exactly the modifiers of
// `shift`. On the main thread the pending events are then processed with that keyboard state, and the
// previous state is put back. Callable from any thread (then it only posts).
void PostKeyToWindow(QWidget* window, int vk, TShiftState shift, bool extended = false);

// Types a key into the program's own input as the user would: presses Ctrl, Shift and Alt (those in
// `shift`, in that order), presses and releases the key, releases Alt, Shift and Ctrl. The events are
// delivered in order by the event loop, each to the open pop-up (a menu), else the focused widget, else
// the active window as it is when that event is delivered (a key after one that opened a sub-menu goes to
// the sub-menu). Nothing happens when there is no such widget.
void SendKeyWithModifiers(int vk, TShiftState shift, bool extended = false);

}  // namespace pf
