// Every pattern the solver can win, won through the real program by taps: Options to
// choose it, New Game, the solver's jumps tapped on the board, the won picture and sound.
// The patterns that cannot be won end through taps with the solver's fewest marbles.
#include <string>
#include <vector>

#include "tests/ui/screens_fixture.h"
#include "tools/solver/known_endings.h"
#include "tools/solver/pattern_solver.h"
#include "tools/solver/position_classes.h"

namespace game_test {
namespace {

constexpr int LAST_WINNABLE = 12;

class PatternGameTest : public ScreensTest, public ::testing::WithParamInterface<int> {
protected:
    // Options → the pattern → OK, then Game → New Game, as a player starts over.
    void StartGameOnPattern(int number) {
        TapSplash();
        GameMenu(OPTIONS_ITEM_Y);
        ChooseListItem(IDC_PATTERN_BOX, number - 1);
        PressOk();
        GameMenu(NEW_GAME_ITEM_Y);
        if (QuestionShowing()) Answer(ANSWER_YES);
    }
    // Taps each jump's marble, then its landing hole, checking that every one is made.
    void TapJumps(const std::vector<solver::Jump>& jumps) {
        for (std::size_t i = 0; i < jumps.size(); ++i) {
            const solver::Jump& jump = jumps[i];
            ASSERT_TRUE(gameState.gameInProgress) << "before jump " << i;
            const int before = gameState.piecesLeft;
            TapCellOnScreen(jump.fromRow, jump.fromColumn);
            ASSERT_EQ(Board[jump.fromRow][jump.fromColumn], CELL_SELECTED) << "jump " << i;
            TapCellOnScreen(jump.toRow, jump.toColumn);
            ASSERT_EQ(gameState.piecesLeft, before - 1) << "jump " << i << " was not made";
        }
    }
    // The board's marbles as the solver counts cells.
    static solver::Cells BoardMarbles() {
        solver::Cells marbles = 0;
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                if (Board[row][column] == CELL_MARBLE) {
                    marbles |= solver::Bit(solver::CellIndex(row, column));
                }
            }
        }
        return marbles;
    }
    int CompletionPicture() { return FrontImage(IDC_COMPLETION_PICTURE); }
};

std::string PatternName(const ::testing::TestParamInfo<int>& info) {
    std::string name;
    for (const char* c = PatternChoiceTable[info.param - 1].name; *c; ++c) {
        if (*c != ' ') name += *c;
    }
    return name;
}

// ---- The patterns that can be won -----------------------------------------------------------

using PatternWinTest = PatternGameTest;

TEST_P(PatternWinTest, TheSolversJumpsWinThroughTaps) {
    const int number = GetParam();
    StartGameOnPattern(number);
    ASSERT_EQ(gameOptions.patternNumber, number);
    ASSERT_TRUE(gameState.gameInProgress);
    const solver::Verdict verdict = solver::Decide(PatternTable[number]);
    ASSERT_TRUE(verdict.Winnable());
    ASSERT_EQ(PiecesLeftText(), std::to_string(verdict.marbles));
    ASSERT_EQ(int(verdict.jumps.size()), verdict.marbles - 1);

    session().ClearSounds();
    TapJumps(verdict.jumps);
    EXPECT_FALSE(gameState.gameInProgress);
    EXPECT_TRUE(gameState.won);
    EXPECT_EQ(PiecesLeftText(), "1");
    EXPECT_EQ(CompletionPicture(), IDB_WON);
    EXPECT_TRUE(ShowsBitmap(IDB_WON, 0, 26));
    const std::vector<int> sounds = Sounds();
    ASSERT_EQ(sounds.size(), 2 * verdict.jumps.size() + 1);  // select and jump, then one
    EXPECT_EQ(sounds.back(), CompletionSound(gameState.outcomeIndex, true));
    PressOk();
    EXPECT_EQ(Front(), uiHandles.boardScreen);
    EXPECT_EQ(PiecesLeftText(), "1");
}

INSTANTIATE_TEST_SUITE_P(Patterns, PatternWinTest, ::testing::Range(1, LAST_WINNABLE + 1),
                         PatternName);

// ---- The patterns that cannot be won --------------------------------------------------------

// The solver's best ending, found without the full search or known from outside it, played
// through taps: the game ends lost with that many marbles, and the last position keeps the
// start's class.
using PatternLossTest = PatternGameTest;

TEST_P(PatternLossTest, TheSolversBestEndingIsLostThroughTapsInTheStartsClass) {
    const int number = GetParam();
    StartGameOnPattern(number);
    ASSERT_EQ(gameOptions.patternNumber, number);
    const solver::Verdict verdict = solver::Decide(
        PatternTable[number], {.proof = false, .knownEnding = solver::KnownEnding(number)});
    ASSERT_GT(verdict.fewestLeft, 1);
    const solver::PatternBoard board(PatternTable[number]);
    const solver::PositionClasses classes(board);

    session().ClearSounds();
    TapJumps(verdict.jumps);
    EXPECT_FALSE(gameState.gameInProgress);
    EXPECT_FALSE(gameState.won);
    EXPECT_EQ(PiecesLeftText(), std::to_string(verdict.fewestLeft));
    EXPECT_EQ(CompletionPicture(), IDB_LOST);
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds().back(), CompletionSound(gameState.outcomeIndex, false));
    EXPECT_EQ(classes.ClassOf(BoardMarbles()), classes.ClassOf(board.start));
}

INSTANTIATE_TEST_SUITE_P(Patterns, PatternLossTest,
                         ::testing::Range(LAST_WINNABLE + 1, PATTERN_COUNT + 1), PatternName);

}  // namespace
}  // namespace game_test
