// The random generator's seeding: fresh at each launch, fixed by tests.
#pragma once

#include <cstdint>

// Starts the sequence from `seed`, so that the draws that follow are known.
void SeedRandom(std::uint32_t seed);
// Forgets the seed: the next draw starts a fresh, unpredictable sequence, as a new
// launch does.
void ResetRandom();
