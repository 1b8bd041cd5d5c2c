// The headless back end, for tests: a virtual clock, taps injected at screen
// coordinates and key presses, the screen readable as pixels, and a log of the sounds played.
// The game never includes this header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace headless {

struct SoundEvent {
    int id = 0;                 // the "WAVE" resource played
    std::uint64_t startMs = 0;  // virtual time it started
    bool cut = false;           // a newer sound stopped it before its end
};

struct SessionOptions {
    // Single-instance rendezvous under the program's real name (true) or under a name
    // of this test process alone (false), so that tests may run side by side.
    bool realRendezvous = false;
    // The random generator's seed: a session's draws are known, unlike a launch's.
    std::uint32_t randomSeed = 1;
    // The back end asks for the accessibility tree, as the page does: the session then
    // keeps the last tree told and everything said.
    bool accessibility = false;
};

// Runs a program (for instance the game's AppMain) on the headless platform, on a thread
// of its own. Every call below returns once the program is idle again: blocked waiting
// for input with nothing left to do, or finished. While it is idle the test may read
// the program's records and call the platform's reading functions.
class Session {
public:
    explicit Session(std::function<int()> program, SessionOptions options = {});
    ~Session();  // closes the program if it still runs, then resets the platform
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A tap at screen coordinates (0..239, 0..319, the bar's rows below): pressed and lifted.
    void Tap(int x, int y);
    // The pointer alone going down, or lifting (off the frame at negative coordinates).
    void PointerDown(int x, int y);
    void PointerUp(int x, int y);
    // The pointer pressed at one screen point, slid and lifted at another.
    void Drag(int fromX, int fromY, int toX, int toY);
    // A drag step by step: PointerDown presses, PointerMove slides the pressed pointer,
    // PointerUp lifts it (at -1, -1: off the frame).
    void PointerMove(int x, int y);
    // The frame laid out anew, as the back end tells the platform (platform/screen_fit.h):
    // 240 wide with a bar under the screen, 320 high with the bar beside it.
    void LayOut(int frameWidth, int frameHeight);
    // A key pressed and released (KEY_* of platform.h) with the modifiers held
    // (KEY_HELD_*): Alt goes down before the key and comes up after it.
    void Key(int key, LParam held = 0);
    void KeyDown(int key, LParam held = 0);
    void KeyUp(int key);
    // The desktop window lost the keyboard (Alt+Tab to another program).
    void KeyboardLost();
    // Advances the virtual clock, delivering every timer that falls due on the way.
    void Advance(std::uint64_t milliseconds);
    // Moves the virtual clock in one jump: ticks due meanwhile merge into one.
    void AdvanceAtOnce(std::uint64_t milliseconds);
    // Runs `work` on the program's thread (nested loops included) and waits for idle.
    void Call(const std::function<void()>& work);
    // The desktop window's close button.
    void Close();

    bool Finished() const;
    int ExitCode() const;
    std::uint64_t Now() const;

    // The last presented frame, 0x00RRGGBB, and how many frames were presented.
    std::uint32_t Pixel(int x, int y) const;
    std::vector<std::uint32_t> Screen() const;  // 240 × 320, row by row
    std::vector<std::uint32_t> Frame() const;   // the screen and the bar, row by row
    Rect FrameRect() const;                     // the frame's size: {0, 0, width, height}
    int FramesPresented() const;
    // How often the program woke with no input: waits that ended at their deadline (a
    // timer's).
    int WakeUps() const;
    // The areas the last frame changed in, as the platform told the back end.
    std::vector<Rect> LastPresentedAreas() const;
    bool SaveScreenBmp(const std::string& path, bool withBar = false) const;

    std::vector<SoundEvent> Sounds() const;
    std::vector<int> SoundIds() const;
    void ClearSounds();
    // The sound audible now (0 for none), by virtual time and clip length.
    int SoundPlaying() const;

    // How often the program asked the desktop window to come forward.
    int RaiseCount() const;
    std::string DesktopTitle() const;

    // With SessionOptions::accessibility: the tree last handed to the back end, and what
    // was said since the last TakeSaid (each change's words in order).
    AccessibleNode AccessibilityTree() const;
    std::vector<std::string> TakeSaid();

private:
    struct State;
    State* state_;
};

// What tests may read of a control (call only while the program is idle).
int ControlImageId(Window control);  // the bitmap resource shown, 0 for none
std::string ControlText(Window control);
std::string ButtonBarText();           // the button bar's text: a hint's answer, or the best time
std::vector<Rect> ButtonBarButtons();  // where the bar's buttons stand in the frame, in order
Rect WindowScreenRect(Window window);  // in screen pixels
// The topmost visible window at a screen point (a control when one is there).
Window WindowAt(int x, int y);
// The top-level window in front of all others: the screen, dialog or question box the
// player sees (the menu bar aside).
Window FrontWindow();

}  // namespace headless
