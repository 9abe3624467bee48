// The provisioning test server helper when its server does not start.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "AcHttpServer.h"
#include "phonetest/PhoneRoot.h"

namespace fs = std::filesystem;

namespace {

// TMPDIR points at a folder of the test's own while it lives.
class OwnTmpDir {
public:
    explicit OwnTmpDir(const std::string &dir)
    {
        const char *old = getenv("TMPDIR");
        hadOld_ = old != nullptr;
        old_ = old ? old : "";
        fs::create_directories(dir);
        setenv("TMPDIR", dir.c_str(), 1);
    }
    ~OwnTmpDir()
    {
        if (hadOld_)
            setenv("TMPDIR", old_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    bool hadOld_;
    std::string old_;
};

struct NoStart {
    const char *what;
    const char *script;               // the server run instead of the real one
    std::chrono::seconds bound;
    std::vector<std::string> expected; // in the failure text
};

// Each ends with a failure that tells why and shows what the server printed,
// and leaves no process and no temporary folder. A server stopped at its
// bound may not have run yet on a loaded machine: it notes each text it
// printed in "printed" beside itself, each of which the failure shows.
const NoStart kNoStarts[] = {
    { "prints nothing and sleeps", "import time\ntime.sleep(600)\n", std::chrono::seconds(1),
      { "no PORT line within 1 s, stopped" } },
    { "prints part of a line, closes its stdout and sleeps",
      "import os, sys, time\n"
      "def printed(text):\n"
      "    open(os.path.join(os.path.dirname(__file__), 'printed'), 'a').write(text + '\\n')\n"
      "sys.stderr.write('loading the rules\\n')\nsys.stderr.flush()\nprinted('stderr:\\nloading the rules')\n"
      "os.write(1, b'half a li')\nprinted('stdout:\\nhalf a li')\n"
      "os.close(1)\ntime.sleep(600)\n",
      std::chrono::seconds(1), { "no PORT line within 1 s, stopped" } },
    { "ends before its PORT line", "import sys\nsys.stderr.write('no such root\\n')\nsys.exit(3)\n",
      std::chrono::seconds(180), { "(exit status 3)", "stderr:\nno such root\n" } },
    { "prints another first line and goes on", "import time\nprint('usage: server', flush=True)\ntime.sleep(600)\n",
      std::chrono::seconds(180), { "first line is no PORT line, stopped", "stdout:\nusage: server\n" } },
};

TEST(AcHttpServerTest, ServerThatDoesNotStartFailsWithItsOutputAndLeavesNothing)
{
    for (const NoStart &c : kNoStarts) {
        SCOPED_TRACE(c.what);
        phonetest::TempPhoneRoot root;
        const std::string tmp = root.root() + "/tmp";
        OwnTmpDir ownTmp(tmp);
        const std::string script = root.root() + "/server.py";
        root.writeFile("/server.py", c.script);

        actest::AcHttpServer::Options opt;
        opt.script = script;
        opt.startBound = c.bound;
        actest::AcHttpServer srv(opt);

        EXPECT_EQ(srv.Port(), 0);
        EXPECT_EQ(srv.Root().rfind(tmp + "/provhttp.", 0), 0u) << srv.Root();
        std::vector<std::string> expected = c.expected;
        std::istringstream printed(root.readFile("/printed"));
        for (std::string stream, text; std::getline(printed, stream) && std::getline(printed, text);)
            expected.push_back(stream + "\n" + text);
        for (const std::string &text : expected)
            EXPECT_NE(srv.StartFailure().find(text), std::string::npos) << text << " in:\n" << srv.StartFailure();
        // The server was ended and reaped: this process has no child.
        EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD) << "a child is left";
        EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();
    }
}

}  // namespace
