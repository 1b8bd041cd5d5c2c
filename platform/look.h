// The house look: the few colours the controls, the shell and the question box share.
#pragma once

#include <cstdint>

constexpr std::uint32_t COLOUR_BLACK = 0x000000;
constexpr std::uint32_t COLOUR_WHITE = 0xFFFFFF;
constexpr std::uint32_t COLOUR_FACE = 0xD4D0C8;      // button faces, bars
constexpr std::uint32_t COLOUR_SHADOW = 0x808080;    // the darker edge of a raised face
constexpr std::uint32_t COLOUR_DISABLED = 0x8C8C8C;  // text that cannot be used now
constexpr std::uint32_t COLOUR_NAVY = 0x000080;      // title bar, selections
constexpr std::uint32_t COLOUR_NAVY_DARK = 0x00004C;
