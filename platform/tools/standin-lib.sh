# Shared part of the stand-in tools: record the call under PHONE_ROOT.
# A stand-in never acts on this machine; without PHONE_ROOT it refuses.
# (Sourced as "${0%/*}/standin-lib.sh": nothing forks before the trap.)

# A fork refused ends the shell with status 2 ("Cannot fork"): when this
# user's processes and threads are at their limit then, the last line says
# so with the way out, as ./run says it. Builtins alone: no fork.
standin_ended() { # status
    [ "$1" = 2 ] || return 0
    soft="" hard="" uid=""
    { while read -r a b c d e; do
        [ "$a $b" = "Max processes" ] && soft=$c && hard=$d
    done < /proc/self/limits; } 2>/dev/null
    { while read -r a b e; do
        [ "$a" = Uid: ] && uid=$b && break
    done < /proc/self/status; } 2>/dev/null
    case "$soft" in ''|unlimited|*[!0-9]*) return 0 ;; esac
    [ -n "$uid" ] && [ "$uid" != 0 ] || return 0
    count=0
    for p in /proc/[0-9]*; do
        [ -O "$p" ] || continue
        for t in "$p"/task/[0-9]*; do
            [ -e "$t" ] && count=$((count + 1))
        done
    done
    [ "$count" -ge $((soft - 2)) ] || return 0
    said="${0##*/}: a process it started was refused (Cannot fork): this user's processes and threads ($count) met"
    said="$said their limit (ulimit -u: $soft): end some of them"
    raised=$((soft * 2))
    if [ "$hard" != unlimited ] && [ "$hard" -le "$soft" ]; then
        echo "$said, then start ./run again (its hard limit is $hard too: only root raises it)" >&2
        return 0
    fi
    [ "$hard" != unlimited ] && [ "$hard" -lt "$raised" ] && raised=$hard
    echo "$said, or raise the limit in the shell that starts ./run, then start ./run again: ulimit -u $raised" >&2
}
trap 'standin_ended $?' EXIT

standin_record() {
    if [ -z "${PHONE_ROOT:-}" ]; then
        echo "stand-in ${0##*/}: PHONE_ROOT is not set, refusing" >&2
        exit 1
    fi
    mkdir -p "$PHONE_ROOT/.standin"
    line=${0##*/}
    for arg in "$@"; do line="$line $arg"; done
    printf '%s\n' "$line" >> "$PHONE_ROOT/.standin/tools.log"
}
