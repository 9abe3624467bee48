// Test kit: a fresh PHONE_ROOT per test, and the calls the stand-in tools saw.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace phonetest {

// Creates a fresh temporary folder, points PHONE_ROOT at it and removes it
// again (and restores the previous PHONE_ROOT) when destroyed. Its UI queue
// key (of /kolven/appl, made at once) is no other live root's.
class TempPhoneRoot {
public:
    // The UI queue key of a queue folder: ftok of it, as the GUI takes it.
    using QueueKeyOf = std::function<key_t(const std::string &folder)>;

    TempPhoneRoot();
    // With the keys given by keyOf (tests of the key locks).
    explicit TempPhoneRoot(const QueueKeyOf &keyOf);
    ~TempPhoneRoot();
    TempPhoneRoot(const TempPhoneRoot &) = delete;
    TempPhoneRoot &operator=(const TempPhoneRoot &) = delete;

    const std::string &root() const { return root_; }
    // Host path of a system path ("/kolven/config/x" -> "<root>/kolven/config/x").
    std::string path(const std::string &sysPath) const;
    // Writes a file at a system path, creating its folders.
    void writeFile(const std::string &sysPath, const std::string &bytes) const;
    // Reads a file at a system path; empty when missing.
    std::string readFile(const std::string &sysPath) const;
    bool exists(const std::string &sysPath) const;
    // One line per stand-in tool call: the tool name and its arguments,
    // separated by single spaces.
    std::vector<std::string> toolCalls() const;

private:
    void reserveQueueKey(const QueueKeyOf &keyOf);

    std::string root_;
    std::string oldRoot_;
    bool hadOldRoot_ = false;
    int keyLock_ = -1;
    std::string keyLockPath_;
    // Removed queue folders whose keys were held, kept open so that their
    // inodes (and keys) go to no later folder while this root lives.
    std::vector<int> takenDirs_;
};

}  // namespace phonetest
