// Loading and drawing the board from the current pattern, and the board-screen calls.
#include "core/board.h"

#include "core/game_records.h"
#include "core/patterns.h"
#include "core/ui_handles.h"
#include "resources/resource_ids.h"

void SetCellPicture(int controlId, int bitmapId) {
    const Bitmap bitmap = LoadBitmap(uiHandles.instance, bitmapId);
    SendMessage(GetDialogItem(uiHandles.boardScreen, controlId), PICTURE_SET_IMAGE, IMAGE_BITMAP,
                LParam(bitmap));
}

void SetBoardLabel(int controlId, std::string_view text) {
    SetDialogItemText(uiHandles.boardScreen, controlId, text);
}

void PlayGameSound(int soundId) {
    if (!gameOptions.soundOn) return;
    PlaySound(soundId, uiHandles.instance, SOUND_RESOURCE | SOUND_ASYNC);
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
    const CellGrid& pattern = PatternTable[gameOptions.patternNumber];
    gameState.piecesLeft = 0;
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            int bitmapId = IDB_NO_HOLE;
            switch (pattern[row][column]) {
                case CELL_EMPTY:
                    bitmapId = IDB_EMPTY_HOLE;
                    break;
                case CELL_MARBLE:
                    bitmapId = gameOptions.marbleBitmapId;
                    ++gameState.piecesLeft;
                    break;
            }
            SetCellPicture(CellControlTable[row][column], bitmapId);
        }
    }
}
