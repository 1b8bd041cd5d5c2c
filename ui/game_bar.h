// The game's buttons on the bar under the screen: Undo, Redo and Hint, enabled as the game
// stands.
#pragma once

// Hands the bar the buttons as the game stands now, their commands going to the main window.
// None while the splash shows: the bar is then only more of the splash to tap.
void ShowGameBar();
