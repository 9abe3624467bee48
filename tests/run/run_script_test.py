#!/usr/bin/python3
"""./run's own behaviour: the filter that picks the programs' warnings and
errors, the folders it deletes or refuses, and a whole ./run as a person
meets it (warnings as they come, commands that paste, Ctrl-C)."""
import collections
import ctypes
import errno
import fcntl
import importlib.util
import io
import json
import os
import pty
import pwd
import random
import re
import resource
import select
import shlex
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import types
import unittest
from unittest import mock

SRC = os.environ.get("PHONE_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("PHONE_BINARY_DIR", os.path.join(SRC, "build"))
RUN = os.path.join(SRC, "run")
MARK = ".made-by-run"
sys.path.insert(0, os.path.join(SRC, "scripts"))
from runphone import follow, lease, locks, logfiles, marked, procs, queuekey, stopstate, waiting  # noqa: E402
from runphone import build as runbuild  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import standin  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
from polling import wait_for  # noqa: E402
import proctree  # noqa: E402
import mapped  # noqa: E402
from refusals import HOST_REFUSALS, UNSHARE_CALL, unshare_fails  # noqa: E402
import sweep  # noqa: E402
from sweep import PRIVATE_TMP, lines_of  # noqa: E402

# (log, line, shown)
LINES = [
    ("phonecore", "CALL_INFO: Call State Change From[CALLFSM_STATE_OG_PROCEEDING] to [CALLFSM_STATE_ERROR]", False),
    ("phonecore", "SYS_INFO: Failed to read Global contact file", False),
    ("phonecore", "MEDIA_INFO: error count 0", False),
    ("phonecore", "Received Message Length is zero, error", False),
    ("phonecore", "SYS_ERR: Failed to Parse Xml File /kolven/config/localConfig.xml", True),
    ("phonecore", "CALL_ERR: no free call", True),
    ("phonecore", "SIP_ERR: transport failed", True),
    ("phonecore", "MEDIA_ERR: DSP channel 0 not open", True),
    ("deskui", "Debug: Failed to open socket", False),
    ("deskui", "Warning: qrc:/Main.qml:12: TypeError: Cannot read property", True),
    ("deskui", "Critical: Failed to open debug file: ", True),
    ("deskui", "Fatal: out of memory", True),
    ("deskui", "Warning:Failed to read pagezone.cnfg - no paging zones", True),
    ("deskui", "XmlParserErr: Failed to Parse Xml File '/r/kolven/config/BoundSipPhone/localConfig.xml'", False),
    ("deskui", "GUI APP DATE-TIME  warning", False),
    ("kamailio", " 0(4242) ERROR: <core> [core/tcp_main.c:3006]: tcp_send(): connect failed", True),
    ("kamailio", " 3(4245) WARNING: tm [t_reply.c:1100]: no reply", True),
    ("kamailio", " 0(4242) CRITICAL: <core> [core/cfg.y:3683]: yyerror_at(): parse error", True),
    ("kamailio", " 1(4243) INFO: <script>: call refused with error 404", False),
    ("kamailio", " 1(4243) NOTICE: <script>: register failed", False),
    ("pbx", "PBX READY http=8080 sip=5060", False),
    ("simboard", "", False),
]


def own_loopback_address(n=0):
    """The n-th (0, 1 or 2) loopback address of this process alone (never
    .0, .255 or 127.0.0.1): the phone's SIP port on it is free whatever
    runs beside."""
    pid = os.getpid()
    rest = pid // 254
    return "127.%d.%d.%d" % (((rest >> 8) & 0x3f) + 64 * n + 64, rest & 0xff, 1 + pid % 254)


def processes_of(root, typed=None):
    """The processes of the ./run in root (pid and command line): those of
    this test's own (another test's ./run may have a folder of the same
    name in its own /tmp) with the folder in their command line, or in
    their environment as the phone's folder (also the second phone's) or as
    ./run's RUN_ROOT (as typed, when it was typed otherwise)."""
    entries = {("PHONE_ROOT=" + root).encode(), ("PHONE_ROOT=" + root + "2").encode(), ("RUN_ROOT=" + root).encode()}
    typed_entry = ("RUN_ROOT=" + typed).encode() if typed else None
    found = []
    own = proctree.own_pids()
    for pid, environ in marked.environments():
        if pid not in own:
            continue
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                cmdline = f.read()
        except OSError:
            continue
        ours = root.encode() in cmdline or bool(entries & environ)
        # A folder typed relative names root only from where it was typed.
        if not ours and typed_entry in environ:
            try:
                ours = os.path.normpath(os.path.join(os.readlink("/proc/%d/cwd" % pid), typed)) == root
            except OSError:
                continue
        if ours:
            found.append((pid, cmdline.replace(b"\0", b" ").decode(errors="replace").strip()))
    return found


def queue_of(root):
    """The key of the GUI's queue of the phone in root (ftok of kolven/appl
    with 3641: 8 bits of the device, 16 of the inode), and whether a queue
    with it exists."""
    st = os.stat(os.path.join(root, "kolven", "appl"))
    key = (3641 & 0xff) << 24 | (st.st_dev & 0xff) << 16 | (st.st_ino & 0xffff)
    return key, queue_exists(key)


def queue_exists(key):
    with open("/proc/sysvipc/msg") as f:
        return key in [int(line.split()[0]) for line in f.readlines()[1:]]


def queues():
    """The GUI queues of this host: their ids by key."""
    with open("/proc/sysvipc/msg") as f:
        return {int(line.split()[1]): int(line.split()[0]) for line in f.readlines()[1:]}


def queue_ids(key):
    return [qid for qid, k in queues().items() if k == key]


def foreign_lines(text):
    """The lines of text ./run did not write itself: its own begin with
    "run: " or are indented, and a program's line it shows is a warning
    behind its log's name."""
    return [line for line in text.splitlines() if line and not line.startswith(("run: ", "       "))
            and not (re.match(r"[\w.-]+: ", line) and logfiles.is_warning(line.split(": ", 1)[1]))]


def text_of(path):
    """A file's text, empty while it is not there."""
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def alive(processes):
    """Those of processes (pid and command line) still running as they were,
    this test's own (an ended one's pid may be another program's)."""
    left = []
    own = proctree.own_pids()
    for pid, cmdline in processes:
        if pid not in own:
            continue
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                if f.read().replace(b"\0", b" ").decode(errors="replace").strip() == cmdline:
                    left.append((pid, cmdline))
        except OSError:
            pass
    return left


def dying(pid):
    """Whether a process of this test has ended (its pid no longer one of
    the test's), or has SIGKILL pending."""
    if pid not in proctree.own_pids():
        return True
    try:
        with open("/proc/%d/status" % pid) as f:
            fields = dict(line.split(":", 1) for line in f.read().splitlines() if ":" in line)
    except OSError:
        return True
    pending = int(fields["SigPnd"], 16) | int(fields["ShdPnd"], 16)
    return bool(pending & (1 << (signal.SIGKILL - 1))) or fields["State"].split()[0] in ("Z", "X")


def as_user(uid):
    """preexec_fn: the child's rights dropped to uid (its group the same, no others)."""
    def drop():
        os.setgroups([])
        os.setgid(uid)
        os.setuid(uid)
    return drop


def running(pid):
    """Whether the process of this test runs (a zombie no parent reaps does
    not; its pid, once it ended, may be another program's)."""
    if pid not in proctree.own_pids():
        return False
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def closed_folder_on_the_way():
    """The first folder on the way to the checkout that other users cannot
    enter, or None."""
    path = os.path.realpath(SRC)
    folders = [path] + [os.path.dirname(path)]
    while folders[-1] != os.path.dirname(folders[-1]):
        folders.append(os.path.dirname(folders[-1]))
    for folder in reversed(folders):
        if not os.stat(folder).st_mode & 0o001:
            return folder
    return None


def needs_root(case, what):
    """Skips the case (or its subtest) where it lacks root's rights for what."""
    if os.geteuid() != 0:
        case.skipTest("needs root (%s)" % what)


def needs_another_uid(case, what):
    """Skips the case where it cannot run ./run as another uid: not root, or
    a closed folder on the way to the checkout where the host gives no mount
    namespace to open it in. Where it does, phonetest-isolate opens those:
    one still closed fails the case."""
    needs_root(case, what)
    closed = closed_folder_on_the_way()
    if not closed:
        return
    if os.environ.get("PHONE_TEST_OWN_NAMESPACE") == "1":
        case.fail("%s is closed to others though the test has a mount namespace of its own, where phonetest-isolate"
                  " opens it (%s)" % (closed, what))
    if not shutil.which("unshare") or subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode:
        case.skipTest("needs the checkout reachable by another uid (%s): %s is closed to others and the host gives"
                      " no mount namespace (unshare -m) to open it in" % (what, closed))
    case.fail("%s is closed to others though the host gives a mount namespace to open it in: run the test under"
              " phonetest-isolate (%s)" % (closed, what))


# The kernel's answers by which the host refuses a namespace (a sysctl, a
# limit of namespaces, a security module); any other is the test's own fault.
REFUSED = HOST_REFUSALS
REFUSALS = [os.strerror(e) for e in REFUSED]


def needs_namespaces(case, flags, what):
    """The command prefix under which the case makes its namespaces (flags:
    unshare's for them) and does there what it does as root: none for root;
    for a user, root of a user namespace of its own mapped to the user.
    Tried first: skips the case where the host refuses that, naming what was
    refused and the error; any other failure fails it. No flags: the case
    needs the test itself in mount and IPC namespaces of its own (root's
    unshare, a user's phonetest-isolate)."""
    if (flags and os.geteuid() == 0) or (not flags and (
            in_own_namespace() or os.environ.get("PHONE_TEST_OWN_NAMESPACE") == "1")):
        return []
    prefix = ["unshare"] if os.geteuid() == 0 else ["unshare", "--map-root-user"]
    tried = prefix + (flags or ["--mount", "--ipc"]) + ["true"]
    done = subprocess.run(tried, capture_output=True, text=True)
    if done.returncode and any(refusal in done.stderr for refusal in REFUSALS):
        case.skipTest("the host refuses %s here (%s: %s)" % (what, shlex.join(tried), done.stderr.strip()))
    if done.returncode:
        case.fail("%s failed (%s): %s" % (shlex.join(tried), what, done.stderr.strip()))
    if not flags:
        case.fail("the test runs in the host's namespaces though the host gives it %s: run it under"
                  " phonetest-isolate" % what)
    return prefix


def under(prefix, script, folder):
    """script, run under prefix (a script in folder) where prefix is not empty."""
    if not prefix:
        return script
    path = os.path.join(folder, "under-" + os.path.basename(script))
    with open(path, "w") as f:
        f.write("#!/bin/sh\nexec %s %s \"$@\"\n" % (shlex.join(prefix), shlex.quote(script)))
    os.chmod(path, 0o755)
    return path


def chown_tree(folder, uid):
    os.chown(folder, uid, uid)
    for top, dirs, files in os.walk(folder):
        for name in dirs + files:
            os.lchown(os.path.join(top, name), uid, uid)


def procs_stop_signals():
    return (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)


def inotify_watches(pid="self"):
    """The inotify descriptors of a process and their watches as the kernel
    lists them: {fd: {watch number: the watched inode}}."""
    found = {}
    for fd in os.listdir("/proc/%s/fd" % pid):
        try:
            if os.readlink("/proc/%s/fd/%s" % (pid, fd)) != "anon_inode:inotify":
                continue
            with open("/proc/%s/fdinfo/%s" % (pid, fd)) as f:
                info = f.read()
        except OSError:
            continue
        found[int(fd)] = {int(wd): int(ino, 16) for wd, ino in re.findall(r"^inotify wd:(\d+) ino:([0-9a-f]+)", info,
                                                                           re.M)}
    return found


def errors_module():
    from runphone import errors
    return errors


def traceback_in(text):
    return "Traceback (most recent call last)" in text


# The PATH of an ordinary user's shell.
USER_PATH = "/usr/local/bin:/usr/bin:/bin"

# uids with no passwd entry, this process's alone: an ordinary user, and another.
TEST_UID = 3000000 + os.getpid() % 1000000
OTHER_UID = TEST_UID + 1000000

# sudo as a person meets it: it asks the password on the terminal and then
# trusts that terminal's session (as its time stamps do); -n never asks, -v
# only asks. Its calls go to $STANDIN/sudo.calls.
STANDIN_SUDO = r"""#!/usr/bin/python3 -S
import os
import signal
import sys
state = os.environ["STANDIN"]
if os.environ.get("STANDIN_STUBBORN"):
    # One that ends on no stop signal.
    for s in (signal.SIGINT, signal.SIGTERM):
        signal.signal(s, signal.SIG_IGN)
    with open(os.path.join(state, "sudo.pid"), "w") as f:
        f.write(str(os.getpid()))
else:
    # A Ctrl-C at its prompt: its own line, as sudo says it.
    signal.signal(signal.SIGINT, lambda *_: sys.exit("sudo: a password is required"))
args = sys.argv[1:]
try:
    tty = os.open("/dev/tty", os.O_RDWR | os.O_NOCTTY)
    session = "%d %d" % (os.fstat(tty).st_rdev, os.getsid(0))
except OSError:
    tty, session = None, None
with open(os.path.join(state, "sudo.calls"), "a") as f:
    f.write("%s (%s)\n" % (" ".join(args), session))
stamp = os.path.join(state, "sudo.session")
trusted = session is not None and os.path.exists(stamp) and open(stamp).read() == session
if args[0] == "-n":
    if not trusted:
        sys.exit("sudo: a password is required")
    args = args[1:]
elif args[0] == "-v" or not trusted:
    if tty is None:
        sys.exit("sudo: a terminal is required to read the password")
    os.write(tty, b"[sudo] password for %s: " % os.environ.get("USER", "?").encode())
    line = b""
    while not line.endswith(b"\n"):
        data = os.read(tty, 100)
        if not data:
            sys.exit(1)
        line += data
    if line.strip() != b"secret":
        sys.exit("sudo: 1 incorrect password attempt")
    with open(stamp, "w") as f:
        f.write(session)
    if args[0] == "-v":
        sys.exit(0)
os.execvp(args[0], args)
"""
# apt-get with an installation that takes its time; dpkg-query that knows
# the package once it is installed.
STANDIN_APT = """#!/bin/sh
echo "$*" >>"$STANDIN/apt.calls"
case "$1" in install) : >"$STANDIN/installing"; sleep 3; : >"$STANDIN/installed" ;; esac
"""
STANDIN_DPKG_QUERY = """#!/bin/sh
state=not-installed
[ ! -e "$STANDIN/installed" ] || state=installed
for p in "$@"; do case "$p" in -*) ;; *) printf '%s\\t%s\\n' "$p" "$state" ;; esac; done
"""


def users_shell(**env):
    """The environment of a person's shell: Python writes its byte code."""
    return {k: v for k, v in dict(os.environ, **env).items() if k != "PYTHONDONTWRITEBYTECODE"}


def pasted_commands(out):
    """The commands ./run's lines give to paste: each line of its own (its
    indented lines), else what a sentence has after its last colon."""
    commands = [line[7:] for line in out.splitlines() if line.startswith("       ")]
    return commands or [line.rsplit(": ", 1)[1] for line in out.splitlines()[-1:] if ": " in line]


def parses(command):
    """Whether a command parses as bash reads it (bash -n)."""
    return subprocess.run(["bash", "-n", "-c", command], capture_output=True).returncode == 0


def pycaches(folder):
    return [top for top, dirs, files in os.walk(folder) if os.path.basename(top) == "__pycache__"]


class Filter(unittest.TestCase):
    def test_shows_a_line_by_its_level_behind_its_log(self):
        for log, line, shown in LINES:
            with self.subTest(line=line):
                path = "/tmp/a b/%s/%s.log" % ("pbx" if log == "kamailio" else "logs", log)
                self.assertEqual(logfiles.log_name(path), log)
                self.assertEqual(logfiles.is_warning(line), shown)

    def test_a_log_is_followed_line_by_line_also_when_replaced_or_cut_short(self):
        folder = tempfile.mkdtemp(prefix="run-follow-")
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "phonecore.log")
        log = logfiles.Log(path)
        self.assertEqual(log.lines(), [])
        # (what is done to the file, its text then, the lines read)
        steps = [("appended", "a\nb", ["a"]), ("the line completed", "a\nb\n", ["b"]),
                 ("cut short and written anew", "c\n", ["c"]), ("replaced", None, ["d", "e"])]
        for what, text, lines in steps:
            with self.subTest(what):
                if text is None:
                    with open(path + ".new", "w") as f:
                        f.write("d\ne\n")
                    os.replace(path + ".new", path)
                else:
                    with open(path, "w") as f:
                        f.write(text)
                self.assertEqual(log.lines(), lines)


# (the kernel's audit arch, unshare's number) of each machine
class NamespaceTries(unittest.TestCase):
    """needs_namespaces' try of unshare: only the kernel's refusals (EPERM,
    EACCES, ENOSPC, EUSERS) skip a case, naming the error; any other error
    fails it. Each answer is given to unshare by a seccomp filter, in a
    child of the test (as root: once as a user, whose way is root of a user
    namespace of its own, once as root in the host's namespaces)."""

    def tried(self, err, flags, uid):
        """needs_namespaces(flags) in a child (as uid when given) whose
        unshare fails with err: ("skipped" | "failed" | "returned", what it said)."""
        def body():
            for name in (OWN_NAMESPACE, "PHONE_TEST_OWN_NAMESPACE"):
                os.environ.pop(name, None)
            if uid is not None:
                as_user(uid)()
            unshare_fails(err)
            try:
                return ["returned", shlex.join(needs_namespaces(self, flags, "the namespaces tried"))]
            except unittest.SkipTest as e:
                return ["skipped", str(e)]
            except self.failureException as e:
                return ["failed", str(e)]

        answer = mapped.in_child(body)
        self.assertTrue(answer, "the child that tried unshare said nothing")
        return tuple(answer)

    def test_only_the_kernels_refusals_skip_and_any_other_error_fails(self):
        if os.uname().machine not in UNSHARE_CALL:
            self.skipTest("no seccomp filter for unshare on %s here" % os.uname().machine)
        if not shutil.which("unshare"):
            self.skipTest("no unshare here")
        # (way, unshare's flags, the uid it runs as)
        ways = [("a user's", ["--mount", "--ipc"], TEST_UID if os.geteuid() == 0 else None)]
        if os.geteuid() == 0:
            ways.append(("root's, for the test itself", None, None))
        # (the error, whether it is the host's refusal)
        answers = [(err, True) for err in HOST_REFUSALS] + [
            (errno.EINVAL, False), (errno.ENOMEM, False), (errno.EBADF, False), (errno.ENOSYS, False)]
        for way, flags, uid in ways:
            for err, refusal in answers:
                with self.subTest(way=way, error=errno.errorcode[err]):
                    how, said = self.tried(err, flags, uid)
                    self.assertEqual(how, "skipped" if refusal else "failed", said)
                    self.assertIn(os.strerror(err), said)
                    self.assertIn("unshare", said)

    def test_a_call_as_the_other_user_is_refused_only_on_the_kernels_refusals(self):
        # mapped.call_as the other of root and a user, its user namespace's
        # unshare answered by a seccomp filter: the host's refusals raise
        # Refused (the row skips), any other error a failure naming it.
        if os.uname().machine not in UNSHARE_CALL:
            self.skipTest("no seccomp filter for unshare on %s here" % os.uname().machine)
        answers = [(err, True) for err in HOST_REFUSALS] + [
            (errno.EINVAL, False), (errno.ENOMEM, False), (errno.EBADF, False), (errno.ENOSYS, False)]
        for err, refusal in answers:
            with self.subTest(error=errno.errorcode[err]):
                def body():
                    unshare_fails(err)
                    try:
                        return ["returned", mapped.call_as(os.geteuid() != 0, lambda: "called")]
                    except mapped.Refused as e:
                        return ["refused", str(e)]
                    except RuntimeError as e:
                        return ["failed", str(e)]
                answer = mapped.in_child(body)
                self.assertTrue(answer, "the child that called said nothing")
                how, said = answer
                self.assertEqual(how, "refused" if refusal else "failed", said)
                self.assertIn("unshare of a user namespace: " + os.strerror(err), said)


class GroupVerdict(unittest.TestCase):
    """A group of rows as ctest counts it: passed with each row it skipped
    named and why, skipped only where no case of it ran."""

    class Rows(unittest.TestCase):
        def test_passes(self):
            pass

        def test_needs_root(self):
            self.skipTest("needs root (another uid)")

        def test_some_need_root(self):
            for uid in (0, 1000):
                with self.subTest(uid=uid):
                    if uid:
                        self.skipTest("needs root (uid %d)" % uid)

        def test_fails(self):
            self.fail("failed")

    def test_a_group_passes_with_the_rows_it_ran_and_names_each_it_skipped(self):
        row = "%s.%s.%%s" % (__name__, GroupVerdict.Rows.__qualname__)
        # (the rows run, the status, the lines told)
        cases = [(["test_passes", "test_needs_root", "test_some_need_root"], 0,
                  ["skipped here: %s: needs root (another uid)" % (row % "test_needs_root"),
                   "skipped here: %s (uid=1000): needs root (uid 1000)" % (row % "test_some_need_root"),
                   "the other rows of these 3 cases ran and passed"]),
                 (["test_passes"], 0, []),
                 (["test_needs_root"], SKIPPED, ["skipped here: %s: needs root (another uid)" % (row % "test_needs_root")]),
                 (["test_needs_root", "test_fails"], 1,
                  ["skipped here: %s: needs root (another uid)" % (row % "test_needs_root")])]
        for names, status, told in cases:
            with self.subTest(rows=names):
                suite = unittest.TestSuite(GroupVerdict.Rows(name) for name in names)
                result = unittest.TextTestRunner(stream=io.StringIO()).run(suite)
                self.assertEqual(verdict(result), (status, told))


class Terminal:
    """A pty held by the case, as a person's terminal where ./run is typed
    again and again: the ./runs started on it share its screen (out)."""

    def __init__(self, case):
        self.master, self.slave = pty.openpty()
        attr = termios.tcgetattr(self.slave)
        attr[1] &= ~termios.ONLCR
        termios.tcsetattr(self.slave, termios.TCSANOW, attr)
        self.out = Output(None, terminal=self.master)
        case.addCleanup(self.close)

    def close(self):
        self.out.hang_up()
        os.close(self.slave)


# The run cases touch the host's temporary folders (the address and queue
# key locks, X's sockets, TMPDIR): each mounts a fresh /tmp of its own, in
# the mount, IPC and network namespace the test runs in (its loopback
# addresses and X displays its own, as the address locks it sees).
OWN_NAMESPACE = "RUN_TEST_NAMESPACE"
UNSHARE = ["unshare", "--mount", "--ipc", "--net", "--propagation", "private"]


def in_own_namespace():
    return os.environ.get(OWN_NAMESPACE) == str(os.getpid())


LIBC = ctypes.CDLL(None, use_errno=True)
CLONE_NEWNS, CLONE_NEWIPC, CLONE_NEWUSER, CLONE_NEWNET = 0x20000, 0x8000000, 0x10000000, 0x40000000
MS_NOSUID, MS_NODEV, MS_REC, MS_PRIVATE, MNT_DETACH = 2, 4, 0x4000, 1 << 18, 2
PR_SET_PDEATHSIG = 1


def checked(result, what):
    if result != 0:
        err = ctypes.get_errno()
        raise OSError(err, "%s: %s" % (what, os.strerror(err)))


def loopback_up():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        ifreq = fcntl.ioctl(s, 0x8913, struct.pack("16sH22x", b"lo", 0))  # SIOCGIFFLAGS
        flags = struct.unpack_from("H", ifreq, 16)[0]
        fcntl.ioctl(s, 0x8914, struct.pack("16sH22x", b"lo", flags | 1))  # SIOCSIFFLAGS, IFF_UP


# What the run tests do with the rights of their namespaces.
CALLS = {
    "private mounts": lambda: checked(LIBC.mount(None, b"/", None, MS_REC | MS_PRIVATE, None),
                                      "the run tests' mounts made private"),
    "loopback up": loopback_up,
    "fresh /tmp": lambda: checked(LIBC.mount(b"tmpfs", b"/tmp", b"tmpfs", MS_NOSUID | MS_NODEV, b"mode=1777"),
                                  "a fresh /tmp mounted"),
    "/tmp away": lambda: checked(LIBC.umount2(b"/tmp", MNT_DETACH), "the case's /tmp unmounted"),
}

# A user's: the rights of its user namespace are held by a keeper, a child
# of this process that makes these calls for it, so that this process and
# the programs it starts have a user's rights alone (a process that holds
# more is closed to the user's others: its /proc/PID/fd, as ./run reads
# a port's holder). Its two pipes: (requests, answers).
KEEPER = None


def with_rights(call):
    if KEEPER is None:
        CALLS[call]()
        return
    requests, answers = KEEPER
    os.write(requests, call.encode() + b"\n")
    answer = os.read(answers, 4096).decode()
    if answer != "ok":
        raise OSError(answer or "the run tests' keeper of their rights ended")


def start_keeper():
    """The keeper (its rights those of this process, which drops them)."""
    requests, asked = os.pipe()
    told, answers = os.pipe()
    if os.fork() == 0:
        try:
            os.close(asked)
            os.close(told)
            LIBC.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
            with os.fdopen(requests) as calls:
                for call in calls:
                    try:
                        CALLS[call.strip()]()
                        os.write(answers, b"ok")
                    except OSError as e:
                        os.write(answers, str(e).encode() or b"failed")
        finally:
            os._exit(0)
    os.close(requests)
    os.close(answers)
    return asked, told


class CapData(ctypes.Structure):
    _fields_ = [("effective", ctypes.c_uint32), ("permitted", ctypes.c_uint32), ("inheritable", ctypes.c_uint32)]


class CapHeader(ctypes.Structure):
    _fields_ = [("version", ctypes.c_uint32), ("pid", ctypes.c_int)]


def as_user_in_own_namespace():
    """A user's way to the same namespaces: a user namespace of this
    process's own, its uid and gid mapped to themselves, whose rights a
    keeper holds (this process drops them). False, said why, where the
    host refuses it; any other error raises."""
    global KEEPER
    uid, gid = os.geteuid(), os.getegid()
    if threading.active_count() != 1:
        raise RuntimeError("the run tests run threads before their namespaces: a user namespace takes one")
    if LIBC.unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWIPC | CLONE_NEWNET) != 0:
        err = ctypes.get_errno()
        if err in REFUSED:
            print("run tests: no /tmp of their own here: the host refuses a user namespace to a user (unshare:"
                  " %s): the cases use the host's" % os.strerror(err), file=sys.stderr)
            return False
        raise OSError(err, "unshare of the run tests' user, mount, IPC and network namespaces: %s" % os.strerror(err))
    for name, text in (("setgroups", "deny"), ("uid_map", "%d %d 1\n" % (uid, uid)),
                       ("gid_map", "%d %d 1\n" % (gid, gid))):
        with open("/proc/self/" + name, "w") as f:
            f.write(text)
    with_rights("private mounts")
    KEEPER = start_keeper()
    header, none = CapHeader(0x20080522, 0), (CapData * 2)()
    checked(LIBC.capset(ctypes.byref(header), none), "the run tests' rights dropped")
    return True


def enter_own_namespace():
    """Runs this test in namespaces of its own: root's anew (the same
    process) under unshare, a user's in a user namespace this process
    makes; returns there, or where they are refused (no unshare for root,
    the host's refusal of a user namespace to a user)."""
    if in_own_namespace():
        with_rights("loopback up")
        return
    if os.geteuid() != 0:
        if as_user_in_own_namespace():
            os.environ.update({OWN_NAMESPACE: str(os.getpid()), "TMPDIR": "/tmp"})
            with_rights("loopback up")
        return
    if shutil.which("unshare") and subprocess.run(UNSHARE + ["true"], stderr=subprocess.DEVNULL).returncode == 0:
        os.environ.update({OWN_NAMESPACE: str(os.getpid()), "TMPDIR": "/tmp"})
        os.execvp("unshare", UNSHARE + [sys.executable] + sys.argv)
    print("run tests: no /tmp of their own here (root's unshare --mount --ipc --net refused): the cases use the"
          " host's", file=sys.stderr)


def own_tmp(case):
    """A fresh /tmp for the case, unmounted after everything else it did."""
    if not in_own_namespace():
        return
    with_rights("fresh /tmp")
    case.addCleanup(with_rights, "/tmp away")


