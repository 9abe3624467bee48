# The warnings and errors in `tail -F` output of the programs' logs, each
# behind its log's name. A line's level decides, never a word elsewhere in
# it: the daemon's *_ERR: (its *_INFO: lines are traces), Qt's Warning:,
# Critical: and Fatal:, kamailio's ERROR:, WARNING:, CRITICAL:, ALERT:, BUG:.
/^==> .* <==$/ {
    name = $0
    sub(/^==> /, "", name); sub(/ <==$/, "", name); sub(/.*\//, "", name); sub(/\.log$/, "", name)
    next
}
/^[A-Z]+_ERR: / || /^(Warning|Critical|Fatal):/ ||
/^ *[0-9]+\([0-9]+\) (ALERT|BUG|CRITICAL|ERROR|WARNING): / {
    print name ": " $0
    fflush()
}
