// The window table, the ground floor of the platform: window records and their handles,
// the window classes, z-order, hit-testing, and which parts of the screen changed. It calls
// nothing above it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// ---- Capacities ----------------------------------------------------------------------
// The game makes about 130 windows (the board screen alone holds 105 controls); running
// out of any of these is a bug, reported loudly.

constexpr int WINDOW_CAPACITY = 256;
constexpr int CLASS_CAPACITY = 16;
constexpr int QUEUE_CAPACITY = 256;
constexpr int TIMER_CAPACITY = 16;
constexpr int SURFACE_CAPACITY = 32;
constexpr int TEMPLATE_CAPACITY = 32;
constexpr int COMBO_ITEM_CAPACITY = 64;

// Stops the program with a message when a fixed capacity or an invariant is broken.
[[noreturn]] void PlatformFailure(const char* what);

// ---- Handles -------------------------------------------------------------------------
// A handle holds a table slot and the slot's serial number, so a handle kept after its
// window or surface died never reaches the slot's next occupant. Handles are always odd:
// a caller that marks a handle by setting its lowest bit still names the same window.

constexpr int HANDLE_SLOT_BITS = 10;
constexpr std::uint32_t MakeHandle(int slot, std::uint32_t serial) {
    return ((((serial & 0xFFFFFu) << HANDLE_SLOT_BITS) | std::uint32_t(slot)) << 1) | 1u;
}
constexpr int HandleSlot(std::uint32_t handle) {
    return int((handle >> 1) & ((1u << HANDLE_SLOT_BITS) - 1));
}

// ---- Windows -------------------------------------------------------------------------

enum class WindowKind {
    PLAIN,         // made by CreateWindow from a registered class
    DIALOG,        // made from a dialog template
    QUESTION_BOX,  // the shell's question box
    MENU_BAR,      // the shell's menu bar (drawn by the shell, not by composition)
    STATIC_TEXT,
    PICTURE,
    PUSH_BUTTON,
    CHECK_BOX,
    COMBO_BOX,
};

// The style that makes a static text or picture answer taps (and so take the focus).
constexpr std::uint32_t STATIC_NOTIFY = 0x100;

constexpr bool IsControl(WindowKind kind) {
    return kind >= WindowKind::STATIC_TEXT;
}

struct WindowRecord {
    bool used = false;
    std::uint32_t serial = 0;
    WindowKind kind = WindowKind::PLAIN;
    WindowProc procedure = nullptr;
    std::string className;
    Brush background = Brush::NONE;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Rect rect;                     // top-level: screen pixels; control: its parent's client
    Window parent = Window::NONE;  // a control's dialog
    Window owner = Window::NONE;   // a top-level window's owner
    std::vector<Window> children;  // in creation order, the last one on top
    std::string text;              // a top-level window's title, a control's text
    int id = -1;
    bool visible = false;
    bool enabled = true;
    bool needsErase = false;
    bool destroying = false;
    Window focus = Window::NONE;  // a top-level window's focused control, NONE for itself

    // Dialogs.
    WindowProc dialogProcedure = nullptr;
    bool dialogEnded = false;
    LResult dialogResult = 0;
    bool okButton = false;  // the title bar shows "ok" for it

    // Controls.
    Bitmap image = Bitmap::NONE;  // a picture's bitmap
    bool checked = false;
    std::vector<std::string> items;  // a combo box's list
    int selected = -1;
    int listHeight = 0;  // a combo box's dropped list, pixels
};

// The record of a live window, or nullptr.
WindowRecord* FindWindow(Window window);
Window HandleOf(const WindowRecord& record);
bool IsTopLevel(const WindowRecord& record);
// The window itself when top-level, else the top-level window holding it.
Window TopLevelOf(Window window);
// Whether `owner` owns the record's window, directly or through its owners.
bool IsOwnedBy(const WindowRecord& record, Window owner);

// A new top-level window, above every other, hidden. The display must be open.
Window NewTopLevelWindow(WindowKind kind, std::string_view className, std::string_view title,
                         std::uint32_t style, const Rect& rect, Window owner, WindowProc procedure,
                         Brush background);
// A new control inside `parent`, at `rect` in the parent's client coordinates.
Window NewChildWindow(Window parent, WindowKind kind, std::uint32_t style, const Rect& rect, int id,
                      std::string_view text, WindowProc procedure);
// A window that takes no part in composition or hit-testing (the menu bar).
Window NewShellWindow(WindowKind kind, Window owner, WindowProc procedure);
// Of the windows `owner` owns directly and that are not being destroyed, the one in the
// highest slot (the last made, unless slots were reused); NONE when there is none.
Window LastOwnedWindow(Window owner);
// Clears a destroyed window's record and takes it out of its parent and the z-order.
void FreeWindowRecord(Window window);

// The window class registered under this name, ignoring case, or nullptr.
const WindowClass* FindWindowClass(std::string_view name);
// The live top-level window of this class and title, or NONE.
Window FindOwnTopLevelWindow(std::string_view className, std::string_view title);

// The first top-level window the program made, while it lives.
Window MainWindow();
// The topmost visible top-level window: the one the title bar speaks for.
Window ForegroundWindow();
// The question box while one is up: it is modal to the whole screen.
Window QuestionBoxWindow();
// The window's rectangle in screen pixels.
Rect ScreenRectOf(Window window);
// Where a window may draw on the screen: its rectangle cut by its parent's and the screen's.
Rect VisibleClipOf(Window window);
// The topmost visible window at a screen point, descending into controls. With
// `forInput`, a disabled top-level window there swallows the point (NONE).
Window WindowAtPoint(int x, int y, bool forInput);
void BringToFront(Window window);
void SetWindowEnabled(Window window, bool enabled);
void MoveWindowTo(Window window, const Rect& rect);
// The top-level windows, the bottom one first.
std::vector<Window> TopLevelWindows();

// Why the last window could not be made (LastErrorText reads it).
void SetLastErrorText(std::string_view text);

// ---- What changed on the screen ------------------------------------------------------

// Something on the screen changed: compose a new frame when the queue runs dry. Only
// the areas marked are composed again and presented. An area may reach into the button
// bar under the screen (the frame); MarkScreenDirty() alone marks the screen.
void MarkScreenDirty();
void MarkScreenDirty(const Rect& area);
// The window's visible part changed (a control's picture, say).
void MarkWindowDirty(Window window);
// Called when ShowWindow makes a window visible (the message loop's held timers go on).
void SetWindowShownHook(void (*hook)(Window window));
bool ScreenDirty();
// The areas marked since the last call, the whole frame at first.
std::vector<Rect> TakeDirtyAreas();
// The frame laid out anew (the bar thicker, or beside the screen): all of it to compose.
void SetFrameBounds(int width, int height);
Rect FrameBounds();

// Resets the window table for the next run.
void ResetWindowTable();
