// A small search that finds the jumps winning a pattern, for tests that play whole games.
#pragma once

#include <bitset>
#include <unordered_set>
#include <vector>

#include "core/game_records.h"
#include "core/patterns.h"

namespace game_test {

// A position as a set of marbles on the 100 cells; the holes stay where the pattern has them.
using Marbles = std::bitset<BOARD_SIZE * BOARD_SIZE>;

struct Move {
    int fromRow, fromColumn, toRow, toColumn;
};

class Solver {
public:
    explicit Solver(int pattern) {
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                const std::int32_t code = PatternTable[pattern][row][column];
                holes_[Index(row, column)] = code != CELL_NONE;
                start_[Index(row, column)] = code == CELL_MARBLE;
            }
        }
    }
    // The jumps that leave one marble, in order; empty when there are none.
    std::vector<Move> Solve() {
        std::vector<Move> moves;
        if (!Search(start_, moves)) moves.clear();
        return moves;
    }

private:
    static int Index(int row, int column) { return (row - 1) * BOARD_SIZE + column - 1; }
    bool Hole(int row, int column) const {
        return row >= 1 && row <= BOARD_SIZE && column >= 1 && column <= BOARD_SIZE &&
               holes_[Index(row, column)];
    }
    bool Search(const Marbles& marbles, std::vector<Move>& moves) {
        if (marbles.count() == 1) return true;
        if (!dead_.insert(marbles).second) return false;
        static constexpr int DIRECTIONS[8][2] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                                 {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                if (!marbles[Index(row, column)]) continue;
                for (const auto& d : DIRECTIONS) {
                    const int midRow = row + d[0], midColumn = column + d[1];
                    const int toRow = row + 2 * d[0], toColumn = column + 2 * d[1];
                    if (!Hole(toRow, toColumn) || marbles[Index(toRow, toColumn)]) continue;
                    if (!marbles[Index(midRow, midColumn)]) continue;
                    Marbles next = marbles;
                    next.reset(Index(row, column));
                    next.reset(Index(midRow, midColumn));
                    next.set(Index(toRow, toColumn));
                    moves.push_back({row, column, toRow, toColumn});
                    if (Search(next, moves)) return true;
                    moves.pop_back();
                }
            }
        }
        return false;
    }

    Marbles holes_;
    Marbles start_;
    std::unordered_set<Marbles> dead_;  // positions from which one marble cannot be reached
};

}  // namespace game_test
