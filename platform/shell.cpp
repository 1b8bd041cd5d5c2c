// The shell: the title bar with its "ok" button, the menu bar with its drop-down menus,
// the question box, full-screen dialogs and the shell window call.
#include <algorithm>
#include <memory>

#include "platform/resources.h"
#include "platform/window_manager.h"

namespace {

constexpr int TITLE_TEXT_LEFT = 8;
constexpr Rect OK_BUTTON{SCREEN_WIDTH - 34, 5, SCREEN_WIDTH - 6, TITLE_BAR_HEIGHT - 5};
constexpr int OK_TAP_LEFT = SCREEN_WIDTH - 44;  // a finger-sized target around the button
constexpr int MENU_BUTTON_PADDING = 10;
constexpr int MENU_ITEM_PADDING = 10;
constexpr int MENU_MIN_WIDTH = 90;
constexpr int MENU_SEPARATOR_HEIGHT = 7;
constexpr std::uint16_t NO_PICTURE = 0xFFFE;

constexpr int QUESTION_WIDTH = 216;
constexpr int QUESTION_MARGIN = 10;
constexpr int SHADOW = 2;  // the drop shadow of the question box and the menus
constexpr int QUESTION_ICON_RADIUS = 12;
constexpr int QUESTION_BUTTON_WIDTH = 56;
constexpr std::uint32_t COLOUR_ICON = 0x2060D0;

struct MenuBarButton {
    std::string label;
    std::uint32_t command = 0;
    int dropDown = -1;  // index into the menu's drop-downs, −1 for a plain command button
    Rect rect;
};

struct State {
    Window menuBar = Window::NONE;
    Window menuParent = Window::NONE;
    std::vector<MenuBarButton> buttons;
    std::vector<MenuItemData> menu;
    int openButton = -1;   // the button whose drop-down menu is open
    int highlighted = -1;  // the item the arrow keys are on; none in a menu opened by a tap

