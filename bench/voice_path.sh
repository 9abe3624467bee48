#!/bin/sh
# Voice path figures over a real-time simboard: the period jitter of the
# media library's 10 ms task (p50, p99) and the CPU of that task plus
# simboard with no, one and two calls (RTP both ways, far ends echo); then a
# call whose far end talks, on an idle and on a loaded host (one busy
# process per CPU): the earpiece's silence after the far end's first packet
# and its silences over 10 ms during the call, beside the task's timing.
# Usage: bench/voice_path.sh [BUILD_DIR] [SECONDS PER PHASE] [SECONDS OF THE TALKING CALL]
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build}
cmake --build "$build" --target voice_bench >/dev/null
PHONE_TOOLS_DIR="$src/platform/tools" PHONE_BINARY_DIR="$build" "$build/phonecore/medialib/voice_bench" "${2:-5}" "${3:-30}"
