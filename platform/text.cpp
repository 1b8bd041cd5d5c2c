// The system font: the UI font embedded as resource "TTF" 1, measured and drawn with
// SDL_ttf at the size of a handheld's 8-point system font.
#include "platform/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources.h"

namespace {

constexpr std::uint16_t FONT_RESOURCE_ID = 1;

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
constexpr FaceStyle REGULAR_FACE = {10, TTF_HINTING_MONO, TTF_STYLE_NORMAL, true, true};
constexpr FaceStyle BOLD_FACE = {11, TTF_HINTING_NORMAL, TTF_STYLE_BOLD, false, false};
// Only used when the font is missing, so that layout still has a line to step by.
constexpr int FALLBACK_LINE_HEIGHT = 12;
// Rendered runs kept; the screens show a few dozen distinct texts at most.
constexpr std::size_t RUN_CACHE_CAPACITY = 256;

struct Face {
    TTF_Font* font = nullptr;
    FaceStyle style{};
};

struct Fonts {
    bool tried = false;
    Face regular;
    Face bold;
};

// A line of text as coverage: 0 = background, 255 = ink.
struct Run {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

Face OpenFace(const ResourceBytes& bytes, const FaceStyle& style) {
    Face face;
    face.style = style;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data, int(bytes.size));
    if (stream == nullptr) return face;
    face.font = TTF_OpenFontRW(stream, 1, style.pixelSize);
    if (face.font == nullptr) return face;
    TTF_SetFontHinting(face.font, style.hinting);
    TTF_SetFontStyle(face.font, style.style);
    TTF_SetFontKerning(face.font, style.kerning ? 1 : 0);
    return face;
}

Fonts& TheFonts() {
    static Fonts fonts;
    if (!fonts.tried) {
        fonts.tried = true;
        // A missing or unreadable font leaves both empty: text is then not drawn.
        const ResourceBytes bytes = FindResource("TTF", FONT_RESOURCE_ID);
        if (bytes && (TTF_WasInit() > 0 || TTF_Init() == 0)) {
            fonts.regular = OpenFace(bytes, REGULAR_FACE);
            fonts.bold = OpenFace(bytes, BOLD_FACE);
        }
    }
    return fonts;
}

const Face& FaceFor(bool bold) {
    Fonts& fonts = TheFonts();
    return bold && fonts.bold.font != nullptr ? fonts.bold : fonts.regular;
}

Run RenderRun(const Face& face, const std::string& text) {
    Run run;
    // Rendered white on transparent: only the coverage is kept, the colour comes later.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = face.style.mono
                                ? TTF_RenderUTF8_Solid(face.font, text.c_str(), white)
                                : TTF_RenderUTF8_Blended(face.font, text.c_str(), white);
    if (rendered == nullptr) return run;  // empty text, or nothing drawable in it
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb == nullptr) return run;
    run.width = argb->w;
    run.height = argb->h;
    run.coverage.resize(std::size_t(run.width) * run.height);
    SDL_LockSurface(argb);
    for (int y = 0; y < run.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch);
        for (int x = 0; x < run.width; ++x) {
            run.coverage[std::size_t(y) * run.width + x] = std::uint8_t(row[x] >> 24);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return run;
}

const Run& CachedRun(std::string_view text, bool bold) {
    static std::map<std::pair<bool, std::string>, Run> runs;
    auto key = std::make_pair(bold, std::string(text));
    auto found = runs.find(key);
    if (found != runs.end()) return found->second;
    // Past the capacity the screen is showing something new (a clock ticking, say):
    // starting over is simpler than tracking which runs are still in use.
    if (runs.size() >= RUN_CACHE_CAPACITY) runs.clear();
    static const Run NONE;
    const Face& face = FaceFor(bold);
    if (face.font == nullptr) return NONE;
    return runs.emplace(std::move(key), RenderRun(face, std::string(text))).first->second;
}

std::uint32_t Blend(std::uint32_t under, std::uint32_t ink, unsigned coverage) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned a = (under >> shift) & 0xFF;
        const unsigned b = (ink >> shift) & 0xFF;
        out |= std::uint32_t((b * coverage + a * (255 - coverage) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

int TextLineHeight() {
    TTF_Font* font = FaceFor(false).font;
    if (font == nullptr) return FALLBACK_LINE_HEIGHT;
    return std::max(TTF_FontLineSkip(font), TTF_FontHeight(font));
}

int TextWidth(std::string_view text, bool bold) {
    TTF_Font* font = FaceFor(bold).font;
    if (font == nullptr || text.empty()) return 0;
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) != 0) return 0;
    return width;
}

void DrawTextLine(Canvas& canvas, int x, int y, std::string_view text, std::uint32_t colour,
                  const ClipRect& clip, bool bold) {
    if (text.empty()) return;
    const Run& run = CachedRun(text, bold);
    const int left = std::max({clip.left, 0, x});
    const int top = std::max({clip.top, 0, y});
    const int right = std::min({clip.right, canvas.width, x + run.width});
    const int bottom = std::min({clip.bottom, canvas.height, y + run.height});
    for (int row = top; row < bottom; ++row) {
        const std::uint8_t* coverage = &run.coverage[std::size_t(row - y) * run.width];
        for (int column = left; column < right; ++column) {
            const unsigned ink = coverage[column - x];
            if (ink == 0) continue;
            std::uint32_t& pixel = canvas.At(column, row);
            pixel = ink == 255 ? colour : Blend(pixel, colour, ink);
        }
    }
}
