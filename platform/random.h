// The random generator's reset, for ShutdownPlatform: the next run draws the same
// numbers again.
#pragma once

void ResetRandom();
