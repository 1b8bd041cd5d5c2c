// Loading and drawing the board from the current pattern, and the board-screen calls.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

// Board ← the current pattern, rows and columns 1..10; the frame is not touched.
void CopyPatternToBoard();
// Counts the current pattern's marbles into `piecesLeft` and paints the board, which
// CopyPatternToBoard has just loaded from that pattern.
void DrawBoardFromPattern();

// ---- Board-screen operations of the rules ----------------------------------------------

// The one painter of the cells: every cell whose picture differs from what the position
// shows (the board in the current colour set, the picked marble, Hint's blink) gets its
// picture. Whatever changed the position, the cells end up the same.
void PaintBoard();
// Tells the screens that the game changed (a jump, an undo, a new game, an ending), so that
// what they show beside the board, the bar's buttons, follows. PaintBoard calls it too.
void UpdateBar();
// The text of the board screen's control (the pieces-left or the elapsed-time label).
void SetBoardLabel(int controlId, std::string_view text);
// Plays a sound resource without waiting, when sound is on.
void PlayGameSound(int soundId);
