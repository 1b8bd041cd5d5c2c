// The run's window handles, which the screens and the rules' drawing share.
#pragma once

#include "platform/platform.h"

// Start-up and the main window fill them; the board's drawing and the end of a game read
// `instance`, `mainWindow` and `boardScreen`. They live in the game's records.
struct UiHandles {
    Instance instance = Instance::NONE;
    Window mainWindow = Window::NONE;
    Window boardScreen = Window::NONE;
    Window menuBar = Window::NONE;
    ActivationInfo activationInfo;
    // What the screens show beside the board (the bar's buttons) follows the game through it.
    void (*showBar)() = nullptr;
    // The Completion screen's procedure lives with the screens; start-up hands it over.
    WindowProc completionScreen = nullptr;
};

extern UiHandles& uiHandles;
