#!/bin/sh
# ./run (RUN_SCRIPT, with this script's arguments) in a mount and IPC
# namespace of its own: a fresh /tmp and /var/tmp (tmpfs; /tmp of SIZE when
# given), set up by the shell commands SETUP, run as RUN_AS (a uid) when
# given; with SWEEP_TOOLS (a folder), in a network namespace of its own too
# (its loopback up) and that folder seen at its own path. Prints what the two folders hold before and after it
# ("before PATH", "after PATH"), its status ("status N"), the host lock
# folder's mode ("locks MODE") and, with QUEUES set, the message queues
# left ("queue KEY"); with SETTLE, the listing waits until the lock file it
# names is let go (a killed run's watcher ends what it left meanwhile).
# (mount -n: the host may be read-only here, /run too; libmount's record of
# these mounts is not needed)
exec unshare -m -i ${SWEEP_TOOLS:+-n} --propagation private sh -c '
[ -z "$SWEEP_TOOLS" ] || { ip link set lo up && mount -n --bind "$SWEEP_TOOLS" /var/tmp; } || exit 99
mount -n -t tmpfs ${SIZE:+-o size=$SIZE} tmpfs /tmp || exit 99
hidden=/nonexistent
if [ -n "$SWEEP_TOOLS" ]; then
    mkdir -p "$SWEEP_TOOLS" && mount -n --move /var/tmp "$SWEEP_TOOLS" || exit 99
    hidden="$SWEEP_TOOLS"
    while [ "$(dirname "$hidden")" != /tmp ] && [ "$(dirname "$hidden")" != / ]; do hidden=$(dirname "$hidden"); done
fi
mount -n -t tmpfs tmpfs /var/tmp || exit 99
mkdir -m 700 /tmp/xdg && export XDG_RUNTIME_DIR=/tmp/xdg
[ -z "$RUN_AS" ] || chown "$RUN_AS" /tmp/xdg
eval "$SETUP"
list() { find /tmp /var/tmp -mindepth 1 -path "$hidden" -prune -o -print | sed "s/^/$1 /"; }
list before >&2
if [ -n "$RUN_AS" ]; then setpriv --reuid "$RUN_AS" --regid "$RUN_AS" --clear-groups "$0" "$@"; else "$0" "$@"; fi
echo "status $?"
[ -z "$SETTLE" ] || timeout 30 flock "$SETTLE" true 2>/dev/null
list after
stat -c "locks %a" /tmp/phone-run-locks 2>/dev/null
[ -z "$QUEUES" ] || awk "NR > 1 { print \"queue \" \$1 }" /proc/sysvipc/msg
' "$RUN_SCRIPT" "$@"
