#!/usr/bin/python3
"""A failure put into each system call ./run's own processes make from its
start to its stop (strace's fault injection), one run for each; and a stop
signal sent at each of them. ./run's processes are its supervisor, each
child it forks until that child runs its program, and its watcher; the
phone's programs are not swept (they have their own tests).

A first run under strace lists the calls: each is its process's Nth call
of its kind. Then, for each, a whole ./run of the build (RUN_BUILD) in a
/tmp and an IPC namespace of its own has that call fail with an error it
can give, or be met by a stop signal. Each run is stopped (SIGTERM) once it
follows its programs' logs, so its stop is swept too; with --killed it is
killed (SIGKILL) there instead, and its watcher's end of it is swept.

For each run the rules hold: one sentence naming what failed (no
traceback, no "unforeseen error"), the stop lines once each once anything
was started, a non-zero status, nothing left running, no queue nor lock
kept, nothing made outside the run's folder and TMPDIR, nothing of a folder
it did not make deleted.

  sweep.py [--signal] [--killed] [--every] [--imports] [--only KIND,...] [--sample K]
           [--user NAME] [-j JOBS]

--every fails every call; else the first and last of each distinct call
(its kind and arguments, numbers aside) in each step; the supervisor's
imports (run's first lines) are swept, the watcher's with --imports. Prints each run that
broke a rule with its output, then the figures: the calls per step, per
process and per kind, how many runs and how long the sweep took."""
import argparse
import collections
import concurrent.futures
import errno
import json
import os
import pwd
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import standin

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.abspath(os.environ.get("PHONE_SOURCE_DIR", os.path.join(HERE, "..", "..")))
BUILD = os.path.abspath(os.environ.get("PHONE_BINARY_DIR", os.path.join(SRC, "build")))
STRACE = "/usr/bin/strace"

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
# wake-up pipe (it can only be full), the watcher's read of the run's pipe.
PIPES = [("write", r'\d+, "\\\d+", 1\)', ("EAGAIN",)), ("read", r'\d+, ".*", 64\)', ("EINTR",))]
STOP_SIGNALS = ("SIGTERM", "SIGINT", "SIGHUP", "SIGQUIT")

# The steps of a start and its stop, marked in the trace by a call that
# fails at once (access of /.sweep-step/STEP): the method each begins with.
STEPS = [("checks", "place", "Place", "check_address"), ("claim", "place", "Place", "claim"),
         ("lease", "place", "Place", "lease_address"), ("watcher", "children", "Children", "start_watcher"),
         ("folder", "place", "Place", "make_folder"), ("prepare", "programs", "Programs", "prepare"),
         ("board", "programs", "Programs", "start_board"), ("pbx", "programs", "Programs", "start_pbx"),
         ("splash", "programs", "Programs", "boot_splash"), ("phone", "programs", "Programs", "start_phone"),
         ("follow", "follow", "Follower", "open"), ("stop", "supervisor", "Run", "stop")]
STEP_MARK = "/.sweep-step/"

