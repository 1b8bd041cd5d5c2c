#!/usr/bin/env bash
# Tries the README's commands as a newcomer would, each on a fresh minimal Debian 12 in a
# chroot, and prints what each cost: lines printed, minutes, packages, disk, result.
#   scripts/fresh_debian.sh [--only play,web,test] [--dir DIR] [--keep-base]
# Needs root and debootstrap; clones the commit checked out here (uncommitted changes are
# not tried). Run it after any change to set-up, packages, package.json or the build.
set -euo pipefail
# The whole script is one block, read before it runs: editing the file meanwhile is safe.
{
root=$(cd "$(dirname "$0")/.." && pwd)

only=play,web,test
dir=/var/tmp/tarnovelle-fresh
keep_base=no
while (($#)); do
    case $1 in
        --only) only=$2; shift 2 ;;
        --dir) dir=$2; shift 2 ;;
        --keep-base) keep_base=yes; shift ;;
        *) echo "usage: $0 [--only play,web,test] [--dir DIR] [--keep-base]" >&2; exit 2 ;;
    esac
done
[[ $(id -u) -eq 0 ]] || { echo "fresh_debian.sh: needs root (debootstrap, chroot)." >&2; exit 1; }
command -v debootstrap >/dev/null ||
    { echo "fresh_debian.sh: needs debootstrap: apt-get install debootstrap" >&2; exit 1; }
mkdir -p "$dir/logs" /tmp/.X11-unix
dir=$(cd "$dir" && pwd)
commit=$(git -C "$root" rev-parse HEAD)
[[ -z $(git -C "$root" status --porcelain) ]] ||
    echo "fresh_debian.sh: note: uncommitted changes are not tried, only $commit."

# Rows: command, user, what the command is given. Cheap rows first.
#   nosudo: a user on a system without sudo; sudoer: a user whom sudo lets in without
#   a password; root: the system's administrator.
ROWS=(
    "play nosudo"
    "web nosudo"
    "test nosudo"
    "play root"
    "play sudoer"
    "web root"
    "test root"
)

