// The How To Play dialog's three pages and the About dialog's version line.
#include "ui/help_dialogs.h"

#include <string>

#include "core/game_records.h"
#include "core/ui_handles.h"
#include "resources/resource_ids.h"

// Shows the rules one page at a time, and the program's version, in two full-screen dialogs. The
// page number lives in gameState.helpPage, counted from 1; the Next and Previous commands move it
// within the page range and then put that page's text into the dialog. Both dialogs share the same
// full-screen set-up and the same way of closing.
const char* const HelpPageTexts[HELP_PAGE_COUNT] = {
    "Page 1 of 3... Playing Tarnovelle is rather simple:  The game is played on a board "
    "containing a number of holes.  Each hole can be empty or hold one marble.  A legal move "
    "consists of one marble jumping over another.",
    "Page 2 of 3... You can only jump a marble into an empty hole.  The jumped marble is "
    "removed from the board.  You can jump horizontally, vertically or diagonally.  You can "
    "only jump one marble at a time.",
    "Page 3 of 3... That means that whatever marble you move can only move a total of two "
    "tiles away in any direction at a time.  The object of the game is to eliminate all but "
    "one marble from the board in the fastest time possible.",
};

namespace {

constexpr std::uint32_t FULL_SCREEN_WITH_OK =
    FULLSCREEN_SIZE | FULLSCREEN_INPUT_PANEL_DOWN | FULLSCREEN_OK_BUTTON;

void InitFullScreen(Window dialog) {
    const FullScreenDialogInfo fullScreen{FULLSCREEN_MASK_FLAGS, dialog, FULL_SCREEN_WITH_OK};
    InitFullScreenDialog(&fullScreen);
}

// The page must be within 1 to HELP_PAGE_COUNT, as page 1 reads slot 0; the procedure below keeps
// it there.
void ShowHelpPage(Window dialog) {
    SetDialogItemText(dialog, IDC_HELP_TEXT, HelpPageTexts[gameState.helpPage - 1]);
}

// OK is the only way out of both dialogs.
LResult Close(Window dialog) {
    EndDialog(dialog, 1);
    ShellWindowCall(dialog, SHELL_TO_FRONT);
    return 1;
}

}  // namespace

LResult HowToPlayDialogProc(Window dialog, std::uint32_t message, WParam wParam, LParam) {
    if (message == MSG_INIT_DIALOG) {
        // Each opening starts at the first page, whatever page was showing when the dialog was
        // last closed.
        gameState.helpPage = 1;
        ShowHelpPage(dialog);
        InitFullScreen(dialog);
        ShellWindowCall(dialog, SHELL_TO_FRONT);
        return 1;
    }
    if (message != MSG_COMMAND) return 0;
    switch (CommandId(wParam)) {
        case ID_OK:
            return Close(dialog);
        case IDC_HELP_NEXT:
            // Stops at the last page instead of wrapping: from page 3, 4 > 3 gives 3 again, and
            // the same text is set once more.
            gameState.helpPage =
                gameState.helpPage + 1 > HELP_PAGE_COUNT ? HELP_PAGE_COUNT : gameState.helpPage + 1;
            ShowHelpPage(dialog);
            return 0;
        case IDC_HELP_PREVIOUS:
            // Stops at the first page in the same way: from page 1, 0 < 1 gives 1.
            gameState.helpPage = gameState.helpPage - 1 < 1 ? 1 : gameState.helpPage - 1;
            ShowHelpPage(dialog);
            return 0;
        default:
            return 0;
    }
}

LResult AboutDialogProc(Window dialog, std::uint32_t message, WParam wParam, LParam) {
    if (message == MSG_INIT_DIALOG) {
        InitFullScreen(dialog);
        ShellWindowCall(dialog, SHELL_TO_FRONT);
        // The version comes from the same string resource as the title screen's version line, so
        // the two agree.
        const std::string version = LoadString(uiHandles.instance, IDS_VERSION);
        SetDialogItemText(dialog, IDC_ABOUT_VERSION, version);
        return 1;
    }
    if (message == MSG_COMMAND && CommandId(wParam) == ID_OK) return Close(dialog);
    return 0;
}
