// Provisioning HTTP worker against the test web server on 127.0.0.1.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include <curl/curl.h>

#include "AcHttpServer.h"
#include "WorkerSleep.h"
#include "config/AutoCnfg.h"
#include "core/DebugLog.h"
#include "phonesys/Path.h"
#include "phonetest/PhoneRoot.h"

namespace {

// The digits at the end repeat the mac that SetUp stores. SetUp copies this string into
// autoCnfg.sysPassword, and a test whose login should succeed gives the same string to the server.
const char kPassword[] = "KvProv#09001122334455";

// Waits for a condition of the worker or the server, at most a few seconds.
bool WaitFor(const std::function<bool()> &cond, int ms = 8000)
{
    // The steady clock keeps a change of the system time from stretching or cutting the wait. The
    // condition is looked at before the deadline, so one that is already true returns at once, and
    // one that comes true during the last sleep still counts.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        usleep(2000);
    }
    return true;
}

// A listener whose accept queue is full: further connections hang in
// their set-up.
class FullListener {
public:
    // The port in the zeroed address is 0, so the kernel picks a free one at bind and getsockname
    // reads it back into the same address. The two clients then connect to it.
    FullListener()
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a);
        // Linux still queues one finished connection with a backlog of 0. Nothing here ever calls
        // accept, so the first client takes that place for the life of the object.
        listen(fd_, 0);
        getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len);
        port_ = ntohs(a.sin_port);
        for (int &c : clients_) {
            // The sockets are non-blocking because the second connect finds the queue full and
            // would otherwise hold up the constructor.
            c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(c, reinterpret_cast<sockaddr *>(&a), sizeof a);
        }
        // Gives the loopback handshakes time to settle, so that the queue is full before a test
        // uses the port.
        usleep(20000);
    }
    ~FullListener()
    {
        for (int c : clients_)
            close(c);
        close(fd_);
    }
    int Port() const { return port_; }

private:
    int fd_;
    int port_;
    int clients_[2];
};

// Packs three bytes into 24 bits and writes them as four groups of six. "SE:" is 53 45 3A in hex,
// which splits into 20, 52, 20 and 58 and gives "U0U6". A single left-over byte gives two
// characters and "==", two bytes give three characters and "="; empty input gives an empty string.
std::string Base64(const std::string &in)
{
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        // Without the cast a byte above 0x7F would be sign-extended where char is signed, and its
        // upper bits would spoil the neighbouring groups.
        unsigned v = (unsigned char)in[i] << 16;
        if (i + 1 < in.size())
            v |= (unsigned char)in[i + 1] << 8;
        if (i + 2 < in.size())
            v |= (unsigned char)in[i + 2];
        out += chars[(v >> 18) & 63];
        out += chars[(v >> 12) & 63];
        out += i + 1 < in.size() ? chars[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? chars[v & 63] : '=';
    }
    return out;
}

// Open descriptors of this process: number -> what it refers to.
std::map<int, std::string> OpenFds()
{
    std::map<int, std::string> fds;
    // The descriptor that opendir itself uses is listed too, although it is closed again when the
    // map is returned. If the folder cannot be opened the map is empty.
    DIR *d = opendir("/proc/self/fd");
    if (!d)
        return fds;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        char target[512];
        std::string link = std::string("/proc/self/fd/") + e->d_name;
        // readlink writes no terminator, so the string is built from the returned length. A
        // descriptor closed since readdir gives -1 and is left out.
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0)
            fds[atoi(e->d_name)] = std::string(target, (size_t)n);
    }
    closedir(d);
    return fds;
}

// Since 7 is odd, 256 bytes in a row hold every byte value once: 3, 10, 17 and so on, with 255 at
// index 36 and 6 after it. A zero byte comes at index 219 (219 * 7 + 3 = 1536), so code that
// treats the data as a C string would cut it there.
std::string AllBytes(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++)
        s[i] = (char)(i * 7 + 3);
    return s;
}

