#!/bin/bash
# Builds the clang fuzz tree and runs every fuzz target briefly on its
# committed corpus.
# Usage: smoke.sh [--build-only [--expect NAMES] | --run NAME] SOURCE_DIR FUZZ_BUILD_DIR [SECONDS]
#   --build-only     builds the tree only; with --expect, fails unless the
#                    tree's targets are the NAMES given (one argument,
#                    space-separated)
#   --run NAME       runs the target NAME of a tree built already
set -euo pipefail
build_only=0
only=
expect=
while [ $# -gt 0 ]; do
    case "$1" in
        --build-only) build_only=1 ;;
        --run) only=$2; shift ;;
        --expect) expect=$2; shift ;;
        *) break ;;
    esac
    shift
done
src=$1
out=$2
secs=${3:-10}
if [ -z "$only" ]; then
    CC=clang CXX=clang++ cmake -S "$src" -B "$out" -G Ninja -DFUZZ=ON -DSANITIZE=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    # Low priority beside the tests; --build-only at the priority it is
    # given (./test: before the tests, beside the tree's build, a little
    # below it): on a busy machine nice 19 would starve it.
    if [ "$build_only" = 1 ]; then
        cmake --build "$out" --target fuzzers
    else
        nice -n 19 cmake --build "$out" --target fuzzers
    fi
fi
names() { cut -d'|' -f1 "$out/fuzzers.txt" | grep . | sort; }
if [ "$build_only" = 1 ]; then
    [ -n "$expect" ] || exit 0
    wanted=$(printf '%s\n' $expect | sort)
    if [ "$(names)" != "$wanted" ]; then
        echo "FUZZ FAILURE: the fuzz tree's targets are not the ones the tests run:"
        diff <(echo "$wanted") <(names) || true
        exit 1
    fi
    exit 0
fi
if [ -n "$only" ] && ! names | grep -qxF "$only"; then
    echo "FUZZ FAILURE in $only: no such target in $out/fuzzers.txt"
    exit 1
fi
# The corpus copies and the fuzzers' own folders go in one folder of this
# run, removed however it ends.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export TMPDIR=$tmp
status=0
while IFS='|' read -r name bin corpus; do
    [ -n "$name" ] || continue
    [ -z "$only" ] || [ "$name" = "$only" ] || continue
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
