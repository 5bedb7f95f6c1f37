#pragma once
// Builds the current-screen model from readable rows: text per row, with attribute overlays.
#include <initializer_list>
#include <string>
#include <vector>

// Fills rows 1.. with the given texts (code page 437 bytes; shorter rows are padded with blanks), sets
// ScreenRows to 25 and ScreenCols to `cols`. Cells beyond the texts are blanks with attribute 0.
void SetScreenText(std::initializer_list<std::string> rows, int cols = 80);
void SetScreenRow(int row, const std::string& text);
void SetXAttribs(int row, int col, int length, unsigned char value);
void SetAttribs(int row, int col, int length, unsigned char value);

// Attribute planes painted from a picture, so fixtures read as screens: one string per row from
// `firstRow`, one character per column from column 1. Each legend mark gives its cells that value; any
// other character (a blank, a dot) leaves the cell as it is.
//   PaintAttribs(3, {"      aaaa  bbbb"}, {{'a', 0x70}, {'b', 0x1F}});
struct TCellMark
{
    char Mark;
    unsigned char Value;
};
void PaintAttribs(int firstRow, std::initializer_list<std::string> picture,
                  std::initializer_list<TCellMark> legend);
void PaintXAttribs(int firstRow, std::initializer_list<std::string> picture,
                   std::initializer_list<TCellMark> legend);

// SetScreenText with frames drawn in ASCII: [ ] { } are the top-left, top-right, bottom-left and
// bottom-right corners, = the horizontal and ! the vertical line. Every other character is taken as it
// is.
//   SetFramedScreen({"[==== Title ===]",
//                    "!              !",
//                    "{==============}"});
void SetFramedScreen(const std::vector<std::string>& rows, int cols = 80);
