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

#include "tools/solver/position_classes.h"
#include "tools/solver/search_tables.h"

namespace solver {
namespace {

// A jump as the searches keep it: its direction and the jumper's cell.
struct Step {
    int direction;
    int from;
};

// Calls f(direction, from) for each jump a position allows.
template <typename F>
void ForEachJump(const PatternBoard& board, Cells marbles, F&& f) {
    ForEachDirection([&](auto d) {
        for (Cells jumpers = board.Jumpers<d>(marbles); jumpers; jumpers &= jumpers - 1) {
            f(int(d), LowestCell(jumpers));
        }
    });
}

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

Cells After(Cells marbles, int direction, int from) {
    const int step = MIDDLE_STEP[direction];
    return marbles ^ Bit(from) ^ Bit(from + step) ^ Bit(from + 2 * step);
}

// ---- Beam search: a good ending, fast ----------------------------------------------------

// How promising a position looks: marbles side by side can still take each other, a
// marble with no neighbour must wait for one to come.
int Promise(const PatternBoard& board, Cells marbles) {
    int pairs = 0;
    Cells touched = 0;
    ForEachDirection([&](auto d) {
        const Cells near = marbles & board.neighbours[d] & Shift(marbles, MIDDLE_STEP[d]);
        pairs += CountCells(near);
        touched |= near;
    });
    return pairs - 8 * CountCells(marbles & ~touched);
}

// Keeps, a jump at a time, the `width` most promising positions among all that the
// previous ones lead to. It proves nothing, but finds a win, or a good ending, in a
// fraction of the time a full search takes.
std::vector<Step> BeamSearch(const PatternBoard& board, const HoleKeys<Cells>& keys, int width,
                             int goal) {
    struct Node {
        Cells marbles;
        Cells key;  // the position under the symmetries, to keep each once
        int score;
        int parent;  // index in the level before
        Step step;
    };
    std::vector<std::vector<Node>> levels{{{board.start, 0, 0, -1, {}}}};
    std::vector<Node> next;
    for (int left = CountCells(board.start); left > goal; --left) {
        next.clear();
        const std::vector<Node>& level = levels.back();
        for (int parent = 0; parent < int(level.size()); ++parent) {
            ForEachJump(board, level[parent].marbles, [&](int d, int from) {
                const Cells after = After(level[parent].marbles, d, from);
                next.push_back(
                    {after, keys.Canonical(after), Promise(board, after), parent, {d, from}});
            });
        }
        // Each position once, then the best; ties go by position, so runs agree.
        std::sort(next.begin(), next.end(), [](const Node& a, const Node& b) {
            return a.key != b.key ? a.key < b.key : a.score > b.score;
        });
        next.erase(std::unique(next.begin(), next.end(),
                               [](const Node& a, const Node& b) { return a.key == b.key; }),
                   next.end());
        auto better = [](const Node& a, const Node& b) {
            return a.score != b.score ? a.score > b.score : a.key < b.key;
        };
        if (int(next.size()) > width) {
            std::nth_element(next.begin(), next.begin() + width, next.end(), better);
            next.resize(width);
        }
        std::sort(next.begin(), next.end(), better);
        if (next.empty()) break;
        levels.push_back(next);
    }
    std::vector<Step> steps(levels.size() - 1);
    int index = 0;
    for (std::size_t depth = levels.size() - 1; depth > 0; --depth) {
        steps[depth - 1] = levels[depth][index].step;
        index = levels[depth][index].parent;
    }
    return steps;
}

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
          lowHoles_(std::popcount(std::uint64_t(board.holes))),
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
            for (std::size_t i = 0; i < layer.keys.size(); ++i) {
                ForEachChild(layer.keys[i], oneOrder_ ? layer.labels[i] : noLabel_, jump);
                if (next_.BytesInUse() > 4 * layerBytes) return {};
            }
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
                ForEachChild(parent, noLabel_,
                             [&](Key child, Label) { leads = leads || child == chain.back(); });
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
    static constexpr int MAX_WORDS = 2 * DIRECTION_COUNT;  // a slot a word at most
    static constexpr int MAX_IMAGES = 8;

