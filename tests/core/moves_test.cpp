// Tap tests: select, reselect, put down, the eight jumps, taps that do nothing, new games.
#include <string>
#include <vector>

#include "tests/game_fixture.h"

namespace {

using game_test::GameTest;
using game_test::Picture;

// Failed jumps need holes and no-holes in particular places: 5 marbles.
const Picture NEAR_MISSES = {
    "X . o . . . . . . .",  // (1,1) → (1,3) would cross a cell without a hole
    "X o . . . . . . . .",  // (1,1) → (3,3) would cross an empty hole
    "o . o . . . . . . .",  // (2,1) → (3,3) is a knight's move
    "X X X o . . . . . .",  // (4,1) → (4,4) is three away
    ". . . . . . . . . .",  //
    ". . . . . . . . . .",  //
    ". . . . . . . . . .",  //
    ". . . . . . . . . .",  //
    ". . . . . . . . . .",  //
    ". . . . . . . . . .",  //
};

// Rows and columns count from 1, as the board does: {1, 1} is the top-left cell and {10, 10} the
// bottom-right one.
struct Cell {
    int row, column;
};
// The mark is the character the cell must show once the case is over: 'X' a marble, 'o' an empty
// hole, '*' the selected marble.
struct Change {
    int row, column;
    char mark;
};

// A case sets the options, starts a game, makes the taps in `before` unjudged, then makes `tap`
// and checks everything after it. The last two fields have defaults, so a row names them only when
// colour or sound matters.
struct TapCase {
    const char* name;
    int pattern;  // 0 for NEAR_MISSES
    std::vector<Cell> before;
    Cell tap;
    // Measured against the start of the game, not against the moment before the tap. "reselect"
    // therefore lists only (2, 2): the first marble, (1, 1), is a plain marble again, as it was at
    // the start.
    std::vector<Change> changes;  // the cells that differ from the start afterwards
    int piecesLeft;
    // An empty list demands silence, which covers both taps that do nothing and moves made with
    // the sound off.
    std::vector<int> sounds;  // played by the tap itself
    // Index into ColourSetTable, counted from 0, so 1 is blue and 2 is lime.
    int colourSet = 0;
    bool soundOn = true;
};

// The piece counts follow from the pattern: pattern 1 starts with 99 marbles, so a select leaves
// 99 and a jump 98; pattern 7 goes from 60 to 59, and patterns 5 and 6 from 59 to 58. In "middle
// emptied by a jump" the marble jumps (5, 4) to (5, 6), is picked again there and cannot go back,
// because (5, 5) is now empty.
const TapCase TAP_CASES[] = {
    {"select", 1, {}, {1, 1}, {{1, 1, '*'}}, 99, {IDW_SELECT}},
    {"select the bottom-right marble", 1, {}, {10, 10}, {{10, 10, '*'}}, 99, {IDW_SELECT}},
    {"reselect", 1, {{1, 1}}, {2, 2}, {{2, 2, '*'}}, 99, {IDW_SELECT}},
    {"put down", 1, {{1, 1}}, {1, 1}, {}, 99, {IDW_PUT_DOWN}},
    {"select after putting down", 1, {{1, 1}, {1, 1}}, {3, 3}, {{3, 3, '*'}}, 99, {IDW_SELECT}},
    {"select, lime", 1, {}, {4, 7}, {{4, 7, '*'}}, 99, {IDW_SELECT}, 2},
    {"select, sound off", 1, {}, {1, 1}, {{1, 1, '*'}}, 99, {}, 0, false},

    // The eight jumps into the one hole of the full board.
    {"jump up", 1, {{7, 6}}, {5, 6}, {{7, 6, 'o'}, {6, 6, 'o'}, {5, 6, 'X'}}, 98, {IDW_JUMP}},
    {"jump down", 1, {{3, 6}}, {5, 6}, {{3, 6, 'o'}, {4, 6, 'o'}, {5, 6, 'X'}}, 98, {IDW_JUMP}},
    {"jump left", 1, {{5, 8}}, {5, 6}, {{5, 8, 'o'}, {5, 7, 'o'}, {5, 6, 'X'}}, 98, {IDW_JUMP}},
    {"jump right", 1, {{5, 4}}, {5, 6}, {{5, 4, 'o'}, {5, 5, 'o'}, {5, 6, 'X'}}, 98, {IDW_JUMP}},
    {"jump up-left", 1, {{7, 8}}, {5, 6}, {{7, 8, 'o'}, {6, 7, 'o'}, {5, 6, 'X'}}, 98, {IDW_JUMP}},
    {"jump up-right", 1, {{7, 4}}, {5, 6}, {{7, 4, 'o'}, {6, 5, 'o'}, {5, 6, 'X'}}, 98, {IDW_JUMP}},
    {"jump down-left",
     1,
     {{3, 8}},
     {5, 6},
     {{3, 8, 'o'}, {4, 7, 'o'}, {5, 6, 'X'}},
     98,
     {IDW_JUMP}},
    {"jump down-right",
     1,
     {{3, 4}},
     {5, 6},
     {{3, 4, 'o'}, {4, 5, 'o'}, {5, 6, 'X'}},
     98,
     {IDW_JUMP}},
    {"jump after reselecting",
     1,
     {{1, 1}, {5, 4}},
     {5, 6},
     {{5, 4, 'o'}, {5, 5, 'o'}, {5, 6, 'X'}},
     98,
     {IDW_JUMP}},
    {"jump, blue", 1, {{5, 4}}, {5, 6}, {{5, 4, 'o'}, {5, 5, 'o'}, {5, 6, 'X'}}, 98, {IDW_JUMP}, 1},
    {"jump, sound off",
     1,
     {{5, 4}},
     {5, 6},
     {{5, 4, 'o'}, {5, 5, 'o'}, {5, 6, 'X'}},
     98,
     {},
     0,
     false},

    // Jumps along the edges.
    {"up column 10",
     7,
     {{3, 10}},
     {1, 10},
     {{3, 10, 'o'}, {2, 10, 'o'}, {1, 10, 'X'}},
     59,
     {IDW_JUMP}},
    {"down column 1",
     7,
     {{8, 1}},
     {10, 1},
     {{8, 1, 'o'}, {9, 1, 'o'}, {10, 1, 'X'}},
     59,
     {IDW_JUMP}},
    {"left along row 10",
     5,
     {{10, 3}},
     {10, 1},
     {{10, 3, 'o'}, {10, 2, 'o'}, {10, 1, 'X'}},
     58,
     {IDW_JUMP}},
    {"right along row 1",
     6,
     {{1, 8}},
     {1, 10},
     {{1, 8, 'o'}, {1, 9, 'o'}, {1, 10, 'X'}},
     58,
     {IDW_JUMP}},
    {"up-right into the corner",
     6,
     {{3, 8}},
     {1, 10},
     {{3, 8, 'o'}, {2, 9, 'o'}, {1, 10, 'X'}},
     58,
     {IDW_JUMP}},

    // Taps that change nothing.
    {"middle has no hole", 0, {{1, 1}}, {1, 3}, {{1, 1, '*'}}, 5, {}},
    {"middle is an empty hole", 0, {{1, 1}}, {3, 3}, {{1, 1, '*'}}, 5, {}},
    {"middle emptied by a jump",
     1,
     {{5, 4}, {5, 6}, {5, 6}},
     {5, 4},
     {{5, 4, 'o'}, {5, 5, 'o'}, {5, 6, '*'}},
     98,
     {}},
    {"adjacent hole", 0, {{1, 1}}, {2, 2}, {{1, 1, '*'}}, 5, {}},
    {"knight's move", 0, {{2, 1}}, {3, 3}, {{2, 1, '*'}}, 5, {}},
    {"three away", 0, {{4, 1}}, {4, 4}, {{4, 1, '*'}}, 5, {}},
    {"no hole, marble selected", 0, {{1, 1}}, {1, 2}, {{1, 1, '*'}}, 5, {}},
    {"no hole, nothing selected", 0, {}, {1, 2}, {}, 5, {}},
    {"empty hole, nothing selected", 0, {}, {1, 3}, {}, 5, {}},
};

// Builds the expected board as a string of marks, so that one comparison covers all the cells and
// a failure prints both boards.
class TapTest : public GameTest {
protected:
    // The position the case starts from, as marks.
    static std::string StartMarks(const TapCase& c) {
        if (c.pattern == 0) return Marks(NEAR_MISSES);
        std::string marks;
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            // The slash stands between rows and not after the last, so a row takes BOARD_SIZE + 1
            // = 11 characters. Apply and the search for the star in EachCase rely on that width.
            if (row > 1) marks += '/';
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                // Read from the pattern table and not from the board, so the expectation does not
                // depend on the records under test.
                marks += MarkOf(PatternTable[c.pattern][row][column]);
            }
        }
        return marks;
    }
    static void Apply(std::string& marks, const Change& change) {
        // Turns a cell counted from 1 into an offset in the marks. For (5, 6): 4 * 11 + 6 - 1 =
        // 49.
        marks[std::size_t((change.row - 1) * (BOARD_SIZE + 1) + change.column - 1)] = change.mark;
    }
};

