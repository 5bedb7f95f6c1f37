// The terminal window's repaint after the host changed the whole 25 x 80 screen, offscreen.
#include "platform/term/emulator.h"
#include "session/terminal_buffer.h"
#include "session/terminal_window.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Two full screens in different colours, with box lines, that follow each other.
std::string Screen(int n)
{
    std::string s = n % 2 ? "\x1b[0;44;33m\x1b[H" : "\x1b[0;40;37m\x1b[H";
    for (int r = 0; r < 25; ++r) {
        std::string row(80, char('A' + (r + n) % 26));
        row[0] = char(0xB3);
        row[79] = char(0xB3);
        if (r % 5 == 0) row.replace(10, 20, std::string(20, char(0xC4)));
        s += row;
    }
    return s;
}

void BM_RepaintFullScreen(benchmark::State& state)
{
    auto emulator = pf::CreateEmulator(pf::etANSI);
    TBuffer buffer(nullptr, 25, 80);
    buffer.AttachEmulator(emulator.get());
    TTerminalWindow window;
    window.SetBuffer(&buffer);
    window.SizeTo(80, 25);
    window.show();
    QCoreApplication::processEvents();
    const std::string screens[2] = {Screen(0), Screen(1)};
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string& s = screens[n++ % 2];
        buffer.ProcessBlock(reinterpret_cast<const unsigned char*>(s.data()), s.size());
        state.ResumeTiming();
        // The buffer's invalid rectangle is the whole page: one paint of every cell.
        window.repaint();
    }
}
BENCHMARK(BM_RepaintFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
