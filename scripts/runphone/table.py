"""The phone's programs in one table: where the build has each, its name
in the sentences and its log's (logs/NAME.log), the Unix sockets it makes
in the phone's folder, when it starts and what it is ready at. A program
added to the phone is one row here."""
from typing import NamedTuple


class Program(NamedTuple):
    name: str               # its name in the sentences and its log's
    built: str = None       # its path in the build folder (None: not the build's)
    said: str = None        # how the "started" sentence names it (None: it does not)
    sockets: tuple = ()     # the Unix sockets it makes in the phone's folder
    ready: str = None       # the one of them it is ready at
    queue: tuple = None     # else ready once it made the GUI's queue and these files
    within: int = 0         # seconds it has to be ready
    starts: str = None      # the step that starts it, in the table's order, each once
                            # the one before is ready: "board" (beside the PBX stand-in,
                            # before the boot splash) or "phone" (once the splash picked
                            # the phone); None: code of its own starts it
    tones: bool = False     # it reads the tones made beside the start: made before it starts
    screenshot: bool = False  # SIGUSR1 (the screenshot) held back until its handler is in place
    leaves: tuple = ()      # other files it removes as it ends
    followed: bool = True   # its log followed for warnings from the start
    production: bool = False  # run by ./run --production alone


# The device settings deskui keeps, which phonecore reads once, at its start.
KEPT = tuple("kolven/config/BoundSipPhone/%s.cnfg" % n for n in ("volume", "ringer", "display", "accessories"))

# The start and the "started" sentence take them in this order.
TABLE = [
    Program("dspimage", "platform/dsp/dspimage", followed=False),
    Program("simboard", "platform/board/simboard", "simboard",
            sockets=("tmp/simboard/devio.sock", "tmp/simboard/control.sock"), ready="tmp/simboard/devio.sock",
            within=10, leaves=("tmp/simboard/simboard.pid",), starts="board"),
    Program("bootsplash", "tools/bootsplash/bootsplash"),
    # phonecore attaches to the GUI's queue at its start, else tries again
    # seconds later: it starts once deskui has made it.
    Program("deskui", "deskui/app/deskui", "deskui", queue=KEPT, within=10, starts="phone", screenshot=True),
    Program("phonecore", "phonecore/core/phonecore", "phonecore", starts="phone", tones=True),
    Program("pbx", said="the PBX stand-in", sockets=("pbx/kamailio.ctl",)),
    Program("factorytest", "factorytest/factorytest", followed=False, production=True),
]


def row(name):
    return next(p for p in TABLE if p.name == name)


def built():
    """The build's programs: {name: path in the build folder}."""
    return {p.name: p.built for p in TABLE if p.built}


def starting(step):
    """The rows the step starts, in their order."""
    return [p for p in TABLE if p.starts == step]


def sockets():
    return tuple(s for p in TABLE for s in p.sockets)


def followed():
    return [p.name for p in TABLE if p.followed]


def started():
    """The names the "started" sentence lists: "a, b and c"."""
    said = [p.said for p in TABLE if p.said]
    return ", ".join(said[:-1]) + " and " + said[-1] if len(said) > 1 else "".join(said)
