// The board screen's procedure: full-screen layout, cell taps to the rules, clock ticks,
// and the keyboard's cursor over the cells. A tap or key on the board ends Hint's marks.
#include "ui/board_screen.h"

#include <algorithm>
#include <cstdint>

#include "core/clock.h"
#include "core/drag.h"
#include "core/game_records.h"
#include "core/hint.h"
#include "core/moves.h"
#include "resources/resource_ids.h"

namespace {

// The keyboard's cursor is the focus among the cells: it starts in the middle of the board.
constexpr int CURSOR_START_ROW = 5;
constexpr int CURSOR_START_COLUMN = 5;

// The arrows move the cursor one cell, stopping at the edges; every cell can take it,
// holes or not, as every cell can be tapped. Enter and Space on the cell are its tap.
bool MoveCursor(Window dialog, int key) {
    int rowStep = 0, columnStep = 0;
    switch (key) {
        case KEY_UP:
            rowStep = -1;
            break;
        case KEY_DOWN:
            rowStep = 1;
            break;
        case KEY_LEFT:
            columnStep = -1;
            break;
        case KEY_RIGHT:
            columnStep = 1;
            break;
        default:
            return false;
    }
    const auto cell = CellFromControlId(GetDialogItemId(GetFocus()));
    if (!cell) return false;
    const int row = std::clamp(cell->row + rowStep, 1, BOARD_SIZE);
    const int column = std::clamp(cell->column + columnStep, 1, BOARD_SIZE);
    SetFocus(GetDialogItem(dialog, CellControlTable[row][column]));
    return true;
}

// A pointer message's point in the dialog, 16 bits each way with their sign.
int PointerX(LParam lParam) {
    return std::int16_t(lParam & 0xFFFF);
}
int PointerY(LParam lParam) {
    return std::int16_t((lParam >> 16) & 0xFFFF);
}

}  // namespace

LResult BoardScreenProc(Window dialog, std::uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case MSG_INIT_DIALOG: {
            // The board needs every pixel: full screen, but no OK button to leave it by.
            const FullScreenDialogInfo info{FULLSCREEN_MASK_FLAGS, dialog,
                                            FULLSCREEN_SIZE | FULLSCREEN_INPUT_PANEL_DOWN};
            InitFullScreenDialog(&info);
            ShellWindowCall(dialog, SHELL_TO_FRONT);
            SetFocus(
                GetDialogItem(dialog, CellControlTable[CURSOR_START_ROW][CURSOR_START_COLUMN]));
            return 1;
        }
        case MSG_COMMAND: {
            const int id = int(CommandId(wParam));
            if (id == ID_OK) {
                EndDialog(dialog, 1);
                return 1;
            }
            if (const auto cell = CellFromControlId(id)) {
                DropHintMarks();
                HandleCellTap(cell->row, cell->column);
            }
            return 0;
        }
        case MSG_KEY_DOWN:
            DropHintMarks();
            return MoveCursor(dialog, int(wParam)) ? 1 : 0;
        case MSG_POINTER_MOVE:
            DragMarble(int(wParam & 0xFFFF), int(wParam >> 16), PointerX(lParam), PointerY(lParam));
            return 0;
        case MSG_POINTER_UP:
            EndMarbleDrag();
            return 0;
        case MSG_TIMER:
            if (const auto text = ClockTick()) SetDialogItemText(dialog, IDC_ELAPSED, *text);
            return 0;
    }
    return 0;
}
