#!/usr/bin/python3
"""A stop of a test run as ./test runs it (scripts/run-ctest.sh): a Ctrl-C
on its terminal, or a SIGTERM to ./test alone, while three whole-phone
tests run two at a time: the run ends, the third is not begun, and nothing
is left (no process, message queue, phone root or lock file). Only what
its own run made is judged: its TMPDIR is a folder of its own, and /tmp
and the message queues are looked at where they are this test's alone
(phonetest-isolate says so with PHONE_TEST_OWN_TMP)."""
import contextlib
import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
from polling import wait_for  # noqa: E402
import proctree  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import runphone.marked  # noqa: E402
BUILD = os.environ.get("PHONE_BINARY_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# Each starts simboard, phonecore, deskui and the PBX stand-in; one calls
# with baresip, another with a sipp scenario; the last waits its turn.
TESTS = ["PhoneCallTest.BaresipCallsThePhoneHandsetAnswersBothHearEachOtherAndHookDownHangsUp",
         "PhoneCallTest.OffHookCallsThePbxScenarioWhichAnswersAndTheHookDownSendsBye",
         "PhoneCallTest.CallerCancelsWhileThePhoneRings"]
AT_ONCE = 2
MARK = "PHONE_INTERRUPT_TEST"
# What the tests and ./run make in /tmp or TMPDIR.
MADE = re.compile(r"^(phoneroot|phone-run-locks|run-|mountns-|\.X\d|\.X11-unix)")


def marked(mark):
    """The processes of this test (pid: command line) whose environment holds mark."""
    entry = mark.encode()
    found = {}
    own = proctree.own_pids()
    for pid, entries in runphone.marked.environments():
        if entry not in entries or pid not in own:
            continue
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                found[pid] = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            pass
    return found


def child_of(pid):
    """The one child of pid."""
    with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
        return int(f.read().split()[0])


def queues():
    with open("/proc/sysvipc/msg") as f:
        return {line.split()[0] for line in f.readlines()[1:]}


def made(folders):
    return {os.path.join(d, name) for d in folders for name in os.listdir(d) if MADE.match(name)}


class Interrupt(unittest.TestCase):
    def ctest_file(self, folder):
        """A ctest folder of the chosen tests alone: their lines of the
        build's registration, as they are (the build's own folder is only
        read)."""
        with open(os.path.join(BUILD, "tests", "e2e", "phone_call_e2e_tests[1]_tests.cmake")) as f:
            lines = [line for line in f if any(line.startswith(("add_test([=[%s]=]" % t,
                                                                 "set_tests_properties([=[%s]=]" % t)) for t in TESTS)]
        self.assertEqual(len(lines), 2 * len(TESTS), lines)
        with open(os.path.join(folder, "CTestTestfile.cmake"), "w") as f:
            f.writelines(lines)

    def test_a_stop_ends_every_test_and_all_they_started(self):
        # (how the run is stopped, its exit status)
        ways = [("Ctrl-C on its terminal", lambda run, master: os.write(master, b"\x03"), 130),
                ("SIGTERM to ./test alone", lambda run, master: os.kill(child_of(run.pid), signal.SIGTERM), 143)]
        for way, stop, status in ways:
            with self.subTest(way):
                self.stopped_run_leaves_nothing(stop, status)

    def stopped_run_leaves_nothing(self, stop, status):
        # What a case started ends with it, before the next one.
        with contextlib.ExitStack() as stack:
            self.stopped_run(stop, status, stack.callback)

    def stopped_run(self, stop, status, cleanup):
        mark = "%s=%d" % (MARK, os.getpid())
        folder = tempfile.mkdtemp(prefix="interrupt-test-")
        cleanup(shutil.rmtree, folder, True)
        self.ctest_file(folder)
        tmpdir = os.path.join(folder, "tmp")
        os.mkdir(tmpdir)
        own = os.environ.get("PHONE_TEST_OWN_TMP") == "1"
        tmps = [tmpdir] + (["/tmp"] if own else [])
        before_files, before_queues = made(tmps), queues() if own else set()

        # The tests as ./test runs them, AT_ONCE at a time, started by a
        # shell as the foreground job of a terminal of its own. The shell,
        # as a person's, outlives a signal to its job and stays after it,
        # telling its exit status: its end would hang the terminal up.
        master, slave = pty.openpty()
        env = dict(os.environ, TMPDIR=tmpdir, **{MARK: str(os.getpid())})
        run = subprocess.Popen(["/bin/sh", "-c", 'trap : INT TERM HUP QUIT; "$@"; echo "exit status $?"; read _',
                                "sh",
                                os.path.join(SRC, "scripts", "run-ctest.sh"), folder, "-j", str(AT_ONCE),
                                "--output-on-failure"],
                               stdin=slave, stdout=slave, stderr=slave, env=env, start_new_session=True,
                               preexec_fn=lambda: __import__("fcntl").ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        output = []

        def read():
            while True:
                try:
                    data = os.read(master, 4096)
                except OSError:
                    return
                if not data:
                    return
                output.append(data.decode(errors="replace"))

        reader = threading.Thread(target=read, daemon=True)
        reader.start()

        def end_all():
            for pid in marked(mark):
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
        cleanup(end_all)
        cleanup(os.close, master)

        def programs():
            return [c for c in marked(mark).values() if re.search(r"/(phonecore|deskui)( |$)", c)]

        started = wait_for(lambda: len(programs()) >= 2 * AT_ONCE or "exit status" in "".join(output), 150)
        self.assertTrue(started and "exit status" not in "".join(output), "".join(output))
        running = marked(mark)
        stop(run, master)
        ended = wait_for(lambda: "exit status" in "".join(output), 30)
        self.assertTrue(ended, "the run did not end:\n" + "".join(output))
        self.assertIn("exit status %d" % status, "".join(output))
        # Neither a test that ran nor one that waited its turn goes on.
        def left():
            return {pid: c for pid, c in marked(mark).items() if pid != run.pid}
        wait_for(lambda: not left(), 10)
        self.assertEqual(left(), {}, "running when interrupted:\n%s\noutput:\n%s"
                         % ("\n".join("%d %s" % p for p in sorted(running.items())), "".join(output)))
        self.assertEqual(made(tmps) - before_files, set())
        self.assertEqual((queues() if own else set()) - before_queues, set())

if __name__ == "__main__":
    unittest.main()
