#!/usr/bin/python3
"""The local PBX stand-in's texts (pbx_texts.cfg beside this file): its
definitions by name, and texts built from them.

  pbx_texts.py PART...

prints the parts one after another, with no line feed of its own: a NAME
of pbx_texts.cfg stands for its value, =TEXT for TEXT itself. For example
MSG_NOTE LF NOTE_TEXT REFUSAL LF is the refusal's notification text.

  pbx_texts.py --all

prints every NAME and its value, each followed by a NUL: what the C++
tests read, and the -key NAME VALUE arguments that let a sipp scenario
write [NAME].
"""
import os
import re
import sys

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pbx_texts.cfg")
DEFINE = re.compile(r'^#!define\s+([A-Z0-9_]+)\s+"((?:[^"\\]|\\.)*)"\s*$')
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"'}


def texts(path=PATH):
    """NAME -> value of every definition of the file."""
    found = {}
    with open(path) as f:
        for line in f:
            m = DEFINE.match(line.rstrip("\n"))
            if m:
                found[m.group(1)] = re.sub(r"\\(.)", lambda e: ESCAPES.get(e.group(1), e.group(1)), m.group(2))
    return found


def build(parts, known=None):
    """The parts' text: a NAME is its value, =TEXT the text itself."""
    known = texts() if known is None else known
    out = []
    for part in parts:
        if part.startswith("="):
            out.append(part[1:])
        elif part in known:
            out.append(known[part])
        else:
            raise SystemExit("pbx_texts: no text named %s in %s" % (part, PATH))
    return "".join(out)


if __name__ == "__main__":
    if sys.argv[1:] == ["--all"]:
        sys.stdout.write("".join("%s\0%s\0" % item for item in texts().items()))
    else:
        sys.stdout.write(build(sys.argv[1:]))