# What the sweep adds to ./run's own lines (run's prologue, up to its
# supervisor's import): the steps marked; the watcher traced by a strace of
# its own (SWEEP_WATCHER: its options), the run's mark in the watcher alone;
# once it follows its programs' logs it is stopped (SIGTERM), or killed
# with SWEEP_END=kill.
TAIL = r'''
import signal as _signal_
from runphone import children as _children_, follow as _follow_, marked as _marked_
from runphone import place as _place_, procs as _procs_, programs as _programs_
_me_ = os.getpid()
_watcher_ = os.environ.pop("SWEEP_WATCHER", "")
_end_ = _signal_.SIGKILL if os.environ.pop("SWEEP_END", "") == "kill" else _signal_.SIGTERM


def _step_(name, f):
    def marked(*args, **kw):
        os.access({mark!r} + name, os.F_OK)
        return f(*args, **kw)
    return marked


for _name_, _module_, _cls_, _method_ in {steps!r}:
    _c_ = getattr(globals()["_%s_" % _module_] if _module_ != "supervisor" else supervisor, _cls_)
    _f_ = _c_.__dict__[_method_]
    if isinstance(_f_, staticmethod):
        setattr(_c_, _method_, staticmethod(_step_(_name_, _f_.__func__)))
    else:
        setattr(_c_, _method_, _step_(_name_, _f_))
_start_ = _procs_.start


def _traced_(argv, *args, **kw):
    if _watcher_ and len(argv) > 2 and argv[2].endswith("/watcher.py"):
        env = dict(kw["env"])
        mark = env.pop(_marked_.MARK_VAR)
        argv = [{strace!r}, "-D", "-E", "%s=%s" % (_marked_.MARK_VAR, mark)] + _watcher_.split(" ") + ["--"] + argv
        kw["env"] = env
    return _start_(argv, *args, **kw)


_procs_.start = _traced_
_followed_ = []


def _hook_(event, args):
    if event == "open" and os.getpid() == _me_ and not _followed_ and isinstance(args[0], str) and \
            args[0].endswith("/logs/warnings.txt"):
        _followed_.append(True)
        os.kill(_me_, _end_)


sys.addaudithook(_hook_)
os.access({mark!r} + "init", os.F_OK)
sys.exit(supervisor.main([os.path.join({src!r}, "run")] + sys.argv[1:]))
'''

# ./run in a mount and IPC namespace of its own with a fresh /tmp and
# /var/tmp (tmpfs; /tmp of SIZE when given), set up by the shell commands
# SETUP, run as RUN_AS (a uid) when given; what the two folders hold is
# listed before and after it ("before PATH", "after PATH"), and its status
# ("status N"); with QUEUES set, the message queues left ("queue KEY");
# with SETTLE, the listing waits until the lock file it names is let go
# (a killed run's watcher ends what it left meanwhile).
PRIVATE_TMP = r"""#!/bin/sh
exec unshare -m -i --propagation private sh -c '
mount -t tmpfs ${SIZE:+-o size=$SIZE} tmpfs /tmp && mount -t tmpfs tmpfs /var/tmp || exit 99
mkdir -m 700 /tmp/xdg && export XDG_RUNTIME_DIR=/tmp/xdg
[ -z "$RUN_AS" ] || chown "$RUN_AS" /tmp/xdg
eval "$SETUP"
find /tmp /var/tmp -mindepth 1 | sed "s/^/before /" >&2
if [ -n "$RUN_AS" ]; then setpriv --reuid "$RUN_AS" --regid "$RUN_AS" --clear-groups "$0" "$@"; else "$0" "$@"; fi
echo "status $?"
[ -z "$SETTLE" ] || timeout 30 flock "$SETTLE" true 2>/dev/null
find /tmp /var/tmp -mindepth 1 | sed "s/^/after /"
stat -c "locks %a" /tmp/phone-run-locks 2>/dev/null
[ -z "$QUEUES" ] || awk "NR > 1 { print \"queue \" \$1 }" /proc/sysvipc/msg
' "$RUN_SCRIPT" "$@"
"""

ROOT = "/tmp/sweep/root"
TMPDIR = "/tmp/sweep/tmp"
# A folder ./run did not make beside its own, and a file in /tmp; the
# folder that holds its own and TMPDIR the user's.
SETUP = ("mkdir -p /tmp/sweep/tmp /tmp/sweep/keep && echo mine >/tmp/sweep/keep/file && echo mine >/tmp/keep &&"
         ' { [ -z "$RUN_AS" ] || chown "$RUN_AS" /tmp/sweep /tmp/sweep/tmp; }')


def lines_of(text, word):
    return [line.split(" ", 1)[1] for line in text.splitlines() if line.startswith(word + " ")]


