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

# The record of mounted file systems: one "DEVICE DIR TYPE" line each.
standin_mounts="$PHONE_ROOT/.standin/mounts"
