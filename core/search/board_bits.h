// A pattern's board as bit sets of its 100 cells: holes, marbles, the jumps its holes allow.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/rules.h"

namespace search {

// One bit a cell: bit (row − 1) × 10 + (column − 1). Bits 100..127 stay clear.
using Cells = unsigned __int128;

constexpr int CELL_COUNT = BOARD_SIZE * BOARD_SIZE;
constexpr int DIRECTION_COUNT = std::size(JUMP_DIRECTIONS);

constexpr int CellIndex(int row, int column) {
    return (row - 1) * BOARD_SIZE + (column - 1);
}
constexpr int RowOf(int index) {
    return index / BOARD_SIZE + 1;
}
constexpr int ColumnOf(int index) {
    return index % BOARD_SIZE + 1;
}
constexpr Cells Bit(int index) {
    return Cells{1} << index;
}
inline int CountCells(Cells cells) {
    return std::popcount(std::uint64_t(cells)) + std::popcount(std::uint64_t(cells >> 64));
}
inline int LowestCell(Cells cells) {
    const auto low = std::uint64_t(cells);
    return low ? std::countr_zero(low) : 64 + std::countr_zero(std::uint64_t(cells >> 64));
}
// Moves the bit of cell i + shift to cell i (a negative shift moves the other way).
inline Cells Shift(Cells cells, int shift) {
    return shift >= 0 ? cells >> shift : cells << -shift;
}

// The jumped marble's index minus the jumper's, for each of the game's jump directions.
constexpr std::array<int, DIRECTION_COUNT> MIDDLE_STEP = [] {
    std::array<int, DIRECTION_COUNT> steps{};
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        steps[d] = JUMP_DIRECTIONS[d].dr / 2 * BOARD_SIZE + JUMP_DIRECTIONS[d].dc / 2;
    }
    return steps;
}();

// For each direction, the one that goes back along the same line.
constexpr std::array<int, DIRECTION_COUNT> OPPOSITE_DIRECTION = [] {
    std::array<int, DIRECTION_COUNT> opposite{};
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        for (int e = 0; e < DIRECTION_COUNT; ++e) {
            if (MIDDLE_STEP[e] == -MIDDLE_STEP[d]) opposite[d] = e;
        }
    }
    return opposite;
}();

// Calls f(std::integral_constant<int, d>) for each direction d, so that shifts by
// MIDDLE_STEP[d] are constants the compiler sees.
template <typename F>
inline void ForEachDirection(F&& f) {
    [&]<int... d>(std::integer_sequence<int, d...>) {
        (f(std::integral_constant<int, d>{}), ...);
    }
    (std::make_integer_sequence<int, DIRECTION_COUNT>{});
}

// The rules' jump: the marble at `from` lands on `to` over the one halfway between.
using ::Jump;

// The pattern's fixed geometry: which cells are holes, where its marbles start, and for
// each of the game's jump directions the cells a marble may jump from, that is, the
// cells whose line of three in that direction lies on holes.
struct PatternBoard {
    explicit PatternBoard(const CellGrid& grid);

    Cells holes = 0;
    Cells start = 0;
    std::array<Cells, DIRECTION_COUNT> sources{};
    // For each direction the holes whose next cell that way is a hole too.
    std::array<Cells, DIRECTION_COUNT> neighbours{};
    // Bit k of how many of the four lines through a hole (across, up and down, the two
    // diagonals) leave the holes at one end: a marble there can be jumped over along fewer
    // lines, in a corner along none, and must mostly leave by jumping itself.
    std::array<Cells, 3> closedLines{};

    // The jumpers of direction d in a position: a marble, a marble beyond, a hole after.
    template <int d>
    Cells Jumpers(Cells marbles) const {
        constexpr int step = MIDDLE_STEP[d];
        return sources[d] & marbles & Shift(marbles, step) & Shift(holes & ~marbles, 2 * step);
    }
    Cells Jumpers(int d, Cells marbles) const {
        const int step = MIDDLE_STEP[d];
        return sources[d] & marbles & Shift(marbles, step) & Shift(holes & ~marbles, 2 * step);
    }
    Jump JumpFrom(int d, int from) const {
        const int to = from + 2 * MIDDLE_STEP[d];
        return {RowOf(from), ColumnOf(from), RowOf(to), ColumnOf(to)};
    }
};

// ---- Playing on bit sets ------------------------------------------------------------------

// Calls f(direction, from) for each jump a position allows.
template <typename F>
void ForEachJump(const PatternBoard& board, Cells marbles, F&& f) {
    ForEachDirection([&](auto d) {
        for (Cells jumpers = board.Jumpers<d>(marbles); jumpers; jumpers &= jumpers - 1) {
            f(int(d), LowestCell(jumpers));
        }
    });
}

// The position after the jump of direction `direction` from cell `from`.
inline Cells After(Cells marbles, int direction, int from) {
    const int step = MIDDLE_STEP[direction];
    return marbles ^ Bit(from) ^ Bit(from + step) ^ Bit(from + 2 * step);
}

// How promising a position looks: marbles side by side can still take each other, a
// marble with no neighbour must wait for one to come.
inline int Promise(const PatternBoard& board, Cells marbles) {
    int pairs = 0;
    Cells touched = 0;
    ForEachDirection([&](auto d) {
        const Cells near = marbles & board.neighbours[d] & Shift(marbles, MIDDLE_STEP[d]);
        pairs += CountCells(near);
        touched |= near;
    });
    return pairs - 8 * CountCells(marbles & ~touched);
}

// How promising a position looks to a beam that ranks by more: the promise, twice the
// jumps the position leaves, which keep a game going, less six times the lines closed at its
// marbles, since marbles on the edges and in the corners are hard to take.
inline int PromiseJumpsAndEdges(const PatternBoard& board, Cells marbles) {
    int jumps = 0;
    ForEachDirection([&](auto d) { jumps += CountCells(board.Jumpers<d>(marbles)); });
    int closed = 0;
    for (int bit = 0; bit < int(board.closedLines.size()); ++bit)
        closed += CountCells(marbles & board.closedLines[std::size_t(bit)]) << bit;
    return Promise(board, marbles) + 2 * jumps - 6 * closed;
}

// A symmetry of a pattern: where each cell goes under one of the square board's turns or
// reflections that maps the pattern's holes onto themselves. A game on the pattern maps
// onto another game on it, so positions that map onto each other need searching once.
using CellMap = std::array<int, CELL_COUNT>;

// The pattern's symmetries other than the identity.
std::vector<CellMap> SymmetriesOf(Cells holes);

// A picture of a set of cells as the patterns are drawn: 'X' in the set, 'o' a hole
// outside it, '.' no hole; rows joined by '/'.
std::string Marks(const PatternBoard& board, Cells marbles);

}  // namespace search
