// The hint's search: its three answers on a table of positions, wins followed to the end,
// the position limit, and its slices: none goes through more positions than it was given,
// the beams included, and where the slices fall changes no answer.
#include "core/search/hint_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/hint.h"
#include "core/patterns.h"
#include "core/rules.h"
#include "core/search/beam_search.h"
#include "tests/pattern_endings.h"
#include "tests/pattern_numbers.h"

namespace {

using search::HintKind;
using search::HintSearch;

using namespace test_data;  // the patterns by name

// As many positions as the game lets a hint search.
constexpr std::uint64_t GAME_LIMIT = HINT_POSITION_LIMIT;

class HintSearchTest : public ::testing::Test {
protected:
    HintSearchTest() { InitPatternTable(); }

    // Pattern `number` after the first `count` jumps of its best known ending.
    static CellGrid AfterEnding(int number, std::size_t count) {
        CellGrid grid = PatternTable[number];
        const std::vector<Jump> jumps = test_data::PatternEnding(number);
        EXPECT_GE(jumps.size(), count);
        for (std::size_t i = 0; i < count && i < jumps.size(); ++i) {
            EXPECT_TRUE(JumpIsLegal(grid, jumps[i]));
            MakeJump(grid, jumps[i]);
        }
        return grid;
    }

    // A board drawn as the soak monkey prints it (GridMarks).
    static CellGrid FromMarks(const std::string& marks) {
        const std::optional<CellGrid> grid = GridFromMarks(marks);
        EXPECT_TRUE(grid) << "not a board: " << marks;
        return grid.value_or(CellGrid{});
    }

