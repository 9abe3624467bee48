"""Waits in real time for what another process does, shared by the test
folders' Python (tests/run, tests/suite)."""
import time


def wait_for(check, timeout):
    """Polls check until it holds or timeout seconds have passed."""
    end = time.monotonic() + timeout
    while not check():
        if time.monotonic() > end:
            return False
        time.sleep(0.05)
    return True
