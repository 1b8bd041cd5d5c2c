// The dialog manager: dialogs built from DIALOGEX templates, modal and modeless, with their
// controls placed in dialog units.
#include "platform/dialogs.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/composition.h"
#include "platform/controls.h"
#include "platform/drawing.h"
#include "platform/keyboard.h"
#include "platform/message_loop.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/window_table.h"

namespace {

// The extended style that puts the shell's "ok" button in the title bar for the dialog.
constexpr std::uint32_t EXSTYLE_CAPTION_OK = 0x80000000;

// A parsed template with the resource id it came from, so that a second lookup of the id needs no
// parsing.
struct TemplateRecord {
    int id = 0;
    DialogTemplateData data;
};

struct State {
    // The table only grows until ResetDialogs drops it whole, so a handle keeps naming the same
    // template.
    std::vector<TemplateRecord> templates;  // a template handle is its index + 1
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

// Null for handle 0 and for a handle past the table's end. The pointer goes into the vector, so it
// holds only until FindDialogTemplate adds another template.
const DialogTemplateData* TemplateData(DialogTemplate dialogTemplate) {
    const std::size_t index = std::size_t(dialogTemplate);
    if (index == 0 || index > S().templates.size()) return nullptr;
    return &S().templates[index - 1].data;
}

// The dialog procedure sees every message first; what it leaves (result 0) gets the
// ordinary window defaults, which erase a dialog white.
LResult DialogManagerProc(Window dialog, std::uint32_t message, WParam wParam, LParam lParam) {
    // The record is not used again once the procedure has run, because the procedure may destroy
    // the dialog; the later calls look the window up by its handle.
    const WindowRecord* record = FindWindow(dialog);
    if (record && record->dialogProcedure) {
        const LResult handled = record->dialogProcedure(dialog, message, wParam, lParam);
        if (handled) return handled;
    }
    // Only keys the procedure answered with 0 get here, so a dialog can take over Tab, Enter or
    // Escape for itself.
    if (message == MSG_KEY_DOWN && DialogKey(dialog, int(wParam), lParam)) return 1;
    return DefaultWindowProc(dialog, message, wParam, lParam);
}

// Converts both edges instead of the size, so that items which touch in the template still touch
// on the screen. Items at x 0 and x 1, each 1 unit wide, become 0 to 2 and 2 to 3; a width
// converted alone would be 2 for both, and they would overlap.
Rect UnitsToPixels(int x, int y, int width, int height) {
    return Rect{DialogUnitsToPixels(x), DialogUnitsToPixels(y), DialogUnitsToPixels(x + width),
                DialogUnitsToPixels(y + height)};
}

void CreateControl(Window dialog, const DialogItemData& item) {
    WindowKind kind;
    // An item of an unknown class is reported and left out; the rest of the dialog is still made.
    if (!ControlKindFor(item.classAtom, item.className, item.style, &kind)) {
        std::fprintf(stderr, "platform: dialog item %d has a control class we do not have\n",
                     item.id);
        return;
    }
    Rect rect = UnitsToPixels(item.x, item.y, item.width, item.height);
    int listHeight = 0;
    if (kind == WindowKind::COMBO_BOX) {
        // A drop-down combo box's template height is that of its dropped list.
        listHeight = rect.bottom - rect.top - ComboFieldHeight();
        // Must come after the list's height is taken, which still needs the template's bottom
        // edge.
        rect.bottom = rect.top + ComboFieldHeight();
    }
    const Window control =
        NewChildWindow(dialog, kind, item.style, rect, item.id, item.text, ControlProc);
    if (WindowRecord* record = FindWindow(control)) record->listHeight = listHeight;
    if (kind == WindowKind::PICTURE && item.textResourceId > 0) {
        const Bitmap bitmap = LoadBitmap(ProgramInstance(), item.textResourceId);
        // A picture that cannot be loaded leaves its control in place without an image.
        if (bitmap != Bitmap::NONE)
            SendMessage(control, PICTURE_SET_IMAGE, IMAGE_BITMAP, LParam(bitmap));
    }
}

// Makes the dialog and its controls, hidden, then lets its procedure initialise it;
// it is shown afterwards, so that the first frame already shows the initialised dialog.
Window MakeDialog(DialogTemplate dialogTemplate, Window owner, WindowProc procedure,
                  LParam initParam, bool modal) {
    const DialogTemplateData* data = TemplateData(dialogTemplate);
    if (!data) return Window::NONE;
    Rect rect = UnitsToPixels(data->x, data->y, data->width, data->height);
    // Template positions count from the top of the work area; both edges move, so the height stays
    // the same.
    rect.top += WORK_AREA_TOP;
    rect.bottom += WORK_AREA_TOP;
    if (!OpenScreen()) return Window::NONE;
    const Window dialog =
        NewTopLevelWindow(WindowKind::DIALOG, "", data->title, data->style & ~STYLE_VISIBLE, rect,
                          owner, DialogManagerProc, GetStockBrush(STOCK_WHITE_BRUSH));
    if (dialog == Window::NONE) return Window::NONE;
    WindowRecord* record = FindWindow(dialog);
    // Set before any control is made and before MSG_INIT_DIALOG is sent; until then
    // DialogManagerProc has only the key handling and the defaults to offer.
    record->dialogProcedure = procedure;
    record->okButton = (data->exStyle & EXSTYLE_CAPTION_OK) != 0;
    // The template lives in the template table, which may grow while controls are made.
    const DialogTemplateData copy = *data;
    for (const DialogItemData& item : copy.items) CreateControl(dialog, item);
    SendMessage(dialog, MSG_INIT_DIALOG, 0, initParam);
    // Looked up again because the procedure may have destroyed the dialog while initialising it.
    record = FindWindow(dialog);
    if (!record) return Window::NONE;
    // The focus starts on the first tab stop, unless the procedure gave it elsewhere.
    if (record->focus == Window::NONE) record->focus = NextTabStop(dialog, Window::NONE, false);
    // A modal dialog is shown whatever its template says, a modeless one only if its style asks
    // for it. One that called EndDialog while initialising never appears, and RunModalDialog then
    // returns its result without pumping a message.
    if ((modal || (copy.style & STYLE_VISIBLE)) && !record->dialogEnded)
        ShowWindow(dialog, SHOW_NORMAL);
    return dialog;
}

}  // namespace

// True means the key is used up; false lets DialogManagerProc pass it on to the window defaults.
bool DialogKey(Window dialog, int key, LParam held) {
    const WindowRecord* record = FindWindow(dialog);
    if (!record) return false;
    switch (key) {
        case KEY_TAB: {
            const Window next = NextTabStop(dialog, record->focus, (held & KEY_HELD_SHIFT) != 0);
            if (next == Window::NONE) return false;
            SetFocus(next);
            return true;
        }
        case KEY_ESCAPE:
            return PressTitleBarOk(dialog);
        case KEY_RETURN: {
            // A focused push button takes Enter itself.
            const WindowRecord* focus = FindWindow(record->focus);
            if (focus && focus->kind == WindowKind::PUSH_BUTTON) return false;
            return PressTitleBarOk(dialog);
        }
        default:
            return false;
    }
}

// One unit is 10/6 pixel. Adding half the divisor rounds to the nearest pixel, and because integer
// division cuts toward zero, negative units need -3: 4 gives 43 / 6 = 7, and -4 gives -43 / 6 =
// -7.
int DialogUnitsToPixels(int units) {
    return (units * 10 + (units >= 0 ? 3 : -3)) / 6;
}

void ResetDialogs() {
    state.reset();
}

// Parses a template on its first request and returns the same handle afterwards. The range check
// comes first because the id is narrowed to 16 bits, where 0x10001 would pass for 1.
DialogTemplate FindDialogTemplate(Instance, int id) {
    if (id <= 0 || id > 0xFFFF) return DialogTemplate::NONE;
    State& s = S();
    for (std::size_t i = 0; i < s.templates.size(); ++i)
        if (s.templates[i].id == id) return DialogTemplate(i + 1);
    auto data = ParseDialogTemplate(FindResource(RESOURCE_DIALOG, std::uint16_t(id)));
    // A failure is not recorded, so a later call tries again.
    if (!data) return DialogTemplate::NONE;
    if (s.templates.size() == TEMPLATE_CAPACITY)
        PlatformFailure("the dialog template table is full (TEMPLATE_CAPACITY)");
    s.templates.push_back(TemplateRecord{id, std::move(*data)});
    // The size after the push is the new entry's index + 1.
    return DialogTemplate(s.templates.size());
}

// Returns -1 if the dialog could not be made, the result given to EndDialog if it ended, and 0 if
// the loop stopped or the dialog was destroyed before that. A procedure that ends with -1 or 0
// cannot be told from these cases.
LResult RunModalDialog(Instance, DialogTemplate dialogTemplate, Window owner, WindowProc procedure,
                       LParam initParam) {
    const Window dialog = MakeDialog(dialogTemplate, owner, procedure, initParam, true);
    if (dialog == Window::NONE) return -1;
    const Window ownerWindow = GetOwner(dialog);
    // Remembered so that an owner which was already disabled, by an outer modal dialog for
    // instance, is still disabled when this one closes.
    const bool ownerWasEnabled = IsWindowEnabled(ownerWindow);
    SetWindowEnabled(ownerWindow, false);

    const WindowRecord* record = FindWindow(dialog);
    while (record && !record->dialogEnded) {
        if (!PumpOneMessage()) break;
        // Any message may have destroyed the dialog, so its record is found anew before each look
        // at it.
        record = FindWindow(dialog);
    }
    const LResult result = record && record->dialogEnded ? record->dialogResult : 0;

    // The owner takes input again before the dialog goes, so there is no moment with the dialog
    // gone and its owner still disabled.
    if (ownerWasEnabled) SetWindowEnabled(ownerWindow, true);
    DestroyWindow(dialog);
    if (IsWindow(ownerWindow)) BringToFront(ownerWindow);
    return result;
}

Window CreateModelessDialog(Instance, DialogTemplate dialogTemplate, Window owner,
                            WindowProc procedure, LParam initParam) {
    return MakeDialog(dialogTemplate, owner, procedure, initParam, false);
}

// Only marks and hides the dialog, so a procedure can call it in the middle of a message.
// RunModalDialog destroys the window once its loop sees the mark; a modeless dialog stays hidden
// until something else destroys it.
bool EndDialog(Window dialog, LResult result) {
    WindowRecord* record = FindWindow(dialog);
    if (!record || record->kind != WindowKind::DIALOG) return false;
    record->dialogEnded = true;
    record->dialogResult = result;
    ShowWindow(dialog, SHOW_HIDE);
    PostWakeUp();  // a modal loop waiting for input looks at its dialog again
    return true;
}

// Looks at direct children only; if two share an id, the first in the list is found.
Window GetDialogItem(Window dialog, int id) {
    const WindowRecord* record = FindWindow(dialog);
    if (!record) return Window::NONE;
    for (Window child : record->children)
        if (const WindowRecord* control = FindWindow(child); control && control->id == id)
            return child;
    return Window::NONE;
}

// -1 stands both for an unknown window and for one that is not a control.
int GetDialogItemId(Window control) {
    const WindowRecord* record = FindWindow(control);
    return record && IsControl(record->kind) ? record->id : -1;
}

bool SetDialogItemText(Window dialog, int id, std::string_view text) {
    return SetWindowText(GetDialogItem(dialog, id), text);
}
