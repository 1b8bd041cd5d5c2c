// The button bar under the screen: Undo, Hint, and the game's line of text, in the shell's
// grey and font.
#include "platform/button_bar.h"

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/drawing.h"
#include "platform/geometry.h"
#include "platform/look.h"
#include "platform/text.h"
#include "platform/window_table.h"

namespace {

constexpr Rect UNDO_BUTTON{3, SCREEN_HEIGHT + 3, 45, FRAME_HEIGHT - 3};
constexpr Rect HINT_BUTTON{49, SCREEN_HEIGHT + 3, 91, FRAME_HEIGHT - 3};
constexpr Rect TEXT_AREA{95, SCREEN_HEIGHT + 1, SCREEN_WIDTH - 3, FRAME_HEIGHT};

struct State {
    Window target = Window::NONE;
    std::uint32_t undoCommand = 0;
    std::uint32_t hintCommand = 0;
    std::string status;
    std::string best;
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

bool Send(std::uint32_t command) {
    State& s = S();
    if (s.target == Window::NONE || !IsWindow(s.target)) return false;
    PostMessage(s.target, MSG_COMMAND, WParam(command), 0);
    return true;
}

}  // namespace

void SetButtonBarTarget(Window window, std::uint32_t undoCommand, std::uint32_t hintCommand) {
    State& s = S();
    s.target = window;
    s.undoCommand = undoCommand;
    s.hintCommand = hintCommand;
}

void SetButtonBarText(std::string_view status, std::string_view best) {
    State& s = S();
    if (s.status == status && s.best == best) return;
    s.status = status;
    s.best = best;
    MarkScreenDirty(BUTTON_BAR);
}

void DrawButtonBar(Canvas& frame, const Rect& clip) {
    const State& s = S();
    const Rect bar = Intersect(BUTTON_BAR, clip);
    FillRect(frame, BUTTON_BAR, COLOUR_FACE, bar);
    FillRect(frame, Rect{0, SCREEN_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT + 1}, COLOUR_SHADOW, bar);
    for (const auto& [rect, label] : {std::pair{UNDO_BUTTON, "Undo"}, {HINT_BUTTON, "Hint"}}) {
        DrawRaisedFace(frame, rect, bar);
        DrawLabel(frame, rect, label, TextAlign::CENTER, COLOUR_BLACK, bar);
    }
    const std::string& text = s.status.empty() ? s.best : s.status;
    const std::vector<std::string> lines = WrapText(text, TEXT_AREA.right - TEXT_AREA.left, true);
    const int height = int(lines.size()) * TextLineHeight();
    const Rect area{TEXT_AREA.left, TEXT_AREA.top + (TEXT_AREA.bottom - TEXT_AREA.top - height) / 2,
                    TEXT_AREA.right, TEXT_AREA.bottom};
    DrawTextInRect(frame, area, text, s.status.empty() ? TextAlign::RIGHT : TextAlign::LEFT, true,
                   COLOUR_BLACK, bar);
}

bool ButtonBarTap(int x, int y) {
    if (!Contains(BUTTON_BAR, x, y)) return false;
    const State& s = S();
    if (Contains(UNDO_BUTTON, x, y)) Send(s.undoCommand);
    if (Contains(HINT_BUTTON, x, y)) Send(s.hintCommand);
    return true;
}

bool ButtonBarKey(const InputEvent& event) {
    if (event.kind != InputEvent::KEY_DOWN || event.held != 0) return false;
    const State& s = S();
    if (event.key == 'U' || event.key == KEY_BACKSPACE) return Send(s.undoCommand);
    if (event.key == 'H') return Send(s.hintCommand);
    return false;
}

std::string ButtonBarShownText() {
    const State& s = S();
    return s.status.empty() ? s.best : s.status;
}

void ResetButtonBar() {
    state.reset();
}
