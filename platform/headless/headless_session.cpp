// The test session around the headless back end: the program on a thread of its own,
// driven by taps, keys and the clock, and what it shows read back as pixels and sounds.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/headless/headless_shared.h"
#include "platform/random.h"
#include "platform/single_instance.h"

namespace headless {

// Lets a test drive a program that runs on a second thread, the two taking turns: the test changes
// the shared state, then waits until the program is quiet again. Taps, keys and work go to the
// inbox that the back end empties in WaitEvent. Frames, sounds and spoken words come back through
// the same SharedState, and the reading methods copy them out under its lock. Time is the number
// `now`, which Advance and AdvanceAtOnce move. The platform is set up before the program's thread
// starts and taken down after it has been joined.
struct Session::State : SharedState {};

namespace {

// One session at a time: the platform it drives is one per process.
bool sessionRunning = false;

}  // namespace

Session::Session(std::function<int()> program, SessionOptions options) : state_(new State) {
    if (sessionRunning) {
        std::fprintf(stderr, "headless: a second Session while one is running\n");
        std::abort();
    }
    sessionRunning = true;
    InstallBackend(MakeHeadlessBackend(state_));
    // Copies started by this test process find each other, and no one else.
    SetRendezvousTag(options.realRendezvous ? "" : "headless-" + std::to_string(getpid()));
    SeedRandom(options.randomSeed);
    state_->accessibility = options.accessibility;

    // Held while the thread starts, so the program's first wait for input cannot get the mutex
    // before the wait below lets go of it.
    std::unique_lock lock(state_->mutex);
    state_->program = std::thread([state = state_, program = std::move(program)] {
        const int exitCode = program();
        std::lock_guard lock(state->mutex);
        state->exitCode = exitCode;
        state->finished = true;
        // The program will not wait for input again, so from here on `finished`, not `idle`, ends
        // the test's waits.
        state->idle = false;
        state->testWakes.notify_all();
    });
    state_->testWakes.wait(lock, [&] { return state_->Quiet(); });
}

Session::~Session() {
    {
        std::unique_lock lock(state_->mutex);
        if (!state_->finished) {
            state_->inbox.push_back(InputEvent{InputEvent::QUIT});
            state_->idle = false;
            state_->programWakes.notify_all();
            state_->testWakes.wait(lock, [&] { return state_->Quiet(); });
            // Quiet also holds for a program that is merely waiting again, for instance one that
            // answered QUIT with a question, so `finished` is checked separately.
            if (!state_->finished) {
                // Waiting on would hang the test run: say so and stop.
                std::fprintf(stderr, "headless: the program did not end when it was closed\n");
                std::abort();
            }
        }
    }
    // The program's thread uses the platform and the shared state until it ends, so both must
    // outlast this join.
    state_->program.join();
    StopListening();
    ShutdownPlatform();
    InstallBackend(nullptr);
    SetRendezvousTag("");
    // The back end holds a reference to this state, so it is uninstalled first.
    delete state_;
    sessionRunning = false;
}

void Session::Tap(int x, int y) {
    state_->Deliver(InputEvent{InputEvent::TAP, x, y});
    state_->Deliver(InputEvent{InputEvent::RELEASE, x, y});
}

void Session::PointerDown(int x, int y) {
    state_->Deliver(InputEvent{InputEvent::TAP, x, y});
}

void Session::PointerUp(int x, int y) {
    state_->Deliver(InputEvent{InputEvent::RELEASE, x, y});
}

void Session::Drag(int fromX, int fromY, int toX, int toY) {
    state_->Deliver(InputEvent{InputEvent::TAP, fromX, fromY});
    // Halfway, then there: the pointer slides before it is lifted.
    PointerMove((fromX + toX) / 2, (fromY + toY) / 2);
    PointerMove(toX, toY);
    PointerUp(toX, toY);
}

void Session::PointerMove(int x, int y) {
    state_->Deliver(InputEvent{InputEvent::MOVE, x, y});
}

void Session::LayOut(int frameWidth, int frameHeight) {
    // The frame's size travels in the two fields that hold x and y in a pointer event.
    state_->Deliver(InputEvent{InputEvent::LAYOUT, frameWidth, frameHeight});
}

void Session::Key(int key, LParam held) {
    if (held & KEY_HELD_ALT) KeyDown(KEY_ALT, held);
    KeyDown(key, held);
    KeyUp(key);
    if (held & KEY_HELD_ALT) KeyUp(KEY_ALT);
}

void Session::KeyDown(int key, LParam held) {
    state_->Deliver(InputEvent{InputEvent::KEY_DOWN, 0, 0, key, held});
}

void Session::KeyUp(int key) {
    state_->Deliver(InputEvent{InputEvent::KEY_UP, 0, 0, key, 0});
}

void Session::KeyboardLost() {
    state_->Deliver(InputEvent{InputEvent::KEYS_RELEASED});
}

void Session::Advance(std::uint64_t milliseconds) {
    std::unique_lock lock(state_->mutex);
    state_->testWakes.wait(lock, [&] { return state_->Quiet(); });
    const std::uint64_t target = state_->now + milliseconds;
    // Deadline by deadline, so that each due timer is delivered on its own.
    while (!state_->finished && state_->waitingUntil <= target) {
        // A deadline already behind the clock must not turn it back. From 100, Advance(250) aims
        // at 350: with deadlines at 200, 300 and 400 the clock stops at 200 and 300, then rests at
        // 350.
        state_->now = std::max(state_->now, state_->waitingUntil);
        // Cleared before waking the program: a stale `idle` would let the wait below end before
        // the program had run.
        state_->idle = false;
        state_->programWakes.notify_all();
        state_->testWakes.wait(lock, [&] { return state_->Quiet(); });
    }
    // The remaining time passes without a wake, as the program's next deadline lies beyond the
    // target.
    state_->now = target;
}

void Session::AdvanceAtOnce(std::uint64_t milliseconds) {
    std::unique_lock lock(state_->mutex);
    state_->testWakes.wait(lock, [&] { return state_->Quiet(); });
    state_->now += milliseconds;
    state_->idle = false;
    // The program is woken even if its deadline is still ahead; WaitEvent then finds nothing due
    // and goes idle again, which ends the wait below.
    state_->programWakes.notify_all();
    state_->testWakes.wait(lock, [&] { return state_->Quiet(); });
}

void Session::Call(const std::function<void()>& work) {
    if (Finished()) {
        // No program thread any more: the platform is this thread's alone now.
        work();
        return;
    }
    state_->Deliver(work);
}

void Session::Close() {
    state_->Deliver(InputEvent{InputEvent::QUIT});
}

bool Session::Finished() const {
    // Kept in a named variable so that the lock lasts until the result has been copied; the other
    // readers rely on this too.
    auto lock = state_->Settled();
    return state_->finished;
}

int Session::ExitCode() const {
    auto lock = state_->Settled();
    // Stored together with `finished`, so it is the program's own result only once Finished() is
    // true.
    return state_->exitCode;
}

std::uint64_t Session::Now() const {
    auto lock = state_->Settled();
    return state_->now;
}

std::uint32_t Session::Pixel(int x, int y) const {
    auto lock = state_->Settled();
    if (x < 0 || y < 0 || x >= state_->screen.width || y >= state_->screen.height) {
        std::fprintf(stderr, "headless: Pixel(%d, %d) is off the screen and its bar\n", x, y);
        std::abort();
    }
    return state_->screen.At(x, y);
}

std::vector<std::uint32_t> Session::Screen() const {
    auto lock = state_->Settled();
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    // Copied pixel by pixel because a frame with the bar beside the screen has rows longer than
    // 240.
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) pixels.push_back(state_->screen.At(x, y));
    return pixels;
}

