#!/usr/bin/python3
"""Byte code in the checkout: "before" lists what is there before a test
run (a person's own, left alone), "after" fails naming each file the run
wrote, and each the guide's commands write. Build folders and .git are not
looked in; .gitignore hides these files from git status, so the files
themselves are looked for.
  byte_code.py before|after"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

SRC = os.path.realpath(os.environ["PHONE_SOURCE_DIR"])
BUILD = os.path.realpath(os.environ["PHONE_BINARY_DIR"])
LISTED = os.path.join(BUILD, "byte-code-before.json")


# The Python commands ./run's guide prints (scripts/runphone/guide.py), as
# a person pastes them; given no phone, each ends after its imports.
GUIDE = [["tests/peers/pbx/two_calls.sh", "{root}"], ["platform/board/simboardctl", "hook", "up"]]
# What they run: copied, as the tests cannot write into the checkout.
GUIDE_FILES = ["scripts", "tests/peers", "platform/board/simboardctl"]


def byte_code(src=SRC):
    """Each byte code file of the checkout and its change time (ns)."""
    found = {}
    for top, dirs, files in os.walk(src):
        dirs[:] = [d for d in dirs if d != ".git" and os.path.join(top, d) != BUILD
                   and not os.path.exists(os.path.join(top, d, "CMakeCache.txt"))]
        for name in files:
            if name.endswith((".pyc", ".pyo")) or os.path.basename(top) == "__pycache__":
                path = os.path.join(top, name)
                try:
                    found[os.path.relpath(path, src)] = os.lstat(path).st_mtime_ns
                except OSError:
                    pass
    return found


def guide_byte_code():
    """What the guide's commands write into a copy of the checkout, run
    from it with a person's environment (Python free to write byte code)."""
    with tempfile.TemporaryDirectory() as top:
        copy, root = os.path.join(top, "checkout"), os.path.join(top, "run-root")
        os.mkdir(root)
        for rel in GUIDE_FILES:
            here, there = os.path.join(SRC, rel), os.path.join(copy, rel)
            os.makedirs(os.path.dirname(there), exist_ok=True)
            if os.path.isdir(here):
                shutil.copytree(here, there, symlinks=True, ignore=shutil.ignore_patterns("__pycache__", "*.py[co]"))
            else:
                shutil.copy2(here, there)
        env = {k: v for k, v in os.environ.items() if k != "PYTHONDONTWRITEBYTECODE"}
        env["PHONE_ROOT"] = root
        for command in GUIDE:
            subprocess.run([os.path.join(copy, command[0])] + [a.format(root=root) for a in command[1:]],
                           cwd=top, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60)
        return sorted(byte_code(copy))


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
    written = guide_byte_code()
    if written:
        print("the guide's commands write byte code into the checkout as a person pastes them (each Python they"
              " start needs -B or PYTHONDONTWRITEBYTECODE=1 of its own):\n  %s" % "\n  ".join(written))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
