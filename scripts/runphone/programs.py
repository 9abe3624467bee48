"""The phone's programs as ./run starts them in its folder, each as its row
in the programs' table says: the DSP image, the simulated board, the PBX
stand-in with its baresip peer, the boot splash and the run mode it picks
(the factory station, or deskui and phonecore), and a virtual display when
there is none. Each works in a folder of its own there (work/NAME): a core
file or a file it writes by a relative name lands in the run's folder."""
import json
import os
import re
import socket

from . import errors, logfiles, procs, queuekey
from .endings import full, last_line
from .errors import Failed, write_file
from .output import quoted
from .table import MAC2, started, starting
# Seconds sox has for the tones once the phone's GUI is ready (the stop
# ends one that hangs with the rest).
TONES_WITHIN = 30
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


def x_display_files(n, pid):
    """The lock file and socket an X server of pid holds for display n,
    as it removes them at its end: none when the lock names another; the
    socket alone, when no server listens there, when the lock is gone
    (it was ended as it removed them)."""
    lock, sock = "/tmp/.X%d-lock" % n, "/tmp/.X11-unix/X%d" % n
    try:
        with open(lock) as f:
            holder = int(f.read().strip())
    except FileNotFoundError:
        return [sock] if unheard(sock) else []
    except (OSError, ValueError):
        return []
    return [lock, sock] if holder == pid else []


