// Hint in slices on a timer, so that the clock and taps go on; its blinking, its marks and
// its words.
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
// Twice the jump made and the marks, a quarter of a second each; then the marks stay.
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
    UpdateBar();
    switch (answer.kind) {
        case search::HintKind::WIN:
            SetButtonBarText(JumpInWords(answer.jump), BestText());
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

// An odd phase shows the jump made; an even one (and the end, phase 0) the marks.
void ShowBlinkPhase(int phase) {
    Hint().blinkPhase = phase;
    const bool made = phase % 2 == 1;
    gameRecords.jumpShownMade = made ? std::optional<Jump>(Hint().blinkJump) : std::nullopt;
    gameRecords.jumpMarked = made ? std::nullopt : std::optional<Jump>(Hint().blinkJump);
    PaintBoard();
}

const char* DirectionWord(int rowStep, int columnStep) {
    static constexpr const char* WORDS[3][3] = {
        {"up-left", "up", "up-right"},
        {"left", "", "right"},
        {"down-left", "down", "down-right"},
    };
    return WORDS[rowStep + 1][columnStep + 1];
}

}  // namespace

std::string JumpInWords(const Jump& jump) {
    const int rowStep = (jump.toRow - jump.fromRow) / 2;
    const int columnStep = (jump.toColumn - jump.fromColumn) / 2;
    std::string words = "Row " + std::to_string(jump.fromRow) + ", column " +
                        std::to_string(jump.fromColumn) + " jumps " +
                        DirectionWord(rowStep, columnStep);
    // A diagonal's hole needs both its row and column, which would take the bar a third
    // line: its direction and the hole marked on the board say where it lands.
    if (columnStep == 0) words += " to row " + std::to_string(jump.toRow);
    if (rowStep == 0) words += " to column " + std::to_string(jump.toColumn);
    return words;
}

void StartHint(Window window) {
    if (!gameState.gameInProgress || Hint().search) return;
    DropHintMarks();
    // "A new best time!" gives way to the hint now; its timer must not wipe the hint's words.
    KillTimer(window, NEW_BEST_TIMER);
    const int pattern = gameOptions.patternNumber;
    // The board is always a position of a game from the pattern's start: a pattern that
    // cannot be won leaves every such position lost.
    const int fewest = BoardIsPatternStart() ? PATTERN_START_FEWEST[pattern] : 0;
    Hint().search = std::make_unique<search::HintSearch>(Board, HINT_POSITION_LIMIT, fewest,
                                                         PATTERN_START_FEWEST[pattern]);
    SetButtonBarText("Looking for a win...", BestText());
    SetTimer(window, HINT_SEARCH_TIMER, SLICE_DELAY_MS);
    UpdateBar();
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

bool HintSearching() {
    return Hint().search != nullptr;
}

void DropHintMarks() {
    if (uiHandles.mainWindow != Window::NONE) KillTimer(uiHandles.mainWindow, HINT_BLINK_TIMER);
    Hint().blinkPhase = 0;
    if (!gameRecords.jumpShownMade && !gameRecords.jumpMarked) return;
    gameRecords.jumpShownMade.reset();
    gameRecords.jumpMarked.reset();
    PaintBoard();
}

void ForgetHint() {
    DropHintMarks();
    if (uiHandles.mainWindow != Window::NONE) KillTimer(uiHandles.mainWindow, HINT_SEARCH_TIMER);
    const bool searching = HintSearching();
    Hint().search.reset();
    ShowBestTime();
    if (searching) UpdateBar();
}
