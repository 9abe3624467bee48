#!/usr/bin/python3
"""Local PBX stand-in: the provisioning web server and kamailio as registrar,
on free ports of 127.0.0.1, with their files under PHONE_ROOT/pbx.

  pbx.py --root PHONE_ROOT [--lease [IP]] [--mac MAC] [--watch-pid PID]

The provisioning password is the prefix setting /kolven/config/autocnfg.key
(made with a random prefix when absent) followed by the phone's MAC (--mac,
else the lease setting's MAC:, else 02:00:00:00:00:01). The web server serves
the configuration made from templates/ (SIP record encrypted with that
password, the trunk at the local kamailio). kamailio knows the phone's user
(201), a user for a plain SIP phone (202) and a second phone's (203), and
plays their PBX (tests/peers/kamailio/registrar.cfg, WITH_PBX): an INVITE to
a phone with a plain SDP body gets the PBX call text (templates/CallText.txt:
call id, call and number type, the caller's number and name from the From
header) as a second part, and the answer goes back with its SDP alone; a
phone's own INVITE goes to the user its PBX text dials; the call's later
states reach the phones as PBX texts by INFO (a connected call with its
timer running, each typed digit sent at once and its buttons), and their
texts about the call are acted on (a request a proxy cannot carry out is
refused with a notification text). INVITEs from the phone go to a sipp PBX
scenario instead while one is named (kamcmd pv.shvSet pbx_uas str
sip:127.0.0.1:PORT; int 0 unsets it). At the minute of each alarm and
reminder a phone's site keeps, the PBX calls that phone: an "Alarm call"
or "Reminder call" that rings even with the ringer muted, placed again
while the phone refuses it as busy (alarms.py;
--clock FILE sets that minute, --alarm-ring and --alarm-talk how long such
a call rings and lasts). Passwords
live only in 0600 files under PHONE_ROOT/pbx; none is put on a command line
or printed.

With --join FIRST_ROOT a second phone (--root, --lease, default 127.0.0.2,
--mac, default 02:00:00:00:00:02) joins the PBX running for FIRST_ROOT: the
web server serves it its own site for its MAC (SIP user 203 with its own
password, PHONE_ROOT/pbx/sites/ of the first root) and its lease setting is
written; kamailio already knows user 203.

With --lease the lease setting (.standin/dhcp-lease) names the address, the
MAC and the web server. When everything is up, PHONE_ROOT/pbx/pbx.json holds
the ports, users and file names and one line "PBX READY" is printed.

With --tls kamailio also listens on TLS (tls_port in pbx.json) with a
certificate for 127.0.0.1 from a CA made here, whose certificate goes into
the phone's trusted CAs (PHONE_ROOT/kolven/ssl/cacerts/pbx-ca.pem); the SIP
record then has the phone register over TLS.
kamailio puts the shared variable reg_body (kamcmd pv.shvSet reg_body str
TEXT) once into a 200 OK to a REGISTER: the way to send the phone a PBX
command text. PHONE_ROOT/pbx/rules.json holds the web server's rules
(prov_http_server.py --help), absent at first; PHONE_ROOT/pbx/post_reply.xml
the answer to every XmlPostReq.html POST (while absent, the PBX accepts
each request as its feature expects). SIGTERM
or SIGINT (or the end of --watch-pid) stops both servers.
"""
import argparse
import errno
import functools
import importlib.util
import json
import os
import random
import re
import secrets
import signal
import socket
import string
import subprocess
import sys
import time
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(SRC, "scripts"))
from runphone import endings, errors, logfiles, procs, waiting  # noqa: E402
KEY_SETTING = "kolven/config/autocnfg.key"
LEASE_SETTING = ".standin/dhcp-lease"
PREFIX_LEN = 9
DEFAULT_MAC = "02:00:00:00:00:01"
# Seconds kamailio's control socket has to answer one kamcmd as it starts.
KAMCMD_BOUND = 5
PHONE_USER = "201"
PEER_USER = "202"
SECOND_USER = "203"
# The phone users (the second joins with ./run --second-phone).
PHONES = [PHONE_USER, SECOND_USER]
PROV_USER = "SE"
# Features the class of service grants in every working status (a PBX
# granting every feature): the main menu's entries, the settings and
# maintenance groups, the DSS kinds, and the features reached by keys or
# lists (selective pick-up, messages, call back, auto redial, trunk
# reservation, account codes); ids above 200 are no class of service.
COS = [6, 7, 8, 12, 13, 9, 21, 47, 17, 19, 15, 42, 22, 25, 16, 43, 30, 45, 34, 35, 28, 14, 32, 112,
       131, 132, 33, 37, 198, 103, 104, 48, 39, 31, 11, 29, 36, 44, 46, 51, 52, 53, 54, 59, 60, 96]
