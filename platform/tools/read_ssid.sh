#!/bin/sh
# Stand-in: writes the associated network's name to /kolven/ramdisk/ssidName.
. "${0%/*}/standin-lib.sh"
standin_record "$@"
. "$(dirname "$0")/standin-wifi.sh"
ssid=""
[ -r "$wifi_state/associated" ] && ssid=$(cat "$wifi_state/associated")
printf '%s\n' "$ssid" > "$wifi_ramdisk/ssidName"
exit 0
