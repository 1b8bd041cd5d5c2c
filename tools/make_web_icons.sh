#!/usr/bin/env bash
# Makes the web app's icons (web/icons/) from the game's 32 × 32 icon, each pixel a
# whole block so it stays sharp: 192 and 512 for the manifest, 180 for iOS's home screen
# (5 × plus a margin of the icon's own grey). The results are committed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
icon=$root/resources/desktop/tarnovelle.png
out=$root/web/icons
mkdir -p "$out"
convert "$icon" -scale 600% -strip "png24:$out/icon-192.png"
convert "$icon" -scale 1600% -strip "png24:$out/icon-512.png"
edge=$(convert "$icon" -format '%[pixel:p{0,0}]' info:)
convert "$icon" -scale 500% -background "$edge" -gravity center -extent 180x180 -strip \
    "png24:$out/icon-180.png"
