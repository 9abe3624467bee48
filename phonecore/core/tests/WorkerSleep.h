// Whether a worker thread of this process, found by its name, sleeps in a
// futex wait with no time-out, as an idle worker that nothing wakes does. A
// worker that polls sleeps with a time-out and is seen running now and then.
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace workersleep {

// The thread's system call as the kernel shows it ("number arg0 .. arg5 sp
// pc", "running" while it runs); empty when no thread has that name.
inline std::string SyscallOf(const std::string &name)
{
    for (const auto &task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm != name)
            continue;
        std::string line;
        std::getline(std::ifstream(task.path() / "syscall"), line);
        return line;
    }
    return "";
}

// Whether a system call line shows a futex wait with no time-out.
inline bool Asleep(const std::string &syscall)
{
    std::istringstream in(syscall);
    long nr = -1;
    std::string arg[4];
    return in >> nr >> arg[0] >> arg[1] >> arg[2] >> arg[3] && nr == SYS_futex && arg[3] == "0x0";
}

// Waits up to `seconds` for the named thread to sleep without a time-out;
// with `absentIsIdle`, no such thread counts as asleep.
inline bool WaitAsleep(const std::string &name, int seconds, bool absentIsIdle)
{
    for (int i = 0; i < seconds * 100; i++) {
        const std::string line = SyscallOf(name);
        if ((absentIsIdle && line.empty()) || Asleep(line))
            return true;
        usleep(10000);
    }
    return false;
}

// Waits up to 5 s for the named thread to sleep without a time-out.
inline bool SleepsWithoutTimeout(const std::string &name)
{
    return WaitAsleep(name, 5, false);
}

// Waits up to `seconds` until the named thread, if there is one, sleeps
// without a time-out: what it was doing (a tool it runs) is over.
inline bool IdleOrAbsent(const std::string &name, int seconds)
{
    return WaitAsleep(name, seconds, true);
}

}  // namespace workersleep
