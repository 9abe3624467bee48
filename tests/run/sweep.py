#!/usr/bin/python3
"""A failure put into each file-system and process call ./run makes from
its start to its stop, one run for each: the Nth call fails (ENOSPC,
EACCES or EIO, in turn), or the Nth call sends ./run a stop signal. Each
run is a whole ./run of the build (RUN_BUILD) in a /tmp of its own; it is
stopped (SIGTERM) once it follows its programs' logs, so its stop is swept
too. For every N the rules hold: one sentence naming what failed, the stop
lines once each once anything was started, a non-zero status, no
traceback, nothing left running, no lock kept, nothing made outside the
run's folder and TMPDIR, nothing of a folder it did not make deleted.

The calls are those Python's audit events name (open, mkdir, rmdir,
remove, rename, chmod, listdir, Popen, kill and the like); the reads of
/proc/PID/ (the search for a run's marked processes) are not counted.

  sweep.py [--signal] [--first N] [--last N] [--step K] [-j JOBS]

prints each N that broke a rule with its output, then how many calls a
start and its stop make and how long the sweep took."""
import argparse
import concurrent.futures
import errno
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.environ.get("PHONE_SOURCE_DIR", os.path.join(HERE, "..", ".."))
BUILD = os.environ.get("PHONE_BINARY_DIR", os.path.join(SRC, "build"))
FAULTS = (errno.ENOSPC, errno.EACCES, errno.EIO)

# ./run with the audit hook: SWEEP_AT=N, SWEEP_DO=fail:ERRNO or signal.
# Once it follows the logs (warnings.txt opened) it sends itself SIGTERM;
# at its end it tells how many calls it made ("sweep: calls START STOP").
HOOKED = r'''#!/usr/bin/env -S --block-signal=INT,TERM,HUP,QUIT /usr/bin/python3 -SI
import _signal
_signal.pthread_sigmask(_signal.SIG_BLOCK, (1, 2, 3, 15))
import os
import signal
import sys
sys.dont_write_bytecode = True
os.environ["PYTHONDONTWRITEBYTECODE"] = "1"
sys.path.insert(0, {scripts!r})
from runphone import supervisor  # noqa: E402

EVENTS = {{"open", "os.mkdir", "os.rmdir", "os.remove", "os.rename", "os.replace", "os.chmod", "os.chown",
          "os.truncate", "os.listdir", "os.scandir", "os.symlink", "os.link", "os.utime", "os.chdir",
          "subprocess.Popen", "os.kill", "os.killpg", "os.fork", "os.posix_spawn", "shutil.rmtree",
          "os.exec", "os.system", "tempfile.mkstemp"}}
at = int(os.environ.get("SWEEP_AT", "0"))
do = os.environ.get("SWEEP_DO", "")
count = [0, None]  # calls so far, calls at the stop
me = os.getpid()


def hook(event, args):
    if event not in EVENTS or os.getpid() != me or count[1] == -1:
        return
    if event == "open":
        path = args[0]
        if not isinstance(path, (str, bytes)) or os.fsdecode(path).startswith("/proc/"):
            return
        if os.fsdecode(path).endswith("/logs/warnings.txt") and count[1] is None:
            count[1] = count[0]
            os.kill(me, signal.SIGTERM)
    count[0] += 1
    if count[0] != at:
        return
    if do == "signal":
        os.kill(me, signal.SIGTERM)
        return
    err = int(do.split(":")[1])
    path = args[0] if args and isinstance(args[0], (str, bytes)) else event
    raise OSError(err, os.strerror(err), path)


sys.addaudithook(hook)
try:
    status = supervisor.main([os.path.join(os.path.dirname({scripts!r}), "run")] + sys.argv[1:])
finally:
    stop = count[1]
    count[1] = -1
    os.write(2, b"sweep: calls %d %d\n" % (count[0], -1 if stop is None else stop))
sys.exit(status)
'''

