// Clock tests: its text, its ticks on the board screen's label, and when it stands still.
#include "core/clock.h"

#include <string>

#include "tests/game_fixture.h"

namespace {

using game_test::GameTest;

TEST(FormatClockTest, Texts) {
    struct Case {
        int minutes, seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, "00:01"},
        {0, 59, "00:59"},
        {1, 0, "01:00"},
        {9, 5, "09:05"},
        {10, 0, "10:00"},
        {99, 59, "99:59"},
        {100, 0, "100:00"},
        {999, 9, "999:09"},
        {1000, 0, "1000:00"},
        {9999, 59, "9999:59"},
        // Past what the label has room for, the clock stands at its last time.
        {10000, 0, "9999:59"},
        {123456, 7, "9999:59"},
        {2147483647, 59, "9999:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatClock(c.minutes, c.seconds), c.text) << c.minutes << ":" << c.seconds;
    }
}

class ClockTest : public GameTest {
protected:
    // Starts a game and lets the clock run to its first tick, so that the test stands just
    // after a tick whatever the timer's phase was when the game started.
    void NewGameAtFirstTick() {
        NewGame();
        ASSERT_EQ(ElapsedText(), "");
        for (int step = 0; step < 11 && ElapsedText().empty(); ++step) session().Advance(100);
        ASSERT_EQ(ElapsedText(), "00:01");
    }
    // Advances by whole ticks from just after a tick.
    void Ticks(int count) { session().Advance(std::uint64_t(count) * 1000); }
};

TEST_F(ClockTest, TicksShowTheElapsedTime) {
    struct Step {
        int ticks;  // more ticks since the last step
        const char* text;
        int minutes, seconds;
    };
    const Step steps[] = {
        {58, "00:59", 0, 59},      // 59 ticks
        {1, "01:00", 1, 0},        // the 60th: seconds never show 60
        {540, "10:00", 10, 0},     // 600 ticks
        {5400, "100:00", 100, 0},  // 6000 ticks: the minutes take a third digit
    };
    NewGameAtFirstTick();
    for (const Step& step : steps) {
        Ticks(step.ticks);
        EXPECT_EQ(ElapsedText(), step.text);
        EXPECT_EQ(gameState.clockMinutes, step.minutes);
        EXPECT_EQ(gameState.clockSeconds, step.seconds);
    }
}

TEST_F(ClockTest, NoGameNoClock) {
    session().Advance(5000);
    EXPECT_EQ(ElapsedText(), "");
    EXPECT_EQ(gameState.clockMinutes, 0);
    EXPECT_EQ(gameState.clockSeconds, 0);
}

TEST_F(ClockTest, ANewGameBlanksTheLabelAndRestartsTheCount) {
    NewGameAtFirstTick();
    Ticks(75);
    ASSERT_EQ(ElapsedText(), "01:16");
    NewGame();
    EXPECT_EQ(ElapsedText(), "");
    EXPECT_EQ(gameState.clockMinutes, 0);
    EXPECT_EQ(gameState.clockSeconds, 0);
    session().Advance(1000);
    EXPECT_EQ(ElapsedText(), "00:01");
}

TEST_F(ClockTest, ALongGameStopsAtTheLastTimeThatFits) {
    NewGameAtFirstTick();
    Call([] {
        gameState.clockMinutes = 9999;
        gameState.clockSeconds = 57;
    });
    Ticks(1);
    EXPECT_EQ(ElapsedText(), "9999:58");
    Ticks(1);
    EXPECT_EQ(ElapsedText(), "9999:59");
    Ticks(1);
    EXPECT_EQ(ElapsedText(), "9999:59");
    Ticks(100);
    EXPECT_EQ(ElapsedText(), "9999:59");
    EXPECT_EQ(gameState.clockMinutes, 10001);
}

TEST_F(ClockTest, TheBoardScreenAnswersTicksWithZero) {
    NewGame();
    LResult result = -1;
    Call([&] { result = SendMessage(uiHandles.boardScreen, MSG_TIMER, 1, 0); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ElapsedText(), "00:01");
}

}  // namespace
