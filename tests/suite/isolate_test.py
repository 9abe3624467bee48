#!/usr/bin/python3
"""What phonetest-isolate promises: ctest knows no test that runs without
it; what a test leaves running is ended when it ends (SIGTERM and a short
grace, then SIGKILL), and also when the wrapper alone is killed outright
(its keeper ends the processes that carry the test's mark); a test writes
nothing but its own folders (the kernel refuses the rest)."""
import ctypes
import errno
import os
import platform
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
from polling import wait_for  # noqa: E402
import proctree  # noqa: E402
import ctestlist  # noqa: E402
from refusals import CLONE_NEWUSER, HOST_REFUSALS, UNSHARE_CALL, unshare_fails  # noqa: E402

BUILD = os.environ.get("PHONE_BINARY_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
SOURCE = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ISOLATE = os.path.join(BUILD, "phonetest-isolate")

# A test's program (its pid in the file test): two processes in sessions of their own, orphaned at
# once (each writes its pid into its file, and "term" into term.PID when a
# SIGTERM comes): one that ends on SIGTERM, one that ignores it. Then it
# waits, or ends with the status given.
LEAVES = r'''
cd "$1"
echo $$ >test
setsid sh -c 'trap "echo term >term.$$; exit 0" TERM; echo $$ >ends; while :; do sleep 1; done' </dev/null 2>/dev/null &
setsid sh -c 'trap "" TERM; echo $$ >stays; exec sleep 600' </dev/null 2>/dev/null &
while [ ! -s ends ] || [ ! -s stays ]; do sleep 0.05; done
echo >started
[ -n "$2" ] && exit "$2"
exec sleep 600
'''


def running(pid):
    """Whether the process runs (a zombie does not), one of this test's own
    (its pid, once it ended, may be another program's)."""
    if pid not in proctree.own_pids():
        return False
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False



def user_home():
    """The user's home as the password file names it, None where it is no
    folder (a system user's, such as nobody's /nonexistent)."""
    home = pwd.getpwuid(os.getuid()).pw_dir
    return home if os.path.isdir(home) else None

class Wrapper(unittest.TestCase):
    def folder(self):
        # (in the build: the wrapper under test gives its test a /tmp of its own)
        path = tempfile.mkdtemp(prefix="isolate-test-", dir=BUILD)
        os.chmod(path, 0o755)
        self.addCleanup(shutil.rmtree, path, True)
        return path

    def pids(self, folder):
        pids = {}
        for name in ("ends", "stays", "test"):
            with open(os.path.join(folder, name)) as f:
                pids[name] = int(f.read())
        for pid in pids.values():
            self.addCleanup(lambda p: running(p) and os.kill(p, signal.SIGKILL), pid)
        return pids

    def start(self, folder, status=""):
        wrapper = subprocess.Popen([ISOLATE, "sh", "-c", LEAVES, "sh", folder, status], start_new_session=True)
        self.addCleanup(lambda: wrapper.poll() is None and os.killpg(wrapper.pid, signal.SIGKILL))
        self.addCleanup(lambda: wrapper.poll() is None or wrapper.wait())
        return wrapper

    def test_ctest_knows_no_test_that_runs_without_the_wrapper(self):
        tests, listing = ctestlist.listed(BUILD)
        self.assertGreater(len(tests), 1, listing[:2000])
        without = ["%s: %s" % (t["name"], " ".join(t.get("command") or ["(no command)"])) for t in tests
                   if not t.get("command") or os.path.realpath(t["command"][0]) != os.path.realpath(ISOLATE)]
        self.assertEqual(without, [], "tests registered without phonetest-isolate (phone_add_test or"
                                      " phone_add_script_test registers a test with it)")

    def test_what_a_test_leaves_gets_sigterm_then_sigkill(self):
        # (how the test ends, the wrapper's status)
        ways = [("passed", "0", 0), ("failed", "1", 1), ("skipped", "77", 77),
                ("the wrapper told to stop (SIGTERM)", "", -signal.SIGTERM)]
        for way, status, expected in ways:
            with self.subTest(way):
                folder = self.folder()
                wrapper = self.start(folder, status)
                self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(folder, "started")), 30),
                                "the test's program did not start its two processes")
                pids = self.pids(folder)
                if not status:
                    wrapper.send_signal(signal.SIGTERM)
                self.assertEqual(wrapper.wait(60), expected)
                self.assertEqual({name: running(pid) for name, pid in pids.items()},
                                 {"ends": False, "stays": False, "test": False},
                                 "running after the wrapper ended")
                self.assertTrue(os.path.exists(os.path.join(folder, "term.%d" % pids["ends"])),
                                "the process that ends on SIGTERM was killed without one")

    def test_the_wrapper_waits_for_what_is_left_woken_by_its_end(self):
        # Through the grace of one that ignores SIGTERM the wrapper sleeps,
        # woken as each process ends (a scan every 10 ms woke it some 100-200
        # times): its voluntary context switches from the SIGTERM (the one
        # that ends on it says so) to its own end (not reaped yet) are a few.
        def switches():
            with open("/proc/%d/status" % wrapper.pid) as f:
                return int(re.search(r"^voluntary_ctxt_switches:\s*(\d+)$", f.read(), re.M).group(1))
        folder = self.folder()
        wrapper = self.start(folder, "0")
        self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(folder, "started")), 30),
                        "the test's program did not start its two processes")
        pids = self.pids(folder)
        self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(folder, "term.%d" % pids["ends"])), 30))
        before = switches()
        os.waitid(os.P_PID, wrapper.pid, os.WEXITED | os.WNOWAIT)
        woken = switches() - before
        self.assertEqual(wrapper.wait(), 0)
        self.assertFalse(running(pids["stays"]))
        self.assertLess(woken, 20, "the wrapper woke %d times as it waited for what the test left" % woken)

    def test_the_wrapper_killed_outright_its_keeper_ends_what_the_test_started(self):
        folder = self.folder()
        wrapper = self.start(folder)
        self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(folder, "started")), 30),
                        "the test's program did not start its two processes")
        pids = self.pids(folder)
        wrapper.send_signal(signal.SIGKILL)
        wrapper.wait()
        # Orphaned, with no subreaper left: the keeper alone can end them.
        ended = wait_for(lambda: not any(running(p) for p in pids.values()), 30)
        self.assertTrue(ended, "running 30 s after the wrapper was killed: %s"
                        % {name: pid for name, pid in pids.items() if running(pid)})


