// The solver's set of a layer's positions: each once, with its largest label, kept in
// parts the cache holds. The keys it takes are made by core/search/hole_keys.h.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace solver {

// A vector whose new elements are left uninitialised, for buffers sized for the most they
// may hold, of which only the part written is touched.
template <typename T>
struct Uninitialised : std::allocator<T> {
    Uninitialised() = default;
    template <typename U>
    Uninitialised(const Uninitialised<U>&) noexcept {}
    template <typename U>
    struct rebind {
        using other = Uninitialised<U>;
    };
    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};
template <typename T>
using Buffer = std::vector<T, Uninitialised<T>>;

// The positions one jump on from a layer, each once, each with a label: of the labels a
// position was added with, the largest. A set of them all would be far larger than the
// cache, and nearly every key added would miss it; so keys are first dealt out to 1 024
// parts (up to 4 096 where the rest of a key would not fit otherwise), written a block
// at a time, and duplicates are removed a part at a time in a table the cache holds. A
// key is mixed before it is dealt (multiplied by an odd number, modulo 2^holes: one to
// one, and undone by the inverse), so that its top bits spread the positions evenly over
// the parts; a part keeps the rest of the mixed key, in 32 bits where they fit (`Rest`).
template <typename Key, typename Rest>
class LayerSet {
public:
    using Label = std::uint16_t;

    // A key is mixed by MIX and unmixed by its inverse modulo 2^(bits of Key), found by
    // Newton's steps: each doubles the bits that are right.
    static constexpr Key MIX = 0x9E3779B97F4A7C15ull;
    static constexpr Key MIX_INVERSE = [] {
        Key inverse = MIX;
        for (int step = 0; step < 7; ++step) inverse *= Key(2) - MIX * inverse;
        return inverse;
    }();
    static_assert(Key(MIX * MIX_INVERSE) == 1);

    // Whether the rest of a key of `holes` bits fits in `Rest`, with at most 4 096 parts.
    static bool Fits(int holes) { return holes - REST_BITS <= MAX_PART_BITS; }

    struct Taken {
        Buffer<Key> keys;
        Buffer<Label> labels;  // one a key
    };

    explicit LayerSet(int holes)
        : partBits_(std::max(std::min(holes, PART_BITS), holes - REST_BITS)),
          restBits_(holes - partBits_),
          keyMask_(LowBits(holes)),
          restMask_(LowBits(restBits_)),
          heads_(std::size_t{1} << partBits_),
          blocks_(heads_.size()) {
        assert(Fits(holes) && "the rest of a key too long for its part's values");
        Clear();
    }

    // A function that adds a key with its label. It holds its own copies of what it
    // needs, which the compiler can keep in registers through a layer's millions of calls,
    // where a member would be read again after each store that might change it.
    auto Adder() {
        return [this, heads = heads_.data(), keyMask = keyMask_, restBits = restBits_,
                restMask = restMask_](Key key, Label label) {
            const Key mixed = Key(key * MIX) & keyMask;
            const auto part = std::size_t(mixed >> restBits);
            Head& head = heads[part];
            if (head.fill == BLOCK) NewBlock(head, part);
            head.block[head.fill++] = {Rest(mixed & restMask), label};
        };
    }
    // The bytes of the blocks written since the set was last taken.
    std::size_t BytesInUse() const { return blocksInUse_ * BLOCK * sizeof(Entry); }

