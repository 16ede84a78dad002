#!/usr/bin/env bash
# Builds what the retailer ships twice, each time afresh, and compares the results byte for byte:
# the Debian package (preset package) and the 32-bit Windows programs (preset windows), for the
# host retailer.test.
#
#   tools/check-reproducible.sh deb|windows...
#
# The first build is build/reproducible/WHAT, from this tree. The second is made as someone else
# would make it: from a copy of this tree's sources in build/reproducible/copy/ (another folder,
# its files dated now), in that copy's build/reproducible/WHAT. Exit status 0 when every pair is
# alike; otherwise it names what differs.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || { echo "usage: $0 deb|windows..." >&2; exit 2; }

copy=build/reproducible/copy
rm -rf "$copy"
mkdir -p "$copy"
tar --exclude=./build --exclude=./.git -cf - . | tar -x --touch -f - -C "$copy"

status=0
for what in "$@"; do
    case $what in
        deb) preset=package target=package outputs=(quarvel_*.deb)
            settings=(-DQUARVEL_PACKAGE_MAINTAINER="Quarvel tests <quarvel@retailer.test>") ;;
        windows) preset=windows target=all outputs=(app/Quarvel.exe app/quarvel-report.exe)
            settings=() ;;
        *) echo "$0: nothing called $what to build" >&2; exit 2 ;;
    esac
    builds=()
    for source in . "$copy"; do
        build=$source/build/reproducible/$what
        builds+=("$build")
        rm -rf "$build"
        mkdir -p "$build"
        if ! { cmake -S "$source" --preset "$preset" -B "$build" \
            -DQUARVEL_RETAILER_HOST=retailer.test "${settings[@]}" &&
            QUARVEL_PACKAGE_FOR_TESTS=1 cmake --build "$build" --target "$target"; } >"$build.log" 2>&1; then
            tail -n 20 "$build.log"
            echo "$what: the build in $build failed (its output: $build.log)"
            exit 1
        fi
    done
    for output in "${outputs[@]}"; do
        first=$(cd "${builds[0]}" && echo $output)
        second=$(cd "${builds[1]}" && echo $output)
        if cmp -s "${builds[0]}/$first" "${builds[1]}/$second"; then
            echo "$what: $first alike in both builds ($(stat -c %s "${builds[0]}/$first") bytes)"
        else
            status=1
            echo "$what: $first differs between ${builds[0]} and ${builds[1]}:"
            cmp -l "${builds[0]}/$first" "${builds[1]}/$second" | head -n 5 || true
        fi
    done
done
exit "$status"
