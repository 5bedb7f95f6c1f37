#include "screen_fixture.h"

#include "session/current_screen.h"

void SetScreenRow(int row, const std::string& text)
{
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
    for (int c = col; c < col + length; ++c)
        Screen.CurrScreenXAttribs(row, c) = value;
}

void SetAttribs(int row, int col, int length, unsigned char value)
{
    for (int c = col; c < col + length; ++c)
        Screen.CurrScreenAttribs(row, c) = value;
}
