#!/bin/bash
# Records real SDP bodies on 127.0.0.1 for the negotiation tests:
#   baresip_offer_g711.sdp, baresip_offer_srtp.sdp, baresip_offer_srtp_mand.sdp
#     baresip's INVITE offers (G.711; mediaenc srtp and srtp-mand) to a sipp UAS;
#   sipp_uac_offer.sdp   the offer of sipp's built-in uac scenario;
#   baresip_answer_golden.sdp, baresip_answer_golden_srtp.sdp
#     baresip's answers to the phone's offer (plain, and with its two crypto
#     lines, keys AAEC... and ZGVm...) sent by a sipp UAC.
# Usage: sdp_capture.sh OUTDIR
set -euo pipefail
out=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"

# A port free on UDP and TCP, its next one too (baresip listens on both,
# and on the next one for TLS).
free_port() {
    /usr/bin/python3 - <<'EOF'
import socket
for _ in range(50):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    try:
        for p in (port, port + 1):
            for kind in (socket.SOCK_DGRAM, socket.SOCK_STREAM):
                with socket.socket(socket.AF_INET, kind) as t:
                    t.bind(("127.0.0.1", p))
    except OSError:
        continue
    print(port)
    break
EOF
}

# Waits (10 s at most) until something listens on UDP 127.0.0.1:$1.
wait_bound() {
    /usr/bin/python3 - "$1" <<'EOF'
import socket, sys, time
end = time.monotonic() + 10
while True:
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.bind(("127.0.0.1", int(sys.argv[1])))
        except OSError:
            sys.exit(0)
    if time.monotonic() > end:
        sys.exit("nothing listens on 127.0.0.1:%s after 10 s" % sys.argv[1])
    time.sleep(0.05)
EOF
}

# Waits (10 s at most) until file $1 holds the text $2.
wait_text() {
    for _ in $(seq 200); do
        grep -q -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "no '$2' in $1 after 10 s" >&2
    return 1
}

# The body of the first message in a sipp message log whose start line
# matches $2 (a request method or a response code), written to $3.
extract() {
    /usr/bin/python3 - "$1" "$2" "$3" <<'EOF'
import re, sys
log, start, dest = sys.argv[1:]
text = open(log, encoding="utf-8", errors="replace").read().replace("\r\n", "\n")
pat = re.compile(r"^(%s sip:\S+ SIP/2\.0|SIP/2\.0 %s .*)$" % (start, start), re.M)
m = pat.search(text)
if not m:
    sys.exit("no %s in %s" % (start, log))
head_end = text.index("\n\n", m.start())
headers = text[m.start():head_end]
length = int(re.search(r"^(?:Content-Length|l)\s*:\s*(\d+)", headers, re.M | re.I).group(1))
body = text[head_end + 2:]
lines = []
for line in body.split("\n"):
    if not line or line.startswith("----"):
        break
    lines.append(line)
sdp = "".join(l + "\r\n" for l in lines)
if not sdp.startswith("v=0"):
    sys.exit("no SDP after %s in %s" % (start, log))
open(dest, "w", newline="").write(sdp)
EOF
}

# A baresip configuration in $1 listening on $2, with account parameters $3.
baresip_conf() {
    mkdir -p "$1"
    cat > "$1/config" <<EOF
poll_method		poll
sip_listen		127.0.0.1:$2
audio_source		ausine,440
audio_player		aubridge,nil
ausrc_srate		48000
auplay_srate		48000
ausrc_channels		2
auplay_channels		2
module_path		/usr/lib/baresip/modules
module			g711.so
module			srtp.so
module			ausine.so
module			aubridge.so
module			menu.so
module_app		account.so
EOF
    echo "<sip:phone@127.0.0.1:$2>;regint=0$3" > "$1/accounts"
}

# baresip dials a sipp UAS; the UAS's message log holds the INVITE.
baresip_offer() {
    local name=$1 params=$2 dir="$work/$1"
    local uas bs
    uas=$(free_port)
    bs=$(free_port)
    baresip_conf "$dir" "$bs" "$params"
    (cd "$dir" && exec sipp -sn uas -i 127.0.0.1 -p "$uas" -m 1 -nostdin -trace_msg -message_file uas.log \
        >/dev/null 2>&1) &
    pids+=($!)
    local spid=$!
    wait_bound "$uas"
    baresip -f "$dir" -e "/dial sip:uas@127.0.0.1:$uas" -t 20 >"$dir/baresip.out" 2>&1 &
    pids+=($!)
    local bpid=$!
    # The ACK logged: the INVITE before it is whole. (On SIGTERM sipp waits
    # for its call to end.)
    wait_text "$dir/uas.log" "^ACK sip:" || true
    kill -KILL "$bpid" "$spid" 2>/dev/null || true
    wait "$bpid" "$spid" 2>/dev/null || true
    extract "$dir/uas.log" INVITE "$out/$name.sdp"
}

baresip_offer baresip_offer_g711 ""
baresip_offer baresip_offer_srtp ";mediaenc=srtp"
baresip_offer baresip_offer_srtp_mand ";mediaenc=srtp-mand"

# sipp's own uac offer, recorded by a sipp UAS.
dir="$work/sipp_uac"
mkdir -p "$dir"
uas=$(free_port)
(cd "$dir" && exec sipp -sn uas -i 127.0.0.1 -p "$uas" -m 1 -nostdin -trace_msg -message_file uas.log \
    >/dev/null 2>&1) &
pids+=($!)
spid=$!
wait_bound "$uas"
(cd "$dir" && timeout 10 sipp -sn uac -i 127.0.0.1 -p "$(free_port)" -m 1 -nostdin "127.0.0.1:$uas" \
    >/dev/null 2>&1) || true
kill "$spid" 2>/dev/null || true
wait "$spid" 2>/dev/null || true
extract "$dir/uas.log" INVITE "$out/sipp_uac_offer.sdp"

# baresip answers the phone's offer sent by a sipp UAC.
baresip_answer() {
    local name=$1 params=$2 proto=$3 crypto=$4 dir="$work/$1"
    local bs
    bs=$(free_port)
    baresip_conf "$dir" "$bs" ";answermode=auto$params"
    local mp
    mp=$(free_port)
    sed -e "s|@PROTO@|$proto|" -e "s|@PORT@|$mp|" -e "s|@RTCP@|$((mp + 1))|" -e "s|^@CRYPTO@\$|$crypto|" \
        -e '/^@CRYPTO@$/d' "$here/sipp/uac_sdp_offer.xml" > "$dir/uac.xml"
    (cd "$dir" && exec baresip -f "$dir" -t 8 >"$dir/baresip.out" 2>&1) &
    pids+=($!)
    local bpid=$!
    wait_bound "$bs"
    (cd "$dir" && timeout 10 sipp -sf uac.xml -s phone -i 127.0.0.1 -p "$(free_port)" -mi 127.0.0.1 \
        -m 1 -nostdin -trace_msg -message_file uac.log "127.0.0.1:$bs" >/dev/null 2>&1) || true
    kill -KILL "$bpid" 2>/dev/null || true
    wait "$bpid" 2>/dev/null || true
    extract "$dir/uac.log" 200 "$out/$name.sdp"
}

baresip_answer baresip_answer_golden "" "RTP/AVP" ""
baresip_answer baresip_answer_golden_srtp ";mediaenc=srtp" "RTP/SAVP" \
    "      a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwd\\n      a=crypto:2 AES_CM_128_HMAC_SHA1_32 inline:ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CB"

ls "$out"
