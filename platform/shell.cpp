// The shell: the title bar with its "ok" button, the menu bar with its drop-down menus,
// full-screen dialogs and the shell window call.
#include "platform/shell.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/combo_list.h"
#include "platform/drawing.h"
#include "platform/geometry.h"
#include "platform/keyboard.h"
#include "platform/look.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "platform/window_table.h"

namespace {

// Draws the shell over the windows and takes taps and keys before they do. The State behind S()
// holds the bar's buttons, the loaded menus and the open button's index, and CreateMenuBar fills
// it. ShellTap and HandleKeyInput offer input to an open combo list first, then to an open menu,
// then to the bars, and commands go out as posted messages. Drawing, tapping and DescribeShell
// each walk the open menu's rows with the same heights, so a change to the row layout must be made
// in all three.
constexpr int TITLE_TEXT_LEFT = 8;
// Drawn 28 pixels wide, ending 6 short of the right edge. Taps count from 10 pixels further left,
// over the full height of the bar.
constexpr Rect OK_BUTTON{SCREEN_WIDTH - 34, 5, SCREEN_WIDTH - 6, TITLE_BAR_HEIGHT - 5};
constexpr int OK_TAP_LEFT = SCREEN_WIDTH - 44;  // a finger-sized target around the button
constexpr int MENU_BUTTON_PADDING = 10;
constexpr int MENU_ITEM_PADDING = 10;
constexpr int MENU_MIN_WIDTH = 90;
constexpr int MENU_SEPARATOR_HEIGHT = 7;
constexpr std::uint16_t NO_PICTURE = 0xFFFE;

constexpr int SHADOW = 2;  // the drop shadow of the menus, as of the question box

struct MenuBarButton {
    std::string label;
    // Posted on a tap only when dropDown is −1; a button with a menu never sends it from here.
    std::uint32_t command = 0;
    int dropDown = -1;  // index into the menu's drop-downs, −1 for a plain command button
    // Screen coordinates, set once in CreateMenuBar and used for drawing, for taps and for
    // aligning the open menu.
    Rect rect;
};

// Indices here point into buttons and into the open popup, so whatever replaces those vectors has
// to reset openButton as well.
struct State {
    Window menuBar = Window::NONE;
    Window menuParent = Window::NONE;
    std::vector<MenuBarButton> buttons;
    // The whole menu resource: each top-level entry's popup is one drop-down, picked by a button's
    // dropDown.
    std::vector<MenuItemData> menu;
    int openButton = -1;   // the button whose drop-down menu is open
    int highlighted = -1;  // the item the arrow keys are on; none in a menu opened by a tap

    bool altDown = false;
    bool altAlone = false;  // Alt went down and no other key followed yet
};

std::unique_ptr<State> state;

// Made on first use and again after ResetShell, so callers need no set-up; a reference from here
// must not be kept across ResetShell.
State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

}  // namespace

// Six pixels more than a text line. Drawing and hit testing both call this, which keeps rows and
// taps aligned.
int MenuItemHeight() {
    return TextLineHeight() + 6;
}

namespace {

// Menu texts mark their shortcut letter with "&" and may carry a "\t"-separated key name;
// neither is shown on a handheld.
std::string MenuText(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        // Skips the marker and keeps the character after it, so "&Open\tF3" shows as "Open" and
        // "A&&B" as "A&B". A lone "&" at the very end stays.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown.push_back(text[i]);
    }
    return shown;
}

// Checks the stored handle against the window table and drops the buttons and the open menu once
// that window is gone. Call it before relying on buttons, as it may clear them.
bool MenuBarAlive() {
    State& s = S();
    if (s.menuBar != Window::NONE && !IsWindow(s.menuBar)) {
        s.menuBar = Window::NONE;
        s.buttons.clear();
        s.openButton = -1;
    }
    return s.menuBar != Window::NONE;
}

// Null when no menu is open, the bar is gone or the button has no valid drop-down. The pointer
// leads into S().menu, so it holds only until CreateMenuBar loads another menu or ResetShell runs.
const std::vector<MenuItemData>* OpenMenuItems() {
    State& s = S();
    if (!MenuBarAlive() || s.openButton < 0) return nullptr;
    const int dropDown = s.buttons[s.openButton].dropDown;
    if (dropDown < 0 || dropDown >= int(s.menu.size())) return nullptr;
    return &s.menu[dropDown].popup;
}

