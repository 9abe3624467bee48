"""What the phone needs before it starts: the missing packages installed,
its programs built."""
import os

from . import follow, marked, procs, sudo, waiting
from .errors import Failed, Refused
from .output import quoted


class Build:
    def __init__(self, src, build, children, say):
        self.src, self.build, self.children, self.say = src, build, children, say
        self.install_log = None
        self.installer = None  # the package installation under way

    def check_deps(self):
        """deps.txt, the packages the phone needs, is there to read."""
        path = os.path.join(self.src, "deps.txt")
        if not os.path.isfile(path) or not os.access(path, os.R_OK):
            raise Refused("run: refused: %s is missing or unreadable: ./run installs the packages it names, so it"
                          " starts nothing: restore it (%s), or give RUN_BUILD a built folder to run as it is"
                          % (path, quoted("git", "-C", self.src, "checkout", "--", "deps.txt")))

    def missing_packages(self):
        with open(os.path.join(self.src, "deps.txt")) as f:
            wanted = [w.strip() for w in f if w.strip() and not w.strip().startswith("#")]
        if not wanted:
            return []
        try:
            _, out = self.children.capture(["dpkg-query", "-W", "-f=${Package}\t${db:Status-Status}\n"] + wanted)
        except OSError:
            return wanted
        installed = {line.split("\t")[0] for line in out.splitlines() if line.endswith("\tinstalled")}
        return [w for w in wanted if w not in installed]

    def install(self, logs, state):
        """Missing packages only. Not as root, sudo asks for the password
        first (sudo.py). The installation runs apart, carrying the run's
        mark as its own (INSTALL_VAR): nothing that stops ./run stops it, and
        the stop waits for it (a package manager stopped half-way leaves the
        system's packages broken), as does the next run should this one be
        killed. Its output goes to a file ./run shows as it comes."""
        missing = self.missing_packages()
        if not missing:
            return
        state("installing")
        script = os.path.join(self.src, "scripts", "install-deps.sh")
        argv = [script]
        if os.geteuid() != 0:
            sudo.authenticate(self.children.wakeup, missing, script, self.say)
            argv.append("-n")
        log = os.path.join(logs, "install.out")
        self.install_log = follow.Log(log)
        env = dict(self.children.env, **{marked.INSTALL_VAR: self.children.env[marked.MARK_VAR]})
        installer = self.children.spawn(argv, log=log, keep=self.keep_installer, marked=False, deathsig=None,
                                        env=env, apart=True)
        self.follow_install(installer)
        rc = installer.returncode
        self.installer = None
        if rc != 0:
            unknown = self.unknown_packages(missing)
            if unknown:
                raise Failed("run: the package installation failed (status %d): deps.txt names %s, which no package"
                             " source of this host has: correct %s or add the package source that has %s, then start"
                             " ./run again" % (rc, " and ".join(unknown), os.path.join(self.src, "deps.txt"),
                                               "it" if len(unknown) == 1 else "them"), rc)
            raise Failed("run: the package installation failed (status %d; see %s): %s" % (
                rc, log, sudo.by_hand(script, missing)), rc)

    def keep_installer(self, proc):
        self.installer = proc

    def unknown_packages(self, names):
        """Those of names no package source of this host knows."""
        unknown = []
        for name in names:
            try:
                rc, out = self.children.capture(["apt-cache", "show", "--no-all-versions", name])
            except OSError:
                return []
            if rc != 0 or not out.strip():
                unknown.append(name)
        return unknown

    def follow_install(self, installer, hurried=lambda: False):
        """The installation's lines shown as they come, until it ended (or
        the stop is hurried), woken by its log and its end (SIGCHLD)."""
        with waiting.Loop(self.children.wakeup, poll=0.2) as loop:
            while True:
                loop.watch([self.install_log.path])
                self.show_install()
                if installer.poll() is not None or hurried():
                    break
                loop.wait()
        # What it wrote as it ended.
        self.show_install()

    def show_install(self):
        for line in self.install_log.lines():
            self.say(line)

    def end_install(self):
        """The stop: an installation under way ends first; a second stop
        signal leaves it running by itself (the next ./run waits for it)."""
        installer = self.installer
        if installer is not None and installer.poll() is None:
            self.say("run: the package installation ends first (a package manager stopped half-way leaves the"
                     " system's packages broken; Ctrl-C again stops ./run and leaves it running)")
            self.follow_install(installer, lambda: procs.state.hurried)
            if installer.poll() is None:
                self.say("run: the package installation (pid %d) goes on by itself; the next ./run in this folder"
                         " waits for it" % installer.pid)

    def make(self, state):
        state("building")
        if not os.path.isfile(os.path.join(self.build, "build.ninja")):
            rc = self.children.relayed(["cmake", "-S", self.src, "-B", self.build, "-G", "Ninja"], stream="stderr")
            if rc != 0:
                raise Failed(status=rc)
        rc = self.children.relayed(["cmake", "--build", self.build])
        if rc != 0:
            raise Failed(status=rc)
