// Carrying the picked marble by a drag: it follows the pointer, and the hole it would jump
// into is marked; lifted anywhere but on that hole, it goes back to its cell.
#pragma once

// The pointer, pressed on the cell of control `pressedId`, is over the cell of control
// `underId` (0 for none) at (x, y) of the board screen. Only the marble the press picked is
// carried, and only once the pointer has left its cell: a press that stays is a tap.
void DragMarble(int pressedId, int underId, int x, int y);
// The pointer was lifted: the carried marble is no longer carried. A lifting on the hole
// then jumps, as the tap on it that follows makes it.
void EndMarbleDrag();
