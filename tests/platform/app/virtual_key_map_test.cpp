/*
 * Checks the tables that translate between Qt keys and virtual key codes, and what follows from a
 * code together with a shift state: the Qt key, the character, the scan code and the extended
 * flag. Nearly all of it is plain functions tested row by row. The exception is the keyboard
 * state, a shared override of the live shift state, which scopes set and put back.
 */
#include "platform/app/virtual_key_map.h"
#include "platform/app/virtual_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace pf;

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
// Qt gives a pad key and its twin on the main block the same key value; this flag alone tells them
// apart.
const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

struct KeyPair
{
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int vk;
};

// Keys that map one to one: the Qt key gives the code and the code, without Shift, gives the Qt key back.
std::vector<KeyPair> OneToOneKeys()
{
    std::vector<KeyPair> keys = {
        {Qt::Key_Backspace, kNone, VK_BACK},
        {Qt::Key_Tab, kNone, VK_TAB},
        {Qt::Key_Clear, kNone, VK_CLEAR},
        {Qt::Key_Return, kNone, VK_RETURN},
        {Qt::Key_Shift, kNone, VK_SHIFT},
        {Qt::Key_Control, kNone, VK_CONTROL},
        {Qt::Key_Alt, kNone, VK_MENU},
        {Qt::Key_Pause, kNone, VK_PAUSE},
        {Qt::Key_CapsLock, kNone, VK_CAPITAL},
        {Qt::Key_Escape, kNone, VK_ESCAPE},
        {Qt::Key_Space, kNone, VK_SPACE},
        {Qt::Key_PageUp, kNone, VK_PRIOR},
        {Qt::Key_PageDown, kNone, VK_NEXT},
        {Qt::Key_End, kNone, VK_END},
        {Qt::Key_Home, kNone, VK_HOME},
        {Qt::Key_Left, kNone, VK_LEFT},
        {Qt::Key_Up, kNone, VK_UP},
        {Qt::Key_Right, kNone, VK_RIGHT},
        {Qt::Key_Down, kNone, VK_DOWN},
        {Qt::Key_Print, kNone, VK_SNAPSHOT},
        {Qt::Key_Insert, kNone, VK_INSERT},
        {Qt::Key_Delete, kNone, VK_DELETE},
        {Qt::Key_Menu, kNone, VK_APPS},
        {Qt::Key_NumLock, kNone, VK_NUMLOCK},
        {Qt::Key_ScrollLock, kNone, VK_SCROLL},
        {Qt::Key_Asterisk, kPad, VK_MULTIPLY},
        {Qt::Key_Plus, kPad, VK_ADD},
        {Qt::Key_Comma, kPad, VK_SEPARATOR},
        {Qt::Key_Minus, kPad, VK_SUBTRACT},
        {Qt::Key_Period, kPad, VK_DECIMAL},
        {Qt::Key_Slash, kPad, VK_DIVIDE},
        {Qt::Key_Semicolon, kNone, VK_OEM_1},
        {Qt::Key_Equal, kNone, VK_OEM_PLUS},
        {Qt::Key_Comma, kNone, VK_OEM_COMMA},
        {Qt::Key_Minus, kNone, VK_OEM_MINUS},
        {Qt::Key_Period, kNone, VK_OEM_PERIOD},
        {Qt::Key_Slash, kNone, VK_OEM_2},
        {Qt::Key_QuoteLeft, kNone, VK_OEM_3},
        {Qt::Key_BracketLeft, kNone, VK_OEM_4},
        {Qt::Key_Backslash, kNone, VK_OEM_5},
        {Qt::Key_BracketRight, kNone, VK_OEM_6},
        {Qt::Key_Apostrophe, kNone, VK_OEM_7},
    };
    // Letters have the same consecutive values in both sets, so one offset serves for both.
    for (int i = 0; i < 26; ++i)
        keys.push_back({Qt::Key_A + i, kNone, 'A' + i});
    // Each digit is entered twice: Qt's 5 without the pad flag is '5', and with it VK_NUMPAD5.
    for (int i = 0; i < 10; ++i) {
        keys.push_back({Qt::Key_0 + i, kNone, '0' + i});
        keys.push_back({Qt::Key_0 + i, kPad, VK_NUMPAD0 + i});
    }
    // F1 to F24 are consecutive on both sides.
    for (int i = 0; i < 24; ++i)
        keys.push_back({Qt::Key_F1 + i, kNone, VK_F1 + i});
    return keys;
}

