#!/usr/bin/python3
"""./run's own behaviour that needs no phone: the filter that picks the
programs' warnings and errors, and the folders it deletes or refuses."""
import os
import signal
import subprocess
import tempfile
import time
import unittest

SRC = os.environ.get("PHONE_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("PHONE_BINARY_DIR", os.path.join(SRC, "build"))
RUN = os.path.join(SRC, "run")
FILTER = os.path.join(SRC, "scripts", "run-filter.awk")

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


class Folders(unittest.TestCase):
    """./run with RUN_ROOT naming an existing folder: one it did not make
    is refused before anything is built or started; one it made (its mark,
    or an earlier ./run's layout) is made anew."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.tmp.name, "root")

    def tearDown(self):
        self.tmp.cleanup()

    def start(self, *args):
        env = dict(os.environ, RUN_ROOT=self.root, RUN_BUILD=BUILD)
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        return subprocess.Popen([RUN] + list(args), env=env, cwd=self.tmp.name, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, start_new_session=True)

    def finish(self, run, timeout=20):
        try:
            out, _ = run.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            run.send_signal(signal.SIGTERM)
            out, _ = run.communicate(timeout=60)
            self.fail("./run did not end by itself:\n" + out)
        return run.returncode, out

    def test_refuses_a_folder_it_did_not_make(self):
        cases = [
            ("a folder holding a file", "", ["notes.txt"]),
            ("a folder with only logs", "", ["logs/x.log"]),
            ("the second phone's folder", "--second-phone", ["notes.txt"]),
        ]
        for what, arg, files in cases:
            with self.subTest(what):
                folder = self.root + ("2" if arg else "")
                for rel in files:
                    os.makedirs(os.path.dirname(os.path.join(folder, rel)), exist_ok=True)
                    with open(os.path.join(folder, rel), "w") as f:
                        f.write("mine\n")
                rc, out = self.finish(self.start(*([arg] if arg else [])))
                self.assertEqual(rc, 1, out)
                self.assertIn("run: refused: ", out)
                self.assertIn(folder + " exists and ./run did not make it", out)
                self.assertIn("set RUN_ROOT to a new or empty folder", out)
                for rel in files:
                    with open(os.path.join(folder, rel)) as f:
                        self.assertEqual(f.read(), "mine\n")
                self.assertFalse(os.path.exists(os.path.join(folder, ".made-by-run")))

    def test_refuses_a_file(self):
        with open(self.root, "w") as f:
            f.write("mine\n")
        rc, out = self.finish(self.start())
        self.assertEqual(rc, 1, out)
        self.assertIn("run: refused: ", out)
        with open(self.root) as f:
            self.assertEqual(f.read(), "mine\n")

    def test_makes_anew_a_folder_it_made(self):
        cases = [
            ("with the mark", [".made-by-run", "stale"]),
            ("with an earlier ./run's layout", ["kolven/appl/stale", "logs/stale.log"]),
        ]
        for what, files in cases:
            with self.subTest(what):
                for rel in files:
                    os.makedirs(os.path.dirname(os.path.join(self.root, rel)), exist_ok=True)
                    open(os.path.join(self.root, rel), "w").close()
                stale = [os.path.join(self.root, rel) for rel in files if "stale" in rel]
                run = self.start()
                def made():
                    return os.path.exists(os.path.join(self.root, ".made-by-run")) and \
                        os.path.isdir(os.path.join(self.root, "kolven", "vopp")) and \
                        not any(os.path.exists(path) for path in stale)
                for _ in range(300):
                    if made() or run.poll() is not None:
                        break
                    time.sleep(0.1)
                if run.poll() is None:
                    os.killpg(run.pid, signal.SIGTERM)
                rc, out = self.finish(run, 60)
                self.assertTrue(made(), out)
                self.assertNotIn("refused", out)


if __name__ == "__main__":
    unittest.main()
