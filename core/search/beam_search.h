// The beam search: a good ending from a pattern's start, fast, proving nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "core/search/board_bits.h"
#include "core/search/hole_keys.h"

namespace search {

// A jump as the searches keep it: its direction and the jumper's cell.
struct Step {
    int direction;
    int from;
};

// What a beam ranks positions by: their promise alone, or with the jumps they leave and the
// marbles on the edges (board_bits.h), which finds wins on the large patterns' thinly
// spread positions where the promise alone does not.
enum class BeamScore { PROMISE, PROMISE_JUMPS_AND_EDGES };

// Keeps, a jump at a time, the `width` most promising positions among all that the
// previous ones lead to. It proves nothing, but finds a win, or a good ending, in a
// fraction of the time a full search takes. It goes in steps of a given number of
// positions, so that the game can run it between its messages; where the steps fall
// changes nothing in what it finds.
class Beam {
public:
    // `board` and `keys` are read at every step: they must outlive the beam.
    Beam(const PatternBoard& board, const HoleKeys<Cells>& keys, int width, int goal,
         BeamScore score = BeamScore::PROMISE);

    // Visits up to `budget` more positions (each one a kept position's jump leads to),
    // taking them off `budget`; true once the beam has ended. Sorting a complete level
    // (at most `width` times the jumps of a position) takes a step of its own, charged as
    // many positions as it sorts.
    bool Continue(std::uint64_t& budget);
    // The jumps to the best ending it found, once it has ended.
    std::vector<Step> Steps() const;
    // The positions visited so far: each one a kept position's jump leads to.
    std::uint64_t Visited() const { return visited_; }

private:
    struct Node {
        Cells marbles;
        Cells key;  // the position under the symmetries, to keep each once
        int score;
        int parent;  // index in the level before
        Step step;
    };
    // How many widths of positions a level gathers before keeping only the best width.
    static constexpr std::size_t PRUNE_WIDTHS = 4;
    int Score(Cells marbles) const;
    // Keeps the best `width_` of the positions gathered, each once.
    void Prune();
    void EndLevel();

    const PatternBoard& board_;
    const HoleKeys<Cells>& keys_;
    int width_;
    int goal_;
    BeamScore score_;
    bool done_ = false;
    std::uint64_t visited_ = 0;
    int left_;                 // marbles in each position of the last level
    int parent_ = 0;           // the next position of the last level to take the jumps of
    std::size_t jump_ = 0;     // the next of its jumps to visit
    std::vector<Step> jumps_;  // the jumps of levels_.back()[parent_ - 1]
    std::vector<std::vector<Node>> levels_;
    std::vector<Node> next_;
};

// The whole beam at once, for the tools.
std::vector<Step> BeamSearch(const PatternBoard& board, const HoleKeys<Cells>& keys, int width,
                             int goal, BeamScore score = BeamScore::PROMISE);

}  // namespace search
