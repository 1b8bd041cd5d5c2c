// The question box: a small modal window over the whole screen that asks Yes or No (or
// says OK), drawn in the shell's style, with its own nested message loop.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/combo_list.h"
#include "platform/composition.h"
#include "platform/controls.h"
#include "platform/drawing.h"
#include "platform/keyboard.h"
#include "platform/look.h"
#include "platform/message_loop.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/window_table.h"

namespace {

constexpr int QUESTION_WIDTH = 216;
constexpr int QUESTION_MARGIN = 10;
constexpr int SHADOW = 2;  // the drop shadow, as under the shell's menus
constexpr int QUESTION_ICON_RADIUS = 12;
constexpr int QUESTION_BUTTON_WIDTH = 56;
constexpr std::uint32_t COLOUR_ICON = 0x2060D0;

// One record is enough because MessageBox refuses a second question while one is up. It outlives
// the box: the caption and the answer stay in place until the next question overwrites them.
struct State {
    Window question = Window::NONE;
    // 0 means not answered yet. The values stored here are the button ids 1, 6 and 7, so 0 can't
    // be mistaken for an answer.
    int answer = 0;
    std::string caption;
    bool questionIcon = false;
};

std::unique_ptr<State> state;

// Made on first use, and made blank again on the first use after ResetQuestionBox.
State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

// Keys answer as taps on the buttons would.
void AnswerQuestion(Window box, int answer) {
    // Button ids are the answers themselves, so the answer finds its button. An answer the box has
    // no button for is ignored, which lets the key handlers ask without knowing which kind of box
    // is up.
    if (const Window button = GetDialogItem(box, answer); button != Window::NONE)
        SendMessage(button, MSG_TAP, 0, 0);
}

LResult QuestionBoxProc(Window box, std::uint32_t message, WParam wParam, LParam lParam) {
    State& s = S();
    switch (message) {
        case MSG_KEY_DOWN:
            switch (int(wParam)) {
                case KEY_ESCAPE:  // No, or OK in a box that has only that
                    // A box holds either Yes and No or OK alone, so just one of these two calls
                    // finds a button and the other does nothing.
                    AnswerQuestion(box, ANSWER_NO);
                    AnswerQuestion(box, ID_OK);
                    return 0;
                case KEY_LEFT:
                case KEY_RIGHT:
                    // The arrows don't wrap: Left picks Yes and Right picks No, as they stand on
                    // the screen. With OK alone neither button exists and the focus stays where it
                    // is.
                    if (const Window button =
                            GetDialogItem(box, int(wParam) == KEY_LEFT ? ANSWER_YES : ANSWER_NO);
                        button != Window::NONE)
                        SetFocus(button);
                    return 0;
                case KEY_TAB: {
                    const WindowRecord* record = FindWindow(box);
                    const Window next = NextTabStop(box, record ? record->focus : Window::NONE,
                                                    (lParam & KEY_HELD_SHIFT) != 0);
                    if (next != Window::NONE) SetFocus(next);
                    return 0;
                }
                default:
                    return 0;
            }
        case MSG_CHAR:
            // In a box with only OK these letters find no button and are dropped.
            if (wParam == 'y' || wParam == 'Y') AnswerQuestion(box, ANSWER_YES);
            if (wParam == 'n' || wParam == 'N') AnswerQuestion(box, ANSWER_NO);
            return 0;
        case MSG_COMMAND: {
            const int id = int(CommandId(wParam));
            if (id == ANSWER_YES || id == ANSWER_NO || id == ID_OK) {
                // Only records the answer. The loop in MessageBox checks it between messages, so
                // the wake-up keeps that loop from waiting for more input. Destroying the box is
                // left to MessageBox.
                s.answer = id;
                PostWakeUp();
            }
            return 0;
        }
        case MSG_CLOSE:
            // The default procedure would destroy the window here, and MessageBox would take that
            // as No or OK without any button being pressed.
            return 0;  // answered only by its buttons
        case MSG_ERASE_BACKGROUND: {
            // The box, not its shadow strips: their corners show what lies beneath.
            const Rect r = ScreenRectOf(box);
            FillRect(ScreenCanvas(), Rect{r.left, r.top, r.right - SHADOW, r.bottom - SHADOW},
                     COLOUR_WHITE, VisibleClipOf(box));
            return 1;
        }
        case MSG_PAINT: {
            // Painting goes straight to the screen canvas in screen coordinates, not to the
            // surface in `paint`, so each call has to pass the box's visible clip.
            PaintInfo paint;
            BeginPaint(box, &paint);
            Canvas& canvas = ScreenCanvas();
            const Rect clip = VisibleClipOf(box);
            const Rect outer = ScreenRectOf(box);
            // The window is SHADOW larger than the visible box on the right and at the bottom: 218
            // pixels wide for a box of 216.
            const Rect r{outer.left, outer.top, outer.right - SHADOW, outer.bottom - SHADOW};
            // The right strip starts SHADOW below the top and the bottom strip SHADOW in from the
            // left. The two corners left out stay unpainted, which makes the shadow look offset.
            FillRect(canvas, Rect{r.right, r.top + SHADOW, outer.right, outer.bottom},
                     COLOUR_SHADOW, clip);
            FillRect(canvas, Rect{r.left + SHADOW, r.bottom, outer.right, outer.bottom},
                     COLOUR_SHADOW, clip);
            const int captionBottom = r.top + MenuItemHeight();
            FillRect(canvas, Rect{r.left, r.top, r.right, captionBottom}, COLOUR_NAVY, clip);
            DrawLabel(canvas, Rect{r.left + QUESTION_MARGIN, r.top, r.right, captionBottom},
                      s.caption, TextAlign::LEFT, COLOUR_WHITE, clip, true);
            // Drawn after the caption bar, whose fill covers the same top and side edges.
            FrameRect(canvas, r, COLOUR_BLACK, clip);
            if (s.questionIcon) {
                // The disc covers 2 * 12 + 1 = 25 pixels starting at the margin, the space
                // MakeQuestionBox keeps clear of the text. The smaller disc on top leaves a dark
                // rim one pixel wide.
                const int cx = r.left + QUESTION_MARGIN + QUESTION_ICON_RADIUS;
                const int cy = captionBottom + QUESTION_MARGIN + QUESTION_ICON_RADIUS;
                FillCircle(canvas, cx, cy, QUESTION_ICON_RADIUS, COLOUR_NAVY_DARK, clip);
                FillCircle(canvas, cx, cy, QUESTION_ICON_RADIUS - 1, COLOUR_ICON, clip);
                DrawLabel(canvas, Rect{cx - 8, cy - 8, cx + 9, cy + 9}, "?", TextAlign::CENTER,
                          COLOUR_WHITE, clip, true);
            }
            EndPaint(box, &paint);
            return 0;
        }
        default:
            return DefaultWindowProc(box, message, wParam, lParam);
    }
}

// Lays the box out around its text and makes its controls; the box is centred in the
// work area.
Window MakeQuestionBox(Window owner, std::string_view text, bool yesNo) {
    const int lineHeight = TextLineHeight();
    // 25 pixels of icon and a margin of 10 make 35, so the text starts at 45 and is 216 - 45 - 10
    // = 161 wide. The space is kept even when no icon is drawn.
    const int iconSpace = 2 * QUESTION_ICON_RADIUS + 1 + QUESTION_MARGIN;
    const int textLeft = QUESTION_MARGIN + iconSpace;
    const int textWidth = QUESTION_WIDTH - textLeft - QUESTION_MARGIN;
    const int textHeight = int(WrapText(text, textWidth, true).size()) * lineHeight;
    const int caption = MenuItemHeight();
    // A one-line text may be lower than the icon; the larger of the two keeps the buttons below
    // both.
    const int content = std::max(textHeight, 2 * QUESTION_ICON_RADIUS + 1);
    const int buttonHeight = lineHeight + 8;
    const int buttonsTop = caption + QUESTION_MARGIN + content + 12;
    const int height = buttonsTop + buttonHeight + QUESTION_MARGIN;
    const int left = (SCREEN_WIDTH - QUESTION_WIDTH) / 2;
    // A box taller than the work area starts at its top, so that the caption stays in view and the
    // excess runs off the bottom.
    const int top = WORK_AREA_TOP + std::max(0, (WORK_AREA_BOTTOM - WORK_AREA_TOP - height) / 2);
    if (!OpenScreen()) return Window::NONE;
    // Created without STYLE_VISIBLE: MessageBox shows it once the caption and icon flag that
    // painting reads are set.
    const Window box =
        NewTopLevelWindow(WindowKind::QUESTION_BOX, "", "", 0,
                          Rect{left, top, left + QUESTION_WIDTH + SHADOW, top + height + SHADOW},
                          owner, QuestionBoxProc, GetStockBrush(STOCK_WHITE_BRUSH));
    if (box == Window::NONE) return Window::NONE;
    const std::uint32_t visible = STYLE_CHILD | STYLE_VISIBLE;
    const std::uint32_t tabStop = visible | STYLE_TABSTOP;
    NewChildWindow(box, WindowKind::STATIC_TEXT, visible,
                   Rect{textLeft, caption + QUESTION_MARGIN, textLeft + textWidth,
                        caption + QUESTION_MARGIN + textHeight},
                   -1, text, ControlProc);
    const int centre = QUESTION_WIDTH / 2;
    auto button = [&](int x, int id, const char* label) {
        NewChildWindow(box, WindowKind::PUSH_BUTTON, tabStop,
                       Rect{x, buttonsTop, x + QUESTION_BUTTON_WIDTH, buttonsTop + buttonHeight},
                       id, label, ControlProc);
    };
    if (yesNo) {
        // With the centre at 108, Yes covers columns 46 to 101 and No 114 to 169, a gap of 12
        // between them.
        button(centre - 6 - QUESTION_BUTTON_WIDTH, ANSWER_YES, "Yes");
        button(centre + 6, ANSWER_NO, "No");
    } else {
        button(centre - QUESTION_BUTTON_WIDTH / 2, ID_OK, "OK");
    }
    SetFocus(NextTabStop(box, Window::NONE, false));  // the first button
    return box;
}

}  // namespace

