// The browser back end: the screen on a canvas, pointer presses and releases, key presses as
// on the desktop, Web Audio for sounds. The page's script (web/page.js) owns the canvas,
// the input queue and the audio context; this file reaches them through Module.web.
// Waiting for input awaits a promise that the next pointer or key event or the deadline
// resolves (Asyncify), so an idle page sleeps.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <vector>

#include "platform/accessibility.h"
#include "platform/backend.h"
#include "platform/random.h"
#include "platform/screen_fit.h"
#include "platform/sharp_bilinear.h"

// ---- The page's side -----------------------------------------------------------------------

// clang-format off
EM_JS(int, web_open_display, (), {
    return Module.web && Module.web.openDisplay() ? 1 : 0;
});

// Puts the areas (left, top, right, bottom, four ints each) of the RGBA screen on the canvas.
EM_JS(void, web_present_areas, (const unsigned char* rgba, int width, int height,
                                 const int* areas, int count), {
    Module.web.presentAreas(HEAPU8.subarray(rgba, rgba + width * height * 4),
                            HEAP32.subarray(areas >> 2, (areas >> 2) + count * 4), width, height);
});

// Puts `width` × `height` smoothed device pixels (R, G, B, A bytes) on the canvas, their top
// left at `left`, `top` of the placed frame.
EM_JS(void, web_put_smoothed, (const unsigned char* rgba, int left, int top, int width,
                               int height), {
    Module.web.putSmoothed(
        new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width,
                      height),
        left, top);
});

// Takes the oldest input the page queued: 0 none, else the kind + 1, with a tap's screen
// coordinates or a key's code and the modifier keys held with it.
EM_JS(int, web_next_input, (int* x, int* y, int* key, int* held), {
    const input = Module.web.nextInput();
    if (!input) return 0;
    HEAP32[x >> 2] = input.x || 0;
    HEAP32[y >> 2] = input.y || 0;
    HEAP32[key >> 2] = input.key || 0;
    HEAP32[held >> 2] = input.held || 0;
    return input.kind + 1;
});

// Resolves when input arrives, or after `milliseconds` (never, when negative).
EM_ASYNC_JS(void, web_wait_for_input, (double milliseconds), {
    await Module.web.waitForInput(milliseconds);
});

EM_JS(void, web_play_sound, (int id, int rate, int channels, int bits, const unsigned char* data,
                             int size), {
    Module.web.playSound(id, rate, channels, bits, HEAPU8.subarray(data, data + size));
});

EM_JS(void, web_set_title, (const char* title), {
    Module.web.setTitle(UTF8ToString(title));
});

EM_JS(void, web_raise, (), {
    Module.web.raise();
});

// The accessibility tree and what was said, as JSON (platform/accessibility.h), for the
// page's elements over the canvas (web/a11y.js); a page without them ignores it.
EM_JS(void, web_show_accessibility, (const char* json), {
    if (Module.web.accessibility) Module.web.accessibility(UTF8ToString(json));
});

// A seed the page was given for the random sequence (the browser tests give the one the
// headless back end uses), or -1 for a fresh one.
EM_JS(double, web_random_seed, (), {
    return Module.web.randomSeed === undefined ? -1 : Module.web.randomSeed;
});
// clang-format on

namespace {

class WebBackend;
// The one back end of the page, for the page's calls into the program.
WebBackend* pageBackend = nullptr;

class WebBackend final : public Backend {
public:
    WebBackend()
        : shown_(SCREEN_WIDTH, FRAME_HEIGHT, 0),
          rgba_(std::size_t(SCREEN_WIDTH) * FRAME_HEIGHT * 4, 255) {
        const double seed = web_random_seed();
        if (seed >= 0) SeedRandom(std::uint32_t(seed));
        pageBackend = this;
    }
    ~WebBackend() override {
        if (pageBackend == this) pageBackend = nullptr;
    }
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // The page placed the frame anew (and cleared its canvas). At a whole factor the page
    // repeats the frame's pixels itself; between factors the program smooths them, as the
    // desktop does, here for the whole placed frame and afterwards for each changed area
    // only: the browser's own filter would need the whole frame redrawn on every change.
    void Place(const ScreenPlacement& place) {
        placed_ = place;
        if (place.whole) {
            // Nothing of the smoothing is kept at a whole factor.
            smoothing_ = SharpBilinear();
            std::vector<std::uint32_t>().swap(smoothed_);
            return;
        }
        if (!smoothing_.Fits(place)) smoothing_ = SharpBilinear(place);
        if (SmoothsShown()) Smooth(Rect{0, 0, place.width, place.height});
    }

    bool OpenDisplay(std::string* error) override {
        if (web_open_display() != 0) return true;
        if (error != nullptr) *error = "the page has no canvas for the game";
        return false;
    }

    void Present(const Canvas& screen) override {
        // A frame of a new layout: what the page showed is of the old one.
        if (screen.width != shown_.width || screen.height != shown_.height) {
            shown_ = Canvas(screen.width, screen.height, 0);
            rgba_.assign(std::size_t(screen.width) * std::size_t(screen.height) * 4, 255);
        }
        PresentAreas(screen, {Rect{0, 0, screen.width, screen.height}});
    }

