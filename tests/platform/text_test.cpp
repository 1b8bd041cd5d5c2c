// The system font from the embedded "GLYPHS" resource: measuring and drawing a line.
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

// These tests draw single lines of text onto small in-memory canvases and check the pixels, not
// stored pictures. A canvas starts in one background colour, the line is drawn, and a scan finds
// the box around every pixel that changed. That box is then held against the measured width, the
// line height, the clip and the canvas edges, so measuring and drawing check each other.
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t RED = 0xFF0000;

// The box starts inside out, so the first inked pixel sets all four edges: a lone pixel at (7, 3)
// gives left 7, top 3, right 8, bottom 4. With no ink the edges keep these starting values, so
// look at the count first.
struct Inked {
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right, bottom exclusive
};

// Any colour other than the exact background counts as ink, blended edge pixels included.
Inked InkOn(const Canvas& canvas, std::uint32_t background) {
    Inked inked;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            if (canvas.At(x, y) == background) continue;
            ++inked.count;
            inked.left = std::min(inked.left, x);
            inked.top = std::min(inked.top, y);
            inked.right = std::max(inked.right, x + 1);
            inked.bottom = std::max(inked.bottom, y + 1);
        }
    }
    return inked;
}

TEST(Text, ReadsLikeAHandheldSystemFont) {
    // About 11-12 px a line, as the 8-point system font on a 240 × 320 screen.
    EXPECT_GE(TextLineHeight(), 11);
    EXPECT_LE(TextLineHeight(), 13);
    const int width = TextWidth("Pieces left: 32");
    EXPECT_GT(width, 50);
    EXPECT_LT(width, 100);
    EXPECT_EQ(TextWidth("Pieces left: 32"), width) << "measuring is stable";
    // A trailing space has no ink but still widens the line.
    EXPECT_GT(TextWidth("Pieces left: 32 "), width);
    EXPECT_GE(TextWidth("Pieces left: 32", true), width);
    EXPECT_EQ(TextWidth(""), 0);
}

TEST(Text, DrawsInTheColourWithinItsWidthAndLine) {
    Canvas canvas(120, 30, WHITE);
    const std::string text = "Elapsed: 01:23";
    DrawTextLine(canvas, 5, 4, text, RED, Rect{0, 0, canvas.width, canvas.height});
    const Inked inked = InkOn(canvas, WHITE);
    ASSERT_GT(inked.count, 30);
    EXPECT_GE(inked.left, 5);
    EXPECT_LE(inked.right, 5 + TextWidth(text));
    // With the upper bound above, at most three blank columns may lie between the last ink and the
    // measured end.
    EXPECT_GT(inked.right, 5 + TextWidth(text) - 4) << "the ink spans the measured width";
    EXPECT_GE(inked.top, 4);
    EXPECT_LE(inked.bottom, 4 + TextLineHeight());
    int solid = 0;
    for (std::uint32_t pixel : canvas.pixels) {
        // White, red, or a blend of the two: full red, equal green and blue.
        ASSERT_EQ(pixel >> 16, 0xFFu);
        ASSERT_EQ((pixel >> 8) & 0xFF, pixel & 0xFF);
        solid += pixel == RED;
    }
    EXPECT_GT(solid, 10) << "stems are solid at 1×";
}

TEST(Text, DrawingStaysInsideTheClipAndTheCanvas) {
    const std::string text = "How To Play...";
    struct Case {
        const char* name;
        int x, y;
        Rect clip;
        bool inks;
    };
    const Case cases[] = {
        {"left half", 2, 2, {0, 0, 30, 30}, true},
        {"lower part", 2, 2, {0, 8, 100, 30}, true},
        {"hanging off the left and top", -20, -5, {-50, -50, 200, 200}, true},
        {"hanging off the right and bottom", 80, 22, {0, 0, 200, 200}, true},
        {"empty clip", 2, 2, {10, 10, 10, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(100, 30, WHITE);
        DrawTextLine(canvas, c.x, c.y, text, 0x000000, c.clip);
        const Inked inked = InkOn(canvas, WHITE);
        EXPECT_EQ(inked.count > 0, c.inks);
        // Without ink the box holds only its starting values, which say nothing about the clip.
        if (inked.count == 0) continue;
        // A clip may reach beyond the canvas, so the tighter edge counts: a clip from -50 to 200
        // on this canvas allows columns 0 to 99.
        EXPECT_GE(inked.left, std::max(c.clip.left, 0));
        EXPECT_GE(inked.top, std::max(c.clip.top, 0));
        EXPECT_LE(inked.right, std::min(c.clip.right, canvas.width));
        EXPECT_LE(inked.bottom, std::min(c.clip.bottom, canvas.height));
    }
    // The unclipped line, for comparison: the clipped ones are a part of it.
    Canvas whole(100, 30, WHITE), half(100, 30, WHITE);
    DrawTextLine(whole, 2, 2, text, 0x000000, Rect{0, 0, 100, 30});
    DrawTextLine(half, 2, 2, text, 0x000000, Rect{0, 0, 30, 30});
    // Equal pixels in the shared 30 columns show that the clip cuts glyphs without moving or
    // reshaping them.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) ASSERT_EQ(half.At(x, y), whole.At(x, y));
    }
}

TEST(Text, BoldInksMoreThanRegular) {
    Canvas regular(120, 20, WHITE), bold(120, 20, WHITE);
    DrawTextLine(regular, 0, 0, "Tarnovelle", 0x000000, Rect{0, 0, 120, 20});
    DrawTextLine(bold, 0, 0, "Tarnovelle", 0x000000, Rect{0, 0, 120, 20}, true);
    EXPECT_GT(InkOn(bold, WHITE).count, InkOn(regular, WHITE).count);
}

}  // namespace
