#!/bin/sh
# Directory and call-log timings on the largest directory the files hold:
# station and global loads, proxy sort, prefix filter, additions to a full
# call log.
# Usage: contacts.sh [BUILD_DIR]
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build}
PHONE_ROOT=$(mktemp -d)
export PHONE_ROOT QT_QPA_PLATFORM=offscreen
trap 'rm -rf "$PHONE_ROOT"' EXIT
"$build/deskui/models/deskmodels_contacts_bench"
