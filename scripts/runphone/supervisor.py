"""./run: installs what is missing, builds, and runs the whole phone in a
folder of its own (README.md, Start and What ./run prints; docs/run.md).

One process and one loop: it waits on its children (SIGCHLD), its signals
and its programs' logs (inotify) at once, with its timers in-process, so it
forks nothing while the phone idles. Every program it starts has its own
session and log file (no terminal signal or group kill reaches it, and its
output never reaches the terminal), dies with it (SIGTERM at its death) and
carries its mark; a watcher in a session of its own ends the marked ones if
it is killed outright.

Its parts (scripts/runphone/), each with its own state:
  supervisor  this run: its start, its stop and the sentence for a failure
  place       the folder it holds, with its lock's record, address and queue key
  build       the missing packages installed (the installer), the programs built
  children    every child it starts, the phone's programs in order, their stop
  programs    the phone's programs started in the folder (the boot splash too)
  follow      the phone followed while it runs: its registration, a reboot it asks
              for, a program that stopped by itself
  logfiles    the programs' logs read and cut, and their warnings picked
  guide       how to use the running phone, printed once it registered
  waiting     the run's one wait (signals, pidfds, inotify, timers)
  procs       a child's start and set-up with the stop signals held back
  stopstate   where the run is in its stop, and the stop signals' handler
  marked      the mark its processes carry, their end, what a killed run left
  locks       lock files naming their holder
  lease       the loopback address lease in the host's lock folder
  queuekey    the GUI's queue key, its lock file and its queue
  sudo        root for the installation
  output      where its lines go, and commands as they paste
  errors      how it ends before its time, and the call or file a failure names
  watcher     (a program) ends what a killed run left
  with_queue_key  (a program) runs a command holding a GUI queue key"""
import contextlib
import errno
import linecache
import os
import signal
import stat
import sys
import tempfile
import traceback

from . import follow, guide, locks, marked, procs, queuekey, waiting
from .build import Build, search_path
from .children import Children
from .endings import NEEDED_MB, full_at, full_disk
from .errors import SHORT_OF, Called, Failed, Refused, Stop
from .output import Output
from .place import LOCK, Place
from .programs import Programs
from .stopstate import StopState

# A package whose __init__.py Python could not read loads as an empty one
# (a namespace) and fails later for a missing name: refuse it while ./run
# still loads, as run's own load failure.
_hollow = sorted(name for name, module in list(sys.modules.items())
                 if hasattr(module, "__path__") and getattr(module, "__file__", None) is None)
if _hollow:
    raise ImportError("Python could read no __init__.py of " + ", ".join(_hollow))


class Run:
    def __init__(self, args, wakeup, out):
        self.stop_state = wakeup.stop
        self.src = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        second = "--second-phone" in args[1:]
        self.out = out
        say = self.out.say
        self.place = Place(self.src, args[0], second, say, wakeup)
        # The environment of every child: this run's mark, the phone's folder
        # and tools.
        env = dict(os.environ, **{marked.MARK_VAR: self.place.mark, "PHONE_ROOT": self.place.folder,
                                  "PHONE_TOOLS_DIR": os.path.join(self.src, "platform", "tools")})
        self.children = Children(env, say, wakeup)
        given = os.environ.get("RUN_BUILD")
        self.build = Build(self.src, given or os.path.join(self.src, "build"), self.children, say, given=bool(given))
        self.loop = waiting.Loop(wakeup)
        self.programs = Programs(self.src, self.build.program, self.place, self.children, say, self.loop,
                                 options=tuple(args[1:]))

    def say(self, *lines):
        self.out.say(*lines)

    def joins(self):
        """--second-phone: the first phone's PBX answers."""
        try:
            info = self.programs.read_json(os.path.join(self.place.first, "pbx", "pbx.json"))
        except (OSError, ValueError):
            return False
        return isinstance(info, dict) and "kamailio_ctl" in info and self.children.capture(
            ["/usr/sbin/kamcmd", "-s", info["kamailio_ctl"], "core.version"])[0] == 0

    def main(self):
        place, given, production = self.place, self.build.given, self.programs.production
        display = bool(os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))
        # A build folder this user cannot write is refused first (no way out
        # of a folder's refusal helps then); a given build's programs once
        # the settings and the host's lock folder passed.
        if not given:
            self.build.check(production, display)
        place.check()
        if given:
            self.build.check(production, display)
        if place.second and not self.joins():
            raise Refused("run: --second-phone joins a running ./run with the same RUN_ROOT: none runs in %s; start"
                          " ./run first, or give this one the RUN_ROOT that ./run was started with" % place.first)
        place.take()
        self.children.start_watcher(os.path.join(self.src, "scripts", "runphone", "watcher.py"),
                                    os.path.join(place.folder, LOCK), [place.lock.fd, place.address_lock.fd])
        place.make_folder()
        self.out.fall_back(os.path.join(place.logs, "run.out"))
        if not given:
            self.build.make_ready(place.logs, place.state, production, display)
        place.state("starting")
        self.programs.start_all()
        follower = follow.Follower(self.programs, self.loop, self.say, lambda: guide.guide(self.programs))
        follower.open()
        place.state("running")
        follower.run()

    def stop(self, told_before=False, lines=True):
        """Whole, whatever comes meanwhile: the installation first, then the
        programs in reverse order, then whatever carries this run's mark.
        Each step within bounds, and each goes on when one fails. lines:
        between the stop's lines."""
        self.stop_state.begin()  # no signal cuts the stop short
        place = self.place
        told = told_before
        with stop_lines(self.out, place.logs) if lines else contextlib.nullcontext():
            for step in (lambda: place.state("stopping", best_effort=True), self.build.end_install,
                         lambda: self.children.stop(place.mark, self.programs.stop_splash), place.release,
                         place.unmake_unfilled, self.children.end_watcher):
                try:
                    step()
                except Exception as e:  # noqa: BLE001 (the stop goes on whatever fails)
                    # Told once: the run's own failure is the one that counts.
                    if not told:
                        self.say(failure(e, place.logs, "while it stopped, ", place.folder))
                    told = True


