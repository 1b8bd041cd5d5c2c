// The executable's entry point: hands over to the game's AppMain.
#include "platform/platform.h"
#include "ui/app.h"

int main() {
    // The command line is ignored: the game takes no arguments.
    return AppMain(ProgramInstance(), SHOW_NORMAL);
}
