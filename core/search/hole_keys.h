// Positions as keys of one bit a hole, with the board's symmetries on them: how the
// searches tell positions apart and find each once.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

#include "core/search/board_bits.h"

namespace search {

// A position as a key of one bit a hole, the holes taken in cell order: 64 bits hold the
// positions of a pattern of at most 64 holes, and 128 those of any other. Each conversion
// goes a byte at a time through a table.
template <typename Key>
class HoleKeys {
public:
    HoleKeys(Cells holes, const std::vector<CellMap>& symmetries) : images_(symmetries.size()) {
        std::array<int, CELL_COUNT> bitOf;
        int bits = 0;
        for (int cell = 0; cell < CELL_COUNT; ++cell) bitOf[cell] = holes & Bit(cell) ? bits++ : -1;
        assert(bits <= int(8 * sizeof(Key)) && "a key too short for the pattern's holes");
        for (int cell = 0; cell < CELL_COUNT; ++cell) {
            const int bit = bitOf[cell];
            if (bit < 0) continue;
            for (int byte = 0; byte < 256; ++byte) {
                if (byte & (1 << (cell % 8))) encode_[cell / 8][byte] |= Key{1} << bit;
                if (!(byte & (1 << (bit % 8)))) continue;
                for (std::size_t s = 0; s < symmetries.size(); ++s) {
                    images_[s][bit / 8][byte] |= Key{1} << bitOf[symmetries[s][cell]];
                }
            }
        }
    }

    // How many keys each position has: one for each symmetry and one for itself.
    int Images() const { return int(images_.size()) + 1; }

    Key Encode(Cells marbles) const {
        Key key = 0;
        for (int byte = 0; byte < CELL_BYTES; ++byte) {
            key |= encode_[byte][std::uint8_t(marbles >> (8 * byte))];
        }
        return key;
    }
    // The key of the position's image under symmetry `image` (0: the position itself).
    // Every byte of the key is looked up, a fixed count the compiler unrolls; those past
    // the holes are 0 and map to 0.
    Key Image(int image, Key key) const {
        if (image == 0) return key;
        const ByteTables<Key, KEY_BYTES>& tables = images_[image - 1];
        Key mapped = 0;
        for (int byte = 0; byte < KEY_BYTES; ++byte) {
            mapped |= tables[byte][std::uint8_t(key >> (8 * byte))];
        }
        return mapped;
    }
    // The least of a position's keys: the one all its images share.
    Key Canonical(Cells marbles) const {
        const Key key = Encode(marbles);
        Key least = key;
        for (int image = 1; image < Images(); ++image) least = std::min(least, Image(image, key));
        return least;
    }

private:
    static constexpr int CELL_BYTES = (CELL_COUNT + 7) / 8;
    static constexpr int KEY_BYTES = sizeof(Key);
    template <typename T, int N>
    using ByteTables = std::array<std::array<T, 256>, N>;

    ByteTables<Key, CELL_BYTES> encode_{};
    std::vector<ByteTables<Key, KEY_BYTES>> images_;
};

}  // namespace search
