// The window manager: the window table, z-order, the message queue, timers, the message
// loop, and hit-testing of taps.
#include "platform/window_manager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/backend.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/single_instance.h"

namespace {

// A registered class. CreateWindow finds it by `name` and takes the procedure, background and icon
// from `windowClass`.
struct ClassRecord {
    bool used = false;
    std::string name;
    WindowClass windowClass;
};

// One running timer, identified by its window and id together. `due` is a time on the back end's
// clock and `period` is in the same unit; SetTimer keeps `period` at 1 or more because
// PostDueTimers divides by it.
struct TimerRecord {
    bool used = false;
    Window window = Window::NONE;
    std::uint32_t id = 0;
    std::uint64_t period = 0;
    std::uint64_t due = 0;
    bool pending = false;  // its message waits in the queue; later ticks merge into it
};

// The "window" FindTopLevelWindow returns for the main window of another copy of the
// program: no slot can encode it, so it never names a window of ours.
constexpr Window OTHER_COPY_WINDOW = Window(0xFFFFFFFFu);
// Composition that keeps finding new work (a paint handler invalidating itself) gives up
// after this many rounds until the next input, rather than spinning.
constexpr int COMPOSE_ROUNDS_PER_WAIT = 3;

// Everything the window manager remembers. The tables are fixed arrays, so a pointer or reference
// to a record stays valid while other windows come and go; only ResetWindowManager frees them.
struct State {
    std::array<WindowRecord, WINDOW_CAPACITY> windows;
    // Goes into every handle with the slot number, so that a handle kept after its window died
    // does not match the next window in that slot.
    std::uint32_t nextSerial = 1;
    // Menu bars and controls are never listed here; controls are reached through their parent's
    // `children`.
    std::vector<int> zOrder;  // slots of top-level windows, the bottom one first
    std::array<ClassRecord, CLASS_CAPACITY> classes;
    std::array<Message, QUEUE_CAPACITY> queue;
    // The queue is a ring: the oldest message is at `queueHead`, and `queueCount` messages follow
    // from there, wrapping at the array's end.
    int queueHead = 0;
    int queueCount = 0;
    std::array<TimerRecord, TIMER_CAPACITY> timers;
    // The first plain or dialog window made while there is no other main window. It gives the
    // desktop its title and receives the desktop's close and raise requests.
    Window mainWindow = Window::NONE;
    bool displayOpen = false;
    // Set once the one-copy guard has been tried, whether or not it worked, so that it is tried
    // only once.
    bool listening = false;
    std::string lastError;
    // The names last found in another copy, kept because OTHER_COPY_WINDOW itself carries nothing
    // by which SetForegroundWindow could address that copy.
    std::string otherCopyClass, otherCopyTitle;
    // Counts compositions since the last wait for input; GetMessage resets it just before it
    // waits.
    int composeRounds = 0;
    Window pressedPicture = Window::NONE;  // where the pointer went down, when a drag may follow
};

std::unique_ptr<State> state;

// Makes the state on first use, so a call after ResetWindowManager starts again with empty tables.
// A reference taken before the reset must not be used after it.
State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

// Folds only A to Z, whatever the locale: "Main" equals "MAIN", while bytes outside ASCII must
// match exactly.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

ClassRecord* FindClass(std::string_view name) {
    for (ClassRecord& c : S().classes)
        if (c.used && SameNameIgnoringCase(c.name, name)) return &c;
    return nullptr;
}

// Takes the lowest free slot, so slots are soon reused and only the serial tells the old window
// from the new. A full table ends the program, so callers need no failure path.
int FreeWindowSlot() {
    State& s = S();
    for (int slot = 0; slot < WINDOW_CAPACITY; ++slot)
        if (!s.windows[slot].used) return slot;
    PlatformFailure("the window table is full (WINDOW_CAPACITY)");
}

// Fills in what every kind of window shares. The caller must still link the window in, by
// `zOrder`, a parent's `children` or an owner, and set its remaining fields.
Window NewWindow(WindowKind kind, std::uint32_t style, const Rect& rect, WindowProc procedure) {
    State& s = S();
    const int slot = FreeWindowSlot();
    WindowRecord& record = s.windows[slot];
    // Clears whatever the slot's last window left, so that fields not set below start at their
    // defaults.
    record = WindowRecord{};
    record.used = true;
    record.serial = s.nextSerial++;
    record.kind = kind;
    record.style = style;
    record.rect = rect;
    record.procedure = procedure;
    return Window(MakeHandle(slot, record.serial));
}

// Follows the chain of owners upwards, so indirect ownership counts: if C belongs to B and B to A,
// C is owned by A. A window is not its own owner, and a chain broken by a dead owner gives false.
bool IsOwnedBy(const WindowRecord& record, Window owner) {
    for (Window up = record.owner; up != Window::NONE;) {
        if (up == owner) return true;
        const WindowRecord* next = FindWindow(up);
        if (!next) return false;
        up = next->owner;
    }
    return false;
}

// Question boxes stay above everything: they are modal to the whole screen.
void KeepQuestionBoxesOnTop(std::vector<int>& order) {
    // The partition must be stable, as both groups keep their own stacking: with Q a question box,
    // [P, Q, R] becomes [P, R, Q].
    std::stable_partition(order.begin(), order.end(), [](int slot) {
        return S().windows[slot].kind != WindowKind::QUESTION_BOX;
    });
}

// ---- The queue ----

void Enqueue(const Message& message) {
    State& s = S();
    if (s.queueCount == QUEUE_CAPACITY)
        PlatformFailure("the message queue is full (QUEUE_CAPACITY)");
    // The first free place after the waiting messages. In a ring of 8 with the head at 6 and 3
    // messages, places 6, 7 and 0 are taken and this gives (6 + 3) % 8 = 1.
    s.queue[(s.queueHead + s.queueCount) % QUEUE_CAPACITY] = message;
    ++s.queueCount;
}

bool Dequeue(Message* message) {
    State& s = S();
    if (s.queueCount == 0) return false;
    *message = s.queue[s.queueHead];
    s.queueHead = (s.queueHead + 1) % QUEUE_CAPACITY;
    --s.queueCount;
    return true;
}

// Closes the gaps in place while keeping the order: removing A's messages from A, B, A, C leaves
// B, C and a count of 2. `kept` never passes `i`, so no message is overwritten before it has been
// read.
void RemoveQueuedMessagesFor(Window window) {
    State& s = S();
    int kept = 0;
    for (int i = 0; i < s.queueCount; ++i) {
        const Message message = s.queue[(s.queueHead + i) % QUEUE_CAPACITY];
        if (message.window != window) s.queue[(s.queueHead + kept++) % QUEUE_CAPACITY] = message;
    }
    s.queueCount = kept;
}

// ---- Timers ----

TimerRecord* FindTimer(Window window, std::uint32_t id) {
    for (TimerRecord& timer : S().timers)
        if (timer.used && timer.window == window && timer.id == id) return &timer;
    return nullptr;
}

// Posts one message for each timer that fell due. A timer whose message still waits
// gets none: the ticks merge. Either way it skips every period already past, so a stall
// (or a jump of the clock) never turns into a burst of ticks.
bool PostDueTimers() {
    const std::uint64_t now = CurrentBackend().Now();
    bool posted = false;
    for (TimerRecord& timer : S().timers) {
        // A timer due exactly now counts as due.
        if (!timer.used || timer.due > now) continue;
        if (!timer.pending) {
            Enqueue(Message{timer.window, MSG_TIMER, timer.id, 0});
            timer.pending = true;
            posted = true;
        }
        // Moves `due` to the first multiple of the period after `now`, keeping the timer's rhythm.
        // With due 100, period 30 and now 175, 75 / 30 + 1 = 3 periods are added and the next tick
        // is at 190, so those at 130 and 160 are skipped.
        timer.due += timer.period * ((now - timer.due) / timer.period + 1);
    }
    return posted;
}

// The latest moment GetMessage may sleep until. A pending timer is left out because its message is
// already queued; with no timer to wait for, the result is NO_DEADLINE.
std::uint64_t NextDeadline() {
    std::uint64_t deadline = NO_DEADLINE;
    for (const TimerRecord& timer : S().timers)
        if (timer.used && !timer.pending) deadline = std::min(deadline, timer.due);
    return deadline;
}

// ---- Input ----

void TapWindow(Window target, int x, int y) {
    // Focus moves before the tap is queued, so the window's handler already finds the new focus
    // when the message reaches it.
    TapMovesFocus(target);
    const Rect rect = ScreenRectOf(target);
    // The position is sent relative to the window, x in the low 16 bits and y above them. For a
    // window at (100, 50), a tap at (130, 62) becomes 30 | 12 << 16.
    PostMessage(target, MSG_TAP, 0, LParam((x - rect.left) | ((y - rect.top) << 16)));
}

// Drag to tap: a press on one picture that answers taps and a release on another beside it
// (in the same dialog) are a tap on each, so that a marble slid onto a hole jumps as two
// taps would make it. Only such pictures: a slide across buttons or menus taps once, as
// it always did, and a release where the press was adds nothing to its tap.
bool AnswersTaps(Window window) {
    const WindowRecord* record = FindWindow(window);
    return record != nullptr && IsTappablePicture(*record);
}

// Completes a drag by tapping the picture under the release. The press was already tapped in
// HandleInput, so this adds only the second tap.
void PointerReleased(int x, int y) {
    // The press is used up here whatever follows, so one press can lead to at most one extra tap.
    // The picture may have been destroyed since the press, which is why it is looked up again.
    const Window pressed = std::exchange(S().pressedPicture, Window::NONE);
    if (pressed == Window::NONE || !AnswersTaps(pressed)) return;
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return;
    const Window target = WindowAtPoint(x, y, true);
    // A release over no window is caught here too, which makes the two parent lookups below valid.
    if (target == pressed || !AnswersTaps(target) ||
        FindWindow(target)->parent != FindWindow(pressed)->parent) {
        return;
    }
    TapWindow(target, x, y);
}

// Turns a back-end event into queued messages or direct calls. GetMessage calls it with the queue
// empty, so what is posted here is the next thing the program sees.
void HandleInput(const InputEvent& event) {
    State& s = S();
    switch (event.kind) {
        case InputEvent::TAP: {
            // Forgets the previous press first, since a tap that returns early below must not
            // leave an old picture for the next release to pair with.
            s.pressedPicture = Window::NONE;
            if (event.x < 0 || event.y < 0 || event.x >= SCREEN_WIDTH || event.y >= SCREEN_HEIGHT)
                return;
            // The shell gets first refusal: a tap it takes never reaches the windows beneath.
            if (ShellTap(event.x, event.y)) return;
            const Window target = WindowAtPoint(event.x, event.y, true);
            if (target == Window::NONE) return;
            if (AnswersTaps(target)) s.pressedPicture = target;
            TapWindow(target, event.x, event.y);
            return;
        }
        case InputEvent::RELEASE:
            PointerReleased(event.x, event.y);
            return;
        case InputEvent::QUIT:
            // The desktop's close button asks the main window, as a close box on it would;
            // with no window left to ask, the program just ends.
            if (FindWindow(s.mainWindow))
                PostMessage(s.mainWindow, MSG_CLOSE, 0, 0);
            else
                PostQuitMessage(0);
            return;
        case InputEvent::RAISE:
            // Two steps: the main window rises among the program's own windows, then the back end
            // raises the program on the desktop. The second happens even without a main window.
            if (FindWindow(s.mainWindow)) SetForegroundWindow(s.mainWindow);
            CurrentBackend().Raise();
            return;
        case InputEvent::KEY_DOWN:
        case InputEvent::KEY_UP:
        case InputEvent::KEYS_RELEASED:
            HandleKeyInput(event);
            return;
    }
}

}  // namespace