# The programmable keys (0 is DSS1) and their features: the feature keys
# DSS13 to DSS18 and DSS19, the speaker key; the rest carry none (200).
KEYS = 22
KEYMAP = {12: 8, 13: 47, 14: 52, 15: 60, 16: 39, 17: 3, 18: 4}
NO_FEATURE = 200
# Files of templates/: served as they are, or encrypted with the phone's
# provisioning password under the second name.
PLAIN = ["FileList.xml", "PhoneCnfg.xml", "AlarmCnfg.xml", "ReminderCnfg.xml", "StationContactCnfg.xml",
         "GlobalContactCnfg.xml", "AccountCodeCnfg.xml", "TrunkNames.xml", "PageZoneNames.xml",
         "MsgWaitSetCnfg.xml", "LanguageStr.xml"]
ENCRYPTED = {"SipCnfg.xml": "SipCnfg.aes", "FeatureCnfg.xml": "FeatureCnfg.aes"}


def write_private(path, data):
    """A file of mode 0600 (replaced whole)."""
    if isinstance(data, str):
        data = data.encode()
    tmp = path + ".tmp"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "wb") as f:
        f.write(data)
    os.chmod(tmp, 0o600)
    os.replace(tmp, path)


def make_tls(tls_dir, cacerts):
    """A CA and a server certificate for 127.0.0.1 it signs: the server's
    key and certificate in tls_dir, the CA's certificate in cacerts."""
    import datetime
    import ipaddress
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import rsa
    from cryptography.x509.oid import NameOID

    now = datetime.datetime.now(datetime.timezone.utc)

    def cert(subject, key, issuer, issuer_key, ca, sans):
        b = (x509.CertificateBuilder().subject_name(x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, subject)]))
             .issuer_name(x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, issuer)]))
             .public_key(key.public_key()).serial_number(x509.random_serial_number())
             .not_valid_before(now - datetime.timedelta(hours=1)).not_valid_after(now + datetime.timedelta(days=30))
             .add_extension(x509.BasicConstraints(ca=ca, path_length=None), critical=True))
        if sans:
            b = b.add_extension(x509.SubjectAlternativeName(sans), critical=False)
        return b.sign(issuer_key, hashes.SHA256())

    ca_key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    ca = cert("Local PBX CA", ca_key, "Local PBX CA", ca_key, True, None)
    key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    srv = cert("127.0.0.1", key, "Local PBX CA", ca_key, False,
               [x509.IPAddress(ipaddress.ip_address("127.0.0.1")), x509.DNSName("localhost")])
    os.makedirs(tls_dir, mode=0o700, exist_ok=True)
    write_private(os.path.join(tls_dir, "server.key"), key.private_bytes(
        serialization.Encoding.PEM, serialization.PrivateFormat.TraditionalOpenSSL, serialization.NoEncryption()))
    with open(os.path.join(tls_dir, "server.pem"), "wb") as f:
        f.write(srv.public_bytes(serialization.Encoding.PEM))
    os.makedirs(cacerts, exist_ok=True)
    with open(os.path.join(cacerts, "pbx-ca.pem"), "wb") as f:
        f.write(ca.public_bytes(serialization.Encoding.PEM))
    with open(os.path.join(tls_dir, "tls.cfg"), "w") as f:
        f.write("[server:default]\nmethod = TLSv1.2+\nverify_certificate = no\nrequire_certificate = no\n"
                "private_key = %s\ncertificate = %s\n[client:default]\nverify_certificate = no\n"
                "require_certificate = no\n" % (os.path.join(tls_dir, "server.key"), os.path.join(tls_dir, "server.pem")))
    return os.path.join(tls_dir, "tls.cfg")


# Ports reserved among the tests' port pickers while this process runs.
RESERVED = []


