"""What a run holds and what it leaves to end: its folder and its loopback
address (flock'd files naming their holder), the mark its programs carry in
their environment, and the GUI's queue with its key lock.

Lock files are 0644 and held with flock on whatever descriptor this user
may open (flock holds on a read-only one too), and a file that is there is
never opened with O_CREAT: another user's lock file in a sticky folder
(fs.protected_regular) is tested, never made anew.

  hold.py queue-key ROOT COMMAND...  runs COMMAND holding a free GUI queue
  key for ROOT (PHONE_QUEUE_KEY, its lock file PHONE_QUEUE_KEY_LOCK, removed
  by COMMAND while it holds it)"""
import ctypes
import errno
import fcntl
import json
import os
import pwd
import select
import signal
import socket
import stat
import sys
import threading
import time

if __package__:
    from . import procs
else:  # hold.py queue-key, started as a script
    sys.path[0] = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    from runphone import procs  # noqa: E402

MARK_VAR = "PHONE_RUN_MARK"
# The package installation of a run carries the run's mark in this one
# instead: ending a run's programs never cuts it short.
INSTALL_VAR = "PHONE_RUN_INSTALL"
# The host's lock folder (every user's runs see it, whatever TMPDIR says):
# one folder of address lock files per user in it.
LOCKS = "/tmp/phone-run-locks"
# The phone's SIP port on its address.
SIP_PORT = 5060


class LockError(Exception):
    """A lock file or folder that cannot be made or opened; its text says
    which and why."""


