#!/usr/bin/env bash
# Fuzzes the resource readers with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) for SECONDS, ten minutes by default. New inputs gather in
# build-fuzz/corpus; a failing input is written as crash-* in the current folder: fix
# the fault, then add the input to tests/fuzz/corpus so that every build replays it.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
SETUP_CALLER=fuzz.sh CC=clang CXX=clang++ "$root/scripts/setup.sh" --fuzz "$root/build-fuzz" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNOVELLE_FUZZ=ON
mkdir -p "$root/build-fuzz/corpus"
"$root/build-fuzz/tests/resource_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    "$root/build-fuzz/corpus" "$root/tests/fuzz/corpus"