    const Canvas& Shown() const override { return shown_; }

    // Only the changed areas are converted and put on the canvas: a clock tick changes a
    // few characters, and a whole frame costs the page milliseconds each time.
    void PresentAreas(const Canvas& screen, const std::vector<Rect>& areas) override {
        if (screen.width != shown_.width || screen.height != shown_.height) {
            std::fprintf(stderr,
                         "platform: a frame of %d x %d presented in parts, the frame shown is "
                         "%d x %d\n",
                         screen.width, screen.height, shown_.width, shown_.height);
            std::abort();
        }
        corners_.clear();
        for (const Rect& area : areas) {
            const int left = std::max(area.left, 0), top = std::max(area.top, 0);
            const int right = std::min(area.right, screen.width);
            const int bottom = std::min(area.bottom, screen.height);
            if (left >= right || top >= bottom) continue;
            ConvertArea(screen, left, top, right, bottom);
            corners_.insert(corners_.end(), {left, top, right, bottom});
        }
        if (corners_.empty()) return;
        presented_ = true;
        web_present_areas(rgba_.data(), screen.width, screen.height, corners_.data(),
                          int(corners_.size() / 4));
        if (!SmoothsShown()) return;
        for (std::size_t i = 0; i + 3 < corners_.size(); i += 4)
            Smooth(smoothing_.DeviceArea(
                Rect{corners_[i], corners_[i + 1], corners_[i + 2], corners_[i + 3]}));
    }

    bool WaitEvent(std::uint64_t deadline, InputEvent* event) override {
        for (;;) {
            if (TakeInput(event)) return true;
            const std::uint64_t real = RealNow();
            if (deadline != NO_DEADLINE && real >= deadline) {
                // Behind the clock, every timer that fell due comes at once; but work done on
                // timers alone (a hint's slices) would then never let the page deliver input or
                // paint. So the page gets its turn at least once a frame meanwhile.
                if (real - lastTurn_ >= PAGE_TURN_MS) {
                    web_wait_for_input(0);
                    lastTurn_ = RealNow();
                    if (TakeInput(event)) return true;
                }
                CatchUp(deadline, RealNow());
                return false;
            }
            clock_ = std::max(clock_, real);
            web_wait_for_input(deadline == NO_DEADLINE ? -1.0 : double(deadline - real));
            lastTurn_ = RealNow();
            if (TakeInput(event)) return true;
            if (deadline != NO_DEADLINE && lastTurn_ >= deadline) {
                // Woken well past the deadline, the page held us back: what fell due
                // meanwhile is missed time.
                if (lastTurn_ - deadline >= LATE_WAKE_MS)
                    wokeLateAt_ = std::max(wokeLateAt_, lastTurn_);
                CatchUp(deadline, lastTurn_);
                return false;
            }
        }
    }

    // Real time, but while deadlines that fell due during a late wake are caught up.
    std::uint64_t Now() override {
        if (clock_ >= wokeLateAt_) clock_ = std::max(clock_, RealNow());
        return clock_;
    }

    void PlaySound(const SoundClip& clip) override {
        web_play_sound(clip.id, clip.rate, clip.channels, clip.bitsPerSample, clip.data.data(),
                       int(clip.data.size()));
    }

    void SetTitle(std::string_view title) override { web_set_title(std::string(title).c_str()); }
    void SetIcon(const Canvas&) override {}  // the page's icons come with its manifest
    void Raise() override { web_raise(); }
    // There is one thread in the page: a wake is simply queued.
    void Wake(const InputEvent& event) override { woken_.push_back(event); }