# ./run in a mount namespace of its own with a fresh /tmp and /var/tmp
# (tmpfs; /tmp of SIZE when given), set up by the shell commands SETUP, run
# as RUN_AS (a uid) when given; what the two folders hold is listed before
# and after it ("before PATH", "after PATH"), and its status ("status N").
PRIVATE_TMP = r"""#!/bin/sh
exec unshare -m --propagation private sh -c '
mount -t tmpfs ${SIZE:+-o size=$SIZE} tmpfs /tmp && mount -t tmpfs tmpfs /var/tmp || exit 99
mkdir -m 700 /tmp/xdg && export XDG_RUNTIME_DIR=/tmp/xdg
eval "$SETUP"
find /tmp /var/tmp -mindepth 1 | sed "s/^/before /" >&2
if [ -n "$RUN_AS" ]; then setpriv --reuid "$RUN_AS" --regid "$RUN_AS" --clear-groups "$0" "$@"; else "$0" "$@"; fi
echo "status $?"
find /tmp /var/tmp -mindepth 1 | sed "s/^/after /"
stat -c "locks %a" /tmp/phone-run-locks 2>/dev/null
' "$RUN_SCRIPT" "$@"
"""

ROOT = "/tmp/sweep/root"
TMPDIR = "/tmp/sweep/tmp"
# A folder ./run did not make beside its own, and a file in /tmp.
SETUP = "mkdir -p /tmp/sweep/tmp /tmp/sweep/keep && echo mine >/tmp/sweep/keep/file && echo mine >/tmp/keep"


def lines_of(text, word):
    return [line.split(" ", 1)[1] for line in text.splitlines() if line.startswith(word + " ")]


def address(n):
    """A loopback address of this sweep's nth run alone."""
    k = os.getpid() * 4096 + n
    return "127.%d.%d.%d" % (192 + (k >> 16) % 64, (k >> 8) & 0xff, 1 + k % 254)


class Tools:
    """The sweep's scripts, in a folder of its own."""

    def __init__(self):
        # (not in /tmp nor /var/tmp: each run has its own)
        self.folder = tempfile.mkdtemp(prefix="run-sweep-", dir="/dev/shm")
        self.hooked = os.path.join(self.folder, "run-hooked")
        with open(self.hooked, "w") as f:
            f.write(HOOKED.format(scripts=os.path.join(os.path.abspath(SRC), "scripts")))
        self.private = os.path.join(self.folder, "run-private")
        with open(self.private, "w") as f:
            f.write(PRIVATE_TMP)
        for path in (self.hooked, self.private):
            os.chmod(path, 0o755)

    def close(self):
        shutil.rmtree(self.folder, True)


def processes_of(mark):
    """The processes whose environment holds mark."""
    found = []
    for name in os.listdir("/proc"):
        try:
            with open("/proc/%s/environ" % name, "rb") as f:
                if mark in f.read().split(b"\0"):
                    found.append(int(name))
        except (OSError, ValueError):
            continue
    return found


