// The solver's two searches: a beam search that finds good endings fast, and a search
// through every position a game can reach, a jump at a time, that proves the fewest.
#include "tools/solver/pattern_solver.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#ifdef __BMI2__
#include <immintrin.h>
#endif

#include "core/search/beam_search.h"
#include "core/search/hole_keys.h"
#include "core/search/position_classes.h"
#include "tools/solver/layer_set.h"

namespace solver {
namespace {

// The bits of `bits` that `mask` selects, packed into the low bits in their order. One
// instruction where the processor has it (BMI2).
inline std::uint64_t Compress(std::uint64_t bits, std::uint64_t mask) {
#ifdef __BMI2__
    return _pext_u64(bits, mask);
#else
    std::uint64_t packed = 0;
    for (std::uint64_t to = 1; mask; mask &= mask - 1, to <<= 1) {
        if (bits & mask & -mask) packed |= to;
    }
    return packed;
#endif
}
// The same for 128 bits, where the mask selects at most 64.
inline std::uint64_t Compress(Cells bits, Cells mask) {
    const auto lowMask = std::uint64_t(mask);
    const std::uint64_t low = Compress(std::uint64_t(bits), lowMask);
    const auto highMask = std::uint64_t(mask >> 64);
    if (!highMask) return low;
    return low | Compress(std::uint64_t(bits >> 64), highMask) << std::popcount(lowMask);
}

// ---- Beam search: a good ending, fast ----------------------------------------------------

constexpr int BEAM_GROWTH = 4;

// ---- Every position, a jump at a time: the proof ------------------------------------------

// Goes through every position a game can reach: all those after one jump, then all those
// after two, and so on, each once under the symmetries. A layer holds positions of one
// count of marbles, so the last layer that is not empty holds the fewest a game can end
// with. Keys of 64 bits take half the memory and time of 128, where they hold the holes;
// `Rest` is what the layer's set keeps of a key (`LayerSet`).
//
// Two jumps on cells apart can be made in either order to the same position, so one of
// the orders need not be followed. The jumps are ranked (the ranks are the same for a
// jump and its images under the symmetries), and each position keeps a label: a jump that
// led to it, the one of highest rank. From there a jump apart from that one and of lower
// rank is not made. No position is missed: of the jumps into a position, one of highest
// rank is made. Were it not, it would be of lower rank than, and apart from, the label L
// of the position P it is made from; then the same jump from the position before L, and
// then L, leads to the same position, with a jump of higher rank: a contradiction.
template <typename Key, typename Rest>
class Layers {
public:
    using Label = typename LayerSet<Key, Rest>::Label;

    Layers(const PatternBoard& board, const std::vector<CellMap>& symmetries, bool oneOrder)
        : board_(board),
          keys_(board.holes, symmetries),
          jumpKeys_(keys_.Images()),
          childLabels_(keys_.Images()),
          next_(CountCells(board.holes)),
          oneOrder_(oneOrder) {
        const std::vector<Step> steps = NumberJumps();
        LabelJumps(steps, symmetries);
    }

    // Goes down to `floor` marbles, or to the last layer when that comes first; the count
    // of marbles of the last layer reached. Nothing when a layer would take more than
    // `layerBytes`, or the positions found for it, before their duplicates are removed,
    // four times that.
    std::optional<int> Run(int floor, std::size_t layerBytes, bool keepLayers) {
        typename LayerSet<Key, Rest>::Taken layer{{keys_.Canonical(board_.start)}, {noLabel_}};
        for (int left = CountCells(board_.start);; --left) {
            positions_ += layer.keys.size();
            if (keepLayers) layers_.emplace_back(layer.keys.begin(), layer.keys.end());
            if (left <= floor) return left;
            auto add = next_.Adder();
            std::uint64_t made = 0;
            auto jump = [&](Key child, Label label) {
                ++made;
                add(child, label);
            };
            bool tooMany = false;
            WithImages([&](auto images) {
                for (std::size_t i = 0; i < layer.keys.size() && !tooMany; ++i) {
                    ForEachChild<decltype(images)::value>(
                        layer.keys[i], oneOrder_ ? layer.labels[i] : noLabel_, jump);
                    tooMany = next_.BytesInUse() > 4 * layerBytes;
                }
            });
            if (tooMany) return {};
            jumpsMade_ += made;
            layer = next_.Take();
            if (layer.keys.size() * sizeof(Key) > layerBytes) return {};
            if (layer.keys.empty()) return left;
        }
    }

