#!/usr/bin/env bash
# Installs the Debian packages that playing (or also testing) needs, quietly, then
# configures and builds.
# Usage: scripts/setup.sh --play|--test|--package BUILD_DIR [extra cmake arguments...]
set -euo pipefail

PLAY_PACKAGES=(cmake g++ make llvm libsdl2-dev)
# What making and checking the Debian package needs (package.sh, and its test).
PACKAGE_PACKAGES=(dpkg-dev file lintian appstream desktop-file-utils man-db)
TEST_PACKAGES=(libsdl2-ttf-dev googletest libgtest-dev libglpk-dev xvfb xauth x11-utils xdotool
               imagemagick emscripten chromium nodejs "${PACKAGE_PACKAGES[@]}")

mode=${1:-}
case $mode in
    --play) packages=("${PLAY_PACKAGES[@]}") ;;
    --test) packages=("${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
    --package) packages=("${PLAY_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}") ;;
    *) echo "usage: $0 --play|--test|--package BUILD_DIR [cmake arguments...]" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$2
shift 2
caller=$(basename "$0")
[[ -n ${SETUP_CALLER:-} ]] && caller=$SETUP_CALLER

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
# The browser tests' npm (bundled with some builds of nodejs, a package in Debian's).
if [[ $mode == --test ]] && ! command -v npm >/dev/null; then missing+=(npm); fi

if ((${#missing[@]})); then
    as_root="apt-get install -y --no-install-recommends ${missing[*]}"
    cannot() {
        echo "$caller: cannot install ${missing[*]}: $1." >&2
        echo "$caller: as root, run: apt-get update && $as_root; then run $caller again." >&2
        exit 1
    }
    # sudo resets the environment, so apt's settings go through env on its far side.
    run_as_root=(env DEBIAN_FRONTEND=noninteractive)
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || cannot "you are not root and sudo is not installed"
        if ! sudo -n true 2>/dev/null; then
            [[ -t 0 ]] || cannot "sudo needs a password and there is no terminal to ask for it"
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
    # What apt would install, dependencies included, gives the time to expect.
    count=$(apt-get install -s --no-install-recommends "${missing[@]}" \
        2>/dev/null | grep -c '^Inst ' || true)
    minutes=$(( (count * 3 / 10 + 30 + 59) / 60 ))
    plural() { (($1 == 1)) || echo s; }
    echo "$caller: installing ${missing[*]} ($count Debian package$(plural "$count") with" \
        "what they need; about $minutes minute$(plural "$minutes"); details in $log)"
    apt_step apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Playwright for the browser tests, as locked in tests/web/package-lock.json.
if [[ $mode == --test && ! $root/tests/web/node_modules/.package-lock.json -nt \
      $root/tests/web/package-lock.json ]]; then
    npm ci --prefix "$root/tests/web" --no-audit --no-fund --loglevel=error >/dev/null
fi
cmake -S "$root" -B "$build_dir" "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
