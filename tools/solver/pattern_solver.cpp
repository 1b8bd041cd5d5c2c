// The solver's depth-first search: a table of searched positions under the board's
// symmetries, cut by frozen marbles and by position classes.
#include "tools/solver/pattern_solver.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "tools/solver/position_classes.h"
#include "tools/solver/search_tables.h"

namespace solver {
namespace {

// ---- What a position can still come to ---------------------------------------------------

// Cuts and scores shared by both searches.
class Judge {
public:
    Judge(const PatternBoard& board, const SearchOptions& options, const PositionClasses& classes)
        : board_(board),
          options_(options),
          classes_(classes),
          startClass_(classes.ClassOf(board.start)),
          lastCells_(classes.LastMarbleCells(board.start)) {}

    // How promising a position looks: marbles side by side can still take each other, a
    // marble with no neighbour must wait for one to come.
    int Promise(Cells marbles) const {
        int pairs = 0;
        Cells touched = 0;
        ForEachDirection([&](auto d) {
            const Cells near = marbles & board_.neighbours[d] & Shift(marbles, MIDDLE_STEP[d]);
            pairs += CountCells(near);
            touched |= near;
        });
        return pairs - 8 * CountCells(marbles & ~touched);
    }

    // No game from this position ends with fewer marbles than this. Every jump that could
    // ever happen, in some order, is let happen at once: the cells that may hold a marble
    // and those that may be empty spread until nothing changes. The jumps still possible
    // then join the cells into islands that no jump crosses. A marble on no such jump
    // never moves and is never taken; an island with marbles keeps at least one, the
    // jumper of its last jump.
    //
    // Islands never meet again, so the games from here end as they would if each island
    // were played out in turn: `playHere`, when given, gets the smallest island that has a
    // jump now (all holes without islands), and a search need only try its jumps.
    int FewestLeftBound(Cells marbles, Cells* playHere = nullptr) const {
        Cells mayHold = marbles;
        Cells mayEmpty = board_.holes & ~marbles;
        std::array<Cells, DIRECTION_COUNT> lines{};
        for (bool grew = true; grew;) {
            const Cells held = mayHold;
            const Cells emptied = mayEmpty;
            ForEachDirection([&](auto d) {
                constexpr int step = MIDDLE_STEP[d];
                lines[d] =
                    board_.sources[d] & mayHold & Shift(mayHold, step) & Shift(mayEmpty, 2 * step);
                mayEmpty |= lines[d] | Shift(lines[d], -step);
                mayHold |= Shift(lines[d], -2 * step);
            });
            grew = held != mayHold || emptied != mayEmpty;
        }
        const Cells frozen = marbles & ~mayEmpty;
        int bound = CountCells(frozen);
        Cells jumpersNow = 0;
        if (playHere) {
            *playHere = board_.holes;
            ForEachDirection([&](auto d) { jumpersNow |= board_.Jumpers<d>(marbles); });
        }
        std::array<Cells, CELL_COUNT> islands;  // where each island's last marble may stand
        int islandCount = 0;
        bool onePerIsland = true;
        if (options_.islands) {
            for (Cells moving = marbles & mayEmpty; moving;) {
                Cells island = Bit(LowestCell(moving));
                for (Cells before = 0; before != island;) {
                    before = island;
                    ForEachDirection([&](auto d) {
                        constexpr int step = MIDDLE_STEP[d];
                        const Cells touching =
                            lines[d] & (island | Shift(island, step) | Shift(island, 2 * step));
                        island |= touching | Shift(touching, -step) | Shift(touching, -2 * step);
                    });
                }
                moving &= ~island;
                islands[islandCount++] = island & mayHold;
                ++bound;
                if (playHere && (island & jumpersNow) &&
                    (*playHere == board_.holes || CountCells(island) < CountCells(*playHere))) {
                    *playHere = island;
                }
                if (options_.positionClasses && bound <= goal) {
                    // The island's own classes may ask for more than one marble.
                    const int more = IslandFewest(island, marbles, lines, mayHold) - 1;
                    bound += more;
                    onePerIsland = onePerIsland && more == 0;
                }
            }
        } else if (marbles & mayEmpty) {
            islands[islandCount++] = mayHold & mayEmpty;
            ++bound;
        }
        if (options_.positionClasses && onePerIsland && bound == goal &&
            !ClassFits(frozen, islands, islandCount)) {
            ++bound;
        }
        return bound;
    }