// ---- Internal interface ----------------------------------------------------------------

void PlatformFailure(const char* what) {
    std::fprintf(stderr, "platform: %s\n", what);
    std::abort();
}

// The gate for every handle. It gives null for one that is malformed, out of range or of a
// destroyed window, so callers may hold handles for any length of time but must look them up again
// after running code that could destroy the window.
WindowRecord* FindWindow(Window window) {
    const std::uint32_t handle = std::uint32_t(window);
    if (!(handle & 1u)) return nullptr;
    const int slot = HandleSlot(handle);
    if (slot >= WINDOW_CAPACITY) return nullptr;
    WindowRecord& record = S().windows[slot];
    // The slot alone is not enough: it may have been reused, and only the serial inside the handle
    // shows that.
    if (!record.used || MakeHandle(slot, record.serial) != (handle | 1u)) return nullptr;
    return &record;
}

// The slot is worked out from the record's address, so `record` must be the element in the table
// itself, never a copy.
Window HandleOf(const WindowRecord& record) {
    const int slot = int(&record - S().windows.data());
    return Window(MakeHandle(slot, record.serial));
}

bool IsTopLevel(const WindowRecord& record) {
    return record.parent == Window::NONE && record.kind != WindowKind::MENU_BAR;
}

// Climbs through parents, not owners: for a button in an owned dialog it gives the dialog. A menu
// bar has no parent and so gives itself, which is why BringToFront checks IsTopLevel afterwards.
Window TopLevelOf(Window window) {
    for (const WindowRecord* record = FindWindow(window); record;) {
        if (record->parent == Window::NONE) return window;
        window = record->parent;
        record = FindWindow(window);
    }
    return Window::NONE;
}