def reserve_port(port):
    """Reserves port against the other pickers (the tests' and other
    stand-ins'): an abstract socket named after it, held while it is open,
    so at the latest until this process ends. None when another process
    holds it."""
    s = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    try:
        s.bind("\0phone-test-port-%d" % port)
    except OSError:
        s.close()
        return None
    return s


def free_port(kind):
    """A port of 127.0.0.1 free a moment ago (UDP and TCP for SIP), reserved
    against the other pickers, below the kernel's range for connect() and
    bind(0), so no other program's outgoing connection takes it before
    kamailio binds it. A port is reserved before it is tried: a try binds
    it for a moment, and another picker's user binding it then would fail."""
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            low = int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        low = 32768
    first = 20000
    for i in range(200):
        # Past 100 tries, or with no room below the range, the kernel picks.
        want = random.randrange(first, low) if low > first + 1000 and i < 100 else 0
        held = reserve_port(want) if want else None
        if want and held is None:
            continue
        u = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        t = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            u.bind(("127.0.0.1", want))
            port = u.getsockname()[1]
            t.bind(("127.0.0.1", port))
        except OSError:
            if held is not None:
                held.close()
            continue
        finally:
            t.close()
            u.close()
        if held is None:
            held = reserve_port(port)
        if held is not None:
            RESERVED.append(held)
            return port
    raise SystemExit("pbx: no free %s port" % kind)


def setting_value(path, key):
    try:
        with open(path) as f:
            value = None
            for line in f:
                k, sep, v = line.rstrip("\r\n").partition(":")
                if sep and k.strip().lower() == key.lower():
                    value = v.strip()
            return value
    except OSError:
        return None


def normalize_mac(mac):
    parts = mac.split(":")
    if len(parts) != 6 or not all(len(p) == 2 and all(c in string.hexdigits for c in p) for p in parts):
        raise SystemExit("pbx: %s is not a MAC address" % mac)
    return mac.lower()


def password_prefix(root):
    """The prefix setting; a random one is made when it is absent or unusable."""
    path = os.path.join(root, KEY_SETTING)
    try:
        with open(path) as f:
            prefix = f.readline().rstrip("\r\n")
        if len(prefix) == PREFIX_LEN:
            return prefix
    except OSError:
        pass
    alphabet = string.ascii_letters + string.digits
    prefix = "".join(secrets.choice(alphabet) for _ in range(PREFIX_LEN))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_private(path, prefix + "\n")
    return prefix


@functools.lru_cache(maxsize=None)
def module(*path):
    """The Python module of the source tree's file at path, loaded once."""
    name = os.path.splitext(path[-1])[0]
    spec = importlib.util.spec_from_file_location(name, os.path.join(SRC, *path))
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


def aescrypt():
    return module("phonecore", "config", "tests", "aescrypt_ref.py")


@functools.lru_cache(maxsize=None)
def pbx_texts():
    """The stand-in's texts by name (tests/peers/kamailio/pbx_texts.cfg)."""
    return module("tests", "peers", "kamailio", "pbx_texts.py").texts()


def render(name, values):
    """A template with its fields, and the stand-in's texts by name."""
    with open(os.path.join(HERE, "templates", name)) as f:
        template = f.read()
    texts = {k: escape(v) for k, v in pbx_texts().items()} if name.endswith(".xml") else pbx_texts()
    return string.Template(template).substitute(texts, **values)


def make_site(www, values, password):
    os.makedirs(www, mode=0o700, exist_ok=True)
    for name in PLAIN:
        with open(os.path.join(www, name), "w") as f:
            f.write(render(name, values))
    crypt = aescrypt()
    for name, served in ENCRYPTED.items():
        blob = crypt.encrypt(2, render(name, values).encode("latin-1"), password.encode())
        write_private(os.path.join(www, served), blob)


# Fields of the PBX call text: kamailio expressions.
CALL_TEXT_FIELDS = {"PBX_CALL_ID": "$var(id)", "CALLER_NUMBER": "$fU", "CALLER_NAME": "$var(name)"}
# Those of an alarm's or reminder's call: its call type and name, named to
# kamailio by the call's Call-ID (alarms.py).
ALARM_TEXT_FIELDS = {"PBX_CALL_ID": "$var(id)", "ALARM_CALL_TYPE": "$sht(pbx=>alarm::$ci)",
                     "ALARM_CALL_NAME": "$sht(pbx=>alarm_name::$ci)"}