std::vector<std::uint32_t> Session::Frame() const {
    auto lock = state_->Settled();
    return state_->screen.pixels;
}

Rect Session::FrameRect() const {
    auto lock = state_->Settled();
    return Rect{0, 0, state_->screen.width, state_->screen.height};
}

std::vector<Rect> Session::LastPresentedAreas() const {
    auto lock = state_->Settled();
    return state_->lastAreas;
}

int Session::FramesPresented() const {
    auto lock = state_->Settled();
    return state_->framesPresented;
}

int Session::WakeUps() const {
    auto lock = state_->Settled();
    return state_->deadlinesReached;
}

// A plain 24-bit BMP, rows bottom up, as every image viewer and ImageMagick read it.
bool Session::SaveScreenBmp(const std::string& path, bool withBar) const {
    const std::vector<std::uint32_t> pixels = withBar ? Frame() : Screen();
    const Rect frame = FrameRect();
    // Must match the pixels chosen above, since it is also the row length used to index them.
    const int width = withBar ? frame.right : SCREEN_WIDTH;
    const int height = withBar ? frame.bottom : SCREEN_HEIGHT;
    // BMP rows are padded to a multiple of 4 bytes: 240 pixels take 720 and need none, 241 take
    // 723 and become 724.
    const std::uint32_t ROW_BYTES = (std::uint32_t(width) * 3 + 3) / 4 * 4;
    constexpr std::uint32_t HEADERS = 14 + 40;
    const std::uint32_t fileBytes = HEADERS + ROW_BYTES * std::uint32_t(height);
    std::vector<std::uint8_t> file;
    file.reserve(fileBytes);
    // Writes the low byte first, as BMP numbers are stored; a 0x00RRGGBB pixel cut to 3 bytes thus
    // comes out blue, green, red.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(std::uint8_t(value >> (8 * i)));
    };
    put('B' | ('M' << 8), 2);
    put(fileBytes, 4);
    put(0, 4);
    put(HEADERS, 4);
    put(40, 4);  // BITMAPINFOHEADER
    put(std::uint32_t(width), 4);
    put(std::uint32_t(height), 4);
    put(1, 2);   // planes
    put(24, 2);  // bits per pixel
    put(0, 4);   // no compression
    put(ROW_BYTES * std::uint32_t(height), 4);
    put(2835, 4);  // 72 dpi
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) put(pixels[std::size_t(y) * std::size_t(width) + x], 3);
        for (std::uint32_t pad = std::uint32_t(width) * 3; pad < ROW_BYTES; ++pad) put(0, 1);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // A failed open or write leaves the stream in error, so this one test reports either.
    return bool(out.flush());
}

