#!/usr/bin/env bash
# Soaks the game with its monkeys. The headless monkey (tests/soak) plays STEPS steps of
# random taps, keys, drags, clock steps, resizes and closes, and whole games, with the
# records checked after every step and the screen drawn whole every 20th; the browser
# monkey (tests/web/monkey.mjs) taps, drags and types on the web build at a desktop's and a
# phone's size, watching errors, long tasks and the heap. Each run prints its reach and
# figures; a fault prints the seed and the step that replay it.
#   scripts/soak.sh [STEPS] [SEED]             headless, sanitizer build at -O1 (build-soak), 1,000,000 steps
#   scripts/soak.sh --web [SECONDS] [SEED]     the page (build-web/site, or TARNOVELLE_WEB_SITE), 600 s
#   scripts/soak.sh --all [STEPS] [MINUTES] [SEED]
#                       STEPS headless steps in each build type (Debug in build-soak-debug,
#                       Release in build-soak-release, the sanitizer build in build-soak;
#                       1,000,000 each), then MINUTES minutes of the page (30); every run
#                       is made, and the script fails at the end if one did. Logs go to
#                       each build folder's soak.log.
# What is missing is installed through scripts/setup.sh first (which then builds the tree
# whole once); after that only the monkey is built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# What building the monkey needs (setup.sh --test installs these among its packages).
NATIVE_PACKAGES=(cmake g++ make llvm libsdl2-dev libsdl2-ttf-dev pkg-config googletest
                 libgtest-dev libglpk-dev)
WEB_PACKAGES=(cmake make llvm emscripten nodejs chromium)

missing() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            return 0
    done
    return 1
}

# The monkey built in BUILD_DIR as BUILD_TYPE, with the sanitizers when SANITIZE is ON.
build_monkey() {
    local build=$1 type=$2 sanitize=$3
    local configure=(-DCMAKE_BUILD_TYPE="$type" -DTARNOVELLE_SANITIZE="$sanitize"
                     -DTARNOVELLE_WEB_TESTS=OFF)
    # The sanitizers at -O1, as their authors advise: the checks and the assertions stay, and
    # a million steps take about an hour of a core (at -O0 most of a day on a busy machine).
    [[ $sanitize == ON ]] && configure+=("-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" "-DCMAKE_C_FLAGS_DEBUG=-g -O1")
    command -v ccache >/dev/null &&
        configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    if missing "${NATIVE_PACKAGES[@]}"; then
        SETUP_CALLER=soak.sh "$root/scripts/setup.sh" --test "$build" "${configure[@]}"
    elif [[ ! -f $build/CMakeCache.txt ]]; then
        cmake -S "$root" -B "$build" "${configure[@]}" >/dev/null
    fi
    cmake --build "$build" -j2 --target soak_monkey >/dev/null
}

# STEPS headless steps of SEED in BUILD_DIR; its lines also go to BUILD_DIR/soak.log.
run_monkey() {
    local build=$1 steps=$2 seed=$3
    mkdir -p "$build/tests/runtime"
    chmod 700 "$build/tests/runtime"
    echo "soak.sh: $steps steps of seed $seed in $build"
    XDG_RUNTIME_DIR=$build/tests/runtime \
        ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build/tests/soak_monkey" --seed "$seed" --steps "$steps" --redraw-every 20 \
        --report-every 20000 2>&1 |
        tee "$build/soak.log"
}

# SECONDS of the page with SEED; its lines also go to build-web/soak.log.
run_page() {
    local seconds=$1 seed=$2
    local site=${TARNOVELLE_WEB_SITE:-}
    if missing "${WEB_PACKAGES[@]}"; then
        SETUP_CALLER=soak.sh "$root/scripts/setup.sh" --test "$root/build-soak-debug" \
            -DCMAKE_BUILD_TYPE=Debug
    fi
    # The site of the sources as they are now (a build that has nothing to do is quick).
    [[ -n $site ]] || site=$("$root/scripts/build_web.sh" "$root/build-web")
    [[ -d $root/tests/web/node_modules/playwright-core ]] ||
        (cd "$root/tests/web" && npm ci --loglevel=error)
    mkdir -p "$root/build-web"
    echo "soak.sh: $seconds s of the page with seed $seed"
    node "$root/tests/web/monkey.mjs" "$site" --seed "$seed" --seconds "$seconds" 2>&1 |
        tee "$root/build-web/soak.log"
}

case ${1:-} in
    --web)
        run_page "${2:-600}" "${3:-1}"
        ;;
    --all)
        steps=${2:-1000000}
        minutes=${3:-30}
        seed=${4:-$(date +%s)}
        failed=()
        for run in "Debug build-soak-debug OFF" "Release build-soak-release OFF" \
                   "Debug build-soak ON"; do
            read -r type folder sanitize <<<"$run"
            build_monkey "$root/$folder" "$type" "$sanitize"
            run_monkey "$root/$folder" "$steps" "$seed" || failed+=("$folder")
        done
        run_page $((minutes * 60)) "$seed" || failed+=(page)
        if ((${#failed[@]})); then
            echo "soak.sh: FAILED: ${failed[*]}" >&2
            exit 1
        fi
        echo "soak.sh: every run passed"
        ;;
    *)
        build=${TARNOVELLE_SOAK_BUILD:-$root/build-soak}
        build_monkey "$build" Debug ON
        run_monkey "$build" "${1:-1000000}" "${2:-$(date +%s)}"
        ;;
esac
