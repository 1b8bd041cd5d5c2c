// Composition: the screen the windows are painted into, the areas of it that changed,
// and presenting only those areas to the back end.
#include "platform/composition.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/accessibility.h"
#include "platform/backend.h"
#include "platform/button_bar.h"
#include "platform/controls.h"
#include "platform/drawing.h"
#include "platform/float_picture.h"
#include "platform/geometry.h"
#include "platform/keyboard.h"
#include "platform/look.h"
#include "platform/message_loop.h"
#include "platform/shell.h"
#include "platform/window_table.h"
#include "platform/windows.h"

namespace {

constexpr Rect WHOLE_SCREEN{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

struct State {
    bool displayOpen = false;
    bool presentedOnce = false;
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

void DrawChildren(Canvas& canvas, const WindowRecord& parent, const Rect& parentScreen,
                  const Rect& parentClip) {
    for (Window child : parent.children) {
        const WindowRecord* record = FindWindow(child);
        if (!record || !record->visible) continue;
        const Rect screen{
            parentScreen.left + record->rect.left, parentScreen.top + record->rect.top,
            parentScreen.left + record->rect.right, parentScreen.top + record->rect.bottom};
        const Rect clip = Intersect(parentClip, screen);
        if (IsControl(record->kind)) DrawControl(canvas, *record, screen, clip, parentClip);
        DrawChildren(canvas, *record, screen, clip);
    }
}

// Whether a window above order[index], painting all of its own rectangle, hides all of
// that window inside `area`: a screen covered by a full-screen dialog need not be painted.
bool HiddenInArea(const std::vector<Window>& order, std::size_t index, const Rect& area) {
    const Rect part = Intersect(FindWindow(order[index])->rect, area);
    std::uint32_t colour = 0;
    for (std::size_t above = index + 1; above < order.size(); ++above) {
        const WindowRecord& cover = *FindWindow(order[above]);
        if (cover.visible && BrushColour(cover.background, &colour) &&
            Intersect(cover.rect, part) == part)
            return true;
    }
    return false;
}

// One area of the screen drawn again: every visible window there from the bottom up,
// each erased and painted by its own procedure, then its controls, then the shell. All
// drawing is cut to the area (ComposeClip), so its pixels come out as a redraw of the
// whole screen would make them.
void ComposeArea(const Rect& area) {
    Canvas& screen = ScreenCanvas();
    SetComposing(true, area);
    FillRect(screen, Rect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, COLOUR_WHITE, area);
    const std::vector<Window> all = TopLevelWindows();
    std::vector<Window> order;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const WindowRecord& record = *FindWindow(all[i]);
        if (record.visible && !ClipEmpty(Intersect(record.rect, area)) &&
            !HiddenInArea(all, i, area))
            order.push_back(all[i]);
    }
    for (Window window : order) {
        WindowRecord* record = FindWindow(window);
        if (!record || !record->visible) continue;
        record->needsErase = true;
        SendMessage(window, MSG_PAINT, 0, 0);
        record = FindWindow(window);
        if (!record || !record->visible) continue;
        record->needsErase = false;
        DrawChildren(screen, *record, ScreenRectOf(window), Intersect(VisibleClipOf(window), area));
    }
    DrawShell(screen);
    DrawFloatPicture(screen, area);
}

// A frame laid out by the rule (platform/screen_fit.h): the screen with a bar under it, 240
// wide, or beside it, 320 high, the bar at most MAX_BAR_THICKNESS thick.
bool FrameSizeAllowed(int width, int height) {
    if (width == SCREEN_WIDTH)
        return height >= FRAME_HEIGHT && height <= SCREEN_HEIGHT + MAX_BAR_THICKNESS;
    return height == SCREEN_HEIGHT && width > SCREEN_WIDTH &&
           width <= SCREEN_WIDTH + MAX_BAR_THICKNESS;
}

void LayOutFrame(int width, int height) {
    if (!FrameSizeAllowed(width, height)) {
        std::fprintf(stderr,
                     "platform: a frame of %d x %d is no layout of the screen and its bar; "
                     "the frame stays as it is\n",
                     width, height);
        return;
    }
    if (const Rect frame = FrameBounds(); frame.right == width && frame.bottom == height) return;
    ResizeScreenCanvas(width, height);
    SetFrameBounds(width, height);
    LayOutButtonBar(width, height);
}

}  // namespace

bool OpenScreen() {
    State& s = S();
    if (s.displayOpen) return true;
    std::string error;
    if (!CurrentBackend().OpenDisplay(&error)) {
        SetLastErrorText(error.empty() ? "the display cannot be opened" : error);
        return false;
    }
    s.displayOpen = true;
    LoopHooks hooks;
    hooks.shellTap = ShellTap;
    hooks.barTap = ButtonBarTap;
    hooks.barRelease = ButtonBarRelease;
    hooks.barKey = ButtonBarKey;
    hooks.tapped = TapMovesFocus;
    hooks.key = HandleKeyInput;
    hooks.compose = ComposeScreen;
    hooks.idle = PublishAccessibility;
    hooks.layout = LayOutFrame;
    SetLoopHooks(hooks);
    SetWindowGoneHook(ShellForgetWindow);
    return true;
}

void ComposeScreen() {
    State& s = S();
    FollowButtonBar();
    const std::vector<Rect> areas = TakeDirtyAreas();
    // An area may reach from the screen into the bar under it: each part is drawn by its own.
    for (const Rect& area : areas) {
        if (const Rect part = Intersect(area, WHOLE_SCREEN); !ClipEmpty(part)) ComposeArea(part);
        if (const Rect part = Intersect(area, ButtonBarRect()); !ClipEmpty(part)) {
            SetComposing(true, part);
            DrawButtonBar(ScreenCanvas(), part);
        }
    }
    SetComposing(false, WHOLE_SCREEN);
    NoteScreenComposed();
    const Canvas& screen = ScreenCanvas();
    Backend& backend = CurrentBackend();
    // A frame of a new layout goes out whole.
    const Canvas& shown = backend.Shown();
    if (!s.presentedOnce || shown.width != screen.width || shown.height != screen.height) {
        backend.Present(screen);
        s.presentedOnce = true;
        return;
    }
    // Only what really changed goes out: a repainted area often looks as it did. The
    // areas never overlap, so each is judged against the frame as it was.
    std::vector<Rect> changed;
    for (const Rect& area : areas)
        if (!SameInArea(screen, backend.Shown(), area)) changed.push_back(area);
    if (!changed.empty()) backend.PresentAreas(screen, changed);
}

// ---- Windows drawn at once (platform.h) ----------------------------------------------------

bool UpdateWindow(Window window) {
    if (!FindWindow(window)) return false;
    if (ScreenDirty() && !Composing()) ComposeScreen();
    return true;
}

void ResetComposition() {
    state.reset();
}
