// Test hooks into the SDL back end: its window's size and pixels, and input queued as the
// windowing system would queue it. Linked into the back end's tests only, never the game.
#include "tests/platform/sdl_testing.h"

#include <SDL.h>

#include "platform/backend_sdl.h"

namespace sdl_testing {

Size WindowSize() {
    Size size;
    SDL_GetWindowSize(OpenSdlWindow(), &size.width, &size.height);
    return size;
}

Canvas WindowPixels() {
    // The surface belongs to the window and is never freed here, only the copy is. SDL invalidates
    // it when the window is resized, so it is fetched anew on each call.
    SDL_Surface* surface = SDL_GetWindowSurface(OpenSdlWindow());
    if (surface == nullptr) return {};
    // Whatever format the window has, the copy holds one 32-bit word a pixel, which the row
    // pointer below relies on.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    if (copy == nullptr) return {};
    Canvas pixels(copy->w, copy->h, 0);
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        // The pitch counts bytes and may exceed four times the width, so the row's start is found
        // in bytes before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(copy->pixels) + std::ptrdiff_t(y) * copy->pitch);
        // The top byte carries no colour; without the mask, comparisons with 0xRRGGBB values could
        // fail.
        for (int x = 0; x < copy->w; ++x) pixels.At(x, y) = row[x] & 0xFFFFFF;
    }
    SDL_UnlockSurface(copy);
    SDL_FreeSurface(copy);
    return pixels;
}

// `colour` is 0xRRGGBB: 0x123456 splits into 0x12, 0x34 and 0x56, then is mapped to the surface's
// own format.
void MarkWindow(std::uint32_t colour) {
    SDL_Surface* surface = SDL_GetWindowSurface(OpenSdlWindow());
    if (surface == nullptr) return;
    SDL_FillRect(
        surface, nullptr,
        SDL_MapRGB(surface->format, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
}

void ResizeWindow(int width, int height) {
    SDL_SetWindowSize(OpenSdlWindow(), width, height);
}

void PushClick(int windowX, int windowY, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(OpenSdlWindow());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = windowX;
    event.button.y = windowY;
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&event);
}

// Positions are fractions of the window, not pixels: 0.5 is the middle.
void PushTouch(float normalisedX, float normalisedY, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    event.tfinger.windowID = SDL_GetWindowID(OpenSdlWindow());
    event.tfinger.x = normalisedX;
    event.tfinger.y = normalisedY;
    event.tfinger.pressure = 1;
    SDL_PushEvent(&event);
}

void PushKey(const char* sdlName, bool down, std::intptr_t held) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(OpenSdlWindow());
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // A name SDL does not know gives SDLK_UNKNOWN, and the event is queued all the same.
    event.key.keysym.sym = SDL_GetKeyFromName(sdlName);
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    // The modifiers travel in this event only; pushing it does not change what SDL_GetModState
    // reports.
    event.key.keysym.mod =
        Uint16(((held & KEY_HELD_SHIFT) ? KMOD_LSHIFT : 0) |
               ((held & KEY_HELD_CTRL) ? KMOD_LCTRL : 0) | ((held & KEY_HELD_ALT) ? KMOD_LALT : 0));
    SDL_PushEvent(&event);
}

bool HasKeyboardFocus() {
    return SDL_GetKeyboardFocus() == OpenSdlWindow();
}

void PushClose() {
    // SDL_QUIT names no window, so the result is not used.
    OpenSdlWindow();
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

std::string WindowTitle() {
    return SDL_GetWindowTitle(OpenSdlWindow());
}

}  // namespace sdl_testing
