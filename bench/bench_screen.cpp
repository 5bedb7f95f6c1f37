// The first half of the receive road on one core: emulator + terminal buffer + the current-screen
// refresh, per screen. Goal: a full 25x80 redraw plus the model refresh in under 50 microseconds.
//
// BM_RecordedRedraw replays the emulators' recorded full-screen redraws (fuzz/corpus/*/form_redraw: a
// form drawn with boxes and fields, then replaced by a list that is scrolled and edited in place);
// BM_FullPageRedraw draws all 25 rows of 80 characters with a cursor address per row and one colour
// change per field, the way a host repaints a data-entry screen.
#include "platform/term/emulator.h"
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "session/session_terminal.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadCorpus(const std::string& name)
{
    std::ifstream in(std::string(SELVANE_BENCH_CORPUS_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RunScreens(benchmark::State& state, pf::TEmuType type, const std::string& stream, int rows)
{
    if (stream.empty()) {
        state.SkipWithError("recording not found");
        return;
    }
    CreateTerminal1(type, rows, 80);
    Screen.ScreenRows = rows;
    Screen.ScreenCols = 80;
    TGUIform form;
    const auto* bytes = reinterpret_cast<const unsigned char*>(stream.data());
    for (auto _ : state) {
        Terminal1.Buffer->ProcessBlock(bytes, stream.size());
        Screen.NeedToUpdateCurrScreen = true;
        form.UpdateCurrScreen();
        benchmark::DoNotOptimize(Screen.CurrScreenChars.Cells[0][0]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
    state.counters["screens/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    DestroyTerminal1();
}

void BM_RecordedRedraw(benchmark::State& state, pf::TEmuType type, const char* folder, int rows)
{
    RunScreens(state, type, ReadCorpus(std::string(folder) + "/form_redraw"), rows);
}

std::string FullPage(pf::TEmuType type)
{
    const std::string text =
        "CUSTOMER 00412 SMITH & SONS LTD   BALANCE 1,250.00   DUE 12/05/26   TERMS NET 30 ";
    std::string s = type == pf::et3151 ? "\x1bH\x1bJ" : "\x1b[H\x1b[2J";
    for (int row = 1; row <= 25; ++row) {
        if (type == pf::et3151) {
            s += "\x1bY";
            s += char(32 + row - 1);
            s += char(32);
            s += "\x1b\x34\x42";  // underline on
            s += text.substr(0, 40);
            s += "\x1b\x34\x40";  // attributes off
            s += text.substr(40, row == 25 ? 39 : 40);
        } else {
            s += "\x1b[" + std::to_string(row) + ";1H\x1b[4;33;44m" + text.substr(0, 40) + "\x1b[0m" +
                 text.substr(40, row == 25 ? 39 : 40);
        }
    }
    return s;
}

void BM_FullPageRedraw(benchmark::State& state, pf::TEmuType type)
{
    RunScreens(state, type, FullPage(type), 25);
}

BENCHMARK_CAPTURE(BM_RecordedRedraw, ansi, pf::etANSI, "ansi", 24);
BENCHMARK_CAPTURE(BM_RecordedRedraw, vt100, pf::etVT100, "vt100", 24);
BENCHMARK_CAPTURE(BM_RecordedRedraw, scoansi, pf::etSCO, "scoansi", 25);
BENCHMARK_CAPTURE(BM_RecordedRedraw, ibm3151, pf::et3151, "ibm3151", 24);
BENCHMARK_CAPTURE(BM_FullPageRedraw, ansi, pf::etANSI);
BENCHMARK_CAPTURE(BM_FullPageRedraw, ibm3151, pf::et3151);

}  // namespace
