// Jump counts: a proof that no game reaches a position, from how often each jump is made.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/search/board_bits.h"
#include "core/search/position_classes.h"

namespace solver {

// The solver is built on the search library's bit sets, boards and classes.
using namespace search;

// A game from the start to a position makes each of the board's jumps some whole number
// of times, and those numbers fix the position: the marbles a hole starts with, plus the
// jumps that land on it, minus the jumps that leave it and those that take its marble, are
// the marbles it ends with. One equation a hole. When no whole numbers solve them, no game
// reaches the position.
//
// A linear programme (GLPK) looks for the numbers. Where it finds fractions, the search
// splits on one count (at most v, or at least v + 1) and tries each side: a tree of cases.
// Where it finds none at all, the case is closed, but only by a certificate: a weight for
// each hole such that the equations' weighted sum can never hold for the counts the case
// allows. The weights are rounded to whole numbers and checked here in exact integer
// arithmetic, so the programme's rounding can cost a proof but never make a wrong one.
class JumpCounts {
public:
    explicit JumpCounts(const PatternBoard& board);
    ~JumpCounts();
    JumpCounts(const JumpCounts&) = delete;
    JumpCounts& operator=(const JumpCounts&) = delete;

    // Whether no game from the start reaches `position`, proved by a tree of at most
    // `caseLimit` cases; false when whole numbers solve the equations, past the limit, or
    // when GLPK cannot tell or its weights do not check.
    bool Unreachable(Cells position, std::uint64_t caseLimit);

    // The cases solved and the certificates checked, over all calls.
    std::uint64_t Cases() const { return cases_; }
    std::uint64_t Certificates() const { return certificates_; }

    // A jump, as the cells of its line.
    struct Line {
        int from, over, to;
    };
    const std::vector<Line>& Jumps() const { return jumps_; }

    // Whether `weights` (one a hole, in cell order) show that no counts between `low` and
    // `high` (one each a jump, in the order of `Jumps()`) turn the start into `position`;
    // checked exactly. Weights beyond ±2^24 are not taken.
    bool Refutes(Cells position, const std::vector<std::int64_t>& weights,
                 const std::vector<int>& low, const std::vector<int>& high) const;

private:
    bool Closed(std::uint64_t lastCase);
    bool Solve();
    std::vector<std::int64_t> Weights() const;
    void SetBounds(int jump);

    Cells start_;
    std::vector<int> holes_;             // cell indices, in order
    std::array<int, CELL_COUNT> row_{};  // a hole's equation, from 0
    std::vector<Line> jumps_;
    struct Programme;
    std::unique_ptr<Programme> lp_;
    Cells position_ = 0;
    std::vector<int> low_, high_;
    std::uint64_t cases_ = 0, certificates_ = 0;
};

// What a proof by jump counts found.
struct CountProof {
    bool proved = false;          // no position of that many marbles can be reached
    std::uint64_t endings = 0;    // positions of that many marbles in the start's class
    std::uint64_t open = 0;       // of those, how many the counts alone did not rule out
    std::uint64_t positions = 0;  // positions before those that the counts were asked about
    std::uint64_t cases = 0;      // cases of the trees
    std::uint64_t certificates = 0;
};

struct CountLimits {
    std::uint64_t endings = 20'000;    // positions of that many marbles in the start's class
    std::uint64_t positions = 200;     // positions before those
    std::uint64_t casesEach = 20'000;  // cases of one position's tree
    std::uint64_t cases = 100'000;     // cases of all the trees
};

// Proves, when it can, that no game from the board's start reaches a position with
// `marbles` marbles, so that none ends with that many or fewer. The counts rule out each
// position of that many marbles in the start's class, or leave it open; from each one left
// open it goes back one jump at a time:
// a position that the counts rule out is dropped, and the positions one jump before any
// other are looked at in turn. The proof holds when this runs out of positions; it gives
// up when it comes back to the start (a game then reaches the position), or at a limit.
CountProof ProveNoneLeft(const PatternBoard& board, const PositionClasses& classes, int marbles,
                         const CountLimits& limits = {});

}  // namespace solver
