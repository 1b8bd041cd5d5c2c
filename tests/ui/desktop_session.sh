# The real game under an Xvfb of its own, for the desktop tests; sourced by them.
#   desktop_start NAME GAME      starts both and finds the window: sets $work, $window,
#                                $scale, $left and $top (the screen's place in the window),
#                                $shown_width and $shown_height (its size there)
#   desktop_measure              finds the screen's place and size in the window from its
#                                pixels (what the surround does not cover), after a resize
#   desktop_compare              compares the window with $work/expected.bmp until they
#                                match or time runs out, outside compare_masks (ImageMagick
#                                -draw shapes); fails the test when they differ
# Every path ends in the clean-up: the game and Xvfb stopped, $work removed.

# The clock label runs in real time; it is left out of the comparison.
clock_mask="rectangle 170,30 239,52"
# The text at the bar's right (platform/button_bar.cpp's TEXT_AREA): after a win it says
# "A new best time!" for 3 real seconds, then the best time, which the real clock counted.
# A test that wins adds it to compare_masks, headless screen_steps knowing neither.
bar_text_mask="rectangle 95,321 236,343"
compare_masks=("$clock_mask")

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
test_name=""
desktop_cleanup() {
    set +e
    if [[ -n $game_pid ]]; then kill "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
    rm -rf "$work"
}
trap desktop_cleanup EXIT

desktop_start() {
    test_name=$1
    local game=$2
    # Its output goes nowhere, so that it can never keep the test runner waiting. Without
    # -noreset it starts itself over whenever its last client leaves: a probe or a window
    # search that leaves just as the game connects makes the game find no display there.
    Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
    export DISPLAY=":$(cat "$work/display")"
    # The number can come before the display answers; wait until a client gets through.
    for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
    xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "$test_name: Xvfb on $DISPLAY does not answer"; exit 1; }

    # A runtime directory of its own: a copy of the game the same user is playing is
    # neither found by this one nor disturbed by it.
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
            local status=0
            wait "$game_pid" || status=$?
            game_pid=""
            echo "$test_name: the game ended with exit code $status before its window appeared"
            exit 1
        fi
        sleep 0.05
    done
    [[ -n $window ]] || { echo "$test_name: the game's window did not appear"; exit 1; }
    sleep 0.3

    # The frame (the screen and the button bar under it, 240 × 344) is drawn at a whole
    # scale, centred in the window.
    local width height
    read -r width height < <(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
    scale=$(( width / 240 < height / 344 ? width / 240 : height / 344 ))
    left=$(( (width - 240 * scale) / 2 ))
    top=$(( (height - 344 * scale) / 2 ))
    shown_width=$(( 240 * scale ))
    shown_height=$(( 344 * scale ))
    echo "window ${width}x${height}, scale $scale"
}

# Between whole factors the middle of a pixel may carry a trace of its neighbours' colour.
compare_fuzz=0
desktop_measure() {
    import -window "$window" "$work/measured.png"
    local box
    box=$(convert "$work/measured.png" -format '%@' info:)
    IFS='x+' read -r shown_width shown_height left top <<<"$box"
    compare_fuzz=10%
    echo "screen shown at ${shown_width}x${shown_height}+$left+$top"
}

# The window point over the middle of frame pixel ($1, $2) (rows 320 to 343: the bar).
screen_point() {
    echo $(( left + (2 * $1 + 1) * shown_width / 480 )) $(( top + (2 * $2 + 1) * shown_height / 688 ))
}

# The game takes its input in order from its event queue; only the last frame needs
# waiting for, so the comparison is tried again until it matches or time runs out.
desktop_compare() {
    local draws=() mask
    for mask in "${compare_masks[@]}"; do draws+=(-draw "$mask"); done
    convert "$work/expected.bmp" -fill black "${draws[@]}" "$work/expected.png"
    local differing=unknown
    for _ in $(seq 40); do
        sleep 0.25
        import -window "$window" "$work/window.png"
        convert "$work/window.png" -crop "${shown_width}x${shown_height}+$left+$top" +repage \
            -sample 240x344! -fill black "${draws[@]}" "$work/actual.png"
        differing=$(compare -metric AE -fuzz "$compare_fuzz" "$work/expected.png" "$work/actual.png" \
                    null: 2>&1 || true)
        [[ $differing == 0 ]] && break
    done
    echo "pixels differing: $differing"
    if [[ $differing != 0 ]]; then
        local keep=${TMPDIR:-/tmp}/tarnovelle-${test_name// /-}
        mkdir -p "$keep" && cp "$work"/*.png "$keep"/
        echo "$test_name: the window differs from the headless screen (see $keep)"
        exit 1
    fi
}
