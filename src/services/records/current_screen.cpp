/*
 * Limits the row count, column count and text widths of the shared screen model to its planes.
 */
#include "services/records/current_screen.h"

#include "services/logging.h"

#include <algorithm>
#include <string>

TCurrentScreenModel Screen;

int CurrScreenRowsInUse()
{
    const int rows = Screen.ScreenRows;
    if (rows > MaxScreenRows) {
        // Only the last bad value is remembered, so 30, 31, 30 logs three times.
        if (Screen.ReportedBadScreenRows != rows) {
            Screen.ReportedBadScreenRows = rows;
            toLog("Bad_ScreenRows=" + std::to_string(rows));
        }
        return MaxScreenRows;
    }
    return rows < 0 ? 0 : rows;
}

int CurrScreenColsInUse()
{
    const int cols = Screen.ScreenCols;
    return cols > MaxScreenCols ? MaxScreenCols : (cols < 0 ? 0 : cols);
}

void ResetCurrentScreenForTests()
{
    Screen = TCurrentScreenModel{};
}

std::string ModelRowText(int row, int width)
{
    width = std::min(width, CurrScreenColsInUse());
    // Must precede the cast to size_t, which would turn a negative width into a huge one.
    if (width <= 0) return {};
    // Row clamps, so row 0 reads row 1 and row 26 reads row 25.
    return std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(row)),
                       static_cast<std::size_t>(width));
}

bool ModelRowContains(int row, int width, const std::string& text)
{
    return ModelRowText(row, width).find(text) != std::string::npos;
}
