// Counts the system calls of a few kinds that this program's own code makes
// through the C library (calls the library makes for itself are not seen):
// tests of idle costs link the syscallcount library, which stands in front
// of those functions and passes every call on.
#pragma once

namespace phonetest {

enum class SysCall { GetPid, Poll, ProcessVmReadv, ProcessVmWritev, Pwrite, Fallocate, Ftruncate, Count };

// Calls of that kind since the program started, in all its threads.
unsigned long SysCalls(SysCall kind);

// Calls of each kind made while it exists.
class SysCallWindow {
public:
    SysCallWindow();
    unsigned long operator[](SysCall kind) const;

private:
    unsigned long start_[(int)SysCall::Count];
};

}  // namespace phonetest
