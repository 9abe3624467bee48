# Sourced by ./test and scripts/run-ctest.sh: the processes a step of
# theirs started, found in /proc, and their end when the script is told to
# stop. A process is known by its pid and start time (a pid can be reused).

# Fills PROC_KIDS (pid -> " child child ...") and PROC_START (pid -> start
# time) from /proc; zombies are left out (they have ended).
proc_scan() {
    PROC_KIDS=()
    PROC_START=()
    local stat line pid
    local -a f
    for stat in /proc/[0-9]*/stat; do
        read -r line 2>/dev/null < "$stat" || continue
        pid=${stat#/proc/}
        pid=${pid%/stat}
        # The fields after the command name: state, parent, ..., start time.
        f=(${line##*) })
        case "${f[0]}" in Z|X) continue ;; esac
        PROC_KIDS[${f[1]}]+=" $pid"
        PROC_START[$pid]=${f[19]}
    done
}
declare -A PROC_KIDS=() PROC_START=()

# Adds the live processes given and those below them (from the last scan)
# to the associative array named $1 (pid -> start time).
proc_add_below() {
    local -n into=$1
    shift
    local -a todo=("$@")
    local pid
    while [ ${#todo[@]} -gt 0 ]; do
        pid=${todo[-1]}
        unset 'todo[-1]'
        [ -n "${PROC_START[$pid]:-}" ] || continue
        [ -z "${into[$pid]:-}" ] || [ "${into[$pid]}" = "${PROC_START[$pid]}" ] || continue
        into[$pid]=${PROC_START[$pid]}
        todo+=(${PROC_KIDS[$pid]:-})
    done
}

# The processes of the associative array named $1 that still run (from the
# last scan), one pid a line.
proc_running() {
    local -n of=$1
    local pid
    for pid in "${!of[@]}"; do
        [ "${PROC_START[$pid]:-}" = "${of[$pid]}" ] && echo "$pid"
    done
}

# Waits until one of the processes given ends, or $1 seconds pass: woken by
# the kernel (a pidfd of each), true at once when one is gone already.
proc_wait_one() {
    /usr/bin/python3 -I -S -c '
import os, select, sys
fds = []
for pid in sys.argv[2:]:
    try:
        fds.append(os.pidfd_open(int(pid)))
    except ProcessLookupError:
        sys.exit(0)
select.select(fds, [], [], float(sys.argv[1]))
' "$@"
}

# Waits up to $2 tenths of a second until no process of the array named $1
# runs; what those processes start meanwhile is added to it. False when
# some still run.
proc_wait_ended() {
    local -n procs=$1
    local until left
    local -a running
    until=$(( ${EPOCHREALTIME//[!0-9]/} / 100000 + $2 ))
    while :; do
        proc_scan
        proc_add_below "$1" "${!procs[@]}"
        running=($(proc_running "$1"))
        [ ${#running[@]} -gt 0 ] || return 0
        left=$(( until - ${EPOCHREALTIME//[!0-9]/} / 100000 ))
        [ "$left" -gt 0 ] || return 1
        proc_wait_one "$((left / 10)).$((left % 10))" "${running[@]}"
    done
}

# Ends the processes given and all below them: held first (SIGSTOP) until
# none of them starts another, so that none escapes; then sent SIG and let
# go on. Returns once they have ended; what is left after 3 s is killed.
proc_end() {
    local sig=$1
    shift
    local -A held=()
    local -a pids=("$@") fresh
    local round pid
    for ((round = 0; round < 100; round++)); do
        proc_scan
        local -A before=()
        for pid in "${!held[@]}"; do before[$pid]=1; done
        proc_add_below held "${pids[@]}" "${!held[@]}"
        fresh=()
        for pid in "${!held[@]}"; do
            [ -n "${before[$pid]:-}" ] || fresh+=("$pid")
        done
        [ ${#fresh[@]} -gt 0 ] || break
        kill -STOP "${fresh[@]}" 2>/dev/null
    done
    [ ${#held[@]} -gt 0 ] || return 0
    kill -"$sig" "${!held[@]}" 2>/dev/null
    kill -CONT "${!held[@]}" 2>/dev/null
    proc_wait_ended held 30 && return 0
    kill -KILL $(proc_running held) 2>/dev/null
    proc_wait_ended held 20
}
