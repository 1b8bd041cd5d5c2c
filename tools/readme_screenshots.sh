#!/usr/bin/env bash
# Makes the README's screenshots with the real game under Xvfb, at twice the handheld's
# size: splash, title, board, Options, Hint's answer on the button bar and the Completion
# screen after a game on Diamond; and, given the browser build's site, the page on a phone
# upright and sideways (tools/phone_screenshots.mjs, in chromium).
#   tools/readme_screenshots.sh [GAME] [SITE]   (default: build/tarnovelle, build-web/site)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/tarnovelle}
site=${2:-$root/build-web/site}
out=$root/docs/screens
mkdir -p "$out"

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap 'kill $game_pid $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

SDL_AUDIODRIVER=dummy "$game" &
game_pid=$!
for _ in $(seq 100); do
    window=$(xdotool search --name '^Tarnovelle$' 2>/dev/null | head -1) && [[ -n $window ]] && break
    sleep 0.05
done
sleep 0.5

tap() {  # frame coordinates: the 240 × 320 handheld screen, the button bar below it
    xdotool mousemove --window "$window" $(($1 * 2 + 1)) $(($2 * 2 + 1)) click 1
    sleep "${3:-0.25}"
}
cell() { tap $((25 + 20 * ($2 - 1))) $((81 + 20 * ($1 - 1))) "${3:-0.15}"; }
shot() { import -window "$window" "$out/$1.png"; }

shot splash
tap 120 150
shot title
tap 25 308; tap 40 259          # Game → Options
tap 100 142; tap 100 184        # the pattern list → Diamond
tap 100 189; tap 100 222        # the colour list → Blue Marbles
shot options
tap 225 13                      # OK starts a game on Diamond

# Play a game by always taking the first jump found, as worked out here by the rules.
moves=$(python3 - <<'PY'
rows = """..........
....XX....
...XXXX...
..XXXXXX..
.XXXXoXXX.
.XXXXXXXX.
..XXXXXX..
...XXXX...
....XX....
..........""".split()
board = {(r + 1, c + 1): ch for r, row in enumerate(rows) for c, ch in enumerate(row)}
dirs = [(-2, 0), (2, 0), (0, -2), (0, 2), (-2, -2), (-2, 2), (2, -2), (2, 2)]
while True:
    jump = next(((r, c, r + dr, c + dc) for (r, c), v in sorted(board.items()) if v == "X"
                 for dr, dc in dirs
                 if board.get((r + dr, c + dc)) == "o" and board.get((r + dr // 2, c + dc // 2)) == "X"),
                None)
    if not jump:
        break
    r, c, tr, tc = jump
    board[(r, c)], board[((r + tr) // 2, (c + tc) // 2)], board[(tr, tc)] = "o", "o", "X"
    print(r, c, tr, tc)
PY
)
first=1
while read -r r c tr tc; do
    cell "$r" "$c"
    if ((first)); then
        shot board
        tap 70 332 0.1              # Hint: its answer on the bar, the jump it found blinking
        shot hint
        sleep 1
        first=0
    fi
    cell "$tr" "$tc"
done <<<"$moves"
sleep 0.5
shot completion
if [[ -f $site/tarnovelle.wasm ]]; then
    node "$root/tools/phone_screenshots.mjs" "$site" "$out"
else
    echo "no browser build in $site (./web.sh makes one): the phone pictures are left as they are"
fi
echo "screenshots in $out"
