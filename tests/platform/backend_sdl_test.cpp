// The SDL back end on SDL's offscreen video driver: the window's scale and layout, the
// pixels it shows, input mapped to screen coordinates, and running without a display
// or an audio device.
#include "platform/backend_sdl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/backend.h"
#include "platform/platform.h"
#include "tests/platform/sdl_testing.h"

namespace {

constexpr int TONE = 901;  // a 200 ms clip in tests/platform/resources

// The layout rule against the cases the page is held to as well, as it calls the rule.
TEST(ScreenPlacement, TheSharedCases) {
    std::ifstream file(std::string(TARNOVELLE_SOURCE_DIR) + "/tests/platform/screen_fit_cases.txt");
    ASSERT_TRUE(file) << "no screen_fit_cases.txt";
    int count = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int width = 0, height = 0, minButton = 0, whole = 0;
        ScreenPlacement want;
        ASSERT_TRUE(fields >> width >> height >> minButton >> want.scale >> whole >> want.left >>
                    want.top >> want.width >> want.height >> want.frameWidth >> want.frameHeight)
            << line;
        SCOPED_TRACE(line);
        const ScreenPlacement place = PlaceScreen(width, height, minButton);
        EXPECT_EQ(place.scale, want.scale);
        EXPECT_EQ(place.whole, whole != 0);
        EXPECT_EQ(place.left, want.left);
        EXPECT_EQ(place.top, want.top);
        EXPECT_EQ(place.width, want.width);
        EXPECT_EQ(place.height, want.height);
        EXPECT_EQ(place.frameWidth, want.frameWidth);
        EXPECT_EQ(place.frameHeight, want.frameHeight);
        ++count;
    }
    EXPECT_GE(count, 10) << "the file was read to its end";
}

// The middle of every frame pixel (the bar's too), as the window shows it, leads back to
// that pixel, and the surround's first pixels to none: today's frame, the taller bar and
// the bar beside.
TEST(ScreenPlacement, EachPixelsMiddleMapsBackToIt) {
    struct Case {
        int width, height, minButton;
    };
    for (const Case& c : {Case{800, 600, 0},
                          {1170, 2532, 0},
                          {500, 700, 0},
                          {719, 960, 0},
                          {1170, 2532, 132},
                          {2532, 1170, 132},
                          {1236, 2745, 132}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const ScreenPlacement place = PlaceScreen(c.width, c.height, c.minButton);
        const float across = float(place.width) / float(place.frameWidth);
        const float down = float(place.height) / float(place.frameHeight);
        int x = -1, y = -1;
        for (int i = 0; i < place.frameHeight; ++i) {
            const int column = i * place.frameWidth / place.frameHeight;
            ASSERT_TRUE(ScreenPointAt(place, float(place.left) + (float(column) + 0.5f) * across,
                                      float(place.top) + (float(i) + 0.5f) * down, &x, &y));
            ASSERT_EQ(x, column);
            ASSERT_EQ(y, i);
        }
        EXPECT_FALSE(ScreenPointAt(place, float(place.left) - 0.5f, float(place.top), &x, &y));
        EXPECT_FALSE(
            ScreenPointAt(place, float(place.left), float(place.top + place.height), &x, &y));
        EXPECT_FALSE(
            ScreenPointAt(place, float(place.left + place.width), float(place.top), &x, &y));
        EXPECT_TRUE(ScreenPointAt(place, float(place.left), float(place.top), &x, &y));
        EXPECT_EQ(x, 0);
    }
}

TEST(ScreenPlacement, OpeningScaleFitsNinetyPercentAndIsAtLeastTwo) {
    struct Case {
        int width, height, scale;
    };
    const Case cases[] = {
        {1920, 1200, 3},  // 1080 px of height: 3 × 344 = 1032 fits
        {1920, 1080, 2},  // 972 < 1032
        {3840, 2160, 5}, {1024, 768, 2},
        {800, 600, 2},  // too small for 2× comfortably: 2× all the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(OpeningScale(c.width, c.height), c.scale);
    }
}

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        InstallBackend(nullptr);
    }
    void TearDown() override { InstallBackend(nullptr); }

    // Lets the back end handle what SDL queued (a resize, say) without waiting long.
    static void Settle(Backend& backend) {
        InputEvent event;
        while (backend.WaitEvent(backend.Now() + 20, &event)) {
            ADD_FAILURE() << "unexpected input of kind " << event.kind;
        }
    }
};

