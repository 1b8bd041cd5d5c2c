// Renders the UI font's glyphs with SDL_ttf, at the sizes and in the styles the game
// draws text in, into the bitmap font every build embeds (resources/fonts/ui_glyphs.bin):
//   make_font FONT.ttf OUT.bin
// Glyph pictures come from SDL_ttf itself; the pen positions (hinted advances and the
// font's kerning, in 1/64 pixel) from HarfBuzz over FreeType set up as SDL_ttf sets them
// up, since SDL_ttf lays a line out with them and does not hand them out. The platform
// then composes a line exactly as SDL_ttf does: tests/platform/bitmap_font_test.cpp
// compares the two on every text the game shows.
#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tools/make_font/face_styles.h"

namespace {

// Printable ASCII and Latin-1; anything else draws as the font's missing-glyph box,
// which is stored under code point 0.
std::vector<std::uint32_t> CodePoints() {
    std::vector<std::uint32_t> points{0};
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) points.push_back(c);
    for (std::uint32_t c = 0xA0; c <= 0xFF; ++c) points.push_back(c);
    return points;
}
// A code point the font has no glyph for, rendered to get the missing-glyph box.
constexpr std::uint32_t MISSING_PROBE = 0xE000;

std::string Utf8(std::uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

struct Writer {
    std::vector<std::uint8_t> bytes;
    void U8(unsigned v) { bytes.push_back(std::uint8_t(v)); }
    void U16(unsigned v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void I16(int v) { U16(unsigned(std::uint16_t(std::int16_t(v)))); }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void I32(int v) { U32(std::uint32_t(v)); }
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "make_font: %s\n", what.c_str());
    std::exit(1);
}

// The coverage of a rendered line, as the platform keeps it: 0 background, 255 ink.
struct Coverage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
};

Coverage Render(TTF_Font* font, const FaceStyle& style, const std::string& text) {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = style.mono ? TTF_RenderUTF8_Solid(font, text.c_str(), white)
                                       : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (rendered == nullptr) Fail("cannot render \"" + text + "\": " + TTF_GetError());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    Coverage coverage{argb->w, argb->h, {}};
    coverage.alpha.resize(std::size_t(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            coverage.alpha[std::size_t(y) * argb->w + x] = row[x] >> 24;
    }
    SDL_FreeSurface(argb);
    return coverage;
}

// Shapes a text as SDL_ttf does and returns each glyph's x advance, in 1/64 pixel.
std::vector<hb_glyph_position_t> Shape(hb_font_t* font, const std::string& text) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<hb_glyph_position_t> result(positions, positions + count);
    hb_buffer_destroy(buffer);
    return result;
}

