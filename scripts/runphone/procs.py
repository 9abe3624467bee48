"""Children and signals as ./run, the PBX stand-in and two_calls.py handle
them: the child set-up that ties a child to its parent's life, the one
wait that wakes on a signal (self-pipe) as on any descriptor, and the exit
status a stop signal gives."""
import ctypes
import os
import select
import signal
import subprocess
import time

PR_SET_PDEATHSIG = 1
STOP_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)


class StopState:
    """Where ./run is in its stop: the first stop signal stops it; one that
    comes while it stops hurries the stop (what is left is ended at once)."""

    def __init__(self):
        self.stopping = False
        self.hurried = False


state = StopState()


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


def start(argv, record=None, deathsig=signal.SIGTERM, mask=(), setup=None, **kw):
    """A child (subprocess.Popen) tied to this process's life (child_setup;
    setup wraps that), with the stop signals held back until record(proc)
    has kept it: the stop knows it from the moment it exists."""
    first = child_setup(deathsig, mask)
    with blocked():
        proc = subprocess.Popen(argv, preexec_fn=setup(first) if setup else first, **kw)
        if record is not None:
            record(proc)
    return proc


def drain(fd):
    """Reads a non-blocking descriptor until it has nothing more to give."""
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass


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
        drain(self.r)
        return [fd for fd in ready if fd != self.r]

    def wait_proc(self, proc, seconds=None):
        """proc's exit status once it ended; None when seconds passed first."""
        if proc.poll() is not None:
            return proc.returncode
        until = None if seconds is None else time.monotonic() + seconds
        fd = os.pidfd_open(proc.pid)
        try:
            while proc.poll() is None:
                if until is not None and time.monotonic() >= until:
                    return None
                self.wait([fd], None if until is None else until - time.monotonic())
        finally:
            os.close(fd)
        return proc.returncode

    def end(self, proc, name, say, group=False, ask=True, kill_after=10.0, tell_after=3.0, given_up=5.0):
        """Ends proc within bounds: SIGTERM (to its process group with
        group; none when not ask, for one that ends by itself), SIGKILL after kill_after s or at once when the stop is
        hurried, and no more wait given_up s after that; once tell_after s
        passed it says what it waits for. Whether it ended."""
        def send(sig):
            try:
                if group:
                    os.killpg(proc.pid, sig)
                else:
                    os.kill(proc.pid, sig)
            except OSError:
                pass
        if proc.poll() is not None:
            if group:
                send(signal.SIGKILL)  # what is left of its group
            return True
        if ask:
            send(signal.SIGTERM)
        start = time.monotonic()
        killed = told = None
        try:
            fd = os.pidfd_open(proc.pid)
        except OSError:
            fd = None
        try:
            while proc.poll() is None:
                now = time.monotonic() - start
                if killed is None and (state.hurried or now >= kill_after):
                    send(signal.SIGKILL)
                    killed = now
                if killed is not None and now - killed >= given_up:
                    say("run: %s (pid %d) did not end even when killed; going on without it" % (name, proc.pid))
                    return False
                if told is None and now >= tell_after:
                    told = now
                    say("run: waiting for %s (pid %d) to end (%s)" % (
                        name, proc.pid, "killed" if killed is not None else
                        "killed after %d s; Ctrl-C kills it now" % kill_after))
                timers = [given_up - (now - killed)] if killed is not None else [kill_after - now]
                if told is None:
                    timers.append(tell_after - now)
                self.wait([] if fd is None else [fd], max(min(timers), 0) if fd is not None else
                          min(min(timers), 0.1))
        finally:
            if fd is not None:
                os.close(fd)
        if group:
            send(signal.SIGKILL)
        return True

    def read_through(self, fd, on_data):
        """What fd gives until its end, each piece to on_data as it comes.
        Each read waits here first: a pipe or FIFO with no writer yet
        waits for one."""
        os.set_blocking(fd, False)
        while True:
            if fd not in self.wait([fd]):
                continue
            try:
                data = os.read(fd, 65536)
            except BlockingIOError:
                continue
            if not data:
                return
            on_data(data)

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
