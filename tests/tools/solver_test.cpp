// The solver's parts: its proof for Asymmetry with each part on and off, symmetries, the
// proof's positions on a board of 100 holes against a search on the grid, the proof's
// memory limit, and the replay of jumps. The proofs by jump counts are in
// jump_counts_test.cpp; the position classes it starts from are tested with the search
// (tests/core/search/).
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/patterns.h"
#include "core/rules.h"
#include "tests/pattern_numbers.h"
#include "tools/solver/known_endings.h"
#include "tools/solver/pattern_solver.h"

namespace {

using solver::Bit;
using solver::CellIndex;
using solver::Cells;

using namespace test_data;  // the patterns by name

class SolverTest : public ::testing::Test {
protected:
    SolverTest() { InitPatternTable(); }
};

TEST_F(SolverTest, AsymmetryEndsWithFourAtFewestWhateverTheSearchMayUse) {
    struct Case {
        const char* what;
        solver::SearchOptions options;
    };
    // Without jump counts, which prove it sooner (below).
    const Case cases[] = {
        {"as by default", {.jumpCounts = false}},
        {"no symmetries", {.symmetries = false, .jumpCounts = false}},
        {"no classes: down to the last position", {.positionClasses = false}},
        // The beam stops short of four, so the proof finds the ending and its jumps.
        {"a beam of one position", {.jumpCounts = false, .beamWidth = 1, .beamWidthLimit = 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const solver::Verdict verdict = solver::Decide(PatternTable[ASYMMETRY], c.options);
        EXPECT_EQ(verdict.marbles, 23);
        EXPECT_EQ(verdict.fewestLeft, 4);
        EXPECT_EQ(verdict.provedAtLeast, 4);
        EXPECT_TRUE(verdict.searchedAll);
        // As many as a plain search without symmetries counts (Asymmetry has none).
        EXPECT_EQ(verdict.positions, 111'101u);
        const auto left = solver::Replay(PatternTable[ASYMMETRY], verdict.jumps);
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(solver::CountCells(*left), 4);
    }
    const solver::Verdict narrow = solver::Decide(
        PatternTable[ASYMMETRY], {.proof = false, .beamWidth = 1, .beamWidthLimit = 1});
    EXPECT_GT(narrow.fewestLeft, 4) << "the beam of one should leave the proof something to find";
}

// A square of holes in the board's corner, full but for one, has one symmetry: the
// reflection in its diagonal. Each pair of mirrored positions is searched once, with the
// same answer, and the jumps are found from the start itself even where a layer keeps
// the start's mirror image. The beam of one position leaves the proof the ending to find.
TEST_F(SolverTest, SymmetriesSearchMirroredPositionsOnceWithTheSameAnswer) {
    struct Case {
        int size;
        int emptyRow, emptyColumn;
        int fewest;
    };
    for (const Case c : {Case{3, 1, 1, 3}, Case{4, 1, 2, 1}}) {
        SCOPED_TRACE(c.size);
        CellGrid square{};
        for (int row = 1; row <= c.size; ++row) {
            for (int column = 1; column <= c.size; ++column) square[row][column] = CELL_MARBLE;
        }
        square[c.emptyRow][c.emptyColumn] = CELL_EMPTY;
        const solver::SearchOptions narrowBeam{.beamWidth = 1, .beamWidthLimit = 1};
        solver::SearchOptions noSymmetries = narrowBeam;
        noSymmetries.symmetries = false;
        const solver::Verdict with = solver::Decide(square, narrowBeam);
        const solver::Verdict without = solver::Decide(square, noSymmetries);
        EXPECT_EQ(with.symmetries, 2);
        EXPECT_EQ(without.symmetries, 1);
        for (const solver::Verdict* verdict : {&with, &without}) {
            EXPECT_EQ(verdict->fewestLeft, c.fewest);
            EXPECT_TRUE(verdict->FewestProved());
            EXPECT_TRUE(verdict->searchedAll);
            const auto left = solver::Replay(square, verdict->jumps);
            ASSERT_TRUE(left.has_value());
            EXPECT_EQ(solver::CountCells(*left), c.fewest);
        }
        EXPECT_LT(with.positions, without.positions);
        EXPECT_GT(2 * with.positions, without.positions);
    }
}

// Of two jumps on cells apart the proof follows one order only. It must still reach every
// position, layer by layer: with symmetries or without, where the labels of a position's
// images must agree.
TEST_F(SolverTest, JumpsApartFollowedInOneOrderReachTheSamePositions) {
    struct Case {
        const char* what;
        CellGrid grid;
        int symmetries;  // the identity counted
        int fewest;
    };
    // The symmetries are those of the holes. A square of 16 marbles at the board's centre
    // with two empty holes beyond each side has all eight of the board's; a square in a
    // corner only the reflection in its diagonal, though the start, emptied off the
    // diagonal, is not symmetric.
    CellGrid centre{};
    for (int row = 4; row <= 7; ++row) {
        for (int column = 4; column <= 7; ++column) centre[row][column] = CELL_MARBLE;
    }
    for (const int along : {5, 6}) {
        for (const int beyond : {3, 8}) {
            centre[along][beyond] = CELL_EMPTY;
            centre[beyond][along] = CELL_EMPTY;
        }
    }
    CellGrid square{};
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column) square[row][column] = CELL_MARBLE;
    }
    square[1][2] = CELL_EMPTY;
    const Case cases[] = {
        {"Asymmetry, no symmetries", PatternTable[ASYMMETRY], 1, 4},
        {"a square at the centre, eight symmetries", centre, 8, 1},
        {"a square in a corner, one symmetry", square, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A beam of one position leaves the proof to go down to the last layer.
        const solver::SearchOptions one{.beamWidth = 1, .beamWidthLimit = 1};
        solver::SearchOptions every = one;
        every.oneOrder = false;
        const solver::Verdict inOneOrder = solver::Decide(c.grid, one);
        const solver::Verdict inEvery = solver::Decide(c.grid, every);
        EXPECT_EQ(inOneOrder.symmetries, c.symmetries);
        EXPECT_EQ(inEvery.symmetries, c.symmetries);
        for (const solver::Verdict* verdict : {&inOneOrder, &inEvery}) {
            EXPECT_TRUE(verdict->searchedAll);
            EXPECT_EQ(verdict->fewestLeft, c.fewest);
            const auto left = solver::Replay(c.grid, verdict->jumps);
            ASSERT_TRUE(left.has_value());
            EXPECT_EQ(solver::CountCells(*left), c.fewest);
        }
        EXPECT_EQ(inOneOrder.positions, inEvery.positions);
        EXPECT_LT(inOneOrder.jumpsMade, inEvery.jumpsMade);
    }
}

// Every position a game can reach from `start`, counted by playing each jump on the grid
// itself, a cell at a time: to check the search's bit tricks against.
std::size_t PositionsReached(const CellGrid& start) {
    auto keyOf = [](const CellGrid& grid) {
        Cells key = 0;
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                if (grid[row][column] == CELL_MARBLE) key |= Bit(CellIndex(row, column));
            }
        }
        return key;
    };
    std::set<Cells> seen{keyOf(start)};
    std::vector<CellGrid> next{start};
    while (!next.empty()) {
        const CellGrid grid = next.back();
        next.pop_back();
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                for (const JumpDirection& d : JUMP_DIRECTIONS) {
                    const int toRow = row + d.dr;
                    const int toColumn = column + d.dc;
                    if (toRow < 1 || toRow > BOARD_SIZE || toColumn < 1 || toColumn > BOARD_SIZE)
                        continue;
                    const int overRow = row + d.dr / 2;
                    const int overColumn = column + d.dc / 2;
                    if (grid[row][column] != CELL_MARBLE ||
                        grid[overRow][overColumn] != CELL_MARBLE ||
                        grid[toRow][toColumn] != CELL_EMPTY)
                        continue;
                    CellGrid after = grid;
                    after[row][column] = CELL_EMPTY;
                    after[overRow][overColumn] = CELL_EMPTY;
                    after[toRow][toColumn] = CELL_MARBLE;
                    if (seen.insert(keyOf(after)).second) next.push_back(after);
                }
            }
        }
    }
    return seen.size();
}

