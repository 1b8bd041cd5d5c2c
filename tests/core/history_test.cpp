// Undo and Redo over the game's history, in the real program through the bar's buttons and
// keys: a table of step sequences, each held to the board its standing jumps make, and the
// jump that ended a game, redone.
#include "core/history.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/moves.h"
#include "tests/pattern_endings.h"
#include "tests/ui/screens_fixture.h"

namespace game_test {
namespace {

constexpr int DIAMOND_INDEX = 2;  // in the Options list
constexpr int DIAMOND = 3;
constexpr int ARROW_INDEX = 3;  // pattern 4, in the Options list
constexpr int ARROW = 4;

// Steps, separated by spaces:
//   0..37  the jump of that number in Diamond's known winning ending, played by PlayJump
//   x      a jump the ending never makes: the first legal one in reading order
//   p      a tap on the first marble in reading order (a pick)
//   m      a tap on the marble the next Redo jumps over (a pick)
//   U u B <   Undo: key U, Ctrl+Z, Backspace, a tap on the button
//   R r >     Redo: key R, Ctrl+Y, a tap on the button
//   H      Hint, until its answer blinks on the board
//   N      Game → New Game (Yes when asked)
//   P      Options → Arrow (pattern 4) → OK (Yes when asked)
struct Case {
    const char* name;
    const char* steps;
    const char* standing;  // the jumps that stand afterwards, as steps
    int redoable;          // how many jumps Redo can make again afterwards
    bool picked;           // whether the last undone jump's marble is picked
    int pattern = DIAMOND;
};

const Case CASES[] = {
    {"nothing to undo or redo", "U R", "", 0, false},
    {"undo three, one by each undo key", "0 1 2 U u B", "", 3, true},
    {"undo by the button", "0 1 2 <", "0 1", 1, true},
    {"redo all three, one by each redo key", "0 1 2 U U U R r >", "0 1 2", 0, false},
    {"undo and redo interleaved", "0 1 2 3 U U R U U", "0", 3, true},
    {"redo with another marble picked puts it down", "0 1 U p R", "0 1", 0, false},
    {"redo with the marble it jumps over picked", "0 1 U m R", "0 1", 0, false},
    {"the undone jump made again keeps what lay beyond it", "0 1 2 U U 1", "0 1", 1, false},
    {"another jump cuts what lay ahead", "0 1 2 U U x", "0 x", 0, false},
    {"New Game clears both", "0 1 2 U N", "", 0, false},
    {"a changed pattern clears both", "0 1 U P", "", 0, false, ARROW},
    {"undo while a hint blinks", "0 1 H U", "0", 1, true},
    {"redo while a hint blinks", "0 1 U H R", "0 1", 0, false},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class HistoryTest : public ScreensTest {
protected:
    const std::vector<::Jump> ending = test_data::PatternEnding(DIAMOND);

    // The first legal jump in reading order that is none of the ending's.
    ::Jump OtherJump(const CellGrid& grid) {
        for (int row = 1; row <= BOARD_SIZE; ++row)
            for (int column = 1; column <= BOARD_SIZE; ++column)
                for (const JumpDirection& d : JUMP_DIRECTIONS) {
                    const ::Jump jump{row, column, row + d.dr, column + d.dc};
                    if (!InPlay(jump.toRow, jump.toColumn) || !JumpIsLegal(grid, jump)) continue;
                    if (std::find(ending.begin(), ending.end(), jump) == ending.end()) return jump;
                }
        ADD_FAILURE() << "no jump outside the ending";
        return {};
    }
    // A step's jump on `grid`: a number of the ending, or x.
    ::Jump JumpOf(const std::string& step, const CellGrid& grid) {
        return step == "x" ? OtherJump(grid) : ending.at(std::stoul(step));
    }

    void Step(const std::string& step) {
        if (step == "U") return session().Key('U');
        if (step == "u") return session().Key('Z', KEY_HELD_CTRL);
        if (step == "B") return session().Key(KEY_BACKSPACE);
        if (step == "<") return session().Tap(UNDO_X, BAR_Y);
        if (step == "R") return session().Key('R');
        if (step == "r") return session().Key('Y', KEY_HELD_CTRL);
        if (step == ">") return session().Tap(REDO_X, BAR_Y);
        if (step == "p") {
            for (int row = 1; row <= BOARD_SIZE; ++row)
                for (int column = 1; column <= BOARD_SIZE; ++column)
                    if (Board[row][column] == CELL_MARBLE) return TapCellOnScreen(row, column);
        }
        if (step == "m") {
            const std::optional<::Jump> next = NextJump();
            ASSERT_TRUE(next.has_value()) << "nothing to redo";
            const CellPosition middle = JumpedCell(*next);
            return TapCellOnScreen(middle.row, middle.column);
        }
        if (step == "H") {
            session().Tap(HINT_X, BAR_Y);
            for (int i = 0; i < 200 && headless::ButtonBarText() == "Looking for a win..."; ++i)
                session().Advance(10);
            ASSERT_EQ(headless::ButtonBarText().rfind("Row ", 0), 0u) << "a win's first jump";
            ASSERT_NE(PictureMarks(), BoardMarks()) << "the hint's jump blinks";
            return;
        }
        if (step == "N") {
            GameMenu(NEW_GAME_ITEM_Y);
            if (QuestionShowing()) Answer(ANSWER_YES);
            return;
        }
        if (step == "P") {
            GameMenu(OPTIONS_ITEM_Y);
            ChooseListItem(IDC_PATTERN_BOX, ARROW_INDEX);
            PressOk();
            if (QuestionShowing()) Answer(ANSWER_YES);
            return;
        }
        const ::Jump jump = JumpOf(step, Board);
        bool played = false;
        Call([&] { played = PlayJump(jump); });
        ASSERT_TRUE(played) << "step " << step;
    }
};

std::vector<std::string> Steps(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> steps;
    for (std::string step; in >> step;) steps.push_back(step);
    return steps;
}

class HistoryCaseTest : public HistoryTest, public ::testing::WithParamInterface<Case> {};

TEST_P(HistoryCaseTest, UndoAndRedoMoveThroughTheJumpsMade) {
    const Case& c = GetParam();
    ASSERT_EQ(ending.size(), 38u);
    StartGameOn(DIAMOND_INDEX);
    for (const std::string& step : Steps(c.steps)) ASSERT_NO_FATAL_FAILURE(Step(step));

    // The board the standing jumps make from the pattern's start, nothing else.
    CellGrid expected = PatternTable[c.pattern];
    for (const std::string& step : Steps(c.standing)) MakeJump(expected, JumpOf(step, expected));
    std::string expectedMarks;
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        if (row > 1) expectedMarks += '/';
        for (int column = 1; column <= BOARD_SIZE; ++column)
            expectedMarks += MarkOf(expected[row][column]);
    }
    std::string shown = BoardMarks();
    std::replace(shown.begin(), shown.end(), '*', 'X');
    EXPECT_EQ(shown, expectedMarks);
    EXPECT_EQ(gameState.marbleSelected, c.picked);
    EXPECT_EQ(PiecesLeftText(), std::to_string(CountMarbles(expected)));
    EXPECT_TRUE(gameState.gameInProgress);
    // The cells show the board, and no blink comes back to them.
    EXPECT_EQ(PictureMarks(), BoardMarks());
    session().Advance(1000);
    EXPECT_EQ(PictureMarks(), BoardMarks());
    // What can be taken back and made again, as the bar shows it.
    EXPECT_EQ(Greyed(UNDO_X), Steps(c.standing).empty());
    EXPECT_EQ(Greyed(REDO_X), c.redoable == 0);
    EXPECT_EQ(gameRecords.history.position, Steps(c.standing).size());
    EXPECT_EQ(gameRecords.history.entries.size() - gameRecords.history.position,
              std::size_t(c.redoable));
}

INSTANTIATE_TEST_SUITE_P(Cases, HistoryCaseTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             bool wordStart = true;
                             for (const char* p = info.param.name; *p; ++p) {
                                 const auto ch = static_cast<unsigned char>(*p);
                                 if (std::isalnum(ch))
                                     name += wordStart ? char(std::toupper(ch)) : char(ch);
                                 wordStart = !std::isalnum(ch);
                             }
                             return name;
                         });

// Redoing the jump that won the game wins it again: the Completion picture and its sound,
// after the jump's, as the jump itself brought them.
TEST_F(HistoryTest, RedoingTheEndingJumpEndsTheGameAgain) {
    StartGameOn(DIAMOND_INDEX);
    for (const ::Jump& jump : ending) Call([&] { PlayJump(jump); });
    ASSERT_FALSE(gameState.gameInProgress);
    ASSERT_EQ(FrontImage(IDC_COMPLETION_PICTURE), IDB_WON);
    PressOk();

    session().Key('U');
    ASSERT_TRUE(gameState.gameInProgress);
    EXPECT_FALSE(Greyed(REDO_X));
    session().ClearSounds();
    session().Key('R');
    EXPECT_FALSE(gameState.gameInProgress);
    EXPECT_TRUE(gameState.won);
    EXPECT_EQ(PiecesLeftText(), "1");
    EXPECT_EQ(FrontImage(IDC_COMPLETION_PICTURE), IDB_WON);
    ASSERT_EQ(Sounds().size(), 2u);
    EXPECT_EQ(Sounds()[0], IDW_JUMP);
    EXPECT_EQ(Sounds()[1], CompletionSound(gameState.outcomeIndex, true));
    PressOk();
    EXPECT_TRUE(Greyed(REDO_X));
    EXPECT_TRUE(Greyed(HINT_X));
}

}  // namespace
}  // namespace game_test
