// The SDL2 back end: one resizable desktop window that shows the screen through its
// window surface as large as it fits, SDL's event queue for input, and one audio voice
// (audio_sdl.cpp).
#include "platform/backend_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio_sdl.h"
#include "platform/platform.h"
#include "platform/sharp_bilinear.h"

namespace {

constexpr std::uint32_t SURROUND_COLOUR = 0x2B2B2B;  // around the screen in a larger window
constexpr int COMFORTABLE_PERCENT = 90;              // of the display a new window may take
constexpr int MIN_OPENING_SCALE = 2;
// A display that takes connections and never answers would hold Xlib (and the game)
// for ever: after this long the start-up gives up.
constexpr int DISPLAY_WAIT_SECONDS = 5;
// Below this many bits a pixel the screen has a palette, which SDL's window surface does
// not fill: the window would stay blank.
constexpr int MIN_SCREEN_BITS = 15;

// Gives up the start-up, from a thread of its own, when opening the display takes longer
// than DISPLAY_WAIT_SECONDS; nothing else can, since the wait is inside Xlib.
class DisplayWatch {
public:
    explicit DisplayWatch(std::string what)
        : thread_([this, what = std::move(what)] {
              std::unique_lock lock(mutex_);
              if (done_.wait_for(lock, std::chrono::seconds(DISPLAY_WAIT_SECONDS),
                                 [this] { return finished_; }))
                  return;
              std::fprintf(stderr,
                           "%s: cannot open the game's window: %s did not answer within %d s\n",
                           program_invocation_short_name, what.c_str(), DISPLAY_WAIT_SECONDS);
              std::fflush(stderr);
              _exit(1);
          }) {}
    ~DisplayWatch() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// SDL would take SIGTERM and SIGINT and turn them into a quit event, which nothing reads
// while start-up waits for a display: the signals would do nothing. They keep their
// default action instead, which ends the game at any moment; the lock of the one-copy
// guard goes with the process, and the next launch clears the socket it leaves.
void KeepDefaultSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        // Even where whoever started us ignored them (a shell's background job ignores
        // SIGINT): a game that cannot be ended is worse.
        std::signal(signalNumber, SIG_DFL);
    }
}

