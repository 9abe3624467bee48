#!/bin/sh
# Dropouts of a call's voice: the whole phone and baresip carry a steady
# tone both ways for a minute (the whole-phone voice test, longer), once on
# the machine as it is and once beside 8 busy loops (baresip's tone outlasts
# each call). For each it prints the earpiece's dropouts (20 ms blocks below
# -30 dBFS from the first sound after the answer on: count, longest, per
# minute), the phone's RTP (silent packets, holes), baresip's gaps beyond the playout
# depth, the DSP's tick lateness and the call's own channel's playout
# counters, read while the call holds, the stretches not heard counted by
# the cause the DSP log names, with the machine's load.
# Usage: bench/voice_dropouts.sh [BUILD_DIR] [SECONDS OF EACH CALL]
set -u
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build}
seconds=${2:-60}
cmake --build "$build" --target voice_dropout_e2e_tests >/dev/null || exit 1
test=$build/tests/e2e/voice_dropout_e2e_tests
. "$src/bench/busy.sh"

call() {
    echo "== $1 (load $(cut -d' ' -f1-3 /proc/loadavg))"
    out=$(VOICE_CALL_SECONDS=$seconds "$test" --gtest_filter=VoiceCallTest.ToneCallLosesNoBlockEitherWay 2>&1)
    line=$(printf '%s\n' "$out" | grep '^voice:')
    if [ -n "$line" ]; then
        printf '%s\n' "$line" | sed 's/; /\n  /g'
    else
        echo "  the call did not run through:"
        printf '%s\n' "$out" | grep -E 'Failure|error' | head -5
    fi
    echo "  (load after $(cut -d' ' -f1-3 /proc/loadavg))"
}

call "quiet"
start_busy 8
call "beside 8 busy loops"
stop_busy
