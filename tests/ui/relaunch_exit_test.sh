#!/usr/bin/env bash
# A relaunch while the game closes: ROUNDS times, the real game is started under Xvfb,
# Game → Exit is chosen with the keyboard and the game is launched again at the same
# moment. A launch takes 50 to 150 ms to reach the rendezvous, about as long as the
# closing copy takes to go, so the relaunch is started from 100 ms before the Enter that
# chooses Exit to 80 ms after it (20 ms later each round, in ten steps) to meet every
# stage of the closing. 3 s later exactly one game must run: the closing copy must be
# gone, and the relaunch must have taken its place.
#   relaunch_exit_test.sh GAME [ROUNDS]
set -euo pipefail
game=$1
rounds=${2:-20}

source "$(dirname "$0")/launch_display.sh"

# The game's windows now on the display, one a line.
windows() {
    xdotool search --name '^Tarnovelle$' 2>/dev/null || true
}

# Starts the first copy and opens its Game menu with Exit highlighted: any key past the
# splash, Alt for the menu (New Game highlighted), then Down past Options to Exit.
open_exit_item() {
    "$game" 2>"$work/err.first" &
    first=$!
    pids=("$first")
    local window=""
    for _ in $(seq 100); do
        window=$(windows | head -1)
        [[ -n $window ]] && break
        sleep 0.05
    done
    [[ -n $window ]] || { echo "the first copy's window did not appear"; exit 1; }
    sleep 0.3
    xdotool windowfocus --sync "$window"
    xdotool key --delay 80 space alt Down Down
    sleep 0.3
}

failures=0
for ((round = 1; round <= rounds; ++round)); do
    open_exit_item
    # Fewer than ten rounds spread their offsets over the same range.
    step=$(( (round - 1) * 10 / (rounds < 10 ? rounds : 10) % 10 ))
    offset_ms=$(( step * 20 - 100 ))
    relaunch_after=$(( offset_ms > 0 ? offset_ms : 0 ))
    exit_after=$(( offset_ms < 0 ? -offset_ms : 0 ))
    ( sleep "$(printf '0.%03d' "$relaunch_after")"; exec "$game" 2>"$work/err.relaunch" ) &
    relaunch=$!
    pids+=("$relaunch")
    sleep "$(printf '0.%03d' "$exit_after")"
    xdotool key Return
    sleep 3

    first_status=running
    if ! kill -0 "$first" 2>/dev/null; then
        first_status=0
        wait "$first" || first_status=$?
    fi
    relaunch_status=running
    if ! kill -0 "$relaunch" 2>/dev/null; then
        relaunch_status=0
        wait "$relaunch" || relaunch_status=$?
    fi
    count=$(windows | wc -l)
    if [[ $first_status == running ]]; then
        # Exit was never chosen: the keys went astray, which is this test's fault.
        echo "round $round: the first copy did not close on Game → Exit"
        exit 1
    fi
    if [[ $first_status != 0 || $relaunch_status != running || $count -ne 1 ]]; then
        echo "round $round (relaunch started $offset_ms ms after Exit): the closing copy exited" \
             "$first_status, the relaunch is $relaunch_status; $count windows"
        sed 's/^/  closing copy: /' "$work/err.first"
        sed 's/^/  relaunch: /' "$work/err.relaunch"
        failures=$((failures + 1))
    fi
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    pids=()
done
echo "relaunch during Exit: $rounds rounds, $failures without exactly one game"
[[ $failures -eq 0 ]]