// The stored caption outlives its box, so it counts only while the window exists.
std::string QuestionBoxCaption() {
    return IsWindow(S().question) ? S().caption : std::string();
}

// Not to be called while a question is up: MessageBox holds a reference to this state throughout
// its loop.
void ResetQuestionBox() {
    state.reset();
}

int MessageBox(Window owner, std::string_view text, std::string_view caption, std::uint32_t style) {
    State& s = S();
    // 0 is none of the answers; callers also get it when the box could not be made.
    if (IsWindow(s.question)) return 0;  // one question at a time
    const Window ownerWindow = TopLevelOf(owner);
    // The low four bits choose the buttons and the icon flag lies above them: style 0x24 gives Yes
    // and No with the icon.
    const bool yesNo = (style & 0xF) == QUESTION_YES_NO;
    const Window box = MakeQuestionBox(ownerWindow, text, yesNo);
    if (box == Window::NONE) return 0;
    s.question = box;
    s.answer = 0;
    s.caption = caption;
    s.questionIcon = (style & QUESTION_ICON) != 0;
    CloseMenu();
    CloseComboList();
    ShowWindow(box, SHOW_NORMAL);
    // An owner that was already disabled, say by a dialog running over it, must not come out of
    // this call enabled.
    const bool ownerWasEnabled = IsWindowEnabled(ownerWindow);
    SetWindowEnabled(ownerWindow, false);

    // Ends on an answer; or, with No, when the box or its owner is destroyed or on quit.
    while (s.answer == 0 && IsWindow(box) && (ownerWindow == Window::NONE || IsWindow(ownerWindow)))
        if (!PumpOneMessage()) break;
    // Without an answer the box counts as declined where it can be, so a box that vanishes or a
    // quit never yields Yes.
    const int answer = s.answer != 0 ? s.answer : yesNo ? ANSWER_NO : ID_OK;

    if (ownerWasEnabled) SetWindowEnabled(ownerWindow, true);
    DestroyWindow(box);
    s.question = Window::NONE;
    // The owner may have been destroyed while the loop ran, or there may have been none.
    if (IsWindow(ownerWindow)) BringToFront(ownerWindow);
    return answer;
}