TEST_F(TapTest, EachCase) {
    for (const TapCase& c : TAP_CASES) {
        SCOPED_TRACE(c.name);
        // Set for each case, defaults included, so that the lime set or the muted sound of one
        // case does not carry over to the next.
        Call([&c] {
            const ColourSet& colours = ColourSetTable[c.colourSet];
            gameOptions.marbleBitmapId = colours.marbleBitmapId;
            gameOptions.selectedMarbleBitmapId = colours.selectedMarbleBitmapId;
            gameOptions.emptyHoleBitmapId = colours.emptyHoleBitmapId;
            gameOptions.soundOn = c.soundOn;
        });
        // 0 stands for the hand-drawn board, which has no slot of its own in the pattern table to
        // start from.
        if (c.pattern == 0) {
            NewGameFrom(NEAR_MISSES);
        } else {
            NewGameOn(c.pattern);
        }
        std::string expected = StartMarks(c);
        for (const Cell& cell : c.before) TapCell(cell.row, cell.column);
        // The new game and the taps in `before` may have played sounds; dropping them leaves only
        // what the judged tap plays.
        session().ClearSounds();

        // The result is 0 for taps that are ignored as well as for moves.
        EXPECT_EQ(TapCell(c.tap.row, c.tap.column), 0);

        for (const Change& change : c.changes) Apply(expected, change);
        // The same string is held against the records and then against the pictures, so a move
        // that updates one and forgets the other fails.
        EXPECT_EQ(BoardMarks(), expected);
        EXPECT_EQ(PictureMarks(), expected);
        EXPECT_EQ(gameState.piecesLeft, c.piecesLeft);
        EXPECT_EQ(PiecesLeftText(), std::to_string(c.piecesLeft));
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_TRUE(gameState.gameInProgress);

        // No case expects more than one star, so the first one found is the selection, and finding
        // none means nothing may be selected.
        const std::size_t star = expected.find('*');
        EXPECT_EQ(gameState.marbleSelected, star != std::string::npos);
        if (star != std::string::npos) {
            // The reverse of Apply: a star at 49 gives 49 / 11 + 1 = 5 and 49 % 11 + 1 = 6, the
            // cell (5, 6).
            const int row = int(star) / (BOARD_SIZE + 1) + 1;
            const int column = int(star) % (BOARD_SIZE + 1) + 1;
            // The recorded cell is checked only while a marble is selected; without a selection
            // its values are left open.
            EXPECT_EQ(gameState.selectedRow, row);
            EXPECT_EQ(gameState.selectedColumn, column);
            EXPECT_EQ(gameState.selectedControlId, CellId(row, column));
        }
    }
}

