// Start-up, the main window and its menu bar: the spine of the program.
#pragma once

#include "platform/platform.h"

// Runs the program: start-up, then the message loop. The result is the exit code.
int AppMain(Instance instance, int showCommand);

enum class StartUpResult {
    RUN,                 // the main window exists; run the message loop
    OTHER_COPY_RUNNING,  // another copy was brought forward; end with exit code 0
    OTHER_COPY_SILENT,   // another copy runs but did not come forward when asked
    NO_MAIN_WINDOW,      // the main window could not be made (no display, say)
};
StartUpResult StartUp(Instance instance, int showCommand);

void RegisterMainWindowClass(Instance instance, const std::string& className);
LResult MainWindowProc(Window window, std::uint32_t message, WParam wParam, LParam lParam);
// The shell's menu bar for the main window; NONE when it cannot be made.
Window CreateMenuBar(Window window);
