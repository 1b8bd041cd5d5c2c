// The keyboard focus: which control has it, the tab order, and when focus marks show.
#include "platform/keyboard.h"

#include <vector>

#include "platform/window_table.h"

namespace {

struct State {
    bool keyUsed = false;  // focus marks show from the first key on, never for taps alone
};
State keys;

}  // namespace

void NoteKeyUsed() {
    if (keys.keyUsed) return;
    keys.keyUsed = true;
    MarkScreenDirty();
}

bool TakesFocus(const WindowRecord& control) {
    if (!control.enabled) return false;
    if (control.style & STYLE_TABSTOP) return true;
    return (control.kind == WindowKind::PICTURE || control.kind == WindowKind::STATIC_TEXT) &&
           (control.style & STATIC_NOTIFY);
}

void TapMovesFocus(Window window) {
    const WindowRecord* record = FindWindow(window);
    if (record && IsControl(record->kind) && TakesFocus(*record)) SetFocus(window);
}

Window NextTabStop(Window window, Window from, bool backwards) {
    const WindowRecord* record = FindWindow(window);
    if (!record) return Window::NONE;
    std::vector<Window> stops;
    int at = -1;
    for (Window child : record->children) {
        const WindowRecord* control = FindWindow(child);
        if (!control || !(control->style & STYLE_TABSTOP) || !control->enabled || !control->visible)
            continue;
        if (child == from) at = int(stops.size());
        stops.push_back(child);
    }
    if (stops.empty()) return Window::NONE;
    const int count = int(stops.size());
    if (at < 0) return backwards ? stops.back() : stops.front();
    return stops[(at + (backwards ? count - 1 : 1)) % count];
}

bool ShowsFocusMark(const WindowRecord& control) {
    return keys.keyUsed && HandleOf(control) == GetFocus();
}

void ResetKeyboard() {
    keys = State{};
}

// ---- Keyboard focus ----------------------------------------------------------------------

Window GetFocus() {
    const Window front = ForegroundWindow();
    const WindowRecord* top = FindWindow(front);
    if (!top) return Window::NONE;
    const WindowRecord* control = FindWindow(top->focus);
    if (control && control->enabled && TopLevelOf(top->focus) == front &&
        IsWindowVisible(top->focus))
        return top->focus;
    return front;
}

Window SetFocus(Window window) {
    const Window before = GetFocus();
    const Window top = TopLevelOf(window);
    WindowRecord* topRecord = FindWindow(top);
    if (!topRecord) return before;
    const Window focus = top == window ? Window::NONE : window;
    if (topRecord->focus != focus) {
        topRecord->focus = focus;
        if (keys.keyUsed) MarkScreenDirty();
    }
    return before;
}
