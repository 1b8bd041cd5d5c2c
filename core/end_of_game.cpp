// The end-of-game test, the outcome and the opening of the Completion screen.
#include "core/end_of_game.h"

#include "core/best_times.h"
#include "core/board.h"
#include "core/clock.h"
#include "core/game_records.h"
#include "core/rules.h"
#include "core/ui_handles.h"
#include "resources/resource_ids.h"

// Once no jump is left, stops the clock first, then draws the outcome and scores the game, so that
// the state is settled before the modal Completion screen opens.
void CheckForEndOfGame() {
    if (JumpLeft(Board)) return;
    SetGameRunning(false);
    UpdateBar();
    gameState.outcomeIndex = OutcomeFromRandom(Random());
    gameState.won = GameWon(gameState.piecesLeft);
    // Best times are kept in seconds: 3 minutes 25 seconds goes in as 205.
    if (gameState.won) RecordWinningTime(gameState.clockMinutes * 60 + gameState.clockSeconds);
    Expect(uiHandles.completionScreen != nullptr, "start-up handed over the Completion screen");
    RunModalDialog(uiHandles.instance, FindDialogTemplate(uiHandles.instance, IDD_COMPLETION),
                   uiHandles.mainWindow, uiHandles.completionScreen, 0);
}
