// The button bar under the screen, driven by taps and keys: which buttons work when, Undo in
// the middle of a game and after an ending, Hint's answers and its marks, a game won by
// Hint alone, the run's best time, and the screen above the bar untouched by it.
#include <functional>
#include <string>
#include <vector>

#include "core/history.h"
#include "core/rules.h"
#include "platform/shell.h"
#include "tests/pattern_endings.h"
#include "tests/ui/screens_fixture.h"

namespace game_test {
namespace {

constexpr int DIAMOND_INDEX = 2;  // in the Options list
constexpr int DIAMOND = 3;

class ButtonBarTest : public ScreensTest {
protected:
    void Jump(const ::Jump& jump) {
        TapCellOnScreen(jump.fromRow, jump.fromColumn);
        TapCellOnScreen(jump.toRow, jump.toColumn);
    }
    void TapUndo() { session().Tap(UNDO_X, BAR_Y); }
    void TapHint() { session().Tap(HINT_X, BAR_Y); }
    // Taps Hint (or presses H) and lets the search run its slices until the bar answers.
    std::string AskHint(bool byKey = false) {
        if (byKey)
            session().Key('H');
        else
            TapHint();
        for (int i = 0; i < 200 && headless::ButtonBarText() == "Looking for a win..."; ++i)
            session().Advance(10);
        return headless::ButtonBarText();
    }