// Common ground of the tests: a temporary phone root that exists before SetUp and goes after
// TearDown, and the process-wide autoCnfg and handshake, which outlive a single test and are
// therefore set anew each time. Get runs a transfer directly on the test's thread; RunRequest goes
// through the worker and needs CreateAutoCnfgThrd first.
class AutoCnfgThrdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDebug();
        SysMakeDirs(AUTO_CNFG_DIR);
        memset(&autoCnfg, 0, sizeof autoCnfg);
        strcpy(autoCnfg.mac, "001122334455");
        strcpy(autoCnfg.sysVer, "V01R02");
        strcpy(autoCnfg.langVer, "V03R04");
        strcpy(autoCnfg.type, "KV-1000");
        strcpy(autoCnfg.serMac, "0");
        strcpy(autoCnfg.sysPassword, kPassword);
        InitAutoCnfgThrdPara();
    }
    // Takes back the short limits a test may have set. It also runs when a fatal assertion ended
    // the test early, so the limits do not reach the next one.
    void TearDown() override { SetAutoCnfgTransferLimits(0, 0); }

    // Stores the server's address in autoCnfg first, because BuildAutoCnfgUrl takes the server
    // from there and not as an argument. With two servers in a test, the last call decides what
    // autoCnfg.server holds. The check is an EXPECT since a fatal assertion cannot be used in a
    // function that returns a value.
    std::string Url(const actest::AcHttpServer &srv, const std::string &file,
                    const char *page = "XmlGetReq.html")
    {
        snprintf(autoCnfg.server, sizeof autoCnfg.server, "%s", srv.Address().c_str());
        char url[AUTO_CNFG_URL_LEN];
        EXPECT_EQ(BuildAutoCnfgUrl(url, page, file.c_str()), 1);
        return url;
    }
    int Get(const std::string &url)
    {
        return Curl_Execute(const_cast<char *>(url.c_str()), nullptr, 0, HTTP_METHOD_GET);
    }
    // The readers load the file anew on each call, so a caller gets a snapshot; what is written
    // later needs another call.
    std::string Log() const { return root_.readFile(DEBUG_LOG_FILE); }
    std::string Output() const { return root_.readFile(AUTO_CNFG_OUTPUT_FILE); }
    std::string CurlLog() const { return root_.readFile(AUTO_CNFG_LOG_FILE); }

    // Raises a request through the handshake and waits for its result.
    int RunRequest(const std::string &url, uint32_t method = HTTP_METHOD_GET, const std::string &body = "")
    {
        // The reset has to come first: a finished result stays in place until then, and the poll
        // below could take the previous request's result for this one. The body length is passed
        // in 16 bits, so a body must stay below 65536 bytes.
        InitAutoCnfgThrdPara();
        RaiseAutoCnfgRequest(url.c_str(), method, body.data(), (uint16_t)body.size());
        uint8_t code = 255;
        // The poll is part of the handshake and not just a look at it. One call acknowledges the
        // finished transfer by dropping startFlag and still returns 0; a later one returns 1 after
        // the worker has dropped doneFlag. If that does not happen within the wait the result is
        // -1, which no 8-bit code can equal.
        if (!WaitFor([&] { return PollAutoCnfgResult(&code) == 1; }))
            return -1;
        return code;
    }

    phonetest::TempPhoneRoot root_;
};

TEST_F(AutoCnfgThrdTest, GetSendsTheQueryInOrderAndStoresTheBody)
{
    actest::AcHttpServer srv;
    ASSERT_NE(srv.Port(), 0) << srv.StartFailure();
    srv.WriteFile("FileList.xml", "<FileList/>\n");
    std::string url = Url(srv, "FileList.xml");
    // The literal fixes the names and the order of the parameters; the values are those SetUp put
    // into autoCnfg.
    EXPECT_EQ(url, "http://" + srv.Address() +
                       "/XmlGetReq.html?mac=001122334455&sysVer=V01R02&langVer=V03R04&type=KV-1000&serMac=0"
                       "&fileName=FileList.xml");

    EXPECT_EQ(Get(url), 0);
    EXPECT_EQ(Output(), "<FileList/>\n");
    auto reqs = srv.Requests();
    // Fatal, because the lines below index the first entry.
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_EQ(reqs[0].page, "XmlGetReq.html");
    EXPECT_EQ(reqs[0].rawQuery,
              "mac=001122334455&sysVer=V01R02&langVer=V03R04&type=KV-1000&serMac=0&fileName=FileList.xml");
    EXPECT_EQ(reqs[0].fileName, "FileList.xml");
    EXPECT_NE(Log().find("CurlInfo: curl_url: " + url + "\n"), std::string::npos);
}

