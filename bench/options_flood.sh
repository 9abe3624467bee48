#!/bin/bash
# A flood of OPTIONS (or INVITEs) from 127.0.0.1 at a registered phone: one
# ./run in a folder of its own, then COUNT requests sent by sipp at RATE a
# second to the phone's SIP port. OPTIONS are not waited for; each INVITE
# carries the PBX's call text and is acknowledged once refused, or
# cancelled once it rings (tests/e2e/invite_flood.xml). Prints phonecore's
# resident memory and its high-water mark (VmRSS, VmHWM, kB) before and
# after, the phone's lines about its transaction store and its call event
# queue, how many error lines the console got, and, from the flood's end,
# how long until a caller through the PBX stand-in rings the phone (each
# try a sipp caller that gives up once it rings; a refused try counted,
# tried again).
# Usage: bench/options_flood.sh [COUNT [RATE [options|invite]]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-30000}
rate=${2:-5000}
kind=${3:-options}
case "$kind" in
options | invite) ;;
*) echo "options_flood: flood options or invite, not $kind" >&2; exit 2 ;;
esac
work=$(mktemp -d /tmp/options_flood.XXXXXX)
root="$work/root"
runpid=
cleanup() {
    if [ -n "$runpid" ]; then
        kill -TERM "$runpid" 2>/dev/null || true
        wait "$runpid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
die() {
    echo "options_flood: $*" >&2
    exit 1
}
(unset DISPLAY WAYLAND_DISPLAY; RUN_ROOT="$root" exec setsid "$here/run" >"$work/run.out" 2>&1 </dev/null) &
runpid=$!
for _ in $(seq 12000); do
    grep -qF "run: call the phone from baresip" "$work/run.out" 2>/dev/null && break
    sleep 0.05
done
grep -qF "run: call the phone from baresip" "$work/run.out" || { tail -20 "$work/run.out" >&2; die "the phone did not register"; }
sip=$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["sip_port"])' "$root/pbx/pbx.json")
phone=$(sed -n 's/.*run: the phone (user [^,]*, address \([0-9.]*\)).*/\1/p' "$work/run.out" | head -1)
[ -n "$phone" ] || die "no phone address in ./run's output"
log="$root/kolven/ramdisk/debugLogFile"
core=$(/usr/bin/python3 "$here/bench/under_run.py" "$runpid" phonecore)
[ -n "$core" ] || die "no phonecore under ./run"
memory() { awk '/^VmRSS|^VmHWM/ {printf "%s %s kB  ", $1, $2}' "/proc/$core/status"; }
freeport() { /usr/bin/python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

cat >"$work/options.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<scenario name="options flood">
  <send>
    <![CDATA[
      OPTIONS sip:[service]@[remote_ip]:[remote_port] SIP/2.0
      Via: SIP/2.0/[transport] [local_ip]:[local_port];branch=[branch]
      From: <sip:flood@[local_ip]:[local_port]>;tag=[pid]flood[call_number]
      To: <sip:[service]@[remote_ip]:[remote_port]>
      Call-ID: [call_id]
      CSeq: 1 OPTIONS
      Max-Forwards: 70
      Content-Length: 0

    ]]>
  </send>
</scenario>
EOF

scenario="$work/options.xml"
[ "$kind" = invite ] && scenario="$here/tests/e2e/invite_flood.xml"
echo "options_flood: $count $kind requests at $rate/s to $phone:5060"
echo "before:  $(memory)"
start=$(date +%s.%N)
sipp -sf "$scenario" -mp "$(freeport)" -s 201 -i 127.0.0.1 -p "$(freeport)" -r "$rate" -m "$count" -nostdin \
    -timeout 120s "$phone:5060" >"$work/flood.out" 2>&1 || true
end=$(date +%s.%N)
echo "flood:   $(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.1f s", b - a}')"
echo "after:   $(memory)"

# Callers through the stand-in until one rings the phone.
refused=0
rung=
for try in $(seq 120); do
    if sipp -sf "$here/tests/peers/sipp/pbx_caller_cancels.xml" -s 201 -i 127.0.0.1 -p "$(freeport)" \
        -mp "$(freeport)" -m 1 -nostdin -timeout 15s "127.0.0.1:$sip" >"$work/call.out" 2>&1; then
        rung=$(date +%s.%N)
        break
    fi
    refused=$((refused + 1))
    sleep 0.5
done
[ -n "$rung" ] || die "no call rang the phone in $try tries"
echo "call:    rang $(awk -v a="$end" -v b="$rung" 'BEGIN {printf "%.1f s", b - a}') after the flood ended, $refused tries refused first"
echo "settled: $(memory)"
echo "phonecore's lines about its transaction store and its call event queue:"
grep -e "transaction store" -e "Call event queue" "$log" | sed 's/^/  /' || echo "  (none)"
echo "console: $(grep -cE '[A-Z]+_ERR: ' "$work/run.out" || true) error lines of ./run's, $(grep -c 'more like it' "$work/run.out" || true) of them counting others left out"
