# Sourced (sh or bash) by the test scripts that start deskui in a root of
# their own. The GUI's queue key is ftok of $PHONE_ROOT/kolven/appl: 8 bits
# of its device, 16 of its inode. Tests side by side can share a key, and
# one GUI's start deletes the other's queue. hold_queue_key makes that
# folder and holds the lock for its key on fd 9 (a file in $TMPDIR or /tmp,
# the one the C++ tests' roots take); a key held elsewhere gets a new
# folder. release_queue_key lets it go.
queue_key_lock=
hold_queue_key() { # phone root
    _qk_n=0
    while [ $_qk_n -lt 256 ]; do
        mkdir -p "$1/kolven/appl"
        set -- "$1" $(stat -c '%d %i' "$1/kolven/appl")
        _qk_lock=${TMPDIR:-/tmp}/phoneroot.key-$(printf '%08x' $(((3641 & 255) << 24 | ($2 & 255) << 16 | ($3 & 65535))))
        exec 9>>"$_qk_lock"
        if flock -n 9; then
            # Its holder may have let it go (unlinked it) meanwhile.
            if [ "$(stat -L -c '%d %i' /proc/self/fd/9)" = "$(stat -c '%d %i' "$_qk_lock" 2>/dev/null)" ]; then
                queue_key_lock=$_qk_lock
                rm -rf "$1"/kolven/.appl-taken-*
                return 0
            fi
            exec 9>&-
            continue
        fi
        exec 9>&-
        # Kept aside until a free key is found: the next folder is another inode.
        mv "$1/kolven/appl" "$1/kolven/.appl-taken-$_qk_n"
        _qk_n=$((_qk_n + 1))
    done
    echo "no free GUI queue key for $1" >&2
    return 1
}
release_queue_key() {
    [ -z "$queue_key_lock" ] || rm -f "$queue_key_lock"
    queue_key_lock=
    exec 9>&-
}
