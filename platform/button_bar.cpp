// The button bar beside the screen: the program's buttons laid out from the left (under the
// screen) or from the top (beside it), and its text in what is left, in the shell's grey
// and font. Its buttons behave as the screen's
// controls would: grey and deaf when they can do nothing, pressed while held, acting on a
// release inside; an open menu or list is modal to them.
#include "platform/button_bar.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/combo_list.h"
#include "platform/drawing.h"
#include "platform/geometry.h"
#include "platform/look.h"
#include "platform/shell.h"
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
    // The rows the text may use: below the bar's top edge line, to the frame's bottom.
    Rect textArea{BAR_MARGIN, SCREEN_HEIGHT + 1, SCREEN_WIDTH - BAR_MARGIN, FRAME_HEIGHT};
    BarText text;
    int pressed = -1;             // the button the pointer went down on, until it lifts
    std::vector<bool> shownLive;  // whether each button looked usable when last drawn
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

// A menu or a combo box's list open over the screen: it is modal, the bar's buttons with it.
bool ShellOverlayOpen() {
    return MenuOpen() || ComboListOpen();
}

bool TargetTakesCommands(const State& s) {
    return s.target != Window::NONE && IsWindow(s.target) && IsWindowEnabled(s.target) &&
           !ShellOverlayOpen();
}

// Whether the button can act now: the program's table says so, and neither a dialog nor an
// open menu stands between it and its window.
bool Live(const State& s, std::size_t i) {
    return s.buttons[i].enabled && TargetTakesCommands(s);
}

std::vector<bool> LiveButtons(const State& s) {
    std::vector<bool> live;
    for (std::size_t i = 0; i < s.buttons.size(); ++i) live.push_back(Live(s, i));
    return live;
}

void Press(const State& s, std::size_t i) {
    if (Live(s, i)) PostMessage(s.target, MSG_COMMAND, WParam(s.buttons[i].command), 0);
}

// The face of a button held down: the bevel turned in, the label a pixel down and right.
void DrawPressedFace(Canvas& frame, const Rect& r, const Rect& clip) {
    FillRect(frame, r, COLOUR_FACE, clip);
    FrameRect(frame, r, COLOUR_BLACK, clip);
    FrameRect(frame, Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, COLOUR_SHADOW, clip);
}

// The text in one line or two, the block centred in the bar's height. Two lines go a row
// closer than the font's line skip, whose air a bar of 24 rows cannot spare: so they keep a
// row free above and below.
void DrawBarText(Canvas& frame, const State& s, const Rect& clip) {
    const Rect& area = s.textArea;
    const std::string& text = s.text.Shown();
    const std::vector<std::string> lines = WrapText(text, area.right - area.left, true);
    if (lines.empty()) return;
    const int lineHeight = TextLineHeight();
    const int pitch = lines.size() > 1 ? lineHeight - 1 : lineHeight;
    const int height = pitch * int(lines.size() - 1) + lineHeight;
    // The font's line box keeps its spare rows above the capitals: a row higher centres the
    // letters themselves.
    int top = area.top + (area.bottom - area.top - height) / 2 - 1;
    const TextAlign align = Beside(s)               ? TextAlign::CENTER
                            : s.text.status.empty() ? TextAlign::RIGHT
                                                    : TextAlign::LEFT;
    for (const std::string& line : lines) {
        DrawTextInRect(frame, Rect{area.left, top, area.right, top + lineHeight}, line, align,
                       false, COLOUR_BLACK, clip);
        top += pitch;
    }
}

}  // namespace

void SetButtonBar(Window target, const std::vector<BarButton>& buttons) {
    State& s = S();
    s.target = target;
    if (s.buttons == buttons) return;
    s.buttons = buttons;
    s.pressed = -1;
    LayOut(s);
    MarkScreenDirty(S().bar);
}

void SetButtonBarText(std::string_view status, std::string_view best) {
    State& s = S();
    if (s.text.status == status && s.text.best == best) return;
    s.text.status = status;
    s.text.best = best;
    MarkScreenDirty(S().bar);
}

void DrawButtonBar(Canvas& frame, const Rect& clip) {
    State& s = S();
    const Rect bar = Intersect(s.bar, clip);
    FillRect(frame, s.bar, COLOUR_FACE, bar);
    const Rect edge = Beside(s) ? Rect{s.bar.left, s.bar.top, s.bar.left + 1, s.bar.bottom}
                                : Rect{s.bar.left, s.bar.top, s.bar.right, s.bar.top + 1};
    FillRect(frame, edge, COLOUR_SHADOW, bar);
    s.shownLive = LiveButtons(s);
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        const bool held = int(i) == s.pressed;
        const Rect& r = s.rects[i];
        if (held)
            DrawPressedFace(frame, r, bar);
        else
            DrawRaisedFace(frame, r, bar);
        const Rect label = held ? Rect{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1} : r;
        DrawLabel(frame, label, s.buttons[i].label, TextAlign::CENTER,
                  s.shownLive[i] ? COLOUR_BLACK : COLOUR_DISABLED, bar);
    }
    DrawBarText(frame, s, bar);
}

void FollowButtonBar() {
    const State& s = S();
    if (LiveButtons(s) != s.shownLive) MarkScreenDirty(S().bar);
}

bool ButtonBarTap(int x, int y) {
    State& s = S();
    // A press whose lifting never came (it was lifted off the window) is let go.
    if (s.pressed >= 0) {
        s.pressed = -1;
        MarkScreenDirty(S().bar);
    }
    if (!Contains(s.bar, x, y)) return false;
    // An open menu or list takes the tap as one beside it: it closes, and that is all.
    if (ShellOverlayOpen()) {
        CloseMenu();
        CloseComboList();
        return true;
    }
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        if (!Contains(s.rects[i], x, y)) continue;
        if (Live(s, i)) {
            s.pressed = int(i);
            MarkScreenDirty(S().bar);
        }
        return true;
    }
    // Beside the buttons the bar is the window's, as the screen around its controls is (the
    // splash ends at a tap anywhere).
    if (s.target != Window::NONE && IsWindow(s.target) && IsWindowEnabled(s.target))
        PostMessage(s.target, MSG_TAP, 0, 0);
    return true;
}

bool ButtonBarRelease(int x, int y) {
    State& s = S();
    if (s.pressed < 0) return false;
    const std::size_t i = std::size_t(std::exchange(s.pressed, -1));
    MarkScreenDirty(S().bar);
    // Slid off before lifting: nothing, as a push button on the screen would do.
    if (i < s.rects.size() && Contains(s.rects[i], x, y)) Press(s, i);
    return true;
}

bool ButtonBarKey(const InputEvent& event) {
    if (event.kind != InputEvent::KEY_DOWN) return false;
    const State& s = S();
    // Under an open menu or a dialog the keys are theirs.
    if (!TargetTakesCommands(s)) return false;
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        for (const BarKey& key : s.buttons[i].keys) {
            if (key.key != event.key || key.held != event.held) continue;
            // A disabled button's key still belongs to the bar: it does nothing.
            Press(s, i);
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

ButtonBarView DescribeButtonBar() {
    const State& s = S();
    ButtonBarView view;
    for (std::size_t i = 0; i < s.buttons.size(); ++i)
        view.buttons.push_back({s.buttons[i].label, s.rects[i], Live(s, i)});
    view.text = s.text.Shown();
    view.textPlace = s.textArea;
    return view;
}