def address(n):
    """A loopback address of this sweep's nth run alone (127.64-127.127)."""
    k = os.getpid() * 4096 + n
    return "127.%d.%d.%d" % (64 + (k >> 16) % 64, (k >> 8) & 0xff, 1 + k % 254)


def prologue():
    """run's own first lines: (the env options its first line starts Python
    with, Python's command, the lines after it up to its supervisor's
    import)."""
    lines = standin.prologue(SRC).splitlines()
    words = shlex.split(lines[0][2:])
    if words[:2] != ["/usr/bin/env", "-S"]:
        raise RuntimeError("run's first line is not the one the sweep knows: %s" % lines[0])
    python = [w for w in words[2:] if not w.startswith("--")]
    env = [w for w in words[2:] if w.startswith("--")]
    return env, python, lines[1:] + [standin.SUPERVISOR]


class Tools:
    """The sweep's scripts and traces, in a folder of its own (not in /tmp
    nor /var/tmp: each run has its own), readable by user (a uid) when
    given."""

    def __init__(self, user=None):
        self.user = user
        self.folder = tempfile.mkdtemp(prefix="run-sweep-", dir="/dev/shm")
        os.chmod(self.folder, 0o755)
        env, python, body = prologue()
        self.standin = self.write("run-standin", "\n".join(body) + "\n" + TAIL.format(
            mark=STEP_MARK, steps=[tuple(s) for s in STEPS], strace=STRACE, src=SRC))
        # ./run as run's first line starts it, under strace (SWEEP_STRACE:
        # its options).
        self.traced = self.write("run-traced", "#!/bin/sh\nexec /usr/bin/env %s %s $SWEEP_STRACE -- %s %s \"$@\"\n" % (
            " ".join(env), STRACE, " ".join(python), self.standin))
        self.private = self.write("run-private", PRIVATE_TMP)
        self.traces = os.path.join(self.folder, "traces")
        os.mkdir(self.traces)
        if user is not None:
            os.chown(self.traces, user, -1)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)
        return path

    def close(self):
        shutil.rmtree(self.folder, True)


def processes_of(mark):
    """The processes whose environment holds mark: (pid, name)."""
    found = []
    for name in os.listdir("/proc"):
        try:
            with open("/proc/%s/environ" % name, "rb") as f:
                if mark in f.read().split(b"\0"):
                    with open("/proc/%s/comm" % name) as f:
                        found.append((int(name), f.read().strip()))
        except (OSError, ValueError):
            continue
    return found


class Fault:
    """What a run does to ./run: who is traced ("run": the supervisor;
    "children": it and each child until it runs its program; "watcher"),
    the kind of call, N, and the error (an errno name) or stop signal; none
    for the run that lists the calls."""

    def __init__(self, who=None, kind=None, n=0, error=None, sig=None, end="term"):
        self.who, self.kind, self.n, self.error, self.sig, self.end = who, kind, n, error, sig, end

    def __str__(self):
        if self.who is None:
            return "no fault" + (" (killed)" if self.end == "kill" else "")
        return "%s: %s #%d %s%s" % (self.who, self.kind, self.n, self.error or self.sig,
                                    " (killed)" if self.end == "kill" else "")

    def inject(self):
        how = ("error=" + self.error) if self.error else ("signal=" + self.sig)
        return "--inject=%s:%s:when=%d" % (self.kind, how, self.n)

    def strace(self, trace):
        """(the supervisor's strace options, the watcher's, or None)."""
        if self.who is None:
            return ["-f", "-b", "execve", "-qq", "-ff", "-o", trace + "/run"], ["-qq", "-o", trace + "/watcher"]
        quiet = ["-qq", "-o", trace + "/run", "-e", "trace=" + self.kind]
        if self.who == "watcher":
            return ["-qq", "-o", "/dev/null", "-e", "trace=none"], quiet[:2] + [trace + "/watcher"] + quiet[3:] + [
                self.inject()]
        return (["-f", "-b", "execve"] if self.who == "children" else []) + quiet + [self.inject()], None


