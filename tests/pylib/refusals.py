"""The host's refusals of a namespace, shared by the test folders' Python
(tests/run, tests/suite) with the test wrapper (the one list,
platform/sys/testkit/host-refusals.txt), and a seccomp filter that gives
unshare an answer of the test's choosing."""
import ctypes
import errno
import os
import struct

_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "sys", "testkit",
                     "host-refusals.txt")


def _read():
    with open(_LIST) as f:
        return tuple(getattr(errno, line.strip()) for line in f if line.strip() and not line.startswith("#"))


# The errnos of unshare that are the host's refusal (a case skips); any
# other is a failure.
HOST_REFUSALS = _read()

# (the audit arch and unshare's number)
UNSHARE_CALL = {"x86_64": (0xC000003E, 272), "aarch64": (0xC00000B7, 97)}
CLONE_NEWUSER = 0x10000000


def unshare_fails(err, flags=None):
    """A seccomp filter on this process and what it starts: unshare (only
    where its flags are flags, when given) fails with err before the kernel
    looks at it. Sets no_new_privs."""
    arch, nr = UNSHARE_CALL[os.uname().machine]

    def op(code, jt, jf, k):
        return struct.pack("HBBI", code, jt, jf, k)
    # (load the arch; another: allow; load the call; another: allow; [load
    # the flags' low word; others: allow]; err)
    ops = [op(0x20, 0, 0, 4), op(0x15, 0, 5 if flags is not None else 3, arch), op(0x20, 0, 0, 0),
           op(0x15, 0, 3 if flags is not None else 1, nr)]
    if flags is not None:
        ops += [op(0x20, 0, 0, 16), op(0x15, 0, 1, flags)]
    ops += [op(0x06, 0, 0, 0x00050000 | err), op(0x06, 0, 0, 0x7fff0000)]
    code = ctypes.create_string_buffer(b"".join(ops))

    class Program(ctypes.Structure):
        _fields_ = [("len", ctypes.c_ushort), ("filter", ctypes.c_void_p)]
    program = Program(len(code.raw) // 8, ctypes.addressof(code))
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(38, 1, 0, 0, 0) or libc.prctl(22, 2, ctypes.byref(program), 0, 0):  # NO_NEW_PRIVS, SECCOMP
        raise OSError(ctypes.get_errno(), "the seccomp filter for unshare")
