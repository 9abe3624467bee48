#!/bin/sh
# Mouth-to-ear delay of a call before and after a late burst and a stall:
# the whole phone answers a far end of our own that sends silence with a
# loud marker every 500 ms; 3 s in, 200 ms of its packets are held and then
# sent at once, 5 s later the phone's daemon is stopped for 150 ms
# (SIGSTOP/SIGCONT by its pid). Each marker's mouth-to-ear is the wall time
# the earpiece WAV's length (polled every 5 ms) passed the marker's first
# loud sample, less the moment the far end sent it. Printed: the median
# before, from 2.5 s after the burst and from 2.5 s after the stall, the
# most above before from 2.5 s on, and the same medians on the earpiece's
# own sample clock; once on the machine as it is and once beside 8 busy
# loops, with the machine's load.
# Usage: bench/mouth_to_ear.sh [BUILD_DIR] [RUNS OF EACH]
set -u
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build}
runs=${2:-2}
cmake --build "$build" --target playout_e2e_tests >/dev/null || exit 1
test=$build/tests/e2e/playout_e2e_tests
. "$src/bench/busy.sh"

measure() {
    echo "== $1"
    n=0
    while [ "$n" -lt "$runs" ]; do
        n=$((n + 1))
        load=$(cut -d' ' -f1-3 /proc/loadavg)
        out=$(PLAYOUT_FIGURES=1 "$test" --gtest_filter=PlayoutE2eTest.ALateBurstAndAStallLeaveNoLastingDelay 2>&1)
        line=$(printf '%s\n' "$out" | grep '^mouth-to-ear:')
        if [ -n "$line" ]; then
            echo "  run $n (load $load): ${line#mouth-to-ear: }"
        else
            echo "  run $n (load $load): the call did not run through:"
            printf '%s\n' "$out" | grep -E 'Failure|error' | head -5
        fi
    done
}

measure "quiet"
start_busy 8
measure "beside 8 busy loops"
stop_busy
