// The Options dialog: pattern and colour wait for OK; the sound box acts at once.
#include "ui/options_dialog.h"

#include <cstring>

#include "core/colour_sets.h"
#include "core/game_records.h"
#include "core/new_game.h"
#include "core/patterns.h"
#include "core/ui_handles.h"
#include "resources/resource_ids.h"

// Fills the dialog's controls from gameOptions, follows the player's choices and writes them back
// on OK. Open copies the current pattern and bitmaps into pendingOptions, PatternChosen and
// ColourChosen change only that copy, and Ok moves it into gameOptions and starts a new game. The
// sound box bypasses pendingOptions and writes gameOptions directly. MSG_INIT_DIALOG has to reach
// OptionsDialogProc first, because Ok copies the pending fields whether or not the player touched
// their boxes.
PendingOptions& pendingOptions = gameRecords.pendingOptions;

namespace {

constexpr const char* CHANGE_QUESTION =
    "The change(s) you requested will abort the current game.  Are you sure you want to do "
    "this?";
constexpr const char* CONFIRM_CAPTION = "Confirm...";
constexpr std::uint32_t YES_NO_QUESTION = QUESTION_YES_NO | QUESTION_ICON;
constexpr std::uint32_t FULL_SCREEN_WITH_OK =
    FULLSCREEN_SIZE | FULLSCREEN_INPUT_PANEL_DOWN | FULLSCREEN_OK_BUTTON;

LResult Send(Window dialog, int control, std::uint32_t message, WParam wParam, LParam lParam) {
    return SendMessage(GetDialogItem(dialog, control), message, wParam, lParam);
}

void SetPicture(Window dialog, int control, int bitmapId) {
    Send(dialog, control, PICTURE_SET_IMAGE, IMAGE_BITMAP,
         LParam(LoadBitmap(uiHandles.instance, bitmapId)));
}

// The text of the box's selected item; empty when nothing is selected.
void SelectedText(Window dialog, int control, char (&text)[COMBO_TEXT_CAPACITY]) {
    // Cleared first because a negative index skips the fetch, and the callers pass the buffer to
    // strcmp either way.
    text[0] = '\0';
    const LResult index = Send(dialog, control, COMBO_GET_INDEX, 0, 0);
    if (index >= 0) Send(dialog, control, COMBO_GET_TEXT, WParam(index), LParam(text));
}

void Open(Window dialog) {
    const FullScreenDialogInfo fullScreen{FULLSCREEN_MASK_FLAGS, dialog, FULL_SCREEN_WITH_OK};
    InitFullScreenDialog(&fullScreen);

    Send(dialog, IDC_SOUND_BOX, CHECKBOX_SET, gameOptions.soundOn ? 1 : 0, 0);

    // Items are added in table order, since the selection below is made by index.
    for (const PatternChoice& choice : PatternChoiceTable) {
        Send(dialog, IDC_PATTERN_BOX, COMBO_ADD_ITEM, 0, LParam(choice.name));
    }
    // Pattern numbers start at 1 and indexes at 0: pattern 3 selects item 2 and shows the preview
    // of PatternChoiceTable[2].
    Send(dialog, IDC_PATTERN_BOX, COMBO_SELECT, WParam(gameOptions.patternNumber - 1), 0);
    SetPicture(dialog, IDC_PATTERN_PREVIEW,
               PatternChoiceTable[gameOptions.patternNumber - 1].previewBitmapId);

    // The options hold bitmap ids rather than a set number, so the current set is found by its
    // marble bitmap; without a match the first set is selected.
    int colourIndex = 0;
    for (int i = 0; i < COLOUR_SET_COUNT; ++i) {
        Send(dialog, IDC_COLOUR_BOX, COMBO_ADD_ITEM, 0, LParam(ColourSetTable[i].name));
        if (ColourSetTable[i].marbleBitmapId == gameOptions.marbleBitmapId) colourIndex = i;
    }
    Send(dialog, IDC_COLOUR_BOX, COMBO_SELECT, WParam(colourIndex), 0);
    SetPicture(dialog, IDC_MARBLE_PREVIEW, gameOptions.marbleBitmapId);

    // Starting from the current values makes an untouched dialog compare as unchanged in Ok, and
    // lets a choice in one box leave the other's value alone.
    pendingOptions.patternNumber = gameOptions.patternNumber;
    pendingOptions.marbleBitmapId = gameOptions.marbleBitmapId;
    pendingOptions.selectedMarbleBitmapId = gameOptions.selectedMarbleBitmapId;
    pendingOptions.emptyHoleBitmapId = gameOptions.emptyHoleBitmapId;

    ShellWindowCall(dialog, SHELL_TO_FRONT);
}

void PatternChosen(Window dialog) {
    char text[COMBO_TEXT_CAPACITY];
    SelectedText(dialog, IDC_PATTERN_BOX, text);
    for (const PatternChoice& choice : PatternChoiceTable) {
        if (std::strcmp(text, choice.name) == 0) {
            SetPicture(dialog, IDC_PATTERN_PREVIEW, choice.previewBitmapId);
            // Open uses this number minus one as a table index, so an entry's number must stay one
            // above its position.
            pendingOptions.patternNumber = choice.number;
        }
    }
}

void ColourChosen(Window dialog) {
    char text[COMBO_TEXT_CAPACITY];
    SelectedText(dialog, IDC_COLOUR_BOX, text);
    for (const ColourSet& set : ColourSetTable) {
        if (std::strcmp(text, set.name) == 0) {
            SetPicture(dialog, IDC_MARBLE_PREVIEW, set.marbleBitmapId);
            // The three ids change together as one set, which is why Ok can compare the marble
            // bitmap alone.
            pendingOptions.marbleBitmapId = set.marbleBitmapId;
            pendingOptions.selectedMarbleBitmapId = set.selectedMarbleBitmapId;
            pendingOptions.emptyHoleBitmapId = set.emptyHoleBitmapId;
        }
    }
}

// With a game in progress and nothing changed, this only closes the dialog. With no game in
// progress it starts one even if the choices are the same, and asks nothing because there is no
// game to lose.
void Ok(Window dialog) {
    const bool unchanged = pendingOptions.patternNumber == gameOptions.patternNumber &&
                           pendingOptions.marbleBitmapId == gameOptions.marbleBitmapId;
    if (!(gameState.gameInProgress && unchanged)) {
        if (gameState.gameInProgress &&
            MessageBox(dialog, CHANGE_QUESTION, CONFIRM_CAPTION, YES_NO_QUESTION) == ANSWER_NO) {
            // Answering No also closes the dialog and drops the pending choices; a sound change
            // has already been applied and stays.
            EndDialog(dialog, 1);
            return;
        }
        // Stored before StartNewGame, so the options are already the new ones when it runs.
        gameOptions.patternNumber = pendingOptions.patternNumber;
        gameOptions.marbleBitmapId = pendingOptions.marbleBitmapId;
        gameOptions.selectedMarbleBitmapId = pendingOptions.selectedMarbleBitmapId;
        gameOptions.emptyHoleBitmapId = pendingOptions.emptyHoleBitmapId;
        StartNewGame(dialog);
    }
    ShellWindowCall(dialog, SHELL_TO_FRONT);
    EndDialog(dialog, 1);
}

}  // namespace

LResult OptionsDialogProc(Window dialog, std::uint32_t message, WParam wParam, LParam) {
    if (message == MSG_INIT_DIALOG) {
        Open(dialog);
        return 1;
    }
    if (message != MSG_COMMAND) return 0;
    const std::uint32_t id = CommandId(wParam);
    const std::uint32_t notification = CommandNotification(wParam);
    // The box's present state is read back whatever the notification, so a repeated command does
    // no harm.
    if (id == IDC_SOUND_BOX) {
        gameOptions.soundOn = Send(dialog, IDC_SOUND_BOX, CHECKBOX_GET, 0, 0) == 1;
    } else if (id == IDC_PATTERN_BOX && notification == NOTIFY_SELECTION_CHANGE) {
        PatternChosen(dialog);
    } else if (id == IDC_COLOUR_BOX && notification == NOTIFY_SELECTION_CHANGE) {
        ColourChosen(dialog);
    } else if (id == ID_OK) {
        Ok(dialog);
        return 1;
    }
    return 0;
}