// A server sending more than a transfer kind may hold is stopped at the
// limit, announced or not; the staged file goes and the result is the
// limit's own code.
TEST_F(AutoCnfgThrdTest, OversizedAnswersStopAtTheLimit)
{
    actest::AcHttpServer srv;
    ASSERT_NE(srv.Port(), 0) << srv.StartFailure();
    // One byte over the file limit, while the image below is exactly as large as its limit.
    srv.WriteFile("big.xml", std::string(AUTO_CNFG_MAX_FILE_BYTES + 1, 'x'));
    srv.WriteFile("image.tgz", std::string(AUTO_CNFG_MAX_IMAGE_BYTES, 'i'));
    // With "nolength" the size is not announced, so the transfer can only be stopped by counting
    // the bytes that arrive.
    srv.WriteRules(R"({"unannounced.xml": {"file": "big.xml", "nolength": true},
                       "image-unannounced.tgz": {"file": "image.tgz", "nolength": true}})");
    // The limit is inclusive: the image passes with a limit equal to its size and fails with one
    // byte less. The same image also fails under the smaller file limit, so it is the limit passed
    // in that decides and not the name or type of the file.
    struct Case {
        const char *file;
        uint64_t max;
        int code;
    } cases[] = {
        { "big.xml", AUTO_CNFG_MAX_FILE_BYTES, AUTO_CNFG_RESULT_TOO_LARGE },
        { "unannounced.xml", AUTO_CNFG_MAX_FILE_BYTES, AUTO_CNFG_RESULT_TOO_LARGE },
        { "image.tgz", AUTO_CNFG_MAX_FILE_BYTES, AUTO_CNFG_RESULT_TOO_LARGE },
        { "image.tgz", AUTO_CNFG_MAX_IMAGE_BYTES, 0 },
        { "image-unannounced.tgz", AUTO_CNFG_MAX_IMAGE_BYTES, 0 },
        { "image.tgz", AUTO_CNFG_MAX_IMAGE_BYTES - 1, AUTO_CNFG_RESULT_TOO_LARGE },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.max));
        // With an old file in place, its absence after a refusal shows that the transfer removed
        // it, and its new size after a success shows that it was replaced.
        root_.writeFile(AUTO_CNFG_OUTPUT_FILE, "stale");
        std::string url = Url(srv, c.file);
        EXPECT_EQ(Curl_ExecuteMax(const_cast<char *>(url.c_str()), nullptr, 0, HTTP_METHOD_GET, c.max), c.code);
        if (c.code) {
            EXPECT_FALSE(root_.exists(AUTO_CNFG_OUTPUT_FILE));
            EXPECT_NE(Log().find("exceeds " + std::to_string(c.max) + " bytes"), std::string::npos);
        } else {
            EXPECT_EQ(Output().size(), AUTO_CNFG_MAX_IMAGE_BYTES);
        }
    }
    // Through the worker a file's limit applies, and the code names itself.
    ASSERT_NE(CreateAutoCnfgThrd(), 0u);
    EXPECT_EQ(RunRequest(Url(srv, "unannounced.xml")), AUTO_CNFG_RESULT_TOO_LARGE);
    EXPECT_STREQ(GetAutoCnfgCurlErrName(AUTO_CNFG_RESULT_TOO_LARGE), "File Too Large");
}

TEST_F(AutoCnfgThrdTest, UrlThatDoesNotFitIsRefused)
{
    strcpy(autoCnfg.server, "10.0.0.1:80");
    char url[AUTO_CNFG_URL_LEN];
    // A URL that is too long is not cut to fit. The call returns 0 and leaves an empty string,
    // even though the buffer was not initialised before.
    EXPECT_EQ(BuildAutoCnfgUrl(url, "XmlGetReq.html", std::string(500, 'f').c_str()), 0);
    EXPECT_STREQ(url, "");
    // Full-width fields without a terminator stay inside their field.
    memset(autoCnfg.type, 'T', sizeof autoCnfg.type);
    // The field holds no terminator, so the copy has to stop at the field's width. Finding
    // &serMac= straight after the Ts shows that nothing from the following field was read.
    ASSERT_EQ(BuildAutoCnfgUrl(url, "XmlGetReq.html", "a.xml"), 1);
    EXPECT_NE(strstr(url, "&type=TTTTTTTTTTTTT&serMac="), nullptr);
}

TEST_F(AutoCnfgThrdTest, BasicAndDigestAreAnsweredAndThePasswordStaysOutOfTheLog)
{
    // The password is the server's. The client uses the one from SetUp in each case, so the last
    // two rows are a mismatch and end with 22, libcurl's code for an HTTP error status.
    struct Case {
        const char *auth;
        const char *password;
        int result;
        const char *scheme;
    } cases[] = {
        { "basic", kPassword, 0, "Basic" },
        { "digest", kPassword, 0, "Digest" },
        { "basic", "KvProv#09999999999999", 22, "" },
        { "digest", "KvProv#09999999999999", 22, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.auth) + " " + c.password);
        actest::AcHttpServer::Options opt;
        opt.auth = c.auth;
        opt.password = c.password;
        // A server for each case, so its request list starts empty and the counts below belong to
        // this case alone.
        actest::AcHttpServer srv(opt);
        ASSERT_NE(srv.Port(), 0) << srv.StartFailure();
        srv.WriteFile("PhoneCnfg.xml", "<Phone/>\n");
        EXPECT_EQ(Get(Url(srv, "PhoneCnfg.xml")), c.result);
        auto reqs = srv.Requests();
        if (c.result == 0) {
            // The list holds requests that passed the login. Digest needs a first round that is
            // answered with a challenge, yet one entry is expected; a refused login leaves the
            // list empty.
            ASSERT_EQ(reqs.size(), 1u);
            EXPECT_EQ(reqs[0].scheme, c.scheme);
            EXPECT_EQ(reqs[0].user, "SE");
            EXPECT_EQ(Output(), "<Phone/>\n");
            EXPECT_NE(CurlLog().find("> GET /XmlGetReq.html?"), std::string::npos);
            // The header line stays in the log with its scheme, and just the credentials are
            // replaced by asterisks.
            EXPECT_NE(CurlLog().find(std::string("Authorization: ") + c.scheme + " ********\r\n"),
                      std::string::npos);
        } else {
            EXPECT_TRUE(reqs.empty());
            EXPECT_EQ(Output(), "");
        }
        // Basic sends user and password merely encoded, so the Base64 form gives the password away
        // as much as the plain one and is searched for as well. The failed logins are checked too,
        // since the client sends its real password there.
        for (const std::string &secret : { std::string(kPassword), Base64(std::string("SE:") + kPassword) }) {
            EXPECT_EQ(CurlLog().find(secret), std::string::npos) << CurlLog();
            EXPECT_EQ(Log().find(secret), std::string::npos);
        }
    }
}

