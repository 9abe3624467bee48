"""A program's output (its standard input here) written to its log as it
comes. Once the log holds CAP bytes, at the end of the line under way, it
moves the log's lines to LOG.1 by a rename (the one before replaced) and
begins a new log: it counts what it wrote, so the cut keeps pace with the
program whoever reads the log. As the log's only writer it loses no line
and splits none at the cut. A write the disk refuses is taken back to the
end of the last whole line and the rest of that line dropped, so the log
holds whole lines only. It ends when every process that shares the
program's output has closed it; the stop signals it ignores (the program's
last lines come after them).

Usage: logwriter.py LOG CAP [append]"""
import os
import signal
import sys


def open_log(path, append):
    return os.open(path, os.O_WRONLY | os.O_CREAT | os.O_APPEND | os.O_CLOEXEC | (0 if append else os.O_TRUNC),
                   0o644)


class Writer:
    def __init__(self, path, cap, append):
        self.path, self.cap = path, cap
        self.fd = open_log(path, append)
        self.size = os.fstat(self.fd).st_size  # the bytes in the log
        self.start = self.size     # where the line under way began in it
        self.dropping = False      # the rest of a line the disk refused is dropped
        self.moved = False         # the log renamed to LOG.1, the new one not yet made
        self.refusal = None        # the error of the last write the disk refused

    def take(self, data):
        """A program's output: written whole lines at a time to the log,
        cut at the end of the line that reaches the cap."""
        while data:
            if self.dropping:
                end = data.find(b"\n")
                if end < 0:
                    return
                data, self.dropping = data[end + 1:], False
                continue
            piece = data
            if self.size + len(data) > self.cap:
                # To the end of the line under way at the cap (all of it
                # when that line goes on past data).
                end = data.find(b"\n", max(self.cap - self.size - 1, 0))
                if end >= 0:
                    piece = data[:end + 1]
            self.write(piece)
            data = data[len(piece):]
            if self.size >= self.cap and self.size == self.start:
                self.cut()

    def write(self, data):
        view = memoryview(data)
        while view:
            try:
                n = os.write(self.fd, view)
            except InterruptedError:
                continue
            except OSError as e:
                self.refusal = e
                self.refused(data)
                return
            self.size += n
            view = view[n:]
        end = data.rfind(b"\n")
        if end >= 0:
            self.start = self.size - (len(data) - end - 1)

    def refused(self, data):
        """A write the disk refused: the log back to its last whole line,
        the rest of data and of its last line dropped."""
        try:
            os.ftruncate(self.fd, self.start)
            self.size = self.start
        except OSError:
            pass
        self.dropping = not data.endswith(b"\n")

    def cut(self):
        """At a line's end: the log moved to LOG.1, a new one begun (kept
        on in the one it has while the new one cannot be made)."""
        try:
            if not self.moved:
                os.replace(self.path, self.path + ".1")
                self.moved = True
            fd = open_log(self.path, False)
        except OSError:
            return
        os.close(self.fd)
        self.fd, self.size, self.start, self.moved = fd, 0, 0, False


def main(argv):
    for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGPIPE):
        signal.signal(s, signal.SIG_IGN)
    writer = Writer(argv[1], int(argv[2]), len(argv) > 3 and argv[3] == "append")
    while True:
        try:
            data = os.read(0, 1 << 16)
        except InterruptedError:
            continue
        if not data:
            return 0
        writer.take(data)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
