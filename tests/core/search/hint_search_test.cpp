// The hint's search: its three answers on a table of positions, wins followed to the end,
// the position limit, and its slices: none goes through more positions than it was given,
// the beams included, and where the slices fall changes no answer.
#include "core/search/hint_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/hint.h"
#include "core/patterns.h"
#include "core/rules.h"
#include "core/search/beam_search.h"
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

    // A board drawn as the soak monkey prints it, rows joined by '/': '.' no hole, 'o' a
    // hole, 'X' a marble, '*' the picked marble.
    static CellGrid FromMarks(const std::string& marks) {
        CellGrid grid{};
        int row = 1, column = 1;
        for (const char mark : marks) {
            if (mark == '/') {
                ++row;
                column = 1;
                continue;
            }
            grid[row][column++] = mark == 'o'   ? CELL_EMPTY
                                  : mark == 'X' ? CELL_MARBLE
                                  : mark == '*' ? CELL_SELECTED
                                                : CELL_NONE;
        }
        EXPECT_EQ(row, BOARD_SIZE);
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
        // Strange Invaders 27 jumps in, one of them off its known ending: the soak monkey's
        // seed 7 took it for the ending's position, which leaves 3; from here 6 is the fewest
        // (its whole tree is four positions).
        {"Strange Invaders, off its ending",
         FromMarks("o........o/oo......oo/oXoooooooo/.o.o..o.o./.o.oXoo.o./.X..oo..o./"
                   ".X.oooo.o./..X....o../...XXXX.../.........."),
         GAME_LIMIT, 0, HintKind::NO_WIN, 6},
        {"Strange Invaders, on its ending 27 jumps in", AfterEnding(STRANGE_INVADERS, 27),
         GAME_LIMIT, 0, HintKind::NO_WIN, 3},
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

// A position of a game played at random, as tools/solver/hint_times.cpp makes them: a
// random pattern, then a random number of random jumps short of the end. False when that
// game ended early or left no jump.
bool RandomMidGame(std::mt19937& random, int* number, int* jumps, CellGrid* grid) {
    *number = int(random() % PATTERN_COUNT) + 1;
    *grid = PatternTable[*number];
    *jumps = 1 + int(random() % unsigned(CountMarbles(*grid) - 2));
    for (int i = 0; i < *jumps; ++i) {
        std::vector<Jump> legal;
        for (int row = 1; row <= BOARD_SIZE; ++row)
            for (int column = 1; column <= BOARD_SIZE; ++column)
                for (const JumpDirection& d : JUMP_DIRECTIONS) {
                    const Jump jump{row, column, row + d.dr, column + d.dc};
                    if (InPlay(jump.toRow, jump.toColumn) && JumpIsLegal(*grid, jump))
                        legal.push_back(jump);
                }
        if (legal.empty()) return false;
        MakeJump(*grid, legal[random() % legal.size()]);
    }
    return JumpLeft(*grid);
}

// Forty positions of random games (seed 7) and what a search of 100 000 positions answered
// when the beams still ran in one piece: the game's answers may not change with the slices.
TEST_F(HintSearchTest, SlicesOfRandomGamesStayInTheirBoundAndChangeNoAnswer) {
    struct Expected {
        int number, jumps;
        HintKind kind;
        std::uint64_t searched;
        Jump jump;
        int fewestLeft;
    };
    const std::vector<Expected> table = {
        {1, 59, HintKind::WIN, 1951, {5, 5, 7, 5}, 0},
        {13, 9, HintKind::NO_WIN, 77, {0, 0, 0, 0}, 8},
        {12, 30, HintKind::WIN, 1251, {6, 10, 6, 8}, 0},
        {5, 25, HintKind::WIN, 1651, {4, 7, 2, 5}, 0},
        {10, 25, HintKind::NO_WIN, 12279, {0, 0, 0, 0}, 8},
        {15, 15, HintKind::NO_WIN, 938, {0, 0, 0, 0}, 15},
        {3, 27, HintKind::NO_WIN, 13853, {0, 0, 0, 0}, 2},
        {7, 4, HintKind::WIN, 2751, {5, 9, 7, 7}, 0},
        {6, 10, HintKind::WIN, 2401, {8, 5, 6, 5}, 0},
        {5, 1, HintKind::WIN, 2851, {10, 5, 8, 3}, 0},
        {6, 28, HintKind::WIN, 1501, {1, 4, 3, 4}, 0},
        {2, 40, HintKind::WIN, 1101, {6, 1, 4, 1}, 0},
        {8, 27, HintKind::WIN, 11701, {5, 7, 5, 5}, 0},
        {11, 39, HintKind::NO_WIN, 19009, {0, 0, 0, 0}, 14},
        {2, 50, HintKind::NO_WIN, 5311, {0, 0, 0, 0}, 8},
        {4, 1, HintKind::WIN, 15951, {7, 3, 9, 3}, 0},
        {1, 18, HintKind::WIN, 19951, {4, 10, 6, 10}, 0},
        {12, 6, HintKind::WIN, 2451, {4, 2, 6, 4}, 0},
        {13, 2, HintKind::NO_WIN, 41604, {0, 0, 0, 0}, 4},
        {6, 16, HintKind::WIN, 2101, {1, 1, 1, 3}, 0},
        {3, 15, HintKind::WIN, 1151, {7, 8, 7, 6}, 0},
        {6, 47, HintKind::NO_WIN, 5271, {0, 0, 0, 0}, 7},
        {1, 38, HintKind::WIN, 62751, {5, 10, 7, 10}, 0},
        {1, 35, HintKind::WIN, 15701, {3, 3, 5, 3}, 0},
        {12, 1, HintKind::WIN, 2701, {10, 6, 8, 6}, 0},
        {3, 13, HintKind::WIN, 1251, {4, 8, 6, 8}, 0},
        {1, 81, HintKind::NO_WIN, 9716, {0, 0, 0, 0}, 9},
        {6, 27, HintKind::WIN, 1551, {6, 8, 6, 6}, 0},
        {11, 35, HintKind::NOT_IN_TIME, 100000, {0, 0, 0, 0}, 0},
        {13, 3, HintKind::NO_WIN, 13412, {0, 0, 0, 0}, 4},
        {9, 6, HintKind::WIN, 1651, {5, 7, 7, 5}, 0},
        {5, 26, HintKind::WIN, 1601, {7, 4, 9, 2}, 0},
        {8, 33, HintKind::WIN, 2051, {6, 4, 6, 2}, 0},
        {8, 41, HintKind::WIN, 1651, {9, 7, 7, 9}, 0},
        {10, 4, HintKind::WIN, 40651, {8, 9, 6, 9}, 0},
        {1, 74, HintKind::NO_WIN, 15587, {0, 0, 0, 0}, 12},
        {12, 19, HintKind::WIN, 1801, {9, 4, 7, 4}, 0},
        {8, 48, HintKind::WIN, 1301, {3, 4, 3, 6}, 0},
        {4, 49, HintKind::NO_WIN, 8700, {0, 0, 0, 0}, 9},
        {1, 72, HintKind::NOT_IN_TIME, 100000, {0, 0, 0, 0}, 0},
    };
    constexpr std::uint64_t LIMIT = 100'000;
    // An odd slice, so that slices end in the middle of beams, of their levels and of the
    // depth-first search.
    constexpr std::uint64_t SLICE = 997;
    std::mt19937 random(7);
    for (const Expected& expected : table) {
        int number = 0, jumps = 0;
        CellGrid grid{};
        while (!RandomMidGame(random, &number, &jumps, &grid)) {
        }
        ASSERT_EQ(number, expected.number);
        ASSERT_EQ(jumps, expected.jumps);
        SCOPED_TRACE(testing::Message() << "pattern " << number << ", " << jumps << " jumps");
        HintSearch search(grid, LIMIT);
        std::uint64_t slices = 0;
        for (bool done = false; !done; ++slices) {
            const std::uint64_t before = search.PositionsVisited();
            done = search.Continue(SLICE);
            ASSERT_LE(search.PositionsVisited() - before, SLICE);
        }
        const search::HintAnswer& answer = search.Answer();
        EXPECT_EQ(answer.kind, expected.kind);
        EXPECT_EQ(search.PositionsSearched(), expected.searched);
        EXPECT_EQ(answer.fewestLeft, expected.fewestLeft);
        // Every slice but the last went through all it was given.
        EXPECT_GT(search.PositionsVisited(), (slices - 1) * SLICE);
        if (expected.kind != HintKind::WIN) continue;
        EXPECT_EQ(answer.jump.fromRow, expected.jump.fromRow);
        EXPECT_EQ(answer.jump.fromColumn, expected.jump.fromColumn);
        EXPECT_EQ(answer.jump.toRow, expected.jump.toRow);
        EXPECT_EQ(answer.jump.toColumn, expected.jump.toColumn);
        EXPECT_TRUE(JumpIsLegal(grid, answer.jump));
    }
}

// The widest beam on the patterns with the most jumps a position: tens of thousands of
// positions a level, which once held the game for a fifth of a second. In steps it visits
// no more than each step is given and ends with the same jumps as in one piece.
TEST_F(HintSearchTest, TheWidestBeamGoesInStepsToTheSameEnding) {
    for (const int number : {int(FULL_BOARD), 7 /* The Bars */}) {
        SCOPED_TRACE(number);
        const search::PatternBoard board(PatternTable[number]);
        const search::HoleKeys<search::Cells> keys(board.holes, {});
        const int width = HintSearch::BEAM_WIDTHS[std::size(HintSearch::BEAM_WIDTHS) - 1];
        const std::vector<search::Step> whole = search::BeamSearch(board, keys, width, 1);
        search::Beam beam(board, keys, width, 1);
        int steps = 0;
        for (bool done = false; !done; ++steps) {
            std::uint64_t budget = HINT_POSITIONS_A_SLICE;
            done = beam.Continue(budget);
            ASSERT_LE(budget, HINT_POSITIONS_A_SLICE);
        }
        const std::vector<search::Step> stepped = beam.Steps();
        ASSERT_EQ(stepped.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(stepped[i].direction, whole[i].direction);
            EXPECT_EQ(stepped[i].from, whole[i].from);
        }
        // Each level takes steps of its own: far more than one step a jump.
        EXPECT_GT(steps, 2 * int(whole.size()));
    }
}

// The hint's first slice on the full board no longer runs the beams in one piece: it
// stops within its count, and the hint is still a win.
TEST_F(HintSearchTest, TheFirstSliceStopsWithinItsCount) {
    HintSearch search(PatternTable[FULL_BOARD], GAME_LIMIT);
    EXPECT_FALSE(search.Continue(HINT_POSITIONS_A_SLICE));
    EXPECT_EQ(search.PositionsVisited(), HINT_POSITIONS_A_SLICE);
    while (!search.Continue(HINT_POSITIONS_A_SLICE)) {
    }
    EXPECT_EQ(search.Answer().kind, HintKind::WIN);
    EXPECT_TRUE(JumpIsLegal(PatternTable[FULL_BOARD], search.Answer().jump));
}

}  // namespace
