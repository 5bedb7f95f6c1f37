/*
 * Translates between Qt keys and virtual keys by searching two constant tables, one for named keys
 * and one for keys that type a US-layout character. The typed table is searched first when
 * starting from a virtual key; from Qt, the key's value decides which table applies.
 * QtKeyFromVirtualKey builds on KeyCharOfVirtualKey for its text, so the two agree on what a key
 * types. Apart from the tables there is one piece of shared state, an optional override that
 * LiveShiftState reports in place of the real keyboard and mouse.
 */
#include "platform/app/virtual_key_map.h"

#include "platform/app/virtual_keys.h"

#include <QGuiApplication>

namespace pf {

namespace {

// Keys that are named rather than typed. A virtual key's Qt key is the first row that is not one-way
// from Qt; the Qt-only rows are further names Qt gives the same key.
enum class Way { Both, FromQtOnly, ToQtOnly };

struct NamedKey
{
    int qtKey;
    int vk;
    // 0 where the table gives no scan code. A scan code alone does not identify a key: 0x45 is
    // Pause, and with extended set it is Num Lock.
    int scan;
    bool extended;
    Way way;
};

// Both directions take the first row that fits, so order and Way matter. Qt::Key_Shift gives
// VK_SHIFT because the VK_LSHIFT and VK_RSHIFT rows are skipped from Qt; those two codes still
// lead to Qt::Key_Shift, so a round trip loses the side.
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Cancel, VK_CANCEL, 0x46, true, Way::Both},  // Ctrl+Break
    {Qt::Key_Backspace, VK_BACK, 0x0E, false, Way::Both},
    {Qt::Key_Tab, VK_TAB, 0x0F, false, Way::Both},
    {Qt::Key_Backtab, VK_TAB, 0x0F, false, Way::FromQtOnly},  // Qt's name for Shift+Tab
    {Qt::Key_Clear, VK_CLEAR, 0x4C, false, Way::Both},
    {Qt::Key_Return, VK_RETURN, 0x1C, false, Way::Both},
    {Qt::Key_Enter, VK_RETURN, 0x1C, true, Way::FromQtOnly},  // the numeric pad's Enter
    {Qt::Key_Shift, VK_SHIFT, 0x2A, false, Way::Both},
    {Qt::Key_Control, VK_CONTROL, 0x1D, false, Way::Both},
    {Qt::Key_Alt, VK_MENU, 0x38, false, Way::Both},
    {Qt::Key_AltGr, VK_MENU, 0x38, true, Way::FromQtOnly},
    {Qt::Key_Pause, VK_PAUSE, 0x45, false, Way::Both},
    {Qt::Key_CapsLock, VK_CAPITAL, 0x3A, false, Way::Both},
    {Qt::Key_Escape, VK_ESCAPE, 0x01, false, Way::Both},
    {Qt::Key_PageUp, VK_PRIOR, 0x49, true, Way::Both},
    {Qt::Key_PageDown, VK_NEXT, 0x51, true, Way::Both},
    {Qt::Key_End, VK_END, 0x4F, true, Way::Both},
    {Qt::Key_Home, VK_HOME, 0x47, true, Way::Both},
    {Qt::Key_Left, VK_LEFT, 0x4B, true, Way::Both},
    {Qt::Key_Up, VK_UP, 0x48, true, Way::Both},
    {Qt::Key_Right, VK_RIGHT, 0x4D, true, Way::Both},
    {Qt::Key_Down, VK_DOWN, 0x50, true, Way::Both},
    {Qt::Key_Select, VK_SELECT, 0, false, Way::Both},
    {Qt::Key_Printer, VK_PRINT, 0, false, Way::Both},
    {Qt::Key_Execute, VK_EXECUTE, 0, false, Way::Both},
    {Qt::Key_Print, VK_SNAPSHOT, 0x37, true, Way::Both},
    {Qt::Key_SysReq, VK_SNAPSHOT, 0x37, true, Way::FromQtOnly},
    {Qt::Key_Insert, VK_INSERT, 0x52, true, Way::Both},
    {Qt::Key_Delete, VK_DELETE, 0x53, true, Way::Both},
    {Qt::Key_Help, VK_HELP, 0, false, Way::Both},
    {Qt::Key_Super_L, VK_LWIN, 0x5B, true, Way::Both},
    {Qt::Key_Meta, VK_LWIN, 0x5B, true, Way::FromQtOnly},
    {Qt::Key_Super_R, VK_RWIN, 0x5C, true, Way::Both},
    {Qt::Key_Menu, VK_APPS, 0x5D, true, Way::Both},
    {Qt::Key_F1, VK_F1, 0x3B, false, Way::Both},
    {Qt::Key_F2, VK_F2, 0x3C, false, Way::Both},
    {Qt::Key_F3, VK_F3, 0x3D, false, Way::Both},
    {Qt::Key_F4, VK_F4, 0x3E, false, Way::Both},
    {Qt::Key_F5, VK_F5, 0x3F, false, Way::Both},
    {Qt::Key_F6, VK_F6, 0x40, false, Way::Both},
    {Qt::Key_F7, VK_F7, 0x41, false, Way::Both},
    {Qt::Key_F8, VK_F8, 0x42, false, Way::Both},
    {Qt::Key_F9, VK_F9, 0x43, false, Way::Both},
    {Qt::Key_F10, VK_F10, 0x44, false, Way::Both},
    {Qt::Key_F11, VK_F11, 0x57, false, Way::Both},
    {Qt::Key_F12, VK_F12, 0x58, false, Way::Both},
    {Qt::Key_F13, VK_F13, 0x64, false, Way::Both},
    {Qt::Key_F14, VK_F14, 0x65, false, Way::Both},
    {Qt::Key_F15, VK_F15, 0x66, false, Way::Both},
    {Qt::Key_F16, VK_F16, 0x67, false, Way::Both},
    {Qt::Key_F17, VK_F17, 0x68, false, Way::Both},
    {Qt::Key_F18, VK_F18, 0x69, false, Way::Both},
    {Qt::Key_F19, VK_F19, 0x6A, false, Way::Both},
    {Qt::Key_F20, VK_F20, 0x6B, false, Way::Both},
    {Qt::Key_F21, VK_F21, 0x6C, false, Way::Both},
    {Qt::Key_F22, VK_F22, 0x6D, false, Way::Both},
    {Qt::Key_F23, VK_F23, 0x6E, false, Way::Both},
    {Qt::Key_F24, VK_F24, 0x76, false, Way::Both},
    {Qt::Key_NumLock, VK_NUMLOCK, 0x45, true, Way::Both},
    {Qt::Key_ScrollLock, VK_SCROLL, 0x46, false, Way::Both},
    // Qt does not tell left from right: these codes only go to Qt.
    {Qt::Key_Shift, VK_LSHIFT, 0x2A, false, Way::ToQtOnly},
    {Qt::Key_Shift, VK_RSHIFT, 0x36, false, Way::ToQtOnly},
    {Qt::Key_Control, VK_LCONTROL, 0x1D, false, Way::ToQtOnly},
    {Qt::Key_Control, VK_RCONTROL, 0x1D, true, Way::ToQtOnly},
    {Qt::Key_Alt, VK_LMENU, 0x38, false, Way::ToQtOnly},
    {Qt::Key_Alt, VK_RMENU, 0x38, true, Way::ToQtOnly},
};

