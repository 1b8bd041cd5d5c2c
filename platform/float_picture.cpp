// The picture that follows the pointer: a bitmap and where its middle is on the screen. It
// belongs to no window: composition draws it last, over the shell too, as the pointer is.
#include "platform/float_picture.h"

#include <cstdint>
#include <memory>

#include "platform/drawing.h"
#include "platform/geometry.h"
#include "platform/window_table.h"

namespace {

constexpr Rect WHOLE_SCREEN{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

struct State {
    Bitmap bitmap = Bitmap::NONE;
    Rect rect{};  // on the screen, where it was last drawn from
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

}  // namespace

void FloatPicture(Window window, Bitmap bitmap, int x, int y) {
    State& s = S();
    const Canvas* pixels = BitmapPixels(bitmap);
    if (pixels == nullptr || !FindWindow(window)) {
        EndFloatPicture();
        return;
    }
    const Rect origin = ScreenRectOf(window);
    const int left = origin.left + x - pixels->width / 2;
    const int top = origin.top + y - pixels->height / 2;
    const Rect rect{left, top, left + pixels->width, top + pixels->height};
    if (s.bitmap == bitmap && s.rect == rect) return;
    if (s.bitmap != Bitmap::NONE) MarkScreenDirty(s.rect);
    s.bitmap = bitmap;
    s.rect = rect;
    MarkScreenDirty(rect);
}

void EndFloatPicture() {
    State& s = S();
    if (s.bitmap == Bitmap::NONE) return;
    MarkScreenDirty(s.rect);
    s.bitmap = Bitmap::NONE;
}

void DrawFloatPicture(Canvas& screen, const Rect& clip) {
    const State& s = S();
    if (s.bitmap == Bitmap::NONE) return;
    const Canvas* pixels = BitmapPixels(s.bitmap);
    if (pixels == nullptr) return;
    // The corner's colour is see-through: a round marble floats, not its square tile.
    const Rect area = Intersect(Intersect(s.rect, clip), WHOLE_SCREEN);
    const std::uint32_t clear = pixels->At(0, 0);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const std::uint32_t pixel = pixels->At(x - s.rect.left, y - s.rect.top);
            if (pixel != clear) screen.At(x, y) = pixel;
        }
    }
}

void ResetFloatPicture() {
    state.reset();
}
