"""The folder a run holds and what it holds with it: the folder's lock
(refusing a folder ./run did not make or another run holds, ending what a
killed run left), the loopback address and the GUI's queue key, and the
record of them the folder's lock file keeps for whoever ends the run."""
import errno
import ipaddress
import os
import secrets
import shutil
import time

from . import errors, lease, locks, marked, procs, queuekey, table, waiting
from .endings import full_disk
from .errors import Failed, Refused
from .output import again, quoted, ways
from .retry import retried

MARK = ".made-by-run"
LOCK = ".run.lock"
# The Unix sockets the phone makes in its folder; a socket's path holds at
# most 107 bytes.
SOCKETS = table.sockets()
SOCKET_PATH_MAX = 108


def where_to(error):
    """The advice for a folder ./run cannot make or write."""
    if error.errno in errors.SHORT_OF:
        return errors.SHORT_OF[error.errno]
    if error.errno in (errno.EACCES, errno.EPERM):
        return "set RUN_ROOT to a folder you can write"
    return "set RUN_ROOT to a folder on a writable file system"


def in_the_way(folder, keep):
    """What keeps this user from making folder anew (deleting all in it but
    keep, a lock file it must write): the top-most such paths."""
    if os.geteuid() == 0:
        return []
    way = []

    def visit(path, top):
        try:
            names = sorted(os.listdir(path))
        except OSError:
            way.append(path)
            return
        if not os.access(path, os.W_OK | os.X_OK):
            if top:
                way.extend([os.path.join(path, n) for n in names] or [path])
            elif names:
                way.append(path)
            return
        for name in names:
            inner = os.path.join(path, name)
            if os.path.isdir(inner) and not os.path.islink(inner):
                visit(inner, False)
    visit(folder, True)
    keep = os.path.join(folder, keep)
    if keep not in way and os.path.lexists(keep) and not os.access(keep, os.W_OK):
        way.append(keep)
    return way


def free_locks(error):
    """The way out of a lock folder on a full file system."""
    return ": free some kB on the file system of %s" % lease.LOCKS if error.full else ""


def port_holder_text(address):
    """The program that holds the phone's SIP port on address, and the way
    to stop it: its pid to this user's or root's eyes, else whose it is."""
    holder = lease.port_holder(address, lease.SIP_PORT)
    if holder is None:
        return "another program (gone now)", "start this one again"
    uid, pids = holder
    whose = "this user" if uid == os.geteuid() else locks.user_name(uid)
    if not pids:
        return ("a program of %s, another user's, which this user may not stop" % whose,
                "ask %s to stop it" % whose)
    return ("%s, a program of %s" % (", ".join("%s (pid %d)" % (name, pid) for pid, name in pids), whose),
            "stop it: " + quoted("kill", *(str(pid) for pid, _ in pids)))


