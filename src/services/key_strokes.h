#pragma once
// Keystrokes the program types itself: key macros of the data-entry form's pop-up menu and the arrow-key
// walk through an open menu.
#include <string>

// Parses a key text into key-macro slot n (7 to 24; other slots are left alone): "<TAB>", "<CR>",
// "<ESC>" and "<F1>" to "<F10>" are keys 9, 13, 27 and 112 to 121; "A" to "Z" their codes with Shift,
// "a" to "z" the upper-case codes without; any other character (a lone "<" too) its own code. At most 5
// keystrokes are stored; the rest of the text is ignored.
void ParseKeyMacro(const std::string& text, int n);

// Walks an open menu: Down n + 1 times when n is 0 or more; then, when m is 0 or more, Right once and
// Down m times. The keys are typed into the program's own input (pf::SendKeyWithModifiers).
void SendArrowKeyPath(int n, int m);
