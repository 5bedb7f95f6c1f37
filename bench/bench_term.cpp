// Emulator throughput on generated host streams, one emulator on one core, in bytes per second.
// Goals: 100 MB/s on plain text, 40 MB/s on escape-dense full-screen redraws; the SGR-heavy colour
// screens are measured beside them.
#include "platform/term/emulator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <string>

namespace {

constexpr std::size_t StreamSize = 1 << 20;  // each stream is repeated up to about this many bytes

// Text the way a report or a listing arrives: full lines of printable ASCII, CR LF.
std::string PlainText()
{
    std::string s;
    const std::string words = "ACCOUNT 00412 BALANCE 1,250.00 DUE 12/05 CUSTOMER SMITH & SONS LTD ";
    while (s.size() < StreamSize) {
        for (std::size_t col = 0; col < 78; ++col)
            s += words[(s.size() + col) % words.size()];
        s += "\r\n";
    }
    return s;
}

// The host's cursor address for 1-based row and column.
std::string CursorAddress(pf::TEmuType type, int row, int col)
{
    if (type == pf::et3151)
        return std::string("\x1BY") + static_cast<char>(row - 1 + 32) + static_cast<char>(col - 1 + 32);
    return "\x1B[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
}

// A form repainted field by field: cursor address and a short value for every field of 24 rows.
std::string Redraw(pf::TEmuType type)
{
    std::string s;
    int n = 0;
    while (s.size() < StreamSize) {
        s += type == pf::et3151 ? "\x1BH\x1BJ" : "\x1B[H\x1B[2J";
        for (int row = 1; row <= 24; ++row)
            for (int col = 1; col < 80; col += 10)
                s += CursorAddress(type, row, col) + "F" + std::to_string(n++ % 1000) + ":";
    }
    return s;
}

// A colour screen: the rendition changes every few characters (the 3151 has attributes, not colours).
std::string Colour(pf::TEmuType type)
{
    std::string s;
    int n = 0;
    while (s.size() < StreamSize) {
        for (int row = 1; row <= 24; ++row) {
            s += CursorAddress(type, row, 1);
            for (int field = 0; field < 8; ++field, ++n) {
                if (type == pf::et3151) {
                    s += "\x1B\x34";
                    s += static_cast<char>('@' + n % 16);
                } else {
                    s += "\x1B[" + std::to_string(n % 2) + ';' + std::to_string(30 + n % 8) + ';' +
                         std::to_string(40 + (n / 8) % 8) + 'm';
                }
                s += "ITEM ";
            }
            s += type == pf::et3151 ? "\x1B\x34@" : "\x1B[0m";
        }
    }
    return s;
}

void Throughput(benchmark::State& state, pf::TEmuType type, const std::string& stream, const char* goal)
{
    auto emu = pf::CreateEmulator(type);
    emu->OnMediaCopy = [](int) {};
    pf::TEmulatorCommand cmd;
    unsigned checksum = 0;
    for (auto _ : state) {
        for (unsigned char b : stream) {
            emu->ProcessChar(b, cmd);
            checksum += cmd.Cmd;
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.size()));
    state.SetLabel(goal);
}

struct TEmulation
{
    const char* Name;
    pf::TEmuType Type;
};
const TEmulation Emulations[] = {
    {"ansi", pf::etANSI},
    {"vt100", pf::etVT100},
    {"scoansi", pf::etSCO},
    {"ibm3151", pf::et3151},
};

}  // namespace

int main(int argc, char** argv)
{
    // The streams live as long as the program: the registered benchmarks refer to them.
    static const std::string plain = PlainText();
    static std::string redraws[std::size(Emulations)];
    static std::string colours[std::size(Emulations)];
    for (std::size_t i = 0; i < std::size(Emulations); ++i) {
        const TEmulation& e = Emulations[i];
        const pf::TEmuType type = e.Type;
        redraws[i] = Redraw(type);
        colours[i] = Colour(type);
        benchmark::RegisterBenchmark(
            (std::string("PlainText/") + e.Name).c_str(),
            [type](benchmark::State& s) { Throughput(s, type, plain, "goal 100 MB/s"); });
        benchmark::RegisterBenchmark(
            (std::string("EscapeDenseRedraw/") + e.Name).c_str(),
            [type, i](benchmark::State& s) { Throughput(s, type, redraws[i], "goal 40 MB/s"); });
        benchmark::RegisterBenchmark((std::string("SgrHeavyColour/") + e.Name).c_str(),
                                     [type, i](benchmark::State& s) { Throughput(s, type, colours[i], ""); });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
