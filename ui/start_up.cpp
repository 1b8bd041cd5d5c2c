// Start-up and the message loop.
#include <cstdio>
#include <string>

#include "core/board.h"
#include "core/clock.h"
#include "core/end_of_game.h"
#include "core/game_records.h"
#include "core/patterns.h"
#include "core/ui_handles.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/board_screen.h"
#include "ui/completion_screen.h"
#include "ui/game_bar.h"
#include "ui/screen_reader.h"

namespace {

// Brings the game up and then runs its message loop. AppMain turns the result of StartUp into an
// exit code, or enters the loop when the result is RUN. StartUp looks for a running copy, creates
// the main window, fills the board's tables and only then creates the screen that shows them,
// storing the handles in uiHandles as it goes.
constexpr std::uint32_t MAIN_WINDOW_STYLE = STYLE_VISIBLE;

}  // namespace

int AppMain(Instance instance, int showCommand) {
    switch (StartUp(instance, showCommand)) {
        case StartUpResult::OTHER_COPY_RUNNING:
            return 0;
        case StartUpResult::OTHER_COPY_SILENT:
            // Ending with 0 would tell the player the running copy came forward.
            std::fprintf(stderr, "tarnovelle: %s\n", LastErrorText().c_str());
            return 1;
        case StartUpResult::NO_MAIN_WINDOW:
            // Ending quietly with 0 here would report a failure as success.
            std::fprintf(stderr, "tarnovelle: cannot open the game's window: %s\n",
                         LastErrorText().c_str());
            return 1;
        case StartUpResult::RUN:
            break;
    }
    Message message;
    // GetMessage returns false on the quit message, whose wParam carries the exit code returned
    // below.
    while (GetMessage(&message)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return int(message.wParam);
}

StartUpResult StartUp(Instance instance, int showCommand) {
    uiHandles.instance = instance;
    const std::string className = LoadString(instance, IDS_CLASS_NAME);
    const std::string title = LoadString(instance, IDS_TITLE);

    // Searched before this copy creates its window, which has the same class and title and would
    // otherwise be found instead.
    const Window running = FindTopLevelWindow(className, title);
    if (running != Window::NONE) {
        return SetForegroundWindow(running) ? StartUpResult::OTHER_COPY_RUNNING
                                            : StartUpResult::OTHER_COPY_SILENT;
    }

    RegisterMainWindowClass(instance, className);
    uiHandles.mainWindow =
        CreateWindow(className, title, MAIN_WINDOW_STYLE, USE_DEFAULT, USE_DEFAULT, USE_DEFAULT,
                     USE_DEFAULT, Window::NONE, instance);
    // Leaves before the later steps can use a missing window as owner.
    if (uiHandles.mainWindow == Window::NONE) return StartUpResult::NO_MAIN_WINDOW;

    // The pattern table must be filled before a pattern is copied from it, and the board before
    // StartScreenReader takes its copy.
    InitCellControlTable();
    InitPatternTable();
    CopyPatternToBoard();
    StartScreenReader();

    // Set ahead of the board screen, so both are in place when BoardScreenProc first runs.
    uiHandles.completionScreen = CompletionScreenProc;
    uiHandles.showBar = ShowGameBar;
    uiHandles.boardScreen = CreateModelessDialog(instance, FindDialogTemplate(instance, IDD_BOARD),
                                                 uiHandles.mainWindow, BoardScreenProc, 0);
    // The timer belongs to the board screen, so it can be set only once that window exists.
    SetTimer(uiHandles.boardScreen, CLOCK_TIMER, CLOCK_PERIOD_MS);
    SetGameRunning(false);  // no game yet
    ShowGameBar();

    ShellWindowCall(uiHandles.mainWindow, SHELL_TO_FRONT);
    ShowWindow(uiHandles.mainWindow, showCommand);
    // Paints the window at once instead of waiting for the message loop.
    UpdateWindow(uiHandles.mainWindow);
    return StartUpResult::RUN;
}
