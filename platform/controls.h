// The built-in controls, above drawing and the focus: static text, pictures, push
// buttons, check boxes and combo boxes (their drop-down list: combo_list.h).
#pragma once

#include <string_view>

#include "platform/canvas.h"
#include "platform/platform.h"
#include "platform/window_table.h"

// The procedure every built-in control runs.
LResult ControlProc(Window control, std::uint32_t message, WParam wParam, LParam lParam);
// The kind of control a template item makes; false for a class we do not have.
bool ControlKindFor(int classAtom, std::string_view className, std::uint32_t style,
                    WindowKind* kind);
// A tap reached this window: a control that takes the focus (a tab stop, or a picture
// or text that answers taps) takes it.
void TapMovesFocus(Window window);
// Height of a combo box's closed field.
int ComboFieldHeight();
// Draws the control inside `clip` (what is being repainted of its screen rectangle); its
// focus mark, which may reach past that rectangle, inside `markClip` (what is being
// repainted of its parent).
void DrawControl(Canvas& canvas, const WindowRecord& control, const Rect& screenRect,
                 const Rect& clip, const Rect& markClip);
void ResetControls();
