// Proofs by jump counts: the certificate check, positions that games reach never ruled
// out, and the fewest marbles on Asymmetry and Entropy proved.
#include "tools/solver/jump_counts.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/patterns.h"
#include "core/search/position_classes.h"
#include "tests/pattern_numbers.h"
#include "tools/solver/known_endings.h"
#include "tools/solver/pattern_solver.h"

namespace {

using solver::Cells;

using namespace test_data;  // the patterns by name

constexpr std::uint64_t CASES = 20'000;

class JumpCountsTest : public ::testing::Test {
protected:
    JumpCountsTest() { InitPatternTable(); }
};

// The weights of one on every hole add up the marbles: each jump takes one off. That shows
// a position with fewer marbles than the start unreachable when no jump may be made, and
// shows nothing when as many jumps may be made as the marbles it lacks.
TEST_F(JumpCountsTest, ACertificateIsCheckedAgainstEveryCountItsCaseAllows) {
    const solver::PatternBoard board(PatternTable[ENTROPY]);
    const solver::JumpCounts counts(board);
    const int holes = solver::CountCells(board.holes);
    const std::size_t jumps = counts.Jumps().size();
    const Cells fewer = board.start & (board.start - 1);  // one marble off
    const Cells two = fewer & (fewer - 1);
    const std::vector<std::int64_t> ones(holes, 1);
    const std::vector<int> none(jumps, 0), one(jumps, 1), twoEach(jumps, 2);
    struct Case {
        const char* what;
        Cells position;
        const std::vector<int>& high;
        bool refuted;
    };
    const Case cases[] = {
        {"one marble off, no jump allowed", fewer, none, true},
        {"one marble off, one jump each", fewer, one, false},
        {"two off, one jump each", two, one, false},
        {"the start itself, no jump", board.start, none, false},
        {"two off, two jumps each", two, twoEach, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(counts.Refutes(c.position, ones, none, c.high), c.refuted);
    }
    // At least one jump each, more than the two marbles lacking allow.
    EXPECT_TRUE(counts.Refutes(two, ones, one, twoEach));
    // Weights that add nothing up refute nothing, and weights too large are not taken.
    EXPECT_FALSE(counts.Refutes(fewer, std::vector<std::int64_t>(holes, 0), none, none));
    EXPECT_FALSE(counts.Refutes(fewer, std::vector<std::int64_t>(holes, 1 << 30), none, none));
}

// Every position of a real game has counts in whole numbers: the game's own.
TEST_F(JumpCountsTest, NoPositionAGameReachesIsRuledOut) {
    for (const int pattern : {DIAMOND, ASYMMETRY, ENTROPY}) {
        SCOPED_TRACE(pattern);
        const solver::Verdict verdict = solver::Decide(
            PatternTable[pattern], {.proof = false, .knownEnding = solver::KnownEnding(pattern)});
        ASSERT_FALSE(verdict.jumps.empty());
        const solver::PatternBoard board(PatternTable[pattern]);
        solver::JumpCounts counts(board);
        for (std::size_t made = 0; made <= verdict.jumps.size(); made += 3) {
            const std::vector<solver::Jump> first(verdict.jumps.begin(),
                                                  verdict.jumps.begin() + made);
            const auto position = solver::Replay(PatternTable[pattern], first);
            ASSERT_TRUE(position.has_value());
            EXPECT_FALSE(counts.Unreachable(*position, CASES)) << made << " jumps";
        }
        const auto last = solver::Replay(PatternTable[pattern], verdict.jumps);
        EXPECT_FALSE(counts.Unreachable(*last, CASES));
    }
}

TEST_F(JumpCountsTest, NoGameOnEntropyOrAsymmetryEndsWithThreeMarbles) {
    struct Case {
        int pattern;
        std::uint64_t endings;
    };
    for (const Case c : {Case{ASYMMETRY, 118}, Case{ENTROPY, 140}}) {
        SCOPED_TRACE(c.pattern);
        const solver::Verdict verdict = solver::Decide(
            PatternTable[c.pattern], {.knownEnding = solver::KnownEnding(c.pattern)});
        EXPECT_EQ(verdict.fewestLeft, PATTERN_START_FEWEST[c.pattern]);
        EXPECT_EQ(verdict.provedAtLeast, 4);
        EXPECT_TRUE(verdict.FewestProved());
        EXPECT_FALSE(verdict.searchedAll);
        ASSERT_TRUE(verdict.counts.has_value());
        const solver::CountProof& proof = *verdict.counts;
        EXPECT_TRUE(proof.proved);
        EXPECT_EQ(proof.endings, c.endings);
        // Some have counts in whole numbers: the proof had to go back from those.
        EXPECT_GT(proof.open, 0u);
        EXPECT_GT(proof.positions, 0u);
    }
}

// Games on Asymmetry end with 4: going back from its positions of 4 comes to the start.
// With too few positions allowed, the proof for 3 gives up.
TEST_F(JumpCountsTest, TheProofDoesNotHoldWhereAGameEndsOrPastItsLimits) {
    const solver::PatternBoard board(PatternTable[ASYMMETRY]);
    const solver::PositionClasses classes(board);
    const solver::CountProof four =
        solver::ProveNoneLeft(board, classes, 4, {.positions = 1'000'000, .cases = 1'000'000});
    EXPECT_FALSE(four.proved);
    EXPECT_LT(four.positions, 1'000'000u) << "it should come to the start, not to the limit";
    EXPECT_TRUE(solver::ProveNoneLeft(board, classes, 3).proved);
    EXPECT_FALSE(solver::ProveNoneLeft(board, classes, 3, {.positions = 5}).proved);
}

}  // namespace
