"""The PBX's part in the phones' alarms and reminders, for the stand-in
(pbx.py): at the minute of each alarm and reminder a phone's site keeps
(AlarmCnfg.xml and ReminderCnfg.xml, as the phone's posts left them), the
PBX's call to that phone user. A daily alarm is called every day at its
time; a once-only alarm and a reminder (on its date) once, and they then
leave the site's list, as they leave a PBX's. The call is the sipp
scenario alarm_call.xml through kamailio, which gives it the call text of
templates/AlarmCallText.txt (the call type, cadence and name) by its
Call-ID, entered in kamailio's htable pbx beforehand. It rings for the ring
time and is cancelled then; answered, the PBX hangs up after the talk time
unless the phone hung up first. Calls to one user follow one another.

Each call is one JSON line in PBX_DIR/alarms.jsonl ("at", "user", "kind",
"time", "end") and one line on standard output; PBX_DIR/clock.seen holds
the last minute looked at and how many calls it brought ("YYYY-MM-DD HH:MM
N").

The clock is the host's in UTC (the phone's time in the time zone the site
provisions), each minute looked at as it begins; with a clock file, the
minute written in it ("YYYY-MM-DD HH:MM"), each new value a minute come.
"""
import datetime
import json
import os
import queue
import random
import secrets
import signal
import socket
import subprocess
import threading
import traceback
from xml.etree import ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIO = os.path.join(HERE, "alarm_call.xml")
FORMAT = "%Y-%m-%d %H:%M"
# AlarmCnfg_t's type and the categories of entries in use (by the
# operator, at the phone); 3 is a free entry.
ONCE, DAILY = 1, 2
IN_USE = (1, 2)
# kind: (list file, call type and name of pbx_texts.cfg, the root a delete
# request of prov_answers.py has)
KINDS = {"alarm": ("AlarmCnfg.xml", "CALL_TYPE_ALARM", "ALARM_NAME", "ALARM"),
         "reminder": ("ReminderCnfg.xml", "CALL_TYPE_REMINDER", "REMINDER_NAME", "REMINDER")}


def number(text):
    try:
        return int((text or "").strip())
    except ValueError:
        return -1


def due(www, at):
    """{kind: [rows]} of the site's alarms and reminders due at the minute
    at (a datetime), and whether each is called only once."""
    found = {}
    for kind, (name, _, _, _) in KINDS.items():
        try:
            rows = ElementTree.parse(os.path.join(www, name)).getroot().findall("ID")
        except (OSError, ElementTree.ParseError):
            continue
        for row in rows:
            def field(path):
                return number(row.findtext(path))
            if field("CATEGORY") not in IN_USE or (field("TIME/HOUR"), field("TIME/MINUTE")) != (at.hour, at.minute):
                continue
            if kind == "alarm" and field("TYPE") not in (ONCE, DAILY):
                continue
            if kind == "reminder" and (field("DATE/YEAR"), field("DATE/MONTH"), field("DATE/DAY")) != (
                    at.year, at.month, at.day):
                continue
            found.setdefault(kind, []).append((row, kind == "reminder" or field("TYPE") == ONCE))
    return found


def ephemeral_low():
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            return int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return 32768


def bindable(port):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        s.bind(("127.0.0.1", port))
        return True
    except OSError:
        return False
    finally:
        s.close()


def pick_ports(reserve, count):
    """count consecutive UDP ports of 127.0.0.1 free a moment ago, below the
    kernel's range for bind(0), reserved against the other pickers: (first
    port, the reservations to close after use); (0, []) when none is found."""
    low = ephemeral_low()
    for _ in range(100):
        if low < 21000:
            break
        first = random.randrange(20000, low - count)
        held = []
        for port in range(first, first + count):
            h = reserve(port)
            if h is None or not bindable(port):
                if h is not None:
                    h.close()
                break
            held.append(h)
        if len(held) == count:
            return first, held
        for h in held:
            h.close()
    return 0, []


