// The whole program as a player meets it: start-up, menus, new games, the questions,
// Options, How To Play and About, and the clock running under dialogs.
#include <string>

#include "tests/ui/screens_fixture.h"

namespace game_test {
namespace {

constexpr int WORK_TOP = 26;
constexpr int WORK_BOTTOM = 294;

// ---- Start-up ----------------------------------------------------------------------------

TEST_F(ScreensTest, SplashUntilTheFirstTapThenTitleAndOnlyThenTheMenuBar) {
    EXPECT_TRUE(gameState.splashShowing);
    EXPECT_EQ(uiHandles.menuBar, Window::NONE);
    EXPECT_TRUE(ShowsBitmap(IDB_SPLASH, 0, WORK_TOP, WORK_TOP, WORK_BOTTOM));
    EXPECT_EQ(session().DesktopTitle(), "Tarnovelle");

    TapSplash();
    EXPECT_FALSE(gameState.splashShowing);
    const Window menuBar = uiHandles.menuBar;
    EXPECT_NE(menuBar, Window::NONE);
    EXPECT_FALSE(ShowsBitmap(IDB_SPLASH, 0, WORK_TOP, WORK_TOP, WORK_BOTTOM));
    EXPECT_TRUE(ShowsBitmap(IDB_BANNER, 3, WORK_TOP + 19));
    EXPECT_TRUE(ShowsBitmap(IDB_AUTHOR_CREDIT, 30, WORK_TOP + 70));
    EXPECT_TRUE(ShowsBitmap(IDB_MASCOT, 10, WORK_TOP + 115));
    EXPECT_TRUE(ShowsBitmap(IDB_MAKER_CREDIT, 90, WORK_TOP + 125));

    // Later taps on the title screen do nothing.
    const std::vector<std::uint32_t> title = session().Screen();
    TapSplash();
    EXPECT_EQ(uiHandles.menuBar, menuBar);
    EXPECT_EQ(session().Screen(), title);

    // A repaint after a dialog closed over it shows the title again, never the splash.
    HelpMenu(ABOUT_ITEM_Y);
    EXPECT_EQ(FrontText(IDC_ABOUT_VERSION), "Version 1.6");
    PressOk();
    EXPECT_EQ(session().Screen(), title);
}

TEST_F(ScreensTest, ExitEndsTheProgramWithExitCodeZero) {
    TapSplash();
    GameMenu(EXIT_ITEM_Y);
    EXPECT_TRUE(session().Finished());
    EXPECT_EQ(session().ExitCode(), 0);
}

TEST_F(ScreensTest, ClosingTheDesktopWindowDuringTheSplashEndsWithZero) {
    session().Close();
    EXPECT_TRUE(session().Finished());
    EXPECT_EQ(session().ExitCode(), 0);
}

// ---- New Game ----------------------------------------------------------------------------

TEST_F(ScreensTest, NewGameDuringAGameAsksAndNoLeavesEverything) {
    StartGame();
    EXPECT_TRUE(gameState.gameInProgress);
    EXPECT_EQ(PiecesLeftText(), "99");
    EXPECT_EQ(ElapsedText(), "");
    // Jump (5,4) → (5,6) over (5,5), then pick up (3,3).
    TapCellOnScreen(5, 4);
    TapCellOnScreen(5, 6);
    TapCellOnScreen(3, 3);
    session().Advance(3000);
    const std::string board = BoardMarks();
    ASSERT_EQ(PiecesLeftText(), "98");
    ASSERT_EQ(ElapsedText(), "00:03");

    GameMenu(NEW_GAME_ITEM_Y);
    ASSERT_TRUE(QuestionShowing());
    Answer(ANSWER_NO);
    EXPECT_FALSE(QuestionShowing());
    EXPECT_EQ(BoardMarks(), board);
    EXPECT_EQ(PictureMarks(), board);
    EXPECT_TRUE(gameState.marbleSelected);
    EXPECT_EQ(PiecesLeftText(), "98");
    EXPECT_EQ(ElapsedText(), "00:03");
    session().Advance(1000);
    EXPECT_EQ(ElapsedText(), "00:04");

    GameMenu(NEW_GAME_ITEM_Y);
    Answer(ANSWER_YES);
    EXPECT_EQ(PiecesLeftText(), "99");
    EXPECT_EQ(ElapsedText(), "");
    EXPECT_FALSE(gameState.marbleSelected);
    EXPECT_EQ(Board[5][6], CELL_EMPTY);
}

// On the splash and the title screen nothing a player sees changes, and no timer wakes the
// program (the board's clock timer, set at start-up, is held while the board is hidden).
// Once a game shows the board, the clock ticks in the timer's rhythm from start-up, as it
// always did: the first tick at the next whole second, none for the time before.
TEST_F(ScreensTest, TheSplashAndTheTitleScreenSleepAndTheClockKeepsItsRhythm) {
    const int wakeUps = session().WakeUps();
    session().Advance(5000);
    TapSplash();
    session().Advance(5300);
    EXPECT_EQ(session().WakeUps(), wakeUps);
    ASSERT_EQ(session().Now(), 10300u);
    GameMenu(NEW_GAME_ITEM_Y);
    ASSERT_TRUE(gameState.gameInProgress);
    EXPECT_EQ(ElapsedText(), "");
    session().Advance(699);
    EXPECT_EQ(ElapsedText(), "");
    session().Advance(1);
    EXPECT_EQ(ElapsedText(), "00:01");
    session().Advance(2000);
    EXPECT_EQ(ElapsedText(), "00:03");
    EXPECT_EQ(session().WakeUps(), wakeUps + 3);
}

TEST_F(ScreensTest, TheClockKeepsCountingUnderDialogsAndQuestions) {
    StartGame();
    session().Advance(2000);
    ASSERT_EQ(ElapsedText(), "00:02");

    HelpMenu(HOW_TO_PLAY_ITEM_Y);
    session().Advance(5000);
    PressOk();
    EXPECT_EQ(ElapsedText(), "00:07");

    GameMenu(NEW_GAME_ITEM_Y);
    ASSERT_TRUE(QuestionShowing());
    session().Advance(3000);
    Answer(ANSWER_NO);
    EXPECT_EQ(ElapsedText(), "00:10");

    GameMenu(OPTIONS_ITEM_Y);
    session().Advance(60000);
    PressOk();
    EXPECT_EQ(ElapsedText(), "01:10");
}

TEST_F(ScreensTest, ATickOrATapSendsOnlyTheControlsThatChanged) {
    StartGame();
    // Every pixel of the areas presented lies inside one of the rectangles allowed.
    auto expectAreasWithin = [&](const std::vector<Rect>& allowed) {
        const std::vector<Rect> areas = session().LastPresentedAreas();
        ASSERT_FALSE(areas.empty());
        for (const Rect& area : areas)
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x) {
                    bool inside = false;
                    for (const Rect& r : allowed)
                        inside =
                            inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                    ASSERT_TRUE(inside) << "pixel " << x << ", " << y << " presented";
                }
    };
    const int frames = session().FramesPresented();
    session().Advance(1000);
    EXPECT_EQ(session().FramesPresented(), frames + 1);
    expectAreasWithin({headless::WindowScreenRect(FrontControl(IDC_ELAPSED))});

