#!/usr/bin/python3
"""Provisioning web server for the tests.

Serves XmlGetReq.html?...&fileName=NAME from --root and answers
XmlPostReq.html POSTs, records every request as one JSON line in --record
(its body and the body answered, each in base64: "body", "answer"), and
follows per-file rules from --rules (re-read on every request):

  {"NAME": {"status": 404}}                      answer with that status
  {"NAME": {"redirect": "http://127.0.0.1:81"}}  302 with that Location
  {"NAME": {"stall": 5}}                         headers and the first body
                                                 byte, then silence for 5 s
  {"NAME": {"close": true}}                      close without an answer
  {"NAME": {"file": "OTHER"}}                    answer with OTHER from --root
  {"NAME": {"nolength": true}}                   answer without Content-Length
                                                 (the body ends with the connection)
  {"*": {...}}                                   rule for every other name

With --sites, a phone named there by its MAC gets its own folder and
password, and its requests are recorded in its own record file when the
site names one.

XmlPostReq.html POSTs get the --post-reply file; while it is absent (or
without --post-reply), with --accept-posts, the PBX's acceptance of the
posted request (plain, or encrypted with the password; prov_answers.py:
each feature's answer, the change kept in the site's files), else an empty
body.

Authentication (--auth): none, basic or digest (MD5, qop=auth); the
expected password is read from --password-file. With --tls-cert and
--tls-key the server speaks https. The first stdout line is "PORT <n>".

A handler that fails (other than on a client that went away) appends its
traceback to the --errors file. SIGTERM stops the server once the requests
it is handling have ended, so their tracebacks are whole.
"""
import argparse
import base64
import hashlib
import json
import os
import secrets
import signal
import ssl
import sys
import threading
import traceback
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from xml.etree import ElementTree
from xml.sax.saxutils import escape

import prov_answers

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from runphone import procs  # noqa: E402

REALM = "provisioning"


def aescrypt():
    """The AES Crypt reference of the configuration tests."""
    import importlib.util
    path = os.path.join(HERE, "..", "..", "phonecore", "config", "tests", "aescrypt_ref.py")
    spec = importlib.util.spec_from_file_location("aescrypt_ref", path)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


