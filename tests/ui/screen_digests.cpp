// Prints a digest of every screen the game shows in seeded random sessions on the headless
// platform, one line a step, so that a restructuring can be checked to leave every pixel and
// every sound as it was: run it before and after, and compare the two outputs.
//
//   screen_digests [SEED] [STEPS] [SHOW_STEP FILE.bmp]    (defaults: 1 and 5000)
//
// With SHOW_STEP, the screen after that step is also written to FILE.bmp, to look at.
//
// A step is a tap (mostly on the board and the menus, where games are played and chosen), a
// key with or without modifiers, or a move of the clock. When the program ends (Exit), a new
// session starts from the game's records as they are at load.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/game_records.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "ui/app.h"

namespace {

std::uint64_t Fnv1a(std::uint64_t hash, std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) {
        hash ^= (value >> (8 * byte)) & 0xFF;
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

std::uint64_t Digest(const headless::Session& session) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const std::uint32_t pixel : session.Screen()) hash = Fnv1a(hash, pixel);
    for (const headless::SoundEvent& sound : session.Sounds()) {
        hash = Fnv1a(hash, static_cast<std::uint32_t>(sound.id));
        hash = Fnv1a(hash, static_cast<std::uint32_t>(sound.startMs));
        hash = Fnv1a(hash, sound.cut ? 1 : 0);
    }
    return hash;
}

std::unique_ptr<headless::Session> NewSession(std::uint32_t seed) {
    ResetGameRecords();
    headless::SessionOptions options;
    options.randomSeed = seed;
    return std::make_unique<headless::Session>(
        [] { return AppMain(ProgramInstance(), SHOW_NORMAL); }, options);
}

// The screen point in the middle of a board cell, by the board screen's layout: cells 20
// pixels apart, the first 15 pixels in and 45 down from the work area's top at 26.
int CellX(int column) {
    return 15 + 20 * (column - 1) + 10;
}
int CellY(int row) {
    return 26 + 45 + 20 * (row - 1) + 10;
}

struct LegalJump {
    int row, column, toRow, toColumn;
};
// The jumps the board allows now (read while the program is idle).
std::vector<LegalJump> LegalJumps() {
    std::vector<LegalJump> jumps;
    if (!gameState.gameInProgress) return jumps;
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            if (Board[row][column] != CELL_MARBLE && Board[row][column] != CELL_SELECTED) continue;
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    const int toRow = row + 2 * dr, toColumn = column + 2 * dc;
                    if ((dr == 0 && dc == 0) || toRow < 1 || toRow > BOARD_SIZE || toColumn < 1 ||
                        toColumn > BOARD_SIZE)
                        continue;
                    if (Board[row + dr][column + dc] == CELL_MARBLE &&
                        Board[toRow][toColumn] == CELL_EMPTY)
                        jumps.push_back({row, column, toRow, toColumn});
                }
            }
        }
    }
    return jumps;
}

constexpr int KEYS[] = {KEY_LEFT,   KEY_RIGHT, KEY_UP,  KEY_DOWN,  KEY_RETURN, KEY_SPACE,
                        KEY_ESCAPE, KEY_TAB,   KEY_F10, KEY_ALT,   KEY_F4,     'Y',
                        'N',        KEY_HOME,  KEY_END, KEY_DELETE};

}  // namespace

int main(int argc, char** argv) {
    const std::uint32_t seed =
        argc > 1 ? static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1;
    const long steps = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 5000;
    std::mt19937 random(seed);
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    auto session = NewSession(seed);
    int sessions = 1;
    for (long step = 0; step < steps; ++step) {
        const int kind = below(100);
        std::string what;
        if (kind < 25) {
            // A legal jump where a game runs (both taps, as a player makes it), else a pick in
            // a menu: the button on the bar, then a point where its items drop down.
            const std::vector<LegalJump> jumps = LegalJumps();
            if (!jumps.empty()) {
                const LegalJump jump =
                    jumps[static_cast<std::size_t>(below(static_cast<int>(jumps.size())))];
                session->Tap(CellX(jump.column), CellY(jump.row));
                session->Tap(CellX(jump.toColumn), CellY(jump.toRow));
                what = "jump " + std::to_string(jump.row) + "," + std::to_string(jump.column) +
                       " to " + std::to_string(jump.toRow) + "," + std::to_string(jump.toColumn);
            } else {
                const int x = below(120), y = 300 + below(16), itemX = below(150),
                          itemY = 222 + below(56);
                session->Tap(x, y);
                session->Tap(itemX, itemY);
                what = "menu " + std::to_string(x) + "," + std::to_string(y) + " then " +
                       std::to_string(itemX) + "," + std::to_string(itemY);
            }
        } else if (kind < 80) {
            // Taps go mostly where things happen: the board's cells in the work area's upper
            // part, the menu bar, the drop-down menus above it, the title bar's ok; some
            // anywhere.
            constexpr struct {
                int weight, left, top, right, bottom;
            } AREAS[] = {{40, 20, 40, 220, 250},
                         {14, 0, 294, 240, 320},
                         {14, 0, 150, 130, 294},
                         {4, 160, 0, 240, 26},
                         {8, 0, 0, 240, 320}};
            int pick = below(80), area = 0;
            while (pick >= AREAS[area].weight) pick -= AREAS[area++].weight;
            const int x = AREAS[area].left + below(AREAS[area].right - AREAS[area].left);
            const int y = AREAS[area].top + below(AREAS[area].bottom - AREAS[area].top);
            session->Tap(x, y);
            what = "tap " + std::to_string(x) + "," + std::to_string(y);
        } else if (kind < 95) {
            const int key = KEYS[below(static_cast<int>(std::size(KEYS)))];
            const LParam held = below(5) == 0 ? KEY_HELD_SHIFT : below(8) == 0 ? KEY_HELD_ALT : 0;
            session->Key(key, held);
            what = "key " + std::to_string(key) + "+" + std::to_string(held);
        } else {
            const int ms = 100 + below(3000);
            session->Advance(static_cast<std::uint64_t>(ms));
            what = "wait " + std::to_string(ms);
        }
        if (session->Finished()) {
            std::printf("%ld %s: ended %d\n", step, what.c_str(), session->ExitCode());
            session.reset();
            session = NewSession(seed + static_cast<std::uint32_t>(sessions++));
            continue;
        }
        std::printf("%ld %s: %016llx\n", step, what.c_str(),
                    static_cast<unsigned long long>(Digest(*session)));
        session->ClearSounds();
        if (argc > 4 && step == std::strtol(argv[3], nullptr, 10)) session->SaveScreenBmp(argv[4]);
    }
    return 0;
}