    // Everything of a game a player can see or the game keeps.
    struct Snapshot {
        std::string board, pictures, piecesLeft, elapsed;
        bool inProgress, selected;
        int selectedRow, selectedColumn;
        std::vector<std::uint32_t> screen;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() {
        return {BoardMarks(),          PictureMarks(),           PiecesLeftText(),
                ElapsedText(),         gameState.gameInProgress, gameState.marbleSelected,
                gameState.selectedRow, gameState.selectedColumn, session().Screen()};
    }
};

TEST_F(ButtonBarTest, AnUndoneJumpLeavesTheGameAsIfItWasNeverMade) {
    StartGameOn(DIAMOND_INDEX);
    const std::vector<::Jump> ending = test_data::PatternEnding(DIAMOND);
    ASSERT_EQ(ending.size(), 38u);
    // The game that never made the extra jump: ten jumps, then its jumper picked.
    for (int i = 0; i < 10; ++i) Jump(ending[std::size_t(i)]);
    ::Jump extra{};
    bool found = false;
    for (int row = 1; row <= BOARD_SIZE && !found; ++row)
        for (int column = 1; column <= BOARD_SIZE && !found; ++column)
            for (const JumpDirection& d : JUMP_DIRECTIONS) {
                const ::Jump jump{row, column, row + d.dr, column + d.dc};
                if (InPlay(jump.toRow, jump.toColumn) && JumpIsLegal(Board, jump) &&
                    !(jump == ending[10])) {
                    extra = jump;
                    found = true;
                    break;
                }
            }
    ASSERT_TRUE(found);
    TapCellOnScreen(extra.fromRow, extra.fromColumn);
    const Snapshot never = Take();

    // The same game with the extra jump made, and undone from the bar.
    GameMenu(NEW_GAME_ITEM_Y);
    ASSERT_TRUE(QuestionShowing());
    Answer(ANSWER_YES);
    for (int i = 0; i < 10; ++i) Jump(ending[std::size_t(i)]);
    Jump(extra);
    ASSERT_EQ(PiecesLeftText(), "28");
    // A marble picked after the jump goes down again with the undo.
    TapCellOnScreen(ending[10].fromRow, ending[10].fromColumn);
    session().ClearSounds();
    TapUndo();
    EXPECT_EQ(Take(), never);
    EXPECT_EQ(Sounds(), std::vector<int>{IDW_PUT_DOWN});

    // It goes on to the win as the ending does; every jump can be undone back to the start.
    TapCellOnScreen(extra.fromRow, extra.fromColumn);  // put it down
    for (std::size_t i = 10; i < ending.size(); ++i) Jump(ending[i]);
    EXPECT_TRUE(gameState.won);
    PressOk();
    for (int i = 0; i < 38; ++i) session().Key(i % 2 ? 'U' : KEY_BACKSPACE);
    EXPECT_EQ(PiecesLeftText(), "39");
    EXPECT_FALSE(CanUndo());
    session().ClearSounds();
    TapUndo();  // nothing left to take back
    EXPECT_EQ(PiecesLeftText(), "39");
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(ButtonBarTest, AfterALossUndoRunsTheGameAgainWithItsClockGoingOn) {
    StartGameOn(DIAMOND_INDEX);
    const std::vector<::Jump> ending = test_data::PatternEnding(DIAMOND);
    // Diamond's winning ending but its last two jumps, three seconds in; then a jump that
    // ends the game at once, lost.
    for (std::size_t i = 0; i + 2 < ending.size(); ++i) Jump(ending[i]);
    session().Advance(3000);
    ASSERT_TRUE(gameState.gameInProgress);
    std::vector<::Jump> left;
    for (int row = 1; row <= BOARD_SIZE; ++row)
        for (int column = 1; column <= BOARD_SIZE; ++column)
            for (const JumpDirection& d : JUMP_DIRECTIONS) {
                const ::Jump jump{row, column, row + d.dr, column + d.dc};
                if (InPlay(jump.toRow, jump.toColumn) && JumpIsLegal(Board, jump))
                    left.push_back(jump);
            }
    ::Jump losing{};
    for (const ::Jump& jump : left) {
        CellGrid after = Board;
        MakeJump(after, jump);
        if (!JumpLeft(after)) losing = jump;
    }
    ASSERT_NE(losing.fromRow, 0) << "no jump ends the game at once";
    Jump(losing);
    ASSERT_FALSE(gameState.gameInProgress);
    ASSERT_FALSE(gameState.won);
    const std::string stopped = ElapsedText();
    EXPECT_EQ(stopped, "00:03");

    // Under the Completion picture the bar takes nothing back.
    TapUndo();
    EXPECT_FALSE(gameState.gameInProgress);
    PressOk();
    // The ended game's board changes no more: its clock wakes nobody.
    const int wakeUps = session().WakeUps();
    session().Advance(10'000);
    EXPECT_EQ(session().WakeUps(), wakeUps) << "the finished game's board woke the program";
    EXPECT_EQ(ElapsedText(), stopped);
    const int piecesAtEnd = gameState.piecesLeft;
    session().Key('U');
    EXPECT_TRUE(gameState.gameInProgress);
    EXPECT_EQ(gameState.piecesLeft, piecesAtEnd + 1);
    EXPECT_EQ(ElapsedText(), stopped);
    session().Advance(2000);
    EXPECT_EQ(ElapsedText(), "00:05");
    // The same jump ends the game again, with its picture and sound.
    TapCellOnScreen(losing.fromRow, losing.fromColumn);  // put the restored pick down
    session().ClearSounds();
    Jump(losing);
    EXPECT_FALSE(gameState.gameInProgress);
    EXPECT_EQ(FrontImage(IDC_COMPLETION_PICTURE), IDB_LOST);
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds().back(), CompletionSound(gameState.outcomeIndex, false));
    PressOk();

    // New Game forgets what could be undone.
    GameMenu(NEW_GAME_ITEM_Y);
    TapUndo();
    EXPECT_EQ(PiecesLeftText(), "39");
    EXPECT_FALSE(gameState.marbleSelected);
}

TEST_F(ButtonBarTest, HintAnswersAndBlinksTheJumpItFound) {
    StartGameOn(DIAMOND_INDEX);
    const std::string before = PictureMarks();
    EXPECT_EQ(AskHint().rfind("Row ", 0), 0u) << "a win's first jump in words";
    // The marble to move and the hole to jump into blink, then stay marked
    // (tests/ui/hint_marks_test.cpp holds each phase).
    auto differing = [&] {
        const std::string shown = PictureMarks();
        int cells = 0;
        for (std::size_t i = 0; i < before.size(); ++i) cells += before[i] != shown[i];
        return cells;
    };
    for (int phase = 0; phase < 6; ++phase) {
        EXPECT_EQ(differing(), 2);
        session().Advance(250);
    }

    // The three patterns that cannot be won answer at their start, with how few can remain.
    struct Case {
        int listIndex;
        const char* answer;
    };
    for (const Case c : {Case{12, "No win from here: 4 marbles at best"},
                         Case{13, "No win from here: 3 marbles at best"},
                         Case{14, "No win from here: 4 marbles at best"}}) {
        SCOPED_TRACE(c.listIndex);
        GameMenu(OPTIONS_ITEM_Y);
        ChooseListItem(IDC_PATTERN_BOX, c.listIndex);
        PressOk();
        if (QuestionShowing()) Answer(ANSWER_YES);
        TapHint();
        session().Advance(5);
        EXPECT_EQ(headless::ButtonBarText(), c.answer);
    }

    // One jump into Entropy the classes still rule out a win, but the search for how few can
    // remain runs to its limit, slice by slice: taps and the clock go on meanwhile.
    const ::Jump first = test_data::PatternEnding(15).front();
    Jump(first);
    session().Advance(1000);
    TapHint();
    session().Advance(2);
    EXPECT_EQ(headless::ButtonBarText(), "Looking for a win...");
    TapCellOnScreen(first.toRow, first.toColumn);
    EXPECT_TRUE(gameState.marbleSelected);
    EXPECT_EQ(headless::ButtonBarText(), "Looking for a win...");
    session().Advance(1000);
    EXPECT_EQ(ElapsedText(), "00:02");
    EXPECT_EQ(AskHint(), "No win from here");
}

TEST_F(ButtonBarTest, AGameFollowingHintAloneIsWonAndItsTimeIsTheBest) {
    // Diamond, then Spiral, whose win the search's first beam misses (chosen as the
    // Options would leave it, past the list's first rows).
    for (const int pattern : {DIAMOND, 10}) {
        SCOPED_TRACE(pattern);
        if (pattern == DIAMOND) {
            StartGameOn(DIAMOND_INDEX);
        } else {
            Call([] { gameOptions.patternNumber = 10; });
            GameMenu(NEW_GAME_ITEM_Y);
            ASSERT_TRUE(QuestionShowing());  // the Diamond game started after the win
            Answer(ANSWER_YES);
        }
        EXPECT_EQ(headless::ButtonBarText(), "");
        while (gameState.gameInProgress) {
            const std::string board = BoardMarks();
            ASSERT_EQ(AskHint(gameState.piecesLeft % 2 == 0).rfind("Row ", 0), 0u)
                << gameState.piecesLeft << " left";
            // The first blink shows the jump made: the marble's cell empty, the hole's full.
            const std::string shown = PictureMarks();
            int fromRow = 0, fromColumn = 0, toRow = 0, toColumn = 0;
            for (std::size_t i = 0; i < board.size(); ++i) {
                if (board[i] == shown[i]) continue;
                const int row = int(i) / 11 + 1, column = int(i) % 11 + 1;
                if (board[i] == 'X') fromRow = row, fromColumn = column;
                if (board[i] == 'o') toRow = row, toColumn = column;
            }
            ASSERT_NE(fromRow, 0);
            ASSERT_NE(toRow, 0);
            session().Advance(1000);
            Jump({fromRow, fromColumn, toRow, toColumn});
        }
        EXPECT_TRUE(gameState.won);
        const std::string time = ElapsedText();
        EXPECT_EQ(headless::ButtonBarText(), "A new best time!");
        // Briefly: then the best time itself, which stays through the next game.
        session().Advance(3000);
        EXPECT_EQ(headless::ButtonBarText(), "Best " + time);
        PressOk();
        GameMenu(NEW_GAME_ITEM_Y);
        EXPECT_EQ(headless::ButtonBarText(), "Best " + time);
    }
}

// Three wins of Diamond by its known ending, each after its own wait: a slower win leaves the
// best as it was, with no praise; a faster one takes its place.
TEST_F(ButtonBarTest, OnlyAFasterWinReplacesTheBestTime) {
    struct Case {
        int waitMs;
        bool newBest;
    };
    const std::vector<::Jump> ending = test_data::PatternEnding(DIAMOND);
    std::string best;
    bool first = true;
    for (const Case c : {Case{3000, true}, Case{5000, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.waitMs);
        if (first) {
            StartGameOn(DIAMOND_INDEX);
            first = false;
        } else {
            PressOk();  // the Completion picture
            GameMenu(NEW_GAME_ITEM_Y);
        }
        ASSERT_TRUE(gameState.gameInProgress);
        session().Advance(c.waitMs);
        for (const ::Jump& jump : ending) Jump(jump);
        ASSERT_TRUE(gameState.won);
        const std::string time = ElapsedText();
        if (c.newBest) {
            EXPECT_LT(time, best.empty() ? std::string("99:99") : best);
            EXPECT_EQ(headless::ButtonBarText(), "A new best time!");
            best = time;
            session().Advance(3000);
        } else {
            EXPECT_GT(time, best);
        }
        EXPECT_EQ(headless::ButtonBarText(), "Best " + best);
    }
}

// A hint asked while "A new best time!" shows keeps its words on the bar: the note's timer,
// due 3 s after the win, does not wipe "Looking for a win..." or the answer.
TEST_F(ButtonBarTest, AHintAskedWhileANewBestShowsKeepsItsWords) {
    StartGameOn(DIAMOND_INDEX);
    const std::vector<::Jump> ending = test_data::PatternEnding(DIAMOND);
    for (const ::Jump& jump : ending) Jump(jump);
    ASSERT_TRUE(gameState.won);
    PressOk();  // the Completion picture
    ASSERT_EQ(headless::ButtonBarText(), "A new best time!");
    TapUndo();
    TapUndo();
    session().Key('H');
    EXPECT_EQ(headless::ButtonBarText(), "Looking for a win...");
    session().Advance(3100);  // past the note's 3 s
    EXPECT_NE(headless::ButtonBarText(), "");
    EXPECT_NE(headless::ButtonBarText().rfind("Best ", 0), 0u) << headless::ButtonBarText();
    EXPECT_EQ(AskHint(true).rfind("Row ", 0), 0u);
}

// Undo works while there is a jump to take back, Redo while there is one taken back, Hint
// while a game runs; otherwise the button's label is grey and its taps and keys do nothing.
TEST_F(ButtonBarTest, AButtonWorksOnlyWhileTheGameAllowsIt) {
    StartGameOn(DIAMOND_INDEX);
    const std::vector<::Jump> ending = test_data::PatternEnding(DIAMOND);
    auto expectIgnored = [&](const char* what, const std::function<void()>& press) {
        SCOPED_TRACE(what);
        const Snapshot before = Take();
        const std::string text = headless::ButtonBarText();
        session().ClearSounds();
        press();
        session().Advance(5);
        EXPECT_EQ(Take(), before);
        EXPECT_EQ(headless::ButtonBarText(), text);
        EXPECT_TRUE(Sounds().empty());
    };
    auto undoPresses = [&] {
        expectIgnored("tap", [&] { TapUndo(); });
        expectIgnored("U", [&] { session().Key('U'); });
        expectIgnored("Backspace", [&] { session().Key(KEY_BACKSPACE); });
        expectIgnored("Ctrl+Z", [&] { session().Key('Z', KEY_HELD_CTRL); });
    };
    auto redoPresses = [&] {
        expectIgnored("tap Redo", [&] { session().Tap(REDO_X, BAR_Y); });
        expectIgnored("R", [&] { session().Key('R'); });
        expectIgnored("Ctrl+Y", [&] { session().Key('Y', KEY_HELD_CTRL); });
    };

    // A new game has nothing to take back.
    EXPECT_TRUE(Greyed(UNDO_X));
    EXPECT_TRUE(Greyed(REDO_X));
    EXPECT_FALSE(Greyed(HINT_X));
    undoPresses();
    redoPresses();
    Jump(ending[0]);
    EXPECT_FALSE(Greyed(UNDO_X));
    session().Key(KEY_BACKSPACE);
    EXPECT_EQ(PiecesLeftText(), "39");
    EXPECT_TRUE(Greyed(UNDO_X));
    EXPECT_FALSE(Greyed(REDO_X));
    undoPresses();
    session().Key('Y', KEY_HELD_CTRL);
    EXPECT_EQ(PiecesLeftText(), "38");
    EXPECT_TRUE(Greyed(REDO_X));
    redoPresses();
    session().Key('Z', KEY_HELD_CTRL);
    EXPECT_EQ(PiecesLeftText(), "39");

    // After the ending there is no game to hint at, but its jumps can be taken back.
    TapCellOnScreen(ending[0].fromRow, ending[0].fromColumn);  // put the restored pick down
    for (const ::Jump& jump : ending) Jump(jump);
    ASSERT_TRUE(gameState.won);
    PressOk();
    session().Advance(3000);  // "A new best time!" gives way to the best time
    EXPECT_TRUE(Greyed(HINT_X));
    EXPECT_FALSE(Greyed(UNDO_X));
    expectIgnored("tap Hint", [&] { TapHint(); });
    expectIgnored("H", [&] { session().Key('H'); });
    TapUndo();
    EXPECT_TRUE(gameState.gameInProgress);
    EXPECT_FALSE(Greyed(HINT_X));
    EXPECT_EQ(AskHint(true).rfind("Row ", 0), 0u);

    // New Game leaves nothing to take back again.
    GameMenu(NEW_GAME_ITEM_Y);
    Answer(ANSWER_YES);
    EXPECT_TRUE(Greyed(UNDO_X));
    undoPresses();
}

TEST_F(ButtonBarTest, TheBarStandsUnderTheScreenAndATapOnItEndsTheSplash) {
    const std::vector<std::uint32_t> frame = session().Frame();
    ASSERT_EQ(frame.size(), std::size_t(240) * (320 + 24));
    EXPECT_EQ(session().Screen().size(), std::size_t(240) * 320);
    // The screen's part of the frame is the screen; the bar's is the shell's grey.
    const std::vector<std::uint32_t> screen = session().Screen();
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), frame.begin()));
    EXPECT_EQ(session().Pixel(120, 340), 0xD4D0C8u);
    // During the splash the bar holds no buttons: a tap there ends it, as a tap anywhere does.
    ASSERT_TRUE(gameState.splashShowing);
    TapUndo();
    EXPECT_FALSE(gameState.splashShowing);
    EXPECT_TRUE(Greyed(UNDO_X));
    EXPECT_TRUE(Greyed(HINT_X));  // no game yet
}

// Over an open menu, list or dialog the bar's buttons are grey and do nothing: a tap on the
// bar only closes the menu, and the bar's keys are the menu's or the dialog's.
TEST_F(ButtonBarTest, AMenuOrDialogOverTheGameTakesTheBarsTapsAndKeys) {
    StartGameOn(DIAMOND_INDEX);
    Jump(test_data::PatternEnding(DIAMOND).front());
    ASSERT_FALSE(Greyed(UNDO_X));
    ASSERT_FALSE(Greyed(HINT_X));
    auto nothingHappened = [&] {
        EXPECT_EQ(PiecesLeftText(), "38");
        EXPECT_EQ(headless::ButtonBarText(), "");
    };
    // The Game menu, opened by a tap: the buttons grey, and a tap on Undo closes the menu alone.
    session().Tap(GAME_BUTTON_X, MENU_BAR_Y);
    ASSERT_TRUE(MenuOpen());
    EXPECT_TRUE(Greyed(UNDO_X));
    EXPECT_TRUE(Greyed(HINT_X));
    TapUndo();
    EXPECT_FALSE(MenuOpen());
    nothingHappened();
    EXPECT_FALSE(Greyed(UNDO_X));
    // Opened by its key: U and H are the menu's, which has nothing for them; Escape closes it.
    session().Key(KEY_F10);
    ASSERT_TRUE(MenuOpen());
    session().Key('U');
    session().Key('H');
    session().Advance(50);
    EXPECT_TRUE(MenuOpen());
    nothingHappened();
    session().Key(KEY_ESCAPE);
    EXPECT_FALSE(MenuOpen());
    // The Options dialog: grey too, and its keys are the dialog's.
    GameMenu(OPTIONS_ITEM_Y);
    EXPECT_TRUE(Greyed(UNDO_X));
    EXPECT_TRUE(Greyed(HINT_X));
    session().Key('U');
    session().Key('H');
    TapUndo();
    TapHint();
    session().Advance(50);
    nothingHappened();
    PressOk();
    EXPECT_FALSE(Greyed(UNDO_X));
    session().Key('U');
    EXPECT_EQ(PiecesLeftText(), "39");
}

// A bar button shows pressed while the pointer holds it and acts when it lifts inside; slid
// off first (onto another button, or off the window), it does nothing.
TEST_F(ButtonBarTest, AButtonActsWhenLiftedInsideIt) {
    StartGameOn(DIAMOND_INDEX);
    Jump(test_data::PatternEnding(DIAMOND).front());
    ASSERT_EQ(PiecesLeftText(), "38");
    // Just inside the button's frame: white on a raised face, grey on a pressed one.
    const int bevelX = 4, bevelY = SCREEN_HEIGHT + 4;
    ASSERT_EQ(session().Pixel(bevelX, bevelY), 0xFFFFFFu);
    struct Case {
        const char* what;
        int liftX, liftY;
        const char* piecesAfter;
    };
    for (const Case c :
         {Case{"slid onto Hint", HINT_X, BAR_Y, "38"}, Case{"slid onto the board", 120, 200, "38"},
          Case{"lifted off the window", -1, -1, "38"},
          Case{"lifted inside", UNDO_X + 10, BAR_Y + 5, "39"}}) {
        SCOPED_TRACE(c.what);
        session().PointerDown(UNDO_X, BAR_Y);
        EXPECT_EQ(session().Pixel(bevelX, bevelY), 0x808080u) << "the pressed look";
        EXPECT_EQ(PiecesLeftText(), "38") << "acted on the press";
        session().PointerUp(c.liftX, c.liftY);
        session().Advance(50);
        EXPECT_EQ(session().Pixel(bevelX, bevelY), 0xFFFFFFu);
        EXPECT_EQ(PiecesLeftText(), c.piecesAfter);
        EXPECT_EQ(headless::ButtonBarText(), "") << "Hint ran";
    }
    // A button that can do nothing does not even look pressed.
    ASSERT_TRUE(Greyed(UNDO_X));
    session().PointerDown(UNDO_X, BAR_Y);
    EXPECT_EQ(session().Pixel(bevelX, bevelY), 0xFFFFFFu);
    session().PointerUp(UNDO_X, BAR_Y);
}

}  // namespace
}  // namespace game_test
