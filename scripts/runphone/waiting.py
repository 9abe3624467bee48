"""The run's one wait: it sleeps until a signal comes (the self-pipe the
signals wake, SIGCHLD too: a child ended), a descriptor turns readable (a
pidfd: a process ended), a watched folder changes (inotify) or a timer is
due; and the bounded end of a child."""
import ctypes
import os
import select
import signal
import time

from . import errors, procs, stopstate


def drain(fd):
    """Reads a non-blocking descriptor until it has nothing more to give."""
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass



def let_go(fd):
    """Closes a descriptor only waited on (a pidfd): it is gone whatever
    close says, and nothing written through it is lost, so an error there
    is no failure (and cuts no stop short)."""
    try:
        os.close(fd)
    except OSError:
        pass

class Wakeup:
    """The signals' wake-up descriptor: a signal makes wait() return at
    once, also one that came just before it blocked (its handler then runs
    as wait() returns). stop is where the run is in its stop (a
    stopstate.StopState): a hurried stop ends what end() waits for at once."""

    def __init__(self, stop=None):
        self.stop = stop if stop is not None else stopstate.StopState()
        self.r, self.w = os.pipe2(os.O_NONBLOCK | os.O_CLOEXEC)
        signal.set_wakeup_fd(self.w, warn_on_full_buffer=False)

    def wait(self, fds=(), timeout=None):
        """Sleeps until one of fds is readable, a signal came or timeout
        seconds passed (None: no limit). The fds readable."""
        if timeout is not None:
            timeout = max(timeout, 0)
        try:
            with errors.doing("select", "the run's wait for its children, signals and files"):
                ready = select.select([self.r] + list(fds), [], [], timeout)[0]
        except InterruptedError:
            ready = [self.r]
        drain(self.r)
        return [fd for fd in ready if fd != self.r]

    def wait_proc(self, proc, seconds=None):
        """proc's exit status once it ended; None when seconds passed first."""
        if procs.ended(proc) is not None:
            return proc.returncode
        until = None if seconds is None else time.monotonic() + seconds
        fd = os.pidfd_open(proc.pid)
        try:
            while procs.ended(proc) is None:
                if until is not None and time.monotonic() >= until:
                    return None
                self.wait([fd], None if until is None else until - time.monotonic())
        finally:
            let_go(fd)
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
        if procs.ended(proc) is not None:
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
            while procs.ended(proc) is None:
                now = time.monotonic() - start
                if killed is None and (self.stop.hurried or now >= kill_after):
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
                let_go(fd)
        if group:
            send(signal.SIGKILL)
        return True

    def read_through(self, fd, on_data):
        """What fd gives until its end, each piece to on_data as it comes.
        Each read waits here first: a pipe or FIFO with no writer yet
        waits for one."""
        with errors.doing("ioctl", "to read a child's output as it comes"):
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


class Inotify:
    """One descriptor that turns readable when a watched folder's files are
    made, written or moved there; fd is None where inotify is missing."""
    EVENTS = 0x2 | 0x8 | 0x80 | 0x100  # IN_MODIFY, IN_CLOSE_WRITE, IN_MOVED_TO, IN_CREATE
    CLOSED = 0x8 | 0x10  # IN_CLOSE_WRITE, IN_CLOSE_NOWRITE: a descriptor of the file closed

    def __init__(self, events=EVENTS):
        self.fd = None
        self.events = events
        try:
            self.libc = ctypes.CDLL(None, use_errno=True)
            fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
            self.fd = fd if fd >= 0 else None
        except (OSError, AttributeError):
            pass

    def add(self, folder):
        if self.fd is not None and self.libc.inotify_add_watch(self.fd, os.fsencode(folder), self.events) < 0:
            self.close()

    def drain(self):
        if self.fd is not None:
            drain(self.fd)

    def close(self):
        if self.fd is not None:
            let_go(self.fd)
            self.fd = None


def nearest_folder(path):
    """The folder that holds path, else the nearest one above it that
    exists (it makes the folders below it)."""
    folder = os.path.dirname(path)
    while not os.path.isdir(folder) and os.path.dirname(folder) != folder:
        folder = os.path.dirname(folder)
    return folder


class Loop:
    """The run's one wait: until a child ends (SIGCHLD), a signal comes, a
    watched folder changes, a process waited for ends, or a timer is due.
    Without inotify a timer of poll seconds stands in for it; without
    wakeup (not in ./run) only these wake it. It watches each folder once
    (events: which changes wake it)."""

    def __init__(self, wakeup, poll=1.0, events=Inotify.EVENTS):
        self.wakeup, self.poll = wakeup, poll
        self.inotify = Inotify(events)
        self.watched = set()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.inotify.close()

    def add(self, folder):
        if folder not in self.watched:
            self.watched.add(folder)
            self.inotify.add(folder)

    def watch(self, paths):
        """Wakes the wait as the files of paths change, or the folders that
        are to hold them are made."""
        for path in paths:
            self.add(nearest_folder(path))

    def wait(self, seconds=None, pids=()):
        """Sleeps until one of the events above or seconds passed (None: no
        limit); at once when one of pids is gone already. Whether a watched
        change woke it."""
        fds = []
        try:
            for pid in pids:
                try:
                    fds.append(os.pidfd_open(pid))
                except OSError:
                    return False
            if self.inotify.fd is None:
                seconds = self.poll if seconds is None else min(seconds, self.poll)
            else:
                fds.append(self.inotify.fd)
            if self.wakeup is None:
                with errors.doing("select", "the wait for a process or a file"):
                    ready = select.select(fds, [], [], seconds)[0]
            else:
                ready = self.wakeup.wait(fds, seconds)
            self.inotify.drain()
            return self.inotify.fd is not None and self.inotify.fd in ready
        finally:
            for fd in fds:
                if fd != self.inotify.fd:
                    os.close(fd)
