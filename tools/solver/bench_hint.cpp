// The hint's slowest known positions, searched whole with the game's limit: the time and
// the positions visited. Run by hand: build/tools/bench_hint (a benchmark, not a test).
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "core/hint.h"
#include "core/patterns.h"
#include "core/rules.h"
#include "core/search/hint_search.h"

namespace {

// A board as the soak monkey prints it (GridMarks).
CellGrid FromMarks(const std::string& marks) {
    const std::optional<CellGrid> grid = GridFromMarks(marks);
    Expect(grid.has_value(), "a slow position's marks are not a board");
    return *grid;
}

struct Slow {
    const char* what;
    const char* marks;  // empty: the pattern's start
    int pattern;
};

// From tools/solver/hint_times, seed 1: the start that takes longest, and random positions
// that ran to the game's limit, or nearly: a lost one that the search proved only with the
// islands tried at every position and a limit of 20 million, and three that stay undecided
// or are won late.
constexpr Slow SLOW[] = {
    {"Full Board's start", "", 1},
    {"Pyramid, 19 marbles",
     "....Xo..../....oX..../...XXoX.../...oooo.../..oXoXoo../"
     "..XoXXoo../.XooXoooX./.oooooooo./oooooXXooo/XoooooXoXX",
     5},
    {"Full Board, 26 marbles",
     "XoXXoXoooX/oooooooooo/oooooXoXXo/XooooXoooo/oooXoooooo/"
     "ooooXXoooo/XooooooooX/XXooooooXo/ooooooXoXX/oXooXooXXX",
     1},
    {"Bridges, 58 marbles",
     "XXXXXXXXXX/XXXXXXXXoX/XX..oo..oo/XX...o..XX/XXX.oooXXX/"
     "XoXooo.Xoo/oo..o...XX/XX..oo..XX/XoXXXXXXXX/XXoXXXXXXX",
     11},
    {"Horseshoe, 56 marbles",
     "XXX....XXX/XXX....XXX/XXX....XXX/XXX....XXX/XXX....XXX/"
     "XXX....XoX/XoX....ooo/XoXooXoXoX/XXoXoXXXXX/oXXooXXXXo",
     4},
};

void SearchSlowPosition(benchmark::State& state) {
    InitPatternTable();
    const Slow& slow = SLOW[state.range(0)];
    const CellGrid grid = *slow.marks ? FromMarks(slow.marks) : PatternTable[slow.pattern];
    std::uint64_t visited = 0;
    search::HintAnswer answer;
    for (auto _ : state) {
        // Cold, as the first hint of a game.
        search::HintSearch::ForgetLostPositions();
        search::HintSearch hint(grid, HINT_POSITION_LIMIT);
        while (!hint.Continue(HINT_POSITIONS_A_SLICE)) {
        }
        visited = hint.PositionsVisited();
        answer = hint.Answer();
    }
    state.SetLabel(slow.what);
    state.counters["visited"] = double(visited);
    state.counters["answer"] = double(int(answer.kind));  // 1 win, 2 no win, 3 not in time
}
BENCHMARK(SearchSlowPosition)
    ->DenseRange(0, int(std::size(SLOW)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
