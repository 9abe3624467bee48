#!/bin/bash
# Builds the clang fuzz tree and runs every fuzz target briefly on its
# committed corpus. Usage: smoke.sh SOURCE_DIR FUZZ_BUILD_DIR [SECONDS]
set -euo pipefail
src=$1
out=$2
secs=${3:-10}
CC=clang CXX=clang++ cmake -S "$src" -B "$out" -G Ninja -DFUZZ=ON -DSANITIZE=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Low priority: the tests running beside it keep their CPU.
nice -n 19 cmake --build "$out" --target fuzzers
status=0
while IFS='|' read -r name bin corpus; do
    [ -n "$name" ] || continue
    work=$(mktemp -d)
    cp -r "$corpus"/. "$work"/ 2>/dev/null || true
    echo "== $name ($secs s)"
    if ! "$bin" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 "$work" > "$out/$name.log" 2>&1; then
        echo "FUZZ FAILURE in $name:"
        tail -60 "$out/$name.log"
        status=1
    else
        grep -E 'stat::number_of_executed_units|Done' "$out/$name.log" | tail -2 || true
    fi
    rm -rf "$work"
done < "$out/fuzzers.txt"
exit $status
