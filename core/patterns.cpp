// The pattern grids drawn as the player sees them, and their names and previews.
#include "core/patterns.h"

#include <string_view>

#include "resources/resource_ids.h"

// Turns fifteen text pictures into the cell grids a new game starts from. The table begins as
// zeros, which is CELL_NONE, and InitPatternTable fills slots 1 to 15, passing each mark through
// CellCode. Slot 0 and the frame round each grid are never written, so they stay CELL_NONE.
// Pictures are stored from index 0 while pattern numbers, rows and columns count from 1, so each
// lookup subtracts 1. A row of the wrong length or an unknown mark stops the program through
// Expect.
std::array<CellGrid, PATTERN_SLOTS> PatternTable{};

// The order here must match PATTERN_PICTURES, because both are found by pattern number minus 1,
// while PatternTable and PATTERN_START_FEWEST use the number itself. Strange Invaders, number 14,
// is entry 13 here and picture 13, but slot 14 in the other two. Moving or adding a pattern means
// changing all of them together. An entry left out would still compile and leave a last one with
// number 0 and a null name.
const std::array<PatternChoice, PATTERN_COUNT> PatternChoiceTable{{
    {1, "Full Board", IDB_PREVIEW_FULL_BOARD},
    {2, "Big Cross", IDB_PREVIEW_BIG_CROSS},
    {3, "Diamond", IDB_PREVIEW_DIAMOND},
    {4, "Horseshoe", IDB_PREVIEW_HORSESHOE},
    {5, "Pyramid", IDB_PREVIEW_PYRAMID},
    {6, "Inverted Pyramid", IDB_PREVIEW_INVERTED_PYRAMID},
    {7, "The Bars", IDB_PREVIEW_THE_BARS},
    {8, "Hexagonal", IDB_PREVIEW_HEXAGONAL},
    {9, "X Marks The Spot", IDB_PREVIEW_X_MARKS_THE_SPOT},
    {10, "Spiral", IDB_PREVIEW_SPIRAL},
    {11, "Bridges", IDB_PREVIEW_BRIDGES},
    {12, "Broken Heart", IDB_PREVIEW_BROKEN_HEART},
    {13, "Asymmetry", IDB_PREVIEW_ASYMMETRY},
    {14, "Strange Invaders", IDB_PREVIEW_STRANGE_INVADERS},
    {15, "Entropy", IDB_PREVIEW_ENTROPY},
}};

