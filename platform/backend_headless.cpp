// The headless back end and the test session around it: the program on a thread of its
// own, a virtual clock, injected taps and keys, the screen kept as pixels, a log of sounds.
#include <SDL.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "platform/single_instance.h"

namespace headless {

namespace {

// What the test hands to the program: input, or (when `work` is set) work to run on the
// program's thread. A plain pair rather than a variant: GCC 12 misreads a variant
// holding a std::function as used uninitialised.
struct Delivery {
    Delivery(InputEvent input) : input(input) {}
    Delivery(std::function<void()> work) : work(std::move(work)) {}
    InputEvent input;
    std::function<void()> work;
};

struct PlayedSound {
    SoundEvent event;
    std::uint64_t endMs = 0;
};

std::uint64_t ClipMilliseconds(const SoundClip& clip) {
    const std::uint64_t frameBytes = std::uint64_t(clip.channels) * (clip.bitsPerSample / 8);
    if (frameBytes == 0 || clip.rate <= 0) return 0;
    return clip.data.size() / frameBytes * 1000 / std::uint64_t(clip.rate);
}

// Shared by the test's thread, the program's thread and any thread that wakes the
// program. The program is "idle" when it blocks in WaitEvent with nothing to deliver;
// every Session call hands something over and then waits for idle (or the end).
struct SharedState {
    mutable std::mutex mutex;
    std::condition_variable programWakes;       // something was delivered or the clock moved
    mutable std::condition_variable testWakes;  // the program went idle or finished

    std::deque<Delivery> inbox;
    bool idle = false;
    bool finished = false;
    int exitCode = -1;
    std::uint64_t now = 0;
    std::uint64_t waitingUntil = NO_DEADLINE;  // the idle program's deadline
    std::thread program;

    Canvas screen{SCREEN_WIDTH, SCREEN_HEIGHT, 0};
    int framesPresented = 0;
    std::vector<Rect> lastAreas;  // the parts of the last frame said to have changed
    std::vector<PlayedSound> sounds;
    PlayedSound lastSound;  // survives ClearSounds, for SoundPlaying
    int raiseCount = 0;
    std::string title;

    bool Quiet() const { return finished || (idle && inbox.empty()); }

    // Readers wait for the program to settle first; on the program's own thread (inside
    // Call) it is already where it is.
    std::unique_lock<std::mutex> Settled() const {
        std::unique_lock lock(mutex);
        if (std::this_thread::get_id() != program.get_id()) {
            testWakes.wait(lock, [&] { return Quiet(); });
        }
        return lock;
    }

    void Deliver(Delivery delivery) {
        std::unique_lock lock(mutex);
        inbox.push_back(std::move(delivery));
        idle = false;
        programWakes.notify_all();
        testWakes.wait(lock, [&] { return Quiet(); });
    }
};

}  // namespace

struct Session::State : SharedState {};

namespace {

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(SharedState* state) : state_(*state) {}

    bool OpenDisplay(std::string*) override { return true; }

    void Present(const Canvas& screen) override {
        PresentAreas(screen, {ScreenArea{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}});
    }

    // Tests read the whole screen, so the whole frame is kept; the areas are noted.
    void PresentAreas(const Canvas& screen, const std::vector<ScreenArea>& areas) override {
        std::lock_guard lock(state_.mutex);
        state_.screen = screen;
        ++state_.framesPresented;
        state_.lastAreas.clear();
        for (const ScreenArea& area : areas)
            state_.lastAreas.push_back(Rect{area.left, area.top, area.right, area.bottom});
    }

    bool WaitEvent(std::uint64_t deadline, InputEvent* event) override {
        std::unique_lock lock(state_.mutex);
        for (;;) {
            if (!state_.inbox.empty()) {
                Delivery delivery = std::move(state_.inbox.front());
                state_.inbox.pop_front();
                state_.idle = false;
                if (!delivery.work) {
                    *event = delivery.input;
                    return true;
                }
                // Work from the test runs here, unlocked: it may run a nested loop that
                // comes back into WaitEvent and goes idle inside it. Afterwards the loop
                // must look at what the work left (a posted message, a dirty screen), so
                // the wait ends as if nothing had arrived.
                lock.unlock();
                delivery.work();
                return false;
            }
            if (state_.now >= deadline) {
                state_.idle = false;
                return false;
            }
            state_.idle = true;
            state_.waitingUntil = deadline;
            state_.testWakes.notify_all();
            state_.programWakes.wait(lock);
        }
    }

    std::uint64_t Now() override {
        std::lock_guard lock(state_.mutex);
        return state_.now;
    }

