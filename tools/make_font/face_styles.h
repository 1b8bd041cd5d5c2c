// The faces of the UI font as the bitmap font holds them: tools/make_font renders them so,
// and tests/platform/bitmap_font_test.cpp renders them again with SDL_ttf to compare.
#pragma once

#include <SDL_ttf.h>

// How each face is made. The regular face is 10 px to the em, hinted for and drawn in
// one-bit pixels: capitals 7 px tall, 12 px a line, solid stems, letters that stay
// apart at 1× ("rn" does not melt into "m" as it does anti-aliased) and blocks that
// stay sharp when the screen is scaled up, as a handheld's 8-point system font looked.
// Emboldening that face's one-pixel stems runs the letters together, so the bold face
// (the title bar's) is a pixel larger, anti-aliased, fully hinted and not kerned: of
// the ways tried, the one where "rn" still reads as two letters.
struct FaceStyle {
    int pixelSize;
    int hinting;
    int style;
    bool kerning;
    bool mono;
};
inline constexpr FaceStyle REGULAR_FACE = {10, TTF_HINTING_MONO, TTF_STYLE_NORMAL, true, true};
inline constexpr FaceStyle BOLD_FACE = {11, TTF_HINTING_NORMAL, TTF_STYLE_BOLD, false, false};
// In the order the bitmap font stores them.
inline constexpr FaceStyle FACES[] = {REGULAR_FACE, BOLD_FACE};
