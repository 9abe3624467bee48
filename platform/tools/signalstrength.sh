#!/bin/sh
# Stand-in: writes the associated network's signal (from the scripted
# table) to /kolven/ramdisk/signalstrengthResult; nothing when not
# associated.
. "${0%/*}/standin-lib.sh"
standin_record "$@"
. "$(dirname "$0")/standin-wifi.sh"
rm -f "$wifi_ramdisk/signalstrengthResult"
[ -r "$wifi_state/associated" ] && [ -r "$wifi_networks" ] || exit 0
want=$(cat "$wifi_state/associated")
awk -F'\t' -v want="$want" '$1 == want { print ($3 == "" ? 0 : $3); exit }' "$wifi_networks" \
    > "$wifi_ramdisk/signalstrengthResult.tmp"
if [ -s "$wifi_ramdisk/signalstrengthResult.tmp" ]; then
    mv -f "$wifi_ramdisk/signalstrengthResult.tmp" "$wifi_ramdisk/signalstrengthResult"
else
    rm -f "$wifi_ramdisk/signalstrengthResult.tmp"
fi
exit 0
