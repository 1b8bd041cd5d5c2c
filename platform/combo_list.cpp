// The drop-down list of a combo box: opened from its field, drawn over everything by the
// shell, taking every tap and key while it is open.
#include "platform/combo_list.h"

#include <algorithm>
#include <memory>

#include "platform/drawing.h"
#include "platform/geometry.h"
#include "platform/look.h"
#include "platform/text.h"

namespace {

constexpr int SCROLL_BAR_WIDTH = 13;
constexpr std::uint32_t COLOUR_TRACK = 0xEEEEEE;

// A combo box's drop-down list while it is open.
struct OpenList {
    Window combo = Window::NONE;
    Rect rect;     // screen pixels, border included
    int rows = 0;  // rows shown
    int top = 0;   // index of the first row shown
    int hot = -1;  // the highlighted row: the selection, moved by the arrow keys
};

struct State {
    OpenList list;  // the one open drop-down list; combo NONE while none is
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

int ItemHeight() {
    return TextLineHeight() + 4;
}

bool Scrolls(const WindowRecord& combo) {
    return int(combo.items.size()) > S().list.rows;
}

void ScrollListTo(const WindowRecord& combo, int top) {
    OpenList& list = S().list;
    top = std::clamp(top, 0, std::max(0, int(combo.items.size()) - list.rows));
    if (top != list.top) {
        list.top = top;
        MarkScreenDirty();
    }
}

struct ScrollBarParts {
    Rect bar, up, down, thumb;
};

ScrollBarParts ScrollBarOf(const WindowRecord& combo) {
    const OpenList& list = S().list;
    const Rect& r = list.rect;
    ScrollBarParts parts;
    parts.bar = Rect{r.right - 1 - SCROLL_BAR_WIDTH, r.top + 1, r.right - 1, r.bottom - 1};
    parts.up =
        Rect{parts.bar.left, parts.bar.top, parts.bar.right, parts.bar.top + SCROLL_BAR_WIDTH};
    parts.down = Rect{parts.bar.left, parts.bar.bottom - SCROLL_BAR_WIDTH, parts.bar.right,
                      parts.bar.bottom};
    const int track = parts.down.top - parts.up.bottom;
    const int count = int(combo.items.size());
    const int thumb = std::max(8, track * list.rows / std::max(1, count));
    const int travel = std::max(1, count - list.rows);
    const int offset = (track - thumb) * list.top / travel;
    parts.thumb = Rect{parts.bar.left, parts.up.bottom + offset, parts.bar.right,
                       parts.up.bottom + offset + thumb};
    return parts;
}

// A tap on a row, or Enter on the highlighted one: the list closes and the row is chosen.
void ChooseListRow(WindowRecord& combo, int index) {
    CloseComboList();
    if (index == combo.selected) return;
    combo.selected = index;
    MarkWindowDirty(HandleOf(combo));
    // Posted, not sent: the tap is handled inside the message loop's wait for input.
    PostMessage(combo.parent, MSG_COMMAND,
                WParam(std::uint16_t(combo.id)) | (WParam(NOTIFY_SELECTION_CHANGE) << 16),
                LParam(HandleOf(combo)));
}

void MoveListHighlight(const WindowRecord& combo, int hot) {
    OpenList& list = S().list;
    hot = std::clamp(hot, 0, int(combo.items.size()) - 1);
    if (hot == list.hot) return;
    list.hot = hot;
    if (hot < list.top) ScrollListTo(combo, hot);
    if (hot >= list.top + list.rows) ScrollListTo(combo, hot - list.rows + 1);
    MarkScreenDirty();
}

}  // namespace

// The list drops below the field, or rises above it when it would run past the work area.
void OpenComboList(const WindowRecord& combo) {
    OpenList& list = S().list;
    if (combo.items.empty()) return;
    const Window window = HandleOf(combo);
    const Rect field = ScreenRectOf(window);
    const int count = int(combo.items.size());
    const int fitting = std::max(1, (combo.listHeight - 2) / ItemHeight());
    const int rows = std::min(count, fitting);
    const int height = rows * ItemHeight() + 2;
    // The list shares its top (or bottom) border with the field's.
    int top = field.bottom - 1;
    if (top + height > WORK_AREA_BOTTOM && field.top + 1 - height >= WORK_AREA_TOP)
        top = field.top + 1 - height;
    list =
        OpenList{window, Rect{field.left, top, field.right, top + height}, rows, 0, combo.selected};
    ScrollListTo(combo, combo.selected);
    MarkScreenDirty();
}

bool ComboListOpen() {
    OpenList& list = S().list;
    if (list.combo == Window::NONE) return false;
    if (!IsWindowVisible(list.combo)) CloseComboList();
    return list.combo != Window::NONE;
}

void DrawComboList(Canvas& canvas) {
    const OpenList& list = S().list;
    if (!ComboListOpen()) return;
    const WindowRecord& combo = *FindWindow(list.combo);
    const Rect& r = list.rect;
    const Rect clip{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    FillRect(canvas, r, COLOUR_WHITE, clip);
    FrameRect(canvas, r, COLOUR_BLACK, clip);
    const bool scrolls = Scrolls(combo);
    const int rowRight = scrolls ? r.right - 1 - SCROLL_BAR_WIDTH : r.right - 1;
    for (int row = 0; row < list.rows; ++row) {
        const int index = list.top + row;
        if (index >= int(combo.items.size())) break;
        const Rect rowRect{r.left + 1, r.top + 1 + row * ItemHeight(), rowRight,
                           r.top + 1 + (row + 1) * ItemHeight()};
        const bool chosen = index == list.hot;
        if (chosen) FillRect(canvas, rowRect, COLOUR_NAVY, clip);
        const Rect textRect{rowRect.left + COMBO_TEXT_PADDING - 1, rowRect.top, rowRect.right,
                            rowRect.bottom};
        DrawLabel(canvas, textRect, combo.items[index], TextAlign::LEFT,
                  chosen ? COLOUR_WHITE : COLOUR_BLACK, rowRect);
    }
    if (!scrolls) return;
    const ScrollBarParts parts = ScrollBarOf(combo);
    FillRect(canvas, parts.bar, COLOUR_TRACK, clip);
    FillRect(canvas, Rect{parts.bar.left - 1, parts.bar.top, parts.bar.left, parts.bar.bottom},
             COLOUR_BLACK, clip);
    // The faces overlap the list's border and the bar's dividing line, so each arrow
    // button shows one crisp 1-px outline.
    DrawRaisedFace(canvas,
                   Rect{parts.up.left - 1, parts.up.top - 1, parts.up.right + 1, parts.up.bottom},
                   clip);
    DrawRaisedFace(
        canvas,
        Rect{parts.down.left - 1, parts.down.top, parts.down.right + 1, parts.down.bottom + 1},
        clip);
    const int arrowX = (parts.bar.left + parts.bar.right) / 2;
    FillArrow(canvas, arrowX, (parts.up.top + parts.up.bottom) / 2, 7, false, COLOUR_BLACK, clip);
    FillArrow(canvas, arrowX, (parts.down.top + parts.down.bottom) / 2, 7, true, COLOUR_BLACK,
              clip);
    DrawRaisedFace(
        canvas,
        Rect{parts.thumb.left - 1, parts.thumb.top, parts.thumb.right + 1, parts.thumb.bottom},
        clip);
}

void ComboListTap(int x, int y) {
    OpenList& list = S().list;
    if (!ComboListOpen()) return;
    WindowRecord& combo = *FindWindow(list.combo);
    const Rect& r = list.rect;
    if (!Contains(r, x, y)) {
        CloseComboList();
        return;
    }
    if (Scrolls(combo)) {
        const ScrollBarParts parts = ScrollBarOf(combo);
        if (x >= parts.bar.left - 1) {
            if (y < parts.up.bottom)
                ScrollListTo(combo, list.top - 1);
            else if (y >= parts.down.top)
                ScrollListTo(combo, list.top + 1);
            else if (y < parts.thumb.top)
                ScrollListTo(combo, list.top - list.rows);
            else if (y >= parts.thumb.bottom)
                ScrollListTo(combo, list.top + list.rows);
            return;
        }
    }
    const int row = (y - r.top - 1) / ItemHeight();
    const int index = list.top + row;
    if (y < r.top + 1 || row >= list.rows || index >= int(combo.items.size())) return;
    ChooseListRow(combo, index);
}

void ComboListKey(int key, LParam held) {
    OpenList& list = S().list;
    if (!ComboListOpen()) return;
    WindowRecord& combo = *FindWindow(list.combo);
    switch (key) {
        case KEY_UP:
        case KEY_DOWN:
            if (!(held & KEY_HELD_ALT)) {
                const int from = list.hot < 0 ? (key == KEY_DOWN ? -1 : 1) : list.hot;
                MoveListHighlight(combo, from + (key == KEY_DOWN ? 1 : -1));
                return;
            }
            [[fallthrough]];  // Alt with an arrow closes the list as F4 does
        case KEY_F4:
        case KEY_RETURN:
            if (list.hot >= 0)
                ChooseListRow(combo, list.hot);
            else
                CloseComboList();
            return;
        case KEY_ESCAPE:
            CloseComboList();
            return;
        default:
            return;  // the open list takes every key, as it takes every tap
    }
}

void CloseComboList() {
    OpenList& list = S().list;
    if (list.combo == Window::NONE) return;
    list = OpenList{};
    MarkScreenDirty();
}

void ComboListForget(Window window) {
    if (S().list.combo == window) CloseComboList();
}

void ResetComboList() {
    state.reset();
}

ComboListView DescribeComboList() {
    ComboListView view;
    if (!ComboListOpen()) return view;
    const OpenList& list = S().list;
    const WindowRecord& combo = *FindWindow(list.combo);
    view.combo = list.combo;
    view.place = list.rect;
    const Rect& r = list.rect;
    const int rowRight = Scrolls(combo) ? r.right - 1 - SCROLL_BAR_WIDTH : r.right - 1;
    for (int row = 0; row < list.rows; ++row) {
        const int index = list.top + row;
        if (index >= int(combo.items.size())) break;
        view.rows.push_back({index,
                             Rect{r.left + 1, r.top + 1 + row * ItemHeight(), rowRight,
                                  r.top + 1 + (row + 1) * ItemHeight()},
                             index == list.hot});
    }
    return view;
}
