#!/usr/bin/env bash
# Installs the Debian packages a command needs, quietly, then configures and builds
# what that command uses and no more.
# Usage: scripts/setup.sh --play|--test|--web|--fuzz|--package BUILD_DIR [cmake arguments...]
set -euo pipefail

# What each mode needs on a fresh Debian 12, what it builds, and how long that build
# took there from nothing (minutes on 2 cores; scaled to this machine's cores below).
BUILD_PACKAGES=(cmake g++ make llvm)
TEST_BUILD_PACKAGES=(libsdl2-dev libsdl2-ttf-dev pkg-config googletest libgtest-dev libglpk-dev)
# What making and checking the Debian package needs (package.sh, and its test).
PACKAGE_PACKAGES=(dpkg-dev file lintian appstream desktop-file-utils man-db)
mode=${1:-}
case $mode in
    --play)
        packages=("${BUILD_PACKAGES[@]}" libsdl2-dev)
        targets=(--target tarnovelle) build_minutes=2 building="the game" ;;
    --test)
        packages=("${BUILD_PACKAGES[@]}" "${TEST_BUILD_PACKAGES[@]}" libbenchmark-dev xvfb xauth
                  x11-utils xdotool imagemagick emscripten chromium nodejs "${PACKAGE_PACKAGES[@]}")
        targets=() build_minutes=11 building="the game, its tests and tools" ;;
    --web)
        packages=(cmake make llvm emscripten nodejs)
        targets=() build_minutes=4 building="the game for the browser" ;;
    --fuzz)
        packages=("${BUILD_PACKAGES[@]}" "${TEST_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev)
        targets=(--target resource_fuzzer) build_minutes=3 building="the fuzzer" ;;
    --package)
        # The build time is play's: the same game in Release.
        packages=("${BUILD_PACKAGES[@]}" libsdl2-dev "${PACKAGE_PACKAGES[@]}")
        targets=() build_minutes=2 building="the game to package" ;;
    *) echo "usage: $0 --play|--test|--web|--fuzz|--package BUILD_DIR [cmake arguments...]" >&2
       exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$2
shift 2
caller=$(basename "$0")
[[ -n ${SETUP_CALLER:-} ]] && caller=$SETUP_CALLER
plural() { (($1 == 1)) || echo s; }

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
# The browser tests' npm (bundled with some builds of nodejs, a package in Debian's).
if [[ $mode == --test ]] && ! command -v npm >/dev/null; then missing+=(npm); fi

if ((${#missing[@]})); then
    as_root="apt-get install -y --no-install-recommends ${missing[*]}"
    # The command to run again, as typed from the top of the tree.
    again=$caller
    if [[ -f $root/$caller ]]; then again=./$caller
    elif [[ -f $root/scripts/$caller ]]; then again=scripts/$caller; fi
    cannot() {
        echo "$caller: cannot install ${missing[*]}: $1." >&2
        echo "$caller: as root, run: apt-get update && $as_root; then run $again again." >&2
        exit 1
    }
    # sudo resets the environment, so apt's settings go through env on its far side.
    run_as_root=(env DEBIAN_FRONTEND=noninteractive)
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || cannot "you are not root and sudo is not installed"
        if ! sudo -n true 2>/dev/null; then
            # Debian's sudo lets in the members of the group sudo; anyone else it refuses,
            # unless an administrator named them, and then a password decides.
            if [[ ! -t 0 ]]; then
                id -nG | tr ' ' '\n' | grep -qx sudo ||
                    cannot "you are not allowed to use sudo (you are not in its group, sudo)"
                cannot "sudo asks for your password and there is no terminal to type it in"
            fi
            echo "$caller: sudo asks for your password to install ${missing[*]}."
            sudo -v || cannot "sudo refused (you may not be allowed to use it)"
        fi
        run_as_root=(sudo "${run_as_root[@]}")
    fi

    mkdir -p "$build_dir"
    log=$build_dir/apt.log
    : >"$log"
    apt_step() {
        if ! "${run_as_root[@]}" "$@" >>"$log" 2>&1; then
            echo "$caller: installing the packages failed; the end of $log:" >&2
            tail -n 20 "$log" >&2
            exit 1
        fi
    }
    apt_step apt-get update
    # What apt would install, dependencies included, gives the time to expect: on fresh
    # Debian 12 systems (2 cores, busy) it took 0.6 s a package and 0.1 s an unpacked MB.
    planned=$(apt-get install -s --no-install-recommends "${missing[@]}" 2>/dev/null |
        awk '/^Inst / { print $2 }')
    count=$(wc -w <<<"$planned")
    # shellcheck disable=SC2086 # one package a word
    kilobytes=$(apt-cache show --no-all-versions $planned 2>/dev/null |
        awk '/^Installed-Size:/ { total += $2 } END { print total + 0 }')
    minutes=$(( (count * 6 / 10 + kilobytes / 10240 + 59) / 60 ))
    echo "$caller: installing ${missing[*]} ($count Debian package$(plural "$count") with" \
        "what they need; about $minutes minute$(plural "$minutes"); details in $log)"
    apt_step apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [[ $mode == --test ]]; then
    # The browser tests' Playwright says which Node it runs on; say so now, not in a
    # failing test later.
    wanted=$(sed -n 's/.*"node": *">= *\([0-9]*\).*/\1/p' "$root/tests/web/package.json")
    node_major=$(node -p 'process.versions.node.split(".")[0]')
    if ((node_major < wanted)); then
        echo "$caller: the browser tests need Node $wanted or newer, and $(command -v node) is" \
            "$(node --version): put a newer node first on PATH, or use Debian's (apt-get install nodejs)." >&2
        exit 1
    fi
    # Playwright, as locked in tests/web/package-lock.json.
    if [[ ! $root/tests/web/node_modules/.package-lock.json -nt $root/tests/web/package-lock.json ]]; then
        npm ci --prefix "$root/tests/web" --no-audit --no-fund --loglevel=error >/dev/null
    fi
fi

# A first build takes minutes: say so before it starts.
if [[ ! -f $build_dir/CMakeCache.txt ]]; then
    cores=$(nproc)
    minutes=$(( (build_minutes * 2 + cores - 1) / cores ))
    echo "$caller: building $building, about $minutes minute$(plural "$minutes")"
fi
if [[ $mode == --web ]]; then
    "$root/scripts/build_web.sh" "$build_dir" >/dev/null
else
    cmake -S "$root" -B "$build_dir" "$@" >/dev/null
    cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}"
fi