# Writes each path given (a shell's redirection), one line each: "ok PATH",
# or the shell's error, which names the path; then the test's folders.
WRITES = r'''
for path in "$@"; do
    if ( echo x >"$path" ) 2>"$TMPDIR/err"; then echo "ok $path"; else cat "$TMPDIR/err"; fi
done
echo "HOME=$HOME"
for var in XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME TMPDIR; do
    eval "dir=\$$var"
    echo "$var=$dir"
    ( echo x >"$dir/written" ) 2>&1 || echo "not written: $dir"
done
'''


def namespace_refused():
    """What the host lacks for a namespace of the test's own, or None."""
    if not shutil.which("unshare"):
        return "no unshare here"
    flags = ["-m"] if os.geteuid() == 0 else ["-c", "-m"]
    done = subprocess.run(["unshare"] + flags + ["true"], capture_output=True, text=True)
    # (only the kernel's refusals are the host's: any other error is a failure)
    refusals = [os.strerror(e) for e in HOST_REFUSALS]
    if done.returncode and any(refusal in done.stderr for refusal in refusals):
        return "the host refuses a %s namespace (unshare %s: %s)" % (
            "mount" if os.geteuid() == 0 else "user", " ".join(flags), done.stderr.strip())
    if done.returncode:
        raise AssertionError("unshare %s failed: %s" % (" ".join(flags), done.stderr.strip()))
    return None


