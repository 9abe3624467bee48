#!/bin/sh
# deskui in a fresh PHONE_ROOT: start-up steps through the stand-ins, the
# queue created, frames from a daemon peer reaching the UI state record and
# the call handler.
set -eu
bin=$1
src=$2
. "$src/tests/peers/own_root.sh"
export QT_QPA_PLATFORM=offscreen
pid=
cleanup() {
    status=$?
    set +e
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    # deskui leaves its queue behind by design; take it away.
    /usr/bin/python3 "$src/tests/peers/uiqueue_peer.py" --role daemon --wait 0 remove >/dev/null 2>&1
    rm -f "$PHONE_QUEUE_KEY_LOCK"
    rm -rf "$PHONE_ROOT"
    exit $status
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    for f in deskui.out deskui.err peer.out .standin/tools.log kolven/ramdisk/UIDebugLog; do
        echo "--- $f"; cat "$PHONE_ROOT/$f" 2>/dev/null | tail -20
    done
    exit 1
}

# Debug settings with remote debugging and the User Interface category on,
# so that the GUI keeps its own log.
mkdir -p "$PHONE_ROOT/kolven/config/BoundSipPhone"
printf '\002\001\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\002\002\337\000' \
    >"$PHONE_ROOT/kolven/config/BoundSipPhone/debug.cnfg"

# A phone record as the daemon writes it: English, server type 0, empty
# class of service and key map, time zone 50.
/usr/bin/python3 -c '
import struct, sys
rec = struct.pack("<ii", 0, 0) + struct.pack("<150i", *[200] * 150) + struct.pack("<86i", *[200] * 86)
rec += bytes(1064 - len(rec)) + struct.pack("<I", 50)
sys.stdout.buffer.write(rec + bytes(1140 - len(rec)))' >"$PHONE_ROOT/kolven/config/BoundSipPhone/phone.cnfg"

# A staged alarm table as the daemon writes it: alarms in slots 0 and 2,
# slot 1 free between them.
mkdir -p "$PHONE_ROOT/kolven/ramdisk/auto_config"
/usr/bin/python3 -c '
import struct, sys
free = struct.pack("<BB2xii", 0, 0, 3, 3)
table = [struct.pack("<BB2xii", 7, 0, 1, 2), free, struct.pack("<BB2xii", 8, 30, 2, 1)] + [free] * 996
sys.stdout.buffer.write(b"".join(table))' >"$PHONE_ROOT/kolven/ramdisk/auto_config/alarm.cnfg"

"$bin" >"$PHONE_ROOT/deskui.out" 2>"$PHONE_ROOT/deskui.err" &
pid=$!
/usr/bin/python3 "$src/tests/peers/uiqueue_peer.py" --role daemon --wait 30 \
    "send 2 2 255 03000000" >"$PHONE_ROOT/peer.out" || fail "peer could not reach the queue"

# The program logs the provisioning state it took from the frame.
n=0
until grep -q "Received autoCnfgState  3" "$PHONE_ROOT/kolven/ramdisk/UIDebugLog" 2>/dev/null; do
    n=$((n + 1))
    [ $n -lt 300 ] || fail "frame not taken"
    kill -0 "$pid" 2>/dev/null || fail "deskui ended"
    sleep 0.1
done

# A call from the daemon reaches the call handler.
/usr/bin/python3 "$src/tests/peers/uiqueue_peer.py" --role daemon --wait 5 \
    "send 6 0 255 02000000000000000503000000" >>"$PHONE_ROOT/peer.out" || fail "peer could not send the call"
n=0
until grep -q "Insert into CallHandler: 5" "$PHONE_ROOT/kolven/ramdisk/UIDebugLog" 2>/dev/null; do
    n=$((n + 1))
    [ $n -lt 300 ] || fail "call not inserted"
    kill -0 "$pid" 2>/dev/null || fail "deskui ended"
    sleep 0.1
done

# The daemon's start (Config IE 0) makes every model re-read its file; the
# GUI then reports the models refreshed (signal IE 6).
/usr/bin/python3 "$src/tests/peers/uiqueue_peer.py" --role daemon --wait 5 "drain" "send 0 0 0" \
    >>"$PHONE_ROOT/peer.out" || fail "peer could not send Config IE 0"
n=0
until grep -q '"name": "Signal".*"ie": 6,' "$PHONE_ROOT/peer.out"; do
    n=$((n + 1))
    [ $n -lt 15 ] || fail "no models-refreshed signal"
    /usr/bin/python3 "$src/tests/peers/uiqueue_peer.py" --role daemon --wait 1 "recv 1" >>"$PHONE_ROOT/peer.out" || true
