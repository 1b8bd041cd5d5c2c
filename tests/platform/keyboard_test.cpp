// Keys: the focus and the tab order, controls pressed by keys as by taps, the focus mark,
// the drop-down list, the menus, the title bar's "ok" and the question box.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "tests/platform/test_program.h"

namespace platform_test {
namespace {

// Keeps the key presses of a message log and drops the rest. Characters made from keys arrive as
// MSG_CHAR and are not counted here, so a size check counts presses alone.
std::vector<Received> KeysAt(const std::vector<Received>& all) {
    return Only(all, MSG_KEY_DOWN);
}

// Lets the tests name controls by id. Focus sets the focus by a direct call, while Tap goes in as
// pointer input at a screen position, so a tap also exercises the way the platform finds the
// control under it.
struct KeysFixture : ControlsFixture {
    void Focus(int id) {
        // SetFocus has to run on the program's thread. Call returns once the program is idle, so
        // the change has settled before the test reads anything.
        session->Call([this, id] { SetFocus(Item(id)); });
    }
    void Tap(int id) {
        const Rect r = headless::WindowScreenRect(Item(id));
        session->Tap(CenterX(r), CenterY(r));
    }
    // The combo box's list shows below its field: its left border runs down from it.
    bool ListShown() {
        // Looks at the 59 rows from bottom + 1 to bottom + 59 in the field's leftmost column and
        // wants at least 51 of them black. A few dark pixels of whatever lies below a closed list
        // do not add up to that.
        const Rect field = headless::WindowScreenRect(Item(COMBO_BOX));
        int border = 0;
        for (int y = field.bottom + 1; y < field.bottom + 60; ++y)
            border += session->Pixel(field.left, y) == BLACK;
        return border > 50;
    }
};

using TabOrder = KeysFixture;

// Three controls are tab stops, in the order check box, push button, combo box. The four steps
// forward and three back make the seven keys counted at the end.
TEST_F(TabOrder, StartsOnTheFirstTabStopAndTabWalksTheTemplateOrderRoundAndBack) {
    EXPECT_EQ(GetFocus(), Item(CHECK_BOX));
    // The third step goes round from the last stop to the first. The fourth leaves the focus on
    // the push button, which is where the backward walk starts.
    const int forward[] = {PUSH_BUTTON, COMBO_BOX, CHECK_BOX, PUSH_BUTTON};
    for (int id : forward) {
        session->Key(KEY_TAB);
        EXPECT_EQ(GetFocus(), Item(id)) << "Tab to " << id;
    }
    // From the push button back to the check box, then round the start of the order to the combo
    // box.
    const int backward[] = {CHECK_BOX, COMBO_BOX, PUSH_BUTTON};
    for (int id : backward) {
        session->Key(KEY_TAB, KEY_HELD_SHIFT);
        EXPECT_EQ(GetFocus(), Item(id)) << "Shift+Tab to " << id;
    }
    // Tab and Shift+Tab are the dialog's own: its procedure sees them, it did not use them.
    EXPECT_EQ(KeysAt(seen.dialog).size(), 7u);
    EXPECT_EQ(KeysAt(seen.dialog)[0].wParam, WParam(KEY_TAB));
}

TEST_F(TabOrder, ATapGivesTheFocusToWhatTakesItAndTheMarkShowsOnlyOnceAKeyWasUsed) {
    // Taken before any key, with the focus on the check box and no mark drawn. Every later
    // comparison in this test is against this picture, so nothing may be pressed ahead of it.
    const std::vector<std::uint32_t> untouched = session->Screen();
    Tap(NOTIFYING_PICTURE);  // a picture that answers taps takes the focus
    EXPECT_EQ(GetFocus(), Item(NOTIFYING_PICTURE));
    Tap(QUIET_PICTURE);  // one that does not, leaves it where it was
    Tap(FRAMED_TEXT);
    EXPECT_EQ(GetFocus(), Item(NOTIFYING_PICTURE));
    Tap(PUSH_BUTTON);
    EXPECT_EQ(GetFocus(), Item(PUSH_BUTTON));
    EXPECT_EQ(session->Screen(), untouched) << "taps alone never show a focus mark";

    // The key moves no focus and presses nothing, so the push button keeps the focus and its mark
    // is the whole difference between the two pictures.
    session->Key('Q');  // a key nothing uses
    const std::vector<std::uint32_t> marked = session->Screen();
    const Rect button = headless::WindowScreenRect(Item(PUSH_BUTTON));
    int changed = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            // The screen is stored row by row, 240 pixels to a row: the pixel at x 5, y 2 is
            // number 2 * 240 + 5 = 485.
            if (marked[y * 240 + x] == untouched[y * 240 + x]) continue;
            ++changed;
            // Rectangles exclude their right and bottom edges, and the button's one-pixel border
            // must not change either. For a button from left 10 to right 60, the mark may touch x
            // 11 to 58.
            EXPECT_TRUE(x > button.left && x < button.right - 1 && y > button.top &&
                        y < button.bottom - 1)
                << "changed outside the button's face at " << x << ", " << y;
        }
    }
    EXPECT_GT(changed, 20) << "a dotted rectangle inside the button";

