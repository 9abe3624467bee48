"""./run: installs what is missing, builds, and runs the whole phone in a
folder of its own (README.md, Start and What ./run prints; docs/run.md).

One process and one loop: it waits on its children (SIGCHLD), its signals
and its programs' logs (inotify) at once, with its timers in-process, so it
forks nothing while the phone idles. Every program it starts has its own
session and log file (no terminal signal or group kill reaches it, and its
output never reaches the terminal), dies with it (SIGTERM at its death) and
carries its mark; a watcher in a session of its own ends the marked ones if
it is killed outright.

Its parts: place (the folder and what it holds), build (install and
build), children and programs (what it starts and their stop), follow
(the loop that follows the logs) and guide."""
import os
import signal
import sys

from . import follow, guide, hold, procs
from .build import Build
from .children import Children
from .errors import Failed, Refused, Stop
from .output import Output
from .place import LOCK, Place
from .programs import Programs


def on_signal(signum, frame):
    # The first one stops ./run; the stop itself is never cut short.
    quiet()
    raise Stop(procs.status(signum))


def quiet():
    for s in procs.STOP_SIGNALS:
        signal.signal(s, lambda *_: None)


class Run:
    def __init__(self, args, wakeup):
        self.src = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        second = "--second-phone" in args[1:]
        self.out = Output()
        say = self.out.say
        self.place = Place(self.src, args[0], second, say, wakeup.sleep)
        self.children = Children(dict(os.environ, **{hold.MARK_VAR: self.place.mark}), say, wakeup)
        build = os.environ.get("RUN_BUILD") or os.path.join(self.src, "build")
        self.build = Build(self.src, build, self.children, say)
        self.loop = follow.Loop(wakeup)
        self.programs = Programs(self.src, build, self.place, self.children, say, self.loop.wait,
                                 tls="--tls" in args[1:], production="--production" in args[1:])

    def say(self, *lines):
        self.out.say(*lines)

    def joins(self):
        """--second-phone: the first phone's PBX answers."""
        first = self.place.first
        ctl = "unix:" + os.path.join(first, "pbx", "kamailio.ctl")
        ready = os.path.join(first, "pbx", "pbx.json")
        return os.path.exists(ready) and os.path.getsize(ready) > 0 and self.children.capture(
            ["/usr/sbin/kamcmd", "-s", ctl, "core.version"])[0] == 0

    def main(self):
        place = self.place
        place.check_address()
        if not os.environ.get("RUN_BUILD"):
            self.build.check_deps()
        place.check_root()
        if place.second and not self.joins():
            raise Refused("run: --second-phone joins a running ./run with the same RUN_ROOT: none runs in %s; start"
                          " ./run first, or give this one the RUN_ROOT that ./run was started with" % place.first)
        place.claim()
        place.lease_address()
        self.children.start_watcher(os.path.join(self.src, "scripts", "runphone", "watcher.py"),
                                    os.path.join(place.folder, LOCK), [place.lock.fd, place.address_lock.fd],
                                    dict(self.children.env, PHONE_ROOT=place.folder))
        place.make_folder()
        self.out.fallback = os.path.join(place.logs, "run.out")
        if not os.environ.get("RUN_BUILD"):
            self.build.install(place.logs, place.state)
            self.build.make(place.state)
        place.state("starting")
        self.programs.start_all()
        follower = follow.Follower(self.programs, self.loop, self.say, lambda: guide.guide(self.programs))
        follower.open()
        place.state("running")
        follower.run()

    def stop(self):
        """Whole, whatever comes meanwhile: the installation first, then the
        programs in reverse order, then whatever carries this run's mark."""
        quiet()
        self.place.state("stopping")
        self.say("", "run: stopping")
        self.build.end_install()
        self.children.stop(self.place.mark, self.programs.stop_splash)
        self.place.release()
        self.children.end_watcher()
        self.say("run: stopped" + ("; logs in " + self.place.logs if self.place.logs else ""))


def unforeseen(error, logs):
    """One sentence for an error nobody foresaw; its details in a file."""
    import tempfile
    import traceback
    details = "".join(traceback.format_exception(error))
    try:
        if logs and os.path.isdir(logs):
            path = os.path.join(logs, "run-error.txt")
            with open(path, "w") as f:
                f.write(details)
        else:
            fd, path = tempfile.mkstemp(prefix="run-error-", suffix=".txt")
            with os.fdopen(fd, "w") as f:
                f.write(details)
        where = "its details are in " + path
    except OSError:
        return "run: an unforeseen error stopped it: %s\n%s" % (error, details.rstrip())
    return "run: an unforeseen error stopped it (%s: %s); %s: please report them" % (
        type(error).__name__, error, where)


def main(argv):
    for arg in argv[1:]:
        if arg not in ("--production", "--tls", "--second-phone"):
            sys.stderr.write("usage: ./run [--production] [--tls] | ./run --second-phone\n")
            return 2
    run = Run(argv, procs.Wakeup())
    signal.signal(signal.SIGCHLD, lambda *_: None)
    for s in procs.STOP_SIGNALS:
        signal.signal(s, on_signal)
    signal.pthread_sigmask(signal.SIG_UNBLOCK, procs.STOP_SIGNALS)
    try:
        try:
            run.main()
            status = 0
        except Stop as e:
            status = e.status
        except Failed as e:
            quiet()
            if e.text:
                run.say(e.text)
            status = e.status
        except Refused as e:
            quiet()
            if run.place.claimed:
                run.place.state("stopped")
            run.place.unmake()
            sys.stderr.write(str(e) + "\n")
            return 1
        except Exception as e:
            quiet()
            run.say(unforeseen(e, run.place.logs))
            status = 1
    except Stop as e:
        status = e.status
    if run.place.claimed:
        run.stop()
    elif status in (procs.status(s) for s in procs.STOP_SIGNALS):
        run.say("", "run: stopping", "run: stopped")
    return status
