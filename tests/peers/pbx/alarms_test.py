#!/usr/bin/python3
"""The stand-in's alarm and reminder calls (alarms.py) on a stepped clock,
its calls played by a fake sipp: which entries of a site's lists are
called at which minute, with which call type and name, and which leave the
list once called. The calls on the whole phone: AlarmCallE2eTest.cpp."""
import importlib.util
import json
import os
import shutil
import sys
import tempfile
import time
import unittest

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

DECLARATION = "<?xml version='1.0' encoding='ISO-8859-1' ?>\n"


def alarm(hour, minute, kind, category=2):
    return '<ID><TIME><HOUR>%d</HOUR><MINUTE>%d</MINUTE></TIME><TYPE>%d</TYPE><CATEGORY>%d</CATEGORY></ID>' % (
        hour, minute, kind, category)


def reminder(day, month, year, hour, minute, category=2):
    return ('<ID><DATE><DAY>%d</DAY><MONTH>%d</MONTH><YEAR>%d</YEAR></DATE><TIME><HOUR>%d</HOUR>'
            '<MINUTE>%d</MINUTE></TIME><CATEGORY>%d</CATEGORY></ID>' % (day, month, year, hour, minute, category))


class FakeCall:
    """sipp's stand-in: the call ended at once, as the log says."""
    pid = 0

    def wait(self):
        return 0


class Stepped(alarms.Alarms):
    """The scheduler with kamailio's names kept here and each call ended at
    once: (user, call type, name) of each call, in order."""

    def __init__(self, folder, www):
        self.names = {}
        self.placed_calls = []
        super().__init__(folder, lambda: [("201", www)], 5060, "unix:none", TEXTS, self.fake_sipp,
                         lambda port: None, prov_answers.Site, clock=os.path.join(folder, "clock"))

    def rpc(self, *words):
        if words[0] == "htable.sets":
            self.names[words[2][2:]] = words[3][2:]

    def fake_sipp(self, args, record, **kw):
        call_id = args[args.index("-cid_str") + 1]
        self.placed_calls.append((args[args.index("-s") + 1], self.names["alarm::" + call_id],
                                  self.names["alarm_name::" + call_id]))
        with open(args[args.index("-log_file") + 1], "w") as f:
            f.write("not answered\n")
        return FakeCall()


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

    def lists(self, alarm_rows, reminder_rows):
        """A stand-in of its own whose site's lists hold the rows."""
        self.stop()
        self.dir = tempfile.mkdtemp(prefix="alarms-test.")
        self.www = os.path.join(self.dir, "www")
        os.mkdir(self.www)
        for name, root, rows in (("AlarmCnfg.xml", "ALARM_CNFG", alarm_rows),
                                 ("ReminderCnfg.xml", "REMINDER_CNFG", reminder_rows)):
            with open(os.path.join(self.www, name), "w") as f:
                f.write(DECLARATION + "<%s>\n%s\n</%s>\n" % (root, "\n".join(rows), root))
        self.pbx = Stepped(self.dir, self.www)
        self.pbx.start()

    def at(self, minute):
        """The clock at minute: the calls it brought, once the stand-in
        looked at it and placed them."""
        before = len(self.pbx.placed_calls)
        with open(os.path.join(self.dir, "clock.tmp"), "w") as f:
            f.write(minute + "\n")
        os.replace(os.path.join(self.dir, "clock.tmp"), os.path.join(self.dir, "clock"))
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
        count = int(line[2])
        for _ in range(500):
            if self.recorded() >= before + count and len(self.pbx.placed_calls) >= before + count:
                break
            time.sleep(0.01)
        return self.pbx.placed_calls[before:]

    def recorded(self):
        try:
            with open(os.path.join(self.dir, "alarms.jsonl")) as f:
                return len([json.loads(line) for line in f])
        except OSError:
            return 0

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
        with open(os.path.join(self.dir, "alarms.jsonl")) as f:
            self.assertEqual([json.loads(line) for line in f],
                             [{"at": "2026-12-19 06:05", "user": "201", "kind": "alarm", "time": "06:05",
                               "end": "not answered"}])


if __name__ == "__main__":
    unittest.main()
