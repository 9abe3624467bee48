#!/bin/bash
# The phone as a new user meets it, from one ./run (under its own Xvfb):
# ./run's start to the home screen and to registered, the answer latency
# (hook up to the phone's 200 OK on the loopback capture), RSS and idle CPU
# over 10 s of phonecore and deskui; beside each, baresip's figure for the
# same registration (user 202 at the same kamailio, its start to
# registered) and call (a second baresip calls it straight; its accept
# command to its 200 OK on the capture), its RSS and idle CPU.
# ./run's start includes its package check and an up-to-date build.
# Usage: bench/phone_e2e.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root="$here/run-root"
work=$(mktemp -d /tmp/phone_e2e.XXXXXX)
runpid=
pids=()
cleanup() {
    for p in "${pids[@]}"; do
        kill -TERM -- -"$p" 2>/dev/null || kill -TERM "$p" 2>/dev/null || true
    done
    if [ -n "$runpid" ]; then
        kill -TERM "$runpid" 2>/dev/null || true
        wait "$runpid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
mono() { /usr/bin/python3 -c 'import time; print("%.3f" % time.monotonic())'; }
wall() { date +%s.%N; }
wait_for() { # file, text, seconds
    for _ in $(seq $(($3 * 20))); do
        grep -qF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "phone_e2e: no \"$2\" in $1:" >&2
    tail -20 "$1" >&2
    exit 1
}
minus() { /usr/bin/python3 -c "import sys; print('%.0f' % ((float(sys.argv[1]) - float(sys.argv[2])) * 1000))" "$1" "$2"; }

# The phone: ./run from its start.
start=$(mono)
(unset DISPLAY WAYLAND_DISPLAY; exec setsid "$here/run" >"$work/run.out" 2>&1 </dev/null) &
runpid=$!
wait_for "$work/run.out" "run: call the phone from baresip" 600
wait_for "$root/kolven/ramdisk/debugLogFile" "PhState changed Registering to Running" 120
registered=$(mono)
wait_for "$root/logs/deskui.log" "home state first entered at monotonic" 60
home=$(sed -n 's/.*home state first entered at monotonic \([0-9.]*\) s.*/\1/p' "$root/logs/deskui.log" | head -1)
sip=$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["sip_port"])' "$root/pbx/pbx.json")
# This ./run's programs (its descendants): other phones may run beside it.
under_run() { /usr/bin/python3 "$here/bench/under_run.py" "$runpid" "$1"; }
phonecore=$(under_run phonecore)
deskui=$(under_run deskui)

# baresip as user 202 (./run's configuration) and its control port; a
# second baresip, not registered, to call it straight.
bsport=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
ctlport=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work/b" "$work/a"
sed -e "s/^sip_listen.*/sip_listen\t\t127.0.0.1:$bsport/" -e "/^module\t\t\tstdio.so/d" "$root/baresip/config" >"$work/b/config"
printf 'module_app\t\tctrl_tcp.so\nctrl_tcp_listen\t\t127.0.0.1:%s\n' "$ctlport" >>"$work/b/config"
cp -p "$root/baresip/accounts" "$work/b/accounts"
sed -e "/^module\t\t\tstdio.so/d" "$root/baresip/config" >"$work/a/config"
echo "<sip:bench@127.0.0.1>;regint=0" >"$work/a/accounts"
# Both on the loopback address: without a default route baresip finds no
# address of its own and never registers or calls.
for d in a b; do
    grep -q '^net_interface' "$work/$d/config" || printf 'net_interface\t\t127.0.0.1\n' >>"$work/$d/config"
done
tcpdump -i lo -U -s 0 -w "$work/lo.pcap" "udp port 5060 or udp port $sip or udp port $bsport" >/dev/null 2>&1 &
pids+=($!)
bstart=$(mono)
setsid baresip -f "$work/b" >"$work/b/out" 2>&1 </dev/null &
pids+=($!)
sleep 0.2
kill -0 "${pids[-1]}" 2>/dev/null || { echo "phone_e2e: baresip exited at its start:" >&2; cat "$work/b/out" >&2; exit 1; }
wait_for "$work/b/out" "200 OK (kamailio" 30
bregistered=$(mono)
bs=$(pgrep -f "baresip -f $work/b" | head -1)

# Idle: 10 s with nothing to do.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
before=("$(ticks "$phonecore")" "$(ticks "$deskui")" "$(ticks "$bs")")
sleep 10
after=("$(ticks "$phonecore")" "$(ticks "$deskui")" "$(ticks "$bs")")
rsses=("$(rss "$phonecore")" "$(rss "$deskui")" "$(rss "$bs")")
hz=$(getconf CLK_TCK)
cpu() { /usr/bin/python3 -c "import sys; print('%.1f' % ((int(sys.argv[2]) - int(sys.argv[1])) * 100.0 / int(sys.argv[3]) / 10))" "$1" "$2" "$hz"; }

# The phone answers baresip's call with the handset.
export PHONE_ROOT="$root"
baresip_cmd() { /usr/bin/python3 "$here/bench/baresip_ctl.py" "$ctlport" "$1"; }
baresip_cmd "dial sip:201@127.0.0.1:$sip"
wait_for "$root/kolven/ramdisk/debugLogFile" "to [CALLFSM_STATE_RINGING]" 15
sleep 0.5
hookup=$(wall)
"$here/platform/board/simboardctl" hook up >/dev/null
wait_for "$work/b/out" "Call established" 10
sleep 1
"$here/platform/board/simboardctl" hook down >/dev/null
wait_for "$work/b/out" "terminated" 10

# baresip answers the second one's call with its accept command.
setsid baresip -f "$work/a" -e "/dial sip:202@127.0.0.1:$bsport" >"$work/a/out" 2>&1 </dev/null &
pids+=($!)
wait_for "$work/b/out" "Incoming call" 15
sleep 0.5
accept=$(wall)
baresip_cmd "accept"
wait_for "$work/a/out" "Call established" 10
sleep 1
kill -TERM "${pids[0]}"
sleep 0.5

ok200() { # source port, destination port (or ""), epoch: the first 200 OK to an INVITE sent so after it
    tshark -n -r "$work/lo.pcap" -d "udp.port==$sip,sip" -d "udp.port==$bsport,sip" \
        -Y "udp.srcport == $1 && ${2:+udp.dstport == $2 && }frame.time_epoch >= $3 && sip.Status-Code == 200 && sip.CSeq.method == \"INVITE\"" \
        -T fields -e frame.time_epoch 2>/dev/null | head -1
}
# The phone answers this run's PBX (its port is this run's own); baresip
# answers the second one straight.
phone200=$(ok200 5060 "$sip" "$hookup")
bs200=$(ok200 "$bsport" "" "$accept")

printf '%-34s %12s %12s\n' "" "phone" "baresip"
printf '%-34s %12s %12s\n' "start to home screen (ms)" "$(minus "$home" "$start")" "-"
printf '%-34s %12s %12s\n' "start to registered (ms)" "$(minus "$registered" "$start")" "$(minus "$bregistered" "$bstart")"
printf '%-34s %12s %12s\n' "answer to 200 OK (ms)" "$(minus "$phone200" "$hookup")" "$(minus "$bs200" "$accept")"
printf '%-34s %12s %12s\n' "RSS phonecore / deskui (kB)" "${rsses[0]} / ${rsses[1]}" "${rsses[2]}"
printf '%-34s %12s %12s\n' "idle CPU phonecore / deskui (%)" "$(cpu "${before[0]}" "${after[0]}") / $(cpu "${before[1]}" "${after[1]}")" "$(cpu "${before[2]}" "${after[2]}")"
