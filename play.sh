#!/usr/bin/env bash
# Builds Tarnovelle (installing what it needs) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
SETUP_CALLER=play.sh "$root/scripts/setup.sh" --play "$root/build" -DCMAKE_BUILD_TYPE=Release \
    -DTARNOVELLE_CHECKS=OFF -DTARNOVELLE_TESTS=OFF
exec "$root/build/tarnovelle"
