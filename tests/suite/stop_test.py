#!/usr/bin/python3
"""A SIGTERM or SIGHUP sent to ./test alone while it checks the packages,
builds, builds the fuzz tree (also while both builds run side by side) or
runs ctest: ./test ends at once with all it started, begins no later step,
tells nothing of the stop that its tools do not, and is gone only once they
are.

./test and the scripts it runs are the checkout's own, copied into a small
tree: a CMake project whose build and fuzz build run commands that stand
still at the step asked for (stage.sh), tests of that step under
phonetest-isolate, a package check that does the same."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
from polling import wait_for  # noqa: E402
import proctree  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import runphone.marked  # noqa: E402

SRC = os.environ.get("PHONE_SOURCE_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BUILD = os.environ.get("PHONE_BINARY_DIR", os.path.join(SRC, "build"))
MARK = "PHONE_STOP_TEST"
STEPS = ["packages", "build", "fuzz-build", "ctest"]
# How many commands of each step stand still at once: at most what ninja
# and ./test's ctest run side by side on any host (two on one core).
AT_ONCE = {"packages": 1, "build": 2, "fuzz-build": 1, "ctest": 2}

STAGE = """#!/bin/sh
# Stands still when $STOP_AT names this step (of one or more), in a process
# with two more below it; a file in $STAGES tells it came.
case " $STOP_AT " in *" $1 "*) ;; *) exit 0 ;; esac
sleep 600 &
sleep 600 &
touch "$STAGES/$1.$$"
wait
"""

PROJECT = """cmake_minimum_required(VERSION 3.16)
project(stops NONE)
if(FUZZ)
  set(sanitize ${{SANITIZE}})
  add_custom_target(fuzzers COMMAND ${{CMAKE_SOURCE_DIR}}/stage.sh fuzz-build)
else()
  foreach(i RANGE 1 {build})
    add_custom_target(slow${{i}} ALL COMMAND ${{CMAKE_SOURCE_DIR}}/stage.sh build)
  endforeach()
  enable_testing()
  foreach(i RANGE 1 {ctest})
    add_test(NAME t${{i}} COMMAND {isolate} ${{CMAKE_SOURCE_DIR}}/stage.sh ctest)
  endforeach()
endif()
""".format(build=AT_ONCE["build"], ctest=AT_ONCE["ctest"], isolate=os.path.join(BUILD, "phonetest-isolate"))

# What bash says of a job ended by a signal ("./test: line 9: 4242 Killed
# cmake ..."), or of one it held.
NOTICE = re.compile(r"line \d+:|\b(Killed|Terminated|Hangup|Stopped|Interrupt)\b")


def marked(mark):
    """The live processes of this test (pid: command line) whose environment holds mark."""
    entry = mark.encode()
    found = {}
    own = proctree.own_pids()
    for pid, entries in runphone.marked.environments():
        if entry not in entries or pid not in own:
            continue
        try:
            with open("/proc/%d/stat" % pid) as f:
                if f.read().rsplit(")", 1)[1].split()[0] in "ZX":
                    continue
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                found[pid] = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except (OSError, IndexError):
            pass
    return found


class StopTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # In the build folder: the tests' phonetest-isolate hides /tmp.
        cls.tree = tempfile.mkdtemp(prefix="stop-test-", dir=BUILD)
        tree = cls.tree
        os.makedirs(os.path.join(tree, "scripts"))
        os.makedirs(os.path.join(tree, "tests", "fuzz"))
        for path in ["test", "scripts/run-ctest.sh", "scripts/proc-tree.sh", "tests/fuzz/smoke.sh"]:
            shutil.copy2(os.path.join(SRC, path), os.path.join(tree, path))
        files = {"stage.sh": STAGE, "CMakeLists.txt": PROJECT,
                 "scripts/install-deps.sh": '#!/bin/sh\nexec "$(dirname "$0")/../stage.sh" packages\n'}
        for path, text in files.items():
            with open(os.path.join(tree, path), "w") as f:
                f.write(text)
            os.chmod(os.path.join(tree, path), 0o755)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tree, ignore_errors=True)

    def test_a_stop_signal_ends_every_step(self):
        # (the two builds at once: the fuzz tree's runs beside the tree's)
        for step in STEPS + ["build fuzz-build"]:
            for sig in (signal.SIGTERM, signal.SIGHUP):
                with self.subTest(step=step, signal=sig.name):
                    self.stop_at(step, sig)

    def stop_at(self, step, sig):
        steps = step.split()
        stages = tempfile.mkdtemp(prefix="stages-", dir=self.tree)
        mark = "%s=%d-%s-%s" % (MARK, os.getpid(), "+".join(steps), sig.name)
        env = dict(os.environ, STOP_AT=step, STAGES=stages)
        env[MARK] = mark.split("=", 1)[1]
        run = subprocess.Popen([os.path.join(self.tree, "test")], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
        output = []

        def read():
            for line in iter(run.stdout.readline, b""):
                output.append(line)
        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        try:
            def came():
                return all(len([n for n in os.listdir(stages) if n.split(".")[0] == s]) >= AT_ONCE[s]
                           for s in steps)
            self.assertTrue(wait_for(lambda: came() or run.poll() is not None, 120) and came(),
                            "./test did not come to %s:\n%s" % (step, b"".join(output).decode(errors="replace")))
            running = marked(mark)
            said = len(output)
            os.kill(run.pid, sig)
            sent = time.monotonic()
            try:
                status = run.wait(10)
            except subprocess.TimeoutExpired:
                status = None
            left_at_end = marked(mark)
            time.sleep(max(0.0, sent + 5 - time.monotonic()))
            left = marked(mark)
            reader.join(5)
            told = b"".join(output[said:]).decode(errors="replace")
            whole = b"".join(output).decode(errors="replace")

            self.assertIsNotNone(status, "./test did not end within 10 s of the stop:\n" + whole)
            self.assertEqual(left_at_end, {}, "still running when ./test ended; running at the stop:\n%s\n"
                             % "\n".join("%d %s" % p for p in sorted(running.items())))
            self.assertEqual(left, {}, "still running 5 s after the stop")
            foreign = [line for line in told.splitlines() if NOTICE.search(line)]
            self.assertEqual(foreign, [], "told after the stop:\n" + told)
            self.assertEqual(status, 128 + sig, "./test's status; its output:\n" + whole)
            later = STEPS[STEPS.index(steps[-1]) + 1:]
            self.assertEqual([name for name in os.listdir(stages) if name.split(".")[0] in later], [],
                             "a step begun after the stop")
        finally:
            for pid in marked(mark):
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            if run.poll() is None:
                run.kill()
                run.wait()
            run.stdout.close()


if __name__ == "__main__":
    unittest.main()