def one(tools, n, fault):
    """./run with fault: (its output, the rules it broke, its traces' folder)."""
    mark = "SWEEP_RUN=%d-%d" % (os.getpid(), n)
    trace = tempfile.mkdtemp(prefix="%d-" % n, dir=tools.traces)
    if tools.user is not None:
        os.chown(trace, tools.user, -1)
    run, watcher = fault.strace(trace)
    env = dict(os.environ, RUN_ROOT=ROOT, RUN_BUILD=BUILD, RUN_ADDRESS=address(n), TMPDIR=TMPDIR, SETUP=SETUP,
               SIZE="", RUN_SCRIPT=tools.traced, RUN_AS="" if tools.user is None else str(tools.user), QUEUES="1",
               SWEEP_STRACE=" ".join(run), SWEEP_WATCHER=" ".join(watcher) if watcher else "",
               SWEEP_END=fault.end, SETTLE=ROOT + "/.run.lock" if fault.end == "kill" else "", WAYLAND_DISPLAY="sweep", QT_QPA_PLATFORM="offscreen",
               PATH="/usr/local/bin:/usr/bin:/bin")
    if tools.user is not None:
        env["HOME"] = pwd.getpwuid(tools.user).pw_dir
    env[mark.split("=")[0]] = mark.split("=")[1]
    for name in ("DISPLAY", "RUN_ADDRESS_"):
        env.pop(name, None)
    proc = subprocess.Popen([tools.private], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, start_new_session=True, cwd="/")
    try:
        out = proc.communicate(timeout=240)[0].decode(errors="replace")
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out = proc.communicate()[0].decode(errors="replace")
        kill_marked(mark)
        return out, ["it did not end within 240 s"], trace
    return out, rules_broken(out, fault, kill_marked(mark)), trace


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


def rules_broken(out, fault, left):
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
    foreign = [line for line in said if line and not line.startswith(("run: ", "       "))]
    if foreign:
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
    if fault.kind == "write" and fault.error and fault.who == "run":
        # (its lines may have gone to the terminal or run.out meanwhile)
        return broke
    stops = (said.count("run: stopping"), sum(line.startswith("run: stopped") for line in said))
    started = ROOT + "/logs" in after or fault.sig is not None
    refused = any(line.startswith("run: refused: ") for line in said)
    if stops not in ((1, 1), (0, 0)) or (started and not refused and stops != (1, 1)):
        broke.append("stop lines %s" % (stops,))
    if stops == (1, 1) and not said[-1].startswith("run: stopped"):
        broke.append("lines after run: stopped")
    told = [line for line in said if line.startswith("run: ") and not line.startswith((
        "run: stopp", "run: bootsplash started", "run: simboard, ", "run: waiting for"))]
    if fault.error and fault.error != "EINTR" and status == ["1"]:
        err = os.strerror(getattr(errno, fault.error))
        # (what failed may be what the failed call led to)
        if len(told) != 1 or not re.search(re.escape(err) + r"|/|ended as it started|did not start", told[0]):
            broke.append("not one sentence naming what failed: %s" % told)
    return broke


# -- the calls ------------------------------------------------------------

CALL = re.compile(r"^(?:\d+ +)?([a-z_0-9]+)\((.*)$")


class Call:
    def __init__(self, who, pid, kind, n, args, step):
        self.who, self.pid, self.kind, self.n, self.args, self.step = who, pid, kind, n, args, step

    def shape(self):
        """The call as it is written, numbers aside."""
        return self.who, self.kind, re.sub(r"\d+", "#", self.args.split(") = ")[0])[:160]


