#!/bin/sh
# Idle CPU of deskui: runs it offscreen in a fresh PHONE_ROOT for a while
# and prints the share of one core it used. Usage: deskui_idle_cpu.sh DESKUI [SECONDS]
set -eu
bin=$1
secs=${2:-10}
PHONE_ROOT=$(mktemp -d)
export PHONE_ROOT QT_QPA_PLATFORM=offscreen
src=$(cd "$(dirname "$0")/.." && pwd)
"$bin" >/dev/null 2>&1 &
pid=$!
# Under set -e a failing command in the trap ends the script with its
# status: the stopped deskui's 143 must not become the script's.
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true; /usr/bin/python3 "$src/tests/peers/uiqueue_peer.py" --role daemon --wait 0 remove >/dev/null 2>&1 || true; rm -rf "$PHONE_ROOT"' EXIT
sleep 2  # past start-up
tick=$(getconf CLK_TCK)
t0=$(awk '{print $14 + $15}' /proc/$pid/stat)
sleep "$secs"
t1=$(awk '{print $14 + $15}' /proc/$pid/stat)
echo "deskui idle: $(( (t1 - t0) * 1000 / tick )) ms CPU in ${secs} s" \
     "($(awk -v d=$((t1 - t0)) -v t="$tick" -v s="$secs" 'BEGIN{printf "%.2f", 100*d/t/s}')% of a core)"
