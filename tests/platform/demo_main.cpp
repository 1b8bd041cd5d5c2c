// A demo of the platform in a real window: a dialog with every kind of control under
// the shell's title bar and menu bar, to look at and to click through by hand.
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace {

// These ids name entries in the program's resources: the dialog template, its controls, the menu
// bar and its commands, and the two bitmaps. They have to match the resource script.
constexpr int DEMO_DIALOG = 330;
constexpr int PATTERN_BOX = 331;
constexpr int PICTURE = 332;
constexpr int SOUND_BOX = 333;
constexpr int PAGE_TEXT = 334;
constexpr int NEXT = 335;
constexpr int PREVIOUS = 336;
constexpr int HEADING = 337;
constexpr int MENU_BAR = 102;
constexpr int COMMAND_NEW_GAME = 40012;
constexpr int COMMAND_EXIT = 40011;
constexpr int COMMAND_ABOUT = 40007;
constexpr int RED_TILE = 201;
constexpr int BLUE_BAR = 202;

// Added to the combo box in this order, so a position here is also the item's index there.
const char* const PATTERNS[] = {"Full Board", "Big Cross", "Diamond", "Horseshoe", "Pyramid",
                                "The Bars",   "Hexagonal", "Spiral",  "Bridges",   "Entropy"};
// The limit of 2 in DemoDialogProc's NEXT case is the last index here; a page added or removed
// must change both.
const char* const PAGES[] = {
    "Page 1 of 3... A framed, left-aligned text that wraps at spaces.  Two spaces after a "
    "full stop stay inside a line.",
    "Page 2 of 3... Next and Previous change this text; the clock above ticks once a "
    "second, also while a question box is open.",
    "Page 3 of 3... Tap the tile to change its picture, the box to tick it, and the list "
    "to choose a pattern."};

Window mainWindow = Window::NONE;
// Set by DemoDialogProc while the dialog is being initialised, since ShowPage needs it before
// CreateModelessDialog has returned to main.
Window dialog = Window::NONE;
// Stays within 0 to 2, the indexes of PAGES; both places that step it clamp it.
int page = 0;
int seconds = 0;
// Tells which bitmap was set last. The first tap on the picture turns it false and so loads
// BLUE_BAR.
bool tile = true;

// Needs the global dialog to be set and page to be a valid index.
void ShowPage() {
    SetDialogItemText(dialog, PAGE_TEXT, PAGES[page]);
}

LResult DemoDialogProc(Window window, std::uint32_t message, WParam wParam, LParam) {
    switch (message) {
        case MSG_INIT_DIALOG: {
            // Comes first because ShowPage, further down, writes through this global.
            dialog = window;
            FullScreenDialogInfo info{
                FULLSCREEN_MASK_FLAGS, window,
                FULLSCREEN_SIZE | FULLSCREEN_INPUT_PANEL_DOWN | FULLSCREEN_OK_BUTTON};
            InitFullScreenDialog(&info);
            const Window box = GetDialogItem(window, PATTERN_BOX);
            // The items must be there before the selection: index 0 exists only once the first
            // name is added.
            for (const char* name : PATTERNS) SendMessage(box, COMBO_ADD_ITEM, 0, LParam(name));
            SendMessage(box, COMBO_SELECT, 0, 0);
            SendMessage(GetDialogItem(window, SOUND_BOX), CHECKBOX_SET, 1, 0);
            ShowPage();
            return 1;
        }
        case MSG_TIMER: {
            // Counts ticks of the one-second timer from main. After 75 of them the heading ends in
            // 1:15.
            ++seconds;
            char text[32];
            std::snprintf(text, sizeof text, "Platform Demo  %d:%02d", seconds / 60, seconds % 60);
            SetDialogItemText(window, HEADING, text);
            return 0;
        }
        case MSG_COMMAND:
            switch (CommandId(wParam)) {
                case ID_OK:
                    // Only a yes leaves the demo. Destroying the main window, and not just this
                    // dialog, is what makes MainProc post the quit message and so ends the loop in
                    // main.
                    if (MessageBox(window, "Leave the demo?  The window closes.", "Confirm...",
                                   QUESTION_YES_NO | QUESTION_ICON) == ANSWER_YES)
                        DestroyWindow(mainWindow);
                    return 1;
                case NEXT:
                    // Stops at the last page and does not wrap: on page 2 another tap shows page 2
                    // again.
                    page = page < 2 ? page + 1 : 2;
                    ShowPage();
                    return 0;
                case PREVIOUS:
                    page = page > 0 ? page - 1 : 0;
                    ShowPage();
                    return 0;
                case PICTURE:
                    // Flipped before loading, so the new value chooses the picture to show.
                    tile = !tile;
                    SendMessage(GetDialogItem(window, PICTURE), PICTURE_SET_IMAGE, IMAGE_BITMAP,
                                LParam(LoadBitmap(ProgramInstance(), tile ? RED_TILE : BLUE_BAR)));
                    return 0;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

// Handles the menu's commands and the end of the program; anything it does not recognise, unknown
// commands included, breaks out of the switch and goes to DefaultWindowProc.
LResult MainProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case MSG_DESTROY:
            // Makes GetMessage return false in main; the 0 becomes the program's exit code.
            PostQuitMessage(0);
            return 0;
        case MSG_COMMAND:
            switch (CommandId(wParam)) {
                case COMMAND_NEW_GAME:
                    // Goes back to the first page and shows the dialog again if it was hidden. The
                    // clock keeps counting.
                    page = 0;
                    ShowPage();
                    ShowWindow(dialog, SHOW_NORMAL);
                    return 0;
                case COMMAND_ABOUT:
                    MessageBox(window, "The platform's demo: dialogs, controls and the shell.",
                               "About", QUESTION_ICON);
                    return 0;
                case COMMAND_EXIT:
                    // Takes the same way out as the title bar's "ok", but without the question.
                    DestroyWindow(window);
                    return 0;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return DefaultWindowProc(window, message, wParam, lParam);
}

}  // namespace

// The order matters: the class is registered before a window is created from it, and the window
// exists before the menu bar and the dialog that belong to it.
int main() {
    const Instance instance = ProgramInstance();
    WindowClass windowClass;
    windowClass.procedure = MainProc;
    windowClass.instance = instance;
    windowClass.background = GetStockBrush(STOCK_WHITE_BRUSH);
    windowClass.className = "PlatformDemo";
    RegisterWindowClass(windowClass);
    mainWindow = CreateWindow("PlatformDemo", "Platform Demo", STYLE_VISIBLE, USE_DEFAULT,
                              USE_DEFAULT, USE_DEFAULT, USE_DEFAULT, Window::NONE, instance);
    if (mainWindow == Window::NONE) {
        std::fprintf(stderr, "platform_demo: %s\n", LastErrorText().c_str());
        return 1;
    }
    MenuBarInfo menuBar{sizeof(MenuBarInfo), mainWindow, 0, MENU_BAR, instance};
    CreateMenuBar(&menuBar);
    const Window demo = CreateModelessDialog(instance, FindDialogTemplate(instance, DEMO_DIALOG),
                                             mainWindow, DemoDialogProc, 0);
    // The timer belongs to the dialog, so its ticks arrive in DemoDialogProc and not in MainProc.
    SetTimer(demo, 1, 1000);
    Message message;
    while (GetMessage(&message)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    // The message that ended the loop carries the code given to PostQuitMessage.
    return int(message.wParam);
}
