"""The PBX's part in the phones' alarms and reminders, for the stand-in
(pbx.py): at the minute of each alarm and reminder a phone's site keeps
(AlarmCnfg.xml and ReminderCnfg.xml, as the phone's posts left them), the
PBX's call to that phone user. A daily alarm is called every day at its
time; a once-only alarm and a reminder (on its date) once: they leave the
site's list once the call was answered or rang out, and the phone is told
to fetch the list again (a configuration update text). The call is the
sipp scenario alarm_call.xml through kamailio, which gives it the call text
of templates/AlarmCallText.txt (the call type, cadence and name) by its
Call-ID, entered in kamailio's htable pbx beforehand; a call kamailio took
no such mark for is not placed. It rings for the ring time and is
cancelled then; answered, the PBX hangs up after the talk time unless the
phone hung up first. One the owner declines (486 from the red button, 603)
is done with as an answered one is. A phone busy in another call (its
487, BUSY) or out of reach (408, 480, 503: not registered, or unable to
take it now), and a call the stand-in failed to place, are called again
every RETRY seconds for GIVE_UP seconds; then the entry stays in the
list, as it does for any other refusal, not called again. Each call keeps
its own minute and tries: a later one is placed at its minute whatever an
earlier one's tries (the phone's busy answer makes it try again); the
calls of one minute to one user go first one after another.

Each call is one JSON line in PBX_DIR/alarms.jsonl ("at", "user", "kind",
"time", "end") and one line on standard output; PBX_DIR/clock.seen holds
the last minute looked at and how many calls it brought ("YYYY-MM-DD HH:MM
N").

The clock is the host's in UTC (the phone's time in the time zone the site
provisions), each minute looked at once as it begins (those a late wake
passed over too, up to CATCH_UP of them); with a clock file, the minute
written in it ("YYYY-MM-DD HH:MM"), each new value a minute come.
"""
import datetime
import errno
import json
import os
import random
import re
import secrets
import signal
import socket
import subprocess
import sys
import threading
import time
import traceback
from xml.etree import ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "scripts"))
from runphone import procs  # noqa: E402

SCENARIO = os.path.join(HERE, "alarm_call.xml")
FORMAT = "%Y-%m-%d %H:%M"
# AlarmCnfg_t's type and the categories of entries in use (by the
# operator, at the phone); 3 is a free entry.
ONCE, DAILY = 1, 2
IN_USE = (1, 2)
# kind: (list file, call type and name of pbx_texts.cfg, the root a delete
# request of prov_answers.py has, the file's number in the phone's
# configuration update text)
KINDS = {"alarm": ("AlarmCnfg.xml", "CALL_TYPE_ALARM", "ALARM_NAME", "ALARM", "02"),
         "reminder": ("ReminderCnfg.xml", "CALL_TYPE_REMINDER", "REMINDER_NAME", "REMINDER", "03")}
# A call the phone refused as busy or out of reach (or one that failed) is
# placed again every RETRY seconds for GIVE_UP seconds.
RETRY, GIVE_UP = 30, 300
# The phone's answers: busy in another call (placed again), out of reach
# or unable to take it now (not registered, no answer to the INVITE, its
# call events full: placed again), declined by its owner (done with).
BUSY = (487,)
UNREACHABLE = (408, 480, 503)
DECLINED = (486, 603)
# Minutes a late wake of the real clock still places.
CATCH_UP = 5
# The final answers but 200 a phone (or kamailio) refuses a call with: the
# scenario's refusals.
REFUSALS = (list(range(400, 411)) + [412, 413, 414, 415, 416, 417, 420, 421, 422, 423, 424, 428, 429, 430, 433,
                                     436, 437, 438, 439, 440, 469, 470] + list(range(480, 495)) +
            list(range(500, 506)) + [513, 555, 580, 600, 603, 604, 606, 607, 608])
# How the scenario's log ends: the call rang (answered or not), or the
# phone refused it with its status.
RANG = re.compile(r"^(answered|not answered)")
REFUSED = re.compile(r"^refused (\d{3})")


def limit_of(error):
    """": " and the process limit's way out when that limit refused the
    start error tells of (EAGAIN), else ""."""
    advice = getattr(error, "advice", None) or (
        procs.process_limit(refused=True) if error.errno == errno.EAGAIN else None)
    return ": " + advice if advice else ""


def utc_now():
    return datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None)


def minute_of(when):
    return when.replace(second=0, microsecond=0)


def number(text):
    try:
        return int((text or "").strip())
    except ValueError:
        return -1


