// Composition: the screen the windows are painted into, the areas of it that changed,
// and presenting only those areas to the back end.
#include <memory>

#include "platform/backend.h"
#include "platform/button_bar.h"
#include "platform/window_manager.h"

namespace {

// Separate areas waiting to be composed; past this they merge into one.
constexpr std::size_t DIRTY_AREA_CAPACITY = 8;
constexpr ClipRect WHOLE_SCREEN{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

struct State {
    // What must be composed again: a few areas that neither overlap nor touch. The whole
    // screen to begin with.
    std::vector<ClipRect> dirtyAreas{WHOLE_SCREEN};
    bool composing = false;
    ClipRect composeClip = WHOLE_SCREEN;
    Canvas screen{SCREEN_WIDTH, FRAME_HEIGHT};  // the screen, and the button bar below
    Canvas presented;  // what the back end shows
    bool presentedOnce = false;
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

bool SameClip(const ClipRect& a, const ClipRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void DrawChildren(Canvas& canvas, const WindowRecord& parent, const Rect& parentScreen,
                  const ClipRect& parentClip) {
    for (Window child : parent.children) {
        const WindowRecord* record = FindWindow(child);
        if (!record || !record->visible) continue;
        const Rect screen{
            parentScreen.left + record->rect.left, parentScreen.top + record->rect.top,
            parentScreen.left + record->rect.right, parentScreen.top + record->rect.bottom};
        const ClipRect clip = Intersect(parentClip, ToClip(screen));
        if (IsControl(record->kind)) DrawControl(canvas, *record, screen, clip);
        DrawChildren(canvas, *record, screen, clip);
    }
}

// Whether a window above order[index], painting all of its own rectangle, hides all of
// that window inside `area`: a screen covered by a full-screen dialog need not be painted.
bool HiddenInArea(const std::vector<Window>& order, std::size_t index, const ClipRect& area) {
    const ClipRect part = Intersect(ToClip(FindWindow(order[index])->rect), area);
    std::uint32_t colour = 0;
    for (std::size_t above = index + 1; above < order.size(); ++above) {
        const WindowRecord& cover = *FindWindow(order[above]);
        if (cover.visible && BrushColour(cover.background, &colour) &&
            SameClip(Intersect(ToClip(cover.rect), part), part))
            return true;
    }
    return false;
}

// One area of the screen drawn again: every visible window there from the bottom up,
// each erased and painted by its own procedure, then its controls, then the shell. All
// drawing is cut to the area (ComposeClip), so its pixels come out as a redraw of the
// whole screen would make them.
void ComposeArea(const ClipRect& area) {
    State& s = S();
    s.composeClip = area;
    FillRect(s.screen, Rect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, COLOUR_WHITE, area);
    const std::vector<Window> all = TopLevelWindows();
    std::vector<Window> order;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const WindowRecord& record = *FindWindow(all[i]);
        if (record.visible && !ClipEmpty(Intersect(ToClip(record.rect), area)) &&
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
        DrawChildren(s.screen, *record, ScreenRectOf(window),
                     Intersect(VisibleClipOf(window), area));
    }
    DrawShell(s.screen);
}

}  // namespace

Canvas& ScreenCanvas() {
    return S().screen;
}

bool Composing() {
    return S().composing;
}

bool ScreenDirty() {
    return !S().dirtyAreas.empty() || ButtonBarDirty();
}

void MarkScreenDirty() {
    MarkScreenDirty(Rect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
}

void MarkScreenDirty(const Rect& rect) {
    AddArea(S().dirtyAreas, Intersect(ToClip(rect), WHOLE_SCREEN), DIRTY_AREA_CAPACITY);
}

void MarkWindowDirty(Window window) {
    if (!IsWindowVisible(window)) return;
    const ClipRect clip = VisibleClipOf(window);
    MarkScreenDirty(Rect{clip.left, clip.top, clip.right, clip.bottom});
}

ClipRect ComposeClip() {
    return S().composeClip;
}

void ComposeScreen() {
    State& s = S();
    const std::vector<ClipRect> areas = std::move(s.dirtyAreas);
    s.dirtyAreas.clear();
    s.composing = true;
    for (const ClipRect& area : areas) ComposeArea(area);
    const bool barDrawn = ButtonBarDirty();
    if (barDrawn) {
        s.composeClip = ClipRect{0, SCREEN_HEIGHT, SCREEN_WIDTH, FRAME_HEIGHT};
        DrawButtonBar(s.screen);
    }
    s.composing = false;
    s.composeClip = WHOLE_SCREEN;
    if (!s.presentedOnce) {
        CurrentBackend().Present(s.screen);
        s.presented = s.screen;
        s.presentedOnce = true;
        return;
    }
    // Only what really changed goes out: a repainted area often looks as it did.
    std::vector<ScreenArea> changed;
    for (const ClipRect& area : areas)
        if (CopyChangedArea(s.presented, s.screen, area))
            changed.push_back(ScreenArea{area.left, area.top, area.right, area.bottom});
    const ClipRect bar{0, SCREEN_HEIGHT, SCREEN_WIDTH, FRAME_HEIGHT};
    if (barDrawn && CopyChangedArea(s.presented, s.screen, bar))
        changed.push_back(ScreenArea{bar.left, bar.top, bar.right, bar.bottom});
    if (!changed.empty()) CurrentBackend().PresentAreas(s.screen, changed);
}

void ResetComposition() {
    state.reset();
}
