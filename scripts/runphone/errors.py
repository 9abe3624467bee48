"""How ./run ends before its time: a signal, a failure, a refusal."""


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
