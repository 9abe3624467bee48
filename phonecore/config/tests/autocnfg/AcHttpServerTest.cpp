// The provisioning test server helper when its server does not start, and
// when a handler of the running server fails.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../OracleRun.h"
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
// and leaves no process and no temporary folder. The bound is read on a
// clock that stands still until the server, having printed, says it sleeps
// (a file "asleep" beside itself): then it is past.
const NoStart kNoStarts[] = {
    { "prints nothing and sleeps", "import os, time\nopen(os.path.join(os.path.dirname(__file__), 'asleep'), 'w')\n"
      "time.sleep(600)\n",
      std::chrono::seconds(1), { "no PORT line within 1 s, stopped" } },
    { "prints part of a line, closes its stdout and sleeps",
      "import os, sys, time\n"
      "sys.stderr.write('loading the rules\\n')\nsys.stderr.flush()\n"
      "os.write(1, b'half a li')\nos.close(1)\n"
      "open(os.path.join(os.path.dirname(__file__), 'asleep'), 'w')\ntime.sleep(600)\n",
      std::chrono::seconds(1),
      { "no PORT line within 1 s, stopped", "stdout:\nhalf a li\n", "stderr:\nloading the rules\n" } },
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
        const auto start = std::chrono::steady_clock::now();
        const std::string asleep = root.path("/asleep");
        opt.clock = [&] { return fs::exists(asleep) ? start + c.bound : start; };
        actest::AcHttpServer srv(opt);

        EXPECT_EQ(srv.Port(), 0);
        EXPECT_EQ(srv.Root().rfind(tmp + "/provhttp.", 0), 0u) << srv.Root();
        for (const std::string &text : c.expected)
            EXPECT_NE(srv.StartFailure().find(text), std::string::npos) << text << " in:\n" << srv.StartFailure();
        // The server was ended and reaped: this process has no child.
        EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD) << "a child is left";
        EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();
    }
}

// A handler that fails after its answer fails the test that made the
// request, with its whole traceback, though the server is told to stop
// before the handler raises: the handler is held until the stopping server
// waits for its running handlers, so a server that ends without that wait
// ends before the handler raises.
TEST(AcHttpServerTest, HandlerThatFailsFailsTheTestWithItsTraceback)
{
    phonetest::TempPhoneRoot root;
    root.writeFile("/server.py", "import os, sys, threading\n"
                                 "sys.path.insert(0, os.path.join(os.environ['PHONE_SOURCE_DIR'], 'tests', 'peers'))\n"
                                 "import prov_http_server as server\n"
                                 "waiting = threading.Event()\n"
                                 "class Handled(threading.Condition):\n"
                                 "    def wait(self, timeout=None):\n"
                                 "        waiting.set()\n"
                                 "        return super().wait(timeout)\n"
                                 "init = server.Server.__init__\n"
                                 "def __init__(self, *args):\n"
                                 "    init(self, *args)\n"
                                 "    self.handled = Handled()\n"
                                 "server.Server.__init__ = __init__\n"
                                 "def do_GET(self):\n"
                                 "    self.serve(b'')\n"
                                 "    self.wfile.flush()\n"
                                 "    self.server.stopping.wait()\n"
                                 "    waiting.wait()\n"
                                 "    raise RuntimeError('after its answer')\n"
                                 "server.Handler.do_GET = do_GET\n"
                                 "server.main()\n");
    actest::AcHttpServer::Options opt;
    opt.script = root.path("/server.py");
    actest::AcHttpServer srv(opt);
    ASSERT_NE(srv.Port(), 0) << srv.StartFailure();
    srv.WriteFile("FileList.xml", "<FileList/>\n");
    const oracle::Result got = oracle::Run(
        { "/usr/bin/python3", "-c",
          "import sys, urllib.request\nsys.stdout.write(urllib.request.urlopen(sys.argv[1]).read().decode())",
          "http://" + srv.Address() + "/XmlGetReq.html?fileName=FileList.xml" });
    EXPECT_EQ(got.out, "<FileList/>\n");

    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        srv.Stop();
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    const std::string message = failures.GetTestPartResult(0).message();
    for (const char *text :
         { "Traceback (most recent call last):\n", ", in do_GET\n", "RuntimeError: after its answer\n" })
        EXPECT_NE(message.find(text), std::string::npos) << text << " in:\n" << message;
}

}  // namespace
