// The game's records, all in one instance: the board, cell controls, options, game state,
// window handles, history, hint and best times.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/best_times.h"
#include "core/hint.h"
#include "core/history.h"
#include "core/rules.h"
#include "core/ui_handles.h"
#include "resources/resource_ids.h"

// ---- Cell controls --------------------------------------------------------------------

constexpr int CONTROL_TABLE_SIZE = BOARD_SIZE + 1;

// The board screen's picture-control id of each cell, [row][column]; row 0 and column 0 hold 0.
using ControlIdGrid = std::array<std::array<std::int32_t, CONTROL_TABLE_SIZE>, CONTROL_TABLE_SIZE>;

// The bitmap id each cell's picture shows, [row][column]; 0 where not known yet, so that the
// first paint sets every cell.
using PictureIdGrid = std::array<std::array<std::int32_t, CONTROL_TABLE_SIZE>, CONTROL_TABLE_SIZE>;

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

// The choices made in the open Options dialog, applied to GameOptions only by OK.
struct PendingOptions {
    std::int32_t patternNumber = 0;
    std::int32_t marbleBitmapId = 0;
    std::int32_t selectedMarbleBitmapId = 0;
    std::int32_t emptyHoleBitmapId = 0;
};

// Everything the game keeps while it runs. There is one; putting a fresh one in its place
// is the whole reset, so nothing can be left out of it.
struct GameRecords {
    GameOptions options;
    GameState state;
    CellGrid board{};  // the position being played
    ControlIdGrid cellControls{};
    PictureIdGrid shownPictures{};  // what the board screen's cells show now
    UiHandles handles;
    History history;
    HintRecords hint;
    // While Hint blinks: the jump whose two cells show it made, for the painter to draw.
    std::optional<Jump> jumpShownMade;
    // After Hint's answer, until the next tap or key: the jump whose marble and hole are marked.
    std::optional<Jump> jumpMarked;
    BestTimes bestTimes;
    PendingOptions pendingOptions;
    // While the picked marble is carried by a drag: the cell it left, and the hole under the
    // pointer that would take its jump, for the painter to draw.
    struct MarbleDrag {
        CellPosition from;
        std::optional<CellPosition> hole;
    };
    std::optional<MarbleDrag> drag;
};

// ---- The one instance, and its parts by the names the game uses -------------------------

extern GameRecords gameRecords;
extern GameOptions& gameOptions;
extern GameState& gameState;
extern CellGrid& Board;
extern ControlIdGrid& CellControlTable;
extern PictureIdGrid& ShownPictures;

// ---- Operations ------------------------------------------------------------------------

// Fills the cell-to-control table; start-up calls it once, before InitPatternTable.
void InitCellControlTable();

// The cell a board-screen control id belongs to; nothing for an id that is no cell.
std::optional<CellPosition> CellFromControlId(int controlId);

// Puts a fresh instance of the records in place, and empties the pattern table (the tests
// start each program from there).
void ResetGameRecords();

// Debug and test builds: stops the program with a message when the selection fields or
// `piecesLeft` disagree with the board. Other builds: nothing.
void CheckGameRecords(const char* after);
