// The bar's extras: Hint (the solver asked about the board, in slices between messages),
// the marble and hole blinking, and the run's best time per pattern.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The main window's timers for the hint's slices and its blinking.
constexpr std::uint32_t HINT_SEARCH_TIMER = 2;
constexpr std::uint32_t HINT_BLINK_TIMER = 3;
constexpr std::uint32_t NEW_BEST_TIMER = 4;  // how long "A new best time!" shows

// How many positions a hint searches: at most about a third of a second of processor time
// on a desktop of 2026 (tools/solver/hint_times). WebAssembly searches about three times
// slower, so the browser's hint searches fewer.
#ifdef __EMSCRIPTEN__
constexpr std::uint64_t HINT_POSITION_LIMIT = 250'000;
#else
constexpr std::uint64_t HINT_POSITION_LIMIT = 700'000;
#endif
// How many a slice between the game's messages: at most about 10 ms on a desktop.
constexpr std::uint64_t HINT_POSITIONS_A_SLICE = 15'000;

// Asks about the position on the board; the answer comes to the bar when the search ends.
void StartHint(Window window);
// A tick of one of the hint's timers; false for any other timer.
bool HintTimer(Window window, std::uint32_t timerId);
// The board changed (a jump, an undo, a new game): an answer about the old one is dropped.
void ForgetHint();
// A game was won in `seconds`: the pattern's best of this run, when it is better.
void RecordWinningTime(int seconds);
// Forgets the run's best times too (the tests start each program from here).
void ResetHintRecords();
// Puts the best time of the current pattern on the bar, with no answer shown.
void ShowBestTime();