    // Each key added, once, with the largest of its labels, in no order; the set is left
    // empty, its blocks kept for reuse.
    Taken Take() {
        // Room for every key added, left unwritten: only the pages written are taken from
        // the system.
        Taken taken;
        taken.keys.resize(blocksInUse_ * BLOCK);
        taken.labels.resize(blocksInUse_ * BLOCK);
        Key* keys = taken.keys.data();
        Label* labels = taken.labels.data();
        // A part's distinct rests, each with where its key went in `taken`.
        struct Slot {
            Rest rest;
            std::uint32_t at;
        };
        std::vector<Slot> table;
        std::size_t out = 0;  // keys written to `taken`
        for (std::size_t part = 0; part < heads_.size(); ++part) {
            std::vector<Entry*>& blocks = blocks_[part];
            if (blocks.empty()) continue;
            const std::size_t count = (blocks.size() - 1) * BLOCK + heads_[part].fill;
            const int tableBits = std::bit_width(count + count / 4);
            const std::size_t size = std::size_t{1} << tableBits;
            table.assign(size, {EMPTY, 0});
            const Key high = Key(part) << restBits_;
            const std::size_t start = out;
            auto home = [&](Rest rest) { return std::size_t(Hash(rest) >> (64 - tableBits)); };
            // Adds the entry's key, or keeps the larger label where it is there already;
            // without a branch, as nearly half the entries are there already. The key is
            // written either way, and kept only where it is new.
            auto keep = [&](const Entry& entry, Slot& slot) {
                const bool fresh = slot.rest != entry.rest;
                const std::size_t at = fresh ? out : start + slot.at;
                slot = {entry.rest, std::uint32_t(at - start)};
                keys[out] = Unmixed(high | Key(entry.rest));
                labels[at] = fresh ? entry.label : std::max(labels[at], entry.label);
                out += fresh;
            };
            // The one rest a table slot cannot hold, kept aside.
            Slot emptyRest{Rest{0}, 0};
            for (std::size_t b = 0; b < blocks.size(); ++b) {
                const Entry* entries = blocks[b];
                const std::size_t filled = b + 1 < blocks.size() ? BLOCK : heads_[part].fill;
                for (std::size_t i = 0; i < filled; ++i) {
                    // The slot of an entry further on is fetched while this one is placed.
                    if (i + LOOK_AHEAD < filled) {
                        __builtin_prefetch(&table[home(entries[i + LOOK_AHEAD].rest)]);
                    }
                    const Entry entry = entries[i];
                    if (entry.rest == EMPTY) {
                        keep(entry, emptyRest);
                        continue;
                    }
                    std::size_t slot = home(entry.rest);
                    while (table[slot].rest != entry.rest && table[slot].rest != EMPTY) {
                        slot = (slot + 1) & (size - 1);
                    }
                    keep(entry, table[slot]);
                }
                spare_.push_back(blocks[b]);
            }
            blocks.clear();
        }
        taken.keys.resize(out);
        taken.labels.resize(out);
        Clear();
        return taken;
    }

private:
    static constexpr int PART_BITS = 10;  // more where the rest would not fit
    static constexpr int MAX_PART_BITS = 12;
    static constexpr int REST_BITS = 8 * sizeof(Rest);
    struct Entry {
        Rest rest;
        Label label;
    };
    // Positions a block: 16 320 bytes, not a power of two, as blocks being written at the
    // same offset would otherwise fall on the same few sets of the cache.
    static constexpr std::size_t BLOCK = 16320 / sizeof(Entry);
    static constexpr std::size_t CHUNK = std::size_t{32} << 20;  // bytes of blocks taken at once
    static constexpr Rest EMPTY = ~Rest{0};
    static constexpr std::size_t LOOK_AHEAD = 16;  // entries a slot is fetched ahead

    struct Head {
        Entry* block;  // the block being written
        std::size_t fill;
    };

    static Key LowBits(int bits) {
        return bits >= int(8 * sizeof(Key)) ? ~Key{0} : (Key{1} << bits) - 1;
    }
    // A table slot's number is the top bits of this.
    static std::uint64_t Hash(Rest rest) {
        std::uint64_t folded = std::uint64_t(rest);
        if constexpr (sizeof(Rest) > 8) folded ^= std::uint64_t(rest >> 64) * 0xC2B2AE3D27D4EB4Full;
        return folded * 0x9E3779B97F4A7C15ull;
    }
    Key Unmixed(Key mixed) const { return Key(mixed * MIX_INVERSE) & keyMask_; }

    void NewBlock(Head& head, std::size_t part) {
        if (spare_.empty()) {
            storage_.emplace_back(static_cast<Entry*>(std::aligned_alloc(CHUNK, CHUNK)));
            if (!storage_.back()) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
            // Large pages where the system gives them: the 1 024 blocks being written at
            // once then need fewer entries of the processor's cache of page tables.
            madvise(storage_.back().get(), CHUNK, MADV_HUGEPAGE);
#endif
            for (std::size_t block = 0; block + BLOCK <= CHUNK / sizeof(Entry); block += BLOCK) {
                spare_.push_back(storage_.back().get() + block);
            }
        }
        head.block = spare_.back();
        spare_.pop_back();
        head.fill = 0;
        blocks_[part].push_back(head.block);
        ++blocksInUse_;
    }
    void Clear() {
        for (Head& head : heads_) head = {nullptr, BLOCK};
        blocksInUse_ = 0;
    }

    int partBits_;
    int restBits_;
    Key keyMask_;
    Key restMask_;
    std::vector<Head> heads_;
    std::vector<std::vector<Entry*>> blocks_;  // each part's, in order, the last being written
    struct Free {
        void operator()(Entry* chunk) const { std::free(chunk); }
    };
    std::vector<std::unique_ptr<Entry, Free>> storage_;
    std::vector<Entry*> spare_;
    std::size_t blocksInUse_ = 0;
};

}  // namespace solver
