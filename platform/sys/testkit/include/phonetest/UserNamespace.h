// The maps of a user namespace just made by a process that is not root
// there: its uid and gid map to themselves, set-groups denied (what the
// kernel lets such a process write). For phonetest-isolate and
// phonetest/Namespaces.h.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

namespace phonetest {

inline bool WriteProcFile(const char *path, const std::string &text)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = write(fd, text.data(), text.size()) == (ssize_t)text.size();
    close(fd);
    return written;
}

// False (errno set) where a map could not be written.
inline bool MapToItself(uid_t uid, gid_t gid)
{
    WriteProcFile("/proc/self/setgroups", "deny");
    return WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") &&
           WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n");
}

}  // namespace phonetest
