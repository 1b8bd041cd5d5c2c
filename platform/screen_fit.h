// Where the frame (the 240 × 320 screen and the button bar, under it or beside it) goes in
// an area of device pixels, and how thick the bar is: the one layout rule of the desktop
// window and of the page (which calls it in the program through the web back end).
#pragma once

// A frame drawn as large as the area allows. At a whole factor every frame pixel is a
// `scale` × `scale` block; otherwise each pixel is first repeated `scale` times (the next
// whole factor above the fit) and the result smoothed down to width × height ("sharp
// bilinear": crisp edges with at most one device pixel of blend). The frame is
// frameWidth × frameHeight: the screen at its top left, the bar under it (frameWidth 240)
// or beside it on the right (frameHeight 320).
struct ScreenPlacement {
    int scale = 1;
    int left = 0;
    int top = 0;
    int width = 240;
    int height = 344;
    bool whole = true;  // width and height are exactly scale × the frame's
    int frameWidth = 240;
    int frameHeight = 344;
};

// A whole factor this close to the fit (in per cent of its width) is used as it is.
constexpr int WHOLE_SCALE_SLACK_PERCENT = 4;

// The frame placed in the area. `minButton` is the side, in device pixels, that the bar's
// buttons must reach for the pointer (a finger's 44 CSS pixels in the page; 0 for a
// mouse). Today's bar, 24 rows under the screen, is kept whenever its buttons reach it;
// otherwise a taller bar under the screen or a bar beside it, whichever leaves the screen
// the larger, and never the screen smaller than with today's bar.
ScreenPlacement PlaceScreen(int areaWidth, int areaHeight, int minButton = 0);

// The frame pixel under a point of the area (the bar's pixels included); false in the
// surround.
bool ScreenPointAt(const ScreenPlacement& place, float areaX, float areaY, int* x, int* y);
