#!/bin/bash
# Two calls from the local PBX stand-in to the phone of PHONE_ROOT (./run's
# run-root): a sipp caller through kamailio rings it (call 61); once it is
# answered (simboardctl hook up), a PBX text announces call 61 connected and
# call 62 held. A second sipp takes the phone's requests about them (its PBX
# texts, which kamailio hands it while this runs) and answers each with the
# active call's state; it carries out none of them, so a feature request
# (Hold, Transfer, the "+") is refused with the PBX's notification text.
# Hang up on the phone (hook down) to end it. However it ends, kamailio
# takes the phone's texts again, and calls left on the phone (Ctrl-C) end
# as the PBX ends them: a BYE for the connected call and release texts for
# both, or a CANCEL for the call still ringing. Once the PBX stand-in is
# gone (kamailio's control socket refuses), this ends with its sipps and
# says so: no call can be ended through it any more.
#
#   tests/peers/pbx/two_calls.sh [PHONE_ROOT]
set -euo pipefail
root=$(cd "${1:-${PHONE_ROOT:-run-root}}" && pwd)
here=$(cd "$(dirname "$0")/../sipp" && pwd)
value() { /usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$root/pbx/pbx.json" "$1"; }
port() { /usr/bin/python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
sip=$(value sip_port)
ctl=$(value kamailio_ctl)
# The stand-in's texts by name, for the scenarios' [NAME]s.
keys=()
while IFS= read -r -d '' name && IFS= read -r -d '' text; do
    keys+=(-key "$name" "$text")
done < <(/usr/bin/python3 "$here/../kamailio/pbx_texts.py" --all)
if [ "${#keys[@]}" = 0 ]; then
    echo "two_calls: no texts from pbx_texts.py" >&2
    exit 1
fi
# The caller's log: the lines a CANCEL or BYE in its call needs, and
# whether both calls ended.
dialog="$root/pbx/two_calls.log"
: >"$dialog"
# Every sipp started, stopped however this ends.
pids=()

# Whether process $1 holds each UDP port that follows.
holds() {
    local pid=$1 p
    shift
    for p in "$@"; do
        ss -Hulnp "sport = :$p" 2>/dev/null | grep -q "pid=$pid," || return 1
    done
}

# sipp in the background (output to $root/pbx/NAME.err), each word @PORT@ of
# its arguments a port free a moment ago; a port taken in between stops it
# at its bind, and it starts again on others. Sets started (its pid, also
# added to pids at once), ports and, when it ended already, status.
start_sipp() {
    local name=$1 try i a
    shift
    for try in 1 2 3 4 5; do
        ports=()
        status=
        local args=()
        for a in "$@"; do
            if [ "$a" = @PORT@ ]; then
                ports+=("$(port)")
                a=${ports[-1]}
            fi
            args+=("$a")
        done
        sipp "${args[@]}" >/dev/null 2>"$root/pbx/$name.err" &
        started=$!
        pids+=("$started")
        for ((i = 0; i < 500; i++)); do
            holds "$started" "${ports[@]}" && return 0
            kill -0 "$started" 2>/dev/null || break
            sleep 0.02
        done
        kill -0 "$started" 2>/dev/null && return 0
        status=0
        wait "$started" 2>/dev/null || status=$?
        grep -q "Unable to bind" "$root/pbx/$name.err" || return 0
    done
    echo "two_calls: sipp did not start ($root/pbx/$name.err)" >&2
    return 1
}

# Waits for the sipp start_sipp started: its exit status.
sipp_wait() {
    if [ -n "$status" ]; then
        return "$status"
    fi
    wait "$started"
}

# The calls the caller left on the phone end as the PBX ends them: a BYE
# for the connected call and the release texts, or a CANCEL from the
# caller's port (its Via's, free again once it stopped) while it still
# rang. What the caller logged tells which; nothing when it ended both
# calls or never called.
end_calls() {
    local line ruri via url routes from to id port
    ! grep -q '^released|' "$dialog" 2>/dev/null || return 0
    line=$(grep '^answered|' "$dialog" 2>/dev/null | tail -n 1) || true
    if [ -n "$line" ]; then
        IFS='|' read -r _ url routes from to id <<<"$line"
        if start_sipp two_calls_end -sf "$here/pbx_two_calls_end.xml" -i 127.0.0.1 -p @PORT@ -m 1 -nostdin \
            -timeout 20 "${keys[@]}" -cid_str "$id" -key dialog_url "$url" -key dialog_routes "$routes" \
            -key dialog_from "$from" -key dialog_to "$to" -s 201 "127.0.0.1:$sip" && sipp_wait; then
            echo "two_calls: ended call 61 (BYE) and released calls 61 and 62 on the phone"
        else
            failed two_calls_end "could not end the calls on the phone"
        fi
        return 0
    fi
    line=$(grep '^calling|' "$dialog" 2>/dev/null | tail -n 1) || true
    [ -n "$line" ] || return 0
    IFS='|' read -r _ ruri via from to id <<<"$line"
    port=${via##*:}
    port=${port%%;*}
    if sipp -sf "$here/pbx_two_calls_cancel.xml" -i 127.0.0.1 -p "$port" -m 1 -nostdin -timeout 20 \
        -cid_str "$id" -key invite_ruri "$ruri" -key invite_via "$via" -key invite_from "$from" \
        -key invite_to "$to" "127.0.0.1:$sip" \
        >/dev/null 2>"$root/pbx/two_calls_cancel.err" </dev/null; then
        echo "two_calls: cancelled call 61, still ringing on the phone"
    else
        failed two_calls_cancel "could not cancel call 61 on the phone"
    fi
}

# What went wrong ($2) and sipp's last errors in $1.err (its dated lines;
# the file's last lines when it has none).
failed() {
    local err="$root/pbx/$1.err" last
    echo "two_calls: $2 ($err):"
    last=$(grep -E '^[0-9]{4}-[0-9]{2}-[0-9]{2}' "$err" 2>/dev/null | tail -n 3) || true
    [ -n "$last" ] || last=$(tail -n 5 "$err" 2>/dev/null) || true
    printf '%s\n' "$last" | sed 's/^/  /'
}

# Sleeps $1 s in the background: a trapped signal ends the wait at once.
pause() {
    sleep "$1" &
    wait "$!" || true
}

# Whether kamailio's control socket answers (a busy one answers late, a
# gone one refuses at once). Only where Ctrl-C is ignored: a kamcmd it
# killed would count as refused.
answers() {
    /usr/sbin/kamcmd -s "$ctl" core.version >/dev/null 2>&1 &
    wait "$!"
}

# Whether the PBX stand-in is gone: its control socket refused twice in
# a row.
pbx_gone() {
    ! answers && pause 0.2 && ! answers
}

# Says the stand-in stopped; no call is ended through it from then on.
gone=
stand_in_gone() {
    gone=1
    echo "two_calls: the PBX stand-in at $root/pbx stopped, so two_calls ends"
}

# Whether this script still runs: the parent of the subshell calling it.
script_runs() {
    local stat fields
    read -r stat </proc/$BASHPID/stat || return 1
    read -r -a fields <<<"${stat##*) }"
    [ "${fields[1]}" = $$ ]
}

# In the background while this runs: tells it (USR1) once the PBX stand-in
# is gone. It ends only when this script ends it (USR2, with its last
# sleep or kamcmd: $! names it as soon as it started) or is gone: a child
# ending beside a signal this script traps can get lost to its wait.
watch_pbx() {
    trap '' INT HUP TERM
    trap 'kill -KILL "${!:-}" 2>/dev/null || true; wait; exit 0' USR2
    local told=
    while script_runs; do
        if [ -z "$told" ] && pbx_gone; then
            kill -USR1 $$
            told=1
        fi
        pause 0.5
    done
}
watcher=

# The sipps stop as on Ctrl-C (SIGINT), which lets the caller write out
# its log; one still running after 5 s gets SIGTERM. With the PBX stand-in
# gone nothing can end the calls: they are killed at once (SIGKILL: a lone
# SIGTERM only has sipp wait for its calls to end).
restore() {
    local pid i
    trap '' INT TERM HUP USR1
    if [ -n "$watcher" ]; then
        kill -USR2 "$watcher" 2>/dev/null || true
        wait "$watcher" 2>/dev/null || true
    fi
    if [ -z "$gone" ] && pbx_gone; then
        stand_in_gone
    fi
    if [ -n "$gone" ]; then
        for pid in "${pids[@]}"; do
            kill -KILL "$pid" 2>/dev/null || true
        done
        for pid in "${pids[@]}"; do
            wait "$pid" 2>/dev/null || true
        done
        return 0
    fi
    /usr/sbin/kamcmd -s "$ctl" pv.shvSet pbx_info int 0 >/dev/null 2>&1 || true
    for pid in "${pids[@]}"; do
        kill -INT "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        for ((i = 0; i < 250; i++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.02
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    end_calls
}
trap restore EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
trap 'stand_in_gone; exit 1' USR1
# (Its stderr is only the shell's notes on the sleeps it killed.)
watch_pbx 2>/dev/null &
watcher=$!
start_sipp two_calls_texts -sf "$here/pbx_two_calls_texts.xml" -i 127.0.0.1 -p @PORT@ -m 10 -nostdin -trace_msg \
    -message_file "$root/pbx/texts.msg" "${keys[@]}" "127.0.0.1:$sip"
/usr/sbin/kamcmd -s "$ctl" pv.shvSet pbx_info str "sip:127.0.0.1:${ports[0]}" >/dev/null
echo "two_calls: calling 201 through kamailio; the phone's texts in $root/pbx/texts.msg"
start_sipp two_calls -sf "$here/pbx_two_calls.xml" -i 127.0.0.1 -p @PORT@ -mp @PORT@ -rtp_echo -m 1 -nostdin \
    -trace_logs -log_file "$dialog" "${keys[@]}" -s 201 "127.0.0.1:$sip"
# In the background: a signal to this script ends the wait at once. sipp
# ends with 0 also when a signal stopped it: its log tells whether both
# calls ended.
rc=0
sipp_wait || rc=$?
if grep -q '^released|' "$dialog"; then
    echo "two_calls: ended"
elif [ "$rc" = 0 ]; then
    echo "two_calls: the caller stopped before the calls ended"
    exit 1
else
    failed two_calls "sipp failed"
    exit 1
fi
