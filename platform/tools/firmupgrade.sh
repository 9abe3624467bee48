#!/bin/sh
# Stand-in for the installation script of a firmware package
# (/mnt/firmupgrade.sh): runs the unpacked script with /bin/sh in its folder
# under PHONE_ROOT, with a cleared environment whose PATH holds only the
# stand-in tools, and returns the script's exit status.
. "${0%/*}/standin-lib.sh"
standin_record "$@"
tools=$(cd "$(dirname "$0")" && pwd)
dir="$PHONE_ROOT/mnt"
if [ ! -f "$dir/firmupgrade.sh" ]; then
    echo "firmupgrade.sh: /mnt/firmupgrade.sh: not found" >&2
    exit 127
fi
cd "$dir" || exit 1
exec /usr/bin/env -i PHONE_ROOT="$PHONE_ROOT" PATH="$tools" HOME="$PHONE_ROOT" \
    /bin/sh ./firmupgrade.sh "$@"
