// The button bar under the screen: the program's buttons laid out from the left, and its line
// of text in what is left, in the shell's grey and font.
#include "platform/button_bar.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/drawing.h"
#include "platform/geometry.h"
#include "platform/look.h"
#include "platform/text.h"
#include "platform/window_table.h"

namespace {

constexpr int BAR_MARGIN = 3;     // around the buttons and the text
constexpr int BUTTON_GAP = 4;     // between two buttons, and the last one and the text
constexpr int LABEL_PADDING = 6;  // either side of a button's label
constexpr int MIN_BUTTON_WIDTH = 30;
constexpr int BUTTON_TOP = SCREEN_HEIGHT + BAR_MARGIN;
constexpr int BUTTON_BOTTOM = FRAME_HEIGHT - BAR_MARGIN;

struct State {
    Window target = Window::NONE;
    std::vector<BarButton> buttons;
    std::vector<Rect> rects;  // of each button, in the frame
    Rect textArea{BAR_MARGIN, SCREEN_HEIGHT + 1, SCREEN_WIDTH - BAR_MARGIN, FRAME_HEIGHT};
    BarText text;
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

void LayOut(State& s) {
    s.rects.clear();
    int left = BAR_MARGIN;
    for (const BarButton& button : s.buttons) {
        const int width = std::max(MIN_BUTTON_WIDTH, TextWidth(button.label) + 2 * LABEL_PADDING);
        s.rects.push_back(Rect{left, BUTTON_TOP, left + width, BUTTON_BOTTOM});
        left += width + BUTTON_GAP;
    }
    s.textArea.left = s.buttons.empty() ? BAR_MARGIN : left;
}

void Press(const BarButton& button) {
    const State& s = S();
    if (!button.enabled || s.target == Window::NONE || !IsWindow(s.target)) return;
    PostMessage(s.target, MSG_COMMAND, WParam(button.command), 0);
}

}  // namespace

void SetButtonBar(Window target, const std::vector<BarButton>& buttons) {
    State& s = S();
    s.target = target;
    if (s.buttons == buttons) return;
    s.buttons = buttons;
    LayOut(s);
    MarkScreenDirty(BUTTON_BAR);
}

void SetButtonBarText(std::string_view status, std::string_view best) {
    State& s = S();
    if (s.text.status == status && s.text.best == best) return;
    s.text.status = status;
    s.text.best = best;
    MarkScreenDirty(BUTTON_BAR);
}

void DrawButtonBar(Canvas& frame, const Rect& clip) {
    const State& s = S();
    const Rect bar = Intersect(BUTTON_BAR, clip);
    FillRect(frame, BUTTON_BAR, COLOUR_FACE, bar);
    FillRect(frame, Rect{0, SCREEN_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT + 1}, COLOUR_SHADOW, bar);
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        DrawRaisedFace(frame, s.rects[i], bar);
        DrawLabel(frame, s.rects[i], s.buttons[i].label, TextAlign::CENTER,
                  s.buttons[i].enabled ? COLOUR_BLACK : COLOUR_DISABLED, bar);
    }
    const Rect& area = s.textArea;
    const std::string& text = s.text.Shown();
    const std::vector<std::string> lines = WrapText(text, area.right - area.left, true);
    const int height = int(lines.size()) * TextLineHeight();
    const Rect centred{area.left, area.top + (area.bottom - area.top - height) / 2, area.right,
                       area.bottom};
    DrawTextInRect(frame, centred, text, s.text.status.empty() ? TextAlign::RIGHT : TextAlign::LEFT,
                   true, COLOUR_BLACK, bar);
}

bool ButtonBarTap(int x, int y) {
    if (!Contains(BUTTON_BAR, x, y)) return false;
    const State& s = S();
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        if (Contains(s.rects[i], x, y)) {
            Press(s.buttons[i]);
            break;
        }
    }
    return true;
}

bool ButtonBarKey(const InputEvent& event) {
    if (event.kind != InputEvent::KEY_DOWN) return false;
    const State& s = S();
    if (s.target == Window::NONE || !IsWindow(s.target)) return false;
    for (const BarButton& button : s.buttons) {
        for (const BarKey& key : button.keys) {
            if (key.key != event.key || key.held != event.held) continue;
            // A disabled button's key still belongs to the bar: it does nothing.
            Press(button);
            return true;
        }
    }
    return false;
}

const BarText& ButtonBarTextSet() {
    return S().text;
}

void ResetButtonBar() {
    state.reset();
}

ButtonBarView DescribeButtonBar() {
    const State& s = S();
    ButtonBarView view;
    for (std::size_t i = 0; i < s.buttons.size(); ++i)
        view.buttons.push_back({s.buttons[i].label, s.rects[i], s.buttons[i].enabled});
    view.text = s.text.Shown();
    view.textPlace = s.textArea;
    return view;
}
