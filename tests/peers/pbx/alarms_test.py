#!/usr/bin/python3
"""The stand-in's alarm and reminder calls (alarms.py) on a stepped clock,
its calls played by a fake sipp: which entries of a site's lists are
called at which minute, with which call type and name, and which leave the
list once called. The calls on the whole phone: AlarmCallE2eTest.cpp."""
import contextlib
import datetime
import importlib.util
import io
import itertools
import json
import os
import argparse
import errno
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import threading
import unittest
from unittest import mock

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
PEERS = os.path.dirname(HERE)


def load(path):
    spec = importlib.util.spec_from_file_location(os.path.splitext(os.path.basename(path))[0], path)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


alarms = load(os.path.join(HERE, "alarms.py"))
prov_answers = load(os.path.join(PEERS, "prov_answers.py"))
TEXTS = load(os.path.join(PEERS, "kamailio", "pbx_texts.py")).texts()
from runphone import procs  # noqa: E402  (alarms.py puts scripts/ in the path)

DECLARATION = "<?xml version='1.0' encoding='ISO-8859-1' ?>\n"


def alarm(hour, minute, kind, category=2):
    return '<ID><TIME><HOUR>%d</HOUR><MINUTE>%d</MINUTE></TIME><TYPE>%d</TYPE><CATEGORY>%d</CATEGORY></ID>' % (
        hour, minute, kind, category)


def reminder(day, month, year, hour, minute, category=2):
    return ('<ID><DATE><DAY>%d</DAY><MONTH>%d</MONTH><YEAR>%d</YEAR></DATE><TIME><HOUR>%d</HOUR>'
            '<MINUTE>%d</MINUTE></TIME><CATEGORY>%d</CATEGORY></ID>' % (day, month, year, hour, minute, category))


def read_cmdline(pid):
    try:
        with open("/proc/%s/cmdline" % pid, "rb") as f:
            return f.read().decode(errors="replace")
    except OSError:
        return ""


class FakeCall:
    """sipp's stand-in: the call ended at once, as the log says (or once
    ringing, an Event, is set)."""
    pid = 0

    def __init__(self, status, ringing=None):
        self.status, self.ringing = status, ringing

    def wait(self):
        if self.ringing is not None:
            self.ringing.wait(30)
        return self.status


class Stepped(alarms.Alarms):
    """The scheduler with kamailio's names kept here and each call ended at
    once as ends says (its scenario's last log line and sipp's status, one
    a call, then "not answered"): (user, call type, name) of each call, in
    order; the kamcmd commands in rpcs. marks_fail: kamailio takes no
    mark."""

    def __init__(self, folder, www, ends=(), marks_fail=False, **kw):
        self.names = {}
        self.placed_calls = []
        self.rpcs = []
        self.ends = list(ends)
        self.marks_fail = marks_fail
        kw.setdefault("clock", os.path.join(folder, "clock"))
        super().__init__(folder, lambda: [("201", www)], 5060, "unix:none", TEXTS, self.fake_sipp,
                         lambda port: None, prov_answers.Site, **kw)

    def rpc(self, *words):
        self.rpcs.append(words)
        if words[0] == "htable.sets":
            if self.marks_fail:
                return "kamcmd htable.sets ended with 255"
            self.names[words[2][2:]] = words[3][2:]
        return None

    def fake_sipp(self, args, record, **kw):
        call_id = args[args.index("-cid_str") + 1]
        self.placed_calls.append((args[args.index("-s") + 1], self.names["alarm::" + call_id],
                                  self.names["alarm_name::" + call_id]))
        line, status = self.ends.pop(0) if self.ends else ("not answered", 0)
        if isinstance(line, OSError):
            raise line
        ringing = None
        if isinstance(line, threading.Event):
            # Rings until the test sets it.
            ringing, line = line, "not answered"
        with open(args[args.index("-log_file") + 1], "w") as f:
            f.write(line + "\n")
        return FakeCall(status, ringing)

    def told(self):
        """The texts the phone was sent by INFO."""
        return [words[-1] for words in self.rpcs if words[:2] == ("tm.t_uac_start", "INFO")]