    // Once shown, the mark follows the focus.
    Tap(CHECK_BOX);
    // Only the button's rectangle is compared with the first picture. The tap has also changed the
    // check box's tick and given it the mark, so the whole screen could not match.
    const std::vector<std::uint32_t> onBox = session->Screen();
    for (int y = button.top; y < button.bottom; ++y)
        for (int x = button.left; x < button.right; ++x)
            ASSERT_EQ(onBox[y * 240 + x], untouched[y * 240 + x]) << "the button's mark went";
}

// Each case gives the focus to one control and compares the screen with a picture in which nothing
// is marked. Changed pixels must all fall inside the case's place, and there must be enough of
// them.
TEST_F(TabOrder, EachKindDrawsItsOwnFocusMarkInItsOwnPlace) {
    struct Case {
        const char* what;
        int control;
        // Where the mark may fall, from the control's screen rectangle.
        Rect (*place)(const Rect& r);
        int least;  // pixels the mark changes at the least; 0: it has no mark
    };
    const Case cases[] = {
        {"a dotted frame inside the button's face", PUSH_BUTTON,
         [](const Rect& r) {
             // Three pixels in from each edge of the control, so a mark drawn on the button's
             // border fails.
             return Rect{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
         },
         40},
        {"a dotted frame round the check box, past the control's edge", CHECK_BOX,
         [](const Rect& r) {
             // The place begins two pixels left of the control. With its left edge at 100, the
             // mark may fall on x 98 to 114, which leaves the check box's label outside.
             return Rect{r.left - 2, r.top, r.left + 13 + 2, r.bottom};
         },
         20},
        {"a dotted frame in the combo box's field, not on its button", COMBO_BOX,
         [](const Rect& r) {
             // The drop-down button is taken to be as wide as the control is high. For a control
             // from x 0 to 100 that is 20 high, the mark may fall on x 2 to 78.
             const int height = r.bottom - r.top;
             return Rect{r.left + 2, r.top + 2, r.right - height - 1, r.bottom - 2};
         },
         40},
        {"a dashed ring just inside the picture's rim", NOTIFYING_PICTURE,
         [](const Rect& r) {
             return Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
         },
         40},
        {"no mark on static text", FRAMED_TEXT, [](const Rect& r) { return r; }, 0},
    };
    // The key must come before the reference picture, so that this picture is taken with marks
    // already switched on.
    session->Key('Q');  // a key nothing uses: marks show from now on
    // The dialog itself shows no mark. Were a control left with the focus here, its vanishing mark
    // would count as a change in the other cases.
    session->Call([this] { SetFocus(dialog); });
    const std::vector<std::uint32_t> unmarked = session->Screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Focus(c.control);
        ASSERT_EQ(GetFocus(), Item(c.control));
        const Rect place = c.place(headless::WindowScreenRect(Item(c.control)));
        const std::vector<std::uint32_t> marked = session->Screen();
        int changed = 0;
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 240; ++x) {
                if (marked[y * 240 + x] == unmarked[y * 240 + x]) continue;
                ++changed;
                EXPECT_TRUE(x >= place.left && x < place.right && y >= place.top &&
                            y < place.bottom)
                    << "changed at " << x << ", " << y;
            }
        }
        // No mark has to mean exactly zero changes: a check for at least 0 would pass whatever was
        // drawn.
        if (c.least == 0)
            EXPECT_EQ(changed, 0);
        else
            EXPECT_GE(changed, c.least);
        // Puts the reference state back for the next case, and the comparison after it shows that
        // the mark was fully erased.
        session->Call([this] { SetFocus(dialog); });
        EXPECT_EQ(session->Screen(), unmarked) << "the mark went with the focus";
    }
}

