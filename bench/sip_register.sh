#!/bin/bash
# Registration time against kamailio on 127.0.0.1: phonecore from its start
# to its trunk Active (start-up, address check and provisioning from the
# local web server included: the phone registers only once provisioned),
# and baresip for the second user of the same kamailio in the same run (its
# start-up included). Each run: a fresh PHONE_ROOT with simboard, the GUI
# peer and the local PBX stand-in (tests/peers/pbx/pbx.py).
# Usage: bench/sip_register.sh [build dir] [runs]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-20}
cmake --build "$build" --target phonecore simboard >/dev/null
work=$(mktemp -d /tmp/sip_register.XXXXXX)
pids=()
stop_all() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -TERM -- -"${pids[i]}" 2>/dev/null || kill -TERM "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    pids=()
}
cleanup() {
    stop_all
    rm -rf "$work"
}
trap cleanup EXIT
export PHONE_TOOLS_DIR="$here/platform/tools"
peer="$here/tests/peers/uiqueue_peer.py"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# median and worst of the numbers on stdin
figures() { sort -n | awk '{a[NR]=$1} END {printf "median %d ms, worst %d ms (%d runs)", a[int((NR+1)/2)], a[NR], NR}'; }
# Waits up to 30 s for a text in a file; 0 when it came.
wait_for() { # file text
    for _ in $(seq 6000); do
        grep -q -a -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.005
    done
    return 1
}
pbxvalue() { /usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$PHONE_ROOT/pbx/pbx.json" "$1"; }

phone_times=
peer_times=
for i in $(seq "$runs"); do
    export PHONE_ROOT="$work/run$i"
    mkdir -p "$PHONE_ROOT/kolven/config/BoundSipPhone" "$PHONE_ROOT/kolven/vopp"
    "$build/platform/dsp/dspimage" "$PHONE_ROOT/kolven/vopp/494E003ce4.680.00"
    # Debug settings: local log with the SIP category (the trunk's state lines).
    /usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(bytes([2, 1] + [0] * 17 + [2, 2, 0x1f, 0]))' \
        >"$PHONE_ROOT/kolven/config/BoundSipPhone/debug.cnfg"
    setsid "$build/platform/board/simboard" >"$PHONE_ROOT/simboard.out" 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do [ -S "$PHONE_ROOT/tmp/simboard/devio.sock" ] && break; sleep 0.05; done
    setsid /usr/bin/python3 "$here/tests/peers/pbx/pbx.py" --root "$PHONE_ROOT" --lease 127.0.0.1 --watch-pid $$ \
        >"$PHONE_ROOT/pbx.out" 2>&1 &
    pids+=($!)
    wait_for "$PHONE_ROOT/pbx.out" "PBX READY" || { echo "the local PBX did not start" >&2; cat "$PHONE_ROOT/pbx.out" >&2; exit 1; }
    setsid /usr/bin/python3 "$peer" --role gui --create "serve-gui 120" >"$PHONE_ROOT/gui.out" 2>&1 &
    pids+=($!)
    wait_for "$PHONE_ROOT/gui.out" "attached" || { echo "the GUI peer did not start" >&2; exit 1; }

    start=$(now_ms)
    setsid "$build/phonecore/core/phonecore" >"$PHONE_ROOT/phonecore.out" 2>&1 &
    pids+=($!)
    wait_for "$PHONE_ROOT/phonecore.out" "Reg Status Changed to Active" ||
        { echo "phonecore run $i did not register" >&2; tail -20 "$PHONE_ROOT/phonecore.out" >&2; exit 1; }
    phone_times="$phone_times$(( $(now_ms) - start ))
"

    # baresip: the second user at the same kamailio, timed from its start
    # to the 200 OK of its REGISTER; its password only in a 0600 file.
    dir="$PHONE_ROOT/baresip"
    mkdir -p "$dir"
    lport=$(/usr/bin/python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    # On the loopback address: a host without a default route leaves baresip
    # without an address otherwise.
    printf 'sip_listen\t127.0.0.1:%s\nnet_interface\t127.0.0.1\nmodule_path\t/usr/lib/baresip/modules\nmodule_app\taccount.so\n' \
        "$lport" >"$dir/config"
    (umask 077 && printf '<sip:%s@127.0.0.1:%s;transport=udp>;auth_pass=%s;regint=3600\n' "$(pbxvalue peer_user)" \
        "$(pbxvalue sip_port)" "$(cat "$(pbxvalue peer_password_file)")" >"$dir/accounts")
    start=$(now_ms)
    /usr/bin/baresip -f "$dir" -t 10 </dev/null >"$dir/out" 2>&1 &
    bpid=$!
    took=
    for _ in $(seq 2000); do
        if grep -q "200 OK" "$dir/out"; then took=$(( $(now_ms) - start )); break; fi
        kill -0 "$bpid" 2>/dev/null || break
        sleep 0.005
    done
    gone=0
    kill -0 "$bpid" 2>/dev/null || gone=1
    kill "$bpid" 2>/dev/null || true
    wait "$bpid" 2>/dev/null || true
    if [ -z "$took" ]; then
        [ $gone -eq 1 ] && echo "baresip run $i exited on its own before registering" >&2
        echo "baresip run $i did not register; its output:" >&2
        cat "$dir/out" >&2
        exit 1
    fi
    peer_times="$peer_times$took
"
    stop_all
    /usr/bin/python3 "$peer" --role gui --wait 0 remove >/dev/null 2>&1 || true
done
echo "kamailio on 127.0.0.1, a fresh phone and PBX stand-in per run, $runs runs"
printf '%s' "$phone_times" | figures | sed 's/^/phonecore, start to trunk Active (start-up and provisioning included): /'
echo
printf '%s' "$peer_times" | figures | sed 's/^/baresip, start-up to registered (start-up included): /'
echo
