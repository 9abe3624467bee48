"""The loopback address a run leases: one lock file per address and user
in the host's lock folder, naming the run that holds it."""
import errno
import fcntl
import os
import socket
import stat
import struct
import sys

from . import errors, locks

# The host's lock folder (every user's runs see it, whatever TMPDIR says):
# one folder of address lock files per user in it.
LOCKS = "/tmp/phone-run-locks"
# The phone's SIP port on its address.
SIP_PORT = 5060
SIOCGIFFLAGS, IFF_UP = 0x8913, 0x1


def addresses():
    """The loopback addresses a run may lease, 127.0.0.1 first."""
    for b in range(4):
        for c in range(1, 255):
            yield "127.0.%d.%d" % (b, c)


def loopback_up():
    """Whether this network namespace's loopback device is up (False where
    it cannot be asked)."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            flags = struct.unpack("16sH", fcntl.ioctl(s, SIOCGIFFLAGS, struct.pack("16sH", b"lo", 0))[:18])[1]
    except OSError:
        return False
    return bool(flags & IFF_UP)


def sip_port_free(address):
    """Whether the phone's SIP port is free on address: False while another
    program uses it; any other error is raised, naming the call."""
    with errors.doing("socket", "to see whether the phone's SIP port is free on %s" % address):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        s.bind((address, SIP_PORT))
        return True
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            return False
        raise errors.Called(e, "bind", "%s:%d" % (address, SIP_PORT),
                            "to see whether the phone's SIP port is free there") from None
    finally:
        # (a socket only bound to try: its close's error loses nothing)
        try:
            s.close()
        except OSError:
            pass


def port_holder(address, port):
    """Who holds the UDP port on address (or on every address): (the
    socket's uid, [(pid, program name)] of the processes with it that this
    user may look at); None when no socket holds it."""
    wanted = {socket.inet_aton(address), bytes(4)}
    inodes = {}
    for table in ("/proc/net/udp", "/proc/net/udp6"):
        try:
            with open(table) as f:
                rows = [line.split() for line in f.read().splitlines()[1:]]
        except OSError:
            continue
        for row in rows:
            local, port_hex = row[1].split(":")
            # (the kernel's words in this host's order)
            raw = bytes.fromhex(local)
            raw = b"".join(int.from_bytes(raw[i:i + 4], sys.byteorder).to_bytes(4, "big")
                           for i in range(0, len(raw), 4))
            if int(port_hex, 16) == port and (raw in wanted or raw == bytes(16) or (
                    raw[:12] == bytes(10) + b"\xff\xff" and raw[12:] in wanted)):
                inodes["socket:[%s]" % row[9]] = int(row[7])
    if not inodes:
        return None
    uid, pids = next(iter(inodes.values())), []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        fds = "/proc/%s/fd" % pid
        try:
            if any(os.readlink(os.path.join(fds, fd)) in inodes for fd in os.listdir(fds)):
                with open("/proc/%s/comm" % pid) as f:
                    pids.append((int(pid), f.read().strip()))
        except OSError:
            continue  # (another user's, or ended meanwhile)
    return uid, pids


def address_lock_path(address, uid=None):
    return os.path.join(LOCKS, str(os.getuid() if uid is None else uid), "address-" + address)


def lock_folder_text(path, st):
    """A folder or file at path as its owner, kind and mode say it."""
    kind = "a folder" if stat.S_ISDIR(st.st_mode) else "a link" if stat.S_ISLNK(st.st_mode) else "a file"
    return "%s is %s of %s with mode %04o" % (path, kind, locks.owner_name(path), stat.S_IMODE(st.st_mode))


def check_locks_folder():
    """The host's lock folder as ./run makes it: a folder open to all and
    sticky (1777), as /tmp. Root puts a folder's mode right; a file or
    link in its place, or a folder this user cannot mend, raises locks.LockError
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
        raise locks.LockError("%s where every user's ./run keeps its address locks in a folder, and ./run deletes"
                        " nothing it did not make: remove it (sudo rm -- %s)" % (lock_folder_text(LOCKS, st), LOCKS))
    if stat.S_IMODE(st.st_mode) == 0o1777:
        return
    if os.geteuid() == 0 or st.st_uid == os.geteuid():
        os.chmod(LOCKS, 0o1777)
        return
    raise locks.LockError("%s: every user's ./run keeps its address locks there, so this user cannot keep its own: have it"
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
            raise locks.LockError("%s where this user's ./run keeps its address locks in a folder of its own: remove it"
                            " (sudo rm -rf -- %s)" % (lock_folder_text(mine, st), mine))
        return mine
    except OSError as e:
        raise locks.failed("cannot make the lock folder %s" % (getattr(e, "filename", None) or mine), e) from None


def take_address(address, info):
    """Holds address for this process, its lock file naming it (info), when
    no run of any user holds it: (locks.LockFile, None), else (None, the holder's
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
                held = locks.held_by_other(fd, path)
            finally:
                os.close(fd)
            if held:
                return None, locks.read_info(path) or {}
            if held is False and (int(name) == os.getuid() or os.getuid() == 0):
                locks.drop_held(path, 0, held=True)
        lock = locks.LockFile(address_lock_path(address))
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
        raise locks.failed("cannot hold the address lock %s" % address_lock_path(address), e) from None
    finally:
        if guard is not None:
            try:
                os.close(guard)
            except OSError:
                pass  # (a read-only descriptor, freed all the same: the lock taken stands)
