#!/bin/sh
# SIP toolkit engine figures: datagrams parsed per second on the input path,
# requests answered per second, transactions per second against sipp on
# loopback. Usage: bench/siptk.sh [build dir] [datagrams] [sipp calls]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cmake --build "$build" --target siptk_bench >/dev/null
PHONE_SOURCE_DIR=$here "$build/platform/siptk/siptk_bench" "${2:-20000}" "${3:-2000}"
