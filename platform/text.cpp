// The system font: the UI font's glyphs, rendered once when the font was made
// (tools/make_font) and embedded as resource "GLYPHS" 1, laid out into lines here the way
// the font's own renderer lays them out, so that every build draws the same pixels.
#include "platform/text.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/resources.h"

namespace {

constexpr std::uint16_t FONT_RESOURCE_ID = 1;
constexpr int FACE_COUNT = 2;  // regular, bold
// Only used when the font is missing, so that layout still has a line to step by.
constexpr int FALLBACK_LINE_HEIGHT = 12;
// Rendered runs kept; the screens show a few dozen distinct texts at most.
constexpr std::size_t RUN_CACHE_CAPACITY = 256;
// Pen positions are kept in 1/64 pixel, as the font's hinted advances and kerning are.
constexpr int SUBPIXELS = 64;

// One glyph: its advance, its box (what the line's size is measured from) and its ink,
// placed against the pen and the line's top.
struct Glyph {
    int advance = 0;  // 1/64 px
    int boxLeft = 0, boxWidth = 0, boxTop = 0, boxRows = 0;
    int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
    std::vector<std::uint8_t> ink;  // coverage, 0..255, row by row
};

// How a pair moves its glyphs against their own advances (1/64 px).
struct PairAdjustment {
    int firstAdvance = 0;
    int secondOffset = 0;
    int secondAdvance = 0;
};

struct Face {
    bool loaded = false;
    int ascent = 0, height = 0, lineSkip = 0;
    std::vector<Glyph> glyphs;                // [0] is the missing-glyph box
    std::map<std::uint32_t, int> glyphIndex;  // by code point
    std::map<std::pair<int, int>, PairAdjustment> pairs;
};

// A line of text as coverage: 0 = background, 255 = ink.
struct Run {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

// Reads the little-endian font file; any shortfall leaves `ok` false.
bool ReadFace(Reader& in, Face& face) {
    face.ascent = in.S16();
    face.height = in.S16();
    face.lineSkip = in.S16();
    const unsigned glyphCount = in.U16();
    for (unsigned i = 0; i < glyphCount && in.Ok(); ++i) {
        Glyph glyph;
        const std::uint32_t codePoint = in.U32();
        glyph.advance = in.S32();
        glyph.boxLeft = in.S16();
        glyph.boxWidth = in.S16();
        glyph.boxTop = in.S16();
        glyph.boxRows = in.S16();
        glyph.inkX = in.S16();
        glyph.inkY = in.S16();
        glyph.inkWidth = int(in.U16());
        glyph.inkHeight = int(in.U16());
        const std::size_t inkSize = std::size_t(glyph.inkWidth) * glyph.inkHeight;
        const std::uint8_t* ink = in.Here();
        in.Skip(inkSize);  // past the end, the reader fails and the face is not loaded
        if (!in.Ok()) break;
        glyph.ink.assign(ink, ink + inkSize);
        face.glyphIndex[codePoint] = int(face.glyphs.size());
        face.glyphs.push_back(std::move(glyph));
    }
    const std::uint32_t pairCount = in.U32();
    for (std::uint32_t i = 0; i < pairCount && in.Ok(); ++i) {
        const int first = int(in.U16());
        const int second = int(in.U16());
        PairAdjustment adjustment;
        adjustment.firstAdvance = in.S32();
        adjustment.secondOffset = in.S32();
        adjustment.secondAdvance = in.S32();
        face.pairs[{first, second}] = adjustment;
    }
    // Code point 0 is the missing-glyph box every other code point falls back on.
    face.loaded = in.Ok() && !face.glyphs.empty() && face.glyphIndex.count(0) == 1;
    return face.loaded;
}

struct Fonts {
    bool tried = false;
    Face faces[FACE_COUNT];
};

Fonts& TheFonts() {
    static Fonts fonts;
    if (!fonts.tried) {
        fonts.tried = true;
        // A missing or unreadable font leaves the faces empty: text is then not drawn.
        const ResourceBytes bytes = FindResource("GLYPHS", FONT_RESOURCE_ID);
        Reader in(bytes.data, bytes.size);
        const bool tagged = in.Remaining() >= 4 && std::equal(in.Here(), in.Here() + 4, "TVGF");
        if (bytes && tagged) {
            in.Skip(4);
            const unsigned faces = in.U16();
            for (unsigned i = 0; i < faces && i < FACE_COUNT && in.Ok(); ++i) {
                if (!ReadFace(in, fonts.faces[i])) fonts.faces[i] = Face{};
            }
        }
    }
    return fonts;
}

const Face& FaceFor(bool bold) {
    Fonts& fonts = TheFonts();
    return bold && fonts.faces[1].loaded ? fonts.faces[1] : fonts.faces[0];
}

// Code points of UTF-8 text; a malformed sequence reads as U+FFFD, as the shaper reads it.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        std::uint32_t point = extra == 0   ? lead
                              : extra == 1 ? lead & 0x1F
                              : extra == 2 ? lead & 0x0F
                                           : lead & 0x07;
        ++i;
        for (int k = 0; k < extra; ++k, ++i) {
            if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                extra = -1;
                break;
            }
            point = point << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
        }
        points.push_back(extra < 0 ? 0xFFFD : point);
    }
    return points;
}

