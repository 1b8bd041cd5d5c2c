// The headless session itself, driving a small program that talks to the back end
// directly: input, the virtual clock, work on the program's thread, frames and closing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace {

constexpr std::uint64_t PERIOD_MS = 1000;

// What the program saw. Read by the test only while the program is idle, which the
// session's calls guarantee.
struct Seen {
    std::vector<InputEvent> inputs;
    std::vector<std::uint64_t> timeouts;  // virtual time of each
    bool quitSeen = false;
    std::thread::id thread;
};

// A message loop in miniature: waits for input with a one-second deadline; like the
// platform's timers, a deadline that passed is followed by one a period after now.
int RecordingProgram(Seen* seen) {
    Backend& backend = CurrentBackend();
    seen->thread = std::this_thread::get_id();
    std::uint64_t deadline = backend.Now() + PERIOD_MS;
    for (;;) {
        InputEvent event;
        if (!backend.WaitEvent(deadline, &event)) {
            // A wait may also end early (after work from the test): only a passed
            // deadline counts.
            if (backend.Now() < deadline) continue;
            seen->timeouts.push_back(backend.Now());
            deadline = backend.Now() + PERIOD_MS;
        } else if (event.kind == InputEvent::QUIT) {
            seen->quitSeen = true;
            return 7;
        } else {
            seen->inputs.push_back(event);
        }
    }
}

TEST(HeadlessSession, TapsArriveInOrderAtScreenCoordinates) {
    Seen seen;
    headless::Session session([&] { return RecordingProgram(&seen); });
    session.Tap(0, 0);
    session.Tap(239, 319);
    // Each tap is the pointer pressed and lifted at its point.
    ASSERT_EQ(seen.inputs.size(), 4u);
    EXPECT_EQ(seen.inputs[0].kind, InputEvent::TAP);
    EXPECT_EQ(seen.inputs[1].kind, InputEvent::RELEASE);
    EXPECT_EQ(seen.inputs[2].kind, InputEvent::TAP);
    EXPECT_EQ(seen.inputs[2].x, 239);
    EXPECT_EQ(seen.inputs[2].y, 319);
    EXPECT_EQ(seen.inputs[3].kind, InputEvent::RELEASE);
    EXPECT_EQ(seen.inputs[3].y, 319);
    EXPECT_TRUE(seen.timeouts.empty()) << "the clock moves only when the test moves it";
}

