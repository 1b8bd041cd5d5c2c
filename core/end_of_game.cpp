// The end-of-game test, the outcome and the opening of the Completion screen.
#include "core/end_of_game.h"

#include "core/game_records.h"
#include "resources/resource_ids.h"

namespace {

WindowProc completionScreenProc = nullptr;

struct NeighbourPair {
    int marbleDr, marbleDc;  // the neighbour that would jump
    int emptyDr, emptyDc;    // the hole it would land in, on the opposite side
};

// Both senses of the four lines through a marble that would be jumped over.
constexpr NeighbourPair NEIGHBOUR_PAIRS[] = {
    {+1, 0, -1, 0},   {-1, 0, +1, 0},   {0, +1, 0, -1},   {0, -1, 0, +1},
    {+1, -1, -1, +1}, {-1, +1, +1, -1}, {+1, +1, -1, -1}, {-1, -1, +1, +1},
};

constexpr int RANDOM_RANGE = 32768;  // the generator gives 0..32767
constexpr int OUTCOME_COUNT = 10;

}  // namespace

void SetCompletionScreenProc(WindowProc procedure) {
    completionScreenProc = procedure;
}

bool JumpLeft() {
    for (int r = 1; r <= BOARD_SIZE; ++r) {
        for (int k = 1; k <= BOARD_SIZE; ++k) {
            if (ReadBoard(r, k) != CELL_MARBLE) continue;
            for (const NeighbourPair& pair : NEIGHBOUR_PAIRS) {
                if (ReadBoard(r + pair.marbleDr, k + pair.marbleDc) == CELL_MARBLE &&
                    ReadBoard(r + pair.emptyDr, k + pair.emptyDc) == CELL_EMPTY) {
                    return true;
                }
            }
        }
    }
    return false;
}

int OutcomeFromRandom(int n) {
    return 1 + (n * OUTCOME_COUNT) / RANDOM_RANGE;
}

void CheckForEndOfGame() {
    if (JumpLeft()) return;
    gameState.gameInProgress = false;
    gameState.outcomeIndex = OutcomeFromRandom(Random());
    gameState.won = gameState.piecesLeft == 1;
    Expect(completionScreenProc != nullptr, "start-up handed over the Completion screen");
    RunModalDialog(uiHandles.instance, FindDialogTemplate(uiHandles.instance, IDD_COMPLETION),
                   uiHandles.mainWindow, completionScreenProc, 0);
}
