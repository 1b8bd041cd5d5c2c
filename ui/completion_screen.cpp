// The Completion screen's procedure: picture by result, sound by result and outcome.
#include "ui/completion_screen.h"

#include "core/board.h"
#include "core/game_records.h"
#include "core/ui_handles.h"
#include "resources/resource_ids.h"

namespace {

// Row = outcomeIndex − 1.
constexpr int WON_SOUNDS[OUTCOME_COUNT] = {IDW_WON_1, IDW_WON_2, IDW_WON_3, IDW_WON_4, IDW_WON_5,
                                           IDW_WON_6, IDW_WON_7, IDW_WON_8, IDW_WON_9, IDW_WON_10};
// Same order as WON_SOUNDS, so one index serves both tables.
constexpr int LOST_SOUNDS[OUTCOME_COUNT] = {IDW_LOST_1, IDW_LOST_2, IDW_LOST_3, IDW_LOST_4,
                                            IDW_LOST_5, IDW_LOST_6, IDW_LOST_7, IDW_LOST_8,
                                            IDW_LOST_9, IDW_LOST_10};

}  // namespace

// Outcomes count from 1 and the tables from 0: outcome 1 reads slot 0 and outcome 10 slot 9. The
// range check keeps the index inside the tables.
int CompletionSound(int outcomeIndex, bool won) {
    if (outcomeIndex < 1 || outcomeIndex > OUTCOME_COUNT) return 0;
    return won ? WON_SOUNDS[outcomeIndex - 1] : LOST_SOUNDS[outcomeIndex - 1];
}

// Reads the result from gameState once, when the dialog opens, so `won` and `outcomeIndex` must be
// set before it is run. Later changes to them do not alter the picture or the sound.
LResult CompletionScreenProc(Window dialog, std::uint32_t message, WParam wParam, LParam) {
    switch (message) {
        case MSG_INIT_DIALOG: {
            const FullScreenDialogInfo info{
                FULLSCREEN_MASK_FLAGS, dialog,
                FULLSCREEN_SIZE | FULLSCREEN_INPUT_PANEL_DOWN | FULLSCREEN_OK_BUTTON};
            InitFullScreenDialog(&info);
            ShellWindowCall(dialog, SHELL_TO_FRONT);
            const Bitmap picture =
                LoadBitmap(uiHandles.instance, gameState.won ? IDB_WON : IDB_LOST);
            SendMessage(GetDialogItem(dialog, IDC_COMPLETION_PICTURE), PICTURE_SET_IMAGE,
                        IMAGE_BITMAP, LParam(picture));
            // 0 is CompletionSound's answer for an outcome out of range; the picture then shows
            // without a sound.
            if (const int sound = CompletionSound(gameState.outcomeIndex, gameState.won)) {
                PlayGameSound(sound);
            }
            return 1;
        }
        case MSG_COMMAND:
            // Only OK ends the dialog; any other command is left unhandled.
            if (CommandId(wParam) != ID_OK) return 0;
            EndDialog(dialog, 1);
            ShellWindowCall(dialog, SHELL_TO_FRONT);
            return 1;
    }
    return 0;
}
