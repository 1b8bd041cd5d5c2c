// The headless monkey: the real program driven by random taps, keys and clock steps, with
// the game's records checked after every step and the screen drawn again from nothing
// every so often, which must give the picture built up change by change.
//   soak_monkey [--seed N] [--steps N] [--redraw-every N]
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
#include "ui/app.h"

namespace {

// The handheld's screen and the button bar under it, as the headless back end shows them.
constexpr int SCREEN_WIDTH = 240;
constexpr int FRAME_HEIGHT = 320 + 24;

struct Settings {
    std::uint32_t seed = 1;
    std::uint64_t steps = 10000;
    std::uint64_t redrawEvery = 20;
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

class Monkey {
public:
    explicit Monkey(const Settings& settings) : settings_(settings), random_(settings.seed) {}

    // The step at which a fault was seen, with what it was; 0 when none was.
    std::uint64_t Run(std::string* fault) {
        for (std::uint64_t step = 1; step <= settings_.steps; ++step) {
            if (!session_ || session_->Finished()) Start();
            Act();
            std::string found;
            session_->Call([&found] { found = RecordFault(); });
            if (found.empty() && step % settings_.redrawEvery == 0) found = RedrawFault();
            if (!found.empty()) {
                *fault = found;
                return step;
            }
        }
        return 0;
    }
    std::uint64_t Launches() const { return launches_; }

private:
    void Start() {
        session_.reset();
        ResetGameRecords();
        headless::SessionOptions options;
        options.randomSeed = std::uint32_t(random_());
        session_ = std::make_unique<headless::Session>(
            [] { return AppMain(ProgramInstance(), SHOW_NORMAL); }, options);
        ++launches_;
    }

    int Below(int bound) { return int(random_() % std::uint32_t(bound)); }

    LParam Modifiers() {
        // Mostly none, as a player types; every combination now and then.
        return Below(4) == 0 ? LParam(Below(8)) : 0;
    }

    void Act() {
        headless::Session& s = *session_;
        const int choice = Below(100);
        if (choice < 55) {
            s.Tap(Below(SCREEN_WIDTH), Below(FRAME_HEIGHT));
        } else if (choice < 80) {
            s.Key(KEYS[Below(int(std::size(KEYS)))], Modifiers());
        } else if (choice < 86) {
            const int key = KEYS[Below(int(std::size(KEYS)))];
            s.KeyDown(key, Modifiers());
            for (int repeats = Below(4); repeats > 0; --repeats) s.KeyDown(key, Modifiers());
            if (Below(3) != 0) s.KeyUp(key);
        } else if (choice < 89) {
            s.KeyboardLost();
        } else if (choice < 97) {
            s.Advance(std::uint64_t(1 + Below(3000)));
        } else {
            s.AdvanceAtOnce(std::uint64_t(1000 + Below(120000)));
        }
    }

    // The screen as composed change by change must equal the screen drawn whole.
    std::string RedrawFault() {
        if (session_->Finished()) return "";
        const std::vector<std::uint32_t> before = session_->Screen();
        session_->Call([] { InvalidateRect(Window::NONE, nullptr, true); });
        const std::vector<std::uint32_t> after = session_->Screen();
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
    std::mt19937 random_;
    std::unique_ptr<headless::Session> session_;
    std::uint64_t launches_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!ParseArguments(argc, argv, &settings)) {
        std::fprintf(stderr, "usage: soak_monkey [--seed N] [--steps N] [--redraw-every N]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    Monkey monkey(settings);
    std::string fault;
    const std::uint64_t failedAt = monkey.Run(&fault);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failedAt != 0) {
        std::printf("soak: FAULT at step %llu of seed %u: %s\n"
                    "soak: replay with: soak_monkey --seed %u --steps %llu --redraw-every %llu\n",
                    static_cast<unsigned long long>(failedAt), settings.seed, fault.c_str(),
                    settings.seed, static_cast<unsigned long long>(failedAt),
                    static_cast<unsigned long long>(settings.redrawEvery));
        return 1;
    }
    std::printf("soak: %llu steps of seed %u in %.1f s, %llu launches, no fault\n",
                static_cast<unsigned long long>(settings.steps), settings.seed, seconds,
                static_cast<unsigned long long>(monkey.Launches()));
    return 0;
}