TEST_F(SdlBackendTest, ShowsTheLastFrameSharpAtAWholeFactorCentredAfterAResize) {
    Backend& backend = CurrentBackend();
    backend.SetTitle("Placement Test");
    std::string error;
    ASSERT_TRUE(backend.OpenDisplay(&error)) << error;
    EXPECT_EQ(sdl_testing::WindowTitle(), "Placement Test");

    const sdl_testing::Size opened = sdl_testing::WindowSize();
    const int scale = opened.width / SCREEN_WIDTH;
    EXPECT_GE(scale, 2);
    EXPECT_EQ(opened.width, SCREEN_WIDTH * scale);
    EXPECT_EQ(opened.height, FRAME_HEIGHT * scale);

    Canvas screen(SCREEN_WIDTH, FRAME_HEIGHT, 0xFFFFFF);
    screen.At(0, 0) = 0xFF0000;
    screen.At(1, 0) = 0x00FF00;
    screen.At(120, 160) = 0x0000FF;
    screen.At(239, 319) = 0x123456;
    backend.Present(screen);

    // Every screen pixel fills a scale × scale block, with no blending at the edges.
    auto expectShown = [&](const Canvas& window, int left, int top, int shownScale) {
        for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {120, 160}, {239, 319}}) {
            for (int dy = 0; dy < shownScale; ++dy) {
                for (int dx = 0; dx < shownScale; ++dx) {
                    ASSERT_EQ(window.At(left + x * shownScale + dx, top + y * shownScale + dy),
                              screen.At(x, y))
                        << "screen pixel " << x << ", " << y;
                }
            }
        }
    };
    expectShown(sdl_testing::WindowPixels(), 0, 0, scale);

    // Larger, but within a few per cent of the factor: same factor, centred, surround dark.
    const int width = SCREEN_WIDTH * scale + 16, height = FRAME_HEIGHT * scale + 20;
    sdl_testing::ResizeWindow(width, height);
    Settle(backend);
    const Canvas resized = sdl_testing::WindowPixels();
    ASSERT_EQ(resized.width, width);
    ASSERT_EQ(resized.height, height);
    expectShown(resized, 8, 10, scale);
    const std::uint32_t surround = resized.At(0, 0);
    EXPECT_LT(surround & 0xFF, 0x80u) << "a dark surround";
    EXPECT_EQ(resized.At(width - 1, height - 1), surround);
    EXPECT_EQ(resized.At(7, 10), surround);

    // Large enough for one factor more.
    sdl_testing::ResizeWindow(SCREEN_WIDTH * (scale + 1), FRAME_HEIGHT * (scale + 1));
    Settle(backend);
    expectShown(sdl_testing::WindowPixels(), 0, 0, scale + 1);
}

