#!/usr/bin/env python3
"""Decodes wired network records (332 bytes, hex, one per line on stdin)
from their byte offsets; prints one "name=value" line per field and a
blank line after each record."""
import struct
import sys

TEXT = "s"
FIELDS = [
    # name, offset, kind, size
    ("nwConnectionType", 4, "I", 4),
    ("ipAddr", 8, TEXT, 16),
    ("subnetMask", 24, TEXT, 16),
    ("gateway", 40, TEXT, 16),
    ("pppoeUserId", 56, TEXT, 41),
    ("pppoePassword", 97, TEXT, 26),
    ("pppoeServiceName", 123, TEXT, 25),
    ("dnsServerType", 148, "I", 4),
    ("dnsPrimaryAddress", 152, TEXT, 16),
    ("dnsSecondaryAddress", 168, TEXT, 16),
    ("httpServerAddr", 184, TEXT, 41),
    ("httpServerPort", 228, "I", 4),
    ("httpSecServerAddr", 232, TEXT, 41),
    ("httpSecServerPort", 276, "I", 4),
    ("phoneVlanEnableFlag", 280, "B", 1),
    ("phoneVlanId", 284, "I", 4),
    ("phoneVlanCos", 288, "B", 1),
    ("pcVlanEnableFlag", 292, "B", 1),
    ("pcVlanId", 296, "I", 4),
    ("pcVlanCos", 300, "B", 1),
    ("isMACCloneEnable", 304, "B", 1),
    ("cloneMACAddr", 305, TEXT, 18),
    ("lanSpeedAndDuplexOption", 324, "I", 4),
    ("pcSpeedAndDuplexOption", 328, "I", 4),
]

for line in sys.stdin:
    line = line.strip()
    if not line:
        continue
    rec = bytes.fromhex(line)
    print("size=%d" % len(rec))
    for name, offset, kind, size in FIELDS:
        raw = rec[offset:offset + size]
        if kind == TEXT:
            value = raw.split(b"\0", 1)[0].decode("latin-1")
        else:
            value = struct.unpack("<" + kind, raw)[0]
        print("%s=%s" % (name, value))
    print()