TEST_F(TapTest, BeforeTheFirstGameTapsChangeNothing) {
    const std::string pattern1 = BoardMarks();
    // Makes sure the records already hold marbles. On an empty board the taps below would change
    // nothing anyway and the test would prove little.
    ASSERT_EQ(pattern1.substr(0, 10), "XXXXXXXXXX");
    // Two marbles and, at (5, 6), the empty hole of pattern 1.
    for (const Cell cell : {Cell{1, 1}, Cell{5, 6}, Cell{10, 10}}) {
        EXPECT_EQ(TapCell(cell.row, cell.column), 0);
    }
    TapCellOnScreen(1, 1);
    EXPECT_EQ(BoardMarks(), pattern1);
    EXPECT_FALSE(gameState.marbleSelected);
    EXPECT_FALSE(gameState.gameInProgress);
    // The count stays 0 although the records hold a full pattern: it is a new game that sets it.
    EXPECT_EQ(gameState.piecesLeft, 0);
    EXPECT_TRUE(Sounds().empty());
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            // Before the first game the pictures do not follow the records: every cell shows an
            // empty hole while the records hold marbles.
            EXPECT_EQ(CellPicture(row, column), IDB_EMPTY_HOLE) << row << "," << column;
        }
    }
    EXPECT_EQ(PiecesLeftText(), "");
    EXPECT_FALSE(IsWindowVisible(uiHandles.boardScreen));
}