def start_time(pid):
    """The process's start time (clock ticks since boot), or None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid, "rb") as f:
            return int(f.read().rsplit(b")", 1)[1].split()[19])
    except (OSError, IndexError, ValueError):
        return None


def alive(info):
    """Whether the process a holder record names still runs."""
    return bool(info) and info.get("start") is not None and start_time(info.get("pid", 0)) == info["start"]


def open_lock(path):
    """A descriptor of the lock file at path: read-write where this user may
    write it, else read-only; made (0644 whatever the umask) when missing."""
    while True:
        try:
            return os.open(path, os.O_RDWR | os.O_CLOEXEC)
        except PermissionError:
            return os.open(path, os.O_RDONLY | os.O_CLOEXEC)
        except FileNotFoundError:
            pass
        try:
            fd = os.open(path, os.O_RDWR | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC, 0o644)
        except FileExistsError:
            continue
        try:
            os.fchmod(fd, 0o644)
        except OSError:
            os.unlink(path)
            os.close(fd)
            raise
        return fd


def held_by_other(fd, path):
    """Takes the lock of fd; True when another process holds it. A file
    its holder removed meanwhile is not the one at path: None then."""
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        return True
    try:
        return False if os.path.samestat(os.fstat(fd), os.stat(path)) else None
    except FileNotFoundError:
        return None


class LockFile:
    """A file held with flock by this process (and those given its
    descriptor), holding one JSON line about its holder."""

    def __init__(self, path):
        self.path = path
        self.fd = open_lock(path)

    def take(self):
        while True:
            held = held_by_other(self.fd, self.path)
            if held is not None:
                return not held
            os.close(self.fd)
            self.fd = open_lock(self.path)

    @property
    def writable(self):
        return fcntl.fcntl(self.fd, fcntl.F_GETFL) & os.O_ACCMODE == os.O_RDWR

    def remove(self):
        """Removes the file while it is held, then lets it go."""
        try:
            remove(self.path)
        finally:
            self.close()

    def read(self):
        return read_info(self.path)

    def write(self, info):
        data = (json.dumps(info) + "\n").encode()
        try:
            os.pwrite(self.fd, data, 0)
            os.ftruncate(self.fd, len(data))
        except OSError as e:
            raise OSError(e.errno, e.strerror, self.path) from None

    def close(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None


def remove(path):
    """Removes a file this run made (gone already is no matter), trying
    once more should it fail; then the error is raised."""
    for again in (False, True):
        try:
            os.unlink(path)
            return
        except FileNotFoundError:
            return
        except OSError:
            if again:
                raise


def read_info(path):
    """The holder record in a lock file, or None while it is being written
    or empty."""
    try:
        with open(path, "rb") as f:
            line = f.read().split(b"\n", 1)[0]
        info = json.loads(line)
        return info if isinstance(info, dict) else None
    except (OSError, ValueError):
        return None


def marked(mark, exclude=(), var=MARK_VAR):
    """The pids of the processes that carry the mark (not this one, nor
    those excluded)."""
    entry = ("\0%s=%s\0" % (var, mark)).encode()
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid() or int(name) in exclude:
            continue
        try:
            with open("/proc/%s/environ" % name, "rb") as f:
                env = b"\0" + f.read() + b"\0"
        except OSError:
            continue
        if entry in env:
            found.append(int(name))
    return found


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
            waiting = list(fds)
            while waiting and time.monotonic() < due and (kill or not hurried()):
                ready = select.select(waiting + ([wake] if wake is not None else []), [], [],
                                      max(due - time.monotonic(), 0))[0]
                waiting = [fd for fd in waiting if fd not in ready]
                if wake is not None and wake in ready:
                    procs.drain(wake)
        finally:
            for fd in fds:
                os.close(fd)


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


def owner_name(path):
    try:
        uid = os.lstat(path).st_uid
    except OSError:
        return "?"
    try:
        return pwd.getpwuid(uid).pw_name
    except KeyError:
        return "uid %d" % uid


# The GUI's queue key: ftok of PHONE_ROOT/kolven/appl with 3641, held by a
# lock file in TMPDIR (or /tmp) as the test roots hold theirs.
def key_lock_dir():
    return os.environ.get("TMPDIR") or "/tmp"


def key_lock_path(key):
    return os.path.join(key_lock_dir(), "phoneroot.key-%08x" % key)


def check_key_lock_dir():
    """Raises LockError unless this user can make the key's lock file there."""
    try:
        if not os.path.isdir(key_lock_dir()):
            raise NotADirectoryError(errno.ENOTDIR, os.strerror(errno.ENOTDIR))
        if not os.access(key_lock_dir(), os.W_OK | os.X_OK):
            raise PermissionError(errno.EACCES, os.strerror(errno.EACCES))
    except OSError as e:
        if e.errno in (errno.ENOSPC, errno.EDQUOT):
            raise LockError("the file system of %s (TMPDIR) is full (%s): free some kB there" % (key_lock_dir(), e.strerror))
        raise LockError("%s (TMPDIR) is not a folder this user can write in (%s)" % (key_lock_dir(), e.strerror))


def ftok(path, proj):
    """The System V IPC key of path and proj, as the phone's programs make it."""
    libc = ctypes.CDLL(None, use_errno=True)
    key = libc.ftok(os.fsencode(path), proj)
    if key == -1:
        e = ctypes.get_errno()
        raise OSError(e, os.strerror(e), path)
    return key & 0xffffffff


def hold_queue_key(root):
    """Makes root/kolven/appl with a key no one else holds and holds its
    lock file. Returns (key, descriptor)."""
    kolven = os.path.join(root, "kolven")
    appl = os.path.join(kolven, "appl")
    for n in range(256):
        os.makedirs(appl, exist_ok=True)
        key = ftok(appl, 3641)
        path = key_lock_path(key)
        try:
            fd = open_lock(path)
        except PermissionError:
            fd = None  # a file this user cannot read: held, as far as it can tell
        held = True if fd is None else held_by_other(fd, path)
        if held is None:
            os.close(fd)
            continue  # its holder let it go (removed it) meanwhile
        if not held:
            try:
                for name in os.listdir(kolven):
                    if name.startswith(".appl-taken-"):
                        os.rmdir(os.path.join(kolven, name))
            except OSError:
                release_queue_key(key, fd)
                raise
            return key, fd
        if fd is not None:
            os.close(fd)
        # Kept aside until a free key is found: the next folder is another inode.
        os.rename(appl, os.path.join(kolven, ".appl-taken-%d" % n))
    raise LockError("no free GUI queue key for %s" % root)