@contextlib.contextmanager
def stop_lines(out, logs=None):
    """./run's stop between its two lines (out: an Output)."""
    out.settle()
    out.say("", "run: stopping")
    yield
    out.say("run: stopped" + ("; logs in " + logs if logs else ""))


def within(path, folder):
    return folder is not None and (path == folder or path.startswith(folder.rstrip("/") + "/"))


def failure(error, logs, when="", folder=None):
    """One sentence for what stopped ./run: a file-system call that failed
    (in the run's folder, folder, or elsewhere), told with the file and
    what to do, else an error nobody foresaw, its details in a file."""
    if isinstance(error, OSError) and error.errno in SHORT_OF:
        return "run: %s%s: %s: %s" % (when, error.filename or call_of(error), error.strerror,
                                      getattr(error, "advice", None) or SHORT_OF[error.errno])
    if isinstance(error, Called) and error.call == "bind":
        return ("run: %s%s: %s: ./run tried no other address, since this is no address in use: give RUN_ADDRESS a"
                " loopback address this host has, or mend the loopback device; the addresses it has: ip -4 addr show"
                " lo" % (
                    when, error.told(), error.strerror))
    if isinstance(error, Called) and error.errno in (errno.EPERM, errno.EACCES):
        return ("run: %s%s: %s: this host refused it to ./run (a security policy of its own; dmesg or its audit log"
                " tells more): allow it, or start ./run as a user it allows" % (when, error.told(), error.strerror))
    if isinstance(error, queuekey.QueueError):
        return "run: %s%s: %s: this user may not remove it: have its owner or root remove it (%s)" % (
            when, error.filename, error.strerror, error.removal)
    if not isinstance(error, OSError) or error.errno not in (errno.ENOSPC, errno.EDQUOT, errno.EACCES, errno.EPERM,
                                                             errno.EROFS):
        return unforeseen(error, logs, "came while it stopped" if when else "stopped it")
    path = os.path.abspath(os.fsdecode(error.filename)) if error.filename else None
    tmp = queuekey.key_lock_dir()
    if path is None or within(path, folder):
        where, other = "its folder%s" % ("" if path else " " + str(folder)), "set RUN_ROOT to a folder"
    elif within(path, tmp):
        where, other = "%s (TMPDIR, else /tmp)" % tmp, "set TMPDIR to a folder"
    else:
        where, other = None, None
    said = "run: %s%s: %s" % (when, path or "a file in " + str(folder), error.strerror)
    if error.errno in (errno.ENOSPC, errno.EDQUOT):
        need = "about %d MB" % NEEDED_MB if other and other.startswith("set RUN_ROOT") else "some kB"
        return when_full(full_disk(path or str(folder), error.strerror, need), when)
    if other:
        return "%s: this user cannot write in %s: %s this user can write in" % (said, where, other)
    return "%s: this user may not use it (%s): give this user access to it" % (said, owner_mode(path))


