#!/usr/bin/python3
"""A Ctrl-C on a test run, as a person presses it on the terminal where
./test runs: a ctest run of two whole-phone tests, interrupted once their
programs run, leaves no process, message queue, phone root or lock file."""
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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "run"))
from run_script_test import wait_for  # noqa: E402
BUILD = os.environ.get("PHONE_BINARY_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
# Each starts simboard, phonecore, deskui and the PBX stand-in; one calls
# with baresip, the other with a sipp scenario.
TESTS = ["PhoneCallTest.BaresipCallsThePhoneHandsetAnswersBothHearEachOtherAndHookDownHangsUp",
         "PhoneCallTest.OffHookCallsThePbxScenarioWhichAnswersAndTheHookDownSendsBye"]
MARK = "PHONE_INTERRUPT_TEST"
# What the tests and ./run make in /tmp or TMPDIR.
MADE = re.compile(r"^(phoneroot|phone-run-locks|run-|mountns-|\.X\d|\.X11-unix)")


def marked(mark):
    """The processes (pid: command line) whose environment holds mark."""
    found = {}
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid():
            continue
        try:
            with open("/proc/%s/environ" % name, "rb") as f:
                if mark.encode() not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % name, "rb") as f:
                found[int(name)] = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            pass
    return found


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

    def test_ctrl_c_ends_every_test_and_all_they_started(self):
        mark = "%s=%d" % (MARK, os.getpid())
        folder = tempfile.mkdtemp(prefix="interrupt-test-")
        self.addCleanup(shutil.rmtree, folder, True)
        self.ctest_file(folder)
        tmps = sorted({"/tmp", tempfile.gettempdir()})
        before_files, before_queues = made(tmps), queues()

        # ctest as the foreground job of a terminal of its own.
        master, slave = pty.openpty()
        env = dict(os.environ, **{MARK: str(os.getpid())})
        run = subprocess.Popen(["ctest", "--test-dir", folder, "-j", str(len(TESTS)), "--output-on-failure"],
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
        self.addCleanup(end_all)
        self.addCleanup(os.close, master)

        def programs():
            return [c for c in marked(mark).values() if re.search(r"/(phonecore|deskui)( |$)", c)]

        started = wait_for(lambda: len(programs()) >= 2 * len(TESTS) or run.poll() is not None, 150)
        self.assertTrue(started and run.poll() is None, "".join(output))
        running = marked(mark)
        os.write(master, b"\x03")
        self.assertTrue(wait_for(lambda: run.poll() is not None, 30), "ctest did not end:\n" + "".join(output))
        wait_for(lambda: not marked(mark), 10)
        self.assertEqual(marked(mark), {}, "running when interrupted:\n%s\noutput:\n%s"
                         % ("\n".join("%d %s" % p for p in sorted(running.items())), "".join(output)))
        self.assertEqual(made(tmps) - before_files, set())
        self.assertEqual(queues() - before_queues, set())


if __name__ == "__main__":
    unittest.main()
