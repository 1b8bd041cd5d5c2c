// Islands and stranded marbles: why a game from a position must end with two marbles or more.
#pragma once

#include <array>
#include <cstdint>

#include "core/search/board_bits.h"

namespace search {

// Two arguments about where marbles can ever go, each a lower bound of the marbles every
// game from a position ends with.
//
// Islands. The cells a marble may ever reach are found by letting every jump that could
// ever happen happen: a hole is reachable when a line of three ends on it whose other two
// cells are reachable. The lines all of whose cells are reachable join cells into islands.
// A jump moves marbles along one such line only, and its jumper stays, so an island that
// holds a marble holds one for ever.
//
// Stranded marbles. Give each cell the weight g^-(d-1), where d is its distance from a
// marble m over steps between neighbours on a reachable line, and g the golden ratio
// (1/g + 1/g² = 1). Along any line two neighbours' distances differ by at most one, so no
// jump can raise the sum of the weights of the other marbles (a "pagoda function"); until a
// marble stands next to m, m takes part in no jump. A marble next to m weighs 1: when the
// other marbles weigh less than 1 together, none can ever come next to m, and m stays for
// ever, alone. The weights are kept exact as Fibonacci numbers.
class Islands {
public:
    explicit Islands(const PatternBoard& board);

    // The cells a marble may ever stand on in a game from `marbles` (a superset).
    Cells Reach(Cells marbles) const;
    // How many islands hold marbles, counting stops at `enough`.
    int Count(Cells marbles, int enough = CELL_COUNT) const;
    // The marbles no other marble can ever come next to.
    Cells Stranded(Cells marbles) const;
    // The stranded marbles, each alone for ever, and the islands of the others, counting
    // stops at `enough`: a lower bound of the marbles every game from `marbles` ends with.
    int Bound(Cells marbles, int enough = CELL_COUNT) const;

private:
    // One orientation of a line a direction: the four that go down or right.
    static constexpr int ORIENTATIONS = DIRECTION_COUNT / 2;
    // The distances the weights reach; a marble farther from every other counts as not
    // stranded, which only weakens the bound.
    static constexpr int FARTHEST = 62;

    struct Lines {
        std::array<Cells, ORIENTATIONS> starts;  // first cells of lines all reachable
        std::array<Cells, ORIENTATIONS> steps;   // cells with a reachable line's next cell
    };
    Lines LinesOf(Cells reach) const;
    int CountIslands(Cells marbles, const Lines& lines, int enough) const;
    Cells StrandedOf(Cells marbles, const Lines& lines) const;
    // The cells one step from `cells` along a reachable line.
    Cells Next(Cells cells, const Lines& lines) const;

    std::array<int, ORIENTATIONS> step_{};
    std::array<Cells, ORIENTATIONS> starts_{};          // the first cells of lines of three holes
    std::array<std::uint64_t, FARTHEST + 2> weight_{};  // Fibonacci(64 - d) at distance d
};

}  // namespace search
