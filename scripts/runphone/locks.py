"""Lock files: files held with flock that name their holder in one JSON
line, and the process facts that tell whether a holder still runs.

Lock files are 0644 and held with flock on whatever descriptor this user
may open (flock holds on a read-only one too), and a file that is there is
never opened with O_CREAT: another user's lock file in a sticky folder
(fs.protected_regular) is tested, never made anew."""
import errno
import fcntl
import json
import os
import pwd
import time

from . import errors, waiting
from .retry import retried


class LockError(Exception):
    """A lock file or folder that cannot be made or opened; its text says
    which and why. full: its file system is full."""

    def __init__(self, text, full=False):
        super().__init__(text)
        self.full = full


def failed(text, error):
    """The LockError of an OSError: text, the file it names (when text
    does not), then why and the way out of a shortage."""
    full = error.errno in (errno.ENOSPC, errno.EDQUOT)
    path = getattr(error, "filename", None)
    return LockError("%s%s: %s%s%s" % (text, " (%s)" % path if path and str(path) not in text else "", error.strerror,
                                      ": the file system there is full" if full else "", errors.short_of(error)),
                     full)


def start_time(pid, running=False):
    """The process's start time (clock ticks since boot), or None when it is
    gone (running: also when it has ended and is not yet reaped, a zombie)."""
    try:
        with open("/proc/%d/stat" % pid, "rb") as f:
            fields = f.read().rsplit(b")", 1)[1].split()
        if running and fields[0] in (b"Z", b"X"):
            return None
        return int(fields[19])
    except (OSError, IndexError, ValueError):
        return None


def alive(info):
    """Whether the process a holder record names still runs (one that has
    ended, a zombie too, does not)."""
    return bool(info) and info.get("start") is not None and start_time(info.get("pid", 0), True) == info["start"]


def held_record(path):
    """The record of the lock file at path while another process holds its
    lock ({} while it is not written yet); None while none holds it."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_CLOEXEC)
    except OSError:
        return None
    try:
        fcntl.flock(fd, fcntl.LOCK_SH | fcntl.LOCK_NB)
        return None
    except BlockingIOError:
        return read_info(path) or {}
    finally:
        os.close(fd)


def open_lock(path, made=None):
    """A descriptor of the lock file at path: read-write where this user may
    write it, else read-only; made (0644 whatever the umask) when missing,
    and then told to made (a list) when given."""
    try:
        return make_lock(path, made)
    except OSError as e:
        raise errors.named(e, path) from None


def make_lock(path, made):
    while True:
        try:
            return os.open(path, os.O_RDWR | os.O_CLOEXEC)
        except PermissionError as refused:
            try:
                return os.open(path, os.O_RDONLY | os.O_CLOEXEC)
            except FileNotFoundError:
                raise refused from None  # (the refusal is what it met)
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
        if made is not None:
            made.append(path)
        return fd


def held_by_other(fd, path):
    """Takes the lock of fd; True when another process holds it. A file
    its holder removed meanwhile is not the one at path: None then."""
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        return True
    except OSError as e:
        raise errors.named(e, path) from None
    try:
        return False if os.path.samestat(os.fstat(fd), os.stat(path)) else None
    except FileNotFoundError:
        return None
    except OSError as e:
        raise errors.named(e, path) from None


class LockFile:
    """A file held with flock by this process (and those given its
    descriptor), holding one JSON line about its holder."""

    def __init__(self, path):
        self.path = path
        try:
            self.fd = open_lock(path)
        except OSError as e:
            raise errors.named(e, path) from None

    def take(self):
        try:
            while True:
                held = held_by_other(self.fd, self.path)
                if held is not None:
                    return not held
                os.close(self.fd)
                self.fd = open_lock(self.path)
        except OSError as e:
            raise errors.named(e, self.path) from None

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
    retried(unlink, None, path)


def unlink(path):
    try:
        os.unlink(path)
    except FileNotFoundError:
        pass


def read_info(path, errors=False):
    """The holder record in a lock file, or None while it is being written
    or empty (or cannot be read, unless errors: then that is raised)."""
    try:
        with open(path, "rb") as f:
            line = f.read().split(b"\n", 1)[0]
        info = json.loads(line)
        return info if isinstance(info, dict) else None
    except ValueError:
        return None
    except OSError:
        if errors:
            raise
        return None


def lock_within(fd, seconds, wakeup=None):
    """Takes fd's lock, waiting at most seconds for its holder to let it go,
    through the run's one wait (wakeup) when given: woken as a descriptor of
    the file is closed (a holder lets the lock go with its last one);
    whether it was taken."""
    until = time.monotonic() + seconds
    with waiting.Loop(wakeup, poll=0.1, events=waiting.Inotify.CLOSED) as loop:
        loop.add("/proc/self/fd/%d" % fd)
        closed = False
        while True:
            try:
                fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return True
            except BlockingIOError:
                pass
            left = until - time.monotonic()
            if left <= 0:
                return False
            # The close comes just before the lock is let go: a short turn then.
            closed = loop.wait(min(left, 0.02) if closed else left)


def wait_free(path, seconds, wakeup=None):
    """Waits until the lock file at path is let go, at most seconds;
    whether it was (one that is gone is)."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_CLOEXEC)
    except OSError:
        return True
    try:
        return lock_within(fd, seconds, wakeup)
    finally:
        os.close(fd)


def drop_held(path, wait, held=False, errors=False):
    """Removes a stale lock file once it can be held (held: this process
    holds it already), waiting at most wait seconds for its holder (which
    may still be ending): whether it was removed. errors: a failure other
    than its being gone is raised."""
    def failed(e):
        if errors and e.errno != errno.ENOENT:
            raise e
        return False
    if held:
        try:
            os.unlink(path)
            return True
        except OSError as e:
            return failed(e)
    try:
        fd = os.open(path, os.O_RDONLY | os.O_CLOEXEC)
    except OSError as e:
        return failed(e)
    try:
        if not lock_within(fd, wait) or not os.path.samestat(os.fstat(fd), os.stat(path)):
            return False
        os.unlink(path)
        return True
    except OSError as e:
        return failed(e)
    finally:
        os.close(fd)


def owner_name(path):
    try:
        return user_name(os.lstat(path).st_uid)
    except OSError:
        return "?"


def user_name(uid):
    try:
        return pwd.getpwuid(uid).pw_name
    except KeyError:
        return "uid %d" % uid
