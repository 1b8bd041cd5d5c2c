// The main window: the splash until the first tap, then the title screen and the menu.
#include <string>

#include "core/game_records.h"
#include "core/hint.h"
#include "core/moves.h"
#include "core/new_game.h"
#include "core/ui_handles.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/game_bar.h"
#include "ui/help_dialogs.h"
#include "ui/options_dialog.h"

namespace {

// The version line is the 18th line of the title screen's text.
constexpr int VERSION_LINE_BREAKS = 17;

// A bitmap and where it goes in the window. Width and height are also the part of the bitmap that
// is copied, taken from its top left corner without scaling.
struct TitlePicture {
    int bitmapId;
    int left, top, width, height;
};

// Drawn in this order, after the version text.
constexpr TitlePicture TITLE_PICTURES[] = {
    {IDB_BANNER, 3, 19, 240, 45},
    {IDB_AUTHOR_CREDIT, 30, 70, 180, 26},
    {IDB_MASCOT, 10, 115, 73, 100},
    {IDB_MAKER_CREDIT, 90, 125, 129, 71},
};

constexpr const char* NEW_GAME_QUESTION =
    "The current game will be abandoned.  Are you sure you want to do this?";
constexpr const char* CONFIRM_CAPTION = "Confirm...";
constexpr std::uint32_t YES_NO_QUESTION = QUESTION_YES_NO | QUESTION_ICON;

// Draws one bitmap through `memory`, a surface the caller made to match `paint`. It leaves
// `memory` as it found it, so the caller can use it for several bitmaps in turn.
void CopyBitmap(Surface paint, Surface memory, int bitmapId, int left, int top, int width,
                int height) {
    const Bitmap bitmap = LoadBitmap(uiHandles.instance, bitmapId);
    const Bitmap previous = SelectBitmap(memory, bitmap);
    BlockCopy(paint, left, top, width, height, memory, 0, 0, COPY_SOURCE);
    // Puts the previous bitmap back first, so that this one is no longer selected when it is
    // deleted.
    SelectBitmap(memory, previous);
    DeleteBitmap(bitmap);
}

void PaintSplash(Surface paint) {
    const Surface memory = CreateCompatibleSurface(paint);
    CopyBitmap(paint, memory, IDB_SPLASH, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    DeleteSurface(memory);
}

void PaintTitleScreen(Window window, Surface paint) {
    Rect client;
    GetClientRect(window, &client);
    std::string text(VERSION_LINE_BREAKS, '\n');
    text += LoadString(uiHandles.instance, IDS_VERSION);
    DrawText(paint, text, &client, TEXT_CENTER | TEXT_WORD_BREAK);

    // One memory surface serves all the pictures; it is deleted after the last copy.
    const Surface memory = CreateCompatibleSurface(paint);
    for (const TitlePicture& picture : TITLE_PICTURES) {
        CopyBitmap(paint, memory, picture.bitmapId, picture.left, picture.top, picture.width,
                   picture.height);
    }
    DeleteSurface(memory);
}

void RunDialog(Window window, int templateId, WindowProc procedure) {
    RunModalDialog(uiHandles.instance, FindDialogTemplate(uiHandles.instance, templateId), window,
                   procedure, 0);
}

// MainWindowProc has no case for either message, so both go on to DefaultWindowProc. The message
// loop is told to quit only when MSG_DESTROY arrives.
void Close(Window window) {
    SendMessage(window, MSG_ACTIVATE, 0, LParam(window));
    SendMessage(window, MSG_CLOSE, 0, 0);
}

LResult HandleCommand(Window window, WParam wParam, LParam lParam) {
    switch (CommandId(wParam)) {
        case ID_OK:
            Close(window);
            return 0;
        case IDM_EXIT:
            ShellWindowCall(window, SHELL_TO_FRONT);
            Close(window);
            return 0;
        case IDM_NEW_GAME:
            // Asks only while a game is in progress, and only the answer No keeps that game.
            // Otherwise the new game starts at once.
            if (gameState.gameInProgress && MessageBox(window, NEW_GAME_QUESTION, CONFIRM_CAPTION,
                                                       YES_NO_QUESTION) == ANSWER_NO) {
                return 0;
            }
            StartNewGame(window);
            return 0;
        case IDM_OPTIONS:
            RunDialog(window, IDD_OPTIONS, OptionsDialogProc);
            return 0;
        case IDM_UNDO:
            // Not under a dialog, a question or the Completion picture.
            if (IsWindowEnabled(window)) UndoJump();
            return 0;
        case IDM_REDO:
            // The same condition as for Undo: a command that arrives while the main window is
            // disabled does nothing.
            if (IsWindowEnabled(window)) RedoJump();
            return 0;
        case IDM_HINT:
            if (IsWindowEnabled(window)) StartHint(window);
            return 0;
        case IDM_HOW_TO_PLAY:
            RunDialog(window, IDD_HOW_TO_PLAY, HowToPlayDialogProc);
            return 0;
        case IDM_ABOUT:
            RunDialog(window, IDD_ABOUT, AboutDialogProc);
            return 0;
        default:
            // Passes MSG_COMMAND by name, since this function is called for that message alone and
            // does not receive its number.
            return DefaultWindowProc(window, MSG_COMMAND, wParam, lParam);
    }
}

}  // namespace

// MainWindowProc gets the messages of every window made from this class, so the class has to be
// registered before the main window is created.
void RegisterMainWindowClass(Instance instance, const std::string& className) {
    WindowClass windowClass;
    windowClass.style = CLASS_REDRAW_ON_RESIZE;
    windowClass.procedure = MainWindowProc;
    windowClass.instance = instance;
    windowClass.icon = LoadIcon(instance, IDI_TARNOVELLE);
    windowClass.background = GetStockBrush(STOCK_WHITE_BRUSH);
    windowClass.className = className;
    RegisterWindowClass(windowClass);
}

Window CreateMenuBar(Window window) {
    MenuBarInfo info;
    info.size = sizeof(MenuBarInfo);
    info.parent = window;
    info.flags = 0;
    info.menuBarId = IDR_MENU_BAR;
    info.instance = uiHandles.instance;
    info.bitmapId = 0;
    info.bitmapCount = 0;
    // Calls the platform's function of the same name, chosen by its MenuBarInfo pointer; this is
    // not a call to itself.
    if (!CreateMenuBar(&info)) return Window::NONE;
    return info.menuBar;
}

LResult MainWindowProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case MSG_DESTROY:
            // The menu bar is a window of its own, held in uiHandles, so it is taken down here
            // along with the main window. The 0 posted next is the exit code the message loop ends
            // with.
            DestroyWindow(uiHandles.menuBar);
            PostQuitMessage(0);
            return 0;
        case MSG_PAINT: {
            PaintInfo paint;
            const Surface surface = BeginPaint(window, &paint);
            // The flag alone decides which screen is drawn, so changing screens means changing it
            // and then asking for a repaint.
            if (gameState.splashShowing)
                PaintSplash(surface);
            else
                PaintTitleScreen(window, surface);
            EndPaint(window, &paint);
            ShellWindowCall(window, SHELL_TO_FRONT);
            return 0;
        }
        case MSG_SETTING_CHANGE:
            HandleSettingChange(window, wParam, lParam, &uiHandles.activationInfo);
            return 0;
        case MSG_COMMAND:
            return HandleCommand(window, wParam, lParam);
        case MSG_TIMER:
            // HintTimer says whether the timer was its own; any other timer gets the default
            // handling.
            if (!HintTimer(window, std::uint32_t(wParam)))
                return DefaultWindowProc(window, message, wParam, lParam);
            return 0;
        case MSG_KEY_DOWN:
        case MSG_TAP:
            // Only the first tap (or key) matters: it ends the splash and brings the menu.
            if (gameState.splashShowing) {
                // Cleared before the repaint and the bar, because both read it: UpdateWindow
                // paints at once and would draw the splash again, and ShowGameBar would hand over
                // an empty bar. Clearing it also means the menu bar is made here only once.
                gameState.splashShowing = false;
                // `true` has the background erased, so that no splash is left around the title
                // screen's pictures.
                InvalidateRect(window, nullptr, true);
                UpdateWindow(window);
                uiHandles.menuBar = CreateMenuBar(window);
                ShowGameBar();
            }
            return 0;
        default:
            return DefaultWindowProc(window, message, wParam, lParam);
    }
}
