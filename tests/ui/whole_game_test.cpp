// Whole games through the real program, won and lost, to the Completion screen and back;
// and a second launch of the executable while the program runs.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/rules.h"
#include "platform/single_instance.h"
#include "tests/pattern_endings.h"
#include "tests/ui/screens_fixture.h"

namespace game_test {
namespace {

class WholeGameTest : public ScreensTest {
protected:
    void TapSoundBoxInOptions() {
        GameMenu(OPTIONS_ITEM_Y);
        TapFrontControl(IDC_SOUND_BOX);
        PressOk();
    }
    // Always the first jump the board offers, read cell by cell, until the game ends.
    void PlayFirstJumpsToTheEnd() {
        while (gameState.gameInProgress) {
            bool jumped = false;
            for (int row = 1; row <= BOARD_SIZE && !jumped; ++row) {
                for (int column = 1; column <= BOARD_SIZE && !jumped; ++column) {
                    for (const JumpDirection& step : JUMP_DIRECTIONS) {
                        const int toRow = row + step.dr, toColumn = column + step.dc;
                        if (Board[row][column] != CELL_MARBLE ||
                            ReadBoard(toRow, toColumn) != CELL_EMPTY ||
                            Board[row + step.dr / 2][column + step.dc / 2] != CELL_MARBLE) {
                            continue;
                        }
                        const int before = gameState.piecesLeft;
                        TapCellOnScreen(row, column);
                        TapCellOnScreen(toRow, toColumn);
                        ASSERT_EQ(gameState.piecesLeft, before - 1) << "the jump was not made";
                        jumped = true;
                        break;
                    }
                }
            }
            ASSERT_TRUE(jumped) << "the game goes on with no jump left";
        }
    }
    int CompletionPicture() { return FrontImage(IDC_COMPLETION_PICTURE); }
};

TEST_F(WholeGameTest, AWonGameEndsOnTheWonPictureThenTheBoardKeepsItsFinalPosition) {
    StartGameOn(2);  // Diamond
    ASSERT_EQ(PiecesLeftText(), "39");
    const std::vector<Jump> moves = test_data::PatternEnding(3);
    ASSERT_EQ(moves.size(), 38u);
    session().ClearSounds();
    for (const Jump& move : moves) {
        ASSERT_TRUE(gameState.gameInProgress);
        TapCellOnScreen(move.fromRow, move.fromColumn);
        TapCellOnScreen(move.toRow, move.toColumn);
        if (&move == &moves[moves.size() / 2]) session().Advance(2000);
    }

    EXPECT_FALSE(gameState.gameInProgress);
    EXPECT_TRUE(gameState.won);
    EXPECT_EQ(CompletionPicture(), IDB_WON);
    EXPECT_TRUE(ShowsBitmap(IDB_WON, 0, 26));
    const std::vector<int> sounds = Sounds();
    ASSERT_EQ(sounds.size(), 2 * moves.size() + 1);  // select and jump per move, then one
    EXPECT_EQ(sounds.back(), CompletionSound(gameState.outcomeIndex, true));
    const std::string finalTime = ElapsedText();
    EXPECT_EQ(finalTime, "00:02");

    // The picture is decoded again for each composition that draws it: painted anew, the
    // screen comes out as it was.
    const std::vector<std::uint32_t> won = session().Screen();
    Call([] { InvalidateRect(headless::FrontWindow(), nullptr, true); });
    EXPECT_EQ(session().Screen(), won);

    // OK leaves the final position; taps change nothing until a new game.
    const std::string finalBoard = BoardMarks();
    PressOk();
    EXPECT_EQ(Front(), uiHandles.boardScreen);
    EXPECT_EQ(PictureMarks(), finalBoard);
    EXPECT_EQ(PiecesLeftText(), "1");
    session().ClearSounds();
    const Jump last = moves.back();
    TapCellOnScreen(last.toRow, last.toColumn);
    TapCellOnScreen(last.fromRow, last.fromColumn);
    session().Advance(3000);
    EXPECT_EQ(BoardMarks(), finalBoard);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(ElapsedText(), finalTime);

    GameMenu(NEW_GAME_ITEM_Y);  // no game runs: no question
    EXPECT_FALSE(QuestionShowing());
    EXPECT_EQ(PiecesLeftText(), "39");
    EXPECT_EQ(ElapsedText(), "");
}

TEST_F(WholeGameTest, ALostGameEndsOnTheLostPictureWithALossSoundOrNoneWithSoundOff) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        // Diamond; the second time, OK after the sound box starts the next game.
        if (soundOn)
            StartGameOn(2);
        else
            TapSoundBoxInOptions();
        ASSERT_EQ(PiecesLeftText(), "39");
        session().ClearSounds();
        PlayFirstJumpsToTheEnd();

