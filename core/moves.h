// What a tap on a board cell does (select, reselect, put down, or jump), playing a jump, and
// taking jumps back and making them again.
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

// Takes back the last jump that stands: the board as it was before it, the jumper picked as
// it was then, the pieces-left count, the put-down sound. After an ending the game runs
// again, its clock going on from where it stopped. False when nothing can be undone.
bool UndoJump();
// Makes the first jump taken back again, through PlayJump, as if the player made it: a marble
// picked since goes down first, and a jump that ended the game ends it again. False when
// nothing can be redone.
bool RedoJump();
