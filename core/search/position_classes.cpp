// Position classes: the kept functions found by Gaussian elimination over GF(2).
#include "core/search/position_classes.h"

#include <utility>
#include <vector>

namespace search {

PositionClasses::PositionClasses(const PatternBoard& board) : holes_(board.holes) {
    // One equation a line of three holes: its cells' values add up to 0.
    std::vector<Cells> rows;
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        const int step = MIDDLE_STEP[d];
        for (Cells from = board.sources[d]; from; from &= from - 1) {
            const int a = LowestCell(from);
            rows.push_back(Bit(a) | Bit(a + step) | Bit(a + 2 * step));
        }
    }
    // Reduced row echelon form; the cells without a pivot are free.
    std::vector<int> pivots;
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
        if (!(holes_ & Bit(cell))) continue;
        const std::size_t rank = pivots.size();
        std::size_t found = rank;
        while (found < rows.size() && !(rows[found] & Bit(cell))) ++found;
        if (found == rows.size()) continue;
        std::swap(rows[rank], rows[found]);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (r != rank && (rows[r] & Bit(cell))) rows[r] ^= rows[rank];
        }
        pivots.push_back(cell);
    }
    // A basis function a free cell: 1 there, 0 on the other free cells, and on each pivot
    // cell whatever its equation then asks for.
    Cells free = holes_;
    for (const int pivot : pivots) free &= ~Bit(pivot);
    for (; free; free &= free - 1) {
        const int cell = LowestCell(free);
        const Cells value = Bit(dimension_++);
        cellClass_[cell] |= value;
        for (std::size_t r = 0; r < pivots.size(); ++r) {
            if (rows[r] & Bit(cell)) cellClass_[pivots[r]] |= value;
        }
    }
}

Cells PositionClasses::ClassOf(Cells marbles) const {
    Cells sum = 0;
    for (; marbles; marbles &= marbles - 1) sum ^= cellClass_[LowestCell(marbles)];
    return sum;
}

Cells PositionClasses::LastMarbleCells(Cells start) const {
    const Cells target = ClassOf(start);
    Cells cells = 0;
    for (Cells hole = holes_; hole; hole &= hole - 1) {
        const int cell = LowestCell(hole);
        if (cellClass_[cell] == target) cells |= Bit(cell);
    }
    return cells;
}

int PositionClasses::FewestMarblesOfClass(Cells start, int limit) const {
    const Cells target = ClassOf(start);
    std::vector<Cells> classes;
    for (Cells hole = holes_; hole; hole &= hole - 1) {
        classes.push_back(cellClass_[LowestCell(hole)]);
    }
    const std::size_t n = classes.size();
    // Depth-first over sets of distinct holes, smallest sets first.
    auto reaches = [&](auto&& self, int marbles, std::size_t first, Cells rest) -> bool {
        if (marbles == 0) return rest == 0;
        for (std::size_t i = first; i < n; ++i) {
            if (self(self, marbles - 1, i + 1, rest ^ classes[i])) return true;
        }
        return false;
    };
    for (int marbles = 1; marbles <= limit; ++marbles) {
        if (reaches(reaches, marbles, 0, target)) return marbles;
    }
    return limit + 1;
}

}  // namespace search
