"""./run: installs what is missing, builds, and runs the whole phone in a
folder of its own (README.md, Commands and What ./run prints).

One process and one loop: it waits on its children (SIGCHLD), its signals
and its programs' logs (inotify) at once, with its timers in-process, so it
forks nothing while the phone idles. Every program it starts has its own
session and log file (no terminal signal or group kill reaches it, and its
output never reaches the terminal), dies with it (SIGTERM at its death) and
carries its mark; a watcher in a session of its own ends the marked ones if
it is killed outright."""
import array
import ctypes
import fcntl
import json
import os
import re
import secrets
import select
import shutil
import signal
import stat
import subprocess
import sys
import termios
import time

from . import follow, hold

STATUS = {signal.SIGINT: 130, signal.SIGTERM: 143, signal.SIGHUP: 129, signal.SIGQUIT: 131}
SIGNALS = tuple(STATUS)
MARK = ".made-by-run"
LOCK = ".run.lock"
MAC1, MAC2 = "02:00:00:00:00:01", "02:00:00:00:00:02"
REGISTERED = "PhState changed Registering to Running"
UNQUOTED = re.compile(r"[A-Za-z0-9_@%+=:,./-]+")
QT_LEVELS = ("%{if-debug}Debug: %{endif}%{if-info}Info: %{endif}%{if-warning}Warning: %{endif}"
             "%{if-critical}Critical: %{endif}%{if-fatal}Fatal: %{endif}")
BARESIP_CONFIG = """poll_method		poll
sip_listen		127.0.0.1:0
net_interface		127.0.0.1
audio_source		aufile,{dir}/tone440.wav
audio_player		aubridge,nil
audio_alert		aubridge,nil
snd_path		{dir}
module_path		/usr/lib/baresip/modules
module			stdio.so
module			g711.so
module			aufile.so
module			aubridge.so
module			sndfile.so
module_app		account.so
module_app		menu.so
"""


class Stop(BaseException):
    """A signal that stops ./run, raised wherever it finds it."""

    def __init__(self, status):
        super().__init__(status)
        self.status = status


class Failed(Exception):
    """./run cannot go on: it says why (if text) and stops what it started."""

    def __init__(self, text="", status=1):
        super().__init__(text)
        self.text, self.status = text, status


class Refused(Exception):
    """./run refuses before it has started anything."""


def on_signal(signum, frame):
    # The first one stops ./run; the stop itself is never cut short.
    quiet()
    raise Stop(STATUS[signum])


def quiet():
    for s in SIGNALS:
        signal.signal(s, lambda *_: None)


class blocked:
    """The stop signals held back meanwhile (a child started is recorded
    before one acts)."""

    def __enter__(self):
        self.old = signal.pthread_sigmask(signal.SIG_BLOCK, SIGNALS)

    def __exit__(self, *_):
        signal.pthread_sigmask(signal.SIG_SETMASK, self.old)


def quoted(*words):
    """A command as a line that pastes into a shell as it is."""
    return " ".join(w if UNQUOTED.fullmatch(w) else "'" + w.replace("'", "'\\''") + "'" for w in words)


def child_setup(usr1_blocked=False, die_with_parent=True):
    """preexec_fn: the child's signal mask as it needs it, and SIGTERM to
    it when ./run dies."""
    parent = os.getpid()
    libc = ctypes.CDLL(None, use_errno=True) if die_with_parent else None

    def setup():
        signal.pthread_sigmask(signal.SIG_SETMASK, {signal.SIGUSR1} if usr1_blocked else set())
        if libc is not None:
            libc.prctl(1, int(signal.SIGTERM))  # PR_SET_PDEATHSIG
            if os.getppid() != parent:
                os.kill(os.getpid(), signal.SIGTERM)
    return setup


class Output:
    """./run's lines: its standard output while that takes them, then the
    terminal (/dev/tty), then run.out in the log folder. A pipe's reader
    that died before it read the last lines (tee, ended by the same
    Ctrl-C) has them passed on too."""

    def __init__(self):
        self.fds = [1]
        self.fallback = None
        try:
            self.pipe = stat.S_ISFIFO(os.fstat(1).st_mode)
        except OSError:
            self.pipe = False
        self.sent = b""

    def unread(self):
        """What the reader of the pipe on stdout left unread as it died."""
        if not (self.pipe and self.fds and self.fds[0] == 1):
            return None
        p = select.poll()
        p.register(1, 0)
        if not p.poll(0):
            return None
        n = array.array("i", [0])
        try:
            fcntl.ioctl(1, termios.FIONREAD, n)
        except OSError:
            return b""
        return self.sent[len(self.sent) - n[0]:] if n[0] else b""

    def write(self, text):
        data = text.encode(errors="replace")
        lost = self.unread()
        if lost is not None:
            self.fds = self.next_fds()
            data = lost + data
        while self.fds:
            try:
                view = memoryview(data)
                while view:
                    view = view[os.write(self.fds[0], view):]
                if self.fds[0] == 1 and self.pipe:
                    self.sent = (self.sent + data)[-65536:]
                return
            except OSError:
                self.fds.pop(0)
                if not self.fds:
                    self.fds = self.next_fds()

    def next_fds(self):
        if self.fallback is None:
            return []
        fallback, self.fallback = self.fallback, None
        fds = []
        try:
            fds.append(os.open("/dev/tty", os.O_WRONLY | os.O_NOCTTY | os.O_CLOEXEC))
        except OSError:
            pass
        try:
            os.makedirs(os.path.dirname(fallback), exist_ok=True)
            fds.append(os.open(fallback, os.O_WRONLY | os.O_APPEND | os.O_CREAT | os.O_CLOEXEC, 0o644))
        except OSError:
            pass
        return fds


