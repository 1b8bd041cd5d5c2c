// The monkey's player: whole games through the real screens, each move checked against the
// rules played alongside on a board of its own.
#include "tests/soak/player.h"

#include <algorithm>
#include <cstdio>

#include "core/patterns.h"
#include "core/rules.h"
#include "resources/resource_ids.h"
#include "tests/pattern_endings.h"

namespace soak {
namespace {

// Where the shell and the bar put their parts, in frame pixels.
constexpr Rect GAME_MENU_BUTTON{10, 298, 40, 318};
constexpr Rect HELP_MENU_BUTTON{60, 298, 90, 318};
constexpr Rect NEW_GAME_ITEM{20, 226, 100, 242};
constexpr Rect HOW_TO_PLAY_ITEM{70, 251, 150, 267};
constexpr Rect TITLE_OK{214, 4, 236, 22};
constexpr Rect UNDO_BUTTON{5, SCREEN_HEIGHT + 4, 37, FRAME_HEIGHT - 4};
constexpr Rect REDO_BUTTON{46, SCREEN_HEIGHT + 4, 78, FRAME_HEIGHT - 4};
constexpr Rect HINT_BUTTON{87, SCREEN_HEIGHT + 4, 113, FRAME_HEIGHT - 4};

// The patterns that cannot be won: every hint on them must say so.
constexpr int FIRST_UNWINNABLE = 13;
// How long a hint may search, in the game's time, before the monkey calls it stuck.
constexpr std::uint64_t HINT_PATIENCE_MS = 60'000;

std::int32_t Plain(std::int32_t cell) {
    return cell == CELL_SELECTED ? CELL_MARBLE : cell;
}

CellGrid PlainBoard() {
    CellGrid grid{};
    for (int row = 0; row < FRAMED_SIZE; ++row)
        for (int column = 0; column < FRAMED_SIZE; ++column)
            grid[row][column] = Plain(Board[row][column]);
    return grid;
}

// The board as marks (GridMarks). On the program's thread (inside a Call) or while it is
// idle.
std::string BoardMarks() {
    return GridMarks(Board);
}

std::string JumpText(const ::Jump& jump) {
    // Written out rather than joined: GCC 12 misreads "(" + std::to_string(...) at -O2.
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d) to (%d, %d)", jump.fromRow, jump.fromColumn,
                  jump.toRow, jump.toColumn);
    return text;
}

}  // namespace

// ---- Starting a game ---------------------------------------------------------------------

std::string Player::Begin() {
    pattern_ = 1 + driver_.Below(PATTERN_COUNT);
    ending_ = test_data::PatternEnding(pattern_);
    if (ending_.empty()) return "no known ending of pattern " + std::to_string(pattern_);
    if (std::string fault = StartGameOn(pattern_); !fault.empty()) return fault;
    // Most games follow the known ending, to its end or to a point where they leave it.
    following_ = driver_.Below(10) < 7;
    start_ = board_ = PlainBoard();
    startMarbles_ = CountMarbles(start_);
    played_.clear();
    undone_.clear();
    endings_ = undosLeft_ = 0;
    hintAfterUndos_ = false;
    playing_ = true;
    ++driver_.reach.gamesPlayed;
    return "";
}

// Options by keys (the pattern chosen in its list), then New Game from the menu when that
// did not start one; from a fresh launch when the screens in front would not let it.
std::string Player::StartGameOn(int pattern) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1 || !driver_.Running()) {
            if (driver_.Running())
                if (std::string fault = driver_.Close(); !fault.empty()) return fault;
            driver_.Launch();
        }
        SettleToBoard();
        headless::Session& s = driver_.Session();
        s.Key(KEY_F10);
        s.Key(KEY_DOWN);
        s.Key(KEY_RETURN);
        const Window combo = GetDialogItem(headless::FrontWindow(), IDC_PATTERN_BOX);
        if (combo == Window::NONE) continue;
        const int selected = int(SendMessage(combo, COMBO_GET_INDEX, 0, 0));
        s.Key(KEY_DOWN, KEY_HELD_ALT);
        for (int i = selected; i < pattern - 1; ++i) s.Key(KEY_DOWN);
        for (int i = selected; i > pattern - 1; --i) s.Key(KEY_UP);
        s.Key(KEY_RETURN);
        s.Key(KEY_RETURN);
        if (QuestionShowing()) s.Key('Y');
        if (FreshGameShowing(pattern)) return "";
        NewGameFromMenu();
        if (FreshGameShowing(pattern)) return "";
    }
    return "no game on pattern " + std::to_string(pattern) + " could be started, even from a " +
           "fresh launch; the board holds " + BoardText();
}

