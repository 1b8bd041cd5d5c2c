// Pattern tests: counts, names, previews, copying-slip facts, a new game on each pattern.
#include <set>
#include <string>
#include <tuple>

#include "tests/game_fixture.h"

namespace {

// What each pattern must hold, written down apart from the table it checks. Marbles, empty holes
// and cells without a hole add up to the 100 cells of the board: for Spiral 44 + 25 + 31.
struct PatternFacts {
    int number;
    const char* name;
    int previewId;
    int marbles;
    int emptyHoles;
    int noHoles;
    // Counts pairs of start and landing cell, so a marble that can jump two ways counts twice.
    // Full Board has 8: its one hole can be reached from every direction.
    int jumpsAtStart;
};

const PatternFacts PATTERN_FACTS[] = {
    {1, "Full Board", 144, 99, 1, 0, 8},         {2, "Big Cross", 145, 63, 1, 36, 7},
    {3, "Diamond", 163, 39, 1, 60, 7},           {4, "Horseshoe", 183, 66, 6, 28, 14},
    {5, "Pyramid", 184, 59, 1, 40, 2},           {6, "Inverted Pyramid", 185, 59, 1, 40, 2},
    {7, "The Bars", 189, 60, 40, 0, 156},        {8, "Hexagonal", 190, 75, 1, 24, 8},
    {9, "X Marks The Spot", 188, 40, 4, 56, 12}, {10, "Spiral", 195, 44, 25, 31, 37},
    {11, "Bridges", 196, 64, 16, 20, 24},        {12, "Broken Heart", 198, 56, 2, 42, 14},
    {13, "Asymmetry", 203, 23, 2, 75, 3},        {14, "Strange Invaders", 200, 36, 6, 58, 4},
    {15, "Entropy", 204, 40, 33, 27, 26},
};

// Row step, then column step: the four straight directions first, then the four diagonals.
constexpr int DIRECTIONS[8][2] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                  {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// Answers "no hole" for any cell off the board, so that callers may look two cells past an edge.
// From column 10 they ask for column 12, which lies beyond even the frame at 11 and must not be
// read from the table.
std::int32_t PatternCell(int number, int row, int column) {
    if (row < 1 || row > BOARD_SIZE || column < 1 || column > BOARD_SIZE) return CELL_NONE;
    return PatternTable[number][row][column];
}

struct Jump {
    int fromRow, fromColumn, toRow, toColumn;
    // Orders jumps by start cell, then by landing cell, which std::set needs to sort them and to
    // drop duplicates.
    bool operator<(const Jump& other) const {
        return std::tie(fromRow, fromColumn, toRow, toColumn) <
               std::tie(other.fromRow, other.fromColumn, other.toRow, other.toColumn);
    }
    // Comparing two whole sets needs equality of their elements; it is derived from the order, so
    // the two cannot drift apart.
    bool operator==(const Jump& other) const { return !(*this < other) && !(other < *this); }
};

// Every jump the untouched pattern allows: a marble, a marble next to it, an empty hole beyond.
std::set<Jump> JumpsAtStart(int number) {
    std::set<Jump> jumps;
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            if (PatternCell(number, row, column) != CELL_MARBLE) continue;
            for (const auto& d : DIRECTIONS) {
                // Tests the next cell and the one after it in the same direction. On Full Board,
                // from (5, 4) with the step {0, 1}: (5, 5) is a marble and (5, 6) is empty, so {5,
                // 4, 5, 6} is a jump.
                if (PatternCell(number, row + d[0], column + d[1]) == CELL_MARBLE &&
                    PatternCell(number, row + 2 * d[0], column + 2 * d[1]) == CELL_EMPTY) {
                    jumps.insert({row, column, row + 2 * d[0], column + 2 * d[1]});
                }
            }
        }
    }
    return jumps;
}

