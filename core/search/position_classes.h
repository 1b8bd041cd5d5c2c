// Position classes: what every jump keeps, over GF(2), on a pattern's holes.
#pragma once

#include "core/search/board_bits.h"

namespace search {

// A function f from the holes to GF(2) with f(a) + f(b) + f(c) = 0 on every line of three
// holes in any of the eight directions is kept by every jump: the jump takes marbles off
// a and b and puts one on c, which changes the sum of f over the marbles by exactly that
// line's sum. All such functions form a vector space; with a basis f1..fk, a cell's class
// is (f1(x), .., fk(x)) and a position's class the sum of its marbles' classes, the same
// in every position a game can reach. One marble can remain only on a cell whose class is
// the starting position's class.
class PositionClasses {
public:
    explicit PositionClasses(const PatternBoard& board);

    // How many independent functions there are (k); 0 means the classes tell nothing.
    int Dimension() const { return dimension_; }
    // A cell's class: bit i is f(i+1) at the cell.
    Cells ClassOfCell(int index) const { return cellClass_[index]; }
    // The class of a position: the sum of its marbles' classes.
    Cells ClassOf(Cells marbles) const;
    // The holes a last marble may stand on, for a game from `start`.
    Cells LastMarbleCells(Cells start) const;
    // The fewest marbles, up to `limit`, whose classes add up to `start`'s class, so
    // that a position with fewer marbles can never be reached; `limit` + 1 when more.
    int FewestMarblesOfClass(Cells start, int limit = 3) const;

private:
    Cells holes_ = 0;
    int dimension_ = 0;
    std::array<Cells, CELL_COUNT> cellClass_{};
};

}  // namespace search
