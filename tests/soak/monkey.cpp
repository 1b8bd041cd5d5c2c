// The headless monkey: the real program driven by random taps, keys, drags, clock steps,
// resizes and closes, and part of the time by a player who plays whole games (player.h);
// the game's records checked after every step, the screen drawn again from nothing every so
// often (it must give the picture built up change by change), and what the run reached
// printed at its end. A run long enough to reach a game's end, an undo after one, a drag
// and a hint with no win, that did not, fails.
//   soak_monkey [--seed N] [--steps N] [--redraw-every N] [--report-every N]
// A long run says how far it got every --report-every steps, so that a run cut short
// still tells its figures.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/game_records.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/soak/driver.h"
#include "tests/soak/player.h"

namespace soak {
namespace {

// A run of this many steps reaches every item of Reach::Missing with the seeds tried; a
// shorter one is not held to it.
constexpr std::uint64_t REACH_STEPS = 1000;

struct Settings {
    std::uint32_t seed = 1;
    std::uint64_t steps = 10000;
    std::uint64_t redrawEvery = 20;
    std::uint64_t reportEvery = 0;  // steps between progress lines; 0 for none
};

bool ParseNumber(const char* text, std::uint64_t* value) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != 0 || text[0] == '-') return false;
    *value = parsed;
    return true;
}

bool ParseArguments(int argc, char** argv, Settings* settings) {
    for (int i = 1; i < argc; ++i) {
        std::uint64_t value = 0;
        if (i + 1 >= argc || !ParseNumber(argv[i + 1], &value)) return false;
        if (std::strcmp(argv[i], "--seed") == 0 && value <= 0xFFFFFFFFu)
            settings->seed = std::uint32_t(value);
        else if (std::strcmp(argv[i], "--steps") == 0)
            settings->steps = value;
        else if (std::strcmp(argv[i], "--redraw-every") == 0 && value > 0)
            settings->redrawEvery = value;
        else if (std::strcmp(argv[i], "--report-every") == 0)
            settings->reportEvery = value;
        else
            return false;
        ++i;
    }
    return true;
}

// Every key the game answers somewhere, and a few it must ignore.
constexpr int KEYS[] = {KEY_TAB,   KEY_RETURN, KEY_ESCAPE,   KEY_SPACE, KEY_LEFT, KEY_UP,
                        KEY_RIGHT, KEY_DOWN,   KEY_F10,      KEY_ALT,   KEY_F4,   KEY_F1,
                        KEY_HOME,  KEY_END,    'Y',          'N',       'A',      KEY_UNNAMED,
                        'U',       'H',        KEY_BACKSPACE};

// The records' own rule: piecesLeft counts the board's marbles, and marbleSelected holds
// exactly when one cell is selected. Empty when they agree.
std::string RecordFault() {
    int marbles = 0, selected = 0;
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            const std::int32_t cell = Board[row][column];
            if (cell == CELL_MARBLE || cell == CELL_SELECTED) ++marbles;
            if (cell == CELL_SELECTED) ++selected;
        }
    }
    if (gameState.gameInProgress && gameState.piecesLeft != marbles)
        return "piecesLeft is " + std::to_string(gameState.piecesLeft) + ", the board holds " +
               std::to_string(marbles) + " marbles";
    if (gameState.marbleSelected != (selected == 1) || selected > 1)
        return "marbleSelected is " + std::string(gameState.marbleSelected ? "set" : "clear") +
               " with " + std::to_string(selected) + " cells selected";
    return "";
}

// What a run reached, in a few lines.
void PrintReach(const Reach& r) {
    auto n = [](std::uint64_t value) { return static_cast<unsigned long long>(value); };
    std::printf(
        "soak: reach: %llu jumps, %llu games played (%llu by the known win to its end); "
        "endings %llu won, %llu lost, %llu new best times\n",
        n(r.jumps), n(r.gamesPlayed), n(r.plannedWins), n(r.won), n(r.lost), n(r.newBests));
    std::printf(
        "soak: reach: jumps played by tap %llu, by keys %llu, by drag %llu; undos %llu, "
        "%llu after an ending, longest run %llu; redos %llu\n",
        n(r.jumpsByTap), n(r.jumpsByKey), n(r.jumpsByDrag), n(r.undos), n(r.undosAfterEnding),
        n(r.longestUndoRun), n(r.redos));
    std::uint64_t interrupted = 0;
    int kinds = 0;
    for (std::uint64_t count : r.interrupted) {
        interrupted += count;
        kinds += count > 0;
    }
    std::printf(
        "soak: reach: hints \"%s\" %llu, \"%s\" %llu, \"%s\" %llu; %llu interrupted, by "
        "%d of %d kinds of action\n",
        HINT_WIN, n(r.hintsWin), HINT_NO_WIN, n(r.hintsNoWin), HINT_NOT_IN_TIME,
        n(r.hintsNotInTime), n(interrupted), kinds, int(INTERRUPTION_KINDS));
    std::printf(
        "soak: reach: %llu drags, %llu closes, %llu resizes, %llu presses in the "
        "window's surround\n",
        n(r.drags), n(r.closes), n(r.resizes), n(r.surroundPresses));
}

