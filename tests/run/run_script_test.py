#!/usr/bin/python3
"""./run's own behaviour: the filter that picks the programs' warnings and
errors, the folders it deletes or refuses, and a whole ./run as a person
meets it (warnings as they come, commands that paste, Ctrl-C)."""
import os
import re
import shlex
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


def processes_of(root, typed=None):
    """The processes of the ./run in root (pid and command line): those with
    the folder in their command line, or in their environment as the
    phone's folder (also the second phone's) or as ./run's RUN_ROOT (as
    typed, when it was typed otherwise)."""
    entries = {("PHONE_ROOT=" + root).encode(), ("PHONE_ROOT=" + root + "2").encode(), ("RUN_ROOT=" + root).encode()}
    typed_entry = ("RUN_ROOT=" + typed).encode() if typed else None
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid():
            continue
        try:
            with open("/proc/%s/cmdline" % name, "rb") as f:
                cmdline = f.read()
            with open("/proc/%s/environ" % name, "rb") as f:
                environ = set(f.read().split(b"\0"))
        except OSError:
            continue
        ours = root.encode() in cmdline or bool(entries & environ)
        # A folder typed relative names root only from where it was typed.
        if not ours and typed_entry in environ:
            try:
                ours = os.path.normpath(os.path.join(os.readlink("/proc/%s/cwd" % name), typed)) == root
            except OSError:
                continue
        if ours:
            found.append((int(name), cmdline.replace(b"\0", b" ").decode(errors="replace").strip()))
    return found


def queue_of(root):
    """The key of the GUI's queue of the phone in root (ftok of kolven/appl
    with 3641: 8 bits of the device, 16 of the inode), and whether a queue
    with it exists."""
    st = os.stat(os.path.join(root, "kolven", "appl"))
    key = (3641 & 0xff) << 24 | (st.st_dev & 0xff) << 16 | (st.st_ino & 0xffff)
    return key, queue_exists(key)


def queue_exists(key):
    with open("/proc/sysvipc/msg") as f:
        return key in [int(line.split()[0]) for line in f.readlines()[1:]]


def alive(processes):
    """Those of processes (pid and command line) still running as they were."""
    left = []
    for pid, cmdline in processes:
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                if f.read().replace(b"\0", b" ").decode(errors="replace").strip() == cmdline:
                    left.append((pid, cmdline))
        except OSError:
            pass
    return left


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

    def start(self, root, *args, unset=(), path=(), on_line=None, cwd=None, typed=None, script=RUN, build=BUILD):
        """./run in root, its output read as it comes (run.out, on_line for
        each line); ended with all it started when the case ends, passed or
        failed. path: folders put before PATH; typed: RUN_ROOT as given
        (relative to cwd), root then being the folder it names; build: None
        for a ./run that installs and builds."""
        env = dict(os.environ, RUN_ROOT=typed or root, RUN_ADDRESS=own_loopback_address())
        env.pop("RUN_BUILD", None)
        if build:
            env["RUN_BUILD"] = build
        env["PATH"] = os.pathsep.join(list(path) + [env["PATH"]])
        for name in ["DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"] + list(unset):
            env.pop(name, None)
        run = subprocess.Popen([script] + list(args), env=env, cwd=cwd or self.folder(), stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, start_new_session=True)
        run.out = Output(run, on_line)
        run.typed = typed
        self.addCleanup(self.end, run, root)
        return run

    def end(self, run, root):
        """Stops ./run if it still runs, then ends by pid whatever of its
        run is left (./run's own stop is what the cases check)."""
        if run.poll() is None:
            os.killpg(run.pid, signal.SIGTERM)
            try:
                run.wait(60)
            except subprocess.TimeoutExpired:
                os.killpg(run.pid, signal.SIGKILL)
                run.wait()
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid, _ in processes_of(root, run.typed):
                try:
                    os.kill(pid, sig)
                except OSError:
                    pass
            if wait_for(lambda: not processes_of(root, run.typed), 10):
                break
        run.out.thread.join(10)
        if not run.out.thread.is_alive():
            run.stdout.close()

    def finish(self, run, timeout=20):
        try:
            run.wait(timeout)
        except subprocess.TimeoutExpired:
            self.fail("./run did not end by itself:\n" + run.out.text())
        run.out.thread.join(30)
        return run.returncode, run.out.text()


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


