// "Sharp bilinear" between whole factors: each frame pixel repeated to the next whole
// factor and that smoothed down to the placed size, computed pixel by pixel straight from
// the frame, so that any part of the result can be made again on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "platform/screen_fit.h"

// The smoothing of one placement (one size between whole factors). A device pixel depends
// on at most two frame pixels across and two down, so a changed area of the frame changes
// the device pixels DeviceArea names and no others, and those come out exactly as they do
// in a frame smoothed whole.
class SharpBilinear {
public:
    SharpBilinear() = default;
    explicit SharpBilinear(const ScreenPlacement& place);

    // Whether this smoothing is the one for `place`.
    bool Fits(const ScreenPlacement& place) const;
    // The device pixels, relative to the placed frame's top left, that a frame area
    // reaches: the area scaled, with the margin its blended edges need. Empty for an empty
    // area.
    Rect DeviceArea(const Rect& frameArea) const;
    // Device row y's pixels from column `left` to `right` (relative to the placed frame),
    // as 0x00RRGGBB words into `out`. `frame` is of the placement's frame size.
    void Row(const Canvas& frame, int y, int left, int right, std::uint32_t* out) const;

private:
    // Along one axis, for each device pixel: the frame pixel nearer its sampling point's
    // start, the one after it, and the after one's weight in 1/256 (0 when the two are the
    // same frame pixel, which is most device pixels: those are plain copies).
    struct Axis {
        std::vector<std::uint16_t> first;
        std::vector<std::uint16_t> second;
        std::vector<std::uint8_t> weight;
    };
    static Axis MakeAxis(int frameLength, int deviceLength, int scale);
    // The device pixels [begin, end) whose two frame pixels meet [from, to).
    static void Reach(const Axis& axis, int from, int to, int* begin, int* end);

    int scale_ = 0;
    int width_ = 0;
    int height_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    Axis across_;
    Axis down_;
};
