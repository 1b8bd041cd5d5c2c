// Hint in slices on a timer, so that the clock and taps go on; the best times of this run.
#include "core/hint.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/board.h"
#include "core/clock.h"
#include "core/game_records.h"
#include "core/patterns.h"
#include "core/search/hint_search.h"
#include "core/ui_handles.h"

namespace {

constexpr std::uint32_t SLICE_DELAY_MS = 1;
// Twice on and off.
constexpr std::uint32_t BLINK_PERIOD_MS = 250;
constexpr int BLINK_PHASES = 4;
constexpr std::uint32_t NEW_BEST_SHOWN_MS = 3000;

std::unique_ptr<search::HintSearch> running;
Jump blinkJump{};
int blinkPhase = 0;
// The best winning time of each pattern since the program started, in seconds. Empty is
// "none yet", so the records start out as ResetHintRecords leaves them.
std::array<std::optional<int>, PATTERN_SLOTS> bestSeconds;

bool BoardIsPatternStart() {
    const CellGrid& pattern = PatternTable[gameOptions.patternNumber];
    for (int row = 1; row <= BOARD_SIZE; ++row)
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            const int cell = Board[row][column] == CELL_SELECTED ? CELL_MARBLE : Board[row][column];
            if (cell != pattern[row][column]) return false;
        }
    return true;
}

std::string BestText() {
    const std::optional<int> best = bestSeconds[gameOptions.patternNumber];
    return best ? "Best " + FormatClock(*best / 60, *best % 60) : std::string();
}

// The cell's picture as the board holds it, or, while blinking, the picture the jump would
// leave there.
void ShowCell(int row, int column, bool blinking) {
    int bitmap = gameOptions.emptyHoleBitmapId;
    const int cell = Board[row][column];
    const bool full = cell == CELL_MARBLE || cell == CELL_SELECTED;
    if (full != blinking)
        bitmap =
            cell == CELL_SELECTED ? gameOptions.selectedMarbleBitmapId : gameOptions.marbleBitmapId;
    SetCellPicture(CellControlTable[row][column], bitmap);
}

void Answer(Window window, const search::HintAnswer& answer) {
    switch (answer.kind) {
        case search::HintKind::WIN:
            SetButtonBarText("A win is still possible", BestText());
            blinkJump = answer.jump;
            blinkPhase = 0;
            SetTimer(window, HINT_BLINK_TIMER, BLINK_PERIOD_MS);
            HintTimer(window, HINT_BLINK_TIMER);
            return;
        case search::HintKind::NO_WIN:
            SetButtonBarText(
                answer.fewestLeft > 0
                    ? "No win from here: " + std::to_string(answer.fewestLeft) + " marbles at best"
                    : std::string("No win from here"),
                BestText());
            return;
        default:
            SetButtonBarText("No win found in time", BestText());
            return;
    }
}

void StopBlinking(Window window) {
    if (blinkPhase == 0) return;
    KillTimer(window, HINT_BLINK_TIMER);
    if (Board[blinkJump.fromRow][blinkJump.fromColumn] != CELL_NONE) {
        ShowCell(blinkJump.fromRow, blinkJump.fromColumn, false);
        ShowCell(blinkJump.toRow, blinkJump.toColumn, false);
    }
    blinkPhase = 0;
}

}  // namespace

void StartHint(Window window) {
    if (!gameState.gameInProgress || running) return;
    StopBlinking(window);
    const int pattern = gameOptions.patternNumber;
    const int fewest = BoardIsPatternStart() ? PATTERN_START_FEWEST[pattern] : 0;
    running = std::make_unique<search::HintSearch>(Board, HINT_POSITION_LIMIT, fewest);
    SetButtonBarText("Looking for a win...", BestText());
    SetTimer(window, HINT_SEARCH_TIMER, SLICE_DELAY_MS);
}

bool HintTimer(Window window, std::uint32_t timerId) {
    if (timerId == HINT_SEARCH_TIMER) {
        if (!running) {
            KillTimer(window, timerId);
        } else if (running->Continue(HINT_POSITIONS_A_SLICE)) {
            KillTimer(window, timerId);
            const search::HintAnswer answer = running->Answer();
            running.reset();
            Answer(window, answer);
        } else {
            // Set afresh after each slice: a timer left running would be due again at once,
            // and the loop would run slice after slice with no input read and nothing drawn.
            SetTimer(window, timerId, SLICE_DELAY_MS);
        }
        return true;
    }
    if (timerId == NEW_BEST_TIMER) {
        KillTimer(window, timerId);
        ShowBestTime();
        return true;
    }
    if (timerId != HINT_BLINK_TIMER) return false;
    ++blinkPhase;
    const bool on = blinkPhase % 2 == 1;
    ShowCell(blinkJump.fromRow, blinkJump.fromColumn, on);
    ShowCell(blinkJump.toRow, blinkJump.toColumn, on);
    if (blinkPhase >= BLINK_PHASES) {
        KillTimer(window, timerId);
        blinkPhase = 0;
    }
    return true;
}

void ForgetHint() {
    if (uiHandles.mainWindow != Window::NONE) {
        StopBlinking(uiHandles.mainWindow);
        KillTimer(uiHandles.mainWindow, HINT_SEARCH_TIMER);
    }
    running.reset();
    ShowBestTime();
}

void RecordWinningTime(int seconds) {
    std::optional<int>& best = bestSeconds[gameOptions.patternNumber];
    const bool better = !best || seconds < *best;
    if (better) best = seconds;
    SetButtonBarText(better ? "A new best time!" : "", BestText());
    if (better) SetTimer(uiHandles.mainWindow, NEW_BEST_TIMER, NEW_BEST_SHOWN_MS);
}

void ShowBestTime() {
    SetButtonBarText("", BestText());
}

void ResetHintRecords() {
    running.reset();
    blinkPhase = 0;
    bestSeconds.fill(std::nullopt);
}
