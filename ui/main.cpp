// The executable's entry point: hands over to the game's AppMain.
#include <cstdlib>

#include "platform/platform.h"
#include "ui/app.h"

int main() {
    // The command line is ignored: the game takes no arguments.
    // exit(), not a return: in the browser, where the program's stack was unwound and
    // rebuilt around every wait, a return from main leaves the program running, and only
    // exit() ends it and lets the page say so.
    std::exit(AppMain(ProgramInstance(), SHOW_NORMAL));
}
