#!/bin/bash
# Parse time and peak memory of the XML reader on the hostile documents,
# beside xmllint --noout on the same files.
# Usage: xml_hostile.sh [BUILD_DIR]
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build}
cmake --build "$build" --target xml_hostile_bench >/dev/null
bin="$build/phonecore/xml/xml_hostile_bench"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin" write "$dir"
printf '%-22s %9s  %-40s %s\n' document bytes "reader (time, peak RSS, result)" "xmllint --noout (time, peak RSS)"
for f in "$dir"/*.xml; do
    reader=$("$bin" parse "$f")
    /usr/bin/time -f '%e s %M KB' -o "$dir/time" timeout 120 xmllint --noout "$f" >/dev/null 2>&1 || true
    lint=$(tail -1 "$dir/time")
    printf '%-22s %9s  %-40s %s\n' "$(basename "$f" .xml)" "$(stat -c %s "$f")" "$reader" "$lint"
done
