// Pattern search over one 80-column screen row: recognisers run several such searches per row on every
// screen update, so this is the cost that bounds screen-to-form latency.
#include "platform/text/pattern.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Row(const std::string& text)
{
    std::string row = text;
    row.resize(80, ' ');
    return row;
}

const std::string kAmountRow =
    Row(" Invoice 10233   Customer ACME TRADING    Balance due      -12,345.67   ");
const std::string kMenuRow =
    Row("  1) Enquiry   2) Orders   3) Invoices   4) Reports   5) Utilities  99) Exit");
const std::string kBoxRow = Row(std::string(" \xB3") + " Code \xB3" + "12" +
                                "\xB3 Description          \xB3 Qty  \xB3 Price    \xB3");
const std::string kBlankRow = Row("");

void SearchAll(benchmark::State& state, const std::string& source, const std::string& row)
{
    const pf::TPattern pattern = pf::TPattern::Compile(source);
    for (auto _ : state) {
        int matches = 0;
        int start = 1;
        // Walks every match in the row, as recognisers do when they collect fields.
        while (int length = pattern.Search(row, start)) {
            ++matches;
            start += length;
        }
        benchmark::DoNotOptimize(matches);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(row.size()));
}

void BM_AmountInRow(benchmark::State& state)
{
    SearchAll(state, "[ ][ ]*[\\-]*[0-9][0-9,]*[\\.]*[0-9]*", kAmountRow);
}

void BM_MenuItemsInRow(benchmark::State& state)
{
    SearchAll(state, " [0-9][0-9]*)[ \\*]", kMenuRow);
}

void BM_LineBytesInRow(benchmark::State& state)
{
    SearchAll(state, std::string("\xB3") + "[0-9][0-9]" + "\xB3", kBoxRow);
}

void BM_AmountInBlankRow(benchmark::State& state)
{
    // Worst case for this pattern: every blank starts a candidate that only fails at the row's end.
    SearchAll(state, "[ ][ ]*[\\-]*[0-9][0-9,]*[\\.]*[0-9]*", kBlankRow);
}

void BM_PercentFieldNoMatch(benchmark::State& state)
{
    SearchAll(state, "%%[^%][^%]*%%", kMenuRow);
}

}  // namespace

BENCHMARK(BM_AmountInRow);
BENCHMARK(BM_MenuItemsInRow);
BENCHMARK(BM_LineBytesInRow);
BENCHMARK(BM_AmountInBlankRow);
BENCHMARK(BM_PercentFieldNoMatch);

BENCHMARK_MAIN();
