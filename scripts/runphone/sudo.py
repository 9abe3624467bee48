"""Root for the package installation when ./run is not root. sudo first
asks for the password on ./run's terminal, in the foreground (a Ctrl-C
there stops ./run with nothing installed); the installation then runs
apart with sudo -n, in a process group of its own in ./run's session:
sudo trusts that terminal's session, while no terminal signal or kill of
./run's group reaches it."""
import errno
import os
import signal
import subprocess

from . import procs
from .errors import Called, Failed, named, short_of
from .output import quoted, ways

# What the installation ignores: a closed terminal, and the terminal's
# stop of a background group (sudo may touch the terminal).
IGNORED = (signal.SIGHUP, signal.SIGTTOU, signal.SIGTTIN)


TERMINAL = "/dev/tty"


def has_terminal():
    """Whether ./run has a terminal to ask on; a terminal it has but cannot
    open or close raises, naming it."""
    try:
        fd = os.open(TERMINAL, os.O_RDWR | os.O_NOCTTY | os.O_CLOEXEC)
    except OSError as e:
        # (no controlling terminal; no such device in this container)
        if e.errno in (errno.ENXIO, errno.ENOENT):
            return False
        raise
    try:
        os.close(fd)
    except OSError as e:
        raise named(e, TERMINAL) from None
    return True


def by_hand(said, installer, missing=None):
    """The sentence said with the way out for packages ./run could not
    install: the installer on a terminal (and, with the missing packages,
    an administrator's apt-get where sudo refuses this user)."""
    way = ("install them on a terminal, then start ./run again", quoted(installer))
    if not missing:
        return ways(said, way)
    return ways(said, way, ("where sudo refuses you, ask an administrator to run this, then start ./run again",
                            admin_install(missing)))


def for_admin(said, missing):
    """The sentence said with the way out of a user sudo refused: the
    administrator's command (root's), for this user to ask for."""
    return ways(said, ("ask an administrator to run this, then start ./run again", admin_install(missing)))


def admin_install(missing):
    return quoted("apt-get", "install", "-y", *missing)


def sudo(wakeup, args, quiet, say):
    """sudo with args in ./run's own group (the terminal's foreground, its
    session): its exit status. It asks on the terminal; its own lines are
    shown once it ended, none when a stop signal ended it (a Ctrl-C at its
    prompt makes it say a password is required). Ended with ./run's stop,
    within its bounds."""
    started = []
    said = []
    try:
        # (kept as it starts: a stop signal taken as the start returns
        # still finds it to end)
        procs.start(["sudo"] + args, started.append, stdin=subprocess.DEVNULL,
                    stdout=subprocess.DEVNULL if quiet else None,
                    stderr=subprocess.DEVNULL if quiet else subprocess.PIPE)
        proc = started[0]
        if not quiet:
            try:
                wakeup.read_through(proc.stderr.fileno(), said.append)
            finally:
                proc.stderr.close()
        rc = wakeup.wait_proc(proc)
    except BaseException:
        if started:
            wakeup.end(started[0], "sudo", say)
        raise
    lines = b"".join(said).decode(errors="replace").splitlines()
    if lines:
        say(*lines)
    return rc


def authenticate(wakeup, missing, installer, say):
    """Makes sure sudo -n may run the installation: asks for the password on
    the terminal when sudo needs one, or raises Failed with the command to
    run by hand."""
    packages = " ".join(missing)
    try:
        if sudo(wakeup, ["-n", "true"], True, say) == 0:
            return
    except OSError as e:
        said = "run: packages are missing (%s) and this ./run is not root and cannot run sudo: %s: %s" % (
            packages, what_failed(e), e.strerror)
        raise Failed(said + short_of(e) if short_of(e) else for_admin(said, missing)) from None
    try:
        asks = has_terminal()
    except OSError as e:
        said = "run: packages are missing (%s) and sudo needs a password that this ./run cannot ask on its" \
               " terminal: %s: %s" % (packages, what_failed(e), e.strerror)
        raise Failed(said + short_of(e) if short_of(e) else by_hand(said, installer)) from None
    if not asks:
        raise Failed(by_hand("run: packages are missing (%s) and sudo needs a password that this ./run cannot ask"
                             " without a terminal" % packages, installer))
    say("run: packages are missing (%s); sudo asks for your password to install them" % packages)
    rc = sudo(wakeup, ["-v"], False, say)
    if rc != 0:
        raise Failed(for_admin("run: sudo did not let this ./run install the missing packages (%s; status %d),"
                               " nothing was installed" % (packages, rc), missing))


def what_failed(error):
    """The file an error names, else the call it came from (errors.doing)."""
    return error.filename or (error.told() if isinstance(error, Called) else "the start of sudo")


def apart(setup):
    """preexec_fn of the installation: setup's, then a process group of its
    own, what IGNORED names ignored."""
    def inner():
        setup()
        os.setpgid(0, 0)
        for s in IGNORED:
            signal.signal(s, signal.SIG_IGN)
    return inner