// The open menu rises from the bar, left-aligned with its button.
Rect OpenMenuRect(const std::vector<MenuItemData>& items) {
    // Needs a valid openButton; callers make sure of it by getting a non-null OpenMenuItems first.
    const MenuBarButton& button = S().buttons[S().openButton];
    // The 2 in the height, and the one added to the width below, are the one-pixel frame on both
    // sides. Three rows of 20 and a separator give 2 + 60 + 7 = 69.
    int width = MENU_MIN_WIDTH, height = 2;
    for (const MenuItemData& item : items) {
        width = std::max(width, TextWidth(MenuText(item.text)) + 2 * MENU_ITEM_PADDING + 2);
        height += item.separator ? MENU_SEPARATOR_HEIGHT : MenuItemHeight();
    }
    width = std::min(width, SCREEN_WIDTH);
    // Shifts the menu left when it would run off the right edge: on a screen 240 wide, a button at
    // 200 with a menu of 90 puts it at 150. The width is capped first, so left stays at 0 or
    // above.
    const int left = std::min(button.rect.left, SCREEN_WIDTH - width);
    return Rect{left, WORK_AREA_BOTTOM - height, left + width, WORK_AREA_BOTTOM};
}

}  // namespace

void CloseMenu() {
    // Returning early spares a repaint when nothing is open.
    if (S().openButton < 0) return;
    S().openButton = -1;
    S().highlighted = -1;
    MarkScreenDirty();
}

bool MenuOpen() {
    return S().openButton >= 0;
}

namespace {

void ChooseMenuItem(const MenuItemData& item) {
    // Closing resets only the indices and leaves S().menu alone, so `item`, a reference into it,
    // is still good for the next line.
    CloseMenu();
    // The cast keeps the low 16 bits of the id, so the upper part of the parameter is zero.
    // Posting lets the tap or key finish before the window acts on the command.
    PostMessage(S().menuParent, MSG_COMMAND, WParam(std::uint16_t(item.id)), 0);
}

// Separators and entries with a submenu of their own are passed over by the arrow keys and do
// nothing when tapped.
bool Choosable(const MenuItemData& item) {
    return !item.separator && item.popup.empty();
}

// The next item the arrow keys stop on after `from`, round the end (−1: from the top).
int NextMenuItem(const std::vector<MenuItemData>& items, int from, bool up) {
    const int count = int(items.size());
    // Starts one step before the wanted end: with 5 items, down begins at 4 and first tries 0, up
    // begins at 0 and first tries 4.
    if (from < 0) from = up ? 0 : count - 1;
    for (int step = 1; step <= count; ++step) {
        // C++ remainders can be negative, hence the added count: from 0 upwards among 5, −1 % 5 is
        // −1, plus 5 gives 4. The last step comes back to `from`, so a sole choosable item is
        // found again.
        const int index = ((from + (up ? -step : step)) % count + count) % count;
        if (Choosable(items[index])) return index;
    }
    return -1;
}

// A menu opened by a key shows its first item highlighted.
void OpenMenuByKey(int button) {
    State& s = S();
    // Has to be set before OpenMenuItems, which looks up the popup through it.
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
        // Wraps as NextMenuItem does. Starting from −1 with step 1 tries button 0 first, and the
        // last try is `from` itself, so a bar with one menu reopens that one.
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
    // openButton may be set while its menu can no longer be looked up; closing here keeps the
    // shell from swallowing keys for a menu that is not drawn.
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
            // In a menu without a highlight, Down goes to the first choosable item and Up to the
            // last. With nothing choosable the result stays −1 and nothing is repainted.
            if (const int next = NextMenuItem(*items, s.highlighted, key == KEY_UP);
                next != s.highlighted) {
                s.highlighted = next;
                MarkScreenDirty();
            }
            return;
        case KEY_RETURN:
            // Without a highlight Return does nothing and the menu stays open.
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
        // Rows begin below the one-pixel frame, as in DrawOpenMenu.
        int top = menu.top + 1;
        for (const MenuItemData& item : *items) {
            const int height = item.separator ? MENU_SEPARATOR_HEIGHT : MenuItemHeight();
            if (y >= top && y < top + height) {
                // A tap on a separator or a submenu entry is used up but leaves the menu open.
                if (Choosable(item)) ChooseMenuItem(item);
                return;
            }
            top += height;
        }
        return;
    }
    // A tap on another button of the bar opens its menu; anything else only closes this one.
    const int previous = s.openButton;
    // The open button's index is saved before this resets it; the loop below skips that button, so
    // a second tap on it just closes its menu.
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
    // While the parent is disabled, as under a modal dialog, the bar ignores taps.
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
    // Only the foreground window counts, so a dialog lying behind another window gets no "ok".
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
    // Reached when neither the window nor any owner up the chain has a title.
    return {};
}