class RunCase(unittest.TestCase):
    def setUp(self):
        own_tmp(self)
        self.ran = []  # what each ./run of the case held: (root, its lock's record, its display)
        self.kept = []  # what a ./run, its watcher or the next ./run left for left_by to remove
        self.addCleanup(self.nothing_left)

    def nothing_left(self):
        """Runs last: nothing of the case's ./runs is left, nor anything they
        made outside their folders."""
        left = []
        for root, info, display in self.ran:
            left += ["process %d %s" % p for p in processes_of(root)] + self.held_by(info)
            if display is not None and os.path.exists("/tmp/.X%d-lock" % display):
                try:
                    with open("/tmp/.X%d-lock" % display) as f:
                        gone = not os.path.exists("/proc/%d" % int(f.read()))
                except (OSError, ValueError):
                    gone = False
                left += ["/tmp/.X%d-lock" % display] if gone else []
        self.assertEqual(self.kept + left, [], "left behind")

    @staticmethod
    def address_holder(address):
        """The pid an address's lock file names, or None when it is not there."""
        path = lease.address_lock_path(address)
        return (locks.read_info(path) or {}).get("pid") if os.path.exists(path) else None

    def left_by(self, root):
        """What the ./runs in root and its second phone's folder hold outside
        them, recorded for nothing_left. What one of them still holds is
        noted as left behind, then ended and removed here as a next ./run
        would (its programs, queue, key lock and address lock)."""
        for folder in (root, root + "2"):
            info = locks.read_info(os.path.join(folder, ".run.lock"))
            if not info or locks.alive(info) or any(info.get("mark") == i.get("mark") for _, i, _ in self.ran):
                continue
            display = None
            try:
                with open(os.path.join(folder, "logs", "xvfb.display")) as f:
                    display = int(f.read())
            except (OSError, ValueError):
                pass
            self.ran.append((folder, info, display))
            # Noted before it goes: removing it was ./run's job, its
            # watcher's or the next ./run's.
            self.kept += self.held_by(info)
            if info.get("state") != "stopped" and info.get("mark"):
                marked.end_run(info)
            address = info.get("address")
            if address and self.address_holder(address) == info.get("pid"):
                locks.drop_held(lease.address_lock_path(address), 0)

    def held_by(self, info):
        """What the ./run a lock record names holds outside its folder."""
        held = []
        if info.get("address") and self.address_holder(info["address"]) == info.get("pid"):
            held.append(lease.address_lock_path(info["address"]))
        key = info.get("queue_key")
        if key is not None:
            held += ["GUI queue %08x" % key] if queue_exists(key) else []
            held += [queuekey.key_lock_path(key)] if os.path.exists(queuekey.key_lock_path(key)) else []
        return held

    def folder(self, prefix="run-test-"):
        """A fresh folder of this case alone, deleted after it."""
        path = tempfile.mkdtemp(prefix=prefix)
        self.addCleanup(shutil.rmtree, path, True)
        return path

    def build_with(self, own):
        """A build folder whose programs are links to the build's but those
        of own: {path in it: a shell script's text (None: none there)}."""
        build = self.folder("run-build-")
        for rel in runbuild.PROGRAMS.values():
            path = os.path.join(build, rel)
            if rel in own and own[rel] is None:
                continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if rel in own:
                with open(path, "w") as f:
                    f.write("#!/bin/sh\n" + own[rel])
                os.chmod(path, 0o755)
            else:
                os.symlink(os.path.join(BUILD, rel), path)
        return build

    def start(self, root, *args, unset=(), path=(), on_line=None, cwd=None, typed=None, script=RUN, build=BUILD,
              address=own_loopback_address(), terminal=None, pasted=None, own_pids=False, user=None,
              env=None):
        """./run in root, its output read as it comes (run.out, on_line for
        each line); ended with all it started when the case ends, passed or
        failed. path: folders put before PATH; typed: RUN_ROOT as given
        (relative to cwd), root then being the folder it names; build: None
        for a ./run that installs and builds; address: RUN_ADDRESS (None:
        ./run takes a free one); user: a uid to run it as (no groups);
        env: variables set for it."""
        if user is not None:
            needs_another_uid(self, "./run as another uid")
        userns = needs_namespaces(self, ["--pid", "--fork", "--mount-proc"], "a pid namespace of its own") if \
            own_pids else []
        extra = env or {}
        env = dict(os.environ, RUN_ROOT=typed or root)
        if user is not None:
            env.update(USER="run-test", LOGNAME="run-test", HOME=cwd or root)
        env.pop("RUN_ADDRESS", None)
        if address:
            env["RUN_ADDRESS"] = address
        env.pop("RUN_BUILD", None)
        if build:
            env["RUN_BUILD"] = build
        env["PATH"] = os.pathsep.join(list(path) + [env["PATH"]])
        # As a person's shell has them: Python writes its byte code; the
        # XDG base folders are the home's (none set), not the test wrapper's.
        for name in ["DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PYTHONDONTWRITEBYTECODE", "XDG_CACHE_HOME",
                     "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"] + list(unset):
            env.pop(name, None)
        # Qt's runtime folder the case's own (without one, Qt makes one in TMPDIR).
        if "XDG_RUNTIME_DIR" in unset:
            env["TMPDIR"] = self.folder("run-tmp-")
        else:
            env["XDG_RUNTIME_DIR"] = self.folder("run-xdg-")
        env.update(extra)
        argv = [script] + list(args)
        if pasted:
            # A command as ./run printed it, its RUN_ROOT its own.
            argv = ["bash", "-c", pasted]
            env.pop("RUN_ROOT")
            env["PATH"] = USER_PATH
        if own_pids:
            # pid 1 of a pid namespace of its own (its own /proc), where each
            # process it starts takes the next pid.
            argv = userns + ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"] + argv
        if terminal:
            run = self.on_terminal(argv, env, cwd or self.folder(), terminal, user)
        else:
            run = subprocess.Popen(argv, env=env, cwd=cwd or self.folder(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                   start_new_session=True, preexec_fn=None if user is None else as_user(user))
            run.out = Output(run.stdout, on_line)
            run.terminal = None
        run.typed = typed
        self.addCleanup(self.end, run, root)
        return run

    def on_terminal(self, argv, env, cwd, how, user=None):
        """./run in a session of its own with a pty as its controlling
        terminal (its standard output piped to tee there with "tee")."""
        if isinstance(how, Terminal):
            run = subprocess.Popen(argv, env=env, cwd=cwd, stdin=how.slave, stdout=how.slave, stderr=how.slave,
                                   start_new_session=True, preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
            run.stdout, run.terminal, run.out, run.shared = None, how.master, how.out, True
            return run
        master, slave = pty.openpty()
        attr = termios.tcgetattr(slave)
        attr[1] &= ~termios.ONLCR
        termios.tcsetattr(slave, termios.TCSANOW, attr)
        if how == "tee":
            # As a shell runs the pipeline: one process group, the shell
            # outliving the Ctrl-C.
            argv = ["bash", "-c", 'trap : INT; "$0" "$@" | tee run.log; exit "${PIPESTATUS[0]}"'] + argv
        def setup():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            if user is not None:
                as_user(user)()
        run = subprocess.Popen(argv, env=env, cwd=cwd, stdin=slave, stdout=slave, stderr=slave,
                               start_new_session=True, preexec_fn=setup)
        os.close(slave)
        run.stdout = None
        run.terminal = master
        run.out = Output(None, terminal=master)
        self.addCleanup(run.out.hang_up)
        return run

    def standin_tree(self, install, deps, owner=None):
        """A source tree of ./run alone: its package installation the script
        install (None: the real one), deps.txt naming deps, its build a real
        one with a step that takes its time. owner: the uid it belongs to."""
        if owner is not None:
            needs_another_uid(self, "a tree of another uid")
        elif any(d.startswith("run-test-absent") for d in deps):
            # (not as root, ./run installs through sudo, which asks a password)
            needs_root(self, "./run that installs packages itself")
        src = self.folder("run-tree-")
        os.makedirs(os.path.join(src, "scripts"))
        shutil.copy(RUN, src)
        shutil.copytree(os.path.join(SRC, "scripts", "runphone"), os.path.join(src, "scripts", "runphone"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        with open(os.path.join(src, "deps.txt"), "w") as f:
            f.write("# packages\n" + "".join(d + "\n" for d in deps))
        installer = os.path.join(src, "scripts", "install-deps.sh")
        if install is None:
            shutil.copy(os.path.join(SRC, "scripts", "install-deps.sh"), installer)
        else:
            with open(installer, "w") as f:
                f.write("#!/bin/sh\n" + install)
            os.chmod(installer, 0o755)
        with open(os.path.join(src, "step.sh"), "w") as f:
            f.write("echo $$ >building\nexec sleep 600\n")
        with open(os.path.join(src, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.16)\nproject(slow NONE)\n"
                    "add_custom_target(slow ALL COMMAND sh step.sh WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})\n")
        if owner is not None:
            chown_tree(src, owner)
        return src

    def standins(self, owner=0):
        """A folder to put first in PATH with the stand-ins of sudo, apt-get
        and dpkg-query, and their state folder (STANDIN), owned by owner."""
        if owner != os.geteuid():
            needs_another_uid(self, "stand-ins of another uid")
        bin = self.folder("run-standins-")
        state = self.folder("run-standin-state-")
        for name, text in (("sudo", STANDIN_SUDO), ("apt-get", STANDIN_APT), ("dpkg-query", STANDIN_DPKG_QUERY)):
            with open(os.path.join(bin, name), "w") as f:
                f.write(text)
            os.chmod(os.path.join(bin, name), 0o755)
        os.chmod(bin, 0o755)
        os.chown(state, owner, owner)
        return bin, state

    def stretched(self, src=SRC):
        """./run of the tree src with its timers stretched (STRETCHED)."""
        wrapper = os.path.join(self.folder(), "run")
        return standin.write(wrapper, src, STRETCHED)

    def user_folder(self, prefix="run-test-"):
        needs_another_uid(self, "a folder of another uid")
        path = self.folder(prefix)
        os.chown(path, TEST_UID, TEST_UID)
        return path

    def end(self, run, root):
        """Stops ./run if it still runs, then ends by pid whatever of its
        run is left (./run's own stop is what the cases check)."""
        if run.poll() is None:
            os.killpg(run.pid, signal.SIGTERM)
            try:
                run.wait(60)
            except subprocess.TimeoutExpired:
                os.killpg(run.pid, signal.SIGKILL)
                run.wait()
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid, _ in processes_of(root, run.typed):
                try:
                    os.kill(pid, sig)
                except OSError:
                    pass
            if wait_for(lambda: not processes_of(root, run.typed), 10):
                break
        self.left_by(root)
        if getattr(run, "shared", False):
            return  # a Terminal's screen, read until the case ends
        run.out.thread.join(10)
        if not run.out.thread.is_alive() and run.stdout:
            run.stdout.close()

    def finish(self, run, timeout=20):
        try:
            run.wait(timeout)
        except subprocess.TimeoutExpired:
            self.fail("./run did not end by itself:\n" + run.out.text())
        run.out.thread.join(30)
        return run.returncode, run.out.text()


def write_files(folder, files):
    for rel in files:
        path = os.path.join(folder, rel)
        os.makedirs(path if rel.endswith("/") else os.path.dirname(path), exist_ok=True)
        if not rel.endswith("/"):
            with open(path, "w") as f:
                f.write("mine\n")


def tree(folder):
    """The folder's files and folders (folders with a / behind) with the files' text."""
    found = {}
    for top, dirs, files in os.walk(folder):
        for name in dirs:
            found[os.path.relpath(os.path.join(top, name), folder) + "/"] = None
        for name in files:
            with open(os.path.join(top, name)) as f:
                found[os.path.relpath(os.path.join(top, name), folder)] = f.read()
    return found


class Folders(RunCase):
    """./run with RUN_ROOT naming an existing folder: one it did not make
    is refused before anything is built or started; one with its mark is
    made anew."""

    def test_refuses_and_keeps_a_folder_without_its_mark(self):
        # (what, --second-phone, files in it, words of the refusal)
        cases = [
            ("a folder holding a file", False, ["notes.txt"],
             ["./run did not make it", "set RUN_ROOT to a new or empty folder"]),
            ("a folder holding only an empty logs/", False, ["logs/"], ["./run did not make it"]),
            ("a folder holding only logs/", False, ["logs/x.log"], ["./run did not make it"]),
            ("an older ./run's layout without the mark", False, ["kolven/appl/", "logs/phonecore.log"],
             ["an older ./run made it without one (delete it by hand"]),
            ("the second phone's folder", True, ["notes.txt"],
             ["./run did not make it", "the second phone's folder is the first phone's RUN_ROOT with a 2"]),
        ]
        for what, second, files, words in cases:
            with self.subTest(what):
                root = os.path.join(self.folder(), "root")
                folder = root + ("2" if second else "")
                write_files(folder, files)
                before = tree(folder)
                rc, out = self.finish(self.start(root, *(["--second-phone"] if second else [])))
                self.assertEqual(rc, 1, out)
                self.assertIn("run: refused: ", out)
                self.assertIn(folder + " exists and ", out)
                for word in words:
                    self.assertIn(word, out)
                if second:
                    self.assertNotIn("set RUN_ROOT to a new or empty folder", out)
                self.assertEqual(tree(folder), before)
                self.assertFalse(os.path.exists(root + ("" if second else "2")))

    def test_a_setting_it_cannot_use_is_one_sentence_and_leaves_nothing_made(self):
        # (what, RUN_ROOT below a fresh folder (None: that folder is the
        # root), RUN_ADDRESS, without deps.txt, words of the sentence)
        cases = [
            ("an address that is no address", "root", "foo", False, "RUN_ADDRESS=foo is not an IPv4 loopback"),
            ("an address not on loopback", "root", "192.0.2.1", False, "RUN_ADDRESS=192.0.2.1 is not an IPv4"),
            ("a network, not an address", "root", "1.2.3.4/8", False, "RUN_ADDRESS=1.2.3.4/8 is not an IPv4"),
            ("the loopback broadcast address", "root", "127.255.255.255", False,
             "RUN_ADDRESS=127.255.255.255 is the loopback range's broadcast address, where no phone can be reached"),
            ("the loopback network address", "root", "127.0.0.0", False,
             "RUN_ADDRESS=127.0.0.0 is the loopback range's network address"),
            ("an address another run holds", "a/b/root", "held", False, "(RUN_ADDRESS) is in use by"),
            ("an address whose SIP port another program holds", "root", "port held", False,
             "(RUN_ADDRESS): its SIP port 5060 (UDP) is in use by python3 (pid %d), a program of this user;"
             % os.getpid()),
            ("a folder under /proc", "/proc/run-test/root", None, False, "cannot make the phone's folder"),
            ("a folder under a file", "file/root", None, False, "cannot make the phone's folder"),
            ("a read-only file system", "ro/root", None, False, "(Read-only file system)"),
            ("no deps.txt", "root", None, True, "deps.txt is missing: "),
        ]
        for what, below, address, no_deps, words in cases:
            with self.subTest(what):
                base = self.folder()
                write_files(base, ["file"])
                before = tree(base)
                root = os.path.join(base, below)
                kw = {}
                if address == "held":
                    # Held as a ./run holds it: this process named in its lock file.
                    address = own_loopback_address(2)
                    lock, holder = lease.take_address(address, {"pid": os.getpid(), "what": "./run", "folder": base,
                                                               "start": locks.start_time(os.getpid())})
                    self.assertIsNone(holder)
                    self.addCleanup(lock.remove)
                if address == "port held":
                    address = own_loopback_address(1)
                    holder = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                    holder.bind((address, lease.SIP_PORT))
                    self.addCleanup(holder.close)
                if below.startswith("ro/"):
                    # ro/ read-only for this ./run alone: a mount namespace of its own.
                    userns = needs_namespaces(self, ["--mount"], "a mount namespace of its own")
                    os.mkdir(os.path.join(base, "ro"))
                    before = tree(base)
                    script = os.path.join(self.folder(), "run-ro")
                    with open(script, "w") as f:
                        f.write("#!/bin/sh\nexec %s unshare -m --propagation private sh -c 'mount -t tmpfs -o ro"
                                " tmpfs \"$0\" && exec \"$1\"' %s %s\n" % (shlex.join(userns),
                                                                          shlex.quote(os.path.join(base, "ro")),
                                                                          shlex.quote(RUN)))
                    os.chmod(script, 0o755)
                    kw = dict(script=script)
                if no_deps:
                    src = self.standin_tree("exit 1\n", [])
                    os.unlink(os.path.join(src, "deps.txt"))
                    kw = dict(script=os.path.join(src, "run"), build=None, cwd=src)
                rc, out = self.finish(self.start(root, address=address or own_loopback_address(), **kw), 60)
                self.assertEqual(rc, 1, out)
                self.assertIn(words, out)
                self.assertRegex(out, r"^run: refused: [^\n]*: [^\n]*\n$")
                self.assertEqual(tree(base), before)

    def test_a_program_it_cannot_run_or_a_missing_tmpdir_is_refused_before_anything_starts(self):
        # (what, RUN_BUILD: a folder's own programs (None: the build), the
        # user, its environment, the sentence's words)
        base = self.folder()
        os.chmod(base, 0o755)
        closed = self.build_with({})
        os.chmod(closed, 0o700)
        empty = self.folder("run-path-")
        sox = next(p for p in (os.path.join(d, "sox") for d in runbuild.SYSTEM_FOLDERS) if os.access(p, os.X_OK))
        cases = [
            ("no such build folder", os.path.join(base, "nosuch"), None, {},
             ["run: refused: RUN_BUILD=%s: its program platform/dsp/dspimage cannot be run: %s is missing;"
              % ((os.path.join(base, "nosuch"),) * 2), "(cmake -S "]),
            ("a build without deskui", {"deskui/app/deskui": None}, None, {},
             ["its program deskui/app/deskui cannot be run: ", "/deskui is missing; so it starts nothing"]),
            ("a board that is no program", {"platform/board/simboard": "exit 0\n", "chmod": "platform/board/simboard"},
             None, {}, ["its program platform/board/simboard cannot be run: this user may not run it: it is ",
                        "/platform/board/simboard of %s with mode 0644" % pwd.getpwuid(os.geteuid()).pw_name]),
            ("a build another user cannot read", closed, TEST_UID, {},
             ["its program platform/dsp/dspimage cannot be run: this user cannot enter the folder %s of root with mode"
              " 0700" % closed]),
            ("sox installed but not in PATH", {"platform/board/simboard": "exit 3\n"}, None, {"PATH": empty},
             ["run: refused: sox, which the phone runs, is installed (%s) but not in PATH (%s), so it starts"
              " nothing: start ./run with its folder in PATH: " % (sox, empty),
              " PATH=\"$PATH\":%s %s\n" % (os.path.dirname(sox), os.path.abspath(RUN))]),
            ("a TMPDIR that does not exist", {"platform/board/simboard": "exit 3\n"}, None,
             {"TMPDIR": os.path.join(base, "nosuch")},
             ["run: refused: %s (TMPDIR) does not exist: ./run keeps the GUI queue key's lock file there" %
              os.path.join(base, "nosuch"), ", or unset it, or make it: mkdir -p -- %s\n" % os.path.join(base, "nosuch")]),
            ("a TMPDIR that is a file", {"platform/board/simboard": "exit 3\n"}, None,
             {"TMPDIR": os.path.join(base, "file")},
             ["(TMPDIR) is not a folder: ./run keeps", ", or start ./run without it: env -u TMPDIR RUN_ROOT="]),
        ]
        write_files(base, ["file"])
        for n, (what, build, user, env, words) in enumerate(cases):
            with self.subTest(what):
                if isinstance(build, dict):
                    chmod = build.pop("chmod", None)
                    build = self.build_with(build)
                    if chmod:
                        os.chmod(os.path.join(build, chmod), 0o644)
                root = os.path.join(base, "root%d" % n)
                rc, out = self.finish(self.start(root, build=build or BUILD, user=user, env=env), 60)
                self.assertEqual(rc, 1, out)
                self.assertRegex(out, r"^run: refused: [^\n]*\n$")
                for word in words:
                    self.assertIn(word, out)
                self.assertFalse(os.path.exists(root), out)
                # The command it advises (the PATH, TMPDIR unset), pasted:
                # its checks pass, its board starts (and ends at once); the
                # folder it makes, then the same ./run.
                pasted = out.strip().rsplit(": ", 1)[1]
                if pasted.startswith("mkdir "):
                    done = subprocess.run(["bash", "-c", pasted], capture_output=True, text=True)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    self.assertTrue(os.path.isdir(env["TMPDIR"]), pasted)
                    rc, out = self.finish(self.start(root, build=build, env=env), 60)
                    self.assertIn("run: simboard ended as it started (status 3", out)
                elif "PATH" in env or "TMPDIR" in env:
                    rc, out = self.finish(self.start(root, pasted=pasted, build=None, env=env), 60)
                    self.assertIn("run: simboard ended as it started (status 3", out)

    def test_a_program_added_as_a_row_is_checked_and_named(self):
        # One row more in the programs' table, its program not in the build:
        # the check of the build's programs reads the table, so it refuses.
        body = ("from runphone import table\n"
                "table.TABLE.append(table.Program('extra', 'extra/extra', 'the extra'))\n" + STARTED)
        script = standin.write(os.path.join(self.folder(), "run"), SRC, body)
        root = os.path.join(self.folder(), "root")
        rc, out = self.finish(self.start(root, script=script), 60)
        self.assertEqual(rc, 1, out)
        self.assertIn("RUN_BUILD=%s: its program extra/extra cannot be run: %s is missing;" % (
            BUILD, os.path.join(BUILD, "extra")), out)
        self.assertFalse(os.path.exists(root), out)

    def test_a_program_added_as_a_row_is_started_and_waited_for_in_its_step(self):
        # One row more, before the board in the board's step: ./run starts
        # it as one of the phone's programs, with its log (its end is told by
        # its name), and waits for the socket the row names within the
        # row's time, before the board's.
        folder = self.folder()
        extra = os.path.join(folder, "extra")
        # (what it does, what ./run says)
        cases = [("ends at once", "exit 3\n", r"^run: extra ended as it started \(status 3; "),
                 ("never makes its socket", "exec sleep 600\n",
                  r"^run: extra runs but did not make its socket .*/tmp/extra\.sock within 1 s ")]
        for what, does, said in cases:
            with self.subTest(what):
                with open(extra, "w") as f:
                    f.write("#!/bin/sh\n" + does)
                os.chmod(extra, 0o755)
                body = ("from runphone import table\n"
                        "table.TABLE.insert(1, table.Program('extra', %r, 'the extra', sockets=('tmp/extra.sock',),"
                        " ready='tmp/extra.sock', within=1, starts='board'))\n" % extra + STARTED)
                script = standin.write(os.path.join(self.folder(), "run"), SRC, body)
                root = os.path.join(self.folder(), "root")
                rc, out = self.finish(self.start(root, script=script), 120)
                self.assertEqual(rc, 1, out)
                self.assertRegex(out, re.compile(said, re.M))
                self.assertTrue(os.path.exists(os.path.join(root, "logs", "extra.log")), out)

    def test_refuses_a_file(self):
        root = os.path.join(self.folder(), "root")
        with open(root, "w") as f:
            f.write("mine\n")
        rc, out = self.finish(self.start(root))
        self.assertEqual(rc, 1, out)
        self.assertIn("run: refused: the phone's folder %s exists and is not a folder" % root, out)
        self.assertNotIn("./run did not make it", out)
        with open(root) as f:
            self.assertEqual(f.read(), "mine\n")

    def test_a_second_phone_without_a_first_names_the_same_run_root(self):
        root = os.path.join(self.folder(), "root")
        rc, out = self.finish(self.start(root, "--second-phone"))
        self.assertEqual(rc, 1, out)
        self.assertIn("joins a running ./run with the same RUN_ROOT: none runs in %s;" % root, out)

    def test_makes_anew_a_folder_with_its_mark(self):
        root = os.path.join(self.folder(), "root")
        write_files(root, [MARK, "stale", "logs/stale.log"])
        stale = [os.path.join(root, "stale"), os.path.join(root, "logs", "stale.log")]
        run = self.start(root)

        def made():
            return os.path.exists(os.path.join(root, MARK)) and os.path.isdir(os.path.join(root, "kolven", "vopp")) \
                and not any(os.path.exists(path) for path in stale)

        wait_for(lambda: made() or run.poll() is not None, 30)
        if run.poll() is None:
            os.killpg(run.pid, signal.SIGTERM)
        rc, out = self.finish(run, 60)
        self.assertTrue(made(), out)
        self.assertNotIn("refused", out)


class InTree(RunCase):
    """./run in a tree of its own: its package installation a stand-in (run
    only while deps.txt names a package that is not installed), its build
    a real one with a step that takes its time (standin_tree)."""


class Stops(InTree):
    """A stop while ./run installs or builds."""

    def test_a_signal_stops_at_once_and_says_so_and_the_installation_ends_first(self):
        # (what it is doing, the stop, how it runs, its status); a stop
        # while it installs waits for the installation, whatever stopped it
        install = ": >installing; echo 'Installing: absent'; sleep 3; : >installed\n"
        cases = [
            ("building", "SIGTERM to ./run", None, 143),
            ("building", "SIGTERM to its group", None, 143),
            ("building", "Ctrl-C on its terminal", "tty", 130),
            ("installing", "SIGTERM to ./run", None, 143),
            ("installing", "SIGTERM to its group", None, 143),
            ("installing", "its terminal closed", "tty", 129),
            ("installing", "Ctrl-C with ./run | tee", "tee", 130),
        ]
        for doing, stop, terminal, status in cases:
            with self.subTest(doing=doing, stop=stop):
                installing = doing == "installing"
                # deps.txt: a package dpkg knows as installed, or one it does not.
                src = self.standin_tree(install, ["run-test-absent-package" if installing else "dpkg"])
                root = os.path.join(self.folder(), "root")
                run = self.start(root, script=os.path.join(src, "run"), build=None, cwd=src, terminal=terminal)
                self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(src, doing)) or run.poll() is not None,
                                         120), run.out.text())
                if stop == "SIGTERM to ./run":
                    run.send_signal(signal.SIGTERM)
                elif stop == "SIGTERM to its group":
                    os.killpg(run.pid, signal.SIGTERM)
                elif stop == "its terminal closed":
                    # As the shell of a closed terminal passes it on: SIGHUP
                    # to the job's group.
                    run.out.hang_up()
                    os.killpg(run.pid, signal.SIGHUP)
                else:
                    os.write(run.terminal, b"\x03")
                rc, out = self.finish(run, 60)
                # Ended after the installation, never before.
                self.assertEqual(os.path.exists(os.path.join(src, "installed")), installing, out)
                self.assertEqual(rc, status, out)
                if terminal == "tty" and stop == "its terminal closed":
                    # No terminal left: ./run's lines are in its log folder.
                    with open(os.path.join(root, "logs", "run.out")) as f:
                        out = f.read()
                self.assertRegex(out, r"\nrun: stopping\n(.*\n)*run: stopped; logs in %s\n" % re.escape(
                    os.path.join(root, "logs")), out)
                self.assertEqual((out.count("run: stopping"), out.count("run: stopped")), (1, 1), out)
                first = "run: the package installation ends first"
                self.assertEqual(out.count(first), 1 if installing else 0, out)
                # The stop prints only ./run's own lines (and the installation's).
                stopping = out[out.index("\nrun: stopping\n"):]
                self.assertEqual([line for line in stopping.splitlines()
                                  if line and not line.startswith("run: ") and line != "Installing: absent"], [], out)
                if doing == "building":
                    with open(os.path.join(src, "building")) as f:
                        step = int(f.read())
                    self.assertTrue(wait_for(lambda: not os.path.exists("/proc/%d" % step), 10), out)
                self.assertEqual(processes_of(root), [])
                # Nothing written into the checkout but its build folder.
                self.assertEqual(pycaches(src), [])

    def test_ctrl_c_with_tee_before_its_folder_is_made_reaches_the_terminal(self):
        # Ctrl-C to the pipeline's group before ./run's folder (and run.out
        # in it) is made: tee ends at once, and the stop lines go to the
        # terminal. (the moment, the stand-in's body, the line it prints
        # to tee, which tee may not live to pass on)
        ctrl_c = "os.killpg(os.getpgrp(), signal.SIGINT)"
        cases = [
            # A Ctrl-C some 0.05 s after Enter: Python starts, the signal
            # held (run's prologue) until ./run's handlers are in place.
            ("as Python starts", "import signal\n%s\n%s" % (ctrl_c, STARTED), ""),
            ("as it starts its watcher", AT_START.format(child="watcher.py", what="Ctrl-C", act=ctrl_c),
             "run: Ctrl-C as watcher.py started\n"),
        ]
        src = self.standin_tree("exit 1\n", ["dpkg"])
        for moment, body, said in cases:
            with self.subTest(moment):
                wrapper = standin.write(os.path.join(self.folder(), "run"), src, body)
                root = os.path.join(self.folder(), "root")
                rc, out = self.finish(self.start(root, script=wrapper, build=None, cwd=src, terminal="tee"), 60)
                self.assertEqual(rc, 130, out)
                stop = "\nrun: stopping\nrun: stopped\n"
                self.assertIn(out, (stop, said + stop))
                self.assertFalse(os.path.exists(root), out)
                self.assertEqual(processes_of(root), [])

    def test_a_run_killed_while_it_installs_leaves_the_installation_to_the_next(self):
        for kill in ("./run", "its group"):
            with self.subTest(kill=kill):
                bin, state = self.standins()
                src = self.standin_tree(None, ["run-test-absent-package"])
                root = os.path.join(self.folder(), "root")
                first = self.start(root, script=os.path.join(src, "run"), build=None, cwd=src, path=[bin],
                                   env={"STANDIN": state}, address=own_loopback_address(1))
                self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(state, "installing"))
                                         or first.poll() is not None, 120), first.out.text())
                if kill == "./run":
                    first.send_signal(signal.SIGKILL)
                else:
                    os.killpg(first.pid, signal.SIGKILL)
                first.wait()
                # At once: it waits for that installation, woken by its end
                # (its timers stretched), then goes on without one of its own.
                again = self.start(root, script=self.stretched(src), build=None, cwd=src, path=[bin],
                                   env={"STANDIN": state})
                said = again.out.wait(r"^run: the killed ./run's package installation \(pid (\d+)\) goes on; waiting"
                                      r" for it to end.*\n", 60)
                self.assertTrue(said, again.out.text())
                self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(src, "building"))
                                         or again.poll() is not None, 120), again.out.text())
                self.assertFalse(running(int(said.group(1))), again.out.text())
                with open(os.path.join(state, "apt.calls")) as f:
                    self.assertEqual([c for c in f.read().splitlines() if c.startswith("install")],
                                     ["install -y -q run-test-absent-package"])
                self.assertNotIn("Installing:", again.out.text()[said.end():])
                # The killed run's address lock went with what it left.
                self.assertFalse(os.path.exists(lease.address_lock_path(own_loopback_address(1))))
                again.send_signal(signal.SIGTERM)
                rc, out = self.finish(again, 60)
                self.assertEqual(rc, 143, out)
                self.assertFalse(traceback_in(out), out)

    def test_the_installations_lines_come_as_it_writes_them_also_while_the_stop_waits(self):
        # Its timers stretched: each line is shown on its own event, while
        # the installation waits for the next step (a file made here).
        install = ("echo 'Installing: absent'; until [ -e go ]; do sleep 0.05; done; echo 'Installed: absent';"
                   " until [ -e done ]; do sleep 0.05; done\n")
        src = self.standin_tree(install, ["run-test-absent-package"])
        root = os.path.join(self.folder(), "root")
        run = self.start(root, script=self.stretched(src), build=None, cwd=src)
        self.assertTrue(run.out.wait(r"^Installing: absent$", 120), run.out.text())
        run.send_signal(signal.SIGTERM)
        self.assertTrue(run.out.wait(r"^run: the package installation ends first", 30), run.out.text())
        open(os.path.join(src, "go"), "w").close()
        self.assertTrue(run.out.wait(r"^Installed: absent$", 30), run.out.text())
        self.assertEqual(run.poll(), None, run.out.text())
        open(os.path.join(src, "done"), "w").close()
        rc, out = self.finish(run, 60)
        self.assertEqual(rc, 143, out)
        self.assertRegex(out, r"\nInstalled: absent\nrun: stopped; logs in ")

    def test_a_signal_as_each_child_starts_stops_it_whole(self):
        # (the child, by a word of its command; in a tree of its own, else
        # a whole run); the signal comes as its start returns, before ./run
        # has done anything more
        cases = [("watcher.py", True), ("install-deps.sh", True), ("dpkg-query", True), ("cmake", True),
                 ("simboard", False), ("pbx.py", False), ("dspimage", False), ("bootsplash", False),
                 ("Xvfb", False), ("deskui", False), ("phonecore", False)]
        install = ": >installing; echo 'Installing: absent'; sleep 3; : >installed\n"
        for child, in_tree in cases:
            with self.subTest(child=child):
                installing = child == "install-deps.sh"
                src = self.standin_tree(install, ["run-test-absent-package" if installing else "dpkg"]) if in_tree else SRC
                wrapper = os.path.join(self.folder(), "run")
                standin.write(wrapper, src, AT_START.format(child=child, what="signalled",
                                                            act="os.kill(os.getpid(), signal.SIGTERM)"))
                root = os.path.join(self.folder(), "root")
                run = self.start(root, script=wrapper, build=None if in_tree else BUILD, cwd=src)
                try:
                    rc, out = self.finish(run, 120)
                finally:
                    self.end(run, root)
                self.assertIn("run: signalled as %s started" % child, out)
                self.assertEqual(rc, 143, out)
                self.assertRegex(out, r"\nrun: stopping\n(.*\n)*run: stopped(; logs in .*)?\n$")
                self.assertEqual((out.count("run: stopping"), out.count("run: stopped")), (1, 1), out)
                self.assertEqual(out.count("run: the package installation ends first"), 1 if installing else 0, out)
                if installing:
                    self.assertTrue(os.path.exists(os.path.join(src, "installed")), out)
                self.assertEqual(processes_of(root), [])


    def test_a_signal_that_lands_as_a_wait_begins_ends_it_at_once(self):
        # The signal reaches another thread of the process (sent to that
        # thread alone) while the wait is blocked, as one that lands just
        # before a blocking call does: no call is cut short (no EINTR); only
        # the wake-up descriptor tells.
        # (what waits, the wait, the lines shown before it)
        cases = [("a set-up step's output", lambda c, x: c.capture(["sleep", "600"]), []),
                 ("the build's lines", lambda c, x: c.relayed(["sh", "-c", "echo built; exec sleep 600"]), ["built"]),
                 ("a FIFO's writer", lambda c, x: c.read_file(x["fifo"]), []),
                 ("a program's end", lambda c, x: c.wakeup.wait_proc(x["proc"]), []),
                 ("a file to come", lambda c, x: c.wait_for(lambda: False, 600, [x["fifo"] + ".no"]), [])]
        from runphone import children, errors, procs, supervisor
        saved = {s: signal.getsignal(s) for s in procs.STOP_SIGNALS + (signal.SIGUSR1,)}
        self.addCleanup(lambda: [signal.signal(s, h) for s, h in saved.items()])
        main = threading.get_native_id()
        for what, wait, shown in cases:
            with self.subTest(what):
                # Each a run of its own: not stopping yet.
                wakeup = waiting.Wakeup(stopstate.StopState())
                for s in procs.STOP_SIGNALS:
                    signal.signal(s, wakeup.stop.handler)
                signal.signal(signal.SIGUSR1, lambda *_: None)
                self.addCleanup(wakeup.close)
                said = []
                kids = children.Children(dict(os.environ), said.append, wakeup)
                fifo = os.path.join(self.folder(), "fifo")
                os.mkfifo(fifo)
                x = {"fifo": fifo, "proc": subprocess.Popen(["sleep", "600"])}
                self.addCleanup(x["proc"].wait)
                self.addCleanup(x["proc"].kill)
                done = threading.Event()
                released = []

                def blocked():
                    # The same call seen twice, the step's program started and
                    # its lines shown.
                    path = "/proc/self/task/%d/syscall" % main
                    while not done.is_set():
                        with open(path) as f:
                            first = f.read()
                        time.sleep(0.02)
                        with open(path) as f:
                            # (-1: not in a call, only waiting for the CPU)
                            if first == f.read() and first.split()[0] not in ("running", "-1") and said == shown and (
                                    kids.busy is None or open("/proc/%d/cmdline" % kids.busy.pid, "rb").read()
                                    .startswith(b"sleep")):
                                return True
                    return False

                def signaller():
                    if blocked():
                        try:
                            # A FIFO being read gets its writer, who writes nothing.
                            writer = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
                        except OSError:
                            writer = None
                        signal.pthread_kill(threading.get_ident(), signal.SIGINT)
                        if not done.wait(20):
                            # Still blocked: a signal to this thread lets it go.
                            released.append(1)
                            signal.pthread_kill(threading.main_thread().ident, signal.SIGUSR1)
                        if writer is not None:
                            os.close(writer)
                thread = threading.Thread(target=signaller)
                thread.start()
                signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGINT])
                try:
                    with self.assertRaises(errors.Stop):
                        wait(kids, x)
                finally:
                    done.set()
                    signal.pthread_sigmask(signal.SIG_UNBLOCK, [signal.SIGINT])
                    thread.join()
                    if kids.busy is not None:
                        os.killpg(kids.busy.pid, signal.SIGKILL)
                        kids.busy.wait()
                self.assertEqual(released, [], "the wait went on after the signal")


    def test_an_error_nobody_foresaw_is_one_sentence_and_its_details_in_a_file(self):
        # (where it comes, the file named: in the folder once it is made)
        for child, in_logs in [("watcher.py", False), ("cmake", True)]:
            with self.subTest(child=child):
                src = self.standin_tree("exit 1\n", ["dpkg"])
                wrapper = os.path.join(self.folder(), "run")
                standin.write(wrapper, src, AT_START.format(
                    child=child, what="failed", act="raise RuntimeError('a fault at ' + {!r})".format(child)))
                root = os.path.join(self.folder(), "root")
                run = self.start(root, script=wrapper, build=None, cwd=src)
                try:
                    rc, out = self.finish(run, 120)
                finally:
                    self.end(run, root)
                found = re.search(r"^run: an unforeseen error stopped it \(RuntimeError: a fault at %s\); its details"
                                  r" are in (\S+): please report them$" % re.escape(child), out, re.M)
                self.assertTrue(found, out)
                details = found.group(1)
                if not in_logs:
                    self.addCleanup(os.unlink, details)
                self.assertEqual(os.path.dirname(details) == os.path.join(root, "logs"), in_logs, details)
                with open(details) as f:
                    self.assertIn("RuntimeError: a fault at", f.read())
                self.assertNotIn("Traceback", out)
                self.assertEqual(rc, 1, out)
                if in_logs:
                    self.assertRegex(out, r"\nrun: stopping\n(.*\n)*run: stopped(; logs in .*)?\n$")
                else:
                    # (before anything started: no stop lines)
                    self.assertNotIn("run: stopp", out)
                self.assertTrue(wait_for(lambda: not processes_of(root), 10), processes_of(root))


