/*
 * Answers questions about the current screen and translates single codes for the code that
 * recognises and paints it. The box, field and row helpers read the shared screen planes and field
 * table without changing them, so a result holds only until the screen is next written. The
 * colour, line-character and key helpers work on the one value passed in, the key test also on the
 * family switches.
 */
#include "services/screen_helpers.h"

#include "platform/app/virtual_keys.h"
#include "platform/text/strings.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"

#include <algorithm>

TBoxAroundPos FindBoxAroundPos(int row, int column)
{
    const TScreenPlane& chars = Screen.CurrScreenChars;
    TBoxAroundPos box;
    int left = 0, right = 0, top = 0, bottom = 0;
    // The left search starts on the given column and the right one just after it, so a position on
    // a vertical line counts that line as the left edge.
    for (int c = std::min(column, MaxScreenCols); c >= 1 && left == 0; --c)
        if (chars(row, c) == FrameVert) left = c;
    for (int c = std::max(column + 1, 1); c <= 80 && right == 0; ++c)
        if (chars(row, c) == FrameVert) right = c;
    if (left > 0) {
        for (int r = row - 1; r >= 1 && top == 0; --r) {
            // A row is the top edge only if it has a horizontal just right of the left edge and a
            // top-left corner at or before that edge; a divider without such a corner is passed
            // over.
            if (chars(r, left + 1) != FrameHoriz) continue;
            for (int c = 1; c <= left; ++c)
                if (chars(r, c) == FrameTopLeft) top = r;
        }
        for (int r = row + 1; r <= 23 && bottom == 0; ++r)
            if (chars(r, left + 1) == FrameHoriz) bottom = r;
    }
    // Edges that were found are returned even when Found is false, so callers must test Found
    // first.
    box.Found = left > 0 && right > 0 && top > 0 && bottom > 0;
    box.Top = top;
    box.Left = left;
    box.Bottom = bottom;
    box.Right = right;
    return box;
}

unsigned char SwapColorBitOrder(unsigned char attribute)
{
    // Red and blue trade places between the two colour orders.
    static constexpr unsigned char Foreground[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    static constexpr unsigned char Background[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Example: 0x1C gives 0x49, as background 1 becomes 4 and foreground 12 becomes 9. Both tables
    // undo themselves, so a second call restores the byte.
    return static_cast<unsigned char>(Background[attribute >> 4] << 4 | Foreground[attribute & 15]);
}

int FieldIndexAt(int row, int column)
{
    // The whole table is scanned: the finders do not order it by row.
    const int count = std::clamp(InputFields.BevelCount, 0, MaxBevels);
    for (int i = 1; i <= count; ++i) {
        const tBevels& b = InputFields.Bevels[i];
        // A field at column 10 with length 5 covers 10 to 14; if fields overlap, the lowest index
        // wins.
        if (b.Row == row && column >= b.Col && column <= b.Col + b.Len - 1) return i;
    }
    return 0;
}

unsigned char MapLineDrawChar(unsigned char code)
{
    switch (code) {
    case 182:
    case 185: return FrameRightTee;
    case 186: return FrameVert;
    case 187: return FrameTopRight;
    case 188: return FrameBottomRight;
    case 199:
    case 204: return FrameLeftTee;
    case 200:
    case 211: return FrameBottomLeft;
    case 201: return FrameTopLeft;
    case 202:
    case 208: return FrameBottomTee;
    case 203:
    case 209:
    case 210: return FrameTopTee;
    case 205: return FrameHoriz;
    case 206:
    case 215: return FrameCross;
    default: return code;
    }
}

bool IsFormHandledKey(int vk)
{
    using namespace pf;
    switch (vk) {
    case VK_TAB:
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
    case VK_F10:
    case VK_ESCAPE:
    case VK_HOME:
    case VK_INSERT: return true;
    // This key and those below count only for certain families or modes.
    case VK_F6: return Families.AppTypeCode == 1;
    case VK_F5: return Families.SystemMode == 1;
    case VK_F2: return Families.WyndSwitch;
    case VK_END: return Families.QueskSwitch;
    default: return false;
    }
}

std::string CleanScreenRow(int row)
{
    std::string s(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(row)), 80);
    // Only the first five cells are cleared, stopping at the first other character, so "**A*B"
    // keeps its inner asterisk.
    for (int i = 0; i < 5 && (s[i] == ' ' || s[i] == '*'); ++i)
        s[i] = ' ';
    // The right end covers the last seven cells and also drops angle brackets.
    for (int i = 79; i >= 73 && (s[i] == ' ' || s[i] == '*' || s[i] == '<' || s[i] == '>'); --i)
        s[i] = ' ';
    return pf::Trim(s);
}
