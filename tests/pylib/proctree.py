"""The processes of this test alone, shared by the test folders' Python
(tests/run, tests/suite): every process below the phonetest-isolate that
started the test. The wrapper is a child subreaper, so all the test
started stays below it, orphaned or not, whatever session it made; what
another test or program runs on the host never is. Without the wrapper
(a test started by hand) this process is made the subreaper and the
root of the tree."""
import ctypes
import os

MARK_VAR = "PHONE_TEST_RUN"  # the wrapper's mark: its pid and start time
PR_SET_CHILD_SUBREAPER = 36
_root = None


def _stat(pid):
    """(parent pid, start time) of a process, None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[1]), fields[19]
    except (OSError, IndexError, ValueError):
        return None


def root():
    """The pid below which this test's processes are: its wrapper's."""
    global _root
    if _root is None:
        pid, _, start = os.environ.get(MARK_VAR, "").partition("-")
        stat = _stat(int(pid)) if pid.isdigit() else None
        if stat is not None and stat[1] == start:
            _root = int(pid)
        else:
            ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
            _root = os.getpid()
    return _root


def own_pids():
    """The pids of the processes below the test's root now (this one too)."""
    top = root()
    parents = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            stat = _stat(int(name))
            if stat is not None:
                parents[int(name)] = stat[0]
    # (a parent that ended during the listing: its children are below the
    # subreaper now, read again)
    for pid, parent in list(parents.items()):
        if parent and parent not in parents:
            stat = _stat(pid)
            if stat is None:
                del parents[pid]
            else:
                parents[pid] = stat[0]
    children = {}
    for pid, parent in parents.items():
        children.setdefault(parent, []).append(pid)
    below, todo = set(), [top]
    while todo:
        for child in children.get(todo.pop(), ()):
            if child not in below:
                below.add(child)
                todo.append(child)
    return below


root()  # (as the test starts: without the wrapper, all it starts from now on stays below it)
