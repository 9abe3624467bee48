"""How ./run ends before its time: a signal, a failure, a refusal; and
files written so that a failure names the file or the call."""
import contextlib
import ctypes
import errno
import os

# What the system lacked, by the error a call gave, and the way out.
AGAIN = "start ./run again"
SHORT_OF = {
    errno.EIO: "the disk or file system of that file failed (dmesg tells more): check it, or set RUN_ROOT to a"
               " folder on another file system",
    errno.EMFILE: "./run has too many files open: raise its limit in the shell that starts ./run, then " + AGAIN +
                  ": ulimit -Sn 1024",
    errno.ENFILE: "the system has too many files open: end some programs and " + AGAIN,
    errno.ENOMEM: "the system is short of memory: end some programs and " + AGAIN,
    errno.EAGAIN: "the system is short of processes or memory: end some programs and " + AGAIN,
    errno.ENOLCK: "the system has no file locks left: end some programs and " + AGAIN,
    errno.ENOBUFS: "the system is short of network buffers: end some programs and " + AGAIN,
}


def short_of(error):
    """": " and the way out of a shortage the error tells (SHORT_OF), else
    ""."""
    advice = SHORT_OF.get(getattr(error, "errno", None))
    return ": " + advice if advice else ""


class Stop(BaseException):
    """A signal that stops ./run, raised wherever it finds it."""

    def __init__(self, status):
        super().__init__(status)
        self.status = status


class Failed(Exception):
    """./run cannot go on: it says why (if text) and stops what it started."""

    def __init__(self, text="", status=1):
        super().__init__(text)
        self.text, self.status = text, status


class Refused(Exception):
    """./run refuses before it has started anything."""


class Called(OSError):
    """An OSError that names no file, told by the call that failed (its
    object when it has one) and what it was for."""

    def __init__(self, error, call, obj=None, purpose=""):
        super().__init__(error.errno, error.strerror)
        self.call, self.obj, self.purpose = call, obj, purpose

    def told(self):
        return "%s%s%s" % (self.call, " of " + self.obj if self.obj else "",
                           " (%s)" % self.purpose if self.purpose else "")


@contextlib.contextmanager
def doing(call, purpose, obj=None):
    """An OSError meanwhile that names no file is told as the call's."""
    try:
        yield
    except OSError as e:
        if e.filename or isinstance(e, Called):
            raise
        raise Called(e, call, obj, purpose) from None


def may(path, mode):
    """os.access, but an error other than a refusal is raised, naming the
    file (a disk's error is no missing right)."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.access(os.fsencode(path), mode) == 0:
        return True
    number = ctypes.get_errno()
    if number in (errno.EACCES, errno.EPERM, errno.EROFS, errno.ENOENT, errno.ENOTDIR):
        return False
    raise OSError(number, os.strerror(number), path)


def named(error, path):
    """An OSError that names the file it came from."""
    if isinstance(error, OSError) and not error.filename:
        return OSError(error.errno, error.strerror, path)
    return error


def write_file(path, data, mode=0o644):
    """A file at path made anew with data (text or bytes); a failure, a
    full file system too, names the file."""
    data = data.encode() if isinstance(data, str) else data
    try:
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_CLOEXEC, mode)
        try:
            view = memoryview(data)
            while view:
                view = view[os.write(fd, view):]
        finally:
            os.close(fd)
    except OSError as e:
        raise named(e, path) from None
