// The embedded bitmap font draws exactly what SDL_ttf draws from the UI font itself: the
// same line height, the same widths and the same pixels, for every text the game shows,
// every pair of printable characters, and the clock's and counters' digits.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tools/make_font/face_styles.h"

namespace {

// A file that cannot be opened gives an empty string, not an error, so callers must check.
// SetUpTestSuite asserts on the font; GameTexts leaves it to the test's count of texts.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The two reference fonts open once for the whole suite, since setting them up per test would
// parse the same file again. The tests only read them through Reference and the metrics calls, so
// no test depends on another having run first.
class BitmapFontTest : public ::testing::Test {
protected:
    // The font's bytes have to be in ttf_ and SDL_ttf initialised before Open runs, because Open
    // reads both.
    static void SetUpTestSuite() {
        ttf_ = ReadFile(TARNOVELLE_SOURCE_DIR "/resources/fonts/ui.ttf");
        ASSERT_FALSE(ttf_.empty());
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        regular_ = Open(REGULAR_FACE);
        bold_ = Open(BOLD_FACE);
    }
    static void TearDownTestSuite() {
        // Fonts must be closed while SDL_ttf is still initialised, so TTF_Quit comes last.
        TTF_CloseFont(regular_);
        TTF_CloseFont(bold_);
        TTF_Quit();
    }
    // Opens a face straight from ttf_. SDL_RWFromConstMem does not copy, and SDL_ttf goes on
    // reading glyphs from the stream while the font is open, so ttf_ must not change or be freed
    // before TTF_CloseFont. The argument 1 hands the stream, but not the bytes, over to the font.
    static TTF_Font* Open(const FaceStyle& style) {
        TTF_Font* font =
            TTF_OpenFontRW(SDL_RWFromConstMem(ttf_.data(), int(ttf_.size())), 1, style.pixelSize);
        EXPECT_NE(font, nullptr) << TTF_GetError();
        // Hinting, style and kerning all change advances or pixels, so they come from the
        // FaceStyle and not from SDL_ttf's defaults.
        TTF_SetFontHinting(font, style.hinting);
        TTF_SetFontStyle(font, style.style);
        TTF_SetFontKerning(font, style.kerning ? 1 : 0);
        return font;
    }

    // SDL_ttf's line as coverage, and the width it measures.
    struct Line {
        // width and height are those of the rendered surface, measured is what TTF_SizeUTF8
        // reports; they are kept apart because the two need not agree. coverage holds one byte per
        // pixel, row by row, width × height in all.
        int width = 0, height = 0, measured = 0;
        std::vector<std::uint8_t> coverage;
    };
    // Measures first and renders second, so measured is filled in even when there is nothing to
    // render.
    static Line Reference(const std::string& text, bool bold) {
        Line line;
        TTF_Font* font = bold ? bold_ : regular_;
        int height = 0;
        TTF_SizeUTF8(font, text.c_str(), &line.measured, &height);
        const SDL_Color white{255, 255, 255, 255};
        // A mono face is rendered without antialiasing, so its coverage is either 0 or 255; the
        // other mode gives graded values.
        SDL_Surface* rendered = (bold ? BOLD_FACE : REGULAR_FACE).mono
                                    ? TTF_RenderUTF8_Solid(font, text.c_str(), white)
                                    : TTF_RenderUTF8_Blended(font, text.c_str(), white);
        // SDL_ttf renders no surface for a text of zero width, such as the empty string that
        // GameTexts can produce. The line then stays 0 × 0 and the comparison expects a canvas
        // without any ink.
        if (rendered == nullptr) return line;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        line.width = argb->w;
        line.height = argb->h;
        for (int y = 0; y < argb->h; ++y) {
            // The pitch is in bytes and may be larger than 4 × w, so the row is found by bytes
            // before the cast to 32-bit pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch);
            // In ARGB8888 the top byte is alpha, which for this white text is the coverage.
            for (int x = 0; x < argb->w; ++x) line.coverage.push_back(row[x] >> 24);
        }
        SDL_FreeSurface(argb);
        return line;
    }

