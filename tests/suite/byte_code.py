#!/usr/bin/python3
"""Byte code in the checkout: "before" lists what is there before a test
run (a person's own, left alone), "after" fails naming each file the run
wrote. Build folders and .git are not looked in; .gitignore hides these
files from git status, so the files themselves are looked for.
  byte_code.py before|after"""
import json
import os
import sys
import tempfile

SRC = os.path.realpath(os.environ["PHONE_SOURCE_DIR"])
BUILD = os.path.realpath(os.environ["PHONE_BINARY_DIR"])
LISTED = os.path.join(BUILD, "byte-code-before.json")


def byte_code():
    """Each byte code file of the checkout and its change time (ns)."""
    found = {}
    for top, dirs, files in os.walk(SRC):
        dirs[:] = [d for d in dirs if d != ".git" and os.path.join(top, d) != BUILD
                   and not os.path.exists(os.path.join(top, d, "CMakeCache.txt"))]
        for name in files:
            if name.endswith((".pyc", ".pyo")) or os.path.basename(top) == "__pycache__":
                path = os.path.join(top, name)
                try:
                    found[os.path.relpath(path, SRC)] = os.lstat(path).st_mtime_ns
                except OSError:
                    pass
    return found


def main(step):
    if step == "before":
        # (a file of its own: two ctests in one build folder each list)
        fd, new = tempfile.mkstemp(prefix="byte-code-before.", suffix=".new", dir=BUILD)
        try:
            with os.fdopen(fd, "w") as f:
                json.dump(byte_code(), f)
            os.replace(new, LISTED)
        except BaseException:
            os.unlink(new)
            raise
        return 0
    try:
        with open(LISTED) as f:
            before = json.load(f)
    except (OSError, ValueError):
        before = {}
    written = sorted(path for path, changed in byte_code().items() if before.get(path) != changed)
    if written:
        print("the tests wrote byte code into the checkout %s (each Python a test starts needs"
              " PYTHONDONTWRITEBYTECODE=1, as phonetest-isolate sets it):\n  %s" % (SRC, "\n  ".join(written)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
