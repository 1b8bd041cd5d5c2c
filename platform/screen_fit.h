// Where the 240 × 344 frame (the 240 × 320 screen and the button bar under it) goes in an
// area of device pixels: the one sizing rule of the desktop window (web/page.js holds its
// twin for the page).
#pragma once

// A frame drawn as large as the area allows. At a whole factor every frame pixel is a
// `scale` × `scale` block; otherwise each pixel is first repeated `scale` times (the next
// whole factor above the fit) and the result smoothed down to width × height ("sharp
// bilinear": crisp edges with at most one device pixel of blend).
struct ScreenPlacement {
    int scale = 1;
    int left = 0;
    int top = 0;
    int width = 240;
    int height = 344;
    bool whole = true;  // width and height are exactly scale × 240 and scale × 344
};

// A whole factor this close to the fit (in per cent of its width) is used as it is.
constexpr int WHOLE_SCALE_SLACK_PERCENT = 4;

ScreenPlacement PlaceScreen(int areaWidth, int areaHeight);

// The frame pixel under a point of the area (rows 320 to 343 are the bar); false in the
// surround.
bool ScreenPointAt(const ScreenPlacement& place, float areaX, float areaY, int* x, int* y);