done
grep -q "PhoneCnfg Start" "$PHONE_ROOT/kolven/ramdisk/UIDebugLog" || fail "phone record not dumped"
# The feature models read their files on the same pass (none exist here).
for dump in "CallFwdCnfg Start" "CallFwdScheduledCnfg Start" "CallFwdNotRegisterCnfg Start" "GenCnfg Start" \
    'iEReadFileHandler() not handled in "CancelAllFeaturesDb"' "HotlineCnfg Start" "Dynamic Lock Start" \
    'iEReadFileHandler() not handled in "ConferenceDialInDb"' "DndCnfg Start" "PresenceCnfg Start" \
    'iEReadFileHandler() not handled in "CallAnswerTypeDb"'; do
    grep -qF "$dump" "$PHONE_ROOT/kolven/ramdisk/UIDebugLog" || fail "no read of the feature file: $dump"
done

# The daemon's update-file IE for the alarms: both alarms listed.
/usr/bin/python3 "$src/tests/peers/uiqueue_peer.py" --role daemon --wait 5 "send 0 2 1" \
    >>"$PHONE_ROOT/peer.out" || fail "peer could not send the alarm update"
n=0
until grep -q "Alarm data with entry \[ 2 \]" "$PHONE_ROOT/kolven/ramdisk/UIDebugLog"; do
    n=$((n + 1))
    [ $n -lt 50 ] || fail "staged alarms not shown"
    sleep 0.1
done
grep -q "Alarm data with entry \[ 0 \]" "$PHONE_ROOT/kolven/ramdisk/UIDebugLog" || fail "first alarm not shown"

# The phone model keeps its local settings: version 1, 12-hour clock, page 1.
[ "$(od -An -tx1 "$PHONE_ROOT/kolven/config/BoundSipPhone/uiConfig.cnfg" | tr -d ' \n')" = "010001" ] ||
    fail "uiConfig.cnfg"

# The device models keep their settings: the defaults when none were there.
for f in volume:01040504050405 ringer:0200000000010000000200000003000000040000000500000000000000010000000000000003030000000000000a000000 \
    display:02030000000300 accessories:0100 autoAnswer:0100010101; do
    [ "$(od -An -tx1 "$PHONE_ROOT/kolven/config/BoundSipPhone/${f%%:*}.cnfg" | tr -d ' \n')" = "${f#*:}" ] ||
        fail "${f%%:*}.cnfg"
done

# SIGUSR1 writes a screenshot of the main window, a PNG, without a
# temporary file left behind.
kill -USR1 "$pid"
n=0
until [ -s "$PHONE_ROOT/screenshots/deskui.png" ]; do
    n=$((n + 1))
    [ $n -lt 100 ] || fail "no screenshot"
    sleep 0.1
done
[ "$(head -c 8 "$PHONE_ROOT/screenshots/deskui.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
    fail "screenshot is no PNG"
[ ! -e "$PHONE_ROOT/screenshots/deskui.png.tmp" ] || fail "temporary screenshot left"
kill -0 "$pid" 2>/dev/null || fail "deskui ended on SIGUSR1"

# The call costs: version 1, ten empty entries.
[ "$(od -An -v -tx1 "$PHONE_ROOT/kolven/config/BoundSipPhone/callCost.cnfg" | tr -d ' \n')" = "01$(printf '0%.0s' $(seq 800))" ] ||
    fail "callCost.cnfg"

grep -q "^killall bootsplash$" "$PHONE_ROOT/.standin/tools.log" || fail "boot splash not stopped"
grep -q "^tee -a /proc/sys/kernel/core_pattern$" "$PHONE_ROOT/.standin/tools.log" || fail "core pattern"
[ "$(cat "$PHONE_ROOT/proc/sys/kernel/core_pattern")" = "/kolven/ramdisk/core" ] || fail "core pattern file"
grep -q "PR_SET_DUMPABLE returned 0" "$PHONE_ROOT/deskui.out" || fail "core dump set-up"
grep -q "CommMgr: registering service successfully" "$PHONE_ROOT/kolven/ramdisk/UIDebugLog" || fail "queue"
# Every end the GUI reaches resolved.
if grep -hE "(AppController|MainWindow|MenuScreen): unresolved " "$PHONE_ROOT/deskui.out" \
    "$PHONE_ROOT/deskui.err" "$PHONE_ROOT/kolven/ramdisk/UIDebugLog"; then
    fail "unresolved ends"
fi
echo "deskui start-up ok"
