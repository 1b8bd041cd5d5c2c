#!/usr/bin/env bash
# Builds the Debian package of the desktop game (installing what it needs) and checks it:
# build-deb/tarnovelle_<version>_<arch>.deb.
# TARNOVELLE_PACKAGE_DIR names another build folder (the packaging test uses its own).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build_dir=${TARNOVELLE_PACKAGE_DIR:-$root/build-deb}
SETUP_CALLER=package.sh "$root/scripts/setup.sh" --package "$build_dir" -DCMAKE_BUILD_TYPE=Release \
    -DTARNOVELLE_CHECKS=OFF -DTARNOVELLE_TESTS=OFF -DTARNOVELLE_DEBIAN_PACKAGE=ON
cd "$build_dir"
rm -f ./*.deb
cpack -G DEB >cpack.log || { tail -n 20 cpack.log >&2; exit 1; }
deb=$(echo "$build_dir"/tarnovelle_*.deb)
# Errors and warnings fail; the README says what lintian notes below them.
lintian --fail-on error,warning "$deb"
echo "$deb"