def one(tools, n, do):
    """./run with its nth call failing (do: fail:ERRNO) or signalled (do:
    signal): (its output, the rules it broke)."""
    mark = "SWEEP_RUN=%d-%d-%s" % (os.getpid(), n, do)
    env = dict(os.environ, RUN_ROOT=ROOT, RUN_BUILD=BUILD, RUN_ADDRESS=address(n), TMPDIR=TMPDIR,
               SWEEP_AT=str(n), SWEEP_DO=do, SETUP=SETUP, SIZE="", RUN_SCRIPT=tools.hooked, RUN_AS="",
               WAYLAND_DISPLAY="sweep", QT_QPA_PLATFORM="offscreen")
    env[mark.split("=")[0]] = mark.split("=")[1]
    for name in ("DISPLAY", "RUN_ADDRESS_"):
        env.pop(name, None)
    proc = subprocess.Popen([tools.private], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, start_new_session=True)
    try:
        out = proc.communicate(timeout=180)[0].decode(errors="replace")
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out = proc.communicate()[0].decode(errors="replace")
        return out, ["it did not end within 180 s"]
    broke = []
    left = processes_of(mark.encode())
    for pid in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    if left:
        broke.append("processes left: %s" % left)
    said = [line for line in out.splitlines() if not re.match(r"(before|after|status|locks|sweep:) ", line)]
    status = lines_of(out, "status")
    if "Traceback" in out:
        broke.append("a traceback")
    if status in (["0"], []):
        broke.append("status %s" % status)
    foreign = [line for line in said if line and not line.startswith(("run: ", "       "))]
    if foreign:
        broke.append("lines not its own: %s" % foreign)
    before, after = set(lines_of(out, "before")), set(lines_of(out, "after"))
    if before - after:
        broke.append("deleted: %s" % sorted(before - after))
    made = sorted(p for p in after - before if not (p == ROOT or p.startswith((ROOT + "/", TMPDIR + "/")) or
                                                      p in ("/tmp/phone-run-locks", "/tmp/phone-run-locks/0")))
    if made:
        broke.append("made outside its folder and TMPDIR: %s" % made)
    # (but the details of an error nobody foresaw)
    kept = sorted(p for p in after - before if p.startswith(TMPDIR + "/") and not p.startswith(TMPDIR + "/run-error-"))
    if kept:
        broke.append("left in TMPDIR: %s" % kept)
    if any(p.startswith("/tmp/phone-run-locks/0/") for p in after):
        broke.append("address lock kept")
    if ROOT in after and ROOT + "/logs" not in after:
        broke.append("its folder left without its logs: %s" % sorted(p for p in after if p.startswith(ROOT)))
    stops = (said.count("run: stopping"), sum(line.startswith("run: stopped") for line in said))
    started = ROOT + "/logs" in after or do == "signal"
    refused = any(line.startswith("run: refused: ") for line in said)
    if stops not in ((1, 1), (0, 0)) or (started and not refused and stops != (1, 1)):
        broke.append("stop lines %s" % (stops,))
    if stops == (1, 1) and not said[-1].startswith("run: stopped"):
        broke.append("lines after run: stopped")
    told = [line for line in said if line.startswith("run: ") and not line.startswith(("run: stopp", "run: bootsplash started",
                                                                                        "run: simboard, ", "run: waiting for"))]
    if do.startswith("fail:") and status == ["1"]:
        err = os.strerror(int(do.split(":")[1]))
        # (what failed may be what the failed call led to)
        if len(told) != 1 or not re.search(re.escape(err) + r"|/|ended as it started|did not start", told[0]):
            broke.append("not one sentence naming what failed: %s" % told)
    return out, broke


def calls(out):
    found = re.search(r"^sweep: calls (\d+) (-?\d+)$", out, re.M)
    return (int(found.group(1)), int(found.group(2))) if found else (None, None)


def sweep(ns, do_of, jobs=4, report=print):
    """Runs one ./run for each n of ns (do_of(n): its failure); the rules
    each broke, by n."""
    tools = Tools()
    broken = {}
    try:
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            for n, (out, broke) in zip(ns, pool.map(lambda n: one(tools, n, do_of(n)), ns)):
                if broke:
                    broken[n] = broke
                    report("N=%d (%s): %s\n%s" % (n, do_of(n), "; ".join(broke), out))
    finally:
        tools.close()
    return broken


def count():
    """How many calls a start and its stop make: (to the stop, in all)."""
    tools = Tools()
    try:
        out, broke = one(tools, 0, "none")
    finally:
        tools.close()
    total, stop = calls(out)
    if total is None or broke:
        raise RuntimeError("the run without a failure broke a rule: %s\n%s" % (broke, out))
    return stop, total


def fault(n):
    return "fail:%d" % FAULTS[n % len(FAULTS)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--signal", action="store_true")
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--last", type=int)
    parser.add_argument("--step", type=int, default=1)
    parser.add_argument("-j", type=int, default=4)
    args = parser.parse_args()
    began = time.monotonic()
    stop, total = count()
    print("sweep: a start makes %d calls up to its stop, and its stop %d more (%d in all)" % (stop, total - stop, total))
    ns = list(range(args.first, (args.last or total + 5) + 1, args.step))
    broken = sweep(ns, (lambda n: "signal") if args.signal else fault, args.j)
    print("sweep: %d runs (%s), %d broke a rule, in %.0f s" % (
        len(ns), "a stop signal at call N" if args.signal else "call N failing", len(broken), time.monotonic() - began))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