class Alarms:
    """The PBX's alarm and reminder calls of the sites sites() names
    ([(user, site folder)]), through kamailio at sip_port (its control
    socket ctl), with the stand-in's texts by name, a child's start
    (procs.start), the port reservation and prov_answers.py's Site; start()
    starts it, stop() ends it and its calls."""

    def __init__(self, pbx_dir, sites, sip_port, ctl, texts, start, reserve, site, clock=None, ring=60, talk=10):
        self.dir, self.sites, self.sip_port, self.ctl, self.texts = pbx_dir, sites, sip_port, ctl, texts
        self.start_proc, self.reserve, self.site, self.clock = start, reserve, site, clock
        self.stopping = threading.Event()
        self.lock = threading.Lock()
        self.queues, self.threads, self.calls = {}, [], {}
        # Calls placed: each keeps its sipp's files as alarm-call-N.*
        self.placed = 0
        with open(SCENARIO) as f:
            scenario = f.read().replace("@RING_MS@", str(int(ring * 1000))).replace("@TALK_MS@", str(int(talk * 1000)))
        self.scenario = os.path.join(pbx_dir, "alarm_call.xml")
        with open(self.scenario, "w") as f:
            f.write(scenario)
        self.record = os.path.join(pbx_dir, "alarms.jsonl")

    def start(self):
        self.spawn(self.run)

    def spawn(self, target, *args):
        t = threading.Thread(target=target, args=args, daemon=True)
        self.threads.append(t)
        t.start()

    def stop(self):
        self.stopping.set()
        with self.lock:
            for q in self.queues.values():
                q.put(None)
            calls = list(self.calls.values())
        for proc in calls:
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except OSError:
                pass
        for t in self.threads:
            t.join(timeout=3)

    def minutes(self):
        """Each minute come, as a datetime, until the stop."""
        if self.clock is None:
            now = datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None)
            # The minute under way when the stand-in started has begun already.
            last = now.replace(second=0, microsecond=0)
            while not self.stopping.wait(60.05 - now.second - now.microsecond / 1e6):
                now = datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None)
                at = now.replace(second=0, microsecond=0)
                if at != last:
                    last = at
                    yield at
            return
        last = None
        while not self.stopping.wait(0.05):
            try:
                with open(self.clock) as f:
                    text = f.read().strip()
            except OSError:
                continue
            if not text or text == last:
                continue
            last = text
            try:
                yield datetime.datetime.strptime(text, FORMAT)
            except ValueError:
                print("pbx: the clock file %s holds %r, no minute (%s)" % (self.clock, text, FORMAT), flush=True)

    def run(self):
        for at in self.minutes():
            count = 0
            for user, www in self.sites():
                calls = due(www, at)
                if calls:
                    count += len(calls)
                    self.queue(user).put((at, www, calls))
            tmp = os.path.join(self.dir, "clock.seen.tmp")
            with open(tmp, "w") as f:
                f.write("%s %d\n" % (at.strftime(FORMAT), count))
            os.replace(tmp, os.path.join(self.dir, "clock.seen"))

    def queue(self, user):
        """The user's calls, placed one after another by its own thread."""
        with self.lock:
            if user not in self.queues:
                self.queues[user] = queue.Queue()
                self.spawn(self.worker, user, self.queues[user])
            return self.queues[user]

    def worker(self, user, calls):
        while True:
            item = calls.get()
            if item is None or self.stopping.is_set():
                return
            at, www, kinds = item
            for kind, rows in kinds.items():
                if self.stopping.is_set():
                    return
                try:
                    end = self.call(user, kind, at)
                except Exception:
                    end = "failed: " + traceback.format_exc().strip().splitlines()[-1]
                # Called once: gone from the site's list.
                for row, once in rows:
                    if once:
                        self.drop(www, kind, row)
                entry = {"at": at.strftime(FORMAT), "user": user, "kind": kind, "time": at.strftime("%H:%M"),
                         "end": end}
                with self.lock:
                    with open(self.record, "a") as f:
                        f.write(json.dumps(entry) + "\n")
                print("pbx: %s call (%s) to %s: %s" % (kind, entry["time"], user, end), flush=True)

    def rpc(self, *words):
        subprocess.run(["/usr/sbin/kamcmd", "-s", self.ctl] + list(words), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)

    def call(self, user, kind, at):
        """The PBX's call of kind to user, to its end: how it ended."""
        _, call_type, name, _ = KINDS[kind]
        call_id = "pbx-%s-%s@127.0.0.1" % (kind, secrets.token_hex(8))
        keys = ("alarm::" + call_id, "alarm_name::" + call_id)
        self.rpc("htable.sets", "pbx", "s:" + keys[0], "s:" + self.texts[call_type])
        self.rpc("htable.sets", "pbx", "s:" + keys[1], "s:%s %s" % (self.texts[name], at.strftime("%H:%M")))
        port, held = pick_ports(self.reserve, 4)
        with self.lock:
            self.placed += 1
            stem = os.path.join(self.dir, "alarm-call-%d" % self.placed)
        log, err = stem + ".log", stem + ".err"
        args = ["/usr/bin/sipp", "-sf", self.scenario, "-i", "127.0.0.1", "-m", "1", "-nostdin", "-aa",
                "-cid_str", call_id, "-s", user, "-trace_logs", "-log_file", log, "-trace_err", "-error_file", err, "-trace_msg", "-message_file", stem + ".msg"]
        if port:
            args += ["-p", str(port), "-mp", str(port + 1)]
        try:
            with open(stem + ".out", "w") as out:
                proc = self.start_proc(args + ["127.0.0.1:%d" % self.sip_port], lambda p: self.calls.__setitem__(user, p),
                                       stdout=subprocess.DEVNULL, stderr=out, stdin=subprocess.DEVNULL, cwd=self.dir,
                                       start_new_session=True)
            status = proc.wait()
        finally:
            for h in held:
                h.close()
            with self.lock:
                self.calls.pop(user, None)
            for key in keys:
                self.rpc("htable.delete", "pbx", "s:" + key)
        try:
            with open(log) as f:
                lines = [line.strip() for line in f if line.strip()]
        except OSError:
            lines = []
        if status == 0 and lines:
            return lines[-1]
        return "failed (sipp ended with %d; see %s)" % (status, err)

    def drop(self, www, kind, row):
        """The row out of the site's list, as a delete posted by the phone
        takes it out (prov_answers.py)."""
        request = ElementTree.Element(KINDS[kind][3])
        ElementTree.SubElement(request, "METHOD").text = "0"
        for child in row:
            request.append(child)
        self.site(www, "", None, None).keep_list(request)
