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
// Pixels per em. At 10 the capitals stand 7 px tall and a line takes 12 px, as the
// handheld's 8-point "System" text did on its 240 × 320 screen.
constexpr int FONT_PIXEL_SIZE = 10;
// Only used when the font is missing, so that layout still has a line to step by.
constexpr int FALLBACK_LINE_HEIGHT = 12;
// Rendered runs kept; the screens show a few dozen distinct texts at most.
constexpr std::size_t RUN_CACHE_CAPACITY = 256;

struct Fonts {
    bool tried = false;
    TTF_Font* regular = nullptr;
    TTF_Font* bold = nullptr;
};

// A line of text as coverage: 0 = background, 255 = ink.
struct Run {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

TTF_Font* OpenFont(const ResourceBytes& bytes, bool bold) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data, int(bytes.size));
    if (stream == nullptr) return nullptr;
    TTF_Font* font = TTF_OpenFontRW(stream, 1, FONT_PIXEL_SIZE);
    if (font == nullptr) return nullptr;
    // Light hinting keeps the letter shapes and snaps only the heights to the pixel
    // grid: crisp stems and an even baseline at 1×, without full hinting's squashed look.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    return font;
}

Fonts& TheFonts() {
    static Fonts fonts;
    if (!fonts.tried) {
        fonts.tried = true;
        // A missing or unreadable font leaves both empty: text is then not drawn.
        const ResourceBytes bytes = FindResource("TTF", FONT_RESOURCE_ID);
        if (bytes && (TTF_WasInit() > 0 || TTF_Init() == 0)) {
            fonts.regular = OpenFont(bytes, false);
            fonts.bold = OpenFont(bytes, true);
        }
    }
    return fonts;
}

TTF_Font* FontFor(bool bold) {
    Fonts& fonts = TheFonts();
    return bold && fonts.bold != nullptr ? fonts.bold : fonts.regular;
}

Run RenderRun(TTF_Font* font, const std::string& text) {
    Run run;
    // Rendered white on transparent: only the coverage is kept, the colour comes later.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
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
    TTF_Font* font = FontFor(bold);
    if (font == nullptr) return NONE;
    return runs.emplace(std::move(key), RenderRun(font, std::string(text))).first->second;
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
    TTF_Font* font = FontFor(false);
    if (font == nullptr) return FALLBACK_LINE_HEIGHT;
    return std::max(TTF_FontLineSkip(font), TTF_FontHeight(font));
}

int TextWidth(std::string_view text, bool bold) {
    TTF_Font* font = FontFor(bold);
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
