// Random(): a 15-bit linear congruential generator. Each launch seeds it afresh from the
// system, so the outcomes a player meets differ between launches; tests fix the seed.
#include "platform/random.h"

#include <unistd.h>

#include <chrono>
#include <memory>

#include "platform/platform.h"

namespace {

constexpr std::uint32_t MULTIPLIER = 214013;
constexpr std::uint32_t INCREMENT = 2531011;

struct State {
    std::uint32_t value = 0;
    bool seeded = false;
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

std::uint32_t FreshSeed() {
    std::uint32_t seed = 0;
    // getentropy() rather than getrandom(): the browser build's C library has only it.
    if (getentropy(&seed, sizeof seed) == 0) return seed;
    // No entropy to be had (very early boot): the time and the process still differ.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::uint32_t(ticks) ^ std::uint32_t(ticks >> 32) ^ (std::uint32_t(getpid()) << 16);
}

}  // namespace

int Random() {
    State& s = S();
    if (!s.seeded) SeedRandom(FreshSeed());
    // Unsigned arithmetic wraps at 2^32, which is the generator's modulus. The low bits
    // of such a generator are poor, so the 15 bits come from the top half.
    s.value = s.value * MULTIPLIER + INCREMENT;
    return int((s.value >> 16) & 0x7FFF);
}

void SeedRandom(std::uint32_t seed) {
    S() = State{seed, true};
}

void ResetRandom() {
    state.reset();
}
