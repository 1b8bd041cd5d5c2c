// The system font: measuring and drawing UTF-8 text in the embedded UI font.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/canvas.h"
#include "platform/platform.h"

// Height of one line of text, in pixels.
int TextLineHeight();
// Width of the text in pixels, in the regular or the bold face.
int TextWidth(std::string_view text, bool bold = false);
// Draws one line with its top-left corner at (x, y), clipped to `clip`.
void DrawTextLine(Canvas& canvas, int x, int y, std::string_view text, std::uint32_t colour,
                  const Rect& clip, bool bold = false);
