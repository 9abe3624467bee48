"""A program's output (its standard input here) written to its log as it
comes: asked by ./run (SIGUSR1, once it has read the log to its cap), it
moves the log's lines to LOG.1 (the one before replaced) by a rename at the
end of the line under way and begins a new log. As the log's only writer it
loses no line and splits none at the cut, and ./run reads each log whole
before it asks for the next cut. It ends when every process that shares
the program's output has closed it; the stop signals it ignores (the
program's last lines come after them).

Usage: logwriter.py LOG [append]"""
import os
import select
import signal
import sys


def open_log(path, append):
    return os.open(path, os.O_WRONLY | os.O_CREAT | os.O_APPEND | os.O_CLOEXEC | (0 if append else os.O_TRUNC),
                   0o644)


class Writer:
    def __init__(self, path, append):
        self.path = path
        self.fd = open_log(path, append)
        self.whole = True   # the last byte written ended a line
        self.asked = False  # a cut asked for, not made yet

    def write(self, data):
        """data written whole; what a full or failing disk refuses is
        dropped (the program goes on: its output is still read)."""
        view = memoryview(data)
        while view:
            try:
                view = view[os.write(self.fd, view):]
            except InterruptedError:
                continue
            except OSError:
                break
        self.whole = data.endswith(b"\n")

    def take(self, data):
        if self.asked and not self.whole:
            end = data.find(b"\n")
            if end < 0:
                self.write(data)
                return
            self.write(data[:end + 1])
            data = data[end + 1:]
        self.cut()
        if data:
            self.write(data)
        self.cut()

    def cut(self):
        """The cut asked for, at a line's end."""
        if not (self.asked and self.whole):
            return
        self.asked = False
        try:
            os.replace(self.path, self.path + ".1")
            fd = open_log(self.path, False)
        except OSError:
            return  # (kept on in the one it has)
        os.close(self.fd)
        self.fd = fd


def main(argv):
    for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGPIPE):
        signal.signal(s, signal.SIG_IGN)
    writer = Writer(argv[1], len(argv) > 2 and argv[2] == "append")
    # A cut asked for wakes the wait (its handler only notes it).
    r, w = os.pipe2(os.O_NONBLOCK | os.O_CLOEXEC)
    signal.set_wakeup_fd(w)
    signal.signal(signal.SIGUSR1, lambda *_: setattr(writer, "asked", True))
    while True:
        try:
            ready = select.select([0, r], [], [])[0]
        except InterruptedError:
            ready = []
        if r in ready:
            try:
                os.read(r, 64)
            except BlockingIOError:
                pass
        if 0 in ready:
            try:
                data = os.read(0, 1 << 16)
            except InterruptedError:
                continue
            if not data:
                return 0
            writer.take(data)
        else:
            writer.cut()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