    int goal = 1;  // the search cuts positions whose bound exceeds this

private:
    // The fewest marbles, up to 3, that an island can end with by the classes of the
    // jumps still possible in it: functions that add up to 0 on each of its lines keep
    // their sum over its marbles. Found as the remainder of a set of cells after taking
    // away, lowest cell first, the lines' sums in echelon form: two sets of cells share a
    // class exactly when their remainders are equal.
    int IslandFewest(Cells island, Cells marbles, const std::array<Cells, DIRECTION_COUNT>& lines,
                     Cells mayHold) const {
        std::array<Cells, CELL_COUNT> echelon;  // by lowest cell, where `pivots` has it
        Cells pivots = 0;
        auto remainder = [&](Cells cells) {
            for (Cells common; (common = cells & pivots) != 0;) {
                cells ^= echelon[LowestCell(common)];
            }
            return cells;
        };
        ForEachDirection([&](auto d) {
            constexpr int step = MIDDLE_STEP[d];
            if constexpr (step > 0) {  // the other half are the same lines turned round
                const Cells turned = Shift(lines[OPPOSITE_DIRECTION[d]], 2 * step);
                for (Cells from = (lines[d] | turned) & island; from; from &= from - 1) {
                    const int a = LowestCell(from);
                    const Cells rest = remainder(Bit(a) | Bit(a + step) | Bit(a + 2 * step));
                    if (rest) {
                        echelon[LowestCell(rest)] = rest;
                        pivots |= Bit(LowestCell(rest));
                    }
                }
            }
        });
        const Cells target = remainder(marbles & island);
        std::array<Cells, CELL_COUNT> single;
        int count = 0;
        for (Cells cells = island & mayHold; cells; cells &= cells - 1) {
            const Cells rest = remainder(Bit(LowestCell(cells)));
            if (rest == target) return 1;
            single[count++] = rest;
        }
        std::sort(single.begin(), single.begin() + count);
        for (int i = 0; i < count; ++i) {
            // Another cell whose remainder makes up the target with this one's.
            const Cells wanted = target ^ single[i];
            const auto [first, last] =
                std::equal_range(single.begin(), single.begin() + count, wanted);
            if (last - first > (wanted == single[i] ? 1 : 0)) return 2;
        }
        return 3;
    }

    // Whether the fewest marbles the bound allows, the frozen ones and one on some cell
    // of each island (of all that can move, without islands), can add up to the class
    // every position of the game has.
    bool ClassFits(Cells frozen, const std::array<Cells, CELL_COUNT>& islands,
                   int islandCount) const {
        if (classes_.Dimension() == 0) return true;
        if (classes_.Dimension() > MAX_CLASS_DIMENSION) {
            // Too many classes to go through; the one-marble test alone.
            return islandCount != 1 || frozen != 0 || (islands[0] & lastCells_);
        }
        // The classes the marbles left can add up to, as a set of 2^dimension bits.
        std::uint64_t sums = std::uint64_t{1} << std::uint64_t(classes_.ClassOf(frozen));
        for (int i = 0; i < islandCount; ++i) {
            std::uint64_t last = 0;  // the classes of the island's last marble
            for (Cells cells = islands[i]; cells; cells &= cells - 1) {
                last |= std::uint64_t{1} << std::uint64_t(classes_.ClassOfCell(LowestCell(cells)));
            }
            std::uint64_t next = 0;
            for (; last; last &= last - 1) {
                const int c = std::countr_zero(last);
                for (std::uint64_t from = sums; from; from &= from - 1) {
                    next |= std::uint64_t{1} << (std::countr_zero(from) ^ c);
                }
            }
            sums = next;
        }
        return (sums >> std::uint64_t(startClass_)) & 1;
    }

