#!/bin/sh
# Board simulator figures: ticks per second in real-time mode, device polls
# per second (and how many of them crossed the socket), and the idle
# simulator's wake-ups per second and run time per wake-up.
# Usage: bench/simboard.sh [build dir] [seconds]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cmake --build "$build" --target simboard_bench simboard >/dev/null
PHONE_BINARY_DIR=$build "$build/platform/board/simboard_bench" "${2:-2}"
