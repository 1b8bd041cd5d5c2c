// The insides the window manager shares with the dialog manager, the controls, the drawing
// code and the shell: the window table, painting hooks and the house look. Private to platform/.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/platform.h"
#include "platform/text.h"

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

// ---- The look ------------------------------------------------------------------------

constexpr std::uint32_t COLOUR_BLACK = 0x000000;
constexpr std::uint32_t COLOUR_WHITE = 0xFFFFFF;
constexpr std::uint32_t COLOUR_FACE = 0xD4D0C8;      // button faces, bars
constexpr std::uint32_t COLOUR_SHADOW = 0x808080;    // the darker edge of a raised face
constexpr std::uint32_t COLOUR_DISABLED = 0x8C8C8C;  // text that cannot be used now
constexpr std::uint32_t COLOUR_NAVY = 0x000080;      // title bar, selections
constexpr std::uint32_t COLOUR_NAVY_DARK = 0x00004C;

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

// A new top-level window, above every other, hidden; NONE when the display cannot be
// opened (LastErrorText then says why).
Window NewTopLevelWindow(WindowKind kind, std::string_view className, std::string_view title,
                         std::uint32_t style, const Rect& rect, Window owner, WindowProc procedure,
                         Brush background);
// A new control inside `parent`, at `rect` in the parent's client coordinates.
Window NewChildWindow(Window parent, WindowKind kind, std::uint32_t style, const Rect& rect, int id,
                      std::string_view text, WindowProc procedure);
// A window that takes no part in composition or hit-testing (the menu bar).
Window NewShellWindow(WindowKind kind, Window owner, WindowProc procedure);

// The first top-level window the program made, while it lives.
Window MainWindow();
// The topmost visible top-level window: the one the title bar speaks for.
Window ForegroundWindow();
// The window's rectangle in screen pixels.
Rect ScreenRectOf(Window window);
// Where a window may draw on the screen: its rectangle cut by its parent's and the screen's.
ClipRect VisibleClipOf(Window window);
// The topmost visible window at a screen point, descending into controls. With
// `forInput`, a disabled top-level window there swallows the point (NONE).
Window WindowAtPoint(int x, int y, bool forInput);
void BringToFront(Window window);
void SetWindowEnabled(Window window, bool enabled);
bool IsWindowEnabled(Window window);
void MoveWindowTo(Window window, const Rect& rect);

// The top-level windows, the bottom one first.
std::vector<Window> TopLevelWindows();
// Wakes a waiting message loop so that it looks at its exit condition again.
void PostWakeUp();
// Ticks and input for a nested loop: one GetMessage + dispatch round. False on quit
// (the quit message is posted again so the outer loop ends too).
bool PumpOneMessage();

// The colour of a brush handle; false for none.
bool BrushColour(Brush brush, std::uint32_t* colour);

// Resets the window manager for the next run.
void ResetWindowManager();

// ---- Keyboard (keyboard.cpp) ---------------------------------------------------------

struct InputEvent;
// A key from the back end: to the shell's open list or menu, or to the focus.
void HandleKeyInput(const InputEvent& event);
// A tap reached this window: a control that takes the focus takes it.
void TapMovesFocus(Window window);
// Whether a control takes the focus: a tab stop, or a picture that answers taps.
bool TakesFocus(const WindowRecord& control);
// A picture that tells its dialog of taps (the board's cells), shown and enabled.
bool IsTappablePicture(const WindowRecord& control);
// The next control that takes the focus in the window's tab order after `from` (before
// it, going backwards), round the end; NONE when none does.
Window NextTabStop(Window window, Window from, bool backwards);
// Whether the control shows its focus mark: it has the focus and a key has been used.
bool ShowsFocusMark(const WindowRecord& control);
void ResetKeyboard();

// ---- Drawing (drawing.cpp) -----------------------------------------------------------

ClipRect ToClip(const Rect& rect);
ClipRect Intersect(const ClipRect& a, const ClipRect& b);
// Adds an area to a list of areas that neither overlap nor touch, merging as needed;
// past `capacity` areas, all become the one around them.
void AddArea(std::vector<ClipRect>& areas, ClipRect area, std::size_t capacity);
// Copies the area from `source` to `target`; false when they were already the same there.
bool CopyChangedArea(Canvas& target, const Canvas& source, const ClipRect& area);
bool ClipEmpty(const ClipRect& clip);
bool Contains(const Rect& rect, int x, int y);
void FillRect(Canvas& canvas, const Rect& rect, std::uint32_t colour, const ClipRect& clip);
void FrameRect(Canvas& canvas, const Rect& rect, std::uint32_t colour, const ClipRect& clip);
// A face raised 1 px: black outline, light face, white upper-left and grey lower-right edges.
void DrawRaisedFace(Canvas& canvas, const Rect& rect, const ClipRect& clip);
void FillCircle(Canvas& canvas, int centreX, int centreY, int radius, std::uint32_t colour,
                const ClipRect& clip);
