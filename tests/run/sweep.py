#!/usr/bin/python3
"""A failure put into each system call ./run's own processes make from its
start to its stop (strace's fault injection), one run for each; and a stop
signal sent at each of them. ./run's processes are its supervisor, each
child it forks until that child runs its program, and its watcher; the
phone's programs are not swept (they have their own tests).

Each run takes README's own path: a checkout of its own (the sweep's
folder) whose ./run finds a package missing and installs it through sudo
(the sweep's sudo and apt-get), builds (the sweep's cmake: nothing to do;
the build's programs are the real ones), finds a free loopback address (a
network namespace of its own), starts Xvfb, prints its guide once the phone
has registered, restarts the phone at a reboot, and is stopped (SIGTERM)
once the phone has registered again; with --killed it is killed (SIGKILL)
where it follows its logs instead, and its watcher's end of it is swept.

A first run under strace lists the calls and the step each is made in (the
steps are ./run's own functions, sweep/hook.py marks them). Each fault is
aimed at one call: strace attaches to the supervisor as that call's step
begins (or, for a call ./run makes as it starts a child, as that start
begins: two starts of one shape are told apart by the child's name), and
the call is the Nth of its kind from there on that file (-P:
the call's path or the file its descriptor names), else the Nth of its kind
from there, where no wait comes before it in the step (a wait's count
moves with the load); a child's call is its Nth of its kind, the watcher's
its Nth from its start. A fault that meets no call, or another call than
the one it names (its kind, its arguments, its step), breaks a rule.

For each run the rules hold: one sentence naming what failed: the failed
call's object (its path, program or address; for a call on no file, the
call by its name or as a child's start) and, for an error ./run
names a shortage by, that shortage's own advice; no traceback, no
"unforeseen error"; the stop lines once each once anything was started, a
non-zero status, nothing left running, no queue nor lock kept, nothing
made outside the run's folder and TMPDIR, nothing of a folder it did not
make deleted.

  sweep.py [--signal] [--killed] [--every] [--imports] [--only KIND,...] [--sample K]
           [--user NAME [--sudo asked|refused|wrong]] [--args ARGS] [-j JOBS]

--user runs ./run as that user, typed on a terminal of its own: the
package's installation goes through the sweep's sudo, which asks for the
password there and is given it (asked), refuses the user (refused) or is
given a wrong one three times (wrong); with the last two the run ends as
the installation is refused.

--every fails every call; else the first and last of each distinct call
(its kind and arguments, numbers aside) in each step; the supervisor's
imports (run's first lines) are swept, the watcher's with --imports; --args
are ./run's arguments (--production, --tls). Prints each run that broke a
rule with its output, then the figures: the calls per step, per process
and per kind, how many runs and how long the sweep took."""
import argparse
import collections
import concurrent.futures
import errno
import fcntl
import json
import os
import pty
import pwd
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time

import standin

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.abspath(os.environ.get("PHONE_SOURCE_DIR", os.path.join(HERE, "..", "..")))
BUILD = os.path.abspath(os.environ.get("PHONE_BINARY_DIR", os.path.join(SRC, "build")))
STRACE = "/usr/bin/strace"
# The sweep's own files: its namespace script, its hold on ./run, and the
# host programs ./run's installation and build meet (sudo, apt-get, cmake).
FILES = os.path.join(HERE, "sweep")
PRIVATE_TMP = os.path.join(FILES, "private-tmp.sh")
STANDINS = os.path.join(FILES, "bin")

sys.dont_write_bytecode = True  # (nothing written into the checkout)
sys.path.insert(0, os.path.join(SRC, "scripts"))
sys.path.insert(0, FILES)
from runphone import build, children, follow, logfiles, marked, place, programs, supervisor  # noqa: E402
import hook  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "pylib"))
import proctree  # noqa: E402

# The errors each kind of call can give, in turn by N; a kind not here
# cannot fail as ./run makes it (getpid, a signal mask, lseek and fcntl's
# F_GETFL on a descriptor it holds, a blocking getrandom), or is the
# interpreter's own (its memory, its threads' locks).
ERRORS = {
    "openat": ("ENOSPC", "EACCES", "EIO", "EMFILE"), "open": ("ENOSPC", "EACCES", "EIO", "EMFILE"),
    "write": ("ENOSPC", "EIO"), "pwrite64": ("ENOSPC", "EIO"), "writev": ("ENOSPC", "EIO"),
    "read": ("EIO",), "pread64": ("EIO",), "getdents64": ("EIO",), "readlink": ("EACCES", "EIO"),
    "ftruncate": ("ENOSPC", "EIO"), "fsync": ("EIO",), "close": ("EIO",),
    "mkdir": ("ENOSPC", "EACCES", "EIO"), "mkdirat": ("ENOSPC", "EACCES", "EIO"),
    "rmdir": ("EACCES", "EIO", "EBUSY"), "unlink": ("EACCES", "EIO"), "unlinkat": ("EACCES", "EIO"),
    "rename": ("ENOSPC", "EACCES", "EIO"), "renameat": ("ENOSPC", "EACCES", "EIO"),
    "renameat2": ("ENOSPC", "EACCES", "EIO"),
    "chmod": ("EPERM", "EIO"), "fchmod": ("EPERM", "EIO"), "fchmodat": ("EPERM", "EIO"),
    "newfstatat": ("EACCES", "EIO"), "fstat": ("EIO",), "stat": ("EACCES", "EIO"), "lstat": ("EACCES", "EIO"),
    "statx": ("EACCES", "EIO"), "access": ("EACCES", "EIO"), "faccessat": ("EACCES", "EIO"),
    "faccessat2": ("EACCES", "EIO"), "statfs": ("EIO",), "fstatfs": ("EIO",), "getcwd": ("ENOENT",),
    "chdir": ("EACCES",), "ioctl": ("EIO",),
    "flock": ("ENOLCK", "EINTR"), "dup": ("EMFILE",), "dup2": ("EMFILE",), "dup3": ("EMFILE",),
    "pipe2": ("EMFILE", "ENFILE"), "pidfd_open": ("EMFILE", "ENOMEM"), "pidfd_send_signal": ("EPERM",),
    "inotify_init1": ("EMFILE", "ENFILE"), "inotify_add_watch": ("ENOSPC", "EACCES"),
    "msgget": ("ENOSPC", "EACCES"), "msgctl": ("EPERM",),
    "socket": ("EMFILE", "ENOBUFS"), "bind": ("EADDRINUSE", "EADDRNOTAVAIL"), "connect": ("ECONNREFUSED",),
    "sendto": ("ENOBUFS",), "recvfrom": ("EIO",),
    "clone": ("EAGAIN", "ENOMEM"), "clone3": ("EAGAIN", "ENOMEM"), "fork": ("EAGAIN",), "vfork": ("EAGAIN",),
    "execve": ("ENOENT", "EACCES", "ENOEXEC"), "wait4": ("EINTR",), "waitid": ("EINTR",),
    "kill": ("EPERM",), "prctl": ("EINVAL",), "setsid": ("EPERM",), "setpgid": ("EPERM",),
    "select": ("EINTR", "ENOMEM"), "pselect6": ("EINTR", "ENOMEM"), "poll": ("EINTR", "ENOMEM"),
    "ppoll": ("EINTR", "ENOMEM"), "epoll_wait": ("EINTR",), "setitimer": ("EINVAL",),
    "close_range": ("EINVAL",),
}
# Calls on a pipe, which can give fewer errors: a signal's byte to the
# wake-up pipe (it can only be full), the watcher's read of the run's pipe,
# any other read of a pipe (no disk behind it).
PIPES = [("write", r'\d+<pipe:\[\d+\]>, "\\\d+", 1\)', ("EAGAIN",)), ("read", r'\d+<pipe:\[\d+\]>, ".*", 64\)',
                                                                         ("EINTR",)),
         ("read", r'\d+<pipe:\[\d+\]>, ', ("EINTR",))]