using ControlKeys = KeysFixture;

// Each control is tapped first and the command it sends is kept. Then the same control gets the
// key, and its command must carry the same wParam and lParam, so the dialog cannot tell the two
// apart.
TEST_F(ControlKeys, PressAsTheirTapsDo) {
    struct Case {
        const char* what;
        int control;
        int key;
        bool pressed;
    };
    const Case cases[] = {
        {"Enter on a push button", PUSH_BUTTON, KEY_RETURN, true},
        {"Space on a push button", PUSH_BUTTON, KEY_SPACE, true},
        {"Space on a check box", CHECK_BOX, KEY_SPACE, true},
        {"Enter on a check box", CHECK_BOX, KEY_RETURN, false},
        {"Enter on a picture that answers taps", NOTIFYING_PICTURE, KEY_RETURN, true},
        {"Space on it", NOTIFYING_PICTURE, KEY_SPACE, true},
        {"a letter on a push button", PUSH_BUTTON, 'P', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tick is read before the tap, after the tap and after the key, since on the check box
        // each press turns it over.
        const bool tickedBefore = SendMessage(Item(CHECK_BOX), CHECKBOX_GET, 0, 0) == 1;
        seen.dialog.clear();
        Tap(c.control);
        const std::vector<Received> byTap = Commands();
        ASSERT_EQ(byTap.size(), 1u);
        const bool tickedByTap = SendMessage(Item(CHECK_BOX), CHECKBOX_GET, 0, 0) == 1;

        // Drops the tap's messages, so that what is found below comes from the key alone.
        seen.dialog.clear();
        Focus(c.control);
        session->Key(c.key);
        const bool tickedByKey = SendMessage(Item(CHECK_BOX), CHECKBOX_GET, 0, 0) == 1;
        // A key the control does not use sends no command, leaves the tick as the tap left it, and
        // reaches the dialog's procedure as a key press.
        if (!c.pressed) {
            EXPECT_TRUE(Commands().empty());
            EXPECT_EQ(tickedByKey, tickedByTap);
            ASSERT_FALSE(KeysAt(seen.dialog).empty()) << "the unused key went on to the dialog";
            EXPECT_EQ(KeysAt(seen.dialog)[0].wParam, WParam(c.key));
            continue;
        }
        ASSERT_EQ(Commands().size(), 1u);
        EXPECT_EQ(Commands()[0].wParam, byTap[0].wParam);
        EXPECT_EQ(Commands()[0].lParam, byTap[0].lParam);
        // Two presses cancel out: a box that starts unticked is ticked by the tap and unticked by
        // the key, so it ends as it began.
        if (c.control == CHECK_BOX) {
            EXPECT_NE(tickedByTap, tickedBefore);
            EXPECT_EQ(tickedByKey, tickedBefore) << "the key ticked it back";
        }
        EXPECT_TRUE(KeysAt(seen.dialog).empty()) << "a key the control used stops there";
    }
}

// Letter keys carry the capital's code whether or not Shift is held; Shift decides the case of the
// character, and Ctrl suppresses it. Function and arrow keys make none.
TEST_F(ControlKeys, TranslateMakesCharactersOfTypingKeysOnly) {
    struct Case {
        int key;
        LParam held;
        int character;  // 0 for none
    };
    const Case cases[] = {
        {'Y', 0, 'y'},       {'Y', KEY_HELD_SHIFT, 'Y'}, {'Y', KEY_HELD_CTRL, 0}, {'7', 0, '7'},
        {KEY_SPACE, 0, ' '}, {KEY_RETURN, 0, '\r'},      {KEY_ESCAPE, 0, 0x1B},   {KEY_F1, 0, 0},
        {KEY_LEFT, 0, 0},
    };
    // The check box uses Space as a press, yet the character made from that key must still reach
    // the dialog, as the Space case shows.
    Focus(CHECK_BOX);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        seen.dialog.clear();
        session->Key(c.key, c.held);
        const std::vector<Received> characters = Only(seen.dialog, MSG_CHAR);
        if (c.character == 0) {
            EXPECT_TRUE(characters.empty());
            continue;
        }
        ASSERT_EQ(characters.size(), 1u);
        EXPECT_EQ(characters[0].wParam, WParam(c.character));
        EXPECT_EQ(characters[0].window, dialog) << "passed on by the control, as the key was";
    }
}