    // After a run that kept its layers: the jumps from the start to a position of the
    // last layer. A parent of it is found in the layer before, a parent of that in the
    // one before, and so on; then the jumps are found forward from the start itself,
    // which need not be the key each layer keeps but one of its images.
    std::vector<Step> Path() const {
        std::vector<Key> chain{layers_.back().front()};
        for (std::size_t depth = layers_.size() - 1; depth-- > 0;) {
            for (const Key parent : layers_[depth]) {
                bool leads = false;
                WithImages([&](auto images) {
                    ForEachChild<decltype(images)::value>(parent, noLabel_, [&](Key child, Label) {
                        leads = leads || child == chain.back();
                    });
                });
                if (leads) {
                    chain.push_back(parent);
                    break;
                }
            }
        }
        std::vector<Step> steps;
        Cells marbles = board_.start;
        for (std::size_t depth = chain.size() - 1; depth-- > 0;) {
            Step taken{-1, -1};
            ForEachJump(board_, marbles, [&](int d, int from) {
                if (taken.direction < 0 &&
                    keys_.Canonical(After(marbles, d, from)) == chain[depth]) {
                    taken = {d, from};
                }
            });
            steps.push_back(taken);
            marbles = After(marbles, taken.direction, taken.from);
        }
        return steps;
    }

    std::uint64_t Positions() const { return positions_; }
    std::uint64_t JumpsMade() const { return jumpsMade_; }

private:
    // Up to 32 lines of three holes that go one way, in the order of their first holes:
    // the keys of their first, middle and last holes. The keys keep the holes in order and
    // a line's holes are the first's moved on by one step, so each of the three, packed
    // from a key, has one bit a line, the same bit for the same line. The group's jumps
    // take `2 × count` bits of one word of jump bits from `shift` on: first those along the
    // lines, then those back.
    struct Lines {
        Key first = 0;
        Key middle = 0;
        Key last = 0;
        int count = 0;
        int word = 0;
        int shift = 0;
    };
    static constexpr int GROUP_LINES = 32;
    // Lines of three on a board of ten by ten: at most 80 go each of the four ways.
    static constexpr int MAX_GROUPS = 4 * 3;
    static constexpr int MAX_WORDS = MAX_GROUPS;
    static constexpr int MAX_IMAGES = 8;

    // Numbers the jumps, the groups of lines side by side in words. The direction and
    // jumper of each jump bit (-1 for bits no jump takes).
    std::vector<Step> NumberJumps() {
        std::vector<Step> steps(64, {-1, -1});
        words_ = 1;
        int used = 0;  // bits of the last word taken
        for (int d = 0; d < DIRECTION_COUNT; ++d) {
            const int step = MIDDLE_STEP[d];
            if (step < 0) continue;  // the lines' other way: their jumps back
            std::vector<int> firsts;
            for (Cells from = board_.sources[d]; from; from &= from - 1) {
                firsts.push_back(LowestCell(from));
            }
            for (std::size_t begin = 0; begin < firsts.size(); begin += GROUP_LINES) {
                assert(groups_ < MAX_GROUPS && "more lines than the jump bits hold");
                Lines& lines = lines_[groups_++];
                lines.count = int(std::min(firsts.size() - begin, std::size_t(GROUP_LINES)));
                if (used + 2 * lines.count > 64) {
                    ++words_;
                    used = 0;
                }
                lines.word = words_ - 1;
                lines.shift = used;
                used += 2 * lines.count;
                steps.resize(64 * words_, {-1, -1});
                for (int i = 0; i < lines.count; ++i) {
                    const int from = firsts[begin + i];
                    const int bit = 64 * lines.word + lines.shift + i;
                    steps[bit] = {d, from};
                    steps[bit + lines.count] = {OPPOSITE_DIRECTION[d], from + 2 * step};
                    lines.first |= keys_.Encode(Bit(from));
                    lines.middle |= keys_.Encode(Bit(from + step));
                    lines.last |= keys_.Encode(Bit(from + 2 * step));
                }
            }
        }
        return steps;
    }

