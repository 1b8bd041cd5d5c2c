// What a tap on a board cell does (select, reselect, put down, or jump), and playing a jump.
#pragma once

#include "core/rules.h"

// The board screen calls it for every tap on a cell, row and column 1..10. After a jump it
// runs the end-of-game test, which may open the Completion screen; the call then returns
// when that screen has been closed.
void HandleCellTap(int row, int column);

// Plays a jump however it was asked for (taps, keys, a drag, Redo, a test): with a game
// running and the jump legal, a marble picked is put down, the jump is made and recorded,
// a hint is dropped, the cells, the pieces-left count and the jump's sound follow, and the
// end-of-game test runs. False, with nothing changed, for a jump that cannot be made now.
bool PlayJump(const Jump& jump);
