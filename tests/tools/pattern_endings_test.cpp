// The endings the game's tests play (tests/data), checked against the solver: they still
// replay and end, the wins with one marble, the losses with the fewest the solver finds and
// in the start's position class; and the solver still finds a win where there is one.
#include "tests/pattern_endings.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/patterns.h"
#include "core/search/position_classes.h"
#include "tools/solver/known_endings.h"
#include "tools/solver/pattern_solver.h"

namespace {

constexpr int LAST_WINNABLE = 12;

class PatternEndingsTest : public ::testing::Test {
protected:
    PatternEndingsTest() { InitPatternTable(); }
};

TEST_F(PatternEndingsTest, TheGameTestsEndingsStillEndWhereTheSolverSays) {
    for (int number = 1; number <= PATTERN_COUNT; ++number) {
        SCOPED_TRACE(PatternChoiceTable[number - 1].name);
        const CellGrid& grid = PatternTable[number];
        const std::vector<Jump> jumps = test_data::PatternEnding(number);
        ASSERT_FALSE(jumps.empty()) << test_data::PatternEndingsPath();
        const auto left = solver::Replay(grid, jumps);
        ASSERT_TRUE(left.has_value()) << "the jumps do not replay";

        const solver::PatternBoard board(grid);
        for (int d = 0; d < solver::DIRECTION_COUNT; ++d) {
            EXPECT_EQ(board.Jumpers(d, *left), solver::Cells{0}) << "a jump is left";
        }
        const solver::PositionClasses classes(board);
        EXPECT_EQ(classes.ClassOf(*left), classes.ClassOf(board.start));
        if (number <= LAST_WINNABLE) {
            EXPECT_EQ(solver::CountCells(*left), 1);
        } else {
            const solver::Verdict verdict =
                solver::Decide(grid, {.proof = false, .knownEnding = solver::KnownEnding(number)});
            EXPECT_GT(verdict.fewestLeft, 1);
            EXPECT_EQ(solver::CountCells(*left), verdict.fewestLeft);
        }
        // The game's pattern table states the same fewest, which Hint answers at the start.
        EXPECT_EQ(solver::CountCells(*left), PATTERN_START_FEWEST[number]);
    }
}

TEST_F(PatternEndingsTest, TheSolverStillFindsAWinOnEveryPatternThatHasOne) {
    for (int number = 1; number <= LAST_WINNABLE; ++number) {
        SCOPED_TRACE(PatternChoiceTable[number - 1].name);
        const solver::Verdict verdict = solver::Decide(PatternTable[number]);
        ASSERT_TRUE(verdict.Winnable());
        const auto left = solver::Replay(PatternTable[number], verdict.jumps);
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(solver::CountCells(*left), 1);
    }
}

}  // namespace