// Escape closes what is open (a menu, a list, a dialog by its OK, a question by No); a key
// ends the splash.
void Player::SettleToBoard() {
    headless::Session& s = driver_.Session();
    for (int i = 0; i < 5; ++i) s.Key(KEY_ESCAPE);
    bool splash = false;
    s.Call([&splash] { splash = gameState.splashShowing; });
    if (splash) s.Key(KEY_SPACE);
}

void Player::NewGameFromMenu() {
    headless::Session& s = driver_.Session();
    if (driver_.Below(2) == 0) {
        s.Key(KEY_F10);
        s.Key(KEY_RETURN);
    } else {
        TapFrame((GAME_MENU_BUTTON.left + GAME_MENU_BUTTON.right) / 2, 308);
        TapFrame(40, 234);
    }
    if (!QuestionShowing()) return;
    if (driver_.Below(2) == 0)
        s.Key('Y');
    else
        driver_.TapIn(
            headless::WindowScreenRect(GetDialogItem(headless::FrontWindow(), ANSWER_YES)));
}

// The pattern's start on the board, nothing picked, as its known ending can be played from.
bool Player::FreshGameShowing(int pattern) {
    bool fresh = false;
    driver_.Session().Call([&] {
        if (gameOptions.patternNumber != pattern || !gameState.gameInProgress ||
            gameState.marbleSelected || gameState.piecesLeft != CountMarbles(Board))
            return;
        CellGrid grid = Board;
        for (const ::Jump& jump : ending_) {
            if (!JumpIsLegal(grid, jump)) return;
            MakeJump(grid, jump);
        }
        fresh = true;
    });
    return fresh && headless::FrontWindow() != Window::NONE &&
           GetDialogItem(headless::FrontWindow(), IDC_PIECES_LEFT) != Window::NONE;
}

// ---- Moves -------------------------------------------------------------------------------

std::string Player::Step() {
    if (!driver_.Running()) {
        playing_ = false;
        return "the program ended during a game";
    }
    const bool ended = !JumpLeft(board_);
    if (ended && undosLeft_ == 0) {
        // After an ending: undo a run of jumps and play on from there, or leave the game.
        if (endings_ >= 3 || played_.empty() || driver_.Below(10) < 3) {
            if (driver_.Below(2) == 0) return DismissCompletion();
            playing_ = false;
            return "";
        }
        undosLeft_ = 1 + driver_.Below(std::min<int>(6, int(played_.size())));
        hintAfterUndos_ = driver_.Below(10) < 7;
    }
    if (undosLeft_ > 0) {
        --undosLeft_;
        return Undo();
    }
    if (hintAfterUndos_) {
        hintAfterUndos_ = false;
        return Hint();
    }
    // Jumps taken back are made again now and then, the one that ended a game too.
    if (!undone_.empty() && driver_.Below(4) == 0) return Redo();
    const int choice = driver_.Below(100);
    // Late in a game that cannot be won, a hint is worth asking: its search is short.
    const bool late = CountMarbles(board_) <= 10 && pattern_ >= FIRST_UNWINNABLE;
    if (choice < 3 && !played_.empty()) {
        undosLeft_ = 1 + driver_.Below(std::min<int>(3, int(played_.size())));
        return "";
    }
    if (choice < 6 || (late && choice < 25)) return Hint();
    if (choice < 12) {
        driver_.Session().Advance(std::uint64_t(1 + driver_.Below(2500)));
        return "";
    }
    if (choice < 13) {
        driver_.ResizeAtRandom();
        return "";
    }
    ::Jump jump{};
    if (!NextJump(&jump)) return "the monkey found no jump on a board that has one";
    return Jump(jump);
}

