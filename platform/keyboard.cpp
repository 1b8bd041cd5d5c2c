// The keyboard focus: which control has it, the tab order, and when focus marks show.
#include "platform/keyboard.h"

#include <memory>
#include <vector>

#include "platform/window_table.h"

namespace {

struct State {
    bool keyUsed = false;  // focus marks show from the first key on, never for taps alone
};
std::unique_ptr<State> state;

State& S() {
    // Made on first use, so the first call after ResetKeyboard starts again with `keyUsed` false.
    if (!state) state = std::make_unique<State>();
    return *state;
}

}  // namespace

void NoteKeyUsed() {
    if (S().keyUsed) return;
    S().keyUsed = true;
    MarkScreenDirty();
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
        // An index among the stops, not the children; it stays -1 when `from` is no stop itself,
        // say because it is disabled.
        if (child == from) at = int(stops.size());
        stops.push_back(child);
    }
    if (stops.empty()) return Window::NONE;
    const int count = int(stops.size());
    if (at < 0) return backwards ? stops.back() : stops.front();
    // Adding count - 1 steps back without a negative remainder: of three stops, back from 0 gives
    // (0 + 2) % 3 = 2.
    return stops[(at + (backwards ? count - 1 : 1)) % count];
}

bool ShowsFocusMark(const WindowRecord& control) {
    return S().keyUsed && HandleOf(control) == GetFocus();
}

void ResetKeyboard() {
    state.reset();
}

// ---- Keyboard focus ----------------------------------------------------------------------

Window GetFocus() {
    const Window front = ForegroundWindow();
    const WindowRecord* top = FindWindow(front);
    if (!top) return Window::NONE;
    const WindowRecord* control = FindWindow(top->focus);
    // The stored focus is checked at each read and not cleared, so a control disabled for a while
    // has it again once enabled, unless SetFocus moved it.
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
    // A top-level window stores NONE for itself, and GetFocus then falls back to the front window.
    // Focus set in a window behind waits there until that window is in front.
    const Window focus = top == window ? Window::NONE : window;
    if (topRecord->focus != focus) {
        topRecord->focus = focus;
        if (S().keyUsed) MarkScreenDirty();
    }
    return before;
}
