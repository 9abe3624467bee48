"""What the phone needs before it starts: the missing packages installed,
its programs built."""
import errno
import os
import shutil
import stat

from . import errors, locks, logfiles, marked, procs, sudo, table, waiting
from .endings import how_ended
from .errors import Failed, Refused
from .output import again, quoted

# The build's programs the phone runs, in the build folder (factorytest:
# ./run --production).
PROGRAMS = table.built()
# The host's programs it runs, each with the package that has it (Xvfb:
# without a display).
HOST_PROGRAMS = (("sox", "sox"), ("/usr/sbin/kamailio", "kamailio"),
                 ("/usr/sbin/kamcmd", "kamailio"), ("Xvfb", "xvfb"))


def unusable(path):
    """Why this user cannot run the program at path (None: it can): the
    first folder on its way it cannot enter, or the program missing or not
    executable for it, each with its owner and mode."""
    def told(p, st):
        return "%s of %s with mode %04o" % (p, locks.owner_name(p), stat.S_IMODE(st.st_mode))
    parts = os.path.abspath(path).split(os.sep)
    for n in range(2, len(parts) + 1):
        p = os.sep.join(parts[:n])
        try:
            st = os.stat(p)
        except FileNotFoundError:
            return "%s is missing" % p
        except PermissionError:
            folder = os.path.dirname(p)
            return "this user cannot enter the folder %s" % told(folder, os.stat(folder))
        except OSError as e:
            # (a disk's error, or a shortage: told as itself with its way out)
            raise errors.named(e, p) from None
        if n < len(parts) and not stat.S_ISDIR(st.st_mode):
            return "%s is not a folder" % p
    if stat.S_ISDIR(st.st_mode):
        return "%s is a folder" % path
    if not errors.may(path, os.X_OK):
        return "this user may not run it: it is %s" % told(path, st)
    return None


def runnable(path):
    """Whether path is a program this user may run; a disk's error there is
    raised, naming it (told as itself, not as a missing program)."""
    try:
        st = os.stat(path)
    except (FileNotFoundError, NotADirectoryError, PermissionError):
        return False
    except OSError as e:
        raise errors.named(e, path) from None
    return stat.S_ISREG(st.st_mode) and errors.may(path, os.X_OK)


# Where a host's programs are installed, in PATH or not.
SYSTEM_FOLDERS = ("/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin")


# The folders execvp searches when PATH is unset (the C library's default).
DEFAULT_PATH = os.confstr("CS_PATH") or "/bin:/usr/bin"
# Whether ./run was given a PATH (search_path).
path_given = True


def search_path():
    """PATH as execvp searches it: an unset or empty one is the system's
    default path, for ./run and every program it starts."""
    global path_given
    path_given = bool(os.environ.get("PATH"))
    if not path_given:
        os.environ["PATH"] = DEFAULT_PATH


def told_path():
    """PATH as a sentence names it."""
    return os.environ["PATH"] + ("" if path_given else ", the system's default: ./run was given no PATH")


def with_folder(folder):
    """The command that starts this ./run again with folder at the end of
    its PATH (all as typed but PATH)."""
    if path_given:
        return again(PATH='"$PATH"%s%s' % (os.pathsep, quoted(folder)))
    return again(PATH=quoted(os.environ["PATH"] + os.pathsep + folder))


def installed_elsewhere(program):
    """The path of a program installed in a system folder that PATH lacks."""
    if os.path.isabs(program):
        return None
    for folder in SYSTEM_FOLDERS:
        path = os.path.join(folder, program)
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    return None


def mending(path, why, build, given):
    """What makes a built program at path that this user may not run usable
    (why: unusable's sentence): made executable by whoever may, or removed
    so that the build makes it anew (./run's build, else by hand when
    given: RUN_BUILD); the build itself for a missing one (when build holds
    a build). "" when this user can do neither."""
    if why.startswith("this user may not run it"):
        ways = []
        if os.geteuid() in (0, os.stat(path).st_uid):
            ways.append("make it executable (%s)" % quoted("chmod", "+x", path))
        if os.access(os.path.dirname(path), os.W_OK | os.X_OK):
            rm = quoted("rm", "--", path)
            ways.append("remove it so that the build makes it again (%s)" % (
                rm + " && " + quoted("cmake", "--build", build) if given else rm))
        return ", or ".join(ways)
    if why.startswith(path) and os.path.isfile(os.path.join(build, "build.ninja")):
        return "build it (%s)" % quoted("cmake", "--build", build)
    return ""