    // Where the jumpers of one direction in one half of the board go among the jump bits.
    struct Slot {
        int word = 0;
        int shift = 0;
        std::uint64_t sources = 0;  // the half's cells the direction's jumps start from
    };

    // Numbers the jumps: each direction's jumpers among the first 64 cells and among the
    // others get bits of their own, side by side in a word, one a cell they may jump from.
    // The direction and jumper of each jump bit (-1 for bits no jump takes).
    std::vector<Step> NumberJumps() {
        std::vector<Step> steps;
        int word = 0;
        int used = 0;
        for (int d = 0; d < DIRECTION_COUNT; ++d) {
            for (int half = 0; half < 2; ++half) {
                const auto sources = std::uint64_t(board_.sources[d] >> (64 * half));
                const int count = std::popcount(sources);
                if (count > 0 && used + count > 64) {
                    ++word;
                    used = 0;
                }
                slots_[d][half] = {word, count > 0 ? used : 0, sources};
                for (std::uint64_t from = sources; from; from &= from - 1) {
                    const int cell = 64 * half + std::countr_zero(from);
                    const int bit = 64 * word + used++;
                    steps.resize(bit + 1, {-1, -1});
                    steps[bit] = {d, cell};
                }
            }
        }
        words_ = word + 1;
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

    // The position of a key: with one instruction for each half of the board where the
    // processor has it (BMI2), else through the keys' tables.
    Cells Marbles(Key key) const {
#ifdef __BMI2__
        const Key high = lowHoles_ < int(8 * sizeof(Key)) ? Key(key >> lowHoles_) : Key{0};
        return Cells(_pdep_u64(std::uint64_t(key), std::uint64_t(board_.holes))) |
               Cells(_pdep_u64(std::uint64_t(high), std::uint64_t(board_.holes >> 64))) << 64;
#else
        return keys_.Decode(key);
#endif
    }

    // One bit for each jump the position allows, numbered as the slots say. The slots
    // fill the words in order, so each word is gathered in a register and stored once.
    std::array<std::uint64_t, MAX_WORDS> Allowed(Cells marbles) const {
        std::array<std::uint64_t, MAX_WORDS> words;
        int word = 0;
        std::uint64_t bits = 0;
        ForEachDirection([&](auto d) {
            const Cells jumpers = board_.Jumpers<d>(marbles);
            for (int half = 0; half < 2; ++half) {
                const Slot& slot = slots_[d][half];
                if (slot.word != word) {
                    words[word++] = bits;
                    bits = 0;
                }
                bits |= Compress(std::uint64_t(jumpers >> (64 * half)), slot.sources) << slot.shift;
            }
        });
        words[word] = bits;
        return words;
    }

    // Calls f(child, label) with the key of each position one jump from the position of
    // `key`, but for the jumps its label rules out, and the child's label. A symmetry
    // moves single bits, so the image of a position after a jump is the position's image
    // with the jump's image taken off and put on.
    template <typename F>
    void ForEachChild(Key key, Label label, F&& f) const {
        std::array<Key, MAX_IMAGES> images;
        for (int image = 0; image < keys_.Images(); ++image)
            images[image] = keys_.Image(image, key);
        const std::array<std::uint64_t, MAX_WORDS> allowed = Allowed(Marbles(key));
        const std::uint64_t* skipped = &skipped_[label * words_];
        for (int word = 0; word < words_; ++word) {
            for (std::uint64_t bits = allowed[word] & ~skipped[word]; bits; bits &= bits - 1) {
                const int jump = 64 * word + std::countr_zero(bits);
                Key child = key ^ jumpKeys_[0][jump];
                Label childLabel = childLabels_[0][jump];
                for (int image = 1; image < keys_.Images(); ++image) {
                    const Key other = images[image] ^ jumpKeys_[image][jump];
                    if (other < child) {
                        child = other;
                        childLabel = childLabels_[image][jump];
                    }
                }
                f(child, childLabel);
            }
        }
    }

    const PatternBoard& board_;
    HoleKeys<Key> keys_;
    int lowHoles_;  // holes among the first 64 cells: the bits of a key they take
    std::array<std::array<Slot, 2>, DIRECTION_COUNT> slots_{};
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
    // Then every position, when neither got to the floor.
    if (options.proof && verdict.fewestLeft > floor) {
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
