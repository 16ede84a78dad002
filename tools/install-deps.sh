#!/usr/bin/env bash
# Installs the Debian packages of tools/packages.txt that this machine lacks. A package named with an
# architecture (wine32:i386) brings that architecture into dpkg first. Nothing is asked of apt when
# everything is there already, so a second run needs neither root nor the network.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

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
while read -r package; do
    package=${package%%#*}
    package=${package//[[:space:]]/}
    [ -n "$package" ] || continue
    installed "$package" && continue
    missing+=("$package")
    [[ $package == *:* ]] && architectures+=("${package##*:}")
done <"$here/packages.txt"

[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
for architecture in ${architectures[@]+"${architectures[@]}"}; do
    if [ "$architecture" != "$(dpkg --print-architecture)" ] &&
        ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
        "${sudo[@]}" dpkg --add-architecture "$architecture"
    fi
done
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
