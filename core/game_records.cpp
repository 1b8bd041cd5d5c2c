// The shared records, the cell-to-control table and the check of their consistency.
#include "core/game_records.h"

#include <cstdio>
#include <cstdlib>

#include "core/patterns.h"
#include "core/ui_handles.h"

// Holds the game's one set of records and gives its parts shorter names, as references bound to
// members of this object. Board cells and control ids are mapped both ways here, by a filled table
// in one direction and by arithmetic in the other. The consistency check ties the selection fields
// and the piece count to the board.
GameRecords gameRecords;
GameOptions& gameOptions = gameRecords.options;
GameState& gameState = gameRecords.state;
CellGrid& Board = gameRecords.board;
ControlIdGrid& CellControlTable = gameRecords.cellControls;
PictureIdGrid& ShownPictures = gameRecords.shownPictures;
UiHandles& uiHandles = gameRecords.handles;

namespace {

// Row 1 of the board screen skips the ids 1002 and 1003, which belong to no cell.
constexpr int FIRST_CELL_ID = 1001;
constexpr int ROW_ONE_SECOND_ID = 1004;
constexpr int LAST_CELL_ID = 1102;
constexpr int CELL_ID_BASE = 992;  // id = 992 + 10 × row + column for every other cell

}  // namespace

// Cell (1, 2) gets 992 + 10 + 2 = 1004 and cell (10, 10) gets 1102; row 0 and column 0 are left as
// they are.
void InitCellControlTable() {
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            CellControlTable[row][column] = CELL_ID_BASE + 10 * row + column;
        }
    }
    // The formula gives 1003 here, an id that belongs to no cell.
    CellControlTable[1][1] = FIRST_CELL_ID;
}

std::optional<CellPosition> CellFromControlId(int controlId) {
    if (controlId == FIRST_CELL_ID) return CellPosition{1, 1};
    if (controlId < ROW_ONE_SECOND_ID || controlId > LAST_CELL_ID) return std::nullopt;
    // The extra 1 keeps column 10 in its own row: 1012 gives 19, so row 1, column 10, while 1013
    // gives 20, so row 2, column 1.
    const int offset = controlId - CELL_ID_BASE - 1;
    return CellPosition{offset / 10, offset % 10 + 1};
}

// Assigns into the existing object, so the references above stay valid. The control table is
// zeroed too and must be filled again before cells have ids.
void ResetGameRecords() {
    gameRecords = GameRecords{};
    PatternTable = {};
}

#ifdef TARNOVELLE_CHECKS

void CheckGameRecords(const char* after) {
    int selectedCount = 0;
    int marbles = 0;
    bool selectionWhereRecorded = false;
    for (int row = 0; row < FRAMED_SIZE; ++row) {
        for (int column = 0; column < FRAMED_SIZE; ++column) {
            const std::int32_t cell = Board[row][column];
            if (!InPlay(row, column)) {
                if (cell != CELL_NONE) {
                    std::fprintf(stderr, "tarnovelle: after %s: frame cell (%d, %d) holds %d\n",
                                 after, row, column, int(cell));
                    std::abort();
                }
                continue;
            }
            if (cell < CELL_NONE || cell > CELL_SELECTED) {
                std::fprintf(stderr, "tarnovelle: after %s: cell (%d, %d) holds code %d\n", after,
                             row, column, int(cell));
                std::abort();
            }
            if (cell == CELL_MARBLE || cell == CELL_SELECTED) ++marbles;
            if (cell == CELL_SELECTED) {
                ++selectedCount;
                // Each selected cell overwrites this, so it means something only together with a
                // count of exactly one.
                selectionWhereRecorded =
                    row == gameState.selectedRow && column == gameState.selectedColumn &&
                    gameState.selectedControlId == CellControlTable[row][column];
            }
        }
    }
    // With nothing selected the recorded position is not compared, since it keeps its old values
    // when a selection ends.
    const bool selectionOk = gameState.marbleSelected ? selectedCount == 1 && selectionWhereRecorded
                                                      : selectedCount == 0;
    if (!selectionOk) {
        std::fprintf(stderr,
                     "tarnovelle: after %s: marbleSelected is %d with %d selected cells "
                     "(recorded at (%d, %d), control %d)\n",
                     after, int(gameState.marbleSelected), selectedCount,
                     int(gameState.selectedRow), int(gameState.selectedColumn),
                     int(gameState.selectedControlId));
        std::abort();
    }
    // Every pattern has marbles and no jump takes the last one, so a count of 0 with no
    // game running means that no game has been started yet and nothing was counted.
    const bool counted = gameState.gameInProgress || gameState.piecesLeft != 0;
    if (counted && gameState.piecesLeft != marbles) {
        std::fprintf(stderr, "tarnovelle: after %s: piecesLeft is %d but the board holds %d\n",
                     after, int(gameState.piecesLeft), marbles);
        std::abort();
    }
}

#else

void CheckGameRecords(const char*) {}

#endif