// The known ending's next jump while following it; else one of the legal jumps at random.
bool Player::NextJump(::Jump* jump) {
    if (following_ && played_.size() < ending_.size() && driver_.Below(60) != 0) {
        *jump = ending_[played_.size()];
        if (JumpIsLegal(board_, *jump)) return true;
    }
    following_ = false;
    const std::vector<::Jump> jumps = LegalJumps();
    if (jumps.empty()) return false;
    *jump = jumps[std::size_t(driver_.Below(int(jumps.size())))];
    return true;
}

std::vector<::Jump> Player::LegalJumps() const {
    std::vector<::Jump> jumps;
    for (int row = 1; row <= BOARD_SIZE; ++row)
        for (int column = 1; column <= BOARD_SIZE; ++column)
            for (const JumpDirection& d : JUMP_DIRECTIONS) {
                const ::Jump jump{row, column, row + d.dr, column + d.dc};
                if (InPlay(jump.toRow, jump.toColumn) && JumpIsLegal(board_, jump))
                    jumps.push_back(jump);
            }
    return jumps;
}

// A jump by taps, by the cursor keys or by a drag. A drag starts with a press on its
// marble, which puts a picked marble down, so a picked marble is jumped by taps or keys.
std::string Player::Jump(const ::Jump& jump) {
    headless::Session& s = driver_.Session();
    const bool picked = Board[jump.fromRow][jump.fromColumn] == CELL_SELECTED;
    Method method = Method(driver_.Below(3));
    CellPosition cursor{};
    if (method == Method::KEYS && !CursorCell(&cursor)) method = Method::TAP;
    if (method == Method::DRAG && picked) method = Method::TAP;
    std::string fault;
    switch (method) {
        case Method::TAP:
            if (!picked) fault = TapCell(jump.fromRow, jump.fromColumn);
            if (fault.empty()) fault = TapCell(jump.toRow, jump.toColumn);
            if (fault.empty()) fault = CheckAfterJump(jump, "taps");
            ++driver_.reach.jumpsByTap;
            break;
        case Method::KEYS:
            if (!picked) {
                fault = CursorTo(jump.fromRow, jump.fromColumn);
                s.Key(driver_.Below(2) == 0 ? KEY_RETURN : KEY_SPACE);
            }
            if (fault.empty()) fault = CursorTo(jump.toRow, jump.toColumn);
            s.Key(driver_.Below(2) == 0 ? KEY_RETURN : KEY_SPACE);
            if (fault.empty()) fault = CheckAfterJump(jump, "the cursor keys");
            ++driver_.reach.jumpsByKey;
            break;
        case Method::DRAG:
            fault = driver_.DragBetween(CellRect(jump.fromRow, jump.fromColumn),
                                        CellRect(jump.toRow, jump.toColumn));
            if (fault.empty()) fault = CheckAfterJump(jump, "a drag");
            ++driver_.reach.jumpsByDrag;
            break;
    }
    return fault;
}

// The board holds what the rules say, and the game ends exactly when no jump is left:
// the Completion screen up, a win with one marble, a win's time on the bar.
std::string Player::CheckAfterJump(const ::Jump& jump, const char* how) {
    const bool wasFollowing =
        following_ && played_.size() + 1 == ending_.size() && pattern_ < FIRST_UNWINNABLE;
    MakeJump(board_, jump);
    played_.push_back(jump);
    // Redo may make again a jump off the ending after Undo came back onto it: the game is
    // on its known ending only while every jump played is the ending's.
    following_ = following_ && played_.size() <= ending_.size() &&
                 std::equal(played_.begin(), played_.end(), ending_.begin());
    // The game keeps what can be redone only when this is the jump Redo would make.
    if (!undone_.empty() && undone_.back() == jump)
        undone_.pop_back();
    else
        undone_.clear();
    std::string fault;
    const std::string what = std::string("the jump ") + JumpText(jump) + " by " + how;
    bool inProgress = false, won = false;
    int pieces = 0;
    driver_.Session().Call([&] {
        if (PlainBoard() != board_) fault = what + " left the board " + BoardMarks();
        inProgress = gameState.gameInProgress;
        won = gameState.won;
        pieces = gameState.piecesLeft;
    });
    if (!fault.empty()) return fault;
    const int marbles = CountMarbles(board_);
    if (pieces != marbles)
        return what + ": piecesLeft is " + std::to_string(pieces) + ", " + std::to_string(marbles) +
               " marbles left";
    if (JumpLeft(board_)) {
        if (!inProgress) return what + " ended a game that has jumps left";
        return "";
    }
    ++endings_;
    if (inProgress) return what + " left no jump, and the game goes on";
    if (!CompletionShowing()) return what + " ended the game with no Completion screen";
    if (won != GameWon(marbles))
        return what + " ended the game " + (won ? "won" : "lost") + " with " +
               std::to_string(marbles) + " marbles";
    if (wasFollowing) {
        ++driver_.reach.plannedWins;
        if (!won) return "the known win of pattern " + std::to_string(pattern_) + " was lost";
    }
    if (won) {
        const std::string bar = BarText();
        if (bar != NEW_BEST && !StartsWith(bar, "Best "))
            return "after a win the bar says \"" + bar + "\", not the best time";
    }
    return "";
}