// The key code of an SDL key; 0 for the modifier keys, which only qualify other keys.
int KeyCodeOf(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + int(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + int(sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return KEY_F1 + int(sym - SDLK_F1);
    switch (sym) {
        case SDLK_BACKSPACE:
            return KEY_BACKSPACE;
        case SDLK_TAB:
            return KEY_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KEY_RETURN;
        case SDLK_LALT:
        case SDLK_RALT:
            return KEY_ALT;
        case SDLK_ESCAPE:
            return KEY_ESCAPE;
        case SDLK_SPACE:
            return KEY_SPACE;
        case SDLK_PAGEUP:
            return KEY_PAGE_UP;
        case SDLK_PAGEDOWN:
            return KEY_PAGE_DOWN;
        case SDLK_END:
            return KEY_END;
        case SDLK_HOME:
            return KEY_HOME;
        case SDLK_LEFT:
            return KEY_LEFT;
        case SDLK_UP:
            return KEY_UP;
        case SDLK_RIGHT:
            return KEY_RIGHT;
        case SDLK_DOWN:
            return KEY_DOWN;
        case SDLK_INSERT:
            return KEY_INSERT;
        case SDLK_DELETE:
            return KEY_DELETE;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_MODE:
            return 0;
        default:
            return KEY_UNNAMED;
    }
}

std::intptr_t KeysHeld(Uint16 mod) {
    return ((mod & KMOD_SHIFT) ? KEY_HELD_SHIFT : 0) | ((mod & KMOD_CTRL) ? KEY_HELD_CTRL : 0) |
           ((mod & KMOD_ALT) ? KEY_HELD_ALT : 0);
}

class SdlBackend final : public Backend {
public:
    SdlBackend() : frame_(SCREEN_WIDTH, FRAME_HEIGHT, SURROUND_COLOUR) { KeepDefaultSignals(); }
    ~SdlBackend() override;

    bool OpenDisplay(std::string* error) override;
    void Present(const Canvas& screen) override;
    void PresentAreas(const Canvas& screen, const std::vector<Rect>& areas) override;
    const Canvas& Shown() const override { return frame_; }
    bool WaitEvent(std::uint64_t deadline, InputEvent* event) override;
    std::uint64_t Now() override { return SDL_GetTicks64(); }
    void PlaySound(const SoundClip& clip) override;
    void SetTitle(std::string_view title) override;
    void SetIcon(const Canvas& icon) override;
    void Raise() override;
    void Wake(const InputEvent& event) override;

    SDL_Window* Window() const { return window_; }

private:
    bool StartEvents();
    bool StartVideo(std::string* error);
    bool Translate(const SDL_Event& sdlEvent, InputEvent* event);
    bool PointerAt(InputEvent::Kind kind, float windowX, float windowY, InputEvent* event);
    void Redraw();
    const SharpBilinear& SmoothingFor(const ScreenPlacement& place);
    void DrawSmoothed(SDL_Surface* target, const ScreenPlacement& place, const Rect& device);
    void PresentSmoothedAreas(SDL_Surface* target, const ScreenPlacement& place,
                              const std::vector<Rect>& areas);
    void ApplyIcon();

    std::uint32_t startedSubsystems_ = 0;  // what this back end must quit again
    SDL_Window* window_ = nullptr;
    // The last frame, kept so that an exposed or resized window can be drawn again.
    Canvas frame_;
    SDL_Surface* frameSurface_ = nullptr;  // wraps frame_'s pixels
    // Between whole factors: the smoothing's tables for the size shown (a few kilobytes),
    // dropped at a whole factor, and one row of smoothed pixels on its way to the window.
    SharpBilinear smoothing_;
    std::vector<std::uint32_t> smoothedRow_;
    // The window surface last drawn whole, and its size: only into that one may parts
    // of a frame go (a resized window gets a new surface, surround and all).
    SDL_Surface* drawnSurface_ = nullptr;
    int drawnWidth_ = 0, drawnHeight_ = 0;
    std::string title_;
    Canvas icon_;

    // Wake() may come from any thread before SDL's queue exists: the events wait here
    // and a user event only rings the bell.
    std::mutex wakeMutex_;
    std::deque<InputEvent> woken_;
    bool eventsStarted_ = false;
    Uint32 wakeEventType_ = 0;

    SdlAudio audio_;  // one voice (audio_sdl.cpp)
};

SdlBackend::~SdlBackend() {
    {
        std::lock_guard lock(wakeMutex_);
        eventsStarted_ = false;
    }
    audio_.Stop();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (frameSurface_ != nullptr) SDL_FreeSurface(frameSurface_);
    drawnSurface_ = nullptr;
    if (startedSubsystems_ != 0) SDL_QuitSubSystem(startedSubsystems_);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SdlBackend::StartEvents() {
    std::lock_guard lock(wakeMutex_);
    if (eventsStarted_) return true;
    if ((startedSubsystems_ & SDL_INIT_EVENTS) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
        startedSubsystems_ |= SDL_INIT_EVENTS;
    }
    if (wakeEventType_ == 0) wakeEventType_ = SDL_RegisterEvents(1);
    eventsStarted_ = true;
    // Events woken before the queue existed are already in woken_; ring once for them.
    if (!woken_.empty()) {
        SDL_Event bell{};
        bell.type = wakeEventType_;
        SDL_PushEvent(&bell);
    }
    return true;
}

bool SdlBackend::StartVideo(std::string* error) {
    std::string reason;
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (named != nullptr && *named != 0) {
        // Named by whoever started us (the tests name SDL's offscreen driver).
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        reason = SDL_GetError();
    } else {
        // Left to itself SDL 2.26 tries every driver and settles, when no display
        // answers, for its invisible offscreen one: a game nobody sees, running on.
        // So only the desktop's own displays are tried, those the environment names,
        // and the reason says which display failed.
        struct Candidate {
            const char* driver;
            const char* variable;
            const char* what;
        };
        const Candidate candidates[] = {{"x11", "DISPLAY", "the X display"},
                                        {"wayland", "WAYLAND_DISPLAY", "the Wayland display"}};
        reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        bool triedOne = false;
        for (const Candidate& candidate : candidates) {
            const char* display = SDL_getenv(candidate.variable);
            if (display == nullptr || *display == 0) continue;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, candidate.driver);
            const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
            if (started) return true;
            reason = (triedOne ? reason + "; " : std::string()) + "cannot reach " + candidate.what +
                     " \"" + display + "\"";
            triedOne = true;
        }
    }
    if (error != nullptr) *error = "cannot open a display: " + reason;
    return false;
}

bool SdlBackend::OpenDisplay(std::string* error) {
    if (window_ != nullptr) return true;
    // A puzzle left open should not keep the screen awake, and a desktop compositor
    // should keep compositing it (SDL's defaults are made for full-screen games).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Left to itself, SDL_GetWindowSurface quietly puts a GPU renderer behind the
    // window surface, loading a GL driver: the cost the window surface is there to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The game takes no typed text, but Xlib's input method would read the locale's whole
    // table of compose sequences (thousands of lines) before the window opens: a third of
    // our start-up. An empty table instead, unless the user named one of their own.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    const char* display = SDL_getenv("DISPLAY");
    DisplayWatch watch(display != nullptr && *display != 0
                           ? std::string("the display \"") + display + "\""
                           : std::string("the display"));
    if (!StartVideo(error)) return false;
    startedSubsystems_ |= SDL_INIT_VIDEO;

    int scale = MIN_OPENING_SCALE;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = OpeningScale(usable.w, usable.h);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               SCREEN_WIDTH * scale, FRAME_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        if (error != nullptr) *error = std::string("cannot open the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        startedSubsystems_ &= ~std::uint32_t(SDL_INIT_VIDEO);
        return false;
    }
    const Uint32 format = SDL_GetWindowPixelFormat(window_);
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format) ||
        SDL_BITSPERPIXEL(format) < MIN_SCREEN_BITS) {
        if (error != nullptr)
            *error = "the screen's colour depth is not supported (a palette, or fewer than " +
                     std::to_string(MIN_SCREEN_BITS) + " bits a pixel)";
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        startedSubsystems_ &= ~std::uint32_t(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH, FRAME_HEIGHT);
    if (!icon_.pixels.empty()) ApplyIcon();
    StartEvents();
    Redraw();
    return true;
}

void SdlBackend::Present(const Canvas& screen) {
    if (screen.width != SCREEN_WIDTH || screen.height != FRAME_HEIGHT) {
        std::fprintf(stderr, "platform: a frame of %d x %d presented, the frame must be %d x %d\n",
                     screen.width, screen.height, SCREEN_WIDTH, FRAME_HEIGHT);
        std::abort();
    }
    std::copy(screen.pixels.begin(), screen.pixels.end(), frame_.pixels.begin());
    Redraw();
}

void SdlBackend::PresentAreas(const Canvas& screen, const std::vector<Rect>& areas) {
    for (const Rect& area : areas) {
        if (area.left < 0 || area.top < 0 || area.right > SCREEN_WIDTH ||
            area.bottom > FRAME_HEIGHT || area.left >= area.right || area.top >= area.bottom) {
            std::fprintf(stderr, "platform: an area (%d, %d)-(%d, %d) off the screen presented\n",
                         area.left, area.top, area.right, area.bottom);
            std::abort();
        }
        for (int y = area.top; y < area.bottom; ++y) {
            const std::size_t start = std::size_t(y) * SCREEN_WIDTH + std::size_t(area.left);
            std::copy_n(screen.pixels.begin() + std::ptrdiff_t(start), area.right - area.left,
                        frame_.pixels.begin() + std::ptrdiff_t(start));
        }
    }
    if (window_ == nullptr) return;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    const ScreenPlacement place =
        PlaceScreen(target != nullptr ? target->w : 0, target != nullptr ? target->h : 0);
    if (target == nullptr || frameSurface_ == nullptr || target != drawnSurface_ ||
        target->w != drawnWidth_ || target->h != drawnHeight_) {
        Redraw();
        return;
    }
    if (!place.whole) {
        PresentSmoothedAreas(target, place, areas);
        return;
    }
    // Each area scaled on its own lands on exactly the pixels a scaled whole frame would
    // give it, and only those rectangles go to the display.
    std::vector<SDL_Rect> sent;
    sent.reserve(areas.size());
    for (const Rect& area : areas) {
        SDL_Rect from{area.left, area.top, area.right - area.left, area.bottom - area.top};
        SDL_Rect to{place.left + area.left * place.scale, place.top + area.top * place.scale,
                    from.w * place.scale, from.h * place.scale};
        SDL_BlitScaled(frameSurface_, &from, target, &to);
        sent.push_back(to);
    }
    SDL_UpdateWindowSurfaceRects(window_, sent.data(), int(sent.size()));
}

// Between whole factors a frame pixel's blend reaches a device pixel into its neighbours:
// each area is smoothed again with that margin, and only those pixels go to the display.
void SdlBackend::PresentSmoothedAreas(SDL_Surface* target, const ScreenPlacement& place,
                                      const std::vector<Rect>& areas) {
    const SharpBilinear& smoothing = SmoothingFor(place);
    std::vector<SDL_Rect> sent;
    sent.reserve(areas.size());
    for (const Rect& area : areas) {
        const Rect device = smoothing.DeviceArea(area);
        if (device.left >= device.right || device.top >= device.bottom) continue;
        DrawSmoothed(target, place, device);
        sent.push_back(SDL_Rect{place.left + device.left, place.top + device.top,
                                device.right - device.left, device.bottom - device.top});
    }
    if (!sent.empty()) SDL_UpdateWindowSurfaceRects(window_, sent.data(), int(sent.size()));
}

void SdlBackend::Redraw() {
    if (window_ == nullptr) return;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    if (frameSurface_ == nullptr) {
        // 0x00RRGGBB words are SDL's RGB888 layout, so the frame needs no conversion.
        frameSurface_ =
            SDL_CreateRGBSurfaceWithFormatFrom(frame_.pixels.data(), SCREEN_WIDTH, FRAME_HEIGHT, 32,
                                               SCREEN_WIDTH * 4, SDL_PIXELFORMAT_RGB888);
        if (frameSurface_ == nullptr) return;
    }
    drawnSurface_ = target;
    drawnWidth_ = target->w;
    drawnHeight_ = target->h;
    const ScreenPlacement place = PlaceScreen(target->w, target->h);
    SDL_FillRect(target, nullptr,
                 SDL_MapRGB(target->format, (SURROUND_COLOUR >> 16) & 0xFF,
                            (SURROUND_COLOUR >> 8) & 0xFF, SURROUND_COLOUR & 0xFF));
    if (place.whole) {
        // A whole factor with nearest sampling repeats every pixel exactly: sharp edges.
        SDL_Rect to{place.left, place.top, place.width, place.height};
        SDL_BlitScaled(frameSurface_, nullptr, target, &to);
        // Nothing of the smoothing is kept at a whole factor.
        smoothing_ = SharpBilinear();
        std::vector<std::uint32_t>().swap(smoothedRow_);
    } else {
        DrawSmoothed(target, place, Rect{0, 0, place.width, place.height});
    }
    SDL_UpdateWindowSurface(window_);
}

const SharpBilinear& SdlBackend::SmoothingFor(const ScreenPlacement& place) {
    if (!smoothing_.Fits(place)) smoothing_ = SharpBilinear(place);
    return smoothing_;
}

// Smoothing the screen straight to a size between whole factors would blur every edge
// over several pixels, and nearest sampling would make rows and columns uneven. Repeating
// each pixel to the next whole factor and smoothing that down (sharp bilinear) blends only
// where two screen pixels meet, over at most one device pixel. `device` is relative to the
// placed frame; parts of it off the window are left out.
void SdlBackend::DrawSmoothed(SDL_Surface* target, const ScreenPlacement& place,
                              const Rect& device) {
    const SharpBilinear& smoothing = SmoothingFor(place);
    const int left = std::max(device.left, -place.left);
    const int right = std::min(device.right, target->w - place.left);
    const int top = std::max(device.top, -place.top);
    const int bottom = std::min(device.bottom, target->h - place.top);
    if (left >= right || top >= bottom) return;
    smoothedRow_.resize(std::size_t(right - left));
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    // The frame's words are SDL's RGB888 layout: a window of that format takes them as
    // they are; another (a 16-bit screen) has them converted row by row.
    const bool same = target->format->format == SDL_PIXELFORMAT_RGB888;
    const int bytes = target->format->BytesPerPixel;
    for (int y = top; y < bottom; ++y) {
        auto* row = static_cast<std::uint8_t*>(target->pixels) +
                    std::ptrdiff_t(place.top + y) * target->pitch +
                    std::ptrdiff_t(place.left + left) * bytes;
        if (same) {
            smoothing.Row(frame_, y, left, right, reinterpret_cast<std::uint32_t*>(row));
        } else {
            smoothing.Row(frame_, y, left, right, smoothedRow_.data());
            SDL_ConvertPixels(right - left, 1, SDL_PIXELFORMAT_RGB888, smoothedRow_.data(),
                              (right - left) * 4, target->format->format, row, target->pitch);
        }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

bool SdlBackend::WaitEvent(std::uint64_t deadline, InputEvent* event) {
    if (!StartEvents()) {
        // Without an event queue nothing can arrive; sleep out the wait rather than spin.
        std::fprintf(stderr, "platform: no event queue: %s\n", SDL_GetError());
        audio_.Stop();
        if (deadline == NO_DEADLINE) return false;
        const std::uint64_t now = Now();
        if (deadline > now) SDL_Delay(Uint32(std::min<std::uint64_t>(deadline - now, INT_MAX)));
        return false;
    }
    for (;;) {
        {
            std::lock_guard lock(wakeMutex_);
            if (!woken_.empty()) {
                *event = woken_.front();
                woken_.pop_front();
                return true;
            }
        }
        audio_.StopWhenDone();
        // An open device shortens the wait, so that it is closed once the player rests.
        const std::uint64_t wakeAt = audio_.Deadline(deadline);
        SDL_Event sdlEvent;
        int got = 0;
        if (wakeAt == NO_DEADLINE) {
            got = SDL_WaitEvent(&sdlEvent);
            if (got == 0) {
                std::fprintf(stderr, "platform: waiting for events failed: %s\n", SDL_GetError());
                return false;
            }
        } else {
            const std::uint64_t now = Now();
            if (now >= deadline) return false;
            if (now < wakeAt) {
                got = SDL_WaitEventTimeout(&sdlEvent,
                                           int(std::min<std::uint64_t>(wakeAt - now, INT_MAX)));
            }
        }
        // A timeout comes back round to the deadline check: SDL may wake a little early.
        if (got != 0 && Translate(sdlEvent, event)) return true;
    }
}

bool SdlBackend::Translate(const SDL_Event& sdlEvent, InputEvent* event) {
    switch (sdlEvent.type) {
        case SDL_QUIT:
            // The window's close button, or Ctrl-C in the terminal that started us.
            *event = InputEvent{InputEvent::QUIT};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also turns a touch into a mouse click; the touch is taken as it is.
            if (sdlEvent.button.button != SDL_BUTTON_LEFT ||
                sdlEvent.button.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            // The pointer is over the middle of the pixel SDL names: between whole factors
            // that pixel's left edge may lie in the frame pixel beside the one it mostly shows.
            return PointerAt(
                sdlEvent.type == SDL_MOUSEBUTTONDOWN ? InputEvent::TAP : InputEvent::RELEASE,
                float(sdlEvent.button.x) + 0.5f, float(sdlEvent.button.y) + 0.5f, event);
        case SDL_MOUSEMOTION:
            // Only a held button slides: a drag under way.
            if (!(sdlEvent.motion.state & SDL_BUTTON_LMASK) ||
                sdlEvent.motion.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            return PointerAt(InputEvent::MOVE, float(sdlEvent.motion.x) + 0.5f,
                             float(sdlEvent.motion.y) + 0.5f, event);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int key = KeyCodeOf(sdlEvent.key.keysym.sym);
            if (key == 0) return false;
            const bool down = sdlEvent.type == SDL_KEYDOWN;
            // When the window loses the keyboard SDL lets go of every key held, before it
            // says so: those keys were not released here.
            if (!down && SDL_GetKeyboardFocus() != window_) return false;
            *event = InputEvent{down ? InputEvent::KEY_DOWN : InputEvent::KEY_UP, 0, 0, key,
                                KeysHeld(sdlEvent.key.keysym.mod)};
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (window_ == nullptr) return false;
            int width = 0, height = 0;
            SDL_GetWindowSize(window_, &width, &height);
            const InputEvent::Kind kind = sdlEvent.type == SDL_FINGERDOWN     ? InputEvent::TAP
                                          : sdlEvent.type == SDL_FINGERMOTION ? InputEvent::MOVE
                                                                              : InputEvent::RELEASE;
            return PointerAt(kind, sdlEvent.tfinger.x * float(width),
                             sdlEvent.tfinger.y * float(height), event);
        }
        case SDL_WINDOWEVENT:
            switch (sdlEvent.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    Redraw();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    *event = InputEvent{InputEvent::KEYS_RELEASED};
                    return true;
                default:
                    break;
            }
            return false;
        default:
            return false;  // the wake bell included: woken_ is looked at by the caller
    }
}

bool SdlBackend::PointerAt(InputEvent::Kind kind, float windowX, float windowY, InputEvent* event) {
    if (window_ == nullptr) return false;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return false;
    // Events come in window coordinates, the picture is laid out in surface pixels;
    // the two differ only on high-density displays.
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width <= 0 || height <= 0) return false;
    const float pixelX = windowX * float(target->w) / float(width);
    const float pixelY = windowY * float(target->h) / float(height);
    // The surround is not the screen: presses and slides there are dropped, and a release
    // there is one off the frame (-1, -1): a drag ends, a button of the bar held down lets go.
    int x = 0, y = 0;
    if (!ScreenPointAt(PlaceScreen(target->w, target->h), pixelX, pixelY, &x, &y)) {
        if (kind != InputEvent::RELEASE) return false;
        x = y = -1;
    }
    *event = InputEvent{kind, x, y};
    return true;
}

void SdlBackend::SetTitle(std::string_view title) {
    title_ = std::string(title);
    if (window_ != nullptr) SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlBackend::SetIcon(const Canvas& icon) {
    icon_ = icon;
    if (window_ != nullptr) ApplyIcon();
}

void SdlBackend::ApplyIcon() {
    if (icon_.width <= 0 || icon_.height <= 0) return;
    std::vector<std::uint32_t> opaque(icon_.pixels);
    for (std::uint32_t& pixel : opaque) pixel |= 0xFF000000;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        opaque.data(), icon_.width, icon_.height, 32, icon_.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void SdlBackend::Raise() {
    if (window_ == nullptr) return;
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

void SdlBackend::Wake(const InputEvent& event) {
    std::lock_guard lock(wakeMutex_);
    woken_.push_back(event);
    if (eventsStarted_) {
        SDL_Event bell{};
        bell.type = wakeEventType_;
        SDL_PushEvent(&bell);
    }
}

void SdlBackend::PlaySound(const SoundClip& clip) {
    audio_.Play(clip, title_);
}

}  // namespace

SDL_Window* OpenSdlWindow() {
    auto* backend = dynamic_cast<SdlBackend*>(&CurrentBackend());
    if (backend == nullptr || backend->Window() == nullptr) {
        std::fprintf(stderr, "sdl_testing: the SDL back end is not in use with a display open\n");
        std::abort();
    }
    return backend->Window();
}

std::unique_ptr<Backend> MakeSdlBackend() {
    return std::make_unique<SdlBackend>();
}

// The desktop executable links this back end: it is the program's own.
std::unique_ptr<Backend> MakeDefaultBackend() {
    return MakeSdlBackend();
}

int OpeningScale(int displayWidth, int displayHeight) {
    const int across = displayWidth * COMFORTABLE_PERCENT / 100 / SCREEN_WIDTH;
    const int down = displayHeight * COMFORTABLE_PERCENT / 100 / FRAME_HEIGHT;
    return std::max(MIN_OPENING_SCALE, std::min(across, down));
}

// In a build with LeakSanitizer, what system libraries keep until exit is theirs (the
// D-Bus library, reached through SDL, keeps a buffer); only our own leaks are reported.
// Plain builds never call this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