// Whether the hole lies on some straight line of three neighbouring holes.
bool OnLineOfThreeHoles(int number, int row, int column) {
    // A hole counts here whether or not a marble lies in it. A jump takes three holes in a line,
    // so a cell for which this is false can never take part in one. Opposite directions test the
    // same lines twice, which does not alter the answer.
    for (const auto& d : DIRECTIONS) {
        // Slides the line so that the cell is its last, middle or first hole: -1, for example,
        // tests the steps -1, 0 and 1.
        for (int start = -2; start <= 0; ++start) {
            bool allHoles = true;
            for (int step = start; step < start + 3; ++step) {
                if (PatternCell(number, row + step * d[0], column + step * d[1]) == CELL_NONE) {
                    allHoles = false;
                }
            }
            if (allHoles) return true;
        }
    }
    return false;
}

class PatternTableTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so every test reads a freshly filled table,
    // whatever ran before it.
    PatternTableTest() {
        ResetGameRecords();
        InitPatternTable();
    }
};

TEST_F(PatternTableTest, EveryPatternHasItsCountsNameAndPreview) {
    // Stops the test if a pattern is added without its row of facts, which the loop below would
    // otherwise pass over in silence.
    ASSERT_EQ(std::size(PATTERN_FACTS), std::size_t(PATTERN_COUNT));
    for (const PatternFacts& facts : PATTERN_FACTS) {
        SCOPED_TRACE(facts.name);
        // The choices count from 0 and the grids from 1: pattern 8 is PatternChoiceTable[7] but
        // PatternTable[8].
        const PatternChoice& choice = PatternChoiceTable[facts.number - 1];
        EXPECT_EQ(choice.number, facts.number);
        EXPECT_STREQ(choice.name, facts.name);
        EXPECT_EQ(choice.previewBitmapId, facts.previewId);
        int counts[4] = {};
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                const std::int32_t code = PatternTable[facts.number][row][column];
                // The two asserts keep the code within `counts` before it is used as an index.
                // They also rule out a selected marble, which no stored pattern may hold.
                ASSERT_GE(code, CELL_NONE);
                ASSERT_LE(code, CELL_MARBLE);
                ++counts[code];
            }
        }
        EXPECT_EQ(counts[CELL_MARBLE], facts.marbles);
        EXPECT_EQ(counts[CELL_EMPTY], facts.emptyHoles);
        EXPECT_EQ(counts[CELL_NONE], facts.noHoles);
        EXPECT_EQ(int(JumpsAtStart(facts.number).size()), facts.jumpsAtStart);
    }
}

TEST_F(PatternTableTest, NothingOutsideTheFifteenGridsIsWritten) {
    for (int slot = 0; slot < PATTERN_SLOTS; ++slot) {
        for (int i = 0; i < FRAMED_SIZE; ++i) {
            for (int j = 0; j < FRAMED_SIZE; ++j) {
                // Slot 0 belongs to no pattern, so the whole of it must stay without holes; in the
                // other slots only the frame, rows and columns 0 and 11, must.
                const bool inGrid =
                    slot >= 1 && i >= 1 && i <= BOARD_SIZE && j >= 1 && j <= BOARD_SIZE;
                if (!inGrid) {
                    ASSERT_EQ(PatternTable[slot][i][j], CELL_NONE) << slot << "," << i << "," << j;
                }
            }
        }
    }
}

TEST_F(PatternTableTest, FactsThatCatchACopyingSlip) {
    // Full Board, Big Cross, Diamond and Hexagonal share their one empty hole.
    for (int number : {1, 2, 3, 8}) {
        EXPECT_EQ(PatternTable[number][5][6], CELL_EMPTY) << number;
    }
    // Inverted Pyramid is Pyramid turned half a turn.
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            // Half a turn takes (row, column) to (11 - row, 11 - column), so (1, 1) here is
            // compared with (10, 10) there.
            EXPECT_EQ(PatternTable[6][row][column], PatternTable[5][11 - row][11 - column])
                << row << "," << column;
        }
    }
    // Compares each pair of patterns once, which would show a grid pasted under two numbers.
    for (int a = 1; a <= PATTERN_COUNT; ++a) {
        for (int b = a + 1; b <= PATTERN_COUNT; ++b) {
            EXPECT_NE(PatternTable[a], PatternTable[b]) << a << " and " << b;
        }
    }
    // Both jumps land in the corner (10, 1), one along the diagonal over (9, 2), the other along
    // the row over (10, 2).
    EXPECT_EQ(JumpsAtStart(5), (std::set<Jump>{{8, 3, 10, 1}, {10, 3, 10, 1}}));
    // The jumps of Pyramid after the half turn: {8, 3, 10, 1} becomes {3, 8, 1, 10}.
    EXPECT_EQ(JumpsAtStart(6), (std::set<Jump>{{1, 8, 1, 10}, {3, 8, 1, 10}}));
    // They go over (3, 3), (5, 3) and (9, 3).
    EXPECT_EQ(JumpsAtStart(13), (std::set<Jump>{{2, 2, 4, 4}, {6, 2, 4, 4}, {8, 4, 10, 2}}));
    // Broken Heart has no holes where its preview shows two marbles.
    EXPECT_EQ(PatternTable[12][4][1], CELL_NONE);
    EXPECT_EQ(PatternTable[12][4][10], CELL_NONE);
}

