// The fifteen starting patterns, with the names and previews the Options dialog offers.
#pragma once

#include <array>
#include <cstdint>

#include "core/rules.h"

constexpr int PATTERN_COUNT = 15;
constexpr int PATTERN_SLOTS = PATTERN_COUNT + 1;  // slot = pattern number; slot 0 unused

// What the Options dialog lists for a pattern, in number order.
struct PatternChoice {
    std::int32_t number;
    const char* name;  // the exact text listed
    std::int32_t previewBitmapId;
};

// The starting grids, slot = pattern number, with the board's shape and indexing so that
// a row copies cell by cell. All CELL_NONE until InitPatternTable; constant afterwards.
extern std::array<CellGrid, PATTERN_SLOTS> PatternTable;
// Pattern 1 to 15 in number order: index = number − 1.
extern const std::array<PatternChoice, PATTERN_COUNT> PatternChoiceTable;
// The fewest marbles a game from each pattern's start can end with, slot = pattern number:
// 1 where the pattern can be won. The pattern solver (tools/solver) proved each figure,
// and its tests hold them against it.
constexpr std::array<int, PATTERN_SLOTS> PATTERN_START_FEWEST = {0, 1, 1, 1, 1, 1, 1, 1,
                                                                 1, 1, 1, 1, 1, 4, 3, 4};

// Writes the fifteen grids into slots 1..15; start-up calls it once, after
// InitCellControlTable and before the first CopyPatternToBoard.
void InitPatternTable();
