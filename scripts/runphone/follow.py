"""The programs' logs followed in-process: each new whole line as it comes,
woken by inotify (a 1 s poll without it), the filter that picks their
warnings and errors, and the loop that follows them while the phone runs."""
import errno
import os
import re
import shutil
import signal
import time

from . import endings, errors, lease, procs, table
from .output import again

# A line's level decides, never a word elsewhere in it: the daemon's
# *_ERR: (its *_INFO: lines are traces), Qt's Warning:, Critical: and
# Fatal:, kamailio's ERROR:, WARNING:, CRITICAL:, ALERT:, BUG:.
WARNING = re.compile(r"[A-Z]+_ERR: |(Warning|Critical|Fatal):| *[0-9]+\([0-9]+\) (ALERT|BUG|CRITICAL|ERROR|WARNING): ")


# The bytes a program's log holds (to the end of a line) before its
# writer moves its lines to NAME.1 (the one before replaced), and
# warnings.txt before ./run does: a long run keeps at most twice this of
# each log.
LOG_CAP = 4 << 20

REGISTERED = "PhState changed Registering to Running"
# Seconds from the phone's start to its registration at most, before
# ./run says it has not registered.
REGISTER_BOUND = 90
# The GUI took the daemon's idle state: from then on it takes the keys.
GUI_READY = "Power on completed changed true"


def is_warning(line):
    return WARNING.match(line) is not None


def refused_fork(name, line):
    """./run's sentence for a log's line that tells of a start refused:
    the line, and the limit's way out as ./run finds it now (a line's own
    way out, a stand-in tool's, replaced)."""
    said = line.strip()
    met = said.find(procs.LIMIT_MET)
    if met >= 0:
        said = said[:max(said.rfind(": ", 0, met), 0)] or said
    limit = procs.process_limit(refused=True)
    if met >= 0 and not limit:
        return "run: %s: %s" % (name, line.strip())
    return "run: %s: %s: %s" % (name, said, limit or errors.SHORT_OF[errno.EAGAIN])


def lost(name):
    """The row of a program of that name whose end takes part of the
    phone, else None."""
    return next((p for p in table.TABLE if p.name == name and p.lost), None)


def log_name(path):
    """A log's name as its lines show it: the file's name without .log."""
    name = os.path.basename(path)
    return name[:-4] if name.endswith(".log") else name


class Log:
    """A file read from where this left it, held open: once it was
    replaced (its writer moved its lines to NAME.1) what the old one got
    last is read before the new one from its start; one cut short is read
    from its start (as tail -F does)."""

    def __init__(self, path, from_end=False):
        self.path = path
        self.name = log_name(path)
        self.file = None
        self.rest = b""
        self.asked = False  # its writer asked for a cut of the file read now
        try:
            self.file = open(path, "rb")
            if from_end:
                self.file.seek(0, os.SEEK_END)
        except OSError:
            pass

    def lines(self):
        """The whole lines written since the last call."""
        data = self.read()
        try:
            st = os.stat(self.path)
        except OSError:
            st = None
        if st is not None and (self.file is None or st.st_ino != os.fstat(self.file.fileno()).st_ino):
            try:
                new = open(self.path, "rb")
            except OSError:
                new = None
            if new is not None:
                data += self.read()  # (the last the old one got before its turn)
                if self.file is not None:
                    self.file.close()
                self.file, self.asked = new, False
                data += self.read()
        data = self.rest + data
        *whole, self.rest = data.split(b"\n")
        return [line.decode(errors="replace") for line in whole]

    def cap(self, writer):
        """Once the file read holds LOG_CAP bytes, all read: its writer
        (a process, logwriter.py) asked to move its lines to NAME.1 and
        begin anew, once; the next cut waits until this one is read."""
        if self.asked or self.file is None or writer is None:
            return
        try:
            if self.file.tell() < LOG_CAP:
                return
            os.kill(writer.pid, signal.SIGUSR1)
        except (OSError, ValueError):
            return
        self.asked = True

    def read(self):
        if self.file is None:
            return b""
        try:
            if os.fstat(self.file.fileno()).st_size < self.file.tell():
                self.file.seek(0)
                self.rest = b""
            return self.file.read() or b""
        except OSError:
            return b""


def cap(path):
    """A log's lines moved to path.1 (replaced), the log cut short."""
    kept = path + ".1"
    try:
        shutil.copyfile(path, kept + ".new")
        os.replace(kept + ".new", kept)
        os.truncate(path, 0)
    except OSError as e:
        raise errors.named(e, getattr(e, "filename", None) or path) from None


