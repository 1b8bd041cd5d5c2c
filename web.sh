#!/usr/bin/env bash
# Builds the browser version into a folder of static files (build-web/site) and serves
# it on localhost for a look:   ./web.sh [PORT]     (default 8080; Ctrl-C stops)
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
port=${1:-8080}

# What the browser build needs: Emscripten, llvm-rc for the resources, node to serve.
missing=()
for package in emscripten llvm cmake make nodejs; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

site=$("$root/scripts/build_web.sh" "$root/build-web")
echo "Tarnovelle for the browser is in $site"
echo "Open the address below in a browser; Ctrl-C stops the server."
exec node "$root/web/serve.mjs" "$site" "$port"