Window NewTopLevelWindow(WindowKind kind, std::string_view className, std::string_view title,
                         std::uint32_t style, const Rect& rect, Window owner, WindowProc procedure,
                         Brush background) {
    State& s = S();
    // The display opens with the first top-level window rather than at start-up. A failure leaves
    // `displayOpen` false, so the next attempt to make a window tries again.
    if (!s.displayOpen) {
        std::string error;
        if (!CurrentBackend().OpenDisplay(&error)) {
            s.lastError = error.empty() ? "the display cannot be opened" : error;
            return Window::NONE;
        }
        s.displayOpen = true;
    }
    const Window window = NewWindow(kind, style, rect, procedure);
    WindowRecord& record = *FindWindow(window);
    record.className = className;
    record.text = title;
    // An owner given as a control is replaced by the top-level window around it, so that ownership
    // links whole windows.
    record.owner = TopLevelOf(owner);
    record.background = background;
    s.zOrder.push_back(HandleSlot(std::uint32_t(window)));
    KeepQuestionBoxesOnTop(s.zOrder);
    if ((kind == WindowKind::PLAIN || kind == WindowKind::DIALOG) && !FindWindow(s.mainWindow))
        s.mainWindow = window;
    return window;
}

// Makes a control inside `parent`, with `rect` measured from the parent's top-left corner. The
// parent must already exist; otherwise nothing is made.
Window NewChildWindow(Window parent, WindowKind kind, std::uint32_t style, const Rect& rect, int id,
                      std::string_view text, WindowProc procedure) {
    if (!FindWindow(parent)) return Window::NONE;
    const Window window = NewWindow(kind, style, rect, procedure);
    WindowRecord& record = *FindWindow(window);
    record.parent = parent;
    record.id = id;
    record.text = text;
    record.visible = (style & STYLE_VISIBLE) != 0;
    FindWindow(parent)->children.push_back(window);
    MarkWindowDirty(window);
    return window;
}

