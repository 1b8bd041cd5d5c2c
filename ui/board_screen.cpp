// The board screen's procedure: full-screen layout, cell taps to the rules, clock ticks.
#include "ui/board_screen.h"

#include "core/clock.h"
#include "core/game_records.h"
#include "core/moves.h"
#include "resources/resource_ids.h"

LResult BoardScreenProc(Window dialog, std::uint32_t message, WParam wParam, LParam) {
    switch (message) {
        case MSG_INIT_DIALOG: {
            // The board needs every pixel: full screen, but no OK button to leave it by.
            const FullScreenDialogInfo info{FULLSCREEN_MASK_FLAGS, dialog,
                                            FULLSCREEN_SIZE | FULLSCREEN_INPUT_PANEL_DOWN};
            InitFullScreenDialog(&info);
            ShellWindowCall(dialog, SHELL_TO_FRONT);
            return 1;
        }
        case MSG_COMMAND: {
            const int id = int(CommandId(wParam));
            if (id == ID_OK) {
                EndDialog(dialog, 1);
                return 1;
            }
            if (const auto cell = CellFromControlId(id)) HandleCellTap(cell->row, cell->column, id);
            return 0;
        }
        case MSG_TIMER:
            if (const auto text = ClockTick()) SetDialogItemText(dialog, IDC_ELAPSED, *text);
            return 0;
    }
    return 0;
}