class Users(RunCase):
    """./run as an ordinary user (a uid of this test alone, with no passwd
    entry): the password sudo asks on its terminal, and what another user
    holds (a folder's files, lock files)."""

    def setUp(self):
        needs_another_uid(self, "./run as another uid")
        super().setUp()
        for uid in (TEST_UID, OTHER_UID):
            self.addCleanup(shutil.rmtree, os.path.dirname(lease.address_lock_path("-", uid)), True)

    def test_sudo_asks_the_password_on_its_terminal(self):
        # (what, its terminal, typed at the prompt, the stop and when, its
        # status, installed)
        cases = [
            ("the password typed, Ctrl-C while it installs", "tty", b"secret\n", "installing", 130, True),
            ("the password typed, it goes on to build", "tty", b"secret\n", "building", 143, True),
            ("Ctrl-C at the prompt", "tty", b"\x03", None, 130, False),
            # (./run on a stepped clock: its bounds pass at once)
            ("Ctrl-C at the prompt of a sudo that ends on no stop signal", "tty", b"\x03", "stubborn", 130, False),
            ("a wrong password: sudo refuses", "tty", b"wrong\n", None, 1, False),
            ("no terminal", None, None, None, 1, False),
        ]
        for what, terminal, typed, stop_at, status, installed in cases:
            with self.subTest(what):
                bin, state = self.standins(TEST_UID)
                src = self.standin_tree(None, ["run-test-absent-package"], owner=TEST_UID)
                root = os.path.join(self.user_folder(), "root")
                script, env = os.path.join(src, "run"), {"STANDIN": state}
                if stop_at == "stubborn":
                    script = standin.write(os.path.join(src, "run-stepped"), src, STEPPED)
                    os.chown(script, TEST_UID, TEST_UID)
                    env["STANDIN_STUBBORN"] = "1"
                run = self.start(root, script=script, build=None, cwd=src, terminal=terminal,
                                 user=TEST_UID, path=[bin], env=env)
                if typed is not None:
                    self.assertTrue(run.out.wait(r"\[sudo\] password for run-test: ", 60), run.out.text())
                    os.write(run.terminal, typed)
                if stop_at == "installing":
                    self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(state, "installing"))
                                             or run.poll() is not None, 60), run.out.text())
                    os.write(run.terminal, b"\x03")
                elif stop_at == "building":
                    self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(src, "building"))
                                             or run.poll() is not None, 120), run.out.text())
                    run.send_signal(signal.SIGTERM)
                rc, out = self.finish(run, 60)
                self.assertEqual(rc, status, out)
                self.assertEqual(os.path.exists(os.path.join(state, "installed")), installed, out)
                self.assertFalse(traceback_in(out), out)
                self.assertEqual(out.count("run: the package installation ends first"),
                                 1 if stop_at == "installing" else 0, out)
                if status == 1:
                    # Its way out alone after the last colon, as bash reads it.
                    ways = [line.rsplit(": ", 1)[1] for line in out.splitlines() if "start ./run again: " in line]
                    self.assertTrue(ways and all(parses(way) for way in ways), out)
                if terminal is None:
                    self.assertIn("run: packages are missing (run-test-absent-package) and sudo needs a password"
                                  " that this ./run cannot ask without a terminal: install them on a terminal, then"
                                  " start ./run again: %s\n" % os.path.join(src, "scripts", "install-deps.sh"), out)
                    self.assertFalse(os.path.exists(os.path.join(state, "apt.calls")), out)
                else:
                    self.assertRegex(out, r"\nrun: stopping\n(.*\n)*run: stopped; logs in ", out)
                if typed == b"\x03":
                    # sudo's own line at the Ctrl-C would read as a missing password.
                    self.assertNotIn("password is required", out)
                if stop_at == "stubborn":
                    # Its bound told, then passed: it was killed.
                    with open(os.path.join(state, "sudo.pid")) as f:
                        pid = int(f.read())
                    self.assertIn("run: waiting for sudo (pid %d) to end (killed after 10 s; Ctrl-C kills it now)\n"
                                  % pid, out)
                    self.assertFalse(running(pid), out)
                if typed == b"wrong\n":
                    self.assertIn("sudo: 1 incorrect password attempt\n", out)
                    # What to ask an administrator for, not the installer that fails the same way.
                    self.assertIn("run: sudo did not let this ./run install the missing packages"
                                  " (run-test-absent-package; status 1), nothing was installed: ask an administrator to"
                                  " run this, then start ./run again: apt-get install -y run-test-absent-package\n",
                                  out)
                self.assertEqual(processes_of(root), [])

    def other_lock(self, address, held, folder="/elsewhere/run-root"):
        """An address lock file of another user's ./run, held by this
        process (its record naming it) or left by one killed."""
        path = lease.address_lock_path(address, OTHER_UID)
        # Its folders made as that user's ./run makes them.
        subprocess.run(["/usr/bin/python3", "-B", "-c", "import sys; sys.path.insert(0, sys.argv[1]);"
                        " from runphone import lease; lease.own_lock_dir()", os.path.join(SRC, "scripts")],
                       preexec_fn=as_user(OTHER_UID), check=True)
        with open(path, "w") as f:
            f.write(json.dumps({"pid": os.getpid(), "start": locks.start_time(os.getpid()), "what": "./run",
                                "folder": folder}) + "\n")
        os.chown(path, OTHER_UID, OTHER_UID)
        os.chmod(path, 0o644)
        self.addCleanup(lambda: os.path.exists(path) and os.unlink(path))
        if held:
            fd = os.open(path, os.O_RDONLY)
            fcntl.flock(fd, fcntl.LOCK_EX)
            self.addCleanup(os.close, fd)
        return path

    def test_refuses_what_another_user_holds_and_deletes_nothing(self):
        given = own_loopback_address(2)

        def roots_files(root):
            write_files(root, [MARK, "logs/mine.log", "pbx/hosts", "pbx/kamailio.cfg"])
            chown_tree(root, TEST_UID)
            for path in ("pbx", "pbx/hosts", "pbx/kamailio.cfg"):
                os.chown(os.path.join(root, path), 0, 0)
            return {}

        def own_closed(root):
            write_files(root, [MARK, "pbx/hosts"])
            chown_tree(root, TEST_UID)
            os.chmod(os.path.join(root, "pbx"), 0o555)
            return {}

        def roots_lock(root):
            write_files(root, [MARK, ".run.lock"])
            chown_tree(root, TEST_UID)
            os.chown(os.path.join(root, ".run.lock"), 0, 0)
            return {}

        def roots_folder(root):
            write_files(root, [MARK, "logs/run.out"])
            return {}

        def tmpdir(root):
            return {"TMPDIR": self.folder("run-tmp-")}

        def roots_run(root):
            # Its lock held by a process of root's, its record naming it.
            write_files(root, [MARK, ".run.lock"])
            lock = os.path.join(root, ".run.lock")
            # (its group ended whole: flock's sleep too)
            holder = subprocess.Popen(["flock", lock, "sleep", "600"], start_new_session=True)
            self.addCleanup(holder.wait)
            self.addCleanup(os.killpg, holder.pid, signal.SIGKILL)
            self.assertTrue(wait_for(lambda: locks.held_record(lock) is not None, 10))
            with open(lock, "w") as f:
                json.dump({"pid": holder.pid, "start": locks.start_time(holder.pid), "what": "./run", "mark": "m",
                           "state": "running", "folder": root}, f)
            return {}

        def address(root):
            self.other_lock(given, True)
            return {"RUN_ADDRESS": given}

        # (what, its set-up, the words of the refusal)
        cases = [
            ("root's files in the user's folder", roots_files,
             ["run: refused: the phone's folder %s holds files of root that this ./run cannot delete: %s/pbx;",
              " starts nothing: ask root, whose they are, to remove them, or give this one another folder: RUN_ROOT=%s-2 "]),
            ("the user's own closed folder in its folder", own_closed,
             ["run: refused: the phone's folder %s holds files of uid %d that this ./run cannot delete: %%s/pbx;"
              % ("%s", TEST_UID), " starts nothing: remove them:\n       chmod -R u+w -- %s/pbx && rm -rf -- %s/pbx\n"
              "run: or give this one another folder:\n       RUN_ROOT=%s-2 "]),
            ("root's lock file in the user's folder", roots_lock,
             ["run: refused: the phone's folder %s holds files of root that this ./run cannot delete: %s/.run.lock;"]),
            ("a folder of root's", roots_folder,
             ["run: refused: the phone's folder %s holds files of root that this ./run cannot delete: %s/.made-by-run,"
              " %s/logs;"]),
            ("a TMPDIR the user cannot write in", tmpdir, ["run: refused: ", "(TMPDIR) is a folder of root with mode"
                                                            " 0700 that this user cannot write in"]),
            ("a folder root's ./run holds", roots_run,
             ["run: refused: %s is in use by ./run (pid ", "), which runs the phone there; this one deletes nothing and"
              " starts nothing: ask root, whose it is, to stop it, or give this one another folder: RUN_ROOT=%s-2 "]),
            ("a RUN_ADDRESS another user's ./run holds", address,
             ["run: refused: the address %s (RUN_ADDRESS) is in use by ./run (pid %d) in /elsewhere/run-root;"
              % (given, os.getpid())]),
        ]
        for what, setup, words in cases:
            with self.subTest(what):
                src = self.standin_tree("exit 1\n", ["run-test-absent-package"], owner=TEST_UID)
                root = os.path.join(self.user_folder(), "root")
                env = setup(root)
                before = tree(root) if os.path.exists(root) else None
                run = self.start(root, script=os.path.join(src, "run"), build=None, cwd=src, user=TEST_UID,
                                 address=env.pop("RUN_ADDRESS", None), env=env)
                rc, out = self.finish(run, 60)
                self.assertEqual(rc, 1, out)
                for word in words:
                    self.assertIn(word.replace("%s", root) if "%s" in word else word, out)
                # Only advice that works for this user, each command as it
                # pastes (no one else's files removed); the user's own
                # folder removed as printed, then taken.
                self.assertNotIn("--second-phone", out)
                self.assertNotIn("kill ", out)
                self.assertNotIn("sudo", out)
                commands = pasted_commands(out)
                self.assertEqual([c for c in commands if not parses(c)], [], out)
                if setup == own_closed:
                    done = subprocess.run(["bash", "-c", commands[0]], capture_output=True, text=True,
                                          preexec_fn=as_user(TEST_UID))
                    self.assertEqual(done.returncode, 0, done.stderr)
                    self.assertFalse(os.path.exists(os.path.join(root, "pbx")), out)
                    before = None
                self.assertNotIn("run: stopping", out)
                self.assertFalse(traceback_in(out), out)
                if before is not None:
                    self.assertEqual(tree(root), before)
                self.assertEqual(pycaches(src), [])

    def test_a_free_address_beside_another_users_lock_files(self):
        # (what, RUN_ADDRESS, the other user's lock held, run as)
        cases = [("no RUN_ADDRESS, 127.0.0.1 held", None, True, TEST_UID),
                 ("RUN_ADDRESS a killed run left", own_loopback_address(2), False, TEST_UID),
                 ("RUN_ADDRESS a killed run left, as root", own_loopback_address(2), False, 0)]
        for what, given, held, uid in cases:
            with self.subTest(what):
                other = self.other_lock(given or "127.0.0.1", held)
                src = self.standin_tree("exit 1\n", ["dpkg"], owner=uid)
                root = os.path.join(self.user_folder() if uid else self.folder(), "root")
                run = self.start(root, script=os.path.join(src, "run"), build=None, cwd=src,
                                 user=uid if uid else None, address=given)
                self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(src, "building"))
                                         or run.poll() is not None, 120), run.out.text())
                leased = (locks.read_info(os.path.join(root, ".run.lock")) or {}).get("address")
                self.assertTrue(leased, run.out.text())
                self.assertEqual(leased, given or leased, run.out.text())
                self.assertNotEqual(leased, "127.0.0.1")
                mine = lease.address_lock_path(leased, uid)
                self.assertEqual(os.stat(mine).st_mode & 0o777, 0o644)
                run.send_signal(signal.SIGTERM)
                rc, out = self.finish(run, 60)
                self.assertEqual(rc, 143, out)
                self.assertFalse(traceback_in(out), out)
                self.assertFalse(os.path.exists(mine))
                # Another user's file is tested, never taken over; root
                # removes one a killed run left.
                self.assertEqual(os.path.exists(other), uid != 0 or held)


# ./run that does what act says as the child named starts (as its
# subprocess.Popen returns).
# ./run's own body: the supervisor started.
STARTED = """from runphone import supervisor
sys.exit(supervisor.main(sys.argv))
"""


AT_START = """from runphone import supervisor
import signal
import subprocess

sent = []


class Popen(subprocess.Popen):
    def __init__(self, args, *rest, **kw):
        super().__init__(args, *rest, **kw)
        if not sent and {child!r} in [os.path.basename(str(a)) for a in args]:
            sent.append(1)
            os.write(1, b"run: {what} as {child} started\\n")
            {act}


subprocess.Popen = Popen
sys.exit(supervisor.main(sys.argv))
"""


# ./run on a stepped clock: a timed wait of its one wait that nothing
# wakes at once moves the clock on by its time instead of sleeping it.
STEPPED = """import time
from runphone import supervisor, waiting
real = time.monotonic
stepped = [0.0]
time.monotonic = lambda: real() + stepped[0]
wait = waiting.Wakeup.wait


def step(self, fds=(), timeout=None):
    if timeout is None:
        return wait(self, fds, None)
    ready = wait(self, fds, 0)
    if not ready:
        stepped[0] += max(timeout, 0)
    return ready


waiting.Wakeup.wait = step
sys.exit(supervisor.main(sys.argv))
"""


# ./run whose wait for the phone's registration runs on a stepped clock:
# a timed wait that nothing wakes at once moves the clock on instead.
STEPPED_FOLLOW = """import time
import types
from runphone import follow, supervisor
real = time.monotonic
stepped = [0.0]
follow.time = types.SimpleNamespace(monotonic=lambda: real() + stepped[0])
run = follow.Follower.run


def stepping(self):
    wait = self.loop.wait

    def step(seconds=None, pids=()):
        woke = wait(None if seconds is None else 0, pids)
        if seconds is not None and not woke:
            stepped[0] += max(seconds, 0)
        return woke
    self.loop.wait = step
    return run(self)


follow.Follower.run = stepping
sys.exit(supervisor.main(sys.argv))
"""


# ./run with every timer of its one wait stretched a hundred-thousandfold:
# a wait that polls on a timer stalls; one its event wakes goes on as before.
STRETCHED = """from runphone import supervisor, waiting
wait = waiting.Wakeup.wait
waiting.Wakeup.wait = lambda self, fds=(), timeout=None: wait(self, fds, None if timeout is None else timeout * 100000)
sys.exit(supervisor.main(sys.argv))
"""


# deskui as ./run starts it, but its log's lines from its "ready" line on
# are held back, each time it comes, until a byte comes on the FIFO beside
# this script (deskui itself runs on, with the pid ./run knows).
GUI_HELD = """#!/usr/bin/python3 -S
import os
import select
import sys
release = os.open(os.path.abspath(__file__) + ".release", os.O_RDWR)
r, w = os.pipe()
if os.fork() == 0:
    os.close(w)
    held, lines, rest = False, [], b""
    while True:
        ready = select.select([r] + ([release] if held else []), [], [])[0]
        if release in ready:
            os.read(release, 1)
            held = False
            os.write(1, b"".join(lines))
            lines = []
        if r in ready:
            data = os.read(r, 65536)
            if not data:
                os.write(1, b"".join(lines) + rest)
                sys.exit(0)
            *whole, rest = (rest + data).split(b"\\n")
            for line in whole:
                held = held or {ready!r} in line
                if held:
                    lines.append(line + b"\\n")
                else:
                    os.write(1, line + b"\\n")
os.close(r)
os.close(release)
os.dup2(w, 1)
os.dup2(w, 2)
os.close(w)
os.execv({deskui!r}, [{deskui!r}] + sys.argv[1:])
"""


class Refusals(InTree):
    """A second ./run in a folder one holds, while that one is busy, or at
    the address a killed one held."""

    def test_a_second_run_in_its_folder_is_told_what_the_first_is_doing(self):
        # (what the first is doing, its refusal's words about it, the advice)
        stop = "stop that one with Ctrl-C in its terminal, or from here:\n       kill %d\nrun: or give this one another" \
               " folder:\n       RUN_ROOT=%s-2 "
        cases = [("installing", "is installing packages for the phone there", stop),
                 ("building", "is building the phone's programs for it", stop),
                 ("starting", "is starting the phone there", stop),
                 ("stopping", "is stopping the phone there", "it ends within seconds: start this one again then: ")]
        for doing, words, advice in cases:
            with self.subTest(doing):
                # Each stand-in step writes its pid and waits.
                installing = doing in ("installing", "stopping")
                src = self.standin_tree("echo $$ >i; mv i installing; exec sleep 600\n",
                                ["run-test-absent-package" if installing else "dpkg"])
                build = None
                if doing == "starting":
                    # A build whose first step at the start (the DSP image) waits.
                    build = self.build_with({"platform/dsp/dspimage": "cd %s\necho $$ >s; mv s starting; exec sleep 600\n"
                                                                      % shlex.quote(src)})
                marker = os.path.join(src, "installing" if installing else doing)
                root = os.path.join(self.folder(), "root")
                first = self.start(root, script=os.path.join(src, "run"), build=build, cwd=src)
                try:
                    self.assertTrue(wait_for(lambda: os.path.exists(marker) or first.poll() is not None, 120),
                                    first.out.text())
                    if doing == "stopping":
                        # Its stop waits for the installation.
                        first.send_signal(signal.SIGTERM)
                        self.assertTrue(first.out.wait("^run: the package installation ends first", 60),
                                        first.out.text())
                    rc, said = self.finish(self.start(root), 60)
                    self.assertEqual(rc, 1, said)
                    self.assertIn("run: refused: %s is in use by ./run (pid %d), which %s; this one deletes nothing"
                                  " and starts nothing: %s" % (root, first.pid, words, advice.replace(
                                      "%d", str(first.pid)).replace("%s", root)), said)
                    self.assertEqual(first.poll(), None, first.out.text())
                    commands = pasted_commands(said)
                    self.assertEqual([c for c in commands if not parses(c)], [], said)
                    if advice == stop and not installing:
                        # Its way out from here, pasted: the first one stops
                        # (an installation would hold its stop).
                        done = WholeRunCase.paste(commands[0])
                        self.assertEqual(done.returncode, 0, done.stderr)
                        self.assertEqual(first.wait(120), 143, first.out.text())
                finally:
                    # The next case's ./run takes the same address.
                    if installing and os.path.exists(marker):
                        with open(marker) as f:
                            os.kill(int(f.read()), signal.SIGTERM)
                    self.end(first, root)

    def held(self, path, seconds, mark=None):
        """The lock file at path held for seconds by a process (carrying
        mark, when given) once this returns."""
        ready = os.path.join(self.folder(), "ready")
        holder = subprocess.Popen(["flock", path, "sh", "-c", ': >"$0"; exec sleep %d' % seconds, ready],
                                  env=dict(os.environ, **({marked.MARK_VAR: mark} if mark else {})))
        self.addCleanup(holder.wait)
        self.addCleanup(lambda: holder.poll() is None and holder.kill())
        self.assertTrue(wait_for(lambda: os.path.exists(ready), 10))

    def test_a_holder_that_has_ended_or_is_ending_is_not_taken_for_running(self):
        # A record naming a ./run that has ended and is not yet reaped (a
        # zombie) that stopped or was killed, or one that stopped and lets
        # its lock go a moment later: the folder is taken, nothing refused.
        for what, state, ending in (("a stopped run not yet reaped", "stopped", False),
                                    ("a killed run not yet reaped", "running", False),
                                    ("a stopped run letting its lock go", "stopped", True)):
            with self.subTest(what):
                root = os.path.join(self.folder(), "root")
                write_files(root, [MARK, ".run.lock"])
                lock = os.path.join(root, ".run.lock")
                if ending:
                    holder = subprocess.Popen(["flock", lock, "sleep", "0.5"])
                    self.assertTrue(wait_for(lambda: locks.held_record(lock) is not None, 10))
                else:
                    holder = subprocess.Popen(["true"])
                    self.assertTrue(wait_for(lambda: locks.start_time(holder.pid, True) is None, 10))
                self.addCleanup(holder.wait)
                with open(lock, "w") as f:
                    json.dump({"pid": holder.pid, "start": locks.start_time(holder.pid), "what": "./run",
                               "mark": "gone-%d" % holder.pid, "state": state, "folder": root}, f)
                src = self.standin_tree("exit 1\n", ["dpkg"])
                wrapper = standin.write(os.path.join(self.folder(), "run"), src, AT_START.format(
                    child="watcher.py", what="signalled", act="os.kill(os.getpid(), signal.SIGTERM)"))
                rc, out = self.finish(self.start(root, script=wrapper, build=None, cwd=src), 60)
                self.assertEqual(rc, 143, out)
                self.assertNotIn("refused", out)
                self.assertRegex(out, r"\nrun: stopping\n(.*\n)*run: stopped\n$")

    def test_a_folder_a_killed_runs_processes_hold_is_taken_as_they_let_go(self):
        # Its timers stretched: woken as what holds the folder's lock ends
        # (the killed run's marked programs, ended here; or another process
        # a moment later), never by a timer.
        for held_by_marked in (True, False):
            with self.subTest(held_by_marked=held_by_marked):
                root = os.path.join(self.folder(), "root")
                os.makedirs(root)
                open(os.path.join(root, MARK), "w").close()
                gone = subprocess.Popen(["true"])
                gone.wait()
                mark = "killed-%d" % os.getpid()
                lock = os.path.join(root, ".run.lock")
                with open(lock, "w") as f:
                    f.write(json.dumps({"pid": gone.pid, "start": 1, "what": "./run", "state": "running",
                                        "mark": mark, "folder": root}) + "\n")
                self.held(lock, 600 if held_by_marked else 2, mark if held_by_marked else None)
                src = self.standin_tree("exit 1\n", ["dpkg"])
                run = self.start(root, script=self.stretched(src), build=None, cwd=src)
                self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(src, "building")) or run.poll() is not None,
                                         120), run.out.text())
                told = re.findall(r"^run: \./run \(pid %d\) in %s was killed; (.*)$" % (gone.pid, re.escape(root)),
                                  run.out.text(), re.M)
                # (what it left ended as the lock is waited for is told as
                # it begins; else in one line, after)
                self.assertEqual(told, ["ending what it left"] if held_by_marked else
                                 ["nothing of it was left; going on"], run.out.text())
                run.send_signal(signal.SIGTERM)
                rc, out = self.finish(run, 60)
                self.assertEqual(rc, 143, out)

    def test_a_run_address_a_killed_runs_watcher_holds_is_taken_as_it_lets_go(self):
        # Its timers stretched: woken by the end of what holds the lock
        # (the killed run's marked watcher, here flock), never by a timer.
        address = own_loopback_address(2)
        path = lease.address_lock_path(address)
        lease.own_lock_dir()
        gone = subprocess.Popen(["true"])
        gone.wait()
        mark = "killed-%d" % os.getpid()
        with open(path, "w") as f:
            f.write(json.dumps({"pid": gone.pid, "start": 1, "what": "./run", "mark": mark,
                                "folder": "/elsewhere/run-root"}) + "\n")
        self.addCleanup(lambda: os.path.exists(path) and os.unlink(path))
        self.held(path, 2, mark)
        src = self.standin_tree("exit 1\n", ["dpkg"])
        root = os.path.join(self.folder(), "root")
        run = self.start(root, script=self.stretched(src), build=None, cwd=src, address=address)
        self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(src, "building")) or run.poll() is not None,
                                 120), run.out.text())
        self.assertEqual((locks.read_info(os.path.join(root, ".run.lock")) or {}).get("address"), address)
        run.send_signal(signal.SIGTERM)
        rc, out = self.finish(run, 60)
        self.assertEqual(rc, 143, out)
        self.assertFalse(os.path.exists(path), out)


