"""The programs' log files read in-process: each new whole line as it
comes, the cut at their cap, and the filter that picks their warnings
and errors."""
import collections
import os
import re

from . import errors, procs
from .logwriter import Writer


# A line's level decides, never a word elsewhere in it: the daemon's
# *_ERR: (its *_INFO: lines are traces), Qt's Warning:, Critical: and
# Fatal:, kamailio's ERROR:, WARNING:, CRITICAL:, ALERT:, BUG:.
WARNING = re.compile(r"[A-Z]+_ERR: |(Warning|Critical|Fatal):| *[0-9]+\([0-9]+\) (ALERT|BUG|CRITICAL|ERROR|WARNING): ")


# The bytes a program's log holds (to the end of a line) before its
# writer moves its lines to NAME.1 (the one before replaced), and
# warnings.txt before ./run does: a long run keeps at most twice this of
# each log.
LOG_CAP = 4 << 20

# The most a log's read takes at once: a reader behind a program that
# writes flat out holds no more of it.
CHUNK = 1 << 16

# The warning lines a start's count keeps to show should the phone not
# register: the last ones (the count and warnings.txt have them all).
HELD = 200


def is_warning(line):
    return WARNING.match(line) is not None


def log_name(path):
    """A log's name as its lines show it: the file's name without .log."""
    name = os.path.basename(path)
    return name[:-4] if name.endswith(".log") else name


def inode(path):
    try:
        return os.stat(path).st_ino
    except OSError:
        return None


class Log:
    """A file read from where this left it, held open: once it was
    replaced (its writer moved its lines to NAME.1, maybe more than once
    since the last read) what the old one got last is read, then each newer
    one from its start, NAME.1 before the new NAME; one cut short is read
    from its start (as tail -F does). At most CHUNK at a time (more: there
    is more to read now)."""

    def __init__(self, path, from_end=False):
        self.path = path
        self.name = log_name(path)
        self.files = []   # the file read now, then the newer ones to read after it
        self.rest = b""
        self.more = False
        try:
            f = open(path, "rb")
            if from_end:
                f.seek(0, os.SEEK_END)
            self.files.append(f)
        except OSError:
            pass

    def lines(self):
        """The whole lines written since the last call (CHUNK of them at most;
        a longer line comes in parts)."""
        # (each newer file held as soon as it is seen: only two cuts between
        # two calls would take one away unread)
        self.newer()
        data = self.read()
        if not self.more and self.newer():
            data += self.read()
        data = self.rest + data
        *whole, self.rest = data.split(b"\n")
        if len(self.rest) >= CHUNK:
            whole.append(self.rest)
            self.rest = b""
        return [line.decode(errors="replace") for line in whole]

    def newer(self):
        """Whether the log was replaced since the file read last: the newer
        files opened (NAME.1 too when it is not the one read, also in the
        moment of a cut when NAME is not there yet)."""
        seen = set()
        try:
            seen = {os.fstat(f.fileno()).st_ino for f in self.files}
        except OSError:
            pass
        if inode(self.path) in seen:
            return False
        added = False
        for f in self.generations():
            ino = os.fstat(f.fileno()).st_ino
            if ino in seen:
                f.close()
                continue
            seen.add(ino)
            self.files.append(f)
            added = True
        return added

    def generations(self):
        """NAME.1 and NAME opened, one the other's successor: a cut between
        the opens (either path no longer the file opened, or no longer
        missing) opens them again."""
        paths = (self.path + ".1", self.path)
        for _ in range(10):
            opened = {}
            for path in paths:
                try:
                    opened[path] = open(path, "rb")
                except OSError:
                    pass
            if all(inode(path) == (os.fstat(opened[path].fileno()).st_ino if path in opened else None)
                   for path in paths):
                return list(opened.values())
            for f in opened.values():
                f.close()
        return []

    def read(self):
        """At most CHUNK bytes, from the file read now on to the newer ones."""
        out = []
        left = CHUNK
        while self.files and left > 0:
            f = self.files[0]
            try:
                if len(self.files) == 1 and os.fstat(f.fileno()).st_size < f.tell():
                    f.seek(0)
                    self.rest = b""
                data = f.read(left) or b""
            except OSError:
                data = b""
            out.append(data)
            left -= len(data)
            if left > 0 and len(self.files) > 1:
                # (replaced: its writer writes to it no more)
                self.files.pop(0).close()
                continue
            break
        self.more = left <= 0
        return b"".join(out)


class Warnings:
    """The warnings and errors picked from the programs' new lines, each
    behind its log's name: counted, written to path when given, and shown
    while showing; while not showing, the last HELD of them kept to show
    (held, and how many went before them since the count began: dropped)."""

    def __init__(self, say, path=None, showing=False):
        self.say = say
        self.count = 0
        self.held = collections.deque(maxlen=HELD)
        self.dropped = 0
        self.showing = showing
        self.path = path
        self.file = None
        if path:
            try:
                self.file = Writer(path, LOG_CAP, False)
            except OSError as e:
                raise errors.named(e, path) from None

    @property
    def showing(self):
        return self._showing

    @showing.setter
    def showing(self, on):
        self._showing = on
        if on:
            self.held.clear()
            self.dropped = 0

    def pick(self, log, line):
        if not is_warning(line):
            return
        text = "%s: %s" % (log.name, line)
        # Written and shown whole: a stop meanwhile waits.
        with procs.blocked():
            self.count += 1
            if not self.showing:
                self.dropped += len(self.held) == HELD
                self.held.append(text)
            if self.file is not None:
                # (cut at its cap as the programs' logs are; a line a full
                # disk refuses is dropped: Writer.refusal tells)
                self.file.take((text + "\n").encode(errors="replace"))
            if self.showing:
                self.say(text)
