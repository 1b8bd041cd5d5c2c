// The monkey's player: starts a game on a pattern through the menus, plays legal jumps to
// its end (by tap, by the board's cursor keys and by drag), following a pattern's best known
// ending or jumping at random, undoes runs of jumps, asks hints and interrupts them, and
// checks after each move that the game did what the move asked.
#pragma once

#include <string>
#include <vector>

#include "core/rules.h"
#include "tests/soak/driver.h"

namespace soak {

class Player {
public:
    explicit Player(Driver& driver) : driver_(driver) {}

    // Whether a game is being played; the monkey plays between games.
    bool Playing() const { return playing_; }
    // Starts a game on a pattern drawn at random, with a plan for it; a fault when the game
    // could not be started even from a fresh launch.
    std::string Begin();
    // One move of the game (a jump, an undo, a hint...); a fault when the game answered it
    // wrongly. The game is over when Playing() turns false.
    std::string Step();
    // The monkey closed or relaunched the program: the game is gone.
    void Abandon() { playing_ = false; }

private:
    enum class Method { TAP, KEYS, DRAG };

    std::string StartGameOn(int pattern);
    bool FreshGameShowing(int pattern);
    void SettleToBoard();
    void NewGameFromMenu();

    std::string Jump(const ::Jump& jump);
    std::string CheckAfterJump(const ::Jump& jump, const char* how);
    std::string Undo();
    std::string Redo();
    std::string DismissCompletion();
    std::string Hint();
    std::string Interrupt(Interruption kind, bool* boardChanged);
    bool NextJump(::Jump* jump);
    std::vector<::Jump> LegalJumps() const;

    // ---- The screen --------------------------------------------------------------------

    Rect CellRect(int row, int column);
    bool CursorCell(CellPosition* cell);
    std::string CursorTo(int row, int column);
    std::string TapCell(int row, int column);
    std::string TapFrame(int x, int y);
    bool CompletionShowing();
    bool QuestionShowing();

    std::string BoardText();
    std::string BarText() { return headless::ButtonBarText(); }

    Driver& driver_;
    bool playing_ = false;
    int pattern_ = 0;
    std::vector<::Jump> ending_;  // the pattern's best known ending
    bool following_ = false;      // on that ending still
    int startMarbles_ = 0;
    CellGrid start_{};            // the pattern's start, as the board showed it
    CellGrid board_{};            // what the board must hold, a picked marble as a marble
    std::vector<::Jump> played_;  // undone jumps removed
    std::vector<::Jump> undone_;  // taken back since the last new jump; the next to redo last
    int endings_ = 0;             // of this game, undos between them
    int undosLeft_ = 0;           // of the run under way
    bool hintAfterUndos_ = false;
    int nextInterruption_ = 0;
};

}  // namespace soak
