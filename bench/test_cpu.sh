#!/bin/bash
# The CPU each test takes beside its wall time: its share of a core, what
# the tests' "cpu" weights (cmake/PhoneHelpers.cmake) follow. Each test
# runs alone through ctest, N at a time; CPU-seconds are the test's whole
# process tree's (user + system).
# Usage: bench/test_cpu.sh [-P N] [BUILD_DIR] [CTEST-SELECTION...]
#   e.g. bench/test_cpu.sh -P 4 build -L integration
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
at_once=4
if [ "${1:-}" = -P ]; then
    at_once=$2
    shift 2
fi
build=$(realpath "${1:-$here/build}")
shift || true
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ctest --test-dir "$build" --show-only=json-v1 "$@" |
    python3 -c 'import json, sys; [print(t["name"]) for t in json.load(sys.stdin)["tests"]]' > "$tmp/names"
one() {
    # (a folder of its own: ctest writes its log where it runs)
    local dir
    dir=$(mktemp -d -p "$tmp")
    printf 'subdirs("%s")\n' "$build" > "$dir/CTestTestfile.cmake"
    local re
    re=$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g')
    /usr/bin/time -o "$dir/time" -f '%U %S %e' ctest --test-dir "$dir" -R "^$re\$" -FA checkout_byte_code >/dev/null 2>&1
    local rc=$?
    read -r user sys wall < "$dir/time"
    awk -v u="$user" -v s="$sys" -v w="$wall" -v n="$1" -v rc="$rc" \
        'BEGIN { printf "%7.1f CPU-s %7.1f s  %5.2f cores  %s%s\n", u + s, w, (u + s) / (w > 0 ? w : 1), n, rc ? "  (failed)" : "" }'
}
export -f one
export tmp build
xargs -a "$tmp/names" -d '\n' -P "$at_once" -I{} bash -c 'one "$1"' _ {} | sort -k1,1 -rn
