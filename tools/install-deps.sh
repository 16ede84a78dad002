#!/usr/bin/env bash
# Installs the Debian packages of the named lists that this machine lacks:
#
#   tools/install-deps.sh run          what building and running Quarvel need (tools/packages-run.txt)
#   tools/install-deps.sh run test     and what every target and test need (tools/packages-test.txt)
#
# A package named with an architecture (wine32:i386) brings that architecture into dpkg first.
# Nothing is asked of apt when everything is there already, so a second run needs neither root nor
# the network. While another package manager holds apt's or dpkg's lock, it waits (up to
# QUARVEL_APT_LOCK_WAIT seconds, 30 minutes unless set) instead of failing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || { echo "usage: $0 run [test]" >&2; exit 2; }
wait_seconds=${QUARVEL_APT_LOCK_WAIT:-1800}

# Whether the package (name or name:arch) is installed. A package installed for two architectures
# prints one status line for each, so each line is read on its own.
installed() {
    local line
    while IFS= read -r line; do
        [ "$line" = "install ok installed" ] && return 0
    done < <(dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null || true)
    return 1
}

missing=()
architectures=()
for list in "$@"; do
    [ -f "$here/packages-$list.txt" ] || { echo "$0: no list $here/packages-$list.txt" >&2; exit 2; }
    while read -r package; do
        package=${package%%#*}
        package=${package//[[:space:]]/}
        [ -n "$package" ] || continue
        installed "$package" && continue
        missing+=("$package")
        [[ $package == *:* ]] && architectures+=("${package##*:}")
    done <"$here/packages-$list.txt"
done

[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt=("${sudo[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -q
     -o "DPkg::Lock::Timeout=$wait_seconds")
for architecture in ${architectures[@]+"${architectures[@]}"}; do
    if [ "$architecture" != "$(dpkg --print-architecture)" ] &&
        ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
        "${sudo[@]}" dpkg --add-architecture "$architecture"
    fi
done

# apt-get waits for dpkg's lock itself (DPkg::Lock::Timeout), but not for the lock on the package
# lists that an update takes: the update is tried again while another one holds that.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
waited=0
until "${apt[@]}" update 2>&1 | tee "$out"; [ "${PIPESTATUS[0]}" -eq 0 ]; do
    grep -q "Could not get lock" "$out" && [ "$waited" -lt "$wait_seconds" ] || exit 1
    [ "$waited" -gt 0 ] || echo "Waiting for another package manager to finish..."
    sleep 5
    waited=$((waited + 5))
done
"${apt[@]}" install -y --no-install-recommends "${missing[@]}"
