// Starting a game on the current pattern.
#pragma once

#include "platform/platform.h"

// Begins a game on the current pattern, whatever state the last one was in. `window` is
// the one the game is started for: the main window for New Game, the Options dialog for
// its OK. It asks nothing: confirming the loss of a running game is the caller's part.
void StartNewGame(Window window);
