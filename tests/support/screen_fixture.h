#pragma once
// Builds the current-screen model from readable rows: text per row, with attribute overlays.
#include <initializer_list>
#include <string>

// Fills rows 1.. with the given texts (code page 437 bytes; shorter rows are padded with blanks), sets
// ScreenRows to 25 and ScreenCols to `cols`. Cells beyond the texts are blanks with attribute 0.
void SetScreenText(std::initializer_list<std::string> rows, int cols = 80);
void SetScreenRow(int row, const std::string& text);
void SetXAttribs(int row, int col, int length, unsigned char value);
void SetAttribs(int row, int col, int length, unsigned char value);
