#!/bin/bash
# Installs the Debian packages of deps.txt that dpkg says are not installed
# (one query for all of them: ./run and ./test call this every time).
set -euo pipefail
cd "$(dirname "$0")/.."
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
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q "${missing[@]}"
fi
