// Dialogs from templates: the order of creation, placement in dialog units, modal loops
// and the title bar's "ok", and resources that are not there.
#include <gtest/gtest.h>

#include "tests/platform/test_program.h"

namespace platform_test {
namespace {

TEST(Dialogs, InitialisedWithItsControlsBeforeItShows) {
    // controlId is the control whose presence is recorded when the dialog is initialised, and
    // shown is whether the dialog should be visible afterwards. The last case expects a modal
    // dialog to show although its template is hidden; a modeless one stays hidden.
    struct Case {
        const char* name;
        int templateId;
        int controlId;
        bool modal;
        bool shown;
    };
    const Case cases[] = {
        {"modeless, template visible", CONTROLS_DIALOG, FRAMED_TEXT, false, true},
        {"modeless, template hidden", HIDDEN_DIALOG, HIDDEN_DIALOG_TEXT, false, false},
        {"modal, template hidden", OK_DIALOG, OK_DIALOG_TEXT, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window made = Window::NONE;
        // For the modal case the checks below run while RunModalDialog is still in its loop, so
        // made is filled in for modeless dialogs only.
        auto session = Start(
            [&] {
                const DialogTemplate found = FindDialogTemplate(ProgramInstance(), c.templateId);
                if (c.modal)
                    RunModalDialog(ProgramInstance(), found, seen.mainWindow, OkDialogProc, 77);
                else
                    made = CreateModelessDialog(ProgramInstance(), found, seen.mainWindow,
                                                RecordingDialogProc, 77);
            },
            c.controlId);
        // Has to be fatal, as front() on an empty list is undefined.
        ASSERT_FALSE(seen.dialog.empty());
        const Received& first = seen.dialog.front();
        EXPECT_EQ(first.message, MSG_INIT_DIALOG);
        // The 77 passed at creation must arrive unchanged as the lParam of the initialisation
        // message, in both kinds of dialog.
        EXPECT_EQ(first.lParam, 77);
        EXPECT_FALSE(first.visible) << "initialised before it shows";
        EXPECT_TRUE(first.hasControls) << "its controls exist when it is initialised";
        if (!c.modal) {
            EXPECT_EQ(made, first.window);
        }
        EXPECT_EQ(IsWindowVisible(first.window), c.shown);
        EXPECT_EQ(GetOwner(first.window), seen.mainWindow);
    }
}

TEST(Dialogs, ControlsLandWhereTheirDialogUnitsSay) {
    // One dialog unit is 5/3 pixel; the dialog sits at the top of the work area (y 26).
    Window dialog = Window::NONE;
    auto session = Start([&] { dialog = MakeControlsDialog(); });
    struct Case {
        int id;
        Rect expected;
    };
    // For the text, 12 and 24 units give x = 20 and y = 40 + 26 = 66. The edges are rounded, not
    // the sizes: the button's left is 70 × 5/3 = 116.67, so 117, and its right is 110 × 5/3 =
    // 183.33, so 183. Rounding its width to 67 and adding it would give 184.
    const Case cases[] = {
        {FRAMED_TEXT, {20, 66, 70, 81}},         // 12, 24, 30 × 9 units
        {PUSH_BUTTON, {117, 126, 183, 149}},     // 70, 60, 40 × 14 units
        {NOTIFYING_PICTURE, {10, 96, 30, 116}},  // 6, 42: sized to its 20 × 20 bitmap
        {QUIET_PICTURE, {50, 96, 80, 108}},      // 30, 42: sized to its 30 × 12 bitmap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Rect r = headless::WindowScreenRect(GetDialogItem(dialog, c.id));
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
    // And the pixels agree: the framed text's border, the bitmaps at their places.
    EXPECT_EQ(session->Pixel(20, 66), BLACK);
    // Right and bottom are exclusive, so a rectangle ending at 70 and 81 has its last pixel at
    // (69, 80).
    EXPECT_EQ(session->Pixel(69, 80), BLACK);
    EXPECT_EQ(session->Pixel(21, 67), WHITE);
    EXPECT_EQ(session->Pixel(10, 96), BLACK);  // the tile's rim
    EXPECT_EQ(session->Pixel(20, 106), RED);
    EXPECT_EQ(session->Pixel(79, 107), BLUE);
    // The first column past the bar, which ends at x = 80.
    EXPECT_EQ(session->Pixel(80, 107), WHITE);
}

TEST(Dialogs, FullScreenInitialisationFillsTheWorkArea) {
    Window dialog = Window::NONE;
    auto session = Start([&] {
        dialog = CreateModelessDialog(ProgramInstance(),
                                      FindDialogTemplate(ProgramInstance(), HIDDEN_DIALOG),
                                      seen.mainWindow, RecordingDialogProc, 0);
        // Uses the template that starts hidden, so the size checked below comes from this call and
        // not from showing the dialog.
        FullScreenDialogInfo info{FULLSCREEN_MASK_FLAGS, dialog, FULLSCREEN_SIZE | 8};
        InitFullScreenDialog(&info);
    });
    const Rect r = headless::WindowScreenRect(dialog);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 294);
    // Client coordinates start at the dialog's own corner: its height is 294 - 26 = 268, and the
    // client area fills all of it, with no frame taken off.
    Rect client;
    ASSERT_TRUE(GetClientRect(dialog, &client));
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 268);
}

TEST(Dialogs, ModalLoopKeepsTimersTickingAndTheTitleBarOkEndsIt) {
    LResult result = 0;
    bool returned = false;
    auto session = Start([&] {
        // Set before the modal dialog because RunModalDialog does not return until the dialog
        // ends. For the same reason returned tells whether the loop is still running.
        SetTimer(seen.mainWindow, 1, 1000);
        result = RunModalDialog(ProgramInstance(), FindDialogTemplate(ProgramInstance(), OK_DIALOG),
                                seen.mainWindow, OkDialogProc, 0);
        returned = true;
    });
    session->Advance(3000);
    const auto ticks = Only(seen.main, MSG_TIMER);
    // Three seconds at one tick per second. They go to the main window's procedure, so the modal
    // loop must dispatch messages for other windows as well as its own.
    ASSERT_EQ(ticks.size(), 3u) << "ticks reach the owner while its modal dialog runs";
    EXPECT_EQ(ticks[0].wParam, 1u);
    EXPECT_FALSE(returned);

    // The dialog is 167 × 100 px; the disabled owner shows beside it and takes no taps.
    session->Tap(220, 200);
    EXPECT_TRUE(Only(seen.main, MSG_TAP).empty());

    // The title bar takes up the top 26 px, so y = 13 is its middle.
    session->Tap(225, 13);  // the title bar's "ok"
    EXPECT_TRUE(returned);
    EXPECT_EQ(result, OK_DIALOG_RESULT);
    const auto commands = Only(seen.dialog, MSG_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(CommandId(commands[0].wParam), 1u);
    // The handle recorded with the command was valid when it arrived and must be dead once
    // RunModalDialog has returned.
    EXPECT_FALSE(IsWindow(commands[0].window)) << "the modal dialog is destroyed when it ends";

    // The owner is enabled again and gets its taps, in client coordinates.
    session->Tap(220, 200);
    const auto taps = Only(seen.main, MSG_TAP);
    ASSERT_EQ(taps.size(), 1u);
    // The work area starts at y 26, so the tap at 200 arrives as 174. It is packed into the upper
    // 16 bits, with x in the lower ones.
    EXPECT_EQ(taps[0].lParam, LParam(220 | (174 << 16)));
    session->Advance(1000);
    // The fourth tick shows that the timer outlives the modal loop and is carried on by the main
    // one.
    EXPECT_EQ(Only(seen.main, MSG_TIMER).size(), 4u);
}

TEST(Dialogs, TitleBarOkOnlyForADialogThatAskedForIt) {
    // Without the flag a tap on the title bar sends nothing; InitFullScreenDialog with
    // FULLSCREEN_OK_BUTTON adds the button.
    Window dialog = Window::NONE;
    auto session = Start([&] {
        dialog = CreateModelessDialog(ProgramInstance(),
                                      FindDialogTemplate(ProgramInstance(), HIDDEN_DIALOG),
                                      seen.mainWindow, RecordingDialogProc, 0);
        // The template is hidden, so without this the title bar would not belong to the dialog and
        // the first tap would prove nothing.
        ShowWindow(dialog, SHOW_NORMAL);
    });
    // Sampled while there is no button, as the background colour that the strip is compared with
    // further down.
    const std::uint32_t titleWithoutOk = session->Pixel(220, 7);
    session->Tap(225, 13);
    EXPECT_TRUE(Only(seen.dialog, MSG_COMMAND).empty());

    // The dialog is already showing here, so the button has to appear at once and not only the
    // next time it is shown.
    session->Call([&] {
        FullScreenDialogInfo info{FULLSCREEN_MASK_FLAGS, dialog, FULLSCREEN_OK_BUTTON};
        InitFullScreenDialog(&info);
    });
    int changed = 0;
    // Covers the right-hand 40 px of the title bar, 40 × 26 = 1040 pixels. Asking for more than 20
    // changed ones leaves the button's exact look open.
    for (int x = 200; x < 240; ++x)
        for (int y = 0; y < 26; ++y) changed += session->Pixel(x, y) != titleWithoutOk;
    EXPECT_GT(changed, 20) << "the button is drawn";
    session->Tap(225, 13);
    const auto commands = Only(seen.dialog, MSG_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, WParam(ID_OK));
}

TEST(Dialogs, MissingResourcesGiveEmptyHandles) {
    auto session = Start();
    session->Call([] {
        const Instance instance = ProgramInstance();
        EXPECT_EQ(FindDialogTemplate(instance, 999), DialogTemplate::NONE);
        EXPECT_EQ(LoadBitmap(instance, 999), Bitmap::NONE);
        EXPECT_EQ(LoadIcon(instance, 999), Icon::NONE);
        EXPECT_EQ(LoadString(instance, 999), "");
        // Without a template it returns at once with -1 and does not enter a loop that nothing
        // could end.
        EXPECT_EQ(
            RunModalDialog(instance, DialogTemplate::NONE, seen.mainWindow, RecordingDialogProc, 0),
            -1);
        EXPECT_EQ(CreateModelessDialog(instance, DialogTemplate::NONE, seen.mainWindow,
                                       RecordingDialogProc, 0),
                  Window::NONE);
        MenuBarInfo info{sizeof(MenuBarInfo), seen.mainWindow, 0, 999, instance};
        // A failed call also leaves the handle in the structure empty, so a caller may check
        // either one.
        EXPECT_FALSE(CreateMenuBar(&info));
        EXPECT_EQ(info.menuBar, Window::NONE);
        // And the ones that are there, for contrast.
        EXPECT_NE(LoadBitmap(instance, RED_TILE), Bitmap::NONE);
        EXPECT_EQ(LoadString(instance, 1), "Platform Test");
        // The size counts the terminating zero: 6 leaves room for 5 characters.
        EXPECT_EQ(LoadString(instance, 1, 6), "Platf") << "cut to the buffer";
    });
    // Neither failed creation may reach the dialog procedure, not even with an initialisation
    // message.
    EXPECT_TRUE(seen.dialog.empty());
}

}  // namespace
}  // namespace platform_test