// The command log is not cleared during this test, so the counts run on: one after the first
// choice, still one after Escape and a repeated choice, three at the end.
TEST_F(ControlKeys, ComboListOpensMovesTakesAndClosesByKeys) {
    const Window combo = Item(COMBO_BOX);
    Focus(COMBO_BOX);
    // Each pair is a key and the modifier held with it.
    const int openers[][2] = {{KEY_F4, 0}, {KEY_DOWN, KEY_HELD_ALT}, {KEY_UP, KEY_HELD_ALT}};
    for (const auto& opener : openers) {
        SCOPED_TRACE(opener[0]);
        session->Key(opener[0], opener[1]);
        EXPECT_TRUE(ListShown());
        session->Key(KEY_ESCAPE);
        EXPECT_FALSE(ListShown());
    }
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(KeysAt(seen.dialog).empty()) << "the list took every key";

    // Down twice and Enter: the third item, notified once, as a tap on it would.
    session->Key(KEY_DOWN, KEY_HELD_ALT);
    // The list opens on the current item, number 0. Two steps down highlight number 2, while the
    // combo box still reports 0 until Enter.
    session->Key(KEY_DOWN);
    session->Key(KEY_DOWN);
    EXPECT_EQ(SendMessage(combo, COMBO_GET_INDEX, 0, 0), 0) << "moving is not choosing";
    session->Key(KEY_RETURN);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(SendMessage(combo, COMBO_GET_INDEX, 0, 0), 2);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(CommandNotification(Commands()[0].wParam), NOTIFY_SELECTION_CHANGE);
    EXPECT_EQ(headless::ControlText(combo), "Item 2");

    // Escape leaves the choice as it was; Enter on the chosen item changes nothing.
    session->Key(KEY_F4);
    // Moves the highlight to item 3, and Escape drops it. The list then opens on item 2 again, so
    // Enter takes what is already chosen and sends no notification.
    session->Key(KEY_DOWN);
    session->Key(KEY_ESCAPE);
    session->Key(KEY_F4);
    session->Key(KEY_RETURN);
    EXPECT_EQ(SendMessage(combo, COMBO_GET_INDEX, 0, 0), 2);
    EXPECT_EQ(Commands().size(), 1u);

    // The arrows stop at the ends, past the rows shown; Alt+Up takes the choice too.
    session->Key(KEY_F4);
    // Starts from item 2 and must end on 7, the last of eight. A list that went round would end on
    // 4 instead.
    for (int i = 0; i < 10; ++i) session->Key(KEY_DOWN);
    session->Key(KEY_UP, KEY_HELD_ALT);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(SendMessage(combo, COMBO_GET_INDEX, 0, 0), 7);
    session->Key(KEY_F4);
    // From item 7, ten steps up stop at 0; going round would give 5.
    for (int i = 0; i < 10; ++i) session->Key(KEY_UP);
    session->Key(KEY_RETURN);
    EXPECT_EQ(SendMessage(combo, COMBO_GET_INDEX, 0, 0), 0);
    EXPECT_EQ(Commands().size(), 3u);
}

