// How long Hint takes and how often it decides: on each pattern's start, on random positions
// of games played at random, and on positions of played games after 10, 20, 30 and 40 jumps;
// the search run in the game's slices. Built for the desktop and, with Emscripten, for node
// (see core/search/README.md).
//   hint_times [POSITIONS] [SEED] [SLICE] [--undecided]
// SLICE: positions a slice, the game's by default; --undecided prints the positions left
// undecided, as the tests write boards (GridMarks), with their pattern and marbles.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "core/hint.h"
#include "core/patterns.h"
#include "core/rules.h"
#include "core/search/hint_search.h"
#include "tests/pattern_endings.h"

namespace {

std::uint64_t slicePositions = HINT_POSITIONS_A_SLICE;
bool printUndecided = false;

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
    std::uint64_t visited;
};

// `number`'s position: the game tells the search the pattern's bound, which a pattern that
// cannot be won gives every position of its games.
Timed Time(const CellGrid& grid, int number, int knownFewest) {
    // Every hint cold: the positions an earlier one proved lost would help it.
    search::HintSearch::ForgetLostPositions();
    const Clock::time_point start = Clock::now();
    const std::clock_t startCpu = std::clock();
    search::HintSearch hint(grid, HINT_POSITION_LIMIT, knownFewest, PATTERN_START_FEWEST[number]);
    Timed timed{0, 0, {}, 1, MsSince(start), CpuMsSince(startCpu), 0};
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
    timed.visited = hint.PositionsVisited();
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

// The figures of one set of positions.
class Figures {
public:
    void Add(const Timed& t) {
        times_.push_back(t.ms);
        cpuTimes_.push_back(t.cpuMs);
        longestSlices_.push_back(t.longestMs);
        visited_.push_back(double(t.visited));
        longestCpu_ = std::max(longestCpu_, t.longestCpuMs);
        mostSlices_ = std::max(mostSlices_, t.slices);
        ++kinds_[int(t.answer.kind)];
    }

    void Print(const char* what) {
        if (times_.empty()) return;
        for (auto* v : {&times_, &cpuTimes_, &longestSlices_, &visited_})
            std::sort(v->begin(), v->end());
        const int count = int(times_.size());
        std::printf(
            "%s: %d positions, decided %.1f %% (%d win, %d no win, %d not in time);"
            " median %.1f ms, 95th percentile %.1f ms, longest %.1f ms\n",
            what, count, 100.0 * (kinds_[1] + kinds_[2]) / count, kinds_[1], kinds_[2], kinds_[3],
            At(times_, 0.5), At(times_, 0.95), times_.back());
        std::printf(
            "  in processor time: median %.1f ms, 95th percentile %.1f ms, longest %.1f ms\n",
            At(cpuTimes_, 0.5), At(cpuTimes_, 0.95), cpuTimes_.back());
        double total = 0;
        for (const double v : visited_) total += v;
        std::printf("  positions visited: median %.0f, 95th percentile %.0f, most %.0f, all %.0f\n",
                    At(visited_, 0.5), At(visited_, 0.95), visited_.back(), total);
        std::printf(
            "  slices of %llu positions: up to %d a hint; a hint's longest slice: median %.2f"
            " ms, 95th percentile %.2f ms, longest %.2f ms (%.2f ms of processor time)\n",
            static_cast<unsigned long long>(slicePositions), mostSlices_, At(longestSlices_, 0.5),
            At(longestSlices_, 0.95), longestSlices_.back(), longestCpu_);
    }

private:
    static double At(const std::vector<double>& sorted, double q) {
        return sorted[std::size_t(q * double(sorted.size() - 1))];
    }
    std::vector<double> times_, cpuTimes_, longestSlices_, visited_;
    double longestCpu_ = 0;
    int mostSlices_ = 0;
    int kinds_[4] = {};
};

// A game as players play them: the known ending followed for a while (to its end or to a
// point where it is left), then jumps at random; the position after `jumps` jumps, or none
// when the game ended before.
bool PlayedGame(std::mt19937& random, int number, int jumps, CellGrid* grid) {
    const std::vector<Jump> ending = test_data::PatternEnding(number);
    *grid = PatternTable[number];
    const int followed = int(random() % unsigned(jumps + 1));
    for (int i = 0; i < jumps; ++i) {
        if (i < followed && i < int(ending.size()) && JumpIsLegal(*grid, ending[std::size_t(i)])) {
            MakeJump(*grid, ending[std::size_t(i)]);
            continue;
        }
        const std::vector<Jump> legal = LegalJumps(*grid);
        if (legal.empty()) return false;
        MakeJump(*grid, legal[random() % legal.size()]);
    }
    return JumpLeft(*grid);
}

void PrintIfUndecided(const Timed& t, int number, const CellGrid& grid) {
    if (!printUndecided || t.answer.kind != search::HintKind::NOT_IN_TIME) return;
    std::printf("  undecided: pattern %d, %d marbles: %s\n", number, CountMarbles(grid),
                GridMarks(grid).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--undecided")
            printUndecided = true;
        else
            args.push_back(argv[i]);
    }
    const int count = args.size() > 0 ? std::atoi(args[0].c_str()) : 1000;
    const unsigned seed = args.size() > 1 ? unsigned(std::atoi(args[1].c_str())) : 1;
    if (args.size() > 2) slicePositions = std::uint64_t(std::atoll(args[2].c_str()));
    InitPatternTable();
    std::printf("limit %llu positions a hint\npattern starts:\n",
                static_cast<unsigned long long>(HINT_POSITION_LIMIT));
    for (int number = 1; number <= PATTERN_COUNT; ++number) {
        const Timed t = Time(PatternTable[number], number, PATTERN_START_FEWEST[number]);
        std::printf(
            "  %2d %-18s %8.1f ms  %s %d  (%llu positions visited; %d slices, longest %.1f ms,"
            " %.1f ms CPU)\n",
            number, PatternChoiceTable[number - 1].name, t.ms, KindName(t.answer.kind),
            t.answer.fewestLeft, static_cast<unsigned long long>(t.visited), t.slices, t.longestMs,
            t.longestCpuMs);
    }
    // A random pattern, then random jumps, a random number of them short of the end.
    std::mt19937 random(seed);
    Figures randomFigures;
    for (int made = 0; made < count;) {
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
        const Timed t = Time(grid, number, 0);
        randomFigures.Add(t);
        PrintIfUndecided(t, number, grid);
        ++made;
    }
    char what[96];
    std::snprintf(what, sizeof what, "random mid-game positions (seed %u)", seed);
    randomFigures.Print(what);
    // Each pattern's games after k jumps, one game a pattern and k for each seed.
    std::mt19937 played(seed);
    Figures playedFigures;
    Figures byJumps[4];
    for (int number = 1; number <= PATTERN_COUNT; ++number) {
        for (int k = 0; k < 4; ++k) {
            CellGrid grid{};
            if (!PlayedGame(played, number, 10 * (k + 1), &grid)) continue;
            const Timed t = Time(grid, number, 0);
            PrintIfUndecided(t, number, grid);
            playedFigures.Add(t);
            byJumps[k].Add(t);
        }
    }
    std::snprintf(what, sizeof what, "played games after 10, 20, 30, 40 jumps (seed %u)", seed);
    playedFigures.Print(what);
    for (int k = 0; k < 4; ++k) {
        std::snprintf(what, sizeof what, "  after %d jumps", 10 * (k + 1));
        byJumps[k].Print(what);
    }
    return 0;
}