    void PlaySound(const SoundClip& clip) override {
        std::lock_guard lock(state_.mutex);
        const std::uint64_t now = state_.now;
        // One voice: a sound still sounding is cut by the new one.
        if (!state_.sounds.empty() && state_.sounds.back().endMs > now) {
            state_.sounds.back().event.cut = true;
            state_.sounds.back().endMs = now;
        }
        PlayedSound played{SoundEvent{clip.id, now, false}, now + ClipMilliseconds(clip)};
        state_.sounds.push_back(played);
        state_.lastSound = played;
    }

    void SetTitle(std::string_view title) override {
        std::lock_guard lock(state_.mutex);
        state_.title = std::string(title);
    }

    void SetIcon(const Canvas&) override {}

    void Raise() override {
        std::lock_guard lock(state_.mutex);
        ++state_.raiseCount;
    }

    void Wake(const InputEvent& event) override {
        std::lock_guard lock(state_.mutex);
        state_.inbox.push_back(event);
        state_.idle = false;
        state_.programWakes.notify_all();
    }

private:
    SharedState& state_;
};

// One session at a time: the platform it drives is one per process.
bool sessionRunning = false;

}  // namespace

Session::Session(std::function<int()> program, SessionOptions options) : state_(new State) {
    if (sessionRunning) {
        std::fprintf(stderr, "headless: a second Session while one is running\n");
        std::abort();
    }
    sessionRunning = true;
    InstallBackend(std::make_unique<HeadlessBackend>(state_));
    // Copies started by this test process find each other, and no one else.
    SetRendezvousTag(options.realRendezvous ? "" : "headless-" + std::to_string(getpid()));
    SeedRandom(options.randomSeed);

    std::unique_lock lock(state_->mutex);
    state_->program = std::thread([state = state_, program = std::move(program)] {
        const int exitCode = program();
        std::lock_guard lock(state->mutex);
        state->exitCode = exitCode;
        state->finished = true;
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
            if (!state_->finished) {
                // Waiting on would hang the test run: say so and stop.
                std::fprintf(stderr, "headless: the program did not end when it was closed\n");
                std::abort();
            }
        }
    }
    state_->program.join();
    StopListening();
    ShutdownPlatform();
    InstallBackend(nullptr);
    SetRendezvousTag("");
    delete state_;
    sessionRunning = false;
}

void Session::Tap(int x, int y) {
    state_->Deliver(InputEvent{InputEvent::TAP, x, y});
}

void Session::Drag(int fromX, int fromY, int toX, int toY) {
    state_->Deliver(InputEvent{InputEvent::TAP, fromX, fromY});
    state_->Deliver(InputEvent{InputEvent::RELEASE, toX, toY});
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
        state_->now = std::max(state_->now, state_->waitingUntil);
        state_->idle = false;
        state_->programWakes.notify_all();
        state_->testWakes.wait(lock, [&] { return state_->Quiet(); });
    }
    state_->now = target;
}

void Session::AdvanceAtOnce(std::uint64_t milliseconds) {
    std::unique_lock lock(state_->mutex);
    state_->testWakes.wait(lock, [&] { return state_->Quiet(); });
    state_->now += milliseconds;
    state_->idle = false;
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
    auto lock = state_->Settled();
    return state_->finished;
}

int Session::ExitCode() const {
    auto lock = state_->Settled();
    return state_->exitCode;
}

std::uint64_t Session::Now() const {
    auto lock = state_->Settled();
    return state_->now;
}

std::uint32_t Session::Pixel(int x, int y) const {
    auto lock = state_->Settled();
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) {
        std::fprintf(stderr, "headless: Pixel(%d, %d) is off the screen\n", x, y);
        std::abort();
    }
    return state_->screen.At(x, y);
}

std::vector<std::uint32_t> Session::Screen() const {
    auto lock = state_->Settled();
    return state_->screen.pixels;
}

std::vector<Rect> Session::LastPresentedAreas() const {
    auto lock = state_->Settled();
    return state_->lastAreas;
}

int Session::FramesPresented() const {
    auto lock = state_->Settled();
    return state_->framesPresented;
}

bool Session::SaveScreenBmp(const std::string& path) const {
    std::vector<std::uint32_t> pixels = Screen();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), SCREEN_WIDTH, SCREEN_HEIGHT, 32, SCREEN_WIDTH * 4, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) return false;
    const bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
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
    state_->sounds.clear();
}

int Session::SoundPlaying() const {
    auto lock = state_->Settled();
    const PlayedSound& last = state_->lastSound;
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