    // Draws the text white on black with the platform, where each pixel's blue is the
    // coverage, and compares it with SDL_ttf's line; the canvas is larger on every side.
    static ::testing::AssertionResult SameAsReference(const std::string& text, bool bold) {
        const Line expected = Reference(text, bold);
        // The width is compared by itself because layout depends on it, and a wrong advance after
        // the last character would leave no trace in the pixels.
        if (TextWidth(text, bold) != expected.measured) {
            return ::testing::AssertionFailure() << "width " << TextWidth(text, bold)
                                                 << ", SDL_ttf measures " << expected.measured;
        }
        constexpr int MARGIN = 8;
        // The text starts 8 px in from the left and top, which leaves 48 px free on the right and
        // 28 below. A 30 × 15 line gets an 86 × 51 canvas. The clip rectangle is the whole canvas,
        // so ink that strays out of the line is drawn and found.
        Canvas canvas(expected.width + 2 * MARGIN + 40, expected.height + 2 * MARGIN + 20, 0);
        DrawTextLine(canvas, MARGIN, MARGIN, text, 0xFFFFFF,
                     Rect{0, 0, canvas.width, canvas.height}, bold);
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                // Canvas coordinates become line coordinates: x = 8 is column 0, and x = 3 is
                // column -5, outside the line, where 0 is wanted.
                const int lx = x - MARGIN, ly = y - MARGIN;
                const bool inside =
                    lx >= 0 && ly >= 0 && lx < expected.width && ly < expected.height;
                const unsigned want =
                    inside ? expected.coverage[std::size_t(ly) * expected.width + lx] : 0;
                const unsigned got = canvas.At(x, y) & 0xFF;
                if (got != want) {
                    return ::testing::AssertionFailure()
                           << "pixel (" << lx << ", " << ly << ") of the line is " << got
                           << ", SDL_ttf draws " << want;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Backs both open fonts, so it has to outlive them.
    static std::string ttf_;
    static TTF_Font* regular_;
    static TTF_Font* bold_;
};

std::string BitmapFontTest::ttf_;
TTF_Font* BitmapFontTest::regular_ = nullptr;
TTF_Font* BitmapFontTest::bold_ = nullptr;

// Every quoted text of the game's resource script and of its code (adjacent literals
// joined): titles, menus, labels, pattern and colour names, the help pages, questions.
std::set<std::string> GameTexts() {
    // The texts are taken from the sources themselves, so a new label or help page is covered
    // without touching this test.
    std::string sources = ReadFile(TARNOVELLE_SOURCE_DIR "/resources/tarnovelle.rc");
    for (const char* folder : {"/ui", "/core"}) {
        // Looks only at the folder itself, not at folders inside it, and throws if the folder does
        // not exist.
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(TARNOVELLE_SOURCE_DIR) + folder)) {
            if (entry.path().extension() == ".cpp") sources += ReadFile(entry.path().string());
        }
    }
    std::set<std::string> texts;
    // Matches one or more literals with nothing but white space between them, line breaks
    // included. An escape counts as a pair, so \" does not end a literal, and a bare line break
    // inside quotes prevents a match.
    const std::regex literals("(\"(?:[^\"\\\\\n]|\\\\.)*\"\\s*)+");
    // Captures the inside of one literal, so "ab" followed by "cd" on the next line is joined to
    // abcd.
    const std::regex piece("\"((?:[^\"\\\\\n]|\\\\.)*)\"");
    for (auto it = std::sregex_iterator(sources.begin(), sources.end(), literals);
         it != std::sregex_iterator(); ++it) {
        // A named copy is needed here: the inner iterator keeps pointing into this string while it
        // runs.
        const std::string joined = (*it)[0];
        std::string text;
        for (auto part = std::sregex_iterator(joined.begin(), joined.end(), piece);
             part != std::sregex_iterator(); ++part) {
            text += (*part)[1];
        }
        // A text with both a slash and a dot is taken for a path, such as the "platform/text.h" of
        // an include, and left out.
        if (text.find('/') != std::string::npos && text.find('.') != std::string::npos) continue;
        // An ampersand marks a menu shortcut and is not itself drawn, so "&File" is compared as
        // "File".
        text = std::regex_replace(text, std::regex("&"), "");
        texts.insert(text);
        // Long texts are drawn word-wrapped, so any run of their words may form a line.
        std::vector<std::string> words;
        std::string word;
        // Runs one step past the end so that the last word is stored as well.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == ' ' || text[i] == '\\') {
                // Two spaces in a row store an empty word. Joined with single spaces again,
                // "stop.", "" and "Two" give back "stop.  Two" with both its spaces.
                words.push_back(word);
                if (i < text.size() && text[i] == '\\') ++i;  // \n and the like
                word.clear();
                continue;
            }
            word += text[i];
        }
        // Adds each run of neighbouring words: three words a, b, c give a, a b, a b c, b, b c and
        // c. The number of runs grows with the square of the word count; the set drops duplicates.
        for (std::size_t first = 0; first < words.size(); ++first) {
            std::string run = words[first];
            texts.insert(run);
            for (std::size_t last = first + 1; last < words.size(); ++last) {
                run += " " + words[last];
                texts.insert(run);
            }
        }
    }
    return texts;
}