TEST_F(AutoCnfgThrdTest, TransferEndsWithTheLibraryResult)
{
    // Small limits let the stalled answer and the hanging connection end with a time-out instead
    // of holding up the test.
    SetAutoCnfgTransferLimits(1, 1);
    actest::AcHttpServer srv;
    ASSERT_NE(srv.Port(), 0) << srv.StartFailure();
    srv.WriteFile("ok.xml", "old body\n");
    srv.WriteFile("slow.xml", std::string(100, 's'));
    srv.WriteRules(R"({"gone.xml": {"status": 404}, "moved.xml": {"redirect": "http://127.0.0.1:8080"},
                      "slow.xml": {"stall": 5}, "cut.xml": {"close": true}, "alias.xml": {"file": "ok.xml"}})");
    // Nothing listens on this port, so the connection is refused at once and gives 7. The full
    // listener below does not answer the connection set-up, which gives 28.
    const std::string dead = "http://127.0.0.1:" + std::to_string(actest::UnusedPort()) + "/XmlGetReq.html?fileName=x";
    FullListener full;
    const std::string hanging = "http://127.0.0.1:" + std::to_string(full.Port()) + "/XmlGetReq.html?fileName=x";
    // The output column tells what is left in the staged file. A redirect counts as a success with
    // an empty body because it is not followed, and a stalled transfer keeps the one byte that
    // came before the time-out. The last two rows show that schemes other than HTTP are turned
    // down before anything is fetched.
    struct Case {
        std::string url;
        int result;
        const char *name;
        const char *output;
    } cases[] = {
        { Url(srv, "alias.xml"), 0, "Success", "old body\n" },
        { Url(srv, "gone.xml"), 22, "Http 4xx Err", "" },
        { Url(srv, "moved.xml"), 0, "Success", "" },
        { Url(srv, "cut.xml"), 52, "Server Did Not Replied", "" },
        { Url(srv, "slow.xml"), 28, "Operation Timed-Out", "s" },
        { dead, 7, "Connection Failed", "" },
        { hanging, 28, "Operation Timed-Out", "" },
        { "ftp://" + srv.Address() + "/FileList.xml", 1, "Unsupported Protocol", "" },
        { "file:///etc/passwd", 1, "Unsupported Protocol", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        // Old content in the file shows that each transfer clears it, even one that fails before
        // reaching a server; otherwise this text would be read back as an answer.
        root_.writeFile(AUTO_CNFG_OUTPUT_FILE, "left from before");
        EXPECT_EQ(Get(c.url), c.result);
        EXPECT_STREQ(GetAutoCnfgCurlErrName(c.result), c.name);
        EXPECT_EQ(Output(), c.output);
        EXPECT_NE(Log().find("CurlInfo: [" + std::to_string(c.result) + "] Curl Exited\n"), std::string::npos);
    }
    // The redirect's target is left for the state machine in curl.log.
    Get(Url(srv, "moved.xml"));
    EXPECT_NE(CurlLog().find("< Location: http://127.0.0.1:8080\r\n"), std::string::npos) << CurlLog();
    EXPECT_EQ(srv.Requests().back().fileName, "moved.xml");
    EXPECT_STREQ(GetAutoCnfgCurlErrName(99), "Unknown Error");
}