class Failures(RunCase):
    """What fails or stops ./run outside the steps it names: a full file
    system, a signal in its first instant, a program that ends at once, a
    folder whose sockets do not fit, the host's lock folder, the advice it
    gives; each one sentence, no traceback, its stop whole."""

    def private_tmp(self, root, setup="", size=None, script=RUN, user=None, **kw):
        """./run (script) in a private /tmp: its output (with its status and
        the listings) once it ended."""
        userns = needs_namespaces(self, ["--mount", "--ipc"], "a mount namespace of its own")
        if user is not None:
            needs_another_uid(self, "./run as another uid")
        wrapper = under(userns, PRIVATE_TMP, self.folder())
        env = dict(kw.pop("env", {}), SETUP=setup, SIZE=size or "", RUN_SCRIPT=script,
                   RUN_AS="" if user is None else str(user))
        run = self.start(root, script=wrapper, env=env, **kw)
        return self.finish(run, 120)

    def assert_one_sentence(self, out, words, stopped=True):
        """The run's own lines: one sentence with words in it (and the stop
        lines once each when stopped, and its start's lines where it came
        that far), no traceback, a non-zero status."""
        said = [line for line in out.splitlines() if line and not line.startswith(("before ", "after ", "status ",
                                                                                  "locks ", "run: bootsplash started ",
                                                                                  "run: simboard, deskui, phonecore"
                                                                                  " and the PBX stand-in started "))]
        self.assertFalse(traceback_in(out), out)
        stops = ["run: stopping", "run: stopped"]
        told = [line for line in said if not line.startswith(tuple(stops))]
        self.assertEqual(len(told), 1, out)
        self.assertTrue(told[0].startswith("run: "), out)
        for word in words:
            self.assertIn(word, told[0])
        if stopped:
            self.assertEqual([line for line in said if line.startswith(tuple(stops))][-2:][0], "run: stopping", out)
            self.assertEqual(sum(line.startswith("run: stopped") for line in said), 1, out)
            self.assertEqual(sum(line == "run: stopping" for line in said), 1, out)
        else:
            self.assertNotIn("run: stopping", out)
        self.assertNotEqual(lines_of(out, "status"), ["0"], out)

    def test_a_full_file_system_is_one_sentence_and_leaves_nothing(self):
        # (what, /tmp's size, filled, RUN_ROOT, words of the sentence,
        # the Xvfb it starts)
        # (in the private /tmp) It fills the folder as it starts, as the
        # phone's programs may.
        xvfb = ("mkdir /tmp/bin && printf '#!/bin/sh\\ndd if=/dev/zero of=\"$PHONE_ROOT/logs/fill\" bs=4k"
                " 2>/dev/null\\nexit 1\\n' >/tmp/bin/Xvfb && chmod 755 /tmp/bin/Xvfb; ")
        # Whichever file meets it first, one sentence of one shape: the file
        # system by its folder and mount point, and one way out.
        shape = (r"^run: (/tmp/\S*): [^:]+: the file system of (/tmp\S*) \(mounted on /tmp\) is full: \./run needs"
                 r" about 50 MB free there: free some space on it, then start \./run again: (.+)$")
        cases = [
            ("/tmp full, the folder in it", "1m", True, "/tmp/root", [], None),
            ("the folder on 1 MB", "1m", False, "/tmp/root", [], None),
            ("the folder on 4 MB", "4m", False, "/tmp/root", [], None),
            ("the folder full as Xvfb starts", "16m", False, "/tmp/root", [], xvfb),
        ]
        for what, size, filled, root, words, standins in cases:
            with self.subTest(what):
                fill = "dd if=/dev/zero of=/tmp/fill bs=4k 2>/dev/null; " if filled else ""
                # The X servers' folder, as the host's boot makes it (an
                # Xvfb that makes it leaves it, as every X server does).
                x11 = "mkdir -m 1777 /tmp/.X11-unix; "
                rc, out = self.private_tmp(root, x11 + (standins or "") + fill, size,
                                           path=["/tmp/bin"] if standins else [])
                before, after = set(lines_of(out, "before")), set(lines_of(out, "after"))
                # Stop lines once it made its folder anew: not where it
                # could not make its folder.
                self.assert_one_sentence(out, words, stopped=root + "/logs" in after)
                self.assertRegex(out, re.compile(shape, re.M))
                self.assertTrue(parses(re.search(shape, out, re.M).group(3)), out)
                self.assertEqual(root + "/logs" in after, not filled, out)
                self.assertEqual(lines_of(out, "status"), ["1"], out)
                # Its folder, when it made it anew, holds its logs; else
                # nothing of it is left. The host's lock folder stays.
                made = [p for p in after - before if not p.startswith("/tmp/phone-run-locks")]
                if made:
                    self.assertIn(root + "/logs", made, out)
                self.assertEqual([p for p in made if not p.startswith(root + "/")  and p != root], [], out)
                self.assertEqual(before - after, set(), out)
                self.assertEqual(processes_of(root), [])

    def test_a_signal_in_its_first_instant_stops_it_with_its_stop_lines(self):
        # A stop signal sent before ./run's Python runs its first line, held
        # until then: it acts inside the stop's guard.
        for sig in procs_stop_signals():
            with self.subTest(signal=sig.name):
                root = os.path.join(self.folder(), "root")

                def pending():
                    signal.pthread_sigmask(signal.SIG_BLOCK, [sig])
                    os.kill(os.getpid(), sig)
                env = dict(os.environ, RUN_ROOT=root, RUN_BUILD=BUILD, RUN_ADDRESS=own_loopback_address())
                run = subprocess.Popen([RUN], env=env, cwd=self.folder(), stdin=subprocess.DEVNULL,
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                       start_new_session=True, preexec_fn=pending)
                out, _ = run.communicate(timeout=60)
                self.assertEqual(run.returncode, 128 + sig, out)
                self.assertEqual(out, "\nrun: stopping\nrun: stopped\n", out)
                self.assertFalse(os.path.exists(root))
        # Whatever Python runs before ./run's first line runs with the stop
        # signals held: a Ctrl-C then waits for ./run's handler.
        with open(RUN) as f:
            interpreter = shlex.split(f.readline()[2:])
        if interpreter[0].endswith("/env") and interpreter[1] == "-S":
            interpreter = interpreter[:1] + shlex.split(" ".join(interpreter[2:]))
        probe = os.path.join(self.folder(), "probe")
        with open(probe, "w") as f:
            f.write("print(open('/proc/self/status').read().split('SigBlk:')[1].split()[0])\n")
        held = int(subprocess.run(interpreter + [probe], capture_output=True, text=True, check=True).stdout, 16)
        self.assertEqual([s.name for s in procs_stop_signals() if not held & (1 << (s - 1))], [])

    def test_a_signal_at_any_moment_of_its_start_gives_its_stop_lines(self):
        # (the pause before Ctrl-C to its group, in seconds)
        for pause in (0, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0):
            with self.subTest(pause=pause):
                root = os.path.join(self.folder(), "root")
                run = self.start(root)
                time.sleep(pause)
                os.killpg(run.pid, signal.SIGINT)
                rc, out = self.finish(run, 60)
                self.assertFalse(traceback_in(out), out)
                if rc != -signal.SIGINT:
                    # Ended by the signal before Python ran (silent), else
                    # with its stop lines.
                    self.assertEqual(rc, 130, out)
                    self.assertRegex(out, r"^(.*\n)*\nrun: stopping\n(.*\n)*run: stopped(; logs in .*)?\n$")
                else:
                    self.assertEqual(out, "")
                self.assertEqual(processes_of(root), [])

    def test_paths_outside_its_steps_are_one_sentence(self):
        # A RUN_ROOT typed relative in a folder that was deleted.
        gone = self.folder()
        wrapper = os.path.join(self.folder(), "run-gone")
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\ncd %s && rmdir %s && exec %s\n" % (shlex.quote(gone), shlex.quote(gone), shlex.quote(RUN)))
        os.chmod(wrapper, 0o755)
        root = os.path.join(gone, "rel")
        rc, out = self.finish(self.start(root, script=wrapper, typed="rel"), 60)
        self.assertEqual(rc, 1, out)
        self.assertRegex(out, r"^run: refused: RUN_ROOT=rel names a folder from the folder ./run was started in, which"
                              r" is gone [^\n]*\n$")
        # Its watcher gone before a Ctrl-C: the stop goes on.
        src = self.standin_tree("exit 1\n", ["dpkg"])
        wrapper = os.path.join(self.folder(), "run")
        standin.write(wrapper, src, AT_START.format(
            child="cmake", what="watcher killed", act="import gc; w = [o for o in gc.get_objects() if type(o).__name__"
            " == 'Children'][0].watcher; w.kill(); w.wait(); os.kill(os.getpid(), signal.SIGINT)"))
        root = os.path.join(self.folder(), "root")
        rc, out = self.finish(self.start(root, script=wrapper, build=None, cwd=src), 120)
        self.assertEqual(rc, 130, out)
        self.assertFalse(traceback_in(out), out)
        # (a watcher that is gone is no fault of the stop)
        self.assertRegex(out, r"\nrun: stopping\nrun: stopped; logs in .*\n$")
        self.assertTrue(wait_for(lambda: not processes_of(root), 10), processes_of(root))

    def test_a_package_python_cannot_read_as_it_starts_is_one_sentence(self):
        # A standard package's __init__.py it cannot stat: Python loads the
        # package empty, so ./run refuses it as it loads, before anything.
        for package, error in (("ctypes", "EACCES"), ("json", "EIO")):
            with self.subTest(package=package):
                init = importlib.util.find_spec(package).origin
                wrapper = os.path.join(self.folder(), "run-" + package)
                with open(wrapper, "w") as f:
                    f.write("#!/bin/sh\nexec %s -qq -f -o /dev/null -P %s -e inject=newfstatat:error=%s %s\n" % (
                        sweep.STRACE, shlex.quote(init), error, shlex.quote(RUN)))
                os.chmod(wrapper, 0o755)
                root = os.path.join(self.folder(), "root-" + package)
                rc, out = self.finish(self.start(root, script=wrapper), 60)
                self.assertEqual(rc, 1, out)
                self.assert_one_sentence(out, ["could not load its code",
                                                               "no __init__.py of " + package], stopped=False)
                self.assertFalse(os.path.exists(root), out)

    def test_a_program_that_ends_at_once_or_a_folder_too_long_is_named(self):
        # A board that ends at once: a build of its own, the rest the real
        # one. (its end, how the sentence tells it) Its log's last line only
        # when it may tell why: not for a signal from outside.
        for end, told in (("exit 3", "status 3; its log's last line: simboard: no board here; see {log}"),
                          ("kill -KILL $$", "killed by SIGKILL; its log: {log}"),
                          ("kill -TERM $$", "killed by SIGTERM; its log: {log}"),
                          ("kill -ABRT $$", "killed by SIGABRT; its log's last line: simboard: no board here; see"
                                            " {log}")):
            with self.subTest(end=end):
                build = self.build_with({"platform/board/simboard": "echo 'simboard: no board here'\n%s\n" % end})
                root = os.path.join(self.folder(), "root")
                rc, out = self.finish(self.start(root, build=build), 120)
                self.assertEqual(rc, 1, out)
                self.assertIn("run: simboard ended as it started (%s)\n" % told.format(
                    log=os.path.join(root, "logs", "simboard.log")), out)
                self.assertNotIn("bootsplash", out)
                self.assertFalse(traceback_in(out), out)
                self.assertRegex(out, r"\nrun: stopping\n(.*\n)*run: stopped; logs in .*\n$")
        # A folder whose sockets do not fit in a socket address (107 bytes):
        # refused before anything is made.
        base = self.folder()
        for extra, refused in ((0, False), (1, True)):
            with self.subTest(extra=extra):
                # The board's control socket is the longest path.
                root = os.path.join(base, "r" * (107 - len(base) - 1 - len("/tmp/simboard/control.sock") + extra))
                run = self.start(root, build=build)
                if refused:
                    rc, out = self.finish(run, 60)
                    self.assertEqual(rc, 1, out)
                    self.assertRegex(out, r"^run: refused: the phone's folder %s is too long for the Unix sockets"
                                          r" [^\n]* at most 107 fit\), so it makes nothing and starts nothing: set"
                                          r" RUN_ROOT to a folder at most %d bytes long\n$" % (re.escape(root), len(root) - 1))
                    self.assertFalse(os.path.exists(root))
                else:
                    # One byte shorter: its board starts (and ends, as above).
                    rc, out = self.finish(run, 120)
                    self.assertIn("run: simboard ended as it started", out)

    def test_a_board_that_makes_no_socket_is_told_how_to_run_it_by_hand(self):
        # A board that runs and says why on its output, making no socket;
        # ./run on a stepped clock.
        build = self.build_with({"platform/board/simboard": 'echo "board: no devices under $PHONE_ROOT"\n'
                                                            'exec sleep 600\n'})
        stepped = standin.write(os.path.join(self.folder(), "run"), SRC, STEPPED)
        root = os.path.join(self.folder(), "root")
        rc, out = self.finish(self.start(root, build=build, script=stepped), 120)
        self.assertEqual(rc, 1, out)
        sock = os.path.join(root, "tmp", "simboard", "devio.sock")
        told = re.search(r"^run: simboard runs but did not make its socket %s within 10 s \(its log's last line: board:"
                         r" no devices under %s; see [^\n]*\): to see why, run it by hand as ./run does, its output"
                         r" on the terminal \((.*); Ctrl-C ends it\)$" % (re.escape(sock), re.escape(root)), out, re.M)
        self.assertTrue(told, out)
        # As printed, from another folder: its output on the terminal.
        by_hand = subprocess.Popen(["bash", "-c", told.group(1)], cwd=self.folder(), stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True, start_new_session=True,
                                   env=dict(os.environ, PATH=USER_PATH))
        self.addCleanup(by_hand.wait)
        self.addCleanup(os.killpg, by_hand.pid, signal.SIGKILL)
        self.assertEqual(by_hand.stdout.readline(), "board: no devices under %s\n" % root)

    def test_an_error_in_the_address_search_names_the_call_and_the_address(self):
        # (the call made to fail, its error, the sentence) Told at the first
        # address, none other tried.
        cases = [
            ("bind", "EADDRNOTAVAIL", "run: bind of 127.0.0.1:5060 (to see whether the phone's SIP port is free there):"
                                      " Cannot assign requested address: ./run tried no other address"),
            ("socket", "EMFILE", "run: socket (to see whether the phone's SIP port is free on 127.0.0.1): Too many"
                                 " open files: ./run has too many files open: raise its limit in the shell that starts"
                                 " ./run, then start ./run again: ulimit -Sn 1024"),
        ]
        for call, error, told in cases:
            with self.subTest(call=call):
                wrapper = os.path.join(self.folder(), "run-" + call)
                with open(wrapper, "w") as f:
                    f.write("#!/bin/sh\nexec %s -qq -o /dev/null -e trace=%s -e inject=%s:error=%s %s\n" % (
                        sweep.STRACE, call, call, error, shlex.quote(RUN)))
                os.chmod(wrapper, 0o755)
                root = os.path.join(self.folder(), "root")
                rc, out = self.finish(self.start(root, script=wrapper, address=None), 60)
                self.assertEqual(rc, 1, out)
                # (before anything started: no stop lines)
                self.assert_one_sentence(out, [told], stopped=False)
                self.assertEqual(os.listdir(os.path.dirname(lease.address_lock_path("-"))), [], out)

    def built_tree(self):
        """A source tree of ./run whose build (made here) copies the build's
        programs into its build folder, as the real build makes them."""
        src = self.standin_tree("exit 1\n", [])
        # (the rest as in the checkout: the PBX stand-in, the board's tools)
        for name in os.listdir(SRC):
            if not os.path.lexists(os.path.join(src, name)) and name not in ("build", ".git") and \
                    not name.startswith("run-root"):
                os.symlink(os.path.join(os.path.abspath(SRC), name), os.path.join(src, name))
        rules = "".join('add_custom_command(OUTPUT ${{CMAKE_BINARY_DIR}}/{rel} COMMAND ${{CMAKE_COMMAND}} -E copy'
                        ' {built} ${{CMAKE_BINARY_DIR}}/{rel})\n'.format(rel=rel, built=os.path.join(BUILD, rel))
                        for rel in runbuild.PROGRAMS.values())
        with open(os.path.join(src, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.16)\nproject(copies NONE)\n" + rules +
                    "add_custom_target(programs ALL DEPENDS %s)\n" % " ".join(
                        "${CMAKE_BINARY_DIR}/" + rel for rel in runbuild.PROGRAMS.values()))
        build = os.path.join(src, "build")
        for argv in (["cmake", "-S", src, "-B", build, "-G", "Ninja"], ["cmake", "--build", build]):
            subprocess.run(argv, check=True, capture_output=True)
        return src

    def test_a_built_program_it_cannot_run_is_told_with_ways_out_that_work(self):
        # Each way out the sentence gives, pasted: the next ./run starts.
        src = self.built_tree()
        board = os.path.join(src, "build", "platform", "board", "simboard")
        ways = None
        for n in range(2):
            os.chmod(board, 0o644)
            root = os.path.join(self.folder(), "root")
            rc, out = self.finish(self.start(root, script=os.path.join(src, "run"), build=None, cwd=src), 120)
            self.assertEqual(rc, 1, out)
            self.assertIn("run: the build's %s cannot be run (this user may not run it: it is %s of %s with mode"
                          " 0644): " % (board, board, pwd.getpwuid(os.geteuid()).pw_name), out)
            if ways is None:
                ways = re.findall(r"\((chmod \+x [^)]*|rm -- [^)]*)\)", out)
                self.assertEqual(len(ways), 2, out)
            with self.subTest(way=ways[n]):
                done = self.paste(ways[n])
                self.assertEqual(done.returncode, 0, done.stderr)
                run = self.start(root, script=os.path.join(src, "run"), build=None, cwd=src)
                self.assertTrue(run.out.wait(r"^run: bootsplash started ", 120), run.out.text())
                self.assertNotIn("cannot be run", run.out.text())
                os.killpg(run.pid, signal.SIGINT)
                self.finish(run, 120)

    def paste(self, line, **kw):
        return WholeRunCase.paste(line, **kw)

    def test_what_a_killed_run_left_is_ended_past_a_failed_try_and_what_stays_is_named(self):
        # The next ./run ends what a killed run left (its marked program, its
        # GUI queue, the key's lock file and the address's) with one kind of
        # call failing (strace's fault injection) on its first try, or on
        # each: a retry that holds tells nothing; what stays is named with
        # its cause in the run's sentence, and the rest is ended all the same.
        needs_namespaces(self, [], "a message queue of its own")
        # (kind, error, the calls of the clean-up that fail, what stays, the
        # sentence's words)
        cases = [("getdents64", "EIO", "1", None, None),
                 ("getdents64", "EIO", "1+", "program", "run: /proc: Input/output error: the disk"),
                 ("msgctl", "EPERM", "1", None, None),
                 ("msgctl", "EPERM", "1..2", "queue", "run: the GUI queue %08x: Operation not permitted: this user may"
                                                      " not remove it: have its owner or root remove it (ipcrm -Q 0x"),
                 ("unlink", "EIO", "1", None, None),
                 ("unlink", "EACCES", "1..2", "key lock", "run: %s: Permission denied: "),
                 ("unlink", "EIO", "2", None, None),
                 ("unlink", "EIO", "2..3", "address lock", "run: %s: Input/output error: ")]
        end = ("import json, os, sys\n"
               "sys.path.insert(0, %r)\n"
               "from runphone import marked, supervisor\n"
               "info = json.loads(sys.argv[1])\n"
               "os.access('/.end-run', os.F_OK)\n"
               "try:\n"
               "    print(json.dumps(marked.end_run(info)))\n"
               "except OSError as e:\n"
               "    print(supervisor.failure(e, None, folder=info['folder']))\n" % os.path.join(SRC, "scripts"))
        libc = ctypes.CDLL(None, use_errno=True)
        for n, (kind, error, when, stays, words) in enumerate(cases):
            with self.subTest(kind=kind, error=error, when=when):
                mark = "killed-%d-%d" % (os.getpid(), n)
                key = 0x7e500000 + n
                address = own_loopback_address(n % 3)
                program = subprocess.Popen(["sleep", "600"], env=dict(os.environ, **{marked.MARK_VAR: mark}))
                self.addCleanup(lambda p=program: p.poll() is None and (p.kill(), p.wait()))
                self.assertGreaterEqual(libc.msgget(ctypes.c_int(key), 0o1600), 0)  # IPC_CREAT
                self.addCleanup(queuekey.remove_queue, key)
                key_lock, address_lock = queuekey.key_lock_path(key), lease.address_lock_path(address)
                os.makedirs(os.path.dirname(address_lock), exist_ok=True)
                for path in (key_lock, address_lock):
                    open(path, "w").close()
                    self.addCleanup(lambda p=path: os.path.exists(p) and os.unlink(p))
                info = {"mark": mark, "queue_key": key, "address": address, "folder": self.folder()}
                argv = ["/usr/bin/python3", "-I", "-B", "-c", end, json.dumps(info)]
                # The calls of the kind before the clean-up (in a run that
                # ends nothing); the Nth of the clean-up's fails.
                trace = os.path.join(self.folder(), "trace")
                subprocess.run([sweep.STRACE, "-qq", "-o", trace, "-e", "trace=%s,access" % kind, "--"] + argv[:-1] +
                               ["{}"], check=True, capture_output=True)
                with open(trace) as f:
                    before = f.read().split("/.end-run")[0].count(kind + "(")
                first, _, last = when.rstrip("+").partition("..")
                inject = "%s:error=%s:when=%d%s" % (kind, error, before + int(first), "+" if when.endswith("+") else
                                                    "..%d" % (before + int(last)) if last else "")
                done = subprocess.run([sweep.STRACE, "-qq", "-o", "/dev/null", "-e", "trace=" + kind,
                                       "--inject=" + inject, "--"] + argv, capture_output=True, text=True)
                self.assertEqual((done.returncode, done.stderr), (0, ""), done.stdout)
                said = done.stdout.strip()
                left = {"program": program.poll() is None, "queue": queue_exists(key),
                        "key lock": os.path.exists(key_lock), "address lock": os.path.exists(address_lock)}
                self.assertEqual([what for what, there in left.items() if there], [stays] if stays else [], said)
                if stays is None:
                    self.assertEqual(json.loads(said), [[program.pid], True, True])
                else:
                    named = {"queue": key, "key lock": key_lock, "address lock": address_lock}.get(stays, ())
                    self.assertIn(words % named, said)
                    self.assertNotIn("unforeseen", said)


class Bounds(RunCase):
    """Every wait of the stop ends: on its event, else within its bound."""

    def test_a_stop_that_waits_says_for_what_and_a_second_signal_ends_it_at_once(self):
        # A board that ignores SIGTERM and never makes its socket: the stop
        # waits for it. (a second signal once it says so, the status)
        build = self.build_with({"platform/board/simboard":
                                 "trap '' TERM\necho $$ >\"$PHONE_ROOT/board.pid\"\nwhile :; do sleep 1; done\n"})
        for again in (False, True):
            with self.subTest(again=again):
                root = os.path.join(self.folder(), "root")
                run = self.start(root, build=build)
                pid = os.path.join(root, "board.pid")
                self.assertTrue(wait_for(lambda: os.path.exists(pid) or run.poll() is not None, 60), run.out.text())
                os.kill(run.pid, signal.SIGTERM)
                said = run.out.wait(r"^run: waiting for simboard \(pid \d+\) to end \(killed after 10 s; Ctrl-C kills"
                                    r" it now\)$", 30)
                self.assertTrue(said, run.out.text())
                if again:
                    os.kill(run.pid, signal.SIGINT)
                    # At once, not after the 10 s bound.
                    rc, out = self.finish(run, 5)
                else:
                    rc, out = self.finish(run, 60)
                self.assertEqual(rc, 143, out)
                self.assertFalse(traceback_in(out), out)
                self.assertRegex(out, r"\nrun: stopping\n(.*\n)*run: stopped; logs in .*\n$")
                with open(pid) as f:
                    self.assertFalse(running(int(f.read())), out)

    def test_the_test_scripts_wait_for_processes_woken_by_their_end(self):
        # scripts/proc-tree.sh's wait, with its scans counted and sleep a
        # trap: a process that ends while it waits wakes it at once (one scan
        # more); one that runs on is waited for until the bound, with no scan
        # between. Never a pause on a timer, never a scan in a loop.
        script = r'''
. "$1/scripts/proc-tree.sh"
eval "$(declare -f proc_scan | sed 1s/proc_scan/proc_scan_counted/)"
scans=0 fifo=$2
proc_scan() { scans=$((scans + 1)); proc_scan_counted; [ "$scans" != 1 ] || [ -z "$fifo" ] || echo end >"$fifo"; }
sleep() { echo "a pause on a timer: sleep $*"; }
if [ -n "$2" ]; then
    command sh -c 'read -r x <"$0"' "$2" &
else
    command sleep 600 &
fi
pid=$!
declare -A waited=()
PROC_START=()
until [ -n "${PROC_START[$pid]:-}" ]; do proc_scan_counted; done
waited[$pid]=${PROC_START[$pid]}
proc_wait_ended waited "$3"
echo "status $? scans $scans"
kill $pid 2>/dev/null
'''
        # (how it ends, whether a fifo ends it, the bound in tenths, what it
        # says: a scan in the bound's last instant may be over it)
        cases = [("ended while it waits", True, "600", "status 0 scans 2"),
                 ("running on past the bound", False, "10", "status 1 scans [12]")]
        for what, ends, tenths, said in cases:
            with self.subTest(what):
                fifo = ""
                if ends:
                    fifo = os.path.join(self.folder(), "end")
                    os.mkfifo(fifo)
                done = subprocess.run(["bash", "-c", script, "bash", SRC, fifo, tenths], capture_output=True,
                                      text=True, timeout=120)
                self.assertRegex(done.stdout, "^%s$" % said)
                self.assertEqual(done.stderr, "")

    def test_the_stops_bounds_on_a_stepped_clock(self):
        # A program that ignores SIGTERM, ended as the stop ends the phone's
        # programs, on a stepped clock: a wait with nothing to wake it moves
        # the clock to its end at once. (hurried: a second stop signal came;
        # when it says what it waits for, when it is killed)
        from runphone import children, procs
        for hurried, told, killed in ((False, 3.0, 10.0), (True, None, 0.0)):
            with self.subTest(hurried=hurried):
                clock = [0.0]
                woken = []
                proc = subprocess.Popen(["sleep", "600"], preexec_fn=lambda: signal.signal(signal.SIGTERM,
                                                                                           signal.SIG_IGN))
                self.addCleanup(lambda: proc.poll() is None and (proc.kill(), proc.wait()))

                class Stepped(waiting.Wakeup):
                    def wait(self, fds=(), timeout=None):
                        ready = select.select(list(fds), [], [], 0)[0]
                        # A killed program's end takes the kernel a moment.
                        while not ready and dying(proc.pid):
                            ready = select.select(list(fds), [], [], 0.05)[0]
                        if ready:
                            woken.append(clock[0])
                        elif timeout is not None:
                            clock[0] += timeout
                        return ready
                wakeup = Stepped(stopstate.StopState())
                self.addCleanup(wakeup.close)
                wakeup.stop.hurried = hurried
                said = []
                kids = children.Children(dict(os.environ), lambda *lines: said.extend((clock[0], l) for l in lines),
                                         wakeup)
                kids.programs.append(children.Child("simboard", proc))
                with mock.patch.object(waiting, "time", mock.Mock(monotonic=lambda: clock[0])):
                    kids.stop("bounds-%d" % os.getpid(), lambda: None)
                self.assertEqual(proc.returncode, -signal.SIGKILL)
                self.assertEqual(woken, [killed])
                self.assertEqual(said, [] if told is None else [
                    (told, "run: waiting for simboard (pid %d) to end (killed after 10 s; Ctrl-C kills it now)"
                     % proc.pid)])

    def test_a_tone_sox_never_makes_is_told_at_its_bound_on_a_stepped_clock(self):
        # sox hangs: the start waits for its tone until the bound, on a
        # stepped clock (a wait with nothing to wake it moves the clock to
        # its end), and says so; a wait with no bound fails the case.
        from runphone import children, errors, programs
        clock = [0.0]
        proc = subprocess.Popen(["sleep", "600"])
        self.addCleanup(lambda: proc.kill() or proc.wait())

        class Stepped(waiting.Wakeup):
            def wait(self, fds=(), timeout=None):
                if timeout is None:
                    raise AssertionError("a wait for sox with no bound")
                ready = select.select(list(fds), [], [], 0)[0]
                if not ready:
                    clock[0] += timeout
                return ready
        wakeup = Stepped(stopstate.StopState())
        self.addCleanup(wakeup.close)
        kids = children.Children(dict(os.environ), lambda *_: None, wakeup)
        log = os.path.join(self.folder(), "sox-tone440.wav.log")
        with open(log, "w") as f:
            f.write("sox: working\n")
        kids.logs[proc.pid] = log
        starter = types.SimpleNamespace(tones=[(proc, "tone440.wav")], children=kids)
        with mock.patch.object(waiting, "time", mock.Mock(monotonic=lambda: clock[0])):
            with self.assertRaises(errors.Failed) as failed:
                programs.Programs.tones_made(starter)
        self.assertEqual(clock[0], programs.TONES_WITHIN)
        self.assertRegex(str(failed.exception), r"^run: sox did not make tone440\.wav within 30 s \(its log's last"
                                                r" line: sox: working; see ")

    def test_a_stop_that_lands_inside_a_childs_poll_leaves_its_end_seen(self):
        # The stop signal comes as Popen.poll took its lock, or once waitpid
        # reaped the child, while ./run follows the installation: the stop's
        # wait for it still sees it end, with its own status. (where the
        # signal lands, the patch that sends it there)
        from runphone import children, errors, procs, supervisor

        def at_lock(proc, send):
            real = proc._waitpid_lock

            class Lock:
                def acquire(self, *a):
                    taken = real.acquire(*a)
                    send()
                    return taken

                def release(self):
                    real.release()

                def __enter__(self):
                    return self.acquire()

                def __exit__(self, *_):
                    self.release()
            proc._waitpid_lock = Lock()

        def at_reap(proc, send):
            # (its status read from what waitpid gave)
            real = proc._handle_exitstatus

            def status(*a):
                send()
                real(*a)
            proc._handle_exitstatus = status
        saved = {s: signal.getsignal(s) for s in procs.STOP_SIGNALS + (signal.SIGUSR1,)}
        self.addCleanup(lambda: [signal.signal(s, h) for s, h in saved.items()])
        for where, patch in (("as poll takes its lock", at_lock), ("as waitpid reaps it", at_reap)):
            with self.subTest(where):
                wakeup = waiting.Wakeup(stopstate.StopState())
                self.addCleanup(wakeup.close)
                for s in procs.STOP_SIGNALS:
                    signal.signal(s, wakeup.stop.handler)
                signal.signal(signal.SIGUSR1, lambda *_: None)
                said = []
                build = runbuild.Build(SRC, self.folder(), children.Children(dict(os.environ), said.append, wakeup),
                                       said.append)
                build.install_log = logfiles.Log(os.path.join(self.folder(), "install.out"))
                installer = subprocess.Popen(["sh", "-c", "exit 3"])
                self.addCleanup(lambda: installer.returncode is None and os.waitpid(installer.pid, os.WNOHANG))
                build.installer = installer
                fd = os.pidfd_open(installer.pid)
                select.select([fd], [], [])
                os.close(fd)
                sent = []

                def send():
                    if not sent:
                        sent.append(1)
                        os.kill(os.getpid(), signal.SIGTERM)
                # A stop that would wait for good is hurried after 10 s.
                main = threading.main_thread().ident
                watchdog = threading.Timer(10, lambda: (setattr(wakeup.stop, "hurried", True),
                                                        signal.pthread_kill(main, signal.SIGUSR1)))
                patch(installer, send)
                with self.assertRaises(errors.Stop):
                    build.follow_install(installer)
                watchdog.start()
                try:
                    build.end_install()
                finally:
                    watchdog.cancel()
                    watchdog.join()
                self.assertFalse(wakeup.stop.hurried, said)
                self.assertEqual(installer.returncode, 3, said)

    def test_a_second_signal_while_the_installation_ends_leaves_it_to_end_by_itself(self):
        src = self.standin_tree(": >installing; sleep 5; : >installed\n", ["run-test-absent-package"])
        root = os.path.join(self.folder(), "root")
        run = self.start(root, script=os.path.join(src, "run"), build=None, cwd=src)
        self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(src, "installing")) or run.poll() is not None,
                                 120), run.out.text())
        os.kill(run.pid, signal.SIGTERM)
        self.assertTrue(run.out.wait("^run: the package installation ends first", 30), run.out.text())
        os.kill(run.pid, signal.SIGINT)
        rc, out = self.finish(run, 4)
        self.assertEqual(rc, 143, out)
        self.assertRegex(out, r"\nrun: the package installation \(pid \d+\) goes on by itself; the next ./run in this"
                              r" folder waits for it\nrun: stopped; logs in .*\n$")
        self.assertFalse(os.path.exists(os.path.join(src, "installed")), out)
        self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(src, "installed")), 30), out)

    def test_ending_marked_processes_and_dropping_a_lock_wait_on_the_event(self):
        # No pause on a timer: each returns as soon as what it waits for
        # happened (time.sleep is not called).
        from unittest import mock
        mark = "bounds-%d" % os.getpid()
        # (what, the process: ends on SIGTERM at once, or after a moment;
        # whether the run's wake-up descriptor turns readable meanwhile: a
        # signal came, a child of the run ended)
        moment = ["/usr/bin/python3", "-c", "import signal, sys, time; signal.signal(signal.SIGTERM, lambda *_:"
                  " (time.sleep(0.3), sys.exit(0))); time.sleep(600)"]
        for what, argv, woken in [("ends on SIGTERM", ["sleep", "600"], False),
                                  ("takes a moment", moment, False),
                                  ("takes a moment, woken meanwhile", moment, True)]:
            with self.subTest(what):
                wake, woke = os.pipe2(os.O_NONBLOCK | os.O_CLOEXEC)
                self.addCleanup(os.close, wake)
                self.addCleanup(os.close, woke)
                if woken:
                    os.write(woke, b"!")
                proc = subprocess.Popen(argv, env=dict(os.environ, **{marked.MARK_VAR: mark}))
                self.addCleanup(proc.wait)
                self.addCleanup(lambda: proc.poll() is None and proc.kill())
                self.assertTrue(wait_for(lambda: marked.marked(mark) == [proc.pid], 10))
                reaper = threading.Thread(target=proc.wait)
                reaper.start()
                with mock.patch.object(marked.time, "sleep", side_effect=AssertionError("a pause on a timer")):
                    self.assertEqual(marked.end_marked(mark, wake=wake), [proc.pid])
                reaper.join(10)
                self.assertEqual(marked.marked(mark), [])
        # A lock file its holder lets go a moment later.
        path = os.path.join(self.folder(), "lock")
        holder = subprocess.Popen(["flock", path, "sleep", "0.3"])
        self.addCleanup(holder.wait)
        self.assertTrue(wait_for(lambda: os.path.exists(path) and locks.held_by_other(
            os.open(path, os.O_RDONLY | os.O_CLOEXEC), path), 10))
        # The process's own timer and SIGALRM are left as they were.
        alarm = lambda *_: None  # noqa: E731
        old = signal.signal(signal.SIGALRM, alarm)
        self.addCleanup(signal.signal, signal.SIGALRM, old)
        signal.setitimer(signal.ITIMER_REAL, 600)
        self.addCleanup(signal.setitimer, signal.ITIMER_REAL, 0)
        with mock.patch.object(marked.time, "sleep", side_effect=AssertionError("a pause on a timer")):
            self.assertTrue(locks.drop_held(path, 10))
        self.assertFalse(os.path.exists(path))
        self.assertIs(signal.getsignal(signal.SIGALRM), alarm)
        self.assertGreater(signal.getitimer(signal.ITIMER_REAL)[0], 500)


    def test_the_starts_waits_wake_on_their_event(self):
        # Never on a timer: the one wait is given no timer shorter than the
        # bound (60 s; the GUI's 10 s), and none runs out, while the file
        # comes (in a folder made meanwhile, a line written, moved into
        # place, the GUI's queue made before its line) or the child ends
        # (SIGCHLD).
        from runphone import children, errors, programs, table

        class Timed(waiting.Wakeup):
            # The event is set off from the first wait, so it always comes
            # while the start waits, however late the wait begins.
            def wait(self, fds=(), timeout=None):
                self.timers.append(timeout)
                if self.event is not None:
                    self.event.start()
                    self.event = None
                start = time.monotonic()
                try:
                    return super().wait(fds, timeout)
                finally:
                    if timeout is not None and time.monotonic() - start >= timeout:
                        self.ran_out.append(timeout)
        old = signal.signal(signal.SIGCHLD, lambda *_: None)  # as ./run's
        self.addCleanup(signal.signal, signal.SIGCHLD, old)

        def bind(path):
            os.makedirs(os.path.dirname(path))
            s = socket.socket(socket.AF_UNIX)
            s.bind(path)
            s.close()

        def moved(path):
            with open(path + ".tmp", "w") as f:
                f.write("ready\n")
            os.replace(path + ".tmp", path)

        def written(path):
            with open(path, "a") as f:
                f.write("ready\n")
        def gui(path):
            # As deskui starts: its files kept, its queue made, then its log's line.
            root = os.path.dirname(os.path.dirname(path))
            for kept in table.KEPT:
                os.makedirs(os.path.dirname(os.path.join(root, kept)), exist_ok=True)
                open(os.path.join(root, kept), "w").close()
            qid = ctypes.CDLL(None, use_errno=True).msgget(ctypes.c_int(queuekey.ftok(root, 3641)), 0o1600)
            self.addCleanup(queuekey.remove_queue, queuekey.ftok(root, 3641))
            self.assertGreaterEqual(qid, 0)
            written(path)
        # (what, the file, how it comes, whether it came)
        cases = [("a socket in a folder made meanwhile", "tmp/board/devio.sock", bind, os.path.exists),
                 ("a file moved into place", "pbx.json", moved, os.path.exists),
                 ("a line written", "tools.log", written, lambda path: "ready" in text_of(path)),
                 ("the GUI's files and queue", "logs/deskui.log", gui, None),
                 ("a named child's end", "never", None, None)]
        def told(fifo):
            with open(fifo, "w") as f:
                f.write("end\n")
        for what, name, come, came in cases:
            with self.subTest(what):
                wakeup = Timed()
                wakeup.timers, wakeup.ran_out, wakeup.event = [], [], None
                self.addCleanup(wakeup.close)
                kids = children.Children(dict(os.environ), lambda *_: None, wakeup)
                path = os.path.join(self.folder(), name)
                if name == "tools.log":
                    open(path, "w").close()
                if came is None and come is not None:
                    # The GUI's readiness as ./run waits for it (its row's).
                    root = os.path.dirname(os.path.dirname(path))
                    os.makedirs(os.path.dirname(path))
                    open(path, "w").close()
                    place = types.SimpleNamespace(folder=root, key=queuekey.ftok(root, 3641))
                    starter = types.SimpleNamespace(place=place, children=kids, log=lambda _: path)
                    proc = kids.spawn(["sleep", "600"], name="deskui")
                    self.addCleanup(lambda: proc.kill() or proc.wait())
                    timer = wakeup.event = threading.Timer(0.2, come, [path])
                    programs.Programs.queue_ready(starter, table.row("deskui"), proc)
                elif come is None:
                    # The child ends when told to, never before the wait.
                    fifo = os.path.join(self.folder(), "end")
                    os.mkfifo(fifo)
                    proc = kids.spawn(["sh", "-c", 'read x < "$0"; exit 3', fifo])
                    timer = wakeup.event = threading.Timer(0.2, told, [fifo])
                    with self.assertRaisesRegex(errors.Failed, r"^run: simboard ended as it started \(status 3;"):
                        kids.wait_for(lambda: False, 60, [path], proc, "simboard")
                else:
                    timer = wakeup.event = threading.Timer(0.2, come, [path])
                    self.assertTrue(kids.wait_for(lambda: came(path), 60, [path]))
                timer.join()
                self.assertNotEqual(wakeup.timers, [])
                self.assertEqual(([t for t in wakeup.timers if t is not None and t < 5], wakeup.ran_out), ([], []),
                                 "a wait on a timer")


    def test_a_wait_keeps_one_watch_per_folder_over_its_turns(self):
        # The watches of its inotify descriptor as the kernel lists them
        # (/proc/PID/fdinfo), taken at each turn: one descriptor all along,
        # one watch per folder on the way, each kept (its number and inode)
        # from the turn it was added, as folders are made and a file grows.
        from runphone import children
        old = signal.signal(signal.SIGCHLD, lambda *_: None)  # as ./run's
        self.addCleanup(signal.signal, signal.SIGCHLD, old)
        wakeup = waiting.Wakeup()
        self.addCleanup(wakeup.close)
        kids = children.Children(dict(os.environ), lambda *_: None, wakeup)
        folder = self.folder()
        deep, log = os.path.join(folder, "a", "b", "ready"), os.path.join(folder, "log")
        samples = []
        # Each add counted at the call itself: the kernel lists a folder
        # added again under the watch it has.
        added = []

        class Counted(waiting.Inotify):
            def __init__(self, *args):
                super().__init__(*args)
                libc = self.libc

                class Libc:
                    def __getattr__(self, name):
                        return getattr(libc, name)

                    def inotify_add_watch(self, fd, path, events):
                        added.append((len(samples), os.fsdecode(path)))
                        return libc.inotify_add_watch(fd, path, events)
                self.libc = Libc()
        self.enterContext(mock.patch.object(waiting, "Inotify", Counted))

        def check():
            samples.append(inotify_watches())
            turn = len(samples)
            if turn == 1:
                os.mkdir(os.path.join(folder, "a"))
            elif turn == 2:
                os.mkdir(os.path.join(folder, "a", "b"))
            else:
                with open(log, "a") as f:
                    f.write("line\n")
            return turn >= 8
        self.assertTrue(kids.wait_for(check, 60, [deep, log]))
        self.assertEqual(len(samples), 8)
        self.assertEqual([len(sample) for sample in samples], [1] * 8, samples)
        self.assertEqual(len({fd for sample in samples for fd in sample}), 1, samples)
        watches = [next(iter(sample.values())) for sample in samples]
        inodes = [os.stat(path).st_ino for path in (folder, os.path.join(folder, "a"), os.path.join(folder, "a", "b"))]
        self.assertEqual(sorted(watches[-1].values()), sorted(inodes), samples)
        self.assertEqual(sorted(watches[-1]), [1, 2, 3], samples)
        for before, after in zip(watches, watches[1:]):
            self.assertEqual({wd: ino for wd, ino in after.items() if wd in before}, before, samples)
        # (the turn each was added before)
        self.assertEqual(added, [(0, folder), (1, os.path.join(folder, "a")), (2, os.path.join(folder, "a", "b"))])


