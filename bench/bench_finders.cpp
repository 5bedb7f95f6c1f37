// The screen recognisers of one data-entry screen on one core: input fields, drawn boxes and drawn lines.
// Goal: a busy 25x80 screen (60 fields, 3 boxes) in under 100 microseconds.
//
// BM_BusyScreen: 60 fields of the input-field colour (three per row on rows 3 to 22) under three boxes (a
// large one with a box nested in it, and one beside them), with box panels kept so that the overlap and
// per-cell map steps run, and two hyphen runs. The screen is put back before each pass, as the line
// finder writes its lines into the text plane. The slots hold edit boxes from an earlier screen, as they
// do from the second screen on.
#include "screen/drawn_boxes.h"
#include "screen/drawn_lines.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/records/current_screen.h"
#include "services/records/input_fields.h"
#include "session/trigger_settings.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void DrawBox(int top, int left, int bottom, int right)
{
    TScreenPlane& s = Screen.CurrScreenChars;
    for (int c = left + 1; c < right; ++c)
        s(top, c) = s(bottom, c) = FrameHoriz;
    for (int r = top + 1; r < bottom; ++r)
        s(r, left) = s(r, right) = FrameVert;
    s(top, left) = FrameTopLeft;
    s(top, right) = FrameTopRight;
    s(bottom, left) = FrameBottomLeft;
    s(bottom, right) = FrameBottomRight;
}

void BuildBusyScreen()
{
    Screen.CurrScreenChars.Fill(' ');
    Screen.CurrScreenAttribs.Fill(0x07);
    Screen.CurrScreenXAttribs.Fill(0);
    Screen.ScreenRows = 25;
    Screen.ScreenCols = 80;
    for (int r = 3; r <= 22; ++r)
        for (int col : {12, 40, 66}) {
            const std::string label = "Field" + std::to_string(r);
            for (int i = 0; i < static_cast<int>(label.size()); ++i)
                Screen.CurrScreenChars(r, col - 9 + i) = static_cast<unsigned char>(label[i]);
            for (int c = col; c < col + 8; ++c)
                Screen.CurrScreenAttribs(r, c) = 0x70;
        }
    DrawBox(2, 1, 14, 38);
    DrawBox(5, 4, 10, 30);
    DrawBox(4, 42, 12, 79);
    for (int c = 2; c <= 60; ++c)
        Screen.CurrScreenChars(23, c) = '-';
    for (int c = 45; c <= 70; ++c)
        Screen.CurrScreenChars(16, c) = '-';
}

void BM_BusyScreen(benchmark::State& state)
{
    BuildBusyScreen();
    const TScreenPlane chars = Screen.CurrScreenChars;
    TrigSettings.inputFieldColor = 0x70;
    FinderSettings.UsePanelsAndLineDraws = true;
    for (int i = 1; i <= MaxBevels; ++i)
        InputFields.Bevels[i].EditNdx = i;
    int fields = 0, boxes = 0, lines = 0;
    for (auto _ : state) {
        Screen.CurrScreenChars = chars;
        FindInputFields();
        FindClosedSWs();
        SetupDrawnLinesInfo();
        fields = InputFields.BevelCount;
        benchmark::DoNotOptimize(DrawnBoxes.SW[1].InUse);
        benchmark::DoNotOptimize(DrawnLines.HorizLines[1].InUse);
    }
    for (const tSWinfo& b : DrawnBoxes.SW)
        boxes += b.InUse;
    for (const tDrawnLine& l : DrawnLines.HorizLines)
        lines += l.InUse;
    if (fields != 60 || boxes != 3 || lines != 2)
        state.SkipWithError("the screen did not give 60 fields, 3 boxes, 2 lines");
    state.counters["screens/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BusyScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
