// Random(): a 15-bit linear congruential generator that always starts from the same
// state, so every run of the program draws the same sequence.
#include "platform/random.h"

#include <cstdint>

#include "platform/platform.h"

namespace {

constexpr std::uint32_t START_STATE = 1;
constexpr std::uint32_t MULTIPLIER = 214013;
constexpr std::uint32_t INCREMENT = 2531011;

std::uint32_t state = START_STATE;

}  // namespace

int Random() {
    // Unsigned arithmetic wraps at 2^32, which is the generator's modulus. The low bits
    // of such a generator are poor, so the 15 bits come from the top half.
    state = state * MULTIPLIER + INCREMENT;
    return int((state >> 16) & 0x7FFF);
}

void ResetRandom() {
    state = START_STATE;
}
