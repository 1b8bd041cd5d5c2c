// The button bar beside the screen: the program's buttons laid out from the left (under the
// screen) or from the top (beside it), and its text in what is left, in the shell's grey
// and font.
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

constexpr int BAR_MARGIN = BUTTON_BAR_MARGIN;  // around the buttons and the text
constexpr int BUTTON_GAP = 4;                  // between two buttons, and the last one and the text
constexpr int LABEL_PADDING = 6;               // either side of a button's label
constexpr int MIN_BUTTON_WIDTH = 30;

struct State {
    Window target = Window::NONE;
    std::vector<BarButton> buttons;
    Rect bar{0, SCREEN_HEIGHT, SCREEN_WIDTH, FRAME_HEIGHT};
    std::vector<Rect> rects;  // of each button, in the frame
    Rect textArea{BAR_MARGIN, SCREEN_HEIGHT + 1, SCREEN_WIDTH - BAR_MARGIN, FRAME_HEIGHT};
    BarText text;
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

bool Beside(const State& s) {
    return s.bar.left >= SCREEN_WIDTH;
}

// Every button is at least as wide and as tall as the bar is thick, less its margins: a
// bar made thick for a finger has buttons a finger can hit both ways.
void LayOut(State& s) {
    s.rects.clear();
    const Rect& bar = s.bar;
    if (Beside(s)) {
        const int side = bar.right - bar.left - 2 * BAR_MARGIN;
        int top = bar.top + BAR_MARGIN;
        for (std::size_t i = 0; i < s.buttons.size(); ++i) {
            s.rects.push_back(Rect{bar.left + BAR_MARGIN, top, bar.right - BAR_MARGIN, top + side});
            top += side + BUTTON_GAP;
        }
        s.textArea = Rect{bar.left + BAR_MARGIN, top, bar.right - BAR_MARGIN, bar.bottom};
        return;
    }
    const int side = bar.bottom - bar.top - 2 * BAR_MARGIN;
    int left = bar.left + BAR_MARGIN;
    for (const BarButton& button : s.buttons) {
        const int width =
            std::max({MIN_BUTTON_WIDTH, side, TextWidth(button.label) + 2 * LABEL_PADDING});
        s.rects.push_back(Rect{left, bar.top + BAR_MARGIN, left + width, bar.bottom - BAR_MARGIN});
        left += width + BUTTON_GAP;
    }
    s.textArea = Rect{s.buttons.empty() ? BAR_MARGIN : left, bar.top + 1, SCREEN_WIDTH - BAR_MARGIN,
                      bar.bottom};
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
    MarkScreenDirty(s.bar);
}

void SetButtonBarText(std::string_view status, std::string_view best) {
    State& s = S();
    if (s.text.status == status && s.text.best == best) return;
    s.text.status = status;
    s.text.best = best;
    MarkScreenDirty(s.bar);
}

void DrawButtonBar(Canvas& frame, const Rect& clip) {
    const State& s = S();
    const Rect bar = Intersect(s.bar, clip);
    FillRect(frame, s.bar, COLOUR_FACE, bar);
    const Rect edge = Beside(s) ? Rect{s.bar.left, s.bar.top, s.bar.left + 1, s.bar.bottom}
                                : Rect{s.bar.left, s.bar.top, s.bar.right, s.bar.top + 1};
    FillRect(frame, edge, COLOUR_SHADOW, bar);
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
    const TextAlign align = Beside(s)               ? TextAlign::CENTER
                            : s.text.status.empty() ? TextAlign::RIGHT
                                                    : TextAlign::LEFT;
    DrawTextInRect(frame, centred, text, align, true, COLOUR_BLACK, bar);
}

bool ButtonBarTap(int x, int y) {
    if (!Contains(S().bar, x, y)) return false;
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

Rect ButtonBarRect() {
    return S().bar;
}

void LayOutButtonBar(int frameWidth, int frameHeight) {
    State& s = S();
    s.bar = frameWidth > SCREEN_WIDTH ? Rect{SCREEN_WIDTH, 0, frameWidth, SCREEN_HEIGHT}
                                      : Rect{0, SCREEN_HEIGHT, SCREEN_WIDTH, frameHeight};
    LayOut(s);
    MarkScreenDirty(s.bar);
}

const std::vector<Rect>& ButtonBarButtonRects() {
    return S().rects;
}

const BarText& ButtonBarTextSet() {
    return S().text;
}

void ResetButtonBar() {
    state.reset();
}