// Keys that type a character on a US layout: the character without and with Shift. The Qt key of a
// typed character is its code, letters in upper case (Qt::Key_A is 'A', Qt::Key_Exclam is '!').
struct TypedKey
{
    int vk;
    char plain;
    char shifted;
    // Keeps pad and main keys that type the same character apart: '7' is VK_NUMPAD7 with it and
    // the digit key without.
    bool keypad;
    int scan;
    bool extended;
};

// A virtual key may appear here once only, since FindTyped stops at its first row. Within the main
// block, and within the pad, no character belongs to two keys, so the search from Qt has one
// answer.
constexpr TypedKey kTypedKeys[] = {
    {VK_SPACE, ' ', ' ', false, 0x39, false},
    {'0', '0', ')', false, 0x0B, false},
    {'1', '1', '!', false, 0x02, false},
    {'2', '2', '@', false, 0x03, false},
    {'3', '3', '#', false, 0x04, false},
    {'4', '4', '$', false, 0x05, false},
    {'5', '5', '%', false, 0x06, false},
    {'6', '6', '^', false, 0x07, false},
    {'7', '7', '&', false, 0x08, false},
    {'8', '8', '*', false, 0x09, false},
    {'9', '9', '(', false, 0x0A, false},
    {'A', 'a', 'A', false, 0x1E, false},
    {'B', 'b', 'B', false, 0x30, false},
    {'C', 'c', 'C', false, 0x2E, false},
    {'D', 'd', 'D', false, 0x20, false},
    {'E', 'e', 'E', false, 0x12, false},
    {'F', 'f', 'F', false, 0x21, false},
    {'G', 'g', 'G', false, 0x22, false},
    {'H', 'h', 'H', false, 0x23, false},
    {'I', 'i', 'I', false, 0x17, false},
    {'J', 'j', 'J', false, 0x24, false},
    {'K', 'k', 'K', false, 0x25, false},
    {'L', 'l', 'L', false, 0x26, false},
    {'M', 'm', 'M', false, 0x32, false},
    {'N', 'n', 'N', false, 0x31, false},
    {'O', 'o', 'O', false, 0x18, false},
    {'P', 'p', 'P', false, 0x19, false},
    {'Q', 'q', 'Q', false, 0x10, false},
    {'R', 'r', 'R', false, 0x13, false},
    {'S', 's', 'S', false, 0x1F, false},
    {'T', 't', 'T', false, 0x14, false},
    {'U', 'u', 'U', false, 0x16, false},
    {'V', 'v', 'V', false, 0x2F, false},
    {'W', 'w', 'W', false, 0x11, false},
    {'X', 'x', 'X', false, 0x2D, false},
    {'Y', 'y', 'Y', false, 0x15, false},
    {'Z', 'z', 'Z', false, 0x2C, false},
    {VK_NUMPAD0, '0', '0', true, 0x52, false},
    {VK_NUMPAD1, '1', '1', true, 0x4F, false},
    {VK_NUMPAD2, '2', '2', true, 0x50, false},
    {VK_NUMPAD3, '3', '3', true, 0x51, false},
    {VK_NUMPAD4, '4', '4', true, 0x4B, false},
    {VK_NUMPAD5, '5', '5', true, 0x4C, false},
    {VK_NUMPAD6, '6', '6', true, 0x4D, false},
    {VK_NUMPAD7, '7', '7', true, 0x47, false},
    {VK_NUMPAD8, '8', '8', true, 0x48, false},
    {VK_NUMPAD9, '9', '9', true, 0x49, false},
    {VK_MULTIPLY, '*', '*', true, 0x37, false},
    {VK_ADD, '+', '+', true, 0x4E, false},
    {VK_SEPARATOR, ',', ',', true, 0x7E, false},  // the pad's comma on layouts that have one
    {VK_SUBTRACT, '-', '-', true, 0x4A, false},
    {VK_DECIMAL, '.', '.', true, 0x53, false},
    {VK_DIVIDE, '/', '/', true, 0x35, true},
    {VK_OEM_1, ';', ':', false, 0x27, false},
    {VK_OEM_PLUS, '=', '+', false, 0x0D, false},
    {VK_OEM_COMMA, ',', '<', false, 0x33, false},
    {VK_OEM_MINUS, '-', '_', false, 0x0C, false},
    {VK_OEM_PERIOD, '.', '>', false, 0x34, false},
    {VK_OEM_2, '/', '?', false, 0x35, false},
    {VK_OEM_3, '`', '~', false, 0x29, false},
    {VK_OEM_4, '[', '{', false, 0x1A, false},
    {VK_OEM_5, '\\', '|', false, 0x2B, false},
    {VK_OEM_6, ']', '}', false, 0x1B, false},
    {VK_OEM_7, '\'', '"', false, 0x28, false},
};