TEST(VirtualKeyMapTest, QtKeysAndVirtualKeysBothWays)
{
    for (const KeyPair& k : OneToOneKeys()) {
        // Names the code in the failure message, since the loop would not show which key failed.
        SCOPED_TRACE(testing::Message() << "vk " << k.vk);
        EXPECT_EQ(VirtualKeyFromQt(k.qtKey, k.modifiers), k.vk);
        const TQtKey back = QtKeyFromVirtualKey(k.vk, 0);
        EXPECT_EQ(back.Key, k.qtKey);
        // Only the pad flag is compared, as it is the one modifier that belongs to the key itself
        // and not to the shift state.
        EXPECT_EQ(back.Modifiers.testFlag(Qt::KeypadModifier), k.modifiers.testFlag(Qt::KeypadModifier));
    }
}

// These map in one direction only. Several Qt keys share a code, and the way back can name just
// one: VK_RETURN gives Return, never Enter.
TEST(VirtualKeyMapTest, FurtherQtNamesOfTheSameKeys)
{
    // Qt names a shifted key by its character, so "!" has to lead back to the 1 key. The modifiers
    // matter for the asterisk, which is '8' with Shift but VK_MULTIPLY with the pad flag. A key
    // without a code gives 0.
    const KeyPair cases[] = {
        {Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB},
        {Qt::Key_Enter, kPad, VK_RETURN},
        {Qt::Key_Enter, kNone, VK_RETURN},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
        {Qt::Key_ParenRight, Qt::ShiftModifier, '0'},
        {Qt::Key_Asterisk, Qt::ShiftModifier, '8'},  // Shift+8 on the main block
        {Qt::Key_Plus, Qt::ShiftModifier, VK_OEM_PLUS},
        {Qt::Key_Colon, kNone, VK_OEM_1},
        {Qt::Key_Less, kNone, VK_OEM_COMMA},
        {Qt::Key_Underscore, kNone, VK_OEM_MINUS},
        {Qt::Key_Greater, kNone, VK_OEM_PERIOD},
        {Qt::Key_Question, kNone, VK_OEM_2},
        {Qt::Key_AsciiTilde, kNone, VK_OEM_3},
        {Qt::Key_BraceLeft, kNone, VK_OEM_4},
        {Qt::Key_Bar, kNone, VK_OEM_5},
        {Qt::Key_BraceRight, kNone, VK_OEM_6},
        {Qt::Key_QuoteDbl, kNone, VK_OEM_7},
        // Pad keys without Num Lock are the keys they stand for; a pad key only the main block names.
        {Qt::Key_Home, kPad, VK_HOME},
        {Qt::Key_Insert, kPad, VK_INSERT},
        {Qt::Key_Equal, kPad, VK_OEM_PLUS},
        {Qt::Key_Meta, kNone, VK_LWIN},
        {Qt::Key_AltGr, kNone, VK_MENU},
        // Keys without a code.
        {Qt::Key_Eacute, kNone, 0},
        {Qt::Key_VolumeUp, kNone, 0},
        {Qt::Key_unknown, kNone, 0},
    };
    for (const KeyPair& k : cases)
        EXPECT_EQ(VirtualKeyFromQt(k.qtKey, k.modifiers), k.vk) << "Qt key " << std::hex << k.qtKey;
}

