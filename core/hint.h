// Hint on the bar: the solver asked about the board, in slices between messages; the marble
// and hole of the jump it found blink, then stay marked, and the bar says the jump in words.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/rules.h"
#include "core/search/hint_search.h"
#include "platform/platform.h"

// The main window's timers for the hint's slices and its blinking.
constexpr std::uint32_t HINT_SEARCH_TIMER = 2;
constexpr std::uint32_t HINT_BLINK_TIMER = 3;

// How many positions a hint visits, each one a jump led to, in the beams and the depth-first
// search alike: at most about 0.4 s of processor time on a desktop of 2026, 0.6 s in the
// browser, whose WebAssembly visits about three times slower (tools/solver/hint_times).
#ifdef __EMSCRIPTEN__
constexpr std::uint64_t HINT_POSITION_LIMIT = 1'500'000;
#else
constexpr std::uint64_t HINT_POSITION_LIMIT = 3'000'000;
#endif
// How many a slice between the game's messages: at most about 10 ms on a desktop, and in
// the browser, where every position takes longer and a slice also visits a beam's whole
// positions where it once stopped at each of its levels, fewer.
#ifdef __EMSCRIPTEN__
constexpr std::uint64_t HINT_POSITIONS_A_SLICE = 6'000;
#else
constexpr std::uint64_t HINT_POSITIONS_A_SLICE = 15'000;
#endif

// A hint under way: the search running, and the jump whose cells blink and stay marked.
struct HintRecords {
    std::unique_ptr<search::HintSearch> search;  // empty when no search runs
    Jump blinkJump{};
    int blinkPhase = 0;  // 0 when not blinking; odd while the cells show the jump made
};

// The jump as a player reads it off the board, rows and columns counted from 1 at the top
// left: "Row 7, column 6 jumps up to row 5", "Row 7, column 6 jumps up-left".
std::string JumpInWords(const Jump& jump);

// Asks about the position on the board; the answer comes to the bar when the search ends.
void StartHint(Window window);
// A tick of one of the hint's timers (or the best time's); false for any other timer.
bool HintTimer(Window window, std::uint32_t timerId);
// Whether a hint's search runs now.
bool HintSearching();
// A tap or a key on the board: the hint's marks (and its blinking) go; its words stay.
void DropHintMarks();
// The board changed (a jump, an undo, a new game): an answer about the old one is dropped.
void ForgetHint();