    static constexpr int MAX_CLASS_DIMENSION = 6;
    const PatternBoard& board_;
    const SearchOptions& options_;
    const PositionClasses& classes_;
    Cells startClass_;
    Cells lastCells_;
};

// A jump as the searches keep it: its direction and the jumper's cell.
struct Step {
    int direction;
    int from;
};

std::vector<Jump> JumpsOf(const PatternBoard& board, const std::vector<Step>& steps) {
    std::vector<Jump> jumps;
    for (const Step& step : steps) jumps.push_back(board.JumpFrom(step.direction, step.from));
    return jumps;
}

// ---- Beam search: a good ending, fast ----------------------------------------------------

// Keeps, a jump at a time, the `width` most promising positions among all that the
// previous ones lead to. It proves nothing, but finds a win, or a good ending, in a
// fraction of the time a full search takes.
std::vector<Step> BeamSearch(const PatternBoard& board, const Judge& judge,
                             const Symmetries& symmetries, int width, int goal,
                             std::uint64_t& positions) {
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
            const Cells marbles = level[parent].marbles;
            ForEachDirection([&](auto d) {
                constexpr int step = MIDDLE_STEP[d];
                for (Cells jumpers = board.Jumpers<d>(marbles); jumpers; jumpers &= jumpers - 1) {
                    const int from = LowestCell(jumpers);
                    const Cells after =
                        marbles ^ Bit(from) ^ Bit(from + step) ^ Bit(from + 2 * step);
                    next.push_back({after,
                                    symmetries.Canonical(after),
                                    judge.Promise(after),
                                    parent,
                                    {d, from}});
                }
            });
        }
        positions += next.size();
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

// ---- Depth-first search: the proof --------------------------------------------------------

// Whether a game can end with `goal` marbles or fewer, through every position that could,
// each once under the symmetries.
class DepthFirst {
public:
    DepthFirst(const PatternBoard& board, const SearchOptions& options, const Judge& judge,
               const Symmetries& symmetries, int goal)
        : board_(board),
          options_(options),
          judge_(judge),
          symmetries_(symmetries),
          table_(options.tableLog2Limit),
          goal_(goal) {}

    enum class Outcome { REACHED, NONE, GAVE_UP };
    // Gives up after `limit` positions (0: never).
    Outcome Run(std::uint64_t limit) {
        limit_ = limit;
        Visit(board_.start, CountCells(board_.start));
        return gaveUp_ ? Outcome::GAVE_UP : done_ ? Outcome::REACHED : Outcome::NONE;
    }
    std::uint64_t Positions() const { return positions_; }
    const std::vector<Step>& Steps() const { return path_; }

private:
    void Visit(Cells marbles, int count) {
        if (++positions_ == limit_) {
            done_ = gaveUp_ = true;
            return;
        }
        if (count <= goal_) {
            done_ = true;
            return;
        }
        if (!table_.Insert(symmetries_.Canonical(marbles))) return;
        Cells playHere = board_.holes;
        if (options_.frozenMarbles && judge_.FewestLeftBound(marbles, &playHere) > goal_) return;
        ForEachDirection([&](auto d) {
            constexpr int step = MIDDLE_STEP[d];
            for (Cells jumpers = board_.Jumpers<d>(marbles) & playHere; jumpers && !done_;
                 jumpers &= jumpers - 1) {
                const int from = LowestCell(jumpers);
                path_.push_back({d, from});
                Visit(marbles ^ Bit(from) ^ Bit(from + step) ^ Bit(from + 2 * step), count - 1);
                if (!done_) path_.pop_back();
            }
        });
    }