def when_full(said, when):
    """A full disk's sentence (full_disk) told when it came."""
    return "run: " + when + said[len("run: "):]


def call_of(error):
    """The call an error that names no file came from: as the code that
    made it says (errors.doing), else its line in ./run's code."""
    if isinstance(error, Called):
        return error.told()
    tb, where = error.__traceback__, None
    while tb is not None:
        if os.path.basename(os.path.dirname(tb.tb_frame.f_code.co_filename)) == "runphone":
            where = tb
        tb = tb.tb_next
    if where is None:
        return "a system call"
    code = where.tb_frame.f_code
    line = linecache.getline(code.co_filename, where.tb_lineno).strip()
    return "a system call (%s, in %s of %s)" % (line, code.co_qualname, os.path.basename(code.co_filename))


def owner_mode(path):
    """A file as its owner and mode say it, or the nearest folder above it
    that this user can look at."""
    while True:
        try:
            st = os.stat(path)
            return "%s is %s's with mode %04o" % (path, locks.owner_name(path), stat.S_IMODE(st.st_mode))
        except OSError:
            if os.path.dirname(path) == path:
                return "%s cannot be looked at" % path
            path = os.path.dirname(path)


def unforeseen(error, logs, what="stopped it"):
    """One sentence for an error nobody foresaw; its details in a file in
    the log folder, else in TMPDIR (or /tmp), and only there."""
    details = "".join(traceback.format_exception(error))
    folder = logs if logs and os.path.isdir(logs) else (os.environ.get("TMPDIR") or "/tmp")
    path = None
    try:
        if folder == logs:
            path = os.path.join(logs, "run-error.txt")
            fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_CLOEXEC, 0o644)
        else:
            fd, path = tempfile.mkstemp(prefix="run-error-", suffix=".txt", dir=folder)
        try:
            with os.fdopen(fd, "w") as f:
                f.write(details)
        except OSError:
            os.unlink(path)
            raise
        where = "its details are in %s: please report them" % path
    except OSError as e:
        where = "its details could not be written to %s (%s): please report this line" % (folder, e.strerror)
    return "run: an unforeseen error %s (%s: %s); %s" % (what, type(error).__name__, error, where)


def main(argv):
    for arg in argv[1:]:
        if arg not in ("--production", "--tls", "--second-phone"):
            sys.stderr.write("usage: ./run [--production] [--tls] | ./run --second-phone\n")
            return 2
    search_path()
    # The stop signals wait (blocked since ./run's first byte) for these
    # handlers; each then acts inside the guard below.
    signal.signal(signal.SIGCHLD, lambda *_: None)
    stop = StopState()
    for s in procs.STOP_SIGNALS:
        signal.signal(s, stop.handler)
    run = None
    out = Output()
    try:
        try:
            run = Run(argv, waiting.Wakeup(stop), out)
            signal.pthread_sigmask(signal.SIG_UNBLOCK, procs.STOP_SIGNALS)
            run.main()
            status = 0
        except Stop as e:
            status = e.status
        except Failed as e:
            stop.begin()
            folder = run.place.folder if run is not None and run.place.claimed else None
            if e.text and folder and full_at(folder):
                # (whichever file met it first: one sentence)
                out.say(full_disk(folder, "no room left for the phone's files"))
            elif e.text:
                out.say(procs.with_limit(e.text))
            status = e.status
        except Refused as e:
            stop.begin()
            if run is not None:
                run.place.refused()
            out.say_error(str(e))
            return 1
        except Exception as e:  # noqa: BLE001 (one sentence, whatever it is)
            stop.begin()
            out.say(failure(e, run.place.logs if run is not None else None,
                            folder=run.place.folder if run is not None else None))
            status = 1
    except Stop as e:
        # A signal while the failure was told: the stop goes on.
        status = e.status
    signalled = status in [procs.status(s) for s in procs.STOP_SIGNALS]
    if run is not None and run.place.claimed:
        # A failure before anything started (its folder made anew, a child
        # but its watcher) is told as a refusal is: no stop lines.
        run.stop(told_before=status != 0 and not signalled,
                 lines=signalled or run.place.logs is not None or run.children.begun)
        return status
    if run is not None:
        run.place.unmake()  # stopped as it took its folder
    if signalled:
        with stop_lines(out):
            pass
    return status
