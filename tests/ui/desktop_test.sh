#!/usr/bin/env bash
# As a person would: runs the real game under Xvfb, clicks through the splash, the menu
# and New Game with xdotool, makes a jump, undoes and makes it again, and compares the window with the screen the
# headless back end renders for the same taps.
#   desktop_test.sh GAME SCREEN_STEPS
set -euo pipefail
game=$1
screen_steps=$2
source "$(dirname "$0")/desktop_session.sh"

# Frame coordinates (the 240 × 320 screen, the button bar below): the splash, Game, New
# Game, then a jump on the full board from row 5, column 4 over column 5 into the empty
# hole at column 6, Undo on the bar, and the same jump again.
taps=(120 150  25 308  40 234  85 161  125 161  24 332  125 161)
"$screen_steps" "$work/expected.bmp" "${taps[@]}"

desktop_start "desktop test" "$game"
for ((i = 0; i < ${#taps[@]}; i += 2)); do
    x=$(( left + taps[i] * scale + scale / 2 ))
    y=$(( top + taps[i + 1] * scale + scale / 2 ))
    xdotool mousemove --window "$window" "$x" "$y" click 1
    sleep 0.1
done
desktop_compare