// At 800 × 600 no whole factor comes near the fit: the frame (screen and bar) fills the
// height, sharp bilinear, and every press and release at a pixel's scaled middle lands on
// that pixel, the bar's included.
TEST_F(SdlBackendTest, BetweenWholeFactorsTheScreenFillsTheFitWithOneDevicePixelOfBlend) {
    Backend& backend = CurrentBackend();
    std::string error;
    ASSERT_TRUE(backend.OpenDisplay(&error)) << error;
    sdl_testing::ResizeWindow(800, 600);
    Settle(backend);
    const ScreenPlacement place = PlaceScreen(800, 600);
    ASSERT_FALSE(place.whole);
    ASSERT_EQ(place.width, 418);  // 600 × 240 / 344, the frame's 30 : 43
    ASSERT_EQ(place.height, 600);
    // Stripes two pixels wide, across and then down: every edge is one between red and
    // blue, whose blends are purples, none of them the grey surround. (A frame pixel is
    // 1.74 device pixels here, so the blends of edges one pixel apart may touch; two apart
    // they may not, unless an edge blends over more than one device pixel.)
    constexpr std::uint32_t RED = 0xFF0000, BLUE = 0x0000FF;
    for (const bool across : {true, false}) {
        SCOPED_TRACE(across ? "columns" : "rows");
        Canvas screen(SCREEN_WIDTH, FRAME_HEIGHT, 0);
        for (int y = 0; y < FRAME_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                screen.At(x, y) = (across ? x : y) / 2 % 2 ? RED : BLUE;
        backend.Present(screen);
        const Canvas window = sdl_testing::WindowPixels();
        ASSERT_EQ(window.width, 800);
        const std::uint32_t surround = window.At(0, 0);
        EXPECT_EQ(window.At(place.left - 1, 300), surround);
        EXPECT_EQ(window.At(place.left + place.width, 300), surround);
        // Along a line through the stripes: each edge blended over one device pixel at most.
        const int length = across ? place.width : place.height;
        int blended = 0;
        bool lastBlended = false;
        for (int i = 0; i < length; ++i) {
            const std::uint32_t pixel = across ? window.At(place.left + i, 300)
                                               : window.At(place.left + 200, place.top + i);
            ASSERT_NE(pixel, surround) << "at " << i;
            const bool blend = pixel != RED && pixel != BLUE;
            ASSERT_FALSE(blend && lastBlended) << "two blended pixels side by side at " << i;
            blended += blend;
            lastBlended = blend;
        }
        EXPECT_LT(blended, (across ? SCREEN_WIDTH : FRAME_HEIGHT) / 2)
            << "one blended pixel an edge";
        // The middle of each pixel shows it, near enough: any blend there is slight. (The
        // device pixel under a middle may have its centre 0.37 device pixels from an edge at
        // this size: up to about 8 % of the neighbour's colour.)
        for (int y = 0; y < FRAME_HEIGHT; y += 7) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const std::uint32_t shown = window.At(place.left + int((x + 0.5) * 418 / 240),
                                                      place.top + int((y + 0.5) * 600 / 344));
                const int want = int(screen.At(x, y) & 0xFF), got = int(shown & 0xFF);
                ASSERT_LE(std::abs(want - got), 24) << "screen pixel " << x << ", " << y;
            }
        }
    }

    for (const bool down : {true, false}) {
        for (int i = 0; i < FRAME_HEIGHT; ++i) {
            const int x = i * SCREEN_WIDTH / FRAME_HEIGHT;
            sdl_testing::PushClick(place.left + int((x + 0.5) * 418 / 240),
                                   place.top + int((i + 0.5) * 600 / 344), down);
            InputEvent event;
            ASSERT_TRUE(backend.WaitEvent(backend.Now() + 1000, &event));
            ASSERT_EQ(event.kind, down ? InputEvent::TAP : InputEvent::RELEASE);
            ASSERT_EQ(event.x, x);
            ASSERT_EQ(event.y, i);
        }
    }
    // Lifted over the surround: off the frame, which still ends a drag.
    sdl_testing::PushClick(place.left - 1, 300, false);
    sdl_testing::PushTouch(0.5f, 0.5f, false);
    InputEvent event;
    ASSERT_TRUE(backend.WaitEvent(backend.Now() + 1000, &event));
    EXPECT_EQ(event.kind, InputEvent::RELEASE);
    EXPECT_EQ(event.x, -1);
    EXPECT_EQ(event.y, -1);
    ASSERT_TRUE(backend.WaitEvent(backend.Now() + 1000, &event));
    EXPECT_EQ(event.kind, InputEvent::RELEASE);
    EXPECT_EQ(event.x, SCREEN_WIDTH / 2);
    EXPECT_EQ(event.y, FRAME_HEIGHT / 2);
}

