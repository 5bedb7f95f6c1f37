#pragma once
// The pages the data-entry form's strip-menu, header and footer views show, written from host screen rows
// (not built yet).
#include <string>

// TGUIform.ParseStripMenu1: menus\StripMenu1.htm for the one-line strip menu of the row text.
void ParseStripMenu1(const std::string& rowText, int row, int first, int length, int startCol);
// TGUIform.ParseJovikheader: runfiles\Header.htm from header rows 1 and 2.
void ParseJovikheader();
// TGUIform.ParseJovikfooter: runfiles\Footer.htm from the footer's function-key items; false when the
// screen has none.
bool ParseJovikfooter();
