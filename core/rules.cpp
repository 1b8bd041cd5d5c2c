// The game's rules: reading a grid, legal jumps, making one, whether one is left, the outcome.
#include "core/rules.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Answers questions about a grid handed in by the caller; MakeJump alone changes one. MakeJump
// checks nothing, so JumpIsLegal has to be asked first, as PlayJump does. JumpIsLegal tests one
// given jump from its start, while JumpLeft looks for any jump by taking each marble as the one
// leapt over and trying these opposite neighbours. GridMarks and GridFromMarks share one string of
// marks, so text and cell codes convert both ways.
struct NeighbourPair {
    int marbleDr, marbleDc;  // the neighbour that would jump
    int emptyDr, emptyDc;    // the hole it would land in, on the opposite side
};

// Both senses of the four lines through a marble that would be jumped over.
constexpr NeighbourPair NEIGHBOUR_PAIRS[] = {
    {+1, 0, -1, 0},   {-1, 0, +1, 0},   {0, +1, 0, -1},   {0, -1, 0, +1},
    {+1, -1, -1, +1}, {-1, +1, +1, -1}, {+1, +1, -1, -1}, {-1, -1, +1, +1},
};

constexpr int RANDOM_RANGE = 32768;  // the generator gives 0..32767

bool AlongADirection(const Jump& jump) {
    for (const JumpDirection& direction : JUMP_DIRECTIONS) {
        if (jump.toRow - jump.fromRow == direction.dr &&
            jump.toColumn - jump.fromColumn == direction.dc) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Expect(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "tarnovelle: broken rule: %s\n", what);
    std::abort();
}

bool InPlay(int row, int column) {
    return row >= 1 && row <= BOARD_SIZE && column >= 1 && column <= BOARD_SIZE;
}

std::int32_t ReadCell(const CellGrid& grid, int row, int column) {
    // The range test comes before the indexing, so a landing cell two steps off the board, such as
    // row −1, never reaches the array.
    return InPlay(row, column) ? grid[row][column] : std::int32_t(CELL_NONE);
}

int CountMarbles(const CellGrid& grid) {
    int marbles = 0;
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            if (grid[row][column] == CELL_MARBLE || grid[row][column] == CELL_SELECTED) ++marbles;
        }
    }
    return marbles;
}

namespace {
constexpr std::string_view CELL_MARKS = ".oX*";  // by cell code: none, empty, marble, picked
}  // namespace

std::string GridMarks(const CellGrid& grid) {
    std::string marks;
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        if (row > 1) marks += '/';
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            const std::int32_t cell = grid[row][column];
            // A code outside 0..3 becomes '?', which GridFromMarks refuses.
            marks += cell >= 0 && cell < std::int32_t(CELL_MARKS.size()) ? CELL_MARKS[cell] : '?';
        }
    }
    return marks;
}

std::optional<CellGrid> GridFromMarks(std::string_view marks) {
    CellGrid grid{};
    int row = 1, column = 1;
    for (const char mark : marks) {
        if (mark == '/') {
            // `column` is the next cell to fill, so 11 means that the row has its ten marks.
            if (column != BOARD_SIZE + 1) return std::nullopt;
            ++row;
            column = 1;
            continue;
        }
        const std::size_t code = CELL_MARKS.find(mark);
        // Tested before the write below, so surplus marks or rows cannot land in the frame or
        // beyond the array.
        if (code == std::string_view::npos || row > BOARD_SIZE || column > BOARD_SIZE)
            return std::nullopt;
        // The index of the mark is the cell code: '*' is found at 3, CELL_SELECTED.
        grid[row][column++] = std::int32_t(code);
    }
    // Refuses empty text, a short last row, and a '/' after row 10, which leaves `row` at 11.
    if (row != BOARD_SIZE || column != BOARD_SIZE + 1) return std::nullopt;
    return grid;
}

CellPosition JumpedCell(const Jump& jump) {
    // From row 7, column 6 to row 5, column 6 gives row 6, column 6. Along the eight directions
    // both sums are even, so the halving is exact.
    return {(jump.fromRow + jump.toRow) / 2, (jump.fromColumn + jump.toColumn) / 2};
}

bool JumpIsLegal(const CellGrid& grid, const Jump& jump) {
    if (!AlongADirection(jump)) return false;
    const std::int32_t from = ReadCell(grid, jump.fromRow, jump.fromColumn);
    const CellPosition middle = JumpedCell(jump);
    // The jumper may be picked but the marble leapt over may not, which is why PlayJump puts a
    // picked marble down before asking.
    return (from == CELL_MARBLE || from == CELL_SELECTED) &&
           ReadCell(grid, middle.row, middle.column) == CELL_MARBLE &&
           ReadCell(grid, jump.toRow, jump.toColumn) == CELL_EMPTY;
}

void MakeJump(CellGrid& grid, const Jump& jump) {
    const CellPosition middle = JumpedCell(jump);
    grid[jump.toRow][jump.toColumn] = CELL_MARBLE;
    grid[jump.fromRow][jump.fromColumn] = CELL_EMPTY;
    grid[middle.row][middle.column] = CELL_EMPTY;
}

bool JumpLeft(const CellGrid& grid) {
    for (int r = 1; r <= BOARD_SIZE; ++r) {
        for (int k = 1; k <= BOARD_SIZE; ++k) {
            if (ReadCell(grid, r, k) != CELL_MARBLE) continue;
            for (const NeighbourPair& pair : NEIGHBOUR_PAIRS) {
                if (ReadCell(grid, r + pair.marbleDr, k + pair.marbleDc) == CELL_MARBLE &&
                    ReadCell(grid, r + pair.emptyDr, k + pair.emptyDc) == CELL_EMPTY) {
                    return true;
                }
            }
        }
    }
    return false;
}

int OutcomeFromRandom(int n) {
    // Whole-number division splits the range into ten nearly equal parts: 3276 gives 1, 3277 gives
    // 2 and 32767 gives 10.
    return 1 + (n * OUTCOME_COUNT) / RANDOM_RANGE;
}

bool GameWon(int marblesLeft) {
    return marblesLeft == 1;
}
