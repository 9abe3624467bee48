"""The tests ctest knows in a build, as ctest --show-only=json-v1 lists them."""
import json
import os
import shutil
import subprocess
import tempfile


def listed(build):
    """The listing's tests (dicts of name, command, properties), and its text.

    Listed from a folder of its own that holds the build's tests: ctest
    writes its log where it runs, and the build's own is the whole run's,
    still being written. A test binary not built yet stands as
    NAME_NOT_BUILT, no command: ctest fails it by itself, it is left out."""
    folder = tempfile.mkdtemp()
    try:
        with open(os.path.join(folder, "CTestTestfile.cmake"), "w") as f:
            f.write("subdirs(%s)\n" % json.dumps(os.path.realpath(build)))
        out = subprocess.run(["ctest", "--test-dir", folder, "--show-only=json-v1"], capture_output=True,
                             text=True, check=True).stdout
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    tests = [t for t in json.loads(out)["tests"] if "command" in t or not t["name"].endswith("_NOT_BUILT")]
    return tests, out
