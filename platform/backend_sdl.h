// The SDL2 back end: a desktop window showing the screen as large as it fits.
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/screen_fit.h"

struct SDL_Window;

std::unique_ptr<Backend> MakeSdlBackend();

// The scale factor a new window opens at on a display area of this size: the largest
// that fills at most 90 % of it, and never below 2.
int OpeningScale(int displayWidth, int displayHeight);

// The desktop window of the SDL back end in use, for the back end's own tests (which
// drive it through SDL's event queue); stops the program when no such window is open.
SDL_Window* OpenSdlWindow();