// Changed areas are drawn again alone, at a whole factor and between whole factors alike
// (where the smoothing reaches a device pixel past an area's edge): the window then shows
// exactly what the whole frame drawn again would, and pixels no area reaches are not drawn.
TEST_F(SdlBackendTest, ChangedAreasPresentedAloneShowAsTheWholeFrameWould) {
    Backend& backend = CurrentBackend();
    std::string error;
    ASSERT_TRUE(backend.OpenDisplay(&error)) << error;
    const int scale = sdl_testing::WindowSize().width / SCREEN_WIDTH;
    struct Case {
        int width, height;
    };
    // A whole factor with a surround on every side, so that misplaced areas show; the
    // desktop's 700 × 1000 and 800 × 600; a phone's 1170 × 2532, taller than the fit.
    const Case cases[] = {{SCREEN_WIDTH * scale + 16, FRAME_HEIGHT * scale + 20},
                          {700, 1000},
                          {800, 600},
                          {1170, 2532}};
    // Small areas, areas at the frame's edges and corners, and one reaching into the bar;
    // 1 × 1 areas are where a margin too small shows first.
    const std::vector<Rect> areas = {{10, 20, 31, 45},   {0, 0, 1, 1},       {200, 300, 240, 320},
                                     {57, 101, 58, 102}, {0, 330, 240, 344}, {239, 0, 240, 344}};
    constexpr std::uint32_t MARK = 0x5A17C3;  // in no frame below, nor in the surround
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        sdl_testing::ResizeWindow(c.width, c.height);
        Settle(backend);
        const ScreenPlacement place = PlaceScreen(c.width, c.height);
        Canvas screen(SCREEN_WIDTH, FRAME_HEIGHT, 0);
        for (int y = 0; y < FRAME_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                screen.At(x, y) = std::uint32_t(x * 7 + y * 1031) & 0xFFFFFF & ~0x010101u;
        backend.Present(screen);
        const Canvas before = sdl_testing::WindowPixels();
        ASSERT_EQ(before.width, c.width);

        for (const Rect& area : areas)
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x) screen.At(x, y) ^= 0xFF00FF;
        sdl_testing::MarkWindow(MARK);
        backend.PresentAreas(screen, areas);
        const Canvas byAreas = sdl_testing::WindowPixels();
        backend.Present(screen);  // drawn whole again
        const Canvas whole = sdl_testing::WindowPixels();

        int drawn = 0, changed = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint32_t got = byAreas.At(x, y);
                if (whole.At(x, y) != before.At(x, y)) {
                    ++changed;
                    ASSERT_EQ(got, whole.At(x, y)) << "window pixel " << x << ", " << y;
                }
                if (got == MARK) continue;
                ++drawn;
                ASSERT_EQ(got, whole.At(x, y)) << "window pixel " << x << ", " << y;
            }
        }
        EXPECT_GT(changed, 0);
        EXPECT_LT(drawn, c.width * c.height / 10) << "the areas alone are drawn";
        if (place.whole) {
            for (int y = 0; y < place.height; ++y) {
                for (int x = 0; x < place.width; ++x) {
                    ASSERT_EQ(whole.At(place.left + x, place.top + y),
                              screen.At(x / place.scale, y / place.scale))
                        << "window pixel " << x << ", " << y << " of the screen";
                }
            }
        }
    }
}

