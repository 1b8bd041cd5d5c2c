// Loading and drawing the board from the current pattern, and the board-screen calls.
#include "core/board.h"

#include "core/game_records.h"
#include "core/patterns.h"
#include "core/ui_handles.h"
#include "resources/resource_ids.h"

namespace {

void SetCellPicture(int controlId, int bitmapId) {
    const Bitmap bitmap = LoadBitmap(uiHandles.instance, bitmapId);
    SendMessage(GetDialogItem(uiHandles.boardScreen, controlId), PICTURE_SET_IMAGE, IMAGE_BITMAP,
                LParam(bitmap));
}

int PictureOf(std::int32_t cell) {
    switch (cell) {
        case CELL_EMPTY:
            return gameOptions.emptyHoleBitmapId;
        case CELL_MARBLE:
            return gameOptions.marbleBitmapId;
        case CELL_SELECTED:
            return gameOptions.selectedMarbleBitmapId;
    }
    return IDB_NO_HOLE;
}

}  // namespace

void PaintBoard() {
    if (uiHandles.boardScreen == Window::NONE) return;
    CellGrid shown = Board;
    // While Hint blinks, its two cells show the jump made: the marble gone, the hole filled.
    if (const std::optional<Jump>& blink = gameRecords.jumpShownMade) {
        for (const CellPosition cell :
             {CellPosition{blink->fromRow, blink->fromColumn}, {blink->toRow, blink->toColumn}}) {
            std::int32_t& code = shown[cell.row][cell.column];
            code = code == CELL_MARBLE || code == CELL_SELECTED ? CELL_EMPTY : CELL_MARBLE;
        }
    }
    // While a drag carries the picked marble: its cell shows it lifted, and the hole it would
    // jump into is marked.
    const auto& drag = gameRecords.drag;
    if (drag) shown[drag->from.row][drag->from.column] = CELL_EMPTY;
    PictureIdGrid pictures{};
    for (int row = 1; row <= BOARD_SIZE; ++row)
        for (int column = 1; column <= BOARD_SIZE; ++column)
            pictures[row][column] = PictureOf(shown[row][column]);
    // After the blink, Hint's marks: its marble as if picked, and the hole aglow.
    if (const std::optional<Jump>& marked = gameRecords.jumpMarked) {
        pictures[marked->fromRow][marked->fromColumn] = gameOptions.selectedMarbleBitmapId;
        pictures[marked->toRow][marked->toColumn] = IDB_HINT_HOLE;
    }
    if (drag && drag->hole) pictures[drag->hole->row][drag->hole->column] = IDB_DROP_HOLE;
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            const int bitmapId = pictures[row][column];
            if (ShownPictures[row][column] == bitmapId) continue;
            SetCellPicture(CellControlTable[row][column], bitmapId);
            ShownPictures[row][column] = bitmapId;
        }
    }
    UpdateBar();
}

void SetBoardLabel(int controlId, std::string_view text) {
    SetDialogItemText(uiHandles.boardScreen, controlId, text);
}

void PlayGameSound(int soundId) {
    if (!gameOptions.soundOn) return;
    PlaySound(soundId, uiHandles.instance, SOUND_RESOURCE | SOUND_ASYNC);
}

void UpdateBar() {
    if (uiHandles.showBar) uiHandles.showBar();
}

void CopyPatternToBoard() {
    const CellGrid& pattern = PatternTable[gameOptions.patternNumber];
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            Board[row][column] = pattern[row][column];
        }
    }
}

void DrawBoardFromPattern() {
    gameState.piecesLeft = CountMarbles(PatternTable[gameOptions.patternNumber]);
    PaintBoard();
}
