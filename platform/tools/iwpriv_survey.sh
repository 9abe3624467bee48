#!/bin/sh
# Stand-in site survey: writes the scripted networks to
# /kolven/ramdisk/scanResult in the adapter's fixed columns (two heading
# lines, a closing empty line).
. "${0%/*}/standin-lib.sh"
standin_record "$@"
. "$(dirname "$0")/standin-wifi.sh"
out="$wifi_ramdisk/scanResult"
{
    printf '\nCh  %-33s%-20s%-23s%-9s%-14s%s\n' SSID BSSID Security Siganl W-Mode NT
    if [ -r "$wifi_networks" ]; then
        awk -F'\t' '$1 != "" {
            n++
            printf "%-4d%-33.33s02:00:00:00:00:%02x   %-23.23s%-9.9s%-14s %-2.2s\n", \
                n % 13 + 1, $1, n, ($2 == "" ? "NONE" : $2), ($3 == "" ? "0" : $3), "11b/g/n", ($5 == "" ? "In" : $5)
        }' "$wifi_networks"
    fi
    printf '\n'
} > "$out.tmp" && mv -f "$out.tmp" "$out"
exit 0
