#!/bin/sh
# Idle CPU of phonecore's main loop and the timer step accuracy, over a
# real-time simboard, once the phone has started up (the network bring-up's
# tools block passes, which lose driver ticks).
# Usage: phonecore_loop.sh [BUILD_DIR] [SECONDS]
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build}
secs=${2:-10}
cmake --build "$build" --target phonecore_loop_bench >/dev/null
PHONE_TOOLS_DIR="$src/platform/tools" "$build/phonecore/core/phonecore_loop_bench" "$secs"