std::vector<SoundEvent> Session::Sounds() const {
    auto lock = state_->Settled();
    std::vector<SoundEvent> events;
    for (const PlayedSound& played : state_->sounds) events.push_back(played.event);
    return events;
}

std::vector<int> Session::SoundIds() const {
    std::vector<int> ids;
    for (const SoundEvent& event : Sounds()) ids.push_back(event.id);
    return ids;
}

void Session::ClearSounds() {
    auto lock = state_->Settled();
    // `lastSound` is kept, so SoundPlaying still knows a sound that began before the log was
    // cleared.
    state_->sounds.clear();
}

int Session::SoundPlaying() const {
    auto lock = state_->Settled();
    const PlayedSound& last = state_->lastSound;
    // The end is exclusive: a 500 ms clip started at 1000 is reported at 1499 and no longer at
    // 1500.
    return state_->now < last.endMs ? last.event.id : 0;
}

int Session::RaiseCount() const {
    auto lock = state_->Settled();
    return state_->raiseCount;
}

std::string Session::DesktopTitle() const {
    auto lock = state_->Settled();
    return state_->title;
}

}  // namespace headless

namespace headless {

AccessibleNode Session::AccessibilityTree() const {
    auto lock = state_->Settled();
    return state_->accessibleTree;
}

std::vector<std::string> Session::TakeSaid() {
    auto lock = state_->Settled();
    std::vector<std::string> said;
    // Swapping empties the shared list under the lock, so words are handed out once and later ones
    // start a new list.
    said.swap(state_->said);
    return said;
}

}  // namespace headless
