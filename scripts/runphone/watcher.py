"""The watcher of one ./run, in a session of its own (no group kill nor
terminal reaches it): it holds the run's folder and address locks with
it and reads a pipe only the run writes to. "done" there means the run
stopped by itself; the pipe's end without it means the run was killed:
then it ends the run's marked programs and its GUI queue (by the key the
folder's lock file records) and lets the locks go. What fails on the way
is told in the run's logs/run.out, each step going on.

  watcher.py PIPE_FD LOCK_FILE  (the locks' descriptors passed open)"""
import os
import signal
import sys

sys.path[0] = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from runphone import locks, marked  # noqa: E402
from runphone.retry import retried  # noqa: E402


def main():
    fd, lock_file = int(sys.argv[1]), sys.argv[2]
    # The run's own stop ends this one when it has no more use for it.
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    signal.signal(signal.SIGHUP, signal.SIG_IGN)
    said = b""
    while True:
        try:
            data = os.read(fd, 64)
        except InterruptedError:
            continue
        if not data:
            break
        said += data
    if said == b"done":
        return
    failed = []
    info = retried(locks.read_info, failed, lock_file, errors=True)
    if info:
        marked.end_run(info, holder=True, failed=failed)
    if failed:
        tell(os.path.join(os.path.dirname(lock_file), "logs", "run.out"), failed)


def tell(path, failed):
    lines = "".join("run: its watcher, ending what the killed run left: %s: %s\n"
                    % (e.filename or "a system call", e.strerror or e) for e in failed)
    try:
        fd = os.open(path, os.O_WRONLY | os.O_APPEND | os.O_CREAT | os.O_CLOEXEC, 0o644)
        try:
            os.write(fd, lines.encode())
        finally:
            os.close(fd)
    except OSError:
        pass  # nowhere else to tell it


if __name__ == "__main__":
    main()