TEST_F(SdlBackendTest, ClicksAndTouchesOnTheScreenAreTapsAndTheSurroundIsNot) {
    Backend& backend = CurrentBackend();
    std::string error;
    ASSERT_TRUE(backend.OpenDisplay(&error)) << error;
    const int scale = sdl_testing::WindowSize().width / SCREEN_WIDTH;
    const int left = 8, top = 10;
    sdl_testing::ResizeWindow(SCREEN_WIDTH * scale + 2 * left, FRAME_HEIGHT * scale + 2 * top);
    Settle(backend);

    sdl_testing::PushClick(left + 10 * scale + scale - 1, top + 20 * scale);  // inside (10, 20)
    sdl_testing::PushClick(left - 1, top + 5);                                // surround, left
    sdl_testing::PushClick(left + SCREEN_WIDTH * scale, top + 5);             // surround, right
    sdl_testing::PushClick(left + 5, top + FRAME_HEIGHT * scale);             // surround, below
    sdl_testing::PushClick(left, top);                                        // (0, 0)
    sdl_testing::PushTouch(0.5f, 0.5f);                                       // the centre
    sdl_testing::PushClose();

    struct Expected {
        InputEvent::Kind kind;
        int x, y;
    };
    const Expected expected[] = {
        {InputEvent::TAP, 10, 20},
        {InputEvent::TAP, 0, 0},
        {InputEvent::TAP, SCREEN_WIDTH / 2, FRAME_HEIGHT / 2},
        {InputEvent::QUIT, 0, 0},
    };
    for (const Expected& want : expected) {
        InputEvent event;
        ASSERT_TRUE(backend.WaitEvent(backend.Now() + 1000, &event));
        EXPECT_EQ(event.kind, want.kind);
        EXPECT_EQ(event.x, want.x);
        EXPECT_EQ(event.y, want.y);
    }
    InputEvent event;
    EXPECT_FALSE(backend.WaitEvent(backend.Now() + 20, &event))
        << "the surround clicks were dropped";
}

TEST_F(SdlBackendTest, KeysBecomeKeyCodesWithTheirModifiersAndModifiersAloneDoNot) {
    Backend& backend = CurrentBackend();
    std::string error;
    ASSERT_TRUE(backend.OpenDisplay(&error)) << error;
    Settle(backend);
    // SDL's offscreen driver gives no window the keyboard, so the keys coming up are
    // dropped here, as when the window lost the keyboard; with it (under Xvfb, the desktop
    // keys test) they arrive: Alt alone opens the menu there.
    ASSERT_FALSE(sdl_testing::HasKeyboardFocus());
    struct Case {
        const char* sdlName;
        std::intptr_t held;
        int key;  // 0: no input at all
    };
    const Case cases[] = {
        {"A", KEY_HELD_SHIFT, 'A'},
        {"Y", 0, 'Y'},
        {"7", 0, '7'},
        {"F10", 0, KEY_F10},
        {"F4", KEY_HELD_ALT, KEY_F4},
        {"Return", 0, KEY_RETURN},
        {"Keypad Enter", 0, KEY_RETURN},
        {"Escape", 0, KEY_ESCAPE},
        {"Space", 0, KEY_SPACE},
        {"Tab", KEY_HELD_SHIFT, KEY_TAB},
        {"Down", KEY_HELD_ALT, KEY_DOWN},
        {"Left Alt", KEY_HELD_ALT, KEY_ALT},
        {"Right Alt", 0, KEY_ALT},
        {";", 0, KEY_UNNAMED},
        {"Left Shift", KEY_HELD_SHIFT, 0},
        {"Right Ctrl", KEY_HELD_CTRL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdlName);
        sdl_testing::PushKey(c.sdlName, true, c.held);
        sdl_testing::PushKey(c.sdlName, false);
        InputEvent event;
        if (c.key != 0) {
            ASSERT_TRUE(backend.WaitEvent(backend.Now() + 1000, &event));
            EXPECT_EQ(event.kind, InputEvent::KEY_DOWN);
            EXPECT_EQ(event.key, c.key);
            EXPECT_EQ(event.held, c.held);
        }
        EXPECT_FALSE(backend.WaitEvent(backend.Now() + 20, &event)) << "nothing else";
    }
}