class Folders(unittest.TestCase):
    def setUp(self):
        lacks = namespace_refused()
        if lacks:
            self.skipTest(lacks)

    def run_wrapped(self, script, *args):
        return subprocess.run([ISOLATE, "sh", "-c", script, "sh"] + list(args), capture_output=True, text=True,
                              timeout=120)

    def test_the_host_is_read_only_but_the_tests_own_folders(self):
        name = "isolate-test-%d" % os.getpid()
        home = user_home()
        own = tempfile.mkdtemp(prefix="isolate-test-", dir=BUILD)
        self.addCleanup(shutil.rmtree, own, True)
        refused = ["/mnt/" + name, "/var/tmp/" + name, os.path.join(SOURCE, name), "/" + name]
        if home:
            # (a user with no cache folder yet: the folder itself is what a
            # program's cache would make there)
            cache = os.path.join(home, ".cache")
            refused += [os.path.join(cache, name) if os.path.isdir(cache) else cache, os.path.join(home, name)]
        # (ctest's log of the whole run, where ctest made one: the build's
        # folder the test may not write)
        testing = os.path.join(BUILD, "Testing")
        if os.path.isdir(testing):
            refused.append(os.path.join(testing, name))
        for path in refused:
            self.addCleanup(lambda p: os.path.exists(p) and os.unlink(p), path)
        done = self.run_wrapped(WRITES, os.path.join(own, "written"), *refused)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        self.assertIn("ok " + os.path.join(own, "written"), lines, "the build is the test's to write")
        for path in refused:
            with self.subTest(path):
                said = [line for line in lines if line == "ok " + path or " %s: " % path in line]
                self.assertEqual(len(said), 1, done.stdout)
                self.assertIn("Read-only file system", said[0], "written: " + path)
                self.assertFalse(os.path.exists(path), "made on the host: " + path)
        # Its HOME and XDG folders its own, with its TMPDIR, writable.
        given = dict(line.split("=", 1) for line in lines if "=" in line)
        # (in its own /tmp; with a build in /tmp, in a folder of the build it removes)
        self.assertRegex(given["HOME"], r"^(/tmp/home|%s/test-home\.\w+)$" % re.escape(os.path.realpath(BUILD)))
        for var in ("XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
            self.assertTrue(given[var].startswith(given["HOME"] + "/"), "%s=%s" % (var, given[var]))
        self.assertNotIn("not written", done.stdout)

    def test_a_checkout_that_is_a_mount_of_its_own_below_a_closed_folder_stays_read_only(self):
        # In a mount namespace of this test's own: the checkout a tmpfs of
        # its own (the wrapper and the build's folders copied in) in a
        # folder of mode 0700 (a container's workspace in root's home).
        # The test's writes by relative paths from ctest's working folder
        # reach the build alone, not the checkout nor ctest's log.
        source, build = os.path.realpath(SOURCE), os.path.realpath(BUILD)
        if not build.startswith(source + "/") or os.path.dirname(source) == "/":
            self.skipTest("the build is not in the checkout, or the checkout not in a folder")
        name = "isolate-test-%d" % os.getpid()
        work = os.path.join(build, "tests", "suite")
        paths = [(os.path.join(build, name), True), (os.path.join(source, name), False),
                 (os.path.join(build, "Testing", name), False)]
        own = ["unshare", "-m", "--propagation", "private"]
        if os.geteuid():
            own[1:1] = ["-r"]
        env = {k: v for k, v in os.environ.items() if k != "CCACHE_DIR"}
        done = subprocess.run(own + ["sh", "-c", CHECKOUT, "sh", source, build, os.path.realpath(ISOLATE), work, name]
                              + [os.path.relpath(path, work) for path, _ in paths], capture_output=True, text=True,
                              timeout=120, env=dict(env, WRITES=WRITES))
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        self.assertIn("status=0", lines, done.stderr)
        for path, writable in paths:
            with self.subTest(path):
                rel = os.path.relpath(path, work)
                said = [line for line in lines if line == "ok " + rel or " %s: " % rel in line]
                self.assertEqual(len(said), 1, done.stdout)
                self.assertEqual(said[0] == "ok " + rel, writable, said[0])
                if not writable:
                    self.assertIn("Read-only file system", said[0])
                self.assertEqual("made " + path in lines, writable, done.stdout)

    def test_what_a_test_leaves_in_its_dev_shm_fails_it_by_name(self):
        # (the host's /dev/shm is not the test's: it has one of its own)
        name = "isolate-test-%d" % os.getpid()
        self.addCleanup(lambda: os.path.exists("/dev/shm/" + name) and os.unlink("/dev/shm/" + name))
        cases = [("left", "echo x >/dev/shm/%s" % name, 1), ("removed", "echo x >/dev/shm/%s && rm /dev/shm/%s"
                                                              % (name, name), 0)]
        for way, script, status in cases:
            with self.subTest(way):
                done = self.run_wrapped(script)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertEqual("/dev/shm/" + name in done.stderr, status == 1, done.stderr)
                self.assertFalse(os.path.exists("/dev/shm/" + name), "made in the host's /dev/shm")


# (the kernel's audit arch, unshare's number) of each machine
# In a mount namespace (this process's, root of it): the checkout ($1) a
# tmpfs of its own in a folder of mode 0700, the build ($2) in it with the
# wrapper ($3) and ctest's working folder ($4); the wrapper run there on
# WRITES with the paths given, relative to that folder; then each file
# named $5 made anywhere in the checkout.
CHECKOUT = r'''
set -e
source=$1 build=$2 wrapper=$3 work=$4 name=$5
shift 5
cp "$wrapper" "$TMPDIR/wrapper"
mount -t tmpfs -o mode=0700 closed "$(dirname "$source")"
mkdir "$source"
mount -t tmpfs checkout "$source"
mkdir -p "$work" "$build/Testing"
cp "$TMPDIR/wrapper" "$wrapper"
cd "$work"
set +e
"$wrapper" sh -c "$WRITES" sh "$@"
echo "status=$?"
find "$source" -name "$name" | sed 's/^/made /'
'''


LIBC = ctypes.CDLL(None, use_errno=True)


def root_of_own_user_namespace():
    """preexec_fn: a user made root of a user namespace of its own (its
    uid and gid mapped to 0, as unshare --map-root-user makes it), so that
    it walks root's way; root stays as it is."""
    uid, gid = os.geteuid(), os.getegid()
    if uid == 0:
        return
    if LIBC.unshare(CLONE_NEWUSER) != 0:
        raise OSError(ctypes.get_errno(), "unshare of a user namespace")
    for name, text in (("setgroups", "deny"), ("uid_map", "0 %d 1\n" % uid), ("gid_map", "0 %d 1\n" % gid)):
        with open("/proc/self/" + name, "w") as f:
            f.write(text)


class AsUser(unittest.TestCase):
    """The as_user/ entries' way (PHONE_TEST_AS_USER=1): the wrapper runs
    the test as uid 1000 of a user namespace it makes, with no rights. Only
    the host's refusal of that namespace skips the entry; any other error
    fails it; a case of the entry that skips fails the entry."""

    def setUp(self):
        lacks = namespace_refused()
        if lacks:
            self.skipTest(lacks)

    def as_user(self, answer=None):
        """The wrapper's as_user/ way on id -u (as root, or as root of a
        user's own namespace); the mapped user's unshare answered with
        answer when given."""
        def prepare():
            root_of_own_user_namespace()
            if answer is not None:
                unshare_fails(answer, CLONE_NEWUSER)
        return subprocess.run([ISOLATE, "id", "-u"], env=dict(os.environ, PHONE_TEST_AS_USER="1"), preexec_fn=prepare,
                              capture_output=True, text=True, timeout=120)

    def test_only_the_hosts_refusals_skip_the_entry(self):
        if platform.machine() not in UNSHARE_CALL:
            self.skipTest("no seccomp filter for unshare on " + platform.machine())
        done = self.as_user()
        self.assertEqual((done.returncode, done.stdout), (0, "1000\n"), done.stderr)
        # (the mapped user's unshare's answer, the entry's status)
        rows = [(err, 77) for err in HOST_REFUSALS] + [(err, 1) for err in (errno.EINVAL, errno.ENOMEM, errno.EBADF)]
        for err, status in rows:
            with self.subTest(errno.errorcode[err]):
                done = self.as_user(err)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertEqual(done.stdout, "", "the test ran")
                self.assertIn(os.strerror(err), done.stderr)
                self.assertEqual("phonetest-isolate: skipped: " in done.stderr, status == 77, done.stderr)

    def test_a_case_that_skips_fails_its_entry(self):
        if os.geteuid() != 0:
            self.skipTest("a user's run skips the as_user/ entries: root's runs them")
        # ctest on the build's entries of phonetestkit_tests, its own log
        # in a folder of this test's.
        tmp = tempfile.mkdtemp(prefix="isolate-test-")
        self.addCleanup(shutil.rmtree, tmp, True)
        with open(os.path.join(tmp, "CTestTestfile.cmake"), "w") as f:
            f.write('subdirs("%s")\n' % os.path.join(os.path.realpath(BUILD), "platform", "sys", "testkit"))
        for asked, summary in ((False, "100% tests passed, 0 tests failed out of 1"),
                               (True, "0% tests passed, 1 tests failed out of 1")):
            with self.subTest(skips=asked):
                env = {k: v for k, v in os.environ.items() if k != "PHONE_TEST_CASE_SKIPS"}
                if asked:
                    env["PHONE_TEST_CASE_SKIPS"] = "1"
                done = subprocess.run(["ctest", "--test-dir", tmp, "--output-on-failure", "-R",
                                       r"^as_user/EntryUser\.SkipsWhereAsked$"], env=env, capture_output=True,
                                      text=True, timeout=300)
                self.assertIn(summary, done.stdout, done.stderr)


def refuse_unshare():
    """preexec_fn: unshare refused (EPERM), as a host that gives no
    namespaces does."""
    unshare_fails(errno.EPERM)


def landlock_lacking():
    """Why the kernel cannot hold a test's writes with Landlock, or None."""
    libc = ctypes.CDLL(None, use_errno=True)
    abi = libc.syscall(444, None, 0, 1)  # landlock_create_ruleset(NULL, 0, VERSION)
    return None if abi >= 1 else "the kernel has no Landlock (%s)" % os.strerror(ctypes.get_errno())


def writable_here(path):
    """Whether this process may make a file beside path (removed again)."""
    try:
        os.close(os.open(path + ".control", os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600))
    except OSError:
        return False
    os.unlink(path + ".control")
    return True


def ipc_objects():
    """The SysV IPC objects of this IPC namespace: {(kind, id)}."""
    found = set()
    for kind in ("msg", "sem", "shm"):
        with open("/proc/sysvipc/" + kind) as f:
            found |= {(kind, int(line.split()[1])) for line in f.readlines()[1:]}
    return found


class WithoutNamespaces(unittest.TestCase):
    """The wrapper where the host refuses it namespaces (unshare refused
    by a seccomp filter): Landlock holds the test's writes to its own
    folders, and a SysV IPC object it leaves on the host fails it and is
    removed."""

    def setUp(self):
        lacks = landlock_lacking() if platform.machine() in UNSHARE_CALL else "no seccomp filter for " + platform.machine()
        if lacks:
            self.skipTest(lacks)

    def run_wrapped(self, script, *args):
        # (its TMPDIR a folder of the build: the host's /tmp is shared here)
        tmp = tempfile.mkdtemp(prefix="isolate-test-", dir=BUILD)
        self.addCleanup(shutil.rmtree, tmp, True)
        return subprocess.run([ISOLATE, "sh", "-c", script, "sh"] + list(args), capture_output=True, text=True,
                              timeout=120, preexec_fn=refuse_unshare, env=dict(os.environ, TMPDIR=tmp))

    def test_landlock_holds_its_writes_to_its_own_folders(self):
        name = "isolate-test-%d" % os.getpid()
        own = tempfile.mkdtemp(prefix="isolate-test-", dir=BUILD)
        self.addCleanup(shutil.rmtree, own, True)
        refused = ["/var/tmp/" + name, "/dev/shm/" + name, os.path.join(SOURCE, name)]
        if user_home():
            refused.append(os.path.join(user_home(), name))
        for path in refused:
            self.addCleanup(lambda p: os.path.exists(p) and os.unlink(p), path)
        done = self.run_wrapped(WRITES + 'echo "held=$PHONE_TEST_WRITES_HELD own=$PHONE_TEST_OWN_NAMESPACE"',
                                os.path.join(own, "written"), *refused)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        self.assertIn("held=1 own=", lines, done.stdout)
        self.assertIn("ok " + os.path.join(own, "written"), lines, "the build is the test's to write")
        self.assertNotIn("not written", done.stdout)
        # (Landlock's refusal where this process writes: under a wrapper
        # of its own, the host's files are read-only already, its
        # /dev/shm not)
        self.assertTrue(writable_here("/dev/shm/" + name))
        for path in refused:
            with self.subTest(path):
                said = [line for line in lines if line == "ok " + path or " %s: " % path in line]
                self.assertEqual(len(said), 1, done.stdout)
                self.assertRegex(said[0], "Permission denied" if writable_here(path) else
                                 "Permission denied|Read-only file system", "written: " + path)
                self.assertFalse(os.path.exists(path), "made on the host: " + path)

    def test_a_sysv_ipc_object_it_leaves_fails_it_by_name_and_is_removed(self):
        # (a key of this test's own, IPC_PRIVATE; the id printed)
        key = 0x70000000 | os.getpid()
        made = 'python3 -c "import ctypes, sys; print(ctypes.CDLL(None).msgget(%d, 0o1600))"'
        cases = [("a queue of a key", made % key, 1, "message queue of key 0x%08x" % key),
                 ("a queue of no key", made % 0, 1, "message queue of key 0x00000000"),
                 ("a shared memory segment", "ipcmk -M 4096 | tr -dc 0-9; echo", 1, "shared memory segment"),
                 ("a queue made and removed", "id=$(%s) && echo $id && ipcrm -q $id" % made % key, 0, None)]
        for way, script, status, named in cases:
            with self.subTest(way):
                before = ipc_objects()
                done = self.run_wrapped(script)
                self.assertEqual(done.returncode, status, done.stderr)
                made_id = int(done.stdout.split()[0])
                self.assertGreaterEqual(made_id, 0, done.stderr)
                if named:
                    self.assertIn("the test left the SysV %s" % named, done.stderr)
                    self.assertIn("(id %d)" % made_id, done.stderr)
                self.assertEqual(ipc_objects() - before, set(), "left on the host")


if __name__ == "__main__":
    unittest.main()
