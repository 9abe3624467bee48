#!/usr/bin/python3
"""The provisioning web server on its own: the lists a settings post
changes are served changed at the next download, and the record holds
what each request was answered."""
import base64
import json
import os
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request
from xml.etree import ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
HEAD = "<?xml version='1.0' encoding='ISO-8859-1' ?>\n"


def request_file(root, *elements):
    """A settings post as the phone writes it: one element a line."""
    return (HEAD + "<%s>\n" % root + "".join(e + "\n" for e in elements) + "</%s>\n" % root).encode()


def list_file(root, *rows):
    return HEAD + "<%s>\n" % root + "".join('<ID id="%d">%s</ID>\n' % (i, r) for i, r in enumerate(rows)) + \
        "</%s>\n" % root


ALARM = ("TIME/HOUR", "TIME/MINUTE", "TYPE", "CATEGORY")
REMINDER = ("DATE/DAY", "DATE/MONTH", "DATE/YEAR", "TIME/HOUR", "TIME/MINUTE", "CATEGORY")

# The site's lists before each case.
SITE = {
    # An operator's daily wake-up at 06:00.
    "AlarmCnfg.xml": list_file("ALARM_CNFG", "<TIME><HOUR>06</HOUR><MINUTE>00</MINUTE></TIME>"
                               "<TYPE>2</TYPE><CATEGORY>1</CATEGORY>"),
    "ReminderCnfg.xml": list_file("REMINDER_CNFG"),
    "AutoRedialCnfg.xml": list_file("AUTO_REDIAL_STATUS", "<NAME>Bea Longername</NAME><NUMBER>202</NUMBER>",
                                    "<NAME>Carl</NAME><NUMBER>5550001</NUMBER>"),
    "MsgWaitSetCnfg.xml": list_file("MESSAGE_WAIT_STATUS", "<NUMBER>202</NUMBER>"),
}

# (what, posted, list file, its fields, the entries served afterwards)
CASES = [
    ("an added alarm goes first",
     request_file("ALARM", "<METHOD>1</METHOD>", "<TIME>", "<HOUR>7</HOUR>", "<MINUTE>30</MINUTE>", "</TIME>",
                  "<TYPE>1</TYPE>", "<CATEGORY>2</CATEGORY>"),
     "AlarmCnfg.xml", ALARM, [["7", "30", "1", "2"], ["06", "00", "2", "1"]]),
    ("a deleted alarm is gone",
     request_file("ALARM", "<METHOD>0</METHOD>", "<TIME>", "<HOUR>6</HOUR>", "<MINUTE>0</MINUTE>", "</TIME>",
                  "<TYPE>2</TYPE>", "<CATEGORY>1</CATEGORY>"),
     "AlarmCnfg.xml", ALARM, []),
    ("a delete of another alarm keeps this one",
     request_file("ALARM", "<METHOD>0</METHOD>", "<TIME>", "<HOUR>6</HOUR>", "<MINUTE>0</MINUTE>", "</TIME>",
                  "<TYPE>1</TYPE>", "<CATEGORY>1</CATEGORY>"),
     "AlarmCnfg.xml", ALARM, [["06", "00", "2", "1"]]),
    ("an added reminder is kept",
     request_file("REMINDER", "<METHOD>1</METHOD>", "<DATE>", "<DAY>24</DAY>", "<MONTH>12</MONTH>",
                  "<YEAR>2026</YEAR>", "</DATE>", "<TIME>", "<HOUR>18</HOUR>", "<MINUTE>5</MINUTE>", "</TIME>",
                  "<CATEGORY>2</CATEGORY>"),
     "ReminderCnfg.xml", REMINDER, [["24", "12", "2026", "18", "5", "2"]]),
    ("an auto-redial entry deleted by its number, its name cut short on the phone",
     request_file("AUTO_REDIAL", "<METHOD>0</METHOD>", "<NUMBER>202</NUMBER>", "<NAME>Bea Longerna</NAME>"),
     "AutoRedialCnfg.xml", ("NAME", "NUMBER"), [["Carl", "5550001"]]),
    ("a message wait set goes first",
     request_file("MWI", "<STATUS>1</STATUS>", "<NUMBER>8000</NUMBER>"),
     "MsgWaitSetCnfg.xml", ("NUMBER",), [["8000"], ["202"]]),
    ("a message wait cancelled is gone",
     request_file("MWI", "<STATUS>0</STATUS>", "<NUMBER>202</NUMBER>"),
     "MsgWaitSetCnfg.xml", ("NUMBER",), []),
]