// Undo by the bar's button, U or Backspace, the Completion screen first put away.
std::string Player::Undo() {
    if (played_.empty()) return "";
    if (CompletionShowing())
        if (std::string fault = DismissCompletion(); !fault.empty()) return fault;
    bool ended = false;
    driver_.Session().Call([&ended] { ended = !gameState.gameInProgress; });
    switch (driver_.Below(3)) {
        case 0:
            if (std::string fault = driver_.TapIn(UNDO_BUTTON); !fault.empty()) return fault;
            break;
        case 1:
            driver_.Session().Key('U');
            break;
        default:
            driver_.Session().Key(KEY_BACKSPACE);
            break;
    }
    const ::Jump jump = played_.back();
    played_.pop_back();
    undone_.push_back(jump);
    board_ = start_;
    for (const ::Jump& made : played_) MakeJump(board_, made);
    if (played_.size() < ending_.size() &&
        std::equal(played_.begin(), played_.end(), ending_.begin()))
        following_ = following_ || driver_.Below(2) == 0;
    std::string fault;
    driver_.Session().Call([&] {
        if (PlainBoard() != board_ || Board[jump.fromRow][jump.fromColumn] != CELL_SELECTED ||
            !gameState.gameInProgress || gameState.piecesLeft != CountMarbles(board_)) {
            fault = std::string("undoing the jump ") + JumpText(jump) +
                    (ended ? " after the ending" : "") + " left the board " + BoardMarks() +
                    (gameState.gameInProgress ? "" : ", the game not in progress");
        }
    });
    return fault;
}

// Redo by the bar's button, R or Ctrl+Y, the Completion screen first put away: the jump
// last taken back is made again, and checked as any jump (a jump that ended the game ends it
// again).
std::string Player::Redo() {
    if (undone_.empty()) return "";
    if (CompletionShowing())
        if (std::string fault = DismissCompletion(); !fault.empty()) return fault;
    switch (driver_.Below(3)) {
        case 0:
            if (std::string fault = driver_.TapIn(REDO_BUTTON); !fault.empty()) return fault;
            break;
        case 1:
            driver_.Session().Key('R');
            break;
        default:
            driver_.Session().Key('Y', KEY_HELD_CTRL);
            break;
    }
    ++driver_.reach.redos;
    return CheckAfterJump(undone_.back(), "Redo");
}

// The Completion screen's OK, by its title bar, Escape or Enter.
std::string Player::DismissCompletion() {
    if (!CompletionShowing()) return "";
    switch (driver_.Below(3)) {
        case 0:
            if (std::string fault = driver_.TapIn(TITLE_OK); !fault.empty()) return fault;
            break;
        case 1:
            driver_.Session().Key(KEY_ESCAPE);
            break;
        default:
            driver_.Session().Key(KEY_RETURN);
            break;
    }
    if (CompletionShowing()) return "the Completion screen stayed after its OK";
    return "";
}

// ---- Hints -------------------------------------------------------------------------------

