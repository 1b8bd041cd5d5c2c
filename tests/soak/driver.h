// What both halves of the headless monkey drive: the program's session, the desktop window
// it shows in (presses reach the game through the fit rule, as the SDL back end sends
// them), the random draws of one seed, and the tally of what the run reached.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "core/game_records.h"
#include "platform/canvas.h"
#include "platform/headless/headless.h"
#include "platform/screen_fit.h"
#include "ui/app.h"

namespace soak {

// The bar's answers to a hint, and its line after a win, as the player reads them.
constexpr const char* HINT_SEARCHING = "Looking for a win...";
// A win's answer is its first jump in words: "Row 7, column 6 jumps up to row 5".
constexpr const char* HINT_WIN = "Row ";
constexpr const char* HINT_NO_WIN = "No win from here";
constexpr const char* HINT_NOT_IN_TIME = "No win found in time";
constexpr const char* NEW_BEST = "A new best time!";

inline bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The ways a running hint is interrupted; each is tried in turn.
enum Interruption : int {
    BY_PICKING,    // a tap on a marble
    BY_JUMP,       // a jump
    BY_UNDO,       // Undo
    BY_NEW_GAME,   // Game → New Game → Yes
    BY_OPTIONS,    // Options opened and closed unchanged
    BY_MENU,       // a menu opened and closed
    BY_HELP,       // How To Play opened and closed
    BY_HINT,       // Hint again
    BY_CURSOR,     // an arrow key
    BY_DRAG,       // a marble slid onto another one
    BY_KEYS_LOST,  // the window lost the keyboard
    BY_RESIZE,     // the window resized
    BY_CLOSE,      // the window's close button
    INTERRUPTION_KINDS
};

// What a run reached, for its report and its reach check.
struct Reach {
    std::uint64_t launches = 0;
    std::uint64_t jumps = 0, undos = 0;  // as the board changed, whoever made them
    std::uint64_t undosAfterEnding = 0;  // the first undo of each ended game
    std::uint64_t longestUndoRun = 0, undoRun = 0;
    std::uint64_t redos = 0;
    std::uint64_t won = 0, lost = 0, newBests = 0;
    std::uint64_t hintsWin = 0, hintsNoWin = 0, hintsNotInTime = 0;
    std::uint64_t jumpsByTap = 0, jumpsByKey = 0, jumpsByDrag = 0;  // of the played games
    std::uint64_t gamesPlayed = 0, plannedWins = 0;
    std::uint64_t interrupted[INTERRUPTION_KINDS] = {};
    std::uint64_t drags = 0, closes = 0, resizes = 0, surroundPresses = 0;
};

// One session at a time, its window and its draws.
class Driver {
public:
    explicit Driver(std::uint32_t seed) : random_(seed) {
        Resize(SCREEN_WIDTH * 2, FRAME_HEIGHT * 2);
    }

    headless::Session& Session() { return *session_; }
    bool Running() const { return session_ && !session_->Finished(); }
    // A new copy of the game from the records as they are at load.
    void Launch() {
        session_.reset();
        ResetGameRecords();
        headless::SessionOptions options;
        options.randomSeed = std::uint32_t(random_());
        session_ = std::make_unique<headless::Session>(
            [] { return AppMain(ProgramInstance(), SHOW_NORMAL); }, options);
        ++reach.launches;
    }
    // The window's close button: the program must end, and end well.
    std::string Close() {
        ++reach.closes;
        session_->Close();
        if (!session_->Finished()) return "the program still runs after its window was closed";
        if (session_->ExitCode() != 0)
            return "closing the window ended the program with " +
                   std::to_string(session_->ExitCode());
        return "";
    }

    int Below(int bound) { return int(random_() % std::uint32_t(bound)); }
    std::uint32_t Draw() { return random_(); }

    // ---- The window ----------------------------------------------------------------------