// Ctrl with these keys types a control character (Ctrl+letter is computed).
struct CtrlChar
{
    int vk;
    // Must equal the Shift state exactly. A key that types the same with and without Shift
    // therefore needs two rows, as Space and Enter have; Ctrl+Shift+Backspace has no row and types
    // nothing.
    bool shift;
    int ch;
};

constexpr CtrlChar kCtrlChars[] = {
    {VK_OEM_4, false, 27},     // Ctrl+[
    {VK_OEM_5, false, 28},     // Ctrl+backslash
    {VK_OEM_6, false, 29},     // Ctrl+]
    {'6', true, 30},           // Ctrl+^
    {VK_OEM_MINUS, true, 31},  // Ctrl+_
    {VK_RETURN, false, 10},   {VK_RETURN, true, 10}, {VK_BACK, false, 127},
    {VK_SPACE, false, 32},    {VK_SPACE, true, 32},
};

// Letters are folded to upper case because Qt has one key for both: 'a' (97) becomes 65, while '!'
// stays 33. The cast keeps the result from being negative where char is signed.
int QtKeyOfChar(char c)
{
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c);
}

// Null when the key is not in the typed table; callers then try FindNamed or give their value for
// unknown keys.
const TypedKey* FindTyped(int vk)
{
    for (const TypedKey& k : kTypedKeys)
        if (k.vk == vk) return &k;
    return nullptr;
}

