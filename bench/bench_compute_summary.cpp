// How long the summary page takes to fill its figures, for an ordinary match,
// a sheet with nothing served, a sheet that fails on a point counter, and for
// reading one absurdly long counter text.

#include "figures.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

namespace {

using CounterTexts = std::array<std::string_view, summary::kCounterCount>;

// A three-set match as a tally sheet typically records it.
constexpr CounterTexts kTypicalMatch = {"4", "38", "29", "2", "1", "24", "5",
                                        "1", "9",  "14", "2", "6", "17", "3"};
constexpr CounterTexts kNothingServed = {"0", "0", "0", "0", "0", "0", "0",
                                         "0", "0", "0", "0", "0", "0", "0"};
// Reads all serve counters and fills ten figures before failing on W2.
constexpr CounterTexts kFailsOnPointCounter = {"4", "38", "29", "2", "1", "24",  "5",
                                               "1", "9",  "14", "2", "6", "abc", "3"};

void ComputeSummaryOf(benchmark::State &state, const CounterTexts &counters)
{
    for (auto _ : state) {
        summary::SummaryResult result = summary::ComputeSummary(counters);
        benchmark::DoNotOptimize(result);
    }
}

void BM_ComputeSummary_TypicalMatch(benchmark::State &state)
{
    ComputeSummaryOf(state, kTypicalMatch);
}
void BM_ComputeSummary_ZeroTotal(benchmark::State &state)
{
    ComputeSummaryOf(state, kNothingServed);
}
void BM_ComputeSummary_Failing(benchmark::State &state)
{
    ComputeSummaryOf(state, kFailsOnPointCounter);
}

// A million leading zeros, then a count: the worst a pasted text can do.
void BM_ReadCount_LongText(benchmark::State &state)
{
    const std::string text = std::string(static_cast<std::size_t>(state.range(0)), '0') + "17.5";
    for (auto _ : state) {
        summary::CountReading reading = summary::ReadCount(text);
        benchmark::DoNotOptimize(reading);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

} // namespace

BENCHMARK(BM_ComputeSummary_TypicalMatch);
BENCHMARK(BM_ComputeSummary_ZeroTotal);
BENCHMARK(BM_ComputeSummary_Failing);
BENCHMARK(BM_ReadCount_LongText)->Arg(1000)->Arg(1000000);

BENCHMARK_MAIN();