// Makes a window for the shell that stays out of `zOrder`, so WindowAtPoint and ForegroundWindow
// never return it. Its owner link still makes DestroyWindow take it down with the owner.
Window NewShellWindow(WindowKind kind, Window owner, WindowProc procedure) {
    const Window window = NewWindow(kind, 0, Rect{}, procedure);
    FindWindow(window)->owner = TopLevelOf(owner);
    MarkScreenDirty();
    return window;
}

Window MainWindow() {
    return FindWindow(S().mainWindow) ? S().mainWindow : Window::NONE;
}

// The topmost visible top-level window. A disabled one counts, and hidden ones are passed over.
Window ForegroundWindow() {
    State& s = S();
    for (auto it = s.zOrder.rbegin(); it != s.zOrder.rend(); ++it)
        if (s.windows[*it].visible) return HandleOf(s.windows[*it]);
    return Window::NONE;
}

// Adds up the offsets of all parents: a control at (10, 20) in a window at (100, 50) starts at
// (110, 70). A menu bar's place is fixed, so its own `rect` is ignored.
Rect ScreenRectOf(Window window) {
    const WindowRecord* record = FindWindow(window);
    if (!record) return Rect{};
    Rect rect = record->rect;
    if (record->kind == WindowKind::MENU_BAR)
        return Rect{0, WORK_AREA_BOTTOM, SCREEN_WIDTH, SCREEN_HEIGHT};
    if (record->parent != Window::NONE) {
        const Rect parent = ScreenRectOf(record->parent);
        rect = Rect{parent.left + rect.left, parent.top + rect.top, parent.left + rect.right,
                    parent.top + rect.bottom};
    }
    return rect;
}