int FloorPixels(int subpixels) {
    return subpixels >= 0 ? subpixels / SUBPIXELS : -((-subpixels + SUBPIXELS - 1) / SUBPIXELS);
}

// Where each glyph of a line goes, and the line's box, measured as the font's renderer
// measures: from the glyphs' boxes and the pen's final position.
struct Layout {
    std::vector<const Glyph*> glyphs;
    std::vector<int> penX;  // whole pixels, from the line's origin
    int width = 0, height = 0;
    int xStart = 0, yStart = 0;  // where the origin lies in the line's box
};

Layout LayOut(const Face& face, std::string_view text) {
    Layout layout;
    std::vector<int> indices;
    for (std::uint32_t point : DecodeUtf8(text)) {
        auto found = face.glyphIndex.find(point);
        indices.push_back(found == face.glyphIndex.end() ? face.glyphIndex.at(0) : found->second);
    }
    const std::size_t count = indices.size();
    std::vector<int> advances(count), offsets(count, 0);
    for (std::size_t i = 0; i < count; ++i) advances[i] = face.glyphs[indices[i]].advance;
    // Every neighbouring pair adds its adjustments; in a run such as "111" the middle
    // glyph takes both its pairs'.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        auto pair = face.pairs.find({indices[i], indices[i + 1]});
        if (pair == face.pairs.end()) continue;
        advances[i] += pair->second.firstAdvance;
        offsets[i + 1] += pair->second.secondOffset;
        advances[i + 1] += pair->second.secondAdvance;
    }
    int pen = 0, minX = 0, maxX = 0, minY = 0, maxY = face.height;
    for (std::size_t i = 0; i < count; ++i) {
        const Glyph& glyph = face.glyphs[indices[i]];
        const int x = FloorPixels(pen + offsets[i]);
        pen += advances[i];
        layout.glyphs.push_back(&glyph);
        layout.penX.push_back(x);
        minX = std::min(minX, x + glyph.boxLeft);
        maxX = std::max(maxX, x + glyph.boxLeft + glyph.boxWidth);
        minY = std::min(minY, face.ascent - glyph.boxTop);
        maxY = std::max(maxY, face.ascent - glyph.boxTop + glyph.boxRows);
    }
    maxX = std::max(maxX, FloorPixels(pen));
    layout.width = maxX - minX;
    layout.height = maxY - minY;
    layout.xStart = -minX;
    layout.yStart = -minY;
    return layout;
}

Run RenderRun(const Face& face, std::string_view text) {
    Run run;
    const Layout layout = LayOut(face, text);
    if (layout.width <= 0) return run;  // nothing drawable: no line at all
    run.width = layout.width;
    run.height = layout.height;
    run.coverage.assign(std::size_t(run.width) * run.height, 0);
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        const Glyph& glyph = *layout.glyphs[i];
        const int left = layout.penX[i] + layout.xStart + glyph.inkX;
        const int top = layout.yStart + glyph.inkY;
        for (int y = 0; y < glyph.inkHeight; ++y) {
            if (top + y < 0 || top + y >= run.height) continue;
            for (int x = 0; x < glyph.inkWidth; ++x) {
                if (left + x < 0 || left + x >= run.width) continue;
                // Overlapping glyphs combine their coverage bit by bit, as the font's
                // renderer does.
                run.coverage[std::size_t(top + y) * run.width + left + x] |=
                    glyph.ink[std::size_t(y) * glyph.inkWidth + x];
            }
        }
    }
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
    if (!face.loaded) return NONE;
    return runs.emplace(std::move(key), RenderRun(face, text)).first->second;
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
    const Face& face = FaceFor(false);
    if (!face.loaded) return FALLBACK_LINE_HEIGHT;
    return std::max(face.lineSkip, face.height);
}

int TextWidth(std::string_view text, bool bold) {
    const Face& face = FaceFor(bold);
    if (!face.loaded || text.empty()) return 0;
    return LayOut(face, text).width;
}

void DrawTextLine(Canvas& canvas, int x, int y, std::string_view text, std::uint32_t colour,
                  const Rect& clip, bool bold) {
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
