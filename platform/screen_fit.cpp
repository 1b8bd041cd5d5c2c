// The sizing rule of the frame (screen and bar) in a window, and the way back from a window
// point to the frame pixel under it.
#include "platform/screen_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"

ScreenPlacement PlaceScreen(int areaWidth, int areaHeight) {
    ScreenPlacement place;
    areaWidth = std::max(areaWidth, 0);
    areaHeight = std::max(areaHeight, 0);
    // The fit in whole device pixels, kept to the frame's 30 : 43 by whichever side limits.
    const bool widthLimits = long(areaWidth) * FRAME_HEIGHT <= long(areaHeight) * SCREEN_WIDTH;
    const int fitWidth = widthLimits ? areaWidth : int(long(areaHeight) * SCREEN_WIDTH / FRAME_HEIGHT);
    const int fitHeight =
        widthLimits ? int(long(areaWidth) * FRAME_HEIGHT / SCREEN_WIDTH) : areaHeight;
    const int below = fitWidth / SCREEN_WIDTH;
    // A window smaller than the frame (or the same) shows it at 1 ×, cut at the edges, and
    // a whole factor close to the fit is worth its perfectly even pixels.
    if (below < 1 ||
        long(below) * SCREEN_WIDTH * 100 >= long(fitWidth) * (100 - WHOLE_SCALE_SLACK_PERCENT)) {
        place.scale = std::max(1, below);
        place.width = SCREEN_WIDTH * place.scale;
        place.height = FRAME_HEIGHT * place.scale;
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

bool ScreenPointAt(const ScreenPlacement& place, float areaX, float areaY, int* x, int* y) {
    const float screenX = std::floor((areaX - float(place.left)) * SCREEN_WIDTH / float(place.width));
    const float screenY =
        std::floor((areaY - float(place.top)) * FRAME_HEIGHT / float(place.height));
    if (screenX < 0 || screenY < 0 || screenX >= SCREEN_WIDTH || screenY >= FRAME_HEIGHT) {
        return false;
    }
    *x = int(screenX);
    *y = int(screenY);
    return true;
}
