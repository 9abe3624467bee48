#!/bin/bash
# A screenshot asked for the moment the program starts, started as ./run
# starts it, round after round: SIGUSR1 once right after the fork and once
# as soon as the program's image runs (before its main() has installed the
# handler). The program lives on and writes the screenshot once its window
# is there; a later signal writes another.
#   early_screenshot.sh PROGRAM NAME SOURCE_DIR
set -eu
bin=$1
name=$2
src=$3
. "$src/tests/peers/own_root.sh"
. "$src/platform/qtinput/start_blocked_usr1.sh"
export QT_QPA_PLATFORM=offscreen
shot=$PHONE_ROOT/screenshots/$name.png
rounds=10
pid=
stop_program() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    pid=
    # deskui leaves its queue behind by design; take it away.
    [ "$name" != deskui ] ||
        /usr/bin/python3 "$src/tests/peers/uiqueue_peer.py" --role daemon --wait 0 remove >/dev/null 2>&1 || true
}
cleanup() {
    status=$?
    set +e
    stop_program
    rm -f "$PHONE_QUEUE_KEY_LOCK"
    rm -rf "$PHONE_ROOT"
    exit $status
}
trap cleanup EXIT
fail() {
    echo "FAIL (round $round): $*"
    tail -20 "$PHONE_ROOT/out"
    exit 1
}
# Waits, bounded, for the screenshot while the program lives.
wait_shot() {
    local n=0
    until [ -s "$shot" ]; do
        n=$((n + 1))
        kill -0 "$pid" 2>/dev/null || fail "$name ended $1"
        [ $n -lt 300 ] || fail "no screenshot $1"
        sleep 0.1
    done
}

for round in $(seq $rounds); do
    rm -f "$shot"
    start_blocked_usr1 "$bin" >"$PHONE_ROOT/out" 2>&1
    pid=$!
    kill -USR1 "$pid"
    # The moment env has made the process the program.
    n=0
    until [ /proc/$pid/exe -ef "$bin" ]; do
        n=$((n + 1))
        [ $n -lt 1000000 ] || fail "$name never started"
        kill -0 "$pid" 2>/dev/null || fail "$name ended before its start"
    done
    kill -USR1 "$pid" 2>/dev/null || fail "$name ended at its start"
    wait_shot "on the early signal"
    # And a second one the ordinary way.
    rm "$shot"
    kill -USR1 "$pid"
    wait_shot "on the second signal"
    stop_program
done
echo "PASS: $name, $rounds rounds"
