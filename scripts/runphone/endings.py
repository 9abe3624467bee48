"""How a program ended, told: its exit status, whether its log may say why,
its log's last line, and the free space its file system lacks."""
import os
import signal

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
    try:
        st = os.statvfs(path)
    except OSError:
        return ""
    if st.f_bavail * st.f_frsize >= 1 << 20:
        return ""
    return ": the file system of %s is full: ./run needs about %d MB free there" % (
        os.path.dirname(path), NEEDED_MB)


# The signals a program gets from itself (an assertion, a fault): its log's
# last lines may say why.
OWN_SIGNALS = (signal.SIGABRT, signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGTRAP,
               signal.SIGSYS)


def how_ended(rc):
    """A program's end by its exit status (Popen.returncode)."""
    if rc < 0:
        try:
            return "killed by " + signal.Signals(-rc).name
        except ValueError:
            return "killed by signal %d" % -rc
    return "status %d" % rc


def log_tells(rc):
    """Whether the log's last lines may tell why a program ended so: not
    when a signal from outside ended it."""
    return rc >= 0 or -rc in OWN_SIGNALS


def ended(name, proc, log):
    """The sentence for a program that ended as ./run waited for it to start."""
    rc = proc.returncode
    return "run: %s ended as it started (%s; %s)" % (
        name, how_ended(rc), last_line(log) if log_tells(rc) else "its log: %s" % log)
