"""A call made as root or as a user whoever runs the tests, shared by the
test folders' Python (tests/run): where this process is not the one asked
for, the call is made in a child of it, in a user namespace of the
child's own where this process's uid is the one asked for (a user as the
test wrapper's mapped user is, uid 1000 with no rights; root as a user's
namespace makes it). So an expectation that differs between root and a
user is held for both in either run."""
import ctypes
import json
import os
import traceback

from refusals import CLONE_NEWUSER, HOST_REFUSALS

MAPPED_UID = 1000  # the test wrapper's mapped user (phonetest-isolate)
LIBC = ctypes.CDLL(None, use_errno=True)


class Refused(Exception):
    """The host refuses a user namespace here (the errno is one of its
    refusals): the row cannot be walked."""


class _CapHeader(ctypes.Structure):
    _fields_ = [("version", ctypes.c_uint32), ("pid", ctypes.c_int)]


class _CapData(ctypes.Structure):
    _fields_ = [("effective", ctypes.c_uint32), ("permitted", ctypes.c_uint32), ("inheritable", ctypes.c_uint32)]


def _become(uid):
    """This (single-threaded) process as uid of a user namespace of its own."""
    outer, group = os.geteuid(), os.getegid()
    if LIBC.unshare(CLONE_NEWUSER) != 0:
        err = ctypes.get_errno()
        raise (Refused if err in HOST_REFUSALS else OSError)(err, "unshare of a user namespace: " + os.strerror(err))
    for name, text in (("setgroups", "deny"), ("uid_map", "%d %d 1\n" % (uid, outer)),
                       ("gid_map", "%d %d 1\n" % (uid, group))):
        with open("/proc/self/" + name, "w") as f:
            f.write(text)
    if uid != 0:
        # (a user's rights: none, in the namespace it owns too)
        none = (_CapData * 2)()
        if LIBC.capset(ctypes.byref(_CapHeader(0x20080522, 0)), none) != 0:
            raise OSError(ctypes.get_errno(), "the mapped user's rights dropped")
    if os.geteuid() != uid:
        raise OSError("the uid in the user namespace is %d, not %d" % (os.geteuid(), uid))


def in_child(body):
    """body()'s answer (JSON's), made in a forked child of this process;
    None where the child said nothing (it died before its answer)."""
    read, write = os.pipe()
    pid = os.fork()
    if pid == 0:
        try:
            os.close(read)
            answer = body()
            with os.fdopen(write, "w") as f:
                json.dump(answer, f)
        finally:
            os._exit(0)
    os.close(write)
    with os.fdopen(read) as f:
        said = f.read()
    os.waitpid(pid, 0)
    return json.loads(said) if said else None


def call_as(root, call):
    """call()'s value (JSON's), made as root (True) or as a user (False).
    Raises Refused where the host refuses the namespace it needs; what the
    call raised in the child is raised here as a RuntimeError with its
    traceback."""
    if (os.geteuid() == 0) == root:
        return call()

    def body():
        try:
            _become(0 if root else MAPPED_UID)
            return {"value": call()}
        except Refused as e:
            return {"refused": str(e)}
        except BaseException:
            return {"raised": traceback.format_exc()}

    answer = in_child(body) or {"raised": "the child said nothing"}
    if "refused" in answer:
        raise Refused(answer["refused"])
    if "raised" in answer:
        raise RuntimeError("as %s: %s" % ("root" if root else "a user", answer["raised"]))
    return answer["value"]
