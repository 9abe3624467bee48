// Where a test shares the host's IPC (no namespace of its own): the SysV
// message queues, semaphore sets and shared memory segments it makes are
// noted as it makes them, so that one it leaves fails it and is removed.
#pragma once

namespace ipcwatch {

// Before the test's fork; false where this kernel or build cannot watch.
bool Prepare();
// In the test's process before its exec: its calls that may make one go
// through this process (a seccomp filter with a listener).
void InChild();
// In the wrapper after the fork: notes them as they come (a thread).
void Start();
// Once the test and all it started have ended: each one it made that is
// still there named on stderr and removed; whether there was one.
bool Left();

}  // namespace ipcwatch
