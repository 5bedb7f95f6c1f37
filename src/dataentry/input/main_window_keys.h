#pragma once
// The main window's keys: its key preview, the terminal control's key down and cell inspector, and the
// toolbar's hidden function-key and clipboard buttons (TGUIform members, main_window_keys.cpp).
#include <string>

class TGUIform;

// Installs the main window's key preview (its key down, key press and the Tab of an edit), the terminal
// control's key down and mouse press, and the toolbar buttons' clicks. Run once, when the window's
// controls exist.
void InstallMainWindowKeys(TGUIform& form);

// What the cell inspector shows for a cell (0-based row and column): "r<row>c<col>", the character (none
// when hasChar is false), "=$" and its code, then the extended attribute's and the attribute's bytes and
// their meaning. Code page 437 bytes.
std::string CellInspectorText(int row, int col, bool hasChar, unsigned char ch, unsigned char attr,
                              unsigned char xattr);

void ResetMainWindowKeysForTests();
