// The hint's search: beams for a quick win, then depth first, most promising jump first,
// with a table of the positions proved lost.
#include "core/search/hint_search.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "core/search/beam_search.h"
#include "core/search/hole_keys.h"
#include "core/search/position_classes.h"

namespace search {
namespace {

// The board's grid as a pattern's: the picked marble is a marble like the others.
CellGrid PlainGrid(const CellGrid& position) {
    CellGrid grid = position;
    for (auto& row : grid)
        for (auto& cell : row)
            if (cell == CELL_SELECTED) cell = CELL_MARBLE;
    return grid;
}

std::uint64_t Hash(Cells marbles) {
    const auto low = std::uint64_t(marbles);
    const auto high = std::uint64_t(marbles >> 64);
    return (low * 0x9E3779B97F4A7C15u) ^ (high * 0xC2B2AE3D27D4EB4Fu) ^ (low >> 29);
}

// A slot of the table: the marbles in bits 0..99, the table's generation in bits 100..119
// (0: an empty slot), and in the top byte the fewest marbles that a game from there can
// end with, as proved (2 or more: the position is lost).
constexpr int GENERATION_SHIFT = CELL_COUNT;
constexpr std::uint32_t GENERATIONS = 1u << 20;
constexpr int LEAST_SHIFT = 120;
constexpr Cells KEY_BITS = (Cells{1} << LEAST_SHIFT) - 1;

// Positions proved lost on one pattern's holes. Lost stays lost whatever game reached the
// position, so the table serves every hint on that pattern while the program runs. Another
// pattern starts a new generation instead of clearing the table, and the table's memory
// comes zeroed from the system, untouched until used: the first hint pays no 16 MiB of
// writes in its first slice.
struct LostTable {
    Cells holes = 0;
    std::uint32_t generation = 0;
    std::unique_ptr<Cells, decltype(&std::free)> slots{nullptr, &std::free};
    std::size_t touched = 0;  // slots from the first whose memory the system has given
};

LostTable& Lost() {
    static LostTable table;
    return table;
}

// The system gives the table's memory a page at a time, zeroing each page when it is first
// touched: the depth-first search, touching slots all over the table, would pay for 4 096
// pages in its first few slices (30 ms at once here). Each slice touches a few of them
// first, before any of its positions; a few dozen slices have touched the whole table,
// once in the program's life.
constexpr std::size_t SLOTS_TOUCHED_A_SLICE = (std::size_t{1} << 18) / sizeof(Cells);
constexpr std::size_t SLOTS_A_PAGE = 4096 / sizeof(Cells);

void TouchSomeOfTheTable() {
    LostTable& lost = Lost();
    const std::size_t size = std::size_t{1} << HintSearch::TABLE_BITS;
    const std::size_t end = std::min(size, lost.touched + SLOTS_TOUCHED_A_SLICE);
    volatile Cells* slots = lost.slots.get();
    for (std::size_t slot = lost.touched; slot < end; slot += SLOTS_A_PAGE)
        slots[slot] = slots[slot];
    lost.touched = end;
}

void NewGeneration(Cells holes) {
    LostTable& lost = Lost();
    lost.holes = holes;
    if (!lost.slots || ++lost.generation == GENERATIONS) {
        lost.slots.reset(static_cast<Cells*>(
            std::calloc(std::size_t{1} << HintSearch::TABLE_BITS, sizeof(Cells))));
        lost.generation = 1;
        lost.touched = 0;
    }
}

Cells& SlotOf(Cells marbles) {
    return Lost().slots.get()[Hash(marbles) >> (64 - HintSearch::TABLE_BITS)];
}

Cells KeyOf(Cells marbles) {
    return marbles | (Cells(Lost().generation) << GENERATION_SHIFT);
}

// The fewest proved to remain from `marbles`, or 0 when the table does not know.
int LeastKnown(Cells marbles) {
    const Cells slot = SlotOf(marbles);
    return (slot & KEY_BITS) == KeyOf(marbles) ? int(slot >> LEAST_SHIFT) : 0;
}

void Remember(Cells marbles, int least) {
    SlotOf(marbles) = KeyOf(marbles) | (Cells(unsigned(std::min(least, 255))) << LEAST_SHIFT);
}

// How many positions the beams may visit between them: the rest of the limit is the
// depth-first search's, which alone can prove a position lost.
constexpr std::uint64_t BEAM_SHARE_PARTS = 7;  // of 8
// How many a search for the fewest may visit when the answer is "no win" already: the
// player is waiting for that answer, the fewest is a bonus.
constexpr std::uint64_t FEWEST_SHARE_DIVISOR = 8;

}  // namespace

HintSearch::HintSearch(const CellGrid& position, std::uint64_t positionLimit, int knownFewest,
                       int patternLeast)
    : board_(PlainGrid(position)), islands_(board_), limit_(positionLimit) {
    if (knownFewest > 1) {
        answer_.fewestLeft = answer_.leastLeft = knownFewest;
        Finish(HintKind::NO_WIN, HintReason::KNOWN_START);
        return;
    }
    if (!Lost().slots || Lost().holes != board_.holes) NewGeneration(board_.holes);
    // What every jump keeps may already rule out one marble, and perhaps two or three; so
    // may islands that can never meet.
    const PositionClasses classes(board_);
    if (classes.Dimension() > 0) {
        least_ = classes.FewestMarblesOfClass(board_.start, 3);
        if (least_ > 1) leastReason_ = HintReason::CLASSES;
    }
    const int islands = islands_.Bound(board_.start);
    if (islands > least_) {
        least_ = islands;
        leastReason_ = HintReason::ISLANDS;
    }
    // Every position of a game on a pattern that cannot be won is lost, by the pattern's own
    // proof, however far the game has gone.
    if (patternLeast > least_) {
        least_ = patternLeast;
        leastReason_ = HintReason::LOST_PATTERN;
    }
    // An earlier hint may have proved it lost already.
    if (const int known = LeastKnown(board_.start); known > least_) {
        least_ = known;
        leastReason_ = HintReason::SEARCHED;
    }
    // Lost already: the search looks for the fewest, cutting what cannot leave fewer than
    // the fewest found so far.
    if (least_ > 1) cut_ = INT_MAX;
    Push(board_.start);
}

void HintSearch::ForgetLostPositions() {
    NewGeneration(Lost().holes);
}

bool HintSearch::Continue(std::uint64_t positions) {
    std::uint64_t budget = positions;
    if (answer_.kind == HintKind::SEARCHING) TouchSomeOfTheTable();
    ContinueBeams(budget);
    ContinueDepthFirst(budget);
    steps_ += positions - budget;
    return answer_.kind != HintKind::SEARCHING;
}

void HintSearch::ContinueBeams(std::uint64_t& budget) {
    // A narrow beam finds most wins in a few thousand positions, where the depth-first
    // search may go down a lost branch for long; it proves nothing, so the depth-first
    // search follows when it finds none.
    if (answer_.kind != HintKind::SEARCHING || least_ != 1) beamsDone_ = true;
    const std::uint64_t share = limit_ / 8 * BEAM_SHARE_PARTS;
    while (!beamsDone_ && budget > 0) {
        if (!beam_) {
            if (beamsStarted_ == std::size(BEAMS) || visited_ >= share) {
                beamsDone_ = true;
                break;
            }
            if (!keys_)
                keys_ = std::make_unique<HoleKeys<Cells>>(board_.holes, std::vector<CellMap>{});
            const BeamKind& kind = BEAMS[beamsStarted_++];
            beam_ = std::make_unique<Beam>(board_, *keys_, kind.width, 1, kind.score);
        }
        // A beam that would pass its share is dropped where it is.
        const std::uint64_t before = beam_->Visited();
        std::uint64_t allowed = std::min(budget, share - visited_);
        const std::uint64_t given = allowed;
        const bool ended = beam_->Continue(allowed);
        budget -= given - allowed;
        visited_ += beam_->Visited() - before;
        if (!ended) {
            if (visited_ >= share) beam_.reset();
            continue;
        }
        const std::vector<Step> steps = beam_->Steps();
        beam_.reset();
        if (!steps.empty() && CountCells(board_.start) - int(steps.size()) == 1) {
            Won(steps);
            return;
        }
    }
}

void HintSearch::ContinueDepthFirst(std::uint64_t& budget) {
    for (; answer_.kind == HintKind::SEARCHING && budget > 0; --budget) {
        if (stack_.empty()) {
            // Every game from the position was followed or cut: `answer_.leastLeft` holds
            // the fewest that can remain, as proved.
            if (least_ > 1) {
                answer_.fewestLeft = answer_.leastLeft;
                Finish(HintKind::NO_WIN, leastReason_);
            } else {
                answer_.fewestLeft = bestEnding_ == answer_.leastLeft ? bestEnding_ : 0;
                Finish(HintKind::NO_WIN, HintReason::SEARCHED);
            }
            break;
        }
        if (visited_ >= (least_ > 1 ? limit_ / FEWEST_SHARE_DIVISOR : limit_)) {
            // The classes or islands prove there is no win even when the search could not
            // find the fewest.
            if (least_ > 1) {
                answer_.leastLeft = least_;
                Finish(HintKind::NO_WIN, leastReason_);
            } else {
                Finish(HintKind::NOT_IN_TIME, HintReason::NONE);
            }
            break;
        }
        Frame& top = stack_.back();
        if (top.next == top.count) {
            const Cells marbles = top.marbles;
            const int least = top.least;
            Remember(marbles, least);
            moves_.resize(std::size_t(top.first));
            stack_.pop_back();
            if (stack_.empty())
                answer_.leastLeft = least;
            else
                stack_.back().least = std::min(stack_.back().least, least);
            continue;
        }
        const Move move = moves_[std::size_t(top.first + top.next++)];
        const Cells after = After(top.marbles, move.direction, move.from);
        ++visited_;
        const int bound = Bound(after);
        if (bound >= cut_)
            top.least = std::min(top.least, bound);
        else
            Push(after);
    }
}

int HintSearch::Bound(Cells marbles) const {
    // The islands and stranded marbles, tried at every position, cut too few to pay for
    // themselves (core/search/README.md): only the root's are worth their cost.
    const int least = LeastKnown(marbles);
    return least >= cut_ ? least : 0;
}

void HintSearch::Push(Cells marbles) {
    const int first = int(moves_.size());
    ForEachJump(board_, marbles, [&](int direction, int from) {
        moves_.push_back({direction, from, Promise(board_, After(marbles, direction, from))});
    });
    const int count = int(moves_.size()) - first;
    if (count > 0) {
        std::stable_sort(moves_.begin() + first, moves_.end(),
                         [](const Move& a, const Move& b) { return a.promise > b.promise; });
        stack_.push_back({marbles, 0, first, count, INT_MAX});
        return;
    }
    // A game ends here.
    const int left = CountCells(marbles);
    if (bestEnding_ == 0 || left < bestEnding_) bestEnding_ = left;
    if (stack_.empty()) {
        // The position itself has no jump.
        answer_.fewestLeft = answer_.leastLeft = left;
        if (left == 1)
            Finish(HintKind::WIN, HintReason::WIN_FOUND);
        else
            Finish(HintKind::NO_WIN, least_ > 1 ? leastReason_ : HintReason::SEARCHED);
        return;
    }
    stack_.back().least = std::min(stack_.back().least, left);
    if (left == 1) {
        std::vector<Step> steps;
        for (const Frame& frame : stack_) {
            const Move& move = moves_[std::size_t(frame.first + frame.next - 1)];
            steps.push_back({move.direction, move.from});
        }
        Won(steps);
        return;
    }
    if (least_ > 1) {
        // Nothing that cannot leave fewer is worth following any more.
        cut_ = std::min(cut_, left);
        if (left <= least_) {
            // As few as the classes or islands allow: no game from here ends with fewer.
            answer_.fewestLeft = answer_.leastLeft = left;
            Finish(HintKind::NO_WIN, leastReason_);
        }
    }
}

void HintSearch::Won(std::vector<Step> steps) {
    line_.clear();
    for (const Step& step : steps) line_.push_back(board_.JumpFrom(step.direction, step.from));
    answer_.jump = line_.front();
    Finish(HintKind::WIN, HintReason::WIN_FOUND);
}

void HintSearch::Finish(HintKind kind, HintReason reason) {
    answer_.kind = kind;
    answer_.reason = reason;
    stack_ = {};
    moves_ = {};
    beam_.reset();
    keys_.reset();
    beamsDone_ = true;
}

}  // namespace search