def parse_digest(value):
    """Key/value pairs of a Digest Authorization header."""
    fields = {}
    rest = value
    while rest:
        rest = rest.lstrip(" ,")
        if "=" not in rest:
            break
        key, rest = rest.split("=", 1)
        key = key.strip().lower()
        if rest.startswith('"'):
            end = rest.find('"', 1)
            if end < 0:
                break
            fields[key] = rest[1:end]
            rest = rest[end + 1:]
        else:
            end = rest.find(",")
            fields[key] = (rest if end < 0 else rest[:end]).strip()
            rest = "" if end < 0 else rest[end:]
    return fields


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, opts, password):
        super().__init__(("127.0.0.1", opts.port), Handler)
        self.opts = opts
        self.password = password
        self.nonces = set()
        self.lock = threading.Lock()
        self.day_night = "1"
        self.dept_fwd = {}
        # Set by SIGTERM; the threads handling a request, waited for then.
        self.stopping = threading.Event()
        self.handling = set()
        self.handled = threading.Condition()
        self.refused = False  # a request's thread refused (told once)

    def begin(self):
        with self.handled:
            self.handling.add(threading.current_thread())

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            with self.handled:
                self.handling.discard(threading.current_thread())
                self.handled.notify_all()

    def process_request(self, request, client_address):
        # A request's thread the system refused (the process limit): the
        # request dropped, told once in one line, the server going on.
        try:
            super().process_request(request, client_address)
        except RuntimeError as e:
            self.shutdown_request(request)
            if not self.refused:
                self.refused = True
                limit = procs.process_limit(refused=True)
                sys.stderr.write("prov_http_server: a request from %s:%d was dropped: the start of its thread was"
                                 " refused (%s)%s\n" % (client_address[0], client_address[1], e,
                                                         ": " + limit if limit else ""))
                sys.stderr.flush()

    def wait_handled(self):
        with self.handled:
            self.handled.wait_for(lambda: not self.handling)

    def handle_error(self, request, client_address):
        super().handle_error(request, client_address)
        if isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError)) or not self.opts.errors:
            return
        text = "request from %s:%d failed:\n%s" % (client_address[0], client_address[1], traceback.format_exc())
        with self.lock:
            with open(self.opts.errors, "a") as f:
                f.write(text)
                f.flush()

    def rules(self):
        if not self.opts.rules:
            return {}
        try:
            with open(self.opts.rules) as f:
                data = json.load(f)
            return data if isinstance(data, dict) else {}
        except (OSError, ValueError):
            return {}

    def record(self, entry, path=None):
        path = path or self.opts.record
        if not path:
            return
        line = json.dumps(entry) + "\n"
        with self.lock:
            with open(path, "a") as f:
                f.write(line)
                f.flush()

    def new_nonce(self):
        nonce = secrets.token_hex(16)
        with self.lock:
            self.nonces.add(nonce)
        return nonce

    def site(self, mac):
        """(root, password, record) of the phone of this MAC: its own site
        (and request record, when named) when --sites names one, else
        --root, the password and --record."""
        if self.opts.sites:
            try:
                with open(self.opts.sites) as f:
                    site = json.load(f).get(mac.lower())
                with open(site["password_file"]) as f:
                    return site["root"], f.readline().rstrip("\r\n"), site.get("record") or self.opts.record
            except (OSError, ValueError, KeyError, TypeError, AttributeError):
                pass
        return self.opts.root, self.password, self.opts.record

    def acceptance(self, body, root, password):
        """The PBX's answer accepting a feature change request (plain, or
        encrypted with the password) as its feature's reply carries it
        (prov_answers.py), the change kept in the site's files; the
        day/night mode and the department groups' forwarding are kept
        here (one PBX mode for every phone)."""
        crypt = aescrypt()
        if body[:3] == b"AES":
            try:
                body = crypt.decrypt(body, password.encode())
            except Exception:
                return b""
        try:
            request = ElementTree.fromstring(body)
        except ElementTree.ParseError:
            return b""
        fields = {child.tag: (child.text or "") for child in request}
        extra = ""
        if request.tag == "SA_COMMAND" and fields.get("DY_NG", "").isdigit():
            with self.lock:
                self.day_night = fields["DY_NG"]
        elif request.tag == "SA_COMMAND_STS":
            extra = "<CMD_ID>DY_NG_MD</CMD_ID><DY_NG>%s</DY_NG>" % self.day_night
        elif request.tag == "DEPT_CALL_FWD":
            with self.lock:
                self.dept_fwd[fields.get("NUMBER", "")] = fields
        elif request.tag == "DEPT_NUMBER":
            with self.lock:
                kept = self.dept_fwd.get(fields.get("NUMBER", ""), {})
            extra = "<NUMBER>%s</NUMBER><FWD_STATUS>%s</FWD_STATUS><TYPE>%s</TYPE>" \
                    "<DESTINATION_TYPE>%s</DESTINATION_TYPE><DEST_NUM>%s</DEST_NUM>" % (
                        escape(fields.get("NUMBER", "")), escape(kept.get("FWD_STATUS", "0")),
                        escape(kept.get("TYPE", "1")), escape(kept.get("DESTINATION_TYPE", "2")),
                        escape(kept.get("DEST_NUM", "")))
        else:
            with self.lock:
                return prov_answers.Site(root, password, crypt.encrypt, crypt.decrypt).accept(request)
        return ("<RESPONSE><%s><STATUS>1</STATUS>%s</%s></RESPONSE>" % (request.tag, extra, request.tag)).encode()

    def known_nonce(self, nonce):
        with self.lock:
            return nonce in self.nonces


