#!/bin/bash
# Runs ctest in a build folder so that a stop signal ends the whole run,
# however it comes: a Ctrl-C reaches ctest and every test at once; a
# SIGTERM, SIGHUP or SIGINT sent to this script alone is passed on: ctest is
# held, the tests it runs are ended (each phonetest-isolate ends all its
# test started) and ctest is killed, so that it begins no other test.
#   scripts/run-ctest.sh BUILD [--by-cores] [CTEST-ARGS...]
# --by-cores: the tests take their shares of the cores from ctest's
# resource "cpu", four slots a core (cmake/PhoneHelpers.cmake): one that
# loads a core takes four, one that mostly waits on its peers and on real
# time one, and as many tests start at once as there are slots. (Two
# cores' worth at least: a test asks for up to that much.)
set -uo pipefail
build=$1
shift
if [ "${1:-}" = --by-cores ]; then
    shift
    cores=$(nproc)
    [ "$cores" -ge 2 ] || cores=2
    slots=$((cores * 4))
    # (a full path: ctest reads it from the build folder)
    spec=$(realpath "$build")/ctest-cpu.json
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpu": [{"id": "host", "slots": %d}]}]}\n' \
        "$slots" > "$spec"
    set -- -j "$slots" --resource-spec-file "$spec" "$@"
fi

. "$(dirname "$0")/proc-tree.sh"

# ctest is held, the tests it runs (each a phonetest-isolate) are told to
# stop and ctest is killed; the tests are waited for below.
stopped=
declare -A tests=()
stop() {
    [ -n "$stopped" ] && return
    stopped=$1
    kill -STOP "$ctest"
    proc_scan
    local pid
    for pid in ${PROC_KIDS[$ctest]:-}; do
        tests[$pid]=${PROC_START[$pid]}
        kill -INT "$pid"
    done
    kill -KILL "$ctest"
} 2>/dev/null
trap 'stop 130' INT
trap 'stop 143' TERM
trap 'stop 129' HUP

# In the background, so that a signal is taken at once; with the default
# SIGINT and SIGQUIT that a background job of a script would ignore.
env --default-signal=INT,QUIT ctest --test-dir "$build" "$@" &
ctest=$!
# (bash's notice of the killed ctest is no one's business)
{
    while :; do
        wait "$ctest"
        rc=$?
        kill -0 "$ctest" || break
    done
    # A test ends all it started: given time for that, then killed.
    [ -z "$stopped" ] || proc_wait_ended tests 150 || kill -KILL $(proc_running tests)
} 2>/dev/null
exit "${stopped:-$rc}"
