// Every pattern that can be won, won through the real program by taps: Options to choose
// it, New Game, the solver's jumps (kept as test data) tapped on the board, the won picture
// and sound. The patterns that cannot be won end through taps with the fewest marbles known.
#include <string>
#include <vector>

#include "tests/pattern_endings.h"
#include "tests/ui/screens_fixture.h"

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
    void TapJumps(const std::vector<Jump>& jumps) {
        for (std::size_t i = 0; i < jumps.size(); ++i) {
            const Jump& jump = jumps[i];
            ASSERT_TRUE(gameState.gameInProgress) << "before jump " << i;
            const int before = gameState.piecesLeft;
            TapCellOnScreen(jump.fromRow, jump.fromColumn);
            ASSERT_EQ(Board[jump.fromRow][jump.fromColumn], CELL_SELECTED) << "jump " << i;
            TapCellOnScreen(jump.toRow, jump.toColumn);
            ASSERT_EQ(gameState.piecesLeft, before - 1) << "jump " << i << " was not made";
        }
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
    const std::vector<Jump> jumps = test_data::PatternEnding(number);
    ASSERT_EQ(PiecesLeftText(), std::to_string(jumps.size() + 1)) << "a win leaves one marble";

    session().ClearSounds();
    TapJumps(jumps);
    EXPECT_FALSE(gameState.gameInProgress);
    EXPECT_TRUE(gameState.won);
    EXPECT_EQ(PiecesLeftText(), "1");
    EXPECT_EQ(CompletionPicture(), IDB_WON);
    EXPECT_TRUE(ShowsBitmap(IDB_WON, 0, 26));
    const std::vector<int> sounds = Sounds();
    ASSERT_EQ(sounds.size(), 2 * jumps.size() + 1);  // select and jump, then one
    EXPECT_EQ(sounds.back(), CompletionSound(gameState.outcomeIndex, true));
    PressOk();
    EXPECT_EQ(Front(), uiHandles.boardScreen);
    EXPECT_EQ(PiecesLeftText(), "1");
}

// Diamond (3) is won by taps in whole_game_test.cpp, which checks all this and more.
INSTANTIATE_TEST_SUITE_P(Patterns, PatternWinTest,
                         ::testing::Values(1, 2, 4, 5, 6, 7, 8, 9, 10, 11, LAST_WINNABLE),
                         PatternName);

// ---- The patterns that cannot be won --------------------------------------------------------

// The best ending known, played through taps: the game ends lost with that many marbles.
// (That the ending keeps the start's position class is the solver's tests' to check.)
using PatternLossTest = PatternGameTest;

TEST_P(PatternLossTest, TheBestKnownEndingIsLostThroughTaps) {
    const int number = GetParam();
    StartGameOnPattern(number);
    ASSERT_EQ(gameOptions.patternNumber, number);
    const std::vector<Jump> jumps = test_data::PatternEnding(number);
    ASSERT_FALSE(jumps.empty()) << test_data::PatternEndingsPath();
    const int marbles = gameState.piecesLeft;

    session().ClearSounds();
    TapJumps(jumps);
    EXPECT_FALSE(gameState.gameInProgress);
    EXPECT_FALSE(gameState.won);
    EXPECT_GT(gameState.piecesLeft, 1);
    EXPECT_EQ(PiecesLeftText(), std::to_string(marbles - int(jumps.size())));
    EXPECT_EQ(CompletionPicture(), IDB_LOST);
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds().back(), CompletionSound(gameState.outcomeIndex, false));
}

INSTANTIATE_TEST_SUITE_P(Patterns, PatternLossTest,
                         ::testing::Range(LAST_WINNABLE + 1, PATTERN_COUNT + 1), PatternName);

}  // namespace
}  // namespace game_test
