// The end-of-game test, the outcome and the opening of the Completion screen.
#include "core/end_of_game.h"

#include "core/board.h"
#include "core/game_records.h"
#include "core/hint.h"
#include "core/rules.h"
#include "core/ui_handles.h"
#include "resources/resource_ids.h"

namespace {

WindowProc completionScreenProc = nullptr;

}  // namespace

void SetCompletionScreenProc(WindowProc procedure) {
    completionScreenProc = procedure;
}

void CheckForEndOfGame() {
    if (JumpLeft(Board)) return;
    gameState.gameInProgress = false;
    UpdateBar();
    gameState.outcomeIndex = OutcomeFromRandom(Random());
    gameState.won = GameWon(gameState.piecesLeft);
    if (gameState.won) RecordWinningTime(gameState.clockMinutes * 60 + gameState.clockSeconds);
    Expect(completionScreenProc != nullptr, "start-up handed over the Completion screen");
    RunModalDialog(uiHandles.instance, FindDialogTemplate(uiHandles.instance, IDD_COMPLETION),
                   uiHandles.mainWindow, completionScreenProc, 0);
}
