#!/bin/bash
# Memory over calls: one ./run in a folder of its own (under its own Xvfb),
# baresip as user 202, and CALLS calls in turn: the phone calls baresip
# (202 on the keypad, baresip accepts, the speaker key ends it), then
# baresip calls the phone (answered with hook up, ended with hook down),
# each connected for SECONDS. The phone reboots (the board's reboot
# stand-in) every REBOOT_EVERY calls; the first call after each reboot is a
# keypad call, typed a second after the phone has registered again (with
# an even REBOOT_EVERY the call before the reboot is an incoming one). Every
# 20 calls it prints the resident memory (VmRSS, kB) of simboard, phonecore
# and deskui, and at the end how many calls failed (no ring, no answer, no
# end within its time).
# With KIND every call is one that fails, as a kind of its own (no reboots):
#   cancel   baresip calls the phone and cancels it while it rings
#   486      the phone calls baresip, which refuses it (486 Busy Here)
#   404      the phone calls a number the PBX does not know (404)
#   hangup   the phone calls baresip and ends it while it rings (CANCEL)
# Usage: bench/call_memory.sh [CALLS [SECONDS [REBOOT_EVERY [KIND]]]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
calls=${1:-200}
secs=${2:-2}
every=${3:-50}
kind=${4:-answered}
case "$kind" in
answered | cancel | 486 | 404 | hangup) ;;
*) echo "call_memory: no kind $kind" >&2; exit 2 ;;
esac
step=20
[ "$kind" = answered ] || { every=$((calls + 1)); step=100; }
work=$(mktemp -d /tmp/call_memory.XXXXXX)
root="$work/root"
runpid=
bspid=
cleanup() {
    if [ -n "$bspid" ]; then
        kill -TERM "$bspid" 2>/dev/null || true
        wait "$bspid" 2>/dev/null || true
    fi
    if [ -n "$runpid" ]; then
        kill -TERM "$runpid" 2>/dev/null || true
        wait "$runpid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
count() { grep -cF -- "$2" "$1" 2>/dev/null || true; }
# file, text, seconds, count it must pass: 0 once found, 1 on time-out.
wait_past() {
    for _ in $(seq $(($3 * 20))); do
        [ "$(count "$1" "$2")" -gt "$4" ] && return 0
        sleep 0.05
    done
    return 1
}
die() {
    echo "call_memory: $*" >&2
    exit 1
}

(unset DISPLAY WAYLAND_DISPLAY; RUN_ROOT="$root" exec setsid "$here/run" >"$work/run.out" 2>&1 </dev/null) &
runpid=$!
wait_past "$work/run.out" "run: call the phone from baresip" 600 0 || { tail -20 "$work/run.out" >&2; die "the phone did not register"; }
sip=$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["sip_port"])' "$root/pbx/pbx.json")
panel() { PHONE_ROOT="$root" "$here/platform/board/simboardctl" "$@" >/dev/null; }

# baresip with ./run's account and a control port.
ctlport=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
bs="$work/bs"
mkdir -p "$bs"
sed -e "/^module\t\t\tstdio.so/d" -e "s|$root/baresip|$bs|g" "$root/baresip/config" >"$bs/config"
printf 'module_app\t\tctrl_tcp.so\nctrl_tcp_listen\t\t127.0.0.1:%s\n' "$ctlport" >>"$bs/config"
grep -q '^net_interface' "$bs/config" || printf 'net_interface\t\t127.0.0.1\n' >>"$bs/config"
cp -p "$root/baresip/accounts" "$root/baresip/tone440.wav" "$bs/"
setsid baresip -f "$bs" >"$bs/out" 2>&1 </dev/null &
bspid=$!
wait_past "$bs/out" "200 OK (kamailio" 30 0 || { cat "$bs/out" >&2; die "baresip did not register"; }
baresip_cmd() { /usr/bin/python3 "$here/bench/baresip_ctl.py" "$ctlport" "$1"; }

# The programs of this ./run (its descendants), looked up anew after a reboot.
rss() {
    local pid kb line=""
    for pid in $(/usr/bin/python3 "$here/bench/under_run.py" "$runpid" "$@" | sed 's/^$/-/'); do
        kb=-
        [ "$pid" = - ] || kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null)
        line+=$(printf '%10s ' "${kb:--}")
    done
    echo "${line% }"
}
ended() { # baresip's count of ended calls passed
    wait_past "$bs/out" "terminated" 15 "$1"
}

