"""The watcher of one ./run, in a session of its own (no group kill nor
terminal reaches it): it holds the run's folder and address locks with
it and reads a pipe only the run writes to. "done" there means the run
stopped by itself; the pipe's end without it means the run was killed:
then it ends the run's marked programs and its GUI queue (by the key the
folder's lock file records) and lets the locks go.

  watcher.py PIPE_FD LOCK_FILE  (the locks' descriptors passed open)"""
import os
import signal
import sys

sys.path[0] = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from runphone import locks, marked  # noqa: E402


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
    info = locks.read_info(lock_file)
    if info:
        marked.end_run(info, holder=True)


if __name__ == "__main__":
    main()
