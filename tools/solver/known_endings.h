// Endings that searches outside this solver found and its own searches do not: a list of
// jumps proves by itself that its ending can be reached, and each is replayed before use.
#pragma once

#include <vector>

#include "core/search/board_bits.h"

namespace solver {

// The solver is built on the search library's bit sets, boards and classes.
using namespace search;

// The jumps of the best ending known from outside the solver for pattern `number`, or none.
const std::vector<Jump>& KnownEnding(int number);

}  // namespace solver