def read_calls(trace):
    """The calls of ./run's processes in a run's traces: [Call]; and the
    calls of the interpreter's start, before run's first line, by process."""
    found, start_up = [], collections.Counter()
    early = collections.Counter()  # the supervisor's calls of each kind before its run's code
    files = sorted(os.listdir(trace))
    run_pids = sorted(int(name.split(".")[1]) for name in files if name.startswith("run."))
    if not run_pids:
        raise RuntimeError("no trace of ./run in %s" % trace)
    top = run_pids[0]
    for name in files:
        who = "watcher" if name.startswith("watcher") else "run" if int(name.split(".")[1]) == top else "children"
        pid = int(name.split(".")[1]) if "." in name else 0
        counts = collections.Counter()
        # The supervisor's own calls from run's first line (it blocks the
        # stop signals), the watcher's from the read of its script (its
        # imports, then its read of the run's pipe).
        own = who == "children"
        step = "(children)"
        with open(os.path.join(trace, name), errors="replace") as f:
            for line in f:
                found_call = CALL.match(line)
                if not found_call or line.startswith("+++") or line.startswith("---"):
                    continue
                kind, args = found_call.groups()
                counts[kind] += 1
                if who == "run" and not own and kind == "rt_sigprocmask" and \
                        args.startswith("SIG_BLOCK, [HUP INT QUIT TERM]"):
                    own, step = True, "imports"
                elif who == "watcher" and not own and kind == "openat" and "/runphone/watcher.py" in args:
                    own, step = True, "imports"
                elif who == "watcher" and step == "imports" and kind == "read" and re.match(r"\d+, .*, 64\)\s+= ", args):
                    step = "(watcher)"
                if not own:
                    start_up[who] += 1
                    continue
                if kind in ("access", "faccessat", "faccessat2") and STEP_MARK in args:
                    step = args.split(STEP_MARK, 1)[1].split('"', 1)[0]
                    if step == "init":
                        early.update(counts)
                    continue
                found.append(Call(who, pid, kind, counts[kind], args.rstrip("\n"), step))
    # A child's Nth call of a kind fails with the supervisor's Nth: not
    # where that one is the interpreter's start or an import.
    for call in found:
        call.alone = call.who != "children" or call.n > early[call.kind]
    return found, start_up


def targets(calls, every, imports=False):
    """The (who, kind, N) to fail: each call, or the first and last of each
    shape in each step; the children's by N alone (each child counts its own).
    The modules the watcher imports are left out but with imports: a watcher
    that cannot load ends at once and the run goes on, so only a run killed
    after (--killed) shows it, and each costs a whole start and stop; the
    supervisor's fail at once."""
    chosen = {}
    for call in calls:
        if call.kind not in ERRORS or (call.step == "imports" and call.who == "watcher" and not imports) or \
                not call.alone:
            continue
        key = (call.who, call.kind, call.n)
        if every or call.who == "children":
            chosen.setdefault(key, call)
            continue
        chosen.setdefault(("first",) + call.shape() + (call.step,), call)
        chosen[("last",) + call.shape() + (call.step,)] = call
    seen, out = set(), []
    for call in chosen.values():
        key = (call.who, call.kind, call.n)
        if key not in seen:
            seen.add(key)
            out.append(call)
    return out


def pick(calls, step, kind, last=False):
    """The first (or last) call of a kind in a step."""
    found = [call for call in calls if call.step == step and call.kind == kind]
    if not found:
        raise RuntimeError("no %s call in the step %s" % (kind, step))
    return found[-1 if last else 0]


def errors_of(kind, args):
    """The errors a call can give."""
    return next((errs for k, shape, errs in PIPES if k == kind and re.match(shape, args)), ERRORS.get(kind, ()))


def faults_of(calls, signals=False, end="term"):
    faults = []
    for i, call in enumerate(calls):
        if signals:
            faults.append(Fault(call.who, call.kind, call.n, sig=STOP_SIGNALS[i % len(STOP_SIGNALS)], end=end))
        else:
            errs = errors_of(call.kind, call.args)
            faults.append(Fault(call.who, call.kind, call.n, error=errs[call.n % len(errs)], end=end))
    return faults


