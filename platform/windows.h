// The windows' life above drawing: destroying a window with all it owns, the default
// procedure, and asking for a window to be drawn again.
#pragma once

#include "platform/platform.h"

// Called while a window is being destroyed, before its procedure hears of it: the rooms
// above (the shell's bars and menus, an open combo list) drop what they hold of it.
void SetWindowGoneHook(void (*hook)(Window window));
void ResetWindows();