    // The answer from a cold start (no position remembered from an earlier search), and
    // with a win its whole line.
    static search::HintAnswer Ask(const CellGrid& grid, std::uint64_t limit = GAME_LIMIT,
                                  int knownFewest = 0, std::vector<Jump>* line = nullptr,
                                  int patternLeast = 0) {
        HintSearch::ForgetLostPositions();
        HintSearch search(grid, limit, knownFewest, patternLeast);
        while (!search.Continue(10'000)) {
        }
        if (line) *line = search.Line();
        return search.Answer();
    }

    // Plays `line` from `grid`: every jump legal, one marble left at the end.
    static void ExpectWinningLine(CellGrid grid, const std::vector<Jump>& line) {
        ASSERT_FALSE(line.empty());
        for (const Jump& jump : line) {
            ASSERT_TRUE(JumpIsLegal(grid, jump));
            MakeJump(grid, jump);
        }
        EXPECT_EQ(CountMarbles(grid), 1);
    }
};

TEST_F(HintSearchTest, AnswersOnATableOfPositions) {
    // Two marbles far apart on the full board, nothing else: no jump, no win, 2 at best.
    CellGrid twoApart = PatternTable[1];
    for (int row = 1; row <= BOARD_SIZE; ++row)
        for (int column = 1; column <= BOARD_SIZE; ++column)
            if (twoApart[row][column] != CELL_NONE) twoApart[row][column] = CELL_EMPTY;
    twoApart[1][1] = CELL_MARBLE;
    twoApart[9][9] = CELL_MARBLE;
    // Three in a row with the middle one picked: one jump leaves two, apart.
    CellGrid threeInARow = twoApart;
    threeInARow[9][9] = CELL_EMPTY;
    threeInARow[1][2] = CELL_SELECTED;
    threeInARow[1][3] = CELL_MARBLE;

    // A marble in a corner and a pair in the far corner: the pair weighs far too little to
    // ever come next to the lone marble (stranded), and one jump leaves them two.
    CellGrid stranded = twoApart;
    stranded[9][9] = CELL_EMPTY;
    stranded[10][9] = CELL_MARBLE;
    stranded[10][10] = CELL_MARBLE;

    using enum search::HintReason;
    struct Case {
        const char* what;
        CellGrid grid;
        std::uint64_t limit;
        int knownFewest;
        int patternLeast;  // the pattern's bound, which the game passes for its positions
        HintKind kind;
        int fewestLeft;
        search::HintReason reason;
    };
    const std::vector<Case> cases = {
        {"Diamond's start", PatternTable[DIAMOND], GAME_LIMIT, 0, 0, HintKind::WIN, 0, WIN_FOUND},
        {"Diamond, five jumps before its win", AfterEnding(DIAMOND, 33), GAME_LIMIT, 0, 0,
         HintKind::WIN, 0, WIN_FOUND},
        {"Spiral, ten jumps in", AfterEnding(SPIRAL, 10), GAME_LIMIT, 0, 0, HintKind::WIN, 0,
         WIN_FOUND},
        {"two marbles apart", twoApart, GAME_LIMIT, 0, 0, HintKind::NO_WIN, 2, ISLANDS},
        {"three in a row, one picked", threeInARow, GAME_LIMIT, 0, 0, HintKind::NO_WIN, 2,
         SEARCHED},
        {"a marble stranded", stranded, GAME_LIMIT, 0, 0, HintKind::NO_WIN, 2, ISLANDS},
        // The three patterns that cannot be won, at their start: the pattern table's proofs.
        {"Asymmetry's start", PatternTable[ASYMMETRY], GAME_LIMIT, 4, 0, HintKind::NO_WIN, 4,
         KNOWN_START},
        {"Strange Invaders' start", PatternTable[STRANGE_INVADERS], GAME_LIMIT, 3, 0,
         HintKind::NO_WIN, 3, KNOWN_START},
        {"Entropy's start", PatternTable[ENTROPY], GAME_LIMIT, 4, 0, HintKind::NO_WIN, 4,
         KNOWN_START},
        // Later in their best games: the classes (or the search) rule out a win, and the search
        // finds the fewest, the ending's.
        {"Asymmetry, ten jumps in", AfterEnding(ASYMMETRY, 10), GAME_LIMIT, 0, 0, HintKind::NO_WIN,
         4, CLASSES},
        {"Strange Invaders, twenty jumps in", AfterEnding(STRANGE_INVADERS, 20), GAME_LIMIT, 0, 0,
         HintKind::NO_WIN, 3, SEARCHED},
        {"Entropy, twenty-six jumps in", AfterEnding(ENTROPY, 26), GAME_LIMIT, 0, 0,
         HintKind::NO_WIN, 4, CLASSES},
        // Strange Invaders 27 jumps in, one of them off its known ending: the soak monkey's
        // seed 7 took it for the ending's position, which leaves 3; from here 6 is the fewest
        // (its whole tree is four positions).
        {"Strange Invaders, off its ending",
         FromMarks("o........o/oo......oo/oXoooooooo/.o.o..o.o./.o.oXoo.o./.X..oo..o./"
                   ".X.oooo.o./..X....o../...XXXX.../.........."),
         GAME_LIMIT, 0, 0, HintKind::NO_WIN, 6, ISLANDS},
        // In a game on Strange Invaders every position is lost, by the pattern's proof: the
        // game says so at once, and the search finds the fewest, 3 on its ending.
        {"Strange Invaders, twenty jumps in, in a game", AfterEnding(STRANGE_INVADERS, 20),
         GAME_LIMIT, 0, PATTERN_START_FEWEST[STRANGE_INVADERS], HintKind::NO_WIN, 3, LOST_PATTERN},
        {"Strange Invaders, on its ending 27 jumps in", AfterEnding(STRANGE_INVADERS, 27),
         GAME_LIMIT, 0, 0, HintKind::NO_WIN, 3, SEARCHED},
        // Too little time: a win too deep to reach, or no win proved by the classes alone.
        {"Full Board, ten positions", PatternTable[1], 10, 0, 0, HintKind::NOT_IN_TIME, 0, NONE},
        {"Strange Invaders, ten positions", PatternTable[STRANGE_INVADERS], 10, 0, 0,
         HintKind::NOT_IN_TIME, 0, NONE},
        {"Asymmetry, ten positions", PatternTable[ASYMMETRY], 10, 0, 0, HintKind::NO_WIN, 0,
         CLASSES},
        {"Strange Invaders, ten positions, in a game", AfterEnding(STRANGE_INVADERS, 5), 10, 0,
         PATTERN_START_FEWEST[STRANGE_INVADERS], HintKind::NO_WIN, 0, LOST_PATTERN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Jump> line;
        const search::HintAnswer answer =
            Ask(c.grid, c.limit, c.knownFewest, &line, c.patternLeast);
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.fewestLeft, c.fewestLeft);
        EXPECT_EQ(answer.reason, c.reason);
        if (answer.kind == HintKind::WIN) {
            ExpectWinningLine(c.grid, line);
            EXPECT_EQ(answer.jump, line.front());
        }
        // A fewest is said only when it is the proved bound.
        if (answer.kind == HintKind::NO_WIN) {
            EXPECT_GE(answer.leastLeft, 2);
            if (answer.fewestLeft != 0) {
                EXPECT_EQ(answer.fewestLeft, answer.leastLeft);
            }
        }
    }
}

TEST_F(HintSearchTest, FollowingTheHintAloneWins) {
    for (const int number : {DIAMOND, SPIRAL, FULL_BOARD}) {
        SCOPED_TRACE(number);
        CellGrid grid = PatternTable[number];
        int jumps = 0;
        while (CountMarbles(grid) > 1) {
            HintSearch search(grid, GAME_LIMIT);
            while (!search.Continue(10'000)) {
            }
            ASSERT_EQ(search.Answer().kind, HintKind::WIN) << "after " << jumps << " jumps";
            ASSERT_TRUE(JumpIsLegal(grid, search.Answer().jump));
            MakeJump(grid, search.Answer().jump);
            ++jumps;
        }
        EXPECT_FALSE(JumpLeft(grid));
    }
}

TEST_F(HintSearchTest, StopsAtItsLimitAndCountsWhatItVisited) {
    HintSearch::ForgetLostPositions();
    HintSearch search(PatternTable[1], 500);
    EXPECT_FALSE(search.Continue(499));
    EXPECT_TRUE(search.Continue(1'000));
    EXPECT_EQ(search.Answer().kind, HintKind::NOT_IN_TIME);
    EXPECT_EQ(search.PositionsVisited(), 500u);
    // Once answered it stays answered.
    EXPECT_TRUE(search.Continue(1));
    EXPECT_EQ(search.PositionsVisited(), 500u);
}

// The positions proved lost stay known to the next hint on the pattern: asked again, or a
// jump later, the search visits fewer positions and answers the same; forgotten, it starts
// cold again.
TEST_F(HintSearchTest, ASecondHintFindsTheLostPositionsOfTheFirst) {
    const CellGrid grid = AfterEnding(STRANGE_INVADERS, 16);
    const std::vector<Jump> ending = test_data::PatternEnding(STRANGE_INVADERS);
    CellGrid later = grid;
    MakeJump(later, ending[16]);
    auto visits = [](const CellGrid& position, search::HintAnswer* answer) {
        HintSearch search(position, GAME_LIMIT);
        while (!search.Continue(10'000)) {
        }
        *answer = search.Answer();
        return search.PositionsVisited();
    };
    search::HintAnswer cold, warm, coldLater, warmLater;
    HintSearch::ForgetLostPositions();
    const std::uint64_t coldLaterVisits = visits(later, &coldLater);
    HintSearch::ForgetLostPositions();
    const std::uint64_t coldVisits = visits(grid, &cold);
    const std::uint64_t warmVisits = visits(grid, &warm);
    const std::uint64_t warmLaterVisits = visits(later, &warmLater);
    EXPECT_EQ(cold.kind, HintKind::NO_WIN);
    EXPECT_EQ(warm.kind, cold.kind);
    EXPECT_EQ(warm.leastLeft, cold.leastLeft);
    EXPECT_LT(warmVisits * 10, coldVisits);
    EXPECT_EQ(warmLater.kind, coldLater.kind);
    EXPECT_EQ(warmLater.leastLeft, coldLater.leastLeft);
    EXPECT_LT(warmLaterVisits * 10, coldLaterVisits);
}

// A position of a game played at random, as tools/solver/hint_times.cpp makes them: a
// random pattern, then a random number of random jumps short of the end. False when that
// game ended early or left no jump.
bool RandomMidGame(std::mt19937& random, int* number, int* jumps, CellGrid* grid) {
    *number = int(random() % PATTERN_COUNT) + 1;
    *grid = PatternTable[*number];
    *jumps = 1 + int(random() % unsigned(CountMarbles(*grid) - 2));
    for (int i = 0; i < *jumps; ++i) {
        std::vector<Jump> legal;
        for (int row = 1; row <= BOARD_SIZE; ++row)
            for (int column = 1; column <= BOARD_SIZE; ++column)
                for (const JumpDirection& d : JUMP_DIRECTIONS) {
                    const Jump jump{row, column, row + d.dr, column + d.dc};
                    if (InPlay(jump.toRow, jump.toColumn) && JumpIsLegal(*grid, jump))
                        legal.push_back(jump);
                }
        if (legal.empty()) return false;
        MakeJump(*grid, legal[random() % legal.size()]);
    }
    return JumpLeft(*grid);
}

// Forty positions of random games (seed 7), each searched cold in one piece and in odd
// slices: no slice goes through more than it was given, and the slices change neither the
// answer nor the positions visited.
TEST_F(HintSearchTest, SlicesOfRandomGamesStayInTheirBoundAndChangeNoAnswer) {
    constexpr std::uint64_t LIMIT = 100'000;
    // An odd slice, so that slices end in the middle of beams, of their levels and of the
    // depth-first search.
    constexpr std::uint64_t SLICE = 997;
    std::mt19937 random(7);
    int kinds[4] = {};
    for (int position = 0; position < 40; ++position) {
        int number = 0, jumps = 0;
        CellGrid grid{};
        while (!RandomMidGame(random, &number, &jumps, &grid)) {
        }
        SCOPED_TRACE(testing::Message() << "pattern " << number << ", " << jumps << " jumps");
        HintSearch::ForgetLostPositions();
        HintSearch whole(grid, LIMIT);
        EXPECT_TRUE(whole.Continue(UINT64_MAX));
        HintSearch::ForgetLostPositions();
        HintSearch search(grid, LIMIT);
        std::uint64_t slices = 0;
        for (bool done = false; !done; ++slices) {
            const std::uint64_t before = search.StepsTaken();
            done = search.Continue(SLICE);
            ASSERT_LE(search.StepsTaken() - before, SLICE);
        }
        // Every slice but the last went through all it was given.
        EXPECT_GT(search.StepsTaken(), (slices - 1) * SLICE);
        const search::HintAnswer& answer = search.Answer();
        ++kinds[int(answer.kind)];
        EXPECT_EQ(answer.kind, whole.Answer().kind);
        EXPECT_EQ(answer.reason, whole.Answer().reason);
        EXPECT_EQ(answer.fewestLeft, whole.Answer().fewestLeft);
        EXPECT_EQ(answer.leastLeft, whole.Answer().leastLeft);
        EXPECT_EQ(search.PositionsVisited(), whole.PositionsVisited());
        EXPECT_LE(search.PositionsVisited(), LIMIT);
        if (answer.kind != HintKind::WIN) continue;
        EXPECT_EQ(answer.jump, whole.Answer().jump);
        ExpectWinningLine(grid, search.Line());
    }
    // The table holds each of the three answers.
    EXPECT_GT(kinds[int(HintKind::WIN)], 0);
    EXPECT_GT(kinds[int(HintKind::NO_WIN)], 0);
    EXPECT_GT(kinds[int(HintKind::NOT_IN_TIME)], 0);
}

// The fewest marbles any game from `marbles` ends with, by going through every game.
int FewestByEveryGame(const search::PatternBoard& board, search::Cells marbles) {
    int fewest = search::CountCells(marbles);
    search::ForEachJump(board, marbles, [&](int direction, int from) {
        fewest =
            std::min(fewest, FewestByEveryGame(board, search::After(marbles, direction, from)));
    });
    return fewest;
}

// The islands and stranded marbles are a lower bound, never more than a game leaves: late
// positions of random games, their every game followed. The hint says "no win" on them at
// once, so a bound too high would be a wrong answer.
TEST_F(HintSearchTest, TheIslandsNeverClaimMoreThanAGameLeaves) {
    std::mt19937 random(11);
    int cut = 0, checked = 0;
    while (checked < 300) {
        const int number = int(random() % PATTERN_COUNT) + 1;
        CellGrid grid = PatternTable[number];
        bool ended = false;
        while (!ended && CountMarbles(grid) > 9) {
            std::vector<Jump> legal;
            for (int row = 1; row <= BOARD_SIZE; ++row)
                for (int column = 1; column <= BOARD_SIZE; ++column)
                    for (const JumpDirection& d : JUMP_DIRECTIONS) {
                        const Jump jump{row, column, row + d.dr, column + d.dc};
                        if (InPlay(jump.toRow, jump.toColumn) && JumpIsLegal(grid, jump))
                            legal.push_back(jump);
                    }
            if (legal.empty())
                ended = true;
            else
                MakeJump(grid, legal[random() % legal.size()]);
        }
        const search::PatternBoard board(grid);
        const search::Islands islands(board);
        const int bound = islands.Bound(board.start);
        const int fewest = FewestByEveryGame(board, board.start);
        SCOPED_TRACE(search::Marks(board, board.start));
        ASSERT_LE(bound, fewest);
        ASSERT_GE(bound, 1);
        cut += bound >= 2;
        ++checked;
    }
    // Random games strand marbles often: the bound is no mere 1.
    EXPECT_GT(cut, 30);
}

// The widest beam on the patterns with the most jumps a position: tens of thousands of
// positions a level, which once held the game for a fifth of a second. In steps it visits
// no more than each step is given and ends with the same jumps as in one piece.
TEST_F(HintSearchTest, TheWidestBeamGoesInStepsToTheSameEnding) {
    for (const int number : {int(FULL_BOARD), 7 /* The Bars */}) {
        SCOPED_TRACE(number);
        const search::PatternBoard board(PatternTable[number]);
        const search::HoleKeys<search::Cells> keys(board.holes, {});
        const HintSearch::BeamKind widest = HintSearch::BEAMS[std::size(HintSearch::BEAMS) - 1];
        const std::vector<search::Step> whole =
            search::BeamSearch(board, keys, widest.width, 1, widest.score);
        search::Beam beam(board, keys, widest.width, 1, widest.score);
        int steps = 0;
        for (bool done = false; !done; ++steps) {
            std::uint64_t budget = HINT_POSITIONS_A_SLICE;
            done = beam.Continue(budget);
            ASSERT_LE(budget, HINT_POSITIONS_A_SLICE);
        }
        const std::vector<search::Step> stepped = beam.Steps();
        ASSERT_EQ(stepped.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(stepped[i].direction, whole[i].direction);
            EXPECT_EQ(stepped[i].from, whole[i].from);
        }
        // Each level takes steps of its own: far more than one step a jump.
        EXPECT_GT(steps, 2 * int(whole.size()));
    }
}

// A beam keeps each level's best as they come, a few widths at a time: what it keeps is what
// keeping the best of the whole level at once keeps, so it ends where such a beam ends.
// Positions of random games, both scores, a narrow width so that most levels are cut.
TEST_F(HintSearchTest, ABeamKeepsWhatTheWholeLevelsBestWouldBe) {
    // The level at once: every position its kept ones lead to, each once, the best `width`.
    auto wholeLevels = [](const search::PatternBoard& board, int width, search::BeamScore score) {
        struct Kept {
            search::Cells marbles;
            int score;
        };
        auto scoreOf = [&](search::Cells marbles) {
            return score == search::BeamScore::PROMISE
                       ? search::Promise(board, marbles)
                       : search::PromiseJumpsAndEdges(board, marbles);
        };
        std::vector<Kept> level{{board.start, 0}};
        int jumps = 0;
        for (;;) {
            std::vector<Kept> next;
            for (const Kept& kept : level)
                search::ForEachJump(board, kept.marbles, [&](int d, int from) {
                    const search::Cells after = search::After(kept.marbles, d, from);
                    next.push_back({after, scoreOf(after)});
                });
            std::sort(next.begin(), next.end(), [](const Kept& a, const Kept& b) {
                return a.score != b.score ? a.score > b.score : a.marbles < b.marbles;
            });
            next.erase(
                std::unique(next.begin(), next.end(),
                            [](const Kept& a, const Kept& b) { return a.marbles == b.marbles; }),
                next.end());
            if (next.empty() || search::CountCells(level.front().marbles) <= 1) return jumps;
            if (int(next.size()) > width) next.resize(std::size_t(width));
            level = next;
            ++jumps;
        }
    };
    std::mt19937 random(5);
    for (int position = 0; position < 12; ++position) {
        int number = 0, jumps = 0;
        CellGrid grid{};
        while (!RandomMidGame(random, &number, &jumps, &grid)) {
        }
        SCOPED_TRACE(testing::Message() << "pattern " << number << ", " << jumps << " jumps");
        const search::PatternBoard board(grid);
        const search::HoleKeys<search::Cells> keys(board.holes, {});
        for (const auto score :
             {search::BeamScore::PROMISE, search::BeamScore::PROMISE_JUMPS_AND_EDGES}) {
            const std::vector<search::Step> steps = search::BeamSearch(board, keys, 8, 1, score);
            EXPECT_EQ(int(steps.size()), wholeLevels(board, 8, score));
            search::Cells marbles = board.start;
            for (const search::Step& step : steps) {
                ASSERT_TRUE(board.Jumpers(step.direction, marbles) & search::Bit(step.from));
                marbles = search::After(marbles, step.direction, step.from);
            }
        }
    }
}

// The hint's first slice on the full board no longer runs the beams in one piece: it
// stops within its count, and the hint is still a win.
TEST_F(HintSearchTest, TheFirstSliceStopsWithinItsCount) {
    HintSearch search(PatternTable[FULL_BOARD], GAME_LIMIT);
    EXPECT_FALSE(search.Continue(HINT_POSITIONS_A_SLICE));
    EXPECT_EQ(search.StepsTaken(), HINT_POSITIONS_A_SLICE);
    while (!search.Continue(HINT_POSITIONS_A_SLICE)) {
    }
    EXPECT_EQ(search.Answer().kind, HintKind::WIN);
    EXPECT_TRUE(JumpIsLegal(PatternTable[FULL_BOARD], search.Answer().jump));
}

}  // namespace