class Warnings:
    """The warnings and errors picked from the programs' new lines, each
    behind its log's name: kept, written to path when given, and shown
    while showing."""

    def __init__(self, say, path=None, showing=False):
        self.say, self.showing = say, showing
        self.lines = []
        self.path = path
        self.file = open(path, "w") if path else None

    def pick(self, log, line):
        if not is_warning(line):
            return
        text = "%s: %s" % (log.name, line)
        # Written and shown whole: a stop meanwhile waits.
        with procs.blocked():
            self.lines.append(text)
            if self.file is not None:
                try:
                    self.file.write(text + "\n")
                    self.file.flush()
                except OSError as e:
                    raise errors.named(e, self.path) from None
            if self.showing:
                self.say(text)

    def cap(self):
        """warnings.txt bounded as the programs' logs are (LOG_CAP)."""
        if self.file is None:
            return
        with procs.blocked():
            try:
                if self.file.tell() >= LOG_CAP:
                    self.file.flush()
                    cap(self.path)
                    self.file.seek(0)
            except OSError as e:
                raise errors.named(e, self.path) from None


class Follower:
    """The programs' warnings and errors (not their debug and trace lines),
    each behind its log's name, go to warnings.txt: a start makes many, so
    until the phone has registered they are counted, then shown as they
    come. A reboot the phone asks for restarts the daemon; a killall
    reaches only the boot splash this run started; under Xvfb the GUI is
    asked for its screenshot every 5 s. A program that stopped by itself
    is reported with its last lines."""

    def __init__(self, programs, loop, say, guide):
        self.programs, self.loop, self.say, self.guide = programs, loop, say, guide
        place = programs.place
        self.logs_dir, self.folder = place.logs, place.folder
        self.path = os.path.join(self.logs_dir, "warnings.txt")
        self.warnings = None     # warnings.txt's lines, shown once streaming
        self.logs = []
        self.before = 0          # its lines before the phone's current start
        self.guided = False
        self.reported = set()    # the pids of the programs whose end it told
        self.waiting = True
        self.daemon_up = self.gui_up = False  # since the phone's current start
        self.late = time.monotonic() + REGISTER_BOUND
        self.shot = time.monotonic() + 5
        self.refused = False     # a start refused was told (once)

    @property
    def streaming(self):
        return self.warnings.showing

    @streaming.setter
    def streaming(self, on):
        self.warnings.showing = on

    def open(self):
        self.warnings = Warnings(self.say, self.path)
        # The logs of the programs the table has followed (their own, and
        # the others of theirs that this phone's folder holds) and the
        # virtual display's.
        second = self.programs.place.second
        rows = [p for p in table.followed() if not p.production]
        for p in rows:
            open(self.programs.log(p.name), "a").close()
        self.logs = [Log(path) for path in [self.programs.log(p.name) for p in rows] + [
            os.path.join(self.folder, log) for p in rows if not (second and p.second is not None) for log in p.logs] +
            [self.programs.log("xvfb")]]
        for folder in (self.logs_dir, os.path.join(self.folder, "pbx"), os.path.join(self.folder, ".standin")):
            self.loop.add(folder)

    def read_logs(self):
        """The new lines: their warnings written and, once streaming, shown.
        Whether the phone is up: the daemon registered and the GUI took
        it, so that keys typed now are not ignored."""
        for log in self.logs:
            for line in log.lines():
                if log.name == "phonecore" and REGISTERED in line:
                    self.daemon_up = True
                if log.name == "deskui" and GUI_READY in line:
                    self.gui_up = True
                if not self.refused and procs.REFUSED_FORK.search(line):
                    self.refused = True
                    self.say(refused_fork(log.name, line))
                self.warnings.pick(log, line)
            log.cap(self.programs.children.writer_of(log.path))
        self.warnings.cap()
        return self.daemon_up and self.gui_up

    def run(self):
        while True:
            self.turn()
            timers = [self.shot - time.monotonic()] if self.screenshots() else []
            if self.waiting and not self.streaming:
                timers.append(self.late - time.monotonic())
            self.loop.wait(min(timers) if timers else None)

    def screenshots(self):
        return self.programs.xvfb and self.programs.deskui is not None

    def turn(self):
        if self.read_logs() and self.waiting:
            self.registered()
        elif self.waiting and not self.streaming and time.monotonic() >= self.late:
            self.say(self.unregistered(), *self.warnings.lines[self.before:])
            self.streaming = True
        now = time.monotonic()
        if self.screenshots() and now >= self.shot:
            self.shot = now + 5
            if procs.ended(self.programs.deskui) is None:
                os.kill(self.programs.deskui.pid, signal.SIGUSR1)
        standin = os.path.join(self.folder, ".standin")
        killall = os.path.join(standin, "killall-requested")
        if os.path.exists(killall):
            with open(killall) as f:
                names = f.read().split()
            os.unlink(killall)
            splash = self.programs.splash
            if "bootsplash" in names and splash is not None and procs.ended(splash) is None:
                self.say("run: killall bootsplash: stopping the boot splash")
                self.programs.stop_splash()
        reboot = os.path.join(standin, "reboot-requested")
        if os.path.exists(reboot):
            os.unlink(reboot)
            self.reboot()
        self.report_stopped()

    def unregistered(self):
        """The sentence for a phone that has not registered within its bound."""
        pbx = self.programs.pbx or {}
        lo = "" if lease.loopback_up() else (
            "; this host's loopback device lo is down here, so no phone reaches its PBX: bring it up as root in this"
            " network namespace, then start ./run again: ip link set lo up")
        return ("run: the phone has not registered within %d s of its start with its PBX stand-in at 127.0.0.1:%s;"
                " see why in %s and %s; the warnings and errors so far and new ones follow%s" % (
                    REGISTER_BOUND, pbx.get("sip_port", "?"), self.programs.log("phonecore"),
                    os.path.join(self.folder, "pbx", "kamailio.log"), lo))

    def registered(self):
        self.waiting = False
        if not self.streaming:
            if not self.guided:
                self.say("run: %d warning and error lines while the phone started: %s (the programs' logs:"
                         " %s); new ones follow here" % (len(self.warnings.lines), self.path, self.logs_dir))
            else:
                self.say("run: the phone has registered again; %d warning and error lines while it restarted:"
                         " %s; new ones follow here" % (len(self.warnings.lines) - self.before, self.path))
        if not self.guided:
            self.guided = True
            dead = [child.name for child in self.stopped()]
            if dead:
                # Its commands would reach a phone without them.
                self.say("run: the phone has registered, but %s stopped (see above), so no guide: its commands need"
                         " the whole phone: stop ./run with Ctrl-C and start it again: %s" % (
                             " and ".join(dead), again()))
            else:
                # Made whole before any of it is printed: a signal meanwhile
                # stops ./run with none of it printed.
                self.say(self.guide())
        self.streaming = True

    def reboot(self):
        self.programs.children.end("phonecore")
        # The old daemon's last lines come before the restart's.
        self.programs.children.settled(self.programs.log("phonecore"))
        self.read_logs()
        self.before = len(self.warnings.lines)
        self.daemon_up = self.gui_up = False
        self.say("run: reboot requested: restarting phonecore; the warnings and errors are counted until it"
                 " has registered again")
        self.streaming = False
        self.waiting = True
        self.late = time.monotonic() + REGISTER_BOUND
        self.programs.start_row(table.row("phonecore"), append=True)

    def stopped(self):
        """The phone's programs that stopped by themselves, whose end takes
        part of the phone (their row's lost)."""
        return [child for child in self.programs.children.programs if procs.ended(child.proc) is not None and
                lost(child.name)]

    def report_stopped(self):
        """A program that stopped by itself, with its last lines, then what
        no longer works and the way out; once."""
        for child in self.programs.children.programs:
            if child.pid in self.reported or procs.ended(child.proc) is None:
                continue
            self.reported.add(child.pid)
            if not endings.log_tells(child.proc.returncode):
                self.say("run: %s stopped (%s; its log: %s)" % (child.name, child.how(), child.log))
            else:
                lines = []
                try:
                    with open(self.programs.children.settled(child.log), errors="replace") as f:
                        lines = f.read().splitlines()[-15:]
                except (OSError, TypeError):
                    pass
                self.say("run: %s stopped (%s); the last lines of %s:" % (child.name, child.how(), child.log),
                         *["       " + line for line in lines])
            row = lost(child.name)
            if row:
                logs = [child.log] + [os.path.join(self.folder, log) for log in row.logs]
                self.say("run: so %s; the rest runs on (its logs: %s): to have it back, stop ./run with Ctrl-C and"
                         " start it again: %s" % (row.lost, " and ".join(str(log) for log in logs), again()))

