// Benchmarks of what a player waits for: start-up to the first frame, a tap on the board
// to the next frame, and a clock tick. Run by hand: build/benchmarks/bench_game.
#include <benchmark/benchmark.h>

#include "core/game_records.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "ui/app.h"

namespace {

int RealProgram() {
    return AppMain(ProgramInstance(), SHOW_NORMAL);
}

// Cell (5, 4) of the full board, in screen pixels.
constexpr int CELL_X = 85;
constexpr int CELL_Y = 161;

void StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        ResetGameRecords();
        headless::Session session(RealProgram);
        benchmark::DoNotOptimize(session.FramesPresented());
    }
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

// A running game on the full board: splash, Game → New Game.
struct RunningGame {
    RunningGame() : session((ResetGameRecords(), RealProgram)) {
        session.Tap(120, 150);
        session.Tap(25, 308);
        session.Tap(40, 234);
    }
    headless::Session session;
};

void TapSelectsAMarble(benchmark::State& state) {
    RunningGame game;
    for (auto _ : state) {
        game.session.Tap(CELL_X, CELL_Y);  // selects, then puts down on the next round
    }
    state.counters["frames"] = game.session.FramesPresented();
}
BENCHMARK(TapSelectsAMarble)->Unit(benchmark::kMicrosecond);

void ClockTick(benchmark::State& state) {
    RunningGame game;
    for (auto _ : state) game.session.Advance(1000);
}
BENCHMARK(ClockTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