STOP_SIGNALS = ("SIGTERM", "SIGINT", "SIGHUP", "SIGQUIT")
# The calls that wait: how many a step makes depends on the load, so a
# call of no path after one in its step cannot be aimed at by its count.
WAITS = {"select", "pselect6", "poll", "ppoll", "epoll_wait", "epoll_pwait", "wait4", "waitid", "rt_sigtimedwait",
         "clock_nanosleep", "nanosleep"}
# What the watcher does to each process a killed run left: whether one is
# left for it the load decides (each had its death signal).
ENDING = WAITS | {"pidfd_open", "pidfd_send_signal", "kill"}
# The kinds of call a wait's loop makes (its logs and watches read, its
# children polled, signalled and reaped): after a wait the Nth of them moves.
LOOPED = WAITS | {"read", "write", "close", "openat", "newfstatat", "fstat", "statx", "ioctl", "getdents64",
                  "inotify_init1", "inotify_add_watch", "pidfd_open", "pidfd_send_signal", "kill", "access",
                  "faccessat2", "readlink", "pipe2", "clone", "clone3", "close_range", "dup2"}

# The steps of a start and its stop: the functions each begins with, from
# the package check to the stop (a step's name is its function's).
STEPS = [place.Place.check_sockets, build.Build.check_deps, place.Place.claim, place.Place.lease_address,
         children.Children.start_watcher, place.Place.make_folder, build.Build.install, build.Build.make,
         build.Build.check_programs, programs.Programs.prepare, programs.Programs.start_board,
         programs.Programs.boot_splash, programs.Programs.ensure_display,
         programs.Programs.start_phone, follow.Follower.open, follow.Follower.registered, follow.Follower.reboot,
         supervisor.Run.stop]
STEP_NAMES = [f.__qualname__ for f in STEPS]
IMPORTS, CHILDREN, WATCHER = "(imports)", "(children)", "(watcher)"
# The programs of the installation and the build ./run starts, each traced
# from its start by a strace of its own (hook.py), by the file of its trace
# and the step it runs in; a fault in one is aimed at the Nth of its kind
# there (of its file), its children not traced.
INSTALLER, BUILDER = "(installation)", "(build)"
PROGRAMS = {"installer": (INSTALLER, build.Build.install.__qualname__),
            "builder": (BUILDER, build.Build.make.__qualname__)}
# The package the sweep's checkout lacks: no package source has it, so
# only the sweep's apt-get can "install" it.
PACKAGE = "phone-sweep-standin"
# The lines ./run relays from the installation and the build, and those
# the sweep's sudo writes on the terminal or its stderr.
RELAYED = re.compile(r"Installing: %s|apt-get \(the sweep's\) .*|ninja: no work to do\.$|\[sudo\] password for \S+: $|"
                     r"Sorry, try again\.$|sudo: 3 incorrect password attempts$|Sorry, user \S+ may not run sudo on"
                     r" this host\.$" % PACKAGE)
# How the sweep's sudo meets a user (SWEEP_SUDO, and the password typed):
# it asks and the right password is typed, it refuses the user, or a wrong
# password is typed at each of its three tries.
SUDO = {"asked": ("asks", "secret"), "refused": ("refused", ""), "wrong": ("asks", "not the password")}

ROOT = "/tmp/sweep/root"
TMPDIR = "/tmp/sweep/tmp"
# A folder ./run did not make beside its own, and a file in /tmp; the
# folder that holds its own and TMPDIR the user's.
# The X servers' folder, as the host's boot makes it (an Xvfb that makes it
# leaves it, as every X server does).
SETUP = ("mkdir -m 1777 /tmp/.X11-unix && "
         "mkdir -p /tmp/sweep/tmp /tmp/sweep/keep && echo mine >/tmp/sweep/keep/file && echo mine >/tmp/keep &&"
         ' { [ -z "$RUN_AS" ] || chown "$RUN_AS" /tmp/sweep /tmp/sweep/tmp; }')


def lines_of(text, word):
    return [line.split(" ", 1)[1] for line in text.splitlines() if line.startswith(word + " ")]