def own_checkout(src):
    """The command that clones the checkout src (another user's) into a
    new folder in this user's home; None when src is no git checkout or
    the home cannot take it."""
    dot = os.path.join(src, ".git")
    try:
        if os.path.isdir(dot):
            gitdir = dot
        else:
            with open(dot) as f:
                text = f.read().strip()
            if not text.startswith("gitdir:"):
                return None
            gitdir = os.path.join(src, text[len("gitdir:"):].strip())
    except OSError:
        return None
    home = os.path.expanduser("~")
    if not (os.path.isabs(home) and os.path.isdir(home) and os.access(home, os.W_OK | os.X_OK)):
        return None
    dest = os.path.join(home, os.path.basename(src))
    for n in range(2, 100):
        if not os.path.lexists(dest):
            break
        dest = os.path.join(home, "%s-%d" % (os.path.basename(src), n))
    # (git serves another user's repository only to a clone that trusts it)
    return quoted("git", "clone", "--no-local", "-u", quoted("git", "-c", "safe.directory=" + gitdir, "upload-pack"),
                  src, dest)


class Build:
    def __init__(self, src, build, children, say, given=False):
        self.src, self.build, self.children, self.say = src, build, children, say
        self.given = given     # RUN_BUILD named it: taken as it is (nothing installed or built)
        self.install_log = None
        self.installer = None  # the package installation under way

    def check(self, production, display):
        """What the phone's programs need, refused before anything is made
        or started: with RUN_BUILD (given) its programs and the host's;
        else deps.txt and a build folder this user can write."""
        if self.given:
            self.check_programs(production, display)
        else:
            self.check_deps()
            self.check_writable(production)

    def check_deps(self):
        """deps.txt, the packages the phone needs, is a file there to read."""
        path = os.path.join(self.src, "deps.txt")
        restore = "give RUN_BUILD a built folder to run as it is, or restore it: " + quoted(
            "git", "-C", self.src, "checkout", "--", "deps.txt")
        why = None
        try:
            fd = os.open(path, os.O_RDONLY | os.O_CLOEXEC)
            try:
                if not stat.S_ISREG(os.fstat(fd).st_mode):
                    why = "is not a file"
            finally:
                os.close(fd)
        except FileNotFoundError:
            why = "is missing"
        except OSError as e:
            way = errors.SHORT_OF.get(e.errno) or ("give this user read access to it, or " + restore if e.errno in (
                errno.EACCES, errno.EPERM) else restore)
            raise Refused("run: refused: %s cannot be read (%s): ./run installs the packages it names, so it starts"
                          " nothing: %s" % (path, e.strerror, way)) from None
        if why:
            raise Refused("run: refused: %s %s: ./run installs the packages it names, so it starts nothing: %s"
                          % (path, why, restore))

    def check_writable(self, production):
        """A build folder (or the checkout it would be made in) this user
        cannot write is refused before anything is built, naming its owner
        and the ways out that work: the build as it is (RUN_BUILD) when its
        programs are built, a checkout of this user's own."""
        build = self.build
        if os.path.isdir(build):
            closed = [p for p in (build, os.path.join(build, ".ninja_log"), os.path.join(build, ".ninja_deps"))
                      if os.path.lexists(p) and not errors.may(p, os.W_OK | (os.X_OK if p == build else 0))]
            what = "that folder" if closed[:1] == [build] else "its file %s" % closed[0] if closed else ""
        else:
            folder = os.path.dirname(build)
            while not os.path.isdir(folder):
                folder = os.path.dirname(folder)
            closed = [] if errors.may(folder, os.W_OK | os.X_OK) else [folder]
            what = "the folder it is made in, %s," % folder
        if not closed:
            return
        owner = locks.owner_name(closed[0])
        built = os.path.isdir(build) and all(unusable(self.program(name)) is None for name in PROGRAMS
                                              if production or not table.row(name).production)
        ways = []
        if built:
            ways += ["run: run its programs as %s built them:" % owner, "       " + again(RUN_BUILD=quoted(build))]
        clone = own_checkout(self.src)
        if clone:
            ways += ["run: %sbuild them in a checkout of your own:" % ("or " if ways else ""), "       " + clone]
        if not ways:
            ways = ["run: ask %s, whose it is, to build them there, then start ./run with RUN_BUILD set to it" % owner]
        raise Refused("\n".join(["run: refused: ./run builds the phone's programs in %s, and %s is %s's with mode"
                                  " %04o, which this user cannot write, so it builds nothing and starts nothing" % (
                                      build, what, owner, stat.S_IMODE(os.stat(closed[0]).st_mode))] + ways))

    def program(self, name):
        return os.path.join(self.build, PROGRAMS[name])

    def check_programs(self, production, display):
        """Every program the phone runs is there for this user to run: the
        build's (given: RUN_BUILD names the build, so a fault is refused
        before anything starts; else the build just made them) and the
        host's (with RUN_BUILD nothing installs them)."""
        build = quoted(self.build)
        for name in PROGRAMS:
            if table.row(name).production and not production:
                continue
            path = self.program(name)
            why = unusable(path)
            if why is None:
                continue
            fix = mending(path, why, self.build, self.given)
            if self.given:
                raise Refused("run: refused: RUN_BUILD=%s: its program %s cannot be run: %s; so it starts nothing: %s"
                              "give RUN_BUILD a build folder with the phone's programs built for this user (cmake -S"
                              " %s -B FOLDER && cmake --build FOLDER), or leave it unset (./run builds them)"
                              % (build, PROGRAMS[name], why, fix + ", or " if fix else "", quoted(self.src)))
            if fix:
                raise Failed("run: the build's %s cannot be run (%s): %s, then start ./run again" % (path, why, fix))
            raise Failed("run: the build made no %s that this user can run (%s): build it by hand to see why (cmake"
                         " --build %s)" % (path, why, build))
        self.check_host(display, self.given)

    @staticmethod
    def check_host(display, given):
        """The host's programs the phone runs are installed, in PATH (given:
        RUN_BUILD, with which ./run installs nothing)."""
        for program, package in HOST_PROGRAMS:
            if program == "Xvfb" and display:
                continue
            # (its own look first: a disk's error there is told as itself)
            if any(runnable(os.path.join(folder, program)) for folder in (
                    [""] if os.path.isabs(program) else os.environ.get("PATH", "").split(os.pathsep))) and \
                    shutil.which(program) is not None:
                continue
            elsewhere = installed_elsewhere(program)
            folder = elsewhere and os.path.dirname(elsewhere)
            # (told only where its folder in PATH finds it)
            if elsewhere is not None and shutil.which(program, path=os.environ["PATH"] + os.pathsep + folder):
                raise (Refused if given else Failed)(
                    "run: %s%s, which the phone runs, is installed (%s) but not in PATH (%s), so it starts nothing:"
                    " start ./run with its folder in PATH: %s" % (
                        "refused: " if given else "", program, elsewhere, told_path(), with_folder(folder)))
            where = "" if os.path.isabs(program) else " in PATH"
            install = quoted(*(["apt-get"] if os.geteuid() == 0 else ["sudo", "apt-get"]), "install", "-y", package)
            if given:
                raise Refused("run: refused: %s, which the phone runs, is not installed (no %s%s), and ./run with"
                              " RUN_BUILD installs nothing, so it starts nothing: leave RUN_BUILD unset (./run installs"
                              " what deps.txt names), or install it: %s" % (package, program, where, install))
            raise Failed("run: %s, which the phone runs, is still not installed (no %s%s): install it: %s"
                         % (package, program, where, install))

    def missing_packages(self):
        path = os.path.join(self.src, "deps.txt")
        try:
            with open(path) as f:
                wanted = [w.strip() for w in f if w.strip() and not w.strip().startswith("#")]
        except OSError as e:
            raise errors.named(e, path) from None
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
        self.install_log = logfiles.Log(log)
        env = dict(self.children.env, **{marked.INSTALL_VAR: self.children.env[marked.MARK_VAR]})
        installer = self.children.spawn(argv, log=log, keep=self.keep_installer, marked=False, deathsig=None,
                                        env=env, apart=True)
        self.follow_install(installer)
        rc = installer.returncode
        self.installer = None
        if rc != 0:
            # ./run ends with the status a shell gives the installation.
            status = procs.status(-rc) if rc < 0 else rc
            said = "status %d" % status + (", %s" % how_ended(installer) if rc < 0 else "")
            unknown = self.unknown_packages(missing)
            if unknown:
                raise Failed("run: the package installation failed (%s): deps.txt names %s, which no package source"
                             " of this host has: correct %s or add the package source that has %s, then start ./run"
                             " again" % (said, " and ".join(unknown), os.path.join(self.src, "deps.txt"),
                                         "it" if len(unknown) == 1 else "them"), status)
            raise Failed(sudo.by_hand("run: the package installation failed (%s; see %s)" % (said, log), script,
                                      missing), status)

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
                if procs.ended(installer) is not None or hurried():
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
        if installer is not None and procs.ended(installer) is None:
            self.say("run: the package installation ends first (a package manager stopped half-way leaves the"
                     " system's packages broken; Ctrl-C again stops ./run and leaves it running)")
            self.follow_install(installer, lambda: self.children.stop_state.hurried)
            if procs.ended(installer) is None:
                self.say("run: the package installation (pid %d) goes on by itself; the next ./run in this folder"
                         " waits for it" % installer.pid)

    def make_ready(self, logs, state, production, display):
        """The packages the phone needs installed (logs: the run's logs
        folder, state: the run's state), its programs built, and each there
        to run."""
        self.install(logs, state)
        self.make(state)
        self.check_programs(production, display)

    def make(self, state):
        state("building")
        if not os.path.isfile(os.path.join(self.build, "build.ninja")):
            rc = self.children.relayed(["cmake", "-S", self.src, "-B", self.build, "-G", "Ninja"], stream="stderr")
            if rc != 0:
                raise Failed(status=rc)
        rc = self.children.relayed(["cmake", "--build", self.build])
        if rc != 0:
            limit = procs.process_limit(refused=True) if self.children.refused else None
            raise Failed("run: the build could not start a process (its lines above): " + limit if limit else "",
                         status=rc)
