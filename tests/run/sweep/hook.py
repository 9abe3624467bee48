"""The sweep's hold on one ./run, loaded in its supervisor after run's own
lines: each step marked in the trace as it begins (a getxattr of
MARK + its name, a kind of call ./run never makes), strace attached to
the supervisor as the step a fault aims at begins, the watcher traced by a
strace of its own, and the run stopped once it has followed the phone
through its guide and a reboot.

Set by the sweep in the environment (and taken out of it, so that no
child sees them):
  SWEEP_STEPS    the steps, as JSON [[name, module, qualified name], ...]
  SWEEP_AIM      the step whose start strace attaches at, and
  SWEEP_ATTACH   that strace's options (space separated)
  SWEEP_AIM_START  else, in that step, the start of a child (its name
                 and which of that name, "NAME#K") strace attaches at
  SWEEP_WATCHER  the watcher's strace options
  SWEEP_PROGRAMS the options of a strace of its own for the installation
                 script and the build (JSON {"installer": [...], "builder":
                 [...]}: the process ./run starts, not its children)
  SWEEP_END      "kill": the run is killed (SIGKILL) where it follows
                 its logs; "follow": stopped (SIGTERM) there; else stopped
                 once the phone has registered again after a reboot, or a
                 program stopped by itself (with --production, once the
                 factory station has started)"""
import importlib
import json
import os
import re
import signal
import subprocess
import sys
import time

MARK = "/.sweep-step/"
# A child's start marked as it begins (START + its name; "NAME#K" is the
# Kth of that name in the step) and as it ends (START alone): the calls of
# two starts of the same shape are told apart.
START = "/.sweep-start/"
STRACE = "/usr/bin/strace"
ATTACHED = MARK + "attached"
attached = []
tracers = []  # the strace attached here (one)
current = ["init"]
OWN = "(sweep)"


def mark(name, prefix=MARK):
    try:
        os.getxattr(prefix + name, "user.sweep")
    except OSError:
        pass


def start_name(argv):
    """A child's name in its start's mark: its program's (and script's)."""
    names = [os.path.basename(str(a)) for a in argv[:3]]
    return "+".join(n for n in names if re.fullmatch(r"[\w.-]+", n) and not n.startswith("-"))


def attach(options):
    """strace attached to this process: its calls from here on are the
    traced ones (strace answers the getxattr of ATTACHED once it holds
    it). strace is let go only once its start has returned here: the calls
    of that start (its pipe read, its closes) are never counted, however
    late this process runs after the fork; from then on it makes none but
    the getxattr of ATTACHED and its sleeps until the step's mark."""
    from runphone import marked
    env = {k: v for k, v in os.environ.items() if k != marked.MARK_VAR}
    seen = ["-P", ATTACHED] if "-P" in options else []
    tracer = subprocess.Popen(["/bin/sh", "-c", 'read -r _; exec "$@"', "sh", STRACE, "-p", str(os.getpid())] +
                              options + seen + ["-e", "inject=getxattr:retval=0"],
                              env=env, stdin=subprocess.PIPE, start_new_session=True)
    # (kept: a Popen let go is polled, a wait4, as it goes and at the next start)
    tracers.append(tracer)
    tracer.stdin.close()
    while True:
        try:
            os.getxattr(ATTACHED, "user.sweep")
            return
        except OSError:
            time.sleep(0.002)


def owner(qualified):
    """(the class or module that holds a function, its name)."""
    module, name = qualified
    holder = importlib.import_module(module)
    *path, last = name.split(".")
    for part in path:
        holder = getattr(holder, part)
    return holder, last


def marked_step(name, f, aim, options):
    def step(*args, **kw):
        if name == aim and not attached and not aim_start:
            attached.append(True)
            attach(options)
        mark(name)
        current[0] = name
        starts.clear()
        return f(*args, **kw)
    return step


aim_start = os.environ.pop("SWEEP_AIM_START", "")
starts = {}  # the starts of each name in the current step