        EXPECT_FALSE(gameState.won);
        EXPECT_GT(gameState.piecesLeft, 1);
        EXPECT_EQ(CompletionPicture(), IDB_LOST);
        EXPECT_TRUE(ShowsBitmap(IDB_LOST, 0, 26));
        if (soundOn) {
            ASSERT_FALSE(Sounds().empty());
            EXPECT_EQ(Sounds().back(), CompletionSound(gameState.outcomeIndex, false));
        } else {
            EXPECT_TRUE(Sounds().empty());
        }
        PressOk();
        EXPECT_EQ(Front(), uiHandles.boardScreen);
    }
}

// ---- One copy per user ---------------------------------------------------------------------

class SecondLaunchTest : public GameTest {
protected:
    SecondLaunchTest() : GameTest(RealProgram, {.realRendezvous = true}) {}
};

TEST_F(SecondLaunchTest, BringsTheFirstCopyForwardAndExitsZero) {
    ASSERT_FALSE(session().Finished());
    EXPECT_EQ(session().RaiseCount(), 0);
    const int status = std::system(TARNOVELLE_EXECUTABLE);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(session().RaiseCount(), 1);
    // The first copy goes on as it was.
    EXPECT_FALSE(session().Finished());
    EXPECT_TRUE(gameState.splashShowing);
    session().Tap(120, 150);
    EXPECT_NE(uiHandles.menuBar, Window::NONE);
}

// A first copy that was stopped (Ctrl-Z, or kill -STOP) answers nobody: later launches
// end, more of them than its queue holds included, each with one line that names it.
TEST(StuckFirstCopy, LaterLaunchesEndWithALineThatNamesIt) {
    // A runtime directory of its own: the other tests that take the game's rendezvous may
    // run at the same time.
    char runtime[] = "/tmp/stuck-copy-test-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Undone however the test ends, an assertion's early return included: the first copy
    // killed, the runtime directory removed, the environment as it was.
    struct CleanUp {
        const char* runtime;
        std::optional<std::string> saved;
        pid_t first = -1;
        ~CleanUp() {
            if (first > 0) {
                kill(first, SIGKILL);
                waitpid(first, nullptr, 0);
            }
            if (saved)
                setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
            else
                unsetenv("XDG_RUNTIME_DIR");
            std::filesystem::remove_all(runtime);
        }
    } cleanUp{runtime, saved ? std::optional<std::string>(saved) : std::nullopt};
    setenv("XDG_RUNTIME_DIR", runtime, 1);

    const std::string className = LoadString(ProgramInstance(), IDS_CLASS_NAME);
    const std::string title = LoadString(ProgramInstance(), IDS_TITLE);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    cleanUp.first = first;
    if (first == 0) {
        if (ListenForOtherLaunches(className, title)) pause();
        _exit(1);
    }
    for (int tries = 0; tries < 100 && !OtherCopyRunning(className, title); ++tries)
        usleep(20 * 1000);
    ASSERT_TRUE(OtherCopyRunning(className, title)) << "the first copy could not listen";
    kill(first, SIGSTOP);

    std::vector<FILE*> launches;
    for (int i = 0; i < 6; ++i)
        launches.push_back(popen(TARNOVELLE_EXECUTABLE " 2>&1 </dev/null", "r"));
    const std::string expected = "tarnovelle: another copy (process " + std::to_string(first) +
                                 ") is running but does not answer; resume it";
    for (FILE* launch : launches) {
        ASSERT_NE(launch, nullptr);
        std::string output;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, launch)) output += buffer;
        const int status = pclose(launch);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
        EXPECT_EQ(output.rfind(expected, 0), 0u) << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
}

}  // namespace
}  // namespace game_test
