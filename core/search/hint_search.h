// The hint's search: from a position on the board, whether one marble can still remain.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/rules.h"
#include "core/search/beam_search.h"
#include "core/search/board_bits.h"
#include "core/search/hole_keys.h"
#include "core/search/islands.h"

namespace search {

// What a hint can say about a position.
enum class HintKind {
    SEARCHING,    // not answered yet
    WIN,          // a win is reachable; `jump` is the first jump of one
    NO_WIN,       // proved: no game from here ends with one marble
    NOT_IN_TIME,  // the search gave up before it knew
};

// Why a hint said what it said.
enum class HintReason {
    NONE,
    WIN_FOUND,     // WIN: a game to one marble was found; `Line()` holds its jumps
    KNOWN_START,   // NO_WIN: a pattern's start, decided by the pattern table's proofs
    LOST_PATTERN,  // NO_WIN: a position of a game on a pattern whose every game is lost
    CLASSES,       // NO_WIN: the position classes leave no cell for a last marble
    ISLANDS,       // NO_WIN: the marbles lie on islands that can never meet
    SEARCHED,      // NO_WIN: every game from here was followed or cut by a bound
};

struct HintAnswer {
    HintKind kind = HintKind::SEARCHING;
    Jump jump{};
    // With NO_WIN, the fewest marbles a game from here can end with, when that is proved: a
    // game ending with so many was found and no game ends with fewer; else 0.
    int fewestLeft = 0;
    HintReason reason = HintReason::NONE;
    // With NO_WIN: a proved lower bound of the marbles every game from here ends with (2
    // or more); fewestLeft, when not 0, equals it.
    int leastLeft = 0;
};

// Beams first, then a depth-first search, both able to stop and go on, so that the game
// can run them in slices between its messages and stay answering taps. A slice is bounded
// by a count of positions, not by time, so that how busy the machine is never changes
// the answer; nor does where the slices fall. Positions the islands or stranded marbles
// prove lost are answered at once. The depth-first search keeps the positions it proved
// lost, with the fewest marbles that can remain from each, in a table that lives as long
// as the program: the next hint, a jump later, finds many of them there. The table has a
// fixed size, and a newer position may push out an older one: that costs time, never a
// wrong answer.
class HintSearch {
public:
    // The table's size: 2^TABLE_BITS positions of 16 bytes.
#ifdef __EMSCRIPTEN__
    static constexpr int TABLE_BITS = 18;
#else
    static constexpr int TABLE_BITS = 20;
#endif
    // The beam searches tried first, by how many positions a jump they keep and what they
    // rank them by.
    struct BeamKind {
        int width;
        BeamScore score;
    };
    static constexpr BeamKind BEAMS[] = {
        {50, BeamScore::PROMISE},
        {200, BeamScore::PROMISE},
        {800, BeamScore::PROMISE},
        {50, BeamScore::PROMISE_JUMPS_AND_EDGES},
        {200, BeamScore::PROMISE_JUMPS_AND_EDGES},
        {800, BeamScore::PROMISE_JUMPS_AND_EDGES},
#ifndef __EMSCRIPTEN__
        {3200, BeamScore::PROMISE_JUMPS_AND_EDGES},
#endif
    };

    // `position` as the board holds it (a picked marble counts as a marble); the search
    // gives up after visiting `positionLimit` positions. `knownFewest`, when not 0, is the
    // fewest marbles a game from this position can end with, proved elsewhere (the start of
    // a pattern that cannot be won, which the pattern table's proofs decided).
    // `patternLeast`, when 2 or more, says the position was reached by jumps from the start
    // of a pattern whose every game ends with that many marbles or more (the same proofs):
    // no game from the position can end with fewer. The caller chooses the limits: the
    // game's are in core/hint.h.
    HintSearch(const CellGrid& position, std::uint64_t positionLimit, int knownFewest = 0,
               int patternLeast = 0);
    // A beam under way reads the board where it is.
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;

    // Goes through up to `positions` more positions (each position visited, each one
    // left, a beam's level sorted as the positions it sorts); true once the answer is
    // known.
    bool Continue(std::uint64_t positions);
    const HintAnswer& Answer() const {
        return answer_;
    }
    // With a WIN, the jumps of a whole game from the position to one marble.
    const std::vector<Jump>& Line() const {
        return line_;
    }
    // The positions visited, each one a jump led to, in the beams and the depth-first
    // search: what the limit is charged.
    std::uint64_t PositionsVisited() const {
        return visited_;
    }
    // All that the slices went through, as Continue counts them.
    std::uint64_t StepsTaken() const {
        return steps_;
    }

    // Empties the table of positions proved lost, as a fresh program would find it.
    static void ForgetLostPositions();

private:
    struct Frame {
        Cells marbles;
        int next;   // the next of its jumps to try
        int first;  // its jumps are moves_[first, first + count)
        int count;
        int least;  // the fewest that its jumps searched so far can leave, as proved
    };
    struct Move {
        int direction, from, promise;
    };

    // Runs the beams while they fit the limit, taking what they visit off `budget`.
    void ContinueBeams(std::uint64_t& budget);
    // The depth-first search, a step at a time, while `budget` lasts.
    void ContinueDepthFirst(std::uint64_t& budget);
    // A position the search goes into: its jumps listed, or a game's end.
    void Push(Cells marbles);
    // A lower bound of the marbles a game from `marbles` ends with, from the table; 0 when
    // it tells nothing the search can cut with.
    int Bound(Cells marbles) const;
    void Won(std::vector<Step> steps);
    void Finish(HintKind kind, HintReason reason);

    PatternBoard board_;
    Islands islands_;
    std::uint64_t limit_;
    std::uint64_t visited_ = 0;
    std::uint64_t steps_ = 0;
    std::size_t beamsStarted_ = 0;  // of BEAMS
    bool beamsDone_ = false;
    std::unique_ptr<HoleKeys<Cells>> keys_;  // the beams', made with the first
    std::unique_ptr<Beam> beam_;             // the one under way
    // The fewest marbles the classes and islands prove for the position; from 2 on, the
    // answer is NO_WIN and the search looks for the fewest.
    int least_ = 1;
    HintReason leastReason_ = HintReason::NONE;
    // The search cuts positions from which every game ends with `cut_` or more: 2 while it
    // looks for a win, the fewest found so far while it looks for the fewest.
    int cut_ = 2;
    int bestEnding_ = 0;  // the fewest a game found so far ended with (0: none yet)
    HintAnswer answer_;
    std::vector<Jump> line_;
    std::vector<Frame> stack_;
    std::vector<Move> moves_;
};

}  // namespace search
