// The solver's set of a layer's positions: every key added comes out once, with the
// largest of its labels, whatever the key's length, however often it was added, and
// however many keys fall in one part.
#include "tools/solver/layer_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "core/search/board_bits.h"

namespace {

template <typename Key>
Key LowBits(int bits) {
    return bits >= int(8 * sizeof(Key)) ? ~Key{0} : (Key{1} << bits) - 1;
}

// Adds each key `copies` times with labels drawn at random, in a shuffled order, and
// checks that Take gives back each distinct key once with its largest label, and leaves
// the set empty for the next layer.
template <typename Key, typename Rest>
void ExpectEachKeyOnce(int holes, const std::vector<Key>& keys, int copies) {
    using Set = solver::LayerSet<Key, Rest>;
    std::mt19937_64 random(std::uint64_t(holes) * 1000 + copies);
    std::vector<std::pair<Key, typename Set::Label>> added;
    std::map<Key, typename Set::Label> largest;
    for (int copy = 0; copy < copies; ++copy) {
        for (const Key key : keys) {
            const auto label = typename Set::Label(random() % 1000);
            added.push_back({key, label});
            largest[key] = std::max(largest[key], label);
        }
    }
    std::shuffle(added.begin(), added.end(), random);
    Set set(holes);
    for (int round = 0; round < 2; ++round) {
        auto add = set.Adder();
        for (const auto& [key, label] : added) add(key, label);
        const typename Set::Taken taken = set.Take();
        ASSERT_EQ(taken.labels.size(), taken.keys.size());
        std::map<Key, typename Set::Label> found;
        for (std::size_t i = 0; i < taken.keys.size(); ++i) {
            EXPECT_TRUE(found.emplace(taken.keys[i], taken.labels[i]).second) << "a key twice";
        }
        EXPECT_TRUE(found == largest);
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

TEST(LayerSetTest, GivesEachKeyOnceWithItsLargestLabelForEveryLengthOfKey) {
    // Fewer holes than parts: every key a part of its own, thousands of times over, so
    // that parts take several blocks.
    std::vector<std::uint64_t> all;
    for (std::uint64_t key = 0; key < 256; ++key) all.push_back(key);
    ExpectEachKeyOnce<std::uint64_t, std::uint32_t>(8, all, 3000);

    // 42 holes keep 32 bits a key: the one rest a table slot cannot hold (all ones) must
    // come out too, once, as must the keys with no bits and with all bits.
    using Set42 = solver::LayerSet<std::uint64_t, std::uint32_t>;
    std::vector<std::uint64_t> keys42 = RandomKeys<std::uint64_t>(42, 50'000);
    const std::uint64_t allOnesRest =
        ((std::uint64_t{5} << 32) | 0xFFFF'FFFFu) * Set42::MIX_INVERSE & LowBits<std::uint64_t>(42);
    keys42.insert(keys42.end(), {allOnesRest, 0, LowBits<std::uint64_t>(42)});
    ExpectEachKeyOnce<std::uint64_t, std::uint32_t>(42, keys42, 3);

    ExpectEachKeyOnce<std::uint64_t, std::uint64_t>(64, RandomKeys<std::uint64_t>(64, 30'000), 2);
    // 75 holes: 11 bits of parts, 64 of rest, all ones possible again.
    ExpectEachKeyOnce<search::Cells, std::uint64_t>(75, RandomKeys<search::Cells>(75, 30'000), 2);
    ExpectEachKeyOnce<search::Cells, search::Cells>(100, RandomKeys<search::Cells>(100, 30'000), 2);
}

}  // namespace
