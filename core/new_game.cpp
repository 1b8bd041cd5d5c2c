// Starting a game: the one way from any state to a game in progress.
#include "core/new_game.h"

#include <string>

#include "core/board.h"
#include "core/clock.h"
#include "core/game_records.h"
#include "core/hint.h"
#include "core/history.h"
#include "core/ui_handles.h"
#include "resources/resource_ids.h"

void StartNewGame(Window window) {
    gameState.marbleSelected = false;
    SetGameRunning(true);
    ClearHistory();
    ForgetHint();
    CopyPatternToBoard();
    DrawBoardFromPattern();
    ShellWindowCall(window, SHELL_TO_FRONT);
    SetBoardLabel(IDC_PIECES_LEFT, std::to_string(gameState.piecesLeft));
    gameState.clockMinutes = 0;
    gameState.clockSeconds = 0;
    // Blank until the next tick writes the time; the timer keeps its own rhythm.
    SetBoardLabel(IDC_ELAPSED, "");
    ShowWindow(uiHandles.boardScreen, SHOW_NORMAL);
    CheckGameRecords("a new game");
}
