// The button bar beside the screen: its layout, drawing, taps and keys (inside the platform).
#pragma once

#include <string>
#include <vector>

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
// The pointer going down at frame coordinates: true when it fell on the bar. On a button that
// can act, the button shows pressed until the pointer lifts.
bool ButtonBarTap(int x, int y);
// The pointer lifting: true when it held a bar button down, which then posts its command if
// the pointer is still inside it.
bool ButtonBarRelease(int x, int y);
// Before composing: the bar is drawn again when whether its buttons can act changed (a dialog
// or a menu opened or closed over the window they speak to).
void FollowButtonBar();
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

// What the bar shows, for the accessibility tree (platform/accessibility.cpp).
struct ButtonBarView {
    struct Button {
        std::string label;
        Rect place;
        bool enabled = true;
    };
    std::vector<Button> buttons;
    std::string text;  // the one shown
    Rect textPlace;
};
ButtonBarView DescribeButtonBar();
