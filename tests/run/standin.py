"""Stand-ins for ./run that the tests write: each is run's own prologue (its
first line and every statement before it imports the supervisor, read
from run itself, so the two cannot drift apart), then a body of its own
that imports the supervisor and starts it."""
import os

# Where run's prologue ends, and how it finds its own folder.
SUPERVISOR = "from runphone import supervisor"
HERE = "os.path.dirname(os.path.abspath(__file__))"


def prologue(src):
    """run's lines of the tree src before it imports the supervisor, its
    folder named as src (the stand-in lives elsewhere)."""
    path = os.path.join(src, "run")
    with open(path) as f:
        text = f.read()
    head, found, _ = text.partition("\n" + SUPERVISOR)
    if not found or head.count(HERE) != 1:
        raise ValueError("%s no longer imports the supervisor after finding its folder as %s: mend tests/run/standin.py"
                         % (path, HERE))
    return head.replace(HERE, repr(os.path.abspath(src))) + "\n"


def write(path, src, body):
    """An executable ./run of the tree src at path: run's prologue, then body."""
    with open(path, "w") as f:
        f.write(prologue(src) + body)
    os.chmod(path, 0o755)
    return path
