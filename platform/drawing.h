// Drawing, above the message loop: the screen canvas and the part of it being composed,
// surfaces, shared bitmaps, block copies, text in rectangles and the house's shapes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/platform.h"

// The 240 × 320 screen that composition draws into, and the button bar below it.
Canvas& ScreenCanvas();
// The frame laid out anew: the screen keeps its pixels, the bar's part is blank.
void ResizeScreenCanvas(int width, int height);
// Whether a frame is being composed, and the part of the screen it covers: drawing on the
// screen stays inside it.
bool Composing();
Rect ComposeClip();
// Composition starts on an area (or ends: not composing, the whole screen).
void SetComposing(bool composing, const Rect& area);

// The colour of a brush handle; false for none.
bool BrushColour(Brush brush, std::uint32_t* colour);

// Whether two canvases of one size hold the same pixels in the area.
bool SameInArea(const Canvas& a, const Canvas& b, const Rect& area);
void FillRect(Canvas& canvas, const Rect& rect, std::uint32_t colour, const Rect& clip);
void FrameRect(Canvas& canvas, const Rect& rect, std::uint32_t colour, const Rect& clip);
// A face raised 1 px: black outline, light face, white upper-left and grey lower-right edges.
void DrawRaisedFace(Canvas& canvas, const Rect& rect, const Rect& clip);
void FillCircle(Canvas& canvas, int centreX, int centreY, int radius, std::uint32_t colour,
                const Rect& clip);
// A solid triangle pointing down (or up), `width` pixels wide at its base, centred.
void FillArrow(Canvas& canvas, int centreX, int centreY, int width, bool down, std::uint32_t colour,
               const Rect& clip);
void CopyCanvas(Canvas& target, int x, int y, const Canvas& source, const Rect& clip);

enum class TextAlign { LEFT, CENTER, RIGHT };
// Breaks text into lines at "\n" and, with `wordBreak`, at spaces to fit `width`.
std::vector<std::string> WrapText(std::string_view text, int width, bool wordBreak);
// Draws wrapped text from the top of `rect`; returns the height of the lines.
int DrawTextInRect(Canvas& canvas, const Rect& rect, std::string_view text, TextAlign align,
                   bool wordBreak, std::uint32_t colour, const Rect& clip, bool bold = false);
// One line centred vertically in `rect`.
void DrawLabel(Canvas& canvas, const Rect& rect, std::string_view text, TextAlign align,
               std::uint32_t colour, const Rect& clip, bool bold = false);

// The decoded pixels of a bitmap handle, or nullptr; and its resource id (0 for none).
// A large picture's pixels last only until the composition under way ends.
const Canvas* BitmapPixels(Bitmap bitmap);
int BitmapResourceId(Bitmap bitmap);

// A surface drawing on the screen with its origin at (originX, originY), cut to `clip`.
Surface NewScreenSurface(int originX, int originY, const Rect& clip);
// Fills all a surface may draw on (erasing a window's background).
void FillSurface(Surface surface, std::uint32_t colour);
void ResetDrawing();