// Hint by the bar's button or H; now and then interrupted by one of the ways in turn. An
// answer must never contradict what the known endings prove, and an answer about a board
// that changed meanwhile must never show.
std::string Player::Hint() {
    headless::Session& s = driver_.Session();
    if (CompletionShowing()) return DismissCompletion();
    if (driver_.Below(2) == 0) {
        if (std::string fault = driver_.TapIn(HINT_BUTTON); !fault.empty()) return fault;
    } else {
        s.Key('H');
    }
    const std::string asked = BarText();
    if (asked != HINT_SEARCHING) return "a hint asked shows \"" + asked + "\", not its search";
    const bool knownWin = following_ && pattern_ < FIRST_UNWINNABLE;
    const bool onKnownEnding = following_ && pattern_ >= FIRST_UNWINNABLE;
    const int knownFewest = startMarbles_ - int(ending_.size());
    bool boardChanged = false;
    std::string by;  // the interruption, for a fault's line
    if (driver_.Below(3) == 0) {
        by = " (interrupted by kind " + std::to_string(nextInterruption_) + ")";
        const Interruption kind = Interruption(nextInterruption_);
        nextInterruption_ = (nextInterruption_ + 1) % INTERRUPTION_KINDS;
        if (std::string fault = Interrupt(kind, &boardChanged); !fault.empty()) return fault;
        ++driver_.reach.interrupted[kind];
        if (!driver_.Running()) return "";
    }
    // The search runs in slices on the game's timer.
    std::string answer = BarText();
    for (std::uint64_t waited = 0; answer == HINT_SEARCHING && waited < HINT_PATIENCE_MS;
         waited += 250) {
        s.Advance(250);
        answer = BarText();
    }
    if (boardChanged) {
        if (StartsWith(answer, HINT_WIN) || StartsWith(answer, HINT_NO_WIN) ||
            StartsWith(answer, HINT_NOT_IN_TIME) || answer == HINT_SEARCHING)
            return "after the board changed, the bar still says \"" + answer + "\"";
        return "";
    }
    if (answer == HINT_SEARCHING) return "a hint still searches after a minute of the game's time";
    if (StartsWith(answer, HINT_NO_WIN) && knownWin)
        return "\"" + answer + "\" on pattern " + std::to_string(pattern_) + " after " +
               std::to_string(played_.size()) + " jumps of its known win";
    if (StartsWith(answer, HINT_WIN) && pattern_ >= FIRST_UNWINNABLE)
        return "\"" + answer + "\" on pattern " + std::to_string(pattern_) + ", which no game wins";
    const std::string fewestPrefix = std::string(HINT_NO_WIN) + ": ";
    if (onKnownEnding && StartsWith(answer, fewestPrefix.c_str())) {
        const int fewest = std::atoi(answer.c_str() + fewestPrefix.size());
        if (fewest > knownFewest)
            return "\"" + answer + "\" on pattern " + std::to_string(pattern_) +
                   ", whose known ending from here leaves " + std::to_string(knownFewest) +
                   "; the board holds " + BoardText();
    }
    if (!StartsWith(answer, HINT_WIN) && !StartsWith(answer, HINT_NO_WIN) &&
        !StartsWith(answer, HINT_NOT_IN_TIME))
        return "a hint ended with \"" + answer + "\" on the bar" + by;
    return "";
}