// Runs the dialog with the title bar's "ok" once for each key, in a session of its own, as the key
// closes the dialog.
TEST(TitleBarOk, EscapeAndEnterPressItAsATapDoes) {
    for (int key : {KEY_ESCAPE, KEY_RETURN}) {
        SCOPED_TRACE(key);
        auto session = Start();
        LResult result = 0;
        // RunModalDialog returns only when the dialog closes, but Call comes back as soon as the
        // dialog's loop is idle. The result is therefore written later, while the key below is
        // handled.
        session->Call([&] {
            result =
                RunModalDialog(ProgramInstance(), FindDialogTemplate(ProgramInstance(), OK_DIALOG),
                               seen.mainWindow, OkDialogProc, 0);
        });
        EXPECT_EQ(result, 0) << "still open";
        session->Key(key);
        EXPECT_EQ(result, OK_DIALOG_RESULT);
        ASSERT_EQ(Only(seen.dialog, MSG_COMMAND).size(), 1u);
        EXPECT_EQ(Only(seen.dialog, MSG_COMMAND)[0].wParam, WParam(ID_OK));
        EXPECT_TRUE(KeysAt(seen.main).empty()) << "the owner was disabled";
    }
}

// The controls dialog has no "ok" in its title bar, so Escape and Enter must neither send a
// command nor close it.
TEST(TitleBarOk, NoKeyPressesAnOkTheDialogDoesNotShow) {
    auto session = Start();
    Window made = Window::NONE;
    session->Call([&] { made = MakeControlsDialog(); });
    session->Key(KEY_ESCAPE);
    session->Key(KEY_RETURN);
    EXPECT_TRUE(Only(seen.dialog, MSG_COMMAND).empty());
    EXPECT_TRUE(IsWindowVisible(made));
}

TEST(QuestionBoxKeys, AnswerAsTheButtonsWould) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, LParam>> keys;
        int answer;
    };
    // The arrows stop at the ends, so Right twice stays on No. Tab goes round: twice is back on
    // Yes, and Shift+Tab from Yes lands on No. Letters answer with or without Shift, and other
    // keys leave the box open.
    const Case cases[] = {
        {"Y", {{'Y', 0}}, ANSWER_YES},
        {"Shift+N", {{'N', KEY_HELD_SHIFT}}, ANSWER_NO},
        {"n", {{'N', 0}}, ANSWER_NO},
        {"Escape", {{KEY_ESCAPE, 0}}, ANSWER_NO},
        {"Enter on the first button", {{KEY_RETURN, 0}}, ANSWER_YES},
        {"Right, Enter", {{KEY_RIGHT, 0}, {KEY_RETURN, 0}}, ANSWER_NO},
        {"Right, Right, Space", {{KEY_RIGHT, 0}, {KEY_RIGHT, 0}, {KEY_SPACE, 0}}, ANSWER_NO},
        {"Right, Left, Enter", {{KEY_RIGHT, 0}, {KEY_LEFT, 0}, {KEY_RETURN, 0}}, ANSWER_YES},
        {"Tab, Tab, Enter", {{KEY_TAB, 0}, {KEY_TAB, 0}, {KEY_RETURN, 0}}, ANSWER_YES},
        {"Shift+Tab, Enter", {{KEY_TAB, KEY_HELD_SHIFT}, {KEY_RETURN, 0}}, ANSWER_NO},
        {"a letter, then Y", {{'Q', 0}, {KEY_F10, 0}, {'Y', 0}}, ANSWER_YES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto session = Start();
        int answer = 0;
        // MessageBox is still waiting when Call returns, so the answer stays 0 until a key closes
        // the box.
        session->Call([&] {
            answer =
                MessageBox(seen.mainWindow, "Sure?", "Confirm...", QUESTION_YES_NO | QUESTION_ICON);
        });
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            // Checked ahead of each key, so a key that answers too early is caught at its own
            // step.
            EXPECT_EQ(answer, 0) << "answered before the last key";
            session->Key(c.keys[i].first, c.keys[i].second);
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(FindControlShowing("Yes"), Window::NONE) << "the box is gone";
        EXPECT_TRUE(KeysAt(seen.main).empty()) << "the box is modal to keys too";
    }
}

