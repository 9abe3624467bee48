#!/usr/bin/python3
"""./run's own behaviour: the filter that picks the programs' warnings and
errors, the folders it deletes or refuses, and a whole ./run as a person
meets it (warnings as they come, commands that paste, Ctrl-C)."""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest

SRC = os.environ.get("PHONE_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("PHONE_BINARY_DIR", os.path.join(SRC, "build"))
RUN = os.path.join(SRC, "run")
FILTER = os.path.join(SRC, "scripts", "run-filter.awk")
MARK = ".made-by-run"

# (log, line, shown)
LINES = [
    ("phonecore", "CALL_INFO: Call State Change From[CALLFSM_STATE_OG_PROCEEDING] to [CALLFSM_STATE_ERROR]", False),
    ("phonecore", "SYS_INFO: Failed to read Global contact file", False),
    ("phonecore", "MEDIA_INFO: error count 0", False),
    ("phonecore", "Received Message Length is zero, error", False),
    ("phonecore", "SYS_ERR: Failed to Parse Xml File /kolven/config/localConfig.xml", True),
    ("phonecore", "CALL_ERR: no free call", True),
    ("phonecore", "SIP_ERR: transport failed", True),
    ("phonecore", "MEDIA_ERR: DSP channel 0 not open", True),
    ("deskui", "Debug: Failed to open socket", False),
    ("deskui", "Warning: qrc:/Main.qml:12: TypeError: Cannot read property", True),
    ("deskui", "Critical: Failed to open debug file: ", True),
    ("deskui", "Fatal: out of memory", True),
    ("deskui", "Warning:Failed to read pagezone.cnfg - no paging zones", True),
    ("deskui", "XmlParserErr: Failed to Parse Xml File '/r/kolven/config/BoundSipPhone/localConfig.xml'", False),
    ("deskui", "GUI APP DATE-TIME  warning", False),
    ("kamailio", " 0(4242) ERROR: <core> [core/tcp_main.c:3006]: tcp_send(): connect failed", True),
    ("kamailio", " 3(4245) WARNING: tm [t_reply.c:1100]: no reply", True),
    ("kamailio", " 0(4242) CRITICAL: <core> [core/cfg.y:3683]: yyerror_at(): parse error", True),
    ("kamailio", " 1(4243) INFO: <script>: call refused with error 404", False),
    ("kamailio", " 1(4243) NOTICE: <script>: register failed", False),
    ("pbx", "PBX READY http=8080 sip=5060", False),
    ("simboard", "", False),
]


def run_filter(text):
    return subprocess.run(["awk", "-f", FILTER], input=text, capture_output=True, text=True, check=True).stdout


def own_loopback_address():
    """A loopback address of this process alone (never .0, .255 or
    127.0.0.1): the phone's SIP port on it is free whatever runs beside."""
    pid = os.getpid()
    rest = pid // 254
    return "127.%d.%d.%d" % ((rest >> 8) & 0xff, rest & 0xff, 1 + pid % 254)


def wait_for(check, timeout):
    """Polls check until it holds or timeout seconds have passed."""
    end = time.monotonic() + timeout
    while not check():
        if time.monotonic() > end:
            return False
        time.sleep(0.05)
    return True


class Filter(unittest.TestCase):
    def test_shows_a_line_by_its_level_behind_its_log(self):
        for log, line, shown in LINES:
            with self.subTest(line=line):
                head = "==> /tmp/a b/%s/%s.log <==\n" % ("pbx" if log == "kamailio" else "logs", log)
                out = run_filter(head + line + "\n")
                self.assertEqual(out, "%s: %s\n" % (log, line) if shown else "")

    def test_names_each_line_by_the_log_tail_last_named(self):
        text = ("==> /r/logs/phonecore.log <==\nSYS_ERR: one\n\n==> /r/logs/deskui.log <==\n"
                "Warning: two\n\n==> /r/logs/phonecore.log <==\nHW_ERR: three\n")
        self.assertEqual(run_filter(text), "phonecore: SYS_ERR: one\ndeskui: Warning: two\nphonecore: HW_ERR: three\n")


class RunCase(unittest.TestCase):
    def folder(self, prefix="run-test-"):
        """A fresh folder of this case alone, deleted after it."""
        path = tempfile.mkdtemp(prefix=prefix)
        self.addCleanup(shutil.rmtree, path, True)
        return path

    def start(self, root, *args, unset=()):
        env = dict(os.environ, RUN_ROOT=root, RUN_BUILD=BUILD, RUN_ADDRESS=own_loopback_address())
        for name in ["DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"] + list(unset):
            env.pop(name, None)
        return subprocess.Popen([RUN] + list(args), env=env, cwd=self.folder(), stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, start_new_session=True)

    def finish(self, run, timeout=20):
        try:
            out, _ = run.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            run.send_signal(signal.SIGTERM)
            out, _ = run.communicate(timeout=60)
            self.fail("./run did not end by itself:\n" + out)
        return run.returncode, out


def write_files(folder, files):
    for rel in files:
        path = os.path.join(folder, rel)
        os.makedirs(path if rel.endswith("/") else os.path.dirname(path), exist_ok=True)
        if not rel.endswith("/"):
            with open(path, "w") as f:
                f.write("mine\n")


def tree(folder):
    """The folder's files and folders (folders with a / behind) with the files' text."""
    found = {}
    for top, dirs, files in os.walk(folder):
        for name in dirs:
            found[os.path.relpath(os.path.join(top, name), folder) + "/"] = None
        for name in files:
            with open(os.path.join(top, name)) as f:
                found[os.path.relpath(os.path.join(top, name), folder)] = f.read()
    return found


class Folders(RunCase):
    """./run with RUN_ROOT naming an existing folder: one it did not make
    is refused before anything is built or started; one with its mark is
    made anew."""

    def test_refuses_and_keeps_a_folder_without_its_mark(self):
        # (what, --second-phone, files in it, words of the refusal)
        cases = [
            ("a folder holding a file", False, ["notes.txt"],
             ["./run did not make it", "set RUN_ROOT to a new or empty folder"]),
            ("a folder holding only an empty logs/", False, ["logs/"], ["./run did not make it"]),
            ("a folder holding only logs/", False, ["logs/x.log"], ["./run did not make it"]),
            ("an older ./run's layout without the mark", False, ["kolven/appl/", "logs/phonecore.log"],
             ["an older ./run made it without one (delete it by hand"]),
            ("the second phone's folder", True, ["notes.txt"],
             ["./run did not make it", "the second phone's folder is the first phone's RUN_ROOT with a 2"]),
        ]
        for what, second, files, words in cases:
            with self.subTest(what):
                root = os.path.join(self.folder(), "root")
                folder = root + ("2" if second else "")
                write_files(folder, files)
                before = tree(folder)
                rc, out = self.finish(self.start(root, *(["--second-phone"] if second else [])))
                self.assertEqual(rc, 1, out)
                self.assertIn("run: refused: ", out)
                self.assertIn(folder + " exists and ", out)
                for word in words:
                    self.assertIn(word, out)
                if second:
                    self.assertNotIn("set RUN_ROOT to a new or empty folder", out)
                self.assertEqual(tree(folder), before)
                self.assertFalse(os.path.exists(root + ("" if second else "2")))

    def test_refuses_a_file(self):
        root = os.path.join(self.folder(), "root")
        with open(root, "w") as f:
            f.write("mine\n")
        rc, out = self.finish(self.start(root))
        self.assertEqual(rc, 1, out)
        self.assertIn("run: refused: the phone's folder %s exists and is not a folder" % root, out)
        self.assertNotIn("./run did not make it", out)
        with open(root) as f:
            self.assertEqual(f.read(), "mine\n")

    def test_a_second_phone_without_a_first_names_the_same_run_root(self):
        root = os.path.join(self.folder(), "root")
        rc, out = self.finish(self.start(root, "--second-phone"))
        self.assertEqual(rc, 1, out)
        self.assertIn("joins a running ./run with the same RUN_ROOT: none runs in %s;" % root, out)

    def test_makes_anew_a_folder_with_its_mark(self):
        root = os.path.join(self.folder(), "root")
        write_files(root, [MARK, "stale", "logs/stale.log"])
        stale = [os.path.join(root, "stale"), os.path.join(root, "logs", "stale.log")]
        run = self.start(root)

        def made():
            return os.path.exists(os.path.join(root, MARK)) and os.path.isdir(os.path.join(root, "kolven", "vopp")) \
                and not any(os.path.exists(path) for path in stale)

        wait_for(lambda: made() or run.poll() is not None, 30)
        if run.poll() is None:
            os.killpg(run.pid, signal.SIGTERM)
        rc, out = self.finish(run, 60)
        self.assertTrue(made(), out)
        self.assertNotIn("refused", out)


class Output:
    """./run's output as it comes, read line by line; on_line runs for each
    at once (before the next is read)."""

    def __init__(self, run, on_line=None):
        self.lines = []
        self.lock = threading.Lock()
        self.on_line = on_line
        self.thread = threading.Thread(target=self.read, args=(run.stdout,), daemon=True)
        self.thread.start()

    def read(self, stream):
        for line in stream:
            if self.on_line:
                self.on_line(line)
            with self.lock:
                self.lines.append(line)

    def text(self):
        with self.lock:
            return "".join(self.lines)

    def wait(self, pattern, timeout):
        """The first match of pattern in the output within timeout, or None."""
        found = []
        wait_for(lambda: found.append(re.search(pattern, self.text(), re.M)) or found[-1], timeout)
        return found[-1]


class WholeRun(RunCase):
    """A whole ./run (no display: it starts Xvfb) until the phone has
    registered and it has printed how to use it."""

    REGISTERED = 240  # seconds: two whole starts on a loaded machine

    def start_whole(self, root, on_line=None):
        run = self.start(root)
        out = Output(run, on_line)
        self.addCleanup(self.stop_whole, run, out)
        if not out.wait(r"two_calls\.sh", self.REGISTERED):
            self.fail("no guide:\n" + out.text())
        return run, out

    def stop_whole(self, run, out):
        if run.poll() is None:
            os.killpg(run.pid, signal.SIGTERM)
            try:
                run.wait(60)
            except subprocess.TimeoutExpired:
                os.killpg(run.pid, signal.SIGKILL)
                run.wait()
        out.thread.join(10)
        if not out.thread.is_alive():
            run.stdout.close()

    def test_warnings_come_at_once_and_only_a_program_stopping_by_itself_is_reported(self):
        root = os.path.join(self.folder(), "run-root")
        warnings = os.path.join(root, "logs", "warnings.txt")
        counted = []

        def on_line(line):
            # The file at the moment ./run printed its count.
            if " warning and error lines while the phone started: " in line:
                with open(warnings) as f:
                    counted.append((line, len(f.readlines())))

        run, out = self.start_whole(root, on_line)
        self.assertEqual(len(counted), 1, out.text())
        line, lines = counted[0]
        self.assertEqual(line, "run: %d warning and error lines while the phone started: %s (the programs' logs: %s);"
                         " new ones follow here\n" % (lines, warnings, os.path.join(root, "logs")))

        # A warning logged while it runs, nothing logged after it by this test.
        probe = "SYS_ERR: probe %d" % os.getpid()
        with open(os.path.join(root, "logs", "bootsplash.log"), "a") as f:
            f.write(probe + "\n")
        self.assertTrue(out.wait("^bootsplash: " + re.escape(probe) + "$", 60), out.text())

        # deskui killed by hand is reported at once, with its last lines.
        deskui = int(out.wait(r"at once: kill -USR1 (\d+)\)", 0).group(1))
        os.kill(deskui, signal.SIGTERM)
        self.assertTrue(out.wait(r"^run: deskui stopped \(status \d+\); the last lines of ", 60), out.text())

        # Ctrl-C: SIGINT to the whole group; no program is reported.
        before = out.text()
        os.killpg(run.pid, signal.SIGINT)
        run.wait(60)
        out.thread.join(10)
        after = out.text()[len(before):]
        self.assertRegex(after, r"\nrun: stopping\n(.*\n)*run: stopped; logs in ", after)
        self.assertNotRegex(after, r"run: \S+ stopped \(status", after)

    def test_the_printed_commands_paste_in_a_folder_with_a_space(self):
        root = os.path.join(self.folder("run test "), "run root")
        run, out = self.start_whole(root)
        text = out.text()
        commands = [line[7:] for line in text.splitlines() if line.startswith("       ")]

        def paste(line, **kw):
            return subprocess.run(["bash", "-c", line], cwd=self.folder(), capture_output=True, text=True, **kw)

        # kamcmd's registrations hold the phone's user.
        kamcmd = out.wait(r"registered at the PBX stand-in: (.*) shows it$", 0).group(1)
        done = paste(kamcmd, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("sip:201@", done.stdout)

        # kamailio's log in that folder is followed too.
        probe = " 0(%d) WARNING: probe" % os.getpid()
        with open(os.path.join(root, "pbx", "kamailio.log"), "a") as f:
            f.write(probe + "\n")
        self.assertTrue(out.wait("^kamailio: " + re.escape(probe) + "$", 60), out.text())

        # baresip calls the phone; the phone answers with the front panel's
        # hook up: baresip's audio then goes to its folder.
        hook = [c for c in commands if c.endswith(" hook up")]
        dial = [c for c in commands if "/dial sip:201@" in c]
        self.assertEqual((len(hook), len(dial)), (1, 1), text)
        baresip = subprocess.Popen(["bash", "-c", dial[0]], cwd=self.folder(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                   start_new_session=True)

        def stop_baresip():
            if baresip.poll() is None:
                os.killpg(baresip.pid, signal.SIGTERM)
            baresip.communicate(timeout=30)
        self.addCleanup(stop_baresip)
        phonecore = os.path.join(root, "logs", "phonecore.log")

        def log_has(text):
            with open(phonecore, errors="replace") as f:
                return text in f.read()
        self.assertTrue(wait_for(lambda: log_has("to [CALLFSM_STATE_RINGING]"), 60), "the phone did not ring")
        done = paste(hook[0], timeout=30)
        self.assertEqual((done.returncode, done.stdout.strip()), (0, "ok"), done.stderr)
        bs = os.path.join(root, "baresip")
        self.assertTrue(wait_for(lambda: any(n.startswith("dump-") and n.endswith(".wav") for n in os.listdir(bs)),
                                 60), os.listdir(bs))
        done = paste(hook[0].replace(" hook up", " hook down"), timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_production_shows_the_stations_warnings_and_pastes_its_front_panel(self):
        root = os.path.join(self.folder("run test "), "run root")
        # Without XDG_RUNTIME_DIR Qt warns at the station's start.
        run = self.start(root, "--production", unset=["XDG_RUNTIME_DIR"])
        out = Output(run)
        self.addCleanup(self.stop_whole, run, out)
        self.assertTrue(out.wait(r"^factorytest: Warning: QStandardPaths: XDG_RUNTIME_DIR not set", self.REGISTERED),
                        out.text())
        panel = out.wait(r"^       (PHONE_ROOT=.* hook up)$", 0)
        self.assertTrue(panel, out.text())
        done = subprocess.run(["bash", "-c", panel.group(1)], cwd=self.folder(), capture_output=True, text=True,
                              timeout=30)
        self.assertEqual((done.returncode, done.stdout.strip()), (0, "ok"), done.stderr)


if __name__ == "__main__":
    unittest.main()
