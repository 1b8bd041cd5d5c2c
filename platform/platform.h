// The small handheld-style system the game runs on: windows, dialogs, controls,
// drawing, shell, sound. The game includes this header and nothing else of platform/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---- Handles -------------------------------------------------------------------------
// Opaque numbers owned by the platform; NONE is the empty handle.

enum class Window : std::uint32_t { NONE = 0 };
enum class Bitmap : std::uint32_t { NONE = 0 };
enum class Surface : std::uint32_t { NONE = 0 };  // a drawing surface: a paint or a memory one
enum class Icon : std::uint32_t { NONE = 0 };
enum class Brush : std::uint32_t { NONE = 0 };
enum class Instance : std::uint32_t { NONE = 0 };  // where resources come from
enum class DialogTemplate : std::uint32_t { NONE = 0 };

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// A window or dialog procedure. Dialog procedures return 1 for what they handled.
using WindowProc = LResult (*)(Window window, std::uint32_t message, WParam wParam, LParam lParam);

// Columns left..right-1, rows top..bottom-1: a window's place, a part of the screen.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The handheld's screen, in pixels.
constexpr int SCREEN_WIDTH = 240;
constexpr int SCREEN_HEIGHT = 320;

// ---- Messages ------------------------------------------------------------------------

constexpr std::uint32_t MSG_DESTROY = 2;
constexpr std::uint32_t MSG_ACTIVATE = 6;  // wParam 0: inactive
constexpr std::uint32_t MSG_PAINT = 15;
constexpr std::uint32_t MSG_CLOSE = 16;  // the default procedure destroys the window
constexpr std::uint32_t MSG_QUIT = 18;
constexpr std::uint32_t MSG_ERASE_BACKGROUND = 20;  // wParam: the Surface to erase
constexpr std::uint32_t MSG_SETTING_CHANGE = 26;
constexpr std::uint32_t MSG_KEY_DOWN = 256;  // to the focus; wParam: KEY_*, lParam: KEY_HELD_*
constexpr std::uint32_t MSG_CHAR = 258;      // made by TranslateMessage; wParam: the character
constexpr std::uint32_t MSG_INIT_DIALOG = 272;
constexpr std::uint32_t MSG_COMMAND = 273;  // wParam: id | notification << 16; lParam: control
constexpr std::uint32_t MSG_TIMER = 275;    // wParam: timer id
constexpr std::uint32_t MSG_TAP = 513;      // a tap (left button down); lParam: x | y << 16
// A press on a picture that tells of taps, held and slid (MOVE), then lifted anywhere (UP):
// to the picture's dialog; wParam: the pressed picture's id | the id of the dialog's picture
// that tells of taps under the pointer (0 for none) << 16; lParam: the pointer's x | y << 16
// in the dialog, 16 bits each with their sign (off the dialog they run negative or past it).
constexpr std::uint32_t MSG_POINTER_MOVE = 512;
constexpr std::uint32_t MSG_POINTER_UP = 514;

// Control messages.
constexpr std::uint32_t CHECKBOX_GET = 240;     // → 1 ticked, 0 not
constexpr std::uint32_t CHECKBOX_SET = 241;     // wParam 1/0
constexpr std::uint32_t COMBO_ADD_ITEM = 323;   // lParam: const char* (UTF-8) → index
constexpr std::uint32_t COMBO_GET_INDEX = 327;  // → selected index, −1 for none
constexpr std::uint32_t COMBO_GET_TEXT = 328;   // wParam: index, lParam: char[COMBO_TEXT_CAPACITY]
constexpr std::uint32_t COMBO_SELECT = 334;     // wParam: index
constexpr std::uint32_t PICTURE_SET_IMAGE = 370;  // wParam: IMAGE_BITMAP, lParam: the Bitmap

constexpr int COMBO_TEXT_CAPACITY = 64;  // bytes, terminator included; longer items are cut
constexpr WParam IMAGE_BITMAP = 0;