def due(www, at):
    """{kind: [rows]} of the site's alarms and reminders due at the minute
    at (a datetime), and whether each is called only once."""
    found = {}
    for kind, (name, _, _, _, _) in KINDS.items():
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
    starts it, stop() ends it and its calls. now() is the real clock (UTC)
    and sleep(seconds) its wait (True: stopped); retry and give_up as
    RETRY and GIVE_UP."""

    def __init__(self, pbx_dir, sites, sip_port, ctl, texts, start, reserve, site, clock=None, ring=60, talk=10,
                 now=utc_now, sleep=None, retry=RETRY, give_up=GIVE_UP):
        self.dir, self.sites, self.sip_port, self.ctl, self.texts = pbx_dir, sites, sip_port, ctl, texts
        self.start_proc, self.reserve, self.site, self.clock = start, reserve, site, clock
        self.now, self.retry, self.give_up = now, retry, give_up
        self.stopping = threading.Event()
        self.sleep = sleep or self.stopping.wait
        self.lock = threading.Lock()
        # The threads started; the sipps playing, by their files' stem.
        self.threads, self.calls = [], {}
        # Per user: the calls whose thread the system refused, started
        # again each minute.
        self.waiting = {}
        # The threads the system refused (told once until one starts).
        self.refused = set()
        # The folder whose full file system was told (None: room there).
        self.full, self.full_lock = None, threading.Lock()
        self.lists_lock = threading.Lock()
        # Calls placed: each keeps its sipp's files as alarm-call-N.*
        self.placed = 0
        with open(SCENARIO) as f:
            scenario = f.read().replace("@RING_MS@", str(int(ring * 1000))).replace("@TALK_MS@", str(int(talk * 1000)))
        scenario = scenario.replace("@REFUSALS@", "\n  ".join(
            '<recv response="%d" optional="true" next="refused"><action><ereg regexp="^SIP/2\\.0 ([0-9]{3})" '
            'search_in="msg" assign_to="all,code"/></action></recv>' % code for code in REFUSALS))
        self.scenario = os.path.join(pbx_dir, "alarm_call.xml")
        with open(self.scenario, "w") as f:
            f.write(scenario)
        self.record = os.path.join(pbx_dir, "alarms.jsonl")

    def start(self):
        """The scheduler's thread; its RuntimeError when the system refused
        it (pbx.py's main() tells it)."""
        t = threading.Thread(target=self.run, daemon=True)
        # (first in the list before it starts the calls' threads)
        with self.lock:
            self.threads.insert(0, t)
        try:
            t.start()
        except RuntimeError:
            with self.lock:
                self.threads.remove(t)
            raise

    def spawn(self, target, *args, what):
        """target(*args) on a thread of its own: the thread, or None when
        the system refused it (told on one line)."""
        t = threading.Thread(target=target, args=args, daemon=True)
        # (in the list as it starts: a stop meanwhile waits for it)
        try:
            with self.lock:
                self.threads = [thread for thread in self.threads if thread.is_alive()] + [t]
                try:
                    t.start()
                except RuntimeError:
                    self.threads.remove(t)
                    raise
        except RuntimeError as e:
            if what not in self.refused:
                self.refused.add(what)
                self.say(procs.with_limit("pbx: the thread of %s did not start (%s: %s): they wait for it" % (
                    what, e, os.strerror(errno.EAGAIN))))
            return None
        self.refused.discard(what)
        return t

    def stop(self):
        self.stopping.set()
        with self.lock:
            calls = list(self.calls.values())
            threads = list(self.threads)
        for proc in calls:
            self.end(proc)
        for t in threads:
            if t is not threading.current_thread():
                t.join(timeout=3)

    @staticmethod
    def end(proc):
        try:
            if proc.pid:
                os.killpg(proc.pid, signal.SIGTERM)
        except OSError:
            pass

    def minutes(self):
        """Each minute come, as a datetime, until the stop."""
        if self.clock is not None:
            yield from self.file_minutes()
            return
        # The minute under way when the stand-in started has begun already.
        last = minute_of(self.now())
        while True:
            now = self.now()
            if self.sleep(60.05 - now.second - now.microsecond / 1e6):
                return
            at = minute_of(self.now())
            if at < last:
                # The clock was set back: its minutes come again.
                last = at
                continue
            missed = int((at - last).total_seconds() // 60) - CATCH_UP
            if missed > 0:
                self.say("pbx: the clock moved on %d minutes at once: the alarms and reminders of %s to %s are not "
                         "called" % (missed + CATCH_UP, (last + datetime.timedelta(minutes=1)).strftime(FORMAT),
                                     (at - datetime.timedelta(minutes=CATCH_UP)).strftime(FORMAT)))
                last = at - datetime.timedelta(minutes=CATCH_UP)
            while last < at:
                last += datetime.timedelta(minutes=1)
                yield last

    def file_minutes(self):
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
                self.say("pbx: the clock file %s holds %r, no minute (%s)" % (self.clock, text, FORMAT))

    def say(self, line):
        """A line of the stand-in's log (lost, not raised, when its file
        system is full)."""
        try:
            print(line, flush=True)
        except OSError:
            pass

    def filled(self, error, folder):
        """A write error: True when it is a full file system (told once
        until there is room again), else False."""
        if error.errno not in (errno.ENOSPC, errno.EDQUOT):
            return False
        folder = os.path.dirname(os.path.abspath(error.filename)) if error.filename else folder
        with self.full_lock:
            told, self.full = self.full, self.full or folder
        if told is None:
            self.say("Warning: the file system of %s is full: the PBX stand-in's alarm and reminder calls wait for "
                     "room there: free some space there" % folder)
        return True

    def run(self):
        for at in self.minutes():
            count = 0
            for user, www in self.sites():
                calls = due(www, at)
                if calls:
                    count += len(calls)
                    self.launch(user, [(at, www, kind, rows) for kind, rows in calls.items()])
            # Calls whose thread the system refused: tried again.
            for user in list(self.waiting):
                self.launch(user, [])
            tmp = os.path.join(self.dir, "clock.seen.tmp")
            try:
                with open(tmp, "w") as f:
                    f.write("%s %d\n" % (at.strftime(FORMAT), count))
                os.replace(tmp, os.path.join(self.dir, "clock.seen"))
            except OSError as e:
                if not self.filled(e, self.dir):
                    raise
                continue
            self.full = None

    def launch(self, user, calls):
        """Each call (at, www, kind, rows) to user on a thread of its own,
        those a minute brings one after another's first try; those whose
        thread the system refuses (and the earlier ones waiting) wait for
        the next minute."""
        calls = self.waiting.pop(user, []) + calls
        before = None
        while calls and not self.stopping.is_set():
            tried = threading.Event()
            if self.spawn(self.worker, user, calls[0], before, tried, what="the alarm calls to " + user) is None:
                self.waiting[user] = calls
                return
            before = tried
            calls.pop(0)

    def worker(self, user, call, before, tried):
        """The call placed once before (an Event) is set (the one ahead of
        it in its minute tried), again while the phone is busy; tried set
        after its first try."""
        at, www, kind, rows = call
        try:
            if before is not None:
                while not before.wait(0.5):
                    if self.stopping.is_set():
                        return
            if not self.stopping.is_set():
                self.place(user, kind, at, www, rows, tried)
        finally:
            tried.set()

    def place(self, user, kind, at, www, rows, tried=None):
        """The call of kind to user, again while the phone is busy or out
        of reach (or the call fails) for give_up seconds; once it rang or
        was declined, the once-only rows leave the site's list and the
        phone is told."""
        deadline = time.monotonic() + self.give_up
        while True:
            try:
                end, done, again = self.call(user, kind, at)
            except OSError as e:
                self.filled(e, self.dir)
                end, done, again = "failed: %s: %s%s" % (getattr(e, "call", None) or e.filename or "a system call",
                                                         e.strerror, limit_of(e)), False, True
            except Exception:
                end, done, again = "failed: " + traceback.format_exc().strip().splitlines()[-1], False, True
            if tried is not None:
                tried.set()
            if self.stopping.is_set():
                self.note(user, kind, at, end + "; the stand-in stopped: kept in the list")
                return
            if done:
                once = [row for row, only_once in rows if only_once]
                try:
                    for row in once:
                        self.drop(www, kind, row)
                except OSError as e:
                    self.filled(e, www)
                    end += "; not taken out of the list (%s: %s)" % (e.filename or www, e.strerror)
                    once = []
                if once:
                    self.tell_phone(user, kind)
                self.note(user, kind, at, end)
                return
            if not again:
                self.note(user, kind, at, end + "; not placed again: kept in the list")
                return
            if time.monotonic() + self.retry > deadline:
                self.note(user, kind, at, end + "; given up after %d s: kept in the list" % self.give_up)
                return
            self.note(user, kind, at, end + "; placed again in %d s" % self.retry)
            if self.stopping.wait(self.retry):
                return

    def note(self, user, kind, at, end):
        entry = {"at": at.strftime(FORMAT), "user": user, "kind": kind, "time": at.strftime("%H:%M"), "end": end}
        with self.lock:
            try:
                with open(self.record, "a") as f:
                    f.write(json.dumps(entry) + "\n")
            except OSError as e:
                self.filled(e, self.dir)
        self.say("pbx: %s call (%s) to %s: %s" % (kind, entry["time"], user, end))

    def rpc(self, *words):
        """kamcmd's words to kamailio: None when done, else what failed."""
        try:
            done = subprocess.run(["/usr/sbin/kamcmd", "-s", self.ctl] + list(words), stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, timeout=10)
        except subprocess.TimeoutExpired:
            return "kamcmd %s had no answer in 10 s" % words[0]
        except OSError as e:
            return "the start of kamcmd: %s%s" % (e.strerror, limit_of(e))
        said = done.stdout.decode(errors="replace").strip().splitlines()
        # (kamcmd ends with 0 on kamailio's own error answer)
        if done.returncode != 0 or any(line.lower().startswith("error") for line in said):
            return "kamcmd %s ended with %d%s" % (words[0], done.returncode, " (%s)" % said[-1] if said else "")
        return None

    def tell_phone(self, user, kind):
        """A configuration update text to the user's phone: fetch kind's
        list again."""
        text = self.texts["MSG_CONFIG_UPDATE"] + self.texts["LF"] + self.texts["FILE_NAMES"] + KINDS[kind][4] + \
            self.texts["LF"]
        failed = self.rpc("tm.t_uac_start", "INFO", "sip:%s@127.0.0.1:%d" % (user, self.sip_port), ".", ".",
                          "From: <sip:pbx@127.0.0.1>;tag=%s\r\nTo: <sip:%s@127.0.0.1>\r\n"
                          "Content-Type: text/plain\r\n" % (secrets.token_hex(8), user), text)
        if failed:
            self.say("pbx: the phone of %s was not told its %s list changed (%s): it shows the entry until it fetches "
                     "the list again" % (user, kind, failed))

    def call(self, user, kind, at):
        """The PBX's call of kind to user, to its end: how it ended, whether
        it is done with (it rang, answered or not, or its owner declined
        it) and, if not, whether it is placed again."""
        _, call_type, name, _, _ = KINDS[kind]
        call_id = "pbx-%s-%s@127.0.0.1" % (kind, secrets.token_hex(8))
        keys = ("alarm::" + call_id, "alarm_name::" + call_id)
        try:
            for key, value in ((keys[0], self.texts[call_type]),
                               (keys[1], "%s %s" % (self.texts[name], at.strftime("%H:%M")))):
                failed = self.rpc("htable.sets", "pbx", "s:" + key, "s:" + value)
                if failed:
                    # Unmarked it would reach the phone as an ordinary call.
                    return "failed: kamailio took no mark for the call (%s): not placed" % failed, False, True
            return self.play(user, call_id)
        finally:
            for key in keys:
                self.rpc("htable.delete", "pbx", "s:" + key)

    def play(self, user, call_id):
        """The marked call's sipp, to its end."""
        port, held = pick_ports(self.reserve, 4)
        with self.lock:
            self.placed += 1
            stem = os.path.join(self.dir, "alarm-call-%d" % self.placed)
        log, err = stem + ".log", stem + ".err"
        args = ["/usr/bin/sipp", "-sf", self.scenario, "-i", "127.0.0.1", "-m", "1", "-nostdin", "-aa",
                "-cid_str", call_id, "-s", user, "-trace_logs", "-log_file", log, "-trace_err", "-error_file", err,
                "-trace_msg", "-message_file", stem + ".msg"]
        if port:
            args += ["-p", str(port), "-mp", str(port + 1)]

        def keep(proc):
            with self.lock:
                self.calls[stem] = proc
            if self.stopping.is_set():
                self.end(proc)
        try:
            with open(stem + ".out", "w") as out:
                proc = self.start_proc(args + ["127.0.0.1:%d" % self.sip_port], keep, stdout=subprocess.DEVNULL,
                                       stderr=out, stdin=subprocess.DEVNULL, cwd=self.dir, start_new_session=True)
            status = proc.wait()
        finally:
            for h in held:
                h.close()
            with self.lock:
                self.calls.pop(stem, None)
        try:
            with open(log) as f:
                lines = [line.strip() for line in f if line.strip()]
        except OSError:
            lines = []
        last = lines[-1] if lines else ""
        refused = REFUSED.match(last)
        if refused:
            code = int(refused.group(1))
            if code in DECLINED:
                return "declined (refused with %d)" % code, True, False
            if code in BUSY:
                return "busy (refused with %d)" % code, False, True
            if code in UNREACHABLE:
                return "out of reach (refused with %d)" % code, False, True
            return "refused with %d" % code, False, False
        if status == 0 and RANG.match(last):
            return last, True, False
        return "failed (sipp ended with %d; see %s)" % (status, err), False, True

    def drop(self, www, kind, row):
        """The row out of the site's list, as a delete posted by the phone
        takes it out (prov_answers.py); one call's at a time."""
        request = ElementTree.Element(KINDS[kind][3])
        ElementTree.SubElement(request, "METHOD").text = "0"
        for child in row:
            request.append(child)
        with self.lists_lock:
            self.site(www, "", None, None).keep_list(request)
