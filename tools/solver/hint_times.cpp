// How long Hint takes: on each pattern's start and on random positions of games played at
// random, the search run in the game's slices, and how long the longest slice held the
// game. Built for the desktop and, with Emscripten, for node (see core/search/README.md).
//   hint_times [POSITIONS] [SEED] [SLICE]   (SLICE: positions a slice, the game's by default)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "core/hint.h"
#include "core/patterns.h"
#include "core/rules.h"
#include "core/search/hint_search.h"

namespace {

std::uint64_t slicePositions = HINT_POSITIONS_A_SLICE;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
double CpuMsSince(std::clock_t start) {
    return double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}

struct Timed {
    double ms, cpuMs;
    search::HintAnswer answer;
    int slices;
    // The longest slice, the first (the search's set-up included) counted as one: by the
    // clock on the wall, which a busy machine stretches, and by the processor's time.
    double longestMs, longestCpuMs;
};

Timed Time(const CellGrid& grid, int knownFewest) {
    const Clock::time_point start = Clock::now();
    const std::clock_t startCpu = std::clock();
    search::HintSearch hint(grid, HINT_POSITION_LIMIT, knownFewest);
    Timed timed{0, 0, {}, 1, MsSince(start), CpuMsSince(startCpu)};
    for (bool done = false; !done; ++timed.slices) {
        const Clock::time_point slice = Clock::now();
        const std::clock_t sliceCpu = std::clock();
        done = hint.Continue(slicePositions);
        // The first slice runs in the same message as the set-up.
        const double ms = MsSince(slice) + (timed.slices == 1 ? timed.longestMs : 0);
        const double cpuMs = CpuMsSince(sliceCpu) + (timed.slices == 1 ? timed.longestCpuMs : 0);
        if (timed.slices == 1) timed.longestMs = timed.longestCpuMs = 0;
        timed.longestMs = std::max(timed.longestMs, ms);
        timed.longestCpuMs = std::max(timed.longestCpuMs, cpuMs);
    }
    --timed.slices;
    timed.ms = MsSince(start);
    timed.cpuMs = CpuMsSince(startCpu);
    timed.answer = hint.Answer();
    return timed;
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
    if (argc > 3) slicePositions = std::uint64_t(std::atoll(argv[3]));
    InitPatternTable();
    std::printf("pattern starts:\n");
    for (int number = 1; number <= PATTERN_COUNT; ++number) {
        const Timed t = Time(PatternTable[number], PATTERN_START_FEWEST[number]);
        std::printf("  %2d %-18s %8.1f ms  %s %d  (%d slices, longest %.1f ms, %.1f ms CPU)\n",
                    number, PatternChoiceTable[number - 1].name, t.ms, KindName(t.answer.kind),
                    t.answer.fewestLeft, t.slices, t.longestMs, t.longestCpuMs);
    }
    // A random pattern, then random jumps, a random number of them short of the end.
    std::mt19937 random(seed);
    std::vector<double> times, cpuTimes, longestSlices;
    double longestCpu = 0;
    int mostSlices = 0;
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
        cpuTimes.push_back(t.cpuMs);
        longestSlices.push_back(t.longestMs);
        longestCpu = std::max(longestCpu, t.longestCpuMs);
        mostSlices = std::max(mostSlices, t.slices);
        ++kinds[int(t.answer.kind)];
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::sort(longestSlices.begin(), longestSlices.end());
    const auto at = [](const std::vector<double>& sorted, double q) {
        return sorted[std::size_t(q * double(sorted.size() - 1))];
    };
    std::printf(
        "%d random mid-game positions (seed %u): median %.1f ms, 95th percentile %.1f ms,"
        " longest %.1f ms; %d win, %d no win, %d not in time\n",
        count, seed, at(times, 0.5), at(times, 0.95), times.back(), kinds[1], kinds[2], kinds[3]);
    std::printf("  in processor time: median %.1f ms, 95th percentile %.1f ms, longest %.1f ms\n",
                at(cpuTimes, 0.5), at(cpuTimes, 0.95), cpuTimes.back());
    std::printf(
        "slices of %llu positions: up to %d a hint; a hint's longest slice: median %.2f ms,"
        " 95th percentile %.2f ms, longest %.2f ms (%.2f ms of processor time)\n",
        static_cast<unsigned long long>(slicePositions), mostSlices, at(longestSlices, 0.5),
        at(longestSlices, 0.95), longestSlices.back(), longestCpu);
    return 0;
}
