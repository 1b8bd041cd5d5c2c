// The solver's two searches: a beam search that finds good endings fast, and a search
// through every position a game can reach, a jump at a time, that proves the fewest.
#include "tools/solver/pattern_solver.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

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
// with. Keys of 64 bits take half the memory and time of 128, where they hold the holes.
template <typename Key>
class Layers {
public:
    Layers(const PatternBoard& board, const std::vector<CellMap>& symmetries)
        : board_(board), keys_(board.holes, symmetries), jumpKeys_(keys_.Images()) {
        for (int image = 0; image < keys_.Images(); ++image) {
            for (int d = 0; d < DIRECTION_COUNT; ++d) {
                for (Cells from = board.sources[d]; from; from &= from - 1) {
                    const int cell = LowestCell(from);
                    jumpKeys_[image][d][cell] = keys_.Image(image, keys_.Encode(After(0, d, cell)));
                }
            }
        }
    }

    // Goes down to `floor` marbles, or to the last layer when that comes first; the count
    // of marbles of the last layer reached. Nothing when a layer would take more than
    // `layerBytes`.
    std::optional<int> Run(int floor, std::size_t layerBytes, bool keepLayers) {
        const std::size_t limit = layerBytes / sizeof(Key);
        std::vector<Key> layer{keys_.Canonical(board_.start)};
        std::vector<Key> batch;
        std::size_t before = 1;  // positions in the layer before
        for (int left = CountCells(board_.start);; --left) {
            positions_ += layer.size();
            if (keepLayers) layers_.push_back(layer);
            if (left <= floor) return left;
            // Room for the next layer, guessed from how this one grew from the one before.
            PositionSet<Key> next;
            next.Reserve(std::min(limit, layer.size() * layer.size() / before));
            before = layer.size();
            batch.clear();
            for (const Key key : layer) {
                ForEachChild(key, [&](Key child) { batch.push_back(child); });
                if (batch.size() >= BATCH) {
                    next.Add(batch);
                    batch.clear();
                    if (next.Size() > limit) return {};
                }
            }
            next.Add(batch);
            if (next.Size() > limit) return {};
            if (next.Size() == 0) return left;
            layer = next.Take();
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
                ForEachChild(parent, [&](Key child) { leads = leads || child == chain.back(); });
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

private:
    static constexpr std::size_t BATCH = 1 << 16;

    // Calls f(child) with the key of each position one jump from the position of
    // `key`. A symmetry moves single bits, so the image of a position after a jump is the
    // position's image with the jump's image taken off and put on.
    template <typename F>
    void ForEachChild(Key key, F&& f) const {
        std::array<Key, MAX_IMAGES> images;
        for (int image = 0; image < keys_.Images(); ++image)
            images[image] = keys_.Image(image, key);
        ForEachJump(board_, keys_.Decode(key), [&](int d, int from) {
            Key child = key ^ jumpKeys_[0][d][from];
            for (int image = 1; image < keys_.Images(); ++image) {
                child = std::min(child, Key(images[image] ^ jumpKeys_[image][d][from]));
            }
            f(child);
        });
    }

    static constexpr int MAX_IMAGES = 8;
    const PatternBoard& board_;
    HoleKeys<Key> keys_;
    // For each image, direction and jumper: the key of the jump's three cells.
    std::vector<std::array<std::array<Key, CELL_COUNT>, DIRECTION_COUNT>> jumpKeys_;
    std::vector<std::vector<Key>> layers_;
    std::uint64_t positions_ = 0;
};

// Proves the fewest marbles a game can end with, or finds a better ending than `best`,
// whose count it then proves; gives up when a layer grows past the limit.
template <typename Key>
void Prove(const PatternBoard& board, const std::vector<CellMap>& symmetries, int floor,
           const SearchOptions& options, Verdict& verdict, std::vector<Step>& best) {
    Layers<Key> layers(board, symmetries);
    const std::optional<int> fewest = layers.Run(floor, options.layerBytesLimit, false);
    verdict.positions += layers.Positions();
    if (!fewest) return;
    verdict.searchedAll = true;
    verdict.provedAtLeast = *fewest;
    if (*fewest < verdict.fewestLeft) {
        // Again, keeping every layer this time, for the jumps there.
        Layers<Key> again(board, symmetries);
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
        if (CountCells(board.holes) <= 64) {
            Prove<std::uint64_t>(board, symmetries, floor, options, verdict, best);
        } else {
            Prove<Cells>(board, symmetries, floor, options, verdict, best);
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
