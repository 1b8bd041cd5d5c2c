// The How To Play and About dialogs.
#pragma once

#include "platform/platform.h"

constexpr int HELP_PAGE_COUNT = 3;
extern const char* const HelpPageTexts[HELP_PAGE_COUNT];

LResult HowToPlayDialogProc(Window dialog, std::uint32_t message, WParam wParam, LParam lParam);
LResult AboutDialogProc(Window dialog, std::uint32_t message, WParam wParam, LParam lParam);