// Shift can change the Qt key itself: '1' becomes Exclam and Tab becomes Backtab.
TEST(VirtualKeyMapTest, WhatAKeyGivesWithTheShiftState)
{
    struct Case
    {
        int vk;
        TShiftState shift;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    // Ctrl turns a character into its control character by taking 64 off the capital's code: C is
    // 67 and gives 3, "[" is 91 and gives 27. The left and right variants of Shift and Alt give
    // the general Qt key. A code above the table, such as 8192 + 'A', gives key 0 and no text.
    const Case cases[] = {
        {'A', 0, Qt::Key_A, kNone, "a"},
        {'A', ssShift, Qt::Key_A, Qt::ShiftModifier, "A"},
        {'C', ssCtrl, Qt::Key_C, Qt::ControlModifier, QString(QChar(3))},
        {'1', ssShift, Qt::Key_Exclam, Qt::ShiftModifier, "!"},
        {VK_OEM_7, ssShift, Qt::Key_QuoteDbl, Qt::ShiftModifier, "\""},
        {VK_OEM_4, ssCtrl, Qt::Key_BracketLeft, Qt::ControlModifier, QString(QChar(27))},
        {VK_NUMPAD5, 0, Qt::Key_5, kPad, "5"},
        {VK_ADD, 0, Qt::Key_Plus, kPad, "+"},
        {VK_TAB, 0, Qt::Key_Tab, kNone, "\t"},
        {VK_TAB, ssShift, Qt::Key_Backtab, Qt::ShiftModifier, "\t"},
        {VK_RETURN, 0, Qt::Key_Return, kNone, "\r"},
        {VK_BACK, 0, Qt::Key_Backspace, kNone, "\b"},
        {VK_ESCAPE, 0, Qt::Key_Escape, kNone, QString(QChar(27))},
        {VK_DELETE, 0, Qt::Key_Delete, kNone, ""},
        {VK_F5, ssAlt, Qt::Key_F5, Qt::AltModifier, ""},
        {'X', ssAlt, Qt::Key_X, Qt::AltModifier, ""},  // Alt makes it a system key: no character
        {VK_LSHIFT, 0, Qt::Key_Shift, kNone, ""},
        {VK_RMENU, 0, Qt::Key_Alt, kNone, ""},
        {8192 + 'A', 0, 0, kNone, ""},
        {0, 0, 0, kNone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vk " << c.vk << " shift " << c.shift);
        const TQtKey k = QtKeyFromVirtualKey(c.vk, c.shift);
        EXPECT_EQ(k.Key, c.qtKey);
        EXPECT_EQ(k.Modifiers, c.modifiers);
        EXPECT_EQ(k.Text, c.text);
    }
}

// -1 means that the key types nothing, which differs from every real character code.
TEST(VirtualKeyMapTest, CharactersKeysType)
{
    struct Case
    {
        int vk;
        TShiftState shift;
        int ch;
    };
    // Ctrl again takes off 64, so Q is 81 - 64 = 17 with or without Shift. For 6 and minus the
    // shifted signs count, "^" 94 giving 30 and "_" 95 giving 31, so these rows need Shift too.
    // Return and Backspace have codes of their own with Ctrl, 10 and 127. Alt suppresses the
    // character even together with Ctrl.
    const Case cases[] = {
        {'Q', 0, 'q'},
        {'Q', ssShift, 'Q'},
        {'Q', ssCtrl, 17},
        {'Q', ssCtrl | ssShift, 17},
        {'Q', ssAlt, -1},
        {'Q', ssCtrl | ssAlt, -1},
        {'7', ssShift, '&'},
        {VK_OEM_5, 0, '\\'},
        {VK_OEM_5, ssCtrl, 28},
        {VK_OEM_6, ssCtrl, 29},
        {'6', ssCtrl | ssShift, 30},
        {VK_OEM_MINUS, ssCtrl | ssShift, 31},
        {'2', ssCtrl, -1},
        {VK_RETURN, 0, 13},
        {VK_RETURN, ssCtrl, 10},
        {VK_BACK, 0, 8},
        {VK_BACK, ssCtrl, 127},
        {VK_SPACE, 0, ' '},
        {VK_SPACE, ssCtrl, ' '},
        {VK_ESCAPE, 0, 27},
        {VK_TAB, ssShift, 9},
        {VK_DECIMAL, 0, '.'},
        {VK_DIVIDE, 0, '/'},
        {VK_NUMPAD0, ssShift, '0'},
        {VK_UP, 0, -1},
        {VK_DELETE, 0, -1},
        {VK_F1, 0, -1},
        {VK_SHIFT, ssShift, -1},
        {300, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyCharOfVirtualKey(c.vk, c.shift), c.ch) << "vk " << c.vk << " shift " << c.shift;
}

TEST(VirtualKeyMapTest, ScanCodesAndExtendedKeys)
{
    struct Case
    {
        int vk;
        int scan;
        bool extended;
    };
    // Up and pad 8 share scan code 0x48, and only the extended flag separates them. An unknown
    // code gives scan code 0 and is not extended.
    const Case cases[] = {
        {'A', 0x1E, false},       {'Z', 0x2C, false},        {'1', 0x02, false},
        {VK_RETURN, 0x1C, false}, {VK_ESCAPE, 0x01, false},  {VK_F12, 0x58, false},
        {VK_UP, 0x48, true},      {VK_DELETE, 0x53, true},   {VK_NUMPAD8, 0x48, false},
        {VK_DIVIDE, 0x35, true},  {VK_RCONTROL, 0x1D, true}, {VK_OEM_7, 0x28, false},
        {999, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScanCodeOfVirtualKey(c.vk), c.scan) << "vk " << c.vk;
        EXPECT_EQ(IsExtendedVirtualKey(c.vk), c.extended) << "vk " << c.vk;
    }
}

TEST(VirtualKeyMapTest, ShiftStateAndQtModifiers)
{
    // Shift, Alt and Ctrl take up the three lowest bits, so 0 to 7 covers each combination of
    // them, and each must survive the way to Qt and back.
    for (TShiftState s = 0; s < 8; ++s) {
        const Qt::KeyboardModifiers m = QtModifiersFromShiftState(s);
        EXPECT_EQ(m.testFlag(Qt::ShiftModifier), bool(s & ssShift));
        EXPECT_EQ(m.testFlag(Qt::AltModifier), bool(s & ssAlt));
        EXPECT_EQ(m.testFlag(Qt::ControlModifier), bool(s & ssCtrl));
        EXPECT_EQ(ShiftStateFromQt(m), s);
    }
    // Flags without a counterpart are dropped in both directions: the pad and Meta flags set no
    // shift state bit, and ssLeft and ssRight set no Qt modifier.
    EXPECT_EQ(ShiftStateFromQt(Qt::KeypadModifier | Qt::MetaModifier), 0u);
    EXPECT_EQ(QtModifiersFromShiftState(ssLeft | ssRight), Qt::KeyboardModifiers());
}

TEST(VirtualKeyMapTest, KeyboardStateOverridesTheLiveStateAndScopesNest)
{
    // A state left over from elsewhere would be what the outer scope restores, and the last check
    // would fail.
    ASSERT_FALSE(KeyboardState().has_value());
    {
        TKeyboardStateScope outer(ssCtrl);
        EXPECT_EQ(LiveShiftState(), ssCtrl);
        {
            // The inner state replaces the outer one and is not added to it, so Ctrl is not seen
            // here. At its end the scope puts back the earlier state and does not just clear it,
            // which is why Ctrl returns below.
            TKeyboardStateScope inner(ssShift | ssLeft);
            EXPECT_EQ(LiveShiftState(), ssShift | ssLeft);
        }
        EXPECT_EQ(LiveShiftState(), ssCtrl);
    }
    EXPECT_FALSE(KeyboardState().has_value());
}

}  // namespace
