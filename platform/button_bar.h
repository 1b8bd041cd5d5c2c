// The button bar beside the screen: its layout, drawing, taps and keys (inside the platform).
#pragma once

#include <string>

#include "platform/canvas.h"
#include "platform/platform.h"

struct InputEvent;

#include <vector>

// Where the bar stands in the frame: the rows below the screen, or the columns right of it
// (platform/screen_fit.h lays the frame out).
Rect ButtonBarRect();
// The frame laid out anew: the bar takes what lies outside the screen and its buttons are
// laid out again in it (a row under the screen, a column beside it).
void LayOutButtonBar(int frameWidth, int frameHeight);
// Where each button stands in the frame, in the order the program gave them.
const std::vector<Rect>& ButtonBarButtonRects();

// Draws the bar into the frame, inside `clip`.
void DrawButtonBar(Canvas& frame, const Rect& clip);
// A tap at frame coordinates: true when it fell on the bar (which then posts its command).
bool ButtonBarTap(int x, int y);
// A key from the back end: true when it is one of the bar's buttons' and the bar took it.
bool ButtonBarKey(const InputEvent& event);
// The bar's two texts, of which it shows one.
struct BarText {
    std::string status;  // a hint's answer, or empty
    std::string best;    // the run's best time, or empty
    const std::string& Shown() const { return status.empty() ? best : status; }
};
// The texts the program last set (for the drawing, and for tests through inspect.cpp).
const BarText& ButtonBarTextSet();
void ResetButtonBar();
