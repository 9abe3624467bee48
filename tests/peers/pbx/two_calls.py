#!/usr/bin/python3
"""Two calls from the local PBX stand-in to the phone of PHONE_ROOT (./run's
run-root): a sipp caller through kamailio rings it (call 61); once it is
answered (simboardctl hook up), a PBX text announces call 61 connected and
call 62 held. A second sipp takes the phone's requests about them (its PBX
texts, which kamailio hands it while this runs) and answers each with the
active call's state; it carries out none of them, so a feature request
(Hold, Transfer, the "+") is refused with the PBX's notification text.
Hang up on the phone (hook down) to end it. However it ends, kamailio
takes the phone's texts again, and calls left on the phone (Ctrl-C) end
as the PBX ends them: a BYE for the connected call and release texts for
both, or a CANCEL for the call still ringing. Once the PBX stand-in is
gone (kamailio's control socket refuses), this ends with its sipps and
says so: no call can be ended through it any more.

  tests/peers/pbx/two_calls.sh [PHONE_ROOT]

A signal only records itself: the script acts on it between its own steps,
so a Ctrl-C at any moment ends the calls it left, and its sipps end with
it (also when it is killed outright).
"""
import signal

# The first thing done: from here on no signal cuts a step short.
caught = []
SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
for _sig in SIGNALS:
    signal.signal(_sig, lambda sig, _frame: caught.append(sig))

import json  # noqa: E402
import os  # noqa: E402
import re  # noqa: E402
import socket  # noqa: E402
import subprocess  # noqa: E402
import sys  # noqa: E402
import time  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SIPP = os.path.join(os.path.dirname(HERE), "sipp")
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "kamailio"))
import pbx_texts  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(HERE))), "scripts"))
from runphone import procs, waiting  # noqa: E402

KAMCMD = "/usr/sbin/kamcmd"


def say(line):
    """A line of this script's own; with its output gone it goes on."""
    try:
        print(line, flush=True)
    except OSError:
        pass


class Ended(Exception):
    """This script ends with status."""

    def __init__(self, status):
        super().__init__(status)
        self.status = status


