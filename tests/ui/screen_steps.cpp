// Renders what the game shows after a list of taps, on the headless platform, as a BMP:
//   screen_steps OUT.bmp X1 Y1 X2 Y2 ...
// The desktop test compares it with the real program's window under Xvfb.
#include <cstdio>
#include <cstdlib>

#include "platform/headless.h"
#include "platform/platform.h"
#include "ui/app.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s OUT.bmp [X Y]...\n", argv[0]);
        return 2;
    }
    headless::Session session([] { return AppMain(ProgramInstance(), SHOW_NORMAL); });
    for (int i = 2; i + 1 < argc; i += 2) session.Tap(std::atoi(argv[i]), std::atoi(argv[i + 1]));
    if (!session.SaveScreenBmp(argv[1])) {
        std::fprintf(stderr, "screen_steps: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
