// The solver's parts: position classes kept by every jump, its proofs for Asymmetry with
// each cut on and off, Entropy lost by its classes alone, and the replay of jumps.
#include <gtest/gtest.h>

#include "core/patterns.h"
#include "tools/solver/pattern_solver.h"
#include "tools/solver/position_classes.h"

namespace {

using solver::Bit;
using solver::CellIndex;
using solver::Cells;

constexpr int ASYMMETRY = 13;
constexpr int STRANGE_INVADERS = 14;
constexpr int ENTROPY = 15;

class SolverTest : public ::testing::Test {
protected:
    SolverTest() { InitPatternTable(); }
};

TEST_F(SolverTest, EveryPositionClassAddsUpToZeroOnEveryLineOfThreeHoles) {
    struct Case {
        int pattern;
        int dimension;
    };
    // Only the three patterns with many lines missing keep anything.
    for (const Case c : {Case{1, 0}, Case{3, 0}, Case{7, 0}, Case{10, 0}, Case{12, 0},
                         Case{ASYMMETRY, 4}, Case{STRANGE_INVADERS, 1}, Case{ENTROPY, 2}}) {
        SCOPED_TRACE(c.pattern);
        const solver::PatternBoard board(PatternTable[c.pattern]);
        const solver::PositionClasses classes(board);
        EXPECT_EQ(classes.Dimension(), c.dimension);
        int lines = 0;
        for (int d = 0; d < solver::DIRECTION_COUNT; ++d) {
            const int step = solver::MIDDLE_STEP[d];
            for (Cells from = board.sources[d]; from; from &= from - 1) {
                const int a = solver::LowestCell(from);
                ++lines;
                EXPECT_EQ(classes.ClassOfCell(a) ^ classes.ClassOfCell(a + step) ^
                              classes.ClassOfCell(a + 2 * step),
                          Cells{0})
                    << "line from cell " << a << ", direction " << d;
            }
        }
        EXPECT_GT(lines, 0);
        // Cells off the board's holes never count.
        for (int cell = 0; cell < solver::CELL_COUNT; ++cell) {
            if (!(board.holes & Bit(cell))) {
                EXPECT_EQ(classes.ClassOfCell(cell), Cells{0});
            }
        }
    }
}

TEST_F(SolverTest, EntropyAndAsymmetryCannotBeWonByTheirClassesAlone) {
    for (const int pattern : {ASYMMETRY, ENTROPY}) {
        SCOPED_TRACE(pattern);
        const solver::PatternBoard board(PatternTable[pattern]);
        const solver::PositionClasses classes(board);
        EXPECT_EQ(classes.LastMarbleCells(board.start), Cells{0});
        EXPECT_EQ(classes.FewestMarblesOfClass(board.start), 2);
    }
    // Entropy's marble at row 9, column 1 lies on no line: a class of its own, so it
    // stays in every position's class.
    const solver::PatternBoard entropy(PatternTable[ENTROPY]);
    const solver::PositionClasses classes(entropy);
    const Cells own = classes.ClassOfCell(CellIndex(9, 1));
    ASSERT_NE(own, Cells{0});
    for (int cell = 0; cell < solver::CELL_COUNT; ++cell) {
        if (cell != CellIndex(9, 1)) {
            EXPECT_EQ(classes.ClassOfCell(cell) & own, Cells{0});
        }
    }
}

TEST_F(SolverTest, AsymmetryEndsWithFourAtFewestWithEachCutOnOrOff) {
    struct Case {
        const char* what;
        solver::SearchOptions options;
    };
    const Case cases[] = {
        {"as by default", {}},
        {"no symmetries", {.symmetries = false}},
        {"frozen marbles, islands, classes", {.frozenMarbles = true}},
        {"frozen marbles, no islands", {.frozenMarbles = true, .islands = false}},
        {"frozen marbles, no classes", {.frozenMarbles = true, .positionClasses = false}},
        {"a table that must forget", {.tableLog2Limit = 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const solver::Verdict verdict = solver::Decide(PatternTable[ASYMMETRY], c.options);
        EXPECT_EQ(verdict.marbles, 23);
        EXPECT_EQ(verdict.fewestLeft, 4);
        EXPECT_EQ(verdict.provedAtLeast, 4);
        EXPECT_EQ(verdict.searchedGoal, 3);
        const auto left = solver::Replay(PatternTable[ASYMMETRY], verdict.jumps);
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(solver::CountCells(*left), 4);
    }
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(solver::Replay(diamond, c.jumps).has_value());
    }
}

}  // namespace
