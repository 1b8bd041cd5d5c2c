// The shell: the question box and the menu bar with its drop-down menus.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/platform/test_program.h"

namespace platform_test {
namespace {

TEST(QuestionBox, AnswersWithTheTappedButtonWhileTimersTick) {
    struct Case {
        const char* button;
        int answer;
    };
    for (const Case& c : {Case{"Yes", ANSWER_YES}, Case{"No", ANSWER_NO}}) {
        SCOPED_TRACE(c.button);
        auto session = Start([] { SetTimer(seen.mainWindow, 1, 1000); });
        int answer = 0;
        bool answered = false;
        // Call returns while the box is still waiting for its answer. `answer` and `answered` are
        // written only at the later tap, so they must outlive this call.
        session->Call([&] {
            answer = MessageBox(seen.mainWindow,
                                "The current game will be abandoned.  Are you sure you want to "
                                "do this?",
                                "Confirm...", QUESTION_YES_NO | QUESTION_ICON);
            answered = true;
        });
        EXPECT_FALSE(answered);
        const Window button = FindControlShowing(c.button);
        ASSERT_NE(button, Window::NONE) << "the box shows its buttons";
        session->Advance(2000);
        // Two periods of 1000 in the 2000 advanced. The counts are exact in both rounds, so they
        // rely on the record starting empty with each session.
        EXPECT_EQ(Only(seen.main, MSG_TIMER).size(), 2u);
        session->Tap(5, 280);  // the owner, outside the box
        EXPECT_TRUE(Only(seen.main, MSG_TAP).empty()) << "the box is modal";

        const Rect r = headless::WindowScreenRect(button);
        session->Tap(CenterX(r), CenterY(r));
        EXPECT_TRUE(answered);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(FindControlShowing(c.button), Window::NONE) << "the box is gone";
        session->Tap(5, 280);
        // The same point as the earlier tap: a count of one also shows that the first was dropped,
        // not kept for later.
        EXPECT_EQ(Only(seen.main, MSG_TAP).size(), 1u) << "the owner is enabled again";
    }
}

struct MenuBarFixture : ::testing::Test {
    std::unique_ptr<headless::Session> session;
    Window menuBar = Window::NONE;
    // Each drop-down rises from the bar (y 294) inside a 1-px border, in rows of a line and
    // 6 px; a separator takes 7 px. "Game" holds New Game, a separator and Exit.
    const int item = TextLineHeight() + 6;
    // Members are initialised in the order declared, so `item` must stay above this and `gameTop`
    // above `exitY`. With a 12 px text line, `item` is 18, the menu starts at 294 − 45 = 249 and
    // the middle of Exit is at 249 + 1 + 18 + 7 + 9 = 284.
    const int gameTop = 294 - (2 + item + 7 + item);
    const int exitY = gameTop + 1 + item + 7 + item / 2;
    const int helpX = TextWidth("Game") + 20 + 5;  // in the bar's second button
    const int aboutY = 294 - 1 - item / 2;

    void SetUp() override {
        session = Start([this] {
            MenuBarInfo info{sizeof(MenuBarInfo), seen.mainWindow, 0, MENU_BAR, ProgramInstance()};
            if (CreateMenuBar(&info)) menuBar = info.menuBar;
        });
        // `menuBar` stays NONE when creation fails, and a fatal failure here keeps the test body
        // from running.
        ASSERT_NE(menuBar, Window::NONE);
    }
    // Counts all commands since the session began, so a second choice brings the size to 2.
    std::vector<Received> Commands() const { return Only(seen.main, MSG_COMMAND); }
};

using MenuBar = MenuBarFixture;

TEST_F(MenuBar, ItemsReachTheMainWindow) {
    EXPECT_EQ(headless::WindowAt(10, 307), menuBar);
    session->Tap(10, 307);
    session->Tap(20, exitY);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].wParam, WParam(COMMAND_EXIT));

    session->Tap(helpX, 307);
    session->Tap(20 + helpX, aboutY);
    ASSERT_EQ(Commands().size(), 2u);
    EXPECT_EQ(Commands()[1].wParam, WParam(COMMAND_ABOUT));
}

TEST_F(MenuBar, TapOutsideClosesTheMenuAndGoesNowhere) {
    // Taken before the menu opens; equality after it closes shows that every pixel it covered was
    // restored.
    const std::vector<std::uint32_t> closed = session->Screen();
    session->Tap(10, 307);
    EXPECT_NE(session->Screen(), closed) << "the menu is drawn";
    session->Tap(120, 100);
    EXPECT_EQ(session->Screen(), closed);
    EXPECT_TRUE(Only(seen.main, MSG_TAP).empty());
    session->Tap(20, exitY);  // where Exit was: the main window now
    EXPECT_TRUE(Commands().empty());
    // One tap, not two: the one that closed the menu was swallowed.
    EXPECT_EQ(Only(seen.main, MSG_TAP).size(), 1u);
}

TEST_F(MenuBar, DoesNothingWhileItsParentIsDisabledAndGoesWhenDestroyed) {
    // The dialog is still open when Call returns, so the screen saved next includes it and any
    // difference would come from a menu.
    session->Call([] {
        RunModalDialog(ProgramInstance(), FindDialogTemplate(ProgramInstance(), OK_DIALOG),
                       seen.mainWindow, OkDialogProc, 0);
    });
    const std::vector<std::uint32_t> modal = session->Screen();
    session->Tap(10, 307);
    EXPECT_EQ(session->Screen(), modal) << "no menu opens";
    // Would choose Exit if a menu had opened without being drawn.
    session->Tap(20, exitY);
    // The dialog must end before the bar is destroyed, or the silence checked below could be due
    // to the disabled parent instead.
    session->Tap(225, 13);  // ends the dialog
    EXPECT_TRUE(Commands().empty());

    session->Call([&] {
        EXPECT_TRUE(DestroyWindow(menuBar));
        EXPECT_FALSE(IsWindow(menuBar));
    });
    // No window at all lies here once the bar is gone, not even the main one.
    EXPECT_EQ(headless::WindowAt(10, 307), Window::NONE);
    session->Tap(10, 307);
    session->Tap(20, exitY);
    EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace platform_test
