// The marble colour sets: one marble, one selected marble and the empty hole each.
#include "core/colour_sets.h"

#include "resources/resource_ids.h"

const std::array<ColourSet, COLOUR_SET_COUNT> ColourSetTable{{
    {"Red Marbles", IDB_MARBLE_RED, IDB_SELECTED_RED, IDB_EMPTY_HOLE},
    {"Blue Marbles", IDB_MARBLE_BLUE, IDB_SELECTED_BLUE, IDB_EMPTY_HOLE},
    {"Lime Marbles", IDB_MARBLE_LIME, IDB_SELECTED_LIME, IDB_EMPTY_HOLE},
    {"Brown Marbles", IDB_MARBLE_BROWN, IDB_SELECTED_BROWN, IDB_EMPTY_HOLE},
    {"Purple Marbles", IDB_MARBLE_PURPLE, IDB_SELECTED_PURPLE, IDB_EMPTY_HOLE},
}};
