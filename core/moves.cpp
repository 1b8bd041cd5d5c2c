// Move handling: the selection, the eight jumps, and their pictures and sounds.
#include "core/moves.h"

#include <string>

#include "core/board.h"
#include "core/end_of_game.h"
#include "core/game_records.h"
#include "resources/resource_ids.h"

namespace {

void SelectMarble(int row, int column, int controlId) {
    if (gameState.marbleSelected) {
        SetCellPicture(gameState.selectedControlId, gameOptions.marbleBitmapId);
        Board[gameState.selectedRow][gameState.selectedColumn] = CELL_MARBLE;
    }
    gameState.selectedControlId = controlId;
    SetCellPicture(controlId, gameOptions.selectedMarbleBitmapId);
    Board[row][column] = CELL_SELECTED;
    gameState.marbleSelected = true;
    gameState.selectedColumn = column;
    gameState.selectedRow = row;
    PlayGameSound(IDW_SELECT);
}

void PutDownMarble(int row, int column, int controlId) {
    SetCellPicture(controlId, gameOptions.marbleBitmapId);
    Board[row][column] = CELL_MARBLE;
    gameState.marbleSelected = false;
    PlayGameSound(IDW_PUT_DOWN);
}

void TryJump(int row, int column) {
    if (!gameState.marbleSelected) return;
    const int r0 = gameState.selectedRow;
    const int c0 = gameState.selectedColumn;
    const int dr = row - r0;
    const int dc = column - c0;
    for (const JumpDirection& direction : JUMP_DIRECTIONS) {
        if (dr != direction.dr || dc != direction.dc) continue;
        // Source and target lie in the playing area, so the middle does too.
        const int middleRow = r0 + dr / 2;
        const int middleColumn = c0 + dc / 2;
        if (Board[middleRow][middleColumn] != CELL_MARBLE) return;

        gameState.marbleSelected = false;
        Board[row][column] = CELL_MARBLE;
        SetCellPicture(CellControlTable[row][column], gameOptions.marbleBitmapId);
        Board[r0][c0] = CELL_EMPTY;
        SetCellPicture(CellControlTable[r0][c0], gameOptions.emptyHoleBitmapId);
        Board[middleRow][middleColumn] = CELL_EMPTY;
        SetCellPicture(CellControlTable[middleRow][middleColumn], gameOptions.emptyHoleBitmapId);
        --gameState.piecesLeft;
        SetBoardLabel(IDC_PIECES_LEFT, std::to_string(gameState.piecesLeft));
        PlayGameSound(IDW_JUMP);
        CheckForEndOfGame();
        return;
    }
}

}  // namespace

void HandleCellTap(int row, int column, int controlId) {
    Expect(row >= 1 && row <= BOARD_SIZE && column >= 1 && column <= BOARD_SIZE,
           "a tapped cell lies in rows and columns 1..10");
    Expect(controlId == CellControlTable[row][column],
           "a tapped cell comes with its own control id");
    if (gameState.gameInProgress) {
        switch (Board[row][column]) {
            case CELL_MARBLE:
                SelectMarble(row, column, controlId);
                break;
            case CELL_SELECTED:
                PutDownMarble(row, column, controlId);
                break;
            case CELL_EMPTY:
                TryJump(row, column);
                break;
            default:  // no hole: nothing to do, selected or not
                break;
        }
    }
    CheckGameRecords("a tap");
}
