// Pixel buffers: the 240 × 320 screen, decoded bitmaps and memory surfaces.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

// Pixels are 0x00RRGGBB, row by row from the top left.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Canvas() = default;
    Canvas(int w, int h, std::uint32_t fill = 0xFFFFFF)
        : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    std::uint32_t& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

constexpr int TITLE_BAR_HEIGHT = 26;
constexpr int MENU_BAR_HEIGHT = 26;
constexpr int WORK_AREA_TOP = TITLE_BAR_HEIGHT;
constexpr int WORK_AREA_BOTTOM = SCREEN_HEIGHT - MENU_BAR_HEIGHT;
// The button bar stands outside the screen: a frame is the screen and the bar. Today's bar
// is 24 rows under the screen; for fingers the layout rule (platform/screen_fit.h) makes it
// taller, or puts it beside the screen, up to MAX_BAR_THICKNESS.
constexpr int BUTTON_BAR_HEIGHT = 24;
constexpr int FRAME_HEIGHT = SCREEN_HEIGHT + BUTTON_BAR_HEIGHT;
constexpr int MAX_BAR_THICKNESS = 90;
// Around the bar's buttons: a button is as thick as the bar less twice this.
constexpr int BUTTON_BAR_MARGIN = 3;