class Stops(RunCase):
    """A stop while ./run installs or builds, in a tree of its own: its
    package installation a stand-in, its build a real one with a step that
    takes its time."""

    def tree(self, install):
        src = self.folder("run-tree-")
        os.makedirs(os.path.join(src, "scripts"))
        os.makedirs(os.path.join(src, "tests", "peers"))
        shutil.copy(RUN, src)
        shutil.copy(os.path.join(SRC, "tests", "peers", "queue_key.sh"), os.path.join(src, "tests", "peers"))
        with open(os.path.join(src, "scripts", "install-deps.sh"), "w") as f:
            f.write("#!/bin/sh\n" + install)
        os.chmod(os.path.join(src, "scripts", "install-deps.sh"), 0o755)
        with open(os.path.join(src, "step.sh"), "w") as f:
            f.write("echo $$ >building\nexec sleep 600\n")
        with open(os.path.join(src, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.16)\nproject(slow NONE)\n"
                    "add_custom_target(slow ALL COMMAND sh step.sh WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})\n")
        return src

    def test_sigterm_stops_at_once_and_says_so(self):
        # (what it is doing, the stand-in installation, the file that says
        # it is doing that, whether the installation is let end)
        cases = [
            ("building", "exit 0\n", "building", False),
            ("installing", ": >installing; sleep 3; : >installed\n", "installing", True),
        ]
        for what, install, doing, let_end in cases:
            with self.subTest(what):
                src = self.tree(install)
                root = os.path.join(self.folder(), "root")
                run = self.start(root, script=os.path.join(src, "run"), build=None, cwd=src)
                self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(src, doing)) or run.poll() is not None,
                                         120), run.out.text())
                # SIGTERM to ./run alone; the build step would take 600 s.
                run.send_signal(signal.SIGTERM)
                rc, out = self.finish(run, 60)
                self.assertEqual(rc, 143, out)
                self.assertRegex(out, r"\nrun: stopping\n(.*\n)*run: stopped\n", out)
                self.assertEqual((out.count("run: stopping"), out.count("run: stopped")), (1, 1), out)
                self.assertNotIn(os.path.join(src, "run") + ":", out)
                self.assertEqual(os.path.exists(os.path.join(src, "installed")), let_end, out)
                if what == "building":
                    with open(os.path.join(src, "building")) as f:
                        step = int(f.read())
                    self.assertTrue(wait_for(lambda: not os.path.exists("/proc/%d" % step), 10), out)
                self.assertEqual(processes_of(root), [])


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


class WholeRunCase(RunCase):
    """A whole ./run (no display: it starts Xvfb) until the phone has
    registered and it has printed how to use it."""

    REGISTERED = 240  # seconds: two whole starts on a loaded machine

    def start_whole(self, root, *args, guide=r"two_calls\.sh", **kw):
        run = self.start(root, *args, **kw)
        if not run.out.wait(guide, self.REGISTERED):
            self.fail("no guide:\n" + run.out.text())
        return run, run.out

    def held_at(self, name, arguments):
        """A folder for PATH with a stand-in for the program name: called as
        the shell pattern arguments says (./run at the moment a case signals
        it), it leaves held-<name> in the folder and holds until a signal
        ends it; called otherwise, it is the real one. Returns the folder
        and the held-<name> path."""
        folder = self.folder("run-hold-")
        held = os.path.join(folder, "held-" + name)
        with open(os.path.join(folder, name), "w") as f:
            f.write('#!/bin/sh\ncase "$*" in\n    %s) : >%s; exec sleep 3600 ;;\nesac\nexec %s "$@"\n'
                    % (arguments, shlex.quote(held), shlex.quote(shutil.which(name))))
        os.chmod(os.path.join(folder, name), 0o755)
        return folder, held

    def interrupt(self, run, root, again=False):
        """Ctrl-C: SIGINT to ./run's whole group (again: a second one as soon
        as it says it is stopping). It stops once, without a shell error, and
        ends everything it started before it ends itself. Returns its output
        from then on."""
        before = len(run.out.text())
        os.killpg(run.pid, signal.SIGINT)
        if again:
            self.assertTrue(run.out.wait(r"^run: stopping$", 60), run.out.text()[before:])
            try:
                os.killpg(run.pid, signal.SIGINT)
            except ProcessLookupError:
                pass
        run.wait(120)
        left = processes_of(root, run.typed)
        run.out.thread.join(30)
        after = run.out.text()[before:]
        self.assertEqual(left, [], after)
        self.assertRegex(after, r"\nrun: stopping\n(.*\n)*run: stopped; logs in ", after)
        self.assertEqual((after.count("run: stopping"), after.count("run: stopped;")), (1, 1), after)
        for error in [RUN + ":", "Traceback"]:
            self.assertNotIn(error, after)
        return after