    // A jump from row 5, column 4 over column 5: three cells and the count of pieces, and the
    // bar under the screen, whose Undo the game's first jump makes usable.
    const Window from = headless::WindowAt(85, 161), over = headless::WindowAt(105, 161),
                 to = headless::WindowAt(125, 161);
    session().Tap(85, 161);
    expectAreasWithin({headless::WindowScreenRect(from)});
    session().Tap(125, 161);
    expectAreasWithin({headless::WindowScreenRect(from), headless::WindowScreenRect(over),
                       headless::WindowScreenRect(to),
                       headless::WindowScreenRect(FrontControl(IDC_PIECES_LEFT)),
                       Rect{0, 320, 240, 344}});
}

// ---- Options -----------------------------------------------------------------------------

TEST_F(ScreensTest, OptionsOpensOnTheCurrentChoices) {
    TapSplash();
    Call([] {
        gameOptions.patternNumber = 9;
        gameOptions.marbleBitmapId = IDB_MARBLE_BROWN;
        gameOptions.selectedMarbleBitmapId = IDB_SELECTED_BROWN;
        gameOptions.soundOn = false;
    });
    GameMenu(OPTIONS_ITEM_Y);
    EXPECT_EQ(FrontText(IDC_PATTERN_BOX), "X Marks The Spot");
    EXPECT_EQ(FrontImage(IDC_PATTERN_PREVIEW), IDB_PREVIEW_X_MARKS_THE_SPOT);
    EXPECT_EQ(FrontText(IDC_COLOUR_BOX), "Brown Marbles");
    EXPECT_EQ(FrontImage(IDC_MARBLE_PREVIEW), IDB_MARBLE_BROWN);
    EXPECT_EQ(SendMessage(FrontControl(IDC_SOUND_BOX), CHECKBOX_GET, 0, 0), 0);
}

TEST_F(ScreensTest, ChoicesChangeOnlyThePreviewsUntilOk) {
    StartGame();
    GameMenu(OPTIONS_ITEM_Y);
    ChooseListItem(IDC_PATTERN_BOX, 2);  // Diamond
    ChooseListItem(IDC_COLOUR_BOX, 1);   // Blue Marbles
    EXPECT_EQ(FrontImage(IDC_PATTERN_PREVIEW), IDB_PREVIEW_DIAMOND);
    EXPECT_EQ(FrontImage(IDC_MARBLE_PREVIEW), IDB_MARBLE_BLUE);
    EXPECT_EQ(gameOptions.patternNumber, 1);
    EXPECT_EQ(gameOptions.marbleBitmapId, IDB_MARBLE_RED);
    EXPECT_EQ(CellPicture(1, 1), IDB_MARBLE_RED);

    // A game runs and the choices changed: OK asks; No keeps everything.
    PressOk();
    ASSERT_TRUE(QuestionShowing());
    Answer(ANSWER_NO);
    EXPECT_EQ(Front(), uiHandles.boardScreen);
    EXPECT_EQ(gameOptions.patternNumber, 1);
    EXPECT_EQ(gameOptions.marbleBitmapId, IDB_MARBLE_RED);
    EXPECT_EQ(PiecesLeftText(), "99");

    // Reopened, the dialog shows the choices in force, not those left behind.
    GameMenu(OPTIONS_ITEM_Y);
    EXPECT_EQ(FrontText(IDC_PATTERN_BOX), "Full Board");
    ChooseListItem(IDC_PATTERN_BOX, 2);
    ChooseListItem(IDC_COLOUR_BOX, 1);
    PressOk();
    Answer(ANSWER_YES);
    EXPECT_EQ(gameOptions.patternNumber, 3);
    EXPECT_EQ(gameOptions.marbleBitmapId, IDB_MARBLE_BLUE);
    EXPECT_EQ(gameOptions.selectedMarbleBitmapId, IDB_SELECTED_BLUE);
    EXPECT_EQ(PiecesLeftText(), "39");
    EXPECT_EQ(CellPicture(1, 1), IDB_NO_HOLE);
    EXPECT_EQ(CellPicture(5, 5), IDB_MARBLE_BLUE);
    EXPECT_EQ(Front(), uiHandles.boardScreen);
}

TEST_F(ScreensTest, OkDuringAGameWithNothingChangedAsksNothing) {
    StartGame();
    TapCellOnScreen(5, 4);
    GameMenu(OPTIONS_ITEM_Y);
    ChooseListItem(IDC_PATTERN_BOX, 2);
    ChooseListItem(IDC_PATTERN_BOX, 4);
    EXPECT_EQ(FrontImage(IDC_PATTERN_PREVIEW), IDB_PREVIEW_PYRAMID);
    ChooseListItem(IDC_PATTERN_BOX, 0);  // and back, by way of the list's arrow
    EXPECT_EQ(FrontImage(IDC_PATTERN_PREVIEW), IDB_PREVIEW_FULL_BOARD);

    PressOk();
    EXPECT_FALSE(QuestionShowing());
    EXPECT_EQ(Front(), uiHandles.boardScreen);
    EXPECT_TRUE(gameState.marbleSelected);
    EXPECT_EQ(Board[5][4], CELL_SELECTED);
}

TEST_F(ScreensTest, OkWithNoGameRunningStartsOneWithoutAsking) {
    TapSplash();
    GameMenu(OPTIONS_ITEM_Y);
    PressOk();
    EXPECT_FALSE(QuestionShowing());
    EXPECT_TRUE(gameState.gameInProgress);
    EXPECT_EQ(Front(), uiHandles.boardScreen);
    EXPECT_EQ(PiecesLeftText(), "99");
}

TEST_F(ScreensTest, TheSoundBoxActsAtOnceEvenAfterNo) {
    StartGame();
    GameMenu(OPTIONS_ITEM_Y);
    TapFrontControl(IDC_SOUND_BOX);
    EXPECT_FALSE(gameOptions.soundOn);
    ChooseListItem(IDC_PATTERN_BOX, 1);
    PressOk();
    Answer(ANSWER_NO);
    EXPECT_FALSE(gameOptions.soundOn);

    session().ClearSounds();
    TapCellOnScreen(5, 4);
    TapCellOnScreen(5, 6);
    EXPECT_EQ(Board[5][6], CELL_MARBLE);
    EXPECT_TRUE(Sounds().empty());

    GameMenu(OPTIONS_ITEM_Y);
    TapFrontControl(IDC_SOUND_BOX);
    EXPECT_TRUE(gameOptions.soundOn);
    PressOk();
    TapCellOnScreen(3, 3);
    EXPECT_EQ(Sounds(), std::vector<int>{IDW_SELECT});
}

// ---- How To Play and About ----------------------------------------------------------------

TEST_F(ScreensTest, HowToPlayPagesAndStartsAgainOnPageOne) {
    TapSplash();
    HelpMenu(HOW_TO_PLAY_ITEM_Y);
    const auto page = [&] { return FrontText(IDC_HELP_TEXT).substr(0, 14); };
    EXPECT_EQ(page(), "Page 1 of 3...");
    const struct {
        int button;
        const char* expected;
    } steps[] = {
        {IDC_HELP_NEXT, "Page 2 of 3..."},     {IDC_HELP_NEXT, "Page 3 of 3..."},
        {IDC_HELP_NEXT, "Page 3 of 3..."},     {IDC_HELP_PREVIOUS, "Page 2 of 3..."},
        {IDC_HELP_PREVIOUS, "Page 1 of 3..."}, {IDC_HELP_PREVIOUS, "Page 1 of 3..."},
        {IDC_HELP_NEXT, "Page 2 of 3..."},
    };
    for (const auto& step : steps) {
        TapFrontControl(step.button);
        EXPECT_EQ(page(), step.expected);
    }
    PressOk();
    HelpMenu(HOW_TO_PLAY_ITEM_Y);
    EXPECT_EQ(page(), "Page 1 of 3...");
    TapFrontControl(IDC_HELP_NEXT);
    EXPECT_EQ(page(), "Page 2 of 3...");
}

}  // namespace
}  // namespace game_test
