#!/usr/bin/env bash
# Soaks the game: the headless monkey (tests/soak) for STEPS random taps, keys and clock
# steps (a million by default) with the records checked after every step and the screen
# drawn whole every 20th, in a sanitizer build; with --web, the browser monkey
# (tests/web/monkey.mjs) on the web build for SECONDS (600 by default) instead.
# A fault prints the seed and the step that replay it.
#   scripts/soak.sh [STEPS] [SEED]
#   scripts/soak.sh --web [SECONDS] [SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ ${1:-} == --web ]]; then
    seconds=${2:-600}
    seed=${3:-1}
    site=${TARNOVELLE_WEB_SITE:-$root/build-web/site}
    [[ -f $site/tarnovelle.wasm ]] || "$root/scripts/build_web.sh" "$root/build-web"
    [[ -d $root/tests/web/node_modules/playwright-core ]] ||
        (cd "$root/tests/web" && npm ci --loglevel=error)
    exec node "$root/tests/web/monkey.mjs" "$site" --seed "$seed" --seconds "$seconds"
fi
steps=${1:-1000000}
seed=${2:-$(date +%s)}
build=${TARNOVELLE_SOAK_BUILD:-$root/build-soak}
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTARNOVELLE_SANITIZE=ON \
        -DTARNOVELLE_WEB_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target soak_monkey >/dev/null
mkdir -p "$build/tests/runtime"
chmod 700 "$build/tests/runtime"
export XDG_RUNTIME_DIR=$build/tests/runtime
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
exec "$build/tests/soak_monkey" --seed "$seed" --steps "$steps" --redraw-every 20