def text_expression(name, fields):
    """A kamailio expression of the template's text: its fields as the
    kamailio expressions of fields, the stand-in's texts by name."""
    texts = pbx_texts()
    with open(os.path.join(HERE, "templates", name)) as f:
        template = f.read()
    def literal(text):
        return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    parts = []
    pos = 0
    for m in string.Template.pattern.finditer(template):
        if m.start() > pos:
            parts.append(literal(template[pos:m.start()]))
        field = m.group("braced") or m.group("named")
        if field in fields:
            parts.append(fields[field])
        elif field in texts:
            parts.append(literal(texts[field]))
        else:
            raise SystemExit("pbx: %s: unknown field %s" % (name, m.group(0)))
        pos = m.end()
    if template[pos:]:
        parts.append(literal(template[pos:]))
    return '"" + ' + " + ".join(parts)


def call_text_route():
    """route[PBX_CALL_TEXT]: $var(text) = templates/CallText.txt with the
    call id and the caller's number and name from the From header, and the
    stand-in's texts by name; route[PBX_ALARM_TEXT] the same of
    templates/AlarmCallText.txt for an alarm's or reminder's call."""
    return ["route[PBX_CALL_TEXT] {", '    $var(name) = "";',
            "    if ($fn != $null) {", "        $var(name) = $(fn{s.unquote});", "    }",
            "    $var(text) = %s;" % text_expression("CallText.txt", CALL_TEXT_FIELDS), "}", "",
            "route[PBX_ALARM_TEXT] {",
            "    $var(text) = %s;" % text_expression("AlarmCallText.txt", ALARM_TEXT_FIELDS), "}"]


def dial_plan_routes(names):
    """route[IS_PHONE] and route[DIAL_PLAN]: a user's own number reaches
    it; so does the start of a number that begins exactly one other
    registered user (the phone's first keypad digit travels alone)."""
    lines = ["route[IS_PHONE] {", "    $var(phone) = 0;"]
    lines += ['    if ($var(user) == "%s") $var(phone) = 1;' % u for u in PHONES]
    lines += ["}", "", "route[DIAL_PLAN] {", '    $var(tname) = "";', "    $var(hits) = 0;"]
    for user, name in names.items():
        lines.append('    if ($var(num) == "%s") {\n        $var(target) = "%s";\n        $var(tname) = "%s";\n'
                     '        return;\n    }' % (user, user, name))
    for user, name in names.items():
        begun = " || ".join('$var(num) == "%s"' % user[:n] for n in range(1, len(user)))
        lines.append('    if ((%s) && $fU != "%s" && registered("location", "sip:%s@127.0.0.1")) {\n'
                     '        $var(hits) = $var(hits) + 1;\n        $var(begun) = "%s";\n'
                     '        $var(begun_name) = "%s";\n    }' % (begun, user, user, user, name))
    lines += ["    if ($var(hits) == 1) {", "        $var(target) = $var(begun);",
              "        $var(tname) = $var(begun_name);", "    }", "}"]
    return lines


def kamailio_config(path, users, names):
    """Top configuration: the tests' registrar and proxy with one password
    per user and the PBX's part of the phones' calls."""
    lines = ["#!KAMAILIO", "#!define WITH_USERS", "#!define WITH_REG_BODY", "#!define WITH_PROXY",
             "#!define WITH_PBX", '#!define PBX_PHONE "%s"' % PHONE_USER,
             'include_file "%s"' % os.path.join(SRC, "tests", "peers", "kamailio", "registrar.cfg"),
             "", "route[USER_PASSWORD] {", '    $var(pass) = "";']
    for user, pw in users.items():
        lines.append('    if ($au == "%s") {\n        $var(pass) = "%s";\n    }' % (user, pw))
    lines += ["}", ""] + call_text_route() + [""] + dial_plan_routes(names) + [""]
    write_private(path, "\n".join(lines))


