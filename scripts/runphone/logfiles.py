"""The programs' log files read in-process: each new whole line as it
comes, the cut at their cap, and the filter that picks their warnings
and errors."""
import os
import re
import shutil
import signal

from . import errors, procs


# A line's level decides, never a word elsewhere in it: the daemon's
# *_ERR: (its *_INFO: lines are traces), Qt's Warning:, Critical: and
# Fatal:, kamailio's ERROR:, WARNING:, CRITICAL:, ALERT:, BUG:.
WARNING = re.compile(r"[A-Z]+_ERR: |(Warning|Critical|Fatal):| *[0-9]+\([0-9]+\) (ALERT|BUG|CRITICAL|ERROR|WARNING): ")


# The bytes a program's log holds (to the end of a line) before its
# writer moves its lines to NAME.1 (the one before replaced), and
# warnings.txt before ./run does: a long run keeps at most twice this of
# each log.
LOG_CAP = 4 << 20


def is_warning(line):
    return WARNING.match(line) is not None


def log_name(path):
    """A log's name as its lines show it: the file's name without .log."""
    name = os.path.basename(path)
    return name[:-4] if name.endswith(".log") else name


class Log:
    """A file read from where this left it, held open: once it was
    replaced (its writer moved its lines to NAME.1) what the old one got
    last is read before the new one from its start; one cut short is read
    from its start (as tail -F does)."""

    def __init__(self, path, from_end=False):
        self.path = path
        self.name = log_name(path)
        self.file = None
        self.rest = b""
        self.asked = False  # its writer asked for a cut of the file read now
        try:
            self.file = open(path, "rb")
            if from_end:
                self.file.seek(0, os.SEEK_END)
        except OSError:
            pass

    def lines(self):
        """The whole lines written since the last call."""
        data = self.read()
        try:
            st = os.stat(self.path)
        except OSError:
            st = None
        if st is not None and (self.file is None or st.st_ino != os.fstat(self.file.fileno()).st_ino):
            try:
                new = open(self.path, "rb")
            except OSError:
                new = None
            if new is not None:
                data += self.read()  # (the last the old one got before its turn)
                if self.file is not None:
                    self.file.close()
                self.file, self.asked = new, False
                data += self.read()
        data = self.rest + data
        *whole, self.rest = data.split(b"\n")
        return [line.decode(errors="replace") for line in whole]

    def cap(self, writer):
        """Once the file read holds LOG_CAP bytes, all read: its writer
        (a process, logwriter.py) asked to move its lines to NAME.1 and
        begin anew, once; the next cut waits until this one is read."""
        if self.asked or self.file is None or writer is None:
            return
        try:
            if self.file.tell() < LOG_CAP:
                return
            os.kill(writer.pid, signal.SIGUSR1)
        except (OSError, ValueError):
            return
        self.asked = True

    def read(self):
        if self.file is None:
            return b""
        try:
            if os.fstat(self.file.fileno()).st_size < self.file.tell():
                self.file.seek(0)
                self.rest = b""
            return self.file.read() or b""
        except OSError:
            return b""


def cap(path):
    """A log's lines moved to path.1 (replaced), the log cut short."""
    kept = path + ".1"
    try:
        shutil.copyfile(path, kept + ".new")
        os.replace(kept + ".new", kept)
        os.truncate(path, 0)
    except OSError as e:
        raise errors.named(e, getattr(e, "filename", None) or path) from None


class Warnings:
    """The warnings and errors picked from the programs' new lines, each
    behind its log's name: kept, written to path when given, and shown
    while showing."""

    def __init__(self, say, path=None, showing=False):
        self.say, self.showing = say, showing
        self.lines = []
        self.path = path
        self.file = open(path, "w") if path else None

    def pick(self, log, line):
        if not is_warning(line):
            return
        text = "%s: %s" % (log.name, line)
        # Written and shown whole: a stop meanwhile waits.
        with procs.blocked():
            self.lines.append(text)
            if self.file is not None:
                try:
                    self.file.write(text + "\n")
                    self.file.flush()
                except OSError as e:
                    raise errors.named(e, self.path) from None
            if self.showing:
                self.say(text)

    def cap(self):
        """warnings.txt bounded as the programs' logs are (LOG_CAP)."""
        if self.file is None:
            return
        with procs.blocked():
            try:
                if self.file.tell() >= LOG_CAP:
                    self.file.flush()
                    cap(self.path)
                    self.file.seek(0)
            except OSError as e:
                raise errors.named(e, self.path) from None
