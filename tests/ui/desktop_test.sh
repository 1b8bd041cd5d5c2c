#!/usr/bin/env bash
# As a person would: runs the real game under Xvfb, clicks through the splash, the menu
# and New Game with xdotool, makes a jump, and compares the window with the screen the
# headless back end renders for the same taps.
#   desktop_test.sh GAME SCREEN_STEPS
set -euo pipefail
game=$1
screen_steps=$2

# Screen coordinates (240 × 320): the splash, Game, New Game, then a jump on the full
# board from row 5, column 4 over column 5 into the empty hole at column 6.
taps=(120 150  25 308  40 234  85 161  125 161)
# The clock label runs in real time; it is left out of the comparison.
clock_mask="rectangle 170,30 239,52"

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"$screen_steps" "$work/expected.bmp" "${taps[@]}"

Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

SDL_AUDIODRIVER=dummy "$game" &
game_pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Tarnovelle$' 2>/dev/null | head -1) && [[ -n $window ]] && break
    sleep 0.05
done
[[ -n $window ]] || { echo "desktop test: the game's window did not appear"; exit 1; }
sleep 0.3

# The screen is drawn at a whole scale, centred in the window.
read -r width height < <(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
scale=$(( width / 240 < height / 320 ? width / 240 : height / 320 ))
left=$(( (width - 240 * scale) / 2 ))
top=$(( (height - 320 * scale) / 2 ))
echo "window ${width}x${height}, scale $scale"

for ((i = 0; i < ${#taps[@]}; i += 2)); do
    x=$(( left + taps[i] * scale + scale / 2 ))
    y=$(( top + taps[i + 1] * scale + scale / 2 ))
    xdotool mousemove --window "$window" "$x" "$y" click 1
    sleep 0.3
done
sleep 0.3
import -window "$window" "$work/window.png"

convert "$work/window.png" -crop "$((240 * scale))x$((320 * scale))+$left+$top" +repage \
    -sample 240x320! -fill black -draw "$clock_mask" "$work/actual.png"
convert "$work/expected.bmp" -fill black -draw "$clock_mask" "$work/expected.png"
differing=$(compare -metric AE "$work/expected.png" "$work/actual.png" null: 2>&1 || true)
echo "pixels differing: $differing"
if [[ $differing != 0 ]]; then
    keep=${TMPDIR:-/tmp}/tarnovelle-desktop-test
    mkdir -p "$keep" && cp "$work"/*.png "$keep"/
    echo "desktop test: the window differs from the headless screen (see $keep)"
    exit 1
fi
