// What the headless back end and the test session share: the program's inbox, its
// virtual clock and what it showed and played. Private to the two of them.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace headless {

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
    int deadlinesReached = 0;                  // waits ended by their deadline, not input
    std::thread program;

    Canvas screen{SCREEN_WIDTH, FRAME_HEIGHT, 0};  // the screen, and the button bar beside it
    int framesPresented = 0;
    std::vector<Rect> lastAreas;  // the parts of the last frame said to have changed
    std::vector<PlayedSound> sounds;
    PlayedSound lastSound;  // survives ClearSounds, for SoundPlaying
    int raiseCount = 0;
    std::string title;
    bool accessibility = false;
    AccessibleNode accessibleTree;
    std::vector<std::string> said;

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

// The back end over the shared state, for the session to install.
std::unique_ptr<Backend> MakeHeadlessBackend(SharedState* state);

}  // namespace headless
