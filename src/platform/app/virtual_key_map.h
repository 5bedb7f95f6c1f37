// Between Qt's keys and the virtual-key codes that the program's key maps, key tables and stored settings
// use (see virtual_keys.h), on a US keyboard layout, both ways; and the live state of the modifier keys.
//
// Qt names a key by what it types (Qt::Key_Exclam for Shift+1), a virtual key names the physical key (49
// with Shift). The numeric pad is told apart by Qt::KeypadModifier: Qt::Key_7 with it is VK_NUMPAD7, the
// pad's Enter is VK_RETURN like the main one, and pad keys without Num Lock (Qt::Key_Home with the keypad
// modifier) are the navigation keys they stand for.
#pragma once

#include <QString>
#include <Qt>

#include <optional>

namespace pf {

// The shift state as key handlers receive it, one byte: Shift 1, Alt 2, Ctrl 4; the mouse buttons follow.
enum TShiftFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
};
using TShiftState = unsigned;
constexpr TShiftState ssModifierKeys = ssShift | ssAlt | ssCtrl;

// The virtual key of a Qt key (Qt::Key value); 0 for keys that have none.
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

// A Qt key event's content for a virtual key.
struct TQtKey
{
    int Key = 0;  // Qt::Key value; 0 when the virtual key is not on the keyboard
    Qt::KeyboardModifiers Modifiers;
    QString Text;  // what the key types; empty for keys that type nothing
};
// What pressing the virtual key with the shift state gives on a US layout: the Qt key (Qt::Key_Exclam for
// 49 with Shift, Qt::Key_Backtab for Tab with Shift), the shift state's modifiers plus KeypadModifier for
// the numeric pad, and the typed text (KeyCharOfVirtualKey).
TQtKey QtKeyFromVirtualKey(int vk, TShiftState shift);

// The character the key types with the shift state, as the classic character message gives it: letters,
// digits and punctuation of the US layout, the numeric pad's digits and operators (Num Lock on),
// Backspace 8, Tab 9, Enter 13, Esc 27, Space; with Ctrl: Ctrl+letter 1 to 26, Ctrl+[ 27, Ctrl+\ 28,
// Ctrl+] 29, Ctrl+^ 30, Ctrl+_ 31, Ctrl+Enter 10, Ctrl+Backspace 127, Ctrl+Space 32. Keys held with
// Alt type nothing here (Alt makes them system keys), nor does Ctrl with Alt. -1 when the key types
// nothing (arrows, function keys, Delete, modifiers, unknown codes).
int KeyCharOfVirtualKey(int vk, TShiftState shift);

// The key's scan code (set 1) on a US keyboard and whether it is one of the extended keys (the navigation
// cluster, the pad's Enter and /, right-hand modifiers); 0 and false for unknown codes.
int ScanCodeOfVirtualKey(int vk);
bool IsExtendedVirtualKey(int vk);

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers);       // Shift, Alt, Ctrl
Qt::KeyboardModifiers QtModifiersFromShiftState(TShiftState shift);  // mouse bits are dropped

// The modifier keys and mouse buttons held now. While a keyboard state is set (by tests, or while an
// injected key is handled, see key_events.h) that state is reported instead of the real one.
TShiftState LiveShiftState();
void SetKeyboardState(std::optional<TShiftState> state);
std::optional<TShiftState> KeyboardState();

// Sets a keyboard state for its lifetime and puts the previous one back.
class TKeyboardStateScope
{
public:
    explicit TKeyboardStateScope(TShiftState state) : saved_(KeyboardState()) { SetKeyboardState(state); }
    ~TKeyboardStateScope() { SetKeyboardState(saved_); }
    TKeyboardStateScope(const TKeyboardStateScope&) = delete;
    TKeyboardStateScope& operator=(const TKeyboardStateScope&) = delete;

private:
    std::optional<TShiftState> saved_;
};

}  // namespace pf
