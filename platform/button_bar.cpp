// The button bar under the screen: the program's buttons laid out from the left, and its line
// of text in what is left, in the shell's grey and font. Its buttons behave as the screen's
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

constexpr int BAR_MARGIN = 3;     // around the buttons and the text
constexpr int BUTTON_GAP = 4;     // between two buttons, and the last one and the text
constexpr int LABEL_PADDING = 6;  // either side of a button's label
constexpr int MIN_BUTTON_WIDTH = 30;
constexpr int BUTTON_TOP = SCREEN_HEIGHT + BAR_MARGIN;
constexpr int BUTTON_BOTTOM = FRAME_HEIGHT - BAR_MARGIN;
// The rows the text may use: below the bar's top edge line, to the frame's bottom.
constexpr int TEXT_TOP = SCREEN_HEIGHT + 1;

struct State {
    Window target = Window::NONE;
    std::vector<BarButton> buttons;
    std::vector<Rect> rects;  // of each button, in the frame
    Rect textArea{BAR_MARGIN, TEXT_TOP, SCREEN_WIDTH - BAR_MARGIN, FRAME_HEIGHT};
    BarText text;
    int pressed = -1;             // the button the pointer went down on, until it lifts
    std::vector<bool> shownLive;  // whether each button looked usable when last drawn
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
    const TextAlign align = s.text.status.empty() ? TextAlign::RIGHT : TextAlign::LEFT;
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
    State& s = S();
    const Rect bar = Intersect(BUTTON_BAR, clip);
    FillRect(frame, BUTTON_BAR, COLOUR_FACE, bar);
    FillRect(frame, Rect{0, SCREEN_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT + 1}, COLOUR_SHADOW, bar);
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
    if (LiveButtons(s) != s.shownLive) MarkScreenDirty(BUTTON_BAR);
}

bool ButtonBarTap(int x, int y) {
    State& s = S();
    // A press whose lifting never came (it was lifted off the window) is let go.
    if (s.pressed >= 0) {
        s.pressed = -1;
        MarkScreenDirty(BUTTON_BAR);
    }
    if (!Contains(BUTTON_BAR, x, y)) return false;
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
            MarkScreenDirty(BUTTON_BAR);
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
    MarkScreenDirty(BUTTON_BAR);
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
