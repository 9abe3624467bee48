# Shared checks of the network stand-ins: a value that is not what the
# tool expects is refused, as the real tool would.
standin_ifname() {
    case "$1" in
        ''|*[!A-Za-z0-9]*) echo "$(basename "$0"): $1: no such interface" >&2; exit 1 ;;
    esac
}
standin_ipv4() {
    echo "$1" | grep -Eq '^([0-9]{1,3}\.){3}[0-9]{1,3}$' || {
        echo "$(basename "$0"): $1: not an address" >&2; exit 1; }
}
standin_mac() {
    echo "$1" | grep -Eq '^([0-9A-Fa-f]{2}:){5}[0-9A-Fa-f]{2}$' || {
        echo "$(basename "$0"): $1: not a MAC address" >&2; exit 1; }
}
