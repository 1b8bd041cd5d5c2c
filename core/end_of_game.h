// The end of a game: the test for a jump left, the outcome draw and the Completion screen.
#pragma once

#include "platform/platform.h"

// The Completion screen's procedure lives with the screens; start-up hands it over here
// before any game can end.
void SetCompletionScreenProc(WindowProc procedure);

// Whether some marble can still jump over a neighbour into an empty hole.
bool JumpLeft();

// The outcome 1..10 that a number of the 15-bit generator (0..32767) gives.
int OutcomeFromRandom(int n);

// Run after every jump: when no jump is left, ends the game, draws the outcome, scores
// it and shows the Completion screen until the player closes it.
void CheckForEndOfGame();
