"""Children and signals as ./run, the PBX stand-in and two_calls.py handle
them: the child set-up that ties a child to its parent's life, its start
with the stop signals held back, and the exit status a stop signal gives."""
import ctypes
import errno
import os
import re
import resource
import signal
import subprocess

from . import errors

PR_SET_PDEATHSIG = 1
STOP_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)


def status(signum):
    """The exit status of a program a signal stopped, as a shell gives it."""
    return 128 + int(signum)


def child_setup(deathsig=signal.SIGTERM, mask=(), cwd=None):
    """preexec_fn: the child's signal mask set to mask, and deathsig to it
    when this process dies (at once when it died meanwhile); None for no
    deathsig. cwd: its working folder (Popen's own would name that folder
    for any failure of the child's set-up)."""
    parent = os.getpid()
    libc = ctypes.CDLL(None, use_errno=True) if deathsig else None

    def setup():
        if cwd is not None:
            os.chdir(cwd)
        # A stop signal that came since the fork (a Ctrl-C to the terminal's
        # group) acts as it would on the program: not through ./run's handler.
        for s in STOP_SIGNALS:
            signal.signal(s, signal.SIG_DFL)
        signal.pthread_sigmask(signal.SIG_SETMASK, set(mask))
        if libc is not None:
            libc.prctl(PR_SET_PDEATHSIG, int(deathsig))
            if os.getppid() != parent:
                os.kill(os.getpid(), int(deathsig))
    return setup


def start(argv, record=None, deathsig=signal.SIGTERM, mask=(), setup=None, what=None, **kw):
    """A child (subprocess.Popen) tied to this process's life (child_setup;
    setup wraps that), with the stop signals held back until record(proc)
    has kept it: the stop knows it from the moment it exists. what: how a
    failure names the program (else by its file's name)."""
    cwd = kw.pop("cwd", None)
    first = child_setup(deathsig, mask, cwd)
    with blocked():
        name = "the start of " + (what or os.path.basename(str(argv[0])))
        # Made apart from its start, so that a child whose start failed
        # after the fork (a close's error) is known by its pid all the same.
        proc = subprocess.Popen.__new__(subprocess.Popen)
        try:
            try:
                with errors.doing(name, set_up(kw, cwd)):
                    proc.__init__(argv, preexec_fn=setup(first) if setup else first, **kw)
            finally:
                # (one whose exec failed was reaped by the start: not kept)
                if record is not None and getattr(proc, "pid", None) is not None and proc.returncode is None:
                    record(proc)
        except OSError as e:
            if e.errno == errno.EAGAIN:
                e.advice = process_limit()
            raise
        except subprocess.SubprocessError:
            # (its set-up in the child failed; the child tells no more)
            raise errors.Failed("run: %s (%s) failed in the child's set-up before its program ran (its process group"
                                " and signals): this host refused a step of it (dmesg tells more): please report this"
                                " line" % (name, set_up(kw, cwd))) from None
    return proc


# What a sentence naming the process limit holds (./run's, the PBX
# stand-in's, the stand-in tools'): ./run tells it once.
LIMIT_MET = "met their limit (ulimit -u: "
# A start a program's output says the system refused: a line naming the
# process limit, a shell's "Cannot fork", a program's EAGAIN.
REFUSED_FORK = re.compile(r"%s|Cannot fork|(fork|spawn|[Tt]hread).*%s" % (re.escape(LIMIT_MET),
                                                                       re.escape(os.strerror(errno.EAGAIN))))


def with_limit(text):
    """A failure's sentence that tells of a start refused (a program's
    line in it), the process limit's way out put behind it when the limit
    is what refused it and the sentence does not name it yet."""
    if not text or LIMIT_MET in text or not REFUSED_FORK.search(text):
        return text
    limit = process_limit(refused=True)
    return text + ": " + limit if limit else text


def process_limit(refused=False):
    """The way out when a fork failed (EAGAIN) since this user's processes
    met their limit (ulimit -u; root has none), else None. refused: a fork
    was seen refused (its program ended since: the count may be lower)."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NPROC)
    if soft == resource.RLIM_INFINITY or os.getuid() == 0:
        return None
    count = user_tasks()
    if count is None:
        return None
    if count < soft - 2 and not refused:
        return None
    said = "this user's processes and threads%s %s%d): end some of them" % (
        " (%d)" % count if count >= soft - 2 else "", LIMIT_MET, soft)
    if hard != resource.RLIM_INFINITY and hard <= soft:
        return said + ", then start ./run again (its hard limit is %d too: only root raises it)" % hard
    raised = soft * 2 if hard == resource.RLIM_INFINITY else min(soft * 2, hard)
    return said + ", or raise the limit in the shell that starts ./run, then start ./run again: ulimit -u %d" % raised


def user_tasks():
    """What the process limit counts: each thread of each of this user's
    processes (None: /proc unreadable)."""
    uid, count = os.getuid(), 0
    try:
        for name in os.listdir("/proc"):
            try:
                if name.isdigit() and os.stat("/proc/" + name).st_uid == uid:
                    count += len(os.listdir("/proc/%s/task" % name))
            except OSError:
                continue
    except OSError:
        return None
    return count


def set_up(kw, cwd=None):
    """A child's set-up as Popen's arguments (kw) give it: its input,
    output and the descriptors it keeps, its session and its working
    folder (cwd)."""
    def name(f):
        if f == subprocess.DEVNULL:
            return os.devnull
        if f in (subprocess.PIPE, None):
            return "a pipe to ./run" if f == subprocess.PIPE else "./run's own"
        return getattr(f, "name", "descriptor %s" % f)
    said = ["its input from %s" % name(kw.get("stdin"))]
    if kw.get("stderr") == subprocess.STDOUT:
        said.append("its output and errors to %s" % name(kw.get("stdout")))
    else:
        said += ["its output to %s" % name(kw.get("stdout")), "its errors to %s" % name(kw.get("stderr"))]
    if kw.get("pass_fds"):
        said.append("keeping %d descriptors open" % len(kw["pass_fds"]))
    if kw.get("start_new_session"):
        said.append("in a session of its own")
    if cwd is not None:
        said.append("working in " + cwd)
    return ", ".join(said)


def ended(proc):
    """proc's exit status, None while it runs: Popen.poll with the stop
    signals held back. A stop raised inside poll (once it took its lock,
    or once waitpid reaped the child) would leave proc running for good
    (every later poll gives None) or ended with status 0."""
    with blocked():
        return proc.poll()


class blocked:
    """The stop signals held back meanwhile (a child started is recorded
    before one acts). A stop handler that raises runs at the latest as the
    mask is set (signals that came before it), never inside."""

    def __enter__(self):
        self.old = signal.pthread_sigmask(signal.SIG_BLOCK, ())
        try:
            signal.pthread_sigmask(signal.SIG_BLOCK, STOP_SIGNALS)
        except BaseException:
            signal.pthread_sigmask(signal.SIG_SETMASK, self.old)
            raise

    def __exit__(self, *_):
        signal.pthread_sigmask(signal.SIG_SETMASK, self.old)