TEST(QuestionBoxKeys, TheFocusMarkShowsOnTheButtonEnterWouldPress) {
    auto session = Start();
    session->Call([] { MessageBox(seen.mainWindow, "Sure?", "Confirm...", QUESTION_YES_NO); });
    const Rect yes = headless::WindowScreenRect(FindControlShowing("Yes"));
    const Rect no = headless::WindowScreenRect(FindControlShowing("No"));
    // Copies a button's pixels, border included, so that two states of it can be compared as a
    // whole.
    auto face = [&](const Rect& r) {
        std::vector<std::uint32_t> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(session->Pixel(x, y));
        return pixels;
    };
    // Both buttons are captured before the first key, while no mark shows.
    const auto yesPlain = face(yes), noPlain = face(no);
    session->Key(KEY_LEFT);  // already on Yes: only the mark appears
    EXPECT_NE(face(yes), yesPlain);
    EXPECT_EQ(face(no), noPlain);
    session->Key(KEY_RIGHT);
    EXPECT_EQ(face(yes), yesPlain);
    EXPECT_NE(face(no), noPlain);
    // Answers the box, so that MessageBox returns before the session ends.
    session->Key('N');
}

// The bar of test.rc: "Game" holds New Game, a separator and Exit; "Help" holds About.
struct MenuKeysFixture : ::testing::Test {
    std::unique_ptr<headless::Session> session;
    // The height of one menu row. The positions below are computed from it and from each other, so
    // these members must stay in this order.
    const int item = TextLineHeight() + 6;
    // Menus end at row 294 and grow upward. The Game menu has a border line above and below (2),
    // two rows and a separator of 7. With rows 20 high it starts at 294 - 49 = 245, New Game's
    // middle is at 256 and Exit's at 283.
    const int gameTop = 294 - (2 + item + 7 + item);
    const int newGameY = gameTop + 1 + item / 2;
    const int exitY = gameTop + 1 + item + 7 + item / 2;
    const int aboutY = 294 - 1 - item / 2;
    // The Help menu begins past the width of "Game" plus 20, and 5 more steps inside it, just as
    // the tests look at x 5 in the Game menu.
    const int helpX = TextWidth("Game") + 20 + 5;

    void SetUp() override {
        // The bar belongs to the main window, so this work relies on Start running it once
        // seen.mainWindow is set.
        session = Start([] {
            MenuBarInfo info{sizeof(MenuBarInfo), seen.mainWindow, 0, MENU_BAR, ProgramInstance()};
            CreateMenuBar(&info);
        });
    }
    std::vector<Received> Commands() const { return Only(seen.main, MSG_COMMAND); }
    // A highlighted item is a navy row across the menu; the main window below is white.
    bool Highlighted(int x, int y) { return session->Pixel(x, y) == 0x000080; }
    // The menu's top left corner is a black border pixel, where the main window shows white when
    // no menu is open.
    bool GameMenuOpen() { return session->Pixel(0, gameTop) == BLACK; }
};

using MenuKeys = MenuKeysFixture;

TEST_F(MenuKeys, F10OrAltAloneOpenTheFirstMenuOnItsFirstItem) {
    struct Case {
        const char* what;
        int key;
    };
    // Both keys share one session, which works because each case closes the menu it opened.
    for (const Case& c : {Case{"F10", KEY_F10}, Case{"Alt alone", KEY_ALT}}) {
        SCOPED_TRACE(c.what);
        session->Key(c.key);
        EXPECT_TRUE(GameMenuOpen());
        EXPECT_TRUE(Highlighted(5, newGameY));
        EXPECT_FALSE(Highlighted(5, exitY));
        session->Key(c.key);  // the same key closes it again
        EXPECT_FALSE(GameMenuOpen());
    }
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(KeysAt(seen.main).empty()) << "the menu keys went to the menu";
}

