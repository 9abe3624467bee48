#!/usr/bin/python3
"""GUI/daemon peer on the UI message queue.

Plays either end of the queue between deskui and phonecore: creates or
attaches the queue (key: ftok of $PHONE_ROOT/kolven/appl with 3641), sends
framed UI messages and prints every frame it receives decoded, one JSON
object a line.

  uiqueue_peer.py --role daemon [--create] [--wait S] COMMAND [COMMAND ...]

Commands (each one argument; fields separated by blanks or commas):
  "send TYPE IE SUB HEX"  one message with one IE (the daemon adds the
                          spare byte after its IE, the GUI does not)
  "sendraw HEX"           a frame's text as it stands
  "sysinfo HEX [KIND ...]"
                          (daemon) a 344-byte system record as the daemon
                          sends it: one Config IE 38 set a part, its kind
                          byte first (0 network, 1 firmware, 2 SIP, 3 active
                          server address, 4 its type); only the KINDs given,
                          all five when none
  "recv [S]"              wait up to S seconds (default 5) for one frame
                          for this role and print it
  "serve-config N [S [SUB [HEX]]]"
                          (daemon) answer the next N Config IEs from the
                          GUI with the same IE, sub-IE SUB (default 3,
                          success) and the data HEX (default none)
  "serve-gui S"           (gui) print every frame for S seconds, and answer
                          each reload request (Config IE 0, sub-IE 0) with
                          Signal IE 6 (models refreshed), as deskui does
  "drain"                 receive and print what waits for this role
  "remove"                remove the queue
With --stdin the commands are read one a line from standard input.
"""

import argparse
import json
import os
import sys
import time

import sysv_ipc

QUEUE_DIR = "/kolven/appl"
PROJ_ID = 3641
MAX_TEXT = 1024
GUI_TO_DAEMON = 1
DAEMON_TO_GUI = 2
TYPE_NAMES = ["Config", "Notification", "SysInfo", "DSSKey", "Digit", "DigitAck", "Call",
              "Feature", "Signal"]
CONFIG = 0
SIGNAL = 8
SUCCESS_RESP = 3
IE_RELOAD = 0
IE_MODELS_REFRESHED = 6
IE_SYSTEM_INFO = 38
SUB_SET = 10
SYSINFO_LEN = 344
# (offset, length) of each kind's part of the system record
SYSINFO_PARTS = [(0, 224), (224, 6), (230, 70), (300, 41), (341, 1)]


def type_name(t):
    return TYPE_NAMES[t] if t < len(TYPE_NAMES) else "Invalid"


def build_message(mtype, ie, sub, data, spare):
    """One message with one IE; spare adds the daemon's byte after the IE."""
    length = 9 + len(data)
    msg = bytes([mtype]) + length.to_bytes(3, "little") + bytes([1, ie, sub])
    msg += len(data).to_bytes(2, "little") + data
    if spare:
        msg += b"\x00"
    return msg


def decode_frame(text, spare):
    """Decodes a frame; every read is bounded by the bytes received."""
    out = {"bytes": len(text)}
    if not text:
        out["error"] = "empty frame"
        return out
    count = text[0]
    out["count"] = count
    messages = []
    start = 1
    for _ in range(count):
        if start + 5 > len(text):
            out["error"] = "truncated at %d" % start
            break
        mtype = text[start]
        length = int.from_bytes(text[start + 1:start + 4], "little")
        ie_count = text[start + 4]
        msg = {"type": mtype, "name": type_name(mtype), "length": length, "ies": []}
        messages.append(msg)
        at = start + 5
        for _ in range(ie_count):
            if at + 4 > len(text):
                out["error"] = "truncated IE at %d" % at
                break
            dlen = int.from_bytes(text[at + 2:at + 4], "little")
            data = text[at + 4:at + 4 + dlen]
            if len(data) < dlen:
                out["error"] = "truncated IE data at %d" % at
                break
            msg["ies"].append({"ie": text[at], "sub": text[at + 1], "len": dlen, "data": data.hex()})
            at += 4 + dlen + (1 if spare else 0)
        if "error" in out:
            break
        start += max(length, 0) + (1 if spare else 0)
    out["messages"] = messages
    return out


