"""What the phone needs before it starts: the missing packages installed,
its programs built."""
import os
import time

from . import follow
from .errors import Failed, Refused


class Build:
    def __init__(self, src, build, children, say):
        self.src, self.build, self.children, self.say = src, build, children, say
        self.install_log = None

    def check_deps(self):
        """deps.txt, the packages the phone needs, is there to read."""
        path = os.path.join(self.src, "deps.txt")
        if not os.path.isfile(path) or not os.access(path, os.R_OK):
            raise Refused("run: refused: %s is missing or unreadable: ./run installs the packages it names, so it"
                          " starts nothing: restore it (git checkout -- deps.txt), or give RUN_BUILD a built folder"
                          " to run as it is" % path)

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
        """Missing packages only. The installation runs in a session of its
        own, unmarked: nothing that stops ./run stops it, and the stop waits
        for it (a package manager stopped half-way leaves the system's
        packages broken). Its output goes to a file ./run shows as it comes."""
        if not self.missing_packages():
            return
        state("installing")
        log = os.path.join(logs, "install.out")
        self.install_log = follow.Log(log)
        installer = self.children.spawn([os.path.join(self.src, "scripts", "install-deps.sh")], log=log,
                                        role="installer", marked=False, deathsig=None)
        while installer.poll() is None:
            self.show_install()
            self.children.wakeup.wait_proc(installer, 0.2)
        self.show_install()
        rc = installer.returncode
        self.children.installer = None
        if rc != 0:
            raise Failed("run: the package installation failed (status %d)" % rc, rc)

    def show_install(self):
        for line in self.install_log.lines():
            self.say(line)

    def end_install(self):
        """The stop: an installation under way ends first."""
        installer = self.children.installer
        if installer is not None and installer.poll() is None:
            self.say("run: the package installation ends first (a package manager stopped half-way leaves the"
                     " system's packages broken)")
            while installer.poll() is None:
                self.show_install()
                time.sleep(0.2)
            self.show_install()

    def make(self, state):
        state("building")
        if not os.path.isfile(os.path.join(self.build, "build.ninja")):
            rc = self.children.relayed(["cmake", "-S", self.src, "-B", self.build, "-G", "Ninja"], stream="stderr")
            if rc != 0:
                raise Failed(status=rc)
        rc = self.children.relayed(["cmake", "--build", self.build])
        if rc != 0:
            raise Failed(status=rc)