TEST_F(AutoCnfgThrdTest, TransferDescriptorsAreNotInheritedByTools)
{
    // A tool started by the main loop while a transfer runs must not keep
    // the server connection or the transfer files open.
    actest::AcHttpServer srv;
    ASSERT_NE(srv.Port(), 0) << srv.StartFailure();
    srv.WriteFile("slow.xml", std::string(100, 's'));
    srv.WriteRules(R"({"slow.xml": {"stall": 2}})");
    const std::string url = Url(srv, "slow.xml");
    // Taken before the transfer starts, so that descriptors the test already had open can be told
    // from those the transfer opens.
    const std::map<int, std::string> before = OpenFds();
    // Get blocks until the transfer ends, so it runs on a thread of its own while this one looks
    // at the open descriptors.
    std::thread transfer([&] { Get(url); });
    // Once the server has the request, the connection and both files are open, and the stall keeps
    // them open during the check.
    const bool running = WaitFor([&] { return srv.Requests().size() == 1; });
    int checked = 0;
    // If the request never came, the loop walks the old snapshot, skips each entry and leaves
    // checked at 0. The failure is then reported after the join; returning here with the thread
    // still running would end the whole process.
    for (const auto &fd : running ? OpenFds() : before) {
        // Number and target are compared together, because a number that was closed in between may
        // now stand for something else.
        if (before.count(fd.first) && before.at(fd.first) == fd.second)
            continue;
        // libcurl's own socket pair (AF_UNIX) is out of reach.
        int domain = 0;
        socklen_t len = sizeof domain;
        // The link of a socket shows no address family, so the kernel is asked for it. Only IPv4
        // sockets and files with auto_config in their path go on to the flag check.
        bool inet = fd.second.find("socket:") == 0 &&
                    getsockopt(fd.first, SOL_SOCKET, SO_DOMAIN, &domain, &len) == 0 && domain == AF_INET;
        if (!inet && fd.second.find("auto_config") == std::string::npos)
            continue;
        int flags = fcntl(fd.first, F_GETFD);
        if (flags < 0)
            continue; // closed meanwhile
        checked++;
        EXPECT_TRUE(flags & FD_CLOEXEC) << fd.first << " -> " << fd.second;
    }
    transfer.join();
    EXPECT_TRUE(running);
    EXPECT_GE(checked, 3); // the connection, curl_output and curl.log
}

