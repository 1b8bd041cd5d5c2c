// The game's solver: whether one marble can remain on a pattern, and the fewest that can.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/rules.h"
#include "core/search/board_bits.h"
#include "tools/solver/jump_counts.h"

namespace solver {

// The solver is built on the search library's bit sets, boards and classes.
using namespace search;

// What the searches may use; each part can be switched off to see what it is worth.
struct SearchOptions {
    // Prove the fewest marbles that can remain by going through every position a game can
    // reach; without it the answer is the best ending the beam search found.
    bool proof = true;
    // Positions that one of the pattern's symmetries maps onto each other count once.
    bool symmetries = true;
    // Stop at the fewest marbles the position classes allow.
    bool positionClasses = true;
    // Where the classes show that one marble cannot remain, first try to prove the best
    // ending's count the fewest by jump counts, before going through every position.
    bool jumpCounts = true;
    // Of two jumps on cells apart, which can be made in either order to the same position,
    // the proof follows one order only.
    bool oneOrder = true;
    // The proof gives up when the positions a game can reach after some number of jumps
    // take more than this many bytes, 8 or 16 a position, or when the positions found for
    // them, before duplicates are removed, take four times as much (8, 16 or 32 bytes each,
    // with its label).
    std::size_t layerBytesLimit = std::size_t{96} << 20;
    // How many positions a jump the first, quick search keeps; it tries again with four
    // times as many, up to the limit, until it finds a win.
    int beamWidth = 50;
    int beamWidthLimit = 800;
    // An ending found elsewhere, taken when it replays and leaves fewer marbles than the
    // beam's ending.
    std::vector<Jump> knownEnding{};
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
    // Whether the proof went through every position a game can reach, down to the fewest
    // marbles or to the floor of the classes.
    bool searchedAll = false;
    // The position classes: how many independent ones the holes have, and the fewest
    // marbles whose classes add up to the start's (4 means more than 3).
    int classDimension = 0;
    int classFewest = 0;
    // The width of the beam search that found `jumps`; 0 when the proof found them or
    // they are the known ending.
    int beamWidth = 0;
    bool knownEnding = false;
    // Positions the proof went through, and how many symmetries of the board it took them
    // under.
    std::uint64_t positions = 0;
    int symmetries = 1;
    // Jumps the proof made from those positions.
    std::uint64_t jumpsMade = 0;
    // The proof by jump counts that no game ends with one marble fewer than `fewestLeft`,
    // when it was tried.
    std::optional<CountProof> counts;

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
