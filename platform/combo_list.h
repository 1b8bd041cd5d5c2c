// The drop-down list of a combo box, an overlay the shell draws last: at most one is open,
// and while it is, it takes every tap and every key.
#pragma once

#include <vector>

#include "platform/canvas.h"
#include "platform/platform.h"
#include "platform/window_table.h"

// From a combo box's border to its text, in the closed field and in the list's rows.
constexpr int COMBO_TEXT_PADDING = 3;

// Opens the list of this combo box under its field, or over it where the work area ends
// first; a combo box with no items opens none.
void OpenComboList(const WindowRecord& combo);
bool ComboListOpen();
void DrawComboList(Canvas& canvas);
// A tap while the list is open; the list takes every tap.
void ComboListTap(int x, int y);
// A key while the list is open; the list takes every key.
void ComboListKey(int key, LParam held);
void CloseComboList();
// Closes the list when it belongs to this window.
void ComboListForget(Window window);
void ResetComboList();

// The open list, for the accessibility tree (platform/accessibility.cpp): its combo box
// (NONE while no list is open), its place and the rows shown.
struct ComboListView {
    Window combo = Window::NONE;
    Rect place;
    struct Row {
        int index = 0;  // into the combo box's items
        Rect place;
        bool highlighted = false;
    };
    std::vector<Row> rows;
};
ComboListView DescribeComboList();
