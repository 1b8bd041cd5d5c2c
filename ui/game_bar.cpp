// The game's buttons on the bar under the screen, with their keys: Undo (U, Backspace,
// Ctrl+Z) while a jump stands, Redo (R, Ctrl+Y) while one was taken back, and Hint (H) while
// a game runs and no search does. A dialog or menu over the main window greys them all (the
// platform's bar sees to that).
#include "ui/game_bar.h"

#include "core/game_records.h"
#include "core/hint.h"
#include "core/history.h"
#include "core/ui_handles.h"
#include "resources/resource_ids.h"

void ShowGameBar() {
    if (uiHandles.mainWindow == Window::NONE) return;
    // During the splash the bar holds no buttons: a tap on it is the main window's, and ends
    // the splash as a tap anywhere does.
    if (gameState.splashShowing) {
        SetButtonBar(uiHandles.mainWindow, {});
        return;
    }
    SetButtonBar(
        uiHandles.mainWindow,
        {
            {"Undo", IDM_UNDO, {{'U', 0}, {KEY_BACKSPACE, 0}, {'Z', KEY_HELD_CTRL}}, CanUndo()},
            {"Redo", IDM_REDO, {{'R', 0}, {'Y', KEY_HELD_CTRL}}, CanRedo()},
            {"Hint", IDM_HINT, {{'H', 0}}, gameState.gameInProgress && !HintSearching()},
        });
}
