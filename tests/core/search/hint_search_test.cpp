// The hint's search: its three answers on a table of positions, wins followed to the end,
// and the position limit.
#include "core/search/hint_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/hint.h"
#include "core/patterns.h"
#include "core/rules.h"
#include "tests/pattern_endings.h"
#include "tests/pattern_numbers.h"

namespace {

using search::HintKind;
using search::HintSearch;

using namespace test_data;  // the patterns by name

// As many positions as the game lets a hint search.
constexpr std::uint64_t GAME_LIMIT = HINT_POSITION_LIMIT;

class HintSearchTest : public ::testing::Test {
protected:
    HintSearchTest() { InitPatternTable(); }

    // Pattern `number` after the first `count` jumps of its best known ending.
    static CellGrid AfterEnding(int number, std::size_t count) {
        CellGrid grid = PatternTable[number];
        const std::vector<Jump> jumps = test_data::PatternEnding(number);
        EXPECT_GE(jumps.size(), count);
        for (std::size_t i = 0; i < count && i < jumps.size(); ++i) {
            EXPECT_TRUE(JumpIsLegal(grid, jumps[i]));
            MakeJump(grid, jumps[i]);
        }
        return grid;
    }

    static search::HintAnswer Ask(const CellGrid& grid, std::uint64_t limit = GAME_LIMIT,
                                  int knownFewest = 0) {
        HintSearch search(grid, limit, knownFewest);
        while (!search.Continue(10'000)) {
        }
        return search.Answer();
    }
};

TEST_F(HintSearchTest, AnswersOnATableOfPositions) {
    // Two marbles far apart on the full board, nothing else: no jump, no win, 2 at best.
    CellGrid twoApart = PatternTable[1];
    for (int row = 1; row <= BOARD_SIZE; ++row)
        for (int column = 1; column <= BOARD_SIZE; ++column)
            if (twoApart[row][column] != CELL_NONE) twoApart[row][column] = CELL_EMPTY;
    twoApart[1][1] = CELL_MARBLE;
    twoApart[9][9] = CELL_MARBLE;
    // Three in a row with the middle one picked: one jump leaves two, apart.
    CellGrid threeInARow = twoApart;
    threeInARow[9][9] = CELL_EMPTY;
    threeInARow[1][2] = CELL_SELECTED;
    threeInARow[1][3] = CELL_MARBLE;

    struct Case {
        const char* what;
        CellGrid grid;
        std::uint64_t limit;
        int knownFewest;
        HintKind kind;
        int fewestLeft;
    };
    const std::vector<Case> cases = {
        {"Diamond's start", PatternTable[DIAMOND], GAME_LIMIT, 0, HintKind::WIN, 0},
        {"Diamond, five jumps before its win", AfterEnding(DIAMOND, 33), GAME_LIMIT, 0,
         HintKind::WIN, 0},
        {"two marbles apart", twoApart, GAME_LIMIT, 0, HintKind::NO_WIN, 2},
        {"three in a row, one picked", threeInARow, GAME_LIMIT, 0, HintKind::NO_WIN, 2},
        // The three patterns that cannot be won, at their start: the classes answer at once.
        {"Asymmetry's start", PatternTable[ASYMMETRY], GAME_LIMIT, 4, HintKind::NO_WIN, 4},
        {"Strange Invaders' start", PatternTable[STRANGE_INVADERS], GAME_LIMIT, 3, HintKind::NO_WIN,
         3},
        {"Entropy's start", PatternTable[ENTROPY], GAME_LIMIT, 4, HintKind::NO_WIN, 4},
        // Later in their best games, searched to the end: the fewest is the ending's.
        {"Asymmetry, ten jumps in", AfterEnding(ASYMMETRY, 10), GAME_LIMIT, 0, HintKind::NO_WIN, 4},
        {"Strange Invaders, twenty jumps in", AfterEnding(STRANGE_INVADERS, 20), GAME_LIMIT, 0,
         HintKind::NO_WIN, 3},
        {"Entropy, twenty-six jumps in", AfterEnding(ENTROPY, 26), GAME_LIMIT, 0, HintKind::NO_WIN,
         4},
        // Too little time: a win too deep to reach, or no win proved by the classes alone.
        {"Full Board, ten positions", PatternTable[1], 10, 0, HintKind::NOT_IN_TIME, 0},
        {"Strange Invaders, ten positions", PatternTable[STRANGE_INVADERS], 10, 0,
         HintKind::NOT_IN_TIME, 0},
        {"Asymmetry, ten positions", PatternTable[ASYMMETRY], 10, 0, HintKind::NO_WIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const search::HintAnswer answer = Ask(c.grid, c.limit, c.knownFewest);
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.fewestLeft, c.fewestLeft);
        if (answer.kind == HintKind::WIN) {
            CellGrid plain = c.grid;
            EXPECT_TRUE(JumpIsLegal(plain, answer.jump));
        }
    }
}

TEST_F(HintSearchTest, FollowingTheHintAloneWins) {
    for (const int number : {DIAMOND, SPIRAL, FULL_BOARD}) {
        SCOPED_TRACE(number);
        CellGrid grid = PatternTable[number];
        int jumps = 0;
        while (CountMarbles(grid) > 1) {
            HintSearch search(grid, GAME_LIMIT);
            while (!search.Continue(10'000)) {
            }
            ASSERT_EQ(search.Answer().kind, HintKind::WIN) << "after " << jumps << " jumps";
            ASSERT_TRUE(JumpIsLegal(grid, search.Answer().jump));
            MakeJump(grid, search.Answer().jump);
            ++jumps;
        }
        EXPECT_FALSE(JumpLeft(grid));
    }
}

TEST_F(HintSearchTest, StopsAtItsLimitAndCountsWhatItSearched) {
    HintSearch search(PatternTable[1], 500);
    EXPECT_FALSE(search.Continue(499));
    EXPECT_TRUE(search.Continue(1'000));
    EXPECT_EQ(search.Answer().kind, HintKind::NOT_IN_TIME);
    EXPECT_EQ(search.PositionsSearched(), 500u);
    // Once answered it stays answered.
    EXPECT_TRUE(search.Continue(1));
    EXPECT_EQ(search.PositionsSearched(), 500u);
}

}  // namespace
