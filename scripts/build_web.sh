#!/usr/bin/env bash
# Builds the browser version with Emscripten into a folder of static files:
#   scripts/build_web.sh BUILD_DIR      (the site ends up in BUILD_DIR/site)
# The folder is complete as it is: copy it to any static web host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1

# Debian's emscripten runs its tools with the system's node, which finds its modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# emcmake repeats the whole command line on stderr first: only real errors get through.
emcmake cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=MinSizeRel -DTARNOVELLE_TESTS=OFF \
    -DTARNOVELLE_CHECKS=OFF 2> >(grep -v '^configure: ' >&2) >/dev/null
cmake --build "$build_dir" -j 2 >/dev/null

site=$build_dir/site
rm -rf "$site"
mkdir -p "$site/icons"
cp "$root"/web/{index.html,page.js,a11y.js,manifest.webmanifest} "$site/"
cp "$root"/web/icons/*.png "$site/icons/"
cp "$build_dir"/tarnovelle.{js,wasm} "$site/"

# The service worker caches every file under a name made from their contents, so each
# new build is a new cache.
files=$(cd "$site" && find . -type f | sed 's|^\./||' | sort)
version=$(cd "$site" && cat $files | sha256sum | cut -c1-16)
list="['./'$(printf ", '%s'" $files)]"
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" "$root/web/sw.js" > "$site/sw.js"
echo "$site"
