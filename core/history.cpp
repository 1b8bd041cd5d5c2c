// The game's history: positions kept before each jump, and an index into them.
#include "core/history.h"

#include <string>

#include "core/board.h"
#include "core/game_records.h"
#include "core/hint.h"
#include "core/moves.h"
#include "resources/resource_ids.h"

namespace {

History& GameHistory() {
    return gameRecords.history;
}

}  // namespace

void RecordJump(const CellGrid& before, const Jump& jump) {
    History& history = GameHistory();
    if (history.position < history.entries.size()) {
        const HistoryEntry& next = history.entries[history.position];
        if (next.jump == jump && next.before == before) {
            ++history.position;
            return;
        }
    }
    history.entries.resize(history.position);
    history.entries.push_back(HistoryEntry{before, jump});
    history.position = history.entries.size();
}

void ClearHistory() {
    GameHistory() = History{};
}

bool CanUndo() {
    return GameHistory().position > 0;
}

bool CanRedo() {
    return GameHistory().position < GameHistory().entries.size();
}

bool RedoJump() {
    if (!CanRedo()) return false;
    const Jump jump = GameHistory().entries[GameHistory().position].jump;
    return PlayJump(jump);
}

bool UndoJump() {
    if (GameHistory().position == 0) return false;
    const HistoryEntry& entry = GameHistory().entries[--GameHistory().position];
    ForgetHint();
    Board = entry.before;
    const Jump& jump = entry.jump;
    Board[jump.fromRow][jump.fromColumn] = CELL_SELECTED;
    gameState.marbleSelected = true;
    gameState.selectedRow = jump.fromRow;
    gameState.selectedColumn = jump.fromColumn;
    gameState.selectedControlId = CellControlTable[jump.fromRow][jump.fromColumn];
    gameState.piecesLeft = CountMarbles(Board);
    // After an ending the clock stood still; it goes on from there.
    gameState.gameInProgress = true;
    PaintBoard();
    SetBoardLabel(IDC_PIECES_LEFT, std::to_string(gameState.piecesLeft));
    PlayGameSound(IDW_PUT_DOWN);
    CheckGameRecords("an undo");
    return true;
}
