// What a tap on a board cell does: select, reselect, put down, or jump.
#pragma once

// One of the eight jumps: the landing hole lies (dr, dc) from the jumping marble, and the
// jumped marble halfway between.
struct JumpDirection {
    int dr;
    int dc;
};

// Tried in this order; a tap can match at most one of them.
inline constexpr JumpDirection JUMP_DIRECTIONS[] = {
    {-2, 0},   // up
    {+2, 0},   // down
    {0, -2},   // left
    {0, +2},   // right
    {-2, -2},  // up-left
    {-2, +2},  // up-right
    {+2, -2},  // down-left
    {+2, +2},  // down-right
};

// The board screen calls it for every tap on a cell: row and column 1..10, and the
// tapped control's id. After a jump it runs the end-of-game test, which may open the
// Completion screen; the call then returns when that screen has been closed.
void HandleCellTap(int row, int column, int controlId);
