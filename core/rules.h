// The game's rules: cells and grids, the eight jumps, making one, whether one is left, the outcome.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Nothing here draws, plays a sound or knows a window: the screens ask the rules, then show
// the answer, and the solver and the rules' tests use them with no program running.

// Stops the program with a message when `condition` is false, in every build.
void Expect(bool condition, const char* what);

// ---- Cells and grids -------------------------------------------------------------------

// The code of one cell. Patterns hold only NONE, EMPTY and MARBLE; SELECTED exists only
// on the board, for the one marble the player picked.
enum CellState : std::int32_t {
    CELL_NONE = 0,      // no hole; never changes during a game
    CELL_EMPTY = 1,     // an empty hole
    CELL_MARBLE = 2,    // a hole with a marble
    CELL_SELECTED = 3,  // the selected marble
};

constexpr int BOARD_SIZE = 10;               // rows and columns 1..10 are played
constexpr int FRAMED_SIZE = BOARD_SIZE + 2;  // plus a frame of CELL_NONE on all four sides

// A cell grid indexed [row][column]. Rows and columns 0 and 11 are a frame that is never
// written, so the neighbour tests may read one step beyond any edge and get CELL_NONE.
using CellGrid = std::array<std::array<std::int32_t, FRAMED_SIZE>, FRAMED_SIZE>;

struct CellPosition {
    int row = 0;
    int column = 0;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// Whether a position lies in rows and columns 1..10.
bool InPlay(int row, int column);
// A grid by the reading rule: any position outside rows and columns 1..10 is CELL_NONE.
std::int32_t ReadCell(const CellGrid& grid, int row, int column);
// The marbles on a grid, the selected one included.
int CountMarbles(const CellGrid& grid);
// A grid written as marks, as the soak monkey reports boards and the tests and benchmarks
// give them: rows 1..10 joined by '/', each of ten marks: '.' no hole, 'o' a hole, 'X' a
// marble, '*' the picked marble.
std::string GridMarks(const CellGrid& grid);
// The grid those marks write; nothing when they are not ten rows of ten known marks.
std::optional<CellGrid> GridFromMarks(std::string_view marks);

// ---- Jumps -----------------------------------------------------------------------------

// One of the eight jumps: the landing hole lies (dr, dc) from the jumping marble, and the
// jumped marble halfway between.
struct JumpDirection {
    int dr;
    int dc;
};

// Tried in this order; a tap can match at most one of them.
inline constexpr JumpDirection JUMP_DIRECTIONS[] = {
    {-2, 0},   // up
    {+2, 0},   // down
    {0, -2},   // left
    {0, +2},   // right
    {-2, -2},  // up-left
    {-2, +2},  // up-right
    {+2, -2},  // down-left
    {+2, +2},  // down-right
};

// A jump on the board: the marble at `from` lands on `to` over the one halfway between.
struct Jump {
    int fromRow, fromColumn, toRow, toColumn;
    bool operator==(const Jump&) const = default;
};

// The cell a jump leaps over; meaningful for a jump along one of the eight directions.
CellPosition JumpedCell(const Jump& jump);
// Whether the jump may be made: along one of the eight directions, from a marble (picked or
// not) over a marble into an empty hole.
bool JumpIsLegal(const CellGrid& grid, const Jump& jump);
// Makes a legal jump: the jumper lands as a plain marble, its start and the jumped cell
// become empty holes.
void MakeJump(CellGrid& grid, const Jump& jump);
// Whether some marble can still jump over a neighbour into an empty hole. A picked marble
// counts as neither a jumper nor a marble to jump over, as the game has always counted it.
bool JumpLeft(const CellGrid& grid);

// ---- The end of a game -----------------------------------------------------------------

// How many outcomes an ending draws from: each has a won and a lost sound.
constexpr int OUTCOME_COUNT = 10;
// The outcome 1..OUTCOME_COUNT that a number of the 15-bit generator (0..32767) gives.
int OutcomeFromRandom(int n);
// Whether a game that has ended with this many marbles is won.
bool GameWon(int marblesLeft);
