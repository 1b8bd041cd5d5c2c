// Sharp bilinear smoothing, computed pixel by pixel from the frame: the same numbers for a
// device pixel whether the whole frame or one changed area of it is drawn.
#include "platform/sharp_bilinear.h"

#include <algorithm>
#include <cstddef>

namespace {

// Fixed point for a sampling point along the enlarged frame: 16 bits of fraction.
constexpr int FRACTION_BITS = 16;

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    if (weight == 0 || a == b) return a;
    const std::uint32_t keep = 256 - weight;
    // Red and blue together, green alone: each channel's sum stays within its 16 bits.
    const std::uint32_t redBlue =
        (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight + 0x800080) >> 8) & 0xFF00FF;
    const std::uint32_t green =
        (((a & 0x00FF00) * keep + (b & 0x00FF00) * weight + 0x008000) >> 8) & 0x00FF00;
    return redBlue | green;
}

}  // namespace

SharpBilinear::SharpBilinear(const ScreenPlacement& place)
    : scale_(place.scale),
      width_(place.width),
      height_(place.height),
      frameWidth_(place.frameWidth),
      frameHeight_(place.frameHeight),
      across_(MakeAxis(place.frameWidth, place.width, place.scale)),
      down_(MakeAxis(place.frameHeight, place.height, place.scale)) {}

bool SharpBilinear::Fits(const ScreenPlacement& place) const {
    return scale_ == place.scale && width_ == place.width && height_ == place.height &&
           frameWidth_ == place.frameWidth && frameHeight_ == place.frameHeight;
}

// Device pixel i samples the enlarged frame (the frame repeated `scale` times) at its
// middle mapped back: (i + 1/2) × enlarged / device − 1/2, as bilinear filtering does;
// the two enlarged pixels around that point belong to one frame pixel, or to two
// neighbours where an edge falls between them.
SharpBilinear::Axis SharpBilinear::MakeAxis(int frameLength, int deviceLength, int scale) {
    Axis axis;
    const std::size_t count = std::size_t(std::max(deviceLength, 0));
    axis.first.resize(count);
    axis.second.resize(count);
    axis.weight.resize(count);
    const std::int64_t enlarged = std::int64_t(frameLength) * scale;
    for (std::size_t i = 0; i < count; ++i) {
        std::int64_t point = ((2 * std::int64_t(i) + 1) * enlarged << FRACTION_BITS) /
                                 (2 * std::int64_t(deviceLength)) -
                             (std::int64_t(1) << (FRACTION_BITS - 1));
        point = std::max<std::int64_t>(point, 0);
        const std::int64_t before = point >> FRACTION_BITS;
        const std::int64_t after = std::min(before + 1, enlarged - 1);
        axis.first[i] = std::uint16_t(before / scale);
        axis.second[i] = std::uint16_t(after / scale);
        axis.weight[i] = axis.first[i] == axis.second[i]
                             ? 0
                             : std::uint8_t((point >> (FRACTION_BITS - 8)) & 0xFF);
    }
    return axis;
}

void SharpBilinear::Reach(const Axis& axis, int from, int to, int* begin, int* end) {
    // Both lists rise with the device pixel, so the pixels reached are one run.
    const auto firstReaching =
        std::partition_point(axis.second.begin(), axis.second.end(),
                             [from](std::uint16_t pixel) { return int(pixel) < from; });
    const auto pastReaching =
        std::partition_point(axis.first.begin(), axis.first.end(),
                             [to](std::uint16_t pixel) { return int(pixel) < to; });
    *begin = int(firstReaching - axis.second.begin());
    *end = std::max(*begin, int(pastReaching - axis.first.begin()));
}

Rect SharpBilinear::DeviceArea(const Rect& frameArea) const {
    if (frameArea.left >= frameArea.right || frameArea.top >= frameArea.bottom) return Rect{};
    Rect area{};
    Reach(across_, frameArea.left, frameArea.right, &area.left, &area.right);
    Reach(down_, frameArea.top, frameArea.bottom, &area.top, &area.bottom);
    if (area.left >= area.right || area.top >= area.bottom) return Rect{};
    return area;
}

void SharpBilinear::Row(const Canvas& frame, int y, int left, int right, std::uint32_t* out) const {
    const std::uint32_t* upper =
        &frame.pixels[std::size_t(down_.first[std::size_t(y)]) * frame.width];
    const std::uint32_t* lower =
        &frame.pixels[std::size_t(down_.second[std::size_t(y)]) * frame.width];
    const std::uint32_t downWeight = down_.weight[std::size_t(y)];
    for (int x = left; x < right; ++x) {
        const std::size_t i = std::size_t(x);
        const std::uint32_t leftWeight = across_.weight[i];
        const std::uint16_t a = across_.first[i], b = across_.second[i];
        const std::uint32_t top = Blend(upper[a], upper[b], leftWeight);
        *out++ =
            downWeight == 0 ? top : Blend(top, Blend(lower[a], lower[b], leftWeight), downWeight);
    }
}
