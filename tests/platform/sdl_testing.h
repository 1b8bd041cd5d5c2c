// Test hooks into the SDL back end, for its own tests, which run it on SDL's offscreen or
// dummy video driver. Each acts on the SDL back end in use, with its display open.
#pragma once

#include <cstdint>
#include <string>

#include "platform/canvas.h"

namespace sdl_testing {
struct Size {
    int width = 0;
    int height = 0;
};
Size WindowSize();
// What the window shows now, read back from its surface.
Canvas WindowPixels();
// Paints the whole window surface one colour behind the back end's back, so that a test
// sees which pixels the back end draws afterwards.
void MarkWindow(std::uint32_t colour);
void ResizeWindow(int width, int height);
// Queues a left button or a finger going down (or, with `down` false, lifting) as the
// windowing system would.
void PushClick(int windowX, int windowY, bool down = true);
void PushTouch(float normalisedX, float normalisedY, bool down = true);
// Queues a key going down or up, as the windowing system would: the key by SDL's name
// for it ("F10", "Left Alt"), the modifiers held as KEY_HELD_* flags.
void PushKey(const char* sdlName, bool down, std::intptr_t held = 0);
// Whether SDL gives the window the keyboard.
bool HasKeyboardFocus();
// The window's close button.
void PushClose();
std::string WindowTitle();
}  // namespace sdl_testing