TEST_F(AutoCnfgThrdTest, HttpsVerifiesThePeerAgainstTheProvisioningCa)
{
    // Both servers are reached by their loopback address, but the second one's certificate is made
    // out to prov.example.
    actest::AcHttpServer::Options opt;
    opt.tlsName = "127.0.0.1";
    actest::AcHttpServer srv(opt);
    ASSERT_NE(srv.Port(), 0) << srv.StartFailure();
    opt.tlsName = "prov.example";
    actest::AcHttpServer otherName(opt);
    ASSERT_NE(otherName.Port(), 0) << otherName.StartFailure();
    srv.WriteFile("a.xml", "over tls");
    otherName.WriteFile("a.xml", "over tls");
    const std::string ca = CNFG_DIR "provisioning_ca.pem";
    auto https = [](const actest::AcHttpServer &s) {
        return "https://" + s.Address() + "/XmlGetReq.html?fileName=a.xml";
    };

    // No CA file is in the configuration folder yet, so the certificate cannot be traced to a
    // known issuer.
    EXPECT_EQ(Get(https(srv)), CURLE_PEER_FAILED_VERIFICATION); // unknown issuer
    SysMakeDirs(CNFG_DIR);
    // The file is added while the process runs and the next transfer already succeeds, so the CA
    // is looked up for each transfer and needs no restart.
    std::filesystem::copy_file(srv.CaFile(), SysPath(ca), std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(Get(https(srv)), 0);
    EXPECT_EQ(Output(), "over tls");
    // Right issuer, other host name.
    std::filesystem::copy_file(otherName.CaFile(), SysPath(ca), std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(Get(https(otherName)), CURLE_PEER_FAILED_VERIFICATION);
    // The handshake fails before any HTTP is sent, so the server sees neither the request nor the
    // credentials.
    EXPECT_TRUE(otherName.Requests().empty());
}

// A received file that cannot be stored whole (full disk) is a write
// error, never a success with a cut file.
TEST_F(AutoCnfgThrdTest, AnswerNotStoredWholeIsAWriteError)
{
    actest::AcHttpServer srv;
    ASSERT_NE(srv.Port(), 0) << srv.StartFailure();
    srv.WriteFile("PhoneCnfg.xml", "<Phone/>\n");
    std::error_code ec;
    // create_symlink fails if the name exists, so a file left there has to go first.
    std::filesystem::remove(SysPath(AUTO_CNFG_OUTPUT_FILE), ec);
    // /dev/full can be opened, but writing to it fails with "no space left". A body this short may
    // sit in a buffer until the file is flushed or closed, so an error at that point has to count
    // as well. The expected 23 is libcurl's write error.
    std::filesystem::create_symlink("/dev/full", SysPath(AUTO_CNFG_OUTPUT_FILE));
    EXPECT_EQ(Get(Url(srv, "PhoneCnfg.xml")), 23);
    EXPECT_NE(Log().find("CurlInfo: [23] Curl Exited\n"), std::string::npos) << Log();
    // Removes the link and not the device, so the next transfer creates an ordinary file and
    // succeeds.
    std::filesystem::remove(SysPath(AUTO_CNFG_OUTPUT_FILE), ec);
    EXPECT_EQ(Get(Url(srv, "PhoneCnfg.xml")), 0);
    EXPECT_EQ(Output(), "<Phone/>\n");
}

TEST_F(AutoCnfgThrdTest, MissingStagingFolderIsALocalFailure)
{
    actest::AcHttpServer srv;
    std::string url = Url(srv, "x.xml");
    std::error_code ec;
    // The URL was built before this, so the missing folder affects the transfer alone.
    std::filesystem::remove_all(SysPath(AUTO_CNFG_DIR), ec);
    EXPECT_EQ(Get(url), AUTO_CNFG_RESULT_LOCAL_FAIL);
    EXPECT_NE(Log().find("CurlErr: Couldn't open the curl output file '" AUTO_CNFG_OUTPUT_FILE "'\n"),
              std::string::npos);
    // The output file is opened before the connection is made, so the server gets no request at
    // all.
    EXPECT_TRUE(srv.AllRequests().empty());
}

TEST_F(AutoCnfgThrdTest, PostBodyIsTheWholeFileOrNothing)
{
    // 1024 bytes is the largest body that is taken, and one byte more is refused instead of being
    // cut. An empty file and a missing one are refused as well.
    struct Case {
        unsigned char encrypted;
        const char *path;
        long size; // -1: no file
        int result;
    } cases[] = {
        { 1, AUTO_CNFG_POST_AES_FILE, 1024, 1 },
        { 0, AUTO_CNFG_POST_XML_FILE, 0, 0 },
        { 0, AUTO_CNFG_POST_XML_FILE, 1025, 0 },
        { 0, AUTO_CNFG_POST_XML_FILE, 3000, 0 },
        { 1, AUTO_CNFG_POST_AES_FILE, -1, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.size));
        std::error_code ec;
        std::filesystem::remove(SysPath(AUTO_CNFG_POST_XML_FILE), ec);
        std::filesystem::remove(SysPath(AUTO_CNFG_POST_AES_FILE), ec);
        const std::string bytes = c.size < 0 ? "" : AllBytes((size_t)c.size);
        if (c.size >= 0)
            root_.writeFile(c.path, bytes);
        // The other file must not be taken instead.
        root_.writeFile(c.encrypted ? AUTO_CNFG_POST_XML_FILE : AUTO_CNFG_POST_AES_FILE, "other");
        char buf[AUTO_CNFG_POST_MAX + 1];
        // Starts at a value no case expects, so the 0 after a refusal must have been written by
        // the call.
        unsigned short len = 999;
        EXPECT_EQ(ReadPostFileData(buf, &len, c.encrypted), c.result);
        EXPECT_EQ(len, c.result ? bytes.size() : 0u);
        if (c.result) {
            // Compared by length, because the data contains zero bytes.
            EXPECT_EQ(std::string(buf, len), bytes);
        }
    }
    // Left by the case without a file; 2 is ENOENT.
    EXPECT_NE(Log().find("ACFsmErr: Failed to Open " AUTO_CNFG_POST_AES_FILE ", error[2] = "), std::string::npos);
}

TEST_F(AutoCnfgThrdTest, PostSendsTheFileBytesAndKeepsTheReply)
{
    actest::AcHttpServer::Options opt;
    opt.postReply = "<PostResp>OK</PostResp>\n";
    opt.auth = "digest";
    opt.password = kPassword;
    actest::AcHttpServer srv(opt);
    ASSERT_NE(srv.Port(), 0) << srv.StartFailure();
    // The largest body allowed, with zero bytes inside, so both the size limit and binary content
    // are tried in one transfer.
    const std::string bytes = AllBytes(AUTO_CNFG_POST_MAX);
    root_.writeFile(AUTO_CNFG_POST_AES_FILE, bytes);
    char buf[AUTO_CNFG_POST_MAX + 1];
    unsigned short len = 0;
    ASSERT_EQ(ReadPostFileData(buf, &len, 1), 1);
    std::string url = Url(srv, "configUpdate.aes", "XmlPostReq.html");
    // The length from ReadPostFileData has to be passed on, since the body cannot be measured as a
    // string. With digest the whole body must go out in the round that passes the login.
    EXPECT_EQ(Curl_Execute(const_cast<char *>(url.c_str()), buf, len, HTTP_METHOD_POST), 0);
    auto reqs = srv.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].Query("fileName"), "configUpdate.aes");
    EXPECT_EQ(reqs[0].body, bytes);
    EXPECT_EQ(Output(), "<PostResp>OK</PostResp>\n");
}