namespace {

// One picture row: ten cells, one space apart. '.' no hole, 'o' empty hole, 'X' marble.
using PatternPicture = std::array<std::string_view, BOARD_SIZE>;
// Ten marks and the nine spaces between them make 2 * 10 − 1 = 19 characters, with no space at the
// end.
constexpr std::size_t PICTURE_ROW_LENGTH = 2 * BOARD_SIZE - 1;

// Rows 1 (top) to 10, columns 1 (left) to 10, in pattern-number order.
constexpr std::array<PatternPicture, PATTERN_COUNT> PATTERN_PICTURES{{
    // 1: Full Board
    {{
        "X X X X X X X X X X",
        "X X X X X X X X X X",
        "X X X X X X X X X X",
        "X X X X X X X X X X",
        "X X X X X o X X X X",
        "X X X X X X X X X X",
        "X X X X X X X X X X",
        "X X X X X X X X X X",
        "X X X X X X X X X X",
        "X X X X X X X X X X",
    }},
    // 2: Big Cross
    {{
        ". . . X X X X . . .",
        ". . . X X X X . . .",
        ". . . X X X X . . .",
        "X X X X X X X X X X",
        "X X X X X o X X X X",
        "X X X X X X X X X X",
        "X X X X X X X X X X",
        ". . . X X X X . . .",
        ". . . X X X X . . .",
        ". . . X X X X . . .",
    }},
    // 3: Diamond
    {{
        ". . . . . . . . . .",
        ". . . . X X . . . .",
        ". . . X X X X . . .",
        ". . X X X X X X . .",
        ". X X X X o X X X .",
        ". X X X X X X X X .",
        ". . X X X X X X . .",
        ". . . X X X X . . .",
        ". . . . X X . . . .",
        ". . . . . . . . . .",
    }},
    // 4: Horseshoe
    {{
        "X X X . . . . X X X",
        "X X X . . . . X X X",
        "X X X . . . . X X X",
        "X X X . . . . X X X",
        "X X X . . . . X X X",
        "X X X . . . . X X X",
        "X X X . . . . X X X",
        "X X X X X X X X X X",
        "o X X X X X X X X o",
        "o o X X X X X X o o",
    }},
    // 5: Pyramid
    {{
        ". . . . X X . . . .",
        ". . . . X X . . . .",
        ". . . X X X X . . .",
        ". . . X X X X . . .",
        ". . X X X X X X . .",
        ". . X X X X X X . .",
        ". X X X X X X X X .",
        ". X X X X X X X X .",
        "X X X X X X X X X X",
        "o X X X X X X X X X",
    }},
    // 6: Inverted Pyramid
    {{
        "X X X X X X X X X o",
        "X X X X X X X X X X",
        ". X X X X X X X X .",
        ". X X X X X X X X .",
        ". . X X X X X X . .",
        ". . X X X X X X . .",
        ". . . X X X X . . .",
        ". . . X X X X . . .",
        ". . . . X X . . . .",
        ". . . . X X . . . .",
    }},
    // 7: The Bars
    {{
        "o o o o o o o o o o",
        "X X X X X X X X X X",
        "X X X X X X X X X X",
        "o o o o o o o o o o",
        "X X X X X X X X X X",
        "X X X X X X X X X X",
        "o o o o o o o o o o",
        "X X X X X X X X X X",
        "X X X X X X X X X X",
        "o o o o o o o o o o",
    }},
    // 8: Hexagonal
    {{
        ". . . X X X X . . .",
        ". . X X X X X X . .",
        ". X X X X X X X X .",
        "X X X X X X X X X X",
        "X X X X X o X X X X",
        "X X X X X X X X X X",
        "X X X X X X X X X X",
        ". X X X X X X X X .",
        ". . X X X X X X . .",
        ". . . X X X X . . .",
    }},
    // 9: X Marks The Spot
    {{
        "X X . . . . . . X X",
        ". X X . . . . X X .",
        ". . X X X X X X . .",
        ". . . X X X X . . .",
        ". . . X o o X . . .",
        ". . . X o o X . . .",
        ". . . X X X X . . .",
        ". . X X X X X X . .",
        ". X X . . . . X X .",
        "X X . . . . . . X X",
    }},
    // 10: Spiral
    {{
        "X X X X X X X . . .",
        ". . . . . . o X X .",
        ". . . X X X X X o X",
        ". . X o o o o X o X",
        ". X o X X o o X o X",
        ". X X o o X X o o X",
        ". X X o X o X o X .",
        ". X o X X X o o X .",
        ". . X o o o o X . .",
        ". . . X X X X . . .",
    }},
    // 11: Bridges
    {{
        "X X X X X X X X X X",
        "X X X X X X X X X X",
        "X X . . o o . . X X",
        "X X . . . o . . X X",
        "X X o . o o o o X X",
        "X X o o o o . o X X",
        "X X . . o . . . X X",
        "X X . . o o . . X X",
        "X X X X X X X X X X",
        "X X X X X X X X X X",
    }},
    // 12: Broken Heart
    {{
        ". . . . . . . . . .",
        ". . X X . . X X . .",
        ". X X X . . X X X .",
        ". X X X X X X X X .",
        "X X X X X X X X X X",
        "X X X o X X o X X X",
        ". X X X X X X X X .",
        ". . X X X X X X . .",
        ". . . X X X X . . .",
        ". . . . X X . . . .",
    }},
    // 13: Asymmetry
    {{
        "X . X . X . . . . .",
        ". X . X . . . . . .",
        "X . X . X . . . . .",
        ". X . o . . . . . .",
        "X . X . X . . . . .",
        ". X . X . . . . . .",
        "X . X . X . . . . .",
        ". X . X . . . . . .",
        "X . X . X . . . . .",
        ". o . X . . . . . .",
    }},
    // 14: Strange Invaders
    {{
        "X . . . . . . . . X",
        "X X . . . . . . X X",
        "X X X X X X X X X X",
        ". X . X . . X . X .",
        ". X . X o o X . X .",
        ". X . . X X . . X .",
        ". X . o o o o . X .",
        ". . X . . . . X . .",
        ". . . X X X X . . .",
        ". . . . . . . . . .",
    }},
    // 15: Entropy
    {{
        "X X o . X . . X X o",
        "X . o o X X o o o X",
        "X o X . . . o . o .",
        "o X . X X o X X X o",
        "X . X X . . o o . X",
        ". X . o X X o . o X",
        ". o X X o o o o X .",
        ". . X X . X o X o X",
        "X . o o o X X . X o",
        "X o o . o . . X o X",
    }},
}};

// The selected marble has no mark here, since a pattern starts with nothing picked. Case matters:
// 'O' or 'x' ends in the Expect below.
std::int32_t CellCode(char mark) {
    switch (mark) {
        case '.':
            return CELL_NONE;
        case 'o':
            return CELL_EMPTY;
        case 'X':
            return CELL_MARBLE;
    }
    Expect(false, "a pattern picture holds a mark other than '.', 'o' and 'X'");
    // Never reached, because Expect aborts on false. Its declaration does not tell the compiler
    // so, and without this return the function would seem to end without a value.
    return CELL_NONE;
}

}  // namespace

// Each slot is written from constant pictures alone, so the order of patterns does not matter and
// a second call would write the same values again.
void InitPatternTable() {
    for (int number = 1; number <= PATTERN_COUNT; ++number) {
        const PatternPicture& picture = PATTERN_PICTURES[number - 1];
        // Rows and columns run from 1 to 10 only, which leaves 0 and 11 as the CELL_NONE frame
        // that neighbour tests may read.
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            const std::string_view line = picture[row - 1];
            // This has to come before the marks are read, because indexing a string_view does not
            // check its bounds and the loop goes up to index 18. It also catches a row left out of
            // a picture: the array fills it with an empty view, of length 0.
            Expect(line.size() == PICTURE_ROW_LENGTH, "a pattern picture row has ten cells");
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                // Marks stand at the even indexes: column 1 reads index 0, column 6 index 10 and
                // column 10 index 18. In row 5 of Full Board index 10 holds 'o', so
                // PatternTable[1][5][6] becomes CELL_EMPTY.
                PatternTable[number][row][column] = CellCode(line[2 * (column - 1)]);
            }
        }
    }
}