def release_queue_key(key, fd):
    """Removes the key's lock file while it is held, then lets it go."""
    try:
        remove(key_lock_path(key))
    finally:
        os.close(fd)


def lock_within(fd, seconds):
    """Takes fd's lock, waiting at most seconds for its holder to let it go
    (woken by the lock itself, bounded by a timer signal); whether it was
    taken."""
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return True
    except BlockingIOError:
        pass
    if seconds <= 0 or threading.current_thread() is not threading.main_thread():
        return False

    def expired(*_):
        raise TimeoutError
    old = signal.signal(signal.SIGALRM, expired)
    try:
        signal.setitimer(signal.ITIMER_REAL, seconds)
        fcntl.flock(fd, fcntl.LOCK_EX)
        return True
    except TimeoutError:
        return False
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, old)


def drop_held(path, wait):
    """Removes a lock file once it can be held, waiting at most wait
    seconds for its holder (which may still be ending): whether it was
    removed."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_CLOEXEC)
    except OSError:
        return False
    try:
        if not lock_within(fd, wait) or not os.path.samestat(os.fstat(fd), os.stat(path)):
            return False
        os.unlink(path)
        return True
    except (OSError, TimeoutError):
        return False
    finally:
        os.close(fd)


def drop_queue_key(key, wait=5.0):
    """Removes a key's lock file once it can be held: a process of the run
    that held it may still be ending."""
    return drop_held(key_lock_path(key), wait)


def remove_queue(key):
    """Removes the System V message queue of the key, if there is one."""
    libc = ctypes.CDLL(None, use_errno=True)
    qid = libc.msgget(ctypes.c_int(key), 0)
    if qid < 0:
        return False
    return libc.msgctl(qid, 0, None) == 0  # IPC_RMID


def installing(info):
    """The pids of the package installation a run started, while it runs."""
    return marked(info["mark"], var=INSTALL_VAR) if info.get("mark") else []


def end_run(info, holder=False):
    """Ends what a run that was killed left: its marked programs, its GUI
    queue by the key it recorded, that key's lock file and its address's
    (holder: this process holds it, as the run's watcher). Returns (pids
    ended, queue removed, key lock removed)."""
    pids = end_marked(info["mark"]) if info.get("mark") else []
    queue = lock = False
    if info.get("queue_key") is not None:
        queue = remove_queue(info["queue_key"])
        lock = drop_queue_key(info["queue_key"])
    if info.get("address"):
        path = address_lock_path(info["address"])
        if holder:
            try:
                os.unlink(path)
            except OSError:
                pass
        else:
            drop_held(path, 0)
    return pids, queue, lock


# -- addresses ---------------------------------------------------------------

def addresses():
    """The loopback addresses a run may lease, 127.0.0.1 first."""
    for b in range(4):
        for c in range(1, 255):
            yield "127.0.%d.%d" % (b, c)


def sip_port_free(address):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        s.bind((address, SIP_PORT))
        return True
    except OSError:
        return False
    finally:
        s.close()


def address_lock_path(address, uid=None):
    return os.path.join(LOCKS, str(os.getuid() if uid is None else uid), "address-" + address)


def lock_folder_text(path, st):
    """A folder or file at path as its owner, kind and mode say it."""
    kind = "a folder" if stat.S_ISDIR(st.st_mode) else "a link" if stat.S_ISLNK(st.st_mode) else "a file"
    return "%s is %s of %s with mode %04o" % (path, kind, owner_name(path), stat.S_IMODE(st.st_mode))


def check_locks_folder():
    """The host's lock folder as ./run makes it: a folder open to all and
    sticky (1777), as /tmp. Root puts a folder's mode right; a file or
    link in its place, or a folder this user cannot mend, raises LockError
    naming its owner and mode and the command that mends it."""
    try:
        st = os.lstat(LOCKS)
    except FileNotFoundError:
        try:
            os.mkdir(LOCKS, 0o1777)
        except FileExistsError:
            pass
        st = os.lstat(LOCKS)
    if not stat.S_ISDIR(st.st_mode):
        raise LockError("%s where every user's ./run keeps its address locks in a folder, and ./run deletes"
                        " nothing it did not make: remove it (sudo rm -- %s)" % (lock_folder_text(LOCKS, st), LOCKS))
    if stat.S_IMODE(st.st_mode) == 0o1777:
        return
    if os.geteuid() == 0 or st.st_uid == os.geteuid():
        os.chmod(LOCKS, 0o1777)
        return
    raise LockError("%s: every user's ./run keeps its address locks there, so this user cannot keep its own: have it"
                    " made open to all as ./run makes it (sudo chmod 1777 %s)" % (lock_folder_text(LOCKS, st), LOCKS))


def own_lock_dir():
    """This user's folder in the host's lock folder, made when missing (the
    host's one sticky and open to all, as /tmp)."""
    mine = os.path.dirname(address_lock_path("-"))
    try:
        check_locks_folder()
        try:
            os.mkdir(mine, 0o755)
            os.chmod(mine, 0o755)
        except FileExistsError:
            pass
        st = os.lstat(mine)
        if not stat.S_ISDIR(st.st_mode) or st.st_uid != os.getuid():
            raise LockError("%s where this user's ./run keeps its address locks in a folder of its own: remove it"
                            " (sudo rm -rf -- %s)" % (lock_folder_text(mine, st), mine))
        return mine
    except OSError as e:
        raise LockError("cannot make the lock folder %s: %s" % (getattr(e, "filename", None) or mine, e.strerror))


def take_address(address, info):
    """Holds address for this process, its lock file naming it (info), when
    no run of any user holds it: (LockFile, None), else (None, the holder's
    record, {} when it cannot be read). A lock file a killed run of this
    user left there is removed."""
    own_lock_dir()
    guard = None
    try:
        # One taker at a time on the host: the lock of the host's folder.
        guard = os.open(LOCKS, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
        fcntl.flock(guard, fcntl.LOCK_EX)
        for name in sorted(os.listdir(LOCKS)):
            if not name.isdigit():
                continue
            path = address_lock_path(address, int(name))
            try:
                fd = os.open(path, os.O_RDONLY | os.O_CLOEXEC)
            except FileNotFoundError:
                continue
            except PermissionError:
                return None, {}  # another user's, held as far as this one can tell
            try:
                held = held_by_other(fd, path)
            finally:
                os.close(fd)
            if held:
                return None, read_info(path) or {}
            if held is False and (int(name) == os.getuid() or os.getuid() == 0):
                try:
                    os.unlink(path)
                except OSError:
                    pass
        lock = LockFile(address_lock_path(address))
        try:
            if not lock.take():
                lock.close()
                return None, lock.read() or {}
            lock.write(info)
        except OSError:
            lock.remove()
            raise
        return lock, None
    except OSError as e:
        raise LockError("cannot hold the address lock of %s in %s: %s" % (address, LOCKS, e.strerror))
    finally:
        if guard is not None:
            os.close(guard)


def main(argv):
    if len(argv) < 4 or argv[1] != "queue-key":
        sys.stderr.write("usage: hold.py queue-key ROOT COMMAND...\n")
        return 2
    try:
        check_key_lock_dir()
        key, fd = hold_queue_key(argv[2])
    except (LockError, OSError) as e:
        sys.stderr.write("hold.py: %s\n" % e)
        return 1
    os.set_inheritable(fd, True)
    os.environ.update(PHONE_QUEUE_KEY="%08x" % key, PHONE_QUEUE_KEY_LOCK=key_lock_path(key))
    try:
        os.execvp(argv[3], argv[3:])
    except OSError as e:
        sys.stderr.write("hold.py: %s: %s\n" % (argv[3], e.strerror))
        release_queue_key(key, fd)
        return 127


if __name__ == "__main__":
    sys.exit(main(sys.argv))
