#!/bin/bash
# Two calls from the local PBX stand-in to the phone of PHONE_ROOT (./run's
# run-root): a sipp caller through kamailio rings it (call 61); once it is
# answered (simboardctl hook up), a PBX text announces call 61 connected and
# call 62 held. A second sipp takes the phone's requests about them (its PBX
# texts, which kamailio hands it while this runs) and answers each with the
# active call's state; it carries out none of them, so a feature request
# (Hold, Transfer, the "+") is refused with the PBX's notification text.
# Hang up on the phone (hook down) to end it. However it ends, kamailio
# takes the phone's texts again.
#
#   tests/peers/pbx/two_calls.sh [PHONE_ROOT]
set -euo pipefail
root=$(cd "${1:-${PHONE_ROOT:-run-root}}" && pwd)
here=$(cd "$(dirname "$0")/../sipp" && pwd)
value() { /usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$root/pbx/pbx.json" "$1"; }
port() { /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
sip=$(value sip_port)
ctl=$(value kamailio_ctl)
texts=$(port)
# The stand-in's texts by name, an x after them (command substitution
# would drop their last line feed).
text() { /usr/bin/python3 "$here/../kamailio/pbx_texts.py" "$@" && printf x; }
reply=$(text MSG_CALL LF CALL_ID =61 LF CALL_STATE STATE_CONNECTED LF)
reply=${reply%x}
refusal=$(text MSG_NOTE LF NOTE_TEXT REFUSAL LF)
refusal=${refusal%x}
pids=()
restore() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    /usr/sbin/kamcmd -s "$ctl" pv.shvSet pbx_info int 0 >/dev/null 2>&1 || true
}
trap restore EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
/usr/sbin/kamcmd -s "$ctl" pv.shvSet pbx_info str "sip:127.0.0.1:$texts" >/dev/null
sipp -sf "$here/pbx_two_calls_texts.xml" -i 127.0.0.1 -p "$texts" -m 10 -nostdin -trace_msg \
    -message_file "$root/pbx/texts.msg" "127.0.0.1:$sip" -key reply "$reply" -key refusal "$refusal" \
    >/dev/null 2>&1 &
pids+=($!)
echo "two_calls: calling 201 through kamailio; the phone's texts in $root/pbx/texts.msg"
# In the background: a signal to this script ends the wait at once.
sipp -sf "$here/pbx_two_calls.xml" -i 127.0.0.1 -p "$(port)" -mp "$(port)" -rtp_echo -m 1 -nostdin \
    -key lf $'\n' -s 201 "127.0.0.1:$sip" >/dev/null 2>&1 &
pids+=($!)
if wait $!; then
    echo "two_calls: ended"
else
    echo "two_calls: sipp failed"
fi
