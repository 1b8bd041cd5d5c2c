// The window table: window records and handles, classes, z-order, hit-testing, and the
// parts of the screen that changed since they were last composed.
#include "platform/window_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/canvas.h"
#include "platform/geometry.h"

namespace {

// Separate areas waiting to be composed; past this they merge into one.
constexpr std::size_t DIRTY_AREA_CAPACITY = 8;
// The screen alone, without the bar below it. MarkScreenDirty() with no argument marks this area,
// and VisibleClipOf cuts by it, so a change in the bar has to be marked with an explicit
// rectangle.
constexpr Rect WHOLE_SCREEN{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
// The screen and the button bar under it: what may wait to be composed.

struct ClassRecord {
    bool used = false;
    std::string name;
    WindowClass windowClass;
};

// Made on first use by S() and dropped whole by ResetWindowTable. The records sit in a fixed
// array, so a WindowRecord pointer keeps its address while other windows come and go, though its
// slot may be freed and taken by another window.
struct State {
    std::array<WindowRecord, WINDOW_CAPACITY> windows;
    // One counter serves the whole table, so a reused slot gets a new serial and thus a new
    // handle. Slot 3 with serial 1 gives ((1 << 10 | 3) << 1) | 1 = 2055; the same slot with
    // serial 2 gives 4103.
    std::uint32_t nextSerial = 1;
    // NewShellWindow leaves its windows out of this list, which keeps them out of hit-testing and
    // the search for the foreground window.
    std::vector<int> zOrder;  // slots of top-level windows, the bottom one first
    std::array<ClassRecord, CLASS_CAPACITY> classes;
    Window mainWindow = Window::NONE;
    std::string lastError;
    // What must be composed again: a few areas that neither overlap nor touch. The whole
    // screen to begin with.
    Rect frame{0, 0, SCREEN_WIDTH, FRAME_HEIGHT};  // the screen and its bar, as laid out
    // Starts from `frame`, so it must stay declared after it: members are initialised in the order
    // of declaration.
    std::vector<Rect> dirtyAreas{frame};
    void (*windowShown)(Window window) = nullptr;
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded; other bytes must match exactly, whatever the locale.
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

// Takes the lowest free slot, so a window made later can sit in a lower slot than an older one.
int FreeWindowSlot() {
    State& s = S();
    for (int slot = 0; slot < WINDOW_CAPACITY; ++slot)
        if (!s.windows[slot].used) return slot;
    PlatformFailure("the window table is full (WINDOW_CAPACITY)");
}

Window NewWindow(WindowKind kind, std::uint32_t style, const Rect& rect, WindowProc procedure) {
    State& s = S();
    const int slot = FreeWindowSlot();
    WindowRecord& record = s.windows[slot];
    // Clears whatever the slot held, so each new window starts hidden, enabled and without
    // children.
    record = WindowRecord{};
    record.used = true;
    record.serial = s.nextSerial++;
    record.kind = kind;
    record.style = style;
    record.rect = rect;
    record.procedure = procedure;
    return Window(MakeHandle(slot, record.serial));
}

// Question boxes stay above everything: they are modal to the whole screen.
void KeepQuestionBoxesOnTop(std::vector<int>& order) {
    // The stable partition keeps the order within both groups: with a question box in slot 2, {2,
    // 5, 7} becomes {5, 7, 2}.
    std::stable_partition(order.begin(), order.end(), [](int slot) {
        return S().windows[slot].kind != WindowKind::QUESTION_BOX;
    });
}

}  // namespace

void PlatformFailure(const char* what) {
    std::fprintf(stderr, "platform: %s\n", what);
    std::abort();
}

WindowRecord* FindWindow(Window window) {
    const std::uint32_t handle = std::uint32_t(window);
    // Every handle made here is odd, so an even value can't name a window.
    if (!(handle & 1u)) return nullptr;
    const int slot = HandleSlot(handle);
    // The slot field has 10 bits and can say up to 1023, far past the table's 256 records, so it
    // is checked before indexing.
    if (slot >= WINDOW_CAPACITY) return nullptr;
    WindowRecord& record = S().windows[slot];
    // Rebuilding the handle from the record compares the serials too; a handle from the slot's
    // earlier occupant fails here.
    if (!record.used || MakeHandle(slot, record.serial) != (handle | 1u)) return nullptr;
    return &record;
}

Window HandleOf(const WindowRecord& record) {
    // The slot comes from the record's address, so the reference must be to the record in the
    // table, not to a copy.
    const int slot = int(&record - S().windows.data());
    return Window(MakeHandle(slot, record.serial));
}

// The menu bar has no parent either, so it is ruled out by kind.
bool IsTopLevel(const WindowRecord& record) {
    return record.parent == Window::NONE && record.kind != WindowKind::MENU_BAR;
}

Window TopLevelOf(Window window) {
    for (const WindowRecord* record = FindWindow(window); record;) {
        if (record->parent == Window::NONE) return window;
        window = record->parent;
        record = FindWindow(window);
    }
    return Window::NONE;
}

// A window doesn't count as its own owner, and asking about NONE gives false.
bool IsOwnedBy(const WindowRecord& record, Window owner) {
    for (Window up = record.owner; up != Window::NONE;) {
        if (up == owner) return true;
        const WindowRecord* next = FindWindow(up);
        if (!next) return false;
        up = next->owner;
    }
    return false;
}

Window NewTopLevelWindow(WindowKind kind, std::string_view className, std::string_view title,
                         std::uint32_t style, const Rect& rect, Window owner, WindowProc procedure,
                         Brush background) {
    State& s = S();
    const Window window = NewWindow(kind, style, rect, procedure);
    WindowRecord& record = *FindWindow(window);
    record.className = className;
    record.text = title;
    // A control passed as owner is replaced by the top-level window holding it, so owner links
    // lead from one top-level window to another.
    record.owner = TopLevelOf(owner);
    record.background = background;
    s.zOrder.push_back(HandleSlot(std::uint32_t(window)));
    // The new window was just put on top; a question box already up must rise above it again.
    KeepQuestionBoxesOnTop(s.zOrder);
    // Question boxes don't become the main window. Once the main window is gone, the next plain
    // window or dialog made takes its place.
    if ((kind == WindowKind::PLAIN || kind == WindowKind::DIALOG) && !FindWindow(s.mainWindow))
        s.mainWindow = window;
    return window;
}

Window NewChildWindow(Window parent, WindowKind kind, std::uint32_t style, const Rect& rect, int id,
                      std::string_view text, WindowProc procedure) {
    if (!FindWindow(parent)) return Window::NONE;
    const Window window = NewWindow(kind, style, rect, procedure);
    WindowRecord& record = *FindWindow(window);
    record.parent = parent;
    record.id = id;
    record.text = text;
    // Unlike a top-level window, which waits for ShowWindow, a control takes its visibility from
    // its style. It must be set before MarkWindowDirty, which ignores hidden windows.
    record.visible = (style & STYLE_VISIBLE) != 0;
    FindWindow(parent)->children.push_back(window);
    MarkWindowDirty(window);
    return window;
}

Window NewShellWindow(WindowKind kind, Window owner, WindowProc procedure) {
    const Window window = NewWindow(kind, 0, Rect{}, procedure);
    FindWindow(window)->owner = TopLevelOf(owner);
    MarkScreenDirty();
    return window;
}

Window LastOwnedWindow(Window owner) {
    State& s = S();
    for (int slot = WINDOW_CAPACITY - 1; slot >= 0; --slot) {
        const WindowRecord& other = s.windows[slot];
        // DestroyWindow calls this until it gets NONE. A window already being destroyed keeps its
        // record for a while, and returning it again would keep that loop from ending.
        if (other.used && !other.destroying && other.owner == owner) return HandleOf(other);
    }
    return Window::NONE;
}

// Only unlinks and clears this one record. Children and owned windows must be gone already, as
// DestroyWindow sees to, and the links must be cut while the record still tells its parent.
void FreeWindowRecord(Window window) {
    State& s = S();
    WindowRecord* record = FindWindow(window);
    if (!record) return;
    if (WindowRecord* parent = FindWindow(record->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    const int slot = HandleSlot(std::uint32_t(window));
    s.zOrder.erase(std::remove(s.zOrder.begin(), s.zOrder.end(), slot), s.zOrder.end());
    if (s.mainWindow == window) s.mainWindow = Window::NONE;
    *record = WindowRecord{};
}

const WindowClass* FindWindowClass(std::string_view name) {
    const ClassRecord* record = FindClass(name);
    return record ? &record->windowClass : nullptr;
}

Window FindOwnTopLevelWindow(std::string_view className, std::string_view title) {
    State& s = S();
    for (int slot : s.zOrder) {
        const WindowRecord& record = s.windows[slot];
        // The class name ignores case but the title must match exactly. Hidden windows count too,
        // and of several matches the bottom one wins.
        if (SameNameIgnoringCase(record.className, className) && record.text == title)
            return HandleOf(record);
    }
    return Window::NONE;
}

Window MainWindow() {
    return FindWindow(S().mainWindow) ? S().mainWindow : Window::NONE;
}

Window ForegroundWindow() {
    State& s = S();
    for (auto it = s.zOrder.rbegin(); it != s.zOrder.rend(); ++it)
        if (s.windows[*it].visible) return HandleOf(s.windows[*it]);
    return Window::NONE;
}

Window QuestionBoxWindow() {
    State& s = S();
    for (int slot : s.zOrder)
        if (s.windows[slot].kind == WindowKind::QUESTION_BOX) return HandleOf(s.windows[slot]);
    return Window::NONE;
}

Rect ScreenRectOf(Window window) {
    const WindowRecord* record = FindWindow(window);
    if (!record) return Rect{};
    Rect rect = record->rect;
    // The menu bar is made with an empty rectangle, so its place comes from the screen layout
    // instead.
    if (record->kind == WindowKind::MENU_BAR)
        return Rect{0, WORK_AREA_BOTTOM, SCREEN_WIDTH, SCREEN_HEIGHT};
    if (record->parent != Window::NONE) {
        // Offsets add up through the parents: a control at {5, 6, 25, 16} in a dialog whose corner
        // is at (10, 20) lies at {15, 26, 35, 36}.
        const Rect parent = ScreenRectOf(record->parent);
        rect = Rect{parent.left + rect.left, parent.top + rect.top, parent.left + rect.right,
                    parent.top + rect.bottom};
    }
    return rect;
}

Rect VisibleClipOf(Window window) {
    const WindowRecord* record = FindWindow(window);
    if (!record) return Rect{0, 0, 0, 0};
    Rect clip = Intersect(ScreenRectOf(window), WHOLE_SCREEN);
    if (record->parent != Window::NONE) clip = Intersect(clip, VisibleClipOf(record->parent));
    return clip;
}

Window WindowAtPoint(int x, int y, bool forInput) {
    State& s = S();
    for (auto it = s.zOrder.rbegin(); it != s.zOrder.rend(); ++it) {
        const WindowRecord& top = s.windows[*it];
        if (!top.visible || !Contains(top.rect, x, y)) continue;
        // The search stops here rather than going on to the windows below, so a tap on a disabled
        // window doesn't reach what it covers. Disabled controls are still returned.
        if (forInput && !top.enabled) return Window::NONE;
        Window hit = HandleOf(top);
        // Down through the controls: the last made lies on top.
        for (bool descended = true; descended;) {
            // Each pass goes one level deeper, and the loop ends when no visible child contains
            // the point.
            descended = false;
            const WindowRecord& record = *FindWindow(hit);
            for (auto child = record.children.rbegin(); child != record.children.rend(); ++child) {
                const WindowRecord* inner = FindWindow(*child);
                if (inner && inner->visible && Contains(ScreenRectOf(*child), x, y)) {
                    hit = *child;
                    descended = true;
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
    // With z-order {1, 2, 3, 4} and 1 owning 3, raising 1 gives {2, 4, 1, 3}.
    for (int slot : s.zOrder) {
        const WindowRecord& w = s.windows[slot];
        (HandleOf(w) == top || IsOwnedBy(w, top) ? group : others).push_back(slot);
    }
    others.insert(others.end(), group.begin(), group.end());
    KeepQuestionBoxesOnTop(others);
    // Raising a window that is already in front changes nothing and composes nothing.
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

void MoveWindowTo(Window window, const Rect& rect) {
    WindowRecord* record = FindWindow(window);
    if (!record) return;
    if (record->rect == rect) return;
    if (IsTopLevel(*record)) {
        record->rect = rect;
        MarkScreenDirty();  // the shell's bars may speak for it
        return;
    }
    // Marked before and after the change: first the area the control uncovers, then the one it now
    // covers.
    MarkWindowDirty(window);
    record->rect = rect;
    MarkWindowDirty(window);
}

std::vector<Window> TopLevelWindows() {
    std::vector<Window> order;
    for (int slot : S().zOrder) order.push_back(HandleOf(S().windows[slot]));
    return order;
}

void SetLastErrorText(std::string_view text) {
    S().lastError = text;
}

bool ScreenDirty() {
    return !S().dirtyAreas.empty();
}

void MarkScreenDirty() {
    MarkScreenDirty(WHOLE_SCREEN);
}

void MarkScreenDirty(const Rect& rect) {
    AddArea(S().dirtyAreas, Intersect(rect, S().frame), DIRTY_AREA_CAPACITY);
}

void SetFrameBounds(int width, int height) {
    // The new bounds must be set before marking, since MarkScreenDirty cuts each area to them.
    // Areas waiting from the old layout are dropped because the whole frame follows.
    S().frame = Rect{0, 0, width, height};
    S().dirtyAreas.clear();
    MarkScreenDirty(S().frame);
}

Rect FrameBounds() {
    return S().frame;
}

void MarkWindowDirty(Window window) {
    if (!IsWindowVisible(window)) return;
    MarkScreenDirty(VisibleClipOf(window));
}

std::vector<Rect> TakeDirtyAreas() {
    std::vector<Rect> areas = std::move(S().dirtyAreas);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    S().dirtyAreas.clear();
    return areas;
}

// Also drops the classes and the shown hook, which must be set again. Serials restart at 1, so no
// handle may be kept across this call.
void ResetWindowTable() {
    state.reset();
}

// ---- The windows' own questions (platform.h) -------------------------------------------

bool RegisterWindowClass(const WindowClass& windowClass) {
    if (windowClass.className.empty() || !windowClass.procedure) return false;
    // A name already taken, in whatever case, is refused with false, while a full table stops the
    // program.
    if (FindClass(windowClass.className)) return false;
    for (ClassRecord& c : S().classes) {
        if (c.used) continue;
        c.used = true;
        c.name = windowClass.className;
        c.windowClass = windowClass;
        // The stored class takes its name from the record's own string, not from the caller's.
        c.windowClass.className = c.name;
        return true;
    }
    PlatformFailure("the class table is full (CLASS_CAPACITY)");
}

std::string LastErrorText() {
    return S().lastError;
}

bool IsWindow(Window window) {
    return FindWindow(window) != nullptr;
}

Window GetOwner(Window window) {
    const WindowRecord* record = FindWindow(window);
    return record ? record->owner : Window::NONE;
}

// The client area is the window's full size moved to the origin: {10, 20, 110, 70} gives {0, 0,
// 100, 50}.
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

// Returns whether the window was visible before, not whether the call worked.
bool ShowWindow(Window window, int showCommand) {
    WindowRecord* record = FindWindow(window);
    if (!record) return false;
    const bool wasVisible = record->visible;
    const bool visible = showCommand != SHOW_HIDE;
    if (visible != wasVisible) {
        // A top-level window changes what the title bar and the menu bar show too.
        if (!IsTopLevel(*record)) MarkWindowDirty(window);
        // MarkWindowDirty skips hidden windows, so a control being hidden is marked by the call
        // before this line and one being shown by the call after it.
        record->visible = visible;
        if (IsTopLevel(*record))
            MarkScreenDirty();
        else
            MarkWindowDirty(window);
        // Runs last, when the new state is in place and marked, and only on a change from hidden
        // to visible.
        if (visible && S().windowShown) S().windowShown(window);
    }
    return wasVisible;
}

void SetWindowShownHook(void (*hook)(Window window)) {
    S().windowShown = hook;
}

bool IsWindowVisible(Window window) {
    const WindowRecord* record = FindWindow(window);
    if (!record) return false;
    // The menu bar's own flag stays false when it is made, so its kind decides.
    if (record->kind == WindowKind::MENU_BAR) return true;
    if (!record->visible) return false;
    // A control shows only if every window above it in the parent chain is visible too.
    return record->parent == Window::NONE || IsWindowVisible(record->parent);
}

// Looks at the window's own flag alone: a control in a disabled dialog still counts as enabled.
bool IsWindowEnabled(Window window) {
    const WindowRecord* record = FindWindow(window);
    return record && record->enabled;
}

std::string GetWindowText(Window window) {
    const WindowRecord* record = FindWindow(window);
    if (!record) return {};
    // A combo box answers with its chosen item; with nothing selected (-1) it falls back to its
    // own text. A selection of 0 or more must be a valid index into the items.
    if (record->kind == WindowKind::COMBO_BOX && record->selected >= 0)
        return record->items[record->selected];
    return record->text;
}
