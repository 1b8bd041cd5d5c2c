// Loading and drawing the board from the current pattern, and the board-screen calls.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

// Board ← the current pattern, rows and columns 1..10; the frame is not touched.
void CopyPatternToBoard();
// Every cell picture from the current pattern (not the board) with the current colour
// set, counting its marbles into `piecesLeft`.
void DrawBoardFromPattern();

// ---- Board-screen operations of the rules ----------------------------------------------

// Loads bitmap `bitmapId` and makes it the picture of the board screen's control.
void SetCellPicture(int controlId, int bitmapId);
// The text of the board screen's control (the pieces-left or the elapsed-time label).
void SetBoardLabel(int controlId, std::string_view text);
// Plays a sound resource without waiting, when sound is on.
void PlayGameSound(int soundId);
