// The dialog manager, above the shell: dialogs built from templates, their keys, and
// modal dialogs with nested message loops.
#pragma once

#include "platform/platform.h"

// What a dialog does with a key that neither its procedure nor its control used: Tab
// moves the focus; Escape, and Enter away from a push button, press the title bar's "ok".
bool DialogKey(Window dialog, int key, LParam held);
// Dialog units to pixels: 5/3 pixel each, rounded.
int DialogUnitsToPixels(int units);
void ResetDialogs();
