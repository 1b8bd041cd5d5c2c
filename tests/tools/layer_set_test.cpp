// The solver's set of a layer's positions: every key added comes out once, whatever the
// key's length, however often it was added, and however many keys fall in one part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "tools/solver/search_tables.h"

namespace {

template <typename Key>
Key LowBits(int bits) {
    return bits >= int(8 * sizeof(Key)) ? ~Key{0} : (Key{1} << bits) - 1;
}

// Adds each key `copies` times, in a shuffled order, and checks that Take gives back each
// distinct key once and leaves the set empty for the next layer.
template <typename Key, typename Rest>
void ExpectEachKeyOnce(int holes, std::vector<Key> keys, int copies) {
    solver::LayerSet<Key, Rest> set(holes);
    std::vector<Key> added;
    for (int copy = 0; copy < copies; ++copy) added.insert(added.end(), keys.begin(), keys.end());
    std::shuffle(added.begin(), added.end(), std::mt19937_64{7});
    for (int round = 0; round < 2; ++round) {
        auto add = set.Adder();
        for (const Key key : added) add(key);
        std::vector<Key> taken = set.Take();
        std::sort(taken.begin(), taken.end());
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        EXPECT_EQ(taken.size(), keys.size());
        EXPECT_TRUE(taken == keys);
        EXPECT_EQ(set.BytesInUse(), 0u);
    }
}

template <typename Key>
std::vector<Key> RandomKeys(int holes, int count) {
    std::mt19937_64 random(holes);
    std::vector<Key> keys;
    for (int i = 0; i < count; ++i) {
        const Key key = Key(random()) | Key(Key(random()) << 32 << 32);
        keys.push_back(key & LowBits<Key>(holes));
    }
    return keys;
}

TEST(LayerSetTest, GivesEachKeyOnceForEveryLengthOfKey) {
    // Fewer holes than parts: every key a part of its own, thousands of times over, so
    // that parts take several blocks.
    std::vector<std::uint64_t> all;
    for (std::uint64_t key = 0; key < 256; ++key) all.push_back(key);
    ExpectEachKeyOnce<std::uint64_t, std::uint32_t>(8, all, 5000);

    // 42 holes keep 32 bits a key: the one rest a table slot cannot hold (all ones) must
    // come out too, once, as must the keys with no bits and with all bits.
    using Set42 = solver::LayerSet<std::uint64_t, std::uint32_t>;
    std::vector<std::uint64_t> keys42 = RandomKeys<std::uint64_t>(42, 100'000);
    const std::uint64_t allOnesRest =
        ((std::uint64_t{5} << 32) | 0xFFFF'FFFFu) * Set42::MIX_INVERSE & LowBits<std::uint64_t>(42);
    keys42.insert(keys42.end(), {allOnesRest, 0, LowBits<std::uint64_t>(42)});
    ExpectEachKeyOnce<std::uint64_t, std::uint32_t>(42, keys42, 3);

    ExpectEachKeyOnce<std::uint64_t, std::uint64_t>(64, RandomKeys<std::uint64_t>(64, 50'000), 2);
    ExpectEachKeyOnce<solver::Cells, solver::Cells>(75, RandomKeys<solver::Cells>(75, 50'000), 2);
}

}  // namespace
