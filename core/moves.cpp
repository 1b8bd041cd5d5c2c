// Move handling: the selection, the eight jumps, Undo and Redo, and their pictures and sounds.
#include "core/moves.h"

#include <optional>
#include <string>

#include "core/board.h"
#include "core/clock.h"
#include "core/end_of_game.h"
#include "core/game_records.h"
#include "core/hint.h"
#include "core/history.h"
#include "core/rules.h"
#include "resources/resource_ids.h"

namespace {

void SelectMarble(int row, int column) {
    if (gameState.marbleSelected)
        Board[gameState.selectedRow][gameState.selectedColumn] = CELL_MARBLE;
    gameState.selectedControlId = CellControlTable[row][column];
    Board[row][column] = CELL_SELECTED;
    gameState.marbleSelected = true;
    gameState.selectedColumn = column;
    gameState.selectedRow = row;
    PaintBoard();
    PlayGameSound(IDW_SELECT);
}

void PutDownMarble(int row, int column) {
    Board[row][column] = CELL_MARBLE;
    gameState.marbleSelected = false;
    PaintBoard();
    PlayGameSound(IDW_PUT_DOWN);
}

void TryJump(int row, int column) {
    if (!gameState.marbleSelected) return;
    PlayJump(Jump{gameState.selectedRow, gameState.selectedColumn, row, column});
}

}  // namespace

bool PlayJump(const Jump& jump) {
    if (!gameState.gameInProgress) return false;
    // The jumper lands as a plain marble; any other marble picked goes down first, so that
    // a jump Redo makes may leap over the marble the player has picked since.
    CellGrid board = Board;
    if (gameState.marbleSelected)
        board[gameState.selectedRow][gameState.selectedColumn] = CELL_MARBLE;
    if (!JumpIsLegal(board, jump)) return false;
    Board = board;
    gameState.marbleSelected = false;
    RecordJump(Board, jump);
    MakeJump(Board, jump);
    ForgetHint();
    gameState.piecesLeft = CountMarbles(Board);
    PaintBoard();
    SetBoardLabel(IDC_PIECES_LEFT, std::to_string(gameState.piecesLeft));
    PlayGameSound(IDW_JUMP);
    CheckGameRecords("a jump");
    CheckForEndOfGame();
    return true;
}

bool UndoJump() {
    const HistoryEntry* entry = StepBack();
    if (entry == nullptr) return false;
    ForgetHint();
    Board = entry->before;
    const Jump& jump = entry->jump;
    Board[jump.fromRow][jump.fromColumn] = CELL_SELECTED;
    gameState.marbleSelected = true;
    gameState.selectedRow = jump.fromRow;
    gameState.selectedColumn = jump.fromColumn;
    gameState.selectedControlId = CellControlTable[jump.fromRow][jump.fromColumn];
    gameState.piecesLeft = CountMarbles(Board);
    // After an ending the clock stood still; it goes on from there.
    SetGameRunning(true);
    PaintBoard();
    SetBoardLabel(IDC_PIECES_LEFT, std::to_string(gameState.piecesLeft));
    PlayGameSound(IDW_PUT_DOWN);
    CheckGameRecords("an undo");
    return true;
}

bool RedoJump() {
    const std::optional<Jump> jump = NextJump();
    return jump && PlayJump(*jump);
}

void HandleCellTap(int row, int column) {
    Expect(row >= 1 && row <= BOARD_SIZE && column >= 1 && column <= BOARD_SIZE,
           "a tapped cell lies in rows and columns 1..10");
    if (gameState.gameInProgress) {
        switch (Board[row][column]) {
            case CELL_MARBLE:
                SelectMarble(row, column);
                break;
            case CELL_SELECTED:
                PutDownMarble(row, column);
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
