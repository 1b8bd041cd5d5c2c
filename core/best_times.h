// The run's best winning time of each pattern, shown on the bar.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/patterns.h"

// The main window's timer for how long "A new best time!" shows.
constexpr std::uint32_t NEW_BEST_TIMER = 4;

// The best winning time of each pattern since the program started, in seconds, slot =
// pattern number. Nothing is kept between runs: empty is "none yet".
struct BestTimes {
    std::array<std::optional<int>, PATTERN_SLOTS> seconds;
};

// A game was won in `seconds`: the pattern's best of this run, when it is better, and the
// bar says so for a while.
void RecordWinningTime(int seconds);
// "Best mm:ss" for the current pattern, or empty when it has not been won in this run.
std::string BestText();
// Puts the best time of the current pattern on the bar, with no answer shown.
void ShowBestTime();