TEST(HeadlessSession, AdvanceDeliversEveryDeadlineAndAtOnceOnlyOne) {
    struct Case {
        const char* name;
        bool atOnce;
        std::uint64_t milliseconds;
        std::size_t timeouts;
        std::uint64_t lastAt;
    };
    const Case cases[] = {
        {"short of the first deadline", false, 999, 0, 0},
        {"exactly on it", false, 1000, 1, 1000},
        {"6000 s step by step", false, 6000 * 1000, 6000, 6000 * 1000},
        {"6000 s in one jump", true, 6000 * 1000, 1, 6000 * 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        headless::Session session([&] { return RecordingProgram(&seen); });
        if (c.atOnce) {
            session.AdvanceAtOnce(c.milliseconds);
        } else {
            session.Advance(c.milliseconds);
        }
        EXPECT_EQ(session.Now(), c.milliseconds);
        ASSERT_EQ(seen.timeouts.size(), c.timeouts);
        if (c.timeouts > 0) {
            EXPECT_EQ(seen.timeouts.back(), c.lastAt);
        }
    }
}

TEST(HeadlessSession, CallRunsOnTheProgramThreadAndMayRunANestedLoop) {
    Seen seen;
    headless::Session session([&] { return RecordingProgram(&seen); });
    std::thread::id ranOn;
    session.Call([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, seen.thread);

    // Work that waits for a tap in a loop of its own, as a modal dialog would: Call
    // returns once that loop is idle, and the next tap reaches it, not the outer loop.
    bool nestedGotTap = false, nestedDone = false;
    session.Call([&] {
        InputEvent event;
        while (!CurrentBackend().WaitEvent(NO_DEADLINE, &event)) {
        }
        nestedGotTap = event.kind == InputEvent::TAP && event.x == 5;
        nestedDone = true;
    });
    EXPECT_FALSE(nestedDone);
    session.PointerDown(5, 6);
    EXPECT_TRUE(nestedGotTap);
    EXPECT_TRUE(nestedDone);
    EXPECT_TRUE(seen.inputs.empty());
    session.PointerDown(7, 8);
    EXPECT_EQ(seen.inputs.size(), 1u);
}

TEST(HeadlessSession, WakeFromAnotherThreadIsDeliveredBeforeTheNextRead) {
    Seen seen;
    headless::Session session([&] { return RecordingProgram(&seen); });
    std::thread([] { CurrentBackend().Wake(InputEvent{InputEvent::RAISE}); }).join();
    // Readers wait for the program to settle, so the woken event has been taken.
    EXPECT_EQ(session.Now(), 0u);
    ASSERT_EQ(seen.inputs.size(), 1u);
    EXPECT_EQ(seen.inputs[0].kind, InputEvent::RAISE);
}

TEST(HeadlessSession, CloseSendsQuitAndTheExitCodeIsKept) {
    Seen seen;
    headless::Session session([&] { return RecordingProgram(&seen); });
    EXPECT_FALSE(session.Finished());
    EXPECT_EQ(session.ExitCode(), -1);
    session.Close();
    EXPECT_TRUE(seen.quitSeen);
    EXPECT_TRUE(session.Finished());
    EXPECT_EQ(session.ExitCode(), 7);
    session.Tap(1, 1);  // nothing left to receive it: no hang
    EXPECT_TRUE(seen.inputs.empty());
}

TEST(HeadlessSession, EndingTheSessionClosesARunningProgram) {
    Seen seen;
    {
        headless::Session session([&] { return RecordingProgram(&seen); });
        session.Tap(3, 4);
    }
    EXPECT_TRUE(seen.quitSeen);
    // The platform is back to its default state: a new session starts afresh.
    Seen again;
    headless::Session session([&] { return RecordingProgram(&again); });
    EXPECT_EQ(session.Now(), 0u);
    EXPECT_EQ(session.FramesPresented(), 0);
}

TEST(HeadlessSession, ProgramThatEndsByItselfFinishesTheSession) {
    headless::Session session([] { return 3; });
    EXPECT_TRUE(session.Finished());
    EXPECT_EQ(session.ExitCode(), 3);
    session.Advance(5000);
    EXPECT_EQ(session.Now(), 5000u);
}

TEST(HeadlessSession, PresentedFramesAreReadableAndSavedAsBmp) {
    auto program = [] {
        Canvas screen(SCREEN_WIDTH, SCREEN_HEIGHT, 0xFFFFFF);
        screen.At(10, 20) = 0x123456;
        screen.At(239, 319) = 0xFF0000;
        CurrentBackend().Present(screen);
        screen.At(0, 0) = 0x00FF00;
        CurrentBackend().Present(screen);
        CurrentBackend().SetTitle("Demo");
        InputEvent event;
        while (!CurrentBackend().WaitEvent(NO_DEADLINE, &event) || event.kind != InputEvent::QUIT) {
        }
        return 0;
    };
    headless::Session session(program);
    EXPECT_EQ(session.FramesPresented(), 2);
    EXPECT_EQ(session.Pixel(10, 20), 0x123456u);
    EXPECT_EQ(session.Pixel(0, 0), 0x00FF00u);
    EXPECT_EQ(session.Pixel(1, 0), 0xFFFFFFu);
    const std::vector<std::uint32_t> screen = session.Screen();
    ASSERT_EQ(screen.size(), std::size_t(SCREEN_WIDTH * SCREEN_HEIGHT));
    EXPECT_EQ(screen.back(), 0xFF0000u);
    EXPECT_EQ(session.DesktopTitle(), "Demo");

    // The saved file is a plain bottom-up BMP: the last pixel of the screen is stored
    // at the end of the first row in the file.
    const std::string path = ::testing::TempDir() + "headless_screen.bmp";
    ASSERT_TRUE(session.SaveScreenBmp(path));
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    ASSERT_GT(bytes.size(), 54u);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                             bytes[at + 3] << 24);
    };
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(u32(18), std::uint32_t(SCREEN_WIDTH));
    EXPECT_EQ(u32(22), std::uint32_t(SCREEN_HEIGHT));
    const int bytesPerPixel = (bytes[28] | bytes[29] << 8) / 8;
    const std::size_t rowBytes = (std::size_t(SCREEN_WIDTH) * bytesPerPixel + 3) / 4 * 4;
    const std::size_t lastPixel = u32(10) + (SCREEN_WIDTH - 1) * std::size_t(bytesPerPixel);
    ASSERT_LT(lastPixel + 2, bytes.size());
    EXPECT_EQ(bytes[lastPixel + 2], 0xFF);  // red, stored blue-green-red
    EXPECT_EQ(bytes[lastPixel + 1], 0x00);
    const std::size_t firstPixelOfTopRow = u32(10) + rowBytes * (SCREEN_HEIGHT - 1);
    EXPECT_EQ(bytes[firstPixelOfTopRow + 1], 0xFF);  // green
}

}  // namespace
