// How long Hint takes: on each pattern's start and on random positions of games played at
// random, the search run in the game's slices. Built for the desktop and, with Emscripten,
// for node (see tools/solver/README.md).
//   hint_times [POSITIONS] [SEED]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/hint.h"
#include "core/patterns.h"
#include "core/rules.h"
#include "core/search/hint_search.h"

namespace {

struct Timed {
    double ms;
    search::HintAnswer answer;
};

Timed Time(const CellGrid& grid, int knownFewest) {
    const auto start = std::chrono::steady_clock::now();
    search::HintSearch hint(grid, HINT_POSITION_LIMIT, knownFewest);
    while (!hint.Continue(HINT_POSITIONS_A_SLICE)) {
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return {took.count(), hint.Answer()};
}

const char* KindName(search::HintKind kind) {
    switch (kind) {
        case search::HintKind::WIN:
            return "win";
        case search::HintKind::NO_WIN:
            return "no win";
        case search::HintKind::NOT_IN_TIME:
            return "not in time";
        default:
            return "?";
    }
}

std::vector<Jump> LegalJumps(const CellGrid& grid) {
    std::vector<Jump> jumps;
    for (int row = 1; row <= BOARD_SIZE; ++row)
        for (int column = 1; column <= BOARD_SIZE; ++column)
            for (const JumpDirection& d : JUMP_DIRECTIONS) {
                const Jump jump{row, column, row + d.dr, column + d.dc};
                if (InPlay(jump.toRow, jump.toColumn) && JumpIsLegal(grid, jump))
                    jumps.push_back(jump);
            }
    return jumps;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed = argc > 2 ? unsigned(std::atoi(argv[2])) : 1;
    InitPatternTable();
    std::printf("pattern starts:\n");
    for (int number = 1; number <= PATTERN_COUNT; ++number) {
        const Timed t = Time(PatternTable[number], PATTERN_START_FEWEST[number]);
        std::printf("  %2d %-18s %8.1f ms  %s %d\n", number, PatternChoiceTable[number - 1].name,
                    t.ms, KindName(t.answer.kind), t.answer.fewestLeft);
    }
    // A random pattern, then random jumps, a random number of them short of the end.
    std::mt19937 random(seed);
    std::vector<double> times;
    int kinds[4] = {};
    while (int(times.size()) < count) {
        const int number = int(random() % PATTERN_COUNT) + 1;
        CellGrid grid = PatternTable[number];
        const int jumps = 1 + int(random() % unsigned(CountMarbles(grid) - 2));
        bool ended = false;
        for (int i = 0; i < jumps && !ended; ++i) {
            const std::vector<Jump> legal = LegalJumps(grid);
            if (legal.empty())
                ended = true;
            else
                MakeJump(grid, legal[random() % legal.size()]);
        }
        if (ended || !JumpLeft(grid)) continue;
        const Timed t = Time(grid, 0);
        times.push_back(t.ms);
        ++kinds[int(t.answer.kind)];
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times[std::size_t(q * double(times.size() - 1))]; };
    std::printf(
        "%d random mid-game positions (seed %u): median %.1f ms, 95th percentile %.1f ms,"
        " longest %.1f ms; %d win, %d no win, %d not in time\n",
        count, seed, at(0.5), at(0.95), times.back(), kinds[1], kinds[2], kinds[3]);
    return 0;
}
