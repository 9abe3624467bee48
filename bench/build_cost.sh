#!/bin/bash
# What a first ./test costs: a cold build of the tree (ccache off, every
# object compiled) with the fuzz tree beside it, and the ctest run, each with its
# CPU-seconds and wall time, the cores it had and the load beside it; and
# the disk the build folder takes.
# Usage: bench/build_cost.sh [--cores N | --cpus LIST] [--no-ctest] [--no-fuzz] [BUILD_DIR]
#   --cores N    pinned to the first N cores (taskset -c 0-(N-1))
#   --cpus LIST  pinned to the cores LIST (taskset -c LIST, e.g. 0,1)
#   --no-ctest   builds only
#   --no-fuzz    leaves the fuzz tree out (the build a first ./run waits for)
# The build folder (default build/) is emptied of its objects first; its
# configuration stays. The steps run as ./test runs them: the two builds
# side by side at ninja's default parallelism, ctest by the tests' shares
# of the cores they have.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cpus=
ctest=1
fuzz=1
build=
while [ $# -gt 0 ]; do
    case "$1" in
        --cores) cpus="0-$(($2 - 1))"; shift ;;
        --cpus) cpus=$2; shift ;;
        --no-ctest) ctest=0 ;;
        --no-fuzz) fuzz=0 ;;
        -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
        *) build=$1 ;;
    esac
    shift
done
build=${build:-$here/build}
pin=()
[ -z "$cpus" ] || pin=(taskset -c "$cpus")
cores=$("${pin[@]}" nproc)
export CCACHE_DISABLE=1
export QT_QPA_PLATFORM=offscreen
times=$(mktemp)
trap 'rm -f "$times"' EXIT

load() { cut -d' ' -f1-3 /proc/loadavg; }

# step NAME COMMAND...: runs it pinned; prints its CPU-seconds, wall time
# and the load (1, 5, 15 min) before and after it.
step() {
    local name=$1 before rc
    shift
    before=$(load)
    "${pin[@]}" /usr/bin/time -o "$times" -f '%U %S %e' "$@"
    rc=$?
    read -r user sys wall < <(tail -1 "$times")
    printf '%-12s %8.0f CPU-s %7.0f s wall  (user %.0f, sys %.0f)  load %s -> %s\n' \
        "$name" "$(awk "BEGIN { print $user + $sys }")" "$wall" "$user" "$sys" "$before" "$(load)" >> "$report"
    total_cpu=$(awk "BEGIN { print $total_cpu + $user + $sys }")
    total_wall=$(awk "BEGIN { print $total_wall + $wall }")
    return $rc
}

total_cpu=0
total_wall=0
report=$(mktemp)
trap 'rm -f "$times" "$report"' EXIT
echo "cores: $cores${cpus:+ (taskset -c $cpus)} of $(nproc --all); load at start: $(load)" > "$report"

cmake -S "$here" -B "$build" -G Ninja >/dev/null || exit 1
cmake --build "$build" --target clean >/dev/null || exit 1
# The fuzz tree is emptied the same way, and only where smoke.sh made one.
if [ -f "$build/fuzz/CMakeCache.txt" ]; then
    cmake --build "$build/fuzz" --target clean >/dev/null || exit 1
fi
if [ "$fuzz" = 1 ]; then
    # (as ./test: the fuzz tree a little below the tree's build)
    step build+fuzz bash -c '
        nice -n 5 "$1/tests/fuzz/smoke.sh" --build-only "$1" "$2/fuzz" > "$2/build_cost.fuzz.log" 2>&1 &
        cmake --build "$2" > "$2/build_cost.build.log" 2>&1 || { tail -30 "$2/build_cost.build.log"; wait; exit 1; }
        wait $! || { tail -30 "$2/build_cost.fuzz.log"; exit 1; }' _ "$here" "$build" || { cat "$report"; exit 1; }
else
    step build cmake --build "$build" > "$build/build_cost.build.log" 2>&1 || {
        tail -30 "$build/build_cost.build.log"; cat "$report"; exit 1; }
fi
echo "build/:      $(du -sh "$build" | cut -f1) (objects $(find "$build" -name '*.o' -print0 | du -ch --files0-from=- | tail -1 | cut -f1), fuzz tree $(du -sh "$build/fuzz" 2>/dev/null | cut -f1))" >> "$report"
if [ "$ctest" = 1 ]; then
    step ctest "$here/scripts/run-ctest.sh" "$build" --by-cores --output-on-failure > "$build/build_cost.ctest.log" 2>&1
    grep -E 'tests passed|Total Test time' "$build/build_cost.ctest.log" >> "$report"
    # The tests' own times added up: what a run one at a time would take.
    awk '/Test +#[0-9]+:/ && / sec$/ { s += $(NF-1) } END { printf "tests summed: %.0f s\n", s }' \
        "$build/build_cost.ctest.log" >> "$report"
fi
printf '%-12s %8.0f CPU-s %7.0f s wall (%.1f min)\n' "all in" "$total_cpu" "$total_wall" \
    "$(awk "BEGIN { print $total_wall / 60 }")" >> "$report"
cat "$report"