    // Each jump's image under each symmetry, and its rank: the least bit among its images.
    // The labels number the jumps in order of rank. Fills in, for each image and jump,
    // the key of the jump's cells and the label of the jump's image, and for each label
    // the jumps not made after it.
    void LabelJumps(const std::vector<Step>& steps, const std::vector<CellMap>& symmetries) {
        const int bits = int(steps.size());
        std::array<std::array<int, CELL_COUNT>, DIRECTION_COUNT> bitOf{};
        for (int bit = 0; bit < bits; ++bit) {
            if (steps[bit].direction >= 0) bitOf[steps[bit].direction][steps[bit].from] = bit;
        }
        std::vector<std::vector<int>> imageBits(keys_.Images(), std::vector<int>(bits, -1));
        std::vector<int> rank(bits, -1);
        for (int bit = 0; bit < bits; ++bit) {
            if (steps[bit].direction < 0) continue;
            const auto [d, from] = steps[bit];
            const int to = from + 2 * MIDDLE_STEP[d];
            for (int image = 0; image < keys_.Images(); ++image) {
                const int imageFrom = image == 0 ? from : symmetries[image - 1][from];
                const int imageTo = image == 0 ? to : symmetries[image - 1][to];
                imageBits[image][bit] = bitOf[DirectionOf(imageFrom, imageTo)][imageFrom];
            }
            rank[bit] = bit;
            for (int image = 1; image < keys_.Images(); ++image) {
                rank[bit] = std::min(rank[bit], imageBits[image][bit]);
            }
        }
        std::vector<int> byRank;  // jump bits in order of rank: a label's jump bit
        for (int bit = 0; bit < bits; ++bit) {
            if (rank[bit] >= 0) byRank.push_back(bit);
        }
        std::stable_sort(byRank.begin(), byRank.end(),
                         [&](int a, int b) { return rank[a] < rank[b]; });
        std::vector<Label> labelOf(bits, 0);
        for (std::size_t label = 0; label < byRank.size(); ++label) {
            labelOf[byRank[label]] = Label(label);
        }
        for (int image = 0; image < keys_.Images(); ++image) {
            for (int bit = 0; bit < bits; ++bit) {
                if (rank[bit] < 0) continue;
                const auto [d, from] = steps[bit];
                jumpKeys_[image][bit] = keys_.Image(image, keys_.Encode(After(0, d, from)));
                childLabels_[image][bit] = labelOf[imageBits[image][bit]];
            }
        }
        // The last label, for the start, rules out no jump.
        noLabel_ = Label(byRank.size());
        skipped_.assign((byRank.size() + 1) * words_, 0);
        for (std::size_t label = 0; label < byRank.size(); ++label) {
            const int last = byRank[label];
            const Cells lastCells = After(0, steps[last].direction, steps[last].from);
            for (int bit = 0; bit < bits; ++bit) {
                if (rank[bit] < 0 || rank[bit] >= rank[last]) continue;
                if (After(0, steps[bit].direction, steps[bit].from) & lastCells) continue;
                skipped_[label * words_ + bit / 64] |= std::uint64_t{1} << (bit % 64);
            }
        }
    }

    // The direction of the jump from `from` to `to`.
    static int DirectionOf(int from, int to) {
        for (int d = 0; d < DIRECTION_COUNT; ++d) {
            if (RowOf(to) - RowOf(from) == JUMP_DIRECTIONS[d].dr &&
                ColumnOf(to) - ColumnOf(from) == JUMP_DIRECTIONS[d].dc) {
                return d;
            }
        }
        assert(false && "a symmetry that does not map jumps onto jumps");
        return 0;
    }

    // One bit for each jump the position of `key` allows, numbered as the groups of lines
    // say: a jump along a line needs marbles on its first and middle holes and none on
    // its last, a jump back marbles on its last and middle holes and none on its first.
    std::array<std::uint64_t, MAX_WORDS> Allowed(Key key) const {
        std::array<std::uint64_t, MAX_WORDS> words;
        for (std::uint64_t& word : words) word = 0;
        for (int group = 0; group < groups_; ++group) {
            const Lines& lines = lines_[group];
            const std::uint64_t first = Compress(key, lines.first);
            const std::uint64_t middle = Compress(key, lines.middle);
            const std::uint64_t last = Compress(key, lines.last);
            const std::uint64_t along = first & middle & ~last;
            const std::uint64_t back = last & middle & ~first;
            words[lines.word] |= (along | back << lines.count) << lines.shift;
        }
        return words;
    }

