#!/usr/bin/env bash
# Displays that do not play along: an X server that accepts and never answers (start-up
# must give up within a few seconds, in one line, exit 1), SIGTERM and SIGINT during that
# start-up (they must end the game at once), and an 8-bit PseudoColor screen (one line
# saying its depth is not supported, exit 1).
#   hostile_display_test.sh GAME
set -euo pipefail
game=$1

work=$(mktemp -d)
listener_pid=""
xvfb_pid=""
cleanup() {
    set +e
    for pid in $listener_pid $xvfb_pid; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
unset WAYLAND_DISPLAY
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# An X server's port that takes connections and never says a word.
python3 - "$work/display" <<'PY' &
import socket, sys, time
for number in range(50, 100):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", 6000 + number))
    except OSError:
        s.close()
        continue
    s.listen(16)
    open(sys.argv[1], "w").write(str(number))
    held = []
    while True:
        held.append(s.accept()[0])
PY
listener_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
silent=127.0.0.1:$(cat "$work/display")

# Runs the game on DISPLAY=$1, sends signal $2 after $3 s (none when $2 is "-"); sets
# $status, $elapsed (ms) and $lines (what it said on stderr).
run_game() {
    local start=$(date +%s%N)
    DISPLAY=$1 "$game" 2>"$work/stderr" &
    local pid=$!
    if [[ $2 != - ]]; then sleep "$3"; kill "-$2" "$pid" 2>/dev/null || true; fi
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fi
    status=0
    wait "$pid" || status=$?
    elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    lines=$(cat "$work/stderr")
}

run_game "$silent" - 0
echo "silent display: exit $status after $elapsed ms: $lines"
[[ $status -eq 1 ]] || fail "a display that never answers: exit $status, not 1"
(( elapsed < 10000 )) || fail "a display that never answers: $elapsed ms to give up"
[[ $(wc -l <"$work/stderr") -eq 1 ]] || fail "a display that never answers: not one line: $lines"

for signal in TERM INT; do
    run_game "$silent" "$signal" 1
    echo "SIG$signal during start-up: exit $status after $elapsed ms"
    (( elapsed < 2500 )) || fail "SIG$signal during start-up took $elapsed ms to end the game"
    [[ $status -ne 0 ]] || fail "SIG$signal during start-up: exit 0"
done

# A screen of 256 colours from a palette.
Xvfb -displayfd 3 -screen 0 800x600x8 -nolisten tcp -noreset 3>"$work/xvfb" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/xvfb ]] && break; sleep 0.05; done
for _ in $(seq 100); do DISPLAY=":$(cat "$work/xvfb")" xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
run_game ":$(cat "$work/xvfb")" - 0
echo "8-bit screen: exit $status after $elapsed ms: $lines"
[[ $status -eq 1 ]] || fail "an 8-bit screen: exit $status, not 1"
[[ $(wc -l <"$work/stderr") -eq 1 && $lines == *depth* ]] ||
    fail "an 8-bit screen: not one line about its depth: $lines"

[[ $failures -eq 0 ]] && echo "hostile displays: all as intended"
[[ $failures -eq 0 ]]
