"""Children and signals as ./run, the PBX stand-in and two_calls.py handle
them: the child set-up that ties a child to its parent's life, the one
wait that wakes on a signal (self-pipe) as on any descriptor, and the exit
status a stop signal gives."""
import ctypes
import os
import select
import signal

PR_SET_PDEATHSIG = 1
STOP_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)


def status(signum):
    """The exit status of a program a signal stopped, as a shell gives it."""
    return 128 + int(signum)


def child_setup(deathsig=signal.SIGTERM, mask=()):
    """preexec_fn: the child's signal mask set to mask, and deathsig to it
    when this process dies (at once when it died meanwhile); None for no
    deathsig."""
    parent = os.getpid()
    libc = ctypes.CDLL(None, use_errno=True) if deathsig else None

    def setup():
        signal.pthread_sigmask(signal.SIG_SETMASK, set(mask))
        if libc is not None:
            libc.prctl(PR_SET_PDEATHSIG, int(deathsig))
            if os.getppid() != parent:
                os.kill(os.getpid(), int(deathsig))
    return setup


class Wakeup:
    """The signals' wake-up descriptor: a signal makes wait() return at
    once, also one that came just before it blocked (its handler then runs
    as wait() returns)."""

    def __init__(self):
        self.r, self.w = os.pipe2(os.O_NONBLOCK | os.O_CLOEXEC)
        signal.set_wakeup_fd(self.w, warn_on_full_buffer=False)

    def wait(self, fds=(), timeout=None):
        """Sleeps until one of fds is readable, a signal came or timeout
        seconds passed (None: no limit). The fds readable."""
        if timeout is not None:
            timeout = max(timeout, 0)
        try:
            ready = select.select([self.r] + list(fds), [], [], timeout)[0]
        except InterruptedError:
            ready = [self.r]
        self.drain()
        return [fd for fd in ready if fd != self.r]

    def drain(self):
        try:
            while os.read(self.r, 512):
                pass
        except BlockingIOError:
            pass

    def close(self):
        signal.set_wakeup_fd(-1)
        os.close(self.r)
        os.close(self.w)


class blocked:
    """The stop signals held back meanwhile (a child started is recorded
    before one acts)."""

    def __enter__(self):
        self.old = signal.pthread_sigmask(signal.SIG_BLOCK, STOP_SIGNALS)

    def __exit__(self, *_):
        signal.pthread_sigmask(signal.SIG_SETMASK, self.old)