// Patterns of more than 64 holes take keys of 128 bits, and more than 32 lines of three
// going one way take more than one word of jump bits: a board of holes everywhere has
// 100 holes and 80 lines each way across. Nine marbles in a block astride its 64th cell,
// and one alone in a corner, which keeps the beam above one marble, so that the proof
// goes through every position. With the board's eight symmetries or without it finds the
// same fewest; without them it goes through each position a game on the grid reaches.
TEST_F(SolverTest, KeysOfOver64HolesAndManyLinesFindTheSamePositionsAsTheGrid) {
    CellGrid grid{};
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) grid[row][column] = CELL_EMPTY;
    }
    for (int row = 6; row <= 8; ++row) {
        for (int column = 5; column <= 7; ++column) grid[row][column] = CELL_MARBLE;
    }
    grid[1][1] = CELL_MARBLE;
    solver::SearchOptions options{.positionClasses = false, .beamWidth = 1, .beamWidthLimit = 1};
    options.symmetries = false;
    const solver::Verdict plain = solver::Decide(grid, options);
    options.symmetries = true;
    const solver::Verdict mirrored = solver::Decide(grid, options);
    ASSERT_TRUE(plain.searchedAll);
    EXPECT_EQ(plain.positions, PositionsReached(grid));
    EXPECT_TRUE(mirrored.searchedAll);
    EXPECT_EQ(mirrored.symmetries, 8);
    EXPECT_LT(mirrored.positions, plain.positions);
    EXPECT_EQ(mirrored.fewestLeft, plain.fewestLeft);
    const auto left = solver::Replay(grid, plain.jumps);
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(solver::CountCells(*left), plain.fewestLeft);
}