    Window question = Window::NONE;
    int answer = 0;
    std::string caption;
    bool questionIcon = false;
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

int MenuItemHeight() {
    return TextLineHeight() + 6;
}

// Menu texts mark their shortcut letter with "&" and may carry a "\t"-separated key name;
// neither is shown on a handheld.
std::string MenuText(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown.push_back(text[i]);
    }
    return shown;
}

bool MenuBarAlive() {
    State& s = S();
    if (s.menuBar != Window::NONE && !IsWindow(s.menuBar)) {
        s.menuBar = Window::NONE;
        s.buttons.clear();
        s.openButton = -1;
    }
    return s.menuBar != Window::NONE;
}

const std::vector<MenuItemData>* OpenMenuItems() {
    State& s = S();
    if (!MenuBarAlive() || s.openButton < 0) return nullptr;
    const int dropDown = s.buttons[s.openButton].dropDown;
    if (dropDown < 0 || dropDown >= int(s.menu.size())) return nullptr;
    return &s.menu[dropDown].popup;
}

// The open menu rises from the bar, left-aligned with its button.
Rect OpenMenuRect(const std::vector<MenuItemData>& items) {
    const MenuBarButton& button = S().buttons[S().openButton];
    int width = MENU_MIN_WIDTH, height = 2;
    for (const MenuItemData& item : items) {
        width = std::max(width, TextWidth(MenuText(item.text)) + 2 * MENU_ITEM_PADDING + 2);
        height += item.separator ? MENU_SEPARATOR_HEIGHT : MenuItemHeight();
    }
    width = std::min(width, SCREEN_WIDTH);
    const int left = std::min(button.rect.left, SCREEN_WIDTH - width);
    return Rect{left, WORK_AREA_BOTTOM - height, left + width, WORK_AREA_BOTTOM};
}

void CloseMenu() {
    if (S().openButton < 0) return;
    S().openButton = -1;
    S().highlighted = -1;
    MarkScreenDirty();
}

void ChooseMenuItem(const MenuItemData& item) {
    CloseMenu();
    PostMessage(S().menuParent, MSG_COMMAND, WParam(std::uint16_t(item.id)), 0);
}

bool Choosable(const MenuItemData& item) {
    return !item.separator && item.popup.empty();
}

// The next item the arrow keys stop on after `from`, round the end (−1: from the top).
int NextMenuItem(const std::vector<MenuItemData>& items, int from, bool up) {
    const int count = int(items.size());
    if (from < 0) from = up ? 0 : count - 1;
    for (int step = 1; step <= count; ++step) {
        const int index = ((from + (up ? -step : step)) % count + count) % count;
        if (Choosable(items[index])) return index;
    }
    return -1;
}

// A menu opened by a key shows its first item highlighted.
void OpenMenuByKey(int button) {
    State& s = S();
    s.openButton = button;
    const std::vector<MenuItemData>* items = OpenMenuItems();
    s.highlighted = items ? NextMenuItem(*items, -1, false) : -1;
    MarkScreenDirty();
}

// The bar's next button with a drop-down menu, round the end; −1 for none.
int NextMenuButton(int from, int step) {
    const State& s = S();
    const int count = int(s.buttons.size());
    for (int i = 1; i <= count; ++i) {
        const int index = ((from + i * step) % count + count) % count;
        const int dropDown = s.buttons[index].dropDown;
        if (dropDown >= 0 && dropDown < int(s.menu.size())) return index;
    }
    return -1;
}

// Keys while a menu is open: the menu takes them all.
void MenuKey(int key) {
    State& s = S();
    const std::vector<MenuItemData>* items = OpenMenuItems();
    if (!items) {
        CloseMenu();
        return;
    }
    switch (key) {
        case KEY_LEFT:
        case KEY_RIGHT:
            if (const int next = NextMenuButton(s.openButton, key == KEY_RIGHT ? 1 : -1); next >= 0)
                OpenMenuByKey(next);
            return;
        case KEY_UP:
        case KEY_DOWN:
            if (const int next = NextMenuItem(*items, s.highlighted, key == KEY_UP);
                next != s.highlighted) {
                s.highlighted = next;
                MarkScreenDirty();
            }
            return;
        case KEY_RETURN:
            if (s.highlighted >= 0) ChooseMenuItem((*items)[s.highlighted]);
            return;
        case KEY_ESCAPE:
        case KEY_F10:
        case KEY_ALT:
            CloseMenu();
            return;
        default:
            return;
    }
}

void MenuTap(int x, int y) {
    State& s = S();
    const std::vector<MenuItemData>* items = OpenMenuItems();
    if (!items) {
        CloseMenu();
        return;
    }
    const Rect menu = OpenMenuRect(*items);
    if (Contains(menu, x, y)) {
        int top = menu.top + 1;
        for (const MenuItemData& item : *items) {
            const int height = item.separator ? MENU_SEPARATOR_HEIGHT : MenuItemHeight();
            if (y >= top && y < top + height) {
                if (Choosable(item)) ChooseMenuItem(item);
                return;
            }
            top += height;
        }
        return;
    }
    // A tap on another button of the bar opens its menu; anything else only closes this one.
    const int previous = s.openButton;
    CloseMenu();
    if (y >= WORK_AREA_BOTTOM)
        for (int i = 0; i < int(s.buttons.size()); ++i)
            if (i != previous && Contains(s.buttons[i].rect, x, y) && s.buttons[i].dropDown >= 0) {
                s.openButton = i;
                MarkScreenDirty();
            }
}

void MenuBarTap(int x, int y) {
    State& s = S();
    if (!MenuBarAlive() || !IsWindowEnabled(s.menuParent)) return;
    for (int i = 0; i < int(s.buttons.size()); ++i) {
        const MenuBarButton& button = s.buttons[i];
        if (!Contains(button.rect, x, y)) continue;
        if (button.dropDown >= 0 && button.dropDown < int(s.menu.size())) {
            s.openButton = i;
            MarkScreenDirty();
        } else {
            PostMessage(s.menuParent, MSG_COMMAND, WParam(std::uint16_t(button.command)), 0);
        }
        return;
    }
}

// The dialog the title bar's "ok" speaks for, if the foreground window asked for one.
Window OkDialog() {
    const Window foreground = ForegroundWindow();
    const WindowRecord* record = FindWindow(foreground);
    if (!record || record->kind != WindowKind::DIALOG || !record->okButton) return Window::NONE;
    return foreground;
}

std::string TitleText() {
    Window window = ForegroundWindow();
    if (window == Window::NONE) window = MainWindow();
    // A window without a title speaks with its owner's (the board screen shows the game's).
    for (const WindowRecord* record = FindWindow(window); record;
         record = FindWindow(record->owner))
        if (!record->text.empty()) return record->text;
    return {};
}

void DrawTitleBar(Canvas& canvas) {
    const ClipRect clip{0, 0, SCREEN_WIDTH, TITLE_BAR_HEIGHT};
    FillRect(canvas, Rect{0, 0, SCREEN_WIDTH, TITLE_BAR_HEIGHT - 1}, COLOUR_NAVY, clip);
    FillRect(canvas, Rect{0, TITLE_BAR_HEIGHT - 1, SCREEN_WIDTH, TITLE_BAR_HEIGHT},
             COLOUR_NAVY_DARK, clip);
    const bool ok = OkDialog() != Window::NONE;
    const Rect text{TITLE_TEXT_LEFT, 0, ok ? OK_TAP_LEFT : SCREEN_WIDTH - 4, TITLE_BAR_HEIGHT - 1};
    DrawLabel(canvas, text, TitleText(), TextAlign::LEFT, COLOUR_WHITE, ToClip(text), true);
    if (!ok) return;
    // A rounded white outline around a bold "ok", as on the handheld.
    const Rect& b = OK_BUTTON;
    FillRect(canvas, Rect{b.left + 2, b.top, b.right - 2, b.top + 1}, COLOUR_WHITE, clip);
    FillRect(canvas, Rect{b.left + 2, b.bottom - 1, b.right - 2, b.bottom}, COLOUR_WHITE, clip);
    FillRect(canvas, Rect{b.left, b.top + 2, b.left + 1, b.bottom - 2}, COLOUR_WHITE, clip);
    FillRect(canvas, Rect{b.right - 1, b.top + 2, b.right, b.bottom - 2}, COLOUR_WHITE, clip);
    for (const auto& [x, y] : {std::pair{b.left + 1, b.top + 1},
                               {b.right - 2, b.top + 1},
                               {b.left + 1, b.bottom - 2},
                               {b.right - 2, b.bottom - 2}})
        FillRect(canvas, Rect{x, y, x + 1, y + 1}, COLOUR_WHITE, clip);
    DrawLabel(canvas, b, "ok", TextAlign::CENTER, COLOUR_WHITE, clip, true);
}

void DrawMenuBar(Canvas& canvas) {
    State& s = S();
    const ClipRect clip{0, WORK_AREA_BOTTOM, SCREEN_WIDTH, SCREEN_HEIGHT};
    FillRect(canvas, Rect{0, WORK_AREA_BOTTOM, SCREEN_WIDTH, SCREEN_HEIGHT}, COLOUR_FACE, clip);
    FillRect(canvas, Rect{0, WORK_AREA_BOTTOM, SCREEN_WIDTH, WORK_AREA_BOTTOM + 1}, COLOUR_SHADOW,
             clip);
    FillRect(canvas, Rect{0, WORK_AREA_BOTTOM + 1, SCREEN_WIDTH, WORK_AREA_BOTTOM + 2},
             COLOUR_WHITE, clip);
    if (!MenuBarAlive()) return;
    const bool enabled = IsWindowEnabled(s.menuParent);
    for (int i = 0; i < int(s.buttons.size()); ++i) {
        const MenuBarButton& button = s.buttons[i];
        const bool open = i == s.openButton;
        if (open) FillRect(canvas, button.rect, COLOUR_NAVY, clip);
        const std::uint32_t colour = open ? COLOUR_WHITE : enabled ? COLOUR_BLACK : COLOUR_DISABLED;
        DrawLabel(canvas, button.rect, button.label, TextAlign::CENTER, colour, clip);
    }
}

void DrawOpenMenu(Canvas& canvas) {
    const std::vector<MenuItemData>* items = OpenMenuItems();
    if (!items) return;
    const Rect menu = OpenMenuRect(*items);
    const ClipRect clip{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    FillRect(canvas, menu, COLOUR_WHITE, clip);
    FrameRect(canvas, menu, COLOUR_BLACK, clip);
    FillRect(canvas, Rect{menu.right, menu.top + SHADOW, menu.right + SHADOW, menu.bottom},
             COLOUR_SHADOW, clip);
    int top = menu.top + 1;
    for (const MenuItemData& item : *items) {
        if (item.separator) {
            const int y = top + MENU_SEPARATOR_HEIGHT / 2;
            FillRect(canvas, Rect{menu.left + 4, y, menu.right - 4, y + 1}, COLOUR_SHADOW, clip);
            top += MENU_SEPARATOR_HEIGHT;
            continue;
        }
        const bool highlighted = int(&item - items->data()) == S().highlighted;
        if (highlighted)
            FillRect(canvas, Rect{menu.left + 1, top, menu.right - 1, top + MenuItemHeight()},
                     COLOUR_NAVY, clip);
        const Rect row{menu.left + 1 + MENU_ITEM_PADDING, top, menu.right - 1,
                       top + MenuItemHeight()};
        DrawLabel(canvas, row, MenuText(item.text), TextAlign::LEFT,
                  highlighted ? COLOUR_WHITE : COLOUR_BLACK, clip);
        top += MenuItemHeight();
    }
}

// Keys answer as taps on the buttons would.
void AnswerQuestion(Window box, int answer) {
    if (const Window button = GetDialogItem(box, answer); button != Window::NONE)
        SendMessage(button, MSG_TAP, 0, 0);
}

LResult QuestionBoxProc(Window box, std::uint32_t message, WParam wParam, LParam lParam) {
    State& s = S();
    switch (message) {
        case MSG_KEY_DOWN:
            switch (int(wParam)) {
                case KEY_ESCAPE:  // No, or OK in a box that has only that
                    AnswerQuestion(box, ANSWER_NO);
                    AnswerQuestion(box, ID_OK);
                    return 0;
                case KEY_LEFT:
                case KEY_RIGHT:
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
            if (wParam == 'y' || wParam == 'Y') AnswerQuestion(box, ANSWER_YES);
            if (wParam == 'n' || wParam == 'N') AnswerQuestion(box, ANSWER_NO);
            return 0;
        case MSG_COMMAND: {
            const int id = int(CommandId(wParam));
            if (id == ANSWER_YES || id == ANSWER_NO || id == ID_OK) {
                s.answer = id;
                PostWakeUp();
            }
            return 0;
        }
        case MSG_CLOSE:
            return 0;  // answered only by its buttons
        case MSG_ERASE_BACKGROUND: {
            // The box, not its shadow strips: their corners show what lies beneath.
            const Rect r = ScreenRectOf(box);
            FillRect(ScreenCanvas(), Rect{r.left, r.top, r.right - SHADOW, r.bottom - SHADOW},
                     COLOUR_WHITE, VisibleClipOf(box));
            return 1;
        }
        case MSG_PAINT: {
            PaintInfo paint;
            BeginPaint(box, &paint);
            Canvas& canvas = ScreenCanvas();
            const ClipRect clip = VisibleClipOf(box);
            const Rect outer = ScreenRectOf(box);
            const Rect r{outer.left, outer.top, outer.right - SHADOW, outer.bottom - SHADOW};
            FillRect(canvas, Rect{r.right, r.top + SHADOW, outer.right, outer.bottom},
                     COLOUR_SHADOW, clip);
            FillRect(canvas, Rect{r.left + SHADOW, r.bottom, outer.right, outer.bottom},
                     COLOUR_SHADOW, clip);
            const int captionBottom = r.top + MenuItemHeight();
            FillRect(canvas, Rect{r.left, r.top, r.right, captionBottom}, COLOUR_NAVY, clip);
            DrawLabel(canvas, Rect{r.left + QUESTION_MARGIN, r.top, r.right, captionBottom},
                      s.caption, TextAlign::LEFT, COLOUR_WHITE, clip, true);
            FrameRect(canvas, r, COLOUR_BLACK, clip);
            if (s.questionIcon) {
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
    const int iconSpace = 2 * QUESTION_ICON_RADIUS + 1 + QUESTION_MARGIN;
    const int textLeft = QUESTION_MARGIN + iconSpace;
    const int textWidth = QUESTION_WIDTH - textLeft - QUESTION_MARGIN;
    const int textHeight = int(WrapText(text, textWidth, true).size()) * lineHeight;
    const int caption = MenuItemHeight();
    const int content = std::max(textHeight, 2 * QUESTION_ICON_RADIUS + 1);
    const int buttonHeight = lineHeight + 8;
    const int buttonsTop = caption + QUESTION_MARGIN + content + 12;
    const int height = buttonsTop + buttonHeight + QUESTION_MARGIN;
    const int left = (SCREEN_WIDTH - QUESTION_WIDTH) / 2;
    const int top = WORK_AREA_TOP + std::max(0, (WORK_AREA_BOTTOM - WORK_AREA_TOP - height) / 2);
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
        button(centre - 6 - QUESTION_BUTTON_WIDTH, ANSWER_YES, "Yes");
        button(centre + 6, ANSWER_NO, "No");
    } else {
        button(centre - QUESTION_BUTTON_WIDTH / 2, ID_OK, "OK");
    }
    SetFocus(NextTabStop(box, Window::NONE, false));  // the first button
    return box;
}

}  // namespace

void DrawShell(Canvas& canvas) {
    DrawTitleBar(canvas);
    DrawMenuBar(canvas);
    DrawOpenMenu(canvas);
    DrawComboList(canvas);
}

bool ShellTap(int x, int y) {
    State& s = S();
    if (ComboListOpen()) {
        ComboListTap(x, y);
        return true;
    }
    if (s.openButton >= 0) {
        MenuTap(x, y);
        return true;
    }
    // The question box is modal to the whole screen: it alone takes taps.
    if (IsWindow(s.question)) return !Contains(ScreenRectOf(s.question), x, y);
    if (y < TITLE_BAR_HEIGHT) {
        if (x >= OK_TAP_LEFT) PressTitleBarOk(OkDialog());
        return true;
    }
    if (y >= WORK_AREA_BOTTOM) {
        MenuBarTap(x, y);
        return true;
    }
    return false;
}

bool ShellKey(int key, LParam held) {
    State& s = S();
    if (ComboListOpen()) {
        ComboListKey(key, held);
        return true;
    }
    if (s.openButton >= 0) {
        MenuKey(key);
        return true;
    }
    if (key != KEY_F10 && key != KEY_ALT) return false;
    // The menu key opens the first menu where a tap on the bar could open it.
    if (!MenuBarAlive() || !IsWindowEnabled(s.menuParent) || IsWindow(s.question)) return false;
    const int first = NextMenuButton(-1, 1);
    if (first < 0) return false;
    OpenMenuByKey(first);
    return true;
}

bool PressTitleBarOk(Window dialog) {
    if (dialog == Window::NONE || dialog != OkDialog() || !IsWindowEnabled(dialog)) return false;
    PostMessage(dialog, MSG_COMMAND, WParam(ID_OK), 0);
    return true;
}

Window ShellMenuBar() {
    return MenuBarAlive() ? S().menuBar : Window::NONE;
}

void ShellForgetWindow(Window window) {
    ComboListForget(window);
    if (window == S().menuBar) {
        S().openButton = -1;
        S().buttons.clear();
        S().menuBar = Window::NONE;
    }
}

void ResetShell() {
    state.reset();
}

// ---- Shell operations ------------------------------------------------------------------

bool InitFullScreenDialog(const FullScreenDialogInfo* info) {
    if (!info) return false;
    WindowRecord* record = FindWindow(info->dialog);
    if (!record) return false;
    if (info->mask & FULLSCREEN_MASK_FLAGS) {
        if (info->flags & FULLSCREEN_SIZE)
            MoveWindowTo(info->dialog, Rect{0, WORK_AREA_TOP, SCREEN_WIDTH, WORK_AREA_BOTTOM});
        if ((info->flags & FULLSCREEN_OK_BUTTON) && !record->okButton) {
            record->okButton = true;
            MarkScreenDirty();
        }
        // FULLSCREEN_INPUT_PANEL_DOWN: there is no input panel to lower.
    }
    return true;
}

bool CreateMenuBar(MenuBarInfo* info) {
    if (!info || !IsWindow(info->parent)) return false;
    const std::optional<MenuBarRecord> record = ParseMenuBarRecord(
        FindResource(RESOURCE_RAW_DATA, std::uint16_t(std::clamp(info->menuBarId, 0, 0xFFFF))));
    if (!record) return false;

    State& s = S();
    if (MenuBarAlive()) DestroyWindow(s.menuBar);
    s.menu = LoadMenuResource(record->menuId).value_or(std::vector<MenuItemData>{});
    s.buttons.clear();
    int left = 0;
    for (const MenuBarRecord::Button& entry : record->buttons) {
        MenuBarButton button;
        button.command = entry.command;
        button.label = LoadStringResource(entry.labelId).value_or("");
        button.dropDown = entry.dropDown < s.menu.size() ? entry.dropDown : -1;
        if (entry.picture != NO_PICTURE && button.label.empty()) continue;  // no pictures to show
        const int width = TextWidth(button.label) + 2 * MENU_BUTTON_PADDING;
        button.rect = Rect{left, WORK_AREA_BOTTOM + 2, left + width, SCREEN_HEIGHT};
        left += width;
        s.buttons.push_back(std::move(button));
    }
    s.menuParent = info->parent;
    s.menuBar = NewShellWindow(WindowKind::MENU_BAR, info->parent, nullptr);
    s.openButton = -1;
    info->menuBar = s.menuBar;
    return true;
}

bool HandleSettingChange(Window, WParam, LParam, ActivationInfo*) {
    return true;
}

bool ShellWindowCall(Window window, std::uint32_t flags) {
    if (!IsWindow(window)) return false;
    if (flags & SHELL_TO_FRONT) BringToFront(window);
    return true;
}

int MessageBox(Window owner, std::string_view text, std::string_view caption, std::uint32_t style) {
    State& s = S();
    if (IsWindow(s.question)) return 0;  // one question at a time
    const Window ownerWindow = TopLevelOf(owner);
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
    const bool ownerWasEnabled = IsWindowEnabled(ownerWindow);
    SetWindowEnabled(ownerWindow, false);

    // Ends on an answer; or, with No, when the box or its owner is destroyed or on quit.
    while (s.answer == 0 && IsWindow(box) && (ownerWindow == Window::NONE || IsWindow(ownerWindow)))
        if (!PumpOneMessage()) break;
    const int answer = s.answer != 0 ? s.answer : yesNo ? ANSWER_NO : ID_OK;

    if (ownerWasEnabled) SetWindowEnabled(ownerWindow, true);
    DestroyWindow(box);
    s.question = Window::NONE;
    if (IsWindow(ownerWindow)) SetForegroundWindow(ownerWindow);
    return answer;
}
