#!/usr/bin/python3
"""The sipp scenarios themselves against a small scripted SIP peer on
127.0.0.1: what a scenario accepts from the phone and what fails its call.
The peer plays the phone step by step, so it can send what the phone
rarely does (a request again with another branch, a 200 resent while a
CANCEL waits for its answer)."""
import os
import re
import socket
import subprocess
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SIPP_DIR = os.path.join(HERE, "sipp")
# The longest a scenario runs here: a call that waits for what never comes
# fails by it.
SIPP_TIMEOUT = "10s"
WAIT = 30.0

SDP = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n" \
      "m=audio 40010 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\n"


def message(start, headers, body=""):
    """A SIP message: its start line, headers (name, value) and body."""
    lines = [start] + ["%s: %s" % h for h in headers] + ["Content-Length: %d" % len(body.encode()), ""]
    return ("\r\n".join(lines) + "\r\n" + body).encode()


def header(msg, name):
    m = re.search(r"^%s[ \t]*:[ \t]*(.*?)\r?$" % re.escape(name), msg, re.M | re.I)
    return m.group(1) if m else ""


def udp_bound(port):
    """Whether some socket holds UDP port on 127.0.0.1."""
    with open("/proc/net/udp") as f:
        for line in f.readlines()[1:]:
            local = line.split()[1]
            if local == "0100007F:%04X" % port:
                return True
    return False


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Peer:
    """The scripted side: sends what a case says and takes sipp's messages
    one by one, passing over those it already took (sipp's
    retransmissions)."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.port = self.sock.getsockname()[1]
        self.to = None
        self.seen = set()
        self.got = []  # every message taken, for a failure's report

    def close(self):
        self.sock.close()

    def send(self, data):
        self.sock.sendto(data, self.to)

    def take(self, start, cseq=None):
        """The next new message whose start line begins with start (and
        whose CSeq method is cseq); None when none came in time."""
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            self.sock.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                data, src = self.sock.recvfrom(65535)
            except socket.timeout:
                return None
            text = data.decode(errors="replace")
            if data in self.seen:
                continue
            self.seen.add(data)
            self.got.append(text)
            if self.to is None:
                self.to = src
            if text.startswith(start) and (cseq is None or header(text, "CSeq").endswith(" " + cseq)):
                return text
        return None


class Session:
    """One case's own folder, peer and sipp, all ended however it ends."""

    def __init__(self, case):
        self.case = case
        self.folder = tempfile.TemporaryDirectory(prefix="sipp-scenario-")
        self.dir = self.folder.name
        self.peer = Peer()
        self.sipp = None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.sipp and self.sipp.poll() is None:
            self.sipp.kill()
        if self.sipp:
            self.sipp.wait()
        self.peer.close()
        self.folder.cleanup()

    def start(self, scenario, args):
        """sipp on scenario (a file of the scenario folder, or a path) on
        a port free a moment ago, once it holds that port; again on
        another when it was taken in between. Its port."""
        path = scenario if os.path.isabs(scenario) else os.path.join(SIPP_DIR, scenario)
        for _ in range(5):
            port = free_port()
            with open(os.path.join(self.dir, "sipp.err"), "w") as err:
                self.sipp = subprocess.Popen(
                    ["sipp", "-sf", path, "-i", "127.0.0.1", "-p", str(port), "-m", "1", "-nostdin",
                     "-timeout", SIPP_TIMEOUT, "-timeout_error", "-trace_err", "-error_file",
                     os.path.join(self.dir, "errors.log")] + args,
                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err, cwd=self.dir)
            while self.sipp.poll() is None and not udp_bound(port):
                time.sleep(0.01)
            if self.sipp.poll() is None:
                return port
        self.case.fail("sipp did not start: " + self.errors())

    def errors(self):
        text = ""
        for name in ("sipp.err", "errors.log"):
            try:
                with open(os.path.join(self.dir, name), errors="replace") as f:
                    text += f.read()
            except OSError:
                pass
        return text

    def ended(self):
        """sipp's exit status once it ended by itself."""
        try:
            return self.sipp.wait(WAIT)
        except subprocess.TimeoutExpired:
            self.case.fail("sipp still runs: " + self.errors())

    def report(self):
        return "\n--- taken:\n" + "\n".join(self.peer.got) + "\n--- sipp:\n" + self.errors()


# --- The PBX takes the phone's call: the phone's INVITE again, after the
# answer came, with its own branch (a resend) or another one.

def invite(peer, sipp_port, branch):
    body = ("--b1\r\nContent-Type: application/sdp\r\n\r\n" + SDP +
            "--b1\r\nContent-Type: text/plain\r\n\r\nPBX-DIAL 201\r\n--b1--\r\n")
    return message("INVITE sip:201@127.0.0.1:%d SIP/2.0" % sipp_port, [
        ("Via", "SIP/2.0/UDP 127.0.0.1:%d;branch=%s" % (peer.port, branch)),
        ("Max-Forwards", "70"),
        ("From", "<sip:100@127.0.0.1>;tag=phone1"),
        ("To", "<sip:201@127.0.0.1>"),
        ("Call-ID", "resent-invite@127.0.0.1"),
        ("CSeq", "1 INVITE"),
        ("Contact", "<sip:100@127.0.0.1:%d>" % peer.port),
        ("Content-Type", "multipart/mixed;boundary=b1")], body)


