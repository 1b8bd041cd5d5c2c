// The game's history: each jump made with the position before it, and an index for Undo
// and Redo (which moves.h plays).
#pragma once

#include <cstddef>
#include <optional>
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

// Undo: the last jump that stands is taken back, and its entry (the position before it)
// returned; nothing when no jump stands.
const HistoryEntry* StepBack();
// Redo: the first jump taken back, which stands again once it is played; nothing when none
// was taken back.
std::optional<Jump> NextJump();
