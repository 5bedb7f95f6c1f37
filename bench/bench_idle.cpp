// From the last received byte of a screen to the end of the idle pass that hands the refreshed model on,
// without the configured quiet time itself: the batch through the port's receive events (terminal,
// ring, triggers, quiet timer), the quiet timer's firing on a fake clock (model refresh) and one whole
// idle pass. Goal: under 1 ms for a 25x80 screen.
#include "platform/term/emulator.h"
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/receive_ring.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string FullPage()
{
    const std::string text =
        "CUSTOMER 00412 SMITH & SONS LTD   BALANCE 1,250.00   DUE 12/05/26   TERMS NET 30 ";
    std::string s = "\x1b[H\x1b[2J";
    for (int row = 1; row <= 25; ++row)
        s += "\x1b[" + std::to_string(row) + ";1H\x1b[4;33;44m" + text.substr(0, 40) + "\x1b[0m" +
             text.substr(40, row == 25 ? 39 : 40);
    return s;
}

void BM_LastByteToIdlePassEnd(benchmark::State& state)
{
    FakeClock clock(1000);
    CreateTerminal1(pf::etANSI, 25, 80);
    Screen.ScreenRows = 25;
    Screen.ScreenCols = 80;
    auto fake = std::make_unique<FakeTcpPort>();
    FakeTcpPort* port = fake.get();
    SessionPorts.ApdWinsockPort1 = std::move(fake);
    CreateSessionPorts();
    port->Open();
    TGUIform form;
    CreateSessionTimers(form);
    AttachReceiveHandlers(form);
    const std::string page = FullPage();
    for (auto _ : state) {
        port->Deliver(page);
        // The reader keeps up, as the host message protocol's reader does.
        ReceiveRing.nB1first = ReceiveRing.nB1next;
        clock.Advance(SessionTimers.CurrReactionDelay);  // the quiet time itself is not the road's cost
        form.IdleStep();
        benchmark::DoNotOptimize(Screen.CurrScreenChars.Cells[24][0]);
    }
    state.counters["screens/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    ResetSessionTimersForTests();
    ResetSessionPortsForTests();
    DestroyTerminal1();
}
BENCHMARK(BM_LastByteToIdlePassEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
