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
# CPack's notes (such as "Generating dependency list") go to its log with the rest.
cpack -G DEB >cpack.log 2>&1 || { tail -n 20 cpack.log >&2; exit 1; }
deb=$(echo "$build_dir"/tarnovelle_*.deb)
# Errors and warnings fail; the README says what lintian notes below them. What it says
# (as root, also that it would rather not run as root) goes to its log, and is shown
# when it fails.
lintian --fail-on error,warning "$deb" >lintian.log 2>&1 || { cat lintian.log >&2; exit 1; }
echo "$deb"