def can_give(fault, met):
    """Whether the call a fault met (as strace wrote it) can give its error:
    the Nth call of a kind may be another one than in the run that listed
    them (a signal's byte to the wake-up pipe comes when the signal does)."""
    found = CALL.match(met)
    return fault.error is None or not found or fault.error in errors_of(*found.groups())


def survey(tools, end="term"):
    """The calls of a run with no fault: ([Call], interpreter start-up calls
    by process). Raises when that run broke a rule."""
    out, broke, trace = one(tools, 0 if end == "term" else 4095, Fault(end=end))
    if broke:
        raise RuntimeError("the run without a fault broke a rule: %s\n%s" % (broke, out))
    calls, start_up = read_calls(trace)
    if not any(call.step == "stop" for call in calls) and end == "term":
        raise RuntimeError("the sweep saw no call of the stop: its marks or its trace are wrong\n%s" % out)
    return calls, start_up


def injected(trace):
    """The call the fault met, as strace wrote it."""
    for name in sorted(os.listdir(trace)) if os.path.isdir(trace) else []:
        with open(os.path.join(trace, name), errors="replace") as f:
            for line in f:
                if "(INJECTED" in line or "si_code=SI_KERNEL" in line:
                    return line.strip()
    return "(no call met)"


def sweep(faults, tools, jobs=4, report=print):
    """One run for each fault: {index: (fault, the rules it broke)}, and
    how many met their call."""
    broken = {}
    met = [0]

    def run(i):
        out, broke, trace = one(tools, i + 1, faults[i])
        call = injected(trace)
        if call != "(no call met)":
            met[0] += 1
        shutil.rmtree(trace, True)
        return out, broke, call
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for i, (out, broke, call) in enumerate(pool.map(run, range(len(faults)))):
            if broke and not can_give(faults[i], call):
                report("%s, met %s, which cannot give it: not counted (%s)" % (faults[i], call, "; ".join(broke)))
            elif broke:
                broken[i] = (faults[i], broke)
                report("%s, met %s: %s\n%s" % (faults[i], call, "; ".join(broke), out))
    return broken, met[0]


def figures(calls, start_up):
    """The calls per step, per process and per kind, as lines."""
    lines = ["sweep: %d calls of ./run's own (and %s of the interpreter's start, not swept)" % (
        len(calls), ", ".join("%d in the %s" % (n, who) for who, n in sorted(start_up.items())))]
    by_step = collections.Counter(call.step for call in calls)
    order = ["imports", "init"] + [s[0] for s in STEPS] + ["(children)", "(watcher)"]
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
    parser.add_argument("-j", type=int, default=4)
    args = parser.parse_args()
    began = time.monotonic()
    user = pwd.getpwnam(args.user).pw_uid if args.user else None
    tools = Tools(user)
    end = "kill" if args.killed else "term"
    try:
        calls, start_up = survey(tools, end)
        for line in figures(calls, start_up):
            print(line, flush=True)
        if args.killed:
            calls = [call for call in calls if call.who == "watcher"]
        chosen = sample(calls, args.sample) if args.sample else targets(calls, args.every, args.imports)
        if args.only:
            chosen = [call for call in chosen if call.kind in args.only.split(",")]
        faults = faults_of(chosen, args.signal, end)
        steps = collections.Counter(call.step for call in chosen)
        print("sweep: %d runs (%s), per step: %s" % (len(faults), "a stop signal at a call" if args.signal else
                                                     "a call failing", dict(steps)), flush=True)
        broken, met = sweep(faults, tools, args.j)
    finally:
        tools.close()
    print("sweep: %d runs, %d met their call, %d broke a rule, in %.0f s" % (
        len(faults), met, len(broken), time.monotonic() - began))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