def first_line():
    """run's first line: (the env options it starts Python with, Python's
    command)."""
    words = shlex.split(standin.prologue(SRC).splitlines()[0][2:])
    if words[:2] != ["/usr/bin/env", "-S"]:
        raise RuntimeError("run's first line is not the one the sweep knows: %s" % words)
    return [w for w in words[2:] if w.startswith("--")], [w for w in words[2:] if not w.startswith("--")]


class Tools:
    """The sweep's checkout, ./run's stand-in and the traces, in a folder of
    its own in TMPDIR (each run sees it at the same path), readable by user
    (a uid) when given; its ./run then runs as that user on a terminal of
    its own, and sudo meets it as sudo says (a key of SUDO)."""

    def __init__(self, user=None, sudo="asked"):
        self.user, self.sudo = user, sudo
        self.surveyed = None  # the output of the last run with no fault
        self.ending = None  # its sentence where it failed (sudo refused it)
        self.progress = set()  # the lines of the runs with no fault (progress_of each)
        self.folder = tempfile.mkdtemp(prefix="run-sweep-")
        os.chmod(self.folder, 0o755)
        self.checkout = self.make_checkout(user)
        env, python = first_line()
        self.standin = standin.write(os.path.join(self.folder, "run-standin"), self.checkout, "\n".join((
            standin.SUPERVISOR, "sys.path.insert(0, %r)" % FILES, "import hook",
            "sys.exit(hook.main(supervisor, os.path.join(%r, 'run')))" % self.checkout, "")))
        # ./run as run's first line starts it; under strace with
        # SWEEP_STRACE (its options).
        self.traced = self.write("run-traced", "#!/bin/sh\nexec /usr/bin/env %s ${SWEEP_STRACE:+%s $SWEEP_STRACE --}"
                                 " %s %s \"$@\"\n" % (" ".join(env), STRACE, " ".join(python), self.standin))
        self.traces = os.path.join(self.folder, "traces")
        os.mkdir(self.traces)
        if user is not None:
            os.chown(self.traces, user, -1)

    def make_checkout(self, user):
        """The source tree as it is, but deps.txt, which names a package no
        source has, and a build folder of the build's files whose
        build.ninja the sweep's cmake finds up to date; for a user, the build
        folder and its logs are the user's, as in a checkout of one's own."""
        checkout = os.path.join(self.folder, "checkout")
        os.makedirs(os.path.join(checkout, "scripts"))
        for name in os.listdir(SRC):
            if name not in ("deps.txt", "scripts", "build", "run-root") and not name.startswith("."):
                os.symlink(os.path.join(SRC, name), os.path.join(checkout, name))
        for name in os.listdir(os.path.join(SRC, "scripts")):
            os.symlink(os.path.join(SRC, "scripts", name), os.path.join(checkout, "scripts", name))
        with open(os.path.join(checkout, "deps.txt"), "w") as f:
            f.write(PACKAGE + "\n")
        built = os.path.join(checkout, "build")
        os.mkdir(built)
        for name in os.listdir(BUILD):
            if name in (".ninja_log", ".ninja_deps"):
                # The build's own logs, which ./run must be able to write.
                shutil.copy(os.path.join(BUILD, name), os.path.join(built, name))
            elif name != "build.ninja":
                os.symlink(os.path.join(BUILD, name), os.path.join(built, name))
        open(os.path.join(built, "build.ninja"), "w").close()
        if user is not None:
            for name in os.listdir(built):
                if not os.path.islink(os.path.join(built, name)):
                    os.chown(os.path.join(built, name), user, -1)
            os.chown(built, user, -1)
        return checkout

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)
        return path

    def close(self):
        shutil.rmtree(self.folder, True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def processes_of(mark):
    """The processes of this sweep's own whose environment holds mark: (pid, name)."""
    found = []
    own = proctree.own_pids()
    for pid, entries in marked.environments():
        if mark in entries and pid in own:
            try:
                with open("/proc/%d/comm" % pid) as f:
                    found.append((pid, f.read().strip()))
            except OSError:
                continue
    return found


# -- the calls ------------------------------------------------------------

CALL = re.compile(r"^(?:\d+ +)?([a-z_0-9]+)\((.*)$")
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')
FD_PATH = re.compile(r"\d+<(/[^>]*)>")
RESULT = re.compile(r"\)\s+= ")
RESUMED = re.compile(r"^(?:\d+ +)?<\.\.\. (?:clone3?|v?fork) resumed>.*\) += (\d+)$")


def paths_in(args):
    """The files a call names (strace -y: a descriptor's file after it)."""
    head = RESULT.split(args)[0]
    return [p for p in QUOTED.findall(head) if p.startswith("/")] + FD_PATH.findall(head)


def shape_of(kind, args):
    """The call as it is written, numbers aside."""
    return kind + "(" + re.sub(r"\d+", "#", RESULT.split(args)[0])[:200]


def aim_of(kind, args):
    """What the call is asked to do, whatever it gave: its shape with what it
    wrote back (a buffer, a structure, an array, a pointer) left out, its
    files and address kept."""
    head = re.sub(r"\s*/\*.*?\*/|\s*<(detached|unfinished) \.\.\.>", "", RESULT.split(args)[0])
    address = re.findall(r'inet_addr\("[\d.]+"\)', head)
    # (a string strace cut short is what came back, as any other)
    head = re.sub(r'(?<!\\)"\.\.\.', '"', head)
    head = QUOTED.sub(lambda m: '"%s"' % m.group(1) if m.group(1).startswith("/") else '#', head)
    while True:
        bare = re.sub(r"\{[^{}]*\}|\[[^\[\]]*\]", "#", head)
        if bare == head:
            break
        head = bare
    return kind + "(" + re.sub(r"0x[0-9a-f]+|\b[0-9a-f]{8}\b|\d+", "#", head) + ")" + "".join(address)


class Call:
    """One call of the survey: who made it ("run", CHILDREN, WATCHER), its
    process, kind, arguments, step; n, the count it is aimed at by (within
    its path when path), and whether it can be aimed at."""

    def __init__(self, who, pid, kind, args, step):
        self.who, self.pid, self.kind, self.args, self.step = who, pid, kind, args, step
        # (a process's files under /proc, a terminal's, a name with a pid
        # or key in it: another in each run)
        paths = [p for p in paths_in(args) if not p.startswith(("/proc/", "/dev/pts/")) and
                 not re.search(r"\d{5}|[0-9a-f]{8}", os.path.basename(p))]
        self.path = paths[0] if paths else None
        # (else a file of a name another in each run: as its shape)
        loose = paths_in(args)
        self.loose = re.escape(loose[0]).replace(r"\-", "-") if loose and not paths else None
        self.n, self.aimable = 0, True
        self.start = None  # the child's start it is made in (hook.START), in ./run

    def shape(self):
        return shape_of(self.kind, self.args)

    def object(self):
        """What a sentence about its failure names: its file, program or
        address."""
        if self.path:
            return self.path
        found = re.search(r'inet_addr\("([\d.]+)"\)', self.args)
        return found.group(1) if found else None


FORKED = re.compile(r"^(?:\d+ +)?(?:(?:clone3?|v?fork)\(|<\.\.\. (?:clone3?|v?fork) resumed>).*\) += (\d+)$")


def supervisor_of(trace, files):
    """The supervisor's pid among the traces of ./run's processes (run.PID):
    the one no other of them forked. (Not the lowest: pids wrap around, and
    on a busy host a child's may be lower.)"""
    pids = {int(name.split(".")[1]) for name in files if name.startswith("run.")}
    if not pids:
        raise RuntimeError("no trace of ./run in %s" % trace)
    forked = set()
    for name in files:
        if name.startswith("run."):
            with open(os.path.join(trace, name), errors="replace") as f:
                forked.update(int(m.group(1)) for m in map(FORKED.match, f) if m)
    top = pids - forked
    if len(top) != 1:
        raise RuntimeError("not one trace of ./run in %s that none of its processes forked: %s" % (trace, sorted(top)))
    return top.pop()


def read_calls(trace, own=()):
    """The calls of ./run's processes in a run's traces: [Call]; the calls
    of the interpreter's start, before run's first line, by process; and
    the steps reached. Calls on the files in own (the sweep's) are not
    ./run's."""
    files = sorted(os.listdir(trace))
    top = supervisor_of(trace, files)
    found, start_up, reached = [], collections.Counter(), set()
    forked = {}  # a child's pid: the supervisor's step as it forked it
    # The supervisor first, for the step of each child.
    for name in sorted(files, key=lambda n: (n != "run.%d" % top, n)):
        who = WATCHER if name.startswith("watcher") else "run" if name == "run.%d" % top else CHILDREN
        pid = int(name.split(".")[1]) if "." in name else 0
        # The supervisor's own calls from run's first line (it blocks the
        # stop signals), the watcher's from the read of its script (its
        # imports, then its read of the run's pipe); a program's from its
        # start.
        started = who == CHILDREN
        step = forked.get(pid, CHILDREN)
        if name.split(".")[0] in PROGRAMS:
            (who, step), started = PROGRAMS[name.split(".")[0]], True
        counts = collections.Counter()  # by kind, and by (kind, path)
        since = {}                       # a step's counts as strace attaches at its start
        waited = set()                   # the steps (and starts) a wait came in
        early = set()                    # the kinds of its imports
        start, starts = None, collections.Counter()  # the child's start under way, the starts of the step
        with open(os.path.join(trace, name), errors="replace") as f:
            for line in f:
                # (a fork strace cut in two, its child traced meanwhile)
                resumed = RESUMED.match(line)
                if resumed and who == "run":
                    forked[int(resumed.group(1))] = step
                match = CALL.match(line)
                if not match:
                    continue
                kind, args = match.groups()
                if who == "run" and not started and kind == "rt_sigprocmask" and \
                        args.startswith("SIG_BLOCK, [HUP INT QUIT TERM]"):
                    started, step = True, IMPORTS
                elif who == WATCHER and not started and kind == "openat" and "/runphone/watcher.py" in args:
                    started, step = True, IMPORTS
                elif who == WATCHER and step == IMPORTS and kind == "read" and re.match(r"\d+<pipe:.*, 64\)\s+= ", args):
                    step = WATCHER
                if not started:
                    start_up[who] += 1
                    continue
                if kind == "getxattr" and hook.MARK in args:
                    step = args.split(hook.MARK, 1)[1].split('"', 1)[0]
                    reached.add(step)
                    if step not in since:
                        since[step] = counts.copy()
                    starts.clear()
                    continue
                if kind == "getxattr" and hook.START in args:
                    start = args.split(hook.START, 1)[1].split('"', 1)[0] or None
                    if start:
                        starts[start] += 1
                        start = "%s#%d" % (start, starts[start])
                        since.setdefault((step, start), counts.copy())
                    continue
                call = Call(who, pid, kind, args.rstrip("\n"), step)
                call.start = start if who == "run" and step != IMPORTS else None
                own_file = call.path is not None and call.path.startswith(tuple(own))
                counts[kind] += 1
                for path in set(paths_in(args)):
                    counts[(kind, path)] += 1
                # (counted from the start of its step, or of the child's
                # start it is made in)
                anchor = (step, call.start) if call.start else step
                base = since.get(anchor, collections.Counter()) if who == "run" and step != IMPORTS else {}
                key = kind if call.path is None else (kind, call.path)
                call.n = counts[key] - base.get(key, 0)
                # (after a wait, the folder a watch is added to is the
                # nearest one there is then: the load decides)
                settled = anchor not in waited or (call.n == 1 and (
                    (call.path is not None and kind != "inotify_add_watch") or kind not in LOOPED))
                if who == "run":
                    call.aimable = step == IMPORTS or (step in STEP_NAMES and settled)
                elif who == WATCHER:
                    # (what it ends is what is left, which the load decides:
                    # only the first of each)
                    call.aimable = (step == IMPORTS and call.path is not None) or (
                        step == WATCHER and call.n == 1 and (call.path is not None or kind not in early) and
                        kind not in ENDING)
                elif who in (INSTALLER, BUILDER):
                    # (its own start as it is: strace starts it; its waits
                    # for its children: their signals' timing decides)
                    call.aimable = settled and kind not in WAITS and not (kind == "execve" and call.n == 1)
                if step == IMPORTS:
                    early.add(kind)
                # (a signal's byte to the wake-up pipe comes when the signal
                # does: no count aims at it)
                call.aimable = call.aimable and not own_file and not (
                    kind == "write" and re.match(PIPES[0][1], args))
                if who in ("run", WATCHER, INSTALLER, BUILDER) and kind in WAITS:
                    waited.update((step, (step, call.start)))
                if who == "run" and kind in ("clone", "clone3", "fork", "vfork"):
                    result = re.search(r"\) += (\d+)$", call.args)
                    if result:
                        forked[int(result.group(1))] = step
                found.append(call)
    # A call is aimed at by its count in its step: before the step's first
    # wait, or the first of its path or of a kind no wait's loop makes (the
    # supervisor); or as the first of its path, or of a kind its imports
    # did not make, after its read of the run's pipe (the watcher).
    # A child traced from the start of its step also sees the supervisor's
    # calls of its kind counted: aimed at only where the supervisor makes
    # none of that kind from that step on.
    for call in found:
        if call.who == CHILDREN:
            key = (call.kind, call.path)
            later = STEP_NAMES[STEP_NAMES.index(call.step):] if call.step in STEP_NAMES else []
            call.aimable = call.aimable and call.step in STEP_NAMES and not any(
                c.who == "run" and (c.kind, c.path if call.path else None) == key and c.step in later for c in found)
    return found, start_up, reached


def errors_of(kind, args):
    """The errors a call can give."""
    return next((errs for k, shape, errs in PIPES if k == kind and re.match(shape, args)), ERRORS.get(kind, ()))


class Fault:
    """What a run does to ./run: a call (from the survey) failing with an
    error (an errno name), or met by a stop signal; none for the run that
    lists the calls. end: "term", "kill" or "follow" (hook.py); a call
    before the logs are followed needs no guide nor reboot after it: its
    run is stopped as it follows them."""

    def __init__(self, call=None, error=None, sig=None, end="term"):
        self.call, self.error, self.sig, self.end = call, error, sig, end
        if end == "term" and call is not None and (call.step == IMPORTS or call.step in STEP_NAMES[
                :STEP_NAMES.index(follow.Follower.open.__qualname__)]):
            self.end = "follow"

    def __str__(self):
        if self.call is None:
            return "no fault" + (" (killed)" if self.end == "kill" else "")
        c = self.call
        return "%s in %s: %s #%d%s %s%s" % (c.who, c.step, c.kind, c.n, " of " + c.path if c.path else "",
                                           self.error or self.sig, " (killed)" if self.end == "kill" else "")

    def options(self, trace):
        """strace's options that aim at the call, writing to trace."""
        c = self.call
        how = ("error=" + self.error) if self.error else ("signal=" + self.sig)
        aim = ["-e", "trace=%s,getxattr" % c.kind, "--inject=%s:%s:when=%d" % (c.kind, how, c.n)]
        if c.path is not None:
            aim += ["-P", c.path] + [x for name in STEP_NAMES for x in ("-P", hook.MARK + name)]
            if c.start:
                aim += ["-P", hook.START + c.start.rsplit("#", 1)[0], "-P", hook.START]
        return ["-qq", "-y", "-o", trace] + aim

    def env(self, trace):
        """The run's environment that sets strace on it: SWEEP_STRACE (the
        supervisor's from its start), SWEEP_AIM and SWEEP_ATTACH (as a
        step begins), SWEEP_WATCHER, SWEEP_PROGRAMS."""
        if self.call is None:
            return {"SWEEP_STRACE": " ".join(["-f", "-b", "execve", "-qq", "-y", "-ff", "-o", trace + "/run"]),
                    "SWEEP_WATCHER": " ".join(["-qq", "-y", "-o", trace + "/watcher"]),
                    "SWEEP_PROGRAMS": json.dumps({p: ["-qq", "-y", "-o", trace + "/" + p] for p in PROGRAMS})}
        c = self.call
        if c.who == WATCHER:
            return {"SWEEP_WATCHER": " ".join(self.options(trace + "/watcher"))}
        program = next((p for p, (who, _) in PROGRAMS.items() if who == c.who), None)
        if program:
            return {"SWEEP_PROGRAMS": json.dumps({program: self.options(trace + "/" + program)})}
        if c.step == IMPORTS:
            return {"SWEEP_STRACE": " ".join(self.options(trace + "/run"))}
        # (-ff: a file for each process, and its children followed)
        children = ["-ff", "-b", "execve"] if c.who == CHILDREN else []
        return {"SWEEP_AIM": c.step, "SWEEP_AIM_START": c.start or "",
                "SWEEP_ATTACH": " ".join(children + self.options(trace + "/run"))}


def met(fault, trace):
    """The call the fault met, as strace wrote it, and why it is not the
    one it names (None: it is)."""
    c = fault.call
    hits = []
    for name in sorted(os.listdir(trace)) if os.path.isdir(trace) else []:
        step, start, seen = None, None, 0
        with open(os.path.join(trace, name), errors="replace") as f:
            lines = f.read().splitlines()
        own = any(hook.MARK in line for line in lines)
        for line in lines:
            match = CALL.match(line)
            if not match:
                continue
            kind, args = match.groups()
            if kind == "getxattr":
                if hook.MARK in args and hook.ATTACHED not in args:
                    step = args.split(hook.MARK, 1)[1].split('"', 1)[0]
                elif hook.START in args:
                    start = args.split(hook.START, 1)[1].split('"', 1)[0] or None
                continue
            if kind != c.kind or (c.path is not None and c.path not in paths_in(args)):
                continue
            seen += 1
            if "(INJECTED" in line or (fault.sig and seen == c.n):
                who = c.who if c.who != "run" and not own else "run"
                hits.append((line, who, step, start, kind, args))
    if not hits:
        return "(no call met)", "it met no call"
    # The fault reaches every process it traces (a child importing the
    # same module meets it too): it holds if it met the call it names,
    # in ./run in its step and the child's start it names.
    for line, who, step, start, kind, args in hits:
        if (who, aim_of(kind, args)) == (c.who, aim_of(c.kind, c.args)) and not (
                who == "run" and c.step != IMPORTS and (step, start if c.kind not in WAITS else None) != (
                    c.step, start_of(c.start) if c.kind not in WAITS else None)):
            return line, None
    line, who, step, start, kind, args = hits[0]
    return line, "it met another call, %s (%s) in %s%s, than %s (%s) in %s%s" % (
        aim_of(kind, args), who, step, " at the start of %s" % start if start else "", aim_of(c.kind, c.args),
        c.who, c.step, " at the start of %s" % c.start if c.start else "")


def start_of(which):
    """A child's start by its name ("NAME#K": the Kth of its step)."""
    return which.rsplit("#", 1)[0] if which else None


def one(tools, n, fault, args=()):
    """./run with fault: (its output, the rules it broke, its traces' folder)."""
    mark = "SWEEP_RUN=%d-%d" % (os.getpid(), n)
    trace = tempfile.mkdtemp(prefix="%d-" % n, dir=tools.traces)
    if tools.user is not None:
        os.chown(trace, tools.user, -1)
    env = dict(os.environ, RUN_ROOT=ROOT, TMPDIR=TMPDIR, SETUP=SETUP, SIZE="", RUN_SCRIPT=tools.traced,
               SWEEP_TOOLS=tools.folder, RUN_AS="" if tools.user is None else str(tools.user), QUEUES="1",
               SWEEP_STEPS=json.dumps([[f.__qualname__, f.__module__, f.__qualname__] for f in STEPS]),
               SWEEP_END=fault.end, SETTLE=ROOT + "/.run.lock" if fault.end == "kill" else "",
               PATH="%s:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin" % STANDINS, **fault.env(trace))
    # A home of the sweep's own (Qt keeps its caches there), outside the
    # folders each run's listing judges.
    home = os.path.join(tools.folder, "home")
    os.makedirs(home, exist_ok=True)
    if tools.user is not None:
        os.chown(home, tools.user, -1)
    env["HOME"] = home
    for name in ("XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
        env.pop(name, None)
    env[mark.split("=")[0]] = mark.split("=")[1]
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "RUN_BUILD", "RUN_ADDRESS", "RUN_ADDRESS_"):
        env.pop(name, None)
    if tools.user is None:
        proc = subprocess.Popen([PRIVATE_TMP] + list(args), env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, start_new_session=True, cwd="/")
        try:
            out = proc.communicate(timeout=300)[0].decode(errors="replace")
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            out = None
    else:
        # A user's ./run typed on its terminal: sudo asks there.
        try:
            name = pwd.getpwuid(tools.user).pw_name
        except KeyError:
            name = "run-test"
        env.update(USER=name, LOGNAME=name, SWEEP_SUDO=SUDO[tools.sudo][0], SWEEP_SUDO_TYPED=SUDO[tools.sudo][1],
                   SWEEP_SUDO_STATE=home)
        proc, out = on_terminal([PRIVATE_TMP] + list(args), env, 300)
    if out is None:
        kill_marked(mark)
        return "", ["it did not end within 300 s"], trace
    return out, rules_broken(out, fault, kill_marked(mark), tools.progress, tools.ending), trace


def on_terminal(argv, env, seconds):
    """argv in a session of its own whose controlling terminal is a pty of
    its own: (the process, all it wrote there once it ended, None when
    seconds passed first: it is killed then)."""
    master, slave = pty.openpty()
    attr = termios.tcgetattr(slave)
    attr[1] &= ~termios.ONLCR  # (its lines as a pipe has them)
    termios.tcsetattr(slave, termios.TCSANOW, attr)
    proc = subprocess.Popen(argv, env=env, stdin=slave, stdout=slave, stderr=slave, start_new_session=True, cwd="/",
                            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    os.close(slave)
    out, until = [], time.monotonic() + seconds
    try:
        while True:
            left = until - time.monotonic()
            if left <= 0:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
                return proc, None
            if not select.select([master], [], [], left)[0]:
                continue
            try:
                data = os.read(master, 65536)
            except OSError:  # (EIO: no one holds the terminal any more)
                break
            if not data:
                break
            out.append(data)
    finally:
        os.close(master)
    proc.wait()
    return proc, b"".join(out).decode(errors="replace")


def kill_marked(mark):
    """The run's processes left (a tracer, which ends with what it traced,
    given a moment), killed."""
    until = time.monotonic() + 3
    while True:
        left = processes_of(mark.encode())
        if all(name == "strace" for _, name in left) and left and time.monotonic() < until:
            time.sleep(0.1)
            continue
        break
    for pid, _ in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    return left


def names_what_failed(sentence, fault):
    """Why a sentence does not tell the fault's failure (None: it does):
    the failed call's object (a call on no file: the call, by its name or
    as a child's start), and the advice ./run gives for its error (its
    SHORT_OF row, which its own test holds to that error's shortage)."""
    number = getattr(errno, fault.error)
    missing = []
    # (its code unread, run's own lines tell it: the supervisor's advice is
    # not loaded)
    if fault.call.step != IMPORTS and number in supervisor.SHORT_OF:
        if supervisor.SHORT_OF[number] not in sentence:
            missing.append("the advice for %s (%s)" % (fault.error, supervisor.SHORT_OF[number]))
    what = fault.call.object()
    if fault.call.kind == "execve":
        what = os.path.basename(what or "")
    if what and what not in sentence and os.path.realpath(what) not in (
            os.path.realpath(p) for p in re.findall(r"/[^\s,:;()'\"]+", sentence)):
        missing.append("its object %s" % what)
    if not what and fault.call.loose and re.search(re.sub(r"[0-9a-f]{5,}|\d+", "[0-9a-f]+", fault.call.loose),
                                                          sentence):
        what = fault.call.loose
    elif not what and (call_words(fault.call) not in sentence or "a system call" in sentence):
        missing.append("its call (%r)" % call_words(fault.call))
    return "; ".join(missing) or None


def call_words(call):
    """How a sentence names a call on no file: a child's start, else the
    call by its name (pipe2 and pipe, inotify_init1 and inotify...)."""
    if call.who == CHILDREN or call.start or call.kind in ("clone", "clone3", "fork", "vfork"):
        return "the start of "
    return re.sub(r"^p(?=select|poll)|\d+$", "", call.kind).split("_")[0]


def progress_of(line):
    return re.sub(r"\d+", "#", line)


def rules_broken(out, fault, left, progress=frozenset(), ending=None):
    """The rules a run's output (out) broke; progress: the lines of a run
    with no fault (progress_of each); ending: its sentence where it failed
    (a fault that changed nothing ends the run with it)."""
    broke = []
    if left:
        broke.append("processes left: %s" % left)
    said = [line for line in out.splitlines() if not re.match(r"(before|after|status|locks|queue) ", line) and
            not (fault.end == "kill" and line == "Killed")]  # (the shell's word for it)
    status = lines_of(out, "status")
    if "Traceback" in out:
        broke.append("a traceback")
    if status in (["0"], []):
        broke.append("status %s" % status)
    program = fault.call is not None and fault.call.who in (INSTALLER, BUILDER)
    foreign = [line for line in said if line and not line.startswith(("run: ", "       ", STRACE + ": Requested path "))
               and not RELAYED.match(line)
               and not logfiles.is_warning(line.partition(": ")[2])]  # (a program's warning, behind its log's name)
    # (a fault in the installation or the build: its own lines tell it,
    # ./run shows them as they come)
    if foreign and not program:
        broke.append("lines not its own: %s" % foreign)
    if lines_of(out, "queue"):
        broke.append("queues left: %s" % lines_of(out, "queue"))
    before, after = set(lines_of(out, "before")), set(lines_of(out, "after"))
    if before - after:
        broke.append("deleted: %s" % sorted(before - after))
    made = sorted(p for p in after - before if not (p == ROOT or p.startswith((ROOT + "/", TMPDIR + "/")) or
                                                      re.fullmatch(r"/tmp/phone-run-locks(/\d+)?", p)))
    if made:
        broke.append("made outside its folder and TMPDIR: %s" % made)
    # (but the details of an error nobody foresaw)
    kept = sorted(p for p in after - before if p.startswith(TMPDIR + "/") and not p.startswith(TMPDIR + "/run-error-"))
    if kept:
        broke.append("left in TMPDIR: %s" % kept)
    if any(re.match(r"/tmp/phone-run-locks/\d+/", p) for p in after):
        broke.append("address lock kept")
    if ROOT in after and ROOT + "/logs" not in after:
        broke.append("its folder left without its logs: %s" % sorted(p for p in after if p.startswith(ROOT)))
    if fault.end == "kill":
        # Killed: its watcher ends what it left (the checks above).
        return broke
    unforeseen = [line for line in said if "an unforeseen error" in line]
    if unforeseen:
        broke.append("an unforeseen error: %s" % unforeseen)
    if fault.call is not None and fault.call.kind in ("write", "writev") and fault.error and fault.call.who == "run":
        # (its lines may have gone to the terminal or run.out meanwhile)
        return broke
    stops = (said.count("run: stopping"), sum(line.startswith("run: stopped") for line in said))
    started = ROOT + "/logs" in after or fault.sig is not None
    refused = any(line.startswith("run: refused: ") for line in said)
    if stops not in ((1, 1), (0, 0)) or (started and not refused and stops != (1, 1)):
        broke.append("stop lines %s" % (stops,))
    if stops == (1, 1) and not said[-1].startswith("run: stopped"):
        broke.append("lines after run: stopped")
    # (its lines of a run with no fault tell its progress, not a failure;
    # a sentence's further ways out, "run: or …", are its own)
    told = [line for line in said if line.startswith("run: ") and not line.startswith((
        "run: stopp", "run: waiting for", "run: or ")) and progress_of(line) not in progress]
    if program and fault.call.who == BUILDER:
        # The build's failure told by the build, with its status.
        if told:
            broke.append("a sentence for the build's own failure: %s" % told)
    elif program and told and not (len(told) == 1 and told[0].startswith(
            "run: the package installation failed (status %s" % status[0])):
        broke.append("not the installation's one sentence: %s" % told)
    elif fault.error and fault.error != "EINTR" and status == ["1"] and not program and not (
            told == [] and ending in said):
        if len(told) != 1:
            broke.append("not one sentence: %s" % told)
        else:
            why = names_what_failed(told[0], fault)
            if why:
                broke.append("its sentence does not name %s: %s" % (why, told[0]))
    return broke


def targets(calls, every, imports=False):
    """The calls to fail: each that can be aimed at, or the first and last
    of each shape in each step. The modules the watcher imports are left
    out but with imports: a watcher that cannot load ends at once and the
    run goes on, so only a run killed after (--killed) shows it, and each
    costs a whole start and stop; the supervisor's fail at once."""
    chosen = {}
    for call in calls:
        if call.kind not in ERRORS or not call.aimable or (call.step == IMPORTS and call.who == WATCHER and
                                                           not imports):
            continue
        if every:
            chosen[id(call)] = call
            continue
        key = (call.who, call.shape(), call.step)
        chosen.setdefault(("first",) + key, call)
        chosen[("last",) + key] = call
    return list({id(call): call for call in chosen.values()}.values())


_RAISE = object()


def pick(calls, step, kind, last=False, absent=_RAISE):
    """The first (or last) call of a kind in a step that can be aimed at
    (step: its function, or IMPORTS, CHILDREN, WATCHER, INSTALLER, BUILDER;
    a step's are ./run's)."""
    name = getattr(step, "__qualname__", step)
    found = [call for call in calls if call.kind == kind and call.aimable and (
        (call.step == name and call.who not in (INSTALLER, BUILDER)) or (name in (CHILDREN, INSTALLER, BUILDER) and
                                                                        call.who == name))]
    if not found:
        if absent is not _RAISE:
            return absent
        raise RuntimeError("no %s call that can be aimed at in the step %s" % (kind, name))
    return found[-1 if last else 0]


def faults_of(calls, signals=False, end="term"):
    faults = []
    for i, call in enumerate(calls):
        if signals:
            faults.append(Fault(call, sig=STOP_SIGNALS[i % len(STOP_SIGNALS)], end=end))
        else:
            errs = errors_of(call.kind, call.args)
            faults.append(Fault(call, error=errs[call.n % len(errs)], end=end))
    return faults


def survey(tools, end="term", args=()):
    """The calls of a run with no fault: ([Call], interpreter start-up calls
    by process). Raises when that run broke a rule."""
    out, broke, trace = one(tools, 0 if end == "term" else 4095, Fault(end=end), args)
    if broke:
        raise RuntimeError("the run without a fault broke a rule: %s\n%s" % (broke, out))
    tools.progress.update(progress_of(line) for line in out.splitlines())
    tools.surveyed = out
    if lines_of(out, "status") == ["1"]:
        tools.ending = [line for line in out.splitlines() if line.startswith("run: ") and not line.startswith(
            "run: stopp")][-1]
    calls, start_up, reached = read_calls(trace, own=(FILES + "/", tools.standin, STRACE))
    # (a sudo that lets it install: ./run goes the whole way)
    if end == "term" and "--production" not in args and (tools.user is None or tools.sudo == "asked"):
        unmet = [name for name in STEP_NAMES if name not in reached]
        if unmet:
            raise RuntimeError("the sweep saw no call of the steps %s: its marks or its trace are wrong\n%s"
                               % (unmet, out))
    shutil.rmtree(trace, True)
    return calls, start_up


def sweep(faults, tools, jobs=4, report=print, args=()):
    """One run for each fault: {index: (fault, the rules it broke)}."""
    broken = {}

    def run(i):
        out, broke, trace = one(tools, i + 1, faults[i], args)
        call, missed = met(faults[i], trace)
        shutil.rmtree(trace, True)
        return out, ([missed] if missed else []) + broke, call
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for i, (out, broke, call) in enumerate(pool.map(run, range(len(faults)))):
            if broke:
                broken[i] = (faults[i], broke)
                report("%s, met %s: %s\n%s" % (faults[i], call, "; ".join(broke), out))
    return broken


def figures(calls, start_up):
    """The calls per step, per process and per kind, as lines."""
    lines = ["sweep: %d calls of ./run's own (and %s of the interpreter's start, not swept); %d can be aimed at" % (
        len(calls), ", ".join("%d in the %s" % (n, who) for who, n in sorted(start_up.items())),
        sum(call.aimable and call.kind in ERRORS for call in calls))]
    by_step = collections.Counter(call.step for call in calls)
    order = [IMPORTS, "init"] + STEP_NAMES + [CHILDREN, WATCHER]
    lines.append("  per step: " + ", ".join("%s %d" % (s, by_step[s]) for s in dict.fromkeys(order) if by_step[s]))
    by_who = collections.Counter(call.who for call in calls)
    pids = collections.Counter(call.who for call in {(c.who, c.pid): c for c in calls}.values())
    lines.append("  per process: " + ", ".join("%s %d (%d process%s)" % (w, by_who[w], pids[w], "" if pids[w] == 1
                                                                          else "es") for w in sorted(by_who)))
    by_kind = collections.Counter(call.kind for call in calls)
    lines.append("  per kind (swept): " + ", ".join("%s %d" % kv for kv in by_kind.most_common() if kv[0] in ERRORS))
    lines.append("  per kind (cannot fail as made, not swept): " + ", ".join(
        "%s %d" % kv for kv in by_kind.most_common() if kv[0] not in ERRORS))
    return lines


def sample(calls, k):
    """About k calls spread over the steps, each process and the stop."""
    chosen = targets(calls, False)
    by_step = collections.defaultdict(list)
    for call in chosen:
        by_step[call.step].append(call)
    picked = []
    while len(picked) < k and any(by_step.values()):
        for step in list(by_step):
            if by_step[step]:
                picked.append(by_step[step].pop(len(by_step[step]) // 2))
    return picked[:k]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--signal", action="store_true")
    parser.add_argument("--killed", action="store_true")
    parser.add_argument("--every", action="store_true")
    parser.add_argument("--only")
    parser.add_argument("--imports", action="store_true")
    parser.add_argument("--sample", type=int)
    parser.add_argument("--user")
    parser.add_argument("--sudo", choices=sorted(SUDO), default="asked")
    parser.add_argument("--args", default="")
    parser.add_argument("-j", type=int, default=4)
    args = parser.parse_args()
    began = time.monotonic()
    user = pwd.getpwnam(args.user).pw_uid if args.user else None
    end = "kill" if args.killed else "term"
    run_args = args.args.split()
    with Tools(user, args.sudo) as tools:
        calls, start_up = survey(tools, end, run_args)
        for line in figures(calls, start_up):
            print(line, flush=True)
        if args.killed:
            calls = [call for call in calls if call.who == WATCHER]
        chosen = sample(calls, args.sample) if args.sample else targets(calls, args.every, args.imports)
        if args.only:
            chosen = [call for call in chosen if call.kind in args.only.split(",")]
        faults = faults_of(chosen, args.signal, end)
        steps = collections.Counter(call.step for call in chosen)
        print("sweep: %d runs (%s), per step: %s" % (len(faults), "a stop signal at a call" if args.signal else
                                                     "a call failing", dict(steps)), flush=True)
        broken = sweep(faults, tools, args.j, args=run_args)
    print("sweep: %d runs, %d broke a rule, in %.0f s" % (len(faults), len(broken), time.monotonic() - began))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
