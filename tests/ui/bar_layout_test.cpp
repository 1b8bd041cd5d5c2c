// The bar laid out for fingers by the layout rule, through the real program: at three phones
// held either way every button is at least a finger's 44 CSS pixels both ways, the screen
// is no smaller than with today's bar, and a tap at each corner of each button presses it.
#include <string>
#include <utility>
#include <vector>

#include "platform/screen_fit.h"
#include "tests/pattern_endings.h"
#include "tests/ui/screens_fixture.h"

namespace game_test {
namespace {

constexpr int RATIO = 3;  // device pixels a CSS pixel, as on the phones measured
constexpr int TOUCH_TARGET_CSS = 44;
constexpr std::uint32_t FACE = 0xD4D0C8;  // the bar's grey

struct Viewport {
    int width, height;  // CSS pixels
};
constexpr Viewport PHONES[] = {{360, 640}, {640, 360}, {390, 844},
                               {844, 390}, {412, 915}, {915, 412}};

class BarLayoutTest : public ScreensTest {
protected:
    // The frame pixel under a device pixel of the page, as the page maps a pointer.
    static void FramePointAt(const ScreenPlacement& place, double deviceX, double deviceY, int* x,
                             int* y) {
        ASSERT_TRUE(ScreenPointAt(place, float(deviceX), float(deviceY), x, y))
            << "device pixel (" << deviceX << ", " << deviceY << ") is off the frame";
    }
};

TEST_F(BarLayoutTest, AtEachPhoneTheButtonsAreAFingersSizeAndEachCornerPressesIt) {
    StartGameOn(2);  // Diamond, 39 marbles
    const Jump first = test_data::PatternEnding(3).front();
    TapCellOnScreen(first.fromRow, first.fromColumn);
    TapCellOnScreen(first.toRow, first.toColumn);
    ASSERT_EQ(PiecesLeftText(), "38");
    for (const Viewport& view : PHONES) {
        SCOPED_TRACE(std::to_string(view.width) + " x " + std::to_string(view.height));
        const int areaWidth = view.width * RATIO, areaHeight = view.height * RATIO;
        const ScreenPlacement place = PlaceScreen(areaWidth, areaHeight, TOUCH_TARGET_CSS * RATIO);
        const ScreenPlacement today = PlaceScreen(areaWidth, areaHeight);
        // Device pixels a frame pixel, across and down (a smoothed fit rounds each its way).
        const double across = double(place.width) / place.frameWidth;
        const double down = double(place.height) / place.frameHeight;
        EXPECT_GE(across * SCREEN_WIDTH, double(today.width) - 0.5) << "the screen shrank";
        EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.left + place.width <= areaWidth &&
                    place.top + place.height <= areaHeight)
            << "the frame leaves the page";
        const bool beside = view.width > view.height;
        EXPECT_EQ(place.frameWidth > SCREEN_WIDTH, beside) << "upright under, sideways beside";

        const std::vector<std::uint32_t> screen = session().Screen();
        session().LayOut(place.frameWidth, place.frameHeight);
        const Rect frame = session().FrameRect();
        ASSERT_EQ(frame.right, place.frameWidth);
        ASSERT_EQ(frame.bottom, place.frameHeight);
        EXPECT_EQ(session().Screen(), screen) << "the screen changed with the layout";
        // The bar is drawn where the layout puts it: its grey in the corner farthest from
        // the screen.
        EXPECT_EQ(session().Pixel(frame.right - 1, frame.bottom - 1), FACE);

        const std::vector<Rect> buttons = headless::ButtonBarButtons();
        ASSERT_EQ(buttons.size(), 3u);
        for (const Rect& button : buttons) {
            const double width = (button.right - button.left) * across / RATIO;
            const double height = (button.bottom - button.top) * down / RATIO;
            EXPECT_GE(width, TOUCH_TARGET_CSS) << "CSS px wide";
            EXPECT_GE(height, TOUCH_TARGET_CSS) << "CSS px high";
            EXPECT_TRUE(beside ? button.left >= SCREEN_WIDTH : button.top >= SCREEN_HEIGHT)
                << "a button on the screen";
            EXPECT_TRUE(button.right <= frame.right && button.bottom <= frame.bottom);
        }
        // Each corner's device pixel, as a finger at the very edge of the button meets it:
        // Undo takes the jump back, Redo makes it again, Hint starts looking.
        const Rect &undo = buttons[0], &redo = buttons[1], &hint = buttons[2];
        for (int corner = 0; corner < 4; ++corner) {
            SCOPED_TRACE("corner " + std::to_string(corner));
            const auto pressAt = [&](const Rect& button) {
                const bool right = corner & 1, bottom = corner & 2;
                // A quarter of a device pixel inside the corner.
                const double deviceX = place.left + (right ? button.right * across - 0.25
                                                           : button.left * across + 0.25);
                const double deviceY =
                    place.top + (bottom ? button.bottom * down - 0.25 : button.top * down + 0.25);
                int x = -1, y = -1;
                FramePointAt(place, deviceX, deviceY, &x, &y);
                session().Tap(x, y);
            };
            pressAt(undo);
            EXPECT_EQ(PiecesLeftText(), "39") << "Undo missed";
            pressAt(redo);
            EXPECT_EQ(PiecesLeftText(), "38") << "Redo missed";
            const std::string before = headless::ButtonBarText();
            pressAt(hint);
            EXPECT_NE(headless::ButtonBarText(), before) << "Hint missed";
            session().Advance(3000);  // the answer and its blink over
        }
    }
    // And back to today's bar, as a desktop window keeps it.
    session().LayOut(SCREEN_WIDTH, FRAME_HEIGHT);
    EXPECT_EQ(session().FrameRect().bottom, FRAME_HEIGHT);
    session().Tap(UNDO_X, BAR_Y);
    EXPECT_EQ(PiecesLeftText(), "39");
}

// Layouts the rule never makes are refused with a line, and the frame stays as it was.
TEST_F(BarLayoutTest, AFrameNoLayoutMakesIsRefused) {
    TapSplash();
    for (const auto& [width, height] : {std::pair{300, 400}, {240, 330}, {240 + 91, 320}, {0, 0}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        session().LayOut(width, height);
        EXPECT_EQ(session().FrameRect().right, SCREEN_WIDTH);
        EXPECT_EQ(session().FrameRect().bottom, FRAME_HEIGHT);
    }
}

}  // namespace
}  // namespace game_test
