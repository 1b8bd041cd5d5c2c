// A small program for the platform's tests: a main window and dialog procedures that
// record what reaches them, run on the headless back end.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace platform_test {

// Resources of tests/platform/resources/test.rc.
constexpr int CONTROLS_DIALOG = 300;  // every control kind, shows itself
constexpr int FRAMED_TEXT = 301;
constexpr int NOTIFYING_PICTURE = 302;
constexpr int QUIET_PICTURE = 303;
constexpr int CHECK_BOX = 304;
constexpr int PUSH_BUTTON = 305;
constexpr int COMBO_BOX = 306;
constexpr int EMPTY_PICTURE = 307;
constexpr int OK_DIALOG = 310;  // small, "ok" in the title bar
constexpr int OK_DIALOG_TEXT = 311;
constexpr int HIDDEN_DIALOG = 320;
constexpr int HIDDEN_DIALOG_TEXT = 321;
constexpr int RED_TILE = 201;  // 20 × 20, red with a black rim
constexpr int BLUE_BAR = 202;  // 30 × 12
constexpr int MENU_BAR = 102;
constexpr int COMMAND_NEW_GAME = 40012;
constexpr int COMMAND_EXIT = 40011;
constexpr int COMMAND_ABOUT = 40007;
constexpr int OK_DIALOG_RESULT = 42;

constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t BLACK = 0x000000;
constexpr std::uint32_t RED = 0xFF0000;
constexpr std::uint32_t BLUE = 0x0000FF;

struct Received {
    Window window = Window::NONE;
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    bool visible = false;      // for the dialog: whether it was visible when this arrived
    bool hasControls = false;  // ... and whether its first control existed
};

// What the program saw. The test reads it only while the program is idle.
struct Seen {
    Window mainWindow = Window::NONE;
    std::vector<Received> main;    // commands, ticks, taps, keys and destroy at the main window
    std::vector<Received> dialog;  // everything reaching the dialog procedures
    int firstControlId = 0;        // the control whose presence the dialog records
    std::function<void(Window)> paint;  // the main window's painting, when a test sets it
};

inline Seen seen;

inline std::vector<Received> Only(const std::vector<Received>& all, std::uint32_t message) {
    std::vector<Received> some;
    for (const Received& r : all)
        if (r.message == message) some.push_back(r);
    return some;
}

inline LResult MainProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case MSG_COMMAND:
        case MSG_TIMER:
        case MSG_TAP:
        case MSG_KEY_DOWN:
        case MSG_CHAR:
        case MSG_DESTROY:
            seen.main.push_back(Received{window, message, wParam, lParam});
            break;
        default:
            break;
    }
    if (message == MSG_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == MSG_PAINT && seen.paint) {
        seen.paint(window);
        return 0;
    }
    return DefaultWindowProc(window, message, wParam, lParam);
}

// Records every message; handles only the opening one, as the game's dialogs do.
inline LResult RecordingDialogProc(Window dialog, std::uint32_t message, WParam wParam,
                                   LParam lParam) {
    seen.dialog.push_back(Received{dialog, message, wParam, lParam, IsWindowVisible(dialog),
                                   GetDialogItem(dialog, seen.firstControlId) != Window::NONE});
    return message == MSG_INIT_DIALOG ? 1 : 0;
}

// Ends itself with OK_DIALOG_RESULT on command 1 (the title bar's "ok").
inline LResult OkDialogProc(Window dialog, std::uint32_t message, WParam wParam, LParam lParam) {
    RecordingDialogProc(dialog, message, wParam, lParam);
    if (message == MSG_INIT_DIALOG) return 1;
    if (message == MSG_COMMAND && CommandId(wParam) == ID_OK) {
        EndDialog(dialog, OK_DIALOG_RESULT);
        return 1;
    }
    return 0;
}

// Registers the class, makes the visible main window, runs `setUp` (which may run a
// nested loop), then the message loop; returns the quit code.
inline int RunProgram(const std::function<void()>& setUp) {
    WindowClass windowClass;
    windowClass.procedure = MainProc;
    windowClass.instance = ProgramInstance();
    windowClass.background = GetStockBrush(STOCK_WHITE_BRUSH);
    windowClass.className = "PlatformTest";
    RegisterWindowClass(windowClass);
    seen.mainWindow =
        CreateWindow("PlatformTest", "Platform Test", STYLE_VISIBLE, USE_DEFAULT, USE_DEFAULT,
                     USE_DEFAULT, USE_DEFAULT, Window::NONE, ProgramInstance());
    if (seen.mainWindow == Window::NONE) return 1;
    UpdateWindow(seen.mainWindow);
    if (setUp) setUp();
    Message message;
    while (GetMessage(&message)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return int(message.wParam);
}

// A fresh record and a running program.
inline std::unique_ptr<headless::Session> Start(std::function<void()> setUp = {},
                                                int firstControlId = 0) {
    seen = Seen{};
    seen.firstControlId = firstControlId;
    return std::make_unique<headless::Session>([setUp] { return RunProgram(setUp); });
}

inline Window MakeControlsDialog() {
    return CreateModelessDialog(ProgramInstance(),
                                FindDialogTemplate(ProgramInstance(), CONTROLS_DIALOG),
                                seen.mainWindow, RecordingDialogProc, 0);
}

inline int CenterX(const Rect& r) {
    return (r.left + r.right) / 2;
}
inline int CenterY(const Rect& r) {
    return (r.top + r.bottom) / 2;
}

// The control showing `text`, found as a person would: by looking over the screen.
inline Window FindControlShowing(std::string_view text) {
    for (int y = 0; y < 320; y += 2)
        for (int x = 0; x < 240; x += 2)
            if (Window w = headless::WindowAt(x, y);
                w != Window::NONE && headless::ControlText(w) == text)
                return w;
    return Window::NONE;
}

// A session showing the controls dialog, its combo box holding "Item 0" to "Item 7" with
// the first selected.
struct ControlsFixture : ::testing::Test {
    std::unique_ptr<headless::Session> session;
    Window dialog = Window::NONE;

    void SetUp() override {
        session = Start([this] {
            dialog = MakeControlsDialog();
            const Window combo = GetDialogItem(dialog, COMBO_BOX);
            for (int i = 0; i < 8; ++i) {
                const std::string item = "Item " + std::to_string(i);
                SendMessage(combo, COMBO_ADD_ITEM, 0, LParam(item.c_str()));
            }
            SendMessage(combo, COMBO_SELECT, 0, 0);
        });
    }
    Window Item(int id) const { return GetDialogItem(dialog, id); }
    std::vector<Received> Commands() const { return Only(seen.dialog, MSG_COMMAND); }
};

}  // namespace platform_test