log="$root/kolven/ramdisk/debugLogFile"
# One call of the failing kind; false when it did not go as it should.
failing_call() {
    local rung inc
    rung=$(count "$log" "to [CALLFSM_STATE_RINGING]")
    inc=$(count "$bs/out" "Incoming call")
    case "$kind" in
    cancel)
        baresip_cmd "dial sip:201@127.0.0.1:$sip"
        wait_past "$log" "to [CALLFSM_STATE_RINGING]" 15 "$rung" || { baresip_cmd "hangup"; return 1; }
        baresip_cmd "hangup"
        ;;
    486 | hangup)
        for d in 2 0 2; do panel key "$d"; done
        wait_past "$bs/out" "Incoming call" 15 "$inc" || { panel key 0x113; return 1; }
        if [ "$kind" = 486 ]; then
            baresip_cmd "hangup"
        fi
        sleep 0.3
        # The phone back on its home screen: its speaker key ends what is left.
        panel key 0x113
        ;;
    404)
        for d in 2 9 9; do panel key "$d"; done
        sleep 1
        panel key 0x113
        ;;
    esac
    sleep 1
}
printf '%6s %10s %10s %10s   (VmRSS, kB; %s)\n' calls simboard phonecore deskui "$kind"
printf '%6s %s\n' 0 "$(rss simboard phonecore deskui)"
failed=0
reboots=0
for i in $(seq "$calls"); do
    if [ $((i % every)) -eq 1 ] && [ "$i" -gt 1 ]; then
        # ./run's own line, not its "reboot requested ... until it has
        # registered again", which comes at once.
        again=$(count "$work/run.out" "run: the phone has registered again")
        PHONE_ROOT="$root" "$here/platform/tools/reboot"
        wait_past "$work/run.out" "run: the phone has registered again" 120 "$again" ||
            die "the phone did not register after a reboot"
        reboots=$((reboots + 1))
        # baresip's registration is not the phone's; give the phone's
        # first provisioning its moment.
        sleep 1
    fi
    est=$(count "$bs/out" "Call established")
    term=$(count "$bs/out" "terminated")
    reached=1
    if [ "$kind" != answered ]; then
        failing_call || failed=$((failed + 1))
        reached=0
    # Counted from the last reboot: its first call is typed on the keypad.
    elif [ $(((i - 1) % every % 2)) -eq 1 ]; then
        rung=$(count "$root/kolven/ramdisk/debugLogFile" "to [CALLFSM_STATE_RINGING]")
        baresip_cmd "dial sip:201@127.0.0.1:$sip"
        if wait_past "$root/kolven/ramdisk/debugLogFile" "to [CALLFSM_STATE_RINGING]" 15 "$rung"; then
            panel hook up
            if wait_past "$bs/out" "Call established" 10 "$est"; then
                sleep "$secs"
            else
                failed=$((failed + 1))
            fi
            panel hook down
        else
            failed=$((failed + 1))
            reached=0
            baresip_cmd "hangup"
        fi
    else
        inc=$(count "$bs/out" "Incoming call")
        for d in 2 0 2; do panel key "$d"; done
        if wait_past "$bs/out" "Incoming call" 15 "$inc"; then
            baresip_cmd "accept"
            if wait_past "$bs/out" "Call established" 10 "$est"; then
                sleep "$secs"
                panel key 0x113
            else
                failed=$((failed + 1))
                baresip_cmd "hangup"
            fi
        else
            failed=$((failed + 1))
            reached=0
            # The phone may still be dialling: its speaker key ends it.
            panel key 0x113
        fi
    fi
    [ "$reached" -eq 0 ] || ended "$term" || baresip_cmd "hangup"
    # The phone back on its home screen before the next call.
    sleep 1
    [ $((i % step)) -eq 0 ] && printf '%6s %s\n' "$i" "$(rss simboard phonecore deskui)"
done
echo "call_memory: $calls $kind calls of ${secs} s, $reboots reboots, $failed failed; load average $(cut -d' ' -f1-3 /proc/loadavg)"
