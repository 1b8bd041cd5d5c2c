// Composition, above the shell: opening the screen, painting the windows into it back to
// front with the shell over them, and presenting the areas that changed.
#pragma once

// Opens the display the first time a top-level window is made and connects the rooms
// the message loop and window destruction reach up to; false when the display cannot be
// opened (LastErrorText then says why).
bool OpenScreen();
// Composes the areas marked and presents what changed.
void ComposeScreen();
void ResetComposition();