class Place:
    def __init__(self, src, command, second, say, wakeup):
        self.src, self.second, self.say = src, second, say
        self.wakeup = wakeup  # the run's one wait
        self.what = "./run --second-phone" if second else "./run"
        self.pid = os.getpid()
        self.start = locks.start_time(self.pid)
        self.mark = "%d-%s" % (self.pid, secrets.token_hex(6))
        self.state_name = "starting"
        # The folder as typed, absolute, normalised and its links followed:
        # one folder however it is named, and commands that paste anywhere.
        self.typed_root = "RUN_ROOT" in os.environ and os.environ["RUN_ROOT"] != ""
        try:
            self.first = os.path.realpath(os.environ.get("RUN_ROOT") or os.path.join(src, "run-root"))
            self.folder = os.path.realpath(self.first + "2") if second else self.first
        except OSError as e:
            raise Refused("run: refused: RUN_ROOT=%s names a folder from the folder ./run was started in, which is"
                          " gone (%s), so it starts nothing: give RUN_ROOT as an absolute folder, or start ./run"
                          " from a folder that exists" % (quoted(os.environ.get("RUN_ROOT", "")), e.strerror))
        self.logs = None
        self.lock = None           # the folder's, once held
        self.address_lock = None
        self.address = None
        self.key = None            # the GUI's queue key, once held
        self.key_fd = None
        self.made = None           # the first folder claim() made, if it made one
        self.made_files = []       # the mark and lock file claim() made
        self.lock_file = None      # the folder's lock file, once made (held: lock)

    @property
    def claimed(self):
        return self.lock is not None

    def holder_facts(self):
        """This run as its lock files name their holder."""
        return {"pid": self.pid, "start": self.start, "what": self.what, "mark": self.mark, "folder": self.folder}

    def record(self):
        """What the folder's lock file says of this run."""
        info = dict(self.holder_facts(), state=self.state_name)
        if self.address is not None:
            info["address"] = self.address
        if self.key is not None:
            info["queue_key"] = self.key
        return info

    def state(self, state, best_effort=False):
        """The record says what the run is doing; best_effort: as far as it
        can be written (the stop goes on, and the next run copes)."""
        self.state_name = state
        if self.lock:
            try:
                self.lock.write(self.record())
            except OSError:
                if not best_effort:
                    raise

    def check(self):
        """What this run is given (RUN_ADDRESS, RUN_ROOT, TMPDIR) and the
        host's lock folder, refused before anything is made or started."""
        self.check_address()
        self.check_sockets()
        self.check_root()
        self.check_locks()

    def take(self):
        """The folder and a loopback address held for this run."""
        self.claim()
        self.lease_address()

    # -- the folder ------------------------------------------------------

    def check_root(self):
        """A folder ./run did not make, or a TMPDIR it cannot keep its
        queue key's lock in, is refused before anything starts."""
        try:
            queuekey.check_key_lock_dir()
        except locks.LockError as e:
            folder = queuekey.key_lock_dir()
            if not os.path.lexists(folder):
                way = "set TMPDIR to a folder you can write in, or unset it, or make it", quoted("mkdir", "-p", "--",
                                                                                                folder)
            else:
                way = "set TMPDIR to a folder you can write in, or start ./run without it", "env -u TMPDIR " + again()
            raise Refused(ways("run: refused: %s: ./run keeps the GUI queue key's lock file there, so it starts"
                               " nothing" % e, way))
        folder, what = self.folder, "the second phone's folder" if self.second else "the phone's folder"
        if not os.path.lexists(folder):
            return
        if os.path.isdir(folder):
            if os.path.isfile(os.path.join(folder, MARK)) or os.path.isfile(os.path.join(folder, LOCK)):
                return
            if not os.listdir(folder):
                return
            if os.path.isdir(os.path.join(folder, "kolven", "appl")) and os.path.isdir(os.path.join(folder, "logs")):
                why = "has no %s in it: an older ./run made it without one (delete it by hand if so)" % MARK
            else:
                why = "has no %s in it: ./run did not make it" % MARK
        else:
            why = "is not a folder"
        if self.second:
            advice = "move or delete it (the second phone's folder is the first phone's RUN_ROOT with a 2 behind it)"
        else:
            advice = "set RUN_ROOT to a new or empty folder"
        raise Refused("run: refused: %s %s exists and %s; ./run makes its folder anew, which would delete what is in"
                      " it, so it starts nothing: %s" % (what, folder, why, advice))

    def another(self):
        """./run in a folder of its own beside this one (else in the home,
        else in TMPDIR: the first this user can write in), as it pastes."""
        places = [os.path.dirname(self.first), os.path.expanduser("~"), queuekey.key_lock_dir()]
        parent = next((p for p in places if os.path.isabs(p) and os.access(p, os.W_OK | os.X_OK)), places[0])
        base = os.path.join(parent, os.path.basename(self.first))
        n = 2
        while any(os.path.lexists(p) for p in ("%s-%d" % (base, n), "%s-%d2" % (base, n))):
            n += 1
        return again(RUN_ROOT=quoted("%s-%d" % (base, n)), RUN_ADDRESS=None)

    @staticmethod
    def runs(holder):
        """Whether the holder a lock's record names runs and is not done."""
        return locks.alive(holder) and holder.get("state") != "stopped"

    def holder_text(self, holder):
        doing = {"installing": "is installing packages for the phone there",
                 "building": "is building the phone's programs for it",
                 "starting": "is starting the phone there",
                 "running": "runs the phone there",
                 "stopping": "is stopping the phone there"}.get(holder.get("state"), "holds it")
        pid = holder.get("pid")
        try:
            uid = os.stat("/proc/%d" % pid).st_uid
        except OSError:
            uid = os.geteuid()
        said = "run: refused: %s is in use by %s (pid %d), which %s; this one deletes nothing and starts nothing" % (
            self.folder, holder.get("what", "./run"), pid, doing)
        if holder.get("state") == "stopping":
            return ways(said, ("it ends within seconds: start this one again then", again()))
        if uid != os.geteuid() and os.geteuid() != 0:
            # Another user's: only its user (or root) can stop it or join it.
            return ways(said, ("ask %s, whose it is, to stop it, or give this one another folder" % locks.user_name(
                uid), self.another()))
        advice = [("stop that one with Ctrl-C in its terminal, or from here", "kill %d" % pid)]
        if not self.second:
            advice.append(("give this one another folder", self.another()))
            second = locks.held_record(os.path.join(self.first + "2", LOCK))
            if holder.get("what") == "./run" and not (second is not None and self.runs(second)):
                advice.append(("start a second phone beside it", again(["--second-phone"], RUN_ADDRESS=None)))
        return ways(said, *advice)

    def claim(self):
        """Holds the folder's lock. A ./run that holds it is refused; one
        that was killed is ended here (its programs carry its mark), its
        queue and key lock removed, its installation waited for."""
        folder = self.folder
        if os.path.isdir(folder):
            # The lock first: a record is believed only while it is held.
            holder = locks.held_record(os.path.join(folder, LOCK))
            if holder is not None and self.runs(holder):
                raise Refused(self.holder_text(holder))
            self.refuse_in_the_way(in_the_way(folder, LOCK))
        top = folder
        while not os.path.lexists(os.path.dirname(top)) and os.path.dirname(top) != top:
            top = os.path.dirname(top)
        existed = os.path.lexists(folder)
        # What it makes is recorded before a stop signal acts: a stop then
        # removes it.
        try:
            with procs.blocked():
                self.make_lock(folder, top, existed)
        except OSError as e:
            self.unmake()
            path = getattr(e, "filename", None)
            if e.errno in (errno.ENOSPC, errno.EDQUOT):
                raise Refused(full_disk(path or folder, e.strerror)) from None
            raise Refused("run: refused: ./run cannot make the phone's folder %s (%s%s), so it starts nothing: %s" % (
                folder, "%s: " % path if path and path != folder else "", e.strerror or e, where_to(e)))
        lock = self.lock_file
        killed = None
        until = time.monotonic() + 30
        with waiting.Loop(self.wakeup) as loop:
            while True:
                # Watched before it looks: its holder's record, written or
                # replaced after, wakes the wait.
                loop.watch([lock.path])
                if lock.take():
                    break
                holder = lock.read()
                if self.runs(holder):
                    lock.close()
                    raise Refused(self.holder_text(holder))
                # One that stopped lets its lock go by itself; one that was
                # killed leaves its marked programs.
                left = marked.marked(holder["mark"]) if holder and holder.get("mark") and \
                    holder.get("state") != "stopped" else []
                if time.monotonic() >= until:
                    lock.close()
                    raise Refused("run: refused: %s is still held by %s, which was killed; what it left did not end"
                                  " within 30 s: %s" % (folder, self.holder_name(holder), " ".join(map(str, left))))
                if left:
                    if killed is None:
                        killed = holder
                        self.tell_killed(holder)
                    marked.end_marked(holder["mark"])
                elif holder is not None:
                    # What held it is ending: the lock itself wakes the wait.
                    locks.lock_within(lock.fd, until - time.monotonic(), self.wakeup)
                else:
                    # Taken a moment ago: its run names itself next.
                    loop.wait(until - time.monotonic())
        if not lock.writable:
            lock.close()
            self.refuse_in_the_way([lock.path])
        self.lock = lock
        before = lock.read()
        if before and before.get("state") != "stopped" and before.get("mark"):
            pids, queue, key_lock = marked.end_run(before)
            installing = marked.installing(before)
            if installing:
                if killed is None:
                    killed = before
                    self.tell_killed(before)
                self.say("run: the killed %s's package installation (pid %d) goes on; waiting for it to end (a package"
                         " manager stopped half-way leaves the system's packages broken)"
                         % (before.get("what", "./run"), min(installing)))
                with waiting.Loop(self.wakeup) as loop:
                    while installing:
                        loop.wait(pids=installing)
                        installing = marked.installing(before)
            left = ["%d program%s" % (len(pids), "" if len(pids) == 1 else "s")] if pids else []
            if queue:
                left.append("its GUI queue %08x" % before["queue_key"])
            if key_lock:
                left.append("its queue key lock")
            if killed is None:
                # (told in one line)
                self.say("run: %s in %s was killed; %s; going on" % (
                    self.holder_name(before), self.folder,
                    "ended what it left: " + ", ".join(left) if left else "nothing of it was left"))
            else:
                self.say("run: ended what the killed %s left%s; going on" % (
                    before.get("what", "./run"), (": " + ", ".join(left)) if left else " (nothing was left)"))
        lock.write(self.record())

    def tell_killed(self, holder):
        self.say("run: %s in %s was killed; ending what it left" % (self.holder_name(holder), self.folder))

    def make_lock(self, folder, top, existed):
        """The folder (top the first one made), its mark when it is empty,
        and its lock file, each recorded as it is made."""
        os.makedirs(folder, exist_ok=True)
        if not existed:
            self.made = top
        if not os.listdir(folder):
            self.made_files.append(MARK)
            errors.write_file(os.path.join(folder, MARK), b"")
        if not os.path.lexists(os.path.join(folder, LOCK)):
            self.made_files.append(LOCK)
        self.lock_file = locks.LockFile(os.path.join(folder, LOCK))

    def refuse_in_the_way(self, paths):
        """Refuses a folder with files this user cannot delete, naming them."""
        if not paths:
            return
        owners = []
        for path in paths:
            owner = locks.owner_name(path)
            if owner not in owners:
                owners.append(owner)
        said = ("run: refused: %s %s holds files of %s that this ./run cannot delete: %s; ./run makes its folder anew,"
                " so it deletes nothing and starts nothing" % (
                    "the second phone's folder" if self.second else "the phone's folder", self.folder,
                    " and ".join(owners), ", ".join(paths)))
        mine = all(os.lstat(path).st_uid == os.geteuid() for path in paths)
        if mine:
            # This user's own, closed to it: it may open and remove them.
            raise Refused(ways(said, ("remove them", quoted("chmod", "-R", "u+w", "--", *paths) + " && " + quoted(
                "rm", "-rf", "--", *paths)), ("give this one another folder", self.another())))
        # Another user's files are theirs to remove.
        raise Refused(ways(said, ("ask %s, whose they are, to remove them, or give this one another folder" % " and ".join(
            owners), self.another())))

    @staticmethod
    def holder_name(holder):
        if not holder:
            return "a ./run (pid ?)"
        return "%s (pid %s)" % (holder.get("what", "./run"), holder.get("pid", "?"))

    @staticmethod
    def check_locks():
        """The host's lock folder takes this user's address locks."""
        try:
            lease.own_lock_dir()
        except locks.LockError as e:
            raise Refused("run: refused: %s; this one makes nothing and starts nothing%s" % (e, free_locks(e)))

    def check_sockets(self):
        """The Unix sockets the phone makes in its folder fit in a socket
        address (108 bytes with its end)."""
        longest = max((os.path.join(self.folder, name) for name in SOCKETS), key=lambda p: len(os.fsencode(p)))
        if len(os.fsencode(longest)) >= SOCKET_PATH_MAX:
            raise Refused("run: refused: the phone's folder %s is too long for the Unix sockets the phone makes in it"
                          " (%s is %d bytes, at most %d fit), so it makes nothing and starts nothing: set RUN_ROOT"
                          " to a folder at most %d bytes long" % (
                              self.folder, longest, len(os.fsencode(longest)), SOCKET_PATH_MAX - 1,
                              SOCKET_PATH_MAX - 1 - (len(os.fsencode(longest)) - len(os.fsencode(self.folder)))))

    @staticmethod
    def check_address():
        """RUN_ADDRESS, when given, names an IPv4 loopback address."""
        given = os.environ.get("RUN_ADDRESS")
        if not given:
            return
        loopback = ipaddress.IPv4Network("127.0.0.0/8")
        try:
            address = ipaddress.IPv4Address(given)
        except ValueError:
            address = None
        if address is None or address not in loopback:
            why = "is not an IPv4 loopback address (127.x.y.z)"
        elif address == loopback.broadcast_address:
            why = "is the loopback range's broadcast address, where no phone can be reached"
        elif address == loopback.network_address:
            why = "is the loopback range's network address, where no phone can be reached"
        else:
            return
        raise Refused("run: refused: RUN_ADDRESS=%s %s; this one makes nothing and starts nothing: leave RUN_ADDRESS"
                      " unset (./run takes a free address) or give one such as 127.0.0.2" % (quoted(given), why))

    def lease_address(self):
        """A loopback address no running phone of this host uses, held for
        this run's life; RUN_ADDRESS names one, refused while held."""
        given = os.environ.get("RUN_ADDRESS")
        for address in [given] if given else lease.addresses():
            if self.take_address(address, given):
                return
        raise Failed("run: no free loopback address for the phone")

    def take_address(self, address, given):
        """Holds address when it is free (given: RUN_ADDRESS, refused while
        held); whether it holds it."""
        until = time.monotonic() + 30
        while True:
            try:
                # Held and recorded before a stop signal acts.
                with procs.blocked():
                    lock, holder = lease.take_address(address, self.holder_facts())
                    self.address_lock = lock
            except locks.LockError as e:
                raise Refused("run: refused: ./run holds its loopback address by a lock file, so it starts nothing:"
                              " %s%s" % (e, free_locks(e)))
            if lock or not given or not holder or locks.alive(holder) or time.monotonic() >= until:
                break
            # A killed run's watcher is ending its programs: until it lets
            # the lock go.
            locks.wait_free(lease.address_lock_path(address), until - time.monotonic(), self.wakeup)
        if lock is None:
            if given:
                by = "%s in %s" % (self.holder_name(holder), holder.get("folder", "?")) if holder else \
                    "a ./run of another user"
                raise Refused("run: refused: the address %s (RUN_ADDRESS) is in use by %s; this one deletes"
                              " nothing and starts nothing: give another, or leave RUN_ADDRESS unset (./run takes a"
                              " free address): %s" % (address, by, again(RUN_ADDRESS=None)))
            return False
        if not lease.sip_port_free(address):
            self.address_lock = None
            lock.remove()
            if given:
                by, stop = port_holder_text(address)
                raise Refused("run: refused: the address %s (RUN_ADDRESS): its SIP port %d (UDP) is in use by %s;"
                              " this one deletes nothing and starts nothing: leave RUN_ADDRESS unset (./run takes a"
                              " free address) or give another, or %s" % (address, lease.SIP_PORT, by, stop))
            return False
        self.address = address
        self.lock.write(self.record())
        return True

    def make_folder(self):
        """Made anew: all but the lock this run holds."""
        for name in os.listdir(self.folder):
            if name == LOCK:
                continue
            path = os.path.join(self.folder, name)
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.rmtree(path)
            else:
                os.unlink(path)
        errors.write_file(os.path.join(self.folder, MARK), b"")
        logs = os.path.join(self.folder, "logs")
        os.makedirs(logs)
        self.logs = logs

    def hold_queue_key(self):
        """The GUI's queue key (of kolven/appl) held as the test roots hold
        theirs; the lock file records it for whoever ends this run."""
        with procs.blocked():
            self.key, self.key_fd = queuekey.hold_queue_key(self.folder)
        self.lock.write(self.record())

    def refused(self):
        """A run refused once it held its folder: it says so there, and
        leaves nothing it made."""
        if self.claimed:
            self.state("stopped", best_effort=True)
        self.unmake()

    def unmake_unfilled(self):
        """A run that stopped before it made its folder anew leaves nothing
        it made (its mark and lock files, the folders it made)."""
        if self.logs is None:
            self.unmake()

    def unmake(self):
        """A refused run leaves no folder or file it made."""
        for lock in (self.lock, self.lock_file):
            if lock is not None:
                lock.close()
        self.lock = self.lock_file = None
        for name in self.made_files:
            try:
                os.unlink(os.path.join(self.folder, name))
            except OSError:
                pass
        self.made_files = []
        if self.made is None:
            return
        path = self.folder
        while True:
            try:
                os.rmdir(path)
            except OSError:
                break
            if path == self.made:
                break
            path = os.path.dirname(path)
        self.made = None

    def release(self):
        """The queue, its key and the address let go; the folder's record
        says the run stopped (its lock goes with this process). Each goes
        whatever fails before it; the first failure is raised then."""
        failed = []

        def step(do, *args):
            try:
                do(*args)
            except OSError as e:
                failed.append(e)
        if self.key is not None:
            # (tried once more: what it leaves stays for good)
            retried(queuekey.remove_queue, failed, self.key, errors=True)
            step(queuekey.release_queue_key, self.key, self.key_fd)
        self.state("stopped", best_effort=True)
        if self.address_lock is not None:
            step(self.address_lock.remove)
            self.address_lock = None
        if failed:
            raise failed[0]
