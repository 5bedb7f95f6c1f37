#pragma once
// The program's own copy of the host screen: three byte planes of 25 rows by 132 columns, read by every
// recogniser and form. Rows and columns are 1-based, as everywhere in the program.
#include <cstring>
#include <string>

constexpr int MaxScreenRows = 25;
constexpr int MaxScreenCols = 132;

// Code page 437 single-line box characters that every recogniser looks for; the screen refresh maps each
// family's line characters onto them.
constexpr unsigned char FrameTopLeft = 218;
constexpr unsigned char FrameTopRight = 191;
constexpr unsigned char FrameBottomLeft = 192;
constexpr unsigned char FrameBottomRight = 217;
constexpr unsigned char FrameHoriz = 196;
constexpr unsigned char FrameVert = 179;
constexpr unsigned char FrameTopTee = 194;
constexpr unsigned char FrameBottomTee = 193;
constexpr unsigned char FrameRightTee = 180;
constexpr unsigned char FrameLeftTee = 195;
constexpr unsigned char FrameCross = 197;

// Extended-attribute bits.
constexpr unsigned char XAttrBlink = 1;
constexpr unsigned char XAttrInverse = 2;
constexpr unsigned char XAttrBold = 4;
constexpr unsigned char XAttrHidden = 8;
constexpr unsigned char XAttrUnderline = 16;

// One plane, 132 bytes per row. Indexing outside the planes reads and writes a scratch cell instead of
// memory next to the plane: a bad row or column from a host or a file must never corrupt anything.
struct TScreenPlane
{
    unsigned char Cells[MaxScreenRows][MaxScreenCols] = {};

    static bool InRange(int row, int col)
    {
        return row >= 1 && row <= MaxScreenRows && col >= 1 && col <= MaxScreenCols;
    }
    unsigned char& operator()(int row, int col)
    {
        if (!InRange(row, col)) {
            Scratch = 0;
            return Scratch;
        }
        return Cells[row - 1][col - 1];
    }
    unsigned char operator()(int row, int col) const
    {
        return InRange(row, col) ? Cells[row - 1][col - 1] : 0;
    }
    // Row r as 132 contiguous bytes (r clamped into the plane).
    const unsigned char* Row(int row) const { return Cells[ClampRow(row) - 1]; }
    unsigned char* Row(int row) { return Cells[ClampRow(row) - 1]; }
    void Fill(unsigned char value) { std::memset(Cells, value, sizeof Cells); }

private:
    static int ClampRow(int row) { return row < 1 ? 1 : (row > MaxScreenRows ? MaxScreenRows : row); }
    unsigned char Scratch = 0;
};

struct TCurrentScreenModel
{
    TScreenPlane CurrScreenChars;
    TScreenPlane CurrScreenAttribs;
    TScreenPlane CurrScreenXAttribs;
    int CursorRow = 0;
    int CursorCol = 0;
    int ScreenRows = 0;
    int ScreenCols = 80;
    bool NeedToUpdateCurrScreen = false;

    // The ScreenRows value that was last reported as beyond the planes (so it is logged once).
    int ReportedBadScreenRows = 0;

    // Cells whose hidden bit (XAttrHidden) the field-number hiding set, apart from text the host itself
    // hid: showing the numbers again clears only these. Cleared with every refresh from the terminal.
    TScreenPlane FieldNumberHidden;

    // The screen as the data-entry build pass last saw it.
    TScreenPlane LastBuiltScreenChars;
    TScreenPlane LastBuiltScreenAttribs;
    TScreenPlane LastBuiltScreenXAttribs;
};
extern TCurrentScreenModel Screen;

// ScreenRows and ScreenCols limited to the planes (0..25, 0..132). A ScreenRows above 25 (from
// [Keys] PageHeight or the host) is logged once per value as "Bad_ScreenRows=" and the rows beyond the
// planes are left out of every copy.
int CurrScreenRowsInUse();
int CurrScreenColsInUse();
// The first `width` characters of row `row` of the model (within the columns in use), and whether they
// contain a text.
std::string ModelRowText(int row, int width);
bool ModelRowContains(int row, int width, const std::string& text);

void ResetCurrentScreenForTests();
