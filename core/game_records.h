// The game's shared records: cells, board, cell controls, options, game state, handles.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "resources/resource_ids.h"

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
constexpr int CONTROL_TABLE_SIZE = BOARD_SIZE + 1;

// A cell grid indexed [row][column]. Rows and columns 0 and 11 are a frame that is never
// written, so the neighbour tests may read one step beyond any edge and get CELL_NONE.
using CellGrid = std::array<std::array<std::int32_t, FRAMED_SIZE>, FRAMED_SIZE>;

// The board screen's picture-control id of each cell, [row][column]; row 0 and column 0 hold 0.
using ControlIdGrid = std::array<std::array<std::int32_t, CONTROL_TABLE_SIZE>, CONTROL_TABLE_SIZE>;

// ---- Records ---------------------------------------------------------------------------

// The player's choices. The three picture ids change together, as one colour set.
struct GameOptions {
    std::int32_t patternNumber = 1;  // 1..15
    std::int32_t marbleBitmapId = IDB_MARBLE_RED;
    std::int32_t selectedMarbleBitmapId = IDB_SELECTED_RED;
    std::int32_t emptyHoleBitmapId = IDB_EMPTY_HOLE;  // the same in every colour set
    bool soundOn = true;
};

// The running game, and two small pieces of screen state.
struct GameState {
    bool gameInProgress = false;
    bool marbleSelected = false;
    // Where the selected marble is; kept as they were when the selection ends.
    std::int32_t selectedRow = 0;
    std::int32_t selectedColumn = 0;
    std::int32_t selectedControlId = 0;
    std::int32_t piecesLeft = 0;
    std::int32_t clockMinutes = 0;
    std::int32_t clockSeconds = 0;
    std::int32_t outcomeIndex = 0;  // 1..10 once a game has ended
    bool won = false;
    bool splashShowing = true;
    std::int32_t helpPage = 1;
};

// The run's handles. Start-up and the main window fill them; the rules read `instance`,
// `mainWindow` and `boardScreen`.
struct UiHandles {
    Instance instance = Instance::NONE;
    Window mainWindow = Window::NONE;
    Window boardScreen = Window::NONE;
    Window menuBar = Window::NONE;
    ActivationInfo activationInfo;
};

// ---- The one instance of each -----------------------------------------------------------

extern GameOptions gameOptions;
extern GameState gameState;
extern UiHandles uiHandles;
extern CellGrid Board;  // the position being played
extern ControlIdGrid CellControlTable;

// ---- Operations ------------------------------------------------------------------------

// Fills the cell-to-control table; start-up calls it once, before InitPatternTable.
void InitCellControlTable();

struct CellPosition {
    int row = 0;
    int column = 0;
};
// The cell a board-screen control id belongs to; nothing for an id that is no cell.
std::optional<CellPosition> CellFromControlId(int controlId);

// The board by the reading rule: any position outside rows and columns 1..10 is CELL_NONE.
std::int32_t ReadBoard(int row, int column);

// Puts every record back to its value at load (the tests start each program from there).
void ResetGameRecords();

// Debug and test builds: stops the program with a message when the selection fields or
// `piecesLeft` disagree with the board. Other builds: nothing.
void CheckGameRecords(const char* after);

// Stops the program with a message when `condition` is false, in every build.
void Expect(bool condition, const char* what);
