"""Every process a run starts, known from the moment it exists: the
phone's programs in the order they started, the set-up step or build under
way, and the watcher; started in sessions of their own, their output to
log files or to ./run, and stopped in the order the phone needs."""
import array
import fcntl
import os
import select
import signal
import subprocess
import termios
import time

from . import errors, logfiles, procs, sudo, waiting
from .endings import ended, how_ended
from .marked import MARK_VAR, end_marked
from .errors import Failed
from .output import again

LOG_WRITER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "logwriter.py")


def waiting_in_kernel(pid):
    """Whether the process sleeps in a wait (not running, not starting)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "S"
    except (OSError, IndexError):
        return True


class Child:
    def __init__(self, name, proc, log=None, leaves=None):
        self.name, self.proc, self.log = name, proc, log
        # What the program removes as it ends (leaves(pid): the paths),
        # removed for it when it could not (killed)
        self.leaves = leaves

    @property
    def pid(self):
        return self.proc.pid

    def how(self):
        return how_ended(self.proc)


class Children:
    """Each child is recorded with the stop signals held back, so the stop
    knows it from the moment it exists. Every wait here goes through the
    run's one wait (wakeup): a signal acts at once."""

    def __init__(self, env, say, wakeup):
        self.env = env        # the children's environment: this run's mark in it
        self.say = say
        self.wakeup = wakeup
        self.stop_state = wakeup.stop  # where ./run is in its stop
        self.programs = []    # the phone's programs, in the order they started
        self.started = []     # every marked child started with spawn, in its order (the stop ends each)
        self.logs = {}        # the log of every child started with one, by pid
        self.busy = None      # the build or a set-up step under way
        self.watcher = None
        self.watch_pipe = None
        self.begun = False    # whether it started a child other than the watcher
        self.writers = []     # the programs' log writers (LogWriter), each replaced one too

    def spawn(self, argv, log=None, append=False, name=None, keep=None, usr1_blocked=False, marked=True,
              deathsig=signal.SIGTERM, env=None, apart=False, leaves=None, what=None, **kw):
        """A program in a session of its own (apart: in a process group of
        its own in ./run's session, as sudo.apart() sets it up), its output
        to its log file, its input /dev/null; one of the programs when named,
        else kept by its starter (keep(proc): the installer, the splash);
        what: how a failed start names it."""
        if log:
            # (opened here: a failure names the log)
            out = open(log, "ab", opener=lambda path, flags: os.open(path, flags | (0 if append else os.O_TRUNC),
                                                                     0o644))
        else:
            out = subprocess.DEVNULL
        # A program of the run writes through a pipe to its log's writer,
        # which cuts the log at a line's end (the installer, which outlives
        # ./run apart, writes its log itself).
        into = kept = None
        if log and marked:
            into = out
            try:
                with errors.doing("pipe2", "for the output of %s" % (what or name or os.path.basename(argv[0]))):
                    r, w = os.pipe2(os.O_CLOEXEC)
            except BaseException:
                into.close()
                raise
            out = os.fdopen(w, "wb")
        env = env or self.env
        if not marked:
            env = {k: v for k, v in env.items() if k != MARK_VAR}

        def record(proc):
            self.begun = True
            proc.workdir = kw.get("cwd")
            if marked:
                self.started.append(proc)
            if log:
                self.logs[proc.pid] = log
            if name:
                self.programs.append(Child(name, proc, log, leaves))
            if keep:
                keep(proc)
        try:
            proc = procs.start(argv, record, deathsig, {signal.SIGUSR1} if usr1_blocked else (),
                               sudo.apart if apart else None, what, stdin=subprocess.DEVNULL, stdout=out,
                               stderr=subprocess.STDOUT, start_new_session=not apart, env=env, **kw)
            if into is not None:
                kept = r
                self.write_log(r, log, append, name or what or os.path.basename(str(argv[0])), env, into)
        finally:
            for f in (out, into):
                if f not in (subprocess.DEVNULL, None):
                    # (./run wrote nothing through it: its close loses nothing)
                    try:
                        f.close()
                    except OSError:
                        pass
            if into is not None and kept is None:
                waiting.let_go(r)
        return proc

    def write_log(self, r, log, append, name, env, log_file=subprocess.DEVNULL):
        """The writer of a program's log: what comes through the pipe's end
        r into log, cut at its cap. ./run keeps r too (its writer
        replaced reads on from it, and the program never meets a pipe
        without a reader). Unmarked: it ends once the program and what
        shares its output are gone, its last lines written (the stop waits
        for it)."""
        def record(proc):
            self.writers.append(LogWriter(proc, name, log, r, env))
        procs.start(["/usr/bin/python3", "-SIB", LOG_WRITER, log, str(logfiles.LOG_CAP)] +
                    (["append"] if append else []), record, None, what="the log writer of %s" % name, stdin=r,
                    stdout=log_file, stderr=subprocess.DEVNULL, start_new_session=True,
                    env={k: v for k, v in env.items() if k != MARK_VAR}, cwd=os.path.dirname(log))

    def mend_writers(self):
        """A log writer that ended before its pipe did (killed) is told in
        one line and replaced at once: the new one writes on from the
        pipe, what it holds first. One that read its pipe to its end lets
        the pipe go."""
        for writer in list(self.writers):
            if writer.r is None or procs.ended(writer.proc) is None:
                continue
            r, writer.r = writer.r, None
            if writer.proc.returncode == 0 or self.stop_state.stopping:
                waiting.let_go(r)
                continue
            try:
                self.write_log(r, writer.log, True, writer.name, writer.env)
            except (OSError, Failed) as e:
                waiting.let_go(r)
                self.say("run: the log writer of %s (pid %d) ended (%s) and no new one could start (%s): the lines %s"
                         " writes from now on are lost, to the console and to %s: stop ./run with Ctrl-C and start"
                         " it again: %s" % (writer.name, writer.proc.pid, how_ended(writer.proc),
                                        getattr(e, "strerror", None) or str(e), writer.name,
                                        writer.log, again()))
                continue
            self.say("run: the log writer of %s (pid %d) ended (%s): a new one writes its lines on to %s" % (
                writer.name, writer.proc.pid, how_ended(writer.proc), writer.log))

    def writer_of(self, log):
        """The running writer of that log, else None (one that ended
        replaced first)."""
        self.mend_writers()
        return next((w.proc for w in reversed(self.writers) if w.log == log and procs.ended(w.proc) is None), None)

    def settled(self, log, seconds=2.0):
        """log, once its writer wrote the last of an ended program (it ends
        with the pipe), within seconds (a helper of the program's may hold
        the pipe longer)."""
        writer = self.writer_of(log) if log else None
        if writer is not None:
            try:
                self.wakeup.wait_proc(writer, seconds)
            except OSError:
                pass  # (its pidfd refused: the log as it is)
        return log

    def caught_up(self, log, seconds=2.0):
        """log, once its writer wrote what a running program wrote so far:
        the pipe between them empty and the writer back in its wait, within
        seconds of real time (a busy host starts the writer late; a stepped
        clock does not count here)."""
        writer = self.writer_of(log) if log else None
        if writer is None:
            return log
        try:
            # (a read end of the writer's pipe of our own, never read: its count)
            fd = os.open("/proc/%d/fd/0" % writer.pid, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC)
        except OSError:
            return log
        try:
            left = array.array("i", [0])
            for _ in range(int(seconds * 100)):
                fcntl.ioctl(fd, termios.FIONREAD, left)
                if left[0] == 0 and waiting_in_kernel(writer.pid):
                    break
                select.select([], [], [], 0.01)
        except OSError:
            pass  # (the log as it is)
        finally:
            os.close(fd)
        return log

    def start_busy(self, argv, **kw):
        """A set-up command or the build, its output piped to ./run."""
        env = kw.pop("env", None) or self.env

        def record(proc):
            self.begun = True
            self.busy = proc
        return procs.start(argv, record, stdin=subprocess.DEVNULL, start_new_session=True, env=env, **kw)

    def run_busy(self, argv, on_data, stream="stdout", **kw):
        """A command to its end as the step under way (the stop ends it),
        what it prints to on_data as it comes. Its exit status."""
        if stream == "stdout":
            proc = self.start_busy(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **kw)
        else:
            proc = self.start_busy(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **kw)
        pipe = getattr(proc, stream)
        try:
            self.wakeup.read_through(pipe.fileno(), on_data)
            rc = self.wakeup.wait_proc(proc)
        finally:
            pipe.close()
        self.busy = None
        return rc

    def capture(self, argv, **kw):
        """A command run as the step under way: (status, its output)."""
        out = []
        rc = self.run_busy(argv, out.append, **kw)
        return rc, b"".join(out).decode(errors="replace")

    def step(self, argv, what, **kw):
        """A set-up command that must succeed."""
        rc, out = self.capture(argv, **kw)
        if rc != 0:
            said = [line.strip() for line in out.splitlines() if line.strip()]
            raise Failed("run: %s failed (status %d; %s)" % (
                what, rc, "its last line: " + said[-1] if said else "it printed nothing"))

    def relayed(self, argv, stream="stdout"):
        """A command whose output ./run shows line by line as it comes (the
        build): it ends with its pipe when ./run is gone. Its exit status;
        self.refused: whether its output told of a start the system refused."""
        rest = [b""]
        self.refused = False

        def say(line):
            text = line.decode(errors="replace")
            self.refused = self.refused or procs.told_refused(text)
            self.say(text)

        def lines(data):
            *whole, rest[0] = (rest[0] + data).split(b"\n")
            for line in whole:
                say(line)
        rc = self.run_busy(argv, lines, stream)
        if rest[0]:
            say(rest[0])
        return rc

    def read_file(self, path):
        """A file's text, read as a pipe is (a FIFO waits for its writer)."""
        out = []
        try:
            fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC)
            try:
                self.wakeup.read_through(fd, out.append)
            finally:
                os.close(fd)
        except OSError as e:
            raise errors.named(e, path) from None
        return b"".join(out).decode(errors="replace")

    def wait_for(self, check, seconds, paths, proc=None, name=None):
        """Waits until check holds, woken as the files of paths change (or
        the folders to hold them are made) and as a child ends (SIGCHLD);
        False once seconds passed, or once proc ended when it has no name.
        A named proc, or one of the programs, that ends meanwhile stops
        ./run with a sentence naming it."""
        until = time.monotonic() + seconds
        with waiting.Loop(self.wakeup, poll=0.1) as loop:
            while True:
                # Watched before the check: a change after it wakes the wait.
                loop.watch(paths)
                self.mend_writers()
                if check():
                    return True
                if proc is not None and procs.ended(proc) is not None and not check():
                    if name is None:
                        return False
                    raise Failed(ended(name, proc, self.settled(self.log_of(proc))))
                for child in self.programs:
                    if child.proc is not proc and procs.ended(child.proc) is not None:
                        raise Failed(ended(child.name, child.proc, self.settled(child.log)))
                if time.monotonic() > until:
                    return check()
                loop.wait(until - time.monotonic())

    def log_of(self, proc):
        return self.logs.get(proc.pid)

    def start_watcher(self, script, lock_file, fds):
        with errors.doing("pipe2", "to tell the run's watcher that the run stopped by itself"):
            r, w = os.pipe2(os.O_CLOEXEC)

        def record(proc):
            self.watcher, self.watch_pipe = proc, w
        procs.start(["/usr/bin/python3", "-S", script, str(r), lock_file], record, None,
                    what="the run's watcher (%s)" % os.path.basename(script), pass_fds=[r] + list(fds),
                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                    start_new_session=True, env=self.env, cwd=os.path.dirname(lock_file))
        waiting.let_go(r)  # (the watcher's end: its close loses nothing here)

    def program(self, name):
        """The program of that name started last."""
        return next(child for child in reversed(self.programs) if child.name == name)

    def end(self, name):
        """The program of that name started last, stopped and forgotten."""
        child = self.program(name)
        self.forget(child.proc)
        self.wakeup.end(child.proc, child.name, self.say)
        tidy(child)

    def forget(self, proc):
        """A program that ended, or that its starter stopped, no more one
        of them."""
        self.programs = [child for child in self.programs if child.proc is not proc]

    def stop(self, mark, splash):
        """The build or step under way ends with its whole session; the
        programs in reverse order (the daemon first, then the GUI side,
        then the board), the boot splash, every other child it started,
        each with what is left of its process group, then whatever else
        carries the mark. Each within bounds (waiting.Wakeup.end): a second
        stop signal ends what is left at once. What it started itself it
        ends without /proc: a failed read there is told, and the rest of
        the stop goes on."""
        busy = self.busy
        if busy is not None and procs.ended(busy) is None:
            # cmake waits for its build on SIGTERM: its whole session goes.
            try:
                os.killpg(busy.pid, signal.SIGTERM)
            except OSError:
                pass
        for child in reversed(self.programs):
            self.end_whole(child.proc, child.name)
        splash()
        for proc in reversed(self.started):
            self.end_whole(proc, os.path.basename(str(proc.args[0])))
        try:
            end_marked(mark, exclude=[self.watcher.pid] if self.watcher else [], wake=self.wakeup.r,
                       hurried=lambda: self.stop_state.hurried, tell=self.tell_marked)
        except OSError as e:
            self.say("run: while it stopped, it could not read %s (%s) to find the processes its programs started"
                     " that outlived them: each program it started itself has ended; dmesg tells more" % (
                         e.filename or "/proc", e.strerror))
        # Each log's last lines written: its writer ends once its pipe is
        # let go by all that shared it.
        for writer in self.writers:
            self.wakeup.end(writer.proc, "the log writer of " + writer.name, self.say, ask=False, kill_after=5.0)
        for writer in self.writers:
            if writer.r is not None:
                waiting.let_go(writer.r)
                writer.r = None
        # Once none of the run's processes (an X server's helper among them)
        # holds what they made.
        for child in self.programs:
            tidy(child)
        if busy is not None:
            self.wakeup.end(busy, os.path.basename(str(busy.args[0])), self.say, group=True)

    def end_whole(self, proc, name):
        """A child ended (waiting.Wakeup.end), then what is left of the
        process group it leads: a helper of its own that outlived it."""
        self.wakeup.end(proc, name, self.say)
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except OSError:
            pass  # (none left, or it leads none)

    def tell_marked(self, pids):
        self.say("run: waiting for %d more process%s of this run to end (pid %s): killing %s" % (
            len(pids), "" if len(pids) == 1 else "es", " ".join(map(str, pids)), "it" if len(pids) == 1 else "them"))

    def end_watcher(self):
        """The run stopped by itself: its watcher has no more to do (one
        that is gone already is no matter)."""
        if self.watcher is None:
            return
        try:
            os.write(self.watch_pipe, b"done")
        except OSError:
            pass
        try:
            os.close(self.watch_pipe)
        except OSError:
            pass
        self.wakeup.end(self.watcher, "the run's watcher", self.say, ask=False, kill_after=5.0)


class LogWriter:
    """A program's log writer: its process, the program's name, its log,
    the pipe's read end ./run keeps while the writer may need replacing,
    and the environment it was started in."""

    def __init__(self, proc, name, log, r, env):
        self.proc, self.name, self.log, self.r, self.env = proc, name, log, r, env


def tidy(child):
    """What an ended program removes at its end and left (it was killed)
    removed: only what it made itself (Child.leaves)."""
    if child.leaves is None or procs.ended(child.proc) is None:
        return
    for path in child.leaves(child.pid):
        try:
            os.unlink(path)
        except FileNotFoundError:
            pass
