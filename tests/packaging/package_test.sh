#!/usr/bin/env bash
# The Debian package as package.sh makes it: exactly the expected files, dependencies
# computed from the program (SDL2, none of the test tools), lintian, AppStream, the desktop
# entry and the manual page clean, and the program unpacked from it (never installed)
# starting under Xvfb with the splash the headless back end draws.
#   package_test.sh SOURCE_DIR SCREEN_STEPS PACKAGE_BUILD_DIR
set -euo pipefail
root=$1
screen_steps=$2
export TARNOVELLE_PACKAGE_DIR=$3
source "$root/tests/ui/desktop_session.sh"
fail() { echo "package test: $*"; exit 1; }

"$root/package.sh" >"$work/package.log" 2>&1 || { tail -n 30 "$work/package.log"; fail "package.sh failed"; }
deb=$(tail -n 1 "$work/package.log")
[[ -f $deb ]] || { tail -n 30 "$work/package.log"; fail "package.sh made no package"; }
arch=$(dpkg --print-architecture)
version=$(sed -n 's/^project(tarnovelle VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ $(basename "$deb") == "tarnovelle_${version}_${arch}.deb" ]] || fail "named $(basename "$deb")"
echo "package: $deb"

# The files, directories left out: a file more or less is a fault either way.
expected=(
    ./usr/games/tarnovelle
    ./usr/share/applications/tarnovelle.desktop
    ./usr/share/doc/tarnovelle/changelog.gz
    ./usr/share/doc/tarnovelle/copyright
    ./usr/share/man/man6/tarnovelle.6.gz
    ./usr/share/metainfo/io.github.tarnovelle.Tarnovelle.metainfo.xml
)
for size in 16 22 24 32 48 64 128 256 512; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/tarnovelle.png")
done
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/files"
printf '%s\n' "${expected[@]}" | sort >"$work/expected-files"
diff -u "$work/expected-files" "$work/files" || fail "the package's files differ from the expected (- missing, + extra)"
dpkg-deb -c "$deb" | awk '$2 != "root/root" {bad = 1} END {exit bad}' || fail "a file not owned by root"
dpkg-deb -c "$deb" | awk '$6 == "./usr/games/tarnovelle" && $1 != "-rwxr-xr-x" {exit 1}' ||
    fail "the program is not mode 0755"

section=$(dpkg-deb -f "$deb" Section)
[[ $section == games ]] || fail "section $section, not games"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ $depends == *libsdl2-2.0-0* ]] || fail "the dependencies do not name SDL2"
for tool in xvfb xdotool imagemagick gtest googletest glpk sdl2-ttf chromium nodejs emscripten \
            llvm asan ubsan x11-utils lintian; do
    [[ $depends != *$tool* ]] || fail "the dependencies name $tool, a tool of the tests"
done
[[ $(dpkg-deb -f "$deb" Description | head -n 1) != "" ]] || fail "no short description"
(($(dpkg-deb -f "$deb" Description | wc -l) > 3)) || fail "no long description"

status=0
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'root privileges' "$work/lintian.log" || true
((status == 0)) || fail "lintian finds errors or warnings"

files=$work/unpacked
dpkg-deb -x "$deb" "$files"
appstreamcli validate --no-net "$files"/usr/share/metainfo/*.metainfo.xml ||
    fail "the AppStream metainfo does not validate"
desktop-file-validate "$files/usr/share/applications/tarnovelle.desktop" ||
    fail "the desktop entry does not validate"
grep -qx 'Exec=tarnovelle' "$files/usr/share/applications/tarnovelle.desktop" ||
    fail "the desktop entry does not start the program by its name"
manual_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l \
    "$files/usr/share/man/man6/tarnovelle.6.gz" 2>&1 >/dev/null)
[[ -z $manual_warnings ]] || fail "the manual page has warnings: $manual_warnings"
for size in 16 22 24 32 48 64 128 256 512; do
    got=$(identify -format '%wx%h' "$files/usr/share/icons/hicolor/${size}x${size}/apps/tarnovelle.png")
    [[ $got == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $got"
done

# The unpacked program, run as a person would, shows the splash.
"$screen_steps" "$work/expected.bmp" >/dev/null
desktop_start "package test" "$files/usr/games/tarnovelle"
desktop_compare
echo "package test: passed"
