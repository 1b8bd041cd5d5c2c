#!/usr/bin/env bash
# Builds Tarnovelle with its tests (installing what they need) and runs every test.
# Extra arguments go to CMake, e.g. -DTARNOVELLE_SANITIZE=ON.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build_dir=${TARNOVELLE_BUILD_DIR:-$root/build-tests}
SETUP_CALLER=test.sh "$root/scripts/setup.sh" --test "$build_dir" -DCMAKE_BUILD_TYPE=Debug "$@"
cd "$build_dir"
ctest --output-on-failure -j "$(nproc)"