    // The window's size in device pixels; the SDL back end keeps it no smaller than a frame.
    void Resize(int width, int height) {
        width_ = std::max(width, SCREEN_WIDTH);
        height_ = std::max(height, FRAME_HEIGHT);
        place_ = PlaceScreen(width_, height_);
    }
    void ResizeAtRandom() {
        ++reach.resizes;
        // Often a whole factor or near one, where the fit rule changes its mind.
        const int scale = 1 + Below(5);
        switch (Below(3)) {
            case 0:
                Resize(SCREEN_WIDTH * scale, FRAME_HEIGHT * scale);
                break;
            case 1:
                Resize(SCREEN_WIDTH * scale + Below(40) - 20, FRAME_HEIGHT * scale + Below(40));
                break;
            default:
                Resize(SCREEN_WIDTH + Below(1800), FRAME_HEIGHT + Below(1400));
                break;
        }
    }
    int WindowWidth() const { return width_; }
    int WindowHeight() const { return height_; }

    // The frame pixel under window pixel (px, py), pressed in its middle; false in the surround.
    bool FramePoint(int px, int py, int* x, int* y) const {
        return ScreenPointAt(place_, float(px) + 0.5f, float(py) + 0.5f, x, y);
    }
    // A press at a window pixel: dropped in the surround, as the SDL back end drops it.
    void PressAt(int px, int py) {
        int x = 0, y = 0;
        if (FramePoint(px, py, &x, &y))
            session_->Tap(x, y);
        else
            ++reach.surroundPresses;
    }
    // A press slid to another window pixel and lifted there.
    void DragAt(int px, int py, int qx, int qy) {
        int x = 0, y = 0, toX = 0, toY = 0;
        if (!FramePoint(px, py, &x, &y)) {
            ++reach.surroundPresses;
            return;
        }
        ++reach.drags;
        if (FramePoint(qx, qy, &toX, &toY))
            session_->Drag(x, y, toX, toY);
        else
            session_->Drag(x, y, -1, -1);  // lifted in the surround: off the frame
    }

    // A press on a point of `target` (frame pixels) through the window, or a drag from one
    // to another: the window point chosen for it must reach it through the fit rule.
    std::string TapIn(const Rect& target) {
        int px = 0, py = 0;
        if (std::string fault = WindowPointIn(target, &px, &py); !fault.empty()) return fault;
        PressAt(px, py);
        return "";
    }
    std::string DragBetween(const Rect& from, const Rect& to) {
        int px = 0, py = 0, qx = 0, qy = 0;
        std::string fault = WindowPointIn(from, &px, &py);
        if (fault.empty()) fault = WindowPointIn(to, &qx, &qy);
        if (fault.empty()) DragAt(px, py, qx, qy);
        return fault;
    }

    Reach reach;

private:
    // A window pixel over a frame point inside `target`, kept off its edges by a pixel.
    std::string WindowPointIn(const Rect& target, int* px, int* py) {
        const int x = target.left + 1 + Below(std::max(1, target.right - target.left - 2));
        const int y = target.top + 1 + Below(std::max(1, target.bottom - target.top - 2));
        *px = place_.left + int((float(x) + 0.5f) * float(place_.width) / SCREEN_WIDTH);
        *py = place_.top + int((float(y) + 0.5f) * float(place_.height) / FRAME_HEIGHT);
        int backX = -1, backY = -1;
        if (!FramePoint(*px, *py, &backX, &backY) || backX != x || backY != y) {
            return "in a " + std::to_string(width_) + " x " + std::to_string(height_) +
                   " window, the window point shown for frame point (" + std::to_string(x) + ", " +
                   std::to_string(y) + ") leads back to (" + std::to_string(backX) + ", " +
                   std::to_string(backY) + ")";
        }
        return "";
    }

    std::mt19937 random_;
    std::unique_ptr<headless::Session> session_;
    int width_ = 0, height_ = 0;
    ScreenPlacement place_;
};

}  // namespace soak