// Skips the rows that hold only a further Qt name, so VK_RETURN finds the main Enter and never the
// pad's.
const NamedKey* FindNamed(int vk)
{
    for (const NamedKey& k : kNamedKeys)
        if (k.vk == vk && k.way != Way::FromQtOnly) return &k;
    return nullptr;
}

// A match on either character is enough, as Qt has already applied Shift to the key:
// Qt::Key_Exclam (33) matches the shifted side of the '1' row and gives 49. The keypad flag must
// match too: '*' gives VK_MULTIPLY on the pad, but the '8' key in the main block. 0 when no row
// fits.
int TypedVirtualKey(int qtKey, bool keypad)
{
    for (const TypedKey& k : kTypedKeys) {
        if (k.keypad != keypad) continue;
        if (QtKeyOfChar(k.plain) == qtKey || QtKeyOfChar(k.shifted) == qtKey) return k.vk;
    }
    return 0;
}

// Empty means that the real state counts. A state of 0 is different: it is an override saying that
// nothing is held.
std::optional<TShiftState>& StateOverride()
{
    static std::optional<TShiftState> state;
    return state;
}

}  // namespace

// Only the keypad modifier is looked at; Shift is already part of the Qt key. Printable codes go
// to the typed table and the rest to the named one. A lower-case code such as 97 gives 0, because
// letters are compared in upper case.
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= 0x20 && qtKey <= 0x7E) {
        // A pad key first, then the main block: some pads carry keys such as '=' that only the main block
        // has a code for.
        if (keypad)
            if (int vk = TypedVirtualKey(qtKey, true)) return vk;
        return TypedVirtualKey(qtKey, false);
    }
    // The keypad modifier plays no part here, so Home gives VK_HOME from the pad and from the
    // navigation keys alike. Keys outside both tables, such as accented letters, end with 0.
    for (const NamedKey& k : kNamedKeys)
        if (k.qtKey == qtKey && k.way != Way::ToQtOnly) return k.vk;
    return 0;
}

// For an unknown code Key stays 0 and Text empty, but Modifiers still carries the shift state, so
// callers must test Key. For 49 with Shift the result is Qt::Key_Exclam, ShiftModifier and the
// text "!".
TQtKey QtKeyFromVirtualKey(int vk, TShiftState shift)
{
    TQtKey out;
    out.Modifiers = QtModifiersFromShiftState(shift);
    if (const TypedKey* k = FindTyped(vk)) {
        out.Key = QtKeyOfChar((shift & ssShift) ? k->shifted : k->plain);
        if (k->keypad) out.Modifiers |= Qt::KeypadModifier;
    } else if (const NamedKey* n = FindNamed(vk)) {
        // Backtab has to be chosen here, since FindNamed passes over its row.
        out.Key = (vk == VK_TAB && (shift & ssShift)) ? int(Qt::Key_Backtab) : n->qtKey;
    } else {
        return out;
    }
    const int ch = KeyCharOfVirtualKey(vk, shift);
    // Control characters become text as well: Ctrl+A gives a one-character string holding code 1.
    // The test for a negative value keeps -1 from becoming a character.
    if (ch >= 0) out.Text = QString(QChar(ch));
    return out;
}

