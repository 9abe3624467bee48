# Sourced (sh or bash) first by a test script that starts a GUI: runs the
# script again in a fresh PHONE_ROOT, holding a GUI queue key no other
# root holds for its life (scripts/runphone/with_queue_key.py), and
# deletes that root after it. The script, again, finds PHONE_QUEUE_KEY_LOCK
# set and removes that lock file as it ends.
if [ -z "${PHONE_QUEUE_KEY_LOCK:-}" ]; then
    PHONE_ROOT=$(mktemp -d)
    export PHONE_ROOT
    _status=0
    /usr/bin/python3 -S -B "$src/scripts/runphone/with_queue_key.py" "$PHONE_ROOT" "$0" "$@" || _status=$?
    rm -rf "$PHONE_ROOT"
    exit $_status
fi