TEST_F(BitmapFontTest, LineHeightIsTheFontsOwn) {
    EXPECT_EQ(TextLineHeight(), std::max(TTF_FontLineSkip(regular_), TTF_FontHeight(regular_)));
}

TEST_F(BitmapFontTest, EveryTextOfTheGameInBothFaces) {
    const std::set<std::string> texts = GameTexts();
    // If the sources were not found the loop would have next to nothing to compare and still pass;
    // this bound makes that a failure.
    ASSERT_GT(texts.size(), 500u);
    for (const std::string& text : texts) {
        for (bool bold : {false, true}) {
            EXPECT_TRUE(SameAsReference(text, bold)) << (bold ? "bold: " : "regular: ") << text;
        }
    }
}

TEST_F(BitmapFontTest, EveryPairOfPrintableCharacters) {
    // 95 characters make 9025 pairs, each in both faces, which covers kerning between any two of
    // them. The assertion stops at the first mismatch, as one wrong glyph would otherwise be
    // reported hundreds of times.
    for (char a = ' '; a <= '~'; ++a) {
        for (char b = ' '; b <= '~'; ++b) {
            const std::string text{a, b};
            for (bool bold : {false, true}) {
                ASSERT_TRUE(SameAsReference(text, bold)) << (bold ? "bold: " : "regular: ") << text;
            }
        }
    }
}

// Repeated characters add up any error in a single advance, lone and doubled spaces have width but
// no ink, and the accented text needs its two-byte UTF-8 sequences decoded.
TEST_F(BitmapFontTest, ClocksCountersAndRunsOfOnes) {
    std::vector<std::string> texts = {"1",
                                      "11",
                                      "111",
                                      "1111",
                                      "11111",
                                      "11:11",
                                      "111:11",
                                      "1:11:11",
                                      "Pieces Left: 11",
                                      "-1",
                                      "j",
                                      "jj",
                                      " ",
                                      "  ",
                                      "a b",
                                      "\xC3\xA9t\xC3\xA9"};  // été
    for (int minutes = 0; minutes < 100; minutes += 1) {
        for (int seconds : {0, 1, 10, 11, 17, 41, 59}) {
            char clock[16];
            // With minutes below 100 the clock takes five characters, well within the buffer.
            std::snprintf(clock, sizeof clock, "%02d:%02d", minutes, seconds);
            texts.push_back(clock);
        }
    }
    for (int count = 0; count <= 100; ++count) texts.push_back(std::to_string(count));
    for (const std::string& text : texts) {
        for (bool bold : {false, true}) {
            EXPECT_TRUE(SameAsReference(text, bold)) << (bold ? "bold: " : "regular: ") << text;
        }
    }
}

}  // namespace
