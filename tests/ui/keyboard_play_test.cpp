// The game played with the keyboard alone: the splash, the menus, Options, New Game, the
// board's cursor and jumps, to the won picture; the dialogs' focus order; Escape on each
// full-screen dialog; and no focus mark for a player who only taps.
#include <functional>
#include <string>

#include "tests/pattern_endings.h"
#include "tests/ui/screens_fixture.h"

namespace game_test {
namespace {

class KeyboardPlayTest : public ScreensTest {
protected:
    void Press(int key, LParam held = 0) { session().Key(key, held); }
    void PressAll(std::initializer_list<int> keys) {
        for (int key : keys) Press(key);
    }

    // The menus by keys: F10 opens Game on New Game; Right goes to Help on How To Play.
    void NewGameByKeys() { PressAll({KEY_F10, KEY_RETURN}); }
    void OptionsByKeys() { PressAll({KEY_F10, KEY_DOWN, KEY_RETURN}); }
    void HowToPlayByKeys() { PressAll({KEY_F10, KEY_RIGHT, KEY_RETURN}); }
    void AboutByKeys() { PressAll({KEY_F10, KEY_RIGHT, KEY_DOWN, KEY_RETURN}); }
    // Alt+Down opens the focused list; Down to the item; Enter takes it.
    void ChooseByKeys(int comboId, int index) {
        const int selected = int(SendMessage(FrontControl(comboId), COMBO_GET_INDEX, 0, 0));
        Press(KEY_DOWN, KEY_HELD_ALT);
        for (int i = selected; i < index; ++i) Press(KEY_DOWN);
        for (int i = selected; i > index; --i) Press(KEY_UP);
        Press(KEY_RETURN);
    }

    // The cell the keyboard's cursor is on: the board screen's focus.
    CellPosition Cursor() {
        const auto cell = CellFromControlId(GetDialogItemId(GetFocus()));
        return cell ? *cell : CellPosition{0, 0};
    }
    void CursorTo(int row, int column) {
        const CellPosition at = Cursor();
        for (int r = at.row; r < row; ++r) Press(KEY_DOWN);
        for (int r = at.row; r > row; --r) Press(KEY_UP);
        for (int c = at.column; c < column; ++c) Press(KEY_RIGHT);
        for (int c = at.column; c > column; --c) Press(KEY_LEFT);
    }

