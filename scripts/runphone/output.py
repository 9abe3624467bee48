"""./run's lines: where they go while its output lasts, and commands
printed as they paste into a shell."""
import array
import fcntl
import os
import re
import select
import stat
import sys
import termios

UNQUOTED = re.compile(r"[A-Za-z0-9_@%+=:,./-]+")


def quoted(*words):
    """A command as a line that pastes into a shell as it is."""
    return " ".join(w if UNQUOTED.fullmatch(w) else "'" + w.replace("'", "'\\''") + "'" for w in words)


# ./run in the checkout, as a command that pastes in any folder.
RUN = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "run")


def again(args=None, **settings):
    """The command that starts ./run again, as it pastes in any folder:
    its settings as given (RUN_ROOT absolute) but those in settings (a
    value as it pastes; None: unset), then its arguments (args, else its
    own)."""
    given = {name: os.environ.get(name) for name in ("RUN_ROOT", "RUN_BUILD", "RUN_ADDRESS")}
    if given["RUN_ROOT"]:
        given["RUN_ROOT"] = os.path.realpath(given["RUN_ROOT"])
    values = {name: value and quoted(value) for name, value in given.items()}
    values.update(settings)
    words = ["%s=%s" % (name, value) for name, value in values.items() if value]
    return " ".join(words + [quoted(RUN, *(sys.argv[1:] if args is None else args))])


def ways(sentence, *ways):
    """A sentence with its ways out ((words, command or None)), each
    command alone as it pastes: one way's after the sentence's last colon;
    several, each on a line of its own below the words that name it."""
    if len(ways) == 1 and ways[0][1] is not None:
        return "%s: %s: %s" % (sentence, *ways[0])
    lines = []
    for n, (words, command) in enumerate(ways):
        lines.append(("%s: %s" % (sentence, words) if n == 0 else "run: or " + words) + (":" if command else ""))
        if command:
            lines.append("       " + command)
    return "\n".join(lines)


class Output:
    """./run's lines: its standard output while that takes them, then the
    terminal (/dev/tty), then run.out in the log folder. A pipe's reader
    that died before it read the last lines (tee, ended by the same
    Ctrl-C) has them passed on too."""

    def __init__(self):
        self.fds = [1]
        self.fallback = None   # run.out, once the log folder is made
        self.tty_tried = False
        self.fallback_tried = False
        try:
            self.pipe = stat.S_ISFIFO(os.fstat(1).st_mode)
        except OSError:
            self.pipe = False
        self.sent = b""

    def unread(self):
        """What the reader of the pipe on stdout left unread as it died."""
        if not (self.pipe and self.fds and self.fds[0] == 1):
            return None
        p = select.poll()
        p.register(1, 0)
        try:
            if not p.poll(0):
                return None
        except OSError:
            return None  # (no line is lost for want of the answer)
        n = array.array("i", [0])
        try:
            fcntl.ioctl(1, termios.FIONREAD, n)
        except OSError:
            return b""
        return self.sent[len(self.sent) - n[0]:] if n[0] else b""

    def write(self, text):
        data = text.encode(errors="replace")
        lost = self.unread()
        if lost is not None:
            self.fds = self.next_fds()
            data = lost + data
        while True:
            if not self.fds:
                # Lost output: the next places (run.out once there is one).
                self.fds = self.next_fds()
                if not self.fds:
                    return
            try:
                view = memoryview(data)
                while view:
                    view = view[os.write(self.fds[0], view):]
                if self.fds[0] == 1 and self.pipe:
                    self.sent = (self.sent + data)[-65536:]
                return
            except OSError:
                self.fds.pop(0)

    def settle(self, seconds=0.1):
        """Before the stop's lines: a pipe's reader that the same Ctrl-C
        ends (tee) is given a moment to go, so that it reads none of them
        as it dies."""
        if not (self.pipe and self.fds and self.fds[0] == 1):
            return
        p = select.poll()
        p.register(1, select.POLLERR)  # (a pipe's writer has it once its reader is gone)
        try:
            p.poll(seconds * 1000)
        except OSError:
            pass  # (the lines go all the same)

    def fall_back(self, path):
        """Its lines go to path (run.out) once they can go nowhere else."""
        self.fallback = path

    def next_fds(self):
        """The places not tried yet: the terminal at once, run.out once the
        log folder is made."""
        fds = []
        if not self.tty_tried:
            self.tty_tried = True
            try:
                fds.append(os.open("/dev/tty", os.O_WRONLY | os.O_NOCTTY | os.O_CLOEXEC))
            except OSError:
                pass
        if self.fallback is not None and not self.fallback_tried:
            self.fallback_tried = True
            try:
                os.makedirs(os.path.dirname(self.fallback), exist_ok=True)
                fds.append(os.open(self.fallback, os.O_WRONLY | os.O_APPEND | os.O_CREAT | os.O_CLOEXEC, 0o644))
            except OSError:
                pass
        return fds

    def say_error(self, text):
        """A refusal: on standard error, else where say() writes."""
        data = (text + "\n").encode(errors="replace")
        try:
            while data:
                data = data[os.write(2, data):]
        except OSError:
            self.say(text)

    def say(self, *lines):
        self.write("".join(line + "\n" for line in lines))