// What the records hold after a step, to tell what the step did.
struct Snapshot {
    CellGrid board{};     // a picked marble as a marble
    CellPosition picked;  // row 0 when none
    int pieces = 0;
    bool inProgress = false;
    bool won = false;
    int outcome = 0;
    std::string bar;
};

Snapshot TakeSnapshot() {
    Snapshot snapshot;
    for (int row = 0; row < FRAMED_SIZE; ++row)
        for (int column = 0; column < FRAMED_SIZE; ++column)
            if (Board[row][column] == CELL_SELECTED) {
                snapshot.board[row][column] = CELL_MARBLE;
                snapshot.picked = {row, column};
            } else {
                snapshot.board[row][column] = Board[row][column];
            }
    snapshot.pieces = gameState.piecesLeft;
    snapshot.inProgress = gameState.gameInProgress;
    snapshot.won = gameState.won;
    snapshot.outcome = gameState.outcomeIndex;
    snapshot.bar = headless::ButtonBarText();
    return snapshot;
}

class Monkey {
public:
    explicit Monkey(const Settings& settings)
        : settings_(settings), driver_(settings.seed), player_(driver_) {}

    // The step at which a fault was seen, with what it was; 0 when none was.
    std::uint64_t Run(std::string* fault) {
        for (std::uint64_t step = 1; step <= settings_.steps; ++step) {
            std::string found = Step();
            if (found.empty())
                driver_.Session().Call([&found, this] {
                    found = RecordFault();
                    Observe(TakeSnapshot());
                });
            if (found.empty() && step % settings_.redrawEvery == 0) found = RedrawFault();
            if (!found.empty()) {
                *fault = found;
                return step;
            }
            if (settings_.reportEvery != 0 && step % settings_.reportEvery == 0) Report(step);
        }
        return 0;
    }
    const Reach& Reached() const { return driver_.reach; }

private:
    void Report(std::uint64_t step) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        std::printf("soak: step %llu in %.0f s (%.0f steps a second)\n",
                    static_cast<unsigned long long>(step), seconds, double(step) / seconds);
        PrintReach(driver_.reach);
        std::fflush(stdout);
    }

    std::string Step() {
        if (!driver_.Running()) {
            player_.Abandon();
            driver_.Launch();
            driver_.Session().Call([this] { last_ = TakeSnapshot(); });
        }
        if (player_.Playing()) return player_.Step();
        if (chaosLeft_ > 0) {
            --chaosLeft_;
            return Chaos();
        }
        chaosLeft_ = 10 + std::uint64_t(driver_.Below(150));
        const std::uint64_t launches = driver_.reach.launches;
        std::string fault = player_.Begin();
        // A launch to start the game on: nothing before it to compare with.
        if (driver_.reach.launches != launches)
            driver_.Session().Call([this] { last_ = TakeSnapshot(); });
        return fault;
    }

    // What a step did to the records, whoever did it: jumps and undos as the board
    // changed, a game's end, and the bar's answers. An undo leaves the marble it put back
    // picked, on a hole, which tells it from a new game.
    void Observe(const Snapshot& now) {
        Reach& reach = driver_.reach;
        const int change = now.pieces - last_.pieces;
        int cells = 0;
        for (int row = 1; row <= BOARD_SIZE; ++row)
            for (int column = 1; column <= BOARD_SIZE; ++column)
                cells += now.board[row][column] != last_.board[row][column];
        const bool moves = change != 0 && cells <= 3 * std::abs(change);
        const bool undone = moves && change > 0 && now.picked.row != 0 &&
                            last_.board[now.picked.row][now.picked.column] == CELL_EMPTY;
        if (moves && change < 0) reach.jumps += std::uint64_t(-change);
        if (undone) {
            reach.undos += std::uint64_t(change);
            if (!last_.inProgress && last_.outcome != 0) ++reach.undosAfterEnding;
            reach.undoRun += std::uint64_t(change);
            reach.longestUndoRun = std::max(reach.longestUndoRun, reach.undoRun);
        } else if (cells != 0) {
            reach.undoRun = 0;
        }
        if (last_.inProgress && !now.inProgress) ++(now.won ? reach.won : reach.lost);
        if (now.bar != last_.bar) {
            if (StartsWith(now.bar, HINT_WIN)) ++reach.hintsWin;
            if (StartsWith(now.bar, HINT_NO_WIN)) ++reach.hintsNoWin;
            if (StartsWith(now.bar, HINT_NOT_IN_TIME)) ++reach.hintsNotInTime;
            if (now.bar == NEW_BEST) ++reach.newBests;
        }
        last_ = now;
    }

    LParam Modifiers() {
        // Mostly none, as a player types; every combination now and then.
        return driver_.Below(4) == 0 ? LParam(driver_.Below(8)) : 0;
    }

    // A random press, key, drag, clock step, resize or close.
    std::string Chaos() {
        headless::Session& s = driver_.Session();
        const int choice = driver_.Below(1000);
        const int width = driver_.WindowWidth(), height = driver_.WindowHeight();
        if (choice < 520) {
            driver_.PressAt(driver_.Below(width), driver_.Below(height));
        } else if (choice < 560) {
            driver_.DragAt(driver_.Below(width), driver_.Below(height), driver_.Below(width),
                           driver_.Below(height));
        } else if (choice < 780) {
            s.Key(KEYS[driver_.Below(int(std::size(KEYS)))], Modifiers());
        } else if (choice < 840) {
            const int key = KEYS[driver_.Below(int(std::size(KEYS)))];
            s.KeyDown(key, Modifiers());
            for (int repeats = driver_.Below(4); repeats > 0; --repeats)
                s.KeyDown(key, Modifiers());
            if (driver_.Below(3) != 0) s.KeyUp(key);
        } else if (choice < 870) {
            s.KeyboardLost();
        } else if (choice < 950) {
            s.Advance(std::uint64_t(1 + driver_.Below(3000)));
        } else if (choice < 980) {
            s.AdvanceAtOnce(std::uint64_t(1000 + driver_.Below(120000)));
        } else if (choice < 997) {
            driver_.ResizeAtRandom();
        } else {
            return driver_.Close();
        }
        return "";
    }

    // The screen as composed change by change must equal the screen drawn whole.
    std::string RedrawFault() {
        if (!driver_.Running()) return "";
        headless::Session& s = driver_.Session();
        const std::vector<std::uint32_t> before = s.Screen();
        s.Call([] { InvalidateRect(Window::NONE, nullptr, true); });
        const std::vector<std::uint32_t> after = s.Screen();
        for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
            if (before[i] != after[i]) {
                char text[160];
                std::snprintf(text, sizeof text,
                              "the screen drawn whole differs at (%zu, %zu): %06X, was %06X",
                              i % SCREEN_WIDTH, i / SCREEN_WIDTH, unsigned(after[i]),
                              unsigned(before[i]));
                return text;
            }
        }
        return before.size() == after.size() ? "" : "the screen changed size";
    }

    Settings settings_;
    Driver driver_;
    Player player_;
    Snapshot last_;
    std::uint64_t chaosLeft_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

