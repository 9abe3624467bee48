// A fuzz target's own phone root where none is given, removed as the
// process ends: what the library writes under its system paths (the DSP's
// receive-time ring among them) stays out of the host's folders.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

inline void FuzzOwnRoot()
{
    static std::string root;
    if (!root.empty() || getenv("PHONE_ROOT"))
        return;
    const char *tmp = getenv("TMPDIR");
    std::string made = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzzroot.XXXXXX";
    if (!mkdtemp(made.data()))
        return;
    root = made;
    setenv("PHONE_ROOT", root.c_str(), 1);
    atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    });
}
