#!/bin/bash
# Idle cost of deskui: runs it offscreen in a fresh PHONE_ROOT beside a bare
# loop that wakes at every 10 ms boundary, and prints for both, over the
# same window: CPU (the scheduler's run time of all threads, not the 10 ms
# tick samples of utime/stime, which miss processes that run for
# microseconds), wake-ups per second (context switches of all threads) and
# the CPU per wake-up; then deskui's ratio to the loop.
# Usage: deskui_idle_cpu.sh DESKUI [SECONDS]
set -uo pipefail
bin=$1
secs=${2:-10}
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/deskui_idle.XXXXXX)
PHONE_ROOT=$work/root
mkdir -p "$PHONE_ROOT"
export PHONE_ROOT QT_QPA_PLATFORM=offscreen
pid= looppid=
cleanup() {
    for p in $pid $looppid; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    /usr/bin/python3 "$src/tests/peers/uiqueue_peer.py" --role daemon --wait 0 remove >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

cc -O2 -o "$work/loop" "$src/bench/bare_loop.c" || { echo "deskui idle: cannot build the bare loop" >&2; exit 1; }
"$bin" >"$work/deskui.out" 2>&1 </dev/null &
pid=$!
"$work/loop" &
looppid=$!
sleep 2  # past start-up
kill -0 "$pid" 2>/dev/null || { echo "deskui idle: deskui stopped at start-up:" >&2; tail -5 "$work/deskui.out" >&2; exit 1; }

# Run time in microseconds and context switches, all threads.
cpu() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d\n", n / 1000}'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n + 0}'; }
c0=$(cpu $pid) w0=$(switches $pid) l0=$(cpu $looppid) lw0=$(switches $looppid)
load=$(cut -d' ' -f1-3 /proc/loadavg)
sleep "$secs"
c1=$(cpu $pid) w1=$(switches $pid) l1=$(cpu $looppid) lw1=$(switches $looppid)
kill -0 "$pid" 2>/dev/null || { echo "deskui idle: deskui stopped during the window" >&2; exit 1; }

echo "deskui idle, $secs s window, load average $load"
row() { # name run-time-µs switches
    awk -v n="$1" -v d="$2" -v w="$3" -v s="$secs" \
        'BEGIN {printf "%-10s %8.1f ms CPU (%.3f%% of a core) %7.1f wakeups/s %7.1f us per wakeup\n",
                n, d / 1000, 100 * d / 1e6 / s, w / s, d / (w > 0 ? w : 1)}'
}
row deskui $((c1 - c0)) $((w1 - w0))
row bare-loop $((l1 - l0)) $((lw1 - lw0))
awk -v d=$((c1 - c0)) -v b=$((l1 - l0)) 'BEGIN {printf "deskui / bare loop: %.2fx\n", d / (b > 0 ? b : 1)}'
