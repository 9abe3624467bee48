#!/bin/sh
# Voice path figures over a real-time simboard: the period jitter of the
# media library's 10 ms task (p50, p99) and the CPU of that task plus
# simboard with no, one and two calls (RTP both ways, far ends echo).
# Usage: bench/voice_path.sh [BUILD_DIR] [SECONDS PER PHASE]
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build}
cmake --build "$build" --target voice_bench >/dev/null
PHONE_TOOLS_DIR="$src/platform/tools" PHONE_BINARY_DIR="$build" "$build/phonecore/medialib/voice_bench" "${2:-5}"
