#!/bin/bash
# Idle cost of the whole phone: starts it as ./run does (simboard, the local
# PBX stand-in, deskui under Xvfb when there is no display, phonecore), waits
# for Running and the home screen, then measures side by side over one
# window: phonecore, deskui, simboard, ./run's own processes (its
# supervisor, its watcher and the PBX stand-in's pbx.py), an idle baresip
# registered at the same kamailio, and a bare C loop that sleeps to 10 ms
# boundaries; and the forks of ./run's processes in the window. Prints CPU
# (share of a core: the scheduler's run time of all threads, in ns, not the
# 10 ms tick samples of utime/stime, which miss or overcharge processes that
# run for microseconds at tick-aligned times), wake-ups per second (context
# switches of all threads) and RSS of each, and the ratios to the bare loop.
# Usage: bench/idle.sh [SECONDS]
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-60}
root="$src/run-root"
work=$(mktemp -d /tmp/idle.XXXXXX)
runpid= bspid= looppid=
cleanup() {
    for p in $looppid $bspid; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    if [ -n "$runpid" ]; then
        kill -TERM "$runpid" 2>/dev/null
        wait "$runpid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

cc -O2 -o "$work/loop" "$src/bench/bare_loop.c" || { echo "idle: cannot build the bare loop" >&2; exit 1; }

# The last run's logs must not pass for this one's (./run builds before it
# lays run-root anew).
rm -f "$root/kolven/ramdisk/debugLogFile" "$root/kolven/ramdisk/UIDebugLog"
# Under its own Xvfb, as on a host without a display: ./run then asks for
# the GUI's screenshot every 5 s.
(unset DISPLAY WAYLAND_DISPLAY; exec setsid "$src/run" >"$work/run.out" 2>&1 </dev/null) &
runpid=$!
# Waits up to $3 s for a text in a file.
wait_for() { # file text seconds
    for _ in $(seq $(($3 * 10))); do
        grep -q -a -- "$2" "$1" 2>/dev/null && return 0
        kill -0 "$runpid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
wait_for "$root/kolven/ramdisk/debugLogFile" "PhState changed Registering to Running" 600 ||
    { echo "idle: the phone did not reach Running" >&2; tail -30 "$work/run.out" >&2; exit 1; }
wait_for "$root/kolven/ramdisk/UIDebugLog" "home state first entered" 60 ||
    { echo "idle: deskui did not show the home screen" >&2; exit 1; }
# ./run's child whose command line holds that word.
child() { ps -o pid= --ppid "$runpid" | while read -r p; do
    tr '\0' ' ' </proc/"$p"/cmdline 2>/dev/null | grep -q -- "$1" && echo "$p"; done | tail -1; }
pc=$(child /phonecore)
du=$(child /deskui)
sb=$(cat "$root/tmp/simboard/simboard.pid" 2>/dev/null)
wt=$(child runphone/watcher.py)
px=$(child pbx/pbx.py)

# An idle baresip: the PBX's second user at the same kamailio, on loopback.
pbxvalue() { /usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$root/pbx/pbx.json" "$1"; }
bs="$work/baresip"
mkdir -p "$bs"
printf 'sip_listen\t127.0.0.1:0\nnet_interface\t127.0.0.1\nmodule_path\t/usr/lib/baresip/modules\nmodule_app\taccount.so\n' >"$bs/config"
(umask 077 && printf '<sip:%s@127.0.0.1:%s;transport=udp>;auth_pass=%s;regint=600\n' "$(pbxvalue peer_user)" \
    "$(pbxvalue sip_port)" "$(cat "$root/pbx/peer.pw")" >"$bs/accounts")
/usr/bin/baresip -f "$bs" </dev/null >"$bs/out" 2>&1 &
bspid=$!
for _ in $(seq 100); do grep -q "200 OK" "$bs/out" && break; sleep 0.1; done
grep -q "200 OK" "$bs/out" || echo "idle: baresip did not register (measured all the same); its output: $(tail -3 "$bs/out")" >&2
"$work/loop" &
looppid=$!
sleep 2  # past the start-ups

names=(phonecore deskui simboard run watcher pbx.py baresip bare-loop)
pids=("$pc" "$du" "$sb" "$runpid" "$wt" "$px" "$bspid" "$looppid")
loop=7
# ./run's processes' children (the same while they fork nothing), and the
# CPU ticks of the children they reaped (a fork that ended meanwhile).
reaped() { for p in "$runpid" "$wt" "$px"; do sed 's/.*) //' /proc/"$p"/stat; done | awk '{n += $14 + $15} END {print n + 0}'; }
kids() { for p in "$runpid" "$wt" "$px"; do ps -o pid= --ppid "$p"; done | sort -n | tr -d ' ' | tr '\n' ' '; }
# Run time in microseconds, all threads.
cpu() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d\n", n / 1000}'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n + 0}'; }
declare -a c0 w0 c1 w1
for i in "${!pids[@]}"; do c0[i]=$(cpu "${pids[i]}"); w0[i]=$(switches "${pids[i]}"); done
load0=$(cut -d' ' -f1-3 /proc/loadavg)
kids0=$(kids)
reaped0=$(reaped)
sleep "$secs"
for i in "${!pids[@]}"; do c1[i]=$(cpu "${pids[i]}"); w1[i]=$(switches "${pids[i]}"); done
kids1=$(kids)
reaped1=$(reaped)
load1=$(cut -d' ' -f1-3 /proc/loadavg)

echo "idle phone, $secs s window, $(nproc) cores, load average $load0 before, $load1 after"
base=$(( c1[loop] - c0[loop] ))
[ "$base" -gt 0 ] || base=1
printf '%-10s %8s %12s %9s %8s\n' process "cpu %" "wakeups/s" "rss MiB" "x loop"
total=0
own=0
for i in "${!pids[@]}"; do
    p=${pids[i]}
    if [ -z "$p" ] || [ ! -d "/proc/$p" ]; then printf '%-10s %8s\n' "${names[i]}" "(not running)"; continue; fi
    d=$(( c1[i] - c0[i] ))
    [ "$i" -le 2 ] && total=$(( total + d ))
    [ "$i" -ge 3 ] && [ "$i" -le 5 ] && own=$(( own + d ))
    rss=$(awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$p/status")
    awk -v n="${names[i]}" -v d="$d" -v s="$secs" -v w=$(( w1[i] - w0[i] )) -v r="$rss" -v b="$base" \
        'BEGIN {printf "%-10s %8.3f %12.1f %9s %8.2f\n", n, 100 * d / 1e6 / s, w / s, r, d / b}'
done
awk -v d="$total" -v s="$secs" -v b="$base" \
    'BEGIN {printf "%-10s %8.3f %12s %9s %8.2f\n", "phone", 100 * d / 1e6 / s, "-", "-", d / b}'
awk -v d="$own" -v s="$secs" -v b="$base" \
    'BEGIN {printf "%-10s %8.3f %12s %9s %8.2f\n", "./run", 100 * d / 1e6 / s, "-", "-", d / b}'
if [ "$kids0" = "$kids1" ] && [ "$reaped0" = "$reaped1" ]; then
    echo "./run's processes forked nothing in the window (the same children, none reaped)"
else
    echo "./run's processes forked in the window: children before [$kids0], after [$kids1];" \
        "CPU ticks of children reaped: $((reaped1 - reaped0))"
fi
