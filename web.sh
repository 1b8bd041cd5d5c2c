#!/usr/bin/env bash
# Builds the browser version into a folder of static files (build-web/site) and serves it:
#   ./web.sh [--lan] [PORT]     (default 8080; Ctrl-C stops)
# --lan listens on this machine's network addresses as well, for a phone on the same network.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
host=127.0.0.1
if [[ ${1:-} == --lan ]]; then host=0.0.0.0; shift; fi
port=${1:-8080}
[[ $port =~ ^[0-9]+$ ]] || { echo "usage: ./web.sh [--lan] [PORT]" >&2; exit 2; }

SETUP_CALLER=web.sh "$root/scripts/setup.sh" --web "$root/build-web"
echo "web.sh: the game for the browser is in $root/build-web/site; Ctrl-C stops the server."
if [[ $host == 0.0.0.0 ]]; then
    for address in $(hostname -I 2>/dev/null); do
        [[ $address == *:* ]] && continue   # listening on IPv4 only
        echo "web.sh: on this network: http://$address:$port/ (plain HTTP: the game plays; offline and install need HTTPS)"
    done
fi
exec node "$root/web/serve.mjs" "$root/build-web/site" "$port" "$host"
