#include "services/records/current_screen.h"

#include "services/logging.h"

#include <string>

TCurrentScreenModel Screen;

int CurrScreenRowsInUse()
{
    const int rows = Screen.ScreenRows;
    if (rows > MaxScreenRows) {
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
