#pragma once
// HTML templates filled with text from the current host screen.
//
// A template marks itself with "Legacy-Substitute" (any letter case) on one of its first three lines. In
// it, "##R" row ";" column ";" length "##" stands for that many characters of the host screen row from that
// column, and %%name%% for a program variable.
#include <string>

// While a session is connected and the file is a template: writes the filled copy beside it (menu.htm
// gives menu-temp.htm), sets copyName and returns true. The copy is always shown as an HTML page, so the
// screen text goes in HTML-escaped (the screen's own code page 437 bytes otherwise): a host screen holding
// "<" or "&" cannot add markup or script to it. Otherwise, or when the copy cannot be written,
// false and copyName untouched.
bool ApplyScreenTemplate(const std::string& fileName, std::string& copyName);

// The line with every "##R" row;column;length "##" piece replaced by screen text. Cells outside the
// 25 x 132 screen give nothing (a piece reaching past the row's end is clipped), and a piece whose three
// numbers cannot be read stays as written. A "##R" without its closing "##" ends the substitution.
// With the Quesk family switch, horizontal line characters in the inserted text become blanks.
std::string SubstituteScreenText(const std::string& line);
// The same with the screen text HTML-escaped (HtmlEscape), for pages in which only the template's own
// markup may be markup.
std::string SubstituteScreenTextAsHtml(const std::string& line);
