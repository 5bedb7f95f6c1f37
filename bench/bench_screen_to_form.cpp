// From the last byte of the demo host's customer screen to the data-entry form built over it, without the
// configured quiet time itself: the screen's block through the port's receive events (terminal, ring,
// the data-entry trigger, the quiet timer), the quiet timer's firing on a fake clock (model refresh) and
// the idle pass whose hand-off shows the form and runs its screen-to-form pass (fields found, a control
// placed over each, the screen painted), offscreen on the demo's own configuration. Goal: under 5 ms,
// median of the repetitions.
//
// The recording (tests/fixtures/demohost/<emulation>/customer_screen) is a whole session: log-in, menu,
// customer screen. Its part after the menu's last text is the customer screen's block; before each timed
// pass the terminal is put back on the menu and the form is made to rebuild every control, as on the
// screen's first appearance.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_handoff_services.h"
#include "platform/fs/app_folder.h"
#include "platform/term/emulator.h"
#include "screen/finder_settings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/input_fields.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/receive_ring.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/terminal_buffer.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TRecording
{
    const char* Folder;
    pf::TEmuType Emulation;
    int Rows;
};

void RunCustomerScreen(benchmark::State& state, const TRecording& rec)
{
    const std::string session =
        ReadFile(std::string(SELVANE_BENCH_DEMOHOST_DIR) + "/" + rec.Folder + "/customer_screen");
    const std::string menuEnd = "F3=Log off";
    const std::size_t split = session.rfind(menuEnd);
    if (session.empty() || split == std::string::npos) {
        state.SkipWithError("no recording of the customer screen");
        return;
    }
    const std::string before = session.substr(0, split + menuEnd.size());
    const std::string screen = session.substr(split + menuEnd.size());

    // The demo's configuration: its screen triggers and field settings.
    QTemporaryDir dir;
    std::filesystem::copy_file(std::string(SELVANE_BENCH_DEMO_DIR) + "/Default.ini",
                               dir.path().toStdString() + "/Default.ini");
    pf::SetAppDir(dir.path().toStdString());
    LogState.LoggingEnabled = false;
    OpenConfigFiles();

    FakeClock clock(1000);
    CreateTerminal1(rec.Emulation, rec.Rows, 80);
    Screen.ScreenRows = rec.Rows;
    Screen.ScreenCols = 80;
    DELayout.DECharWidth = 9;
    DELayout.DERowHeight = 21;
    DELayout.DERowPadding = 21;
    auto fake = std::make_unique<FakeTcpPort>();
    FakeTcpPort* port = fake.get();
    SessionPorts.ApdWinsockPort1 = std::move(fake);
    CreateSessionPorts();
    port->Open();
    TGUIform form;
    TDataEntryForm de;
    de.FormCreate();
    form.LoadScreenTriggerSettings();
    ReadFinderSettings();
    CreateSessionTimers(form);
    AttachReceiveHandlers(form);
    form.AddDataTriggers();
    IdleMachine.InitThreadDone = true;

    // The log-in and the menu, once, untimed.
    port->Deliver(before);
    ReceiveRing.nB1first = ReceiveRing.nB1next;
    clock.Advance(SessionTimers.CurrReactionDelay);
    form.IdleStep();

    int fields = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the menu on the terminal, and every control to be placed anew.
        Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(before.data()), before.size());
        Screen.LastBuiltScreenXAttribs(1, 1) = 255;
        DEFormState.BevelCountPrev = -1;
        state.ResumeTiming();

        port->Deliver(screen);
        ReceiveRing.nB1first = ReceiveRing.nB1next;      // the reader keeps up
        clock.Advance(SessionTimers.CurrReactionDelay);  // the quiet time itself is not the road's cost
        form.IdleStep();
        fields = InputFields.BevelCount;
    }
    if (!de.isVisible() || fields == 0) state.SkipWithError("the customer screen did not become the form");
    state.counters["fields"] = fields;
    ResetSessionTimersForTests();
    ResetSessionPortsForTests();
    DestroyTerminal1();
    ResetConfigFilesForTests();
}

void BM_CustomerScreenToForm_ANSI(benchmark::State& state)
{
    RunCustomerScreen(state, {"ansi", pf::etANSI, 24});
}
void BM_CustomerScreenToForm_VT100(benchmark::State& state)
{
    RunCustomerScreen(state, {"vt100", pf::etVT100, 24});
}
void BM_CustomerScreenToForm_SCOANSI(benchmark::State& state)
{
    RunCustomerScreen(state, {"scoansi", pf::etSCO, 25});
}
void BM_CustomerScreenToForm_IBM3151(benchmark::State& state)
{
    RunCustomerScreen(state, {"ibm3151", pf::et3151, 24});
}
BENCHMARK(BM_CustomerScreenToForm_ANSI)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_CustomerScreenToForm_VT100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_CustomerScreenToForm_SCOANSI)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_CustomerScreenToForm_IBM3151)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