// One action while the hint searches. `boardChanged` tells whether it changed the board
// (then the answer must be dropped) or left it as it was (then the answer must come).
std::string Player::Interrupt(Interruption kind, bool* boardChanged) {
    headless::Session& s = driver_.Session();
    *boardChanged = false;
    switch (kind) {
        case BY_PICKING: {
            for (const ::Jump& jump : LegalJumps())
                if (Board[jump.fromRow][jump.fromColumn] == CELL_MARBLE)
                    return TapCell(jump.fromRow, jump.fromColumn);
            return "";
        }
        case BY_JUMP: {
            ::Jump jump{};
            if (!NextJump(&jump)) return "";
            *boardChanged = true;
            if (std::string fault = Jump(jump); !fault.empty()) return fault;
            // A jump that ended the game starts no new search; its bar shows the ending.
            return "";
        }
        case BY_UNDO:
            if (played_.empty()) return "";
            *boardChanged = true;
            return Undo();
        case BY_NEW_GAME:
            *boardChanged = true;
            NewGameFromMenu();
            if (!FreshGameShowing(pattern_)) return "New Game during a hint started no game";
            board_ = start_;
            played_.clear();
            undone_.clear();
            following_ = true;
            return "";
        case BY_OPTIONS:
            s.Key(KEY_F10);
            s.Key(KEY_DOWN);
            s.Key(KEY_RETURN);
            if (GetDialogItem(headless::FrontWindow(), IDC_PATTERN_BOX) == Window::NONE)
                return "Options did not open during a hint";
            s.Key(KEY_ESCAPE);  // its OK, nothing changed
            return "";
        case BY_MENU:
            TapFrame(25, 308);
            s.Key(KEY_ESCAPE);
            return "";
        case BY_HELP:
            TapFrame(75, 308);
            TapFrame(90, 259);
            if (GetDialogItem(headless::FrontWindow(), IDC_HELP_NEXT) == Window::NONE)
                return "How To Play did not open during a hint";
            s.Key(KEY_ESCAPE);
            return "";
        case BY_HINT:
            s.Key('H');
            return "";
        case BY_CURSOR:
            s.Key(KEY_LEFT + driver_.Below(4));
            return "";
        case BY_DRAG: {
            const std::vector<::Jump> jumps = LegalJumps();
            if (jumps.empty()) return "";
            const ::Jump& jump = jumps[std::size_t(driver_.Below(int(jumps.size())))];
            const CellPosition over = JumpedCell(jump);
            // Onto the marble it would jump: that one is picked, nothing more.
            return driver_.DragBetween(CellRect(jump.fromRow, jump.fromColumn),
                                       CellRect(over.row, over.column));
        }
        case BY_KEYS_LOST:
            s.KeyboardLost();
            return "";
        case BY_RESIZE:
            driver_.ResizeAtRandom();
            return "";
        case BY_CLOSE:
            playing_ = false;
            return driver_.Close();
        case INTERRUPTION_KINDS:
            break;
    }
    return "";
}

// ---- The screen --------------------------------------------------------------------------

Rect Player::CellRect(int row, int column) {
    return headless::WindowScreenRect(
        GetDialogItem(headless::FrontWindow(), CellControlTable[row][column]));
}

// The cell the board's cursor (its focus) is on.
bool Player::CursorCell(CellPosition* cell) {
    const Window front = headless::FrontWindow();
    if (GetDialogItem(front, IDC_PIECES_LEFT) == Window::NONE) return false;
    const auto found = CellFromControlId(GetDialogItemId(GetFocus()));
    if (!found) return false;
    *cell = *found;
    return true;
}

std::string Player::CursorTo(int row, int column) {
    CellPosition at{};
    if (!CursorCell(&at)) return "the board has no cursor on a cell";
    headless::Session& s = driver_.Session();
    for (int r = at.row; r < row; ++r) s.Key(KEY_DOWN);
    for (int r = at.row; r > row; --r) s.Key(KEY_UP);
    for (int c = at.column; c < column; ++c) s.Key(KEY_RIGHT);
    for (int c = at.column; c > column; --c) s.Key(KEY_LEFT);
    if (!CursorCell(&at) || at.row != row || at.column != column)
        return "the arrows took the cursor to (" + std::to_string(at.row) + ", " +
               std::to_string(at.column) + "), not (" + std::to_string(row) + ", " +
               std::to_string(column) + ")";
    return "";
}

std::string Player::TapCell(int row, int column) {
    return driver_.TapIn(CellRect(row, column));
}

std::string Player::TapFrame(int x, int y) {
    return driver_.TapIn(Rect{x - 1, y - 1, x + 2, y + 2});
}

bool Player::CompletionShowing() {
    const Window front = headless::FrontWindow();
    // How To Play's Previous button has the picture's number too.
    return GetDialogItem(front, IDC_COMPLETION_PICTURE) != Window::NONE &&
           GetDialogItem(front, IDC_HELP_NEXT) == Window::NONE;
}

bool Player::QuestionShowing() {
    return GetDialogItem(headless::FrontWindow(), ANSWER_YES) != Window::NONE;
}

std::string Player::BoardText() {
    std::string marks;
    driver_.Session().Call([&marks] { marks = BoardMarks(); });
    return marks;
}

}  // namespace soak
