// The five marble colour sets the player can choose from.
#pragma once

#include <array>
#include <cstdint>

constexpr int COLOUR_SET_COUNT = 5;

// One set: the three pictures that change together when the colour is chosen.
struct ColourSet {
    const char* name;  // the exact text listed
    std::int32_t marbleBitmapId;
    std::int32_t selectedMarbleBitmapId;
    std::int32_t emptyHoleBitmapId;
};

// In the Options dialog's list order; the first is the colour every run starts with.
extern const std::array<ColourSet, COLOUR_SET_COUNT> ColourSetTable;
