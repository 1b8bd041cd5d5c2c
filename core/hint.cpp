// Hint in slices on a timer, so that the clock and taps go on, and its blinking.
#include "core/hint.h"

#include <memory>
#include <optional>
#include <string>

#include "core/best_times.h"
#include "core/board.h"
#include "core/game_records.h"
#include "core/patterns.h"
#include "core/search/hint_search.h"
#include "core/ui_handles.h"

namespace {

constexpr std::uint32_t SLICE_DELAY_MS = 1;
// Twice on and off.
constexpr std::uint32_t BLINK_PERIOD_MS = 250;
constexpr int BLINK_PHASES = 4;

HintRecords& Hint() {
    return gameRecords.hint;
}

bool BoardIsPatternStart() {
    const CellGrid& pattern = PatternTable[gameOptions.patternNumber];
    for (int row = 1; row <= BOARD_SIZE; ++row)
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            const int cell = Board[row][column] == CELL_SELECTED ? CELL_MARBLE : Board[row][column];
            if (cell != pattern[row][column]) return false;
        }
    return true;
}

void Answer(Window window, const search::HintAnswer& answer) {
    switch (answer.kind) {
        case search::HintKind::WIN:
            SetButtonBarText("A win is still possible", BestText());
            Hint().blinkJump = answer.jump;
            Hint().blinkPhase = 0;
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

// Phase 0 shows the board; an odd phase shows the blinking jump made.
void ShowBlinkPhase(int phase) {
    Hint().blinkPhase = phase;
    gameRecords.jumpShownMade =
        phase % 2 == 1 ? std::optional<Jump>(Hint().blinkJump) : std::nullopt;
    PaintBoard();
}

void StopBlinking(Window window) {
    if (Hint().blinkPhase == 0) return;
    KillTimer(window, HINT_BLINK_TIMER);
    ShowBlinkPhase(0);
}

}  // namespace

void StartHint(Window window) {
    if (!gameState.gameInProgress || Hint().search) return;
    StopBlinking(window);
    // "A new best time!" gives way to the hint now; its timer must not wipe the hint's words.
    KillTimer(window, NEW_BEST_TIMER);
    const int pattern = gameOptions.patternNumber;
    const int fewest = BoardIsPatternStart() ? PATTERN_START_FEWEST[pattern] : 0;
    Hint().search = std::make_unique<search::HintSearch>(Board, HINT_POSITION_LIMIT, fewest);
    SetButtonBarText("Looking for a win...", BestText());
    SetTimer(window, HINT_SEARCH_TIMER, SLICE_DELAY_MS);
}

bool HintTimer(Window window, std::uint32_t timerId) {
    if (timerId == HINT_SEARCH_TIMER) {
        std::unique_ptr<search::HintSearch>& running = Hint().search;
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
    int phase = Hint().blinkPhase + 1;
    if (phase >= BLINK_PHASES) {
        KillTimer(window, timerId);
        phase = 0;
    }
    ShowBlinkPhase(phase);
    return true;
}

void ForgetHint() {
    if (uiHandles.mainWindow != Window::NONE) {
        StopBlinking(uiHandles.mainWindow);
        KillTimer(uiHandles.mainWindow, HINT_SEARCH_TIMER);
    }
    Hint().search.reset();
    ShowBestTime();
}