xvfb_pid=
current=
# shellcheck disable=SC2317 # called by the trap
cleanup() {
    [[ -n $current ]] && release "$current"
    [[ -n $xvfb_pid ]] && { kill "$xvfb_pid" 2>/dev/null || true; }
    if [[ $keep_base == no && -d $dir/base ]]; then remove_tree "$dir/base"; fi
    return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mounts_under() { awk -v d="$1/" 'index($2, d) == 1 { print $2 }' /proc/mounts; }

# Ends every process whose root is the chroot, then undoes its mounts, deepest first.
release() {
    local tree=$1 proc
    for proc in /proc/[0-9]*; do
        if [[ $(readlink "$proc/root" 2>/dev/null) == "$tree" ]]; then
            kill -9 "${proc#/proc/}" 2>/dev/null || true
        fi
    done
    sleep 1
    local mount
    for mount in $(mounts_under "$tree" | sort -r); do
        umount "$mount" 2>/dev/null || umount -l "$mount"
    done
}

# Never removes a tree that still has anything mounted inside it.
remove_tree() {
    release "$1"
    if [[ -n $(mounts_under "$1") ]]; then
        echo "fresh_debian.sh: $1 still has mounts; left in place." >&2
        return 1
    fi
    rm -rf --one-file-system "$1"
}

in_tree() { chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "${@:2}"; }

mount_tree() {
    local tree=$1 point
    for point in proc sys dev dev/pts tmp/.X11-unix; do
        mkdir -p "$tree/$point"
        mount --bind "/$point" "$tree/$point"
    done
}

# A minbase Debian 12 with git and ca-certificates, the host's mirror, its CA bundle
# (so that the registries answer as on the host) and its name server.
make_base() {
    local base=$dir/base
    [[ -f $base/.ready ]] && return
    [[ -d $base ]] && remove_tree "$base"
    local mirror
    mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    mirror=${mirror:-http://deb.debian.org/debian}
    echo "fresh_debian.sh: making a minbase Debian 12 from $mirror (log: $dir/logs/base.log)"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$dir/logs/base.log" 2>&1
    cp /etc/apt/sources.list.d/*.sources "$base/etc/apt/sources.list.d/" 2>/dev/null || true
    cp /etc/resolv.conf "$base/etc/resolv.conf"
    current=$base
    mount_tree "$base"
    {
        in_tree "$base" apt-get update
        in_tree "$base" env DEBIAN_FRONTEND=noninteractive apt-get install -y git ca-certificates
        local bundle=${NODE_EXTRA_CA_CERTS:-${SSL_CERT_FILE:-}}
        if [[ -n $bundle && -f $bundle ]]; then
            cp "$bundle" "$base/usr/local/share/ca-certificates/host-bundle.crt"
            in_tree "$base" update-ca-certificates
        fi
        in_tree "$base" apt-get clean
    } >>"$dir/logs/base.log" 2>&1
    release "$base"
    current=
    touch "$base/.ready"
}

# shellcheck disable=SC2016 # dpkg's own field syntax
packages_in() { in_tree "$1" dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed'; }
megabytes_of() { du -sxm "$1" | cut -f1; }

start_xvfb() {
    [[ -n $xvfb_pid ]] && return
    local display
    for display in $(seq 90 120); do
        [[ -e /tmp/.X11-unix/X$display ]] || break
    done
    Xvfb ":$display" -screen 0 800x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export FRESH_DISPLAY=:$display
    sleep 2
}

# Runs one row in a fresh copy of the base; appends its line to the table.
run_row() {
    local command=$1 user=$2 name="$1-$2"
    local tree=$dir/$name log=$dir/logs/$name.log
    [[ -d $tree ]] && remove_tree "$tree"
    cp -a "$dir/base" "$tree"
    current=$tree
    mount_tree "$tree"
    local home=/root login=root
    if [[ $user != root ]]; then
        home=/home/tester login=tester
        in_tree "$tree" useradd -m -s /bin/bash tester
        if [[ $user == sudoer ]]; then
            in_tree "$tree" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q sudo \
                >>"$dir/logs/base.log" 2>&1
            echo 'tester ALL=(ALL) NOPASSWD: ALL' >"$tree/etc/sudoers.d/tester"
            chmod 440 "$tree/etc/sudoers.d/tester"
        fi
    fi
    git clone -q --no-checkout "$root" "$tree$home/tarnovelle"
    git -C "$tree$home/tarnovelle" checkout -q "$commit"
    [[ $user != root ]] && in_tree "$tree" chown -R tester:tester "$home/tarnovelle"

    local packages_before megabytes_before
    packages_before=$(packages_in "$tree")
    megabytes_before=$(megabytes_of "$tree")
    local run=(./"$command".sh) port=$((18000 + RANDOM % 1000))
    [[ $command == web ]] && run=(./web.sh --lan "$port")
    local as_user=(env)
    [[ $user != root ]] && as_user=(runuser -u tester --)
    local start end status=none result built=
    start=$(date +%s)
    # Made here, so the watch below never reads it before the command's shell creates it.
    : >"$log"
    setsid chroot "$tree" "${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
        HOME="$home" USER="$login" TERM=dumb LANG=C.UTF-8 \
        DISPLAY="${FRESH_DISPLAY:-}" NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
        SSL_CERT_FILE=/etc/ssl/certs/ca-certificates.crt \
        bash -c 'cd ~/tarnovelle && exec "$@"' run "${run[@]}" </dev/null >"$log" 2>&1 &
    local pid=$!
    # play and web keep running once they work: watch for the window or the page.
    while kill -0 "$pid" 2>/dev/null; do
        [[ -z $built ]] && grep -q "^$command.sh: building " "$log" && built=$(date +%s)
        if [[ $command == play ]] &&
            DISPLAY=$FRESH_DISPLAY xdotool search --name '^Tarnovelle$' >/dev/null 2>&1; then
            sleep 2
            DISPLAY=$FRESH_DISPLAY import -window root "$dir/logs/$name.png"
            status=window
            break
        fi
        if [[ $command == web ]] && page_plays "$port"; then status=page; break; fi
        sleep 2
    done
    end=$(date +%s)
    # What the command printed until then (not what stopping it adds), and of that what
    # is its own: besides the compiler's progress and CTest's two lines per test.
    local lines own
    lines=$(wc -l <"$log")
    own=$(grep -cvE '^\[ *[0-9]+%\]|^ *[0-9]+/[0-9]+ Test +#|^ +Start +[0-9]+:' "$log" || true)
    if [[ $status == none ]]; then
        wait "$pid" && status=0 || status=$?
    else
        kill -TERM -- "-$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    local tally
    tally=$(grep -o '[0-9]*% tests passed.*' "$log" | tail -1 || true)
    case $user/$command/$status in
        nosudo/*/1) result="exit 1: $(grep -c "^$command.sh: " "$log" || true) lines saying why" ;;
        */play/window) result="ok: the game's window opened" ;;
        */web/page) result="ok: page and game fetched over the network address" ;;
        */test/0) result="ok: $tally" ;;
        *) result="FAILED (exit $status) $tally" ;;
    esac
    # The command as it was run: --lan adds a line for each network address to web.sh's output.
    local shown=$command.sh
    [[ $command == web ]] && shown="web.sh --lan"
    printf '| %s | %s | %s (%s) | %s | %s | %s | %s |\n' "$shown" "$user" "$lines" "$own" \
        "$(minutes "$start" "$end")${built:+ (build $(minutes "$built" "$end"))}" \
        "$(($(packages_in "$tree") - packages_before))" \
        "$(($(megabytes_of "$tree") - megabytes_before))" "$result" >>"$table"
    tail -n 1 "$table"
    remove_tree "$tree"
    current=
}

minutes() { awk -v s=$(($2 - $1)) 'BEGIN { printf "%.1f", s / 60 }'; }

# The page as a phone on the same network would fetch it: the machine's address, the
# page, and the game's program with the type browsers require.
page_plays() {
    local address
    address=$(hostname -I 2>/dev/null | awk '{ print $1 }')
    address=${address:-127.0.0.1}
    curl -sf -o /dev/null "http://$address:$1/" 2>/dev/null &&
        [[ $(curl -sf -o /dev/null -w '%{content_type}' "http://$address:$1/tarnovelle.wasm") == application/wasm ]]
}

# Runs given different --only lists may share one --dir (with --keep-base).
table=$dir/table-${only//,/-}.md
make_base
printf '| command | user | lines (own) | minutes (build) | packages | MB | result |\n|---|---|---|---|---|---|---|\n' \
    >"$table"
for row in "${ROWS[@]}"; do
    read -r command user <<<"$row"
    [[ ,$only, == *,$command,* ]] || continue
    [[ $command == play ]] && start_xvfb
    run_row "$command" "$user"
done
echo
echo "Fresh Debian 12, commit ${commit:0:12}, $(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg):"
cat "$table"
exit
}
