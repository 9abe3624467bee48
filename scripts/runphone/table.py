"""The phone's programs in one table: where the build has each, its name
in the sentences and its log's (logs/NAME.log), the Unix sockets it makes
in the phone's folder and the one it is ready at. A program added to the
phone is one row here."""
from typing import NamedTuple


class Program(NamedTuple):
    name: str               # its name in the sentences and its log's
    built: str = None       # its path in the build folder (None: not the build's)
    said: str = None        # how the "started" sentence names it (None: it does not)
    sockets: tuple = ()     # the Unix sockets it makes in the phone's folder
    ready: str = None       # the one of them it is ready at
    within: int = 0         # seconds it has to make it
    leaves: tuple = ()      # other files it removes as it ends
    followed: bool = True   # its log followed for warnings from the start
    production: bool = False  # run by ./run --production alone


# The "started" sentence names them in this order.
TABLE = [
    Program("dspimage", "platform/dsp/dspimage", followed=False),
    Program("simboard", "platform/board/simboard", "simboard",
            sockets=("tmp/simboard/devio.sock", "tmp/simboard/control.sock"), ready="tmp/simboard/devio.sock",
            within=10, leaves=("tmp/simboard/simboard.pid",)),
    Program("bootsplash", "tools/bootsplash/bootsplash"),
    Program("deskui", "deskui/app/deskui", "deskui"),
    Program("phonecore", "phonecore/core/phonecore", "phonecore"),
    Program("pbx", said="the PBX stand-in", sockets=("pbx/kamailio.ctl",)),
    Program("factorytest", "factorytest/factorytest", followed=False, production=True),
]


def row(name):
    return next(p for p in TABLE if p.name == name)


def built():
    """The build's programs: {name: path in the build folder}."""
    return {p.name: p.built for p in TABLE if p.built}


def sockets():
    return tuple(s for p in TABLE for s in p.sockets)


def followed():
    return [p.name for p in TABLE if p.followed]


def started():
    """The names the "started" sentence lists: "a, b and c"."""
    said = [p.said for p in TABLE if p.said]
    return ", ".join(said[:-1]) + " and " + said[-1] if len(said) > 1 else "".join(said)
