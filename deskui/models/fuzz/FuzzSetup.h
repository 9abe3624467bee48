// What each model fuzzer does once: quiet Qt messages and a phone root of
// its own in $TMPDIR (or /tmp), removed when the run exits.
#pragma once

#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzsetup {

inline void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

inline void QuietInOwnRoot(const char *name)
{
    qInstallMessageHandler(Quiet);
    static std::string root;
    const char *tmp = std::getenv("TMPDIR");
    root = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + ".XXXXXX";
    if (mkdtemp(root.data()) == nullptr)
        std::abort();
    setenv("PHONE_ROOT", root.c_str(), 1);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    });
}

}  // namespace fuzzsetup
