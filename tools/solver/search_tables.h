// The solver's two tables: positions already searched, and the board's symmetries.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/solver/board_bits.h"

namespace solver {

// ---- Positions already searched ---------------------------------------------------------

// Open addressing over 16-byte keys; 0 marks a free slot (no position is empty). It
// doubles while it is half full and may; once at its limit a new position takes the
// place of an old one, which at worst searches that old one again.
class PositionTable {
public:
    explicit PositionTable(int log2Limit)
        : log2_(std::min(log2Limit, INITIAL_LOG2)), log2Limit_(log2Limit) {
        slots_.assign(std::size_t{1} << log2_, 0);
    }

    // False when the position was there already; otherwise it is added.
    bool Insert(Cells key) {
        if (2 * count_ >= slots_.size() && log2_ < log2Limit_) Grow();
        const std::size_t mask = slots_.size() - 1;
        const std::size_t home = Hash(key) & mask;
        for (std::size_t probe = 0; probe < PROBES; ++probe) {
            Cells& slot = slots_[(home + probe) & mask];
            if (slot == key) return false;
            if (slot == 0) {
                slot = key;
                ++count_;
                return true;
            }
        }
        slots_[home] = key;  // full around here: forget one
        return true;
    }

private:
    static constexpr int INITIAL_LOG2 = 16;
    static constexpr std::size_t PROBES = 16;

    static std::size_t Hash(Cells key) {
        std::uint64_t h = std::uint64_t(key) * 0x9E3779B97F4A7C15ull;
        h ^= std::uint64_t(key >> 64) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        return std::size_t(h ^ (h >> 29));
    }
    void Grow() {
        std::vector<Cells> old(std::size_t{1} << ++log2_, 0);
        std::swap(old, slots_);
        count_ = 0;
        for (const Cells key : old) {
            if (key != 0) Insert(key);
        }
    }

    int log2_;
    int log2Limit_;
    std::size_t count_ = 0;
    std::vector<Cells> slots_;
};

// ---- Symmetries -----------------------------------------------------------------------

// The eight turns and reflections of the square board, as where (row, column) goes.
constexpr int TRANSFORMS = 8;
inline std::pair<int, int> Transform(int t, int row, int column) {
    const int n = BOARD_SIZE + 1;
    switch (t) {
        case 0:
            return {row, column};
        case 1:
            return {column, n - row};
        case 2:
            return {n - row, n - column};
        case 3:
            return {n - column, row};
        case 4:
            return {row, n - column};
        case 5:
            return {n - row, column};
        case 6:
            return {column, row};
        default:
            return {n - column, n - row};
    }
}

// A symmetry that maps the pattern's holes onto themselves maps every game on it onto
// another game on it. Each is applied a byte of cells at a time, through a table.
class Symmetries {
public:
    explicit Symmetries(Cells holes, bool use) {
        for (int t = 1; use && t < TRANSFORMS; ++t) {
            ByteTables tables{};
            Cells image = 0;
            for (int cell = 0; cell < CELL_COUNT; ++cell) {
                const auto [row, column] = Transform(t, RowOf(cell), ColumnOf(cell));
                const Cells to = Bit(CellIndex(row, column));
                if (holes & Bit(cell)) image |= to;
                for (int byte = 0; byte < 256; ++byte) {
                    if (byte & (1 << (cell % 8))) tables[cell / 8][byte] |= to;
                }
            }
            if (image == holes) maps_.push_back(tables);
        }
    }
    int Count() const { return int(maps_.size()) + 1; }
    // The least of a position's images: the one every image shares.
    Cells Canonical(Cells marbles) const {
        Cells least = marbles;
        for (const ByteTables& tables : maps_) {
            Cells image = 0;
            for (int byte = 0; byte < BYTES; ++byte) {
                image |= tables[byte][std::uint8_t(marbles >> (8 * byte))];
            }
            least = std::min(least, image);
        }
        return least;
    }

private:
    static constexpr int BYTES = (CELL_COUNT + 7) / 8;
    using ByteTables = std::array<std::array<Cells, 256>, BYTES>;
    std::vector<ByteTables> maps_;
};

}  // namespace solver
