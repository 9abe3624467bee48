# Sourced (sh or bash) by the scripts that start deskui in a root of their
# own (./run and test scripts). The GUI's queue key is ftok of
# $PHONE_ROOT/kolven/appl: 8 bits of its device, 16 of its inode. Roots side
# by side can share a key, and one GUI's start deletes the other's queue.
# hold_queue_key makes that folder and holds the lock for its key on fd 9 (a
# file in $TMPDIR or /tmp, the one the C++ tests' roots take), setting
# queue_key to the key in hex; a key held elsewhere gets a new folder.
# release_queue_key lets it go; drop_queue_key KEY lets go of a key whose
# lock another process of the same run held.
# No command expands two command substitutions: bash would run a trap that
# came during the first inside the second's parse, and fail to parse it.
queue_key_lock=
hold_queue_key() { # phone root
    _qk_n=0
    while [ $_qk_n -lt 256 ]; do
        mkdir -p "$1/kolven/appl"
        set -- "$1" $(stat -c '%d %i' "$1/kolven/appl")
        _qk_key=$(printf '%08x' $(((3641 & 255) << 24 | ($2 & 255) << 16 | ($3 & 65535))))
        _qk_lock=${TMPDIR:-/tmp}/phoneroot.key-$_qk_key
        exec 9>>"$_qk_lock"
        if flock -n 9; then
            # Its holder may have let it go (unlinked it) meanwhile.
            if [ /dev/fd/9 -ef "$_qk_lock" ]; then
                queue_key_lock=$_qk_lock
                queue_key=$_qk_key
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
drop_queue_key() { # key
    _qk_lock=${TMPDIR:-/tmp}/phoneroot.key-$1
    [ -e "$_qk_lock" ] || return 0
    exec 9>>"$_qk_lock"
    # Removed only while held, as its holders remove it; a process of the
    # run may still be ending.
    if flock -w 5 9 && [ /dev/fd/9 -ef "$_qk_lock" ]; then
        rm -f "$_qk_lock"
    fi
    exec 9>&-
}
