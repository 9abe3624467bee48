#!/bin/bash
# Builds the clang fuzz tree and runs every fuzz target briefly on its
# committed corpus. Usage: smoke.sh [--build-only] SOURCE_DIR FUZZ_BUILD_DIR [SECONDS]
set -euo pipefail
build_only=0
if [ "${1:-}" = --build-only ]; then
    build_only=1
    shift
fi
src=$1
out=$2
secs=${3:-10}
CC=clang CXX=clang++ cmake -S "$src" -B "$out" -G Ninja -DFUZZ=ON -DSANITIZE=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Low priority beside the tests; built alone before them (--build-only),
# at normal priority: a busy machine's other work would starve it.
if [ "$build_only" = 1 ]; then
    cmake --build "$out" --target fuzzers
else
    nice -n 19 cmake --build "$out" --target fuzzers
fi
[ "$build_only" = 0 ] || exit 0
# The corpus copies and the fuzzers' own folders go in one folder of this
# run, removed however it ends.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export TMPDIR=$tmp
status=0
while IFS='|' read -r name bin corpus; do
    [ -n "$name" ] || continue
    # Without its folder the copy below would take "/." and fill the disk.
    if [ -z "$corpus" ] || [ ! -d "$corpus" ]; then
        echo "FUZZ FAILURE in $name: no corpus folder '$corpus'"
        status=1
        continue
    fi
    work=$(mktemp -d -p "$tmp")
    cp -r "$corpus"/. "$work"/
    # The phone's files a target reaches live in a phone root of its own.
    root=$(mktemp -d -p "$tmp")
    # The far end's stream rule has the most paths to walk: a minute.
    run=$secs
    if [ "$name" = medialib_stream_fuzz ] && [ "$secs" -lt 60 ]; then
        run=60
    fi
    echo "== $name ($run s)"
    if ! PHONE_ROOT=$root PHONE_SOURCE_DIR=$src "$bin" -max_total_time="$run" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 "$work" > "$out/$name.log" 2>&1; then
        echo "FUZZ FAILURE in $name:"
        tail -60 "$out/$name.log"
        status=1
    else
        grep -E 'stat::number_of_executed_units|Done' "$out/$name.log" | tail -2 || true
    fi
    rm -rf "$work" "$root"
done < "$out/fuzzers.txt"
exit $status