TEST_F(SolverTest, TheProofGivesUpWhenALayerOutgrowsItsMemory) {
    const solver::Verdict verdict =
        solver::Decide(PatternTable[STRANGE_INVADERS], {.layerBytesLimit = 1 << 20});
    EXPECT_FALSE(verdict.searchedAll);
    EXPECT_FALSE(verdict.Decided());
    EXPECT_EQ(verdict.provedAtLeast, 1);
    EXPECT_GT(verdict.positions, 0u);
    const auto left = solver::Replay(PatternTable[STRANGE_INVADERS], verdict.jumps);
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(solver::CountCells(*left), verdict.fewestLeft);
}

// Entropy's known ending leaves 4, one fewer than the beam finds; it is taken only when it
// replays and is better.
TEST_F(SolverTest, AKnownEndingIsTakenOnlyWhenItReplaysAndLeavesFewer) {
    const std::vector<solver::Jump>& known = solver::KnownEnding(ENTROPY);
    ASSERT_FALSE(known.empty());
    std::vector<solver::Jump> broken = known;
    broken[1] = broken[0];  // from the hole the first jump left empty
    const std::vector<solver::Jump> shorter(known.begin(), known.begin() + 10);
    struct Case {
        const char* what;
        std::vector<solver::Jump> jumps;
        int fewest;
        bool taken;
    };
    const Case cases[] = {
        {"the known ending", known, 4, true},
        {"none", {}, 5, false},
        {"a jump the rules do not allow", broken, 5, false},
        {"more marbles left than the beam's", shorter, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const solver::Verdict verdict =
            solver::Decide(PatternTable[ENTROPY], {.proof = false, .knownEnding = c.jumps});
        EXPECT_EQ(verdict.fewestLeft, c.fewest);
        EXPECT_EQ(verdict.knownEnding, c.taken);
        const auto left = solver::Replay(PatternTable[ENTROPY], verdict.jumps);
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(solver::CountCells(*left), c.fewest);
    }
    EXPECT_FALSE(solver::Replay(PatternTable[ENTROPY], broken).has_value());
    EXPECT_TRUE(solver::KnownEnding(ASYMMETRY).empty());
}

TEST_F(SolverTest, ReplayTakesOnlyTheJumpsTheRulesAllow) {
    const CellGrid& diamond = PatternTable[3];  // its empty hole at row 5, column 6
    const solver::PatternBoard board(diamond);
    const auto after = solver::Replay(diamond, {{5, 4, 5, 6}});
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(*after,
              board.start ^ Bit(CellIndex(5, 4)) ^ Bit(CellIndex(5, 5)) ^ Bit(CellIndex(5, 6)));
    // Each bad jump after the jumps before it, which are good.
    struct Case {
        const char* what;
        std::vector<solver::Jump> jumps;
    };
    const Case cases[] = {
        {"into a marble", {{5, 3, 5, 5}}},
        {"over an empty hole", {{5, 4, 5, 6}, {5, 3, 5, 5}}},
        {"from an empty hole", {{5, 4, 5, 6}, {5, 4, 5, 6}}},
        {"a knight's move", {{3, 5, 5, 6}}},
        {"three cells", {{5, 3, 5, 6}}},
        {"into no hole", {{3, 4, 1, 4}}},
        {"from off the board", {{0, 5, 2, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(solver::Replay(diamond, c.jumps).has_value());
    }
}

}  // namespace