class SteppedClock:
    """The host's clock for the scheduler: each of its waits wakes after
    the part of the seconds asked that wakes gives next (a late wake past
    1), until the end (then stopped)."""

    def __init__(self, start, wakes, end):
        self.time, self.wakes, self.end = start, itertools.cycle(wakes), end
        # The time of its last wake before the end.
        self.awake = start

    def now(self):
        return self.time

    def sleep(self, seconds):
        self.time += datetime.timedelta(seconds=seconds * next(self.wakes))
        if self.time >= self.end:
            return True
        self.awake = self.time
        return False


class AlarmsTest(unittest.TestCase):
    def setUp(self):
        self.pbx = None

    def tearDown(self):
        self.stop()

    def stop(self):
        if self.pbx is not None:
            self.pbx.stop()
            shutil.rmtree(self.dir)
            self.pbx = None

    def lists(self, alarm_rows, reminder_rows, folder=None, **kw):
        """A stand-in of its own whose site's lists hold the rows (its
        folder made as folder, when given)."""
        self.stop()
        if folder is None:
            self.dir = tempfile.mkdtemp(prefix="alarms-test.")
        else:
            self.dir = folder
            os.mkdir(folder)
        self.www = os.path.join(self.dir, "www")
        os.mkdir(self.www)
        for name, root, rows in (("AlarmCnfg.xml", "ALARM_CNFG", alarm_rows),
                                 ("ReminderCnfg.xml", "REMINDER_CNFG", reminder_rows)):
            with open(os.path.join(self.www, name), "w") as f:
                f.write(DECLARATION + "<%s>\n%s\n</%s>\n" % (root, "\n".join(rows), root))
        self.pbx = Stepped(self.dir, self.www, **kw)
        self.pbx.start()

    def at(self, minute, calls=None):
        """The clock at minute: the calls it brought, once the stand-in
        looked at it and placed them (calls: the calls it places, when
        refused ones are placed again)."""
        before = len(self.pbx.placed_calls)
        with open(self.pbx.clock + ".tmp", "w") as f:
            f.write(minute + "\n")
        os.replace(self.pbx.clock + ".tmp", self.pbx.clock)
        seen = os.path.join(self.dir, "clock.seen")
        for _ in range(500):
            try:
                with open(seen) as f:
                    line = f.read().split()
                if " ".join(line[:2]) == minute:
                    break
            except OSError:
                pass
            time.sleep(0.01)
        else:
            self.fail("the stand-in never looked at %s" % minute)
        count = int(line[2]) if calls is None else calls
        for _ in range(1000):
            if len(self.recorded()) >= before + count and len(self.pbx.placed_calls) >= before + count:
                break
            time.sleep(0.01)
        # A few more looks at the clock file: its minute is not placed again.
        time.sleep(0.2)
        return self.pbx.placed_calls[before:]

    def recorded(self):
        try:
            with open(os.path.join(self.dir, "alarms.jsonl")) as f:
                return [json.loads(line) for line in f]
        except OSError:
            return []

    def rows(self, name):
        with open(os.path.join(self.www, name)) as f:
            return f.read().count("<ID")

    def test_each_kind_is_called_at_its_minute_on_its_days(self):
        alarm_call = ("201", TEXTS["CALL_TYPE_ALARM"], TEXTS["ALARM_NAME"] + " 07:30")
        reminder_call = ("201", TEXTS["CALL_TYPE_REMINDER"], TEXTS["REMINDER_NAME"] + " 07:30")
        cases = [
            # (what the lists hold, minutes: the calls each brings, rows left)
            ("daily", [alarm(7, 30, 2)], [],
             [("2026-12-19 07:29", []), ("2026-12-19 07:30", [alarm_call]), ("2026-12-19 07:31", []),
              ("2026-12-20 07:30", [alarm_call])], (1, 0)),
            ("once only", [alarm(7, 30, 1)], [],
             [("2026-12-19 07:30", [alarm_call]), ("2026-12-20 07:30", [])], (0, 0)),
            ("reminder on its date", [], [reminder(20, 12, 2026, 7, 30)],
             [("2026-12-19 07:30", []), ("2026-12-20 07:29", []), ("2026-12-20 07:30", [reminder_call]),
              ("2026-12-21 07:30", [])], (0, 0)),
            ("free entries", [alarm(7, 30, 3, 3), alarm(7, 30, 2, 3)], [reminder(19, 12, 2026, 7, 30, 3)],
             [("2026-12-19 07:30", [])], (2, 1)),
            ("two alarms of one minute and a reminder", [alarm(7, 30, 1), alarm(7, 30, 2)],
             [reminder(19, 12, 2026, 7, 30)],
             [("2026-12-19 07:30", [alarm_call, reminder_call]), ("2026-12-20 07:30", [alarm_call])], (1, 0)),
        ]
        for name, alarm_rows, reminder_rows, minutes, left in cases:
            with self.subTest(name):
                self.lists(alarm_rows, reminder_rows)
                for minute, calls in minutes:
                    self.assertEqual(self.at(minute), calls, minute)
                self.assertEqual((self.rows("AlarmCnfg.xml"), self.rows("ReminderCnfg.xml")), left)

    def test_each_call_is_recorded_with_how_it_ended(self):
        self.lists([alarm(6, 5, 1)], [])
        self.at("2026-12-19 06:05")
        self.assertEqual(self.recorded(), [{"at": "2026-12-19 06:05", "user": "201", "kind": "alarm", "time": "06:05",
                                            "end": "not answered"}])

    def test_a_refused_call_is_placed_again_and_the_entry_kept_until_it_rang(self):
        call = ("201", TEXTS["CALL_TYPE_ALARM"], TEXTS["ALARM_NAME"] + " 06:05")
        busy = ("refused 487", 0)
        refused = OSError(errno.EAGAIN, os.strerror(errno.EAGAIN))
        refused.call = "the start of sipp"
        again, given_up = "; placed again in 0 s", "; given up after 1 s: kept in the list"
        cases = [
            # (how the calls end, calls placed, the ends recorded, rows left,
            # the phone told to fetch the list again)
            ("busy, then answered", [busy, busy, ("answered, the PBX hung up", 0)], 3,
             ["busy (refused with 487)" + again] * 2 + ["answered, the PBX hung up"], 0, True),
            # The owner's red button (486) and a decline (603): done with,
            # as an answered call is.
            ("declined with the red button", [("refused 486", 0)], 1, ["declined (refused with 486)"], 0, True),
            ("declined", [("refused 603", 0)], 1, ["declined (refused with 603)"], 0, True),
            ("out of reach, then not answered", [("refused 480", 0), ("refused 408", 0), ("refused 503", 0)], 4,
             ["out of reach (refused with 480)" + again, "out of reach (refused with 408)" + again,
              "out of reach (refused with 503)" + again, "not answered"], 0, True),
            ("refused otherwise", [("refused 404", 0)], 1, ["refused with 404; not placed again: kept in the list"],
             1, False),
            ("sipp failed, then not answered", [("", 1)], 2,
             ["failed (sipp ended with 1; see %s)" + again, "not answered"], 0, True),
            ("its start refused, then not answered", [(refused, 0)], 2,
             ["failed: the start of sipp: %s%s" % (os.strerror(errno.EAGAIN), again), "not answered"], 0, True),
            ("busy till given up", [busy] * 100, None, None, 1, False),
        ]
        for name, ends, count, ended, left, told in cases:
            with self.subTest(name):
                self.lists([alarm(6, 5, 1)], [], ends=ends, retry=0.05 if count else 0.2, give_up=1)
                self.assertEqual(set(self.at("2026-12-19 06:05", calls=count or 1)), {call})
                if count is None:
                    # Placed until given up, about give_up / retry times.
                    for _ in range(500):
                        if self.recorded() and self.recorded()[-1]["end"].endswith(given_up):
                            break
                        time.sleep(0.01)
                    self.assertTrue(self.recorded()[-1]["end"].endswith(given_up), self.recorded())
                    self.assertTrue(all(e["end"].startswith("busy (refused with 487)") for e in self.recorded()))
                    self.assertGreater(len(self.pbx.placed_calls), 2)
                else:
                    self.assertEqual(len(self.pbx.placed_calls), count)
                    err = os.path.join(self.dir, "alarm-call-1.err")
                    # (the process limit's way out, for a user near it, left out)
                    limit = procs.process_limit(refused=True)
                    self.assertEqual([e["end"].replace(err, "%s").replace(": " + str(limit), "")
                                      for e in self.recorded()], ended)
                self.assertEqual(self.rows("AlarmCnfg.xml"), left)
                # The phone fetches the alarm list (configuration update,
                # file 02) once the entry left it.
                self.assertEqual(self.pbx.told(), [TEXTS["MSG_CONFIG_UPDATE"] + "\n" + TEXTS["FILE_NAMES"] + "02\n"]
                                 if told else [])

    def test_each_call_keeps_its_minute_whatever_an_earlier_one_s_tries(self):
        # Two once-only alarms a minute apart, the first refused as busy (to
        # be placed again in a minute) or still ringing: the second is
        # placed at its minute all the same.
        first = ("201", TEXTS["CALL_TYPE_ALARM"], TEXTS["ALARM_NAME"] + " 06:05")
        second = ("201", TEXTS["CALL_TYPE_ALARM"], TEXTS["ALARM_NAME"] + " 06:06")
        ringing = threading.Event()
        for name, end in (("busy", ("refused 487", 0)), ("still ringing", (ringing, 0))):
            with self.subTest(name):
                ringing.clear()
                self.lists([alarm(6, 5, 1), alarm(6, 6, 1)], [], ends=[end], retry=60, give_up=300)
                self.assertEqual(self.at("2026-12-19 06:05", calls=0 if end[0] is ringing else 1), [first])
                self.assertEqual(self.at("2026-12-19 06:06", calls=1), [second])
                self.assertEqual(self.recorded()[-1], {"at": "2026-12-19 06:06", "user": "201", "kind": "alarm",
                                                       "time": "06:06", "end": "not answered"})
                ringing.set()

    def test_a_full_disk_stops_no_call_and_is_told_once_an_episode(self):
        # The stand-in's folder on a small tmpfs of a mount namespace of its
        # own: filled, the minutes still come (one line for the full file
        # system, whatever the writes it fails), the alarm due then placed
        # again, and, once there is room, it and the one due after ring.
        folder = os.environ.get("ALARMS_TEST_TMPFS")
        if folder is None:
            self.in_a_small_tmpfs()
            return
        clock_dir = tempfile.mkdtemp(prefix="alarms-test-clock.")
        self.addCleanup(shutil.rmtree, clock_dir)
        clock = os.path.join(clock_dir, "clock")
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            self.lists([alarm(6, 7, 1), alarm(6, 8, 1)], [], clock=clock, retry=0.2, give_up=60,
                       folder=os.path.join(folder, "pbx"))
            self.assertEqual(self.at("2026-12-19 06:05"), [])
            warning = "Warning: the file system of %s is full" % self.dir

            def step(minute):
                with open(clock + ".tmp", "w") as f:
                    f.write(minute + "\n")
                os.replace(clock + ".tmp", clock)
            fill = os.path.join(folder, "fill")
            for episode in range(2):
                with open(fill, "wb", buffering=0) as f:
                    with self.assertRaises(OSError):
                        while True:
                            f.write(bytes(4096))
                            f.flush()
                for minute in ("06:06", "06:07") if episode == 0 else ("06:09",):
                    step("2026-12-19 " + minute)
                    for _ in range(500):
                        if out.getvalue().count(warning) > episode:
                            break
                        time.sleep(0.01)
                    time.sleep(0.3)
                self.assertEqual(out.getvalue().count(warning), episode + 1, out.getvalue())
                self.assertTrue(self.pbx.threads[0].is_alive())
                os.unlink(fill)
                if episode == 0:
                    # Room again: 06:07's call placed again rings, and 06:08's
                    # at its minute.
                    step("2026-12-19 06:08")
                    for _ in range(1000):
                        if len(self.recorded()) >= 2:
                            break
                        time.sleep(0.01)
                    time.sleep(0.3)
                    # (a failed try of 06:07's told as the room came, beside)
                    self.assertEqual(sorted((e["time"], e["end"]) for e in self.recorded()
                                            if not e["end"].startswith("failed")),
                                     [("06:07", "not answered"), ("06:08", "not answered")])
                    self.assertEqual(self.rows("AlarmCnfg.xml"), 0)
        self.assertEqual(err.getvalue(), "")
        self.assertNotIn("Traceback", out.getvalue())

    def in_a_small_tmpfs(self):
        """This test again in a mount namespace of its own, the stand-in's
        folder on a 512 KB tmpfs there."""
        userns = [] if os.geteuid() == 0 else ["--map-root-user"]
        if not shutil.which("unshare") or subprocess.run(["unshare", "-m"] + userns + ["true"],
                                                         capture_output=True).returncode:
            self.skipTest("no mount namespace of its own here (unshare -m)")
        folder = tempfile.mkdtemp(prefix="alarms-test-tmpfs.")
        self.addCleanup(os.rmdir, folder)
        done = subprocess.run(["unshare", "-m", "--propagation", "private"] + userns + [
            "sh", "-c", 'mount -t tmpfs -o size=512k,nr_inodes=64 tmpfs "$0" && exec "$1" "$2" "$3"', folder,
            sys.executable, os.path.abspath(__file__), "AlarmsTest." + self._testMethodName],
            env=dict(os.environ, ALARMS_TEST_TMPFS=folder), capture_output=True, text=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("OK", done.stderr)

    def test_a_call_kamailio_took_no_mark_for_is_not_placed(self):
        # Unmarked it would ring as an ordinary call: not placed, told,
        # and the entry kept.
        self.lists([alarm(6, 5, 1)], [], marks_fail=True, retry=0.05, give_up=0.2)
        self.at("2026-12-19 06:05", calls=0)
        for _ in range(500):
            if self.recorded() and "given up" in self.recorded()[-1]["end"]:
                break
            time.sleep(0.01)
        self.assertEqual(self.pbx.placed_calls, [])
        self.assertTrue(self.recorded())
        for entry in self.recorded():
            self.assertTrue(entry["end"].startswith("failed: kamailio took no mark for the call (kamcmd htable.sets "
                                                    "ended with 255): not placed"), entry)
        self.assertEqual(self.rows("AlarmCnfg.xml"), 1)

    def test_the_real_clock_places_each_minute_once_however_the_scheduler_wakes(self):
        start = datetime.datetime(2026, 12, 19, 7, 28, 30)
        end = datetime.datetime(2026, 12, 19, 7, 50, 10)
        # A daily alarm at each minute: the minutes placed, by their calls.
        rows = [alarm(7, m, 2) for m in range(28, 52)]
        cases = [("on time", [1.0]), ("woken early, often", [0.01, 0.3, 0.001, 0.5, 0.05]),
                 ("late wakes", [1.0, 2.5, 0.2, 3.9, 0.01]), ("early and late", [0.5, 0.5, 0.5, 2.0, 0.0])]
        for name, wakes in cases:
            with self.subTest(name):
                clock = SteppedClock(start, wakes, end)
                self.lists(rows, [], clock=None, now=clock.now, sleep=clock.sleep)
                self.pbx.threads[0].join(10)
                expected = ["07:%02d" % m for m in range(29, clock.awake.minute + 1)]
                for _ in range(500):
                    if len(self.recorded()) >= len(expected):
                        break
                    time.sleep(0.01)
                # (one more placed twice, had it been)
                time.sleep(0.05)
                # (each on a thread of its own: those a late wake brings at
                # once in any order)
                placed = sorted(call[2].split()[-1] for call in self.pbx.placed_calls)
                self.assertEqual(placed, expected, clock.awake)
                self.assertGreaterEqual(clock.awake.minute, 49)

    def test_the_real_clock_skips_what_a_wake_hours_late_passed(self):
        clock = SteppedClock(datetime.datetime(2026, 12, 19, 7, 0, 30), [1.0, 60, 1.0],
                             datetime.datetime(2026, 12, 19, 8, 3, 0))
        rows = [alarm(7, 1, 2), alarm(7, 30, 2)] + [alarm(7, m, 2) for m in range(56, 60)] + [alarm(8, 1, 2)]
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            self.lists(rows, [], clock=None, now=clock.now, sleep=clock.sleep)
            self.pbx.threads[0].join(10)
            for _ in range(500):
                if len(self.recorded()) >= 5:
                    break
                time.sleep(0.01)
        self.assertEqual(sorted(call[2].split()[-1] for call in self.pbx.placed_calls),
                         ["07:01", "07:57", "07:58", "07:59", "08:01"])
        self.assertIn("pbx: the clock moved on 60 minutes at once: the alarms and reminders of 2026-12-19 07:02 to "
                      "2026-12-19 07:56 are not called", out.getvalue())

    def test_the_real_clock_of_the_host(self):
        # The host's own clock and wait, set 2 s before a minute's end: the
        # next minute is placed as it begins.
        now = alarms.utc_now()
        shift = now.replace(second=58, microsecond=0) - now
        first = []

        def shifted():
            first.append(alarms.utc_now() + shift)
            return first[-1]
        rows = [alarm(h, m, 2) for h in range(24) for m in range(60)]
        self.lists(rows, [], clock=None, now=shifted)
        for _ in range(3000):
            if self.pbx.placed_calls:
                break
            time.sleep(0.02)
        self.assertEqual(len(self.pbx.placed_calls), 1)
        self.assertEqual(self.pbx.placed_calls[0][2].split()[-1],
                         (alarms.minute_of(first[0]) + datetime.timedelta(minutes=1)).strftime("%H:%M"))

    def test_a_thread_the_system_refuses_is_one_line_and_its_calls_wait(self):
        refused = {"on": True}
        real = threading.Thread.start

        def start(thread):
            if refused["on"] and thread._target is not None and thread._target.__name__ == "worker":
                raise RuntimeError("can't start new thread")
            real(thread)
        out = io.StringIO()
        with contextlib.redirect_stdout(out), mock.patch.object(threading.Thread, "start", start):
            self.lists([alarm(6, 5, 1)], [])
            self.at("2026-12-19 06:05", calls=0)
            self.at("2026-12-19 06:06", calls=0)
            self.assertEqual(self.pbx.placed_calls, [])
            refused["on"] = False
            # The next minute starts it: the call of 06:05 placed then.
            self.assertEqual(len(self.at("2026-12-19 06:07", calls=1)), 1)
            self.pbx.stop()
        lines = out.getvalue().splitlines()
        self.assertEqual(lines[0], procs.with_limit(
            "pbx: the thread of the alarm calls to 201 did not start (can't start new thread: %s): they wait for it"
            % os.strerror(errno.EAGAIN)))
        self.assertEqual(lines[1:], ["pbx: alarm call (06:05) to 201: not answered"])
        self.assertEqual(self.recorded()[0]["at"], "2026-12-19 06:05")

    def test_the_clock_thread_refused_ends_the_stand_in_in_one_sentence(self):
        # pbx.py whole, the start of its alarm clock's thread refused (as
        # the process limit refuses it): its last line names the refusal
        # and the way out, no traceback, and its servers are stopped.
        root = tempfile.mkdtemp(prefix="alarms-test-root.")
        self.addCleanup(shutil.rmtree, root)
        pbx_py = os.path.join(HERE, "pbx.py")
        code = ("import runpy, sys, threading\n"
                "real = threading.Thread.start\n"
                "def start(thread):\n"
                "    if getattr(thread._target, '__name__', None) == 'run':\n"
                "        raise RuntimeError(\"can't start new thread\")\n"
                "    real(thread)\n"
                "threading.Thread.start = start\n"
                "sys.argv = [%r, '--root', %r]\n"
                "runpy.run_path(sys.argv[0], run_name='__main__')\n" % (pbx_py, root))
        done = subprocess.run([sys.executable, "-B", "-c", code], capture_output=True, text=True, timeout=120,
                              stdin=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertNotIn("Traceback", done.stderr)
        self.assertNotIn("PBX READY", done.stdout)
        self.assertEqual(done.stderr.strip().splitlines(), [
            "pbx: the start of a thread was refused (can't start new thread): " + procs.refused_way()])
        # (kamailio and the web server started before, none left)
        self.assertTrue(os.path.exists(os.path.join(root, "pbx", "kamailio.log")))
        self.assertEqual([pid for pid in os.listdir("/proc") if pid.isdigit() and root in read_cmdline(pid)], [])

    def test_kamcmd_s_answers_as_kamailio_gave_them(self):
        # A real kamailio (the registrar alone, no htable): kamcmd ends
        # with 0 on its error answer too.
        self.lists([], [])
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sock.bind(("127.0.0.1", 0))
        port = sock.getsockname()[1]
        sock.close()
        ctl = "unix:" + os.path.join(self.dir, "kamailio.ctl")
        with open(os.path.join(self.dir, "kamailio.log"), "w") as log:
            kamailio = subprocess.Popen(["/usr/sbin/kamailio", "-f", os.path.join(PEERS, "kamailio", "registrar.cfg"),
                                         "-DD", "-E", "-m", "16", "-M", "4", "-Y", self.dir, "-w", self.dir,
                                         "-A", "SIP_PORT=%d" % port, "-A", 'CTL_SOCKET="%s"' % ctl],
                                        stdout=log, stderr=log, stdin=subprocess.DEVNULL, start_new_session=True)
        try:
            real = alarms.Alarms.rpc
            self.pbx.ctl = ctl
            for _ in range(500):
                if real(self.pbx, "core.version") is None:
                    break
                time.sleep(0.02)
            self.assertIsNone(real(self.pbx, "core.version"))
            self.assertEqual(real(self.pbx, "htable.sets", "pbx", "s:alarm::x", "s:19"),
                             "kamcmd htable.sets ended with 0 (error: 500 - command htable.sets not found)")
            self.pbx.ctl = "unix:" + os.path.join(self.dir, "none.ctl")
            self.assertTrue(real(self.pbx, "core.version").startswith("kamcmd core.version ended with "))
        finally:
            os.killpg(kamailio.pid, signal.SIGTERM)
            kamailio.wait()

    def test_the_stand_in_s_end_ends_its_alarm_calls(self):
        pbx_py = load(os.path.join(HERE, "pbx.py"))
        self.lists([alarm(6, 5, 1)], [])
        calls = []

        def sipp(args, record, **kw):
            proc = subprocess.Popen(["/bin/sleep", "60"], start_new_session=True)
            calls.append(proc)
            record(proc)
            return proc
        self.pbx.start_proc = sipp
        stand_in = pbx_py.Pbx(argparse.Namespace(root=self.dir))
        stand_in.alarms = self.pbx
        with open(os.path.join(self.dir, "clock"), "w") as f:
            f.write("2026-12-19 06:05\n")
        for _ in range(500):
            if calls:
                break
            time.sleep(0.01)
        stand_in.stop()
        try:
            self.assertEqual(calls[0].wait(5), -signal.SIGTERM)
        finally:
            if calls[0].poll() is None:
                calls[0].kill()
                calls[0].wait()
        self.assertEqual(self.recorded()[-1]["end"], "failed (sipp ended with -15; see %s); the stand-in stopped: "
                         "kept in the list" % os.path.join(self.dir, "alarm-call-1.err"))
        self.assertEqual(self.rows("AlarmCnfg.xml"), 1)

if __name__ == "__main__":
    unittest.main()