class Advice(RunCase):
    """Every line a refusal or failure prints works as printed for the
    person who reads it: another user, the host's lock folder, packages
    no one can install."""

    def test_the_package_it_names_for_a_host_program_has_it(self):
        # What a ./run with RUN_BUILD advises to install for each program
        # it needs: a package of deps.txt that holds the program (dpkg).
        with open(os.path.join(SRC, "deps.txt")) as f:
            deps = {w.strip() for w in f if w.strip() and not w.startswith("#")}
        for program, package in runbuild.HOST_PROGRAMS:
            with self.subTest(program):
                self.assertIn(package, deps)
                path = os.path.realpath(shutil.which(program) or program)
                found = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True)
                self.assertEqual(found.returncode, 0, found.stderr)
                self.assertIn(package, [p.strip() for p in found.stdout.split(":", 1)[0].split(",")], found.stdout)

    def test_each_lack_of_the_system_is_told_with_its_own_way_out(self):
        # (the error, words of its way out that no other row's sentence has)
        from runphone import supervisor
        cases = [
            (errno.EIO, "the disk or file system of that file failed (dmesg tells more)"),
            (errno.ENOSPC, "is full: ./run needs"),
            (errno.EDQUOT, "is full: ./run needs"),
            (errno.ENOMEM, "the system is short of memory: end some programs"),
            (errno.EMFILE, "./run has too many files open: raise its limit in the shell that starts ./run, then start"
                           " ./run again: ulimit -Sn 1024"),
            (errno.ENFILE, "the system has too many files open: end some programs"),
            (errno.EACCES, "this user cannot write in its folder"),
            (errno.EAGAIN, "the system is short of processes or memory"),
            (errno.ENOLCK, "the system has no file locks left"),
            (errno.ENOBUFS, "the system is short of network buffers"),
        ]
        folder = self.folder()
        for code, words in cases:
            with self.subTest(errno.errorcode[code]):
                path = os.path.join(folder, "logs", "file")
                said = supervisor.failure(OSError(code, os.strerror(code), path), None, folder=folder)
                self.assertTrue(said.startswith("run: %s: %s: " % (path, os.strerror(code))), said)
                self.assertIn(words, said)
                self.assertEqual([w for c, w in cases if w != words and w in said], [], said)
                if code == errno.EMFILE:
                    # Its way out pasted as printed, in a shell under a lower
                    # soft limit: the soft limit raised, the hard one kept
                    # (a user cannot raise it again).
                    hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
                    done = subprocess.run(["bash", "-c", "ulimit -Sn 256 && %s && ulimit -Sn && ulimit -Hn"
                                           % said.rsplit(": ", 1)[1]], capture_output=True, text=True)
                    self.assertEqual((done.returncode, done.stdout.split()),
                                     (0, ["1024", "unlimited" if hard == resource.RLIM_INFINITY else str(hard)]),
                                     done.stderr)
        # An error that names no file names the call and what it was for.
        said = supervisor.failure(errors_module().Called(OSError(errno.EMFILE, os.strerror(errno.EMFILE)), "socket",
                                                         None, "to see whether the port is free"), None)
        self.assertTrue(said.startswith("run: socket (to see whether the port is free): Too many open files: ./run has"
                                        " too many files open"), said)

    def test_each_host_program_is_advised_by_its_package(self):
        # (the program ./run runs, the package that has it), as the host's
        # package manager says (test_the_package_it_names_for_a_host_program_has_it)
        cases = [("sox", "sox"), ("/usr/sbin/kamailio", "kamailio"), ("/usr/sbin/kamcmd", "kamailio"),
                 ("Xvfb", "xvfb")]
        self.assertEqual(sorted(p for p, _ in cases), sorted(p for p, _ in runbuild.HOST_PROGRAMS))
        which = shutil.which

        def told():
            # [(program, given, the exception's class, its words)] of this uid's ./run
            said = []
            for program, _ in cases:
                for given in (True, False):
                    with mock.patch.object(runbuild.shutil, "which", lambda p: None if p == program else which(p)), \
                            mock.patch.object(runbuild, "installed_elsewhere", lambda p: None):
                        try:
                            runbuild.Build.check_host(False, given)
                            said.append([program, given, None, ""])
                        except (errors_module().Refused, errors_module().Failed) as e:
                            said.append([program, given, type(e).__name__, str(e)])
            return said
        # (whose ./run, how it installs a package): root's, a user's through
        # sudo (walked as a mapped user in root's run, as root of a user
        # namespace in a user's)
        for who, root, install in (("root", True, "apt-get install -y %s"),
                                   ("a user", False, "sudo apt-get install -y %s")):
            try:
                said = mapped.call_as(root, told)
            except mapped.Refused as e:
                with self.subTest(who=who):
                    self.skipTest("the host refuses %s's way here: %s" % (who, e))
                continue
            for (program, package), given in ((c, g) for c in cases for g in (True, False)):
                with self.subTest(who=who, program=program, given=given):
                    _, _, raised, words = said.pop(0)
                    self.assertEqual(raised, "Refused" if given else "Failed", words)
                    self.assertTrue(words.endswith(" install it: " + install % package), words)
                    self.assertIn("(no %s" % program, words)

    def test_the_hosts_lock_folder_is_put_right_or_named_with_its_mending(self):
        # (what, its set-up, run as, the sentence's words (None: it goes on), its mode after)
        other = OTHER_UID
        cases = [
            ("0755 of another user, a user's run", "mkdir -m 0755 /tmp/phone-run-locks; chown %d /tmp/phone-run-locks"
             % other, TEST_UID, "/tmp/phone-run-locks is a folder of uid %d with mode 0755: every user's ./run keeps"
             " its address locks there, so this user cannot keep its own: have it made open to all as ./run makes it"
             " (sudo chmod 1777 /tmp/phone-run-locks)" % other, "755"),
            ("0755 of another user, root's run", "mkdir -m 0755 /tmp/phone-run-locks; chown %d /tmp/phone-run-locks"
             % other, None, None, "1777"),
            ("0700 of this user", "mkdir -m 0700 /tmp/phone-run-locks; chown %d /tmp/phone-run-locks" % TEST_UID,
             TEST_UID, None, "1777"),
            ("a file in its place", "echo x >/tmp/phone-run-locks", TEST_UID,
             "/tmp/phone-run-locks is a file of root with mode 0644 where every user's ./run keeps its address locks"
             " in a folder, and ./run deletes nothing it did not make: remove it (sudo rm -- /tmp/phone-run-locks)",
             "644"),
        ]
        for what, setup, user, words, mode in cases:
            with self.subTest(what):
                # A folder the user can write, and a build it cannot run:
                # a run that goes on is refused for that build at once.
                setup += "; mkdir -m 1777 /tmp/u"
                rc, out = self.private_tmp("/tmp/u/root", setup + "; umask 022", user=user,
                                           env={"RUN_BUILD": "/nonexistent"}, build=None)
                self.assertFalse(traceback_in(out), out)
                if words:
                    self.assertIn("run: refused: %s; this one makes nothing and starts nothing\n" % words, out)
                    self.assertNotIn("run: stopping", out)
                else:
                    self.assertIn("run: refused: RUN_BUILD=/nonexistent: its program", out)
                    self.assertNotIn("phone-run-locks", "".join(l for l in out.splitlines() if l.startswith("run:")))
                self.assertEqual(lines_of(out, "locks"), [mode], out)

    def private_tmp(self, root, setup="", **kw):
        return Failures.private_tmp(self, root, setup, **kw)

    def test_packages_it_cannot_install_and_a_folder_it_cannot_write_are_told_with_what_to_do(self):
        # A name no package source has, beside one a source has (both
        # missing): only the first is named. (the real apt-cache asked, and
        # a stand-in that knows the second)
        for known in (False, True):
            with self.subTest(known=known):
                names = ["run-test-absent-package"] + (["run-test-known-package"] if known else [])
                src = self.standin_tree("exit 100\n", names)
                bin = self.folder("run-standins-")
                if known:
                    with open(os.path.join(bin, "apt-cache"), "w") as f:
                        f.write('#!/bin/sh\ncase "$3" in *-known-*) echo "Package: $3";; *) exit 100;; esac\n')
                    os.chmod(os.path.join(bin, "apt-cache"), 0o755)
                root = os.path.join(self.folder(), "root")
                rc, out = self.finish(self.start(root, script=os.path.join(src, "run"), build=None, cwd=src,
                                                 path=[bin]), 120)
                self.assertEqual(rc, 100, out)
                self.assertIn("run: the package installation failed (status 100): deps.txt names run-test-absent-package,"
                              " which no package source of this host has: correct %s or add the package source that"
                              " has it, then start ./run again\n" % os.path.join(src, "deps.txt"), out)
        # A folder this user cannot write.
        base = self.folder()
        os.chmod(base, 0o755)
        rc, out = self.finish(self.start(os.path.join(base, "root"), user=TEST_UID), 60)
        self.assertEqual(rc, 1, out)
        self.assertRegex(out, r"^run: refused: ./run cannot make the phone's folder [^\n]* \(Permission denied\), so it"
                              r" starts nothing: set RUN_ROOT to a folder you can write\n$")
        # deps.txt gone: the command that restores it, pasted as the tree's
        # owner with an ordinary user's PATH in another folder.
        src = self.standin_tree("exit 1\n", [], owner=TEST_UID)
        git = ["setpriv", "--reuid", str(TEST_UID), "--regid", str(TEST_UID), "--clear-groups", "env",
               "HOME=" + src, "PATH=" + USER_PATH, "git"]
        for args in (["init", "-q"], ["add", "-A"], ["-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "t"]):
            subprocess.run(git + ["-C", src] + args, check=True, capture_output=True)
        os.unlink(os.path.join(src, "deps.txt"))
        rc, out = self.finish(self.start(os.path.join(self.user_folder(), "root"), script=os.path.join(src, "run"),
                                         build=None, cwd=src, user=TEST_UID), 60)
        self.assertEqual(rc, 1, out)
        line = re.search(r"^run: refused: .*, or restore it: (git .*)$", out, re.M)
        self.assertTrue(line, out)
        done = subprocess.run(["bash", "-c", line.group(1)], cwd=self.user_folder(), capture_output=True, text=True,
                              env=dict(os.environ, PATH=USER_PATH, HOME=src), preexec_fn=as_user(TEST_UID))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.exists(os.path.join(src, "deps.txt")))


class Sweep(RunCase):
    """A sample of the sweep (tests/run/sweep.py has the whole), on README's
    own path: a call of each step of a start and its stop, in ./run's
    supervisor, the children it forks and its watcher, fails with an error
    it can give or meets a stop signal, each aimed at its call whatever the
    load; and a run killed where it follows its logs has calls of its
    watcher's end of it fail. Every rule holds for each, and each fault
    met the call it names."""

    # Calls whose failure (or a stop signal at them) once broke a rule:
    # (step, kind, the last of the step's, error or signal).
    KNOWN = [
        # The host lock folder's descriptor closed with an error: the
        # address lock it took was kept.
        (sweep.place.Place.lease_address, "close", True, "EIO"),
        # The queue key's lock file made, then its lock failing: left in TMPDIR.
        (sweep.programs.Programs.prepare, "flock", False, "ENOLCK"),
        # A disk's error writing the folder's record: an unforeseen error.
        (sweep.place.Place.claim, "pwrite64", False, "EIO"),
        # A stop signal to a child before its program runs (a Ctrl-C to the
        # terminal's group as it starts): ./run's handler ran in the child,
        # an unforeseen error.
        (sweep.CHILDREN, "prctl", False, "SIGTERM"),
        # The GUI queue's removal in the stop refused once: the queue kept,
        # and nothing said.
        (sweep.supervisor.Run.stop, "msgctl", False, "EPERM"),
        # Its own code unreadable as it starts (its folder's listing, its
        # folder): a traceback.
        (sweep.IMPORTS, "getdents64", False, "EIO"),
        (sweep.IMPORTS, "openat", False, "EACCES"),
        # README's path: the package list, the installation's start, the
        # free-address search, Xvfb's start.
        (sweep.build.Build.check_deps, "newfstatat", False, "EIO"),
        (sweep.build.Build.install, "clone", False, "EAGAIN"),
        (sweep.build.Build.make, "clone", False, "SIGINT"),
        (sweep.place.Place.lease_address, "socket", False, "EMFILE"),
        (sweep.programs.Programs.ensure_display, "openat", False, "ENOSPC"),
        # Sentences that named the folder, not the failed call's file or
        # call, or left out its error's advice: deps.txt, TMPDIR, a program
        # of the build that cannot be looked at, the host's lock folder and
        # the address lock, the folder's lock file, a child's set-up (its
        # /dev/null, its session), its own code.
        (sweep.build.Build.check_deps, "openat", False, "EIO"),
        (sweep.build.Build.check_deps, "access", False, "EIO"),
        (sweep.build.Build.check_programs, "newfstatat", False, "EIO"),
        (sweep.place.Place.lease_address, "mkdir", False, "EIO"),
        (sweep.place.Place.lease_address, "openat", False, "EIO"),
        (sweep.place.Place.claim, "fchmod", False, "EIO"),
        (sweep.CHILDREN, "dup2", False, "EMFILE"),
        (sweep.CHILDREN, "setsid", False, "EPERM"),
        (sweep.IMPORTS, "newfstatat", False, "EIO"),
        (sweep.IMPORTS, "read", False, "EIO"),
        # The installation's second start, a clone as the first's.
        (sweep.build.Build.install, "clone", True, "EAGAIN"),
    ]
    # Calls of a killed run's watcher whose failure once ended it there,
    # leaving its programs, queue and locks: (kind, the last, error).
    KNOWN_KILLED = [("getdents64", False, "EIO"), ("msgctl", False, "EPERM")]

    def test_a_failure_or_a_signal_at_calls_of_each_step_keeps_the_rules(self):
        userns = needs_namespaces(self, ["--mount", "--ipc", "--net"],
                                  "each run in a mount and network namespace of its own")
        with mock.patch.object(sweep, "PRIVATE_TMP", under(userns, PRIVATE_TMP, self.folder())), \
                sweep.Tools() as tools:
            calls, _ = sweep.survey(tools)
            faults = sweep.faults_of(sweep.sample(calls, 24)) + sweep.faults_of(sweep.sample(calls, 12), signals=True)
            for step, kind, last, error in self.KNOWN:
                # (a call this run's trace does not hold cannot be aimed at)
                call = sweep.pick(calls, step, kind, last, absent=None)
                if call is None:
                    continue
                faults.append(sweep.Fault(call, **{"sig" if error.startswith("SIG") else "error": error}))
            killed, _ = sweep.survey(tools, "kill")
            faults += sweep.faults_of(sweep.sample([c for c in killed if c.who == sweep.WATCHER], 6), end="kill")
            for kind, last, error in self.KNOWN_KILLED:
                faults.append(sweep.Fault(sweep.pick(killed, sweep.WATCHER, kind, last), error=error, end="kill"))
            broken = sweep.sweep(faults, tools, 4, report=lambda text: None)
            # The factory station's start, and the phone over TLS.
            args = ["--production", "--tls"]
            production, _ = sweep.survey(tools, args=args)
            broken.update({len(faults) + i: found for i, found in sweep.sweep(
                sweep.faults_of(sweep.sample(production, 6)), tools, 4, report=lambda text: None, args=args).items()})
        broke = ["%s: %s" % (fault, "; ".join(rules)) for fault, rules in broken.values()]
        self.assertEqual(broke, [], "\n".join(broke))

    def test_the_calls_are_read_alike_whatever_pids_the_processes_got(self):
        # Pids wrap around, sooner on a busy host: the supervisor's may be
        # above each of its children's. The same run's traces, the
        # supervisor's pid made the highest, give the same calls.
        userns = needs_namespaces(self, ["--mount", "--ipc", "--net"],
                                  "each run in a mount and network namespace of its own")
        with mock.patch.object(sweep, "PRIVATE_TMP", under(userns, PRIVATE_TMP, self.folder())), \
                sweep.Tools() as tools:
            out, broke, trace = sweep.one(tools, 0, sweep.Fault())
            self.assertEqual(broke, [], out)
            pids = sorted(int(name.split(".")[1]) for name in os.listdir(trace) if name.startswith("run."))
            top = sweep.supervisor_of(trace, os.listdir(trace))
            self.assertGreater(len(pids), 1, "no child in the traces")
            wrapped = os.path.join(self.folder(), "wrapped")
            os.mkdir(wrapped)
            high = str(max(pids) + 1)
            for name in os.listdir(trace):
                with open(os.path.join(trace, name), errors="replace") as f:
                    text = re.sub(r"\b%d\b" % top, high, f.read())
                with open(os.path.join(wrapped, name if name != "run.%d" % top else "run." + high), "w") as f:
                    f.write(text)

            def read(folder):
                calls, start_up, reached = sweep.read_calls(folder, own=(sweep.FILES + "/", tools.standin,
                                                                         sweep.STRACE))
                return [(c.who, c.step, c.start, c.kind, c.n, c.path, c.aimable, c.shape()) for c in calls], \
                    start_up, reached
            first, again = read(trace), read(wrapped)
        self.assertIn(sweep.supervisor.Run.stop.__qualname__, first[2])
        self.assertEqual(first[1:], again[1:])
        differ = next((i for i, (a, b) in enumerate(zip(first[0], again[0])) if a != b), None)
        self.assertEqual((len(first[0]), differ), (len(again[0]), None), "the first call read otherwise: %s, now %s" % (
            (first[0][differ], again[0][differ]) if differ is not None else ("", "")))


class SweepAsUser(RunCase):
    """The sweep's runs as a user, through the sweep's sudo."""

    # How sudo meets a user, and what it says of it (None: it lets the
    # user install, the run goes the whole way).
    SUDO = [("asked", None), ("refused", "Sorry, user run-test may not run sudo on this host."),
            ("wrong", "sudo: 3 incorrect password attempts")]
    # Failures at sudo's start (its /dev/null, the rest of its set-up) and
    # at the terminal's open or close, before sudo tells its verdict: each
    # told by what failed. (who, kind, path, error)
    FIRST = [(sweep.CHILDREN, "dup2", "/dev/null", "EMFILE"), (sweep.CHILDREN, "dup2", None, "EMFILE"),
             ("run", "openat", "/dev/tty", "EACCES"), ("run", "close", "/dev/tty", "EIO")]
    REFUSED = ("run: sudo did not let this ./run install the missing packages (phone-sweep-standin; status 1), nothing"
               " was installed: ask an administrator to run this, then start ./run again: apt-get install -y"
               " phone-sweep-standin")

    def test_a_user_whom_sudo_asks_refuses_or_turns_down_keeps_the_rules_with_its_calls_failing(self):
        # README's path as a user who typed ./run on a terminal: sudo asks
        # for the password there, and the installation then goes through
        # it; or sudo refuses the user; or a wrong password is typed at each
        # of its tries. Then calls of the installation's step fail, or meet
        # a stop signal, and a sample of the rest fail.
        # (root's rights for the other uid; root makes each run's mount
        # and network namespace as it is)
        needs_another_uid(self, "./run as another uid")
        install = sweep.build.Build.install.__qualname__
        programs = (sweep.INSTALLER, sweep.BUILDER)
        for way, refusal in self.SUDO:
            with self.subTest(way), sweep.Tools(TEST_UID, way) as tools:
                calls, _ = sweep.survey(tools)
                out = tools.surveyed.splitlines()
                self.assertIn("run: packages are missing (phone-sweep-standin); sudo asks for your password to"
                              " install them", out, tools.surveyed)
                asked = {"asked": 1, "refused": 0, "wrong": 3}[way]
                self.assertEqual(out.count("[sudo] password for run-test: "), asked, tools.surveyed)
                self.assertEqual("apt-get (the sweep's) install -y -q phone-sweep-standin" in out, refusal is None,
                                 tools.surveyed)
                if refusal:
                    self.assertEqual([line for line in out if line in (refusal, self.REFUSED)], [refusal, self.REFUSED],
                                     tools.surveyed)
                aimed = sweep.targets(calls, False)
                # (FIRST's calls are aimed at below)
                chosen = [c for c in aimed if c.step == install and c.who not in programs and
                          (c.who, c.kind, c.path) not in [f[:3] for f in self.FIRST]]
                self.assertNotEqual(chosen, [], "no call of the installation's step to aim at")
                faults = sweep.faults_of(chosen[::max(1, len(chosen) // 8)]) + sweep.faults_of(
                    chosen[1::max(1, len(chosen) // 4)], signals=True)
                firsts = [(next((c for c in calls if c.aimable and c.step == install and (
                    c.who, c.kind, c.path) == (who, kind, path)), None), error) for who, kind, path, error in self.FIRST]
                faults += [sweep.Fault(c, error=error) for c, error in firsts if c is not None]
                # A stop signal as each of sudo's starts makes its pipes: the
                # sudo it started is ended with ./run, its lines before the stop's.
                faults += [sweep.Fault(c, sig="SIGINT") for c in calls if c.aimable and c.step == install and
                           c.who == "run" and c.kind == "pipe2"]
                # The installation script's own calls and the build's.
                for who in programs:
                    theirs = [c for c in aimed if c.who == who]
                    self.assertEqual(theirs != [], refusal is None, "calls of %s to aim at: %d" % (who, len(theirs)))
                    faults += sweep.faults_of(theirs[::max(1, len(theirs) // 5)])
                if refusal is None:
                    faults += sweep.faults_of(sweep.sample([c for c in calls if c.step != install], 6))
                broken = sweep.sweep(faults, tools, 4, report=lambda text: None)
                broke = ["%s: %s" % (fault, "; ".join(rules)) for fault, rules in broken.values()]
                self.assertEqual(broke, [], "\n".join(broke))


class Output:
    """./run's output as it comes, read line by line from a stream or a
    pty's master; on_line runs for each at once (before the next is read)."""

    def __init__(self, stream, on_line=None, terminal=None):
        self.lines = []
        self.rest = ""  # a terminal's last line while it is not whole (a prompt)
        self.lock = threading.Lock()
        self.on_line = on_line
        self.terminal = terminal
        self.open = True
        self.thread = threading.Thread(target=self.read, args=(stream or self.terminal_lines(),), daemon=True)
        self.thread.start()

    def terminal_lines(self):
        rest = b""
        while self.open:
            if not select.select([self.terminal], [], [], 0.1)[0]:
                continue
            try:
                data = os.read(self.terminal, 4096)
            except OSError:
                data = b""
            if not data:
                break
            *whole, rest = (rest + data).split(b"\n")
            for line in whole:
                yield line.decode(errors="replace") + "\n"
            with self.lock:
                self.rest = rest.decode(errors="replace")
        if rest:
            yield rest.decode(errors="replace")

    def hang_up(self):
        """The terminal closed, as a person closes its window."""
        if self.terminal is not None:
            self.open = False
            self.thread.join(10)
            os.close(self.terminal)
            self.terminal = None

    def read(self, stream):
        for line in stream:
            if self.on_line:
                self.on_line(line)
            with self.lock:
                self.lines.append(line)
                self.rest = ""

    def text(self):
        with self.lock:
            return "".join(self.lines) + self.rest

    def wait(self, pattern, timeout, since=0):
        """The first match of pattern in the output (from since on) within
        timeout, or None."""
        found = []
        pattern = re.compile(pattern, re.M)
        wait_for(lambda: found.append(pattern.search(self.text(), since)) or found[-1], timeout)
        return found[-1]


class WholeRunCase(RunCase):
    """A whole ./run (no display: it starts Xvfb) until the phone has
    registered and it has printed how to use it."""

    REGISTERED = 240  # seconds: two whole starts on a loaded machine

    def start_whole(self, root, *args, guide=r"two_calls\.sh", **kw):
        screen = kw.get("terminal")
        since = len(screen.out.text()) if isinstance(screen, Terminal) else 0
        run = self.start(root, *args, **kw)
        found = [None, []]

        def done():
            text = run.out.text()[since:]
            whole = text[:text.rfind("\n") + 1]
            found[:] = [re.search(guide, whole), foreign_lines(whole)]
            return found[0] or found[1]
        wait_for(done, self.REGISTERED)
        # A line ./run did not write fails the case at once, named.
        self.assertEqual(found[1], [], run.out.text())
        if not found[0]:
            self.fail("no guide:\n" + run.out.text())
        return run, run.out

    def build_but_deskui(self):
        """A build folder of the build's programs but deskui."""
        build = self.folder("run-build-")
        for name in ("platform", "tools", "phonecore", "factorytest"):
            os.symlink(os.path.join(BUILD, name), os.path.join(build, name))
        return build

    def gui_held_build(self):
        """A build folder whose deskui's readiness is held back (GUI_HELD):
        the folder, and the descriptor whose byte lets each one go."""
        build = self.build_but_deskui()
        wrapper = os.path.join(build, "deskui", "app", "deskui")
        os.makedirs(os.path.dirname(wrapper))
        with open(wrapper, "w") as f:
            f.write(GUI_HELD.format(ready=follow.GUI_READY.encode(),
                                    deskui=os.path.join(BUILD, "deskui", "app", "deskui")))
        os.chmod(wrapper, 0o755)
        os.mkfifo(wrapper + ".release")
        release = os.open(wrapper + ".release", os.O_RDWR)
        self.addCleanup(os.close, release)
        return build, release

    def queue_moved(self, root):
        """The key of the GUI's queue in root, whose kolven/appl is then
        another folder: the folder's key is no longer the queue's."""
        key, made = queue_of(root)
        self.assertTrue(made, "no GUI queue %08x" % key)
        appl = os.path.join(root, "kolven", "appl")
        os.rename(appl, appl + "-moved")
        os.mkdir(appl)
        self.assertNotEqual(queue_of(root)[0], key)
        return key

    def checkout_copy(self):
        """A copy of the checkout but its build (./run of it runs BUILD's
        programs), which a case may write: where a printed command's Python
        would leave its byte code."""
        copy = os.path.join(self.folder("run-checkout-"), "checkout")
        top_level = os.path.realpath(SRC)
        shutil.copytree(SRC, copy, symlinks=True, ignore=lambda top, names: [
            n for n in names if n in (".git", "__pycache__") or os.path.exists(os.path.join(top, n, "CMakeCache.txt"))
            or os.path.realpath(top) == top_level and n.startswith(("build", "run-root"))])
        return copy

    def background(self, line, sig):
        """A pasted line running in another folder, ended with sig when the
        case ends."""
        proc = subprocess.Popen(["bash", "-c", line], cwd=self.folder(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, start_new_session=True,
                                env=users_shell())

        def stop():
            if proc.poll() is None:
                os.killpg(proc.pid, sig)
            try:
                proc.communicate(timeout=30)
            except subprocess.TimeoutExpired:
                # (baresip ends its calls and registration first: a peer
                # that does not answer holds it 32 s)
                os.killpg(proc.pid, signal.SIGKILL)
                proc.communicate()
        self.addCleanup(stop)
        return proc

    @staticmethod
    def paste(line, **kw):
        """A printed line run as printed in another folder, with the PATH of
        an ordinary user (no /usr/sbin in it)."""
        return subprocess.run(["bash", "-c", line], cwd=tempfile.gettempdir(), capture_output=True, text=True,
                              env=users_shell(PATH=USER_PATH), **kw)

    @staticmethod
    def rung(root):
        """How often the phone in root rang."""
        with open(os.path.join(root, "logs", "phonecore.log"), errors="replace") as f:
            return f.read().count("to [CALLFSM_STATE_RINGING]")

    def call_from_baresip(self, root, text):
        """The guide's baresip line calls the phone; its front panel's hook
        up answers, baresip's audio then goes to its folder; hook down ends it."""
        commands = [line[7:] for line in text.splitlines() if line.startswith("       ")]
        hook = [c for c in commands if c.endswith(" hook up")]
        dial = [c for c in commands if "/dial sip:201@" in c]
        self.assertEqual((len(hook), len(dial)), (1, 1), text)
        before = self.rung(root)
        self.background(dial[0], signal.SIGTERM)
        self.assertTrue(wait_for(lambda: self.rung(root) > before, 60), "the phone did not ring")
        done = self.paste(hook[0], timeout=30)
        self.assertEqual((done.returncode, done.stdout.strip()), (0, "ok"), done.stderr)
        bs = os.path.join(root, "baresip")
        self.assertTrue(wait_for(lambda: any(n.startswith("dump-") and n.endswith(".wav") for n in os.listdir(bs)),
                                 60), os.listdir(bs))
        done = self.paste(hook[0].replace(" hook up", " hook down"), timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)

    def interrupt(self, run, root, again=False):
        """Ctrl-C: SIGINT to ./run's whole group (again: a second one as soon
        as it says it is stopping). It stops once, without a shell error, and
        ends everything it started before it ends itself. Returns its output
        from then on."""
        before = len(run.out.text())
        os.killpg(run.pid, signal.SIGINT)
        if again:
            self.assertTrue(run.out.wait(r"^run: stopping$", 60), run.out.text()[before:])
            try:
                os.killpg(run.pid, signal.SIGINT)
            except ProcessLookupError:
                pass
        run.wait(120)
        left = processes_of(root, run.typed)
        if getattr(run, "shared", False):
            run.out.wait(r"^run: stopped", 30, before)  # the screen's reader goes on
        else:
            run.out.thread.join(30)
        after = run.out.text()[before:]
        self.assertEqual(left, [], after)
        self.assertRegex(after, r"\nrun: stopping\n(.*\n)*run: stopped; logs in ", after)
        self.assertEqual((after.count("run: stopping"), after.count("run: stopped;")), (1, 1), after)
        for error in [RUN + ":", "Traceback"]:
            self.assertNotIn(error, after)
        return after


class WholeRun(WholeRunCase):
    """What a whole ./run shows, and how it stops."""

    def followed_logs(self, root):
        """The logs ./run follows: its programs' (not those of the tones'
        sox, made before the phone starts) and kamailio's."""
        logs = os.path.join(root, "logs")
        return sorted(os.path.join(logs, n) for n in os.listdir(logs) if n.endswith(".log") and
                      not n.startswith("sox-")) + [os.path.join(root, "pbx", "kamailio.log")]

    @staticmethod
    def log_line(path, line):
        """A line added to a program's log (on a line of its own, also
        after a line the program has not ended yet)."""
        with open(path, "a") as f:
            f.write("\n" + line + "\n")

    def probe_each_log(self, root, out, tag):
        """A warning put into each followed log while ./run shows them: each
        is shown at once behind its log's name."""
        for path in self.followed_logs(root):
            name = logfiles.log_name(path)
            probe = (" 0(%d) WARNING: probe %s" if name == "kamailio" else "SYS_ERR: probe %d %s") % (os.getpid(), tag)
            self.log_line(path, probe)
            self.assertTrue(out.wait("^%s: %s$" % (re.escape(name), re.escape(probe)), 60), out.text())

    def hold_gui_back(self, root, release, registrations):
        """With deskui's readiness held back (gui_held_build) until the
        daemon has registered for the registrations-th time and ./run has
        read past that line, ./run must not yet say the phone is up.
        Returns a warning ./run read then (the later of two put in one log:
        the earlier one tells that ./run had read the registration, and
        said so if it was to), which ./run must count, not show."""
        def count(name, text):
            return text_of(os.path.join(root, "logs", name + ".log")).count(text)
        self.assertTrue(wait_for(lambda: count("phonecore", follow.REGISTERED) >= registrations, self.REGISTERED),
                        "the daemon did not register")
        self.assertEqual(count("deskui", follow.GUI_READY), registrations - 1)
        warnings = os.path.join(root, "logs", "warnings.txt")
        for n in (1, 2):
            probe = "SYS_ERR: held probe %d %d.%d" % (os.getpid(), registrations, n)
            self.log_line(os.path.join(root, "logs", "bootsplash.log"), probe)
            self.assertTrue(wait_for(lambda: "bootsplash: " + probe in text_of(warnings).splitlines(), 60), probe)
        os.write(release, b"x")
        return "bootsplash: " + probe

    def test_warnings_come_at_once_and_only_a_program_stopping_by_itself_is_reported(self):
        root = os.path.join(self.folder(), "run-root")
        warnings = os.path.join(root, "logs", "warnings.txt")
        # The phone is up once the daemon has registered and the GUI has
        # taken it: a GUI slower than the daemon holds it back.
        build, release = self.gui_held_build()
        run = self.start(root, build=build)
        out = run.out
        held = self.hold_gui_back(root, release, 1)
        started = out.wait(r"^run: (\d+) warning and error lines while the phone started: (.*)$", self.REGISTERED)
        self.assertTrue(started, out.text())
        self.assertTrue(out.wait(r"two_calls\.sh", 60), out.text())
        self.assertEqual(started.group(2), "%s (the programs' logs: %s); new ones follow here" % (
            warnings, os.path.join(root, "logs")))
        self.assertNotRegex(out.text()[:started.start()], r"(?m)^(?!run: )[\w.-]+: ")
        with open(warnings) as f:
            self.assertIn(held, f.read().splitlines()[:int(started.group(1))])

        # Each log's warnings are shown as they come, kamailio's too.
        self.probe_each_log(root, out, "started")

        # The phone's reboot: its start's warnings are counted again, none
        # shown, until it has registered again and the GUI has taken it
        # again (keys typed then count); then they come at once again.
        rebooted = len(out.text())
        subprocess.run([os.path.join(SRC, "platform", "tools", "reboot")], env=dict(os.environ, PHONE_ROOT=root),
                       check=True)
        held_again = self.hold_gui_back(root, release, 2)
        again = out.wait(r"^run: the phone has registered again; (\d+) warning and error lines while it restarted: "
                         + re.escape(warnings) + "; new ones follow here$", self.REGISTERED)
        self.assertTrue(again, out.text())
        rebooted = out.text().index("run: reboot requested: ", rebooted)
        restart = out.text()[rebooted:again.start()]
        self.assertNotRegex(restart, r"(?m)^(?!run: )\w+: ", restart)
        self.assertGreater(int(again.group(1)), 0)
        self.probe_each_log(root, out, "restarted")

        # deskui killed by hand is reported at once, as killed: its log's
        # last lines, which cannot tell why, not shown.
        deskui = int(out.wait(r"kill -USR1 (\d+)", 0).group(1))
        os.kill(deskui, signal.SIGKILL)
        self.assertTrue(out.wait(r"^run: deskui stopped \(killed by SIGKILL; its log: %s\)\n(?!       )" % re.escape(
            os.path.join(root, "logs", "deskui.log")), 60), out.text())

        # No program is reported as stopped by the Ctrl-C, nor is the stop
        # cut short by a second one.
        after = self.interrupt(run, root, again=True)
        self.assertNotRegex(after, r"run: \S+ stopped \(", after)
        # warnings.txt is each count followed by the lines shown after it,
        # none shown before "run: stopping".
        text = out.text()

        def shown(start, end):
            return re.findall(r"(?m)^(?!run: )[\w.-]+: .*$", text[start:end])
        with open(warnings) as f:
            written = f.read().splitlines()
        counted = int(started.group(1))
        first = shown(started.end(), rebooted)
        restarted = counted + len(first)
        second = shown(again.end(), text.index("\nrun: stopping\n"))
        self.assertEqual(written[counted:restarted], first, text)
        self.assertIn(held_again, written[restarted:restarted + int(again.group(1))])
        self.assertEqual(written[restarted + int(again.group(1)):], second, text)

    def test_ctrl_c_while_the_guide_is_made_prints_no_line_of_it(self):
        root = os.path.join(self.folder(), "run-root")
        run = self.start(root)
        # Held while it reads the user password for the guide: the file a
        # pipe whose writer writes nothing.
        password = os.path.join(root, "pbx", "user.pw")
        self.assertTrue(wait_for(lambda: os.path.exists(password) or run.poll() is not None, self.REGISTERED),
                        run.out.text())
        os.unlink(password)
        os.mkfifo(password)

        writer = []

        def opened():
            try:
                writer.append(os.open(password, os.O_WRONLY | os.O_NONBLOCK))
                return True
            except OSError:
                return run.poll() is not None
        wait_for(opened, self.REGISTERED)
        if run.poll() is not None:
            self.fail("./run ended before it read the password:\n" + run.out.text())
        self.assertTrue(writer, "./run did not open the password:\n" + run.out.text())
        self.addCleanup(os.close, writer[0])
        # At once: also a signal that comes just before the wait for the
        # writer's first byte begins acts.
        after = self.interrupt(run, root)
        self.assertNotIn("is registered at the PBX stand-in", run.out.text(), after)

    def test_idle_it_starts_no_process(self):
        # In a pid namespace of its own, where each process started takes
        # the next pid, one that ends at once too.
        root = os.path.join(self.folder(), "run-root")
        run, out = self.start_whole(root, own_pids=True)
        with open("/proc/%d/task/%d/children" % (run.pid, run.pid)) as f:
            inside = f.read().split()[0]

        # (a user's: in its user namespace too, where the user's uid is root)
        enter = ["nsenter", "--target", inside, "--pid"] + (["--user", "--preserve-credentials"] if os.readlink(
            "/proc/%s/ns/user" % inside) != os.readlink("/proc/self/ns/user") else [])

        def next_pid():
            # A shell started there says its own pid.
            done = subprocess.run(enter + ["sh", "-c", "echo $$"], capture_output=True, text=True, check=True)
            return int(done.stdout)
        before = next_pid()
        time.sleep(10)  # idle, as a person leaves it
        self.assertEqual(next_pid(), before + 1, "processes started while it idled")
        self.interrupt(run, root)

    def test_a_hurried_stop_leaves_no_display_or_socket_and_the_next_run_takes_its_display(self):
        # (the second SIGTERM to its group: at once, or as it says it stops)
        display = None
        for when in ("at once", "as it stops", None):
            with self.subTest(when=when):
                root = os.path.join(self.folder(), "root")
                run = self.start(root)
                self.assertTrue(run.out.wait(r"^run: simboard, deskui, phonecore and the PBX stand-in started", 240),
                                run.out.text())
                with open(os.path.join(root, "logs", "xvfb.display")) as f:
                    shown = int(f.read())
                if display is not None:
                    self.assertEqual(shown, display, "the display the stop before used was not free")
                display = shown
                # Its X server's socket is in its /tmp alone: none in the
                # abstract namespace, which other tests' X servers share.
                with open("/proc/net/unix") as f:
                    self.assertNotIn("@/tmp/.X11-unix/X%d\n" % display, f.read())
                if when is None:
                    self.interrupt(run, root)
                    break
                os.killpg(run.pid, signal.SIGTERM)
                if when == "as it stops":
                    self.assertTrue(run.out.wait(r"^run: stopping$", 60), run.out.text())
                os.killpg(run.pid, signal.SIGTERM)
                rc, out = self.finish(run, 120)
                self.assertEqual(rc, 143, out)
                board = [os.path.join(root, "tmp", "simboard", name) for name in ("devio.sock", "control.sock",
                                                                                   "simboard.pid")]
                left = [p for p in ["/tmp/.X%d-lock" % display, "/tmp/.X11-unix/X%d" % display] + board
                        if os.path.lexists(p)]
                self.assertEqual(left, [], out)

    def test_a_phone_that_never_registers_is_told_once_with_where_to_look(self):
        # The loopback device down (a network namespace of its own): the
        # programs start, the phone never reaches its PBX. Its wait on a
        # stepped clock.
        userns = needs_namespaces(self, ["--net"], "a network namespace of its own")
        stepped = standin.write(os.path.join(self.folder(), "run"), SRC, STEPPED_FOLLOW)
        wrapper = os.path.join(self.folder(), "run-lo-down")
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\nexec %s unshare --net %s\n" % (shlex.join(userns), shlex.quote(stepped)))
        os.chmod(wrapper, 0o755)
        root = os.path.join(self.folder(), "root")
        run = self.start(root, script=wrapper)
        told = run.out.wait(r"^run: the phone has not registered.*$", self.REGISTERED)
        self.assertTrue(told, run.out.text())
        with open(os.path.join(root, "pbx", "pbx.json")) as f:
            port = json.load(f)["sip_port"]
        self.assertEqual(told.group(0), "run: the phone has not registered within 90 s of its start with its PBX"
                         " stand-in at 127.0.0.1:%d; see why in %s and %s; the warnings and errors so far and new ones"
                         " follow; this host's loopback device lo is down here, so no phone reaches its PBX: bring it"
                         " up as root in this network namespace, then start ./run again: ip link set lo up" % (
                             port, os.path.join(root, "logs", "phonecore.log"),
                             os.path.join(root, "pbx", "kamailio.log")))
        # Its way out pasted in that network namespace (./run's own) brings lo up.
        # (a user: root of ./run's user namespace, the user's own uid there)
        net = ["nsenter", "--net=/proc/%d/ns/net" % run.pid] + (
            ["--user=/proc/%d/ns/user" % run.pid, "--preserve-credentials"] if userns else [])
        done = subprocess.run(net + ["bash", "-c", told.group(0).rsplit(": ", 1)[1]], capture_output=True, text=True,
                              env=dict(os.environ, PATH=USER_PATH))
        self.assertEqual(done.returncode, 0, done.stderr)
        up = subprocess.run(net + ["ip", "-o", "link", "show", "lo"], capture_output=True, text=True)
        self.assertRegex(up.stdout, r"<[^>]*\bUP\b", up.stderr)
        self.assertNotIn("two_calls.sh", run.out.text())
        after = self.interrupt(run, root)
        self.assertEqual(run.out.text().count("run: the phone has not registered"), 1, after)

    def test_killed_outright_it_leaves_nothing_running(self):
        root = os.path.join(self.folder(), "run-root")
        run, out = self.start_whole(root)
        self.assertTrue(processes_of(root))
        key = self.queue_moved(root)
        address = locks.read_info(os.path.join(root, ".run.lock"))["address"]
        self.assertEqual(self.address_holder(address), run.pid)
        # kill -9 of its whole group: its watcher is in a session of its own.
        os.killpg(run.pid, signal.SIGKILL)
        run.wait()
        # The programs take their time to end, the watcher last; the GUI's
        # queue goes, by the key recorded, with its lock file, and the
        # address's lock file.
        self.assertTrue(wait_for(lambda: not processes_of(root), 30), processes_of(root))
        self.assertFalse(queue_exists(key), "queue %08x left" % key)
        self.assertFalse(os.path.exists(queuekey.key_lock_path(key)))
        self.assertFalse(os.path.exists(lease.address_lock_path(address)))

    def test_production_shows_the_stations_warnings_and_pastes_its_front_panel(self):
        root = os.path.join(self.folder("run test "), "run root")
        # Without XDG_RUNTIME_DIR: Qt's runtime folder is made in the run's
        # folder, none in TMPDIR; the station's QML cache too, none in the
        # home. Its timers stretched: the station's lines wake it.
        tmp, home = self.folder("run-tmp-"), self.folder("run-home-")
        run = self.start(root, "--production", unset=["XDG_RUNTIME_DIR"], env={"TMPDIR": tmp, "HOME": home},
                         script=self.stretched())
        out = run.out
        started = out.wait(r"^run: factorytest in .*; screenshot: kill -USR1 (\d+) writes (.*?)\); its and simboard's",
                           self.REGISTERED)
        self.assertTrue(started, out.text())
        with open(os.path.join(root, "logs", "factorytest.log"), "a") as f:
            f.write("Warning: a probe of the station's warnings\n")
        self.assertTrue(out.wait(r"^factorytest: Warning: a probe of the station's warnings$", 60), out.text())
        # Its screen shot: Qt is up.
        os.kill(int(started.group(1)), signal.SIGUSR1)
        self.assertTrue(wait_for(lambda: os.path.exists(started.group(2)), 60), out.text())
        self.assertEqual([name for name in os.listdir(tmp) if name.startswith("runtime-")], [])
        panel = out.wait(r"^       (PHONE_ROOT=.* hook up)$", 0)
        self.assertTrue(panel, out.text())
        done = subprocess.run(["bash", "-c", panel.group(1)], cwd=self.folder(), capture_output=True, text=True,
                              timeout=30)
        self.assertEqual((done.returncode, done.stdout.strip()), (0, "ok"), done.stderr)
        self.interrupt(run, root)
        self.assertEqual([os.path.join(top, name) for top, dirs, files in os.walk(home) for name in dirs + files], [])


class OneFolder(WholeRunCase):
    """A folder typed any way, one ./run in it at a time, taken again after
    a ./run killed outright."""

    def test_killed_outright_with_its_watcher_its_programs_end_and_the_next_ends_what_outlived_them(self):
        # Both ./runs typed on one terminal, one after the other.
        root = os.path.join(self.folder(), "run-root")
        screen = Terminal(self)
        run, out = self.start_whole(root, terminal=screen)
        key = self.queue_moved(root)
        [queue] = queue_ids(key)
        # The key's lock file kept open: removed, it is no other file of its name.
        key_lock = os.open(queuekey.key_lock_path(key), os.O_RDONLY)
        self.addCleanup(os.close, key_lock)
        watcher = [pid for pid, cmdline in processes_of(root) if "runphone/watcher.py" in cmdline]
        self.assertEqual(len(watcher), 1, processes_of(root))
        # A program of the run whose parent died before it: it carries the
        # run's mark.
        mark = locks.read_info(os.path.join(root, ".run.lock"))["mark"]
        orphan = subprocess.run(["sh", "-c", "sleep 600 </dev/null >/dev/null 2>&1 & echo $!"], capture_output=True,
                                text=True, env=dict(os.environ, **{marked.MARK_VAR: mark, "PHONE_ROOT": root}))
        orphan = [(int(orphan.stdout), "sleep 600")]
        self.addCleanup(lambda: [os.kill(pid, signal.SIGKILL) for pid, _ in alive(orphan)])
        os.kill(watcher[0], signal.SIGKILL)
        os.killpg(run.pid, signal.SIGKILL)
        run.wait()
        # With no watcher and no next run, its programs end with it.
        self.assertTrue(wait_for(lambda: [p for p in processes_of(root) if p not in orphan] == [], 30),
                        processes_of(root))
        self.assertEqual(alive(orphan), orphan)
        killed = len(out.text())

        # The next (at another address) ends what outlived them (by the
        # mark), the queue by the key recorded and the address's lock file,
        # says so with how many, and goes on.
        address = locks.read_info(os.path.join(root, ".run.lock"))["address"]
        self.assertEqual(self.address_holder(address), run.pid)
        again, out = self.start_whole(root, terminal=screen, address=own_loopback_address(1))
        self.assertFalse(os.path.exists(lease.address_lock_path(address)))
        text = out.text()[killed:]
        self.assertIn("run: ./run (pid %d) in %s was killed; ended what it left: 1 program, its GUI queue %08x, its"
                      " queue key lock; going on\n" % (run.pid, root, key), text)
        self.assertNotIn("refused", text)
        self.assertEqual(alive(orphan), [])
        self.assertNotIn(queue, queues())
        self.assertEqual(os.fstat(key_lock).st_nlink, 0)
        new = queue_of(root)
        self.assertTrue(new[1], "no GUI queue %08x" % new[0])
        self.interrupt(again, root)
        # No line on the terminal but ./run's own, of either run.
        self.assertEqual(foreign_lines(out.text()), [], out.text())
        self.assertEqual([k for k in {key, new[0]} if queue_exists(k) or os.path.exists(queuekey.key_lock_path(k))], [])

    def test_the_printed_commands_paste_in_another_folder_and_the_folder_runs_once(self):
        # RUN_ROOT relative, with a space, as a person may type it.
        base = self.folder("run test ")
        typed = "two phones/p 1"
        root = os.path.join(base, typed)
        # (./run of a checkout the case can write: its commands' byte code lands there)
        copy = self.checkout_copy()
        run, out = self.start_whole(root, cwd=base, typed=typed, script=os.path.join(copy, "run"))
        text = out.text()
        commands = [line[7:] for line in text.splitlines() if line.startswith("       ")]

        # kamcmd's registrations hold the phone's user.
        kamcmd = out.wait(r"registered at the PBX stand-in: (.*) shows it$", 0).group(1)
        done = self.paste(kamcmd, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("sip:201@", done.stdout)

        # kamailio's log in that folder is followed too.
        probe = " 0(%d) WARNING: probe" % os.getpid()
        with open(os.path.join(root, "pbx", "kamailio.log"), "a") as f:
            f.write(probe + "\n")
        self.assertTrue(out.wait("^kamailio: " + re.escape(probe) + "$", 60), out.text())

        # baresip calls the phone; the phone answers with the front panel's
        # hook up.
        self.call_from_baresip(root, text)

        # The two-call scenario rings the phone; its Ctrl-C cancels the call.
        two = [c for c in commands if "two_calls.sh" in c]
        self.assertEqual(len(two), 1, text)
        before = self.rung(root)
        scenario = self.background(two[0], signal.SIGKILL)
        self.assertTrue(wait_for(lambda: self.rung(root) > before, 60), "the two-call scenario did not ring the phone")
        # Ctrl-C once the caller's log also holds what the CANCEL needs: the
        # phone's log line alone can come before sipp's is on disk.
        dialog = os.path.join(root, "pbx", "two_calls.log")
        def dialog_text():
            with open(dialog, errors="replace") as f:
                return f.read()
        self.assertTrue(wait_for(lambda: "calling|" in dialog_text(), 30), dialog)
        os.killpg(scenario.pid, signal.SIGINT)
        said, _ = scenario.communicate(timeout=60)

        def pbx_file(name):
            try:
                with open(os.path.join(root, "pbx", name), errors="replace") as f:
                    return "--- %s\n%s" % (name, f.read()[-3000:])
            except OSError as e:
                return "--- %s: %s" % (name, e)
        self.assertIn("two_calls: cancelled call 61", said,
                      "\n".join([said, "exit %s" % scenario.returncode] +
                                 [pbx_file(n) for n in ("two_calls.log", "two_calls.err", "two_calls_cancel.err")]))

        # A second ./run in the same folder, typed otherwise, is refused at
        # once; the first goes on untouched, still registered.
        programs = [p for p in processes_of(root, typed)
                  if re.search(r"/(simboard|deskui|phonecore|pbx\.py|kamailio)\b", p[1])]
        self.assertTrue(programs)
        second = self.start(root, typed=root + "/./", cwd=self.folder())
        rc, said = self.finish(second, 60)
        self.assertEqual(rc, 1, said)
        self.assertIn("run: refused: %s is in use by ./run (pid %d), which runs the phone there;" % (root, run.pid),
                      said)
        self.assertNotIn("run: stopping", said)
        self.assertEqual(alive(programs), programs)
        self.assertEqual(run.poll(), None)
        done = self.paste(kamcmd, timeout=30)
        self.assertIn("sip:201@", done.stdout)
        self.assertNotRegex(out.text(), r"run: \S+ stopped \(")

        # The reboot restarts the daemon, which registers again.
        reboot = [c for c in commands if c.endswith("/platform/tools/reboot")]
        self.assertEqual(len(reboot), 1, text)
        since = len(out.text())
        done = self.paste(reboot[0], timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(out.wait(r"^run: reboot requested: restarting phonecore", 30, since), out.text()[since:])
        self.assertTrue(out.wait(r"^run: the phone has registered again", self.REGISTERED, since), out.text()[since:])
        # The commands pasted wrote nothing into the checkout.
        self.assertEqual(pycaches(copy), [])

    def test_a_second_phone_as_the_refusal_advises_lies_beside_the_first_and_each_folder_runs_once(self):
        # RUN_ROOT with a trailing slash, as a shell's completion writes it.
        base = self.folder()
        root = os.path.join(base, "tp")
        run, out = self.start_whole(root, cwd=base, typed="tp/")
        # A second ./run there is refused with advice that works as printed.
        rc, said = self.finish(self.start(root, typed="tp/", cwd=base), 60)
        self.assertEqual(rc, 1, said)
        advice = re.search(r"^run: or start a second phone beside it:\n       (RUN_ROOT=\S+ .* --second-phone)$", said,
                           re.M)
        self.assertTrue(advice, said)
        second, out2 = self.start_whole(root, pasted=advice.group(1), address=own_loopback_address(1),
                                        guide=r"the phone's requests: .*\n")
        self.assertIn("(user 203, address %s)" % own_loopback_address(1), out2.text())
        self.assertTrue(os.path.isfile(os.path.join(root + "2", MARK)), out2.text())
        self.assertFalse(os.path.exists(os.path.join(root, "2")))
        panel = out2.wait(r"^       (PHONE_ROOT=.* hook up)$", 0)
        self.assertTrue(panel, out2.text())
        self.assertIn("PHONE_ROOT=%s2 " % root, panel.group(1))
        done = self.paste(panel.group(1), timeout=30)
        self.assertEqual((done.returncode, done.stdout.strip()), (0, "ok"), done.stderr)

        # Each folder is refused however it is named, a link to it too; no
        # advice names what would be refused in turn; the links stay links.
        link = os.path.join(self.folder(), "L")
        os.symlink(root, link)
        second_pid = int(re.search(r"in use by ./run --second-phone \(pid (\d+)\)",
                                   self.finish(self.start(root, "--second-phone", typed="./tp", cwd=base), 60)[1])
                         .group(1))
        # (RUN_ROOT, --second-phone, the folder held, its holder)
        cases = [("./tp", True, root + "2", "./run --second-phone (pid %d)" % second_pid),
                 (link, False, root, "./run (pid %d)" % run.pid),
                 (link, True, root + "2", "./run --second-phone (pid %d)" % second_pid),
                 (root + "2", False, root + "2", "./run --second-phone (pid %d)" % second_pid)]
        for typed, is_second, folder, holder in cases:
            with self.subTest(typed=typed, second=is_second):
                third = self.start(root, *(["--second-phone"] if is_second else []), typed=typed, cwd=base)
                rc, said = self.finish(third, 60)
                self.assertEqual(rc, 1, said)
                self.assertIn("run: refused: %s is in use by %s, which runs the phone there;" % (folder, holder), said)
                self.assertNotIn("second phone beside it", said)
                self.assertTrue(os.path.islink(link))
                self.assertFalse(os.path.lexists(link + "2"))
        self.assertEqual((run.poll(), second.poll()), (None, None))


class Addresses(WholeRunCase):
    """Each ./run takes a loopback address no running phone uses."""

    def test_two_folders_side_by_side_each_phone_registers_and_takes_its_call(self):
        # Started at the same moment: neither's phone holds its address's
        # SIP port yet when the other leases one.
        roots = [os.path.join(self.folder(), "run-root") for _ in range(2)]
        started = [self.start(root, address=None) for root in roots]
        runs = [(run, run.out) for run in started if run.out.wait(r"two_calls\.sh", self.REGISTERED)]
        self.assertEqual(len(runs), 2, "\n".join(run.out.text() for run in started))
        leased = [re.search(r"\(user 201, address (\S+)\) is registered", out.text()).group(1) for _, out in runs]
        self.assertNotEqual(leased[0], leased[1])
        # Each lock file names its own run.
        records = [locks.read_info(lease.address_lock_path(address)) or {} for address in leased]
        self.assertEqual([(r.get("pid"), r.get("folder")) for r in records],
                         [(run.pid, root) for (run, _), root in zip(runs, roots)])
        for root, (run, out) in zip(roots, runs):
            with self.subTest(root=root):
                self.call_from_baresip(root, out.text())
        # An address a running phone holds, given as RUN_ADDRESS: refused at once.
        rc, said = self.finish(self.start(os.path.join(self.folder(), "run-root"), address=leased[0]), 60)
        self.assertEqual(rc, 1, said)
        self.assertIn("run: refused: the address %s (RUN_ADDRESS) is in use by ./run (pid %d) in %s;"
                      % (leased[0], runs[0][0].pid, roots[0]), said)


class WaysOut(WholeRunCase):
    """./run from any environment (no PATH at all) and in a checkout of
    another user's, and the ways out its sentences print, each run as
    printed: the command alone, after the sentence's last colon or on a
    line of its own."""

    def setUp(self):
        super().setUp()
        for uid in (TEST_UID, 0):
            self.addCleanup(shutil.rmtree, os.path.dirname(lease.address_lock_path("-", uid)), True)

    @staticmethod
    def last_command(out):
        """The command a one-line sentence ends with (after its last colon)."""
        return out.strip().splitlines()[-1].rsplit(": ", 1)[1]

    def wrapper(self, text):
        """A shell script of text, for any user to run."""
        folder = self.folder()
        os.chmod(folder, 0o755)
        path = os.path.join(folder, "run-wrapped")
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + text)
        os.chmod(path, 0o755)
        return path

    def env_i(self, before=""):
        """./run started as env -i starts it: nothing in its environment but
        its own settings (before: a command that starts it)."""
        return self.wrapper('exec %s /usr/bin/env -i RUN_ROOT="$RUN_ROOT" RUN_BUILD="$RUN_BUILD"'
                            ' RUN_ADDRESS="$RUN_ADDRESS" %s\n' % (before, shlex.quote(RUN)))

    def test_with_no_path_at_all_it_registers(self):
        # As a user: the whole start, the phone registered.
        home = self.user_folder()
        root = os.path.join(home, "root")
        run, _ = self.start_whole(root, script=self.env_i(), user=TEST_UID, cwd=home)
        self.interrupt(run, root)
        # As root, and with PATH empty: past every check, its programs
        # started with the system's default path (its board ends at once).
        build = self.build_with({"platform/board/simboard": 'echo "$PATH" >"$PHONE_ROOT/board-path"\nexit 3\n'})
        for what, script, env in (("env -i", self.env_i(), {}), ("PATH empty", RUN, {"PATH": ""})):
            with self.subTest(what):
                root = os.path.join(self.folder(), "root")
                rc, out = self.finish(self.start(root, script=script, build=build, env=env), 120)
                self.assertIn("run: simboard ended as it started (status 3", out)
                with open(os.path.join(root, "board-path")) as f:
                    self.assertEqual(f.read().strip(), os.confstr("CS_PATH"))

    def test_a_program_outside_the_default_path_is_told_with_the_path_that_finds_it(self):
        # No PATH, sox only in /usr/local/bin (a mount namespace held by a
        # process of its own, where /usr/bin/sox is no program).
        userns = needs_namespaces(self, ["--mount"], "a mount namespace of its own")
        sox = shutil.which("sox", path=os.confstr("CS_PATH"))
        copy = os.path.join(self.folder(), "sox")
        shutil.copy(sox, copy)
        holder = subprocess.Popen(userns + ["unshare", "-m", "--propagation", "private", "sh", "-c",
                                   "mount --bind /dev/null %s && mount -t tmpfs tmpfs /usr/local/bin && cp %s"
                                   " /usr/local/bin/sox && exec sleep 600" % (shlex.quote(sox), shlex.quote(copy))])
        self.addCleanup(holder.wait)
        self.addCleanup(holder.kill)
        self.assertTrue(wait_for(lambda: os.path.exists("/proc/%d/root/usr/local/bin/sox" % holder.pid), 30))
        inside = "nsenter -t %d %s-m --" % (holder.pid, "-U --preserve-credentials " if userns else "")
        build = self.build_with({"platform/board/simboard": "exit 3\n"})
        root = os.path.join(self.folder(), "root")
        rc, out = self.finish(self.start(root, script=self.env_i(inside), build=build), 60)
        self.assertEqual(rc, 1, out)
        self.assertRegex(out, r"^run: refused: sox, which the phone runs, is installed \(/usr/local/bin/sox\) but not in"
                              r" PATH \(%s, the system's default: ./run was given no PATH\), so it starts nothing:"
                              r" start ./run with its folder in PATH: RUN_ROOT=[^\n]* PATH=%s:/usr/local/bin %s\n$" % (
                                  re.escape(os.confstr("CS_PATH")), re.escape(os.confstr("CS_PATH")),
                                  re.escape(os.path.abspath(RUN))))
        # Pasted as printed in that namespace: its checks pass, its board starts.
        pasted = self.wrapper('exec %s bash -c "$1"\n' % inside)
        run = self.start(root, self.last_command(out), script=pasted, build=None, address=None, unset=["RUN_ROOT"])
        rc, out = self.finish(run, 60)
        self.assertIn("run: simboard ended as it started (status 3", out)

    def test_a_checkout_of_another_user_is_refused_before_anything_is_built_with_ways_out_that_work(self):
        # Root's checkout (a git one) with its programs built there, run by
        # a user: refused before anything is built, with no stop lines.
        needs_another_uid(self, "./run as another uid")
        src = Failures.built_tree(self)
        os.chmod(src, 0o755)
        ignore = os.path.join(src, ".gitignore")
        if os.path.lexists(ignore):
            os.unlink(ignore)  # (a link to the checkout's)
        with open(ignore, "w") as f:
            f.write("/build/\n")
        for args in (["init", "-q"], ["add", "-A"], ["-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "t"]):
            subprocess.run(["git", "-C", src] + args, check=True, capture_output=True)
        build = os.path.join(src, "build")
        home = self.user_folder()
        root = os.path.join(self.user_folder(), "root")
        rc, out = self.finish(self.start(root, script=os.path.join(src, "run"), build=None, cwd=home, user=TEST_UID),
                              60)
        self.assertEqual(rc, 1, out)
        self.assertTrue(out.startswith("run: refused: ./run builds the phone's programs in %s, and that folder is"
                                       " root's with mode 0755, which this user cannot write, so it builds nothing and"
                                       " starts nothing\n" % build), out)
        self.assertNotIn("run: stopp", out)
        self.assertFalse(traceback_in(out), out)
        commands = [line[7:] for line in out.splitlines() if line.startswith("       ")]
        self.assertEqual(len(commands), 2, out)
        self.assertIn("RUN_BUILD=%s " % build, commands[0])
        # After root's own ./run in its checkout (its folder there, root's):
        # the build folder's refusal first, the same; no way out that
        # removes root's files.
        write_files(os.path.join(src, "run-root"), [MARK, "logs/run.out", "pbx/kamailio.cfg"])
        self.addCleanup(shutil.rmtree, os.path.join(src, "run-root"), True)
        rc, again = self.finish(self.start(os.path.join(src, "run-root"), script=os.path.join(src, "run"), build=None,
                                           cwd=home, user=TEST_UID, unset=["RUN_ROOT"]), 60)
        self.assertEqual(rc, 1, again)
        self.assertEqual(again.replace("RUN_ROOT=%s " % root, ""), out.replace("RUN_ROOT=%s " % root, ""))
        self.assertNotIn("sudo", again)
        # Its programs as root built them: the phone starts.
        run = self.start(root, pasted=commands[0], user=TEST_UID, build=None, cwd=home)
        self.assertTrue(run.out.wait(r"^run: bootsplash started ", 120), run.out.text())
        self.interrupt(run, root)
        # A checkout of the user's own, in its home.
        done = subprocess.run(["bash", "-c", commands[1]], cwd=home, capture_output=True, text=True,
                              env=dict(os.environ, PATH=USER_PATH, HOME=home), preexec_fn=as_user(TEST_UID))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(os.stat(os.path.join(home, os.path.basename(src), "run")).st_uid, TEST_UID)

    def test_the_holder_of_the_sip_port_is_named_and_stopped_as_printed(self):
        # (what, the holder's uid, ./run's (None: root), the holder named)
        cases = [("the user's own", TEST_UID, TEST_UID, True),
                 ("root's, to a user", 0, TEST_UID, False),
                 ("a user's, to root", TEST_UID, None, True)]
        me = os.geteuid()
        for what, owner, user, named in cases:
            with self.subTest(what):
                if me:
                    # A user is the user of the first row; the rows of
                    # root or another uid need root's rights.
                    if owner == 0 or user is None:
                        needs_root(self, "a SIP port held by root or another uid")
                    owner, user = me, None
                address = own_loopback_address(1)
                holder = subprocess.Popen(["/usr/bin/python3", "-c", "import socket, sys; s = socket.socket(socket.AF_INET,"
                                           " socket.SOCK_DGRAM); s.bind((sys.argv[1], 5060)); print(flush=True);"
                                           " sys.stdin.read()", address], stdin=subprocess.PIPE,
                                          stdout=subprocess.PIPE, preexec_fn=as_user(owner) if owner != me else None)
                self.addCleanup(holder.communicate)
                self.addCleanup(holder.kill)
                holder.stdout.readline()
                root = os.path.join(self.user_folder() if user else self.folder(), "root")
                rc, out = self.finish(self.start(root, address=address, user=user), 60)
                self.assertEqual(rc, 1, out)
                self.assertNotIn("run: stopp", out)
                if named:
                    whose = "this user" if owner == (me if user is None else user) else "uid %d" % owner
                    self.assertIn("its SIP port 5060 (UDP) is in use by python3 (pid %d), a program of %s;" % (
                        holder.pid, whose), out)
                    done = subprocess.run(["bash", "-c", self.last_command(out)], capture_output=True, text=True,
                                          env=dict(os.environ, PATH=USER_PATH),
                                          preexec_fn=as_user(user) if user else None)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    self.assertEqual(holder.wait(30), -signal.SIGTERM)
                else:
                    self.assertIn("its SIP port 5060 (UDP) is in use by a program of root, another user's, which this"
                                  " user may not stop;", out)
                    self.assertTrue(out.endswith(" or ask root to stop it\n"), out)
                holder.kill()
                holder.communicate()

    def test_a_bind_that_fails_names_the_command_that_lists_the_addresses(self):
        wrapper = self.wrapper("exec %s -qq -o /dev/null -e trace=bind -e inject=bind:error=EADDRNOTAVAIL %s\n" % (
            sweep.STRACE, shlex.quote(RUN)))
        root = os.path.join(self.folder(), "root")
        rc, out = self.finish(self.start(root, script=wrapper, address=None), 60)
        self.assertEqual(rc, 1, out)
        self.assertIn("run: bind of 127.0.0.1:5060 (to see whether the phone's SIP port is free there): Cannot assign"
                      " requested address: ./run tried no other address", out)
        line = [l for l in out.splitlines() if l.startswith("run: bind of ")][0]
        done = subprocess.run(["bash", "-c", line.rsplit(": ", 1)[1]], capture_output=True, text=True,
                              env=dict(os.environ, PATH=USER_PATH))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("inet 127.0.0.1/8", done.stdout)


# A program that tells how it was started (its working folder and its
# arguments, in PHONE_ROOT/started-NAME) and ends with status 3.
TELLS_ITS_START = """#!/usr/bin/python3
import json, os, sys
with open(os.path.join(os.environ["PHONE_ROOT"], "started-" + os.path.basename(sys.argv[0])), "w") as f:
    json.dump([os.getcwd()] + sys.argv[1:], f)
sys.exit(3)
"""

# ./run whose stop finds /proc unreadable: its listing fails (EIO) from
# the stop's first step on.
PROC_FAILS_IN_THE_STOP = """import errno
from runphone import procs, supervisor
listdir, stop = os.listdir, supervisor.Run.stop
stopping = []


def failing(path=".", *rest):
    if stopping and os.path.normpath(os.fsdecode(path)) == "/proc":
        if len(stopping) == 1:
            # Its own programs end before it looks for the rest in /proc.
            stopping.append(1)
            sys.stderr.write("test: /proc read in the stop while these ran: %s\\n" % " ".join(
                child.name for child in stopping[0].children.programs if procs.ended(child.proc) is None))
        raise OSError(errno.EIO, os.strerror(errno.EIO), path)
    return listdir(path, *rest)


def stop_failing(self, *rest, **kw):
    stopping.append(self)
    return stop(self, *rest, **kw)


os.listdir, supervisor.Run.stop = failing, stop_failing
sys.exit(supervisor.main(sys.argv))
"""


def core_files_in_the_working_folder():
    """Whether the host's core pattern has the kernel write a core file
    named core (no pid, no other part) into the crashed program's
    working folder."""
    with open("/proc/sys/kernel/core_pattern") as f, open("/proc/sys/kernel/core_uses_pid") as g:
        return f.read().strip() == "core" and g.read().strip() == "0"


def hard_limit_way_out(soft, hard):
    """The way out ./run names where the process limit met is soft and the
    hard one leaves no room for a phone: the administrator's (a regex)."""
    needed = soft + procs.PHONE_TASKS
    return (r"this user's processes and threads(?: \(\d+\))? met their limit \(ulimit -u: %d\), and its hard limit %d"
            r" leaves no room for the %d a phone takes besides the rest: end some of them, or ask an administrator to"
            r" raise this user's hard limit to %d \(a line \"\S+ hard nproc %d\" in /etc/security/limits.conf, then a"
            r" new login\), then start ./run again" % (soft, hard, procs.PHONE_TASKS, needed, needed))


def within_folder(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


class ProgramsTable(RunCase):
    """The programs' table drives every program ./run starts, each in its
    own working folder in the run's folder."""

    def test_a_row_changed_changes_the_start_of_its_program(self):
        # Each row's program a stand-in that tells how it was started and
        # ends, one argument added to the row's: ./run starts it in its
        # step, with the row's arguments, in work/NAME, and tells its end.
        # (row, ./run's options, what ./run says, the arguments given,
        # {pid}: ./run's)
        from runphone import table
        cases = [("dspimage", (), r"^run: dspimage failed \(status 3; it printed nothing\)$",
                  ["{root}/kolven/vopp/494E003ce4.680.00", "--changed"]),
                 ("pbx", ("--tls",), r"^run: pbx ended as it started \(status 3; ",
                  ["--root", "{root}", "--lease", "{address}", "--mac", table.MAC1, "--watch-pid", "{pid}", "--changed",
                   "--tls"]),
                 ("bootsplash", (), r"^run: bootsplash ended as it started \(status 3; ", ["--changed"]),
                 ("factorytest", ("--production",), r"^run: factorytest ended \(status 3\): starting it again$",
                  ["--changed"])]
        address = own_loopback_address()
        for name, options, said, args in cases:
            with self.subTest(name):
                program = os.path.join(self.folder(), name)
                with open(program, "w") as f:
                    f.write(TELLS_ITS_START)
                os.chmod(program, 0o755)
                field = "built" if table.row(name).built else "source"
                body = ("from runphone import table\n"
                        "table.TABLE[:] = [p._replace(%s=%r, args=p.args + ('--changed',)) if p.name == %r else p"
                        " for p in table.TABLE]\n" % (
                            field, program, name) + STARTED)
                script = standin.write(os.path.join(self.folder(), "run"), SRC, body)
                root = os.path.join(self.folder(), "root")
                run = self.start(root, *options, script=script, address=address)
                wait_for(lambda: re.search(said, run.out.text(), re.M) or run.poll() is not None, 120)
                if run.poll() is None:
                    run.terminate()
                rc, out = self.finish(run, 120)
                self.assertRegex(out, re.compile(said, re.M))
                self.assertFalse(traceback_in(out), out)
                with open(os.path.join(root, "started-" + name)) as f:
                    started = json.load(f)
                self.assertEqual(started, [os.path.join(root, "work", name)] + [
                    a.format(root=root, address=address, pid=run.pid) for a in args], out)

    def test_a_program_works_in_the_runs_folder_and_its_crash_names_its_core_file(self):
        # A board that writes a file by a relative name, raises its core
        # limit (as phonecore and deskui do) and crashes: both files land in
        # its working folder in the run's folder, none where ./run was
        # started, and the crash's line names the core file where the
        # host's core pattern has the kernel write one into that folder.
        build = self.build_with({"platform/board/simboard": "echo here >written\nulimit -c unlimited\n"
                                                            "echo 'simboard: crashing'\nkill -SEGV $$\n"})
        root, here = os.path.join(self.folder(), "root"), self.folder()
        rc, out = self.finish(self.start(root, build=build, cwd=here), 120)
        self.assertEqual(rc, 1, out)
        work = os.path.join(root, "work", "simboard")
        self.assertTrue(os.path.exists(os.path.join(work, "written")), out)
        self.assertEqual(os.listdir(here), [], out)
        told = re.search(r"^run: simboard ended as it started \(killed by SIGSEGV(?:, its core file ([^;]*))?; its"
                         r" log's last line: simboard: crashing; ", out, re.M)
        self.assertTrue(told, out)
        if core_files_in_the_working_folder():
            self.assertEqual(told.group(1), os.path.join(work, "core"), out)
            self.assertTrue(os.path.isfile(told.group(1)), out)

    def test_the_core_file_is_named_as_the_core_pattern_and_core_uses_pid_name_it(self):
        # The kernel's settings set through ./run's seam; a board that
        # leaves the file the kernel would (no core of its own: its limit
        # 0) and crashes. (core_pattern, core_uses_pid, the file, the one
        # named: None for none)
        cases = [("core", "1", "core.$$", "core.{pid}"),
                 ("core", "0", "core", "core"),
                 ("core.%p", "1", "core.$$", "core.{pid}"),
                 ("%e-%p.core", "0", "sh-$$.core", "sh-{pid}.core"),
                 ("|/bin/false %p", "1", "core.$$", None)]
        for pattern, uses_pid, leaves, named in cases:
            with self.subTest(pattern=pattern, uses_pid=uses_pid):
                settings = self.folder()
                for name, value in (("pattern", pattern), ("uses_pid", uses_pid)):
                    with open(os.path.join(settings, name), "w") as f:
                        f.write(value + "\n")
                body = ("from runphone import endings\nendings.CORE_PATTERN, endings.CORE_USES_PID = %r, %r\n" % (
                    os.path.join(settings, "pattern"), os.path.join(settings, "uses_pid")) + STARTED)
                script = standin.write(os.path.join(self.folder(), "run"), SRC, body)
                build = self.build_with({"platform/board/simboard": 'ulimit -c 0\necho $$ >"$PHONE_ROOT/board.pid"\n'
                                                                    ': >"%s"\nkill -SEGV $$\n' % leaves})
                root = os.path.join(self.folder(), "root")
                rc, out = self.finish(self.start(root, build=build, script=script), 120)
                self.assertEqual(rc, 1, out)
                with open(os.path.join(root, "board.pid")) as f:
                    pid = int(f.read())
                told = re.search(r"^run: simboard ended as it started \(killed by SIGSEGV(?:, its core file ([^;]*))?;",
                                 out, re.M)
                self.assertTrue(told, out)
                self.assertEqual(told.group(1), named and os.path.join(root, "work", "simboard", named.format(pid=pid)),
                                 out)

    def test_a_start_the_process_limit_refuses_names_ulimit_u_and_its_raise_pastes(self):
        # As a user of its own (no other process of it), under a process
        # limit (soft, hard): wherever a start is refused (./run's own third
        # process at 3; the PBX stand-in's, kamailio's, the GUI's, Xvfb's, a
        # stand-in tool's further on), ./run says once which and names the
        # limit and the command that raises it, which works as printed in a
        # shell under that limit; no log holds a traceback.
        # (soft, hard, the program whose start the sentence names: None, any;
        # at 23 and 25 the GUI's and the stand-in tools' forks are refused
        # as the phone starts)
        for soft, hard, named in [(3, 6, "table"), (10, 20, None), (15, 30, None), (20, 40, None), (23, 46, None),
                                  (25, 50, None)]:
            with self.subTest(ulimit=soft):
                wrapper = os.path.join(self.user_folder(), "run-limited")
                with open(wrapper, "w") as f:
                    f.write("#!/bin/sh\nexec prlimit --nproc=%d:%d %s\n" % (soft, hard, shlex.quote(RUN)))
                os.chmod(wrapper, 0o755)
                root = os.path.join(self.user_folder(), "root")
                run = self.start(root, script=wrapper, user=TEST_UID)
                started = "warning and error lines while the phone started"
                wait_for(lambda: procs.LIMIT_MET in run.out.text() or started in run.out.text()
                         or run.poll() is not None, 240)
                if run.poll() is None:
                    os.killpg(run.pid, signal.SIGINT)
                rc, out = self.finish(run, 120)
                # (a start refused once the programs run leaves ./run running: stopped here)
                self.assertIn(rc, (1, 130), out)
                # (each hard limit here leaves no room for a phone: the administrator's way)
                way_out = hard_limit_way_out(soft, hard) + "()$"
                told = re.findall(r"^run: (.*)" + way_out, out, re.M)
                # (near the phone's own count, a host whose programs run fewer
                # threads starts it whole: then nothing may be told)
                whole = soft >= 23 and started in out and procs.LIMIT_MET not in out
                self.assertEqual(len(told), 0 if whole else 1, out)
                self.assertEqual(out.count("met their limit"), 0 if whole else 1, out)
                if named:
                    start = re.match(r"the start of (?:the log writer of )?(\S+) \(", told[0][0])
                    self.assertTrue(start, out)
                    self.assertIn(start.group(1), [p.name for p in __import__("runphone.table").table.TABLE])
                self.assertFalse(traceback_in(out), out)
                # (a stand-in tool's "Cannot fork" in a log: its own last
                # line names the limit there too)
                for top, _, files in os.walk(root):
                    for name in files:
                        if name.endswith((".log", ".txt", ".out")):
                            text = text_of(os.path.join(top, name))
                            self.assertFalse(traceback_in(text), "%s:\n%s" % (os.path.join(top, name), text))
                            if re.search(r"/platform/tools/\S+: \d+: Cannot fork", text):
                                self.assertIn(procs.LIMIT_MET, text, os.path.join(top, name))
                if whole:
                    self.assertEqual(processes_of(root), [])
                    continue
                self.assertEqual(processes_of(root), [])

    def test_a_fork_refused_where_it_cannot_see_what_holds_the_count_names_the_limit(self):
        # procs.start as a user under a process limit (soft 6) whose other
        # processes (5 held here) lie outside its view: it runs in a pid
        # namespace of its own with its own /proc, as in a container, so
        # the count it sees (1) is far under the limit. Only the refused
        # fork says the limit was met: its advice names it all the same.
        needs_root(self, "processes of another uid and a pid namespace")
        soft, held = 6, 5
        holders = []
        try:
            for _ in range(held):
                holders.append(subprocess.Popen(["sleep", "600"], preexec_fn=as_user(TEST_UID)))
            code = ("import errno, os, resource, sys\n"
                    "sys.path.insert(0, %r)\n"
                    "from runphone import procs\n"
                    "resource.setrlimit(resource.RLIMIT_NPROC, (%d, resource.getrlimit(resource.RLIMIT_NPROC)[1]))\n"
                    "os.setgroups([]); os.setgid(%d); os.setuid(%d)\n"
                    "try:\n"
                    "    procs.start(['true']).wait()\n"
                    "    print('started')\n"
                    "except OSError as e:\n"
                    "    print('refused' if e.errno == errno.EAGAIN else 'failed: ' + str(e))\n"
                    "    print(getattr(e, 'advice', None))\n" % (
                        os.path.join(SRC, "scripts"), soft, TEST_UID, TEST_UID))
            done = subprocess.run(["unshare", "--pid", "--fork", "--mount-proc", sys.executable, "-B", "-c", code],
                                  capture_output=True, text=True, timeout=60)
        finally:
            for holder in holders:
                holder.kill()
                holder.wait()
        self.assertEqual(done.returncode, 0, done.stderr)
        told = done.stdout.splitlines()
        self.assertEqual(told[:1], ["refused"], done.stdout + done.stderr)
        advice = told[1]
        # (a pids cgroup near the phone's count is named first, where it
        # holds the test; a low hard limit has the administrator's way)
        if "pids.max" not in advice:
            self.assertTrue(advice.startswith("this user's processes and threads %sulimit -u: %d)" % (
                procs.LIMIT_MET, soft)), advice)
            self.assertRegex(advice, r"ulimit -Su %d$|limits\.conf, then a new login\), then start \./run again$" % (
                soft + procs.PHONE_TASKS))

    def test_a_build_step_the_process_limit_refuses_names_ulimit_u(self):
        # A build of twenty steps side by side as a user of its own under a
        # process limit (8, 16): ninja's start of a step is refused, and
        # ./run names the limit and its raise after the build's lines.
        src = self.standin_tree("exit 1\n", ["dpkg"], owner=TEST_UID)
        with open(os.path.join(src, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.16)\nproject(wide NONE)\nforeach(i RANGE 1 20)\n"
                    "  add_custom_target(step${i} ALL COMMAND sleep 2)\nendforeach()\n")
        wrapper = os.path.join(self.user_folder(), "run-limited")
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\nexec prlimit --nproc=8:16 %s\n" % shlex.quote(os.path.join(src, "run")))
        os.chmod(wrapper, 0o755)
        root = os.path.join(self.user_folder(), "root")
        rc, out = self.finish(self.start(root, script=wrapper, build=None, cwd=src, user=TEST_UID), 120)
        self.assertNotEqual(rc, 0, out)
        self.assertRegex(out, re.compile(
            r"^run: the build could not start a process \(its lines above\): " + hard_limit_way_out(8, 16) + "$", re.M))
        self.assertEqual(out.count("met their limit"), 1, out)
        self.assertFalse(traceback_in(out), out)


class Endings(WholeRunCase):
    """Every ending told by its cause, and a stop that ends all it started."""

    def started(self, root, **kw):
        run = self.start(root, **kw)
        self.assertTrue(run.out.wait(r"^run: simboard, deskui, phonecore and the PBX stand-in started", 240),
                        run.out.text())
        return run

    def test_every_process_works_in_the_runs_folder_and_a_killed_kamailio_is_told_killed(self):
        root = os.path.join(self.folder(), "root")
        run = self.started(root)
        # (./run itself stays where it was started: it writes nothing there)
        found = [(pid, cmdline) for pid, cmdline in processes_of(root) if pid != run.pid]
        self.assertTrue(found)
        outside = []
        for pid, cmdline in found:
            try:
                cwd = os.readlink("/proc/%d/cwd" % pid)
            except OSError:
                continue  # (ended meanwhile)
            if not within_folder(cwd, root):
                outside.append("%d %s: %s" % (pid, cmdline, cwd))
        self.assertEqual(outside, [], run.out.text())
        # The PBX stand-in's kamailio killed: the stand-in tells how it
        # ended, and ./run shows it.
        with open(os.path.join(root, "pbx", "kamailio.pid")) as f:
            os.kill(int(f.read()), signal.SIGKILL)
        self.assertTrue(run.out.wait(r"^run: pbx stopped \(status 1\); the last lines of %s:$" % re.escape(
            os.path.join(root, "logs", "pbx.log")), 60), run.out.text())
        self.assertTrue(run.out.wait(r"^       pbx: kamailio stopped \(killed by SIGKILL; see %s\), so the PBX"
                                     r" stand-in stopped$" % re.escape(os.path.join(root, "pbx", "kamailio.log")), 30),
                        run.out.text())
        # What no longer works, its logs and the way out.
        way = run.out.wait(r"^run: so the phone has no PBX: it cannot register, call or be called, nor fetch its"
                           r" provisioning; the rest runs on \(its logs: %s and %s\): to have it back, stop ./run"
                           r" with Ctrl-C and start it again: (.*)$" % (
                               re.escape(os.path.join(root, "logs", "pbx.log")),
                               re.escape(os.path.join(root, "pbx", "kamailio.log"))), 30)
        self.assertTrue(way, run.out.text())
        again = way.group(1)
        # deskui crashed (it raises its own core limit): its line names the
        # core file in its working folder, where the host's core pattern
        # has the kernel write one there.
        deskui, = [pid for pid, cmdline in processes_of(root) if cmdline.endswith("/deskui/app/deskui")]
        os.kill(deskui, signal.SIGSEGV)
        told = run.out.wait(r"^run: deskui stopped \(killed by SIGSEGV(?:, its core file (.*))?\); the last lines"
                            r" of ", 120)
        self.assertTrue(told, run.out.text())
        if core_files_in_the_working_folder():
            self.assertEqual(told.group(1), os.path.join(root, "work", "deskui", "core"), run.out.text())
            self.assertTrue(os.path.isfile(told.group(1)))
        self.interrupt(run, root)
        # Started again as printed: the whole phone starts.
        run = self.start(root, pasted=again)
        self.assertTrue(run.out.wait(r"^run: simboard, deskui, phonecore and the PBX stand-in started", 240),
                        run.out.text())
        self.interrupt(run, root)

    def test_a_board_that_died_before_the_phone_registered_gives_no_guide_but_the_way_out(self):
        # The GUI's readiness held back past the daemon's registration: the
        # board killed then, before ./run takes the phone for up.
        build, release = self.gui_held_build()
        root = os.path.join(self.folder(), "root")
        run = self.started(root, build=build)
        self.assertTrue(wait_for(lambda: follow.REGISTERED in text_of(os.path.join(root, "logs", "phonecore.log")),
                                 self.REGISTERED), run.out.text())
        with open(os.path.join(root, "tmp", "simboard", "simboard.pid")) as f:
            os.kill(int(f.read()), signal.SIGKILL)
        way = run.out.wait(r"^run: so the phone has no board: .*: to have it back, stop ./run with Ctrl-C and start it"
                           r" again: (.*)$", 60)
        self.assertTrue(way, run.out.text())
        self.assertTrue(parses(way.group(1)), way.group(1))
        os.write(release, b"x")
        self.assertTrue(run.out.wait(r"^run: the phone has registered, but simboard stopped \(see above\), so no"
                                     r" guide: its commands need the whole phone: stop ./run with Ctrl-C and start it"
                                     r" again: %s$" % re.escape(way.group(1)), 120), run.out.text())
        self.assertNotIn("run: the front panel", run.out.text())
        self.interrupt(run, root)

    def test_the_programs_logs_are_capped_and_the_last_kept(self):
        # A board that writes a line of 1 kB every 10 ms beside itself;
        # ./run's cap 64 kB: its log and the one before stay within the cap
        # and what one turn of the follower adds, no other is kept.
        build = self.build_with({"platform/board/simboard": "(while :; do printf 'board: %%01000d\\n' 0; sleep 0.01;"
                                                            " done) &\nexec %s\n" % shlex.quote(
                                                                os.path.join(BUILD, "platform", "board", "simboard"))})
        script = standin.write(os.path.join(self.folder(), "run"), SRC,
                               "from runphone import logfiles\nlogfiles.LOG_CAP = 65536\n" + STARTED)
        root = os.path.join(self.folder(), "root")
        run = self.started(root, build=build, script=script)
        log = os.path.join(root, "logs", "simboard.log")
        self.assertTrue(wait_for(lambda: os.path.exists(log + ".1") or run.poll() is not None, 120), run.out.text())
        # (what came before the follower, during the start, is the first
        # cut's: the second's is within the cap)
        first = os.stat(log + ".1").st_ino
        self.assertTrue(wait_for(lambda: os.stat(log + ".1").st_ino != first or run.poll() is not None, 120),
                        run.out.text())
        for path in (log, log + ".1"):
            self.assertLess(os.path.getsize(path), 65536 + 32768, path)
        self.assertEqual(sorted(n for n in os.listdir(os.path.dirname(log)) if n.startswith("simboard.")),
                         ["simboard.log", "simboard.log.1"])
        # Cut short, the log goes on from its start (no hole before it).
        with open(log, "rb") as f:
            self.assertNotIn(b"\0", f.read())
        self.interrupt(run, root)

    def test_a_stop_that_cannot_read_proc_ends_all_it_started_and_names_the_read(self):
        # The board leaves a process of its own in its group that outlives
        # a SIGTERM (as a helper may); /proc unreadable from the stop on.
        build = self.build_with({"platform/board/simboard": "(trap '' TERM; exec sleep 600) &\nexec %s\n" % (
            shlex.quote(os.path.join(BUILD, "platform", "board", "simboard")))})
        root = os.path.join(self.folder(), "root")
        run = self.started(root, build=build, script=standin.write(os.path.join(self.folder(), "run"), SRC,
                                                                   PROC_FAILS_IN_THE_STOP))
        self.assertTrue([cmdline for _, cmdline in processes_of(root) if cmdline == "sleep 600"], run.out.text())
        os.killpg(run.pid, signal.SIGINT)
        rc, out = self.finish(run, 120)
        left = processes_of(root)
        self.assertEqual(left, [], out)
        self.assertEqual(rc, 130, out)
        self.assertIn("\nrun: while it stopped, it could not read /proc (Input/output error) to find the processes its"
                      " programs started that outlived them: each program it started itself has ended; dmesg tells"
                      " more\n", out)
        self.assertNotIn("RUN_ROOT", out[out.index("run: stopping"):])
        self.assertIn("\ntest: /proc read in the stop while these ran: \n", out)
        self.assertRegex(out, r"\nrun: stopping\n(.*\n)*run: stopped; logs in ")
        self.assertFalse(traceback_in(out), out)


class Limits(WholeRunCase):
    """A limit a start meets named by its cause (this user's soft or hard
    process limit, a pids cgroup), the stand-in's refused threads one line,
    its full disk one sentence, a way out that starts the phone as pasted,
    and a crash's core file named where it lies."""

    STARTED = "warning and error lines while the phone started"

    def limited(self, root, prefix, user=None, script=RUN, **kw):
        """./run in root behind prefix (a shell's words put before it): its
        status and output once it told a limit met, or started the phone, or
        ended (then stopped)."""
        wrapper = os.path.join(self.folder() if user is None else self.user_folder(), "run-limited")
        with open(wrapper, "w") as f:
            f.write("#!/bin/bash\n%s exec %s\n" % (prefix, shlex.quote(script)))
        os.chmod(wrapper, 0o755)
        run = self.start(root, script=wrapper, user=user, **kw)
        wait_for(lambda: procs.LIMIT_MET in run.out.text() or self.STARTED in run.out.text() or
                 run.poll() is not None, 240)
        if run.poll() is None:
            os.killpg(run.pid, signal.SIGINT)
        return self.finish(run, 120)

    def assert_no_traceback_in_logs(self, root):
        for top, _, files in os.walk(root):
            for name in files:
                if name.endswith((".log", ".txt", ".out")):
                    text = text_of(os.path.join(top, name))
                    self.assertFalse(traceback_in(text), "%s:\n%s" % (os.path.join(top, name), text))

    def test_a_soft_process_limit_is_named_once_and_its_raise_pasted_starts_the_phone(self):
        # As a user of its own under a soft process limit (the hard one
        # left as it is): ./run names the limit once, no log holds a
        # traceback, and its way out, the soft limit raised by what a phone
        # takes, pasted in a shell under that limit starts the whole phone.
        hard = resource.getrlimit(resource.RLIMIT_NPROC)[1]
        for soft in (10, 20, 22):
            with self.subTest(ulimit=soft):
                if hard != resource.RLIM_INFINITY and hard < soft + procs.PHONE_TASKS:
                    self.skipTest("this host's hard process limit %d leaves no room to raise it" % hard)
                root = os.path.join(self.user_folder(), "root")
                rc, out = self.limited(root, "ulimit -Su %d &&" % soft, user=TEST_UID)
                told = re.findall(r"^run: .*: this user's processes and threads(?: \(\d+\))? met their limit \(ulimit"
                                  r" -u: %d\): end some of them, or raise the soft limit in the shell that starts"
                                  r" ./run \(room for the %d a phone takes\), then start ./run again: (ulimit -Su %d)$"
                                  % (soft, procs.PHONE_TASKS, soft + procs.PHONE_TASKS), out, re.M)
                # (at 22 a host whose programs run fewer threads starts it whole)
                if soft == 22 and self.STARTED in out and procs.LIMIT_MET not in out:
                    continue
                self.assertEqual(len(told), 1, out)
                self.assertEqual(out.count(procs.LIMIT_MET), 1, out)
                self.assertFalse(traceback_in(out), out)
                self.assert_no_traceback_in_logs(root)
                self.assertEqual(processes_of(root), [])
                rc, out = self.limited(root, "ulimit -Su %d && %s &&" % (soft, told[0]), user=TEST_UID)
                self.assertIn(self.STARTED, out)
                self.assertNotIn(procs.LIMIT_MET, out)

    def test_a_pids_cgroup_at_its_limit_is_named_with_its_own_way_out(self):
        # ./run (root's: no process limit of its own) in a pids cgroup of
        # its own that holds 12: the cgroup's limit named, and its raise
        # pasted as printed raises it.
        needs_root(self, "a pids cgroup of its own")
        base = next((f for f in procs.pids_cgroups() if os.access(f, os.W_OK)), None)
        if base is None:
            # (the host read-only here: its pids hierarchy mounted anew in
            # this case's own folder)
            base = self.folder("run-cgroup-")
            if subprocess.run(["mount", "-n", "-t", "cgroup", "-o", "pids", "pids", base]).returncode != 0:
                self.skipTest("no pids cgroup this test may make one in")
            self.addCleanup(subprocess.run, ["umount", "-n", "-l", base])
            base = next((f for f in procs.pids_cgroups() if os.access(f, os.W_OK)), None)
            self.assertIsNotNone(base, procs.pids_cgroups())
        group = os.path.join(base, "run-test-%d" % os.getpid())
        os.mkdir(group)
        self.addCleanup(lambda: wait_for(lambda: rmdir_quietly(group), 30))
        with open(os.path.join(group, "pids.max"), "w") as f:
            f.write("12\n")
        root = os.path.join(self.folder(), "root")
        rc, out = self.limited(root, "echo $$ >%s &&" % shlex.quote(os.path.join(group, "cgroup.procs")))
        told = re.findall(r"^run: .*: the processes and threads \(\d+\) of the cgroup %s met their limit \(pids.max:"
                          r" 12\): end some of them, or raise that limit \(room for the %d a phone takes\), then start"
                          r" ./run again: (echo \d+ >%s)$" % (
                              re.escape(group), procs.PHONE_TASKS, re.escape(os.path.join(group, "pids.max"))), out,
                          re.M)
        self.assertEqual(len(told), 1, out)
        self.assertEqual(out.count(procs.LIMIT_MET), 1, out)
        self.assertNotIn("ulimit", out)
        self.assertFalse(traceback_in(out), out)
        subprocess.run(["bash", "-c", told[0]], check=True)
        self.assertGreaterEqual(int(text_of(os.path.join(group, "pids.max"))), 12 + procs.PHONE_TASKS)

    def test_a_refused_start_in_the_standin_names_the_limit_once_its_starts_ended(self):
        # The stand-in's last line for a fork refused, as a user of its own
        # whose count is far below its limit by then (what the refused fork
        # started has ended): the limit named all the same.
        needs_another_uid(self, "a user of its own")
        code = ("import errno, os, sys; sys.path.insert(0, %r); import pbx;"
                " print(pbx.shortage(OSError(errno.EAGAIN, os.strerror(errno.EAGAIN)), \"/\"))" % os.path.join(
                    SRC, "tests", "peers", "pbx"))
        done = subprocess.run(["prlimit", "--nproc=50:", "/usr/bin/python3", "-B", "-c", code], capture_output=True,
                              text=True, preexec_fn=as_user(TEST_UID), cwd="/")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("pbx: a system call: Resource temporarily unavailable: this user's processes and threads met"
                      " their limit (ulimit -u: 50)", done.stdout)

    def test_the_provisioning_servers_refused_threads_are_one_line_each_and_its_stop_holds(self):
        # The stand-in's web server as a user of its own that may run no
        # second thread: a request's thread refused is one line naming the
        # limit (once), and SIGTERM still stops it, no traceback.
        needs_another_uid(self, "a user of its own")
        www = self.folder()
        os.chmod(www, 0o755)
        server = subprocess.Popen(["prlimit", "--nproc=1:", "/usr/bin/python3", "-B",
                                   os.path.join(SRC, "tests", "peers", "prov_http_server.py"), "--port", "0", "--root",
                                   www], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                  preexec_fn=as_user(TEST_UID), cwd="/")
        self.addCleanup(lambda: server.poll() is not None or server.kill())
        port = int(server.stdout.readline().split()[1])
        for _ in range(2):
            with socket.create_connection(("127.0.0.1", port), 10) as c:
                c.sendall(b"GET / HTTP/1.0\r\n\r\n")
                c.settimeout(10)
                self.assertEqual(c.recv(100), b"")
        server.terminate()
        _, err = server.communicate(timeout=30)
        self.assertEqual(server.returncode, 0, err)
        self.assertFalse(traceback_in(err), err)
        self.assertEqual(len(err.splitlines()), 1, err)
        self.assertRegex(err, r"^prov_http_server: a request from 127.0.0.1:\d+ was dropped: the start of its thread"
                              r" was refused \(can't start new thread\): this user's processes and threads \(\d+\)"
                              r" met their limit \(ulimit -u: 1\)")

    def test_a_full_disk_under_the_standin_is_one_sentence(self):
        # The stand-in started on a file system it fills first (its log's
        # first line written): one sentence of ./run's, of the one shape
        # whichever file met it first (Failures' full-disk row), no
        # traceback quoted or in its log. (what, /tmp's size, how it fills it)
        shape = (r"^run: /tmp/root\S*: [^:]+: the file system of /tmp/root\S* \(mounted on /tmp\) is full: \./run"
                 r" needs about 50 MB free there: free some space on it, then start \./run again: \S.*$")
        for what, size, fill in (
                ("its blocks, its folders still made", "64m",
                 "f = open(os.path.join(root, 'fill'), 'wb', buffering=0)\n"
                 "try:\n    while True:\n        f.write(bytes(65536))\nexcept OSError:\n    pass\n"),
                # (./run makes the stand-in's folder before it starts it;
                # started by itself the stand-in makes it: here it is gone)
                ("its inodes, before the stand-in makes its own folder", "64m,nr_inodes=4096",
                 # (and each inode the phone's programs free as they
                 # replace a file taken at once)
                 "import itertools, threading\n"
                 "os.rmdir(os.path.join(root, 'pbx'))\n"
                 "full = threading.Event()\n"
                 "def fill():\n"
                 "    for n in itertools.count():\n"
                 "        try:\n            open(os.path.join(root, 'fill%d' % n), 'w').close()\n"
                 "        except OSError:\n            full.set()\n"
                 "threading.Thread(target=fill, daemon=True).start()\nfull.wait()\n")):
            with self.subTest(what):
                script = ("import os, runpy, sys\n"
                          "sys.stderr.write('pbx: filling\\n'); sys.stderr.flush()\n"
                          "root = os.environ['PHONE_ROOT']\n" + fill +
                          "sys.argv[0] = %r\nrunpy.run_path(sys.argv[0], run_name='__main__')\n" % os.path.join(
                              SRC, "tests", "peers", "pbx", "pbx.py"))
                body = ("from runphone import table\ntable.TABLE[:] = [p._replace(source='/tmp/bin/pbx-filling.py')"
                        " if p.name == 'pbx' else p for p in table.TABLE]\n" + STARTED)
                run = standin.prologue(SRC) + body
                setup = ("mkdir -m 1777 /tmp/.X11-unix; mkdir /tmp/bin && cat >/tmp/bin/pbx-filling.py <<'EOF'\n%sEOF\n"
                         "cat >/tmp/bin/run <<'EOF'\n%sEOF\nchmod 755 /tmp/bin/run /tmp/bin/pbx-filling.py" % (
                             script, run))
                rc, out = Failures.private_tmp(self, "/tmp/root", setup, size, script="/tmp/bin/run")
                said = [line for line in out.splitlines() if line.startswith("run: ") and not line.startswith((
                    "run: stopping", "run: stopped", "run: bootsplash started"))]
                self.assertEqual(len(said), 1, out)
                self.assertRegex(said[0], shape)
                self.assertNotIn("Errno", out)
                self.assertFalse(traceback_in(out), out)
                self.assertEqual(lines_of(out, "status"), ["1"], out)

    def test_a_crash_of_phonecore_kamailio_or_simboard_names_its_core_file_in_its_working_folder(self):
        # phonecore and simboard raise their own core limits, kamailio works in
        # work/kamailio: a SIGSEGV to each leaves its core file there, named
        # in the line of its end (where the host's core pattern has the
        # kernel write one into the working folder).
        root = os.path.join(self.folder(), "root")
        run = self.start(root)
        self.assertTrue(run.out.wait(r"^run: simboard, deskui, phonecore and the PBX stand-in started", 240),
                        run.out.text())
        phonecore, = [pid for pid, cmdline in processes_of(root) if "/phonecore/core/phonecore" in cmdline]
        os.kill(phonecore, signal.SIGSEGV)
        told = run.out.wait(r"^run: phonecore stopped \(killed by SIGSEGV(?:, its core file (.*))?\)", 120)
        self.assertTrue(told, run.out.text())
        with open(os.path.join(root, "pbx", "kamailio.pid")) as f:
            os.kill(int(f.read()), signal.SIGSEGV)
        pbx = run.out.wait(r"^       pbx: kamailio stopped \(killed by SIGSEGV(?:, its core file ([^;]*))?; see ", 120)
        self.assertTrue(pbx, run.out.text())
        # (the board raises its soft core limit as the daemon does)
        with open(os.path.join(root, "tmp", "simboard", "simboard.pid")) as f:
            os.kill(int(f.read()), signal.SIGSEGV)
        board = run.out.wait(r"^run: simboard stopped \(killed by SIGSEGV(?:, its core file ([^)]*))?\)", 120)
        self.assertTrue(board, run.out.text())
        if core_files_in_the_working_folder():
            for found, name in ((told, "phonecore"), (pbx, "kamailio"), (board, "simboard")):
                self.assertEqual(found.group(1), os.path.join(root, "work", name, "core"), run.out.text())
                self.assertTrue(os.path.isfile(found.group(1)))
        self.interrupt(run, root)

    def test_the_folder_a_way_out_suggests_in_the_checkout_is_ignored_by_git(self):
        # (the second folder's name a refused ./run suggests, and that one's
        # second phone's)
        for rel in ("run-root-2", "run-root-22", "run-root", "run-root2"):
            with self.subTest(rel):
                done = subprocess.run(["git", "-c", "safe.directory=*", "-C", SRC, "check-ignore", "-q", "--no-index",
                                       rel + "/x"])
                self.assertEqual(done.returncode, 0, rel)

    def test_a_lack_of_descriptors_ends_with_its_raise_which_pastes(self):
        # ulimit -Sn 8: the way out last, pasted in a shell under that
        # limit before ./run: ./run gets past it.
        root = os.path.join(self.folder(), "root")
        rc, out = self.finish(self.limited_run(root, "ulimit -Sn 8 &&"), 60)
        self.assertEqual(rc, 1, out)
        way = re.findall(r"^run: .*: (ulimit -Sn \d+)$", out, re.M)
        self.assertEqual(len(way), 1, out)
        self.assertFalse(traceback_in(out), out)
        run = self.limited_run(root, "ulimit -Sn 8 && %s &&" % way[0])
        self.assertTrue(run.out.wait(r"^run: simboard, deskui, phonecore and the PBX stand-in started", 240),
                        run.out.text())
        self.interrupt(run, root)

    def limited_run(self, root, prefix):
        wrapper = os.path.join(self.folder(), "run-limited")
        with open(wrapper, "w") as f:
            f.write("#!/bin/bash\n%s exec %s\n" % (prefix, shlex.quote(RUN)))
        os.chmod(wrapper, 0o755)
        return self.start(root, script=wrapper)


class LogCut(WholeRunCase):
    """A log cut while its program writes flat out loses no line and
    splits none, in the files and in what ./run shows of it."""

    def test_the_writer_cuts_by_its_size_at_a_line_s_end_and_keeps_each_file_as_written(self):
        # Each file judged as written: NAME.log.1 then NAME.log hold whole
        # lines, one after the other to the last line fed, none in both,
        # the one before the cut at least the cap (a cut made twice leaves
        # it short); the file a reader held from the start keeps the first
        # lines as written (a copy then a truncation would take them from it).
        for seed in range(4):
            with self.subTest(seed=seed):
                fed = WrittenLog(self, seed)
                fed.feed(1 << 30, lambda: None)
                cap, most = fed.CAP, fed.LINE_MOST
                with open(fed.path + ".1", "rb") as f, open(fed.path, "rb") as g:
                    kept, now = f.read(), g.read()
                first = fed.first.read()
                for name, data in (("the first", first), ("NAME.log.1", kept)):
                    self.assertTrue(cap <= len(data) < cap + most, "%s holds %d bytes" % (name, len(data)))
                before, after, held = fed.judged(kept), fed.judged(now), fed.judged(first)
                self.assertEqual(before + after, list(range(before[0], len(fed.lines))), "lines missing or in both")
                self.assertEqual(held, list(range(len(held))), "the first file not as written")
                self.assertLess(len(now), cap + most)
                self.assertEqual(sorted(os.listdir(os.path.dirname(fed.path))), ["board.log", "board.log.1"])

    def test_a_reader_behind_the_writer_reads_across_cuts_it_did_not_ask_for(self):
        # ./run's reader, read after about 1.5 caps fed (the writer a page
        # behind): two cuts may come between two reads, and it reads every
        # line once, in order; also when each read takes less than was fed
        # meanwhile, so that it falls ever further behind.
        for chunk in (logfiles.CHUNK, WrittenLog.CAP // 8):
            with self.subTest(chunk=chunk), mock.patch.object(logfiles, "CHUNK", chunk):
                fed = WrittenLog(self, 7)
                log = logfiles.Log(fed.path)
                read = []
                fed.feed(fed.CAP * 3 // 2, lambda: read.extend(log.lines()))
                read.extend(read_to_end(log))
                self.assertEqual([int(line.split()[0][1:]) for line in read], list(range(len(fed.lines))))

    def test_a_reader_that_looks_in_the_moment_of_a_cut_reads_on(self):
        # Each cut made as the writer makes it, in two steps (NAME moved to
        # NAME.1, then a new NAME), the reader looking between them: a
        # second cut then takes away the NAME.1 it saw, so it holds it at
        # once, and reads every line once, in order.
        path = os.path.join(self.folder(), "board.log")
        written, read = [], []

        def write(count):
            with open(path, "a") as f:
                for _ in range(count):
                    f.write("L%d\n" % len(written))
                    written.append(len(written))
        write(3)
        log = logfiles.Log(path)
        for _ in range(3):
            write(2)
            os.replace(path, path + ".1")
            read.extend(log.lines())
            write(2)
        read.extend(read_to_end(log))
        self.assertEqual([int(line[1:]) for line in read], written)

    def test_a_log_cut_beside_a_writer_flat_out_loses_no_line(self):
        # Once the phone has registered, the board writes 300000 numbered
        # warnings as fast as it can (./run shows each); the cap 1 MB, so
        # its writer cuts its log 4 times meanwhile, at its own pace.
        lines = 300000
        board = os.path.join(BUILD, "platform", "board", "simboard")
        build = self.build_with({"platform/board/simboard": (
            "(while [ ! -e \"$PHONE_ROOT/go\" ]; do sleep 0.1; done; i=0; while [ $i -lt %d ]; do"
            " echo \"Warning: $i\"; i=$((i+1)); done) &\nexec %s\n" % (lines, shlex.quote(board)))})
        script = standin.write(os.path.join(self.folder(), "run"), SRC,
                               "from runphone import logfiles\nlogfiles.LOG_CAP = 1 << 20\n" + STARTED)
        root = os.path.join(self.folder(), "root")
        run = self.start(root, build=build, script=script)
        self.assertTrue(run.out.wait(r"^run: \d+ warning and error lines while the phone started", self.REGISTERED),
                        run.out.text())
        open(os.path.join(root, "go"), "w").close()
        self.assertTrue(run.out.wait(r"^simboard: Warning: %d$" % (lines - 1), 240), run.out.text()[-2000:])
        shown = [int(m) for m in re.findall(r"^simboard: Warning: (\d+)$", run.out.text(), re.M)]
        self.assertEqual(missing(shown, lines), [], "lines ./run did not show")
        numbers, kept = numbered(self, os.path.join(root, "logs", "simboard.log"), r"Warning: (\d+)")
        self.assertEqual(numbers, list(range(numbers[0], lines)), "lines lost or split at the cut")
        self.assertLess(numbers[0], lines - (1 << 20) // 16, "no cut")
        self.assertNotIn(b"\0", kept)
        self.interrupt(run, root)


LOG_WRITER = os.path.join(SRC, "scripts", "runphone", "logwriter.py")


def read_to_end(log):
    """The lines of a logfiles.Log left to read, its files closed after."""
    read = []
    while True:
        got = log.lines()
        if not got and not log.more:
            break
        read.extend(got)
    for f in log.files:
        f.close()
    return read


class WrittenLog:
    """Numbered lines of random lengths (LINE_MOST bytes at most), fed in
    random pieces straight to a log writer (cap CAP) through a pipe of a
    page, so that the writer is never more than a page behind the feed."""

    CAP = 16384
    LINE_MOST = 300

    def __init__(self, case, seed, count=4000):
        rnd = random.Random(seed)
        self.lines = [b"L%d %s\n" % (i, b"x" * rnd.randrange(0, self.LINE_MOST - 8)) for i in range(count)]
        self.path = os.path.join(case.folder(), "board.log")
        r, w = os.pipe()
        fcntl.fcntl(w, fcntl.F_SETPIPE_SZ, 4096)
        self.writer = subprocess.Popen(["/usr/bin/python3", "-SIB", LOG_WRITER, self.path, str(self.CAP)], stdin=r)
        os.close(r)
        case.addCleanup(lambda: self.writer.poll() is None and self.writer.kill())
        assert wait_for(lambda: os.path.exists(self.path), 30), "the writer made no log"
        self.first = open(self.path, "rb")  # the log as a reader holds it from its start
        case.addCleanup(self.first.close)
        self.rnd, self.w = rnd, w

    def feed(self, every, each):
        """All lines fed in random pieces; each() called after every bytes
        fed (roughly); then the writer's end waited for."""
        data, pos, since = b"".join(self.lines), 0, 0
        while pos < len(data):
            n = self.rnd.randrange(1, 1500)
            os.write(self.w, data[pos:pos + n])
            pos, since = pos + n, since + n
            if since >= every:
                since = 0
                each()
        os.close(self.w)
        self.writer.wait(60)

    def judged(self, data):
        """The numbers of a file's lines, each checked whole: a line not as
        written raises."""
        numbers = []
        for line in data.splitlines(keepends=True):
            m = re.match(rb"L(\d+) ", line)
            if not m or int(m.group(1)) >= len(self.lines) or self.lines[int(m.group(1))] != line:
                raise AssertionError("a line not as written: %r" % line[:40])
            numbers.append(int(m.group(1)))
        return numbers


def writer_of(log):
    """The pid of the log writer that writes log (None: none runs)."""
    for pid in proctree.own_pids():
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                argv = f.read().split(b"\0")
        except OSError:
            continue
        if len(argv) > 3 and os.path.realpath(os.fsdecode(argv[2])) == os.path.realpath(LOG_WRITER) and \
                argv[3] == os.fsencode(log):
            return pid
    return None


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        return int(re.search(r"^VmRSS:\s+(\d+) kB", f.read(), re.M).group(1))


class LogWriters(WholeRunCase):
    """A log writer that ends is told and replaced, its program's lines
    still reach its log and the console; each log stays within its cap
    whatever pace its program writes at, and ./run's memory stays flat."""

    def test_a_killed_log_writer_is_told_once_and_replaced(self):
        # Killed once the phone registered, and as soon as phonecore began
        # its log (before it registered): one line names the log, the phone
        # registers, and phonecore's later line (a SIGCONT's usb_status
        # error) reaches its log and the console.
        for n, when in enumerate(("registered", "started")):
            with self.subTest(when=when):
                root = os.path.join(self.folder(), "root")
                log = os.path.join(root, "logs", "phonecore.log")
                killed = []
                if when == "started":
                    def kill_early():
                        if not killed and os.path.exists(log) and os.path.getsize(log) > 0:
                            pid = writer_of(log)
                            if pid is not None:
                                os.kill(pid, signal.SIGKILL)
                                killed.append(pid)
                        return bool(killed)
                    threading.Thread(target=wait_for, args=(kill_early, 240), daemon=True).start()
                run, out = self.start_whole(root, address=own_loopback_address(n))
                if when == "registered":
                    killed.append(writer_of(log))
                    os.kill(killed[0], signal.SIGKILL)
                self.assertTrue(killed and killed[0], out.text())
                told = r"^run: the log writer of phonecore \(pid %d\) ended \(killed by SIGKILL\): a new one writes" \
                       r" its lines on to %s$" % (killed[0], re.escape(log))
                self.assertTrue(out.wait(told, 60), out.text())
                self.assertNotEqual(writer_of(log), None)
                before = len(out.text())
                core = [pid for pid, cmdline in processes_of(root) if cmdline.split()[0].endswith("/core/phonecore")]
                self.assertEqual(len(core), 1, processes_of(root))
                os.kill(core[0], signal.SIGCONT)
                line = "SYS_ERR: Failed to Open '/var/log/usb_status' for read"
                self.assertTrue(out.wait(r"^phonecore: .*%s" % re.escape(line), 60, before), out.text()[before:])
                self.assertTrue(wait_for(lambda: line in text_of(log), 30), text_of(log)[-2000:])
                said = [l for l in out.text().splitlines() if l.startswith("run: the log writer")]
                self.assertEqual(len(said), 1, out.text())
                self.assertRegex(said[0], told)
                self.interrupt(run, root)

    def test_a_log_stays_within_its_cap_at_any_pace_and_run_s_memory_flat(self):
        # The board writes 30 MB of numbered lines flat out, then 30 MB of
        # numbered warnings at 5 MB/s (which ./run shows, falling behind):
        # each log and its NAME.log.1 within the cap and a line, the lines
        # kept whole one after the other to the last, and ./run's memory
        # within a few MB of what it held once the phone had registered.
        board = os.path.join(BUILD, "platform", "board", "simboard")
        lines, warnings = 300000, 1500000
        pad = "x" * 90
        paced = ("import sys, time\nout = sys.stdout.buffer\nstart = time.monotonic()\nfor i in range(%d):\n"
                 "    out.write(b'Warning: %%d\\n' %% i)\n    if i %% 5000 == 0:\n        out.flush()\n"
                 "        time.sleep(max(0, start + i * 20 / 5e6 - time.monotonic()))\nout.flush()\n" % warnings)
        script = os.path.join(self.folder(), "paced.py")
        with open(script, "w") as f:
            f.write(paced)
        build = self.build_with({"platform/board/simboard": (
            "(while [ ! -e \"$PHONE_ROOT/go\" ]; do sleep 0.1; done; seq 1 %d | sed 's/$/ %s/';"
            " touch \"$PHONE_ROOT/flat-done\"; while [ ! -e \"$PHONE_ROOT/go2\" ]; do sleep 0.1; done;"
            " /usr/bin/python3 %s) &\nexec %s\n" % (lines, pad, shlex.quote(script), shlex.quote(board)))})
        root = os.path.join(self.folder(), "root")
        run, out = self.start_whole(root, build=build)
        log = os.path.join(root, "logs", "simboard.log")
        cap, line_most = logfiles.LOG_CAP, 1 << 16
        biggest = [0, 0]

        def sizes():
            for i, path in enumerate((log, log + ".1")):
                try:
                    biggest[i] = max(biggest[i], os.path.getsize(path))
                except OSError:
                    pass
        open(os.path.join(root, "go"), "w").close()
        self.assertTrue(wait_for(lambda: sizes() or os.path.exists(os.path.join(root, "flat-done")), 240))
        self.assertTrue(wait_for(lambda: sizes() or "\n%d %s\n" % (lines, pad) in text_of(log), 60))
        self.assertLess(biggest[0], cap + line_most, "simboard.log held %d bytes" % biggest[0])
        numbers, _ = numbered(self, log, r"(\d+) %s" % pad)
        self.assertEqual(numbers, list(range(numbers[0], lines + 1)), "lines lost, doubled or split at a cut")
        start = resident_kb(run.pid)
        open(os.path.join(root, "go2"), "w").close()
        self.assertTrue(out.wait(r"^simboard: Warning: %d$" % (warnings - 1), 600), out.text()[-2000:])
        grown = resident_kb(run.pid) - start
        sizes()
        for i, name in enumerate(("simboard.log", "simboard.log.1")):
            self.assertLess(biggest[i], cap + line_most, "%s held %d bytes" % (name, biggest[i]))
        self.assertLess(grown, 8 << 10, "./run grew by %d kB" % grown)
        self.interrupt(run, root)


# ./run (its arguments) in a mount and IPC namespace of its own, in a
# fresh /tmp of SIZE (tmpfs), the shell that runs it outliving a Ctrl-C.
SMALL_TMP = """#!/bin/sh
exec unshare -m -i --propagation private sh -c '
mount -n -t tmpfs -o size=$SIZE tmpfs /tmp || exit 99
mkdir -m 1777 /tmp/.X11-unix && mkdir -m 700 /tmp/xdg && export XDG_RUNTIME_DIR=/tmp/xdg || exit 99
trap : INT
"$0" "$@"
' %s "$@"
"""


class FullDisk(WholeRunCase):
    """A disk that fills while the phone runs: one sentence naming its file
    system and folder with the way out, once; every helper of ./run runs
    on, and once there is room the programs' lines reach their logs again."""

    def test_a_disk_filled_once_registered_is_told_once_and_the_phone_runs_on(self):
        userns = needs_namespaces(self, ["--mount", "--ipc"], "a mount namespace of its own")
        wrapper = os.path.join(self.folder(), "small-tmp")
        with open(wrapper, "w") as f:
            f.write(SMALL_TMP % shlex.quote(RUN))
        os.chmod(wrapper, 0o755)
        root = "/tmp/root"
        run, out = self.start_whole(root, script=under(userns, wrapper, self.folder()), env={"SIZE": "300m"})
        # (its /tmp, as the shell in the namespace sees it)
        inside = "/proc/%d/root" % run.pid
        fill = inside + "/tmp/fill"
        subprocess.run(["dd", "if=/dev/zero", "of=" + fill, "bs=64k"], capture_output=True)
        told = (r"^run: the file system of /tmp/root \(mounted on /tmp\) is full: until it has room again, the lines"
                r" the phone's programs log \(/tmp/root/logs, warnings.txt too\) are lost, and what the phone saves"
                r" may be: free some space on it \(the phone and ./run run on\)$")
        self.assertTrue(out.wait(told, 60), out.text())
        # Its programs' lines meanwhile are lost; once there is room, a
        # new one reaches its log and the console.
        core = [pid for pid, cmdline in processes_of(root) if cmdline.split()[0].endswith("/core/phonecore")]
        self.assertEqual(len(core), 1, processes_of(root))
        os.unlink(fill)
        before = len(out.text())
        os.kill(core[0], signal.SIGCONT)
        line = "SYS_ERR: Failed to Open '/var/log/usb_status' for read"
        self.assertTrue(out.wait(r"^phonecore: .*%s" % re.escape(line), 60, before), out.text()[before:])
        logs = [os.path.join(top, name) for top, _, names in os.walk(inside + root) for name in names
                if name.endswith((".log", ".log.1", ".txt"))]
        self.assertIn(line, text_of(inside + root + "/logs/phonecore.log"))
        self.assertEqual([path for path in logs if traceback_in(text_of(path))], [])
        for path in logs:
            with open(path, "rb") as f:
                self.assertNotIn(b"\0", f.read(), path)
        after = self.interrupt(run, root)
        self.assertEqual(len(re.findall(told, out.text(), re.M)), 1, out.text())
        self.assertFalse(traceback_in(after), after)


def numbered(case, log, pattern):
    """The numbers (group 1) of the lines of NAME.log.1, then NAME.log, that
    pattern matches whole, each file's lines judged as written (a line
    split at the cut matches in neither; NAME.log.1 ends at a line's end);
    and the two files' bytes."""
    files = []
    for path in (log + ".1", log):
        with open(path, "rb") as f:
            files.append(f.read())
    case.assertTrue(files[0].endswith(b"\n"), "%s.1 ends in %r" % (log, files[0][-40:]))
    whole = re.compile(pattern)
    numbers = [int(m.group(1)) for data in files for m in map(whole.fullmatch, data.decode().splitlines()) if m]
    return numbers, b"".join(files)


def missing(shown, count):
    """The numbers below count not among shown, or those shown twice."""
    times = collections.Counter(shown)
    return sorted(set(range(count)) - set(times)) + sorted(n for n, k in times.items() if k > 1)[:10]


class BuildFirst(RunCase):
    """A build folder this user cannot write is refused before its folder's
    checks: no way out of those helps then."""

    def test_a_build_folder_it_cannot_write_is_refused_before_a_folder_it_would_refuse(self):
        src = self.standin_tree("exit 1\n", [])
        for top, dirs, _ in os.walk(src):
            os.chmod(top, 0o755)
        os.chmod(os.path.dirname(src), 0o755)
        base = self.user_folder()
        root = os.path.join(base, "root")
        os.mkdir(root)
        os.chown(root, TEST_UID, TEST_UID)
        with open(os.path.join(root, "mine"), "w") as f:
            f.write("mine\n")
        rc, out = self.finish(self.start(root, script=os.path.join(src, "run"), build=None, cwd=base, user=TEST_UID),
                              60)
        self.assertEqual(rc, 1, out)
        self.assertTrue(out.startswith("run: refused: ./run builds the phone's programs in %s" % os.path.join(
            src, "build")), out)
        self.assertNotIn(root, out)


def rmdir_quietly(path):
    try:
        os.rmdir(path)
    except FileNotFoundError:
        pass
    except OSError:
        return False
    return True


def verdict(result):
    """A group's status from its unittest result and the lines that tell
    each row it skipped and why: 1 when one failed, SKIPPED when every case
    of it skipped whole, else 0 (the rows it ran passed)."""
    told = ["skipped here: %s: %s" % (case.id(), reason) for case, reason in result.skipped]
    if not result.wasSuccessful():
        return 1, told
    whole = {case.id() for case, _ in result.skipped if not isinstance(case, unittest.case._SubTest)}
    if result.skipped and len(whole) >= result.testsRun:
        return SKIPPED, told
    if told:
        told.append("the other rows of these %d cases ran and passed" % result.testsRun)
    return 0, told


def main():
    """Runs the cases named on the command line (classes): status 0 when the
    rows it ran passed, each row it skipped named with its reason; SKIPPED
    when none could run here; 1 when one failed."""
    enter_own_namespace()
    status, told = verdict(unittest.main(exit=False).result)
    for line in told:
        print(line)
    sys.exit(status)


# ctest's SKIP_RETURN_CODE for the tests (PHONE_TEST_SKIPPED).
SKIPPED = 77

if __name__ == "__main__":
    main()