TEST_F(TapTest, NewGameClearsASelectionAndShowsTheBoard) {
    NewGame();
    EXPECT_TRUE(IsWindowVisible(uiHandles.boardScreen));
    const std::string start = BoardMarks();
    TapCell(5, 4);
    TapCell(5, 6);  // a jump
    TapCell(2, 2);  // and a selection
    // Both asserts confirm that there is a selection and a jump to undo before the second game
    // starts.
    ASSERT_TRUE(gameState.marbleSelected);
    ASSERT_EQ(gameState.piecesLeft, 98);

    NewGame();
    EXPECT_FALSE(gameState.marbleSelected);
    // The start comes back only if play has left the stored pattern untouched.
    EXPECT_EQ(BoardMarks(), start);
    EXPECT_EQ(PictureMarks(), start);
    EXPECT_EQ(gameState.piecesLeft, 99);
    EXPECT_EQ(PiecesLeftText(), "99");

    // The same game twice over gives the same board.
    NewGame();
    EXPECT_EQ(BoardMarks(), start);
    EXPECT_EQ(PictureMarks(), start);
    EXPECT_EQ(PiecesLeftText(), "99");
}

TEST_F(TapTest, ThePiecesLeftLabelFollowsEveryJump) {
    NewGameOn(7);  // The Bars: 60 marbles
    // Pairs of from and to. Each jump stays in its own column and goes over row 2, so none of them
    // uses up a marble another one needs.
    const Cell jumps[][2] = {{{3, 1}, {1, 1}}, {{3, 2}, {1, 2}}, {{3, 3}, {1, 3}}};
    int expected = 60;
    for (const auto& jump : jumps) {
        TapCell(jump[0].row, jump[0].column);
        // The first tap selects and this one jumps, so the label must read 59, 58 and 57 in turn.
        TapCell(jump[1].row, jump[1].column);
        --expected;
        EXPECT_EQ(PiecesLeftText(), std::to_string(expected));
    }
}

#ifdef TARNOVELLE_CHECKS
// The check that runs after every tap stops the program when the records disagree.
TEST(ConsistencyCheckDeathTest, StopsOnRecordsThatDisagree) {
    // `corrupt` is a plain function pointer, so the lambdas capture nothing and work on the global
    // records. `message` is a pattern matched against the error output, which is why the brackets
    // in the frame case are escaped.
    struct Case {
        const char* name;
        void (*corrupt)();
        const char* message;
    };
    const Case cases[] = {
        {"selected cell, nothing selected", [] { Board[2][2] = CELL_SELECTED; },
         "marbleSelected is 0 with 1 selected"},
        {"selection recorded elsewhere",
         [] {
             // One cell is selected and one selection is recorded, so the numbers agree; only the
             // place differs, (2, 2) against (2, 3).
             Board[2][2] = CELL_SELECTED;
             gameState.marbleSelected = true;
             gameState.selectedRow = 2;
             gameState.selectedColumn = 3;
             gameState.selectedControlId = CellControlTable[2][3];
         },
         "marbleSelected is 1 with 1 selected"},
        {"selected, but no cell is", [] { gameState.marbleSelected = true; },
         "marbleSelected is 1 with 0 selected"},
        {"a marble too many", [] { ++gameState.piecesLeft; }, "piecesLeft is 100"},
        {"frame written", [] { Board[11][4] = CELL_EMPTY; }, "frame cell \\(11, 4\\)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the damage of the case before, which was done in this process.
        ResetGameRecords();
        InitCellControlTable();
        InitPatternTable();
        CopyPatternToBoard();
        gameState.gameInProgress = true;
        gameState.piecesLeft = 99;
        // Shows that the records pass before they are damaged, so that the stop below can only
        // come from the damage.
        CheckGameRecords("the set-up");  // consistent so far
        c.corrupt();
        // The check runs in a child process, which is the one that stops; the loop here goes on
        // with the next case.
        EXPECT_DEATH(CheckGameRecords("a tap"), c.message);
    }
    // Clears the damage of the last case, so that later tests do not start from it.
    ResetGameRecords();
}
#endif

}  // namespace
