// The Options dialog: pattern, marble colours and sound.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The choices made in the open dialog, applied to GameOptions only by OK.
struct PendingOptions {
    std::int32_t patternNumber = 0;
    std::int32_t marbleBitmapId = 0;
    std::int32_t selectedMarbleBitmapId = 0;
    std::int32_t emptyHoleBitmapId = 0;
};
extern PendingOptions pendingOptions;

LResult OptionsDialogProc(Window dialog, std::uint32_t message, WParam wParam, LParam lParam);