void DrawTitleBar(Canvas& canvas) {
    const Rect clip{0, 0, SCREEN_WIDTH, TITLE_BAR_HEIGHT};
    FillRect(canvas, Rect{0, 0, SCREEN_WIDTH, TITLE_BAR_HEIGHT - 1}, COLOUR_NAVY, clip);
    FillRect(canvas, Rect{0, TITLE_BAR_HEIGHT - 1, SCREEN_WIDTH, TITLE_BAR_HEIGHT},
             COLOUR_NAVY_DARK, clip);
    const bool ok = OkDialog() != Window::NONE;
    // With an "ok" showing, the title is cut off where the tap target begins, so it cannot run
    // under the button.
    const Rect text{TITLE_TEXT_LEFT, 0, ok ? OK_TAP_LEFT : SCREEN_WIDTH - 4, TITLE_BAR_HEIGHT - 1};
    DrawLabel(canvas, text, TitleText(), TextAlign::LEFT, COLOUR_WHITE, text, true);
    if (!ok) return;
    // A rounded white outline around a bold "ok", as on the handheld.
    const Rect& b = OK_BUTTON;
    // The four edges stop two pixels short of the corners, and one pixel set diagonally inside
    // each corner joins them, which makes the outline look round.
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
    const Rect clip{0, WORK_AREA_BOTTOM, SCREEN_WIDTH, SCREEN_HEIGHT};
    FillRect(canvas, Rect{0, WORK_AREA_BOTTOM, SCREEN_WIDTH, SCREEN_HEIGHT}, COLOUR_FACE, clip);
    // A dark line over a light one gives the bar a raised edge; the buttons start two pixels down
    // to leave both visible.
    FillRect(canvas, Rect{0, WORK_AREA_BOTTOM, SCREEN_WIDTH, WORK_AREA_BOTTOM + 1}, COLOUR_SHADOW,
             clip);
    FillRect(canvas, Rect{0, WORK_AREA_BOTTOM + 1, SCREEN_WIDTH, WORK_AREA_BOTTOM + 2},
             COLOUR_WHITE, clip);
    // The empty bar is painted first, so its strip is covered even when no menu bar exists.
    if (!MenuBarAlive()) return;
    const bool enabled = IsWindowEnabled(s.menuParent);
    for (int i = 0; i < int(s.buttons.size()); ++i) {
        const MenuBarButton& button = s.buttons[i];
        const bool open = i == s.openButton;
        if (open) FillRect(canvas, button.rect, COLOUR_NAVY, clip);
        // An open button is white on navy whether or not the parent is enabled; otherwise a
        // disabled parent greys the labels.
        const std::uint32_t colour = open ? COLOUR_WHITE : enabled ? COLOUR_BLACK : COLOUR_DISABLED;
        DrawLabel(canvas, button.rect, button.label, TextAlign::CENTER, colour, clip);
    }
}