class Server:
    def __init__(self, root, record, rules):
        self.proc = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "prov_http_server.py"), "--root", root, "--record", record,
             "--rules", rules, "--accept-posts"], stdout=subprocess.PIPE)
        line = self.proc.stdout.readline().decode()
        self.base = "http://127.0.0.1:%s/" % line.split()[1]

    def stop(self):
        self.proc.terminate()
        self.proc.wait()
        self.proc.stdout.close()

    def fetch(self, name, post=None):
        """(HTTP status, body) of the phone's download of name, or of
        its settings post."""
        page = "XmlPostReq.html" if post is not None else "XmlGetReq.html"
        url = self.base + page + "?type=T&mac=0200000000aa&fileName=" + name
        try:
            with urllib.request.urlopen(urllib.request.Request(url, data=post), timeout=10) as r:
                return r.status, r.read()
        except urllib.error.HTTPError as e:
            return e.code, e.read()


class ProvHttpServerTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.dir.name, "www")
        os.mkdir(self.root)
        self.record = os.path.join(self.dir.name, "requests.jsonl")
        self.rules = os.path.join(self.dir.name, "rules.json")
        self.server = Server(self.root, self.record, self.rules)

    def tearDown(self):
        self.server.stop()
        self.dir.cleanup()

    def served_entries(self, name, fields):
        status, body = self.server.fetch(name)
        self.assertEqual(status, 200)
        rows = ElementTree.fromstring(body).findall("ID")
        self.assertEqual([r.get("id") for r in rows], [str(i) for i in range(len(rows))], body)
        return [[r.findtext(f) for f in fields] for r in rows]

    def test_a_list_changed_on_the_phone_is_served_changed(self):
        for what, posted, name, fields, entries in CASES:
            with self.subTest(what):
                for site_file, text in SITE.items():
                    with open(os.path.join(self.root, site_file), "w") as f:
                        f.write(text)
                status, answer = self.server.fetch("configUpdate.xml", posted)
                self.assertEqual(status, 200)
                tag = ElementTree.fromstring(posted).tag
                self.assertEqual(ElementTree.fromstring(answer).findtext(tag + "/STATUS"), "1", answer)
                self.assertEqual(self.served_entries(name, fields), entries)

    def test_the_record_holds_each_answer(self):
        with open(os.path.join(self.root, "AlarmCnfg.xml"), "w") as f:
            f.write(SITE["AlarmCnfg.xml"])
        with open(self.rules, "w") as f:
            json.dump({"SipCnfg.aes": {"status": 404}}, f)
        answers = [self.server.fetch("AlarmCnfg.xml"),
                   self.server.fetch("configUpdate.xml", request_file("MWI", "<STATUS>1</STATUS>",
                                                                      "<NUMBER>8000</NUMBER>")),
                   self.server.fetch("SipCnfg.aes")]
        self.assertEqual([status for status, _ in answers], [200, 200, 404])
        with open(self.record) as f:
            entries = [json.loads(line) for line in f]
        self.assertEqual([e["fileName"] for e in entries], ["AlarmCnfg.xml", "configUpdate.xml", "SipCnfg.aes"])
        for entry, (_, body) in zip(entries, answers):
            self.assertEqual(base64.b64decode(entry["answer"]), body, entry)
            self.assertEqual(entry["answerLength"], len(body))
        self.assertIn(b"<MWI><STATUS>1</STATUS>", answers[1][1])


if __name__ == "__main__":
    unittest.main()
