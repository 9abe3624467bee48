"""Children and signals as ./run, the PBX stand-in and two_calls.py handle
them: the child set-up that ties a child to its parent's life, its start
with the stop signals held back, and the exit status a stop signal gives."""
import ctypes
import errno
import os
import re
import resource
import signal
import stat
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
                # (this very fork was refused: what held the count up may
                # have ended by now)
                e.advice = process_limit(refused=True)
            raise
        except subprocess.SubprocessError:
            # (its set-up in the child failed; the child tells no more)
            raise errors.Failed("run: %s (%s) failed in the child's set-up before its program ran (its process group"
                                " and signals): this host refused a step of it (dmesg tells more): please report this"
                                " line" % (name, set_up(kw, cwd))) from None
    return proc


# What a sentence naming the limit a start met holds (./run's, the PBX
# stand-in's, the stand-in tools'): ./run tells it once.
LIMIT_MET = "met their limit ("
# A start a program's output says the system refused: a line naming the
# limit, a shell's "Cannot fork", a program's EAGAIN, Python's refused thread.
REFUSED_FORK = re.compile(r"%s|Cannot fork|can't start new thread|(fork|spawn|[Tt]hread).*%s" % (
    re.escape(LIMIT_MET), re.escape(os.strerror(errno.EAGAIN))))
# The processes and threads a whole phone takes, besides whatever else of
# the user runs: ./run and its programs, kamailio's children, the GUI's and
# the daemon's threads held 26 at most through a start (sampled every
# 20 ms); twice that and room for the stand-in tools and a call's baresip.
PHONE_TASKS = 64


def told_refused(text):
    """Whether a program's text tells of a start the system refused."""
    return REFUSED_FORK.search(text) is not None


def refused_way():
    """The way out of a start the system refused: the limit it met, else
    what a refused start (EAGAIN) is told with."""
    return process_limit(refused=True) or errors.SHORT_OF[errno.EAGAIN]


def with_limit(text):
    """A failure's sentence that tells of a start refused (a program's
    line in it), the limit's way out put behind it when the limit is what
    refused it and the sentence does not name it yet."""
    if not text or LIMIT_MET in text or not told_refused(text):
        return text
    limit = process_limit(refused=True)
    return text + ": " + limit if limit else text


def process_limit(refused=False):
    """The way out when a fork or a thread was refused (EAGAIN) since a
    limit was met: the pids limit of a cgroup that holds this process
    (pids.max), else this user's process limit (ulimit -u; root has none);
    None when neither was near. refused: a start was seen refused (what it
    started has ended since: the count may be lower now)."""
    cgroup = cgroup_limit(refused)
    if cgroup:
        return cgroup
    soft, hard = resource.getrlimit(resource.RLIMIT_NPROC)
    if soft == resource.RLIM_INFINITY or os.getuid() == 0:
        return None
    count = user_tasks()
    if count is None:
        return None
    if count < soft - 2 and not refused:
        return None
    said = "this user's processes and threads%s %sulimit -u: %d)" % (
        " (%d)" % count if count >= soft - 2 else "", LIMIT_MET, soft)
    needed = soft + PHONE_TASKS
    if hard != resource.RLIM_INFINITY and hard < needed:
        return said + (", and its hard limit %d leaves no room for the %d a phone takes besides the rest: end some of"
                       " them, or ask an administrator to raise this user's hard limit to %d (a line \"%s hard nproc"
                       " %d\" in /etc/security/limits.conf, then a new login), then start ./run again" % (
                           hard, PHONE_TASKS, needed, user_name(), needed))
    return said + (": end some of them, or raise the soft limit in the shell that starts ./run (room for the %d a"
                   " phone takes), then start ./run again: ulimit -Su %d" % (PHONE_TASKS, needed))


def tasks_left():
    """How many more processes and threads this process may start before a
    limit refuses one (this user's soft limit, a pids cgroup's); None when
    none limits it."""
    left = []
    soft = resource.getrlimit(resource.RLIMIT_NPROC)[0]
    count = user_tasks() if soft != resource.RLIM_INFINITY and os.getuid() != 0 else None
    if count is not None:
        left.append(soft - count)
    for folder in pids_cgroups():
        try:
            with open(os.path.join(folder, "pids.max")) as f, open(os.path.join(folder, "pids.current")) as g:
                most, current = f.read().strip(), int(g.read())
        except (OSError, ValueError):
            continue
        if most.isdigit():
            left.append(int(most) - current)
    return min(left) if left else None


def user_name():
    import pwd
    try:
        return pwd.getpwuid(os.getuid()).pw_name
    except KeyError:
        return str(os.getuid())


# Where the cgroups of this process are told and mounted (a test's seam).
CGROUP_OF = "/proc/self/cgroup"
MOUNTS = "/proc/self/mountinfo"


def cgroup_limit(refused=False):
    """The way out when a pids cgroup that holds this process is at its
    limit (near it, or any lower than a phone takes when a start was seen
    refused), else None."""
    for folder in pids_cgroups():
        try:
            with open(os.path.join(folder, "pids.max")) as f:
                most = f.read().strip()
            with open(os.path.join(folder, "pids.current")) as f:
                count = int(f.read())
        except (OSError, ValueError):
            continue
        if not most.isdigit():
            continue
        most = int(most)
        if count < most - 2 and not (refused and most < count + PHONE_TASKS):
            continue
        limit = os.path.join(folder, "pids.max")
        needed = max(most, count) + PHONE_TASKS
        command = "echo %d >%s" % (needed, limit)
        said = "the processes and threads (%d) of the cgroup %s %spids.max: %d): end some of them, or raise" \
               " that limit (room for the %d a phone takes), then start ./run again: " % (
                   count, folder, LIMIT_MET, most, PHONE_TASKS)
        if os.access(limit, os.W_OK):
            return said + command
        return said + "ask an administrator to run: sudo sh -c '%s'" % command
    return None


def pids_cgroups():
    """The folders of the pids cgroups that hold this process, its own
    first, then each above it up to its hierarchy's mount."""
    try:
        with open(CGROUP_OF) as f:
            held = [line.rstrip("\n").split(":", 2) for line in f]
        with open(MOUNTS) as f:
            mounts = [line.split() for line in f]
    except OSError:
        return []
    found = []
    for entry in held:
        if len(entry) != 3:
            continue
        v2 = entry[0] == "0" and entry[1] == ""
        if not v2 and "pids" not in entry[1].split(","):
            continue
        # Where its hierarchy is mounted: a mount its limit can be raised
        # through first.
        places = []
        for m in mounts:
            dash = m.index("-") if "-" in m else len(m)
            kind = m[dash + 1] if dash + 1 < len(m) else ""
            options = m[dash + 3].split(",") if dash + 3 < len(m) else []
            if (kind != "cgroup2") if v2 else (kind != "cgroup" or "pids" not in options):
                continue
            rel = os.path.relpath(entry[2], m[3])
            if not rel.startswith(".."):
                places.append((m[4], os.path.normpath(os.path.join(m[4], rel))))
        places.sort(key=lambda place: not os.access(place[1], os.W_OK))
        for point, folder in places[:1]:
            while True:
                found.append(folder)
                if folder == point:
                    break
                folder = os.path.dirname(folder)
    return found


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
        named = getattr(f, "name", f)
        if isinstance(named, int):
            try:
                return "a pipe" if stat.S_ISFIFO(os.fstat(named).st_mode) else "descriptor %d" % named
            except OSError:
                return "descriptor %d" % named
        return named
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
