// The hint's search: from a position on the board, whether one marble can still remain.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/rules.h"
#include "core/search/beam_search.h"
#include "core/search/board_bits.h"
#include "core/search/hole_keys.h"

namespace search {

// What a hint can say about a position.
enum class HintKind {
    SEARCHING,    // not answered yet
    WIN,          // a win is reachable; `jump` is the first jump of one
    NO_WIN,       // proved: no game from here ends with one marble
    NOT_IN_TIME,  // the search gave up before it knew
};

struct HintAnswer {
    HintKind kind = HintKind::SEARCHING;
    Jump jump{};
    // With NO_WIN, the fewest marbles a game from here can end with, when it is known; else 0.
    int fewestLeft = 0;
};

// Beams first, then a depth-first search, both able to stop and go on, so that the game
// can run them in slices between its messages and stay answering taps. A slice is bounded
// by a count of positions, not by time, so that how busy the machine is never changes
// the answer; nor does where the slices fall. Positions it has searched to the end
// without meeting its goal go into a table of fixed size, where a newer one may push out
// an older one: that costs time, never a wrong answer.
class HintSearch {
public:
    // The table's size: 2^TABLE_BITS positions of 16 bytes.
    static constexpr int TABLE_BITS = 16;
    // The beam searches tried first, by how many positions a jump they keep.
    static constexpr int BEAM_WIDTHS[] = {50, 200, 800};

    // `position` as the board holds it (a picked marble counts as a marble); the search
    // gives up after `positionLimit` positions. `knownFewest`, when not 0, is the fewest
    // marbles a game from this position can end with, proved elsewhere (the start of a
    // pattern that cannot be won, which the pattern table's proofs decided). The caller
    // chooses the limits: the game's are in core/hint.h.
    HintSearch(const CellGrid& position, std::uint64_t positionLimit, int knownFewest = 0);
    // A beam under way reads the board where it is.
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;

    // Goes through up to `positions` more positions (in a beam each position a jump leads
    // to, in the depth-first search each jump tried or position left); true once the
    // answer is known.
    bool Continue(std::uint64_t positions);
    const HintAnswer& Answer() const { return answer_; }
    // The positions charged to the limit: the depth-first search's, and each beam's width
    // for each jump of its ending.
    std::uint64_t PositionsSearched() const { return searched_; }
    // All that the slices went through, as Continue counts them.
    std::uint64_t PositionsVisited() const { return visited_; }

private:
    struct Frame {
        Cells marbles;
        int next;   // the next of its jumps to try
        int first;  // its jumps are moves_[first, first + count)
        int count;
    };
    struct Move {
        int direction, from, promise;
    };

    // Runs the beams while they fit the limit, taking what they visit off `budget`.
    void ContinueBeams(std::uint64_t& budget);
    void Push(Cells marbles);
    bool Seen(Cells marbles) const;
    void Remember(Cells marbles);
    void Finish(HintKind kind);

    PatternBoard board_;
    std::uint64_t limit_;
    std::uint64_t searched_ = 0;
    std::uint64_t visited_ = 0;
    std::size_t beamsStarted_ = 0;  // of BEAM_WIDTHS
    bool beamsDone_ = false;
    std::unique_ptr<HoleKeys<Cells>> keys_;  // the beams', made with the first
    std::unique_ptr<Beam> beam_;             // the one under way
    int goal_ = 1;                           // the fewest marbles the position classes allow
    int bestEnding_ = 0;  // the fewest a game found so far ended with (0: none yet)
    HintAnswer answer_;
    std::vector<Frame> stack_;
    std::vector<Move> moves_;
    std::vector<Cells> table_;
};

}  // namespace search
