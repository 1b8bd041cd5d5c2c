// The desktop's part, the top floor: the main window made from its class with the
// desktop window's title and icon, the one-copy guard and the "other copy" it may find,
// and ending the platform.
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/accessibility.h"
#include "platform/backend.h"
#include "platform/button_bar.h"
#include "platform/composition.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/float_picture.h"
#include "platform/keyboard.h"
#include "platform/message_loop.h"
#include "platform/question_box.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/single_instance.h"
#include "platform/window_table.h"
#include "platform/windows.h"

namespace {

// The "window" FindTopLevelWindow returns for the main window of another copy of the
// program: no slot can encode it, so it never names a window of ours.
constexpr Window OTHER_COPY_WINDOW = Window(0xFFFFFFFFu);

struct State {
    bool listening = false;
    std::string otherCopyClass, otherCopyTitle;
    // What this launch's first look made of the other copy it met: whether it came
    // forward, and the line for the player when it did not.
    bool launchAsked = false;
    bool launchRaised = false;
    std::string launchError;
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

void ResetDesktop() {
    state.reset();
}

// The main window stands for the program on the desktop: its title and icon go to the
// desktop window, and from now on a second launch finds this one.
void AnnounceMainWindow(const WindowClass& windowClass, std::string_view title) {
    Backend& backend = CurrentBackend();
    if (!title.empty()) backend.SetTitle(title);
    const int iconId = int(windowClass.icon);
    if (iconId != 0)
        if (auto image = LoadIconImage(iconId, 32)) backend.SetIcon(*image);
    if (!title.empty() && !S().listening) {
        // Without the guard the game still runs; the player hears why once.
        std::string why;
        if (!ListenForOtherLaunches(windowClass.className, title, &why))
            std::fprintf(stderr, "%s: running without the one-copy guard: %s\n",
                         program_invocation_short_name, why.c_str());
        S().listening = true;
    }
}

}  // namespace

Window CreateWindow(std::string_view className, std::string_view title, std::uint32_t style, int x,
                    int y, int width, int height, Window owner, Instance) {
    const WindowClass* windowClass = FindWindowClass(className);
    if (!windowClass) {
        SetLastErrorText("no window class is registered under the name \"" +
                         std::string(className) + "\"");
        return Window::NONE;
    }
    const bool defaultPlace = x == USE_DEFAULT;
    const bool defaultSize = width == USE_DEFAULT;
    const int left = defaultPlace ? 0 : x;
    const int top = defaultPlace ? WORK_AREA_TOP : y;
    const int right = defaultSize ? SCREEN_WIDTH : left + width;
    const int bottom = defaultSize ? WORK_AREA_BOTTOM : top + height;
    if (!OpenScreen()) return Window::NONE;
    const Window window = NewTopLevelWindow(WindowKind::PLAIN, windowClass->className, title, style,
                                            Rect{left, top, right, bottom}, owner,
                                            windowClass->procedure, windowClass->background);
    if (window == MainWindow()) AnnounceMainWindow(*windowClass, title);
    if (style & STYLE_VISIBLE) ShowWindow(window, SHOW_NORMAL);
    return window;
}

Window FindTopLevelWindow(std::string_view className, std::string_view title) {
    if (const Window own = FindOwnTopLevelWindow(className, title); own != Window::NONE) return own;
    State& s = S();
    // A launch's first look: the lock is taken in the same step, or launches made
    // together would all find no other copy and all run. The copy it meets is asked to
    // come forward there and then: only its answer tells one that stays from one that is
    // closing, whose place this launch takes.
    const bool launching = MainWindow() == Window::NONE && !s.listening;
    if (launching) {
        s.listening = true;
        const Launch launch = ClaimOrRaiseFirstCopy(className, title, &s.launchError);
        if (launch == Launch::FIRST || launch == Launch::NO_GUARD) return Window::NONE;
        s.launchAsked = true;
        s.launchRaised = launch == Launch::OTHER_COPY_CAME_FORWARD;
    } else if (!OtherCopyRunning(className, title)) {
        return Window::NONE;
    }
    s.otherCopyClass = className;
    s.otherCopyTitle = title;
    return OTHER_COPY_WINDOW;
}

bool SetForegroundWindow(Window window) {
    if ((std::uint32_t(window) | 1u) == std::uint32_t(OTHER_COPY_WINDOW)) {
        State& s = S();
        if (s.launchAsked) {
            // The launch asked already; asking again would bring the copy forward twice.
            s.launchAsked = false;
            if (!s.launchRaised) SetLastErrorText(s.launchError);
            return s.launchRaised;
        }
        std::string error;
        const bool raised = AskOtherCopyToRaise(s.otherCopyClass, s.otherCopyTitle, &error);
        if (!error.empty()) SetLastErrorText(error);
        return raised;
    }
    if (!FindWindow(window)) return false;
    BringToFront(window);
    return true;
}

namespace {

// Each room keeps its state in one State of its own, made on first use; ending the
// platform lets them go from the top floor down, and the next start makes them afresh.
constexpr void (*RESET_ROOMS[])() = {
    ResetAccessibility, ResetDesktop,      ResetDialogs,     ResetQuestionBox, ResetComposition,
    ResetButtonBar,     ResetFloatPicture, ResetShell,       ResetControls,    ResetWindows,
    ResetDrawing,       ResetKeyboard,     ResetMessageLoop, ResetWindowTable, ResetRandom,
};

}  // namespace

void ShutdownPlatform() {
    StopListening();
    for (void (*reset)() : RESET_ROOMS) reset();
    InstallBackend(nullptr);
}