    // Calls f(child, label) with the key of each position one jump from the position of
    // `key`, but for the jumps its label rules out, and the child's label. A symmetry
    // moves single bits, so the image of a position after a jump is the position's image
    // with the jump's image taken off and put on. `IMAGES`, the keys a position has, is a
    // constant the compiler sees.
    template <int IMAGES, typename F>
    void ForEachChild(Key key, Label label, F&& f) const {
        std::array<Key, IMAGES> images;
        for (int image = 0; image < IMAGES; ++image) images[image] = keys_.Image(image, key);
        const std::array<std::uint64_t, MAX_WORDS> allowed = Allowed(key);
        const std::uint64_t* skipped = &skipped_[label * words_];
        for (int word = 0; word < words_; ++word) {
            for (std::uint64_t bits = allowed[word] & ~skipped[word]; bits; bits &= bits - 1) {
                const int jump = 64 * word + std::countr_zero(bits);
                Key child = key ^ jumpKeys_[0][jump];
                Label childLabel = childLabels_[0][jump];
                for (int image = 1; image < IMAGES; ++image) {
                    // Chosen without a branch: either image is as likely to be the least.
                    const Key other = images[image] ^ jumpKeys_[image][jump];
                    const Label otherLabel = childLabels_[image][jump];
                    const bool less = other < child;
                    child = less ? other : child;
                    childLabel = less ? otherLabel : childLabel;
                }
                f(child, childLabel);
            }
        }
    }
    // Calls f(std::integral_constant<int, n>), n the keys a position of the pattern has.
    template <typename F>
    void WithImages(F&& f) const {
        switch (keys_.Images()) {
            case 1:
                return f(std::integral_constant<int, 1>{});
            case 2:
                return f(std::integral_constant<int, 2>{});
            case 4:
                return f(std::integral_constant<int, 4>{});
            default:
                return f(std::integral_constant<int, MAX_IMAGES>{});
        }
    }