class Child:
    def __init__(self, name, proc, log=None):
        self.name, self.proc, self.log, self.reported = name, proc, log, False

    @property
    def pid(self):
        return self.proc.pid

    def status(self):
        rc = self.proc.returncode
        return 128 - rc if rc < 0 else rc


class Run:
    def __init__(self, args):
        self.src = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        self.command = args[0]
        self.production = "--production" in args[1:]
        self.tls = "--tls" in args[1:]
        self.second = "--second-phone" in args[1:]
        self.what = "./run --second-phone" if self.second else "./run"
        self.build = os.environ.get("RUN_BUILD") or os.path.join(self.src, "build")
        self.out = Output()
        self.claimed = False
        self.children = []   # the programs, in the order they started
        self.splash = None
        self.installer = None
        self.busy = None     # the build or a set-up step under way
        self.watcher = None
        self.watch_pipe = None
        self.lock = None
        self.address_lock = None
        self.key = None
        self.key_fd = None
        self.logs = None
        self.xvfb = False
        self.deskui = None
        self.mark = "%d-%s" % (os.getpid(), secrets.token_hex(6))
        self.info = {"pid": os.getpid(), "start": hold.start_time(os.getpid()), "what": self.what,
                     "state": "starting", "mark": self.mark, "folder": None}
        self.env = dict(os.environ, **{hold.MARK_VAR: self.mark})
        self.env.pop("PHONE_RUN_PID", None)
        # The folder as typed, absolute, normalised and its links followed:
        # one folder however it is named, and commands that paste anywhere.
        self.typed_root = "RUN_ROOT" in os.environ and os.environ["RUN_ROOT"] != ""
        self.first = os.path.realpath(os.environ.get("RUN_ROOT") or os.path.join(self.src, "run-root"))
        self.folder = os.path.realpath(self.first + "2") if self.second else self.first
        self.info["folder"] = self.folder

    def say(self, *lines):
        self.out.write("".join(line + "\n" for line in lines))

    def state(self, state):
        self.info["state"] = state
        if self.lock:
            self.lock.write(self.info)

    # -- the folder ------------------------------------------------------

    def check_root(self):
        """A folder ./run did not make is refused before anything starts."""
        folder, what = self.folder, "the second phone's folder" if self.second else "the phone's folder"
        if not os.path.lexists(folder):
            return
        if os.path.isdir(folder):
            if os.path.isfile(os.path.join(folder, MARK)) or os.path.isfile(os.path.join(folder, LOCK)):
                return
            if not os.listdir(folder):
                return
            if os.path.isdir(os.path.join(folder, "kolven", "appl")) and os.path.isdir(os.path.join(folder, "logs")):
                why = "has no %s in it: an older ./run made it without one (delete it by hand if so)" % MARK
            else:
                why = "has no %s in it: ./run did not make it" % MARK
        else:
            why = "is not a folder"
        if self.second:
            advice = "move or delete it (the second phone's folder is the first phone's RUN_ROOT with a 2 behind it)"
        else:
            advice = "set RUN_ROOT to a new or empty folder"
        raise Refused("run: refused: %s %s exists and %s; ./run makes its folder anew, which would delete what is in"
                      " it, so it starts nothing: %s" % (what, folder, why, advice))

    def run_line(self, *args, root=None):
        """A ./run command as it pastes: with RUN_ROOT when one was given."""
        line = quoted(self.command, *args)
        return ("RUN_ROOT=%s " % quoted(root) + line) if root else line

    def holder_text(self, holder):
        doing = {"installing": "is installing packages for the phone there",
                 "building": "is building the phone's programs for it",
                 "starting": "is starting the phone there",
                 "running": "runs the phone there",
                 "stopping": "is stopping the phone there"}.get(holder.get("state"), "runs the phone there")
        pid = holder.get("pid")
        if holder.get("state") == "stopping":
            advice = "it ends within seconds: start this one again then"
        else:
            advice = "stop that one first (Ctrl-C in its terminal, or kill %d)" % pid
            if not self.second:
                other = "give this one another folder (%s)" % self.run_line(root="folder")
                second = hold.read_info(os.path.join(self.first + "2", LOCK))
                if holder.get("what") == "./run" and not hold.alive(second):
                    root = self.first if self.typed_root else None
                    advice += ", %s, or start a second phone beside it (%s)" % (
                        other, self.run_line("--second-phone", root=root))
                else:
                    advice += ", or " + other
        return "run: refused: %s is in use by %s (pid %d), which %s; this one deletes nothing and starts nothing: %s" % (
            self.folder, holder.get("what", "./run"), pid, doing, advice)

    def claim(self):
        """Holds the folder's lock. A ./run that holds it is refused; one
        that was killed is ended here (its programs carry its mark), its
        queue and key lock removed."""
        folder = self.folder
        os.makedirs(folder, exist_ok=True)
        if not os.listdir(folder):
            open(os.path.join(folder, MARK), "w").close()
        lock = hold.LockFile(os.path.join(folder, LOCK))
        tries = 0
        killed = None
        while not lock.take():
            holder = lock.read()
            if hold.alive(holder):
                lock.close()
                raise Refused(self.holder_text(holder))
            if holder is None and tries < 20:
                pass  # taken a moment ago: its run names itself next
            elif tries >= 300:
                lock.close()
                raise Refused("run: refused: %s is still held by %s, which was killed; what it left did not end"
                              " within 30 s: %s" % (folder, self.holder_name(holder), " ".join(
                                  str(p) for p in hold.marked((holder or {}).get("mark", "?")))))
            elif holder is not None:
                if killed is None:
                    killed = holder
                    self.say("run: %s in %s was killed; ending what it left" % (self.holder_name(holder), folder))
                hold.end_marked(holder["mark"])
            tries += 1
            time.sleep(0.1)
        self.lock = lock
        before = lock.read()
        if before and before.get("state") != "stopped" and before.get("mark"):
            if killed is None:
                self.say("run: %s in %s was killed; ending what it left" % (self.holder_name(before), folder))
            pids, queue, key_lock = hold.end_run(before)
            left = ["%d programs" % len(pids)] if pids else []
            if queue:
                left.append("its GUI queue %08x" % before["queue_key"])
            if key_lock:
                left.append("its queue key lock")
            self.say("run: ended what the killed %s left%s; going on" % (
                before.get("what", "./run"), (": " + ", ".join(left)) if left else " (nothing was left)"))
        lock.write(self.info)
        self.claimed = True

    @staticmethod
    def holder_name(holder):
        if not holder:
            return "a ./run (pid ?)"
        return "%s (pid %s)" % (holder.get("what", "./run"), holder.get("pid", "?"))

    def lease_address(self):
        """A loopback address no running phone of this host uses, held for
        this run's life; RUN_ADDRESS names one, refused while held."""
        given = os.environ.get("RUN_ADDRESS")
        me = {"pid": self.info["pid"], "start": self.info["start"], "what": self.what, "folder": self.folder}
        for address in [given] if given else hold.addresses():
            lock = hold.LockFile(hold.ADDRESS_LOCK % address)
            for tries in range(300):
                if lock.take():
                    break
                holder = lock.read()
                if not given or hold.alive(holder):
                    break
                time.sleep(0.1)  # a killed run's watcher is ending its programs
            else:
                holder = lock.read()
            if not lock.take():
                lock.close()
                if given:
                    raise Refused("run: refused: the address %s (RUN_ADDRESS) is in use by %s in %s; this one deletes"
                                  " nothing and starts nothing: leave RUN_ADDRESS unset (./run takes a free address)"
                                  " or give another" % (address, self.holder_name(holder),
                                                        (holder or {}).get("folder", "?")))
                continue
            if not given and not hold.sip_port_free(address):
                lock.close()
                continue
            lock.write(me)
            self.address_lock, self.address = lock, address
            self.info["address"] = address
            self.lock.write(self.info)
            return
        raise Failed("run: no free loopback address for the phone")

    def start_watcher(self):
        r, w = os.pipe()
        with blocked():
            self.watcher = subprocess.Popen(
                ["/usr/bin/python3", "-S", os.path.join(self.src, "scripts", "runphone", "watcher.py"), str(r),
                 os.path.join(self.folder, LOCK)],
                pass_fds=[r, self.lock.fd, self.address_lock.fd], stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
                env=dict(self.env, PHONE_ROOT=self.folder), preexec_fn=child_setup(die_with_parent=False))
        os.close(r)
        self.watch_pipe = w

    def make_folder(self):
        """Made anew: all but the lock this run holds."""
        for name in os.listdir(self.folder):
            if name == LOCK:
                continue
            path = os.path.join(self.folder, name)
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.rmtree(path)
            else:
                os.unlink(path)
        open(os.path.join(self.folder, MARK), "w").close()
        self.logs = os.path.join(self.folder, "logs")
        os.makedirs(self.logs)
        self.out.fallback = os.path.join(self.logs, "run.out")

    # -- children --------------------------------------------------------

    def spawn(self, argv, log=None, append=False, name=None, usr1_blocked=False, marked=True, setup=None, env=None,
              **kw):
        """A program in a session of its own, its output to its log file,
        its input /dev/null."""
        if log:
            out = open(log, "ab" if append else "wb")
        else:
            out = subprocess.DEVNULL
        env = env or self.env
        if not marked:
            env = {k: v for k, v in env.items() if k != hold.MARK_VAR}
        try:
            with blocked():
                proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                        start_new_session=True, env=env, preexec_fn=setup or child_setup(usr1_blocked),
                                        **kw)
                if name:
                    self.children.append(Child(name, proc, log))
        finally:
            if out != subprocess.DEVNULL:
                out.close()
        return proc

    def step(self, argv, what):
        """A set-up command that must succeed."""
        with blocked():
            self.busy = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                         stderr=subprocess.STDOUT, start_new_session=True, env=self.env,
                                         preexec_fn=child_setup())
        out = self.busy.communicate()[0].decode(errors="replace")
        rc = self.busy.returncode
        self.busy = None
        if rc != 0:
            raise Failed("run: %s failed (status %d):\n%s" % (what, rc, out.rstrip()))

    def wait_for(self, check, seconds, proc=None):
        """Polls check every 0.1 s (the start only); False once seconds
        passed or proc ended."""
        until = time.monotonic() + seconds
        while not check():
            if time.monotonic() > until or (proc is not None and proc.poll() is not None):
                return check()
            time.sleep(0.1)
        return True

    def relayed(self, argv, **kw):
        """A command whose output ./run shows as it comes (the build): it
        ends with its pipe when ./run is gone."""
        with blocked():
            self.busy = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                         stderr=subprocess.STDOUT, start_new_session=True, env=self.env,
                                         preexec_fn=child_setup(), **kw)
        for line in self.busy.stdout:
            self.say(line.decode(errors="replace").rstrip("\n"))
        rc = self.busy.wait()
        self.busy = None
        return rc

    # -- install and build -----------------------------------------------

    def missing_packages(self):
        with open(os.path.join(self.src, "deps.txt")) as f:
            wanted = [w.strip() for w in f if w.strip() and not w.strip().startswith("#")]
        if not wanted:
            return []
        try:
            done = subprocess.run(["dpkg-query", "-W", "-f=${Package}\t${db:Status-Status}\n"] + wanted,
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True)
        except OSError:
            return wanted
        installed = {line.split("\t")[0] for line in done.stdout.splitlines() if line.endswith("\tinstalled")}
        return [w for w in wanted if w not in installed]

    def install(self):
        """Missing packages only. The installation runs in a session of its
        own, unmarked: nothing that stops ./run stops it, and the stop waits
        for it (a package manager stopped half-way leaves the system's
        packages broken). Its output goes to a file ./run shows as it comes."""
        if not self.missing_packages():
            return
        self.state("installing")
        log = os.path.join(self.logs, "install.out")
        self.install_log = follow.Log(log)
        self.installer = self.spawn([os.path.join(self.src, "scripts", "install-deps.sh")], log=log, marked=False,
                                    setup=child_setup(die_with_parent=False))
        while self.installer.poll() is None:
            self.show_install()
            time.sleep(0.2)
        self.show_install()
        rc = self.installer.returncode
        self.installer = None
        if rc != 0:
            raise Failed("run: the package installation failed (status %d)" % rc, rc)

    def show_install(self):
        for line in self.install_log.lines():
            self.say(line)

    def make(self):
        self.state("building")
        if not os.path.isfile(os.path.join(self.build, "build.ninja")):
            with blocked():
                self.busy = subprocess.Popen(["cmake", "-S", self.src, "-B", self.build, "-G", "Ninja"],
                                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.PIPE, start_new_session=True, env=self.env,
                                             preexec_fn=child_setup())
            for line in self.busy.stderr:
                self.say(line.decode(errors="replace").rstrip("\n"))
            rc = self.busy.wait()
            self.busy = None
            if rc != 0:
                raise Failed(status=rc)
        rc = self.relayed(["cmake", "--build", self.build])
        if rc != 0:
            raise Failed(status=rc)

    # -- the phone's programs --------------------------------------------

    def log(self, name):
        return os.path.join(self.logs, name + ".log")

    def start(self, name, argv, **kw):
        return self.spawn(argv, log=self.log(name), name=name, **kw)

    def prepare(self):
        root = self.folder
        for sub in ("kolven/config/BoundSipPhone", "kolven/vopp"):
            os.makedirs(os.path.join(root, sub), exist_ok=True)
        # The GUI's queue key (of kolven/appl) held as the test roots hold
        # theirs; the lock file records it for whoever ends this run.
        self.key, self.key_fd = hold.hold_queue_key(root)
        self.info["queue_key"] = self.key
        self.lock.write(self.info)
        with open(os.path.join(root, ".queue-key"), "w") as f:
            f.write("%08x\n" % self.key)
        # The voice DSP's firmware image, downloaded by phonecore's media start-up.
        self.step([os.path.join(self.build, "platform", "dsp", "dspimage"),
                   os.path.join(root, "kolven", "vopp", "494E003ce4.680.00")], "dspimage")
        # The microphones of the phone's speech paths: a 1 kHz sine.
        self.audio = os.path.join(root, ".standin", "audio")
        os.makedirs(self.audio, exist_ok=True)
        for path in ("handset", "speaker", "headset"):
            self.step(["sox", "-D", "-n", "-r", "8000", "-b", "16", "-c", "1",
                       os.path.join(self.audio, path + "-mic.wav"), "synth", "10", "sin", "1000", "vol", "0.3"], "sox")
        # Debug settings as the GUI writes them (debug.cnfg, version 2):
        # enabled, local log, port 514, its categories.
        with open(os.path.join(root, "kolven", "config", "BoundSipPhone", "debug.cnfg"), "wb") as f:
            f.write(bytes([2, 1] + [0] * 17 + [2, 2, 0x1f, 0]))
        self.env.update(PHONE_ROOT=root, PHONE_TOOLS_DIR=os.path.join(self.src, "platform", "tools"))

    def start_board(self):
        proc = self.start("simboard", [os.path.join(self.build, "platform", "board", "simboard")])
        self.wait_for(lambda: os.path.exists(os.path.join(self.folder, "tmp", "simboard", "devio.sock")), 10, proc)

    def start_pbx(self):
        pbx = os.path.join(self.src, "tests", "peers", "pbx", "pbx.py")
        if self.second:
            # Its lease setting and its own site (SIP user 203) at the running PBX.
            done = subprocess.run(["/usr/bin/python3", pbx, "--join", self.first, "--root", self.folder, "--lease",
                                   self.address, "--mac", MAC2], stdin=subprocess.DEVNULL, capture_output=True,
                                  text=True, env=self.env, preexec_fn=child_setup())
            with open(self.log("pbx"), "w") as f:
                f.write(done.stdout + done.stderr)
            if done.returncode != 0:
                raise Failed((done.stdout + done.stderr).rstrip())
            self.pbx = self.read_json(os.path.join(self.first, "pbx", "pbx.json"))
            self.site = self.read_json(os.path.join(self.first, "pbx", "sites.json"))[MAC2.replace(":", "")]
            return
        # The local PBX: the lease setting (the address, this MAC, its web
        # server) and its files under pbx/ (passwords only in 0600 files).
        proc = self.start("pbx", ["/usr/bin/python3", pbx, "--root", self.folder, "--lease", self.address,
                                  "--mac", MAC1, "--watch-pid", str(os.getpid())] + (["--tls"] if self.tls else []))
        ready = os.path.join(self.folder, "pbx", "pbx.json")
        if not self.wait_for(lambda: os.path.getsize(ready) > 0 if os.path.exists(ready) else False, 15, proc):
            with open(self.log("pbx"), errors="replace") as f:
                raise Failed("run: the local PBX did not start\n" + f.read().rstrip())
        self.pbx = self.read_json(ready)
        self.site = {"root": self.pbx["www"], "record": self.pbx["record"]}
        # A plain SIP phone to call this one from: baresip as user 202, a
        # 440 Hz sine as its microphone, what it hears dumped to WAV in its
        # folder; its password only in the 0600 accounts.
        self.bs = os.path.join(self.folder, "baresip")
        os.makedirs(self.bs, exist_ok=True)
        self.step(["sox", "-D", "-n", "-r", "8000", "-b", "16", "-c", "1", os.path.join(self.bs, "tone440.wav"),
                   "synth", "300", "sin", "440", "vol", "0.3"], "sox")
        # A value in baresip's configuration ends at white space: with some
        # in the folder's path its files are named from the folder, which
        # the printed command then enters.
        self.bsdir = "." if re.search(r"\s", self.bs) else self.bs
        with open(os.path.join(self.bs, "config"), "w") as f:
            f.write(BARESIP_CONFIG.format(dir=self.bsdir))
        with open(os.path.join(self.folder, "pbx", "peer.pw")) as f:
            password = f.read().strip()
        peer = self.pbx["peer_user"]
        fd = os.open(os.path.join(self.bs, "accounts"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(fd, "w") as f:
            f.write('"Softphone %s" <sip:%s@127.0.0.1:%s;transport=udp>;auth_pass=%s;regint=600\n'
                    % (peer, peer, self.pbx["sip_port"], password))

    @staticmethod
    def read_json(path):
        with open(path) as f:
            return json.load(f)

    def boot_splash(self):
        """The boot splash picks the run mode and starts its script; returns
        the script's line."""
        tools = os.path.join(self.folder, ".standin", "tools.log")

        def scripts():
            try:
                with open(tools, errors="replace") as f:
                    return [line.rstrip("\n") for line in f if line.startswith("queltk420_")]
            except OSError:
                return []
        before = len(scripts())
        self.splash = self.spawn([os.path.join(self.build, "tools", "bootsplash", "bootsplash")],
                                 log=self.log("bootsplash"), append=True)
        self.wait_for(lambda: len(scripts()) > before, 30, self.splash)
        found = scripts()[before:]
        if not found:
            raise Failed("run: bootsplash started no start script (see %s)" % self.log("bootsplash"))
        self.say("run: bootsplash started " + found[-1])
        return found[-1]

    def stop_splash(self):
        if self.splash is not None and self.splash.poll() is None:
            self.splash.terminate()
            self.splash.wait()
        self.splash = None

    def ensure_display(self):
        """A window for the GUI: a virtual display when there is none, on a
        display no X server holds."""
        if self.env.get("DISPLAY") or self.env.get("WAYLAND_DISPLAY") or self.xvfb:
            return
        self.xvfb = True
        with open("/proc/net/unix", errors="replace") as f:
            sockets = f.read()
        for n in range(1, 100):
            if os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n) \
                    or re.search(r"@/tmp/\.X11-unix/X%d$" % n, sockets, re.M):
                continue
            shown = os.path.join(self.logs, "xvfb.display")
            fd = os.open(shown, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
            try:
                proc = self.spawn(["Xvfb", ":%d" % n, "-nolisten", "tcp", "-displayfd", str(fd), "-screen", "0",
                                   "800x480x24"], log=self.log("xvfb"), append=True, name="xvfb", pass_fds=[fd])
            finally:
                os.close(fd)
            # Another X server may take it meanwhile: then the next one.
            if self.wait_for(lambda: os.path.getsize(shown) > 0, 10, proc):
                self.env["DISPLAY"] = ":%d" % n
                return
            proc.terminate()
            proc.wait()
            self.children.pop()
        raise Failed("run: no free display for Xvfb (see %s)" % self.log("xvfb"))

    def production_mode(self, script):
        """The factory test station instead of the phone. Its Exit reboots:
        the boot splash runs again and picks the stored mode."""
        follows = [follow.Log(self.log("factorytest"), from_end=True), follow.Log(self.log("simboard"))]
        while script.split(" ")[0] == "queltk420_prodction.sh":
            self.ensure_display()
            station = self.start_station()
            self.say("run: factorytest in %s (logs in %s; screenshot: kill -USR1 %d writes %s); its and simboard's"
                     " warnings and errors follow; Ctrl-C stops" % (self.folder, self.logs, station.pid, os.path.join(
                         self.folder, "screenshots", "factorytest.png")),
                     "run: the front panel (hook up, key 5, tap 424 248, ...):", "       %s hook up" % self.panel)
            requested = os.path.join(self.folder, ".standin", "reboot-requested")
            while not os.path.exists(requested):
                for log in follows:
                    for line in log.lines():
                        if follow.is_warning(line):
                            self.say("%s: %s" % (log.name, line))
                station_child = self.children[-1]
                if station_child.proc.poll() is not None:
                    # A station that died is started again (the board would reboot).
                    if os.path.exists(requested):
                        break
                    self.say("run: factorytest ended (status %d): starting it again" % station_child.status())
                    self.children.pop()
                    station = self.start_station()
                    self.say("run: factorytest restarted (screenshot: kill -USR1 %d)" % station.pid)
                self.wait(1)
            os.unlink(requested)
            self.say("run: reboot requested: the boot splash picks the stored mode")
            station_child = self.children.pop()
            station_child.proc.terminate()
            station_child.proc.wait()
            self.stop_splash()
            script = self.boot_splash()

    def start_station(self):
        env = dict(self.env, QT_MESSAGE_PATTERN=QT_LEVELS + "%{if-category}%{category}: %{endif}%{message}")
        return self.spawn([os.path.join(self.build, "factorytest", "factorytest")], log=self.log("factorytest"),
                          append=True, name="factorytest", usr1_blocked=True, env=env)

    def start_phone(self):
        deskui = os.path.join(self.build, "deskui", "app", "deskui")
        if os.access(deskui, os.X_OK):
            self.ensure_display()
            # SIGUSR1 (the screenshot) waits until its handler is in place.
            self.deskui = self.start("deskui", [deskui], usr1_blocked=True)
            # phonecore reads the device settings deskui keeps once, at its
            # start: let deskui write them first.
            cfg = os.path.join(self.folder, "kolven", "config", "BoundSipPhone")
            self.wait_for(lambda: all(os.path.exists(os.path.join(cfg, n + ".cnfg"))
                                      for n in ("volume", "ringer", "display", "accessories")), 10, self.deskui)
            gui = "deskui"
        else:
            # No GUI yet: the peer creates the queue and prints what the daemon sends.
            peer = os.path.join(self.src, "tests", "peers", "uiqueue_peer.py")
            self.step(["/usr/bin/python3", peer, "--role", "gui", "--create"], "the GUI peer")
            self.start("gui-peer", ["bash", "-c", 'while :; do /usr/bin/python3 "$0" --role gui --wait 5 "recv 3600";'
                                    ' done', peer])
            gui = "the GUI peer"
        self.start_phonecore()
        self.say("run: simboard, %s, phonecore and the PBX stand-in started in %s; their logs in %s (phonecore's debug"
                 " log: kolven/ramdisk/debugLogFile); Ctrl-C stops" % (gui, self.folder, self.logs))

    def start_phonecore(self, append=False):
        self.spawn([os.path.join(self.build, "phonecore", "core", "phonecore")], log=self.log("phonecore"),
                   append=append, name="phonecore")

    # -- while it runs -----------------------------------------------------

    def wait(self, seconds):
        """Sleeps until a child ends, a followed file changes, or seconds
        passed; a signal acts at once."""
        fds = [self.wakeup_r] + ([self.inotify.fd] if self.inotify.fd is not None else [])
        if self.inotify.fd is None:
            seconds = min(seconds, 1)
        select.select(fds, [], [], max(seconds, 0))
        try:
            while os.read(self.wakeup_r, 512):
                pass
        except BlockingIOError:
            pass
        self.inotify.drain()

    def report_stopped(self):
        """A program that stopped by itself, with its last lines; once."""
        for child in self.children:
            if child.reported or child.proc.poll() is None:
                continue
            child.reported = True
            lines = []
            try:
                with open(child.log, errors="replace") as f:
                    lines = f.read().splitlines()[-15:]
            except (OSError, TypeError):
                pass
            self.say("run: %s stopped (status %d); the last lines of %s:" % (child.name, child.status(), child.log),
                     *["       " + line for line in lines])

    def supervise(self):
        """The programs' warnings and errors (not their debug and trace
        lines), each behind its log's name, go to warnings.txt: a start
        makes many, so until the phone has registered they are counted,
        then shown as they come. A reboot the phone asks for restarts the
        daemon; a killall reaches only the boot splash this run started;
        under Xvfb the GUI is asked for its screenshot every 5 s."""
        self.warnings = os.path.join(self.logs, "warnings.txt")
        warnings = open(self.warnings, "w")
        for name in ("simboard", "pbx", "bootsplash", "deskui", "phonecore"):
            open(self.log(name), "a").close()
        logs = [follow.Log(os.path.join(self.logs, n)) for n in sorted(os.listdir(self.logs)) if n.endswith(".log")]
        if not self.second:
            logs.append(follow.Log(os.path.join(self.folder, "pbx", "kamailio.log")))
        for folder in (self.logs, os.path.join(self.folder, "pbx"), os.path.join(self.folder, ".standin")):
            self.inotify.add(folder)
        lines = []          # warnings.txt's lines
        before = 0          # its lines before the phone's current start
        streaming = False
        guided = False
        waiting = True
        late = time.monotonic() + 90
        shot = time.monotonic() + 5
        standin = os.path.join(self.folder, ".standin")
        self.state("running")

        def read_logs():
            registered = False
            for log in logs:
                for line in log.lines():
                    if log.name == "phonecore" and REGISTERED in line:
                        registered = True
                    if follow.is_warning(line):
                        text = "%s: %s" % (log.name, line)
                        lines.append(text)
                        warnings.write(text + "\n")
                        warnings.flush()
                        if streaming:
                            self.say(text)
            return registered

        while True:
            if read_logs() and waiting:
                waiting = False
                if not streaming:
                    if not guided:
                        self.say("run: %d warning and error lines while the phone started: %s (the programs' logs:"
                                 " %s); new ones follow here" % (len(lines), self.warnings, self.logs))
                    else:
                        self.say("run: the phone has registered again; %d warning and error lines while it restarted:"
                                 " %s; new ones follow here" % (len(lines) - before, self.warnings))
                if not guided:
                    guided = True
                    # Made whole before any of it is printed: a signal
                    # meanwhile stops ./run with none of it printed.
                    self.say(self.guide())
                streaming = True
            elif waiting and not streaming and time.monotonic() >= late:
                self.say("run: the phone has not registered after 90 s (see %s); the warnings and errors so far and"
                         " new ones follow" % self.log("phonecore"), *lines[before:])
                streaming = True
            now = time.monotonic()
            if self.xvfb and self.deskui is not None and now >= shot:
                shot = now + 5
                if self.deskui.poll() is None:
                    os.kill(self.deskui.pid, signal.SIGUSR1)
            killall = os.path.join(standin, "killall-requested")
            if os.path.exists(killall):
                with open(killall) as f:
                    names = f.read().split()
                os.unlink(killall)
                if "bootsplash" in names and self.splash is not None and self.splash.poll() is None:
                    self.say("run: killall bootsplash: stopping the boot splash")
                    self.stop_splash()
            reboot = os.path.join(standin, "reboot-requested")
            if os.path.exists(reboot):
                os.unlink(reboot)
                daemon = self.children.pop()
                daemon.proc.terminate()
                daemon.proc.wait()
                # The old daemon's last lines come before the restart's.
                read_logs()
                before = len(lines)
                self.say("run: reboot requested: restarting phonecore; the warnings and errors are counted until it"
                         " has registered again")
                streaming = False
                waiting = True
                late = time.monotonic() + 90
                self.start_phonecore(append=True)
            self.report_stopped()
            timers = [shot - time.monotonic()] if self.xvfb and self.deskui is not None else []
            if waiting and not streaming:
                timers.append(late - time.monotonic())
            self.wait(min(timers) if timers else 3600)

    def guide(self):
        """How to use the phone, printed once it has registered at the PBX."""
        pbx, folder = self.pbx, self.folder
        user = pbx["second_user"] if self.second else pbx["phone_user"]
        with open(os.path.join(folder, "pbx", "user.pw")) as f:
            password = f.read().strip()
        lines = ["", "run: the phone (user %s, address %s) is registered at the PBX stand-in: %s shows it" % (
            user, self.address, quoted("kamcmd", "-s", pbx["kamailio_ctl"], "ul.dump")),
            "run: the user password (Keypad Lock, Dynamic Lock): " + password]
        if self.xvfb and self.deskui is not None:
            lines.append("run: the screen: %s (asked for every 5 s, at once with kill -USR1 %d; written only when the"
                         " screen changed since the last one)" % (os.path.join(folder, "screenshots", "deskui.png"),
                                                                    self.deskui.pid))
        lines.append("run: the front panel: lift and replace the handset, keys (DSS19 0x113 is the speaker key, DSS18"
                     " 0x112 the headset key), touch the screen (0..470 x 0..272; the Menu icon: tap 424 248):")
        lines += ["       %s %s" % (self.panel, c) for c in
                  ("hook up", "hook down", "key 5", "key 0x113", "key 0x112", "tap 424 248")]
        if self.second:
            n = pbx["phone_user"]
            lines.append("run: call the first phone (in %s, user %s) while baresip is not registered: type its number"
                         " on the keypad:" % (self.first, n))
            lines += ["       %s key %s" % (self.panel, d) for d in n]
        else:
            peer = pbx["peer_user"]
            lines.append("run: call the phone from baresip (user %s; audio in and out in %s; /hold, /resume, /hangup);"
                         " answer with hook up or the speaker key:" % (peer, self.bs))
            lines.append("       " + self.baresip_line("-e", "/dial sip:%s@127.0.0.1:%s" % (pbx["phone_user"],
                                                                                          pbx["sip_port"])))
            lines.append("run: call baresip from the phone: start it, then type %s on the phone's keypad (the first"
                         " digit starts the call; baresip answers with /accept):" % peer)
            lines.append("       " + self.baresip_line())
            lines += ["       %s key %s" % (self.panel, d) for d in peer]
            lines.append("run: two calls from a sipp PBX (one connected after hook up, one held in the strip; Transfer"
                         " offers it):")
            lines.append("       " + quoted(os.path.join(self.src, "tests", "peers", "pbx", "two_calls.sh"), folder))
        lines.append("run: what the phone hears: %s (speaker.wav, headset.wav; its microphones play 1 kHz)"
                     % os.path.join(self.audio, "earpiece.wav"))
        lines.append("run: the provisioning web server http://127.0.0.1:%s/ serves %s; the phone's requests: %s"
                     % (pbx["http_port"], self.site["root"], self.site["record"]))
        return "\n".join(lines)

    def baresip_line(self, *args):
        line = quoted("baresip", "-f", self.bsdir, *args)
        return line if self.bsdir == self.bs else "(cd %s && %s)" % (quoted(self.bs), line)

    # -- the whole run -----------------------------------------------------

    def main(self):
        if self.second:
            self.check_root()
            ctl = "unix:" + os.path.join(self.first, "pbx", "kamailio.ctl")
            ready = os.path.join(self.first, "pbx", "pbx.json")
            if not (os.path.exists(ready) and os.path.getsize(ready) > 0 and subprocess.run(
                    ["/usr/sbin/kamcmd", "-s", ctl, "core.version"], stdin=subprocess.DEVNULL,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0):
                raise Refused("run: --second-phone joins a running ./run with the same RUN_ROOT: none runs in %s; start"
                              " ./run first, or give this one the RUN_ROOT that ./run was started with" % self.first)
        else:
            self.check_root()
        self.claim()
        self.lease_address()
        self.start_watcher()
        self.make_folder()
        if not os.environ.get("RUN_BUILD"):
            self.install()
            self.make()
        self.state("starting")
        self.prepare()
        self.panel = "PHONE_ROOT=%s %s" % (quoted(self.folder), quoted(os.path.join(
            self.src, "platform", "board", "simboardctl")))
        self.start_board()
        self.start_pbx()
        # The run-mode file as a phone leaves the factory with it: the bound
        # phone (1); ./run --production stores production (3).
        with open(os.path.join(self.folder, "kolven", "config", "Firmware.cnfg"), "w") as f:
            f.write("<?xml version='1.0' encoding='ISO-8859-1' ?>\n<!--<Bound IP-Phone = 1 >-->\n"
                    "<!--<Normal IP-Phone = 2 >-->\n<IPPHONE_FIRMWARE_CONFIG>\n<IPPHONE_FIRMWARE>%d"
                    "</IPPHONE_FIRMWARE>\n</IPPHONE_FIRMWARE_CONFIG>\n" % (3 if self.production else 1))
        script = self.boot_splash()
        self.production_mode(script)
        self.start_phone()
        self.supervise()

    def stop(self):
        """Whole, whatever comes meanwhile: the installation first, then the
        programs in reverse order, then whatever carries this run's mark."""
        quiet()
        self.state("stopping")
        self.say("", "run: stopping")
        if self.installer is not None and self.installer.poll() is None:
            self.say("run: the package installation ends first (a package manager stopped half-way leaves the"
                     " system's packages broken)")
            while self.installer.poll() is None:
                self.show_install()
                time.sleep(0.2)
            self.show_install()
        if self.busy is not None and self.busy.poll() is None:
            # cmake waits for its build on SIGTERM: its whole session goes.
            try:
                os.killpg(self.busy.pid, signal.SIGTERM)
            except OSError:
                pass
        # The daemon first, then the GUI side, then the board.
        for child in reversed(self.children):
            if child.proc.poll() is None:
                child.proc.terminate()
                try:
                    child.proc.wait(10)
                except subprocess.TimeoutExpired:
                    child.proc.kill()
                    child.proc.wait()
        self.stop_splash()
        hold.end_marked(self.mark, exclude=[self.watcher.pid] if self.watcher else [])
        if self.busy is not None:
            self.busy.wait()
        if self.key is not None:
            hold.remove_queue(self.key)
            try:
                os.unlink(hold.key_lock_path(self.key))
            except OSError:
                pass
            os.close(self.key_fd)
        self.state("stopped")
        if self.address_lock is not None:
            self.address_lock.remove()
        if self.watcher is not None:
            os.write(self.watch_pipe, b"done")
            os.close(self.watch_pipe)
            self.watcher.wait()
        self.say("run: stopped" + ("; logs in " + self.logs if self.logs else ""))


def main(argv):
    for arg in argv[1:]:
        if arg not in ("--production", "--tls", "--second-phone"):
            sys.stderr.write("usage: ./run [--production] [--tls] | ./run --second-phone\n")
            return 2
    run = Run(argv)
    r, w = os.pipe2(os.O_NONBLOCK | os.O_CLOEXEC)
    run.wakeup_r = r
    run.inotify = follow.Inotify()
    signal.set_wakeup_fd(w, warn_on_full_buffer=False)
    signal.signal(signal.SIGCHLD, lambda *_: None)
    for s in SIGNALS:
        signal.signal(s, on_signal)
    signal.pthread_sigmask(signal.SIG_UNBLOCK, SIGNALS)
    try:
        try:
            run.main()
            status = 0
        except Stop as e:
            status = e.status
        except Failed as e:
            quiet()
            if e.text:
                run.say(e.text)
            status = e.status
        except Refused as e:
            quiet()
            if run.claimed:
                run.state("stopped")
            sys.stderr.write(str(e) + "\n")
            return 1
        except Exception:
            quiet()
            import traceback
            run.say(traceback.format_exc().rstrip())
            status = 1
    except Stop as e:
        status = e.status
    if run.claimed:
        run.stop()
    elif status in STATUS.values():
        run.say("", "run: stopping", "run: stopped")
    return status
