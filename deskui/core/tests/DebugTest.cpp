/*
 * Exercises the Qt message handler that writes prefixed lines to a log file and, without a server
 * address, to standard error as well. The fixture installs the handler over a temporary phone root
 * and puts the old one back afterwards. Because the logger's switch and address are static, they
 * are reset before each test. DebugProbe reaches that static state and the time stamp timer, and
 * StderrCapture shows what went to the console.
 */
#include "Debug.h"

#include "phonetest/PhoneRoot.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const char kLog[] = "/kolven/ramdisk/UIDebugLog";

// Reaches the logger's process-wide state.
class DebugProbe : public Debug {
public:
    // Sets the fields directly. Going through setSystemDebugFlag() would, on a change from off to
    // on, also empty the log and start the timer.
    static void reset()
    {
        logEnabled = true;
        serverIpAddr.clear();
    }
    static bool timerRunning() { return timeStampTimer != nullptr && timeStampTimer->isActive(); }
    static int timerInterval() { return timeStampTimer ? timeStampTimer->interval() : 0; }
};

// Sends standard error to a file while it lives.
class StderrCapture {
public:
    // Flushing first sends text already buffered to the old target. Descriptor 2 is duplicated
    // before it is replaced so that it can be put back, and fd can be closed because descriptor 2
    // now refers to the same file.
    StderrCapture() : path_(std::string(P_tmpdir) + "/deskui-stderr-XXXXXX")
    {
        fflush(stderr);
        const int fd = mkstemp(&path_[0]);
        saved_ = dup(2);
        dup2(fd, 2);
        close(fd);
    }
    ~StderrCapture()
    {
        restore();
        unlink(path_.c_str());
    }
    // Ends the capture before reading, since the flush in restore() moves the last buffered text
    // into the file. Anything printed later goes to the real standard error.
    std::string text()
    {
        restore();
        std::ifstream in(path_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    void restore()
    {
        // Both text() and the destructor come here. The -1 makes the second call do nothing.
        if (saved_ >= 0) {
            fflush(stderr);
            dup2(saved_, 2);
            close(saved_);
            saved_ = -1;
        }
    }
    std::string path_;
    int saved_ = -1;
};

class DebugLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        DebugProbe::reset();
        logger = new Debug();
        old = qInstallMessageHandler(Debug::qDebugHandler);
        Debug::setServerIpAddr("127.0.0.1");  // keep the console quiet unless a test asks
    }
    void TearDown() override
    {
        // The handler is taken out before the logger is deleted, so messages from the teardown do
        // not reach it.
        qInstallMessageHandler(old);
        delete logger;
    }
    std::string log() const { return root.readFile(kLog); }

    phonetest::TempPhoneRoot root;
    int argc = 1;
    char name[8] = "test";
    char *argv[2] = {name, nullptr};
    // QCoreApplication keeps references to argc and argv, so these members must be declared before
    // it and outlive it.
    QCoreApplication app{argc, argv};
    Debug *logger = nullptr;
    QtMessageHandler old = nullptr;
};

TEST_F(DebugLog, EachLineCarriesThePrefixOfItsLevel)
{
    qDebug("one");
    qWarning("two");
    qCritical("three");
    qInfo("dropped");
    EXPECT_EQ(log(), "Debug:one\nWarning:two\nCritical:three\n");
}

TEST_F(DebugLog, ConsoleCopyOnlyWithoutAServerAddress)
{
    const struct {
        const char *server;
        const char *console;
    } cases[] = {
        {"", "Debug:line\nWarning:warn\n"},
        {"10.0.0.9", ""},
    };
    for (const auto &c : cases) {
        Debug::setServerIpAddr(c.server);
        StderrCapture err;
        qDebug("line");
        qWarning("warn");
        EXPECT_EQ(err.text(), c.console) << "server '" << c.server << "'";
    }
    // Both rounds are in the file: the server address changes the console copy and not the log.
    EXPECT_EQ(log(), "Debug:line\nWarning:warn\nDebug:line\nWarning:warn\n");
}

TEST_F(DebugLog, FilePastOneMebibyteStartsAgainEmpty)
{
    // 1024 lines of 1024 bytes: exactly 1 MiB, still within the limit.
    const QByteArray text(1024 - int(sizeof("Debug:\n") - 1), 'x');
    for (int i = 0; i < 1024; ++i)
        qDebug("%s", text.constData());
    EXPECT_EQ(log().size(), 1048576u);
    // The size is checked before writing, and exactly 1048576 still passes. This 16-byte line
    // takes the file past the limit, so the next message empties it and is itself dropped.
    qDebug("last kept");
    EXPECT_EQ(log().size(), 1048576u + sizeof("Debug:last kept\n") - 1);
    qDebug("lost");
    EXPECT_EQ(log(), "");
    qDebug("first");
    EXPECT_EQ(log(), "Debug:first\n");
}

TEST_F(DebugLog, SwitchedOffNothingIsWrittenAnywhere)
{
    Debug::setServerIpAddr("");
    qDebug("before");
    Debug::setSystemDebugFlag(false);
    StderrCapture err;
    qDebug("a");
    qWarning("b");
    qCritical("c");
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(log(), "Debug:before\n");
    EXPECT_FALSE(DebugProbe::timerRunning());
}

TEST_F(DebugLog, SwitchingOnAgainEmptiesTheLogAndStartsTimeStamps)
{
    qDebug("kept");
    Debug::setSystemDebugFlag(true);  // already on: nothing happens
    EXPECT_EQ(log(), "Debug:kept\n");
    EXPECT_FALSE(DebugProbe::timerRunning());

    // Emptying the log and starting the timer hang on the change from off to on, so the flag has
    // to go off first.
    Debug::setSystemDebugFlag(false);
    Debug::setSystemDebugFlag(true);
    EXPECT_EQ(log(), "");
    EXPECT_TRUE(DebugProbe::timerRunning());
    EXPECT_EQ(DebugProbe::timerInterval(), 30000);

    // Called directly instead of waiting 30 seconds for the timer. rfind() with position 0 tests
    // for a prefix, which works because the log was just emptied.
    logger->printTimeInDebug();
    EXPECT_EQ(log().rfind("Debug:GUI APP DATE-TIME  ", 0), 0u) << log();
    Debug::setSystemDebugFlag(false);
    EXPECT_FALSE(DebugProbe::timerRunning());
}

}  // namespace
