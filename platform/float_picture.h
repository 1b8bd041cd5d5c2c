// The picture that follows the pointer during a drag, drawn over the composed screen.
#pragma once

#include "platform/canvas.h"

// Draws the floating picture, if any, into the screen inside `clip`.
void DrawFloatPicture(Canvas& screen, const Rect& clip);
void ResetFloatPicture();