void DrawOpenMenu(Canvas& canvas) {
    const std::vector<MenuItemData>* items = OpenMenuItems();
    if (!items) return;
    const Rect menu = OpenMenuRect(*items);
    const Rect clip{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    FillRect(canvas, menu, COLOUR_WHITE, clip);
    FrameRect(canvas, menu, COLOUR_BLACK, clip);
    // Only the right side has a shadow, since the menu's bottom edge rests on the bar. It starts
    // SHADOW pixels lower, to look offset.
    FillRect(canvas, Rect{menu.right, menu.top + SHADOW, menu.right + SHADOW, menu.bottom},
             COLOUR_SHADOW, clip);
    int top = menu.top + 1;
    for (const MenuItemData& item : *items) {
        if (item.separator) {
            // 7 / 2 is 3, the middle one of the separator's seven pixel rows.
            const int y = top + MENU_SEPARATOR_HEIGHT / 2;
            FillRect(canvas, Rect{menu.left + 4, y, menu.right - 4, y + 1}, COLOUR_SHADOW, clip);
            top += MENU_SEPARATOR_HEIGHT;
            continue;
        }
        // The item's index, taken from its place in the vector's contiguous storage, as
        // highlighted counts separators too.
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

void SendKeyToFocus(int key, LParam held) {
    const Window target = GetFocus();
    // A key is dropped when nothing has the focus or when the focused control's top-level window
    // is disabled, so it cannot reach a window behind a modal one.
    if (target == Window::NONE || !IsWindowEnabled(TopLevelOf(target))) return;
    PostMessage(target, MSG_KEY_DOWN, WParam(key), held);
}

}  // namespace

void DrawShell(Canvas& canvas) {
    // Later calls paint over earlier ones: the open menu covers what lies beneath it, and the
    // combo list comes last, as it is also first to take input.
    DrawTitleBar(canvas);
    DrawMenuBar(canvas);
    DrawOpenMenu(canvas);
    DrawComboList(canvas);
}

bool ShellTap(int x, int y) {
    State& s = S();
    // The order of these checks is the order of precedence; an open list or menu takes the tap
    // wherever it lands, even outside its own area.
    if (ComboListOpen()) {
        ComboListTap(x, y);
        return true;
    }
    if (s.openButton >= 0) {
        MenuTap(x, y);
        return true;
    }
    // The question box is modal to the whole screen: it alone takes taps.
    if (const Window question = QuestionBoxWindow(); question != Window::NONE)
        return !Contains(ScreenRectOf(question), x, y);
    if (y < TITLE_BAR_HEIGHT) {
        // OkDialog may give NONE, which PressTitleBarOk refuses; the tap is used up either way and
        // never reaches a window.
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
    // Any other key is left to the caller, which sends it to the focus.
    if (key != KEY_F10 && key != KEY_ALT) return false;
    // The menu key opens the first menu where a tap on the bar could open it.
    if (!MenuBarAlive() || !IsWindowEnabled(s.menuParent) || QuestionBoxWindow() != Window::NONE)
        return false;
    const int first = NextMenuButton(-1, 1);
    if (first < 0) return false;
    OpenMenuByKey(first);
    return true;
}

bool PressTitleBarOk(Window dialog) {
    // The dialog must be the one whose "ok" is showing now, so a stale handle or a dialog behind
    // another is refused.
    if (dialog == Window::NONE || dialog != OkDialog() || !IsWindowEnabled(dialog)) return false;
    PostMessage(dialog, MSG_COMMAND, WParam(ID_OK), 0);
    return true;
}

Window ShellMenuBar() {
    return MenuBarAlive() ? S().menuBar : Window::NONE;
}

// Clears the open menu and buttons along with the handle, so no index outlives the list it points
// into.
void ShellForgetWindow(Window window) {
    ComboListForget(window);
    if (window == S().menuBar) {
        S().openButton = -1;
        S().buttons.clear();
        S().menuBar = Window::NONE;
    }
}

void HandleKeyInput(const InputEvent& event) {
    State& s = S();
    switch (event.kind) {
        case InputEvent::KEY_DOWN:
            NoteKeyUsed();
            if (event.key == KEY_ALT) {
                // Alt is the menu key only when it comes up again with no key in between;
                // held with a key it is a modifier. Its auto-repeat changes nothing.
                if (!s.altDown) s.altAlone = true;
                s.altDown = true;
                return;
            }
            // Alt down, F down, Alt up: F clears the flag here, so letting go of Alt opens no
            // menu.
            s.altAlone = false;
            if (!ShellKey(event.key, event.held)) SendKeyToFocus(event.key, event.held);
            return;
        case InputEvent::KEY_UP: {
            if (event.key != KEY_ALT) return;
            // Read before the next line clears it.
            const bool alone = s.altAlone;
            s.altDown = s.altAlone = false;
            // The menu key acts on release, since only then is it known that no other key came
            // between. If the shell has no use for it, the focus gets it.
            if (alone && !ShellKey(KEY_ALT, 0)) SendKeyToFocus(KEY_ALT, 0);
            return;
        }
        case InputEvent::KEYS_RELEASED:
            // Alt+Tab to another program: the Alt that comes up is no menu key.
            s.altDown = s.altAlone = false;
            return;
        default:
            return;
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
    // Flags count only when the mask says they are filled in; with the bit unset the call still
    // succeeds and changes nothing.
    if (info->mask & FULLSCREEN_MASK_FLAGS) {
        if (info->flags & FULLSCREEN_SIZE)
            MoveWindowTo(info->dialog, Rect{0, WORK_AREA_TOP, SCREEN_WIDTH, WORK_AREA_BOTTOM});
        // Repaints only when the "ok" is new. Leaving the flag out does not take an "ok" away
        // again.
        if ((info->flags & FULLSCREEN_OK_BUTTON) && !record->okButton) {
            record->okButton = true;
            MarkScreenDirty();
        }
        // FULLSCREEN_INPUT_PANEL_DOWN: there is no input panel to lower.
    }
    return true;
}

bool CreateMenuBar(MenuBarInfo* info) {
    // This and the record check come before any change, so a failed call leaves the previous menu
    // bar in place.
    if (!info || !IsWindow(info->parent)) return false;
    // Clamping before the cast keeps an id that is out of range from wrapping round to another:
    // 65537 becomes 65535, not 1.
    const std::optional<MenuBarRecord> record = ParseMenuBarRecord(
        FindResource(RESOURCE_RAW_DATA, std::uint16_t(std::clamp(info->menuBarId, 0, 0xFFFF))));
    if (!record) return false;

    State& s = S();
    if (MenuBarAlive()) DestroyWindow(s.menuBar);
    // A menu that fails to load leaves an empty list; every dropDown below then becomes −1 and the
    // buttons send plain commands.
    s.menu = LoadMenuResource(record->menuId).value_or(std::vector<MenuItemData>{});
    s.buttons.clear();
    int left = 0;
    for (const MenuBarRecord::Button& entry : record->buttons) {
        MenuBarButton button;
        button.command = entry.command;
        button.label = LoadStringResource(entry.labelId).value_or("");
        button.dropDown = entry.dropDown < s.menu.size() ? entry.dropDown : -1;
        // Skipped before `left` moves on, so the button leaves no gap in the bar.
        if (entry.picture != NO_PICTURE && button.label.empty()) continue;  // no pictures to show
        const int width = TextWidth(button.label) + 2 * MENU_BUTTON_PADDING;
        button.rect = Rect{left, WORK_AREA_BOTTOM + 2, left + width, SCREEN_HEIGHT};
        left += width;
        s.buttons.push_back(std::move(button));
    }
    s.menuParent = info->parent;
    // Needs the parent, already checked above; the new handle is stored and also handed back
    // through `info`.
    s.menuBar = NewShellWindow(WindowKind::MENU_BAR, info->parent, DefaultWindowProc);
    s.openButton = -1;
    info->menuBar = s.menuBar;
    return true;
}

bool HandleSettingChange(Window, WParam, LParam, ActivationInfo*) {
    // Reads none of its arguments and reports success.
    return true;
}

bool ShellWindowCall(Window window, std::uint32_t flags) {
    if (!IsWindow(window)) return false;
    // The only flag acted on; others are ignored, and the call succeeds for any existing window.
    if (flags & SHELL_TO_FRONT) BringToFront(window);
    return true;
}

// ---- What the shell shows ----------------------------------------------------------------

ShellView DescribeShell() {
    State& s = S();
    ShellView view;
    view.title = TitleText();
    if (OkDialog() != Window::NONE) view.okPlace = OK_BUTTON;
    // Early returns leave the remaining fields at their defaults: no buttons, no open menu, bar
    // not enabled.
    if (!MenuBarAlive()) return view;
    view.menuBarEnabled = IsWindowEnabled(s.menuParent);
    for (int i = 0; i < int(s.buttons.size()); ++i) {
        const MenuBarButton& button = s.buttons[i];
        const bool hasMenu = button.dropDown >= 0 && button.dropDown < int(s.menu.size());
        view.buttons.push_back({button.label, button.rect, hasMenu, i == s.openButton});
    }
    const std::vector<MenuItemData>* items = OpenMenuItems();
    if (!items) return view;
    view.openMenu = OpenMenuRect(*items);
    int top = view.openMenu.top + 1;
    for (int i = 0; i < int(items->size()); ++i) {
        const MenuItemData& item = (*items)[i];
        // Uses the same heights as DrawOpenMenu and MenuTap, so the places reported match what is
        // drawn and tapped.
        const int height = item.separator ? MENU_SEPARATOR_HEIGHT : MenuItemHeight();
        // Skipped rows still add their height. The highlight is compared by index in the full
        // list: in New, separator, Exit, a highlight of 2 marks the second entry of openItems.
        if (Choosable(item))
            view.openItems.push_back(
                {MenuText(item.text),
                 Rect{view.openMenu.left + 1, top, view.openMenu.right - 1, top + height},
                 i == s.highlighted});
        top += height;
    }
    return view;
}
