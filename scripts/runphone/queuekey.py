"""The GUI's queue key: ftok of PHONE_ROOT/kolven/appl with 3641, held by
a lock file in TMPDIR (or /tmp) as the test roots hold theirs, and the
System V message queue of the key."""
import ctypes
import errno
import os
import stat

from . import errors, locks


def key_lock_dir():
    return os.environ.get("TMPDIR") or "/tmp"


def key_lock_path(key):
    return os.path.join(key_lock_dir(), "phoneroot.key-%08x" % key)


def check_key_lock_dir():
    """Raises locks.LockError unless this user can make the key's lock file
    there: it says whether the folder is missing, not a folder or not
    writable for this user."""
    folder = key_lock_dir()
    named = "%s (TMPDIR)" % folder if os.environ.get("TMPDIR") else folder
    try:
        st = os.stat(folder)
        if not stat.S_ISDIR(st.st_mode):
            raise locks.LockError("%s is not a folder" % named)
        writable = errors.may(folder, os.W_OK | os.X_OK)
    except FileNotFoundError:
        raise locks.LockError("%s does not exist" % named) from None
    except OSError as e:
        raise locks.LockError("%s cannot be looked at (%s)%s" % (named, e.strerror, errors.short_of(e))) from None
    if not writable:
        raise locks.LockError("%s is a folder of %s with mode %04o that this user cannot write in" % (
            named, locks.owner_name(folder), stat.S_IMODE(st.st_mode)))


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
        made = []
        try:
            fd = locks.open_lock(path, made)
        except PermissionError:
            fd = None  # a file this user cannot read: held, as far as it can tell
        try:
            held = True if fd is None else locks.held_by_other(fd, path)
        except OSError:
            # Neither held nor let go: a file it made goes with it.
            if made:
                locks.remove(path)
            os.close(fd)
            raise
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
    raise locks.LockError("no free GUI queue key for %s" % root)


def release_queue_key(key, fd):
    """Removes the key's lock file while it is held, then lets it go."""
    try:
        locks.remove(key_lock_path(key))
    finally:
        os.close(fd)


def drop_queue_key(key, wait=5.0, errors=False):
    """Removes a key's lock file once it can be held: a process of the run
    that held it may still be ending."""
    return locks.drop_held(key_lock_path(key), wait, errors=errors)


def queue_id(key, errors=False):
    """The id of the System V message queue of the key, None when there is
    none (or it cannot be looked at, unless errors: then that is raised)."""
    qid = ctypes.CDLL(None, use_errno=True).msgget(ctypes.c_int(key), 0)
    if qid < 0 and errors and ctypes.get_errno() != errno.ENOENT:
        raise failed_on(key)
    return qid if qid >= 0 else None


def remove_queue(key, errors=False):
    """Removes the System V message queue of the key, if there is one
    (errors: a failure to is raised)."""
    qid = queue_id(key, errors)
    if qid is None:
        return False
    if ctypes.CDLL(None, use_errno=True).msgctl(qid, 0, None) == 0:  # IPC_RMID
        return True
    if errors and ctypes.get_errno() not in (errno.EINVAL, errno.EIDRM):
        raise failed_on(key)
    return False


class QueueError(OSError):
    """A GUI queue this user could not look at or remove: filename names
    it, removal is the command that removes it by hand."""


def failed_on(key):
    e = ctypes.get_errno()
    error = QueueError(e, os.strerror(e), "the GUI queue %08x" % key)
    error.removal = "ipcrm -Q 0x%08x" % key
    return error
