"""The phone's programs in one table: how each is run (the build's
program, or a Python program of the checkout, with its arguments), its name
in the sentences and its log's (logs/NAME.log), the Unix sockets it makes
in the phone's folder, the step that starts it and what it is ready at.
A program added to the phone is one row here."""
from typing import NamedTuple

MAC1, MAC2 = "02:00:00:00:00:01", "02:00:00:00:00:02"


class Program(NamedTuple):
    name: str               # its name in the sentences, its log's and its working folder's (work/NAME)
    built: str = None       # its path in the build folder
    source: str = None      # else its path in the checkout: a Python program
    args: tuple = ()        # its arguments, each filled in with the run's {folder}, {address} and {pid}
    options: tuple = ()     # the options of ./run's own it is given when ./run has them
    second: tuple = None    # with ./run --second-phone: the arguments it runs with to its end
                            # instead (it joins the first phone's; {first}: that phone's folder)
    said: str = None        # how the "started" sentence names it (None: it does not)
    sockets: tuple = ()     # the Unix sockets it makes in the phone's folder
    ready: str = None       # the file it is ready at (a socket, or one it writes last)
    queue: tuple = None     # else ready once it made the GUI's queue and these files
    within: int = 0         # seconds it has to be ready
    starts: str = None      # the step that starts it, in the table's order, each once the one
                            # before is ready: "prepare" runs its programs to their end before
                            # anything else starts (no log of their own); "board" starts the
                            # simulated board and the PBX stand-in side by side; "splash" the
                            # boot splash, which picks the run mode: "phone" (deskui, then
                            # phonecore) or "station" (the factory station, ./run --production
                            # alone)
    later: bool = False     # its readiness waited for while the boot splash waits for a key
    screenshot: bool = False  # SIGUSR1 (the screenshot) held back until its handler is in place
    leaves: tuple = ()      # other files it removes as it ends
    logs: tuple = ()        # other logs of its own in the phone's folder, followed with it
    lost: str = None        # what no longer works once it stopped (the rest runs on)

    @property
    def production(self):
        """Run by ./run --production alone."""
        return self.starts == "station"


# The device settings deskui keeps, which phonecore reads once, at its start.
KEPT = tuple("kolven/config/BoundSipPhone/%s.cnfg" % n for n in ("volume", "ringer", "display", "accessories"))

# The start and the "started" sentence take them in this order.
TABLE = [
    # The voice DSP's firmware image, downloaded by phonecore's media start-up.
    Program("dspimage", "platform/dsp/dspimage", args=("{folder}/kolven/vopp/494E003ce4.680.00",),
            starts="prepare"),
    Program("simboard", "platform/board/simboard", said="simboard",
            sockets=("tmp/simboard/devio.sock", "tmp/simboard/control.sock"), ready="tmp/simboard/devio.sock",
            within=10, leaves=("tmp/simboard/simboard.pid",), starts="board",
            lost="the phone has no board: the front panel's commands (simboardctl) and its reboot reach nothing, and"
                 " its handset, keys, screen and sound are gone"),
    Program("bootsplash", "tools/bootsplash/bootsplash", starts="splash"),
    # phonecore attaches to the GUI's queue at its start, else tries again
    # seconds later: it starts once deskui has made it.
    Program("deskui", "deskui/app/deskui", said="deskui", queue=KEPT, within=10, starts="phone", screenshot=True,
            lost="the phone has no screen: its screenshots and the taps on it reach nothing"),
    Program("phonecore", "phonecore/core/phonecore", said="phonecore", starts="phone",
            lost="the phone has no daemon: it neither registers nor calls, and its keys do nothing"),
    # The local PBX: the lease setting (the address, this MAC, its web
    # server) and its files under pbx/ (passwords only in 0600 files).
    Program("pbx", source="tests/peers/pbx/pbx.py", args=("--root", "{folder}", "--lease", "{address}", "--mac", MAC1,
                                                          "--watch-pid", "{pid}"),
            options=("--tls",), second=("--join", "{first}", "--root", "{folder}", "--lease", "{address}", "--mac",
                                         MAC2),
            said="the PBX stand-in", sockets=("pbx/kamailio.ctl",), ready="pbx/pbx.json",
            within=15, starts="board", later=True, logs=("pbx/kamailio.log",),
            lost="the phone has no PBX: it cannot register, call or be called, nor fetch its provisioning"),
    Program("factorytest", "factorytest/factorytest", starts="station", screenshot=True),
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
    """The rows whose logs are followed: each that runs beside the phone
    (the "prepare" step's run to their end, their output kept by ./run)."""
    return [p for p in TABLE if p.starts != "prepare"]


def started():
    """The names the "started" sentence lists: "a, b and c"."""
    said = [p.said for p in TABLE if p.said]
    return ", ".join(said[:-1]) + " and " + said[-1] if len(said) > 1 else "".join(said)