TEST_F(AutoCnfgThrdTest, WorkerRunsRaisedRequestsOneAfterTheOther)
{
    unsigned long id = CreateAutoCnfgThrd();
    ASSERT_NE(id, 0ul);
    EXPECT_EQ(CreateAutoCnfgThrd(), id); // one worker per process
    EXPECT_TRUE(root_.exists(AUTO_CNFG_DIR));

    actest::AcHttpServer::Options opt;
    opt.postReply = "<Reply/>\n";
    actest::AcHttpServer srv(opt);
    ASSERT_NE(srv.Port(), 0) << srv.StartFailure();
    srv.WriteFile("SipCnfg.aes", "sip bytes");
    srv.WriteRules(R"({"gone.xml": {"status": 404}})");

    // The reset puts its own result code and a placeholder URL in place, so an idle handshake
    // cannot be taken for a finished success.
    EXPECT_EQ(InitAutoCnfgThrdPara(), AUTO_CNFG_RESULT_RESET);
    EXPECT_STREQ(autoCnfgDaemonPara.url, "Invalid-Http-Page/Invalid");
    uint8_t code = 0;
    EXPECT_EQ(PollAutoCnfgResult(&code), 0); // nothing raised

    EXPECT_EQ(RunRequest(Url(srv, "SipCnfg.aes")), 0);
    EXPECT_EQ(Output(), "sip bytes");
    // The result stays final until the next reset.
    EXPECT_EQ(PollAutoCnfgResult(&code), 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(RunRequest(Url(srv, "gone.xml")), 22);
    EXPECT_EQ(RunRequest(Url(srv, "configUpdate.xml", "XmlPostReq.html"), HTTP_METHOD_POST, "<A>1</A>"), 0);
    EXPECT_EQ(Output(), "<Reply/>\n");
    InitAutoCnfgThrdPara();
    EXPECT_EQ(PollAutoCnfgResult(&code), 0);

    auto reqs = srv.Requests();
    // The request answered with 404 is counted too. Three entries in the order they were raised
    // show that none was repeated or skipped.
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].fileName, "SipCnfg.aes");
    EXPECT_EQ(reqs[1].fileName, "gone.xml");
    EXPECT_EQ(reqs[2].body, "<A>1</A>");
    std::string log = Log();
    EXPECT_NE(log.find("ACThrdInfo: @---- AutoCnfgThrd() Task Start ----@\n"), std::string::npos);
    EXPECT_NE(log.find("ACThrdInfo: AutoCnfgThrd() Curl Exited with 22, Http 4xx Err \n"), std::string::npos);
    EXPECT_NE(log.find("ACThrdInfo: @---- AutoCnfgThrd() Task Complete ----@\n"), std::string::npos);
}

// The idle worker sleeps with no time-out (it does not wake ten times a
// second to look at its flags) and still takes each request at once: before
// the first request, after a result was taken, and while its result waits
// for a main loop that aborts instead of taking it.
TEST_F(AutoCnfgThrdTest, IdleWorkerSleepsUntilTheMainLoopWakesIt)
{
    ASSERT_NE(CreateAutoCnfgThrd(), 0ul);
    actest::AcHttpServer srv;
    ASSERT_NE(srv.Port(), 0) << srv.StartFailure();
    srv.WriteFile("a.xml", "a");
    InitAutoCnfgThrdPara();
    EXPECT_TRUE(workersleep::SleepsWithoutTimeout("autocnfg"));
    EXPECT_EQ(RunRequest(Url(srv, "a.xml")), 0);
    EXPECT_TRUE(workersleep::SleepsWithoutTimeout("autocnfg"));

    // Counts the finished tasks in the log, so that a change in the number can be checked whatever
    // was logged before.
    auto completed = [&] {
        std::string log = Log();
        size_t n = 0;
        for (size_t at = log.find("Task Complete"); at != std::string::npos; at = log.find("Task Complete", at + 1))
            n++;
        return n;
    };
    size_t before = completed();
    InitAutoCnfgThrdPara();
    RaiseAutoCnfgRequest(Url(srv, "a.xml").c_str(), HTTP_METHOD_GET, nullptr, 0);
    // Reads the flag directly and does not poll, because a poll would acknowledge the result and
    // the worker would no longer be waiting for the main loop.
    ASSERT_TRUE(WaitFor([] { return AutoCnfgFlagGet(&autoCnfgDaemonPara.doneFlag) == 1; }));
    EXPECT_TRUE(workersleep::SleepsWithoutTimeout("autocnfg"));
    AbortAutoCnfgRequest();
    // The worker logs the end of the task, then drops its done flag.
    EXPECT_TRUE(WaitFor([] { return AutoCnfgFlagGet(&autoCnfgDaemonPara.doneFlag) == 0; }));
    // Exactly one more: the abort lets the finished task end once and starts nothing new.
    EXPECT_EQ(completed(), before + 1);
    EXPECT_TRUE(workersleep::SleepsWithoutTimeout("autocnfg"));
    // Clears the abort, which would otherwise keep the worker idle for whoever raises the next
    // request.
    InitAutoCnfgThrdPara();
}

