// The resource readers on damaged input: each refuses what it cannot read whole, and
// reads the well-formed neighbour of each damaged case correctly.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/resources.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, and the conversion to a byte drops all higher bits: 0xFFFE goes in as FE FF.
void Put16(Bytes& bytes, int value) {
    bytes.push_back(std::uint8_t(value));
    bytes.push_back(std::uint8_t(value >> 8));
}
// Takes 64 bits so that INT32_MIN and 0xFFFFFFFF both arrive unchanged, and writes the low 32: −2
// becomes FE FF FF FF.
void Put32(Bytes& bytes, std::int64_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// An 8-bit bitmap, 2 pixels wide, of `height` rows (negative: top-down), whose first
// stored row is black and whose others are white.
Bytes Bitmap(std::int64_t height) {
    Bytes bytes;
    Put32(bytes, 40);
    Put32(bytes, 2);
    Put32(bytes, height);
    Put16(bytes, 1);
    Put16(bytes, 8);
    for (int i = 0; i < 4; ++i) Put32(bytes, 0);  // compression, size, resolution
    Put32(bytes, 2);                              // colours used
    Put32(bytes, 0);
    Put32(bytes, 0x000000);
    Put32(bytes, 0xFFFFFF);
    // At most two rows are stored whatever the header claims, so a height of INT32_MAX costs no
    // memory: −2 and INT32_MIN both give 2, 5000 gives 2, and 0 gives none.
    const int rows =
        int(height < 0 ? -std::max<std::int64_t>(height, -2) : std::min<std::int64_t>(height, 2));
    // A row is two index bytes padded to four, hence one Put32; 0x0101 sets both pixels to colour
    // 1, white.
    for (int row = 0; row < rows; ++row) Put32(bytes, row == 0 ? 0 : 0x0101);
    return bytes;
}

ResourceBytes View(const Bytes& bytes) {
    return {bytes.data(), bytes.size()};
}

TEST(ResourceReaders, BitmapHeightsAtTheLimitsOfTheField) {
    const Bytes topDown = Bitmap(-2), bottomUp = Bitmap(2);
    const auto top = DecodeBitmap(View(topDown)), bottom = DecodeBitmap(View(bottomUp));
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(top->image.At(0, 0), 0x000000u);  // top-down: the first stored row on top
    EXPECT_EQ(bottom->image.At(0, 1), 0x000000u);
    EXPECT_EQ(bottom->image.At(0, 0), 0xFFFFFFu);
    // INT32_MIN has no positive counterpart in 32 bits, while INT32_MIN + 1 negates to INT32_MAX.
    // At 5000 the rows would need 20000 bytes and only 8 follow.
    for (std::int64_t height : {std::int64_t(INT32_MIN), std::int64_t(INT32_MIN + 1),
                                std::int64_t(INT32_MAX), std::int64_t(0), std::int64_t(5000)}) {
        const Bytes damaged = Bitmap(height);
        EXPECT_FALSE(DecodeBitmap(View(damaged))) << height;
    }
}

TEST(ResourceReaders, ASoundWhoseDataRunsPastTheEndIsRefused) {
    // `declared` goes into the data chunk's size field, `present` is how many sample bytes really
    // follow. The RIFF size stays 0 even in the whole file, which must still decode.
    auto wave = [](std::uint32_t declared, int present) {
        Bytes bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
        Put32(bytes, 16);
        Put16(bytes, 1);      // PCM
        Put16(bytes, 1);      // mono
        Put32(bytes, 11025);  // rate
        Put32(bytes, 11025);
        Put16(bytes, 1);
        Put16(bytes, 8);
        for (char c : {'d', 'a', 't', 'a'}) bytes.push_back(std::uint8_t(c));
        Put32(bytes, declared);
        bytes.insert(bytes.end(), present, 0x80);
        return bytes;
    };
    // The samples start at byte 44, so adding 0xFFFFFFFF in 32 bits would wrap to 43 and seem to
    // fit.
    const Bytes whole = wave(4, 4), cut = wave(4000, 4), huge = wave(0xFFFFFFFF, 4);
    const auto clip = DecodeWave(View(whole));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->data.size(), 4u);
    EXPECT_FALSE(DecodeWave(View(cut)));
    EXPECT_FALSE(DecodeWave(View(huge)));
}

TEST(ResourceReaders, AMenuBarRecordMustHoldTheButtonsItCounts) {
    auto record = [](int count, int present) {
        Bytes bytes;
        Put16(bytes, 102);
        Put16(bytes, count);
        // Seven words, 14 bytes, a button; button 1 gets 40011 twice and ends in 1.
        for (int i = 0; i < present; ++i)
            for (int word : {0xFFFE, 40010 + i, 4, 24, 40010 + i, 0, i}) Put16(bytes, word);
        return bytes;
    };
    // `short_` counts three buttons, 42 bytes, but holds 28; `empty` lacks even the two leading
    // words.
    const Bytes whole = record(2, 2), short_ = record(3, 2), empty;
    const auto bar = ParseMenuBarRecord(View(whole));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->menuId, 102);
    ASSERT_EQ(bar->buttons.size(), 2u);
    // Must come back as 65534, not as −2.
    EXPECT_EQ(bar->buttons[1].picture, 0xFFFE);
    EXPECT_EQ(bar->buttons[1].command, 40011);
    EXPECT_EQ(bar->buttons[1].labelId, 40011);
    EXPECT_EQ(bar->buttons[1].dropDown, 1);
    EXPECT_FALSE(ParseMenuBarRecord(View(short_)));
    EXPECT_FALSE(ParseMenuBarRecord(View(empty)));
}

}  // namespace
