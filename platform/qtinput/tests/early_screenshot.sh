#!/bin/sh
# A screenshot asked for the moment the program starts: SIGUSR1 is sent
# before exec with the signal blocked, so it is pending from the program's
# first instruction. The program lives on and writes the screenshot once
# its window is there.
#   early_screenshot.sh PROGRAM NAME SOURCE_DIR
set -eu
bin=$1
name=$2
src=$3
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
    [ "$name" = deskui ] &&
        /usr/bin/python3 "$src/tests/peers/uiqueue_peer.py" --role daemon --wait 0 remove >/dev/null 2>&1
    rm -rf "$PHONE_ROOT"
    exit $status
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    tail -20 "$PHONE_ROOT/out"
    exit 1
}

/usr/bin/python3 -c '
import os, signal, sys
signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGUSR1})
os.kill(os.getpid(), signal.SIGUSR1)
os.execv(sys.argv[1], sys.argv[1:])' "$bin" >"$PHONE_ROOT/out" 2>&1 &
pid=$!
n=0
until [ -s "$PHONE_ROOT/screenshots/$name.png" ]; do
    n=$((n + 1))
    kill -0 "$pid" 2>/dev/null || fail "$name ended"
    [ $n -lt 300 ] || fail "no screenshot"
    sleep 0.1
done
# And a second one the ordinary way.
rm "$PHONE_ROOT/screenshots/$name.png"
kill -USR1 "$pid"
n=0
until [ -s "$PHONE_ROOT/screenshots/$name.png" ]; do
    n=$((n + 1))
    kill -0 "$pid" 2>/dev/null || fail "$name ended on the second signal"
    [ $n -lt 100 ] || fail "no second screenshot"
    sleep 0.1
done
echo "PASS: $name"
