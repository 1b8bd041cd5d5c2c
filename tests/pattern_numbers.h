// The patterns the tests name, by their numbers in the game's pattern table.
#pragma once

namespace test_data {

enum PatternNumber : int {
    FULL_BOARD = 1,
    DIAMOND = 3,
    SPIRAL = 10,
    ASYMMETRY = 13,
    STRANGE_INVADERS = 14,
    ENTROPY = 15,
};

}  // namespace test_data
