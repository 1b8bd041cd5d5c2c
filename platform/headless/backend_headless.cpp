// The headless back end: frames kept as pixels, a virtual clock, input from the test's
// inbox, and a log of the sounds played. No window, no audio device.
#include <cstdio>
#include <cstdlib>

#include "platform/headless/headless_shared.h"

namespace headless {

namespace {

std::uint64_t ClipMilliseconds(const SoundClip& clip) {
    const std::uint64_t frameBytes = std::uint64_t(clip.channels) * (clip.bitsPerSample / 8);
    if (frameBytes == 0 || clip.rate <= 0) return 0;
    return clip.data.size() / frameBytes * 1000 / std::uint64_t(clip.rate);
}

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(SharedState* state) : state_(*state) {}

    bool OpenDisplay(std::string*) override { return true; }

    void Present(const Canvas& screen) override {
        PresentAreas(screen, {Rect{0, 0, screen.width, screen.height}});
    }

    const Canvas& Shown() const override { return state_.screen; }

    // Tests read the whole screen, so the whole frame is kept; the areas are noted.
    void PresentAreas(const Canvas& screen, const std::vector<Rect>& areas) override {
        std::lock_guard lock(state_.mutex);
        state_.screen = screen;
        ++state_.framesPresented;
        state_.lastAreas.clear();
        for (const Rect& area : areas)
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
                ++state_.deadlinesReached;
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

    bool WantsAccessibility() const override { return state_.accessibility; }

    void ShowAccessibility(const AccessibleNode& tree,
                           const std::vector<std::string>& said) override {
        std::lock_guard lock(state_.mutex);
        state_.accessibleTree = tree;
        state_.said.insert(state_.said.end(), said.begin(), said.end());
    }

private:
    SharedState& state_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(SharedState* state) {
    return std::make_unique<HeadlessBackend>(state);
}

}  // namespace headless
