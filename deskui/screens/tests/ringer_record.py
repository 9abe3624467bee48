#!/usr/bin/python3
"""Decodes the 48-byte ringer record (hex on the command line, or a file
path with --file, which starts with its version byte) and prints its fields
as one JSON object."""
import json
import struct
import sys

# Offsets: six ring tunes and the alert tune as 32-bit numbers (0-27), the
# play flag (28), the ringer selection (32), the two volumes (36, 37), the
# ring mode (40), the delay and acknowledge timers and the key-tone flag
# (44-46).
LAYOUT = "<7I B3x I BB2x I BBBx"
NAMES = ["internal", "external", "priority", "alarm", "emergency", "callback", "alert", "play",
         "selection", "ringerVol", "notificationVol", "mode", "delay", "acknowledge", "keyTone"]

if sys.argv[1] == "--file":
    data = open(sys.argv[2], "rb").read()
    out = {"version": data[0]}
    data = data[1:]
else:
    data = bytes.fromhex(sys.argv[1])
    out = {}
assert struct.calcsize(LAYOUT) == 48 and len(data) == 48, len(data)
out.update(zip(NAMES, struct.unpack(LAYOUT, data)))
print(json.dumps(out, sort_keys=True))