TEST_F(SdlBackendTest, WakeFromAnotherThreadEndsAWaitBeforeAndAfterTheWindow) {
    // The single-instance listener may wake the program before SDL has an event queue.
    Backend& backend = CurrentBackend();
    std::thread([&] { backend.Wake(InputEvent{InputEvent::RAISE, 1, 0}); }).join();
    InputEvent event;
    ASSERT_TRUE(backend.WaitEvent(backend.Now() + 5000, &event));
    EXPECT_EQ(event.kind, InputEvent::RAISE);
    EXPECT_EQ(event.x, 1);

    std::string error;
    ASSERT_TRUE(backend.OpenDisplay(&error)) << error;
    std::thread waker([&] { backend.Wake(InputEvent{InputEvent::RAISE, 2, 0}); });
    ASSERT_TRUE(backend.WaitEvent(backend.Now() + 5000, &event));
    EXPECT_EQ(event.kind, InputEvent::RAISE);
    EXPECT_EQ(event.x, 2);
    waker.join();
}

TEST_F(SdlBackendTest, WaitingRespectsTheDeadlineBeforeAnyWindow) {
    // A program may wait before it has a window; the wait still ends on time.
    Backend& backend = CurrentBackend();
    const std::uint64_t start = backend.Now();
    InputEvent event;
    EXPECT_FALSE(backend.WaitEvent(start + 50, &event));
    EXPECT_GE(backend.Now(), start + 50);
}

