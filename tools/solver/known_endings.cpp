// Endings found outside the solver (see its README: how they were found, and what they prove).
#include "tools/solver/known_endings.h"

namespace solver {

const std::vector<Jump>& KnownEnding(int number) {
    // Entropy, 40 marbles down to 4: its marble at row 9, column 1, which never moves, one
    // on row 1, column 10 (a marble stays on columns 8 or 10 of row 1 for good), and two
    // more. The beam search stops at 5.
    static const std::vector<Jump> entropy{
        {1, 5, 3, 7}, {1, 8, 1, 10},  {4, 4, 6, 4},  {4, 8, 4, 6},   {4, 6, 4, 4},  {5, 3, 7, 5},
        {3, 1, 5, 3}, {1, 1, 3, 1},   {6, 6, 6, 4},  {6, 10, 4, 10}, {4, 10, 4, 8}, {7, 3, 9, 3},
        {5, 1, 7, 3}, {4, 4, 6, 2},   {7, 3, 9, 5},  {9, 5, 7, 7},   {10, 8, 8, 6}, {7, 9, 9, 7},
        {9, 6, 7, 6}, {10, 10, 8, 8}, {7, 7, 9, 9},  {8, 10, 10, 8}, {10, 8, 8, 6}, {8, 6, 6, 6},
        {7, 5, 5, 7}, {5, 7, 3, 9},   {2, 10, 4, 8}, {4, 8, 2, 6},   {2, 6, 2, 4},  {2, 4, 4, 2},
        {3, 1, 5, 3}, {5, 3, 7, 5},   {7, 5, 7, 3},  {6, 2, 8, 4},   {8, 4, 10, 2}, {10, 1, 10, 3}};
    static const std::vector<Jump> none;
    return number == 15 ? entropy : none;
}

}  // namespace solver
