#!/bin/bash
# How long a whole ./run takes to get the phone registered: STARTS runs one
# after the other (RUN_BUILD: nothing built; no display: Xvfb), each timed
# from "run: simboard, ... started", and from its start (Enter), to the
# count line ./run prints once the phone has registered, with BUSY busy
# loops beside it (0: as the machine is). Prints each start with the load
# average, then the least, median and most of both.
# Usage: bench/run_start.sh [STARTS] [BUSY] [BUILD_DIR]
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
starts=${1:-10}
busy=${2:-0}
build=${3:-$src/build}
work=$(mktemp -d /tmp/run_start.XXXXXX)
loops=() runpid=
cleanup() {
    [ -z "$runpid" ] || { kill -TERM "$runpid" 2>/dev/null; wait "$runpid" 2>/dev/null; }
    for p in "${loops[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$busy"); do
    (while :; do :; done) &
    loops+=($!)
done
# Seconds since the epoch, to the millisecond, when the text showed in the file.
seen() { # file text
    for _ in $(seq 3000); do
        grep -q -- "$2" "$1" 2>/dev/null && { date +%s.%N; return 0; }
        kill -0 "$runpid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
times=() entered=()
for i in $(seq "$starts"); do
    te=$(date +%s.%N)
    (unset DISPLAY WAYLAND_DISPLAY; RUN_ROOT="$work/root" RUN_BUILD="$build" exec setsid "$src/run" \
        >"$work/out" 2>&1 </dev/null) &
    runpid=$!
    t0=$(seen "$work/out" "^run: simboard, ") && t1=$(seen "$work/out" " warning and error lines while the phone started") ||
        { echo "run_start: start $i did not register:" >&2; tail -20 "$work/out" >&2; exit 1; }
    load=$(cut -d' ' -f1 /proc/loadavg)
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f", b - a}')
    e=$(awk -v a="$te" -v b="$t1" 'BEGIN {printf "%.1f", b - a}')
    times+=("$t") entered+=("$e")
    echo "start $i: registered $t s after the programs started, $e s after Enter (load $load)"
    kill -TERM "$runpid"
    wait "$runpid"
    runpid=
done
summary() { # what times...
    local what=$1
    shift
    printf '%s\n' "$@" | sort -n | awk -v b="$busy" -v w="$what" '{t[NR] = $1} END {
        printf "%d starts beside %d busy loops, %s: least %.1f s, median %.1f s, most %.1f s\n", NR, b, w, t[1],
            (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), t[NR]}'
}
summary "after the programs started" "${times[@]}"
summary "after Enter" "${entered[@]}"
