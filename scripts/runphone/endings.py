"""How a program ended, told: its exit status or signal and the core file
it left, whether its log may say why, its log's last line, and the free
space its file system lacks."""
import glob
import os
import re
import signal

from . import procs
from .output import again

# What a run needs free on its folder's file system (its logs grow as it runs).
NEEDED_MB = 50


def last_line(log):
    """What a program's log says last, for a sentence about it."""
    if log is None:
        return "it has no log"
    try:
        with open(log, errors="replace") as f:
            lines = [line.strip() for line in f.read().splitlines() if line.strip()]
    except OSError as e:
        return "its log %s cannot be read: %s" % (log, e.strerror)
    if lines:
        return "its log's last line: %s; see %s%s" % (lines[-1], log, full(log))
    return "its log %s is empty%s" % (log, full(log))


def full(path):
    """What the file system of path lacks, when it is (almost) full."""
    folder = full_at(path)
    if folder is None:
        return ""
    return ": the file system of %s is full: ./run needs about %d MB free there" % (folder, NEEDED_MB)


def full_at(path, room=1 << 20):
    """The folder of path (path itself when it is one) when its file
    system has less than room free or no file left to make, else None."""
    folder = path if os.path.isdir(path) else os.path.dirname(path)
    try:
        st = os.statvfs(folder)
    except OSError:
        return None
    if st.f_bavail * st.f_frsize >= room and not (st.f_files and st.f_favail == 0):
        return None
    return folder


def mount_of(path):
    """The mount point of the file system that holds path."""
    path = os.path.realpath(path)
    while not os.path.ismount(path):
        path = os.path.dirname(path)
    return path


def full_disk(path, what, need="about %d MB" % NEEDED_MB):
    """The one sentence for a full file system ./run met as it started:
    path and what met it there, the file system by its folder and mount
    point, and its one way out."""
    folder = path if os.path.isdir(path) else os.path.dirname(path)
    return ("run: %s: %s: the file system of %s (mounted on %s) is full: ./run needs %s free there: free some space"
            " on it, then start ./run again: %s" % (path, what, folder, mount_of(folder), need, again()))


# The signals a program gets from itself (an assertion, a fault): its log's
# last lines may say why.
OWN_SIGNALS = (signal.SIGABRT, signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGTRAP,
               signal.SIGSYS)


# The signals whose end writes a core file (when the program's limit allows).
CORE_SIGNALS = OWN_SIGNALS + (signal.SIGQUIT, signal.SIGXCPU, signal.SIGXFSZ)


def how_ended(proc):
    """A program's end by its exit status (Popen.returncode), and the core
    file it left."""
    rc = proc.returncode
    if rc >= 0:
        return "status %d" % rc
    try:
        said = "killed by " + signal.Signals(-rc).name
    except ValueError:
        said = "killed by signal %d" % -rc
    core = core_file(proc) if -rc in CORE_SIGNALS else None
    return said + (", its core file %s" % core if core else "")


# The kernel's settings that name a core file.
CORE_PATTERN = "/proc/sys/kernel/core_pattern"
CORE_USES_PID = "/proc/sys/kernel/core_uses_pid"


def core_settings():
    """The host's core pattern, and whether the kernel adds .PID to a name
    it has no %p in (CORE_PATTERN, CORE_USES_PID); None when unreadable."""
    try:
        with open(CORE_PATTERN) as f:
            pattern = f.read().strip()
        with open(CORE_USES_PID) as f:
            uses_pid = f.read().strip() == "1"
    except OSError:
        return None
    return pattern, uses_pid


def core_file(proc):
    """The core file the host's core pattern had the ended program write
    (into its working folder, Popen's workdir, when the pattern names no
    folder): None when the pattern hands it to a program or none is there."""
    folder = getattr(proc, "workdir", None)
    settings = core_settings()
    if settings is None:
        return None
    pattern, uses_pid = settings
    if not pattern or pattern.startswith("|") or (folder is None and not pattern.startswith("/")):
        return None
    # %p is its pid; each other specifier may be anything.
    parts = re.split(r"(%.)", pattern)
    wild = "".join(glob.escape(part) if not part.startswith("%") or len(part) < 2 else
                   str(proc.pid) if part == "%p" else "%" if part == "%%" else "*" for part in parts)
    if uses_pid and "%p" not in pattern:
        wild += ".%d" % proc.pid
    found = glob.glob(os.path.join(glob.escape(folder or "/"), wild))
    try:
        return max(found, key=os.path.getmtime) if found else None
    except OSError:
        return None


def log_tells(rc):
    """Whether the log's last lines may tell why a program ended so: not
    when a signal from outside ended it."""
    return rc >= 0 or -rc in OWN_SIGNALS


def ended(name, proc, log):
    """The sentence for a program that ended as ./run waited for it to start.
    A last line that names the process limit comes last, its way out at the
    end."""
    told = last_line(log) if log_tells(proc.returncode) else "its log: %s" % log
    limit = told.startswith("its log's last line: ") and procs.LIMIT_MET in told
    if limit:
        line, _, rest = told[len("its log's last line: "):].rpartition("; see ")
        return "run: %s ended as it started (%s; see %s), its log's last line: %s" % (name, how_ended(proc), rest, line)
    return "run: %s ended as it started (%s; %s)" % (name, how_ended(proc), told)
