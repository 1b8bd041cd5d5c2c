// The SDL2 back end: a desktop window showing the screen at a whole scale factor.
#pragma once

#include <memory>

#include "platform/backend.h"

std::unique_ptr<Backend> MakeSdlBackend();

// Where the 240 × 320 screen sits in a window of the given size: the largest whole
// scale factor that fits (at least 1), centred.
struct ScreenPlacement {
    int scale = 1;
    int left = 0;
    int top = 0;
};
ScreenPlacement PlaceScreen(int windowWidth, int windowHeight);
// The scale factor a new window opens at on a display area of this size: the largest
// that fills at most 90 % of it, and never below 2.
int OpeningScale(int displayWidth, int displayHeight);

// For the back end's own tests, which run it on SDL's offscreen or dummy video driver.
// Each acts on the SDL back end in use, with its display open.
namespace sdl_testing {
struct Size {
    int width = 0;
    int height = 0;
};
Size WindowSize();
// What the window shows now, read back from its surface.
Canvas WindowPixels();
void ResizeWindow(int width, int height);
// Queues a left click or a finger touch as the windowing system would.
void PushClick(int windowX, int windowY);
void PushTouch(float normalisedX, float normalisedY);
// Queues a key going down or up, as the windowing system would: the key by SDL's name
// for it ("F10", "Left Alt"), the modifiers held as KEY_HELD_* flags.
void PushKey(const char* sdlName, bool down, std::intptr_t held = 0);
// Whether SDL gives the window the keyboard.
bool HasKeyboardFocus();
// The window's close button.
void PushClose();
std::string WindowTitle();
}  // namespace sdl_testing