    const PatternBoard& board_;
    const SearchOptions& options_;
    const Judge& judge_;
    const Symmetries& symmetries_;
    PositionTable table_;
    int goal_;
    bool done_ = false;  // reached the goal, or gave up
    bool gaveUp_ = false;
    std::uint64_t limit_ = 0;
    std::uint64_t positions_ = 0;
    std::vector<Step> path_;  // the jumps to the position being searched
};

}  // namespace

Verdict Decide(const CellGrid& grid, const SearchOptions& options) {
    const PatternBoard board(grid);
    const PositionClasses classes(board);
    const Symmetries symmetries(board.holes, options.symmetries);
    Judge judge(board, options, classes);
    Verdict verdict;
    verdict.marbles = CountCells(board.start);
    verdict.classDimension = classes.Dimension();
    verdict.classFewest = classes.FewestMarblesOfClass(board.start);
    verdict.symmetries = symmetries.Count();
    // Fewer marbles than the classes allow can never remain.
    const int floor = options.positionClasses ? verdict.classFewest : 1;

    // A good ending first, from ever wider beams until one gets to the floor; then
    // searches for a better one until one fails: it went through every position that
    // could have led to one.
    std::vector<Step> best;
    for (int width = std::max(options.beamWidth, 1);; width *= BEAM_GROWTH) {
        std::vector<Step> steps =
            BeamSearch(board, judge, symmetries, width, floor, verdict.positions);
        if (steps.size() > best.size() || best.empty()) {
            best = std::move(steps);
            verdict.beamWidth = width;
        }
        if (verdict.marbles - int(best.size()) <= floor) break;
        if (width * BEAM_GROWTH > options.beamWidthLimit) break;
    }
    verdict.fewestLeft = verdict.marbles - int(best.size());
    verdict.provedAtLeast = floor;
    // Depth-first searches for an ending with `goal` or fewer: one that finds none
    // proves the fewest is more. First the win, when the classes allow it, then the
    // fewest.
    auto search = [&](int goal, std::uint64_t limit) {
        judge.goal = goal;
        DepthFirst depthFirst(board, options, judge, symmetries, goal);
        const DepthFirst::Outcome outcome = depthFirst.Run(limit);
        verdict.positions += depthFirst.Positions();
        if (outcome == DepthFirst::Outcome::GAVE_UP) return false;
        if (outcome == DepthFirst::Outcome::NONE) {
            verdict.searchedGoal = goal;
            verdict.provedAtLeast = goal + 1;
            return false;
        }
        best = depthFirst.Steps();
        verdict.fewestLeft = verdict.marbles - int(best.size());
        verdict.beamWidth = 0;
        return true;
    };
    if (options.proof && verdict.fewestLeft > floor && floor == 1) {
        search(1, options.winProofLimit);
    }
    while (options.proof && options.fewestProofLimit > 0 && verdict.Decided() &&
           verdict.fewestLeft > verdict.provedAtLeast &&
           search(verdict.fewestLeft - 1, options.fewestProofLimit)) {
    }
    verdict.jumps = JumpsOf(board, best);
    return verdict;
}

std::optional<Cells> Replay(const CellGrid& grid, const std::vector<Jump>& jumps) {
    const PatternBoard board(grid);
    Cells marbles = board.start;
    for (const Jump& jump : jumps) {
        const int from = CellIndex(jump.fromRow, jump.fromColumn);
        int direction = -1;
        for (int d = 0; d < DIRECTION_COUNT; ++d) {
            if (jump.toRow - jump.fromRow == JUMP_DIRECTIONS[d].dr &&
                jump.toColumn - jump.fromColumn == JUMP_DIRECTIONS[d].dc) {
                direction = d;
            }
        }
        if (direction < 0 || !(board.Jumpers(direction, marbles) & Bit(from))) return {};
        const int step = MIDDLE_STEP[direction];
        marbles ^= Bit(from) ^ Bit(from + step) ^ Bit(from + 2 * step);
    }
    return marbles;
}

}  // namespace solver