    // After `key`, the screen differs from `before` only inside the focused control.
    void ExpectOnlyTheFocusMarkAppearsOn(Window focused, int key) {
        const std::vector<std::uint32_t> before = session().Screen();
        Press(key);
        ASSERT_EQ(GetFocus(), focused);
        const std::vector<std::uint32_t> after = session().Screen();
        const Rect r = headless::WindowScreenRect(focused);
        int changed = 0;
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 240; ++x) {
                if (after[y * 240 + x] == before[y * 240 + x]) continue;
                ++changed;
                ASSERT_TRUE(x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                    << "changed outside the focused control at " << x << ", " << y;
            }
        }
        EXPECT_GT(changed, 10) << "the mark appears with the key";
    }
};

TEST_F(KeyboardPlayTest, AWholeGameWonWithKeysAloneEndsOnTheWonPicture) {
    Press(KEY_SPACE);
    ASSERT_FALSE(gameState.splashShowing);

    // Options: Diamond and blue marbles chosen in the lists, Enter for the title bar's ok,
    // which starts a game; then New Game asks, and Y starts it again.
    OptionsByKeys();
    ASSERT_EQ(GetFocus(), FrontControl(IDC_PATTERN_BOX));
    ChooseByKeys(IDC_PATTERN_BOX, 2);
    EXPECT_EQ(FrontText(IDC_PATTERN_BOX), "Diamond");
    EXPECT_EQ(FrontImage(IDC_PATTERN_PREVIEW), IDB_PREVIEW_DIAMOND);
    Press(KEY_TAB);
    ChooseByKeys(IDC_COLOUR_BOX, 1);
    EXPECT_EQ(FrontImage(IDC_MARBLE_PREVIEW), IDB_MARBLE_BLUE);
    Press(KEY_RETURN);
    ASSERT_EQ(Front(), uiHandles.boardScreen);
    EXPECT_EQ(gameOptions.patternNumber, 3);
    EXPECT_EQ(gameOptions.marbleBitmapId, IDB_MARBLE_BLUE);
    CursorTo(5, 4);
    Press(KEY_RETURN);
    ASSERT_TRUE(gameState.marbleSelected);
    NewGameByKeys();
    ASSERT_TRUE(QuestionShowing());
    Press('Y');
    EXPECT_FALSE(gameState.marbleSelected);
    ASSERT_EQ(PiecesLeftText(), "39");

    const std::vector<Jump> moves = test_data::PatternEnding(3);
    ASSERT_EQ(moves.size(), 38u);
    session().ClearSounds();
    for (const Jump& move : moves) {
        ASSERT_TRUE(gameState.gameInProgress);
        CursorTo(move.fromRow, move.fromColumn);
        Press(KEY_RETURN);
        CursorTo(move.toRow, move.toColumn);
        Press(KEY_SPACE);
        if (&move == &moves[moves.size() / 2]) session().Advance(2000);
    }

    // The same end as the tapped game: picture, sounds, labels.
    EXPECT_FALSE(gameState.gameInProgress);
    EXPECT_TRUE(gameState.won);
    EXPECT_EQ(FrontImage(IDC_COMPLETION_PICTURE), IDB_WON);
    EXPECT_TRUE(ShowsBitmap(IDB_WON, 0, 26));
    const std::vector<int> sounds = Sounds();
    ASSERT_EQ(sounds.size(), 2 * moves.size() + 1);
    EXPECT_EQ(sounds.back(), CompletionSound(gameState.outcomeIndex, true));
    EXPECT_EQ(PiecesLeftText(), "1");
    EXPECT_EQ(ElapsedText(), "00:02");

    Press(KEY_ESCAPE);
    EXPECT_EQ(Front(), uiHandles.boardScreen);
    const Jump last = moves.back();
    EXPECT_EQ(Cursor().row, last.toRow) << "the cursor stays where the last jump ended";
    EXPECT_EQ(Cursor().column, last.toColumn);
}

TEST_F(KeyboardPlayTest, EachDialogWalksItsTemplatesTabStopsInOrder) {
    Press(KEY_SPACE);
    struct Case {
        const char* dialog;
        std::function<void()> open;
        std::vector<int> order;  // from where the focus starts; empty: the dialog keeps it
    };
    const Case cases[] = {
        {"Options", [this] { OptionsByKeys(); }, {IDC_PATTERN_BOX, IDC_COLOUR_BOX, IDC_SOUND_BOX}},
        {"How To Play", [this] { HowToPlayByKeys(); }, {IDC_HELP_NEXT, IDC_HELP_PREVIOUS}},
        {"About", [this] { AboutByKeys(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        c.open();
        const Window dialog = Front();
        ASSERT_NE(dialog, uiHandles.mainWindow);
        if (c.order.empty()) {
            EXPECT_EQ(GetFocus(), dialog);
            Press(KEY_TAB);
            EXPECT_EQ(GetFocus(), dialog);
        }
        for (std::size_t i = 0; i <= c.order.size() && !c.order.empty(); ++i) {
            EXPECT_EQ(GetFocus(), FrontControl(c.order[i % c.order.size()])) << "stop " << i;
            Press(KEY_TAB);
        }
        // Round once more, backwards from the second stop.
        const std::size_t count = c.order.size();
        for (std::size_t k = 1; k <= count; ++k) {
            Press(KEY_TAB, KEY_HELD_SHIFT);
            EXPECT_EQ(GetFocus(), FrontControl(c.order[(1 + count - k) % count])) << "back " << k;
        }
        Press(KEY_ESCAPE);
        EXPECT_NE(Front(), dialog);
    }

    // The Completion screen holds no tab stop either.
    NewGameFrom({". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
                 ". . . . . . . . . .", ". . . X X o . . . .", ". . . . . . . . . .",
                 ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
                 ". . . . . . . . . ."});
    CursorTo(5, 4);
    Press(KEY_RETURN);
    CursorTo(5, 6);
    Press(KEY_RETURN);
    ASSERT_EQ(FrontImage(IDC_COMPLETION_PICTURE), IDB_WON);
    EXPECT_EQ(GetFocus(), Front());
    Press(KEY_TAB);
    EXPECT_EQ(GetFocus(), Front());
}

TEST_F(KeyboardPlayTest, KeysInOptionsAndHowToPlayDoWhatTheirTapsDo) {
    Press(KEY_SPACE);
    OptionsByKeys();
    PressAll({KEY_TAB, KEY_TAB});
    ASSERT_EQ(GetFocus(), FrontControl(IDC_SOUND_BOX));
    Press(KEY_SPACE);
    EXPECT_FALSE(gameOptions.soundOn) << "the sound box acts at once, as tapped";
    Press(KEY_SPACE);
    EXPECT_TRUE(gameOptions.soundOn);
    Press(KEY_ESCAPE);  // ok: a game starts
    ASSERT_EQ(Front(), uiHandles.boardScreen);

    HowToPlayByKeys();
    const auto page = [&] { return FrontText(IDC_HELP_TEXT).substr(0, 14); };
    EXPECT_EQ(page(), "Page 1 of 3...");
    Press(KEY_RETURN);  // on Next
    EXPECT_EQ(page(), "Page 2 of 3...");
    Press(KEY_SPACE);
    EXPECT_EQ(page(), "Page 3 of 3...");
    Press(KEY_TAB);
    Press(KEY_RETURN);  // on Previous
    EXPECT_EQ(page(), "Page 2 of 3...");
    EXPECT_NE(Front(), uiHandles.boardScreen) << "Enter on a button is the button's";
    Press(KEY_ESCAPE);
    EXPECT_EQ(Front(), uiHandles.boardScreen);
}

TEST_F(KeyboardPlayTest, EscapeOnEachFullScreenDialogIsItsOk) {
    Press(KEY_SPACE);
    const std::vector<std::uint32_t> title = session().Screen();
    HowToPlayByKeys();
    Press(KEY_ESCAPE);
    EXPECT_EQ(Front(), uiHandles.mainWindow);
    AboutByKeys();
    EXPECT_EQ(FrontText(IDC_ABOUT_VERSION), "Version 1.6");
    Press(KEY_ESCAPE);
    EXPECT_EQ(Front(), uiHandles.mainWindow);
    EXPECT_EQ(session().Screen(), title) << "back on the title screen";

    // Options' ok starts a game when none runs, Escape too.
    OptionsByKeys();
    Press(KEY_ESCAPE);
    EXPECT_EQ(Front(), uiHandles.boardScreen);
    EXPECT_TRUE(gameState.gameInProgress);
    EXPECT_EQ(PiecesLeftText(), "99");

    // A lost game: the Completion screen closes on Escape and the board stays as it ended.
    NewGameFrom({". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
                 ". . . . . . . . . .", ". . . X X o . . X .", ". . . . . . . . . .",
                 ". . . . . . . . . .", ". . . . . . . . . .", ". . . . . . . . . .",
                 ". . . . . . . . . ."});
    TapCellOnScreen(5, 4);
    TapCellOnScreen(5, 6);
    ASSERT_EQ(FrontImage(IDC_COMPLETION_PICTURE), IDB_LOST);
    const std::string final = BoardMarks();
    Press(KEY_ESCAPE);
    EXPECT_EQ(Front(), uiHandles.boardScreen);
    EXPECT_EQ(PictureMarks(), final);

    // The board screen shows no ok: Escape there does nothing.
    const std::vector<std::uint32_t> board = session().Screen();
    Press(KEY_ESCAPE);
    EXPECT_EQ(Front(), uiHandles.boardScreen);
    EXPECT_EQ(session().Screen(), board);
}

TEST_F(KeyboardPlayTest, TheCursorStartsMidBoardStopsAtTheEdgesAndStaysBetweenGames) {
    Press(KEY_SPACE);
    NewGameOn(2);  // Big Cross: its corners have no holes
    EXPECT_EQ(Cursor().row, 5);
    EXPECT_EQ(Cursor().column, 5);
    for (int i = 0; i < 12; ++i) PressAll({KEY_UP, KEY_LEFT});
    EXPECT_EQ(Cursor().row, 1);
    EXPECT_EQ(Cursor().column, 1);
    ASSERT_EQ(Board[1][1], CELL_NONE);
    session().ClearSounds();
    Press(KEY_RETURN);  // a cell without a hole: as its tap, nothing
    EXPECT_FALSE(gameState.marbleSelected);
    EXPECT_TRUE(Sounds().empty());
    for (int i = 0; i < 12; ++i) PressAll({KEY_DOWN, KEY_RIGHT});
    EXPECT_EQ(Cursor().row, 10);
    EXPECT_EQ(Cursor().column, 10);

    // A tap moves the cursor to the tapped cell; a new game leaves it there.
    TapCellOnScreen(4, 7);
    EXPECT_EQ(Cursor().row, 4);
    EXPECT_EQ(Cursor().column, 7);
    NewGameByKeys();
    Press('Y');
    EXPECT_EQ(Cursor().row, 4);
    EXPECT_EQ(Cursor().column, 7);
    Press(KEY_LEFT);
    EXPECT_EQ(Cursor().column, 6);
}

// Taps alone never show a focus mark: the first key shows it on what the taps focused.
class NoFocusMarkAfterTaps;
struct TapsCase {
    const char* name;
    // Taps somewhere and returns the control they leave with the focus.
    Window (NoFocusMarkAfterTaps::*taps)();
};

void PrintTo(const TapsCase& c, std::ostream* os) {
    *os << c.name;
}

class NoFocusMarkAfterTaps : public KeyboardPlayTest,
                             public ::testing::WithParamInterface<TapsCase> {
public:  // the table of cases names them
    Window OnBoard() {
        StartGame();
        TapCellOnScreen(5, 4);
        TapCellOnScreen(5, 6);
        TapCellOnScreen(3, 3);
        return CellControl(3, 3);
    }
    Window InOptions() {
        TapSplash();
        GameMenu(OPTIONS_ITEM_Y);
        ChooseListItem(IDC_COLOUR_BOX, 3);
        return FrontControl(IDC_COLOUR_BOX);
    }
    Window InHowToPlay() {
        TapSplash();
        HelpMenu(HOW_TO_PLAY_ITEM_Y);
        TapFrontControl(IDC_HELP_PREVIOUS);
        return FrontControl(IDC_HELP_PREVIOUS);
    }
};

TEST_P(NoFocusMarkAfterTaps, TheFirstKeyShowsItOnWhatTheTapsFocused) {
    const Window focused = (this->*GetParam().taps)();
    ExpectOnlyTheFocusMarkAppearsOn(focused, 'Q');
}

INSTANTIATE_TEST_SUITE_P(
    Screens, NoFocusMarkAfterTaps,
    ::testing::Values(TapsCase{"OnBoard", &NoFocusMarkAfterTaps::OnBoard},
                      TapsCase{"InOptions", &NoFocusMarkAfterTaps::InOptions},
                      TapsCase{"InHowToPlay", &NoFocusMarkAfterTaps::InHowToPlay}),
    [](const ::testing::TestParamInfo<TapsCase>& info) { return std::string(info.param.name); });

TEST(SplashKeys, AnyKeyEndsTheSplashAsATapDoes) {
    for (int key : {KEY_SPACE, KEY_RETURN, KEY_ESCAPE, int('Q'), KEY_F10, KEY_ALT, KEY_UNNAMED}) {
        SCOPED_TRACE(key);
        ResetGameRecords();
        headless::Session session(RealProgram);
        ASSERT_TRUE(gameState.splashShowing);
        session.Key(key);
        EXPECT_FALSE(gameState.splashShowing);
        EXPECT_NE(uiHandles.menuBar, Window::NONE);
        session.Key(KEY_F10);
        EXPECT_EQ(session.Pixel(1, 300), 0x000080u) << "the Game button, open";
    }
}

}  // namespace
}  // namespace game_test
