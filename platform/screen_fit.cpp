// The layout rule of the frame (screen and bar) in a window or a page, and the way back
// from a point of it to the frame pixel under it.
#include "platform/screen_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"

namespace {

// A frame of the given size as large as the area allows, centred.
ScreenPlacement FitFrame(int areaWidth, int areaHeight, int frameWidth, int frameHeight) {
    ScreenPlacement place;
    place.frameWidth = frameWidth;
    place.frameHeight = frameHeight;
    // The fit in whole device pixels, kept to the frame's proportions by whichever side
    // limits.
    const bool widthLimits = long(areaWidth) * frameHeight <= long(areaHeight) * frameWidth;
    const int fitWidth = widthLimits ? areaWidth : int(long(areaHeight) * frameWidth / frameHeight);
    const int fitHeight =
        widthLimits ? int(long(areaWidth) * frameHeight / frameWidth) : areaHeight;
    const int below = fitWidth / frameWidth;
    // A window smaller than the frame (or the same) shows it at 1 ×, cut at the edges, and
    // a whole factor close to the fit is worth its perfectly even pixels.
    if (below < 1 ||
        long(below) * frameWidth * 100 >= long(fitWidth) * (100 - WHOLE_SCALE_SLACK_PERCENT)) {
        place.scale = std::max(1, below);
        place.width = frameWidth * place.scale;
        place.height = frameHeight * place.scale;
        place.whole = true;
    } else {
        place.scale = below + 1;
        place.width = fitWidth;
        place.height = fitHeight;
        place.whole = false;
    }
    place.left = (areaWidth - place.width) / 2;
    place.top = (areaHeight - place.height) / 2;
    return place;
}

// The screen's width in device pixels, by which layouts are compared.
long ScreenSize(const ScreenPlacement& place) {
    return long(place.width) * SCREEN_WIDTH / place.frameWidth;
}

// A button's shortest side in device pixels: the bar's thickness less its margins, the
// shorter way of today's bar (its buttons are wider than tall).
long ButtonSide(const ScreenPlacement& place, int thickness) {
    return long(thickness - 2 * BUTTON_BAR_MARGIN) * place.width / place.frameWidth;
}

// The bar, `beside` the screen or under it, made just thick enough for buttons of
// `minButton` device pixels at the scale it then gets; false when none is, up to
// MAX_BAR_THICKNESS.
bool PlaceThickBar(int areaWidth, int areaHeight, int minButton, bool beside,
                   ScreenPlacement* out) {
    int thickness = BUTTON_BAR_HEIGHT;
    // A thicker bar makes the frame's scale smaller, which asks for a thicker bar again:
    // each round only thickens it, so a few rounds settle it.
    for (int round = 0; round < 16 && thickness <= MAX_BAR_THICKNESS; ++round) {
        const ScreenPlacement place =
            beside ? FitFrame(areaWidth, areaHeight, SCREEN_WIDTH + thickness, SCREEN_HEIGHT)
                   : FitFrame(areaWidth, areaHeight, SCREEN_WIDTH, SCREEN_HEIGHT + thickness);
        if (ButtonSide(place, thickness) >= minButton) {
            *out = place;
            return true;
        }
        // The thickness these device pixels a frame pixel would need, at least one more.
        const double perPixel = double(place.width) / place.frameWidth;
        thickness = std::max(thickness + 1,
                             2 * BUTTON_BAR_MARGIN + int(std::ceil(double(minButton) / perPixel)));
    }
    return false;
}

}  // namespace

ScreenPlacement PlaceScreen(int areaWidth, int areaHeight, int minButton) {
    areaWidth = std::max(areaWidth, 0);
    areaHeight = std::max(areaHeight, 0);
    const ScreenPlacement today = FitFrame(areaWidth, areaHeight, SCREEN_WIDTH, FRAME_HEIGHT);
    if (ButtonSide(today, BUTTON_BAR_HEIGHT) >= minButton) return today;
    ScreenPlacement best = today;
    bool found = false;
    // Under the screen first: of two layouts that leave the screen the same size, the bar
    // stays where it always was.
    for (const bool beside : {false, true}) {
        ScreenPlacement place;
        if (!PlaceThickBar(areaWidth, areaHeight, minButton, beside, &place)) continue;
        if (ScreenSize(place) < ScreenSize(today) || place.width > areaWidth ||
            place.height > areaHeight)
            continue;
        if (!found || ScreenSize(place) > ScreenSize(best)) best = place;
        found = true;
    }
    return best;
}

bool ScreenPointAt(const ScreenPlacement& place, float areaX, float areaY, int* x, int* y) {
    const float frameX =
        std::floor((areaX - float(place.left)) * float(place.frameWidth) / float(place.width));
    const float frameY =
        std::floor((areaY - float(place.top)) * float(place.frameHeight) / float(place.height));
    if (frameX < 0 || frameY < 0 || frameX >= float(place.frameWidth) ||
        frameY >= float(place.frameHeight)) {
        return false;
    }
    *x = int(frameX);
    *y = int(frameY);
    return true;
}
