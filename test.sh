#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every test; the last line sums them up.
set -uo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh run test || { echo "could not install the packages the tests need"; exit 1; }

passed=0
failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Runs one ctest preset, or the command given that runs it, and adds its counts to the totals.
run_tests() {
    local preset=$1
    shift
    [ $# -gt 0 ] || set -- ctest --preset "$preset"
    echo "=== tests: $preset"
    "$@" 2>&1 | tee "$log"
    local line total bad
    line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
    if [ -z "$line" ]; then
        failed=$((failed + 1))
        echo "ctest $preset ran no test"
        return
    fi
    bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
}

# Configures and builds one preset; a build that fails counts as one failed test.
build() {
    local preset=$1
    echo "=== build: $preset"
    if cmake --preset "$preset" && cmake --build --preset "$preset"; then
        return 0
    fi
    failed=$((failed + 1))
    return 1
}

# Runs one libFuzzer target for a bounded time over its seeds and earlier findings; a crash counts
# as a failed test and its input is kept under build/fuzz/findings/ to become a regression case.
run_fuzzer() {
    local binary=build/fuzz/$1
    local target=${1##*/}
    shift
    local findings=build/fuzz/findings/$target
    local corpus
    corpus=$(mktemp -d)
    mkdir -p "$findings"
    echo "=== fuzz: $target (60 s)"
    if "$binary" -max_total_time=60 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "$@" >"$log" 2>&1; then
        passed=$((passed + 1))
        grep -E '^(stat::number_of_executed_units|Done )' "$log" || tail -n 2 "$log"
    else
        failed=$((failed + 1))
        tail -n 40 "$log"
        echo "fuzz: $target crashed; the input is in $findings/"
    fi
    rm -rf "$corpus"
}

build default && run_tests default
build sanitize && run_tests sanitize
if build fuzz; then
    run_fuzzer tests/inventory/fuzz/number_text_fuzzer tests/inventory/fuzz/corpus
    run_fuzzer tests/inventory/fuzz/display_text_fuzzer tests/inventory/fuzz/corpus-display
    run_fuzzer tests/inventory/fuzz/lookup_url_fuzzer tests/inventory/fuzz/corpus-lookup
    run_fuzzer tests/platform/linux/fuzz/smbios_table_fuzzer tests/data/smbios-dumps \
        tests/platform/linux/fuzz/regressions/smbios
    run_fuzzer tests/platform/linux/fuzz/udev_record_fuzzer tests/platform/linux/fuzz/corpus/udev \
        tests/platform/linux/fuzz/regressions/udev
fi

# Windows: each build's tests run under Debian's Wine of its architecture (tools/wine-run), the
# shipped 32-bit programs' under 32-bit Wine: on this machine where its kernel runs 32-bit programs,
# else in a guest machine that does (tools/guest, through tools/run-32-bit-tests). The 64-bit build
# comes first: the 32-bit programs' JSON is compared with its.
build mingw-x64 && run_tests mingw-x64
if build mingw-i686; then
    why="QUARVEL_WINE_IN_GUEST=1"
    if [ "${QUARVEL_WINE_IN_GUEST:-}" != 1 ] && why=$(tools/wine-run win32 --check); then
        run_tests mingw-i686 tools/run-32-bit-tests
    elif why_not=$(tools/guest check); then
        echo "32-bit Windows programs: $why; they run in the guest (tools/guest)"
        run_tests mingw-i686 tools/run-32-bit-tests
    else
        echo "32-bit Windows programs not run: $why, and no guest can run them: $why_not"
        failed=$((failed + 1))
    fi
fi

# What the retailer ships, the package and the 32-bit Windows programs, built twice afresh (their
# release presets, programs only), the second time from a copy of the sources, must be alike byte
# for byte: one test each.
for shipped in deb windows; do
    echo "=== reproducible: $shipped"
    if tools/check-reproducible.sh "$shipped"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
