// The solver's tables: positions as keys of one bit a hole, with the board's symmetries
// on them, and sets of positions.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

#include "tools/solver/board_bits.h"

namespace solver {

// ---- Keys -----------------------------------------------------------------------------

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
                decode_[bit / 8][byte] |= Bit(cell);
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
    Cells Decode(Key key) const {
        Cells marbles = 0;
        for (int byte = 0; byte < KEY_BYTES; ++byte) {
            marbles |= decode_[byte][std::uint8_t(key >> (8 * byte))];
        }
        return marbles;
    }
    // The key of the position's image under symmetry `image` (0: the position itself).
    Key Image(int image, Key key) const {
        if (image == 0) return key;
        Key mapped = 0;
        for (int byte = 0; byte < KEY_BYTES; ++byte) {
            mapped |= images_[image - 1][byte][std::uint8_t(key >> (8 * byte))];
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
    ByteTables<Cells, KEY_BYTES> decode_{};
    std::vector<ByteTables<Key, KEY_BYTES>> images_;
};

// ---- Sets of positions ------------------------------------------------------------------

// Open addressing over keys; 0 marks a free slot (no position is empty). It doubles when
// half full. Keys come in batches, so that the slots of the keys ahead can be on their
// way into the cache while one is added: the set is far larger than the cache, and
// nearly every key misses it.
template <typename Key>
class PositionSet {
public:
    void Add(const std::vector<Key>& keys) {
        if (2 * (count_ + keys.size()) > slots_.size()) Grow(2 * (count_ + keys.size()));
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i + AHEAD < keys.size()) __builtin_prefetch(&slots_[Hash(keys[i + AHEAD]) & mask]);
            Place(keys[i], mask);
        }
    }
    // Room for `count` keys without growing.
    void Reserve(std::size_t count) {
        if (2 * count > slots_.size()) Grow(2 * count);
    }
    std::size_t Size() const { return count_; }
    // The keys, in no order; the set is left empty.
    std::vector<Key> Take() {
        std::vector<Key> keys;
        keys.reserve(count_);
        for (const Key key : slots_) {
            if (key != 0) keys.push_back(key);
        }
        std::vector<Key>().swap(slots_);
        count_ = 0;
        return keys;
    }

private:
    static constexpr std::size_t AHEAD = 16;
    static std::size_t Hash(Key key) {
        std::uint64_t h =
            std::uint64_t(key) ^ std::uint64_t((key >> 32) >> 32) * 0xC2B2AE3D27D4EB4Full;
        h *= 0x9E3779B97F4A7C15ull;
        return std::size_t(h ^ (h >> 29));
    }
    void Place(Key key, std::size_t mask) {
        for (std::size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            if (slots_[slot] == key) return;
            if (slots_[slot] == 0) {
                slots_[slot] = key;
                ++count_;
                return;
            }
        }
    }
    void Grow(std::size_t atLeast) {
        std::size_t size = std::max<std::size_t>(slots_.size(), 1024);
        while (size < atLeast) size *= 2;
        std::vector<Key> old(size, 0);
        std::swap(old, slots_);
        count_ = 0;
        for (const Key key : old) {
            if (key != 0) Place(key, size - 1);
        }
    }

    std::vector<Key> slots_;
    std::size_t count_ = 0;
};

}  // namespace solver
