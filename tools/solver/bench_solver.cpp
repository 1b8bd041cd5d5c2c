// How long the solver takes to decide each pattern, and all fifteen in a row, on one core;
// with the peak memory of the process; with the default options and the known endings, as
// the README's table is made. Run by hand: build/tools/solver/bench_solver.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "core/patterns.h"
#include "tools/solver/known_endings.h"
#include "tools/solver/pattern_solver.h"

namespace {

double PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // reported in KiB
}

void Report(benchmark::State& state, const solver::Verdict& verdict) {
    state.counters["fewest_left"] = verdict.fewestLeft;
    state.counters["decided"] = verdict.Decided();
    state.counters["fewest_proved"] = verdict.FewestProved();
    state.counters["positions"] = double(verdict.positions);
    state.counters["peak_MiB"] = PeakMemoryMiB();
}

// One pattern, by number.
void DecidePattern(benchmark::State& state) {
    InitPatternTable();
    const int number = int(state.range(0));
    solver::Verdict verdict;
    for (auto _ : state) {
        verdict =
            solver::Decide(PatternTable[number], {.knownEnding = solver::KnownEnding(number)});
        benchmark::DoNotOptimize(verdict.fewestLeft);
    }
    state.SetLabel(PatternChoiceTable[number - 1].name);
    Report(state, verdict);
}
BENCHMARK(DecidePattern)
    ->DenseRange(1, PATTERN_COUNT)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// All fifteen, one after the other: the figure the README gives.
void DecideAllPatterns(benchmark::State& state) {
    InitPatternTable();
    for (auto _ : state) {
        int won = 0;
        int decided = 0;
        for (int number = 1; number <= PATTERN_COUNT; ++number) {
            const solver::Verdict verdict =
                solver::Decide(PatternTable[number], {.knownEnding = solver::KnownEnding(number)});
            won += verdict.Winnable();
            decided += verdict.Decided();
        }
        state.counters["winnable"] = won;
        state.counters["decided"] = decided;
    }
    state.counters["peak_MiB"] = PeakMemoryMiB();
}
BENCHMARK(DecideAllPatterns)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
