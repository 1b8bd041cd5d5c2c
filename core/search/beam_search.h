// The beam search: a good ending from a pattern's start, fast, proving nothing.
#pragma once

#include <vector>

#include "core/search/board_bits.h"
#include "core/search/hole_keys.h"

namespace search {

// A jump as the searches keep it: its direction and the jumper's cell.
struct Step {
    int direction;
    int from;
};

// Keeps, a jump at a time, the `width` most promising positions among all that the
// previous ones lead to. It proves nothing, but finds a win, or a good ending, in a
// fraction of the time a full search takes.
std::vector<Step> BeamSearch(const PatternBoard& board, const HoleKeys<Cells>& keys, int width,
                             int goal);

}  // namespace search
