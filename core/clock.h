// The elapsed-time clock of the running game.
#pragma once

#include <optional>
#include <string>

// One tick of the board screen's one-second timer: while a game runs, advances the clock
// by a second and returns the text for the clock label; otherwise changes nothing.
std::optional<std::string> ClockTick();

// "MM:SS" with at least two digits each, e.g. 09:05, 100:00. Past 9999 minutes the
// label would outgrow its room, so the text stops at "9999:59".
std::string FormatClock(int minutes, int seconds);
