"""Where ./run is in its stop: one object, made at its start and handed to
each part that reads it (the one wait, the children, the build); set here
alone, by the stop signals' handler and by begin()."""
import signal

from . import procs
from .errors import Stop


class StopState:
    """The first stop signal stops ./run; one that comes while it stops
    hurries the stop (what is left is ended at once). A closed terminal
    never hurries it (its SIGHUP comes from the kernel and from the shell
    alike)."""

    def __init__(self):
        self.stopping = False
        self.hurried = False

    def begin(self):
        """./run stops from now on (a failure, a refusal, its own end): a
        stop signal then hurries the stop instead of starting it."""
        self.stopping = True

    def handler(self, signum, frame):
        """The stop signals' handler."""
        if self.stopping:
            if signum != signal.SIGHUP:
                self.hurried = True
            return
        self.stopping = True
        raise Stop(procs.status(signum))
