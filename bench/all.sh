#!/bin/bash
# Runs every benchmark under bench/ one after the other and prints a
# summary: per script its exit status, its run time and the figures it
# printed (its standard output and error, as it wrote them).
# Usage: bench/all.sh [BUILD_DIR]
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=$(mktemp -d /tmp/bench_all.XXXXXX)
trap 'rm -rf "$out"' EXIT
cmake --build "$build" >/dev/null || { echo "all: the build failed" >&2; exit 1; }

# name and arguments; short runs where a script takes a length.
benches=(
    "simboard.sh $build 2"
    "siptk.sh $build"
    "phonecore_loop.sh $build 10"
    "deskui_idle_cpu.sh $build/deskui/app/deskui 10"
    "factorytest_tick.sh $build"
    "contacts.sh $build"
    "xml_hostile.sh $build"
    "voice_path.sh $build"
    "sip_register.sh $build 5"
    "phone_e2e.sh"
    "idle.sh 60"
)
names=() codes=() secs=()
for b in "${benches[@]}"; do
    set -- $b
    name=$1
    shift
    echo "all: $name ..." >&2
    t0=$(date +%s)
    "$here/bench/$name" "$@" >"$out/$name.txt" 2>&1 </dev/null
    codes+=($?)
    secs+=($(($(date +%s) - t0)))
    names+=("$name")
done

echo "benchmarks on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-22s %6s %7s\n' script status seconds
for i in "${!names[@]}"; do
    printf '%-22s %6s %7s\n' "${names[i]}" "${codes[i]}" "${secs[i]}"
done
for i in "${!names[@]}"; do
    echo
    echo "== ${names[i]} (status ${codes[i]}, ${secs[i]} s)"
    sed 's/^/  /' "$out/${names[i]}.txt"
done
failed=0
for c in "${codes[@]}"; do [ "$c" -eq 0 ] || failed=1; done
exit $failed