def phone_site(pbx_dir, www, user, sip_password, sip_port, tls, rtp_port, prov_password):
    """The configuration the web server serves the phone of this SIP user:
    its SIP record at the local kamailio, its system and user (keypad lock)
    passwords (the user password also in PBX_DIR/user.pw, PBX_DIR being
    that phone's PHONE_ROOT/pbx)."""
    system_pw, user_pw = secrets.token_hex(8), "%04d" % secrets.randbelow(10000)
    os.makedirs(pbx_dir, mode=0o700, exist_ok=True)
    write_private(os.path.join(pbx_dir, "user.pw"), user_pw + "\n")
    values = {
        "SYSTEM_PASSWORD": system_pw, "USER_PASSWORD": user_pw,
        "SERVER_MAC": "02:00:00:00:00:fe", "SIP_NAME": "Desk " + user, "SIP_USER": user,
        "SIP_PASSWORD": escape(sip_password), "SIP_ADDR": "127.0.0.1",
        "SIP_PORT": str(sip_port), "SIP_TRANSPORT": "2" if tls else "0",
        "RTP_PORT": str(rtp_port), "PEER_NAME": "Softphone " + PEER_USER, "PEER_USER": PEER_USER,
        # PBX_SRTP=1 in the environment: the phone's calls take SRTP only.
        "SRTP_ENABLE": "1" if os.environ.get("PBX_SRTP") == "1" else "0",
        "COS": "".join('<ID id="%d">%d</ID>' % (i, f) for i, f in enumerate(COS)),
        "KEYMAP": "".join('<ID id="%d">%d</ID>' % (k, KEYMAP.get(k, NO_FEATURE)) for k in range(KEYS)),
    }
    make_site(www, values, prov_password)


def join(opts):
    """A second phone joins the running PBX of --join (its PHONE_ROOT): its
    own site (user 203) for its MAC, and the lease setting of --root."""
    pbx_dir = os.path.join(os.path.abspath(opts.join), "pbx")
    with open(os.path.join(pbx_dir, "pbx.json")) as f:
        info = json.load(f)
    root = os.path.abspath(opts.root)
    mac = normalize_mac(opts.mac or "02:00:00:00:00:02")
    if mac == info["mac"]:
        raise SystemExit("pbx: %s is the first phone's MAC" % mac)
    with open(os.path.join(pbx_dir, SECOND_USER + ".pw")) as f:
        sip_password = f.readline().rstrip("\r\n")
    key = mac.replace(":", "")
    sites = os.path.join(pbx_dir, "sites")
    os.makedirs(sites, mode=0o700, exist_ok=True)
    pw_file = os.path.join(sites, key + ".pw")
    prov_password = password_prefix(root) + key
    write_private(pw_file, prov_password + "\n")
    www = os.path.join(sites, key)
    phone_site(os.path.join(root, "pbx"), www, SECOND_USER, sip_password, info["tls_port"] or info["sip_port"], info.get("tls"),
               info.get("rtp_port", 10000), prov_password)
    if info.get("tls"):
        # The first phone's trusted CAs hold the PBX's CA.
        ca = os.path.join(os.path.abspath(opts.join), "kolven", "ssl", "cacerts", "pbx-ca.pem")
        cacerts = os.path.join(root, "kolven", "ssl", "cacerts")
        os.makedirs(cacerts, exist_ok=True)
        with open(ca, "rb") as f, open(os.path.join(cacerts, "pbx-ca.pem"), "wb") as out:
            out.write(f.read())
    path = os.path.join(pbx_dir, "sites.json")
    try:
        with open(path) as f:
            table = json.load(f)
    except (OSError, ValueError):
        table = {}
    table[key] = {"root": www, "password_file": pw_file, "record": os.path.join(root, "pbx", "requests.jsonl")}
    with open(path + ".tmp", "w") as f:
        json.dump(table, f, indent=1)
    os.replace(path + ".tmp", path)
    lease = os.path.join(root, LEASE_SETTING)
    os.makedirs(os.path.dirname(lease), exist_ok=True)
    with open(lease, "w") as f:
        f.write("IP:%s\nMAC:%s\nHttp Server Addr:127.0.0.1:%d\n" % (opts.lease or "127.0.0.2", mac, info["http_port"]))
    print("PBX JOINED user=%s mac=%s" % (SECOND_USER, mac), flush=True)


