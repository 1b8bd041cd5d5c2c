// The game's history: each jump made with the position before it, and Undo and Redo over it.
#pragma once

#include <cstddef>
#include <vector>

#include "core/rules.h"

// One jump of the game and the board as it stood just before it, nothing picked.
struct HistoryEntry {
    CellGrid before{};
    Jump jump{};
};

// The jumps of the game on the board, oldest first. The first `position` of them stand; the
// rest were taken back. Undo moves the position and puts back the position kept there,
// so that nothing has to make a jump in reverse; Redo plays the next jump again.
struct History {
    std::vector<HistoryEntry> entries;
    std::size_t position = 0;
};

// A jump is about to be made on `before`: it stands after the ones that stand now. The
// jumps taken back stay when it is the first of them, made again; any other jump ends them.
void RecordJump(const CellGrid& before, const Jump& jump);
// New Game (and so a changed pattern) forgets every jump.
void ClearHistory();
bool CanUndo();
bool CanRedo();

// Takes back the last jump that stands: the board as it was before it, the jumper picked as
// it was then, the pieces-left count, the put-down sound. After an ending the game runs
// again, its clock going on from where it stopped. False when nothing can be undone.
bool UndoJump();
// Makes the first jump taken back again, through PlayJump, as if the player made it: a marble
// picked since goes down first, and a jump that ended the game ends it again. False when
// nothing can be redone.
bool RedoJump();