    const PatternBoard& board_;
    HoleKeys<Key> keys_;
    std::array<Lines, MAX_GROUPS> lines_{};
    int groups_ = 0;
    int words_ = 0;
    // For each image and jump bit: the key of the jump's three cells, and the label of
    // the jump's image.
    std::vector<std::array<Key, 64 * MAX_WORDS>> jumpKeys_;
    std::vector<std::array<Label, 64 * MAX_WORDS>> childLabels_;
    // For each label, a word at a time: the jumps not made after it.
    std::vector<std::uint64_t> skipped_;
    Label noLabel_ = 0;
    LayerSet<Key, Rest> next_;
    bool oneOrder_;
    std::vector<std::vector<Key>> layers_;
    std::uint64_t positions_ = 0;
    std::uint64_t jumpsMade_ = 0;
};

// Proves the fewest marbles a game can end with, or finds a better ending than `best`,
// whose count it then proves; gives up when a layer grows past the limit.
template <typename Key, typename Rest>
void Prove(const PatternBoard& board, const std::vector<CellMap>& symmetries, int floor,
           const SearchOptions& options, Verdict& verdict, std::vector<Step>& best) {
    Layers<Key, Rest> layers(board, symmetries, options.oneOrder);
    const std::optional<int> fewest = layers.Run(floor, options.layerBytesLimit, false);
    verdict.positions += layers.Positions();
    verdict.jumpsMade += layers.JumpsMade();
    if (!fewest) return;
    verdict.searchedAll = true;
    verdict.provedAtLeast = *fewest;
    if (*fewest < verdict.fewestLeft) {
        // Again, keeping every layer this time, for the jumps there.
        Layers<Key, Rest> again(board, symmetries, options.oneOrder);
        again.Run(*fewest, options.layerBytesLimit, true);
        best = again.Path();
        verdict.fewestLeft = *fewest;
        verdict.beamWidth = 0;
        verdict.knownEnding = false;
    }
}

// The steps of `jumps` from the start, or nothing when a jump is not allowed where it is
// made.
std::optional<std::vector<Step>> StepsOf(const PatternBoard& board,
                                         const std::vector<Jump>& jumps) {
    std::vector<Step> steps;
    Cells marbles = board.start;
    auto onBoard = [](int row, int column) {
        return row >= 1 && row <= BOARD_SIZE && column >= 1 && column <= BOARD_SIZE;
    };
    for (const Jump& jump : jumps) {
        if (!onBoard(jump.fromRow, jump.fromColumn)) return {};
        const int from = CellIndex(jump.fromRow, jump.fromColumn);
        int direction = -1;
        for (int d = 0; d < DIRECTION_COUNT; ++d) {
            if (jump.toRow - jump.fromRow == JUMP_DIRECTIONS[d].dr &&
                jump.toColumn - jump.fromColumn == JUMP_DIRECTIONS[d].dc) {
                direction = d;
            }
        }
        if (direction < 0 || !(board.Jumpers(direction, marbles) & Bit(from))) return {};
        steps.push_back({direction, from});
        marbles = After(marbles, direction, from);
    }
    return steps;
}

std::vector<Jump> JumpsOf(const PatternBoard& board, const std::vector<Step>& steps) {
    std::vector<Jump> jumps;
    for (const Step& step : steps) jumps.push_back(board.JumpFrom(step.direction, step.from));
    return jumps;
}

}  // namespace

Verdict Decide(const CellGrid& grid, const SearchOptions& options) {
    const PatternBoard board(grid);
    const PositionClasses classes(board);
    const std::vector<CellMap> symmetries =
        options.symmetries ? SymmetriesOf(board.holes) : std::vector<CellMap>{};
    Verdict verdict;
    verdict.marbles = CountCells(board.start);
    verdict.classDimension = classes.Dimension();
    verdict.classFewest = classes.FewestMarblesOfClass(board.start);
    verdict.symmetries = int(symmetries.size()) + 1;
    // Fewer marbles than the classes allow can never remain.
    const int floor = options.positionClasses ? verdict.classFewest : 1;
    verdict.provedAtLeast = floor;

    // A good ending first, from ever wider beams until one gets to the floor.
    const HoleKeys<Cells> keys(board.holes, symmetries);
    std::vector<Step> best;
    for (int width = std::max(options.beamWidth, 1);; width *= BEAM_GROWTH) {
        std::vector<Step> steps = BeamSearch(board, keys, width, floor);
        if (steps.size() > best.size() || best.empty()) {
            best = std::move(steps);
            verdict.beamWidth = width;
        }
        if (verdict.marbles - int(best.size()) <= floor) break;
        if (width * BEAM_GROWTH > options.beamWidthLimit) break;
    }
    const std::optional<std::vector<Step>> known = StepsOf(board, options.knownEnding);
    if (known && known->size() > best.size()) {
        best = *known;
        verdict.beamWidth = 0;
        verdict.knownEnding = true;
    }
    verdict.fewestLeft = verdict.marbles - int(best.size());
    // Where one marble cannot remain, the jump counts may show that no game ends with
    // fewer than the best found, far sooner than going through every position.
    if (options.proof && options.jumpCounts && floor > 1 && verdict.fewestLeft > floor) {
        verdict.counts = ProveNoneLeft(board, classes, verdict.fewestLeft - 1);
        if (verdict.counts->proved) verdict.provedAtLeast = verdict.fewestLeft;
    }
    // Then every position, when none of these got to the floor or proved the best.
    if (options.proof && verdict.provedAtLeast < verdict.fewestLeft) {
        const int holes = CountCells(board.holes);
        if (holes <= 64) {
            if (LayerSet<std::uint64_t, std::uint32_t>::Fits(holes)) {
                Prove<std::uint64_t, std::uint32_t>(board, symmetries, floor, options, verdict,
                                                    best);
            } else {
                Prove<std::uint64_t, std::uint64_t>(board, symmetries, floor, options, verdict,
                                                    best);
            }
        } else if (LayerSet<Cells, std::uint64_t>::Fits(holes)) {
            Prove<Cells, std::uint64_t>(board, symmetries, floor, options, verdict, best);
        } else {
            Prove<Cells, Cells>(board, symmetries, floor, options, verdict, best);
        }
    }
    verdict.jumps = JumpsOf(board, best);
    return verdict;
}

std::optional<Cells> Replay(const CellGrid& grid, const std::vector<Jump>& jumps) {
    const PatternBoard board(grid);
    const std::optional<std::vector<Step>> steps = StepsOf(board, jumps);
    if (!steps) return {};
    Cells marbles = board.start;
    for (const Step& step : *steps) marbles = After(marbles, step.direction, step.from);
    return marbles;
}

}  // namespace solver
