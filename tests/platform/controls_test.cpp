// The built-in controls, driven by taps: combo box, check box, pictures, push button.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "tests/platform/test_program.h"

namespace platform_test {
namespace {

using Combo = ControlsFixture;

TEST_F(Combo, NotifiesOnlyWhenTheSelectionChanges) {
    const Window combo = Item(COMBO_BOX);
    const Rect field = headless::WindowScreenRect(combo);
    // The list drops below the field, sharing its border, in rows of a line and 4 px;
    // 65 dialog units hold fewer than its 8 items, so it scrolls.
    const int row = TextLineHeight() + 4;
    // Gives the middle of a visible row, counted from the top of the open list and not by item
    // number. Once the list is scrolled, row 0 is some later item. With a 16 px line a row is 20
    // px and row 1 is tapped 30 px below the field.
    auto rowY = [&](int index) { return field.bottom + index * row + row / 2; };
    // Judges by the screen whether the list is open: its left border continues the field's left
    // edge downwards. All 59 pixels checked are black when it is there, while stray ink from the
    // controls underneath stays below the limit of 50.
    auto listShown = [&] {
        int border = 0;
        for (int y = field.bottom + 1; y < field.bottom + 60; ++y)
            border += session->Pixel(field.left, y) == BLACK;
        return border > 50;
    };
    EXPECT_EQ(headless::ControlText(combo), "Item 0");

    session->Tap(CenterX(field), CenterY(field));
    EXPECT_TRUE(listShown());
    session->Tap(CenterX(field), rowY(1));
    EXPECT_FALSE(listShown()) << "choosing closes the list";
    // Exactly one command: opening the list must not send any, only the choice does.
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(CommandId(Commands()[0].wParam), std::uint32_t(COMBO_BOX));
    EXPECT_EQ(CommandNotification(Commands()[0].wParam), NOTIFY_SELECTION_CHANGE);
    // The command carries the control's own window handle, so a dialog can tell which control sent
    // it.
    EXPECT_EQ(Commands()[0].lParam, LParam(combo));
    EXPECT_EQ(SendMessage(combo, COMBO_GET_INDEX, 0, 0), 1);
    EXPECT_EQ(headless::ControlText(combo), "Item 1");

    // Reopened, the list starts at the chosen item; choosing it again changes nothing.
    session->Tap(CenterX(field), CenterY(field));
    // Row 0 is item 1 at this point, the one already selected, hence no second command.
    session->Tap(CenterX(field), rowY(0));
    EXPECT_EQ(Commands().size(), 1u);
    EXPECT_FALSE(listShown());

    // A tap outside only closes the list; it reaches nothing else.
    session->Tap(CenterX(field), CenterY(field));
    session->Tap(200, 60);
    EXPECT_FALSE(listShown());
    EXPECT_EQ(Commands().size(), 1u);
    EXPECT_TRUE(Only(seen.dialog, MSG_TAP).empty());

    // Scrolled: up once to the top, then down twice; the first row then shows item 2.
    session->Tap(CenterX(field), CenterY(field));
    // The scroll arrows sit in a column at the right edge; 8 px in from it hits them.
    const int arrowX = field.right - 8;
    // The list opened at item 1, so one step up brings item 0 to the first row, where the next tap
    // picks it.
    session->Tap(arrowX, field.bottom + 6);  // up
    session->Tap(CenterX(field), rowY(0));
    EXPECT_EQ(SendMessage(combo, COMBO_GET_INDEX, 0, 0), 0);
    ASSERT_EQ(Commands().size(), 2u);
    session->Tap(CenterX(field), CenterY(field));
    // The list's height depends on how many rows fit, so its end is found by following the black
    // border down to the first pixel of another colour.
    int listBottom = field.bottom;  // where the list's left border ends
    while (session->Pixel(field.left, listBottom) == BLACK) ++listBottom;
    // Item 0 is selected now and the list opened there, so two steps down put item 2 in the first
    // row.
    session->Tap(arrowX, listBottom - 6);  // down
    session->Tap(arrowX, listBottom - 6);
    session->Tap(CenterX(field), rowY(0));
    ASSERT_EQ(Commands().size(), 3u);
    EXPECT_EQ(SendMessage(combo, COMBO_GET_INDEX, 0, 0), 2);
    EXPECT_EQ(CommandNotification(Commands()[2].wParam), NOTIFY_SELECTION_CHANGE);
}

TEST_F(Combo, MessagesAddReadAndSelectWithoutNotifying) {
    const Window combo = Item(COMBO_BOX);
    session->Call([&] {
        const std::string longItem(80, 'x');
        // Adding returns the new item's index: the 8 items present are 0 to 7, so this one is 8.
        EXPECT_EQ(SendMessage(combo, COMBO_ADD_ITEM, 0, LParam(longItem.c_str())), 8);
        char text[COMBO_TEXT_CAPACITY];
        // The text is cut to the buffer with room for the terminating zero, and the result is the
        // length copied without that zero. The 80 characters are there to exceed the capacity.
        EXPECT_EQ(SendMessage(combo, COMBO_GET_TEXT, 8, LParam(text)), COMBO_TEXT_CAPACITY - 1);
        EXPECT_EQ(std::string(text), std::string(COMBO_TEXT_CAPACITY - 1, 'x'));
        EXPECT_EQ(SendMessage(combo, COMBO_GET_TEXT, 3, LParam(text)), 6);
        EXPECT_EQ(std::string(text), "Item 3");
        // Item 8 is the last one, so 9 is just past the end and gives -1.
        EXPECT_EQ(SendMessage(combo, COMBO_GET_TEXT, 9, LParam(text)), -1);
        EXPECT_EQ(SendMessage(combo, COMBO_SELECT, 5, 0), 5);
        EXPECT_EQ(SendMessage(combo, COMBO_GET_INDEX, 0, 0), 5);
    });
    // A selection made by message changes the field but sends no command; otherwise a dialog
    // filling in its own controls would be notified of its own work.
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(headless::ControlText(combo), "Item 5");
}

using CheckBox = ControlsFixture;

TEST_F(CheckBox, TapTogglesAndTellsItsDialog) {
    const Window box = Item(CHECK_BOX);
    const Rect r = headless::WindowScreenRect(box);
    // The box sits at the control's left; a tick adds ink to what its frame shows.
    auto ink = [&] {
        // Counts black pixels in a strip 14 px wide at the control's left over its full height,
        // which takes in the box.
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.left + 14; ++x) count += session->Pixel(x, y) == BLACK;
        return count;
    };
    // Has to be taken before the first tap, because ticked measures against the empty box.
    const int frameOnly = ink();
    // The outline of a 13 px square is 4 × 12 = 48 pixels, as neighbouring sides share their
    // corners.
    EXPECT_GE(frameOnly, 4 * 12) << "an empty box is drawn";
    auto ticked = [&] { return ink() > frameOnly + 10; };
    EXPECT_FALSE(ticked());
    session->Tap(CenterX(r), CenterY(r));
    EXPECT_EQ(SendMessage(box, CHECKBOX_GET, 0, 0), 1);
    EXPECT_TRUE(ticked());
    ASSERT_EQ(Commands().size(), 1u);
    // The whole wParam equals the control's id, so there is no notification code beside it, unlike
    // the combo box's command.
    EXPECT_EQ(Commands()[0].wParam, WParam(CHECK_BOX));
    EXPECT_EQ(Commands()[0].lParam, LParam(box));

