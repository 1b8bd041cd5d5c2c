// Taking jumps back: the jumps of the game on the board, newest last.
#pragma once

#include "core/rules.h"

// Called for each jump made; New Game (and so a changed pattern) forgets them all.
void RecordJump(const Jump& jump);
void ForgetJumps();
bool CanUndo();

// Takes back the last jump: the two marbles come back, the jumper picked as it was before
// the jump, the pieces-left count one more, the put-down sound. After an ending the game
// runs again, its clock going on from where it stopped. False when nothing can be undone.
bool UndoLastJump();
