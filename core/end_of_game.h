// The end of a game: the test for a jump left, the outcome and the Completion screen.
#pragma once

// Run after every jump: when the rules leave no jump on the board, ends the game, draws
// the outcome, scores it and shows the Completion screen until the player closes it.
void CheckForEndOfGame();
