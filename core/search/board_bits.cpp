// A pattern's holes, starting marbles and jump lines as bit sets, read from its grid.
#include "core/search/board_bits.h"

#include <string>

namespace search {

// Works in passes that depend on their order: the first fills holes, which isHole reads, so the
// jump lines and closed lines can only be worked out once it is complete.
PatternBoard::PatternBoard(const CellGrid& grid) {
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            const std::int32_t code = grid[row][column];
            // Every code but CELL_NONE makes a hole, yet only CELL_MARBLE enters start, so a
            // picked marble must be turned into a plain one beforehand, as PlainGrid does.
            if (code != CELL_NONE) holes |= Bit(CellIndex(row, column));
            if (code == CELL_MARBLE) start |= Bit(CellIndex(row, column));
        }
    }
    // The range test has to precede CellIndex: column 11 of row 1 would give index 10, which is
    // row 2, column 1, and column 0 would give a negative shift.
    auto isHole = [this](int row, int column) {
        return row >= 1 && row <= BOARD_SIZE && column >= 1 && column <= BOARD_SIZE &&
               (holes & Bit(CellIndex(row, column)));
    };
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        const int dr = JUMP_DIRECTIONS[d].dr / 2;
        const int dc = JUMP_DIRECTIONS[d].dc / 2;
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                if (!isHole(row, column) || !isHole(row + dr, column + dc)) continue;
                neighbours[d] |= Bit(CellIndex(row, column));
                // Needs the neighbour test above as well, so sources[d] is a subset of
                // neighbours[d].
                if (isHole(row + 2 * dr, column + 2 * dc))
                    sources[d] |= Bit(CellIndex(row, column));
            }
        }
    }
    for (Cells hole = holes; hole; hole &= hole - 1) {
        const int cell = LowestCell(hole);
        // Of the four lines through the cell, those not all holes: each direction and the
        // opposite one test the same line.
        int closed = 0;
        for (int d = 0; d < DIRECTION_COUNT; ++d) {
            const int dr = JUMP_DIRECTIONS[d].dr / 2, dc = JUMP_DIRECTIONS[d].dc / 2;
            const int row = RowOf(cell), column = ColumnOf(cell);
            if (!isHole(row - dr, column - dc) || !isHole(row + dr, column + dc)) ++closed;
        }
        // Each closed line was counted from both its directions. A hole in the board's corner
        // counts 8, halved to 4, and goes into closedLines[2] alone; one with 3 closed lines goes
        // into sets 0 and 1, worth 1 + 2.
        closed /= 2;
        for (int bit = 0; bit < int(closedLines.size()); ++bit)
            if (closed >> bit & 1) closedLines[std::size_t(bit)] |= Bit(cell);
    }
}

std::vector<CellMap> SymmetriesOf(Cells holes) {
    constexpr int n = BOARD_SIZE + 1;
    // The seven turns and reflections of the square other than the identity.
    const auto transform = [](int t, int row, int column) -> std::pair<int, int> {
        switch (t) {
            case 0:
                return {column, n - row};
            case 1:
                return {n - row, n - column};
            case 2:
                return {n - column, row};
            case 3:
                return {row, n - column};
            case 4:
                return {n - row, column};
            case 5:
                return {column, row};
            default:
                return {n - column, n - row};
        }
    };
    std::vector<CellMap> symmetries;
    for (int t = 0; t < 7; ++t) {
        CellMap map;
        Cells image = 0;
        // Maps all cells, not just holes, so each map is a full permutation.
        for (int cell = 0; cell < CELL_COUNT; ++cell) {
            const auto [row, column] = transform(t, RowOf(cell), ColumnOf(cell));
            map[cell] = CellIndex(row, column);
            if (holes & Bit(cell)) image |= Bit(map[cell]);
        }
        // The identity is left out, so a pattern without symmetry gives an empty list.
        if (image == holes) symmetries.push_back(map);
    }
    return symmetries;
}

std::string Marks(const PatternBoard& board, Cells marbles) {
    std::string marks;
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        if (row > 1) marks += '/';
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            const Cells cell = Bit(CellIndex(row, column));
            // Marbles are tested first, so one outside the holes still shows as 'X'.
            marks += (marbles & cell) ? 'X' : (board.holes & cell) ? 'o' : '.';
        }
    }
    return marks;
}

}  // namespace search
