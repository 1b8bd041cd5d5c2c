// The shell, above the controls: the title bar with its "ok", the menu bar and its
// drop-down menus, and where taps and keys go before the windows see them.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/platform.h"

struct InputEvent;

// Draws the title bar, the menu bar, the open menu and an open combo list over the
// composed windows.
void DrawShell(Canvas& canvas);
// A tap the shell takes (bars, menus, overlays, a question box's modality); false when
// the tap belongs to the windows below.
bool ShellTap(int x, int y);
// A key from the back end: to the shell's open list or menu, the menu key (F10, or Alt
// alone) to the menu bar, else to the focus.
void HandleKeyInput(const InputEvent& event);
// The title bar's "ok" for this dialog, as a tap on it; false when it shows none.
bool PressTitleBarOk(Window dialog);
// The menu bar window, NONE before it is made.
Window ShellMenuBar();
// Height of a menu row, the question box's caption too.
int MenuItemHeight();
void CloseMenu();
// Whether a drop-down menu of the menu bar is open.
bool MenuOpen();
// A window is going away: the shell and the controls drop what they held of it.
void ShellForgetWindow(Window window);
void ResetShell();

// What the shell shows, for the accessibility tree (platform/accessibility.cpp).
struct ShellView {
    std::string title;
    Rect okPlace;  // empty when the title bar shows no "ok"
    struct MenuButton {
        std::string label;
        Rect place;
        bool hasMenu = false;
        bool open = false;
    };
    std::vector<MenuButton> buttons;
    bool menuBarEnabled = false;
    Rect openMenu;  // the open drop-down menu, empty when none is
    struct MenuItem {
        std::string text;
        Rect place;
        bool highlighted = false;
    };
    std::vector<MenuItem> openItems;  // its choosable items, top to bottom
};
ShellView DescribeShell();