// Notification codes in the high 16 bits of a command's wParam.
constexpr std::uint32_t NOTIFY_CLICKED = 0;
constexpr std::uint32_t NOTIFY_SELECTION_CHANGE = 1;

constexpr std::uint32_t CommandId(WParam wParam) {
    return std::uint32_t(wParam & 0xFFFF);
}
constexpr std::uint32_t CommandNotification(WParam wParam) {
    return std::uint32_t((wParam >> 16) & 0xFFFF);
}

// Key codes in the wParam of MSG_KEY_DOWN. Letters and digits are their own capital
// characters ('A'..'Z', '0'..'9').
constexpr int KEY_BACKSPACE = 0x08;
constexpr int KEY_TAB = 0x09;
constexpr int KEY_RETURN = 0x0D;
constexpr int KEY_ALT = 0x12;  // Alt alone: the menu key
constexpr int KEY_ESCAPE = 0x1B;
constexpr int KEY_SPACE = 0x20;
constexpr int KEY_PAGE_UP = 0x21;
constexpr int KEY_PAGE_DOWN = 0x22;
constexpr int KEY_END = 0x23;
constexpr int KEY_HOME = 0x24;
constexpr int KEY_LEFT = 0x25;
constexpr int KEY_UP = 0x26;
constexpr int KEY_RIGHT = 0x27;
constexpr int KEY_DOWN = 0x28;
constexpr int KEY_INSERT = 0x2D;
constexpr int KEY_DELETE = 0x2E;
constexpr int KEY_F1 = 0x70;  // F1..F12 follow on
constexpr int KEY_F4 = 0x73;
constexpr int KEY_F10 = 0x79;
constexpr int KEY_F12 = 0x7B;
constexpr int KEY_UNNAMED = 0xFF;  // any other key, modifiers aside
// Modifier keys held with a key, in the lParam of MSG_KEY_DOWN and MSG_CHAR.
constexpr LParam KEY_HELD_SHIFT = 0x1;
constexpr LParam KEY_HELD_CTRL = 0x2;
constexpr LParam KEY_HELD_ALT = 0x4;

// Command ids with a fixed meaning.
constexpr int ID_OK = 1;
constexpr int ID_CANCEL = 2;

// ---- Styles --------------------------------------------------------------------------

constexpr std::uint32_t STYLE_POPUP = 0x80000000;
constexpr std::uint32_t STYLE_CHILD = 0x40000000;
constexpr std::uint32_t STYLE_VISIBLE = 0x10000000;
constexpr std::uint32_t STYLE_BORDER = 0x00800000;
constexpr std::uint32_t STYLE_GROUP = 0x00020000;
constexpr std::uint32_t STYLE_TABSTOP = 0x00010000;

constexpr std::uint32_t CLASS_REDRAW_ON_RESIZE = 3;  // redraw when the width or the height changes

constexpr int USE_DEFAULT = int(0x80000000);  // default position or size of a window

// Show commands.
constexpr int SHOW_HIDE = 0;
constexpr int SHOW_NORMAL = 1;

// ---- Windows and messages ------------------------------------------------------------

struct WindowClass {
    std::uint32_t style = 0;
    WindowProc procedure = nullptr;
    Instance instance = Instance::NONE;
    Icon icon = Icon::NONE;
    Brush background = Brush::NONE;
    std::string_view className;
};

