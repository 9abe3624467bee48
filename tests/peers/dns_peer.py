#!/usr/bin/python3
"""A small DNS server on 127.0.0.1 for tests: answers A and SRV questions
from a table and NXDOMAIN otherwise. Prints its UDP port, then serves until
killed.

Usage: dns_peer.py RECORD...
  A record:   name=A=1.2.3.4
  SRV record: _sip._udp.name=SRV=priority,weight,port,target
"""
import socket
import struct
import sys

TYPE_A, TYPE_SRV = 1, 33


def encode_name(name):
    out = b""
    for label in name.rstrip(".").split("."):
        out += bytes([len(label)]) + label.encode()
    return out + b"\0"


def read_name(msg, pos):
    labels = []
    while msg[pos]:
        n = msg[pos]
        labels.append(msg[pos + 1:pos + 1 + n].decode())
        pos += 1 + n
    return ".".join(labels).lower(), pos + 1


def main():
    records = {}
    for arg in sys.argv[1:]:
        name, kind, value = arg.split("=", 2)
        records.setdefault((name.lower(), TYPE_A if kind == "A" else TYPE_SRV), []).append(value)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    print(sock.getsockname()[1], flush=True)
    while True:
        msg, peer = sock.recvfrom(512)
        if len(msg) < 12:
            continue
        qid, _, qd = struct.unpack("!HHH", msg[:6])
        if qd != 1:
            continue
        name, pos = read_name(msg, 12)
        qtype, _ = struct.unpack("!HH", msg[pos:pos + 4])
        question = msg[12:pos + 4]
        answers = b""
        values = records.get((name, qtype), [])
        for v in values:
            if qtype == TYPE_A:
                data = socket.inet_aton(v)
            else:
                prio, weight, port, target = v.split(",")
                data = struct.pack("!HHH", int(prio), int(weight), int(port)) + encode_name(target)
            answers += b"\xc0\x0c" + struct.pack("!HHIH", qtype, 1, 60, len(data)) + data
        rcode = 0 if values or any(k[0] == name for k in records) else 3
        flags = 0x8180 | rcode
        sock.sendto(struct.pack("!HHHHHH", qid, flags, 1, len(values), 0, 0) + question + answers, peer)


if __name__ == "__main__":
    main()