    bool WantsAccessibility() const override { return true; }
    void ShowAccessibility(const AccessibleNode& tree,
                           const std::vector<std::string>& said) override {
        web_show_accessibility(AccessibilityJson(tree, said).c_str());
    }

private:
    // 0x00RRGGBB words become the canvas's R, G, B, A bytes; alpha stays opaque.
    void ConvertArea(const Canvas& screen, int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(screen.width) + std::size_t(x);
                const std::uint32_t pixel = screen.pixels[i];
                shown_.pixels[i] = pixel;
                rgba_[i * 4] = std::uint8_t(pixel >> 16);
                rgba_[i * 4 + 1] = std::uint8_t(pixel >> 8);
                rgba_[i * 4 + 2] = std::uint8_t(pixel);
            }
        }
    }

    // Whether the frame shown is smoothed onto the canvas: the placement is between whole
    // factors and of this frame's layout (after a turn of the page the canvas waits for
    // the program's frame of the new layout), and a frame came.
    bool SmoothsShown() const {
        return presented_ && !placed_.whole && smoothing_.Fits(placed_) &&
               shown_.width == placed_.frameWidth && shown_.height == placed_.frameHeight;
    }

    // The device pixels of `device` (relative to the placed frame) smoothed from the frame
    // shown and put on the canvas, in bands of rows: a whole phone screen of device pixels
    // at once would grow the program's memory by megabytes for good.
    void Smooth(const Rect& device) {
        const int left = std::max(device.left, 0), right = std::min(device.right, placed_.width);
        const int top = std::max(device.top, 0), bottom = std::min(device.bottom, placed_.height);
        if (left >= right || top >= bottom) return;
        const int width = right - left;
        const int rows = std::clamp(SMOOTHED_BAND_PIXELS / width, 1, bottom - top);
        smoothed_.resize(std::size_t(width) * std::size_t(rows));
        for (int y = top; y < bottom; y += rows) {
            const int band = std::min(rows, bottom - y);
            for (int row = 0; row < band; ++row)
                smoothing_.Row(shown_, y + row, left, right,
                               &smoothed_[std::size_t(row) * std::size_t(width)]);
            // 0x00RRGGBB words become R, G, B, A bytes in memory (the page's memory is
            // little-endian), opaque.
            for (std::size_t i = 0, n = std::size_t(width) * std::size_t(band); i < n; ++i) {
                const std::uint32_t pixel = smoothed_[i];
                smoothed_[i] = 0xFF000000U | ((pixel & 0xFFU) << 16) | (pixel & 0xFF00U) |
                               ((pixel >> 16) & 0xFFU);
            }
            web_put_smoothed(reinterpret_cast<const unsigned char*>(smoothed_.data()), left, y,
                             width, band);
        }
    }

    static std::uint64_t RealNow() { return std::uint64_t(emscripten_get_now()); }

    bool TakeInput(InputEvent* event) {
        if (!woken_.empty()) {
            *event = woken_.front();
            woken_.pop_front();
            return true;
        }
        int x = 0, y = 0, key = 0, held = 0;
        const int kind = web_next_input(&x, &y, &key, &held);
        if (kind <= 0 || kind > InputEvent::LAST_KIND + 1) return false;
        *event = InputEvent{InputEvent::Kind(kind - 1), x, y, key, held};
        return true;
    }

    // A browser lets a hidden tab's timers fire late, up to a minute late. A player
    // expects the game clock to go on counting real seconds meanwhile, as it does on the
    // desktop when the window is covered; the platform, for its part, merges ticks that
    // fell due together. So for deadlines that fell due while the page kept us waiting, the
    // clock the platform reads steps to each deadline in turn and every second missed still
    // arrives as its own tick, at once. Time the game itself spent working (a hint's search,
    // slice after slice) is no missed time: there the clock is real time, so that a timer set
    // then (the hint's blink, when the last slice answers) lasts its whole period instead of
    // falling due at once behind a clock that lags by the length of the search.
    void CatchUp(std::uint64_t deadline, std::uint64_t real) {
        clock_ = std::max(clock_, deadline <= wokeLateAt_ ? deadline : real);
    }

    Canvas shown_;
    bool presented_ = false;  // a frame came
    std::vector<std::uint8_t> rgba_;
    // Where the page last placed the frame, and its smoothing between whole factors.
    ScreenPlacement placed_;
    SharpBilinear smoothing_;
    // A band of smoothed device pixels on its way to the canvas.
    std::vector<std::uint32_t> smoothed_;
    static constexpr int SMOOTHED_BAND_PIXELS = 64 * 1024;
    std::vector<int> corners_;  // of the areas being presented, four ints each
    std::deque<InputEvent> woken_;
    std::uint64_t clock_ = RealNow();
    // When the page last had a turn: its events handled, its frame painted.
    static constexpr std::uint64_t PAGE_TURN_MS = 8;
    std::uint64_t lastTurn_ = RealNow();
    // A page's timer fires a few milliseconds late as a rule (clamped, or after a frame);
    // this late, the page was held back (a hidden tab, a busy page).
    static constexpr std::uint64_t LATE_WAKE_MS = 100;
    // When the page last woke us that late: deadlines up to then are caught up one by one.
    std::uint64_t wokeLateAt_ = 0;
};

}  // namespace

// ---- The layout rule, for the page ---------------------------------------------------------

// The page lays its frame out by the program's own rule (platform/screen_fit.h), so that the
// two never differ: scale, whole, left, top, width, height, frame width and frame height.
extern "C" EMSCRIPTEN_KEEPALIVE const int* tarnovelle_place_screen(int areaWidth, int areaHeight,
                                                                   int minButton) {
    static int answer[8];
    const ScreenPlacement place = PlaceScreen(areaWidth, areaHeight, minButton);
    const int values[8] = {place.scale, place.whole ? 1 : 0, place.left,       place.top,
                           place.width, place.height,        place.frameWidth, place.frameHeight};
    std::copy(std::begin(values), std::end(values), answer);
    return answer;
}

// The page placed the frame in an area of device pixels (by the rule above) and made its
// canvas ready: between whole factors the program puts the smoothed frame on it.
extern "C" EMSCRIPTEN_KEEPALIVE void tarnovelle_frame_placed(int areaWidth, int areaHeight,
                                                             int minButton) {
    if (pageBackend != nullptr) pageBackend->Place(PlaceScreen(areaWidth, areaHeight, minButton));
}

// The browser build links this back end: it is the program's own.
std::unique_ptr<Backend> MakeDefaultBackend() {
    return std::make_unique<WebBackend>();
}
