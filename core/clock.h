// The elapsed-time clock of the running game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The board screen's clock timer, set at start-up and ticking in that rhythm for good.
constexpr std::uint32_t CLOCK_TIMER = 1;
constexpr std::uint32_t CLOCK_PERIOD_MS = 1000;

// A game starts or goes on (true), or ends (false). The clock's timer is held while no
// game runs, so that a finished game's board wakes nobody; it goes on in its rhythm.
void SetGameRunning(bool running);

// One tick of the board screen's one-second timer: while a game runs, advances the clock
// by a second and returns the text for the clock label; otherwise changes nothing.
std::optional<std::string> ClockTick();

// "MM:SS" with at least two digits each, e.g. 09:05, 100:00. Past 9999 minutes the
// label would outgrow its room, so the text stops at "9999:59".
std::string FormatClock(int minutes, int seconds);
