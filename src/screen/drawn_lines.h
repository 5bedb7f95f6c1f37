#pragma once
// Drawn lines: runs of ASCII hyphens become horizontal lines. SetupDrawnLinesInfo writes FrameHoriz over
// each run in the current screen's text plane (the painting draws it as a line) and records the run in
// HorizLines.

struct tDrawnLine
{
    bool InUse = false;
    int FirstRow = 0, LastRow = 0;  // equal for a horizontal run
    int FirstCol = 0, LastCol = 0;
};
constexpr int MaxDrawnLines = 100;

struct TDrawnLines
{
    tDrawnLine HorizLines[MaxDrawnLines + 1];  // 1-based
    tDrawnLine VertLines[MaxDrawnLines + 1];   // emptied with HorizLines; nothing fills it
    int FirstLinesRow = 1;                     // the first row searched
};
extern TDrawnLines DrawnLines;

// TDataEntryForm.SetupDrawnLinesInfo.
void SetupDrawnLinesInfo();

void ResetDrawnLinesForTests();
