// What tests may read of windows and controls through the headless back end.
#include "platform/button_bar.h"
#include "platform/drawing.h"
#include "platform/headless/headless.h"
#include "platform/shell.h"
#include "platform/window_table.h"

namespace headless {

int ControlImageId(Window control) {
    const WindowRecord* record = FindWindow(control);
    return record ? BitmapResourceId(record->image) : 0;
}

std::string ControlText(Window control) {
    return GetWindowText(control);
}

std::string ButtonBarText() {
    return ButtonBarTextSet().Shown();
}

std::vector<Rect> ButtonBarButtons() {
    return ButtonBarButtonRects();
}

Rect WindowScreenRect(Window window) {
    return ScreenRectOf(window);
}

Window WindowAt(int x, int y) {
    // The bars cover whatever lies under them; of the two, only the menu bar is a window.
    if (y < TITLE_BAR_HEIGHT) return Window::NONE;
    if (y >= WORK_AREA_BOTTOM) return ShellMenuBar();
    return WindowAtPoint(x, y, false);
}

Window FrontWindow() {
    const Window front = ForegroundWindow();
    const WindowRecord* record = FindWindow(front);
    return record && record->kind != WindowKind::MENU_BAR ? front : Window::NONE;
}

}  // namespace headless