    session->Tap(CenterX(r), CenterY(r));
    EXPECT_EQ(SendMessage(box, CHECKBOX_GET, 0, 0), 0);
    EXPECT_FALSE(ticked());
    EXPECT_EQ(Commands().size(), 2u);

    // Setting the state from code must redraw the box, which the ink confirms, but must not send a
    // command.
    session->Call([&] { SendMessage(box, CHECKBOX_SET, 1, 0); });
    EXPECT_EQ(SendMessage(box, CHECKBOX_GET, 0, 0), 1);
    EXPECT_TRUE(ticked());
    EXPECT_EQ(Commands().size(), 2u) << "setting it is no tap";
}

using Picture = ControlsFixture;

TEST_F(Picture, TapNotifiesOnlyWithTheNotifyStyle) {
    const Window notifying = Item(NOTIFYING_PICTURE);
    const Rect quiet = headless::WindowScreenRect(Item(QUIET_PICTURE));
    // The quiet picture is tapped first, while no command has arrived yet, so an empty list proves
    // that it sent nothing.
    session->Tap(CenterX(quiet), CenterY(quiet));
    EXPECT_TRUE(Commands().empty());
    const Rect r = headless::WindowScreenRect(notifying);
    session->Tap(CenterX(r), CenterY(r));
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(CommandId(Commands()[0].wParam), std::uint32_t(NOTIFYING_PICTURE));
    EXPECT_EQ(CommandNotification(Commands()[0].wParam), NOTIFY_CLICKED);
    EXPECT_EQ(Commands()[0].lParam, LParam(notifying));
}

TEST_F(Picture, SettingAnImageShowsItAtItsOwnSize) {
    const Window picture = Item(EMPTY_PICTURE);
    EXPECT_EQ(headless::ControlImageId(picture), 0);
    // Starts at a value the message is not expected to return, so the check below shows that the
    // control really answered with "no image before".
    LResult previous = -1;
    session->Call([&] {
        previous = SendMessage(picture, PICTURE_SET_IMAGE, IMAGE_BITMAP,
                               LParam(LoadBitmap(ProgramInstance(), BLUE_BAR)));
    });
    EXPECT_EQ(previous, LResult(Bitmap::NONE));
    EXPECT_EQ(headless::ControlImageId(picture), BLUE_BAR);
    // The rectangle is read again after each change, because the control takes on the size of its
    // image.
    Rect r = headless::WindowScreenRect(picture);
    EXPECT_EQ(r.right - r.left, 30);
    EXPECT_EQ(r.bottom - r.top, 12);
    EXPECT_EQ(session->Pixel(r.left, r.top), BLUE);

    session->Call([&] {
        SendMessage(picture, PICTURE_SET_IMAGE, IMAGE_BITMAP,
                    LParam(LoadBitmap(ProgramInstance(), RED_TILE)));
    });
    EXPECT_EQ(headless::ControlImageId(picture), RED_TILE);
    r = headless::WindowScreenRect(picture);
    EXPECT_EQ(r.right - r.left, 20);
    EXPECT_EQ(r.bottom - r.top, 20);
    EXPECT_EQ(session->Pixel(r.left + 10, r.top + 10), RED);
    // Column 25 lies beyond the new 20 px image but within the old 30 px one, and row 5 is within
    // the old 12 px height. White there means the area given up was repainted.
    EXPECT_EQ(session->Pixel(r.left + 25, r.top + 5), WHITE) << "the old, wider image is gone";
}

using PushButton = ControlsFixture;

TEST_F(PushButton, TapSendsItsCommandAndTextChangesShow) {
    const Window button = Item(PUSH_BUTTON);
    const Rect r = headless::WindowScreenRect(button);
    EXPECT_EQ(headless::ControlText(button), "Push");
    session->Tap(CenterX(r), CenterY(r));
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].wParam, WParam(PUSH_BUTTON));

    // The control's stored text could change without a redraw, so the screen is compared as well.
    const std::vector<std::uint32_t> before = session->Screen();
    session->Call([&] { SetDialogItemText(dialog, PUSH_BUTTON, "Pressed!"); });
    EXPECT_EQ(headless::ControlText(button), "Pressed!");
    EXPECT_NE(session->Screen(), before) << "the new text is drawn";
}

}  // namespace
}  // namespace platform_test
