#pragma once
// The virtual-key table of block-mode hosts, read from runfiles\vkeys.txt: for each virtual-key code the
// sequences sent plain, with Shift, with Ctrl and with Shift and Ctrl (KeyMap.VKeysTable).
//
// The file is comma text with a heading line: name, index (the virtual-key code), then the four
// sequences, which may use the block-mode key names ("<CMD5>", "<ENTER>", ...).
#include <string>

// Reads the file into the table. A missing file or a line whose index is not a number is reported in a
// message box and ends the reading; lines with an index below 1 or above 165 are skipped, and so are
// blank lines. When the whole file was read, F1 to F12 are set to "<CMD1>" to "<CMD12>" and Shift+F1 to
// Shift+F12 to "<CMD13>" to "<CMD24>", whatever the file said.
void LoadVKeysFile();

// The table's sequence of the code (1 to 164) for the shift flag and whether Ctrl is held now; "" for
// other codes.
std::string GetVKeySequence(int virtualKey, bool shift);
