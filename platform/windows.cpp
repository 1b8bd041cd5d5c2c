// The windows' life: destroying a window with all it owns, the default procedure, and
// marking windows to be drawn again.
#include "platform/windows.h"

#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/drawing.h"
#include "platform/message_loop.h"
#include "platform/single_instance.h"
#include "platform/window_table.h"

namespace {

struct State {
    // Set by the room above when it opens the screen, as the message loop's hooks are.
    void (*windowGone)(Window window) = nullptr;
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

}  // namespace

void SetWindowGoneHook(void (*hook)(Window window)) {
    S().windowGone = hook;
}

void ResetWindows() {
    state.reset();
}

bool InvalidateRect(Window window, const Rect*, bool) {
    if (window != Window::NONE && !FindWindow(window)) return false;
    if (window == Window::NONE)
        MarkScreenDirty();
    else
        MarkWindowDirty(window);
    return true;
}

bool SetWindowText(Window window, std::string_view text) {
    WindowRecord* record = FindWindow(window);
    if (!record) return false;
    if (record->text == text) return true;
    record->text = text;
    // A top-level window's title shows in the title bar; a control's text in the control.
    if (IsTopLevel(*record))
        MarkScreenDirty();
    else
        MarkWindowDirty(window);
    if (window == MainWindow()) CurrentBackend().SetTitle(text);
    return true;
}

LResult DefaultWindowProc(Window window, std::uint32_t message, WParam wParam, LParam) {
    WindowRecord* record = FindWindow(window);
    if (!record) return 0;
    switch (message) {
        case MSG_ERASE_BACKGROUND: {
            std::uint32_t colour = 0;
            if (!BrushColour(record->background, &colour)) return 0;
            FillSurface(Surface(std::uint32_t(wParam)), colour);
            return 1;
        }
        case MSG_CLOSE:
            DestroyWindow(window);
            return 0;
        case MSG_PAINT: {
            PaintInfo paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        default:
            return 0;
    }
}

bool DestroyWindow(Window window) {
    WindowRecord* record = FindWindow(window);
    if (!record) return false;
    if (record->destroying) return true;
    record->destroying = true;
    // The main window going is the program closing (Exit, the desktop's close button): a
    // launch from now on must take its place, not be told it came forward. So the
    // rendezvous is let go first, well before the desktop window goes at exit.
    if (window == MainWindow()) StopListening();
    // A control takes its own area with it; a screen, dialog or the menu bar, the shell's too.
    const bool wholeScreen = IsTopLevel(*record) || record->kind == WindowKind::MENU_BAR;
    if (!wholeScreen) MarkWindowDirty(window);

    // What the window owns goes first, the topmost first.
    for (Window owned = LastOwnedWindow(window); owned != Window::NONE;
         owned = LastOwnedWindow(window))
        DestroyWindow(owned);
    if (S().windowGone) S().windowGone(window);
    SendMessage(window, MSG_DESTROY, 0, 0);
    const std::vector<Window> children = record->children;
    for (Window child : children) DestroyWindow(child);

    ForgetWindowMessages(window);
    FreeWindowRecord(window);
    if (wholeScreen) MarkScreenDirty();
    return true;
}
