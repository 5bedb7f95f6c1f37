// The screen-to-form pass over a changed 25 x 80 screen with 60 input fields, offscreen, on the real
// data-entry form. Goal: under 3 ms a pass.
//
// BM_ChangedScreen: two busy screens (60 fields, three per row on rows 3 to 22) that differ in their last
// field, shown in turn, so every pass finds a change near the end of the scan and runs every step. What it
// covers: the change scan, the family gates, the layout values, the neighbours' calls and the record of the
// planes, in the row-strip mode (no display panels, so no painting). BM_ChangedScreenOnPanels adds the
// painting of the screen on the display panels. The field reconciliation is not built yet, so the time of
// placing 60 controls is in neither figure.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_update_display.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/input_fields.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BuildBusyScreen(char last)
{
    Screen.CurrScreenChars.Fill(' ');
    Screen.CurrScreenAttribs.Fill(0x07);
    Screen.CurrScreenXAttribs.Fill(0);
    Screen.ScreenRows = 25;
    Screen.ScreenCols = 80;
    int n = 0;
    for (int r = 3; r <= 22; ++r)
        for (int col : {12, 40, 66}) {
            const std::string label = "Field" + std::to_string(r);
            for (int i = 0; i < static_cast<int>(label.size()); ++i)
                Screen.CurrScreenChars(r, col - 9 + i) = static_cast<unsigned char>(label[i]);
            for (int c = col; c < col + 8; ++c) {
                Screen.CurrScreenAttribs(r, c) = 0x70;
                Screen.CurrScreenChars(r, c) = '_';
            }
            tBevels& b = InputFields.Bevels[++n];
            b.Row = r;
            b.Col = col;
            b.Len = 8;
        }
    InputFields.BevelCount = n;
    Screen.CurrScreenChars(22, 66) = static_cast<unsigned char>(last);
}

void RunChangedScreens(benchmark::State& state, bool displayPanels)
{
    LogState.LoggingEnabled = false;
    DELayout.DECharWidth = 9;
    DELayout.DERowHeight = 20;
    DELayout.DERowPadding = 20;
    TDataEntryForm form;
    form.FormCreate();
    DEAppearance.UseSubWindows = displayPanels;
    int pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BuildBusyScreen(pass++ % 2 ? 'A' : 'B');
        state.ResumeTiming();
        form.UpdateDisplay();
    }
}
void BM_ChangedScreen(benchmark::State& state)
{
    RunChangedScreens(state, false);
}
BENCHMARK(BM_ChangedScreen)->Unit(benchmark::kMicrosecond);

// The same on the display panels: every pass also paints the host screen into DEPanel1's image.
void BM_ChangedScreenOnPanels(benchmark::State& state)
{
    RunChangedScreens(state, true);
}
BENCHMARK(BM_ChangedScreenOnPanels)->Unit(benchmark::kMicrosecond);

}  // namespace