// A solid triangle pointing down (or up), `width` pixels wide at its base, centred.
void FillArrow(Canvas& canvas, int centreX, int centreY, int width, bool down, std::uint32_t colour,
               const ClipRect& clip);
void CopyCanvas(Canvas& target, int x, int y, const Canvas& source, const ClipRect& clip);

enum class TextAlign { LEFT, CENTER, RIGHT };
// Breaks text into lines at "\n" and, with `wordBreak`, at spaces to fit `width`.
std::vector<std::string> WrapText(std::string_view text, int width, bool wordBreak);
// Draws wrapped text from the top of `rect`; returns the height of the lines.
int DrawTextInRect(Canvas& canvas, const Rect& rect, std::string_view text, TextAlign align,
                   bool wordBreak, std::uint32_t colour, const ClipRect& clip, bool bold = false);
// One line centred vertically in `rect`.
void DrawLabel(Canvas& canvas, const Rect& rect, std::string_view text, TextAlign align,
               std::uint32_t colour, const ClipRect& clip, bool bold = false);

// The decoded pixels of a bitmap handle, or nullptr; and its resource id (0 for none).
const Canvas* BitmapPixels(Bitmap bitmap);
int BitmapResourceId(Bitmap bitmap);

// A surface drawing on the screen with its origin at (originX, originY), cut to `clip`.
Surface NewScreenSurface(int originX, int originY, const ClipRect& clip);
// Fills all a surface may draw on (erasing a window's background).
void FillSurface(Surface surface, std::uint32_t colour);
void ResetDrawing();

// ---- Composition (composition.cpp) ---------------------------------------------------

// The 240 × 320 screen that composition draws into, and whether it is being composed.
Canvas& ScreenCanvas();
bool Composing();
// Something on the screen changed: compose a new frame when the queue runs dry. Only
// the areas marked are composed again and presented.
void MarkScreenDirty();
void MarkScreenDirty(const Rect& area);
// The window's visible part changed (a control's picture, say).
void MarkWindowDirty(Window window);
bool ScreenDirty();
// The part of the screen being composed now; drawing on the screen stays inside it.
ClipRect ComposeClip();
// Composes the areas marked and presents what changed.
void ComposeScreen();
void ResetComposition();

// ---- Dialogs (dialogs.cpp) -----------------------------------------------------------

// What a dialog does with a key that neither its procedure nor its control used: Tab
// moves the focus; Escape, and Enter away from a push button, press the title bar's "ok".
bool DialogKey(Window dialog, int key, LParam held);
// Dialog units to pixels: 5/3 pixel each, rounded.
int DialogUnitsToPixels(int units);
void ResetDialogs();

// ---- Controls (controls.cpp) ---------------------------------------------------------

// The procedure every built-in control runs.
LResult ControlProc(Window control, std::uint32_t message, WParam wParam, LParam lParam);
// The kind of control a template item makes; false for a class we do not have.
bool ControlKindFor(int classAtom, std::string_view className, std::uint32_t style,
                    WindowKind* kind);
// Height of a combo box's closed field.
int ComboFieldHeight();
void DrawControl(Canvas& canvas, const WindowRecord& control, const Rect& screenRect,
                 const ClipRect& clip);
// The open drop-down list of a combo box (an overlay the shell draws last).
bool ComboListOpen();
void DrawComboList(Canvas& canvas);
// A tap while the list is open; the list takes every tap.
void ComboListTap(int x, int y);
// A key while the list is open; the list takes every key.
void ComboListKey(int key, LParam held);
void CloseComboList();
// Closes the list when it belongs to this window.
void ComboListForget(Window window);
void ResetControls();

// ---- Shell (shell.cpp) ---------------------------------------------------------------

// Draws the title bar, the menu bar and the open menu over the composed windows.
void DrawShell(Canvas& canvas);
// A tap the shell takes (bars, menus, overlays, a question box's modality); false when
// the tap belongs to the windows below.
bool ShellTap(int x, int y);
// A key the shell takes: every key while a menu is open, and the menu key (F10, or Alt
// alone: KEY_ALT) when the menu bar can open; false when the key belongs to the focus.
bool ShellKey(int key, LParam held);
// The title bar's "ok" for this dialog, as a tap on it; false when it shows none.
bool PressTitleBarOk(Window dialog);
// The menu bar window, NONE before it is made.
Window ShellMenuBar();
// A window is going away: the shell and the controls drop what they held of it.
void ShellForgetWindow(Window window);
void ResetShell();
