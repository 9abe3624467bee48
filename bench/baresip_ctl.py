#!/usr/bin/python3
"""Sends one command to baresip's ctrl_tcp port and waits a moment for its
answer.  Usage: bench/baresip_ctl.py PORT 'COMMAND [PARAMS]'"""
import json
import socket
import sys

s = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
cmd, _, params = sys.argv[2].partition(" ")
msg = json.dumps({"command": cmd, "params": params, "token": "bench"}).encode()
s.sendall(b"%d:%s," % (len(msg), msg))
s.settimeout(5)
try:
    s.recv(4096)
except OSError:
    pass
