#!/usr/bin/env bash
# Builds what the retailer ships twice, each time afresh, and compares the results byte for byte:
# the Debian package (preset package) and the 32-bit Windows programs (preset windows), for the
# host retailer.test.
#
#   tools/check-reproducible.sh [--signed FOLDER] [--deb FILE] [--host HOST] [--retailer NAME]
#                               [--maintainer "NAME <ADDRESS>"] deb|windows...
#
# The first build is build/reproducible/WHAT, from this tree. The second is made as someone else
# would make it: from a copy of this tree's sources in build/reproducible/copy/ (another folder,
# its files dated now), in that copy's build/reproducible/WHAT. Exit status 0 when every pair is
# alike; otherwise it names what differs.
#
# The Windows programs are checked under a signature too: the first build is signed (preset
# windows with QUARVEL_SIGNING_CERTIFICATE) with a throwaway certificate authority's certificate
# (tools/throwaway_signing_ca.py), and each signed program without its signature
# (osslsigncode remove-signature) must be the second build's unsigned one. With --signed, the
# signed programs are instead Quarvel.exe and quarvel-report.exe of FOLDER, a signed release, and
# the builds are made for its host and retailer's name (--host, --retailer) as its release build was.
#
# --deb FILE is a shipped Debian package: the package is built for its host and maintainer (--host,
# --maintainer) as its release build was, and FILE must be alike the first build's package.
set -euo pipefail
cd "$(dirname "$0")/.."
signed_release= shipped_deb= host=retailer.test retailer=
maintainer="Quarvel tests <quarvel@retailer.test>"
while [ $# -gt 0 ]; do
    case $1 in
        --signed) signed_release=$(realpath "$2"); shift 2 ;;
        --deb) shipped_deb=$(realpath "$2"); shift 2 ;;
        --maintainer) maintainer=$2; shift 2 ;;
        --host) host=$2; shift 2 ;;
        --retailer) retailer=$2; shift 2 ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || {
    echo "usage: $0 [--signed FOLDER] [--deb FILE] [--host HOST] [--retailer NAME]" \
        "[--maintainer \"NAME <ADDRESS>\"] deb|windows..." >&2
    exit 2
}

copy=build/reproducible/copy
rm -rf "$copy"
mkdir -p "$copy"
tar --exclude=./build --exclude=./.git -cf - . | tar -x --touch -f - -C "$copy"

# The signed programs, without their signatures, against the unsigned ones of the build UNSIGNED.
# They are those of --signed's folder, or FIRST's signed with a throwaway certificate.
signed_alike() {
    local first=$1 unsigned=$2 signed=$signed_release result=0
    if [ -z "$signed" ]; then
        local ca=build/reproducible/throwaway-ca
        rm -rf "$ca"
        python3 tools/throwaway_signing_ca.py "$ca" >/dev/null
        if ! { cmake "$first" -DQUARVEL_SIGNING_CERTIFICATE="$PWD/$ca/signer.p12" \
            -DQUARVEL_SIGNING_PASSWORD_FILE="$PWD/$ca/password" &&
            cmake --build "$first"; } >"$first-signed.log" 2>&1; then
            tail -n 20 "$first-signed.log"
            echo "windows: signing the build in $first failed (its output: $first-signed.log)"
            return 1
        fi
        signed=$first/app
    fi
    for program in Quarvel.exe quarvel-report.exe; do
        local removed=$first/$program.signature-removed
        if ! osslsigncode remove-signature -in "$signed/$program" -out "$removed" >/dev/null; then
            echo "windows: $signed/$program has no signature to remove"
            result=1
        elif cmp -s "$removed" "$unsigned/app/$program"; then
            echo "windows: $signed/$program without its signature alike the unsigned build"
        else
            result=1
            echo "windows: $signed/$program without its signature differs from $unsigned/app/$program:"
            cmp -l "$removed" "$unsigned/app/$program" | head -n 5 || true
        fi
    done
    return "$result"
}

status=0
for what in "$@"; do
    case $what in
        deb) preset=package target=package outputs=(quarvel_*.deb)
            settings=(-DQUARVEL_PACKAGE_MAINTAINER="$maintainer") ;;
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
            -DQUARVEL_RETAILER_HOST="$host" -DQUARVEL_RETAILER_NAME="$retailer" "${settings[@]}" &&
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
    if [ "$what" = windows ]; then
        signed_alike "${builds[0]}" "${builds[1]}" || status=1
    elif [ -n "$shipped_deb" ]; then
        if cmp -s "$shipped_deb" "${builds[0]}/$first"; then
            echo "deb: $shipped_deb alike the build ($first)"
        else
            status=1
            echo "deb: $shipped_deb differs from ${builds[0]}/$first:"
            cmp -l "$shipped_deb" "${builds[0]}/$first" | head -n 5 || true
        fi
    fi
done
exit "$status"
