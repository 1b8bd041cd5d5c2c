// The whole program on the headless platform, driven as a player would: taps at screen
// coordinates on the splash, the menu bar, the board, the dialogs and the question boxes.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "tests/game_fixture.h"
#include "ui/app.h"
#include "ui/options_dialog.h"

namespace game_test {

// Where the shell puts its parts on the 240 × 320 screen.
constexpr int MENU_BAR_Y = 308;
constexpr int GAME_BUTTON_X = 25;
constexpr int HELP_BUTTON_X = 75;
constexpr int GAME_ITEM_X = 40;
constexpr int HELP_ITEM_X = 90;
constexpr int NEW_GAME_ITEM_Y = 234;
constexpr int OPTIONS_ITEM_Y = 259;
constexpr int EXIT_ITEM_Y = 284;
constexpr int HOW_TO_PLAY_ITEM_Y = 259;
constexpr int ABOUT_ITEM_Y = 284;
constexpr int OK_X = 225;
constexpr int OK_Y = 13;
// A combo box's list opens under its field, one item every 16 pixels.
constexpr int LIST_ITEM_HEIGHT = 16;
constexpr int LIST_ROWS = 5;

// The bar's buttons, in frame coordinates under the 240 × 320 screen.
constexpr int BAR_Y = 332;
constexpr int UNDO_X = 24;
constexpr int REDO_X = 62;
constexpr int HINT_X = 100;
// The grey of a disabled control's label.
constexpr std::uint32_t DISABLED_GREY = 0x8C8C8C;

class ScreensTest : public GameTest {
protected:
    ScreensTest()
        : GameTest([] {
              pendingOptions = PendingOptions{};
              return RealProgram();
          }) {}

    // ---- The shell ---------------------------------------------------------------------

    void TapSplash() { session().Tap(120, 150); }
    void GameMenu(int itemY) {
        session().Tap(GAME_BUTTON_X, MENU_BAR_Y);
        session().Tap(GAME_ITEM_X, itemY);
    }
    void HelpMenu(int itemY) {
        session().Tap(HELP_BUTTON_X, MENU_BAR_Y);
        session().Tap(HELP_ITEM_X, itemY);
    }
    void PressOk() { session().Tap(OK_X, OK_Y); }

    // ---- The bar -----------------------------------------------------------------------

    // Whether the bar's button around x has its label in the grey of a disabled control.
    bool Greyed(int x) {
        const std::vector<std::uint32_t> frame = session().Frame();
        for (int y = SCREEN_HEIGHT; y < SCREEN_HEIGHT + 24; ++y)
            for (int column = x - 8; column <= x + 8; ++column)
                if (frame[std::size_t(y) * SCREEN_WIDTH + std::size_t(column)] == DISABLED_GREY)
                    return true;
        return false;
    }
    // The splash, then Options → a pattern from the list's first rows → OK, which starts
    // the game.
    void StartGameOn(int listIndex) {
        TapSplash();
        GameMenu(OPTIONS_ITEM_Y);
        ChooseListItem(IDC_PATTERN_BOX, listIndex);
        PressOk();
    }

    // The screen, dialog or question box in front, and its controls.
    Window Front() { return headless::FrontWindow(); }
    Window FrontControl(int id) { return GetDialogItem(Front(), id); }
    std::string FrontText(int id) { return headless::ControlText(FrontControl(id)); }
    int FrontImage(int id) { return headless::ControlImageId(FrontControl(id)); }
    void TapFrontControl(int id) {
        const Rect r = headless::WindowScreenRect(FrontControl(id));
        ASSERT_GT(r.right, r.left) << "no control " << id << " in front";
        session().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // A question box is a window in front with a Yes and a No button.
    bool QuestionShowing() { return FrontControl(ANSWER_YES) != Window::NONE; }
    void Answer(int answer) { TapFrontControl(answer); }
    // Opens the combo box's list and taps item `index`. The list shows LIST_ROWS items,
    // opened scrolled so that the selected one is at the top as far as the items allow;
    // its scroll bar's arrows move it a row at a time.
    void ChooseListItem(int comboId, int index) {
        const Window combo = FrontControl(comboId);
        const int selected = int(SendMessage(combo, COMBO_GET_INDEX, 0, 0));
        const int count = comboId == IDC_PATTERN_BOX ? PATTERN_COUNT : COLOUR_SET_COUNT;
        int top = std::clamp(selected, 0, std::max(0, count - LIST_ROWS));
        const Rect field = headless::WindowScreenRect(combo);
        const int arrowX = field.right - 8;
        const int listBottom = field.bottom + LIST_ROWS * LIST_ITEM_HEIGHT;
        session().Tap((field.left + field.right) / 2, (field.top + field.bottom) / 2);
        for (; index < top; --top) session().Tap(arrowX, field.bottom + 6);
        for (; index >= top + LIST_ROWS; ++top) session().Tap(arrowX, listBottom - 7);
        session().Tap(field.left + 20,
                      field.bottom + LIST_ITEM_HEIGHT * (index - top) + LIST_ITEM_HEIGHT / 2);
    }

    // ---- Screens -----------------------------------------------------------------------

    void StartGame() {
        TapSplash();
        GameMenu(NEW_GAME_ITEM_Y);
    }
    // Whether the screen shows the bitmap with its top-left corner at (x, y), as far as it
    // lies on the screen between rows `top` and `bottom`.
    bool ShowsBitmap(int bitmapId, int x, int y, int top = 0, int bottom = 320) {
        const auto bitmap = LoadBitmapResource(bitmapId);
        if (!bitmap) return false;
        for (int by = 0; by < bitmap->image.height; ++by) {
            for (int bx = 0; bx < bitmap->image.width; ++bx) {
                const int sx = x + bx, sy = y + by;
                if (sx < 0 || sx >= 240 || sy < top || sy >= bottom) continue;
                if (session().Pixel(sx, sy) != bitmap->image.At(bx, by)) return false;
            }
        }
        return true;
    }
};

}  // namespace game_test
