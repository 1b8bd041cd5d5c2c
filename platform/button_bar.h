// The button bar under the screen: its layout, drawing, taps and keys (inside the platform).
#pragma once

#include <string>

#include "platform/canvas.h"
#include "platform/platform.h"

struct InputEvent;

// Where the bar stands in the frame: the rows below the screen.
constexpr Rect BUTTON_BAR{0, SCREEN_HEIGHT, SCREEN_WIDTH, FRAME_HEIGHT};

// Draws the bar into the frame, inside `clip`.
void DrawButtonBar(Canvas& frame, const Rect& clip);
// A tap at frame coordinates: true when it fell on the bar (which then posts its command).
bool ButtonBarTap(int x, int y);
// A key from the back end: true when it is one of the bar's buttons' and the bar took it.
bool ButtonBarKey(const InputEvent& event);
// What the bar's text area shows now.
std::string ButtonBarShownText();
void ResetButtonBar();