TEST_F(MenuKeys, ArrowsMoveEnterChoosesEscapeCloses) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int command;  // 0: none, the menu closed
    };
    // F10 opens Game on New Game, and each list goes on from there. The last walk through Help
    // comes back to New Game, so one Down reaches Exit.
    const Case cases[] = {
        {"Enter", {KEY_RETURN}, COMMAND_NEW_GAME},
        {"Down skips the separator", {KEY_DOWN, KEY_RETURN}, COMMAND_EXIT},
        {"Down goes round", {KEY_DOWN, KEY_DOWN, KEY_RETURN}, COMMAND_NEW_GAME},
        {"Up goes round", {KEY_UP, KEY_RETURN}, COMMAND_EXIT},
        {"Right to Help", {KEY_RIGHT, KEY_RETURN}, COMMAND_ABOUT},
        {"Left goes round to Help", {KEY_LEFT, KEY_RETURN}, COMMAND_ABOUT},
        {"Right, Right back to Game", {KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_RETURN}, COMMAND_EXIT},
        {"Escape", {KEY_DOWN, KEY_ESCAPE}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.main.clear();
        session->Key(KEY_F10);
        for (int key : c.keys) session->Key(key);
        EXPECT_FALSE(GameMenuOpen());
        if (c.command == 0) {
            EXPECT_TRUE(Commands().empty());
        } else {
            ASSERT_EQ(Commands().size(), 1u);
            EXPECT_EQ(Commands()[0].wParam, WParam(c.command));
        }
        EXPECT_TRUE(KeysAt(seen.main).empty());
        // No key had reached the main window up to here, so the one counted next is this Space.
        session->Key(KEY_SPACE);  // closed: keys reach the focus again
        EXPECT_EQ(KeysAt(seen.main).size(), 1u);
    }
}

TEST_F(MenuKeys, AMenuTappedOpenTakesTheArrowsFromNoItem) {
    // A tap on "Game" in the bar, below the menus' lower edge at 294.
    session->Tap(10, 307);
    EXPECT_TRUE(GameMenuOpen());
    EXPECT_FALSE(Highlighted(5, newGameY)) << "a tap highlights nothing";
    // With nothing highlighted Enter chooses nothing and the menu stays open. Up then starts from
    // the last item, and Right opens Help on its first.
    session->Key(KEY_RETURN);
    EXPECT_TRUE(Commands().empty());
    session->Key(KEY_UP);
    EXPECT_TRUE(Highlighted(5, exitY));
    session->Key(KEY_RIGHT);
    EXPECT_TRUE(Highlighted(helpX, aboutY));
}

TEST_F(MenuKeys, AltWithAKeyOrLeftForAnotherProgramOpensNothing) {
    // Alt held with another key is no menu key: the main window gets Down, with the Alt flag in
    // lParam.
    session->Key(KEY_DOWN, KEY_HELD_ALT);
    EXPECT_FALSE(GameMenuOpen());
    ASSERT_EQ(KeysAt(seen.main).size(), 1u);
    EXPECT_EQ(KeysAt(seen.main)[0].wParam, WParam(KEY_DOWN));
    EXPECT_EQ(KeysAt(seen.main)[0].lParam, KEY_HELD_ALT);

    // Alt+Tab: the program loses the keyboard before Alt comes up.
    session->KeyDown(KEY_ALT, KEY_HELD_ALT);
    // Losing the keyboard between Alt's press and its release cancels the press, so the release
    // below must not open the menu.
    session->KeyboardLost();
    session->KeyUp(KEY_ALT);
    EXPECT_FALSE(GameMenuOpen());
    // Back again, Alt alone is the menu key as before.
    session->KeyboardLost();
    // Here the loss came before Alt went down, not in the middle of the press, so it cancels
    // nothing.
    session->Key(KEY_ALT);
    EXPECT_TRUE(GameMenuOpen());
}

TEST_F(MenuKeys, NoMenuOpensByKeyWhereNoneOpensByTap) {
    // The modal dialog disables the main window, and its menu bar with it. Call returns while the
    // dialog is open.
    session->Call([] {
        RunModalDialog(ProgramInstance(), FindDialogTemplate(ProgramInstance(), OK_DIALOG),
                       seen.mainWindow, OkDialogProc, 0);
    });
    session->Key(KEY_F10);
    session->Key(KEY_ALT);
    EXPECT_FALSE(GameMenuOpen());
    // The dialog took them as keys of its own, and did nothing with them.
    ASSERT_EQ(KeysAt(seen.dialog).size(), 2u);
    EXPECT_EQ(KeysAt(seen.dialog)[0].wParam, WParam(KEY_F10));
    EXPECT_EQ(KeysAt(seen.dialog)[1].wParam, WParam(KEY_ALT));
    // Escape presses the dialog's "ok". With the dialog gone, F10 opens the menu again, which
    // shows that the dialog was what held it back.
    session->Key(KEY_ESCAPE);
    session->Key(KEY_F10);
    EXPECT_TRUE(GameMenuOpen());
}

}  // namespace
}  // namespace platform_test