class Run:
    def __init__(self, root):
        self.root = root
        self.pbx = os.path.join(root, "pbx")
        with open(os.path.join(self.pbx, "pbx.json")) as f:
            info = json.load(f)
        self.sip = info["sip_port"]
        self.ctl = info["kamailio_ctl"]
        # The stand-in's texts by name, for the scenarios' [NAME]s.
        self.keys = []
        for name, text in pbx_texts.texts().items():
            self.keys += ["-key", name, text]
        # The caller's log: the lines a CANCEL or BYE in its call needs, and
        # whether both calls ended.
        self.dialog = os.path.join(self.pbx, "two_calls.log")
        open(self.dialog, "w").close()
        self.sipps = []  # every sipp started, stopped however this ends
        self.gone = False
        self.ending = False
        self.next_look = 0.0

    # --- the PBX stand-in

    def answers(self):
        """Whether kamailio's control socket takes a connection (a busy one
        answers late, a gone one refuses at once)."""
        path = self.ctl[len("unix:"):] if self.ctl.startswith("unix:") else self.ctl
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.settimeout(5)
        try:
            s.connect(path)
            return True
        except socket.timeout:
            return True
        except OSError:
            return False
        finally:
            s.close()

    def pbx_gone(self):
        """Its control socket refused twice in a row."""
        if self.answers():
            return False
        time.sleep(0.2)
        return not self.answers()

    def stand_in_gone(self):
        self.gone = True
        say("two_calls: the PBX stand-in at %s stopped, so two_calls ends" % self.pbx)

    def kamcmd(self, *args):
        return subprocess.run([KAMCMD, "-s", self.ctl] + list(args), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    # --- sipps

    def sipp(self, name, args, err=None):
        """sipp in the background (its errors in pbx/NAME.err), killed
        when this script dies, whatever kills it."""
        with open(os.path.join(self.pbx, (err or name) + ".err"), "w") as errors:
            return procs.start(["sipp"] + args, self.sipps.append, signal.SIGKILL, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=errors)

    @staticmethod
    def holds(pid, ports):
        """Whether process pid holds each UDP port of ports (on 127.0.0.1)."""
        try:
            inodes = set()
            for fd in os.listdir("/proc/%d/fd" % pid):
                link = os.readlink("/proc/%d/fd/%s" % (pid, fd))
                if link.startswith("socket:["):
                    inodes.add(link[8:-1])
            held = set()
            with open("/proc/net/udp") as f:
                for line in f.readlines()[1:]:
                    fields = line.split()
                    if fields[9] in inodes:
                        held.add(int(fields[1].split(":")[1], 16))
        except OSError:
            return False
        return set(ports) <= held

    @staticmethod
    def free_port():
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.bind(("127.0.0.1", 0))
            return s.getsockname()[1]

    def start_sipp(self, name, args):
        """sipp with each word @PORT@ of args a port free a moment ago (a
        number: that port), once it holds them; a free port taken in
        between stops it at its bind, and it starts again on others. A
        signal is acted on before each start (see check()). Its process and
        ports; (None, []) when it never started."""
        for _ in range(5):
            self.check()
            ports = []
            words = []
            for a in args:
                if a == "@PORT@":
                    a = self.free_port()
                if isinstance(a, int):
                    ports.append(a)
                    a = str(a)
                words.append(a)
            proc = self.sipp(name, words)
            deadline = time.monotonic() + 10
            while proc.poll() is None and not self.holds(proc.pid, ports) and time.monotonic() < deadline:
                self.check()
                time.sleep(0.02)
            if proc.poll() is None:
                return proc, ports
            with open(os.path.join(self.pbx, name + ".err"), errors="replace") as f:
                if "Unable to bind" not in f.read() or "@PORT@" not in args:
                    return proc, ports
        sys.stderr.write("two_calls: sipp did not start (%s/%s.err)\n" % (self.pbx, name))
        return None, []

    def failed(self, name, what):
        """What went wrong and sipp's last errors in NAME.err (its dated
        lines; the file's last lines when it has none)."""
        err = os.path.join(self.pbx, name + ".err")
        say("two_calls: %s (%s):" % (what, err))
        try:
            with open(err, errors="replace") as f:
                lines = f.read().splitlines()
        except OSError:
            lines = []
        last = [ln for ln in lines if re.match(r"[0-9]{4}-[0-9]{2}-[0-9]{2}", ln)][-3:] or lines[-5:] or [""]
        for line in last:
            say("  " + line)

    # --- the run

    @staticmethod
    def signalled():
        """Ends this run when a signal came."""
        if caught:
            raise Ended(procs.status(caught[0]))

    def check(self):
        """Ends this run when a signal came or the stand-in is gone; nothing
        once it ends."""
        if self.ending:
            return
        self.signalled()
        now = time.monotonic()
        if now >= self.next_look:
            self.next_look = now + 0.5
            if self.pbx_gone():
                self.stand_in_gone()
                raise Ended(1)

    def wait(self, proc):
        """Waits for proc, acting on signals at once and looking at the
        stand-in every 0.5 s. Its exit status."""
        if proc.poll() is not None:
            self.signalled()
            return proc.returncode
        pidfd = os.pidfd_open(proc.pid)
        try:
            while proc.poll() is None:
                self.check()
                wakeup.wait([pidfd], self.next_look - time.monotonic())
        finally:
            os.close(pidfd)
        # A Ctrl-C ends the caller too.
        self.signalled()
        return proc.returncode

    def main(self):
        texts, ports = self.start_sipp("two_calls_texts", [
            "-sf", os.path.join(SIPP, "pbx_two_calls_texts.xml"), "-i", "127.0.0.1", "-p", "@PORT@", "-m", "10",
            "-nostdin", "-trace_msg", "-message_file", os.path.join(self.pbx, "texts.msg")] + self.keys
            + ["127.0.0.1:%d" % self.sip])
        if not texts:
            raise Ended(1)
        taken = self.kamcmd("pv.shvSet", "pbx_info", "str", "sip:127.0.0.1:%d" % ports[0])
        self.signalled()
        if not taken:
            say("two_calls: kamailio did not take the texts' address (%s)" % self.ctl)
            raise Ended(1)
        say("two_calls: calling 201 through kamailio; the phone's texts in %s" % os.path.join(self.pbx, "texts.msg"))
        # The caller plays the PBX: kamailio lets its INVITEs' texts through.
        port = self.free_port()
        speaker = "s:speaker::127.0.0.1:%d" % port
        if not self.kamcmd("htable.sets", "pbx", speaker, "s:1"):
            say("two_calls: kamailio did not take the caller's address (%s)" % self.ctl)
            raise Ended(1)
        caller, _ = self.start_sipp("two_calls", [
            "-sf", os.path.join(SIPP, "pbx_two_calls.xml"), "-i", "127.0.0.1", "-p", port, "-mp", "@PORT@",
            "-rtp_echo", "-m", "1", "-nostdin", "-trace_logs", "-log_file", self.dialog] + self.keys
            + ["-s", "201", "127.0.0.1:%d" % self.sip])
        if not caller:
            raise Ended(1)
        # sipp ends with 0 also when a signal stopped it: its log tells
        # whether both calls ended.
        rc = self.wait(caller)
        self.kamcmd("htable.delete", "pbx", speaker)
        if self.logged("released"):
            say("two_calls: ended")
            return 0
        if rc == 0:
            say("two_calls: the caller stopped before the calls ended")
        else:
            self.failed("two_calls", "sipp failed")
        return 1

    def logged(self, what):
        """The caller's last line WHAT|..., split at its |s."""
        try:
            with open(self.dialog, errors="replace") as f:
                lines = [ln.rstrip("\n") for ln in f if ln.startswith(what + "|")]
        except OSError:
            return None
        return lines[-1].split("|", 5) if lines else None

    # --- the end, however it came

    def restore(self):
        """The sipps stop as on Ctrl-C (SIGINT), which lets the caller write
        out its log; one still running after 5 s gets SIGTERM, then SIGKILL.
        With the PBX stand-in gone nothing can end the calls: they are
        killed at once. Then the calls left on the phone end."""
        self.ending = True
        for sig in SIGNALS:
            signal.signal(sig, signal.SIG_IGN)
        if not self.gone and self.pbx_gone():
            self.stand_in_gone()
        if self.gone:
            for proc in self.sipps:
                if proc.poll() is None:
                    proc.kill()
            for proc in self.sipps:
                proc.wait()
            return
        self.kamcmd("pv.shvSet", "pbx_info", "int", "0")
        for proc in self.sipps:
            if proc.poll() is None:
                proc.send_signal(signal.SIGINT)
        for proc in self.sipps:
            for stop in (proc.terminate, proc.kill):
                try:
                    proc.wait(5)
                    break
                except subprocess.TimeoutExpired:
                    stop()
            proc.wait()
        self.end_calls()

    def end_calls(self):
        """The calls the caller left on the phone end as the PBX ends them: a
        BYE for the connected call and the release texts, or a CANCEL from
        the caller's port (its Via's, free again once it stopped) while it
        still rang. What the caller logged tells which; nothing when it
        ended both calls or never called."""
        if self.logged("released"):
            return
        answered = self.logged("answered")
        if answered and len(answered) == 6:
            _, url, routes, frm, to, cid = answered
            proc, _ = self.start_sipp("two_calls_end", [
                "-sf", os.path.join(SIPP, "pbx_two_calls_end.xml"), "-i", "127.0.0.1", "-p", "@PORT@", "-m", "1",
                "-nostdin", "-timeout", "20"] + self.keys + [
                "-cid_str", cid, "-key", "dialog_url", url, "-key", "dialog_routes", routes,
                "-key", "dialog_from", frm, "-key", "dialog_to", to, "-s", "201", "127.0.0.1:%d" % self.sip])
            if proc and proc.wait() == 0:
                say("two_calls: ended call 61 (BYE) and released calls 61 and 62 on the phone")
            else:
                self.failed("two_calls_end", "could not end the calls on the phone")
            return
        calling = self.logged("calling")
        if not calling or len(calling) != 6:
            return
        _, ruri, via, frm, to, cid = calling
        port = via.rsplit(":", 1)[-1].split(";", 1)[0]
        proc = None
        if port.isdigit():
            proc, _ = self.start_sipp("two_calls_cancel", [
                "-sf", os.path.join(SIPP, "pbx_two_calls_cancel.xml"), "-i", "127.0.0.1", "-p", int(port), "-m", "1",
                "-nostdin", "-timeout", "20", "-cid_str", cid, "-key", "invite_ruri", ruri, "-key", "invite_via", via,
                "-key", "invite_from", frm, "-key", "invite_to", to, "127.0.0.1:%d" % self.sip])
        if proc and proc.wait() == 0:
            say("two_calls: cancelled call 61, still ringing on the phone")
        else:
            self.failed("two_calls_cancel", "could not cancel call 61 on the phone")


# Signals also wake the waits at once.
wakeup = waiting.Wakeup()


def run():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("PHONE_ROOT") or "run-root"
    if not os.path.isdir(folder):
        sys.stderr.write("two_calls: %s: no such folder\n" % folder)
        return 1
    try:
        this = Run(os.path.abspath(folder))
    except (OSError, ValueError, KeyError) as e:
        sys.stderr.write("two_calls: no PBX stand-in at %s (%s)\n" % (os.path.join(folder, "pbx"), e))
        return 1
    status = 1
    try:
        status = this.main()
    except Ended as e:
        status = e.status
    finally:
        this.restore()
    return status


if __name__ == "__main__":
    sys.exit(run())
