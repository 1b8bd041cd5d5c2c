// The game on the headless platform for tests: start-up, new games, taps, what is shown.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/board.h"
#include "core/colour_sets.h"
#include "core/end_of_game.h"
#include "core/game_records.h"
#include "core/new_game.h"
#include "core/patterns.h"
#include "core/ui_handles.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/board_screen.h"
#include "ui/completion_screen.h"

// The board by the reading rule: any position outside rows and columns 1..10 is CELL_NONE.
inline std::int32_t ReadBoard(int row, int column) {
    return ReadCell(Board, row, column);
}

namespace game_test {

// A position drawn as the patterns are: rows 1..10, each ten marks one space apart;
// '.' no hole, 'o' empty hole, 'X' marble, and '*' the selected marble where one is shown.
using Picture = std::array<std::string_view, BOARD_SIZE>;

// The real program: start-up (the tables, the hidden board screen, the clock timer, the
// Completion screen handed to the rules), then the message loop. Until a test starts a
// game, the main window shows its splash.
inline int RealProgram() {
    return AppMain(ProgramInstance(), SHOW_NORMAL);
}

// Each test gets the records as they are at load and a program of its own.
class GameTest : public ::testing::Test {
protected:
    explicit GameTest(std::function<int()> program = RealProgram,
                      headless::SessionOptions options = {}) {
        ResetGameRecords();
        session_ = std::make_unique<headless::Session>(std::move(program), options);
    }
    ~GameTest() override { session_.reset(); }

    headless::Session& session() { return *session_; }
    void Call(const std::function<void()>& work) { session_->Call(work); }

    // ---- Starting games ----------------------------------------------------------------

    // New Game on the current pattern, for the main window.
    void NewGame() {
        Call([] { StartNewGame(uiHandles.mainWindow); });
    }
    void NewGameOn(int patternNumber) {
        Call([patternNumber] { gameOptions.patternNumber = patternNumber; });
        NewGame();
    }
    // A game from a position of the test's own. It stands in for pattern 1 while the game
    // starts, as the player's pattern would; pattern 1 is put back at once.
    void NewGameFrom(const Picture& picture) {
        Call([&picture] {
            const CellGrid pattern1 = PatternTable[1];
            for (int row = 1; row <= BOARD_SIZE; ++row) {
                for (int column = 1; column <= BOARD_SIZE; ++column) {
                    PatternTable[1][row][column] = CodeOf(Mark(picture, row, column));
                }
            }
            gameOptions.patternNumber = 1;
            StartNewGame(uiHandles.mainWindow);
            PatternTable[1] = pattern1;
        });
    }

    // ---- Taps ------------------------------------------------------------------------------

    static int CellId(int row, int column) { return CellControlTable[row][column]; }
    Window CellControl(int row, int column) {
        return GetDialogItem(uiHandles.boardScreen, CellId(row, column));
    }
    // The command a tap on the cell sends; returns the board screen's result, or -1 while
    // the tap's handling is still under way (the Completion screen it opened is up).
    LResult TapCell(int row, int column) {
        const auto result = std::make_shared<LResult>(-1);
        const int id = CellId(row, column);
        Call([result, id] {
            *result = SendMessage(uiHandles.boardScreen, MSG_COMMAND, WParam(id), 0);
        });
        return *result;
    }
    // A tap on the screen in the middle of the cell's picture, as a player's finger.
    void TapCellOnScreen(int row, int column) {
        const Rect rect = headless::WindowScreenRect(CellControl(row, column));
        session_->Tap((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    // ---- What the board screen shows -------------------------------------------------------

    int CellPicture(int row, int column) {
        return headless::ControlImageId(CellControl(row, column));
    }
    std::string LabelText(int controlId) {
        return headless::ControlText(GetDialogItem(uiHandles.boardScreen, controlId));
    }
    std::string PiecesLeftText() { return LabelText(IDC_PIECES_LEFT); }
    std::string ElapsedText() { return LabelText(IDC_ELAPSED); }

    // The board as marks, rows joined by '/'.
    static std::string BoardMarks() {
        std::string marks;
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            if (row > 1) marks += '/';
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                marks += MarkOf(Board[row][column]);
            }
        }
        return marks;
    }
    // The cell pictures as marks in the current colour set, '@' for the hole Hint marks; '?'
    // for any other picture.
    std::string PictureMarks() {
        std::string marks;
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            if (row > 1) marks += '/';
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                const int id = CellPicture(row, column);
                marks += id == IDB_NO_HOLE                          ? '.'
                         : id == gameOptions.emptyHoleBitmapId      ? 'o'
                         : id == gameOptions.marbleBitmapId         ? 'X'
                         : id == gameOptions.selectedMarbleBitmapId ? '*'
                         : id == IDB_HINT_HOLE                      ? '@'
                                                                    : '?';
            }
        }
        return marks;
    }
    static std::string Marks(const Picture& picture) {
        std::string marks;
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            if (row > 1) marks += '/';
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                marks += Mark(picture, row, column);
            }
        }
        return marks;
    }

    std::vector<int> Sounds() { return session_->SoundIds(); }

    // ---- Marks -----------------------------------------------------------------------------

    static char Mark(const Picture& picture, int row, int column) {
        return picture[row - 1].at(2 * (column - 1));
    }
    static std::int32_t CodeOf(char mark) {
        switch (mark) {
            case 'o':
                return CELL_EMPTY;
            case 'X':
                return CELL_MARBLE;
            case '*':
                return CELL_SELECTED;
        }
        return CELL_NONE;
    }
    static char MarkOf(std::int32_t code) {
        switch (code) {
            case CELL_NONE:
                return '.';
            case CELL_EMPTY:
                return 'o';
            case CELL_MARBLE:
                return 'X';
            case CELL_SELECTED:
                return '*';
        }
        return '?';
    }

private:
    std::unique_ptr<headless::Session> session_;
};

}  // namespace game_test