TEST_F(SdlBackendTest, WithoutADisplayOpeningFailsWithOneReason) {
    // SDL's invisible stand-in drivers must never be taken for a display.
    struct Case {
        const char* driver;   // SDL_VIDEODRIVER, or none
        const char* display;  // DISPLAY, or none
        const char* reason;   // a part of the one line
    };
    const Case cases[] = {
        {"x11", nullptr, "x11"},
        {nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY"},
        {nullptr, ":9753", "\":9753\""},  // a display nobody serves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        InstallBackend(nullptr);
        auto set = [](const char* name, const char* value) {
            if (value != nullptr) {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        };
        set("SDL_VIDEODRIVER", c.driver);
        set("DISPLAY", c.display);
        unsetenv("WAYLAND_DISPLAY");
        std::string error;
        EXPECT_FALSE(CurrentBackend().OpenDisplay(&error));
        EXPECT_EQ(error.rfind("cannot open a display: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(SdlBackendTest, WithoutAnAudioDeviceSoundsAreSilentlyDropped) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::string error;
    ASSERT_TRUE(CurrentBackend().OpenDisplay(&error)) << error;
    EXPECT_TRUE(PlaySound(TONE, ProgramInstance(), SOUND_RESOURCE | SOUND_ASYNC));
    EXPECT_TRUE(PlaySound(TONE, ProgramInstance(), SOUND_RESOURCE | SOUND_ASYNC));
    InputEvent event;
    EXPECT_FALSE(CurrentBackend().WaitEvent(CurrentBackend().Now() + 20, &event));
}

// A device that failed to open is not tried again at every sound (each try probes every
// audio driver): only once the system's devices change, here a sound server's socket
// appearing in the runtime directory.
TEST_F(SdlBackendTest, AMissingAudioDeviceIsTriedAgainOnlyWhenTheDevicesChange) {
    const std::string runtime = ::testing::TempDir() + "backend_sdl_runtime";
    const std::string path = ::testing::TempDir() + "backend_sdl_retry.raw";
    std::filesystem::remove_all(runtime);
    std::filesystem::create_directories(runtime + "/pulse");
    std::filesystem::remove(path);
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string keptRuntime = oldRuntime != nullptr ? oldRuntime : "";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::string error;
    ASSERT_TRUE(CurrentBackend().OpenDisplay(&error)) << error;
    EXPECT_TRUE(PlaySound(TONE, ProgramInstance(), SOUND_RESOURCE | SOUND_ASYNC));

    // A device would open now, but nothing tells of a change: the sound stays silent.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    EXPECT_TRUE(PlaySound(TONE, ProgramInstance(), SOUND_RESOURCE | SOUND_ASYNC));
    EXPECT_FALSE(std::filesystem::exists(path)) << "the failed device was tried again";

    std::ofstream(runtime + "/pulse/native") << "";  // a sound server started
    EXPECT_TRUE(PlaySound(TONE, ProgramInstance(), SOUND_RESOURCE | SOUND_ASYNC));
    EXPECT_TRUE(std::filesystem::exists(path)) << "the changed devices were not tried";
    InstallBackend(nullptr);  // closes the device before the variables change back
    if (oldRuntime != nullptr) {
        setenv("XDG_RUNTIME_DIR", keptRuntime.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove_all(runtime);
    std::filesystem::remove(path);
}

TEST_F(SdlBackendTest, APlayedClipReachesTheAudioDevice) {
    // SDL's disk driver writes what the device plays to a file, in real time.
    const std::string path = ::testing::TempDir() + "backend_sdl_audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    ASSERT_TRUE(PlaySound(TONE, ProgramInstance(), SOUND_RESOURCE | SOUND_ASYNC));
    bool heard = false;
    for (int attempt = 0; attempt < 100 && !heard; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        heard = bytes.find_first_not_of('\0') != std::string::npos;
    }
    InstallBackend(nullptr);
    std::remove(path.c_str());
    EXPECT_TRUE(heard) << "nothing but silence reached the device";
}

// Threads of this process now.
int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST_F(SdlBackendTest, TheAudioDeviceStaysForSoundsCloseTogetherAndClosesWhenThePlayerRests) {
    // An open device has a thread feeding it all the time; idle, there must be none. But
    // making and ending that thread for every tap costs more than keeping it a moment.
    // The process id in the name keeps two runs of the suite at once out of each other's file.
    const std::string path =
        ::testing::TempDir() + "backend_sdl_sleep." + std::to_string(getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    Backend& backend = CurrentBackend();
    std::string error;
    ASSERT_TRUE(backend.OpenDisplay(&error)) << error;
    const int idleThreads = ThreadCount();
    InputEvent event;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first rest" : "second rest");
        std::remove(path.c_str());
        ASSERT_TRUE(PlaySound(TONE, ProgramInstance(), SOUND_RESOURCE | SOUND_ASYNC));
        EXPECT_GT(ThreadCount(), idleThreads) << "no device thread while the clip plays";
        // The clip lasts 200 ms; half a second later the next tap's sound comes.
        EXPECT_FALSE(backend.WaitEvent(backend.Now() + 500, &event));
        EXPECT_GT(ThreadCount(), idleThreads) << "the device closed between close sounds";
        const std::size_t heard = FileBytes(path).size();
        ASSERT_TRUE(PlaySound(TONE, ProgramInstance(), SOUND_RESOURCE | SOUND_ASYNC));
        EXPECT_FALSE(backend.WaitEvent(backend.Now() + 400, &event));
        const std::string bytes = FileBytes(path);
        ASSERT_GT(bytes.size(), heard) << "the kept device took nothing more";
        EXPECT_NE(bytes.find_first_not_of('\0', heard), std::string::npos)
            << "the second clip was not heard on the kept device";
        // The player rests: within a second or so of the clip's end the device, its
        // thread and SDL's audio subsystem go, not seconds of silence later.
        const std::uint64_t start = backend.Now();
        EXPECT_FALSE(backend.WaitEvent(start + 1500, &event));
        EXPECT_GE(backend.Now(), start + 1500) << "the wait ended before its deadline";
        EXPECT_EQ(ThreadCount(), idleThreads) << "a thread outlived the rest";
    }
    InstallBackend(nullptr);
    std::remove(path.c_str());
}

}  // namespace