// The order of the tests decides the result. Alt comes first, so Ctrl with Alt types nothing; Ctrl
// comes before the plain keys, so Ctrl+Backspace gives 127 rather than 8 and Ctrl+Tab gives -1.
int KeyCharOfVirtualKey(int vk, TShiftState shift)
{
    const bool ctrl = shift & ssCtrl;
    const bool alt = shift & ssAlt;
    const bool shifted = shift & ssShift;
    if (alt) return -1;
    if (ctrl) {
        // 'C' is 67, so Ctrl+C gives 3. Shift makes no difference for letters.
        if (vk >= 'A' && vk <= 'Z') return vk - 64;
        for (const CtrlChar& c : kCtrlChars)
            if (c.vk == vk && c.shift == shifted) return c.ch;
        return -1;
    }
    switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    default: break;
    }
    // Caps Lock is not part of the shift state, so Shift alone picks the upper-case letter.
    if (const TypedKey* k = FindTyped(vk)) return static_cast<unsigned char>(shifted ? k->shifted : k->plain);
    return -1;
}

// 0 does not prove the code unknown: VK_SELECT and a few other named keys have a row with scan
// code 0.
int ScanCodeOfVirtualKey(int vk)
{
    if (const TypedKey* k = FindTyped(vk)) return k->scan;
    if (const NamedKey* n = FindNamed(vk)) return n->scan;
    return 0;
}

// Tells apart keys that share a scan code: VK_DIVIDE and VK_OEM_2 both have 0x35, and only the
// pad's is extended. VK_RETURN gives false, as the code alone cannot say which Enter was meant.
bool IsExtendedVirtualKey(int vk)
{
    if (const TypedKey* k = FindTyped(vk)) return k->extended;
    if (const NamedKey* n = FindNamed(vk)) return n->extended;
    return false;
}

// Other Qt modifiers, such as the keypad and Meta ones, are dropped, and the mouse bits stay
// clear.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers)
{
    TShiftState s = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) s |= ssShift;
    if (modifiers.testFlag(Qt::AltModifier)) s |= ssAlt;
    if (modifiers.testFlag(Qt::ControlModifier)) s |= ssCtrl;
    return s;
}

Qt::KeyboardModifiers QtModifiersFromShiftState(TShiftState shift)
{
    Qt::KeyboardModifiers m;
    if (shift & ssShift) m |= Qt::ShiftModifier;
    if (shift & ssAlt) m |= Qt::AltModifier;
    if (shift & ssCtrl) m |= Qt::ControlModifier;
    return m;
}

// An override replaces the whole state, mouse buttons included. Without an application object
// there is nothing to query, so the result is 0.
TShiftState LiveShiftState()
{
    if (StateOverride()) return *StateOverride();
    if (!QGuiApplication::instance()) return 0;
    // Asks for the keys held at this moment, not the state as of the last event handled.
    TShiftState s = ShiftStateFromQt(QGuiApplication::queryKeyboardModifiers());
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    if (buttons.testFlag(Qt::LeftButton)) s |= ssLeft;
    if (buttons.testFlag(Qt::RightButton)) s |= ssRight;
    if (buttons.testFlag(Qt::MiddleButton)) s |= ssMiddle;
    return s;
}

// An empty optional goes back to the real state. Nested users should restore what KeyboardState
// returned before, as TKeyboardStateScope does, or they end an outer override.
void SetKeyboardState(std::optional<TShiftState> state)
{
    StateOverride() = state;
}

// Gives the override alone, empty when none is set; LiveShiftState gives the state in effect.
std::optional<TShiftState> KeyboardState()
{
    return StateOverride();
}

}  // namespace pf
