// The message loop, above the window table: the queue, timers, getting and sending
// messages, and where input from the back end goes. Rooms above it join in through hooks.
#pragma once

#include "platform/platform.h"

struct InputEvent;

// What the loop asks of the rooms above it. They set these when the screen opens, so the
// loop names none of them; a hook left empty does nothing.
struct LoopHooks {
    // A tap the shell takes (bars, menus, overlays, a question box); false when it belongs
    // to the windows below.
    bool (*shellTap)(int x, int y) = nullptr;
    // A tap reached this window: a control that takes the focus takes it.
    void (*tapped)(Window window) = nullptr;
    // A tap below the screen, on the button bar; true when the bar took it.
    bool (*barTap)(int x, int y) = nullptr;
    // The pointer lifting, for a button of the bar held down; true when the bar took it.
    bool (*barRelease)(int x, int y) = nullptr;
    // A key the button bar takes before the keyboard sees it; true when it did.
    bool (*barKey)(const InputEvent& event) = nullptr;
    // A key from the back end (down, up, or all released).
    void (*key)(const InputEvent& event) = nullptr;
    // The queue ran dry while the screen has changes: compose and present them.
    void (*compose)() = nullptr;
    // The loop is about to wait: nothing queued, the screen composed.
    void (*idle)() = nullptr;
    // The back end laid the frame out anew: width and height of the screen with its bar.
    void (*layout)(int frameWidth, int frameHeight) = nullptr;
};
void SetLoopHooks(const LoopHooks& hooks);

// Wakes a waiting message loop so that it looks at its exit condition again.
void PostWakeUp();
// Ticks and input for a nested loop: one GetMessage + dispatch round. False on quit
// (the quit message is posted again so the outer loop ends too).
bool PumpOneMessage();
// A window is going away: its timers and waiting messages go with it.
void ForgetWindowMessages(Window window);

// Resets the queue and the timers for the next run.
void ResetMessageLoop();