class Pbx:
    def __init__(self, opts):
        self.root = os.path.abspath(opts.root)
        self.dir = os.path.join(self.root, "pbx")
        self.opts = opts
        self.procs = []
        self.alarms = None

    def start(self, args, name, cwd=None):
        # The program keeps its own copy of the log file; it gets SIGTERM
        # when this process dies, however it dies. cwd: its working folder
        # (where a crash leaves its core file).
        log = os.path.join(self.dir, name + ".log")
        with (self.log_writer(log) if name == "kamailio" else open(log, "w")) as out:
            proc = procs.start(args, self.procs.append, stdout=subprocess.PIPE if name == "http" else out,
                               stderr=out, stdin=subprocess.DEVNULL, start_new_session=True, cwd=cwd)
        proc.name, proc.workdir = name, cwd
        return proc

    @staticmethod
    def log_writer(log):
        """The pipe to a log writer of its own for log (cut at its cap as
        the phone's programs' logs are); it ends once the pipe is let go."""
        r, w = os.pipe2(os.O_CLOEXEC)
        try:
            procs.start(["/usr/bin/python3", "-SIB", os.path.join(SRC, "scripts", "runphone", "logwriter.py"), log,
                         str(logfiles.LOG_CAP)], None, None, stdin=r, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL, start_new_session=True)
        except BaseException:
            os.close(w)
            raise
        finally:
            os.close(r)
        return os.fdopen(w, "wb")

    def stop(self):
        if self.alarms is not None:
            self.alarms.stop()
        for p in reversed(self.procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except OSError:
                    pass
        for p in reversed(self.procs):
            try:
                p.wait(timeout=3)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except OSError:
                    pass
                p.wait()
        self.procs = []

    def run(self):
        opts = self.opts
        # (made here, inside main()'s handler: a full disk is one sentence)
        os.makedirs(self.dir, mode=0o700, exist_ok=True)
        os.chmod(self.dir, 0o700)
        lease = os.path.join(self.root, LEASE_SETTING)
        mac = normalize_mac(opts.mac or setting_value(lease, "MAC") or DEFAULT_MAC)
        prefix = password_prefix(self.root)
        prov_password = prefix + mac.replace(":", "")
        pw_file = os.path.join(self.dir, "prov.pw")
        write_private(pw_file, prov_password + "\n")

        users = {PHONE_USER: secrets.token_hex(8), PEER_USER: secrets.token_hex(8),
                 SECOND_USER: secrets.token_hex(8)}
        names = {PHONE_USER: "Desk " + PHONE_USER, PEER_USER: "Softphone " + PEER_USER,
                 SECOND_USER: "Desk " + SECOND_USER}
        cfg = os.path.join(self.dir, "kamailio.cfg")
        kamailio_config(cfg, users, names)
        ctl = "unix:" + os.path.join(self.dir, "kamailio.ctl")
        tls_cfg = None
        if opts.tls:
            tls_cfg = make_tls(os.path.join(self.dir, "tls"), os.path.join(self.root, "kolven", "ssl", "cacerts"))
        sip_port, tls_port = self.start_kamailio(cfg, ctl, tls_cfg)

        www = os.path.join(self.dir, "www")
        phone_site(self.dir, www, PHONE_USER, users[PHONE_USER], tls_port or sip_port, opts.tls, opts.rtp_port,
                   prov_password)
        write_private(os.path.join(self.dir, "peer.pw"), users[PEER_USER] + "\n")
        write_private(os.path.join(self.dir, SECOND_USER + ".pw"), users[SECOND_USER] + "\n")
        record = os.path.join(self.dir, "requests.jsonl")
        http = self.start(["/usr/bin/python3", os.path.join(SRC, "tests", "peers", "prov_http_server.py"),
                           "--port", "0", "--root", www, "--record", record, "--auth", "digest",
                           "--rules", os.path.join(self.dir, "rules.json"),
                           "--post-reply", os.path.join(self.dir, "post_reply.xml"), "--accept-posts",
                           "--sites", os.path.join(self.dir, "sites.json"),
                           "--user", PROV_USER, "--password-file", pw_file], "http")
        line = http.stdout.readline().decode().split()
        if len(line) != 2 or line[0] != "PORT":
            raise SystemExit("pbx: the provisioning web server did not start (%s/http.log)" % self.dir)
        http_port = int(line[1])

        if opts.lease is not None:
            os.makedirs(os.path.dirname(lease), exist_ok=True)
            with open(lease, "w") as f:
                f.write("IP:%s\nMAC:%s\nHttp Server Addr:127.0.0.1:%d\n" % (opts.lease, mac, http_port))
        info = {
            "rules": os.path.join(self.dir, "rules.json"),
            "http_port": http_port, "sip_port": sip_port, "tls_port": tls_port, "kamailio_ctl": ctl, "record": record,
            "phone_user": PHONE_USER, "peer_user": PEER_USER, "peer_password_file": os.path.join(self.dir, "peer.pw"),
            "mac": mac, "www": www, "second_user": SECOND_USER, "tls": bool(opts.tls), "rtp_port": opts.rtp_port,
        }
        tmp = os.path.join(self.dir, "pbx.json.tmp")
        with open(tmp, "w") as f:
            json.dump(info, f, indent=1)
        os.replace(tmp, os.path.join(self.dir, "pbx.json"))
        self.start_alarms(www, sip_port, ctl)
        print("PBX READY http=%d sip=%d" % (http_port, sip_port), flush=True)

    def start_alarms(self, www, sip_port, ctl):
        """The PBX's alarm and reminder calls to the phones of its sites:
        this phone's (www) and the second phone's that joined."""
        def sites():
            found = [(PHONE_USER, www)]
            try:
                with open(os.path.join(self.dir, "sites.json")) as f:
                    found += [(SECOND_USER, site["root"]) for site in json.load(f).values()]
            except (OSError, ValueError, KeyError, TypeError, AttributeError):
                pass
            return found
        alarms = module("tests", "peers", "pbx", "alarms.py")
        self.alarms = alarms.Alarms(self.dir, sites, sip_port, ctl, pbx_texts(), procs.start, reserve_port,
                                    module("tests", "peers", "prov_answers.py").Site, clock=self.opts.clock,
                                    ring=self.opts.alarm_ring, talk=self.opts.alarm_talk)
        self.alarms.start()

    def start_kamailio(self, cfg, ctl, tls_cfg, tries=5):
        """kamailio on ports free a moment ago: (sip_port, tls_port). A port
        taken in between makes it exit at its bind; it starts again on
        others."""
        # Its working folder beside the phone's programs' (work/NAME): a
        # crash's core file lands there, named as it ends.
        work = os.path.join(self.root, "work", "kamailio")
        os.makedirs(work, exist_ok=True)
        for _ in range(tries):
            sip_port = free_port("SIP")
            tls_port = free_port("SIP") if tls_cfg else 0
            tls_args = []
            if tls_cfg:
                tls_args = ["-A", "WITH_TCP", "-A", "WITH_TLS", "-A", "TLS_PORT=%d" % tls_port,
                            "-A", 'TLS_CFG="%s"' % tls_cfg]
            p = self.start(["/usr/sbin/kamailio", "-f", cfg, "-DD", "-E", "-m", "32", "-M", "8",
                            "-P", os.path.join(self.dir, "kamailio.pid"), "-Y", self.dir, "-w", work,
                            "-A", "SIP_PORT=%d" % sip_port, "-A", "MAX_EXPIRES=%d" % self.opts.max_expires,
                            "-A", 'CTL_SOCKET="%s"' % ctl] + tls_args, "kamailio", cwd=work)
            if self.wait_kamailio(p, ctl):
                return sip_port, tls_port
            if p.poll() is None:
                break
            self.procs.remove(p)
            with open(os.path.join(self.dir, "kamailio.log")) as f:
                if "bind" not in f.read():
                    break
        limit = procs.process_limit(refused=self.kamailio_refused())
        raise SystemExit("pbx: kamailio did not start (%s/kamailio.log)%s" % (self.dir, ": " + limit if limit else ""))

    def kamailio_refused(self):
        """Whether a limit (the process limit, a pids cgroup) left kamailio
        fewer processes than it says it starts (or its log tells of a fork
        refused)."""
        try:
            with open(os.path.join(self.dir, "kamailio.log"), errors="replace") as f:
                text = f.read()
        except OSError:
            return False
        needs = re.search(r"processes \(at least\): (\d+)", text)
        left = procs.tasks_left()
        return procs.told_refused(text) or bool(needs and left is not None and left <= int(needs.group(1)))

    def wait_kamailio(self, proc, ctl):
        for _ in range(300):
            if proc.poll() is not None:
                return False
            try:
                with errors.doing("the start of kamcmd", "asking kamailio whether it is up"):
                    if subprocess.run(["/usr/sbin/kamcmd", "-s", ctl, "core.version"], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL, timeout=KAMCMD_BOUND).returncode == 0:
                        return True
            except subprocess.TimeoutExpired:
                # Its control socket made, but no process of it serves it
                # (one it could not start).
                return False
            time.sleep(0.02)
        return False

    def wait(self, stopping):
        """Until a server ends, --watch-pid ends or a stop signal comes:
        asleep meanwhile (pidfds and the signals' wakeup descriptor). The
        server that ended by itself, if one did."""
        wakeup = waiting.Wakeup()
        fds = []
        try:
            try:
                for pid in [p.pid for p in self.procs] + ([self.opts.watch_pid] if self.opts.watch_pid else []):
                    fds.append(os.pidfd_open(pid))
            except ProcessLookupError:
                return
            while not stopping:
                if wakeup.wait(fds):
                    break
        finally:
            for fd in fds:
                os.close(fd)
            wakeup.close()
        return next((p for p in self.procs if not stopping and procs.ended(p) is not None), None)


def shortage(e, folder):
    """The stand-in's last line for an OSError the system's shortage gave
    (the process limit, a full disk: the file's folder, else folder), else
    None."""
    what = getattr(e, "call", None) or e.filename or "a system call"
    if e.errno in (errno.ENOSPC, errno.EDQUOT):
        folder = os.path.dirname(os.path.abspath(e.filename)) if e.filename else folder
        return "pbx: %s: %s: the file system of %s is full: free some space there, or set RUN_ROOT to a folder on" \
               " another file system, then start ./run again" % (what, e.strerror, folder)
    if e.errno not in errors.SHORT_OF:
        return None
    way = procs.refused_way() if e.errno == errno.EAGAIN else errors.SHORT_OF[e.errno]
    return "pbx: %s: %s: %s" % (what, e.strerror, way)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--root", default=os.environ.get("PHONE_ROOT"))
    p.add_argument("--lease", nargs="?", const="127.0.0.1", help="write the lease setting for this address")
    p.add_argument("--mac")
    p.add_argument("--rtp-port", type=int, default=10000)
    p.add_argument("--max-expires", type=int, default=3600, help="longest registration kamailio grants")
    p.add_argument("--watch-pid", type=int, help="stop when this process is gone")
    p.add_argument("--tls", action="store_true", help="the phone registers over TLS (a CA made here)")
    p.add_argument("--clock", metavar="FILE", help="the minute of the alarms and reminders is the one written in FILE "
                   "(YYYY-MM-DD HH:MM), each new value a minute come; else the host's clock in UTC")
    p.add_argument("--alarm-ring", type=float, default=60, metavar="S",
                   help="seconds an alarm or reminder call rings before the PBX gives up")
    p.add_argument("--alarm-talk", type=float, default=10, metavar="S",
                   help="seconds an answered alarm or reminder call lasts before the PBX hangs up")
    p.add_argument("--join", metavar="FIRST_ROOT",
                   help="a second phone (--root, --lease, --mac) joins the PBX running for FIRST_ROOT, and this exits")
    opts = p.parse_args()
    if not opts.root:
        raise SystemExit("pbx: no PHONE_ROOT (--root)")
    if opts.join:
        join(opts)
        return
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(1))
    signal.signal(signal.SIGINT, lambda *_: stopping.append(1))
    pbx = Pbx(opts)
    try:
        pbx.run()
        ended = pbx.wait(stopping)
    except OSError as e:
        # A shortage of the system (a fork a limit refused, a full disk):
        # one sentence with its way out, as ./run tells it.
        said = shortage(e, pbx.dir)
        if said is None:
            raise
        raise SystemExit(said) from None
    except RuntimeError as e:
        # A thread the limit refused (Python tells no errno).
        if not procs.told_refused(str(e)):
            raise
        raise SystemExit("pbx: the start of a thread was refused (%s): %s" % (e, procs.refused_way())) from None
    finally:
        try:
            pbx.stop()
        except RuntimeError:
            pass  # (a thread of its own whose start was refused: none to wait for)
    if ended is not None:
        # How its server ended, as its last line: the stand-in ends with it.
        # kamailio ended by a limit its forks met (its workers start after
        # it answers): the limit's way out, as at its start.
        limit = procs.process_limit(refused=pbx.kamailio_refused()) if ended.name == "kamailio" else None
        raise SystemExit("pbx: %s stopped (%s; see %s), so the PBX stand-in stopped%s" % (
            ended.name, endings.how_ended(ended), os.path.join(pbx.dir, ended.name + ".log"),
            ": " + limit if limit else ""))


if __name__ == "__main__":
    main()
