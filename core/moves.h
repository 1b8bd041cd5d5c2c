// What a tap on a board cell does: select, reselect, put down, or jump.
#pragma once

#include "core/rules.h"

// The board screen calls it for every tap on a cell: row and column 1..10, and the
// tapped control's id. After a jump it runs the end-of-game test, which may open the
// Completion screen; the call then returns when that screen has been closed.
void HandleCellTap(int row, int column, int controlId);
