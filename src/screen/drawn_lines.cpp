/*
 * Scans the current text plane row by row, carrying one open run of hyphens from cell to cell and
 * settling it before the next row begins. Runs of two or more are rewritten in the plane and kept
 * in DrawnLines; a single hyphen gives its table entry back. The rewriting replaces the hyphens,
 * so a second scan of the same plane does not find those runs again.
 */
#include "screen/drawn_lines.h"

#include "dataentry/build/de_cell_maps.h"
#include "screen/finder_settings.h"
#include "services/app_type.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"

#include <algorithm>
#include <string>

TDrawnLines DrawnLines;

namespace {

int ComputeFirstLinesRow()
{
    // The later tests win: with HanvorSwitch and Jovikapp both set, the search starts at row 1,
    // not 3.
    int row = Families.AppTypeCode == 4 ? 3 : (FinderSettings.PutDERow1inTitleBar ? 2 : 1);
    if (Families.HaskinSwitch || Families.HanvorSwitch) row = 3;
    if (Families.Jovikapp) row = 1;
    return row;
}

}  // namespace

void SetupDrawnLinesInfo()
{
    // Leaves the table and the text plane as the previous call left them.
    if (Families.TolvaSwitch) return;
    TDrawnLines& t = DrawnLines;
    for (int i = 1; i <= MaxDrawnLines; ++i)
        t.HorizLines[i].InUse = t.VertLines[i].InUse = false;
    DEMaps.DrawnLines.Fill(0);
    t.FirstLinesRow = ComputeFirstLinesRow();

    TScreenPlane& chars = Screen.CurrScreenChars;
    const int lastRow = std::min(FinderSettings.DELastRow, MaxScreenRows);
    const int cols = CurrScreenColsInUse();
    int used = 0;               // entries taken
    tDrawnLine* run = nullptr;  // the open run
    bool fullLogged = false;
    auto close = [&] {
        run->InUse = true;
        for (int c = run->FirstCol; c <= run->LastCol; ++c)
            chars(run->FirstRow, c) = FrameHoriz;
        run = nullptr;
    };
    // Only one run is open at a time, so the dropped run is the newest entry and its number can be
    // reused.
    auto drop = [&] {
        *run = tDrawnLine{};
        --used;
        run = nullptr;
    };
    for (int r = std::max(t.FirstLinesRow, 1); r <= lastRow; ++r) {
        for (int c = 1; c <= cols; ++c) {
            if (Families.Luntarapp && chars(r, c) == '|') chars(r, c) = FrameVert;
            const bool hyphen = chars(r, c) == '-';
            if (!run) {
                if (!hyphen) continue;
                if (used == MaxDrawnLines) {
                    if (!fullLogged && LogState.LoggingEnabled)
                        toLog("HorizLinesFull_at_row=" + std::to_string(r));
                    fullLogged = true;
                    continue;
                }
                run = &t.HorizLines[++used];
                *run = tDrawnLine{false, r, r, c, c};
            } else if (hyphen) {
                run->LastCol = c;
                // No cell follows to end this run; left open, it would be discarded by the drop
                // after the loop.
                if (c == cols) close();
            } else if (run->LastCol == run->FirstCol) {
                drop();
            } else {
                close();
            }
        }
        // A run opened by a hyphen in the last column is one hyphen long: it stays a hyphen.
        if (run) drop();
    }
}

void ResetDrawnLinesForTests()
{
    DrawnLines = TDrawnLines{};
}
