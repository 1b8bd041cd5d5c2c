// Taking jumps back, by the rules' cells: a jump made in reverse.
#include "core/undo.h"

#include <string>
#include <vector>

#include "core/board.h"
#include "core/game_records.h"
#include "core/hint.h"
#include "resources/resource_ids.h"

namespace {

// At most one a marble of the fullest pattern; never more than the game made.
std::vector<Jump> jumpsMade;

}  // namespace

void RecordJump(const Jump& jump) {
    jumpsMade.push_back(jump);
}

void ForgetJumps() {
    jumpsMade.clear();
}

bool CanUndo() {
    return !jumpsMade.empty();
}

bool UndoLastJump() {
    if (jumpsMade.empty()) return false;
    const Jump jump = jumpsMade.back();
    jumpsMade.pop_back();
    ForgetHint();
    // A marble picked since goes down again: before the jump, the jumper was the one picked.
    if (gameState.marbleSelected)
        Board[gameState.selectedRow][gameState.selectedColumn] = CELL_MARBLE;
    const CellPosition middle = JumpedCell(jump);
    Board[jump.toRow][jump.toColumn] = CELL_EMPTY;
    Board[middle.row][middle.column] = CELL_MARBLE;
    Board[jump.fromRow][jump.fromColumn] = CELL_SELECTED;
    gameState.marbleSelected = true;
    gameState.selectedRow = jump.fromRow;
    gameState.selectedColumn = jump.fromColumn;
    gameState.selectedControlId = CellControlTable[jump.fromRow][jump.fromColumn];
    ++gameState.piecesLeft;
    PaintBoard();
    SetBoardLabel(IDC_PIECES_LEFT, std::to_string(gameState.piecesLeft));
    // After an ending the clock stood still; it goes on from there.
    gameState.gameInProgress = true;
    PlayGameSound(IDW_PUT_DOWN);
    CheckGameRecords("an undo");
    return true;
}
