#!/bin/sh
# deskui in a fresh PHONE_ROOT: start-up steps through the stand-ins, the
# queue created, frames from a daemon peer reaching the UI state record and
# the call handler.
set -eu
bin=$1
src=$2
PHONE_ROOT=$(mktemp -d)
export PHONE_ROOT QT_QPA_PLATFORM=offscreen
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

# The phone model keeps its local settings: version 1, 12-hour clock, page 1.
[ "$(od -An -tx1 "$PHONE_ROOT/kolven/config/BoundSipPhone/uiConfig.cnfg" | tr -d ' \n')" = "010001" ] ||
    fail "uiConfig.cnfg"

grep -q "^killall bootsplash$" "$PHONE_ROOT/.standin/tools.log" || fail "boot splash not stopped"
grep -q "^tee -a /proc/sys/kernel/core_pattern$" "$PHONE_ROOT/.standin/tools.log" || fail "core pattern"
[ "$(cat "$PHONE_ROOT/proc/sys/kernel/core_pattern")" = "/kolven/ramdisk/core" ] || fail "core pattern file"
grep -q "PR_SET_DUMPABLE returned 0" "$PHONE_ROOT/deskui.out" || fail "core dump set-up"
grep -q "CommMgr: registering service successfully" "$PHONE_ROOT/kolven/ramdisk/UIDebugLog" || fail "queue"
echo "deskui start-up ok"
