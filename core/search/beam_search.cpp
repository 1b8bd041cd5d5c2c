// The beam search: a jump at a time, the most promising positions only, in steps.
#include "core/search/beam_search.h"

#include <algorithm>
#include <limits>

namespace search {

Beam::Beam(const PatternBoard& board, const HoleKeys<Cells>& keys, int width, int goal,
           BeamScore score)
    : board_(board),
      keys_(keys),
      width_(width),
      goal_(goal),
      score_(score),
      left_(CountCells(board.start)),
      levels_{{{board.start, 0, 0, -1, {}}}} {
    done_ = left_ <= goal_;
}

bool Beam::Continue(std::uint64_t& budget) {
    while (!done_ && budget > 0) {
        const std::vector<Node>& level = levels_.back();
        if (jump_ < jumps_.size()) {
            // One position: the one the parent's next jump leads to.
            const Cells parent = level[std::size_t(parent_ - 1)].marbles;
            const Step step = jumps_[jump_++];
            const Cells after = After(parent, step.direction, step.from);
            const int score = Score(after);
            next_.push_back({after, keys_.Canonical(after), score, parent_ - 1, step});
            --budget;
            ++visited_;
            // The level's best so far, kept as they come, so that no step sorts more than a
            // few widths of positions: a whole level of the widest beam on the full board
            // is 130 000 positions, 30 ms to sort in one piece.
            if (next_.size() >= PRUNE_WIDTHS * std::size_t(width_)) {
                const std::uint64_t sorted = next_.size();
                Prune();
                budget -= std::min(budget, sorted);
            }
        } else if (parent_ < int(level.size())) {
            // Listing the jumps costs little beside visiting where they lead.
            jumps_.clear();
            ForEachJump(board_, level[std::size_t(parent_)].marbles, [&](int d, int from) {
                jumps_.push_back({d, from});
            });
            jump_ = 0;
            ++parent_;
        } else {
            // The level's last sort is a step of its own, charged as the positions it sorts.
            const std::uint64_t sorted = std::max<std::uint64_t>(next_.size(), 1);
            EndLevel();
            budget -= std::min(budget, sorted);
        }
    }
    return done_;
}

int Beam::Score(Cells marbles) const {
    return score_ == BeamScore::PROMISE ? Promise(board_, marbles)
                                        : PromiseJumpsAndEdges(board_, marbles);
}

void Beam::Prune() {
    // The best first, ties by position, so that runs agree; a position reached twice is the
    // same position with the same score, side by side, and is kept once.
    std::sort(next_.begin(), next_.end(), [](const Node& a, const Node& b) {
        return a.score != b.score ? a.score > b.score : a.key < b.key;
    });
    next_.erase(std::unique(next_.begin(), next_.end(),
                            [](const Node& a, const Node& b) { return a.key == b.key; }),
                next_.end());
    if (int(next_.size()) > width_) next_.resize(std::size_t(width_));
}

void Beam::EndLevel() {
    Prune();
    parent_ = 0;
    jumps_.clear();
    jump_ = 0;
    if (next_.empty()) {
        done_ = true;
        return;
    }
    // A copy of the kept few: the level's vector keeps its room for the next level's many.
    levels_.push_back(next_);
    next_.clear();
    done_ = --left_ <= goal_;
}

std::vector<Step> Beam::Steps() const {
    std::vector<Step> steps(levels_.size() - 1);
    int index = 0;
    for (std::size_t depth = levels_.size() - 1; depth > 0; --depth) {
        steps[depth - 1] = levels_[depth][std::size_t(index)].step;
        index = levels_[depth][std::size_t(index)].parent;
    }
    return steps;
}

std::vector<Step> BeamSearch(const PatternBoard& board, const HoleKeys<Cells>& keys, int width,
                             int goal, BeamScore score) {
    Beam beam(board, keys, width, goal, score);
    for (;;) {
        std::uint64_t budget = std::numeric_limits<std::uint64_t>::max();
        if (beam.Continue(budget)) return beam.Steps();
    }
}

}  // namespace search
