// The elapsed-time clock: counted in timer ticks, never read from the time of day.
#include "core/clock.h"

#include <cstdio>

#include "core/game_records.h"
#include "core/ui_handles.h"

namespace {

// The label has room for seven characters: four digits of minutes, ":" and two of seconds.
constexpr int LAST_SHOWN_MINUTE = 9999;
constexpr int CLOCK_TEXT_CAPACITY = 8;  // seven characters and the terminator

}  // namespace

void SetGameRunning(bool running) {
    gameState.gameInProgress = running;
    if (uiHandles.boardScreen != Window::NONE)
        HoldTimer(uiHandles.boardScreen, CLOCK_TIMER, !running);
}

std::optional<std::string> ClockTick() {
    if (!gameState.gameInProgress) return std::nullopt;
    ++gameState.clockSeconds;
    if (gameState.clockSeconds == 60) {
        gameState.clockSeconds = 0;
        // A game would have to run for four thousand years to overflow this.
        ++gameState.clockMinutes;
    }
    return FormatClock(gameState.clockMinutes, gameState.clockSeconds);
}

std::string FormatClock(int minutes, int seconds) {
    // After 9999 minutes (almost seven days) the clock stands at its last time that fits
    // rather than growing a fifth digit or wrapping: the counters go on, the text stays.
    if (minutes > LAST_SHOWN_MINUTE) {
        minutes = LAST_SHOWN_MINUTE;
        seconds = 59;
    }
    if (minutes < 0) minutes = 0;
    if (seconds < 0 || seconds > 59) seconds = seconds < 0 ? 0 : 59;
    char text[CLOCK_TEXT_CAPACITY];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}
