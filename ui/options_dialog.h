// The Options dialog: pattern, marble colours and sound.
#pragma once

#include <cstdint>

#include "core/game_records.h"
#include "platform/platform.h"

// The choices made in the open dialog, kept in the game's records.
extern PendingOptions& pendingOptions;

LResult OptionsDialogProc(Window dialog, std::uint32_t message, WParam wParam, LParam lParam);
