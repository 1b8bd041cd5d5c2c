// Keys and the keyboard focus: which window takes a key, Alt alone as the menu key, the
// characters keys type, and when focus marks show.
#include "platform/backend.h"
#include "platform/window_manager.h"

namespace {

struct State {
    bool keyUsed = false;  // focus marks show from the first key on, never for taps alone
    bool altDown = false;
    bool altAlone = false;  // Alt went down and no other key followed yet
};
State keys;

void SendKeyToFocus(int key, LParam held) {
    const Window target = GetFocus();
    if (target == Window::NONE || !IsWindowEnabled(TopLevelOf(target))) return;
    PostMessage(target, MSG_KEY_DOWN, WParam(key), held);
}

}  // namespace

void HandleKeyInput(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::KEY_DOWN:
            if (!keys.keyUsed) {
                keys.keyUsed = true;
                MarkScreenDirty();
            }
            if (event.key == KEY_ALT) {
                // Alt is the menu key only when it comes up again with no key in between;
                // held with a key it is a modifier. Its auto-repeat changes nothing.
                if (!keys.altDown) keys.altAlone = true;
                keys.altDown = true;
                return;
            }
            keys.altAlone = false;
            if (!ShellKey(event.key, event.held)) SendKeyToFocus(event.key, event.held);
            return;
        case InputEvent::KEY_UP: {
            if (event.key != KEY_ALT) return;
            const bool alone = keys.altAlone;
            keys.altDown = keys.altAlone = false;
            if (alone && !ShellKey(KEY_ALT, 0)) SendKeyToFocus(KEY_ALT, 0);
            return;
        }
        case InputEvent::KEYS_RELEASED:
            // Alt+Tab to another program: the Alt that comes up is no menu key.
            keys.altDown = keys.altAlone = false;
            return;
        default:
            return;
    }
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

void TranslateMessage(const Message* message) {
    if (!message || message->message != MSG_KEY_DOWN) return;
    if (message->lParam & (KEY_HELD_CTRL | KEY_HELD_ALT)) return;
    const int key = int(message->wParam);
    int character = 0;
    if (key >= 'A' && key <= 'Z')
        character = (message->lParam & KEY_HELD_SHIFT) ? key : key - 'A' + 'a';
    else if ((key >= '0' && key <= '9' && !(message->lParam & KEY_HELD_SHIFT)) ||
             key == KEY_SPACE || key == KEY_RETURN || key == KEY_ESCAPE || key == KEY_TAB ||
             key == KEY_BACKSPACE)
        character = key;
    if (character != 0) PostMessage(message->window, MSG_CHAR, WParam(character), message->lParam);
}
