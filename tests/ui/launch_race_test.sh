#!/usr/bin/env bash
# Launches made together: ROUNDS times, COUNT copies of the real game started at the same
# instant under one Xvfb. Each round exactly one game may run; every other launch must
# find it, bring it forward and exit 0.
#   launch_race_test.sh GAME [ROUNDS] [COUNT]
set -euo pipefail
game=$1
rounds=${2:-20}
count=${3:-4}

source "$(dirname "$0")/launch_display.sh"

failures=0
for ((round = 1; round <= rounds; ++round)); do
    pids=()
    # All start from one signal: each waits for its line on a fifo that this shell holds
    # open before they start, so no launch can miss it by opening the fifo late.
    mkfifo "$work/go"
    exec 3<>"$work/go"
    rm "$work/go"
    for ((i = 0; i < count; ++i)); do
        ( read -r _ <&3; exec 3<&- "$game" 2>"$work/err.$i" ) &
        pids+=($!)
    done
    sleep 0.2
    for ((i = 0; i < count; ++i)); do echo go; done >&3
    exec 3<&-
    # The later launches have brought the first forward and left well within this time.
    sleep 3
    running=0
    exited_ok=0
    statuses=""
    for pid in "${pids[@]}"; do
        if kill -0 "$pid" 2>/dev/null; then
            running=$((running + 1))
        else
            status=0
            wait "$pid" || status=$?
            statuses+=" $status"
            [[ $status -eq 0 ]] && exited_ok=$((exited_ok + 1))
        fi
    done
    windows=$(xdotool search --name '^Tarnovelle$' 2>/dev/null | wc -l)
    if [[ $running -ne 1 || $exited_ok -ne $((count - 1)) || $windows -ne 1 ]]; then
        echo "round $round: $running running, $exited_ok of the others exited 0 (exit codes:$statuses), $windows windows"
        cat "$work"/err.* 2>/dev/null | sed 's/^/  stderr: /'
        failures=$((failures + 1))
    fi
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    pids=()
    rm -f "$work"/err.*
done
echo "launch race: $rounds rounds of $count launches, $failures rounds without exactly one game"
[[ $failures -eq 0 ]]