struct Message {
    Window window = Window::NONE;
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

// The program's resources: the executable's embedded resource table.
Instance ProgramInstance();
// Registers a class by name; false when the name is taken.
bool RegisterWindowClass(const WindowClass& windowClass);
// Creates a top-level window (no parent) or a window owned by `owner`. NONE on failure,
// for instance when there is no display; LastErrorText() then tells why.
Window CreateWindow(std::string_view className, std::string_view title, std::uint32_t style, int x,
                    int y, int width, int height, Window owner, Instance instance);
// Why the last window creation, or bringing another copy forward, failed, as one line.
std::string LastErrorText();
// A top-level window with this class and title, in this process or in another copy of
// the program run by the same user.
Window FindTopLevelWindow(std::string_view className, std::string_view title);
// Brings the window and the windows it owns to the front. For another copy's window,
// true once that copy confirmed; false when it did not answer in time.
bool SetForegroundWindow(Window window);
bool GetClientRect(Window window, Rect* rect);
bool ShowWindow(Window window, int showCommand);
bool IsWindowVisible(Window window);
// Paints the window now if part of it is invalid.
bool UpdateWindow(Window window);
// Marks the whole window (rect == nullptr) or a part of it for repainting.
bool InvalidateRect(Window window, const Rect* rect, bool erase);
LResult DefaultWindowProc(Window window, std::uint32_t message, WParam wParam, LParam lParam);
bool DestroyWindow(Window window);
bool IsWindow(Window window);
Window GetOwner(Window window);
bool SetWindowText(Window window, std::string_view text);
std::string GetWindowText(Window window);
void PostQuitMessage(int exitCode);
bool PostMessage(Window window, std::uint32_t message, WParam wParam, LParam lParam);
// Blocks until a message arrives: input, a due timer, a posted message. False on quit.
bool GetMessage(Message* message);
// For a key that types a character, posts MSG_CHAR to the same window.
void TranslateMessage(const Message* message);
LResult DispatchMessage(const Message* message);
LResult SendMessage(Window window, std::uint32_t message, WParam wParam, LParam lParam);
// Timer `id` on a window: MSG_TIMER every `milliseconds`; a tick that falls due while
// one is pending merges into it.
bool SetTimer(Window window, std::uint32_t id, std::uint32_t milliseconds);
bool KillTimer(Window window, std::uint32_t id);
// Holds timer `id` (`hold`) or lets it go on. A held timer, like one of a hidden window,
// wakes nobody and ticks for nobody; let go, it ticks on in the rhythm it was set in, with
// no late tick for the time it was held. For a timer whose ticks would change nothing a
// player sees for a while.
bool HoldTimer(Window window, std::uint32_t id, bool hold);
// False while a modal dialog or question box runs over the window.
bool IsWindowEnabled(Window window);

// ---- Keyboard focus ------------------------------------------------------------------
// Keys go to the focus: a control of the window in front, or that window itself. A
// control a key does nothing for passes it to its dialog. The focused control shows a
// focus mark once the player has used a key.

// The window that takes keys now; NONE when no window is shown.
Window GetFocus();
// Gives a control (or a window, for itself) the focus within its top-level window, which
// keeps it while other windows come and go in front; returns the focus before.
Window SetFocus(Window window);

// ---- Dialogs -------------------------------------------------------------------------

// Finds and loads dialog template `id`; NONE when there is none.
DialogTemplate FindDialogTemplate(Instance instance, int id);
// Runs the dialog modally: the owner is disabled and a nested message loop runs until
// EndDialog. Returns EndDialog's result, −1 when the dialog could not be made.
LResult RunModalDialog(Instance instance, DialogTemplate dialogTemplate, Window owner,
                       WindowProc procedure, LParam initParam);
Window CreateModelessDialog(Instance instance, DialogTemplate dialogTemplate, Window owner,
                            WindowProc procedure, LParam initParam);
bool EndDialog(Window dialog, LResult result);
Window GetDialogItem(Window dialog, int id);
// The id a control has in its dialog; −1 for a window that is no control.
int GetDialogItemId(Window control);
bool SetDialogItemText(Window dialog, int id, std::string_view text);

// Question box styles and answers.
constexpr std::uint32_t QUESTION_YES_NO = 0x4;
constexpr std::uint32_t QUESTION_ICON = 0x20;
constexpr int ANSWER_YES = 6;
constexpr int ANSWER_NO = 7;
// Asks a question in a box drawn by the shell, runs a nested loop until it is answered.
int MessageBox(Window owner, std::string_view text, std::string_view caption, std::uint32_t style);

// ---- Resources -----------------------------------------------------------------------

// NONE when the resource is missing. Bitmaps are shared; DeleteBitmap on them is harmless.
Bitmap LoadBitmap(Instance instance, int id);
Icon LoadIcon(Instance instance, int id);
// The string, empty when missing, cut to `capacity` − 1 characters.
std::string LoadString(Instance instance, int id, int capacity = 255);
constexpr int STOCK_WHITE_BRUSH = 0;
Brush GetStockBrush(int stockObject);

// ---- Drawing -------------------------------------------------------------------------

struct PaintInfo {
    Surface surface = Surface::NONE;
    Rect paintRect;
    bool erase = false;
};

constexpr std::uint32_t COPY_SOURCE = 0x00CC0020;  // block-copy operation: plain copy

constexpr std::uint32_t TEXT_CENTER = 0x1;
constexpr std::uint32_t TEXT_WORD_BREAK = 0x10;

Surface BeginPaint(Window window, PaintInfo* paint);
void EndPaint(Window window, const PaintInfo* paint);
// A memory surface able to hold a bitmap, to copy from onto `like`.
Surface CreateCompatibleSurface(Surface like);
// Selects a bitmap into a memory surface; returns the one it held before.
Bitmap SelectBitmap(Surface surface, Bitmap bitmap);
bool DeleteBitmap(Bitmap bitmap);
bool DeleteSurface(Surface surface);
bool BlockCopy(Surface target, int x, int y, int width, int height, Surface source, int sourceX,
               int sourceY, std::uint32_t operation);
// Draws text in the rectangle in the system font, black on the surface; returns its height.
int DrawText(Surface surface, std::string_view text, const Rect* rect, std::uint32_t format);

// ---- Shell ---------------------------------------------------------------------------

constexpr std::uint32_t FULLSCREEN_MASK_FLAGS = 0x1;
constexpr std::uint32_t FULLSCREEN_OK_BUTTON = 0x1;
constexpr std::uint32_t FULLSCREEN_SIZE = 0x4;
constexpr std::uint32_t FULLSCREEN_INPUT_PANEL_DOWN = 0x8;

struct FullScreenDialogInfo {
    std::uint32_t mask = 0;
    Window dialog = Window::NONE;
    std::uint32_t flags = 0;
};
// Sizes the dialog into the work area and, with FULLSCREEN_OK_BUTTON, gives the title
// bar an OK button that sends command 1 to it.
bool InitFullScreenDialog(const FullScreenDialogInfo* info);

struct MenuBarInfo {
    std::uint32_t size = 0;  // sizeof(MenuBarInfo)
    Window parent = Window::NONE;
    std::uint32_t flags = 0;
    int menuBarId = 0;  // the menu-bar record; its words name the menu and the labels
    Instance instance = Instance::NONE;
    int bitmapId = 0;
    int bitmapCount = 0;
    Window menuBar = Window::NONE;  // written by the shell
};
// Builds the bottom menu bar; its menu items send commands to `parent`.
bool CreateMenuBar(MenuBarInfo* info);

struct ActivationInfo {
    std::uint32_t words[3] = {};
};
bool HandleSettingChange(Window window, WParam wParam, LParam lParam, ActivationInfo* info);

constexpr std::uint32_t SHELL_TO_FRONT = 1;
// The shell window call: brings the window (with the windows it owns) to the front of
// the shell, so that the title bar shows it.
bool ShellWindowCall(Window window, std::uint32_t flags);

// ---- Button bar ----------------------------------------------------------------------
// A row of buttons under the screen, like a handheld's hardware buttons, and a line of text.
// The program hands over the buttons; the platform lays them out from the left, gives the
// text what is left, and posts MSG_COMMAND with a button's command to the target window when
// the button is tapped or one of its keys is pressed. A disabled button shows a grey label
// and takes neither. Until a target is set the bar does nothing.

// A key that presses a button: `key` (KEY_*, or a capital letter) with exactly the modifiers
// `held` (KEY_HELD_*) down.
struct BarKey {
    int key = 0;
    LParam held = 0;
    friend bool operator==(const BarKey&, const BarKey&) = default;
};
struct BarButton {
    std::string label;
    std::uint32_t command = 0;
    std::vector<BarKey> keys;
    bool enabled = true;
    friend bool operator==(const BarButton&, const BarButton&) = default;
};
// The bar's buttons, left to right, and the window their commands go to; called again
// whenever one of them changes (it redraws only then).
void SetButtonBar(Window target, const std::vector<BarButton>& buttons);
// `status` (a hint's answer) where there is one, else `best` (the run's best time).
void SetButtonBarText(std::string_view status, std::string_view best);

// ---- A picture under the pointer ---------------------------------------------------------

// Shows the bitmap over everything on the screen, its middle at (x, y) of the window (a
// marble carried by a drag), until moved again or ended. The colour of its top left pixel
// is see-through.
void FloatPicture(Window window, Bitmap bitmap, int x, int y);
void EndFloatPicture();

// ---- Sound ---------------------------------------------------------------------------

constexpr std::uint32_t SOUND_ASYNC = 0x1;
constexpr std::uint32_t SOUND_RESOURCE = 0x40004;
// Plays "WAVE" resource `id` and returns at once; a new sound stops the one playing.
bool PlaySound(int id, Instance instance, std::uint32_t flags);

// ---- Random --------------------------------------------------------------------------

// 0..32767. The program never seeds it: the platform does, afresh at each launch.
int Random();

// ---- Accessibility -------------------------------------------------------------------
// What the screen shows, as a tree a screen reader can walk: every window the player can
// see with its kind, text, place and state, the title bar, the menus, an open list and the
// button bar. The platform builds it from its own records; the program adds only what a
// picture means through the meaning hook, and says what happened through the narration hook.

enum class AccessibleRole : std::uint8_t {
    SCREEN,        // the root: everything below
    TITLE,         // the title bar's text
    WINDOW,        // a plain top-level window (the main window)
    DIALOG,        // a dialog
    QUESTION_BOX,  // the shell's question box
    MENU_BAR,
    MENU,       // an open drop-down menu
    MENU_ITEM,  // a menu bar's button (with a menu) or an item of an open menu
    TEXT,       // static text
    PICTURE,
    BUTTON,
    CHECK_BOX,
    COMBO_BOX,
    LIST,       // an open combo box's list
    LIST_ITEM,  // a row of it that is shown
    GRID,       // the cells of a dialog that the program gave rows and columns
    CELL,
    BUTTON_BAR,
};

struct AccessibleNode {
    AccessibleRole role = AccessibleRole::SCREEN;
    std::string id;         // stable while what it stands for lives
    std::string name;       // what a reader says first
    std::string value;      // a combo box's choice, a cell's content
    Rect place;             // in the frame (the screen, the bar's rows below it); empty: not drawn
    bool focused = false;   // takes the keys now (the menu's or list's highlight included)
    bool checked = false;   // a ticked check box
    bool disabled = false;  // shown but not usable now (a modal window runs over it)
    bool expanded = false;  // a menu bar button with its menu open, a combo box with its list
    bool selected = false;  // a picked cell, a list's highlighted row
    bool hidden = false;    // the meaning hook leaves it out (an off-board cell, a decoration)
    int row = 0, column = 0;      // a cell's, from 1
    int position = 0, count = 0;  // a list row's place in its list, from 1, and the list's size
    std::vector<AccessibleNode> children;
    friend bool operator==(const AccessibleNode&, const AccessibleNode&) = default;
};

// Called for each window (and each dialog's grid, with the dialog) as it is described: the
// program may give it a name, a value, a row and column (which make a control a CELL of
// its dialog's GRID), or hide it.
using AccessibleMeaningHook = void (*)(Window window, AccessibleNode* node);
// Called with the tree last told and the new one: appends what the program has to say.
using AccessibleNarrationHook = void (*)(const AccessibleNode& before, const AccessibleNode& after,
                                         std::vector<std::string>* said);
void SetAccessibilityHooks(AccessibleMeaningHook meaning, AccessibleNarrationHook narration);
// The tree of what the screen shows now.
AccessibleNode DescribeScreen();
