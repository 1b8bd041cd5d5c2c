// The message loop: the queue, timers, getting, sending and dispatching messages, and
// routing the back end's input. It sleeps in the back end until input or the next timer.
#include "platform/message_loop.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/backend.h"
#include "platform/resources.h"
#include "platform/window_table.h"

namespace {

struct TimerRecord {
    bool used = false;
    Window window = Window::NONE;
    std::uint32_t id = 0;
    std::uint64_t period = 0;
    std::uint64_t due = 0;
    bool pending = false;  // its message waits in the queue; later ticks merge into it
    bool held = false;     // its window was hidden when last looked at: it wakes nobody
    bool holding = false;  // the program holds it (HoldTimer): it wakes nobody either
};

// Composition that keeps finding new work (a paint handler invalidating itself) gives up
// after this many rounds until the next input, rather than spinning.
constexpr int COMPOSE_ROUNDS_PER_WAIT = 3;

struct State {
    std::array<Message, QUEUE_CAPACITY> queue;
    int queueHead = 0;
    int queueCount = 0;
    std::array<TimerRecord, TIMER_CAPACITY> timers;
    int composeRounds = 0;
    LoopHooks hooks;
    Window pressedPicture = Window::NONE;  // where the pointer went down, when a drag may follow
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

// ---- The queue ----

void Enqueue(const Message& message) {
    State& s = S();
    if (s.queueCount == QUEUE_CAPACITY)
        PlatformFailure("the message queue is full (QUEUE_CAPACITY)");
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

// ---- Timers ----

TimerRecord* FindTimer(Window window, std::uint32_t id) {
    for (TimerRecord& timer : S().timers)
        if (timer.used && timer.window == window && timer.id == id) return &timer;
    return nullptr;
}

// The timer's next due time after `now`, on its own rhythm.
void SkipPastPeriods(TimerRecord& timer, std::uint64_t now) {
    if (timer.due <= now) timer.due += timer.period * ((now - timer.due) / timer.period + 1);
}

// Posts one message for each timer that fell due. A timer whose message still waits
// gets none: the ticks merge. Either way it skips every period already past, so a stall
// (or a jump of the clock) never turns into a burst of ticks. A timer of a hidden window
// is held, as a window system holds it: nobody sees what its ticks would change, so they
// neither wake the program nor reach the window, and once the window shows the timer goes
// on in its own rhythm (WindowShown). A game's clock on a screen not yet shown costs no
// wake-up a second.
bool PostDueTimers() {
    const std::uint64_t now = CurrentBackend().Now();
    bool posted = false;
    for (TimerRecord& timer : S().timers) {
        if (!timer.used) continue;
        timer.held = timer.holding || !IsWindowVisible(timer.window);
        if (timer.due > now) continue;
        if (timer.held) {
            SkipPastPeriods(timer, now);
            continue;
        }
        if (!timer.pending) {
            Enqueue(Message{timer.window, MSG_TIMER, timer.id, 0});
            timer.pending = true;
            posted = true;
        }
        SkipPastPeriods(timer, now);
    }
    return posted;
}

std::uint64_t NextDeadline() {
    std::uint64_t deadline = NO_DEADLINE;
    for (const TimerRecord& timer : S().timers)
        if (timer.used && !timer.pending && !timer.held) deadline = std::min(deadline, timer.due);
    return deadline;
}

// A window shown: its held timers (and those of windows inside it) tick again from the next
// time in their rhythm. The ticks that fell due while it was hidden are not delivered late:
// the window saw none of them, as it sees none while hidden.
void WindowShown(Window) {
    const std::uint64_t now = CurrentBackend().Now();
    for (TimerRecord& timer : S().timers) {
        if (!timer.used || !timer.held || timer.holding || !IsWindowVisible(timer.window)) continue;
        SkipPastPeriods(timer, now);
        timer.held = false;
    }
}

// ---- Input ----

void TapWindow(Window target, int x, int y) {
    if (const auto tapped = S().hooks.tapped) tapped(target);
    const Rect rect = ScreenRectOf(target);
    PostMessage(target, MSG_TAP, 0, LParam((x - rect.left) | ((y - rect.top) << 16)));
}

// A picture that tells its dialog of taps (the board's cells), shown and enabled.
bool AnswersTaps(Window window) {
    const WindowRecord* record = FindWindow(window);
    return record != nullptr && record->kind == WindowKind::PICTURE &&
           (record->style & STATIC_NOTIFY) && record->visible && record->enabled;
}

// Tells the dialog of a pressed picture where the pointer is, in the dialog's pixels, and
// which of its pictures that answer taps it is over (0 for none).
void SendPointer(Window picture, std::uint32_t message, int x, int y) {
    const WindowRecord* record = FindWindow(picture);
    if (record == nullptr || record->parent == Window::NONE) return;
    const Window dialog = record->parent;
    int underId = 0;
    if (x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT) {
        const Window under = WindowAtPoint(x, y, true);
        if (AnswersTaps(under) && FindWindow(under)->parent == dialog)
            underId = FindWindow(under)->id;
    }
    const Rect origin = ScreenRectOf(dialog);
    const auto half = [](int value) { return LParam(std::uint16_t(std::int16_t(value))); };
    SendMessage(dialog, message, WParam(record->id) | (WParam(std::uint16_t(underId)) << 16),
                half(x - origin.left) | (half(y - origin.top) << 16));
}

// Drag to tap: a press on one picture that answers taps and a release on another beside it
// (in the same dialog) are a tap on each, so that a marble slid onto a hole jumps as two
// taps would make it. Only such pictures: a slide across buttons or menus taps once, as
// it always did, and a release where the press was adds nothing to its tap. The dialog
// hears of the sliding and of the lifting, wherever it happens, first.
void PointerReleased(int x, int y) {
    const Window pressed = std::exchange(S().pressedPicture, Window::NONE);
    if (pressed == Window::NONE) return;
    SendPointer(pressed, MSG_POINTER_UP, x, y);
    if (!AnswersTaps(pressed)) return;
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return;
    const Window target = WindowAtPoint(x, y, true);
    if (target == pressed || !AnswersTaps(target) ||
        FindWindow(target)->parent != FindWindow(pressed)->parent) {
        return;
    }
    TapWindow(target, x, y);
}

void HandleInput(const InputEvent& event) {
    State& s = S();
    const LoopHooks& hooks = s.hooks;
    switch (event.kind) {
        case InputEvent::TAP: {
            // A press whose lifting never came (the pointer lost) ends there.
            if (const Window lost = std::exchange(s.pressedPicture, Window::NONE);
                lost != Window::NONE)
                SendPointer(lost, MSG_POINTER_UP, -1, -1);
            // The bar under the screen never passes a tap on to the screen.
            if (hooks.barTap && hooks.barTap(event.x, event.y)) return;
            if (event.x < 0 || event.y < 0 || event.x >= SCREEN_WIDTH || event.y >= SCREEN_HEIGHT)
                return;
            if (hooks.shellTap && hooks.shellTap(event.x, event.y)) return;
            const Window target = WindowAtPoint(event.x, event.y, true);
            if (target == Window::NONE) return;
            if (AnswersTaps(target)) s.pressedPicture = target;
            TapWindow(target, event.x, event.y);
            return;
        }
        case InputEvent::RELEASE:
            if (hooks.barRelease && hooks.barRelease(event.x, event.y)) return;
            PointerReleased(event.x, event.y);
            return;
        case InputEvent::MOVE:
            if (s.pressedPicture != Window::NONE)
                SendPointer(s.pressedPicture, MSG_POINTER_MOVE, event.x, event.y);
            return;
        case InputEvent::LAYOUT:
            if (hooks.layout) hooks.layout(event.x, event.y);
            return;
        case InputEvent::QUIT:
            // The desktop's close button asks the main window, as a close box on it would;
            // with no window left to ask, the program just ends.
            if (const Window main = MainWindow(); main != Window::NONE)
                PostMessage(main, MSG_CLOSE, 0, 0);
            else
                PostQuitMessage(0);
            return;
        case InputEvent::RAISE:
            if (const Window main = MainWindow(); main != Window::NONE) BringToFront(main);
            CurrentBackend().Raise();
            return;
        case InputEvent::KEY_DOWN:
        case InputEvent::KEY_UP:
        case InputEvent::KEYS_RELEASED:
            if (hooks.barKey && hooks.barKey(event)) return;
            if (hooks.key) hooks.key(event);
            return;
    }
}

}  // namespace

void SetLoopHooks(const LoopHooks& hooks) {
    S().hooks = hooks;
}

void PostWakeUp() {
    Enqueue(Message{Window::NONE, 0, 0, 0});
}

bool PumpOneMessage() {
    Message message;
    if (!GetMessage(&message)) {
        PostQuitMessage(int(message.wParam));
        return false;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
    return true;
}

void ForgetWindowMessages(Window window) {
    State& s = S();
    for (TimerRecord& timer : s.timers)
        if (timer.used && timer.window == window) timer = TimerRecord{};
    int kept = 0;
    for (int i = 0; i < s.queueCount; ++i) {
        const Message message = s.queue[(s.queueHead + i) % QUEUE_CAPACITY];
        if (message.window != window) s.queue[(s.queueHead + kept++) % QUEUE_CAPACITY] = message;
    }
    s.queueCount = kept;
}

void ResetMessageLoop() {
    state.reset();
}

// ---- Messages (platform.h) ---------------------------------------------------------------

void PostQuitMessage(int exitCode) {
    Enqueue(Message{Window::NONE, MSG_QUIT, WParam(exitCode), 0});
}

bool PostMessage(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
    if (window != Window::NONE && !FindWindow(window)) return false;
    Enqueue(Message{window, message, wParam, lParam});
    return true;
}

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
        if (ScreenDirty() && s.hooks.compose && s.composeRounds < COMPOSE_ROUNDS_PER_WAIT) {
            ++s.composeRounds;
            s.hooks.compose();
            continue;
        }
        s.composeRounds = 0;
        if (s.hooks.idle) s.hooks.idle();
        ReleaseResourcePages();
        InputEvent event;
        const bool input = CurrentBackend().WaitEvent(NextDeadline(), &event);
        if (input) HandleInput(event);
    }
}

LResult DispatchMessage(const Message* message) {
    if (!message) return 0;
    return SendMessage(message->window, message->message, message->wParam, message->lParam);
}

// Every window has a procedure: the menu bar, the one made without a class, is given
// the default one by the shell.
LResult SendMessage(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
    const WindowRecord* record = FindWindow(window);
    if (!record || !record->procedure) return 0;
    return record->procedure(window, message, wParam, lParam);
}

bool SetTimer(Window window, std::uint32_t id, std::uint32_t milliseconds) {
    if (!FindWindow(window)) return false;
    const std::uint64_t period = std::max<std::uint32_t>(milliseconds, 1);
    TimerRecord* timer = FindTimer(window, id);
    if (!timer) {
        for (TimerRecord& free : S().timers) {
            if (free.used) continue;
            timer = &free;
            *timer = TimerRecord{true, window, id, 0, 0, false, false, false};
            break;
        }
        if (!timer) PlatformFailure("the timer table is full (TIMER_CAPACITY)");
    }
    timer->period = period;
    timer->due = CurrentBackend().Now() + period;
    timer->held = timer->holding || !IsWindowVisible(window);
    SetWindowShownHook(WindowShown);
    return true;
}

bool HoldTimer(Window window, std::uint32_t id, bool hold) {
    TimerRecord* timer = FindTimer(window, id);
    if (!timer) return false;
    timer->holding = hold;
    if (hold) {
        timer->held = true;
    } else if (timer->held && IsWindowVisible(window)) {
        // As for a window shown: on from the next time in its rhythm, no late tick.
        SkipPastPeriods(*timer, CurrentBackend().Now());
        timer->held = false;
    }
    return true;
}

bool KillTimer(Window window, std::uint32_t id) {
    TimerRecord* timer = FindTimer(window, id);
    if (!timer) return false;
    *timer = TimerRecord{};
    return true;
}

void TranslateMessage(const Message* message) {
    if (!message || message->message != MSG_KEY_DOWN) return;
    if (message->lParam & (KEY_HELD_CTRL | KEY_HELD_ALT)) return;
    const int key = int(message->wParam);
    int character = 0;
    if (key >= 'A' && key <= 'Z')
        character = (message->lParam & KEY_HELD_SHIFT) ? key : key - 'A' + 'a';
    else if ((key >= '0' && key <= '9' && !(message->lParam & KEY_HELD_SHIFT)) ||
             key == KEY_SPACE || key == KEY_RETURN || key == KEY_ESCAPE || key == KEY_TAB ||
             key == KEY_BACKSPACE)
        character = key;
    if (character != 0) PostMessage(message->window, MSG_CHAR, WParam(character), message->lParam);
}
