// Windows and the message loop: timers, painting by composition, z-order, closing and
// destroying.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/text.h"
#include "tests/platform/test_program.h"

namespace platform_test {
namespace {

// The tests run a small program on the headless back end and drive it from outside: they advance
// its clock, run code inside it with Call, press keys or close it, then compare the recorded
// messages, the screen and the counters. Start clears the record and launches the program, whose
// setup runs before its main loop, at time 0, so timers set there tick on whole periods. One test
// needs no session, as it asks the real back end for a window without a display.
TEST(WindowManager, TicksThatFallDueTogetherMergeIntoOne) {
    auto session = Start([] { SetTimer(seen.mainWindow, 1, 1000); });
    const int frames = session->FramesPresented();
    // Ticks due at 1000, 2000, 3000, 4000 and 5000 are all overdue after this single jump, yet
    // only one is delivered. The period still counts from time 0, not from the late delivery, so
    // the next tick comes at 6000 and not at 6500.
    session->AdvanceAtOnce(5500);
    EXPECT_EQ(Only(seen.main, MSG_TIMER).size(), 1u) << "a stall gives one tick, not a burst";
    session->Advance(499);
    EXPECT_EQ(Only(seen.main, MSG_TIMER).size(), 1u)
        << "the next one is due on the period, at 6000";
    session->Advance(1);
    EXPECT_EQ(Only(seen.main, MSG_TIMER).size(), 2u);
    // The clock goes from 6000 to 16000 in steps here, not in one jump, so the ten ticks from 7000
    // to 16000 arrive one by one and make 2 + 10 = 12.
    session->Advance(10000);
    EXPECT_EQ(Only(seen.main, MSG_TIMER).size(), 12u);
    EXPECT_EQ(session->FramesPresented(), frames) << "nothing changed, nothing presented";
}

// A timer of a hidden window wakes nobody and reaches nobody; shown, the window gets its
// ticks again on the timer's own rhythm (set at 0: 1000, 2000, ...), with no late tick for
// the time it was hidden; hidden again, it rests again.
TEST(WindowManager, TimersOfAHiddenWindowAreHeldUntilItShows) {
    // Declared before the session because the setup code writes to it through a reference.
    Window dialog = Window::NONE;
    auto session = Start([&] {
        dialog = CreateModelessDialog(ProgramInstance(),
                                      FindDialogTemplate(ProgramInstance(), HIDDEN_DIALOG),
                                      seen.mainWindow, RecordingDialogProc, 0);
        SetTimer(dialog, 7, 1000);
    });
    ASSERT_NE(dialog, Window::NONE);
    const auto ticks = [] { return Only(seen.dialog, MSG_TIMER).size(); };
    // A baseline taken after the launch, so that the later counts cover the timer alone.
    const int wakeUps = session->WakeUps();
    session->Advance(5500);
    EXPECT_EQ(ticks(), 0u);
    EXPECT_EQ(session->WakeUps(), wakeUps) << "a hidden window's timer woke the program";

    // Shown at 5500, halfway between two ticks. Five ticks have passed unseen by now, and none of
    // them may be made up for.
    session->Call([&] { ShowWindow(dialog, SHOW_NORMAL); });
    EXPECT_EQ(ticks(), 0u) << "a tick held while hidden was delivered when the window showed";
    session->Advance(499);
    EXPECT_EQ(ticks(), 0u);
    session->Advance(1);
    EXPECT_EQ(ticks(), 1u) << "on the rhythm: at 6000";
    session->Advance(2000);
    EXPECT_EQ(ticks(), 3u);
    // One wake-up for each tick, at 6000, 7000 and 8000. Running code through Call does not add to
    // the count.
    EXPECT_EQ(session->WakeUps(), wakeUps + 3);

    // Hidden and shown again in one go, between two ticks: the rhythm holds.
    session->Call([&] {
        ShowWindow(dialog, SHOW_HIDE);
        ShowWindow(dialog, SHOW_NORMAL);
    });
    // From 8000 to 9000: had hiding and showing lost the timer or left it held, this fourth tick
    // would be missing.
    session->Advance(1000);
    EXPECT_EQ(ticks(), 4u);

    session->Call([&] { ShowWindow(dialog, SHOW_HIDE); });
    session->Advance(10000);
    EXPECT_EQ(ticks(), 4u);
    EXPECT_EQ(session->WakeUps(), wakeUps + 4);
    // The same held through a stall that the window shows in the middle of.
    session->Call([&] { ShowWindow(dialog, SHOW_NORMAL); });
    session->AdvanceAtOnce(250);
    EXPECT_EQ(ticks(), 4u) << "shown at 19000: next due at 20000";
    session->Advance(750);
    EXPECT_EQ(ticks(), 5u);
}

// A timer the program holds wakes nobody, as one of a hidden window; let go, it ticks on in
// the rhythm it was set in (at 0: 1000, 2000, ...). Held twice or let go twice changes nothing.
TEST(WindowManager, AHeldTimerRestsAndGoesOnInItsRhythm) {
    // The clock in this test: a tick at 1000, then held until 7300, let go there, and ticks again
    // at 8000 and 9000.
    auto session = Start([] { SetTimer(seen.mainWindow, 1, 1000); });
    const auto ticks = [] { return Only(seen.main, MSG_TIMER).size(); };
    session->Advance(1000);
    ASSERT_EQ(ticks(), 1u);
    session->Call([] {
        EXPECT_TRUE(HoldTimer(seen.mainWindow, 1, true));
        EXPECT_TRUE(HoldTimer(seen.mainWindow, 1, true));
        EXPECT_FALSE(HoldTimer(seen.mainWindow, 2, true)) << "no such timer";
    });
    // Counted only after the hold is in place, so the tick at 1000 is not part of it.
    const int wakeUps = session->WakeUps();
    session->Advance(5300);
    EXPECT_EQ(ticks(), 1u);
    EXPECT_EQ(session->WakeUps(), wakeUps) << "a held timer woke the program";

    // Shown or hidden, the window does not let it go: only the program does.
    session->Call([] { ShowWindow(seen.mainWindow, SHOW_NORMAL); });
    session->Advance(1000);
    EXPECT_EQ(ticks(), 1u);
    session->Call([] {
        // Holds are not counted: two holds followed by a single release would free the timer as
        // well, and the second release is harmless.
        HoldTimer(seen.mainWindow, 1, false);
        HoldTimer(seen.mainWindow, 1, false);
    });
    EXPECT_EQ(ticks(), 1u) << "no late tick for the time it was held";
    session->Advance(699);
    EXPECT_EQ(ticks(), 1u);
    session->Advance(1);
    EXPECT_EQ(ticks(), 2u) << "on the rhythm: at 8000";
    session->Advance(1000);
    EXPECT_EQ(ticks(), 3u);
}

TEST(WindowManager, PaintDrawsIntoTheClientAreaThroughSurfaces) {
    // Each field starts at a value the checks below reject, so the test fails if the paint code
    // never runs.
    struct Results {
        bool copied = false;
        bool otherOperation = true;
        int textHeight = 0;
        Bitmap previous = Bitmap(1);
    } results;
    auto session = Start();
    // The paint code is set from inside the program once it is running, so the first painting at
    // launch does not use it.
    session->Call([&] {
        seen.paint = [&](Window window) {
            PaintInfo paint;
            const Surface screen = BeginPaint(window, &paint);
            const Surface memory = CreateCompatibleSurface(screen);
            const Bitmap tile = LoadBitmap(ProgramInstance(), RED_TILE);
            // Selecting a bitmap returns the one held before. It is kept so that it can be put
            // back before the tile is deleted, and the surface goes last, when nothing uses it any
            // more.
            results.previous = SelectBitmap(memory, tile);
            results.copied = BlockCopy(screen, 5, 5, 20, 20, memory, 0, 0, COPY_SOURCE);
            // An unknown operation must report failure and leave the target alone. The white pixel
            // checked at (60, 41) lies inside this block.
            results.otherOperation = BlockCopy(screen, 50, 5, 20, 20, memory, 0, 0, 0x00EE0086);
            SelectBitmap(memory, results.previous);
            DeleteBitmap(tile);
            DeleteSurface(memory);
            const Rect text{100, 100, 200, 200};
            results.textHeight = DrawText(screen, "one\ntwo\nthree", &text, 17);
            EndPaint(window, &paint);
        };
        // Asks for a repaint of the whole client area, with erasing, which brings the paint code
        // above into play.
        InvalidateRect(seen.mainWindow, nullptr, true);
    });
    EXPECT_TRUE(results.copied);
    EXPECT_FALSE(results.otherOperation) << "only the plain copy is known";
    EXPECT_EQ(results.previous, Bitmap::NONE) << "a new memory surface holds no bitmap";
    EXPECT_EQ(results.textHeight, 3 * TextLineHeight());
    // The main window's client area starts below the title bar, at (0, 26).
    EXPECT_EQ(session->Pixel(5, 31), BLACK);
    EXPECT_EQ(session->Pixel(15, 41), RED);
    EXPECT_EQ(session->Pixel(4, 31), WHITE) << "erased with the class brush";
    EXPECT_EQ(session->Pixel(60, 41), WHITE);
    int ink = 0;
    // The text rectangle starts at client y 100, which is 100 + 26 = 126 on the screen.
    for (int y = 126; y < 126 + 3 * TextLineHeight(); ++y)
        for (int x = 100; x < 200; ++x) ink += session->Pixel(x, y) != WHITE;
    EXPECT_GT(ink, 20) << "the text is drawn";
}

TEST(WindowManager, OwnedWindowsStayAboveAnOwnerThatComesForward) {
    // The main window brings itself forward at every paint, as the game's does; its
    // dialog stays on top and the screen settles.
    Window dialog = Window::NONE;
    auto session = Start([&] {
        seen.paint = [](Window window) {
            PaintInfo paint;
            const Surface screen = BeginPaint(window, &paint);
            const Surface memory = CreateCompatibleSurface(screen);
            const Bitmap previous = SelectBitmap(memory, LoadBitmap(ProgramInstance(), RED_TILE));
            BlockCopy(screen, 20, 20, 20, 20, memory, 0, 0, COPY_SOURCE);    // under the dialog
            BlockCopy(screen, 200, 200, 20, 20, memory, 0, 0, COPY_SOURCE);  // beside it
            SelectBitmap(memory, previous);
            DeleteSurface(memory);
            EndPaint(window, &paint);
            // Coming forward from within painting is the risky part: if it caused another paint,
            // the window would repaint without end.
            ShellWindowCall(window, SHELL_TO_FRONT);
        };
        dialog = CreateModelessDialog(ProgramInstance(),
                                      FindDialogTemplate(ProgramInstance(), HIDDEN_DIALOG),
                                      seen.mainWindow, RecordingDialogProc, 0);
        ShowWindow(dialog, SHOW_NORMAL);
        SetTimer(seen.mainWindow, 1, 1000);
    });
    // The first tile starts at client (20, 20), screen (20, 46), so this point would be red if the
    // owner were on top. The second starts at screen (200, 226), clear of the dialog.
    EXPECT_EQ(session->Pixel(30, 56), WHITE) << "the dialog covers the owner's picture";
    EXPECT_EQ(session->Pixel(210, 236), RED) << "the owner's picture beside the dialog";
    EXPECT_EQ(headless::WindowAt(30, 56), dialog);
    EXPECT_EQ(headless::WindowAt(210, 236), seen.mainWindow);

    // The same must hold when the program asks for the front outside painting.
    session->Call([] { SetForegroundWindow(seen.mainWindow); });
    EXPECT_EQ(headless::WindowAt(30, 56), dialog);
    const int frames = session->FramesPresented();
    // Three timer ticks pass through the loop. An unchanged frame count shows that the screen has
    // settled and is not being painted over and over.
    session->Advance(3000);
    EXPECT_EQ(session->FramesPresented(), frames);
}

TEST(WindowManager, ClosingEndsTheProgramFromAnyLoop) {
    // The desktop's close button reaches the main window as MSG_CLOSE; destroying it
    // takes what it owns along, and nested loops give way to the quit.
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    // In the last two cases the setup does not return until its nested loop ends, so the close
    // arrives before the main loop has begun. The quit must end the inner loop and then still be
    // there for the outer one.
    const Case cases[] = {
        {"main loop", [] { MakeControlsDialog(); }},
        {"modal dialog",
         [] {
             RunModalDialog(ProgramInstance(), FindDialogTemplate(ProgramInstance(), OK_DIALOG),
                            seen.mainWindow, OkDialogProc, 0);
         }},
        {"question box", [] { MessageBox(seen.mainWindow, "Sure?", "Confirm...", 36); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = Start(c.setUp);
        session->Close();
        EXPECT_TRUE(session->Finished());
        // The code comes from the main window's procedure, which posts quit with 0 when it is
        // destroyed.
        EXPECT_EQ(session->ExitCode(), 0);
        const auto destroyed = Only(seen.main, MSG_DESTROY);
        ASSERT_EQ(destroyed.size(), 1u);
        // The question box does not use the recording procedure, so the dialog record is empty in
        // that case and there is nothing to check.
        if (!seen.dialog.empty()) {
            const auto dialogDestroyed = Only(seen.dialog, MSG_DESTROY);
            ASSERT_EQ(dialogDestroyed.size(), 1u) << "the owned dialog is destroyed too";
        }
    }
}

TEST(WindowManager, DestroyingHandlesSafely) {
    Window dialog = Window::NONE;
    auto session = Start([&] { dialog = MakeControlsDialog(); });
    session->Call([&] {
        EXPECT_FALSE(DestroyWindow(Window::NONE));
        // The control's handle is fetched while the dialog still exists, to be tried again once it
        // is stale.
        const Window control = GetDialogItem(dialog, PUSH_BUTTON);
        EXPECT_TRUE(DestroyWindow(dialog));
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_FALSE(IsWindow(control)) << "its controls go with it";
        EXPECT_FALSE(DestroyWindow(dialog)) << "a stale handle names nothing";
        // A message to a destroyed window reaches no procedure and gives 0.
        EXPECT_EQ(SendMessage(control, CHECKBOX_GET, 0, 0), 0);
    });
    EXPECT_FALSE(session->Finished()) << "the main window lives on";
    EXPECT_EQ(session->Pixel(20, 66), WHITE) << "the dialog is gone from the screen";
}

TEST(WindowManager, MainWindowGivesTheDesktopItsTitleAndComesForwardWhenRaised) {
    auto session = Start();
    EXPECT_EQ(session->DesktopTitle(), "Platform Test");
    session->Call([] {
        // Class and title must both match: the next lookup has the right class but another title
        // and finds nothing.
        EXPECT_EQ(FindTopLevelWindow("platformtest", "Platform Test"), seen.mainWindow)
            << "class names are found regardless of case";
        EXPECT_EQ(FindTopLevelWindow("PlatformTest", "Another"), Window::NONE);
        // Stands in for the desktop asking the program to come forward. The count of exactly 1
        // below also shows that launching did not raise the window by itself.
        CurrentBackend().Wake(InputEvent{InputEvent::RAISE});
    });
    EXPECT_EQ(session->RaiseCount(), 1);
}

TEST(WindowManager, WithoutADisplayNoWindowIsMadeAndTheReasonIsKept) {
    // The real (SDL) back end, asked for an X display where there is none.
    auto saved = [](const char* name) -> std::optional<std::string> {
        // The value is copied because the pointer from getenv may not survive the changes to the
        // environment below. An optional keeps a variable that was unset apart from one that was
        // empty.
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto driver = saved("SDL_VIDEODRIVER"), display = saved("DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");

    WindowClass windowClass;
    windowClass.procedure = DefaultWindowProc;
    windowClass.className = "NoDisplay";
    ASSERT_TRUE(RegisterWindowClass(windowClass));
    EXPECT_FALSE(RegisterWindowClass(windowClass)) << "the name is taken";
    EXPECT_EQ(CreateWindow("NoDisplay", "Nothing", STYLE_VISIBLE, USE_DEFAULT, USE_DEFAULT,
                           USE_DEFAULT, USE_DEFAULT, Window::NONE, ProgramInstance()),
              Window::NONE);
    // The failed call returns only an empty handle, so the reason has to be read from the error
    // text. The next failure replaces it with one that names the unknown class.
    EXPECT_NE(LastErrorText().find("display"), std::string::npos) << LastErrorText();
    EXPECT_EQ(
        CreateWindow("NoSuchClass", "Nothing", 0, 0, 0, 10, 10, Window::NONE, ProgramInstance()),
        Window::NONE);
    EXPECT_NE(LastErrorText().find("NoSuchClass"), std::string::npos) << LastErrorText();
    // Shut down while the altered environment is still in place, before the old values return for
    // the tests that follow.
    ShutdownPlatform();

    if (driver)
        setenv("SDL_VIDEODRIVER", driver->c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    // No else is needed here: DISPLAY was removed above, so if it was unset before, it already is
    // again.
    if (display) setenv("DISPLAY", display->c_str(), 1);
}

TEST(WindowManager, AProgramStartedAfterAnotherStartsAsTheFirstDidWhateverItLeftOpen) {
    // Both launches use the same setup, so any difference between their screens must come from
    // state that outlived the first program.
    auto setUp = [] {
        const Window combo = GetDialogItem(MakeControlsDialog(), COMBO_BOX);
        for (const char* item : {"One", "Two", "Three"})
            SendMessage(combo, COMBO_ADD_ITEM, 0, LParam(item));
        SendMessage(combo, COMBO_SELECT, 0, 0);
    };
    std::vector<std::uint32_t> fresh;
    {
        // The inner block ends the first session before the second starts; only the picture in
        // fresh is carried over.
        auto first = Start(setUp);
        fresh = first->Screen();
        // Left behind on purpose: focus marks shown, the focus moved, a drop-down list open.
        first->Key(KEY_TAB);
        first->Key(KEY_TAB);
        first->Key(KEY_F4);
        // Makes sure the keys really changed the picture. Otherwise the final comparison could
        // pass with nothing left behind to clear.
        ASSERT_NE(first->Screen(), fresh);
    }
    auto second = Start(setUp);
    EXPECT_EQ(second->Screen(), fresh);
}

}  // namespace
}  // namespace platform_test