def marked_start(start, aim, options):
    """procs.start, each start marked (START), strace attached at the one
    aim_start names in the step aim."""
    def marked(argv, *args, **kw):
        name = start_name(argv)
        starts[name] = starts.get(name, 0) + 1
        which = "%s#%d" % (name, starts[name])
        if current[0] == aim and which == aim_start and not attached:
            attached.append(True)
            attach(options)
            mark(current[0])
        mark(name, START)
        try:
            return start(argv, *args, **kw)
        finally:
            mark("", START)
    return marked


def own(do):
    """do() marked as the sweep's own calls, then back in the step."""
    mark(OWN)
    try:
        return do()
    finally:
        mark(current[0])


def program_of(argv):
    """Which of ./run's children a strace of its own may follow: "watcher",
    "installer" (the installation script), "builder" (cmake), or None."""
    if len(argv) > 2 and str(argv[2]).endswith("/watcher.py"):
        return "watcher"
    if str(argv[0]).endswith("/scripts/install-deps.sh"):
        return "installer"
    return "builder" if argv[0] == "cmake" else None


def watcher_traced(start, options, programs=None):
    """procs.start, with the watcher (options), the installation script
    and the build (programs: their options) each under a strace of its
    own."""
    from runphone import marked
    programs = dict(programs or {}, watcher=options)

    def traced(argv, *args, **kw):
        own = programs.get(program_of(argv))
        if own:
            env = dict(kw.get("env") or os.environ)
            mark_value = env.pop(marked.MARK_VAR, None)
            keep = ["-E", "%s=%s" % (marked.MARK_VAR, mark_value)] if mark_value is not None else []
            argv = [STRACE, "-D"] + keep + own + ["--"] + list(argv)
            kw["env"] = env
        return start(argv, *args, **kw)
    return traced


def main(supervisor, run):
    from runphone import follow, procs, programs
    steps = json.loads(os.environ.pop("SWEEP_STEPS"))
    aim = os.environ.pop("SWEEP_AIM", "")
    options = os.environ.pop("SWEEP_ATTACH", "").split()
    watcher = os.environ.pop("SWEEP_WATCHER", "").split()
    traced = json.loads(os.environ.pop("SWEEP_PROGRAMS", "{}"))
    end = os.environ.pop("SWEEP_END", "")
    me = os.getpid()
    for name, module, qualified in steps:
        holder, last = owner((module, qualified))
        f = holder.__dict__[last] if isinstance(holder, type) else getattr(holder, last)
        if isinstance(f, staticmethod):
            setattr(holder, last, staticmethod(marked_step(name, f.__func__, aim, options)))
        else:
            setattr(holder, last, marked_step(name, f, aim, options))
    procs.start = marked_start(watcher_traced(procs.start, watcher, traced), aim, options)

    # The end: where it follows the logs, or after the guide, a reboot
    # asked for as the phone's own reboot tool asks, and the phone back.
    opened, registered = follow.Follower.open, follow.Follower.registered
    ending = signal.SIGKILL if end == "kill" else signal.SIGTERM

    def followed(self):
        opened(self)
        if end in ("kill", "follow"):
            own(lambda: os.kill(me, ending))

    times = []

    def again(self):
        registered(self)
        times.append(True)
        if len(times) == 1:
            own(lambda: open(os.path.join(self.folder, ".standin", "reboot-requested"), "w").close())
        else:
            own(lambda: os.kill(me, ending))
    follow.Follower.open, follow.Follower.registered = followed, again
    reported = follow.Follower.report_stopped

    def stopped(self):
        # A program that stopped by itself (the phone will not register
        # again): the end now.
        reported(self)
        if self.reported:
            own(lambda: os.kill(me, ending))
    follow.Follower.report_stopped = stopped
    station = programs.Programs.start_station

    def started(self, *row):
        proc = station(self, *row)
        own(lambda: os.kill(me, ending))
        return proc
    programs.Programs.start_station = started
    mark("init")
    return supervisor.main([run] + sys.argv[1:])
