// The rules alone, on grids made here, with no program running: legal jumps, making one,
// whether one is left, the outcome.
#include "core/rules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "core/patterns.h"

namespace {

// Rows 1 to 10, one character a cell, cells one space apart: '.' no hole, 'o' empty hole,
// 'X' marble, 'S' the selected marble.
using Rows = std::array<std::string_view, BOARD_SIZE>;

// Turns a drawn board into the framed grid the rules work on, so that a test can show its position
// instead of listing cells.
CellGrid GridOf(const Rows& rows) {
    // All cells start as 0, which is CELL_NONE. The frame and the '.' cells therefore need no case
    // in the switch.
    CellGrid grid{};
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            // The drawing counts from 0 and has a space after each cell, so column 4 is character
            // 6 of its row.
            switch (rows[row - 1][2 * (column - 1)]) {
                case 'o':
                    grid[row][column] = CELL_EMPTY;
                    break;
                case 'X':
                    grid[row][column] = CELL_MARBLE;
                    break;
                case 'S':
                    grid[row][column] = CELL_SELECTED;
                    break;
            }
        }
    }
    return grid;
}

// Writes the cells inside the frame as text, so that a failed comparison prints two readable
// boards. The frame is left out and needs a check of its own.
std::string Marks(const CellGrid& grid) {
    // Indexed by the cell code, so the order must stay that of the codes: no hole, empty, marble,
    // selected.
    static constexpr char MARK[] = {'.', 'o', 'X', 'S'};
    std::string marks;
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) marks += MARK[grid[row][column]];
        marks += '/';
    }
    return marks;
}

// Marbles for each of the eight jumps from (5, 5), every landing hole empty; (1, 1) to
// (1, 3) crosses no hole; on row 10 a pair beside an empty hole.
const Rows STAR = {
    "X . o . . . . . . o",  //
    ". . . . . . . . . .",  //
    ". . o . o . o . . .",  //
    ". . . X X X . . . .",  //
    ". . o X S X o . . .",  //
    ". . . X X X . . . .",  //
    ". . o . o . o . . .",  //
    ". . . . . . . . . .",  //
    ". . . . . . . . . .",  //
    "o X X . . . . . . .",  //
};

TEST(RulesTest, JumpsTheRulesAllowAndRefuse) {
    const CellGrid star = GridOf(STAR);
    struct Case {
        const char* what;
        Jump jump;
        bool legal;
    };
    // The refusals mostly break one rule at a time: (4, 4) to (4, 6) has a marble to jump over,
    // but lands on another. Two of them aim outside the board: column 0 is in the frame, while row
    // 12 lies beyond the grid and has to be refused without reading it.
    const Case cases[] = {
        {"up", {5, 5, 3, 5}, true},
        {"down", {5, 5, 7, 5}, true},
        {"left", {5, 5, 5, 3}, true},
        {"right", {5, 5, 5, 7}, true},
        {"up-left", {5, 5, 3, 3}, true},
        {"up-right", {5, 5, 3, 7}, true},
        {"down-left", {5, 5, 7, 3}, true},
        {"down-right", {5, 5, 7, 7}, true},
        {"an unpicked marble jumps too", {10, 3, 10, 1}, true},
        {"over a cell with no hole", {1, 1, 1, 3}, false},
        {"onto a marble", {4, 4, 4, 6}, false},
        {"from an empty hole", {3, 5, 5, 5}, false},
        {"from no hole", {2, 2, 4, 4}, false},
        {"a knight's move", {5, 5, 3, 6}, false},
        {"three cells away", {10, 3, 10, 0}, false},
        {"one cell away", {5, 5, 5, 6}, false},
        {"into no hole", {10, 2, 10, 4}, false},
        {"over the bottom edge", {10, 3, 12, 3}, false},
        {"in place", {5, 5, 5, 5}, false},
    };
    for (const Case& c : cases) {
        // Goes on after a failure, so that one run lists every jump that is judged wrongly.
        EXPECT_EQ(JumpIsLegal(star, c.jump), c.legal) << c.what;
    }
}

