"""The programs' logs followed in-process: each new whole line as it comes,
woken by inotify (a 1 s poll without it), and the filter that picks their
warnings and errors."""
import ctypes
import os
import re

# A line's level decides, never a word elsewhere in it: the daemon's
# *_ERR: (its *_INFO: lines are traces), Qt's Warning:, Critical: and
# Fatal:, kamailio's ERROR:, WARNING:, CRITICAL:, ALERT:, BUG:.
WARNING = re.compile(r"[A-Z]+_ERR: |(Warning|Critical|Fatal):| *[0-9]+\([0-9]+\) (ALERT|BUG|CRITICAL|ERROR|WARNING): ")


def is_warning(line):
    return WARNING.match(line) is not None


def log_name(path):
    """A log's name as its lines show it: the file's name without .log."""
    name = os.path.basename(path)
    return name[:-4] if name.endswith(".log") else name


class Log:
    """A file read from where this left it: started anew when it was
    replaced or cut short (as tail -F does)."""

    def __init__(self, path, from_end=False):
        self.path = path
        self.name = log_name(path)
        self.pos = 0
        self.ino = None
        self.rest = b""
        if from_end:
            try:
                st = os.stat(path)
                self.pos, self.ino = st.st_size, st.st_ino
            except OSError:
                pass

    def lines(self):
        """The whole lines written since the last call."""
        try:
            with open(self.path, "rb") as f:
                st = os.fstat(f.fileno())
                if st.st_ino != self.ino or st.st_size < self.pos:
                    self.ino, self.pos, self.rest = st.st_ino, 0, b""
                f.seek(self.pos)
                data = f.read()
        except OSError:
            return []
        self.pos += len(data)
        data = self.rest + data
        *whole, self.rest = data.split(b"\n")
        return [line.decode(errors="replace") for line in whole]


class Inotify:
    """One descriptor that turns readable when a watched folder's files are
    made, written or moved there; fd is None where inotify is missing."""
    EVENTS = 0x2 | 0x8 | 0x80 | 0x100  # IN_MODIFY, IN_CLOSE_WRITE, IN_MOVED_TO, IN_CREATE

    def __init__(self):
        self.fd = None
        try:
            self.libc = ctypes.CDLL(None, use_errno=True)
            fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
            self.fd = fd if fd >= 0 else None
        except (OSError, AttributeError):
            pass

    def add(self, folder):
        if self.fd is not None and self.libc.inotify_add_watch(self.fd, os.fsencode(folder), self.EVENTS) < 0:
            os.close(self.fd)
            self.fd = None

    def drain(self):
        if self.fd is None:
            return
        try:
            while os.read(self.fd, 65536):
                pass
        except BlockingIOError:
            pass
