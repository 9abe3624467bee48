"""with_queue_key.py ROOT COMMAND...  runs COMMAND holding a free GUI queue
key for ROOT (PHONE_QUEUE_KEY, its lock file PHONE_QUEUE_KEY_LOCK, removed
by COMMAND while it holds it)."""
import os
import sys

sys.path[0] = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from runphone import locks, queuekey  # noqa: E402


def main(argv):
    if len(argv) < 3:
        sys.stderr.write("usage: with_queue_key.py ROOT COMMAND...\n")
        return 2
    try:
        queuekey.check_key_lock_dir()
        key, fd = queuekey.hold_queue_key(argv[1])
    except (locks.LockError, OSError) as e:
        sys.stderr.write("with_queue_key.py: %s\n" % e)
        return 1
    os.set_inheritable(fd, True)
    os.environ.update(PHONE_QUEUE_KEY="%08x" % key, PHONE_QUEUE_KEY_LOCK=queuekey.key_lock_path(key))
    try:
        os.execvp(argv[2], argv[2:])
    except OSError as e:
        sys.stderr.write("with_queue_key.py: %s: %s\n" % (argv[2], e.strerror))
        queuekey.release_queue_key(key, fd)
        return 127


if __name__ == "__main__":
    sys.exit(main(sys.argv))