// The part of a window that can show: its rectangle cut to the screen and to every ancestor in
// turn. Windows lying on top are not taken into account.
ClipRect VisibleClipOf(Window window) {
    const WindowRecord* record = FindWindow(window);
    if (!record) return ClipRect{0, 0, 0, 0};
    ClipRect clip =
        Intersect(ToClip(ScreenRectOf(window)), ClipRect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
    if (record->parent != Window::NONE) clip = Intersect(clip, VisibleClipOf(record->parent));
    return clip;
}

// Finds the topmost visible top-level window at the point, then the innermost visible control in
// it. Controls that are disabled are still returned; only the top-level window's `enabled` is
// tested.
Window WindowAtPoint(int x, int y, bool forInput) {
    State& s = S();
    for (auto it = s.zOrder.rbegin(); it != s.zOrder.rend(); ++it) {
        const WindowRecord& top = s.windows[*it];
        if (!top.visible || !Contains(top.rect, x, y)) continue;
        // A disabled window swallows the input instead of letting it through to the window
        // beneath, which keeps a modal dialog's owner, and all it covers, out of reach.
        if (forInput && !top.enabled) return Window::NONE;
        Window hit = HandleOf(top);
        // Down through the controls: the last made lies on top.
        for (bool descended = true; descended;) {
            descended = false;
            const WindowRecord& record = *FindWindow(hit);
            for (auto child = record.children.rbegin(); child != record.children.rend(); ++child) {
                const WindowRecord* inner = FindWindow(*child);
                if (inner && inner->visible && Contains(ScreenRectOf(*child), x, y)) {
                    hit = *child;
                    descended = true;
                    // `record` still names the outer window, so the search has to start afresh
                    // among the children of the new hit.
                    break;
                }
            }
        }
        return hit;
    }
    return Window::NONE;
}

void BringToFront(Window window) {
    State& s = S();
    const Window top = TopLevelOf(window);
    const WindowRecord* record = FindWindow(top);
    if (!record || !IsTopLevel(*record)) return;
    // The window rises with everything it owns, each keeping its place in the group,
    // so owned windows stay above their owner.
    std::vector<int> others, group;
    // With [A, B, C] from the bottom and C owned by A, raising A gives [B, A, C]. Raising C moves
    // only C and what it owns; its owner stays where it was.
    for (int slot : s.zOrder) {
        const WindowRecord& w = s.windows[slot];
        (HandleOf(w) == top || IsOwnedBy(w, top) ? group : others).push_back(slot);
    }
    others.insert(others.end(), group.begin(), group.end());
    KeepQuestionBoxesOnTop(others);
    // Redraws only when the order really changed, so raising the front window again costs nothing.
    if (others != s.zOrder) {
        s.zOrder = others;
        MarkScreenDirty();
    }
}

void SetWindowEnabled(Window window, bool enabled) {
    if (WindowRecord* record = FindWindow(window); record && record->enabled != enabled) {
        record->enabled = enabled;
        MarkScreenDirty();  // the menu bar greys its labels while its parent is disabled
    }
}

bool IsWindowEnabled(Window window) {
    const WindowRecord* record = FindWindow(window);
    return record && record->enabled;
}

// Gives a copy, bottom first and hidden windows included, so a caller may create or destroy
// windows while going through it.
std::vector<Window> TopLevelWindows() {
    std::vector<Window> order;
    for (int slot : S().zOrder) order.push_back(HandleOf(S().windows[slot]));
    return order;
}

void MoveWindowTo(Window window, const Rect& rect) {
    WindowRecord* record = FindWindow(window);
    if (!record) return;
    const Rect old = record->rect;
    if (old.left == rect.left && old.top == rect.top && old.right == rect.right &&
        old.bottom == rect.bottom)
        return;
    if (IsTopLevel(*record)) {
        record->rect = rect;
        MarkScreenDirty();  // the shell's bars may speak for it
        return;
    }
    // Marked before and after the move, because the place the control leaves must be redrawn as
    // well as the one it enters.
    MarkWindowDirty(window);
    record->rect = rect;
    MarkWindowDirty(window);
}

// Queues a message for no window. GetMessage returns with it instead of waiting for input and
// DispatchMessage does nothing with it, so a loop gets the chance to test its own condition again.
void PostWakeUp() {
    Enqueue(Message{Window::NONE, 0, 0, 0});
}

bool PumpOneMessage() {
    Message message;
    if (!GetMessage(&message)) {
        // Puts the quit message back with its exit code. A nested loop would otherwise consume it,
        // and the loops outside would never learn that the program is ending.
        PostQuitMessage(int(message.wParam));
        return false;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
    return true;
}

// Drops all windows, timers and messages at once. No MSG_DESTROY is sent; that is DestroyWindow's
// work.
void ResetWindowManager() {
    state.reset();
}

// ---- Windows and messages --------------------------------------------------------------

bool RegisterWindowClass(const WindowClass& windowClass) {
    if (windowClass.className.empty() || !windowClass.procedure) return false;
    if (FindClass(windowClass.className)) return false;
    for (ClassRecord& c : S().classes) {
        if (c.used) continue;
        c.used = true;
        c.name = windowClass.className;
        c.windowClass = windowClass;
        // Takes the name from the record's own copy, so that the stored class does not rely on the
        // caller's text.
        c.windowClass.className = c.name;
        return true;
    }
    PlatformFailure("the class table is full (CLASS_CAPACITY)");
}

Window CreateWindow(std::string_view className, std::string_view title, std::uint32_t style, int x,
                    int y, int width, int height, Window owner, Instance) {
    State& s = S();
    const ClassRecord* windowClass = FindClass(className);
    if (!windowClass) {
        s.lastError =
            "no window class is registered under the name \"" + std::string(className) + "\"";
        return Window::NONE;
    }
    // A default x sets the top as well, ignoring `y`; a default width sets the height as well,
    // ignoring `height`, and stretches the window to the work area's right and bottom edges. With
    // only x default and a size of 200 by 100, the window runs from (0, WORK_AREA_TOP) to (200,
    // WORK_AREA_TOP + 100).
    const bool defaultPlace = x == USE_DEFAULT;
    const bool defaultSize = width == USE_DEFAULT;
    const int left = defaultPlace ? 0 : x;
    const int top = defaultPlace ? WORK_AREA_TOP : y;
    const int right = defaultSize ? SCREEN_WIDTH : left + width;
    const int bottom = defaultSize ? WORK_AREA_BOTTOM : top + height;
    const Window window = NewTopLevelWindow(
        WindowKind::PLAIN, windowClass->name, title, style, Rect{left, top, right, bottom}, owner,
        windowClass->windowClass.procedure, windowClass->windowClass.background);
    if (window == Window::NONE) return Window::NONE;
    // Title, icon and the one-copy guard belong to the program as a whole, so only the main window
    // sets them.
    if (window == s.mainWindow) {
        Backend& backend = CurrentBackend();
        if (!title.empty()) backend.SetTitle(title);
        const int iconId = int(windowClass->windowClass.icon);
        if (iconId != 0)
            if (auto image = LoadIconImage(iconId, 32)) backend.SetIcon(*image);
        if (!title.empty() && !s.listening) {
            // Without the guard the game still runs; the player hears why once.
            std::string why;
            if (!ListenForOtherLaunches(windowClass->name, title, &why))
                std::fprintf(stderr, "%s: running without the one-copy guard: %s\n",
                             program_invocation_short_name, why.c_str());
            // Set on failure too, so that later main windows neither retry nor repeat the line on
            // stderr.
            s.listening = true;
        }
    }
    // Shown last, once the window is complete.
    if (style & STYLE_VISIBLE) ShowWindow(window, SHOW_NORMAL);
    return window;
}

std::string LastErrorText() {
    return S().lastError;
}

Window FindTopLevelWindow(std::string_view className, std::string_view title) {
    State& s = S();
    // The program's own windows come first. The class ignores case, but the title must match
    // exactly.
    for (int slot : s.zOrder) {
        const WindowRecord& record = s.windows[slot];
        if (SameNameIgnoringCase(record.className, className) && record.text == title)
            return HandleOf(record);
    }
    // A launch's first look: the lock is taken in the same step, or launches made
    // together would all find no other copy and all run.
    const bool launching = s.mainWindow == Window::NONE && !s.listening;
    // Keeps CreateWindow from starting to listen a second time, and makes later searches merely
    // ask whether another copy runs.
    if (launching) s.listening = true;
    if (launching ? ClaimOrFindFirstCopy(className, title) == Claim::OTHER_COPY
                  : OtherCopyRunning(className, title)) {
        s.otherCopyClass = className;
        s.otherCopyTitle = title;
        return OTHER_COPY_WINDOW;
    }
    return Window::NONE;
}

// For another copy's window the request goes out under the names FindTopLevelWindow saved, and
// `lastError` receives the reason if it fails. For one of ours it only changes the stacking, and
// succeeds even when the window was already in front.
bool SetForegroundWindow(Window window) {
    State& s = S();
    if ((std::uint32_t(window) | 1u) == std::uint32_t(OTHER_COPY_WINDOW))
        return AskOtherCopyToRaise(s.otherCopyClass, s.otherCopyTitle, &s.lastError);
    if (!FindWindow(window)) return false;
    BringToFront(window);
    return true;
}

bool GetClientRect(Window window, Rect* rect) {
    const WindowRecord* record = FindWindow(window);
    if (!record || !rect) return false;
    if (record->kind == WindowKind::MENU_BAR) {
        *rect = Rect{0, 0, SCREEN_WIDTH, MENU_BAR_HEIGHT};
        return true;
    }
    *rect =
        Rect{0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
    return true;
}

// Returns whether the window was visible before, not whether the call worked: showing a hidden
// window gives false.
bool ShowWindow(Window window, int showCommand) {
    WindowRecord* record = FindWindow(window);
    if (!record) return false;
    const bool wasVisible = record->visible;
    const bool visible = showCommand != SHOW_HIDE;
    if (visible != wasVisible) {
        // A top-level window changes what the title bar and the menu bar show too.
        if (!IsTopLevel(*record)) MarkWindowDirty(window);
        record->visible = visible;
        if (IsTopLevel(*record))
            MarkScreenDirty();
        else
            MarkWindowDirty(window);
    }
    return wasVisible;
}

// A control is visible only if all its ancestors are too. A hidden owner makes no difference.
bool IsWindowVisible(Window window) {
    const WindowRecord* record = FindWindow(window);
    if (!record) return false;
    if (record->kind == WindowKind::MENU_BAR) return true;
    if (!record->visible) return false;
    return record->parent == Window::NONE || IsWindowVisible(record->parent);
}

bool UpdateWindow(Window window) {
    if (!FindWindow(window)) return false;
    // Composes the whole screen now instead of when the queue runs empty. The Composing() test
    // stops a paint handler that calls this from starting a composition inside the one under way.
    if (ScreenDirty() && !Composing()) ComposeScreen();
    return true;
}

// The rectangle and the erase flag are ignored: the whole window is marked, or the whole screen
// for Window::NONE. Drawing happens later, in GetMessage or UpdateWindow.
bool InvalidateRect(Window window, const Rect*, bool) {
    if (window != Window::NONE && !FindWindow(window)) return false;
    if (window == Window::NONE)
        MarkScreenDirty();
    else
        MarkWindowDirty(window);
    return true;
}

LResult DefaultWindowProc(Window window, std::uint32_t message, WParam wParam, LParam) {
    WindowRecord* record = FindWindow(window);
    if (!record) return 0;
    switch (message) {
        case MSG_ERASE_BACKGROUND: {
            std::uint32_t colour = 0;
            // Returning 0 reports that nothing was erased because the window has no background
            // colour; 1 means the surface in `wParam` was filled.
            if (!BrushColour(record->background, &colour)) return 0;
            FillSurface(Surface(std::uint32_t(wParam)), colour);
            return 1;
        }
        case MSG_CLOSE:
            DestroyWindow(window);
            return 0;
        case MSG_PAINT: {
            PaintInfo paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        default:
            return 0;
    }
}

// Takes a window down in a fixed order: owned windows, its own MSG_DESTROY, its children, then
// timers, messages and links. The record stays in use until the end, so handlers can still look
// the window up and its slot cannot be given away meanwhile.
bool DestroyWindow(Window window) {
    State& s = S();
    WindowRecord* record = FindWindow(window);
    if (!record) return false;
    // A handler may destroy the same window again while this runs; the flag ends that call here
    // instead of recursing without end.
    if (record->destroying) return true;
    record->destroying = true;
    // A control takes its own area with it; a screen, dialog or the menu bar, the shell's too.
    const bool wholeScreen = IsTopLevel(*record) || record->kind == WindowKind::MENU_BAR;
    if (!wholeScreen) MarkWindowDirty(window);

    // What the window owns goes first, the topmost first.
    for (bool found = true; found;) {
        found = false;
        for (int slot = WINDOW_CAPACITY - 1; slot >= 0 && !found; --slot) {
            const WindowRecord& other = s.windows[slot];
            if (other.used && !other.destroying && other.owner == window) {
                DestroyWindow(HandleOf(other));
                found = true;
            }
        }
    }
    ShellForgetWindow(window);
    // Sent while the children still exist, so the handler can still read their contents.
    SendMessage(window, MSG_DESTROY, 0, 0);
    // A copy, because each child removes itself from `record->children` as it goes.
    const std::vector<Window> children = record->children;
    for (Window child : children) DestroyWindow(child);

    // Cleared only after the handlers have run, so that timers they set and messages they posted
    // for this window go as well.
    for (TimerRecord& timer : s.timers)
        if (timer.used && timer.window == window) timer = TimerRecord{};
    RemoveQueuedMessagesFor(window);
    if (WindowRecord* parent = FindWindow(record->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    const int slot = HandleSlot(std::uint32_t(window));
    s.zOrder.erase(std::remove(s.zOrder.begin(), s.zOrder.end(), slot), s.zOrder.end());
    // With this cleared, the next plain or dialog window made becomes the main one.
    if (s.mainWindow == window) s.mainWindow = Window::NONE;
    *record = WindowRecord{};
    if (wholeScreen) MarkScreenDirty();
    return true;
}

bool IsWindow(Window window) {
    return FindWindow(window) != nullptr;
}

Window GetOwner(Window window) {
    const WindowRecord* record = FindWindow(window);
    return record ? record->owner : Window::NONE;
}

bool SetWindowText(Window window, std::string_view text) {
    WindowRecord* record = FindWindow(window);
    if (!record) return false;
    // Setting the same text again causes no redraw, so a caller may do it on every tick.
    if (record->text == text) return true;
    record->text = text;
    // A top-level window's title shows in the title bar; a control's text in the control.
    if (IsTopLevel(*record))
        MarkScreenDirty();
    else
        MarkWindowDirty(window);
    if (window == S().mainWindow) CurrentBackend().SetTitle(text);
    return true;
}

std::string GetWindowText(Window window) {
    const WindowRecord* record = FindWindow(window);
    if (!record) return {};
    // A combo box with a selection reports the chosen item; without one it falls back on its own
    // text.
    if (record->kind == WindowKind::COMBO_BOX && record->selected >= 0)
        return record->items[record->selected];
    return record->text;
}

// Quitting waits its turn in the queue, so messages posted earlier are still delivered.
void PostQuitMessage(int exitCode) {
    Enqueue(Message{Window::NONE, MSG_QUIT, WParam(exitCode), 0});
}

// Window::NONE is accepted and the message is queued, but SendMessage finds no window for it, so
// only the loop itself can act on it. A dead window is refused.
bool PostMessage(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
    if (window != Window::NONE && !FindWindow(window)) return false;
    Enqueue(Message{window, message, wParam, lParam});
    return true;
}

// Returns the next message, false for MSG_QUIT. Work is taken in strict order: queued messages,
// due timers, drawing, and only then a wait for input. Changes made by several messages in a row
// are therefore drawn together.
bool GetMessage(Message* message) {
    State& s = S();
    Message local;
    if (!message) message = &local;
    for (;;) {
        if (Dequeue(message)) {
            if (message->message == MSG_TIMER)
                if (TimerRecord* timer = FindTimer(message->window, std::uint32_t(message->wParam)))
                    timer->pending = false;
            return message->message != MSG_QUIT;
        }
        if (PostDueTimers()) continue;
        // After COMPOSE_ROUNDS_PER_WAIT rounds the screen may stay dirty; the remaining work is
        // taken up after the wait below.
        if (ScreenDirty() && s.composeRounds < COMPOSE_ROUNDS_PER_WAIT) {
            ++s.composeRounds;
            ComposeScreen();
            continue;
        }
        s.composeRounds = 0;
        InputEvent event;
        // Without an event the loop simply goes round again, and PostDueTimers then finds the
        // timer whose deadline ended the wait.
        const bool input = CurrentBackend().WaitEvent(NextDeadline(), &event);
        if (input) HandleInput(event);
    }
}

LResult DispatchMessage(const Message* message) {
    if (!message) return 0;
    return SendMessage(message->window, message->message, message->wParam, message->lParam);
}

// Calls the procedure directly, ahead of anything queued. The procedure may destroy the window, so
// `record` must not be used after the call.
LResult SendMessage(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
    const WindowRecord* record = FindWindow(window);
    if (!record) return 0;
    if (!record->procedure) return DefaultWindowProc(window, message, wParam, lParam);
    return record->procedure(window, message, wParam, lParam);
}

// Starts a timer, or restarts the one with the same window and id at a new period counted from
// now. A tick already queued stays queued and is still delivered.
bool SetTimer(Window window, std::uint32_t id, std::uint32_t milliseconds) {
    if (!FindWindow(window)) return false;
    // Zero becomes 1, as PostDueTimers divides by the period.
    const std::uint64_t period = std::max<std::uint32_t>(milliseconds, 1);
    TimerRecord* timer = FindTimer(window, id);
    if (!timer) {
        for (TimerRecord& free : S().timers) {
            if (free.used) continue;
            timer = &free;
            *timer = TimerRecord{true, window, id, 0, 0, false};
            break;
        }
        if (!timer) PlatformFailure("the timer table is full (TIMER_CAPACITY)");
    }
    timer->period = period;
    timer->due = CurrentBackend().Now() + period;
    return true;
}

// ---- Start and end -----------------------------------------------------------------------

void ShutdownPlatform() {
    // First of all, so that a new launch can take over the rendezvous while the rest is still
    // being torn down.
    StopListening();
    ResetShell();
    ResetKeyboard();
    ResetControls();
    ResetDialogs();
    ResetDrawing();
    ResetComposition();
    ResetWindowManager();
    ResetRandom();
    // Last, so that the back end is still installed while the resets above run.
    InstallBackend(nullptr);
}
