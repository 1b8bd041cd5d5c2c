// The hint's search: depth first, most promising jump first, with a table of dead ends.
#include "core/search/hint_search.h"

#include <algorithm>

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

}  // namespace

HintSearch::HintSearch(const CellGrid& position, std::uint64_t positionLimit, int knownFewest)
    : board_(PlainGrid(position)), limit_(positionLimit), table_(std::size_t{1} << TABLE_BITS) {
    // What every jump keeps may already rule out one marble, and perhaps two or three.
    const PositionClasses classes(board_);
    if (classes.Dimension() > 0) goal_ = classes.FewestMarblesOfClass(board_.start, 3);
    if (knownFewest > 1) {
        answer_.fewestLeft = knownFewest;
        Finish(HintKind::NO_WIN);
        return;
    }
    Push(board_.start);
}

bool HintSearch::Continue(std::uint64_t positions) {
    std::uint64_t budget = positions;
    ContinueBeams(budget);
    // The beams leave no budget while one is under way.
    for (; answer_.kind == HintKind::SEARCHING && budget > 0; --budget) {
        if (stack_.empty()) {
            // Every position was searched: the fewest found is the fewest there is.
            answer_.fewestLeft = bestEnding_;
            Finish(HintKind::NO_WIN);
            break;
        }
        if (searched_ >= limit_) {
            // The classes prove there is no win even when the search could not finish.
            Finish(goal_ > 1 ? HintKind::NO_WIN : HintKind::NOT_IN_TIME);
            break;
        }
        Frame& top = stack_.back();
        if (top.next == top.count) {
            Remember(top.marbles);
            moves_.resize(std::size_t(top.first));
            stack_.pop_back();
            continue;
        }
        const Move move = moves_[std::size_t(top.first + top.next++)];
        const Cells after = After(top.marbles, move.direction, move.from);
        if (!Seen(after)) Push(after);
    }
    visited_ += positions - budget;
    return answer_.kind != HintKind::SEARCHING;
}

void HintSearch::ContinueBeams(std::uint64_t& budget) {
    // A narrow beam finds most wins in a few thousand positions, where the depth-first
    // search may go down a lost branch for long; it proves nothing, so the depth-first
    // search follows when it finds none.
    if (answer_.kind != HintKind::SEARCHING || goal_ != 1) beamsDone_ = true;
    const int marbles = CountCells(board_.start);
    while (!beamsDone_ && budget > 0) {
        if (!beam_) {
            if (beamsStarted_ == std::size(BEAM_WIDTHS)) {
                beamsDone_ = true;
                break;
            }
            const int width = BEAM_WIDTHS[beamsStarted_++];
            // Each jump keeps up to `width` positions: the beam must fit in the limit.
            if (searched_ + std::uint64_t(width) * std::uint64_t(marbles) > limit_) {
                beamsDone_ = true;
                break;
            }
            if (!keys_)
                keys_ = std::make_unique<HoleKeys<Cells>>(board_.holes, std::vector<CellMap>{});
            beam_ = std::make_unique<Beam>(board_, *keys_, width, 1);
        }
        if (!beam_->Continue(budget)) break;
        const std::vector<Step> steps = beam_->Steps();
        searched_ += std::uint64_t(BEAM_WIDTHS[beamsStarted_ - 1]) * steps.size();
        beam_.reset();
        if (!steps.empty() && marbles - int(steps.size()) == 1) {
            answer_.jump = board_.JumpFrom(steps[0].direction, steps[0].from);
            Finish(HintKind::WIN);
            return;
        }
    }
}

void HintSearch::Push(Cells marbles) {
    ++searched_;
    const int first = int(moves_.size());
    ForEachJump(board_, marbles, [&](int direction, int from) {
        moves_.push_back({direction, from, Promise(board_, After(marbles, direction, from))});
    });
    const int count = int(moves_.size()) - first;
    if (count > 0) {
        std::stable_sort(moves_.begin() + first, moves_.end(),
                         [](const Move& a, const Move& b) { return a.promise > b.promise; });
        stack_.push_back({marbles, 0, first, count});
        return;
    }
    // A game ends here.
    const int left = CountCells(marbles);
    if (bestEnding_ == 0 || left < bestEnding_) bestEnding_ = left;
    Remember(marbles);
    if (left > goal_) return;
    if (goal_ == 1 && !stack_.empty()) {
        const Frame& root = stack_.front();
        const Move& move = moves_[std::size_t(root.first + root.next - 1)];
        answer_.jump = board_.JumpFrom(move.direction, move.from);
        Finish(HintKind::WIN);
    } else {
        // As few as the classes allow: no game from here ends with fewer.
        answer_.fewestLeft = left;
        Finish(HintKind::NO_WIN);
    }
}

bool HintSearch::Seen(Cells marbles) const {
    return table_[Hash(marbles) >> (64 - TABLE_BITS)] == marbles;
}

void HintSearch::Remember(Cells marbles) {
    table_[Hash(marbles) >> (64 - TABLE_BITS)] = marbles;
}

void HintSearch::Finish(HintKind kind) {
    answer_.kind = kind;
    stack_ = {};
    moves_ = {};
    table_ = {};
    beam_.reset();
    keys_.reset();
    beamsDone_ = true;
}

}  // namespace search
