// Position classes: kept by every jump on every pattern, and enough alone to show that
// Entropy and Asymmetry cannot be won.
#include "core/search/position_classes.h"

#include <gtest/gtest.h>

#include "core/patterns.h"
#include "core/rules.h"
#include "tests/pattern_numbers.h"

namespace {

using namespace test_data;  // the patterns by name

TEST(PositionClassesTest, EveryClassAddsUpToZeroOnEveryLineOfThreeHoles) {
    InitPatternTable();
    struct Case {
        int pattern;
        int dimension;
    };
    // Only the three patterns with many lines missing keep anything.
    for (const Case c : {Case{1, 0}, Case{3, 0}, Case{7, 0}, Case{10, 0}, Case{12, 0},
                         Case{ASYMMETRY, 4}, Case{STRANGE_INVADERS, 1}, Case{ENTROPY, 2}}) {
        SCOPED_TRACE(c.pattern);
        const search::PatternBoard board(PatternTable[c.pattern]);
        const search::PositionClasses classes(board);
        EXPECT_EQ(classes.Dimension(), c.dimension);
        int lines = 0;
        for (int d = 0; d < search::DIRECTION_COUNT; ++d) {
            const int step = search::MIDDLE_STEP[d];
            for (search::Cells from = board.sources[d]; from; from &= from - 1) {
                const int a = search::LowestCell(from);
                ++lines;
                EXPECT_EQ(classes.ClassOfCell(a) ^ classes.ClassOfCell(a + step) ^
                              classes.ClassOfCell(a + 2 * step),
                          search::Cells{0})
                    << "line from cell " << a << ", direction " << d;
            }
        }
        EXPECT_GT(lines, 0);
        // Cells off the board's holes never count.
        for (int cell = 0; cell < search::CELL_COUNT; ++cell) {
            if (!(board.holes & search::Bit(cell))) {
                EXPECT_EQ(classes.ClassOfCell(cell), search::Cells{0});
            }
        }
    }
}

TEST(PositionClassesTest, EntropyAndAsymmetryCannotBeWonByTheirClassesAlone) {
    InitPatternTable();
    for (const int pattern : {ASYMMETRY, ENTROPY}) {
        SCOPED_TRACE(pattern);
        const search::PatternBoard board(PatternTable[pattern]);
        const search::PositionClasses classes(board);
        EXPECT_EQ(classes.LastMarbleCells(board.start), search::Cells{0});
        EXPECT_EQ(classes.FewestMarblesOfClass(board.start), 2);
    }
    // Entropy's marble at row 9, column 1 lies on no line: a class of its own, so it
    // stays in every position's class.
    const search::PatternBoard entropy(PatternTable[ENTROPY]);
    const search::PositionClasses classes(entropy);
    const search::Cells own = classes.ClassOfCell(search::CellIndex(9, 1));
    ASSERT_NE(own, search::Cells{0});
    for (int cell = 0; cell < search::CELL_COUNT; ++cell) {
        if (cell != search::CellIndex(9, 1)) {
            EXPECT_EQ(classes.ClassOfCell(cell) & own, search::Cells{0});
        }
    }
}

}  // namespace
