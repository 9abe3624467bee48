"""The mark a run's programs carry in their environment: finding and ending
the processes that carry it, and ending what a killed run left."""
import os
import select
import signal
import time

from . import lease, locks, queuekey, waiting
from .retry import retried

MARK_VAR = "PHONE_RUN_MARK"
# The package installation of a run carries the run's mark in this one
# instead: ending a run's programs never cuts it short.
INSTALL_VAR = "PHONE_RUN_INSTALL"


def environments(exclude=()):
    """(pid, the entries of its environment as a set of bytes) of each
    process this one may read (not this one, nor those excluded)."""
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid() or int(name) in exclude:
            continue
        try:
            with open("/proc/%s/environ" % name, "rb") as f:
                entries = set(f.read().split(b"\0"))
        except OSError:
            continue
        yield int(name), entries


def marked(mark, exclude=(), var=MARK_VAR):
    """The pids of the processes that carry the mark (not this one, nor
    those excluded)."""
    entry = ("%s=%s" % (var, mark)).encode()
    return [pid for pid, entries in environments(exclude) if entry in entries]


def end_marked(mark, grace=3.0, exclude=(), wake=None, hurried=lambda: False, tell=None, given_up=5.0):
    """Ends the processes carrying the mark: SIGTERM, SIGKILL to those left
    after grace seconds (at once once hurried() says so; wake is a
    descriptor that turns readable then), waiting on their pidfds; tell
    (when given) is told the pids it then kills. Gives up on those that
    outlive given_up seconds more. Returns the pids found at first."""
    first = None
    now = time.monotonic()
    term_until, until = now + grace, now + grace + given_up
    told = False
    while True:
        pids = marked(mark, exclude)
        if first is None:
            first = pids
        now = time.monotonic()
        if not pids or now >= until:
            return first
        kill = now >= term_until or hurried()
        if kill and tell is not None and not told:
            told = True
            tell(pids)
        fds = []
        try:
            for pid in pids:
                try:
                    fd = os.pidfd_open(pid)
                except OSError:
                    continue
                fds.append(fd)
                try:
                    signal.pidfd_send_signal(fd, signal.SIGKILL if kill else signal.SIGTERM)
                except OSError:
                    pass
            # Until each has ended, or the next step is due.
            due = until if kill else term_until
            alive = list(fds)
            while alive and time.monotonic() < due and (kill or not hurried()):
                ready = select.select(alive + ([wake] if wake is not None else []), [], [],
                                      max(due - time.monotonic(), 0))[0]
                alive = [fd for fd in alive if fd not in ready]
                if wake is not None and wake in ready:
                    waiting.drain(wake)
        finally:
            for fd in fds:
                waiting.let_go(fd)


def installing(info):
    """The pids of the package installation a run started, while it runs."""
    return marked(info["mark"], var=INSTALL_VAR) if info.get("mark") else []


def end_run(info, holder=False, failed=None):
    """Ends what a run that was killed left: its marked programs, its GUI
    queue by the key it recorded, that key's lock file and its address's
    (holder: this process holds it, as the run's watcher). Each step is
    tried once more after an error (retried) and goes whatever fails before
    it. With failed (a list), each step's failure is added to it; else the
    first is raised at the end. Returns (pids ended, queue removed, key
    lock removed)."""
    errors = [] if failed is None else failed

    def step(do, *args, **kw):
        return retried(do, errors, *args, **kw)
    pids = (step(end_marked, info["mark"]) or []) if info.get("mark") else []
    queue = lock = False
    if info.get("queue_key") is not None:
        queue = step(queuekey.remove_queue, info["queue_key"], errors=True)
        lock = step(queuekey.drop_queue_key, info["queue_key"], errors=True)
    if info.get("address"):
        step(locks.drop_held, lease.address_lock_path(info["address"]), 0, held=holder, errors=True)
    if errors and failed is None:
        raise errors[0]
    return pids, queue, lock
