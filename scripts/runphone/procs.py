"""Children and signals as ./run, the PBX stand-in and two_calls.py handle
them: the child set-up that ties a child to its parent's life, its start
with the stop signals held back, and the exit status a stop signal gives."""
import ctypes
import os
import signal
import subprocess

from . import errors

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


def start(argv, record=None, deathsig=signal.SIGTERM, mask=(), setup=None, **kw):
    """A child (subprocess.Popen) tied to this process's life (child_setup;
    setup wraps that), with the stop signals held back until record(proc)
    has kept it: the stop knows it from the moment it exists."""
    first = child_setup(deathsig, mask)
    with blocked():
        with errors.doing("the start of " + os.path.basename(str(argv[0])), ""):
            proc = subprocess.Popen(argv, preexec_fn=setup(first) if setup else first, **kw)
        if record is not None:
            record(proc)
    return proc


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