void WriteFace(Writer& out, const std::vector<std::uint8_t>& ttf, FT_Library library,
               const FaceStyle& style) {
    SDL_RWops* stream = SDL_RWFromConstMem(ttf.data(), int(ttf.size()));
    TTF_Font* font = TTF_OpenFontRW(stream, 1, style.pixelSize);
    if (font == nullptr) Fail(std::string("cannot open the font: ") + TTF_GetError());
    TTF_SetFontHinting(font, style.hinting);
    TTF_SetFontStyle(font, style.style);
    TTF_SetFontKerning(font, style.kerning ? 1 : 0);

    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, ttf.data(), FT_Long(ttf.size()), 0, &face) != 0 ||
        FT_Set_Char_Size(face, 0, style.pixelSize * 64, 72, 72) != 0) {
        Fail("FreeType cannot open the font");
    }
    hb_font_t* shaper = hb_ft_font_create(face, nullptr);
    const int target =
        style.hinting == TTF_HINTING_MONO ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    hb_ft_font_set_load_flags(shaper, FT_LOAD_DEFAULT | target);

    const int ascent = TTF_FontAscent(font);
    out.I16(ascent);
    out.I16(TTF_FontHeight(font));
    out.I16(TTF_FontLineSkip(font));

    const std::vector<std::uint32_t> points = CodePoints();
    std::vector<int> advances;
    out.U16(unsigned(points.size()));
    for (std::uint32_t point : points) {
        const std::uint32_t drawn = point == 0 ? MISSING_PROBE : point;
        const std::string text = Utf8(drawn);
        int minX = 0, maxX = 0, minY = 0, maxY = 0, ignored = 0;
        if (TTF_GlyphMetrics32(font, drawn, &minX, &maxX, &minY, &maxY, &ignored) != 0) {
            Fail("no metrics for U+" + std::to_string(point));
        }
        const std::vector<hb_glyph_position_t> shaped = Shape(shaper, text);
        if (shaped.size() != 1 || shaped[0].x_offset != 0 || shaped[0].y_offset != 0)
            Fail("U+" + std::to_string(point) + " does not shape to one plain glyph");
        const int advance = shaped[0].x_advance;
        advances.push_back(advance);

        // A line of one glyph: SDL_ttf places it at pen 0, shifted right by xstart when
        // its box starts left of the pen, and down by ystart when it rises above the line.
        const Coverage line = Render(font, style, text);
        const int xStart = std::max(0, -minX);
        const int yStart = std::max(0, -(ascent - maxY));
        int left = line.width, top = line.height, right = 0, bottom = 0;
        for (int y = 0; y < line.height; ++y) {
            for (int x = 0; x < line.width; ++x) {
                if (line.alpha[std::size_t(y) * line.width + x] == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
        if (right <= left) left = right = top = bottom = 0;  // a space: no ink
        out.U32(point);
        out.I32(advance);
        out.I16(minX);
        out.I16(maxX - minX);
        out.I16(maxY);
        out.I16(maxY - minY);
        out.I16(left - xStart);
        out.I16(top - yStart);
        out.U16(unsigned(right - left));
        out.U16(unsigned(bottom - top));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) out.U8(line.alpha[std::size_t(y) * line.width + x]);
    }

    // Kerning: how a pair moves its glyphs against their own advances, for every pair
    // of stored glyphs where it does. Most pairs only change the first glyph's advance;
    // a few (the digits "11") also move and narrow the second glyph.
    Writer pairs;
    std::uint32_t pairCount = 0;
    for (std::size_t a = 1; a < points.size(); ++a) {
        for (std::size_t b = 1; b < points.size(); ++b) {
            const std::vector<hb_glyph_position_t> shaped =
                Shape(shaper, Utf8(points[a]) + Utf8(points[b]));
            if (shaped.size() != 2 || shaped[0].x_offset != 0)
                Fail("a pair does not shape to two glyphs in place");
            const int firstAdvance = shaped[0].x_advance - advances[a];
            const int secondOffset = shaped[1].x_offset;
            const int secondAdvance = shaped[1].x_advance - advances[b];
            if (firstAdvance == 0 && secondOffset == 0 && secondAdvance == 0) continue;
            pairs.U16(unsigned(a));
            pairs.U16(unsigned(b));
            pairs.I32(firstAdvance);
            pairs.I32(secondOffset);
            pairs.I32(secondAdvance);
            ++pairCount;
        }
    }
    out.U32(pairCount);
    out.bytes.insert(out.bytes.end(), pairs.bytes.begin(), pairs.bytes.end());

    hb_font_destroy(shaper);
    FT_Done_Face(face);
    TTF_CloseFont(font);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FONT.ttf OUT.bin\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> ttf{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
    if (ttf.empty()) Fail(std::string("cannot read ") + argv[1]);
    if (TTF_Init() != 0) Fail(TTF_GetError());
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) Fail("cannot start FreeType");

    Writer out;
    for (char c : std::string("TVGF")) out.U8(unsigned(c));
    out.U16(std::size(FACES));
    for (const FaceStyle& style : FACES) WriteFace(out, ttf, library, style);

    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.bytes.data()), std::streamsize(out.bytes.size()));
    if (!file) Fail(std::string("cannot write ") + argv[2]);
    FT_Done_FreeType(library);
    TTF_Quit();
    return 0;
}
