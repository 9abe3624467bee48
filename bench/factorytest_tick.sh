#!/bin/sh
# The test station's 10 ms media tick while it switches LEDs off, runs the
# LED glow and pings (stand-in tools): mean and worst gap per phase.
# Usage: factorytest_tick.sh [BUILD_DIR]
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build}
PHONE_ROOT=$(mktemp -d)
export PHONE_ROOT QT_QPA_PLATFORM=offscreen PHONE_TOOLS_DIR="$src/platform/tools"
trap 'rm -rf "$PHONE_ROOT"' EXIT
"$build/factorytest/factorytest_tick_bench" 2>/dev/null