TEST_F(PatternTableTest, OnlyTheEntropyCornerMarbleCanNeverMove) {
    EXPECT_EQ(PatternTable[15][9][1], CELL_MARBLE);
    EXPECT_FALSE(OnLineOfThreeHoles(15, 9, 1));
    for (int number = 1; number <= PATTERN_COUNT; ++number) {
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                // Empty holes are tested along with the marbles; only cells without a hole have
                // nothing to prove.
                if (PatternTable[number][row][column] == CELL_NONE) continue;
                // The one exception, already shown above to lie on no such line.
                if (number == 15 && row == 9 && column == 1) continue;
                EXPECT_TRUE(OnLineOfThreeHoles(number, row, column))
                    << "pattern " << number << " at " << row << "," << column;
            }
        }
    }
}

TEST(ColourSetTableTest, FiveSetsInListOrder) {
    struct Expected {
        const char* name;
        int marble, selected, empty;
    };
    // The order matters, since a set is picked by its index. All five share the empty hole
    // picture, 105.
    const Expected expected[] = {{"Red Marbles", 109, 141, 105},
                                 {"Blue Marbles", 111, 132, 105},
                                 {"Lime Marbles", 106, 135, 105},
                                 {"Brown Marbles", 107, 137, 105},
                                 {"Purple Marbles", 108, 139, 105}};
    for (int i = 0; i < COLOUR_SET_COUNT; ++i) {
        EXPECT_STREQ(ColourSetTable[i].name, expected[i].name);
        EXPECT_EQ(ColourSetTable[i].marbleBitmapId, expected[i].marble);
        EXPECT_EQ(ColourSetTable[i].selectedMarbleBitmapId, expected[i].selected);
        EXPECT_EQ(ColourSetTable[i].emptyHoleBitmapId, expected[i].empty);
    }
    // A run starts with the first set.
    const GameOptions atLoad;
    // A newly made object shows the defaults of the type itself, not what an earlier test left in
    // gameOptions.
    EXPECT_EQ(atLoad.marbleBitmapId, ColourSetTable[0].marbleBitmapId);
    EXPECT_EQ(atLoad.selectedMarbleBitmapId, ColourSetTable[0].selectedMarbleBitmapId);
    EXPECT_EQ(atLoad.emptyHoleBitmapId, ColourSetTable[0].emptyHoleBitmapId);
}

// ---- A new game on each pattern, as the board screen shows it ---------------------------

using NewGameTest = game_test::GameTest;

TEST_F(NewGameTest, EachPatternIsDrawnCountedAndLoaded) {
    for (const PatternFacts& facts : PATTERN_FACTS) {
        SCOPED_TRACE(facts.name);
        // Each game starts on top of the one before, so a marble or picture left over from the
        // last pattern would show up in the comparisons below.
        NewGameOn(facts.number);
        std::string expected;
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            if (row > 1) expected += '/';
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                // The expectation comes from the pattern table, whose contents the tests above
                // check on their own; here the question is whether the records, the pictures and
                // the label follow it.
                expected += MarkOf(PatternTable[facts.number][row][column]);
            }
        }
        EXPECT_EQ(BoardMarks(), expected);
        EXPECT_EQ(PictureMarks(), expected);
        EXPECT_EQ(gameState.piecesLeft, facts.marbles);
        EXPECT_EQ(PiecesLeftText(), std::to_string(facts.marbles));
        EXPECT_TRUE(gameState.gameInProgress);
    }
}

}  // namespace
