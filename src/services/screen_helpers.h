#pragma once
// Helpers on the current-screen model shared by recognisers and forms.
#include <string>

struct TBoxAroundPos
{
    bool Found = false;  // set only when all four edges were found
    int Top = 0;
    int Left = 0;
    int Bottom = 0;
    int Right = 0;
};
TBoxAroundPos FindBoxAroundPos(int row, int column);

// Converts a colour byte between ANSI and PC colour order (either direction).
unsigned char SwapColorBitOrder(unsigned char attribute);
// 1-based number of the input field on `row` that covers `column`; 0 when none.
int FieldIndexAt(int row, int column);
// Double-line and mixed line-drawing codes onto the single-line box characters.
unsigned char MapLineDrawChar(unsigned char code);
// Keys the data-entry form handles itself rather than passing to the focused control.
bool IsFormHandledKey(int virtualKey);
// The row's first 80 characters without the decoration that menus put at both ends, trimmed.
std::string CleanScreenRow(int row);
