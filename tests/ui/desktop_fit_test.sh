#!/usr/bin/env bash
# The real game in an 800 × 600 window under Xvfb, where no whole factor comes near the
# fit: the frame (the screen and the bar under it) fills the window's height, and either a
# click at the scaled middle of every board cell lands on that cell (cells), or a whole game
# is won by sliding each marble onto its hole (drags); the window is compared with the
# headless screen for the same taps.
#   desktop_fit_test.sh GAME SCREEN_STEPS cells|drags
set -euo pipefail
game=$1
screen_steps=$2
mode=$3
source "$(dirname "$0")/desktop_session.sh"

desktop_start "desktop fit test ($mode)" "$game"
xdotool windowsize --sync "$window" 800 600
sleep 0.3
desktop_measure
if [[ $shown_width != 418 || $shown_height != 600 || $left != 191 || $top != 0 ]]; then
    echo "the frame does not fill the 800 x 600 window's fit (418x600+191+0)"
    exit 1
fi

click() {
    read -r x y < <(screen_point "$1" "$2")
    xdotool mousemove --window "$window" "$x" "$y" click 1
    sleep 0.05
}

start=(120 150  25 308  40 234)
taps=("${start[@]}")
if [[ $mode == cells ]]; then
    # On the full board each cell in turn: picked (the hole: nothing), the window compared
    # with the headless screen for the start and that one tap, then put down again.
    for ((i = 0; i < ${#taps[@]}; i += 2)); do click "${taps[i]}" "${taps[i + 1]}"; done
    for row in $(seq 0 9); do
        for column in $(seq 0 9); do
            cell=($(( 25 + 20 * column )) $(( 81 + 20 * row )))
            click "${cell[@]}"
            "$screen_steps" "$work/expected.bmp" "${start[@]}" "${cell[@]}" >/dev/null
            echo -n "cell $row, $column: "
            desktop_compare
            click "${cell[@]}"
        done
    done
    echo "each of the 100 cells took its click"
    "$screen_steps" "$work/expected.bmp" "${start[@]}" >/dev/null
else
    # The won game's taps: the start, then a marble's cell and its hole's, pair by pair.
    mapfile -t planned < <("$screen_steps" --plan won)
    taps=()
    for line in "${planned[@]}"; do taps+=($line); done
    board_from=12  # splash, Game, Options, the list, Diamond, OK: six taps
    for ((i = 0; i < board_from; i += 2)); do click "${taps[i]}" "${taps[i + 1]}"; done
    for ((i = board_from; i < ${#taps[@]}; i += 4)); do
        read -r fx fy < <(screen_point "${taps[i]}" "${taps[i + 1]}")
        read -r tx ty < <(screen_point "${taps[i + 2]}" "${taps[i + 3]}")
        xdotool mousemove --window "$window" "$fx" "$fy" mousedown 1 \
            mousemove --window "$window" $(( (fx + tx) / 2 )) $(( (fy + ty) / 2 )) \
            mousemove --window "$window" "$tx" "$ty" mouseup 1
        sleep 0.05
    done
    "$screen_steps" "$work/expected.bmp" "${taps[@]}"
    # The won frame's clock and best time are the real seconds the game took; the completion
    # screen covers the clock, the bar's text stays.
    compare_masks+=("$bar_text_mask")
fi
desktop_compare
