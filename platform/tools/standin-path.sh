# Shared part of the stand-ins that take system paths: refuses a path that
# is not absolute or has a ".." component, so it stays under PHONE_ROOT.
standin_syspath() {
    case "$1" in
        /*) ;;
        *) echo "$(basename "$0"): $1: not an absolute path" >&2; exit 1 ;;
    esac
    case "$1/" in
        */../*) echo "$(basename "$0"): $1: path leaves the root" >&2; exit 1 ;;
    esac
}

# Refuses a host path whose links lead outside PHONE_ROOT.
standin_inside() {
    real=$(realpath -m -- "$1") && top=$(realpath -m -- "$PHONE_ROOT") || exit 1
    case "$real/" in
        "$top"/*) ;;
        *) echo "$(basename "$0"): $1: path leaves the root" >&2; exit 1 ;;
    esac
}

# Refuses a device that is not a flash partition /dev/mtdN.
standin_mtd() {
    case "$1" in
        /dev/mtd[0-9]*) ;;
        *) echo "$(basename "$0"): $1: not a flash partition" >&2; exit 1 ;;
    esac
    case "${1#/dev/mtd}" in
        *[!0-9]*) echo "$(basename "$0"): $1: not a flash partition" >&2; exit 1 ;;
    esac
}

# The record of mounted file systems: one "DEVICE DIR TYPE" line each.
standin_mounts="$PHONE_ROOT/.standin/mounts"
