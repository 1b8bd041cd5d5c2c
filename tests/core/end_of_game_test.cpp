// End-of-game tests through the program: when a game ends, how it is scored, the Completion screen.
#include <string>
#include <vector>

#include "tests/game_fixture.h"

namespace {

using game_test::GameTest;
using game_test::Picture;

// The handheld's screen: 240 × 320, a 26-pixel title bar on top and a 26-pixel menu bar
// below; the Completion picture fills the work area between them.
constexpr int SCREEN_WIDTH = 240;
// PressOk taps at half this height, 13 pixels down, which is the middle of the title bar.
constexpr int TITLE_BAR_HEIGHT = 26;
constexpr int COMPLETION_PICTURE_X = SCREEN_WIDTH / 2;
// The work area runs from 26 to 320 - 26 = 294, and its middle is (26 + 294) / 2 = 160.
constexpr int COMPLETION_PICTURE_Y = 160;

// ---- Games that end, or not, with their last jump ------------------------------------------

struct EndCase {
    const char* name;
    // Ten rows of ten marks give the board before the last jump: X is a marble, o an empty hole
    // and . a place with no hole.
    Picture position;
    int fromRow, fromColumn, toRow, toColumn;  // the last jump
    // True when the jump leaves no legal jump on the board.
    bool ends;
    // Checked for games that end; where ends is false the value is not looked at.
    bool won;
    // Counted after the jump, so it is one less than the number of X marks in the position.
    int piecesLeft;
};

// A game goes on while some marble can still jump, in a diagonal direction too: in the fifth case
// (5, 5) jumps over (6, 5) into (7, 5), which can then jump over (8, 6) into (9, 7). The corner
// and edge cases leave neighbours whose landing place is off the board or has no hole, so they are
// lost. AfterTheEndTapsAndTicksChangeNothing uses the second entry by its index, so keep that one
// in place when adding cases.
const EndCase END_CASES[] = {
    {"one marble left: won",
     {"X X o . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
      ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
      ". . . . . . . . . .", ". . . . . . . . . ."},
     1,
     1,
     1,
     3,
     true,
     true,
     1},
    {"two marbles apart: lost",
     {". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
      ". . o X X . X . . .", ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
      ". . . . . . . . . .", ". . . . . . . . . ."},
     5,
     5,
     5,
     3,
     true,
     false,
     2},
    {"two apart with empty holes between: lost",
     {". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
      ". . . . . . . . . .", ". . o X X o o X . .", ". . . . . . . . . .", ". . . . . . . . . .",
      ". . . . . . . . . .", ". . . . . . . . . ."},
     6,
     5,
     6,
     3,
     true,
     false,
     2},
    {"side by side with a hole beyond: goes on",
     {"X X o X X o . . . .", ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
      ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
      ". . . . . . . . . .", ". . . . . . . . . ."},
     1,
     1,
     1,
     3,
     false,
     false,
     3},
    {"diagonal pair with a hole beyond: goes on",
     {". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
      ". . . . X . . . . .", ". . . . X . . . . .", ". . . . o . . . . .", ". . . . . X . . . .",
      ". . . . . . o . . .", ". . . . . . . . . ."},
     5,
     5,
     7,
     5,
     false,
     false,
     2},
    {"pair at the top-right corner: lost",
     {". . . . . . . . X o", ". . . . . . . . . X", ". . . . . . . . . X", ". . . . . . . . . .",
      ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
      ". . . . . . . . . .", ". . . . . . . . . ."},
     3,
     10,
     1,
     10,
     true,
     false,
     2},
    {"pair at the bottom-right corner: lost",
     {". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
      ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . X",
      ". . . . . . . . . X", ". . . . . . . . X o"},
     8,
     10,
     10,
     10,
     true,
     false,
     2},
    {"pairs at the left and top edges: lost",
     {". . . . o X X . . .", ". . . . X . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
      "X X . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
      ". . . . . . . . . .", ". . . . . . . . . ."},
     1,
     7,
     1,
     5,
     true,
     false,
     4},
    {"many marbles, none can jump: lost",
     {"X X o . X . X . X .", ". . . . . . . . . .", "X . X . X . X . X .", ". . . . . . . . . .",
      "X . X . X . X . X .", ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
      ". . . . . . . . . .", ". . . . . . . . . ."},
     1,
     1,
     1,
     3,
     true,
     false,
     14},
};

class EndOfGameTest : public GameTest {
protected:
    // The Completion screen's picture, or 0 when the screen is not up.
    int CompletionPicture() {
        // This looks at whatever window lies at the middle of the work area, so it reports what
        // the player would see there.
        const int id = headless::ControlImageId(
            headless::WindowAt(COMPLETION_PICTURE_X, COMPLETION_PICTURE_Y));
        // With the Completion screen closed, the same point belongs to the board screen, whose
        // pictures have other ids. Those count as 0.
        return id == IDB_WON || id == IDB_LOST ? id : 0;
    }
    // The OK button the shell puts in the title bar for the Completion screen.
    void PressOk() { session().Tap(SCREEN_WIDTH - 14, TITLE_BAR_HEIGHT / 2); }
};

TEST_F(EndOfGameTest, TheLastJumpEndsTheGameOrNot) {
    for (const EndCase& c : END_CASES) {
        SCOPED_TRACE(c.name);
        NewGameFrom(c.position);
        // Cleared after the position is set up and before the first tap, so the list holds just
        // the sounds of the pick, the jump and the ending.
        session().ClearSounds();
        // The first tap picks the marble and the second one jumps it into the hole.
        TapCell(c.fromRow, c.fromColumn);
        TapCell(c.toRow, c.toColumn);
        EXPECT_EQ(gameState.piecesLeft, c.piecesLeft);
        EXPECT_EQ(PiecesLeftText(), std::to_string(c.piecesLeft));
        // The marble lands as a plain one; the selection does not travel with it.
        EXPECT_EQ(Board[c.toRow][c.toColumn], CELL_MARBLE);
        EXPECT_EQ(gameState.gameInProgress, !c.ends);
        // Here the game must stay open, with no Completion screen and no third sound. The next
        // case then sets up its position over the unfinished game.
        if (!c.ends) {
            EXPECT_EQ(CompletionPicture(), 0);
            EXPECT_EQ(Sounds(), (std::vector<int>{IDW_SELECT, IDW_JUMP}));
            continue;
        }
        EXPECT_EQ(gameState.won, c.won);
        // The cases do not say which of the ten outcomes comes up, so its range is checked first
        // and the expected sound is then worked out from the index the game chose.
        ASSERT_GE(gameState.outcomeIndex, 1);
        ASSERT_LE(gameState.outcomeIndex, 10);
        EXPECT_EQ(CompletionPicture(), c.won ? IDB_WON : IDB_LOST);
        EXPECT_EQ(Sounds(), (std::vector<int>{IDW_SELECT, IDW_JUMP,
                                              CompletionSound(gameState.outcomeIndex, c.won)}));
        // The Completion screen has to be closed before the next case, which plays on the board
        // beneath it.
        PressOk();
        EXPECT_EQ(CompletionPicture(), 0);
    }
}

TEST_F(EndOfGameTest, AfterTheEndTapsAndTicksChangeNothing) {
    // Three marbles stand at (5, 4), (5, 5) and (5, 7). The jump to (5, 3) leaves two that are too
    // far apart, so the game is lost.
    NewGameFrom(END_CASES[1].position);
    // The label stays blank until the first tick. Three seconds of play give it a time, without
    // which the later comparisons would just match empty text with empty text.
    session().Advance(3000);
    TapCell(5, 5);
    TapCell(5, 3);
    ASSERT_FALSE(gameState.gameInProgress);
    const std::string finalTime = ElapsedText();
    ASSERT_FALSE(finalTime.empty());
    // The clock keeps the final time while the Completion screen is up and after it.
    session().Advance(5000);
    EXPECT_EQ(ElapsedText(), finalTime);
    PressOk();
    ASSERT_EQ(CompletionPicture(), 0);

    const std::string finalBoard = BoardMarks();
    session().ClearSounds();
    // These are the two marbles left, the hole emptied by the jump, and a place with no hole.
    for (const auto& cell : {std::pair{5, 3}, std::pair{5, 7}, std::pair{5, 4}, std::pair{1, 1}}) {
        EXPECT_EQ(TapCell(cell.first, cell.second), 0);
    }
    TapCellOnScreen(5, 3);
    session().Advance(5000);
    EXPECT_EQ(BoardMarks(), finalBoard);
    // The stored board and the pictures on the screen are compared separately, since a late
    // repaint could change one without the other.
    EXPECT_EQ(PictureMarks(), finalBoard);
    EXPECT_FALSE(gameState.marbleSelected);
    EXPECT_EQ(PiecesLeftText(), "2");
    EXPECT_EQ(ElapsedText(), finalTime);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(IsWindowVisible(uiHandles.boardScreen));
}

// ---- The Completion screen by result and outcome -------------------------------------------

TEST_F(EndOfGameTest, CompletionScreenPictureAndSound) {
    struct Case {
        bool won;
        int outcome;
        int sound;
    };
    // The sound ids follow no single run: the won outcomes go 155 to 158, then 148, then 212 to
    // 215, then 205. They are written out here rather than taken from CompletionSound, so a
    // mistake in that mapping shows up.
    const Case cases[] = {
        {true, 1, 155},  {true, 2, 156},  {true, 3, 157},  {true, 4, 158},  {true, 5, 148},
        {true, 6, 212},  {true, 7, 213},  {true, 8, 214},  {true, 9, 215},  {true, 10, 205},
        {false, 1, 159}, {false, 2, 149}, {false, 3, 150}, {false, 4, 151}, {false, 5, 152},
        {false, 6, 206}, {false, 7, 207}, {false, 8, 208}, {false, 9, 209}, {false, 10, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.won ? "won " : "lost ") + std::to_string(c.outcome));
        // Switching the sound off must silence the screen but still show its picture.
        for (const bool soundOn : {true, false}) {
            session().ClearSounds();
            LResult result = 0;
            // Call comes back while the dialog is still open, which is why the picture can be
            // checked below. RunModalDialog returns, and result is set, once PressOk has closed
            // the screen. The lambda holds result by reference, so the dialog must be closed
            // before this loop body ends.
            Call([&] {
                // The result, the outcome and the sound option are set before the dialog opens,
                // because its picture and sound depend on them.
                gameState.won = c.won;
                gameState.outcomeIndex = c.outcome;
                gameOptions.soundOn = soundOn;
                result = RunModalDialog(uiHandles.instance,
                                        FindDialogTemplate(uiHandles.instance, IDD_COMPLETION),
                                        uiHandles.mainWindow, CompletionScreenProc, 0);
            });
            EXPECT_EQ(CompletionPicture(), c.won ? IDB_WON : IDB_LOST);
            EXPECT_EQ(Sounds(), soundOn ? std::vector<int>{c.sound} : std::vector<int>{});
            PressOk();
            EXPECT_EQ(CompletionPicture(), 0);
            // result started at 0, so the 1 shows that the dialog has really ended and was closed
            // by OK.
            EXPECT_EQ(result, 1);
        }
    }
}

}  // namespace
