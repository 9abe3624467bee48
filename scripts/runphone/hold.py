"""What a run holds and what it leaves to end: its folder and its loopback
address (flock'd files naming their holder), the mark its programs carry in
their environment, and the GUI's queue with its key lock."""
import ctypes
import fcntl
import json
import os
import signal
import socket
import time

MARK_VAR = "PHONE_RUN_MARK"
# The lock files of the addresses leased by runs of this host.
ADDRESS_LOCK = "/tmp/phone-run.address-%s"
# The phone's SIP port on its address.
SIP_PORT = 5060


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


class LockFile:
    """A file held with flock by this process (and those given its
    descriptor), holding one JSON line about its holder."""

    def __init__(self, path):
        self.path = path
        self.fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o644)

    def take(self):
        while True:
            try:
                fcntl.flock(self.fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                return False
            # Its holder may have removed it meanwhile: then the file now there.
            try:
                if os.path.samestat(os.fstat(self.fd), os.stat(self.path)):
                    return True
            except FileNotFoundError:
                pass
            os.close(self.fd)
            self.fd = os.open(self.path, os.O_RDWR | os.O_CREAT, 0o644)

    def remove(self):
        """Removes the file while it is held, then lets it go."""
        try:
            os.unlink(self.path)
        except OSError:
            pass
        self.close()

    def read(self):
        return read_info(self.path)

    def write(self, info):
        data = (json.dumps(info) + "\n").encode()
        os.pwrite(self.fd, data, 0)
        os.ftruncate(self.fd, len(data))

    def close(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None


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


def marked(mark, exclude=()):
    """The pids of the processes that carry the mark (not this one, nor
    those excluded)."""
    entry = ("\0%s=%s\0" % (MARK_VAR, mark)).encode()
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


def end_marked(mark, grace=3.0, exclude=()):
    """Ends the processes carrying the mark: SIGTERM, SIGKILL to those left
    after grace seconds. Returns the pids found at first."""
    first = None
    until = time.monotonic() + grace
    while True:
        pids = marked(mark, exclude)
        if first is None:
            first = pids
        if not pids:
            return first
        sig = signal.SIGTERM if time.monotonic() < until else signal.SIGKILL
        for pid in pids:
            try:
                os.kill(pid, sig)
            except OSError:
                pass
        time.sleep(0.1)


# The GUI's queue key: ftok of PHONE_ROOT/kolven/appl with 3641, held by a
# lock file in TMPDIR (or /tmp) as the test roots hold theirs.
def key_lock_path(key):
    return os.path.join(os.environ.get("TMPDIR") or "/tmp", "phoneroot.key-%08x" % key)


def hold_queue_key(root):
    """Makes root/kolven/appl with a key no one else holds and holds its
    lock file. Returns (key, descriptor)."""
    kolven = os.path.join(root, "kolven")
    appl = os.path.join(kolven, "appl")
    for n in range(256):
        os.makedirs(appl, exist_ok=True)
        st = os.stat(appl)
        key = (3641 & 255) << 24 | (st.st_dev & 255) << 16 | (st.st_ino & 0xffff)
        path = key_lock_path(key)
        fd = os.open(path, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)
        try:
            fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            os.close(fd)
            # Kept aside until a free key is found: the next folder is another inode.
            os.rename(appl, os.path.join(kolven, ".appl-taken-%d" % n))
            continue
        # Its holder may have let it go (unlinked it) meanwhile.
        try:
            same = os.path.samestat(os.fstat(fd), os.stat(path))
        except OSError:
            same = False
        if not same:
            os.close(fd)
            continue
        for name in os.listdir(kolven):
            if name.startswith(".appl-taken-"):
                os.rmdir(os.path.join(kolven, name))
        return key, fd
    raise OSError("no free GUI queue key for %s" % root)


def drop_queue_key(key, wait=5.0):
    """Removes a key's lock file once it can be held: a process of the run
    that held it may still be ending."""
    path = key_lock_path(key)
    try:
        fd = os.open(path, os.O_WRONLY | os.O_APPEND)
    except OSError:
        return False
    try:
        until = time.monotonic() + wait
        while True:
            try:
                fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
                break
            except BlockingIOError:
                if time.monotonic() > until:
                    return False
                time.sleep(0.05)
        if os.path.samestat(os.fstat(fd), os.stat(path)):
            os.unlink(path)
            return True
        return False
    except OSError:
        return False
    finally:
        os.close(fd)


def remove_queue(key):
    """Removes the System V message queue of the key, if there is one."""
    libc = ctypes.CDLL(None, use_errno=True)
    qid = libc.msgget(ctypes.c_int(key), 0)
    if qid < 0:
        return False
    return libc.msgctl(qid, 0, None) == 0  # IPC_RMID


def end_run(info):
    """Ends what a run that was killed left: its marked programs, its GUI
    queue by the key it recorded, and that key's lock file. Returns (pids
    ended, queue removed, key lock removed)."""
    pids = end_marked(info["mark"]) if info.get("mark") else []
    queue = lock = False
    if info.get("queue_key") is not None:
        queue = remove_queue(info["queue_key"])
        lock = drop_queue_key(info["queue_key"])
    return pids, queue, lock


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
