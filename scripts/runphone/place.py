"""The folder a run holds and what it holds with it: the folder's lock
(refusing a folder ./run did not make or another run holds, ending what a
killed run left), the loopback address and the GUI's queue key, and the
record of them the folder's lock file keeps for whoever ends the run."""
import ipaddress
import os
import secrets
import shutil

from . import hold
from .errors import Failed, Refused
from .output import quoted

MARK = ".made-by-run"
LOCK = ".run.lock"


class Place:
    def __init__(self, src, command, second, say, sleep):
        self.src, self.command, self.second, self.say, self.sleep = src, command, second, say, sleep
        self.what = "./run --second-phone" if second else "./run"
        self.pid = os.getpid()
        self.start = hold.start_time(self.pid)
        self.mark = "%d-%s" % (self.pid, secrets.token_hex(6))
        self.state_name = "starting"
        # The folder as typed, absolute, normalised and its links followed:
        # one folder however it is named, and commands that paste anywhere.
        self.typed_root = "RUN_ROOT" in os.environ and os.environ["RUN_ROOT"] != ""
        self.first = os.path.realpath(os.environ.get("RUN_ROOT") or os.path.join(src, "run-root"))
        self.folder = os.path.realpath(self.first + "2") if second else self.first
        self.logs = None
        self.lock = None           # the folder's, once held
        self.address_lock = None
        self.address = None
        self.key = None            # the GUI's queue key, once held
        self.key_fd = None
        self.made = None           # the first folder claim() made, if it made one

    @property
    def claimed(self):
        return self.lock is not None

    def record(self):
        """What the folder's lock file says of this run."""
        info = {"pid": self.pid, "start": self.start, "what": self.what, "state": self.state_name,
                "mark": self.mark, "folder": self.folder}
        if self.address is not None:
            info["address"] = self.address
        if self.key is not None:
            info["queue_key"] = self.key
        return info

    def state(self, state):
        self.state_name = state
        if self.lock:
            self.lock.write(self.record())

    # -- the folder ------------------------------------------------------

    def check_root(self):
        """A folder ./run did not make is refused before anything starts."""
        folder, what = self.folder, "the second phone's folder" if self.second else "the phone's folder"
        if not os.path.lexists(folder):
            return
        if os.path.isdir(folder):
            if os.path.isfile(os.path.join(folder, MARK)) or os.path.isfile(os.path.join(folder, LOCK)):
                return
            if not os.listdir(folder):
                return
            if os.path.isdir(os.path.join(folder, "kolven", "appl")) and os.path.isdir(os.path.join(folder, "logs")):
                why = "has no %s in it: an older ./run made it without one (delete it by hand if so)" % MARK
            else:
                why = "has no %s in it: ./run did not make it" % MARK
        else:
            why = "is not a folder"
        if self.second:
            advice = "move or delete it (the second phone's folder is the first phone's RUN_ROOT with a 2 behind it)"
        else:
            advice = "set RUN_ROOT to a new or empty folder"
        raise Refused("run: refused: %s %s exists and %s; ./run makes its folder anew, which would delete what is in"
                      " it, so it starts nothing: %s" % (what, folder, why, advice))

    def run_line(self, *args, root=None):
        """A ./run command as it pastes: with RUN_ROOT when one was given."""
        line = quoted(self.command, *args)
        return ("RUN_ROOT=%s " % quoted(root) + line) if root else line

    def holder_text(self, holder):
        doing = {"installing": "is installing packages for the phone there",
                 "building": "is building the phone's programs for it",
                 "starting": "is starting the phone there",
                 "running": "runs the phone there",
                 "stopping": "is stopping the phone there"}.get(holder.get("state"), "runs the phone there")
        pid = holder.get("pid")
        if holder.get("state") == "stopping":
            advice = "it ends within seconds: start this one again then"
        else:
            advice = "stop that one first (Ctrl-C in its terminal, or kill %d)" % pid
            if not self.second:
                other = "give this one another folder (%s)" % self.run_line(root="folder")
                second = hold.read_info(os.path.join(self.first + "2", LOCK))
                if holder.get("what") == "./run" and not hold.alive(second):
                    root = self.first if self.typed_root else None
                    advice += ", %s, or start a second phone beside it (%s)" % (
                        other, self.run_line("--second-phone", root=root))
                else:
                    advice += ", or " + other
        return "run: refused: %s is in use by %s (pid %d), which %s; this one deletes nothing and starts nothing: %s" % (
            self.folder, holder.get("what", "./run"), pid, doing, advice)

    def claim(self):
        """Holds the folder's lock. A ./run that holds it is refused; one
        that was killed is ended here (its programs carry its mark), its
        queue and key lock removed."""
        folder = self.folder
        top = folder
        while not os.path.lexists(os.path.dirname(top)) and os.path.dirname(top) != top:
            top = os.path.dirname(top)
        existed = os.path.lexists(folder)
        try:
            os.makedirs(folder, exist_ok=True)
            if not existed:
                self.made = top
            if not os.listdir(folder):
                open(os.path.join(folder, MARK), "w").close()
            lock = hold.LockFile(os.path.join(folder, LOCK))
        except OSError as e:
            self.unmake()
            raise Refused("run: refused: ./run cannot make the phone's folder %s (%s), so it starts nothing: set"
                          " RUN_ROOT to a folder on a writable file system" % (folder, e.strerror or e))
        tries = 0
        killed = None
        while not lock.take():
            holder = lock.read()
            if hold.alive(holder):
                lock.close()
                raise Refused(self.holder_text(holder))
            if holder is None and tries < 20:
                pass  # taken a moment ago: its run names itself next
            elif tries >= 300:
                lock.close()
                raise Refused("run: refused: %s is still held by %s, which was killed; what it left did not end"
                              " within 30 s: %s" % (folder, self.holder_name(holder), " ".join(
                                  str(p) for p in hold.marked((holder or {}).get("mark", "?")))))
            elif holder is not None:
                if killed is None:
                    killed = holder
                    self.say("run: %s in %s was killed; ending what it left" % (self.holder_name(holder), folder))
                hold.end_marked(holder["mark"])
            tries += 1
            self.sleep(0.1)
        self.lock = lock
        before = lock.read()
        if before and before.get("state") != "stopped" and before.get("mark"):
            if killed is None:
                self.say("run: %s in %s was killed; ending what it left" % (self.holder_name(before), folder))
            pids, queue, key_lock = hold.end_run(before)
            left = ["%d program%s" % (len(pids), "" if len(pids) == 1 else "s")] if pids else []
            if queue:
                left.append("its GUI queue %08x" % before["queue_key"])
            if key_lock:
                left.append("its queue key lock")
            self.say("run: ended what the killed %s left%s; going on" % (
                before.get("what", "./run"), (": " + ", ".join(left)) if left else " (nothing was left)"))
        lock.write(self.record())

    @staticmethod
    def holder_name(holder):
        if not holder:
            return "a ./run (pid ?)"
        return "%s (pid %s)" % (holder.get("what", "./run"), holder.get("pid", "?"))

    @staticmethod
    def check_address():
        """RUN_ADDRESS, when given, names an IPv4 loopback address."""
        given = os.environ.get("RUN_ADDRESS")
        if not given:
            return
        try:
            loopback = ipaddress.IPv4Address(given).is_loopback
        except ValueError:
            loopback = False
        if not loopback:
            raise Refused("run: refused: RUN_ADDRESS=%s is not an IPv4 loopback address (127.x.y.z); this one makes"
                          " nothing and starts nothing: leave RUN_ADDRESS unset (./run takes a free address) or give"
                          " one such as 127.0.0.2" % quoted(given))

    def lease_address(self):
        """A loopback address no running phone of this host uses, held for
        this run's life; RUN_ADDRESS names one, refused while held."""
        given = os.environ.get("RUN_ADDRESS")
        me = {"pid": self.pid, "start": self.start, "what": self.what, "folder": self.folder}
        for address in [given] if given else hold.addresses():
            lock = hold.LockFile(hold.ADDRESS_LOCK % address)
            for tries in range(300):
                if lock.take():
                    break
                holder = lock.read()
                if not given or hold.alive(holder):
                    break
                self.sleep(0.1)  # a killed run's watcher is ending its programs
            else:
                holder = lock.read()
            if not lock.take():
                lock.close()
                if given:
                    raise Refused("run: refused: the address %s (RUN_ADDRESS) is in use by %s in %s; this one deletes"
                                  " nothing and starts nothing: leave RUN_ADDRESS unset (./run takes a free address)"
                                  " or give another" % (address, self.holder_name(holder),
                                                        (holder or {}).get("folder", "?")))
                continue
            if not given and not hold.sip_port_free(address):
                lock.close()
                continue
            lock.write(me)
            self.address_lock, self.address = lock, address
            self.lock.write(self.record())
            return
        raise Failed("run: no free loopback address for the phone")

    def make_folder(self):
        """Made anew: all but the lock this run holds."""
        for name in os.listdir(self.folder):
            if name == LOCK:
                continue
            path = os.path.join(self.folder, name)
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.rmtree(path)
            else:
                os.unlink(path)
        open(os.path.join(self.folder, MARK), "w").close()
        self.logs = os.path.join(self.folder, "logs")
        os.makedirs(self.logs)

    def hold_queue_key(self):
        """The GUI's queue key (of kolven/appl) held as the test roots hold
        theirs; the lock file records it for whoever ends this run."""
        self.key, self.key_fd = hold.hold_queue_key(self.folder)
        self.lock.write(self.record())

    def unmake(self):
        """A refused run leaves no folder it made."""
        if self.made is None:
            return
        if self.lock is not None:
            self.lock.close()
            self.lock = None
        for name in (LOCK, MARK):
            try:
                os.unlink(os.path.join(self.folder, name))
            except OSError:
                pass
        path = self.folder
        while True:
            try:
                os.rmdir(path)
            except OSError:
                break
            if path == self.made:
                break
            path = os.path.dirname(path)
        self.made = None

    def release(self):
        """The queue, its key and the address let go; the folder's record
        says the run stopped (its lock goes with this process)."""
        if self.key is not None:
            hold.remove_queue(self.key)
            try:
                os.unlink(hold.key_lock_path(self.key))
            except OSError:
                pass
            os.close(self.key_fd)
        self.state("stopped")
        if self.address_lock is not None:
            self.address_lock.remove()
