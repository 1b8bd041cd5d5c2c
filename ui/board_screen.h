// The board screen: the 10 × 10 cell pictures, the pieces-left count and the clock.
#pragma once

#include "platform/platform.h"

// Dialog procedure of template 112, created modeless and hidden at start-up.
LResult BoardScreenProc(Window dialog, std::uint32_t message, WParam wParam, LParam lParam);
