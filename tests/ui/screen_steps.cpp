// What the game shows and plays after a list of taps and key presses, on the
// headless platform; the desktop and browser tests compare the real program
// with it.
//   screen_steps OUT.bmp STEP...   the screen as a BMP, and the sounds played
//   on stdout
//                                  ("sounds: ID ...") and where the bar's
//                                  buttons stand ("buttons: L,T,R,B ..."); a STEP is a tap "X Y", a
//                                  key press "key:CODE" or "key:CODE:HELD" (a
//                                  key code of platform.h and its modifier
//                                  flags, in decimal), or "+MS" to let MS
//                                  milliseconds of the clock pass, or
//                                  "layout:W:H" to lay the frame out W x H, as
//                                  the page does for fingers
//   screen_steps --plan won|lost   prints the taps ("X Y" a line) of a whole
//   game on
//                                  Diamond, chosen in Options: won by a search,
//                                  or lost by always making the first jump the
//                                  board offers
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/game_records.h"
#include "core/patterns.h"
#include "core/ui_handles.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "tests/pattern_endings.h"
#include "ui/app.h"

namespace {

// Where the shell puts its parts (as in tests/ui/screens_fixture.h).
constexpr int SPLASH_X = 120, SPLASH_Y = 150;
constexpr int MENU_BAR_Y = 308, GAME_BUTTON_X = 25, GAME_ITEM_X = 40, OPTIONS_ITEM_Y = 259;
constexpr int OK_X = 225, OK_Y = 13;
constexpr int LIST_ITEM_HEIGHT = 16;
constexpr int DIAMOND_LIST_INDEX = 2;  // the third pattern of the list
constexpr int DIAMOND_PATTERN = 3;

struct Planner {
    headless::Session& session;
    std::vector<std::pair<int, int>> taps;

    void Tap(int x, int y) {
        taps.emplace_back(x, y);
        session.Tap(x, y);
    }
    void TapCentre(Window window) {
        const Rect r = headless::WindowScreenRect(window);
        Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void TapCell(int row, int column) {
        TapCentre(GetDialogItem(uiHandles.boardScreen, CellControlTable[row][column]));
    }
    void StartDiamond() {
        Tap(SPLASH_X, SPLASH_Y);
        Tap(GAME_BUTTON_X, MENU_BAR_Y);
        Tap(GAME_ITEM_X, OPTIONS_ITEM_Y);
        const Rect field =
            headless::WindowScreenRect(GetDialogItem(headless::FrontWindow(), IDC_PATTERN_BOX));
        Tap((field.left + field.right) / 2, (field.top + field.bottom) / 2);
        // The list opens with the selected first pattern at its top.
        Tap(field.left + 20,
            field.bottom + LIST_ITEM_HEIGHT * DIAMOND_LIST_INDEX + LIST_ITEM_HEIGHT / 2);
        Tap(OK_X, OK_Y);
    }
    bool FirstJump() {
        static constexpr int STEPS[8][2] = {{-2, 0},  {2, 0},  {0, -2}, {0, 2},
                                            {-2, -2}, {-2, 2}, {2, -2}, {2, 2}};
        for (int row = 1; row <= BOARD_SIZE; ++row) {
            for (int column = 1; column <= BOARD_SIZE; ++column) {
                for (const auto& step : STEPS) {
                    const int toRow = row + step[0], toColumn = column + step[1];
                    if (Board[row][column] != CELL_MARBLE ||
                        ReadCell(Board, toRow, toColumn) != CELL_EMPTY ||
                        Board[row + step[0] / 2][column + step[1] / 2] != CELL_MARBLE) {
                        continue;
                    }
                    TapCell(row, column);
                    TapCell(toRow, toColumn);
                    return true;
                }
            }
        }
        return false;
    }
};

int Plan(const std::string& outcome) {
    if (outcome != "won" && outcome != "lost") {
        std::fprintf(stderr, "screen_steps: --plan takes won or lost\n");
        return 2;
    }
    headless::Session session([] { return AppMain(ProgramInstance(), SHOW_NORMAL); });
    Planner planner{session, {}};
    planner.StartDiamond();
    if (outcome == "won") {
        for (const Jump& move : test_data::PatternEnding(DIAMOND_PATTERN)) {
            planner.TapCell(move.fromRow, move.fromColumn);
            planner.TapCell(move.toRow, move.toColumn);
        }
    } else {
        while (gameState.gameInProgress && planner.FirstJump()) {
        }
    }
    if (gameState.gameInProgress || gameState.won != (outcome == "won")) {
        std::fprintf(stderr, "screen_steps: the planned game did not end %s\n", outcome.c_str());
        return 1;
    }
    for (const auto& [x, y] : planner.taps) std::printf("%d %d\n", x, y);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--plan") == 0) return Plan(argv[2]);
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s OUT.bmp [X Y | key:CODE[:HELD] | +MS | layout:W:H]...\n"
                     "       %s --plan won|lost\n",
                     argv[0], argv[0]);
        return 2;
    }
    headless::Session session([] { return AppMain(ProgramInstance(), SHOW_NORMAL); });
    for (int i = 2; i < argc; ++i) {
        if (argv[i][0] == '+') {
            session.Advance(std::strtoull(argv[i] + 1, nullptr, 10));
        } else if (std::strncmp(argv[i], "layout:", 7) == 0) {
            char* end = nullptr;
            const int width = int(std::strtol(argv[i] + 7, &end, 10));
            const int height = *end == ':' ? int(std::strtol(end + 1, nullptr, 10)) : 0;
            session.LayOut(width, height);
        } else if (std::strncmp(argv[i], "key:", 4) == 0) {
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
    if (!session.SaveScreenBmp(argv[1], true)) {  // the screen and the button bar
        std::fprintf(stderr, "screen_steps: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("sounds:");
    for (int id : session.SoundIds()) std::printf(" %d", id);
    std::printf("\n");
    std::printf("buttons:");
    for (const Rect& r : headless::ButtonBarButtons())
        std::printf(" %d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    std::printf("\n");
    return 0;
}
