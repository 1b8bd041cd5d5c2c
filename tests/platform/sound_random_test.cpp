// Sounds from "WAVE" resources on the headless back end's log, and the random
// generator: fresh at each launch, known under a fixed seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace {

// Both are the same 200 ms clip (8000 Hz, 8-bit, mono) in tests/platform/resources.
constexpr int TONE_A = 901;
constexpr int TONE_B = 902;
constexpr int NO_SUCH_SOUND = 999;

int WaitForQuit() {
    InputEvent event;
    while (!CurrentBackend().WaitEvent(NO_DEADLINE, &event) || event.kind != InputEvent::QUIT) {
    }
    return 0;
}

bool Play(headless::Session& session, int id) {
    bool played = false;
    session.Call([&] { played = PlaySound(id, ProgramInstance(), SOUND_RESOURCE | SOUND_ASYNC); });
    return played;
}

TEST(Sound, ANewSoundCutsThePlayingOneButNotOneThatHasEnded) {
    headless::Session session(WaitForQuit);
    ASSERT_TRUE(Play(session, TONE_A));
    EXPECT_EQ(session.SoundPlaying(), TONE_A);
    session.Advance(100);
    ASSERT_TRUE(Play(session, TONE_B));  // A has 100 ms left: cut
    EXPECT_EQ(session.SoundPlaying(), TONE_B);
    session.Advance(199);
    EXPECT_EQ(session.SoundPlaying(), TONE_B);
    session.Advance(1);
    EXPECT_EQ(session.SoundPlaying(), 0);
    ASSERT_TRUE(Play(session, TONE_A));  // at 300 ms
    session.Advance(200);
    ASSERT_TRUE(Play(session, TONE_B));  // A ends exactly now: heard whole

    const std::vector<headless::SoundEvent> sounds = session.Sounds();
    ASSERT_EQ(sounds.size(), 4u);
    const std::array<headless::SoundEvent, 4> expected = {{
        {TONE_A, 0, true},
        {TONE_B, 100, false},
        {TONE_A, 300, false},
        {TONE_B, 500, false},
    }};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sounds[i].id, expected[i].id);
        EXPECT_EQ(sounds[i].startMs, expected[i].startMs);
        EXPECT_EQ(sounds[i].cut, expected[i].cut);
    }
    session.ClearSounds();
    EXPECT_TRUE(session.SoundIds().empty());
    EXPECT_EQ(session.SoundPlaying(), TONE_B) << "clearing the log does not silence it";
}

TEST(Sound, AMissingResourceIsNotPlayedAndDoesNotCutTheOneSounding) {
    headless::Session session(WaitForQuit);
    ASSERT_TRUE(Play(session, TONE_A));
    EXPECT_FALSE(Play(session, NO_SUCH_SOUND));
    EXPECT_FALSE(Play(session, -1));
    EXPECT_EQ(session.SoundIds(), std::vector<int>{TONE_A});
    EXPECT_EQ(session.SoundPlaying(), TONE_A);
}

TEST(Random, AFixedSeedGivesTheKnownSequence) {
    const std::array<int, 10> known = {41,    18467, 6334,  26500, 19169,
                                       15724, 11478, 29358, 26962, 24464};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SeedRandom(1);
        for (int expected : known) EXPECT_EQ(Random(), expected);
    }
    // A headless session fixes the same seed, so a test's outcomes are known too.
    headless::Session session(WaitForQuit);
    int first = -1;
    session.Call([&] { first = Random(); });
    EXPECT_EQ(first, known[0]);
}

// The first draws of a launch of this binary, which prints them and leaves.
const bool DRAWS_PRINTED = [] {
    if (std::getenv("PLATFORM_TEST_PRINT_DRAWS") == nullptr) return false;
    for (int i = 0; i < 8; ++i) std::printf("%d ", Random());
    std::fflush(stdout);
    _exit(0);
}();

std::string DrawsOfALaunch() {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return "";
    const std::string command = std::string("PLATFORM_TEST_PRINT_DRAWS=1 '") + self + "'";
    FILE* launch = popen(command.c_str(), "r");
    if (launch == nullptr) return "";
    std::string draws;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, launch)) draws += buffer;
    pclose(launch);
    return draws;
}

TEST(Random, EachLaunchDrawsAFreshSequence) {
    const std::string first = DrawsOfALaunch(), second = DrawsOfALaunch();
    EXPECT_EQ(std::count(first.begin(), first.end(), ' '), 8) << first;
    EXPECT_NE(first, second);
}

TEST(Random, StaysInFifteenBitsAndReachesEveryOutcome) {
    SeedRandom(1);
    // The game maps each draw to an outcome 1..10 as 1 + n * 10 / 32768.
    std::array<int, 10> outcomes{};
    int lowest = 32767, highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const int n = Random();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 32767);
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
        ++outcomes[std::size_t(n * 10 / 32768)];
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
    for (int count : outcomes) EXPECT_GT(count, 9000);
}

}  // namespace
