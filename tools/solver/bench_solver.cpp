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
    state.counters["jumps"] = double(verdict.jumpsMade);
    if (verdict.counts) state.counters["count_cases"] = double(verdict.counts->cases);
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

// All fifteen, one after the other: the figures the README gives. With proof:1, as the
// table is made: the fewest proved wherever the search gets through. With proof:0: only
// what the beam's wins and the classes decide; the best endings are found, not proved.
void DecideAllPatterns(benchmark::State& state) {
    InitPatternTable();
    const bool proof = state.range(0) != 0;
    for (auto _ : state) {
        int won = 0;
        int decided = 0;
        int fewestProved = 0;
        for (int number = 1; number <= PATTERN_COUNT; ++number) {
            const solver::Verdict verdict = solver::Decide(
                PatternTable[number], {.proof = proof, .knownEnding = solver::KnownEnding(number)});
            won += verdict.Winnable();
            decided += verdict.Decided();
            fewestProved += verdict.FewestProved();
        }
        state.counters["winnable"] = won;
        state.counters["decided"] = decided;
        state.counters["fewest_proved"] = fewestProved;
    }
    state.counters["peak_MiB"] = PeakMemoryMiB();
}
BENCHMARK(DecideAllPatterns)
    ->ArgName("proof")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