TEST(RulesTest, AJumpLandsAPlainMarbleAndEmptiesItsStartAndTheJumpedCell) {
    struct Case {
        Jump jump;
        CellPosition jumped;
        Rows after;
    };
    // In the first case the selected marble jumps and lands as a plain one, 'X' and not 'S'. In
    // the second an unselected marble jumps, and the selected one at (5, 5) must stay selected.
    const Case cases[] = {
        {{5, 5, 3, 7},
         {4, 6},
         {
             "X . o . . . . . . o",
             ". . . . . . . . . .",
             ". . o . o . X . . .",
             ". . . X X o . . . .",
             ". . o X o X o . . .",
             ". . . X X X . . . .",
             ". . o . o . o . . .",
             ". . . . . . . . . .",
             ". . . . . . . . . .",
             "o X X . . . . . . .",
         }},
        {{10, 3, 10, 1},
         {10, 2},
         {
             "X . o . . . . . . o",
             ". . . . . . . . . .",
             ". . o . o . o . . .",
             ". . . X X X . . . .",
             ". . o X S X o . . .",
             ". . . X X X . . . .",
             ". . o . o . o . . .",
             ". . . . . . . . . .",
             ". . . . . . . . . .",
             "X o o . . . . . . .",
         }},
    };
    for (const Case& c : cases) {
        // A new grid for each case, since MakeJump changes the one it is given.
        CellGrid grid = GridOf(STAR);
        const int before = CountMarbles(grid);
        // The jumped cell is halfway between start and landing: for (5, 5) to (3, 7) that is (8 /
        // 2, 12 / 2) = (4, 6).
        const CellPosition jumped = JumpedCell(c.jump);
        EXPECT_EQ(jumped.row, c.jumped.row);
        EXPECT_EQ(jumped.column, c.jumped.column);
        // Checked before the jump is made, so that MakeJump is only tried on a jump the rules
        // allow.
        ASSERT_TRUE(JumpIsLegal(grid, c.jump));
        MakeJump(grid, c.jump);
        EXPECT_EQ(Marks(grid), Marks(GridOf(c.after)));
        // The selected marble has to count as a marble too. Otherwise the first case, where it
        // turns into a plain one as another is removed, would leave the count unchanged.
        EXPECT_EQ(CountMarbles(grid), before - 1);
        // One index walks all four sides of the frame at once, top, bottom, left and right; the
        // corners are simply visited twice.
        for (int i = 0; i < FRAMED_SIZE; ++i) {
            for (const auto& [row, column] :
                 {std::pair{0, i}, {FRAMED_SIZE - 1, i}, {i, 0}, {i, FRAMED_SIZE - 1}}) {
                ASSERT_EQ(grid[row][column], CELL_NONE) << "the frame is never written";
            }
        }
    }
}

TEST(RulesTest, AJumpIsLeftWhileAMarbleHasANeighbourAndAHoleBeyond) {
    struct Case {
        const char* what;
        Rows rows;
        bool jumpLeft;
    };
    // In the first case (1, 1) jumps over (1, 2) into (1, 3). The last two differ in a single
    // cell: with a hole at (3, 10) the marble at (1, 10) can jump down, without it neither marble
    // can move, as the way up leads off the board.
    const Case cases[] = {
        {"one marble",
         {"X X o . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
          ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
          ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
          ". . . . . . . . . ."},
         true},
        {"two apart with empty holes between",
         {". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
          ". . . . . . . . . .", ". . . . . . . . . .", ". . o X o o o X . .",
          ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
          ". . . . . . . . . ."},
         false},
        {"a pair on a diagonal with a hole beyond",
         {". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
          ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
          ". . . . . . . . . .", ". . . . . X . . . .", ". . . . . . X . . .",
          ". . . . . . . o . ."},
         true},
        {"a pair with no hole beyond either end",
         {". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
          ". . . . . . . . . .", ". . . . X X . . . .", ". . . . . . . . . .",
          ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
          ". . . . . . . . . ."},
         false},
        {"a pair against the top-right corner, the hole off the board",
         {". . . . . . . . . X", ". . . . . . . . . X", ". . . . . . . . . .",
          ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
          ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
          ". . . . . . . . . ."},
         false},
        {"the same pair with a hole below it",
         {". . . . . . . . . X", ". . . . . . . . . X", ". . . . . . . . . o",
          ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
          ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
          ". . . . . . . . . ."},
         true},
    };
    for (const Case& c : cases) {
        // No cell is selected in any of these grids: whether a jump is left is asked of the whole
        // board, not of one picked marble.
        EXPECT_EQ(JumpLeft(GridOf(c.rows)), c.jumpLeft) << c.what;
    }
}

