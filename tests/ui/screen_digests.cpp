// Prints a digest of every screen the game shows in seeded random sessions on the headless
// platform, one line a step, so that a restructuring can be checked to leave every pixel and
// every sound as it was: run it before and after, and compare the two outputs.
//
//   screen_digests [SEED] [STEPS]      (defaults: 1 and 5000)
//
// A step is a tap (mostly on the board, where games are played, else anywhere), a key with
// or without modifiers, or a move of the clock. When the program ends (Exit), a new session
// starts from the game's records as they are at load.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/game_records.h"
#include "platform/headless.h"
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
        if (kind < 55) {
            // The board's cells lie in the work area's upper part: most taps go there.
            const int x = 20 + below(200), y = 40 + below(210);
            session->Tap(x, y);
            what = "tap " + std::to_string(x) + "," + std::to_string(y);
        } else if (kind < 75) {
            const int x = below(240), y = below(320);
            session->Tap(x, y);
            what = "tap " + std::to_string(x) + "," + std::to_string(y);
        } else if (kind < 92) {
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
    }
    return 0;
}
