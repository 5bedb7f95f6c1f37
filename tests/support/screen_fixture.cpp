/*
 * Writes straight into the global Screen, whose planes are addressed by row and column from 1.
 * Text and the two attribute planes are separate, and SetScreenText and SetFramedScreen clear all
 * three. Attributes therefore have to be set or painted after the text.
 */
#include "screen_fixture.h"

#include "services/records/current_screen.h"

void SetScreenRow(int row, const std::string& text)
{
    // Covers the full MaxScreenCols even when ScreenCols is smaller, so nothing of an earlier row
    // remains; text beyond that width is cut off.
    for (int c = 1; c <= MaxScreenCols; ++c)
        Screen.CurrScreenChars(row, c) =
            c <= static_cast<int>(text.size()) ? static_cast<unsigned char>(text[c - 1]) : ' ';
}

void SetScreenText(std::initializer_list<std::string> rows, int cols)
{
    Screen.CurrScreenChars.Fill(' ');
    Screen.CurrScreenAttribs.Fill(0);
    Screen.CurrScreenXAttribs.Fill(0);
    Screen.ScreenRows = MaxScreenRows;
    Screen.ScreenCols = cols;
    int r = 1;
    for (const std::string& text : rows)
        SetScreenRow(r++, text);
}

void SetXAttribs(int row, int col, int length, unsigned char value)
{
    // The end is exclusive: col 5 with length 3 sets columns 5, 6 and 7, and length 0 sets none.
    for (int c = col; c < col + length; ++c)
        Screen.CurrScreenXAttribs(row, c) = value;
}

void SetAttribs(int row, int col, int length, unsigned char value)
{
    for (int c = col; c < col + length; ++c)
        Screen.CurrScreenAttribs(row, c) = value;
}

namespace {

void Paint(TScreenPlane& plane, int firstRow, std::initializer_list<std::string> picture,
           std::initializer_list<TCellMark> legend)
{
    int r = firstRow;
    for (const std::string& line : picture) {
        for (int c = 1; c <= static_cast<int>(line.size()); ++c)
            for (const TCellMark& m : legend)
                if (line[c - 1] == m.Mark) plane(r, c) = m.Value;
        ++r;
    }
}

}  // namespace

void PaintAttribs(int firstRow, std::initializer_list<std::string> picture,
                  std::initializer_list<TCellMark> legend)
{
    Paint(Screen.CurrScreenAttribs, firstRow, picture, legend);
}

void PaintXAttribs(int firstRow, std::initializer_list<std::string> picture,
                   std::initializer_list<TCellMark> legend)
{
    Paint(Screen.CurrScreenXAttribs, firstRow, picture, legend);
}

void SetFramedScreen(const std::vector<std::string>& rows, int cols)
{
    // An empty list still clears the planes and sets the screen size.
    SetScreenText({}, cols);
    for (std::size_t r = 0; r < rows.size(); ++r)
        SetScreenRow(static_cast<int>(r) + 1, rows[r]);
    // Runs over the finished text, so frame marks inside titles or contents are replaced as well.
    for (int r = 1; r <= MaxScreenRows; ++r)
        for (int c = 1; c <= MaxScreenCols; ++c) {
            unsigned char& ch = Screen.CurrScreenChars(r, c);
            switch (ch) {
            case '[': ch = FrameTopLeft; break;
            case ']': ch = FrameTopRight; break;
            case '{': ch = FrameBottomLeft; break;
            case '}': ch = FrameBottomRight; break;
            case '=': ch = FrameHoriz; break;
            case '!': ch = FrameVert; break;
            default: break;
            }
        }
}
