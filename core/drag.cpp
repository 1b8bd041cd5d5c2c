// The picked marble carried by a drag: its cell shows it lifted, the hole it would land in
// is marked (both by the board's one painter), and the marble itself floats under the
// pointer, a picture the platform draws over the screen.
#include "core/drag.h"

#include "core/board.h"
#include "core/game_records.h"
#include "core/rules.h"
#include "core/ui_handles.h"

void DragMarble(int pressedId, int underId, int x, int y) {
    const std::optional<CellPosition> from = CellFromControlId(pressedId);
    if (!from || !gameState.marbleSelected || gameState.selectedRow != from->row ||
        gameState.selectedColumn != from->column) {
        return;
    }
    if (!gameRecords.drag && underId == pressedId) return;
    std::optional<CellPosition> hole = CellFromControlId(underId);
    if (hole && !JumpIsLegal(Board, Jump{from->row, from->column, hole->row, hole->column}))
        hole.reset();
    const bool changed = !gameRecords.drag || gameRecords.drag->hole != hole;
    gameRecords.drag = GameRecords::MarbleDrag{*from, hole};
    if (changed) PaintBoard();
    FloatPicture(uiHandles.boardScreen,
                 LoadBitmap(uiHandles.instance, gameOptions.selectedMarbleBitmapId), x, y);
}

void EndMarbleDrag() {
    if (!gameRecords.drag) return;
    gameRecords.drag.reset();
    EndFloatPicture();
    PaintBoard();
}
