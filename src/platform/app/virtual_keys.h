#pragma once
// Virtual-key codes as the program's key maps, key tokens and stored settings number them.

namespace pf {

// Letters and digits have no names of their own: their codes are the upper-case letter and the digit
// ('A' is 65, '0' is 48).
constexpr int VK_CANCEL = 3;
constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_CLEAR = 12;  // numeric-pad 5 without Num Lock
constexpr int VK_RETURN = 13;
constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_MENU = 18;  // Alt
constexpr int VK_PAUSE = 19;
constexpr int VK_CAPITAL = 20;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_PRIOR = 33;  // Page Up
constexpr int VK_NEXT = 34;   // Page Down
constexpr int VK_END = 35;
constexpr int VK_HOME = 36;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_SELECT = 41;
constexpr int VK_PRINT = 42;
constexpr int VK_EXECUTE = 43;
constexpr int VK_SNAPSHOT = 44;  // Print Screen
constexpr int VK_INSERT = 45;
constexpr int VK_DELETE = 46;
constexpr int VK_HELP = 47;
constexpr int VK_LWIN = 91;
constexpr int VK_RWIN = 92;
constexpr int VK_APPS = 93;  // the context-menu key
constexpr int VK_NUMPAD0 = 96;
constexpr int VK_NUMPAD1 = 97;
constexpr int VK_NUMPAD2 = 98;
constexpr int VK_NUMPAD3 = 99;
constexpr int VK_NUMPAD4 = 100;
constexpr int VK_NUMPAD5 = 101;
constexpr int VK_NUMPAD6 = 102;
constexpr int VK_NUMPAD7 = 103;
constexpr int VK_NUMPAD8 = 104;
constexpr int VK_NUMPAD9 = 105;
constexpr int VK_MULTIPLY = 106;
constexpr int VK_ADD = 107;
constexpr int VK_SEPARATOR = 108;
constexpr int VK_SUBTRACT = 109;
constexpr int VK_DECIMAL = 110;
constexpr int VK_DIVIDE = 111;
constexpr int VK_F1 = 112;
constexpr int VK_F2 = 113;
constexpr int VK_F3 = 114;
constexpr int VK_F4 = 115;
constexpr int VK_F5 = 116;
constexpr int VK_F6 = 117;
constexpr int VK_F7 = 118;
constexpr int VK_F8 = 119;
constexpr int VK_F9 = 120;
constexpr int VK_F10 = 121;
constexpr int VK_F11 = 122;
constexpr int VK_F12 = 123;
constexpr int VK_F13 = 124;
constexpr int VK_F14 = 125;
constexpr int VK_F15 = 126;
constexpr int VK_F16 = 127;
constexpr int VK_F17 = 128;
constexpr int VK_F18 = 129;
constexpr int VK_F19 = 130;
constexpr int VK_F20 = 131;
constexpr int VK_F21 = 132;
constexpr int VK_F22 = 133;
constexpr int VK_F23 = 134;
constexpr int VK_F24 = 135;
constexpr int VK_NUMLOCK = 144;
constexpr int VK_SCROLL = 145;
// The left and right modifier keys, told apart.
constexpr int VK_LSHIFT = 160;
constexpr int VK_RSHIFT = 161;
constexpr int VK_LCONTROL = 162;
constexpr int VK_RCONTROL = 163;
constexpr int VK_LMENU = 164;
constexpr int VK_RMENU = 165;
// Punctuation keys, named by what they carry on a US layout.
constexpr int VK_OEM_1 = 186;       // ; :
constexpr int VK_OEM_PLUS = 187;    // = +
constexpr int VK_OEM_COMMA = 188;   // , <
constexpr int VK_OEM_MINUS = 189;   // - _
constexpr int VK_OEM_PERIOD = 190;  // . >
constexpr int VK_OEM_2 = 191;       // / ?
constexpr int VK_OEM_3 = 192;       // ` ~
constexpr int VK_OEM_4 = 219;       // [ {
constexpr int VK_OEM_5 = 220;       // \ |
constexpr int VK_OEM_6 = 221;       // ] }
constexpr int VK_OEM_7 = 222;       // ' "

}  // namespace pf