class WholeRun(WholeRunCase):
    """What a whole ./run shows, and how it stops."""

    def test_warnings_come_at_once_and_only_a_program_stopping_by_itself_is_reported(self):
        root = os.path.join(self.folder(), "run-root")
        warnings = os.path.join(root, "logs", "warnings.txt")
        counted = []
        rebooted = []

        def file_lines():
            with open(warnings) as f:
                return len(f.readlines())

        def on_line(line):
            # The file at the moment ./run printed its count, and when it
            # began counting the restart's.
            if " warning and error lines while the phone started: " in line:
                counted.append((line, file_lines()))
            elif line.startswith("run: reboot requested: "):
                rebooted.append(file_lines())
            elif line.startswith("run: the phone has registered again; "):
                rebooted.append(file_lines())

        # Ctrl-C while ./run reports a stopped program: held in its
        # "tail | sed" pipeline.
        hold, held = self.held_at("sed", '"s/^/       /"')
        run, out = self.start_whole(root, on_line=on_line, path=[hold])
        self.assertEqual(len(counted), 1, out.text())
        line, lines = counted[0]
        self.assertEqual(line, "run: %d warning and error lines while the phone started: %s (the programs' logs: %s);"
                         " new ones follow here\n" % (lines, warnings, os.path.join(root, "logs")))

        # A warning logged while it runs, nothing logged after it by this test.
        probe = "SYS_ERR: probe %d" % os.getpid()
        with open(os.path.join(root, "logs", "bootsplash.log"), "a") as f:
            f.write(probe + "\n")
        self.assertTrue(out.wait("^bootsplash: " + re.escape(probe) + "$", 60), out.text())

        # The phone's reboot: its start's warnings are counted again, none
        # shown, until it has registered again; then they come at once again.
        subprocess.run([os.path.join(SRC, "platform", "tools", "reboot")], env=dict(os.environ, PHONE_ROOT=root),
                       check=True)
        again = out.wait(r"^run: the phone has registered again; (\d+) warning and error lines while it restarted: "
                         + re.escape(warnings) + "; new ones follow here$", self.REGISTERED)
        self.assertTrue(again, out.text())
        restart = out.text()[out.text().index("run: reboot requested: "):again.start()]
        self.assertNotRegex(restart, r"(?m)^(?!run: )\w+: ", restart)
        # The lines warnings.txt gained while it restarted.
        self.assertEqual(len(rebooted), 2, restart)
        self.assertGreater(int(again.group(1)), 0)
        self.assertEqual(int(again.group(1)), rebooted[1] - rebooted[0], restart)
        probe += " again"
        with open(os.path.join(root, "logs", "bootsplash.log"), "a") as f:
            f.write(probe + "\n")
        self.assertTrue(out.wait("^bootsplash: " + re.escape(probe) + "$", 60), out.text())

        # deskui killed by hand is reported at once, with its last lines.
        deskui = int(out.wait(r"kill -USR1 (\d+)", 0).group(1))
        os.kill(deskui, signal.SIGTERM)
        self.assertTrue(out.wait(r"^run: deskui stopped \(status \d+\); the last lines of ", 60), out.text())
        self.assertTrue(wait_for(lambda: os.path.exists(held), 60), out.text())

        # No program is reported as stopped by the Ctrl-C, nor is the stop
        # cut short by a second one.
        after = self.interrupt(run, root, again=True)
        self.assertNotRegex(after, r"run: \S+ stopped \(status", after)

    def test_ctrl_c_while_the_guide_is_made_prints_no_line_of_it(self):
        root = os.path.join(self.folder(), "run-root")
        # Held while it reads the user password for the guide.
        hold, held = self.held_at("cat", "*/pbx/user.pw")
        run = self.start(root, path=[hold])
        wait_for(lambda: os.path.exists(held) or run.poll() is not None, self.REGISTERED)
        self.assertTrue(os.path.exists(held), run.out.text())
        after = self.interrupt(run, root)
        self.assertNotRegex(run.out.text(), r"(?m)Dynamic Lock\): *$", after)

    def test_killed_outright_it_leaves_nothing_running(self):
        root = os.path.join(self.folder(), "run-root")
        run, out = self.start_whole(root)
        self.assertTrue(processes_of(root))
        key, made = queue_of(root)
        self.assertTrue(made, "no GUI queue %08x" % key)
        os.kill(run.pid, signal.SIGKILL)
        run.wait()
        # Its watcher notices within a second; the programs then take their
        # time to end, and the GUI's queue goes as on Ctrl-C.
        self.assertTrue(wait_for(lambda: not processes_of(root), 30), processes_of(root))
        self.assertTrue(wait_for(lambda: not queue_of(root)[1], 10), "queue %08x left" % key)

    def test_production_shows_the_stations_warnings_and_pastes_its_front_panel(self):
        root = os.path.join(self.folder("run test "), "run root")
        # Without XDG_RUNTIME_DIR Qt warns at the station's start.
        run = self.start(root, "--production", unset=["XDG_RUNTIME_DIR"])
        out = run.out
        self.assertTrue(out.wait(r"^factorytest: Warning: QStandardPaths: XDG_RUNTIME_DIR not set", self.REGISTERED),
                        out.text())
        panel = out.wait(r"^       (PHONE_ROOT=.* hook up)$", 0)
        self.assertTrue(panel, out.text())
        done = subprocess.run(["bash", "-c", panel.group(1)], cwd=self.folder(), capture_output=True, text=True,
                              timeout=30)
        self.assertEqual((done.returncode, done.stdout.strip()), (0, "ok"), done.stderr)


