// The game's solver: whether one marble can remain on a pattern, and the fewest that can.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/game_records.h"
#include "tools/solver/board_bits.h"

namespace solver {

// What the search may use; each part can be switched off to see what it is worth.
struct SearchOptions {
    // Prove by depth-first search that a pattern cannot be won, where the classes do not;
    // without it the answer is the best ending the beam search found.
    bool proof = true;
    // The search for a win gives up after this many positions (0: never).
    std::uint64_t winProofLimit = 0;
    // ... and prove the fewest marbles that can remain, which may take much longer: each
    // search for a better ending gives up after this many positions (0: no such search).
    std::uint64_t fewestProofLimit = 50'000'000;
    // Positions that one of the pattern's symmetries maps onto each other count once.
    bool symmetries = true;
    // Cut a position when the marbles that can never move again, plus one for the rest,
    // are more than the goal. Off by default: on these patterns it costs more time than
    // the positions it cuts save.
    bool frozenMarbles = false;
    // ... and count one for each island of holes that the jumps still possible join,
    // instead of one for all marbles that can move.
    bool islands = true;
    // Start from the fewest marbles the position classes allow; with frozen marbles, also
    // cut by the classes of each island's own lines.
    bool positionClasses = true;
    // The table of positions already searched grows up to 2^this entries of 16 bytes
    // (2^25: 512 MiB); beyond, new positions replace old ones.
    int tableLog2Limit = 25;
    // How many positions a jump the first, quick search keeps; it tries again with four
    // times as many, up to the limit, until it finds a win.
    int beamWidth = 50;
    int beamWidthLimit = 800;
};

// The answer for one pattern.
struct Verdict {
    int marbles = 0;  // at the start
    // The fewest marbles a game was found to end with, 1 for a win, and the jumps there.
    int fewestLeft = 0;
    std::vector<Jump> jumps;
    // What is proved: no game ends with fewer marbles than this. The fewest is proved when
    // it equals `fewestLeft`; the pattern cannot be won when it is 2 or more.
    int provedAtLeast = 1;
    // The most marbles a depth-first search showed no game can end with, or 0: it went
    // through every position that could have led to such an ending.
    int searchedGoal = 0;
    // The position classes: how many independent ones the holes have, and the fewest
    // marbles whose classes add up to the start's (4 means more than 3).
    int classDimension = 0;
    int classFewest = 0;
    // The width of the beam search that found `jumps`; 0 when the depth-first search did.
    int beamWidth = 0;
    // Positions the search entered, and how many symmetries of the board it used.
    std::uint64_t positions = 0;
    int symmetries = 1;

    bool Winnable() const { return fewestLeft == 1; }
    bool Decided() const { return Winnable() || provedAtLeast > 1; }
    bool FewestProved() const { return provedAtLeast == fewestLeft; }
};

// Decides a pattern given by its grid, as the game stores it ([row][column], 1..10).
Verdict Decide(const CellGrid& grid, const SearchOptions& options = {});

// Plays `jumps` from the grid's start by the game's jump rule; the marbles left, or
// nothing when a jump is not allowed where it is made.
std::optional<Cells> Replay(const CellGrid& grid, const std::vector<Jump>& jumps);

}  // namespace solver
