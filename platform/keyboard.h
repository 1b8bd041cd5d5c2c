// The keyboard focus, above the window table: which control has it, the tab order, and
// whether focus marks show.
#pragma once

#include "platform/platform.h"
#include "platform/window_table.h"

// A key was used: from now on the focus shows its mark.
void NoteKeyUsed();
// The next control that takes the focus in the window's tab order after `from` (before
// it, going backwards), round the end; NONE when none does.
Window NextTabStop(Window window, Window from, bool backwards);
// Whether the control shows its focus mark: it has the focus and a key has been used.
bool ShowsFocusMark(const WindowRecord& control);
void ResetKeyboard();
