#!/bin/bash
# Registration time against kamailio on 127.0.0.1: the phone's SIP library
# from power-on to trunk Active, and baresip for the same account at the same
# kamailio in the same run (its figure includes its own start-up).
# Usage: bench/sip_register.sh [build dir] [runs]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-20}
cmake --build "$build" --target siplib_register_bench >/dev/null
work=$(mktemp -d /tmp/sip_register.XXXXXX)
kam_pid=
cleanup() {
    [ -n "$kam_pid" ] && kill -TERM -- -"$kam_pid" 2>/dev/null && wait "$kam_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

free_port() {
    /usr/bin/python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# median and worst of the numbers on stdin
figures() { sort -n | awk '{a[NR]=$1} END {printf "median %d ms, worst %d ms (%d runs)", a[int((NR+1)/2)], a[NR], NR}'; }

port=$(free_port)
ctl="unix:$work/kamailio.ctl"
setsid /usr/sbin/kamailio -f "$here/tests/peers/kamailio/registrar.cfg" -DD -E -m 32 -M 8 \
    -P "$work/kamailio.pid" -Y "$work" -w "$work" -A "SIP_PORT=$port" -A "CTL_SOCKET=\"$ctl\"" \
    >"$work/kamailio.out" 2>&1 &
kam_pid=$!
for _ in $(seq 100); do
    /usr/sbin/kamcmd -s "$ctl" core.version >/dev/null 2>&1 && break
    sleep 0.05
done

echo "kamailio on 127.0.0.1:$port, $runs runs each"
PHONE_ROOT=$work "$build/phonecore/siplib/siplib_register_bench" "$port" "$runs" 100 secret

# baresip: a fresh configuration folder per run; timed from its start to
# the 200 OK of its REGISTER.
times=
for i in $(seq "$runs"); do
    dir="$work/baresip$i"
    mkdir -p "$dir"
    lport=$(free_port)
    printf 'sip_listen\t127.0.0.1:%s\nmodule_path\t/usr/lib/baresip/modules\nmodule_app\taccount.so\n' "$lport" >"$dir/config"
    printf '<sip:100@127.0.0.1:%s;transport=udp>;auth_pass=secret;regint=3600\n' "$port" >"$dir/accounts"
    start=$(now_ms)
    /usr/bin/baresip -f "$dir" -t 10 </dev/null >"$dir/out" 2>&1 &
    pid=$!
    took=
    for _ in $(seq 2000); do
        if grep -q "200 OK" "$dir/out"; then took=$(( $(now_ms) - start )); break; fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.005
    done
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
    if [ -z "$took" ]; then echo "baresip run $i did not register; see below" >&2; cat "$dir/out" >&2; exit 1; fi
    times="$times$took
"
done
printf '%s' "$times" | figures | sed 's/^/baresip, start-up to registered (start-up included): /'
echo
