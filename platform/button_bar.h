// The button bar under the screen: its layout, drawing, taps and keys (inside the platform).
#pragma once

#include <cstdint>
#include <string>

#include "platform/canvas.h"

// Draws the bar into rows SCREEN_HEIGHT..FRAME_HEIGHT of the frame.
void DrawButtonBar(Canvas& frame);
// Whether the bar must be drawn again.
bool ButtonBarDirty();
// A tap at frame coordinates: true when it fell on the bar (which then posts its command).
bool ButtonBarTap(int x, int y);
// A key: true when it is one of the bar's buttons' and the bar took it.
bool ButtonBarKey(int key, std::int64_t held);
// What the bar's text area shows now.
std::string ButtonBarShownText();
void ResetButtonBar();
