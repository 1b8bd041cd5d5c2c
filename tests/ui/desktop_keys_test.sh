#!/usr/bin/env bash
# As a person would, with the keyboard alone: runs the real game under Xvfb, presses keys
# with xdotool (any key past the splash, Alt alone and Enter for New Game, then three jumps
# with the arrows, Enter and Space), and compares the window, cursor and all, with the
# screen the headless back end renders for the same keys.
#   desktop_keys_test.sh GAME SCREEN_STEPS
set -euo pipefail
game=$1
screen_steps=$2

# Each key as xdotool names it and as the game's key code (decimal). On the full board
# the cursor starts on row 5, column 5, beside the empty hole at column 6.
keys=(space:32 alt:18 Return:13
      Left:37 Return:13 Right:39 Right:39 Return:13             # (5,4) over (5,5) to (5,6)
      Left:37 Left:37 Left:37 Left:37 space:32 Right:39 Right:39 space:32   # (5,2) to (5,4)
      Up:38 Up:38 Right:39 Return:13 Down:40 Down:40 Return:13)  # (3,5) to (5,5)
# The clock label runs in real time; it is left out of the comparison.
clock_mask="rectangle 170,30 239,52"

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    set +e
    if [[ -n $game_pid ]]; then kill "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT

steps=()
names=()
for key in "${keys[@]}"; do
    names+=("${key%%:*}")
    steps+=("key:${key##*:}")
done
"$screen_steps" "$work/expected.bmp" "${steps[@]}"

# Its output goes nowhere, so that it can never keep the test runner waiting.
Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

# A runtime directory of its own: a copy of the game the same user is playing is neither
# found by this one nor disturbed by it.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# The game is ended by a signal: what a sanitizer build would say of system libraries
# at that exit is beside the point here.
SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$game" &
game_pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Tarnovelle$' 2>/dev/null | head -1) && [[ -n $window ]] && break
    if ! kill -0 "$game_pid" 2>/dev/null; then
        status=0
        wait "$game_pid" || status=$?
        game_pid=""
        echo "desktop keys test: the game ended with exit code $status before its window appeared"
        exit 1
    fi
    sleep 0.05
done
[[ -n $window ]] || { echo "desktop keys test: the game's window did not appear"; exit 1; }
sleep 0.3

read -r width height < <(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
scale=$(( width / 240 < height / 320 ? width / 240 : height / 320 ))
left=$(( (width - 240 * scale) / 2 ))
top=$(( (height - 320 * scale) / 2 ))
echo "window ${width}x${height}, scale $scale"

# With no window manager the keyboard goes where it is sent: to the game's window.
xdotool windowfocus --sync "$window"
xdotool key --delay 60 "${names[@]}"

convert "$work/expected.bmp" -fill black -draw "$clock_mask" "$work/expected.png"
differing=unknown
for _ in $(seq 40); do
    sleep 0.25
    import -window "$window" "$work/window.png"
    convert "$work/window.png" -crop "$((240 * scale))x$((320 * scale))+$left+$top" +repage \
        -sample 240x320! -fill black -draw "$clock_mask" "$work/actual.png"
    differing=$(compare -metric AE "$work/expected.png" "$work/actual.png" null: 2>&1 || true)
    [[ $differing == 0 ]] && break
done
echo "pixels differing: $differing"
if [[ $differing != 0 ]]; then
    keep=${TMPDIR:-/tmp}/tarnovelle-desktop-keys-test
    mkdir -p "$keep" && cp "$work"/*.png "$keep"/
    echo "desktop keys test: the window differs from the headless screen (see $keep)"
    exit 1
fi
