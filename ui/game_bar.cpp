// The game's buttons on the bar under the screen, with their keys: Undo (U, Backspace,
// Ctrl+Z), Redo (R, Ctrl+Y) and Hint (H).
#include "ui/game_bar.h"

#include "core/game_records.h"
#include "core/history.h"
#include "core/ui_handles.h"
#include "resources/resource_ids.h"

void ShowGameBar() {
    if (gameState.splashShowing || uiHandles.mainWindow == Window::NONE) return;
    SetButtonBar(
        uiHandles.mainWindow,
        {
            {"Undo", IDM_UNDO, {{'U', 0}, {KEY_BACKSPACE, 0}, {'Z', KEY_HELD_CTRL}}, CanUndo()},
            {"Redo", IDM_REDO, {{'R', 0}, {'Y', KEY_HELD_CTRL}}, CanRedo()},
            {"Hint", IDM_HINT, {{'H', 0}}, gameState.gameInProgress},
        });
}
