// Renders what the game shows after a list of taps and key presses, on the headless
// platform, as a BMP:
//   screen_steps OUT.bmp [X Y | key:CODE | key:CODE:HELD]...
// CODE is a key code of platform.h and HELD its modifier flags, both in decimal. The
// desktop tests compare it with the real program's window under Xvfb.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/headless.h"
#include "platform/platform.h"
#include "ui/app.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.bmp [X Y | key:CODE[:HELD]]...\n", argv[0]);
        return 2;
    }
    headless::Session session([] { return AppMain(ProgramInstance(), SHOW_NORMAL); });
    for (int i = 2; i < argc; ++i) {
        if (std::strncmp(argv[i], "key:", 4) == 0) {
            char* end = nullptr;
            const int key = int(std::strtol(argv[i] + 4, &end, 10));
            const LParam held = *end == ':' ? LParam(std::strtol(end + 1, nullptr, 10)) : 0;
            session.Key(key, held);
        } else if (i + 1 < argc) {
            session.Tap(std::atoi(argv[i]), std::atoi(argv[i + 1]));
            ++i;
        } else {
            std::fprintf(stderr, "screen_steps: a tap needs X and Y\n");
            return 2;
        }
    }
    if (!session.SaveScreenBmp(argv[1])) {
        std::fprintf(stderr, "screen_steps: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