def in_dialog(peer, method, cseq, answer, branch):
    """A request of the phone in the dialog answer (a 2xx) made."""
    target = re.search(r"<([^>]+)>", header(answer, "Contact")).group(1)
    return message("%s %s SIP/2.0" % (method, target), [
        ("Via", "SIP/2.0/UDP 127.0.0.1:%d;branch=%s" % (peer.port, branch)),
        ("Max-Forwards", "70"),
        ("From", header(answer, "From")),
        ("To", header(answer, "To")),
        ("Call-ID", header(answer, "Call-ID")),
        ("CSeq", "%d %s" % (cseq, method))])


def refused_ack(peer, sipp_port, answer, branch):
    """The ACK of a refusal: the INVITE's branch, the refusal's To."""
    return message("ACK sip:201@127.0.0.1:%d SIP/2.0" % sipp_port, [
        ("Via", "SIP/2.0/UDP 127.0.0.1:%d;branch=%s" % (peer.port, branch)),
        ("Max-Forwards", "70"),
        ("From", header(answer, "From")),
        ("To", header(answer, "To")),
        ("Call-ID", header(answer, "Call-ID")),
        ("CSeq", "1 ACK")])


class InviteAgain(unittest.TestCase):
    # (scenario, its final answer, whether the call goes on to a BYE)
    SCENARIOS = [("pbx_call_out_answer.xml", "SIP/2.0 200", True),
                 ("pbx_call_out_refused.xml", "SIP/2.0 486", False)]

    @staticmethod
    def scenario(s, name):
        """The scenario file sipp loads; the refusal's status and header
        line written in, as the tests write them."""
        if name != "pbx_call_out_refused.xml":
            return name
        with open(os.path.join(SIPP_DIR, name)) as f:
            text = f.read().replace("[code]", "486").replace("[reason]", "Retry-After: 30")
        path = os.path.join(s.dir, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def call(self, s, name, answer, bye, again):
        """The phone calls; once answered it sends its INVITE again with
        branch again, then goes on as if that were a resend: the ACK, and
        the BYE of an answered call. sipp's exit status."""
        port = s.start(self.scenario(s, name), [])
        peer = s.peer
        peer.to = ("127.0.0.1", port)
        first = "z9hG4bK-first"
        peer.send(invite(peer, port, first))
        final = peer.take(answer, "INVITE")
        self.assertIsNotNone(final, s.report())
        peer.send(invite(peer, port, again))
        if bye:
            peer.send(in_dialog(peer, "ACK", 1, final, "z9hG4bK-ack"))
            peer.send(in_dialog(peer, "BYE", 2, final, "z9hG4bK-bye"))
        else:
            peer.send(refused_ack(peer, port, final, first))
        return s.ended()

    def test_a_resend_with_the_first_branch_is_no_news(self):
        for name, answer, bye in self.SCENARIOS:
            with self.subTest(name), Session(self) as s:
                self.assertEqual(self.call(s, name, answer, bye, "z9hG4bK-first"), 0, s.report())

    def test_another_branch_fails_the_call(self):
        for name, answer, bye in self.SCENARIOS:
            with self.subTest(name), Session(self) as s:
                self.assertEqual(self.call(s, name, answer, bye, "z9hG4bK-other"), 1, s.report())


# --- The PBX calls the phone and cancels the call once the phone answered,
# before it acknowledged the answer: the CANCEL's own answer ends the call,
# the phone's answer sent again does not. sipp passes over an answer equal
# to the one it took last (it sends its CANCEL again): the answer again is
# built anew, as a stack that writes each resend does.

def answer(request, status, to_tag="", body="", extra=()):
    """The phone's answer to request."""
    to = header(request, "To") + (";tag=" + to_tag if to_tag else "")
    headers = [("Via", header(request, "Via")), ("From", header(request, "From")), ("To", to),
               ("Call-ID", header(request, "Call-ID")), ("CSeq", header(request, "CSeq"))] + list(extra)
    if body:
        headers += [("Contact", "<sip:100@127.0.0.1>"), ("Content-Type", "application/sdp")]
    return message("SIP/2.0 " + status, headers, body)


class CancelAfterTheAnswer(unittest.TestCase):
    # (case, what the phone sends after the CANCEL came, whether the call
    # passes; one that waits on fails by sipp's time-out)
    CASES = [("the CANCEL answered 200", ["cancel 200"], True),
             ("the CANCEL answered 481", ["cancel 481"], True),
             ("the answer again, then the CANCEL answered", ["answer", "cancel 200"], True),
             ("only the answer again", ["answer", "answer"], False)]

    def test_only_the_cancels_answer_ends_the_call(self):
        for name, sends, passes in self.CASES:
            with self.subTest(name), Session(self) as s:
                s.start("pbx_call_in_cancel_late.xml", ["-s", "100", "127.0.0.1:%d" % s.peer.port])
                request = s.peer.take("INVITE ")
                self.assertIsNotNone(request, s.report())
                s.peer.send(answer(request, "180 Ringing", "phone1"))
                s.peer.send(answer(request, "200 OK", "phone1", SDP))
                cancel = s.peer.take("CANCEL ")
                self.assertIsNotNone(cancel, s.report())
                for n, what in enumerate(sends):
                    if what == "answer":
                        date = ("Date", "Thu, 17 Dec 2026 02:00:%02d GMT" % n)
                        s.peer.send(answer(request, "200 OK", "phone1", SDP, [date]))
                    else:
                        s.peer.send(answer(cancel, "200 OK" if what == "cancel 200" else "481 No Such Transaction"))
                self.assertEqual(s.ended() == 0, passes, s.report())


if __name__ == "__main__":
    unittest.main()
