#!/usr/bin/env bash
# As a person would, with the keyboard alone: runs the real game under Xvfb, presses keys
# with xdotool (any key past the splash, Alt alone and Enter for New Game, then three jumps
# with the arrows, Enter and Space), and compares the window, cursor and all, with the
# screen the headless back end renders for the same keys.
#   desktop_keys_test.sh GAME SCREEN_STEPS
set -euo pipefail
game=$1
screen_steps=$2
source "$(dirname "$0")/desktop_session.sh"

# Each key as xdotool names it and as the game's key code (decimal). On the full board
# the cursor starts on row 5, column 5, beside the empty hole at column 6.
keys=(space:32 alt:18 Return:13
      Left:37 Return:13 Right:39 Right:39 Return:13             # (5,4) over (5,5) to (5,6)
      Left:37 Left:37 Left:37 Left:37 space:32 Right:39 Right:39 space:32   # (5,2) to (5,4)
      Up:38 Up:38 Right:39 Return:13 Down:40 Down:40 Return:13   # (3,5) to (5,5)
      u:85 BackSpace:8)                                            # both undone
steps=()
names=()
for key in "${keys[@]}"; do
    names+=("${key%%:*}")
    steps+=("key:${key##*:}")
done
"$screen_steps" "$work/expected.bmp" "${steps[@]}"

desktop_start "desktop keys test" "$game"
# With no window manager the keyboard goes where it is sent: to the game's window.
xdotool windowfocus --sync "$window"
xdotool key --delay 60 "${names[@]}"
desktop_compare
