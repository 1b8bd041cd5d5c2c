// The Completion screen: the won or lost picture and an outcome sound after every game.
#pragma once

#include "platform/platform.h"

// Dialog procedure of template 124, run modally by the end-of-game test.
LResult CompletionScreenProc(Window dialog, std::uint32_t message, WParam wParam, LParam lParam);

// The sound for an outcome 1..10 of a won or a lost game; 0 for an outcome out of range.
int CompletionSound(int outcomeIndex, bool won);