TEST(RulesTest, EveryPatternOffersAJumpAtTheStart) {
    // These tests have no fixture, so each one that reads the patterns has to fill the table
    // itself.
    InitPatternTable();
    for (int number = 1; number <= PATTERN_COUNT; ++number) {
        EXPECT_TRUE(JumpLeft(PatternTable[number])) << number;
    }
}

TEST(RulesTest, MarksWriteEveryPatternBackAndRefuseWhatIsNoBoard) {
    InitPatternTable();
    for (int pattern = 1; pattern <= PATTERN_COUNT; ++pattern) {
        SCOPED_TRACE(pattern);
        CellGrid grid = PatternTable[pattern];
        // Patterns hold no selected marble, so a marble at (5, 5) is turned into one; that way the
        // fourth mark is written and read back as well. Patterns without a marble there are left
        // as they are.
        grid[5][5] = grid[5][5] == CELL_MARBLE ? CELL_SELECTED : grid[5][5];
        // GridFromMarks gives an optional, so a refusal compares unequal to the grid and fails
        // here too.
        EXPECT_EQ(GridFromMarks(GridMarks(grid)), grid);
    }
    const std::string row = "XXXXXXXXXX";
    std::string board = row;
    for (int i = 1; i < BOARD_SIZE; ++i) board += "/" + row;
    // Proves the plain board is accepted, so each string below is refused for its one change and
    // not for a mistake they all share.
    ASSERT_TRUE(GridFromMarks(board));
    // In order: nothing at all, one mark short, one mark too many at the end, a slash after the
    // last row, an unknown letter, and a first row of eleven marbles.
    for (const std::string& bad :
         {std::string(), board.substr(1), board + "X", board + "/", "Y" + board.substr(1),
          board.substr(0, 10) + "X" + board.substr(10)}) {
        EXPECT_FALSE(GridFromMarks(bad)) << bad;
    }
}

TEST(OutcomeTest, GeneratorValuesToOutcomes) {
    struct Case {
        int n, outcome;
    };
    // The values lie on both sides of the borders between outcomes. They agree with n * 10 / 32768
    // + 1 in whole numbers: 3276 gives 32760 / 32768 + 1 = 1, and 3277 gives 32770 / 32768 + 1 =
    // 2.
    for (const Case c : {Case{0, 1}, Case{3276, 1}, Case{3277, 2}, Case{6553, 2}, Case{6554, 3},
                         Case{29491, 9}, Case{29492, 10}, Case{32767, 10}}) {
        EXPECT_EQ(OutcomeFromRandom(c.n), c.outcome) << c.n;
    }
    // Over the whole range of the generator: outcomes 5 and 10 from 3276 values, the
    // others from 3277.
    int counts[11] = {};
    // 32768 values do not divide evenly by ten: eight outcomes take 3277 each and two take 3276,
    // which is 26216 + 6552 = 32768.
    for (int n = 0; n <= 32767; ++n) {
        const int outcome = OutcomeFromRandom(n);
        // The bounds are asserted first because the outcome is used as an index right after.
        // `counts` has eleven places so that outcome 10 fits without shifting; place 0 stays
        // unused.
        ASSERT_GE(outcome, 1);
        ASSERT_LE(outcome, 10);
        ++counts[outcome];
    }
    for (int outcome = 1; outcome <= 10; ++outcome) {
        EXPECT_EQ(counts[outcome], outcome == 5 || outcome == 10 ? 3276 : 3277) << outcome;
    }
    EXPECT_TRUE(GameWon(1));
    EXPECT_FALSE(GameWon(2));
}

}  // namespace