class Peer:
    def __init__(self, role, root, create, wait):
        self.role = role
        self.send_type = DAEMON_TO_GUI if role == "daemon" else GUI_TO_DAEMON
        self.recv_type = GUI_TO_DAEMON if role == "daemon" else DAEMON_TO_GUI
        folder = root + QUEUE_DIR
        os.makedirs(folder, exist_ok=True)
        key = sysv_ipc.ftok(folder, PROJ_ID, silence_warning=True)
        if create:
            try:
                sysv_ipc.MessageQueue(key).remove()
            except sysv_ipc.ExistentialError:
                pass
            self.queue = sysv_ipc.MessageQueue(key, sysv_ipc.IPC_CREX, mode=0o600)
            return
        deadline = time.monotonic() + wait
        while True:
            try:
                self.queue = sysv_ipc.MessageQueue(key)
                return
            except sysv_ipc.ExistentialError:
                if time.monotonic() >= deadline:
                    raise SystemExit("uiqueue_peer: no queue at %s" % folder)
                time.sleep(0.05)

    def emit(self, record):
        print(json.dumps(record), flush=True)

    def send_frame(self, text):
        self.queue.send(text, block=False, type=self.send_type)
        self.emit({"sent": text.hex()})

    def send(self, mtype, ie, sub, data):
        msg = build_message(mtype, ie, sub, data, self.role == "daemon")
        self.send_frame(bytes([1]) + msg)

    def recv(self, timeout):
        deadline = time.monotonic() + timeout
        while True:
            try:
                text, mtype = self.queue.receive(block=False, type=self.recv_type)
            except sysv_ipc.BusyError:
                if time.monotonic() >= deadline:
                    self.emit({"timeout": timeout})
                    return None
                time.sleep(0.01)
                continue
            frame = decode_frame(text, spare=(mtype == DAEMON_TO_GUI))
            frame["mtype"] = mtype
            self.emit(frame)
            return frame

    def serve_config(self, count, timeout, sub=SUCCESS_RESP, data=b""):
        served = 0
        while served < count:
            frame = self.recv(timeout)
            if frame is None:
                return 1
            for msg in frame.get("messages", []):
                if msg["type"] != CONFIG:
                    continue
                for ie in msg["ies"]:
                    self.send(CONFIG, ie["ie"], sub, data)
                    served += 1
        return 0

    def send_sysinfo(self, record, kinds):
        if len(record) != SYSINFO_LEN:
            raise SystemExit("uiqueue_peer: system record of %d bytes, not %d" % (len(record), SYSINFO_LEN))
        for kind in kinds:
            at, n = SYSINFO_PARTS[kind]
            self.send(CONFIG, IE_SYSTEM_INFO, SUB_SET, bytes([kind]) + record[at:at + n])

    def serve_gui(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            frame = self.recv(min(1.0, max(0.0, deadline - time.monotonic())))
            if frame is None:
                continue
            for msg in frame.get("messages", []):
                if msg["type"] == CONFIG and any(ie["ie"] == IE_RELOAD and ie["sub"] == 0 for ie in msg["ies"]):
                    self.send(SIGNAL, IE_MODELS_REFRESHED, 0, b"")
        return 0

    def run(self, command):
        words = command.replace(",", " ").split()
        if not words:
            return 0
        op, args = words[0], words[1:]
        if op == "send":
            self.send(int(args[0], 0), int(args[1], 0), int(args[2], 0),
                      bytes.fromhex(args[3]) if len(args) > 3 else b"")
        elif op == "sysinfo":
            self.send_sysinfo(bytes.fromhex(args[0]),
                              [int(k, 0) for k in args[1:]] or range(len(SYSINFO_PARTS)))
        elif op == "sendraw":
            self.send_frame(bytes.fromhex("".join(args)))
        elif op == "recv":
            return 0 if self.recv(float(args[0]) if args else 5.0) else 1
        elif op == "serve-config":
            return self.serve_config(int(args[0]), float(args[1]) if len(args) > 1 else 5.0,
                                     int(args[2], 0) if len(args) > 2 else SUCCESS_RESP,
                                     bytes.fromhex(args[3]) if len(args) > 3 else b"")
        elif op == "serve-gui":
            return self.serve_gui(float(args[0]))
        elif op == "drain":
            while self.recv(0) is not None:
                pass
        elif op == "remove":
            self.queue.remove()
        else:
            raise SystemExit("uiqueue_peer: unknown command %r" % op)
        return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--role", choices=["daemon", "gui"], required=True)
    parser.add_argument("--root", default=os.environ.get("PHONE_ROOT", ""),
                        help="PHONE_ROOT (default: the environment's)")
    parser.add_argument("--create", action="store_true", help="create the queue afresh")
    parser.add_argument("--wait", type=float, default=5.0, help="seconds to wait for the queue")
    parser.add_argument("--stdin", action="store_true", help="read commands from standard input")
    parser.add_argument("commands", nargs="*")
    opts = parser.parse_args()
    peer = Peer(opts.role, opts.root, opts.create, opts.wait)
    peer.emit({"attached": peer.queue.id, "role": opts.role})
    commands = sys.stdin if opts.stdin else opts.commands
    status = 0
    for command in commands:
        status |= peer.run(command.strip())
    return status


if __name__ == "__main__":
    sys.exit(main())