class OneFolder(WholeRunCase):
    """A folder typed any way, one ./run in it at a time, taken again after
    a ./run killed outright."""

    def test_killed_outright_its_folder_is_taken_again_once_its_programs_ended(self):
        root = os.path.join(self.folder(), "run-root")
        run, out = self.start_whole(root)
        old = processes_of(root)
        key, made = queue_of(root)
        self.assertTrue(made, "no GUI queue %08x" % key)
        os.kill(run.pid, signal.SIGKILL)
        run.wait()
        # At once: it waits until the killed run's programs have ended.
        again, out = self.start_whole(root)
        self.assertIn("run: ./run (pid %d) in %s was killed; waiting for its programs to end\n" % (run.pid, root),
                      out.text())
        self.assertNotIn("refused", out.text())
        self.assertEqual(alive(old), [], out.text())
        new = queue_of(root)
        self.assertTrue(new[1], "no GUI queue %08x" % new[0])
        self.interrupt(again, root)
        self.assertEqual([k for k in {key, new[0]} if queue_exists(k)], [])

    def test_the_printed_commands_paste_in_another_folder_and_the_folder_runs_once(self):
        # RUN_ROOT relative, with a space, as a person may type it.
        base = self.folder("run test ")
        typed = "two phones/p 1"
        root = os.path.join(base, typed)
        run, out = self.start_whole(root, cwd=base, typed=typed)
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
        phonecore = os.path.join(root, "logs", "phonecore.log")

        def background(line, sig):
            """A pasted line running in another folder, ended with sig when
            the case ends."""
            proc = subprocess.Popen(["bash", "-c", line], cwd=self.folder(), stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                    start_new_session=True)

            def stop():
                if proc.poll() is None:
                    os.killpg(proc.pid, sig)
                proc.communicate(timeout=30)
            self.addCleanup(stop)
            return proc

        def rung():
            with open(phonecore, errors="replace") as f:
                return f.read().count("to [CALLFSM_STATE_RINGING]")
        background(dial[0], signal.SIGTERM)
        self.assertTrue(wait_for(lambda: rung() > 0, 60), "the phone did not ring")
        done = paste(hook[0], timeout=30)
        self.assertEqual((done.returncode, done.stdout.strip()), (0, "ok"), done.stderr)
        bs = os.path.join(root, "baresip")
        self.assertTrue(wait_for(lambda: any(n.startswith("dump-") and n.endswith(".wav") for n in os.listdir(bs)),
                                 60), os.listdir(bs))
        done = paste(hook[0].replace(" hook up", " hook down"), timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)

        # The two-call scenario rings the phone; its Ctrl-C cancels the call.
        two = [c for c in commands if "two_calls.sh" in c]
        self.assertEqual(len(two), 1, text)
        before = rung()
        scenario = background(two[0], signal.SIGKILL)
        self.assertTrue(wait_for(lambda: rung() > before, 60), "the two-call scenario did not ring the phone")
        # Ctrl-C once the caller's log also holds what the CANCEL needs: the
        # phone's log line alone can come before sipp's is on disk.
        dialog = os.path.join(root, "pbx", "two_calls.log")
        self.assertTrue(wait_for(lambda: "calling|" in open(dialog, errors="replace").read(), 30), dialog)
        os.killpg(scenario.pid, signal.SIGINT)
        said, _ = scenario.communicate(timeout=60)

        def pbx_file(name):
            try:
                with open(os.path.join(root, "pbx", name), errors="replace") as f:
                    return "--- %s\n%s" % (name, f.read()[-3000:])
            except OSError as e:
                return "--- %s: %s" % (name, e)
        self.assertIn("two_calls: cancelled call 61", said,
                      "\n".join([said, "exit %s" % scenario.returncode] +
                                 [pbx_file(n) for n in ("two_calls.log", "two_calls.err", "two_calls_cancel.err")]))

        # A second ./run in the same folder, typed otherwise, is refused at
        # once; the first goes on untouched, still registered.
        programs = [p for p in processes_of(root, typed)
                  if re.search(r"/(simboard|deskui|phonecore|pbx\.py|kamailio)\b", p[1])]
        self.assertTrue(programs)
        second = self.start(root, typed=root + "/./", cwd=self.folder())
        rc, said = self.finish(second, 60)
        self.assertEqual(rc, 1, said)
        self.assertIn("run: refused: %s is in use by ./run (pid %d), which runs the phone there;" % (root, run.pid),
                      said)
        self.assertNotIn("run: stopping", said)
        self.assertEqual(alive(programs), programs)
        self.assertEqual(run.poll(), None)
        done = paste(kamcmd, timeout=30)
        self.assertIn("sip:201@", done.stdout)
        self.assertNotRegex(out.text(), r"run: \S+ stopped \(status")

    def test_a_second_phone_lies_beside_the_first_and_runs_once(self):
        # RUN_ROOT with a trailing slash, as a shell's completion writes it.
        base = self.folder()
        root = os.path.join(base, "tp")
        run, out = self.start_whole(root, cwd=base, typed="tp/")
        second, out2 = self.start_whole(root, "--second-phone", cwd=base, typed="tp/",
                                        guide=r"the phone's requests: .*\n")
        self.assertTrue(os.path.isfile(os.path.join(root + "2", MARK)), out2.text())
        self.assertFalse(os.path.exists(os.path.join(root, "2")))
        panel = out2.wait(r"^       (PHONE_ROOT=.* hook up)$", 0)
        self.assertTrue(panel, out2.text())
        self.assertIn("PHONE_ROOT=%s2 " % root, panel.group(1))
        done = subprocess.run(["bash", "-c", panel.group(1)], cwd=self.folder(), capture_output=True, text=True,
                              timeout=30)
        self.assertEqual((done.returncode, done.stdout.strip()), (0, "ok"), done.stderr)

        # Another second phone of the same RUN_ROOT is refused.
        third = self.start(root, "--second-phone", typed="./tp", cwd=base)
        rc, said = self.finish(third, 60)
        self.assertEqual(rc, 1, said)
        self.assertIn("run: refused: %s2 is in use by ./run --second-phone (pid %d)" % (root, second.pid), said)
        self.assertEqual(second.poll(), None)


if __name__ == "__main__":
    unittest.main()
