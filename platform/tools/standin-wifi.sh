# Shared part of the Wi-Fi stand-ins. The scripted air: .standin/wifi-networks
# under PHONE_ROOT, one network a line, fields separated by tabs:
#   SSID  SECURITY(survey text: NONE, WEP, WPA2PSK/AES ...)  SIGNAL(%)  KEY  TYPE(In or Ad)
# The supplicant stand-ins keep the association in .standin/wifi/.
wifi_networks="$PHONE_ROOT/.standin/wifi-networks"
wifi_state="$PHONE_ROOT/.standin/wifi"
wifi_ramdisk="$PHONE_ROOT/kolven/ramdisk"
mkdir -p "$wifi_state" "$wifi_ramdisk"
