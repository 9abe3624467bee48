#!/bin/bash
# Runs ctest in a build folder so that a stop signal ends the whole run,
# however it comes: a Ctrl-C reaches ctest and every test at once; a
# SIGTERM, SIGHUP or SIGINT sent to this script alone is passed on: ctest is
# held, the tests it runs are ended (each phonetest-isolate ends all its
# test started) and ctest is killed, so that it begins no other test.
#   scripts/run-ctest.sh BUILD [CTEST-ARGS...]
set -uo pipefail
build=$1
shift

# The processes ctest started that still run (the tests' wrappers).
children_of() {
    local stat fields
    for stat in /proc/[0-9]*/stat; do
        read -r fields 2>/dev/null < "$stat" || continue
        fields=${fields##*) }
        set -- $fields
        [ "${2:-}" = "$ctest" ] && { stat=${stat#/proc/}; echo "${stat%/stat}"; }
    done
}

stopped=
stop() {
    [ -n "$stopped" ] && return
    stopped=$1
    kill -STOP "$ctest" 2>/dev/null
    local pid
    for pid in $(children_of); do
        kill -INT "$pid" 2>/dev/null
    done
    kill -KILL "$ctest" 2>/dev/null
}
trap 'stop 130' INT
trap 'stop 143' TERM
trap 'stop 129' HUP

# In the background, so that a signal is taken at once; with the default
# SIGINT and SIGQUIT that a background job of a script would ignore.
env --default-signal=INT,QUIT ctest --test-dir "$build" "$@" &
ctest=$!
while :; do
    wait "$ctest"
    rc=$?
    kill -0 "$ctest" 2>/dev/null || break
done
exit "${stopped:-$rc}"
