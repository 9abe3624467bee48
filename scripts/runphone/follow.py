"""The loop that follows the phone while it runs: its programs' new log
lines, woken by inotify (a 1 s poll without it), their warnings, its
registration, a reboot it asks for, a program that stopped by itself."""
import os
import signal
import time

from . import endings, lease, logfiles, procs, table
from .output import again

REGISTERED = "PhState changed Registering to Running"
# Seconds from the phone's start to its registration at most, before
# ./run says it has not registered.
REGISTER_BOUND = 90
# The GUI took the daemon's idle state: from then on it takes the keys.
GUI_READY = "Power on completed changed true"
# Seconds between two looks at the run folder's free space, and the room
# it has again once a full disk is told (its next episode told anew).
DISK_EVERY = 5
ROOM_AGAIN = 4 << 20


def refused_fork(name, line):
    """./run's sentence for a log's line that tells of a start refused:
    the line, and the limit's way out as ./run finds it now (a line's own
    way out, a stand-in tool's, replaced)."""
    said = line.strip()
    met = said.find(procs.LIMIT_MET)
    if met >= 0:
        said = said[:max(said.rfind(": ", 0, met), 0)] or said
    if met >= 0 and not procs.process_limit(refused=True):
        return "run: %s: %s" % (name, line.strip())
    return "run: %s: %s: %s" % (name, said, procs.refused_way())


def lost(name):
    """The row of a program of that name whose end takes part of the
    phone, else None."""
    return next((p for p in table.TABLE if p.name == name and p.lost), None)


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
        self.full = False        # the run folder's file system told full, until there is room again
        self.disk_check = time.monotonic()

    @property
    def streaming(self):
        return self.warnings.showing

    @streaming.setter
    def streaming(self, on):
        self.warnings.showing = on

    def open(self):
        self.warnings = logfiles.Warnings(self.say, self.path)
        # The logs of the programs the table has followed (their own, and
        # the others of theirs that this phone's folder holds) and the
        # virtual display's.
        second = self.programs.place.second
        rows = [p for p in table.followed() if not p.production]
        for p in rows:
            open(self.programs.log(p.name), "a").close()
        self.logs = [logfiles.Log(path) for path in [self.programs.log(p.name) for p in rows] + [
            os.path.join(self.folder, log) for p in rows if not (second and p.second is not None) for log in p.logs] +
            [self.programs.log("xvfb")]]
        for folder in (self.logs_dir, os.path.join(self.folder, "pbx"), os.path.join(self.folder, ".standin")):
            self.loop.add(folder)

    def read_logs(self):
        """The new lines: their warnings written and, once streaming, shown.
        Whether the phone is up: the daemon registered and the GUI took
        it, so that keys typed now are not ignored."""
        self.programs.children.mend_writers()
        # A chunk of each log in turn, each holding its newer files at once.
        logs = self.logs
        while logs:
            for log in logs:
                for line in log.lines():
                    if log.name == "phonecore" and REGISTERED in line:
                        self.daemon_up = True
                    if log.name == "deskui" and GUI_READY in line:
                        self.gui_up = True
                    if not self.refused and procs.told_refused(line):
                        self.refused = True
                        self.say(refused_fork(log.name, line))
                    self.warnings.pick(log, line)
            logs = [log for log in logs if log.more]
        return self.daemon_up and self.gui_up

    def run(self):
        while True:
            self.turn()
            timers = [self.shot - time.monotonic()] if self.screenshots() else []
            timers.append(self.disk_check - time.monotonic())
            if self.waiting and not self.streaming:
                timers.append(self.late - time.monotonic())
            self.loop.wait(min(timers) if timers else None)

    def screenshots(self):
        return self.programs.xvfb and self.programs.deskui is not None

    def turn(self):
        if self.read_logs() and self.waiting:
            self.registered()
        elif self.waiting and not self.streaming and time.monotonic() >= self.late:
            held = list(self.warnings.held)
            if self.warnings.dropped:
                held.insert(0, "run: (%d earlier ones in %s)" % (self.warnings.dropped, self.path))
            self.say(self.unregistered(), *held)
            self.streaming = True
        now = time.monotonic()
        if now >= self.disk_check or self.warnings.file.refusal is not None:
            self.check_disk()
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

    def check_disk(self):
        """A full file system under the run's folder told once, until it
        has room again (the programs and ./run go on meanwhile)."""
        self.disk_check = time.monotonic() + DISK_EVERY
        self.warnings.file.refusal = None
        if not self.full:
            folder = endings.full_at(self.folder)
            if folder is not None:
                self.full = True
                self.say("run: the file system of %s (mounted on %s) is full: until it has room again, the lines the"
                         " phone's programs log (%s, warnings.txt too) are lost, and what the phone saves may be: free"
                         " some space on it (the phone and ./run run on)" % (
                             folder, endings.mount_of(folder), self.logs_dir))
        elif endings.full_at(self.folder, ROOM_AGAIN) is None:
            self.full = False

    def unregistered(self):
        """The sentence for a phone that has not registered within its bound."""
        pbx = self.programs.pbx or {}
        lo = "" if lease.loopback_up() else (
            "; this host's loopback device lo is down here, so no phone reaches its PBX: bring it up as root in this"
            " network namespace, then start ./run again: ip link set lo up")
        full = endings.full_at(self.folder)
        if full is not None:
            return ("run: the phone has not registered within %d s of its start with its PBX stand-in at"
                    " 127.0.0.1:%s: the file system of %s (mounted on %s) is full, so its programs cannot save or"
                    " log what they do; the warnings and errors so far and new ones follow: free some space on it,"
                    " then stop ./run with Ctrl-C and start it again: %s" % (
                        REGISTER_BOUND, pbx.get("sip_port", "?"), full, endings.mount_of(full), again()))
        return ("run: the phone has not registered within %d s of its start with its PBX stand-in at 127.0.0.1:%s;"
                " see why in %s and %s; the warnings and errors so far and new ones follow%s" % (
                    REGISTER_BOUND, pbx.get("sip_port", "?"), self.programs.log("phonecore"),
                    os.path.join(self.folder, "pbx", "kamailio.log"), lo))

    def registered(self):
        self.waiting = False
        if not self.streaming:
            if not self.guided:
                self.say("run: %d warning and error lines while the phone started: %s (the programs' logs:"
                         " %s); new ones follow here" % (self.warnings.count, self.path, self.logs_dir))
            else:
                self.say("run: the phone has registered again; %d warning and error lines while it restarted:"
                         " %s; new ones follow here" % (self.warnings.count - self.before, self.path))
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
        self.before = self.warnings.count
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

