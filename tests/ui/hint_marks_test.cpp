// Hint's answer on the board and the bar: on a table of positions, one a direction, the jump
// it found blinks, then its marble and hole stay marked until the next tap or key, and the
// bar says the jump in words that fit its two lines.
#include <functional>
#include <string>
#include <vector>

#include "core/hint.h"
#include "tests/ui/screens_fixture.h"

namespace game_test {
namespace {

constexpr int BAR_HEIGHT = 24;
// The bar's text stands right of the buttons (Hint's right edge is about x = 117).
constexpr int TEXT_LEFT = 120;

class HintMarksTest : public ScreensTest {
protected:
    // A game whose board holds only these two marbles: nothing but `jump` (or the jump back,
    // which the board's edge rules out here) can end with one.
    void PlayOnly(const ::Jump& jump) {
        Call([jump] {
            for (int row = 1; row <= BOARD_SIZE; ++row)
                for (int column = 1; column <= BOARD_SIZE; ++column)
                    Board[row][column] = CELL_EMPTY;
            Board[jump.fromRow][jump.fromColumn] = CELL_MARBLE;
            const CellPosition over = JumpedCell(jump);
            Board[over.row][over.column] = CELL_MARBLE;
            gameState.marbleSelected = false;
            gameState.piecesLeft = 2;
            PaintBoard();
        });
    }
    std::string AskHint(bool byKey) {
        if (byKey)
            session().Key('H');
        else
            session().Tap(HINT_X, BAR_Y);
        for (int i = 0; i < 200 && headless::ButtonBarText() == "Looking for a win..."; ++i)
            session().Advance(10);
        return headless::ButtonBarText();
    }
    // The board's picture marks with the two cells of `jump` shown as given.
    std::string Expected(const ::Jump& jump, char from, char to) {
        std::string marks = BoardMarks();
        marks[std::size_t((jump.fromRow - 1) * 11 + jump.fromColumn - 1)] = from;
        marks[std::size_t((jump.toRow - 1) * 11 + jump.toColumn - 1)] = to;
        return marks;
    }
    // The rows of the bar with ink of the text: how many lines it makes, and the first and
    // last (row 0 is the bar's edge line, 23 its last).
    struct TextRows {
        int lines = 0, top = -1, bottom = -1;
    };
    TextRows BarTextRows() {
        const std::vector<std::uint32_t> frame = session().Frame();
        TextRows rows;
        bool inLine = false;
        for (int y = SCREEN_HEIGHT + 1; y < SCREEN_HEIGHT + BAR_HEIGHT; ++y) {
            bool ink = false;
            for (int x = TEXT_LEFT; x < SCREEN_WIDTH; ++x)
                ink = ink || frame[std::size_t(y) * SCREEN_WIDTH + std::size_t(x)] == 0x000000u;
            if (ink && !inLine) ++rows.lines;
            if (ink && rows.top < 0) rows.top = y - SCREEN_HEIGHT;
            if (ink) rows.bottom = y - SCREEN_HEIGHT;
            inLine = ink;
        }
        return rows;
    }
};

// Each direction from the far edge, so that the jump back is off the board and the numbers
// are the widest the words can hold.
TEST_F(HintMarksTest, TheJumpFoundBlinksStaysMarkedAndIsSaidInWords) {
    struct Case {
        ::Jump jump;
        const char* words;
    };
    const std::vector<Case> cases = {
        {{10, 6, 8, 6}, "Row 10, column 6 jumps up to row 8"},
        {{1, 10, 3, 10}, "Row 1, column 10 jumps down to row 3"},
        {{5, 10, 5, 8}, "Row 5, column 10 jumps left to column 8"},
        {{7, 1, 7, 3}, "Row 7, column 1 jumps right to column 3"},
        {{10, 10, 8, 8}, "Row 10, column 10 jumps up-left"},
        {{10, 1, 8, 3}, "Row 10, column 1 jumps up-right"},
        {{1, 10, 3, 8}, "Row 1, column 10 jumps down-left"},
        {{1, 1, 3, 3}, "Row 1, column 1 jumps down-right"},
    };
    StartGame();
    bool byKey = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PlayOnly(c.jump);
        EXPECT_EQ(AskHint(byKey = !byKey), c.words);
        // The jump made and the marks, twice, a quarter of a second each; then the marks stay.
        for (const char* phase : {"made", "marked", "made", "marked", "marked", "marked"}) {
            SCOPED_TRACE(phase);
            EXPECT_EQ(PictureMarks(), std::string(phase) == "made" ? Expected(c.jump, 'o', 'X')
                                                                   : Expected(c.jump, '*', '@'));
            session().Advance(250);
        }
        // The words fit the bar in one or two lines, a free row above and below them.
        const TextRows rows = BarTextRows();
        EXPECT_GE(rows.lines, 1);
        EXPECT_LE(rows.lines, 2);
        EXPECT_GE(rows.top, 2) << rows.top << ".." << rows.bottom;
        EXPECT_LE(rows.bottom, BAR_HEIGHT - 2) << rows.top << ".." << rows.bottom;
        // Marking picked nothing: the board and the selection are as they were.
        EXPECT_FALSE(gameState.marbleSelected);
        EXPECT_EQ(Board[c.jump.fromRow][c.jump.fromColumn], CELL_MARBLE);
    }
}

// The marks go with the next tap on the board or key, the words stay until the board
// changes; H again shows the same; a jump, an undo or a new game drops both.
TEST_F(HintMarksTest, TheMarksLastUntilTheNextTapOrKey) {
    const ::Jump jump{10, 6, 8, 6};
    const std::string words = "Row 10, column 6 jumps up to row 8";
    StartGame();
    PlayOnly(jump);
    const std::string board = PictureMarks();
    struct Ending {
        const char* what;
        std::function<void()> act;
        const char* wordsAfter;  // nullptr: the words stay
    };
    const std::vector<Ending> endings = {
        {"a tap on an empty hole", [&] { TapCellOnScreen(2, 2); }, nullptr},
        {"an arrow key", [&] { session().Key(KEY_LEFT); }, nullptr},
        {"a tap during the blink",
         [&] {
             AskHint(false);
             session().Advance(100);
             TapCellOnScreen(2, 2);
         },
         nullptr},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        ASSERT_EQ(AskHint(true), words);
        session().Advance(2000);
        ending.act();
        EXPECT_EQ(PictureMarks(), board);
        session().Advance(1000);
        EXPECT_EQ(PictureMarks(), board) << "the blink came back";
        EXPECT_EQ(headless::ButtonBarText(), words);
    }
    // A tap on the marked marble picks it, as any tap on a marble does; the hole goes dark.
    ASSERT_EQ(AskHint(false), words);
    session().Advance(2000);
    TapCellOnScreen(jump.fromRow, jump.fromColumn);
    EXPECT_TRUE(gameState.marbleSelected);
    EXPECT_EQ(PictureMarks(), Expected(jump, '*', 'o'));
    // The jump itself: the words go too.
    TapCellOnScreen(jump.toRow, jump.toColumn);
    EXPECT_EQ(gameState.piecesLeft, 1);
    EXPECT_NE(headless::ButtonBarText(), words);
    PressOk();  // the Completion picture
    // Undo brings the position back; its hint again, then Undo drops it.
    session().Key('U');
    TapCellOnScreen(jump.fromRow, jump.fromColumn);  // put the restored pick down
    ASSERT_EQ(AskHint(true), words);
    session().Advance(2000);
    ASSERT_EQ(PictureMarks(), Expected(jump, '*', '@'));
    session().Key('R');
    EXPECT_EQ(PictureMarks().find('@'), std::string::npos);
    EXPECT_NE(headless::ButtonBarText(), words);
}

}  // namespace
}  // namespace game_test