TEST_F(AutoCnfgThrdTest, AbortedTransferGivesNoResultAndTheNextRequestItsOwn)
{
    ASSERT_NE(CreateAutoCnfgThrd(), 0ul);
    actest::AcHttpServer srv;
    ASSERT_NE(srv.Port(), 0) << srv.StartFailure();
    srv.WriteFile("new.xml", "new body");
    srv.WriteFile("old.xml", "old body");
    // The stall leaves time to abort while the transfer is still running.
    srv.WriteRules(R"({"old.xml": {"stall": 0.5}})");
    uint8_t code = 0;
    auto aborted = [&] { return Log().find("AutoCnfgThrd() Task Aborted") != std::string::npos; };

    // Abort while the transfer runs: it ends, nobody gets its result, the
    // worker stays idle until the next reset.
    InitAutoCnfgThrdPara();
    RaiseAutoCnfgRequest(Url(srv, "old.xml").c_str(), HTTP_METHOD_GET, nullptr, 0);
    // Waits until the server has the request, so the abort meets a running transfer and not one
    // that has yet to start.
    ASSERT_TRUE(WaitFor([&] { return srv.Requests().size() == 1; }));
    AbortAutoCnfgRequest();
    ASSERT_TRUE(WaitFor(aborted));
    EXPECT_EQ(AutoCnfgFlagGet(&autoCnfgDaemonPara.doneFlag), 0);
    EXPECT_EQ(PollAutoCnfgResult(&code), 0);
    EXPECT_EQ(srv.Requests().size(), 1u);

    // Abort, then a new request at once while the old transfer still runs:
    // the new request gets the new transfer's result, never the old one's.
    InitAutoCnfgThrdPara();
    RaiseAutoCnfgRequest(Url(srv, "old.xml").c_str(), HTTP_METHOD_GET, nullptr, 0);
    ASSERT_TRUE(WaitFor([&] { return srv.Requests().size() == 2; }));
    AbortAutoCnfgRequest();
    InitAutoCnfgThrdPara();
    RaiseAutoCnfgRequest(Url(srv, "new.xml").c_str(), HTTP_METHOD_GET, nullptr, 0);
    bool early = false;
    // The server has seen two requests for old.xml by now, so a result that comes before the third
    // request can only be the old transfer's. The count is read right after the poll succeeds;
    // read later, the third request might have arrived and hidden the mistake.
    ASSERT_TRUE(WaitFor([&] {
        if (PollAutoCnfgResult(&code) != 1)
            return false;
        early = srv.Requests().size() < 3;
        return true;
    }));
    EXPECT_FALSE(early);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Output(), "new body");
    ASSERT_EQ(srv.Requests().size(), 3u);
    EXPECT_EQ(srv.Requests()[2].fileName, "new.xml");
}

TEST_F(AutoCnfgThrdTest, LateResultOfAnOlderRequestIsDropped)
{
    // The main loop's side alone: the worker is kept out by the abort flag.
    AutoCnfgDaemonPara_t *p = &autoCnfgDaemonPara;
    // The reset has to come before the abort, since it would clear the flag again. The worker may
    // still be alive from an earlier test, and the flag keeps it from taking the requests raised
    // below.
    InitAutoCnfgThrdPara();
    AbortAutoCnfgRequest();
    // Two requests: the first one's result arrives late.
    RaiseAutoCnfgRequest("http://127.0.0.1:1/XmlGetReq.html", HTTP_METHOD_GET, nullptr, 0);
    // Plays the end of the first request by hand, so that the second is raised as a new one.
    AutoCnfgFlagSet(&p->startFlag, 0);
    RaiseAutoCnfgRequest("http://127.0.0.1:1/XmlGetReq.html", HTTP_METHOD_GET, nullptr, 0);
    // The number of the second request; the first one's is one lower.
    const uint32_t seq = AutoCnfgSeqGet(&p->reqSeq);
    uint8_t code = 0;

    // The ended transfer belongs to the request before.
    AutoCnfgSeqSet(&p->doneSeq, seq - 1);
    // The number and the code are filled in before doneFlag goes up, because the flag tells the
    // main loop that both can be read.
    AutoCnfgFlagSet(&p->resultCode, 7);
    AutoCnfgFlagSet(&p->doneFlag, 1);
    EXPECT_EQ(PollAutoCnfgResult(&code), 0);
    EXPECT_EQ(PollAutoCnfgResult(&code), 0);
    EXPECT_EQ(AutoCnfgFlagGet(&p->startFlag), 1); // not acknowledged
    std::string log = Log();
    const std::string line = "result of request " + std::to_string(seq - 1) + " dropped";
    ASSERT_NE(log.find(line), std::string::npos);
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos); // logged once

    // Its own result: acknowledged, then final once the worker released it.
    AutoCnfgFlagSet(&p->resultCode, 22);
    // doneFlag is still up from before, so the matching number is what makes the poll accept the
    // result now.
    AutoCnfgSeqSet(&p->doneSeq, seq);
    // The first poll with the right number only acknowledges: it drops startFlag and still returns
    // 0.
    EXPECT_EQ(PollAutoCnfgResult(&code), 0);
    EXPECT_EQ(AutoCnfgFlagGet(&p->startFlag), 0);
    // Does the worker's part, which answers the acknowledgement by dropping doneFlag. Only then
    // does the poll hand out the code.
    AutoCnfgFlagSet(&p->doneFlag, 0);
    EXPECT_EQ(PollAutoCnfgResult(&code), 1);
    EXPECT_EQ(code, 22);
    // Lifts the abort again, so that the worker can serve later requests.
    InitAutoCnfgThrdPara();
}

}  // namespace