def unheard(path):
    """Whether a Unix socket's file is there with nothing listening on it."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        try:
            s.connect(path)
        except ConnectionRefusedError:
            return True
        except OSError:
            return False
    return False


class Programs:
    def __init__(self, src, program, place, children, say, loop, options=()):
        self.src, self.place, self.children, self.say = src, place, children, say
        self.options = options  # ./run's own options (the rows' options given on)
        self.program = program  # the path of the build's program of a name (Build.program)
        self.loop = loop      # the run's one wait: woken by a signal, a child's end or a log
        # The environment a start hands its children (Children.env itself):
        # the display and Qt's folders are added to it here.
        self.env = children.env
        self.splash = None    # the boot splash while it runs
        self.production = "--production" in options  # the factory station alone
        self.xvfb = False
        self.pbx = None       # the PBX stand-in's pbx.json
        self.site = None      # the phone's provisioning site and its requests' record
        self.bs = self.bsdir = None
        self.audio = None
        self.panel = None
        self.tones = []       # (sox making a tone, the tone's file)

    def start_all(self):
        """From the prepared folder to the phone's programs started."""
        self.prepare()
        self.panel = "PHONE_ROOT=%s %s" % (quoted(self.place.folder), quoted(os.path.join(
            self.src, "platform", "board", "simboardctl")))
        # The board and the PBX stand-in start side by side; the PBX
        # stand-in is made ready while the boot splash waits.
        board = self.start_board()
        for p, proc in board:
            if not p.later:
                self.ready(p, proc)
        # The run-mode file as a phone leaves the factory with it: the bound
        # phone (1); ./run --production stores production (3).
        write_file(os.path.join(self.place.folder, "kolven", "config", "Firmware.cnfg"),
                   "<?xml version='1.0' encoding='ISO-8859-1' ?>\n<!--<Bound IP-Phone = 1 >-->\n"
                   "<!--<Normal IP-Phone = 2 >-->\n<IPPHONE_FIRMWARE_CONFIG>\n<IPPHONE_FIRMWARE>%d"
                   "</IPPHONE_FIRMWARE>\n</IPPHONE_FIRMWARE_CONFIG>\n" % (3 if self.production else 1))
        # The tones made and the PBX stand-in and the display made ready
        # while the boot splash waits for a key (the display last: a PBX
        # stand-in that fails leaves no X socket folder in /tmp).
        later = [lambda p=p, proc=proc: self.ready(p, proc) for p, proc in board if p.later]
        script = self.boot_splash(meanwhile=[self.make_tones] + later + [self.pbx_peer, self.ensure_display])
        self.production_mode(script)
        self.start_phone()

    def log(self, name):
        return os.path.join(self.place.logs, name + ".log")

    def spawn(self, argv, **kw):
        """A child in the programs' environment, in its working folder."""
        kw.setdefault("cwd", self.workdir(kw.get("name") or os.path.basename(argv[0])))
        return self.children.spawn(argv, **kw)

    def workdir(self, name):
        """The working folder of a program of that name, in the run's folder."""
        folder = os.path.join(self.place.folder, "work", name)
        try:
            os.makedirs(folder, exist_ok=True)
        except OSError as e:
            raise errors.named(e, folder) from None
        return folder

    def command(self, p, args=None, by_hand=False):
        """How row p's program is run: its path and its arguments (args, else
        the row's), filled in with the run's values (by hand: the pid it
        watches the shell's own)."""
        values = {"folder": self.place.folder, "address": self.place.address, "pid": os.getpid(),
                  "first": self.place.first}
        program = [self.program(p.name)] if p.built else ["/usr/bin/python3", os.path.join(self.src, p.source)]
        filled = [a.format(**values) if not (by_hand and a == "{pid}") else "$$" for a in
                  (p.args if args is None else args)]
        return program + filled + [o for o in p.options if o in self.options]

    def prepare(self):
        root = self.place.folder
        for sub in ("kolven/config/BoundSipPhone", "kolven/vopp"):
            os.makedirs(os.path.join(root, sub), exist_ok=True)
        self.place.hold_queue_key()
        for p in starting("prepare"):
            self.children.step(self.command(p), p.name, cwd=self.workdir(p.name))
        self.audio = os.path.join(root, ".standin", "audio")
        os.makedirs(self.audio, exist_ok=True)
        if not self.place.second:
            self.bs = os.path.join(self.place.folder, "baresip")
            os.makedirs(self.bs, exist_ok=True)
        # Debug settings as the GUI writes them (debug.cnfg, version 2):
        # enabled, local log, port 514, its categories.
        write_file(os.path.join(root, "kolven", "config", "BoundSipPhone", "debug.cnfg"),
                   bytes([2, 1] + [0] * 17 + [2, 2, 0x1f, 0]))
        # Qt's runtime folder, when none is set, in the run's folder (else
        # Qt makes one in TMPDIR and leaves it there).
        if not self.env.get("XDG_RUNTIME_DIR"):
            runtime = os.path.join(root, "tmp", "runtime")
            os.makedirs(runtime, 0o700)
            os.chmod(runtime, 0o700)
            self.env["XDG_RUNTIME_DIR"] = runtime
        # What Qt keeps between starts (the QML disk cache, fontconfig's) in
        # the run's folder too: nothing of the run's in the person's home.
        cache = os.path.join(root, "tmp", "cache")
        os.makedirs(cache, 0o700)
        self.env["XDG_CACHE_HOME"] = cache

    def make_tones(self):
        """The microphones of the phone's speech paths (a 1 kHz sine) and
        baresip's (440 Hz), made beside the start."""
        for path in ("handset", "speaker", "headset"):
            self.tone(os.path.join(self.audio, path + "-mic.wav"), 10, 1000)
        if self.bs is not None:
            self.tone(os.path.join(self.bs, "tone440.wav"), 300, 440)

    def tone(self, path, seconds, hz):
        """A sine's WAV file made by sox beside the start (tones_made waits)."""
        log = os.path.join(self.place.logs, "sox-%s.log" % os.path.basename(path))
        self.spawn(["sox", "-D", "-n", "-r", "8000", "-b", "16", "-c", "1", path, "synth", str(seconds), "sin",
                    str(hz), "vol", "0.3"], log=log, keep=lambda proc: self.tones.append((proc, path)))

    def tones_made(self):
        """The tones made, or a sentence for the one sox could not make
        (within TONES_WITHIN)."""
        for proc, path in self.tones:
            rc = self.children.wakeup.wait_proc(proc, TONES_WITHIN)
            if rc is None:
                raise Failed("run: sox did not make %s within %d s (%s)" % (
                    path, TONES_WITHIN, last_line(self.children.caught_up(self.children.log_of(proc)))))
            if rc != 0:
                raise Failed("run: sox could not make %s (status %d; %s)" % (
                    path, rc, last_line(self.children.settled(self.children.log_of(proc)))))
        self.tones = []

    def by_hand(self, p):
        """The command that runs row p's program as ./run runs it: its
        folder, tools and arguments."""
        return " ".join(["%s=%s" % (name, quoted(self.env[name])) for name in ("PHONE_ROOT", "PHONE_TOOLS_DIR")] +
                        [a if a == "$$" else quoted(a) for a in self.command(p, by_hand=True)])

    def start_board(self):
        """The board's step started, its readiness waited for later."""
        return self.start_step("board", ready=False)

    def start_step(self, step, ready=True):
        """The table's programs of a step started in their order (each once
        the one before it is ready, unless not ready): [(row, process)]."""
        started = []
        for p in starting(step):
            if self.place.second and p.second is not None:
                self.join(p)
                continue
            proc = self.start_row(p)
            if ready and not p.later:
                self.ready(p, proc)
            started.append((p, proc))
        return started

    def start_row(self, p, **kw):
        """Row p's program started with its log, one of the phone's
        programs unless kept by its starter (kw's keep); as it ends it
        removes its sockets and what else its row says."""
        folder = self.place.folder
        leaves = p.sockets + p.leaves
        if leaves:
            kw["leaves"] = lambda pid: [os.path.join(folder, path) for path in leaves]
        if p.ready:
            # The folder of what it is ready at, made before it starts: the
            # wait for it watches that folder, however soon it starts.
            made = os.path.dirname(os.path.join(folder, p.ready))
            try:
                os.makedirs(made, 0o700, exist_ok=True)
            except OSError as e:
                raise errors.named(e, made) from None
        if "keep" not in kw:
            kw["name"] = p.name
        return self.spawn(self.command(p), log=self.log(p.name), cwd=self.workdir(p.name),
                          usr1_blocked=p.screenshot, what=p.name, **kw)

    def join(self, p):
        """A second phone's row p run to its end (it joins the first phone's)."""
        rc, out = self.children.capture(self.command(p, p.second), cwd=self.workdir(p.name))
        write_file(self.log(p.name), out)
        if rc != 0:
            raise Failed(out.rstrip())

    def ready(self, p, proc):
        """The program of row p ready: its socket made, or the GUI's queue
        and its files, within its time."""
        name = p.name
        if p.queue is not None:
            self.queue_ready(p, proc)
            return
        if p.ready is None:
            return
        sock = os.path.join(self.place.folder, p.ready)
        if not self.children.wait_for(lambda: os.path.exists(sock), p.within, [sock], proc, name):
            raise Failed("run: %s runs but did not make its %s %s within %d s (%s): to see why, run it by"
                         " hand as ./run does, its output on the terminal (%s; Ctrl-C ends it)" % (
                             name, "socket" if p.ready in p.sockets else "file", sock, p.within,
                             last_line(self.children.caught_up(self.log(name))), self.by_hand(p)))

    def pbx_peer(self):
        """The PBX stand-in ready (the first phone's, for a second phone),
        and baresip set up to call the phone from."""
        if self.place.second:
            self.pbx = self.read_json(os.path.join(self.place.first, "pbx", "pbx.json"))
            self.site = self.read_json(os.path.join(self.place.first, "pbx", "sites.json"))[MAC2.replace(":", "")]
            return
        self.pbx = self.read_json(os.path.join(self.place.folder, "pbx", "pbx.json"))
        self.site = {"root": self.pbx["www"], "record": self.pbx["record"]}
        # A plain SIP phone to call this one from: baresip as user 202, a
        # 440 Hz sine as its microphone (prepare), what it hears dumped to
        # WAV in its folder; its password only in the 0600 accounts.
        # A value in baresip's configuration ends at white space: with some
        # in the folder's path its files are named from the folder, which
        # the printed command then enters.
        self.bsdir = "." if re.search(r"\s", self.bs) else self.bs
        write_file(os.path.join(self.bs, "config"), BARESIP_CONFIG.format(dir=self.bsdir))
        with open(os.path.join(self.place.folder, "pbx", "peer.pw")) as f:
            password = f.read().strip()
        peer = self.pbx["peer_user"]
        write_file(os.path.join(self.bs, "accounts"), '"Softphone %s" <sip:%s@127.0.0.1:%s;transport=udp>;auth_pass=%s;'
                   'regint=600\n' % (peer, peer, self.pbx["sip_port"], password), 0o600)

    @staticmethod
    def read_json(path):
        try:
            with open(path) as f:
                return json.load(f)
        except OSError as e:
            raise errors.named(e, path) from None

    def boot_splash(self, meanwhile=()):
        """The boot splash picks the run mode and starts its script; returns
        the script's line. meanwhile: what is done in its window."""
        tools = os.path.join(self.place.folder, ".standin", "tools.log")

        def scripts():
            try:
                with open(tools, errors="replace") as f:
                    return [line.rstrip("\n") for line in f if line.startswith("queltk420_")]
            except FileNotFoundError:
                return []
            except OSError as e:
                raise errors.named(e, tools) from None
        before = len(scripts())
        p, = starting("splash")
        splash = self.start_row(p, append=True, keep=self.keep_splash)
        for wait in meanwhile:
            wait()
        self.children.wait_for(lambda: len(scripts()) > before, 30, [tools], splash, p.name)
        found = scripts()[before:]
        if not found:
            # (the tool seam's log of it cannot grow on a full disk)
            raise Failed("run: the boot splash started no start script within 30 s (see %s)%s" % (
                self.log(p.name), full(self.log(p.name))))
        self.say("run: bootsplash started " + found[-1])
        return found[-1]

    def keep_splash(self, proc):
        self.splash = proc

    def stop_splash(self):
        splash = self.splash
        if splash is not None:
            self.children.wakeup.end(splash, "bootsplash", self.say)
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
            shown = os.path.join(self.place.logs, "xvfb.display")
            start = os.path.getsize(self.log("xvfb")) if os.path.exists(self.log("xvfb")) else 0
            fd = os.open(shown, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
            try:
                # Its socket in /tmp alone, none in the abstract namespace
                # that every program of the network namespace shares.
                proc = self.spawn(["Xvfb", ":%d" % n, "-nolisten", "tcp", "-nolisten", "local",
                                   "-displayfd", str(fd), "-screen", "0", "800x480x24"], log=self.log("xvfb"),
                                  append=True, name="xvfb", pass_fds=[fd],
                                  leaves=lambda pid, n=n: x_display_files(n, pid))
            finally:
                os.close(fd)
            # Another X server may take it meanwhile: then the next one.
            if self.children.wait_for(lambda: os.path.getsize(shown) > 0, 10, [shown], proc):
                self.env["DISPLAY"] = ":%d" % n
                return
            self.children.wakeup.end(proc, "Xvfb", self.say)
            self.children.forget(proc)
            # Xvfb ends when it cannot write its display number.
            lacks = full(shown)
            if lacks:
                raise Failed("run: Xvfb could not write its display number to %s%s" % (shown, lacks))
            refused = self.xvfb_refused(start)
            if refused:
                raise Failed("run: Xvfb could not start its keymap compiler (see %s): %s" % (self.log("xvfb"), refused))
        raise Failed("run: no free display for Xvfb (see %s)" % self.log("xvfb"))

    def xvfb_refused(self, start):
        """The process limit's way out when the Xvfb that just ended could
        not start its keymap compiler for it (its log from start on)."""
        try:
            with open(self.children.settled(self.log("xvfb")), errors="replace") as f:
                f.seek(start)
                said = f.read()
        except OSError:
            return None
        forked = procs.told_refused(said)
        return procs.process_limit(refused=forked) if forked or "Failed to compile keymap" in said else None

    def production_mode(self, script):
        """The factory test station instead of the phone. Its Exit reboots:
        the boot splash runs again and picks the stored mode."""
        station, = starting("station")
        follows = [logfiles.Log(self.log(station.name), from_end=True), logfiles.Log(self.log("simboard"))]
        warnings = logfiles.Warnings(self.say, showing=True)
        while script.split(" ")[0] == "queltk420_prodction.sh":
            self.ensure_display()
            proc = self.start_station(station)
            self.say("run: factorytest in %s (logs in %s; screenshot: kill -USR1 %d writes %s); its and simboard's"
                     " warnings and errors follow; Ctrl-C stops" % (
                         self.place.folder, self.place.logs, proc.pid,
                         os.path.join(self.place.folder, "screenshots", "factorytest.png")),
                     "run: the front panel (hook up, key 5, tap 424 248, ...):", "       %s hook up" % self.panel)
            requested = os.path.join(self.place.folder, ".standin", "reboot-requested")
            self.loop.watch([requested] + [log.path for log in follows])
            while not os.path.exists(requested):
                for log in follows:
                    for line in log.lines():
                        warnings.pick(log, line)
                station_child = self.children.program(station.name)
                if procs.ended(station_child.proc) is not None:
                    # A station that died is started again (the board would reboot).
                    if os.path.exists(requested):
                        break
                    self.say("run: factorytest ended (%s): starting it again" % station_child.how())
                    self.children.forget(station_child.proc)
                    proc = self.start_station(station)
                    self.say("run: factorytest restarted (screenshot: kill -USR1 %d)" % proc.pid)
                self.loop.wait()
            os.unlink(requested)
            self.say("run: reboot requested: the boot splash picks the stored mode")
            self.children.end(station.name)
            self.stop_splash()
            script = self.boot_splash()

    def start_station(self, p):
        env = dict(self.env, QT_MESSAGE_PATTERN=QT_LEVELS + "%{if-category}%{category}: %{endif}%{message}")
        return self.start_row(p, append=True, env=env)

    def queue_ready(self, p, proc):
        """The GUI of row p ready: its files (p.queue) and the GUI's queue
        made. The kernel tells no queue's making: the line the GUI logs
        once it made it wakes the wait."""
        name = p.name
        kept = [os.path.join(self.place.folder, path) for path in p.queue]
        if not self.children.wait_for(lambda: all(os.path.exists(path) for path in kept) and queuekey.queue_id(
                self.place.key) is not None, p.within, kept + [self.log(name)], proc, name):
            raise Failed("run: %s runs but has not made its device settings and message queue within %d s (%s)"
                         % (name, p.within, last_line(self.children.caught_up(self.log(name)))))

    @property
    def deskui(self):
        """The GUI's process, once started (its screenshots and the guide's)."""
        return next((child.proc for child in self.children.programs if child.name == "deskui"), None)

    def start_phone(self):
        """The phone's programs in the GUI's display, once the tones its
        daemon reads are made."""
        self.ensure_display()
        self.tones_made()
        self.start_step("phone")
        self.say("run: %s started in %s; their logs in %s (phonecore's debug log: kolven/ramdisk/debugLogFile);"
                 " Ctrl-C stops" % (started(), self.place.folder, self.place.logs))
