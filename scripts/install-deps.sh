#!/bin/bash
# Installs the Debian packages of deps.txt that dpkg says are not installed
# (one query for all of them: ./run and ./test call this every time). Not
# as root, sudo asks once for the whole installation; with -n it must not
# ask (./run has had it ask on its terminal before).
#   install-deps.sh [-n]
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=(sudo)
[ "${1:-}" != -n ] || sudo=(sudo -n)
[ "$(id -u)" -ne 0 ] || sudo=()
wanted=()
while read -r pkg; do
    case "$pkg" in ''|'#'*) continue ;; esac
    wanted+=("$pkg")
done < deps.txt
declare -A installed=()
while IFS=$'\t' read -r pkg status; do
    if [ "$status" = installed ]; then installed[$pkg]=1; fi
done < <(dpkg-query -W -f='${Package}\t${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for pkg in "${wanted[@]}"; do
    [ -n "${installed[$pkg]:-}" ] || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    # One sudo for both steps (sudo keeps no variable of ours).
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive sh -c 'apt-get update -q && apt-get install -y -q "$@"' \
        sh "${missing[@]}"
fi