// What a long enough run must have reached and did not; empty when it reached it all.
std::string Missing(const Reach& r) {
    std::string missing;
    auto need = [&missing](bool reached, const char* what) {
        if (!reached) missing += std::string(missing.empty() ? "" : ", ") + what;
    };
    need(r.won + r.lost > 0, "a game's end");
    need(r.undosAfterEnding > 0, "an undo after an ending");
    need(r.redos > 0, "a redo");
    need(r.drags > 0, "a drag");
    need(r.hintsNoWin > 0, "a hint with no win");
    return missing;
}

}  // namespace
}  // namespace soak

int main(int argc, char** argv) {
    using namespace soak;
    Settings settings;
    if (!ParseArguments(argc, argv, &settings)) {
        std::fprintf(
            stderr,
            "usage: soak_monkey [--seed N] [--steps N] [--redraw-every N] [--report-every N]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    Monkey monkey(settings);
    std::string fault;
    const std::uint64_t failedAt = monkey.Run(&fault);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failedAt != 0) {
        PrintReach(monkey.Reached());
        std::printf(
            "soak: FAULT at step %llu of seed %u: %s\n"
            "soak: replay with: soak_monkey --seed %u --steps %llu --redraw-every %llu\n",
            static_cast<unsigned long long>(failedAt), settings.seed, fault.c_str(), settings.seed,
            static_cast<unsigned long long>(failedAt),
            static_cast<unsigned long long>(settings.redrawEvery));
        return 1;
    }
    std::printf(
        "soak: %llu steps of seed %u in %.1f s (%.0f steps a second), %llu launches, "
        "no fault\n",
        static_cast<unsigned long long>(settings.steps), settings.seed, seconds,
        double(settings.steps) / std::max(seconds, 0.001),
        static_cast<unsigned long long>(monkey.Reached().launches));
    PrintReach(monkey.Reached());
    if (settings.steps >= REACH_STEPS) {
        if (const std::string missing = Missing(monkey.Reached()); !missing.empty()) {
            std::printf("soak: NOT REACHED in %llu steps of seed %u: %s\n",
                        static_cast<unsigned long long>(settings.steps), settings.seed,
                        missing.c_str());
            return 1;
        }
    }
    return 0;
}
