// What a back end gives the platform: present a frame, wait for input until a deadline,
// play sound samples, read the clock. Everything else is written once, above it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/platform.h"

struct InputEvent {
    // KEYS_RELEASED: the desktop window lost or regained the keyboard, so no key is held.
    // A TAP is the pointer (mouse button, finger, pen) going down; RELEASE, its lifting
    // over the screen, ends a drag (off the frame, at -1, -1); MOVE, its sliding between
    // the two. LAYOUT: the frame was laid out anew (the page turned,
    // say), x and y its width and height (platform/screen_fit.h).
    // The numbers are the ones web/page.js sends (tests/platform/page_codes_test.cpp holds
    // the page to them, as to the KEY_* codes of platform.h).
    enum Kind {
        TAP = 0,
        QUIT = 1,
        RAISE = 2,
        KEY_DOWN = 3,
        KEY_UP = 4,
        KEYS_RELEASED = 5,
        RELEASE = 6,
        LAYOUT = 7,
        MOVE = 8,
        LAST_KIND = MOVE,
    };
    Kind kind = TAP;
    int x = 0;               // a tap's or release's frame coordinates: 0..239 on the screen,
    int y = 0;               // 0..319, the button bar beside it or under it
    int key = 0;             // KEY_* of platform.h
    std::intptr_t held = 0;  // KEY_HELD_* of the modifier keys held with it
};

// A decoded "WAVE" resource: unsigned 8-bit or signed 16-bit PCM.
struct SoundClip {
    int id = 0;
    int rate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<std::uint8_t> data;
};

constexpr std::uint64_t NO_DEADLINE = ~std::uint64_t(0);

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the display when the first top-level window is made; false with a reason.
    virtual bool OpenDisplay(std::string* error) = 0;
    // Shows the 240 × 320 screen.
    virtual void Present(const Canvas& screen) = 0;
    // Shows the screen where only these areas changed since the last frame. A back end
    // that can send just those parts to the display says so here; the others show it all.
    virtual void PresentAreas(const Canvas& screen, const std::vector<Rect>& areas) {
        (void)areas;
        Present(screen);
    }
    // The frame as the display shows it: what the presents so far made of it. The platform
    // compares a composed screen with it, so that only what really changed goes out.
    virtual const Canvas& Shown() const = 0;
    // Waits for the next input until `deadline` (milliseconds on Now()); false when none
    // came: the deadline passed, or the wait was otherwise ended early.
    virtual bool WaitEvent(std::uint64_t deadline, InputEvent* event) = 0;
    // Milliseconds since an arbitrary start.
    virtual std::uint64_t Now() = 0;
    // Plays the clip, stopping the one playing.
    virtual void PlaySound(const SoundClip& clip) = 0;
    virtual void SetTitle(std::string_view title) = 0;
    virtual void SetIcon(const Canvas& icon) = 0;
    // Brings the desktop window forward (another launch asked for it).
    virtual void Raise() = 0;
    // Safe from any thread: wakes WaitEvent with this event.
    virtual void Wake(const InputEvent& event) = 0;
    // Optional: a back end that shows the screen to a screen reader says so, and is then
    // handed the accessibility tree whenever it changed, with what happened in words.
    virtual bool WantsAccessibility() const { return false; }
    virtual void ShowAccessibility(const AccessibleNode& tree,
                                   const std::vector<std::string>& said) {
        (void)tree;
        (void)said;
    }
};

// The back end in use: the program's own unless a test installed another first.
Backend& CurrentBackend();
// The program's own back end, made on first use. Defined by the one back end the
// program is linked with (the desktop's, the browser's), so the platform above
// names none of them.
std::unique_ptr<Backend> MakeDefaultBackend();
void InstallBackend(std::unique_ptr<Backend> backend);
// Ends the back end and the platform's state; the platform may be started again.
void ShutdownPlatform();
