# Shared part of the stand-in tools: record the call under PHONE_ROOT.
# A stand-in never acts on this machine; without PHONE_ROOT it refuses.
standin_record() {
    if [ -z "${PHONE_ROOT:-}" ]; then
        echo "stand-in $(basename "$0"): PHONE_ROOT is not set, refusing" >&2
        exit 1
    fi
    mkdir -p "$PHONE_ROOT/.standin"
    line=$(basename "$0")
    for arg in "$@"; do line="$line $arg"; done
    printf '%s\n' "$line" >> "$PHONE_ROOT/.standin/tools.log"
}