class Handler(BaseHTTPRequestHandler):
    server_version = "ProvServer"
    sys_version = ""

    def log_message(self, fmt, *args):
        pass

    def parse_request(self):
        self.server.begin()
        return super().parse_request()

    def do_GET(self):
        self.serve(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        self.post_body = body
        self.serve(body)

    # -- authentication --------------------------------------------------
    def check_auth(self):
        """(user, scheme, ok) of the request's Authorization header."""
        mode = self.server.opts.auth
        header = self.headers.get("Authorization") or ""
        scheme, _, value = header.partition(" ")
        scheme = scheme.strip()
        user = ""
        ok = mode == "none"
        if scheme.lower() == "basic":
            try:
                user, _, password = base64.b64decode(value.strip()).decode().partition(":")
            except (ValueError, UnicodeDecodeError):
                user, password = "", None
            ok = ok or (mode == "basic" and user == self.server.opts.user and password == self.password)
        elif scheme.lower() == "digest":
            f = parse_digest(value)
            user = f.get("username", "")
            if mode == "digest" and user == self.server.opts.user and self.server.known_nonce(f.get("nonce", "")):
                ha1 = md5("%s:%s:%s" % (user, REALM, self.password))
                ha2 = md5("%s:%s" % (self.command, f.get("uri", "")))
                want = md5(":".join([ha1, f.get("nonce", ""), f.get("nc", ""), f.get("cnonce", ""),
                                     f.get("qop", ""), ha2]))
                ok = f.get("qop") == "auth" and f.get("uri") == self.path and f.get("response") == want
        return user, scheme, ok

    def challenge(self):
        if self.server.opts.auth == "digest":
            value = 'Digest realm="%s", qop="auth", algorithm=MD5, nonce="%s", opaque="%s"' % (
                REALM, self.server.new_nonce(), secrets.token_hex(8))
        else:
            value = 'Basic realm="%s"' % REALM
        self.send_response(401)
        self.send_header("WWW-Authenticate", value)
        self.send_header("Content-Length", "0")
        self.end_headers()

    # -- answers ------------------------------------------------------------
    def serve(self, body):
        url = urllib.parse.urlsplit(self.path)
        page = url.path.rsplit("/", 1)[-1]
        pairs = urllib.parse.parse_qsl(url.query, keep_blank_values=True)
        query = dict(pairs)
        name = query.get("fileName", "")
        self.root, self.password, record = self.server.site(query.get("mac", ""))
        user, scheme, ok = self.check_auth()
        rules = self.server.rules()
        rule = rules.get(name, rules.get("*", {})) if ok else {}
        if not isinstance(rule, dict):
            rule = {}
        action, status, payload = self.choose(page, name, rule, ok)
        sent = payload if action in ("file", "status") else payload[:1] if action == "stall" else b""
        self.server.record({
            "method": self.command, "path": url.path, "page": page, "rawQuery": url.query,
            "query": query, "fileName": name, "user": user, "scheme": scheme, "authorized": ok,
            "action": action, "status": status,
            "body": base64.b64encode(body).decode(), "length": len(body),
            "answer": base64.b64encode(sent).decode(), "answerLength": len(sent),
        }, record)
        if action == "challenge":
            self.challenge()
        elif action == "close":
            self.close_connection = True
            self.connection.close()
        elif action == "redirect":
            self.send_response(302)
            self.send_header("Location", rule["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif action == "stall":
            self.stall(payload, float(rule["stall"]))
        else:
            self.send_response(status)
            self.send_header("Content-Type", "application/octet-stream")
            if rule.get("nolength"):
                self.send_header("Connection", "close")
                self.close_connection = True
            else:
                self.send_header("Content-Length", str(len(payload)))
            self.end_headers()
            self.wfile.write(payload)

    def choose(self, page, name, rule, ok):
        """(action, status, payload) of the answer."""
        if not ok:
            return "challenge", 401, b""
        for key in ("close", "redirect", "stall"):
            if rule.get(key):
                return key, 302 if key == "redirect" else 0, self.read_root(name) or b"x" * 64
        if "status" in rule:
            return "status", int(rule["status"]), b""
        if "file" in rule:
            data = self.read_root(rule["file"])
            return ("file", 200, data) if data is not None else ("status", 404, b"")
        if page == "XmlPostReq.html" and self.command == "POST":
            data = None
            if self.server.opts.post_reply:
                try:
                    with open(self.server.opts.post_reply, "rb") as f:
                        data = f.read()
                except OSError:
                    pass
            if data is None:
                data = self.server.acceptance(self.post_body, self.root, self.password) \
                    if self.server.opts.accept_posts else b""
            return "file", 200, data
        if page == "XmlGetReq.html":
            data = self.read_root(name)
            if data is not None:
                return "file", 200, data
        return "status", 404, b""

    def read_root(self, name):
        name = os.path.basename(name)
        if not name:
            return None
        try:
            with open(os.path.join(self.root, name), "rb") as f:
                return f.read()
        except OSError:
            return None

    def stall(self, payload, seconds):
        # One byte of the body, then silence: a client's low-speed limit
        # of 1 byte/s trips after its low-speed time.
        total = max(len(payload), 2)
        self.send_response(200)
        self.send_header("Content-Length", str(total))
        self.end_headers()
        self.wfile.write(payload[:1])
        self.wfile.flush()
        self.server.stopping.wait(seconds)
        self.close_connection = True


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--root", default=".")
    p.add_argument("--record")
    p.add_argument("--rules")
    p.add_argument("--post-reply")
    p.add_argument("--sites", help="JSON file: {MAC (12 hex digits): {\"root\": FOLDER, \"password_file\": FILE}}, "
                   "the folder and password of each further phone (re-read on every request)")
    p.add_argument("--accept-posts", action="store_true",
                   help="accept every POSTed request (while a --post-reply file, if named, is absent)")
    p.add_argument("--auth", choices=["none", "basic", "digest"], default="none")
    p.add_argument("--user", default="SE")
    p.add_argument("--password-file")
    p.add_argument("--tls-cert")
    p.add_argument("--tls-key")
    p.add_argument("--errors", help="file the tracebacks of failed handlers are appended to")
    opts = p.parse_args()
    password = ""
    if opts.password_file:
        with open(opts.password_file) as f:
            password = f.readline().rstrip("\r\n")
    server = Server(opts, password)
    if opts.tls_cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(opts.tls_cert, opts.tls_key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)

    def stop(*_):
        server.stopping.set()
        try:
            threading.Thread(target=server.shutdown).start()
        except RuntimeError:
            # (no thread to stop it from: it stops here, between requests)
            raise KeyboardInterrupt from None
    signal.signal(signal.SIGTERM, stop)
    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()
    try:
        server.serve_forever(poll_interval=0.05)
    except KeyboardInterrupt:
        pass
    server.stopping.set()
    server.wait_handled()


if __name__ == "__main__":
    main()
