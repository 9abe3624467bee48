// Provisioning runs against the test web server: the full run with its
// chain and skips, transfer failures (retry, next server), redirections,
// the application image, and the provisioned operation (single downloads,
// posted configuration changes). The main loop is stepped pass by pass.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AcHttpServer.h"
#include "AcTestKit.h"
#include "common/CnfgFiles.h"
#include "config/AesCrypt.h"
#include "config/AutoCnfg.h"
#include "core/DebugLog.h"
#include "core/PhoneMain.h"
#include "core/SysTimer.h"
#include "phonesys/Path.h"
#include "phonetest/FileSizeLimit.h"
#include "phonetest/PhoneRoot.h"

namespace {

const char kServerMac[] = "00:0A:0B:0C:0D:0E";
const std::string kHead = "<?xml version='1.0' encoding='ISO-8859-1' ?>\n";

// An empty or unreadable fixture is recorded as a failure under its name, but the test goes on
// with the empty text, so look for this message first when later checks fail too.
std::string Fixture(const std::string &name)
{
    std::string text = actest::ReadText(std::string(AC_RUN_FIXTURES) + "/" + name);
    EXPECT_FALSE(text.empty()) << name;
    return text;
}

// A file list announcing the given files.
std::string FileList(const std::vector<int> &ids, const std::string &extra = "")
{
    // The extra elements go in front of the IDs; the application image tests pass their APPL and
    // CHKSUM elements this way. With no ids the list is still complete and simply announces
    // nothing.
    std::string s = kHead + "<FILELIST>\n<SERVER_MAC>" + kServerMac + "</SERVER_MAC>\n" + extra;
    for (int id : ids)
        s += "<ID>" + std::to_string(id) + "</ID>\n";
    return s + "</FILELIST>\n";
}

// One password serves two purposes: the web server expects it in basic authentication, and the
// served .aes files are encrypted with it. The phone has to derive the same text from its prefix
// and MAC.
std::string Password()
{
    return std::string(GetAutoCnfgPasswordPrefix()) + actest::kRequestMac;
}

// Shared by the fixture's server and the second server of the redirection test, so both accept the
// same login.
actest::AcHttpServer::Options ServerOptions()
{
    actest::AcHttpServer::Options o;
    o.auth = "basic";
    o.password = Password();
    return o;
}

// Holds one temporary phone root, the GUI queue and one web server per test. The provisioning
// machine itself lives in globals, so SetUp and TearDown have to bring it to a known state. Tests
// call both again by hand when they need a fresh machine in mid-test; the three members survive
// that.
class AutoCnfgRunTest : public ::testing::Test {
protected:
    AutoCnfgRunTest() : srv(ServerOptions()) {}

    void SetUp() override
    {
        InitDebug();
        actest::links.Reset();
        ASSERT_NE(InitAutoCnfg(), 0u);
        ClearAutoCnfgUpdateInfo();
        // A short connect time-out for the refused servers; no answer here
        // stalls, and a loaded machine's server may take seconds before the
        // first byte of a large one.
        SetAutoCnfgTransferLimits(2, 60);
        ASSERT_GT(srv.Port(), 0);
        for (const char *f : { "LanguageStr.xml", "StationContactCnfg.xml", "GlobalContactCnfg.xml",
                               "GlobalContactCnfg2.xml", "AlarmCnfg.xml", "ReminderCnfg.xml", "AccountCodeCnfg.xml",
                               "PageZoneNames.xml", "MsgWaitSetCnfg.xml", "TrunkNames.xml", "PhoneCnfg.xml" })
            srv.WriteFile(f, Fixture(f));
        // The feature fixture is served under three more names: encrypted as FeatureCnfg.aes and
        // GeneralCnfg.aes, and plain as DndCnfg.xml.
        Encrypt(srv, "SipCnfg.xml", "SipCnfg.aes");
        Encrypt(srv, "FeatureCnfg.xml", "FeatureCnfg.aes");
        Encrypt(srv, "FeatureCnfg.xml", "GeneralCnfg.aes");
        srv.WriteFile("DndCnfg.xml", Fixture("FeatureCnfg.xml"));
    }

    void TearDown() override
    {
        // A test may end in the middle of a run, for example in Retry Wait, and the machine's
        // globals outlive the fixture.
        AbortAutoCnfg();
        SetAutoCnfgTransferLimits(0, 0);
    }

    // Puts both the plain file and its encrypted copy into the server's folder. A fatal check in
    // here leaves only this helper, and SetUp carries on.
    static void Encrypt(const actest::AcHttpServer &s, const std::string &plain, const std::string &name)
    {
        s.WriteFile(plain, Fixture(plain));
        // Success is 0 here, unlike StartAutoCnfg() and AesDecryptRcvdFile(), which the tests
        // expect to return 1.
        ASSERT_EQ(mAesEncrypt((s.Root() + "/" + plain).c_str(), (s.Root() + "/" + name).c_str(), Password().c_str()),
                  0);
    }

    // What the phone state machine does before a full run.
    void Start(int primaryPort)
    {
        char addr[] = "127.0.0.1";
        unsigned long port = (unsigned long)primaryPort;
        // The primary server has to be set before the server list is prepared from it. A test that
        // wants network servers as well must fill actest::links.nwServers before calling Start().
        SetAutoCnfgPrimaryServer(addr, &port, AUTO_CNFG_SERVER_CONFIGURED);
        PreparePreferedAutoCnfgServerList();
        AutoCnfg_t req = actest::StartRequest();
        ASSERT_EQ(StartAutoCnfg(&req), 1);
    }

    // Main-loop passes until done() holds, at most maxPasses.
    static bool RunUntil(const std::function<bool()> &done, int maxPasses = 4000)
    {
        // The condition is tested after a pass, so at least one pass runs even if it held
        // beforehand; a request that was just queued is therefore seen. The loop does not step the
        // timer table: a test that waits out a timer calls StepSysTimerTable() itself.
        for (int pass = 0; pass < maxPasses; pass++) {
            ProcAutoCnfgFsm();
            if (done())
                return true;
            // A pause of 1 ms lets the transfer progress between passes; 4000 passes are thus at
            // least 4 s before the test gives up.
            usleep(1000);
        }
        return false;
    }

    static bool InState(uint32_t s) { return GetAutoCnfgState() == s; }

    // Idle with no event left: every queued request has been served.
    static bool Settled()
    {
        // Idle alone is not enough, since the machine can be idle between two requests while an
        // event is still queued. Equal read and write indices mean an empty queue.
        return InState(AUTO_CNFG_IDLE) && autoCnfgEvQueue.readIndex == autoCnfgEvQueue.writeIndex;
    }

    bool RunToCompletion()
    {
        // Idle without the provisioned flag would not show that a run was completed, so both are
        // required.
        return RunUntil([] { return autoCnfg.provisioned == 1 && InState(AUTO_CNFG_IDLE); });
    }

    // A completed run on srv with only the feature file.
    void Provision()
    {
        srv.WriteFile("FileList.xml", FileList({ 9 }));
        Start(srv.Port());
        ASSERT_TRUE(RunToCompletion());
        // Drops the requests and GUI calls of the full run, so that what a test reads afterwards
        // comes from its own requests only.
        srv.ClearRequests();
        ui.Take();
    }

    // A single download requested as the GUI or the PBX does.
    void RequestFile(uint32_t file)
    {
        // The flag is set before Idle is entered again, so that the machine finds it on entry. The
        // machine must be idle already; otherwise the state change would cut into a transfer.
        // Several files can be queued by setting further flags first.
        SetFileRequestFlag(file);
        ASSERT_EQ(GetAutoCnfgState(), (uint32_t)AUTO_CNFG_IDLE);
        ChangeAutoCnfgState(AUTO_CNFG_IDLE);
    }

    static std::vector<std::string> FileNames(const std::vector<actest::AcHttpRequest> &reqs)
    {
        std::vector<std::string> names;
        for (const auto &r : reqs)
            names.push_back(r.fileName);
        return names;
    }

    // Configuration items (IE, sub-IE, data) the GUI got.
    static std::vector<actest::UiItem> ConfigItems(const std::vector<actest::UiCall> &calls)
    {
        // Flattens the calls into one list in the order of arrival. IE 38 is left out because it
        // carries the run's status, with the code in data[0]; those are read with
        // actest::StatusCodes().
        std::vector<actest::UiItem> items;
        for (const auto &call : calls)
            for (const auto &item : call)
                if (item.msgType == 0 && item.ie != 38)
                    items.push_back(item);
        return items;
    }

    // Returns the whole log so far. A test that repeats a scenario must search from a remembered
    // size, or it finds the lines of the earlier round.
    std::string Log() const { return root.readFile(DEBUG_LOG_FILE); }

    // Members are built in this order and destroyed in reverse, so the phone root exists before
    // the GUI queue and the server and outlasts both.
    phonetest::TempPhoneRoot root;
    actest::UiQueue ui;
    actest::AcHttpServer srv;
};

TEST_F(AutoCnfgRunTest, FullRunFetchesTheAnnouncedFilesInChainOrder)
{
    // Fourteen IDs lead to fourteen downloads after the file list. The order in the list does not
    // matter: 9, the feature file, stands before 20 to 26 here but is fetched last.
    srv.WriteFile("FileList.xml", FileList({ 0, 1, 2, 3, 4, 5, 6, 8, 9, 20, 21, 22, 23, 26 }));
    srv.WriteFile("ServerList.xml", kHead + "<SERVER_LIST><ID id=\"0\"><PRIVATE_ADDRESS>10.9.9.9</PRIVATE_ADDRESS>"
                                            "<PRIVATE_PORT>80</PRIVATE_PORT></ID></SERVER_LIST>\n");
    Start(srv.Port());
    ASSERT_TRUE(RunToCompletion()) << "state " << GetAutoCnfgState() << "\n" << Log();

    auto reqs = srv.Requests();
    // The order is the machine's own chain. The two files named in the message below are left out
    // because their IDs are not announced.
    const std::vector<std::string> chain = {
        "FileList.xml", "LanguageStr.xml", "StationContactCnfg.xml", "GlobalContactCnfg.xml",
        "GlobalContactCnfg2.xml", "AlarmCnfg.xml", "ReminderCnfg.xml", "AccountCodeCnfg.xml",
        "PageZoneNames.xml", "MsgWaitSetCnfg.xml", "TrunkNames.xml", "ServerList.xml",
        "SipCnfg.aes", "PhoneCnfg.xml", "FeatureCnfg.aes",
    };
    EXPECT_EQ(FileNames(reqs), chain) << "auto-redial and global contacts 3 are skipped";
    ASSERT_FALSE(reqs.empty());
    // The first request carries serMac=0; the server's MAC arrives only with the file list and is
    // checked at the end of this test.
    EXPECT_EQ(reqs[0].rawQuery, "mac=0011223344ab&sysVer=V02R05&langVer=V01R00&type=KV3000&serMac=0&fileName=FileList.xml");
    for (const auto &r : reqs) {
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.page, "XmlGetReq.html");
        EXPECT_EQ(r.user, "SE");
    }
    // One status code per request, in the same order: 3 goes with FileList.xml, 6 with
    // LanguageStr.xml, 7 with AlarmCnfg.xml and 14 with FeatureCnfg.aes.
    EXPECT_EQ(actest::StatusCodes(ui.Take()), (std::vector<uint32_t>{ 3, 6, 10, 11, 33, 7, 8, 13, 29, 31, 32, 37, 9, 5, 14 }));

    // There are more files here than downloads, because one download can be split into several.
    // The feature file alone yields the DND file, as the next test shows.
    for (const char *f : { LANGUAGE_STR_CNFG_FILE, STATION_CONTACT_CNFG_FILE, GLOBAL_CONTACT1_CNFG_FILE,
                           GLOBAL_CONTACT2_CNFG_FILE, GLOBAL_CONTACT1_2_CNFG_FILE, ALARM_CNFG_FILE, REMINDER_CNFG_FILE,
                           ACCOUNT_CODE_CNFG_FILE, PAGE_ZONE_CNFG_FILE, MESSAGE_WAIT_CNFG_FILE, TRUNK_NAME_CNFG_FILE,
                           SIP_CNFG_FILE, PHONE_CNFG_FILE, GEN_CNFG_FILE, CALL_FWD_CNFG_FILE,
                           CALL_FWD_SCHEDULED_CNFG_FILE, CALL_FWD_NOT_REGISTER_CNFG_FILE, DND_CNFG_FILE,
                           DYNAMIC_LOCK_CNFG_FILE, HOTLINE_CNFG_FILE, PRESENCE_CNFG_FILE, TRUNK_RES_CNFG_FILE })
        EXPECT_TRUE(root.exists(std::string(CNFG_DIR) + f)) << f;
    EXPECT_FALSE(root.exists(std::string(CNFG_DIR) + AUTO_REDIAL_CNFG_FILE));
    EXPECT_FALSE(root.exists(std::string(CNFG_DIR) + GLOBAL_CONTACT3_CNFG_FILE));
    EXPECT_FALSE(root.exists(std::string(CNFG_STAGING_DIR) + ALARM_CNFG_FILE)) << "a full run writes no staging copy";
    EXPECT_FALSE(root.exists(AUTO_CNFG_APP_FILE)) << "no decrypted copy is left behind";
    // The host name is readable text only if the SIP file was decrypted before it was stored.
    EXPECT_NE(root.readFile(std::string(CNFG_DIR) + SIP_CNFG_FILE).find("pbx.example.test"), std::string::npos);

    std::string list = root.readFile(std::string(CNFG_DIR) + SERVER_LIST_CNFG_FILE);
    // The server list is stored as a raw image of the structure, so its size must match exactly
    // before it is copied back. The downloaded address sits in privateServer[0], while
    // lastUsedServer is the server that answered this run.
    ASSERT_EQ(list.size(), sizeof(AutoCnfgServerList_t));
    AutoCnfgServerList_t rec;
    memcpy(&rec, list.data(), sizeof rec);
    EXPECT_STREQ(rec.privateServer[0].addr, "10.9.9.9");
    EXPECT_STREQ(rec.lastUsedServer.addr, "127.0.0.1");
    EXPECT_EQ(rec.lastUsedServer.port, (uint32_t)srv.Port());

    std::string mac = root.readFile(std::string(CNFG_DIR) + SERVER_MAC_CNFG_FILE);
    // 17 characters and the terminating null, which is what allows the file's contents to be
    // compared as a C string.
    ASSERT_EQ(mac.size(), 18u);
    EXPECT_STREQ(mac.c_str(), kServerMac);
    EXPECT_STREQ(autoCnfg.serMac, kServerMac);
    EXPECT_EQ(autoCnfg.provisioned, 1);
    EXPECT_EQ(GetNextRequestedCnfgFile(), (uint32_t)CNFG_FILE_NONE) << "every announced file was taken";
}

// The shortest chain with a download: files that are not announced cause neither a request nor a
// status code.
TEST_F(AutoCnfgRunTest, FileListWithOnlyTheFeatureFile)
{
    srv.WriteFile("FileList.xml", FileList({ 9 }));
    Start(srv.Port());
    ASSERT_TRUE(RunToCompletion()) << Log();
    EXPECT_EQ(FileNames(srv.Requests()), (std::vector<std::string>{ "FileList.xml", "FeatureCnfg.aes" }));
    EXPECT_EQ(actest::StatusCodes(ui.Take()), (std::vector<uint32_t>{ 3, 14 }));
    EXPECT_TRUE(root.exists(std::string(CNFG_DIR) + DND_CNFG_FILE));
}

TEST_F(AutoCnfgRunTest, HttpErrorWaitsThirtySecondsAndAsksForTheSameFileAgain)
{
    srv.WriteFile("FileList.xml", FileList({ 2, 9 }));
    // Only the alarm file is refused; the file list is still answered normally, so the run stops
    // in the middle of its chain.
    srv.WriteRules(R"({"AlarmCnfg.xml": {"status": 404}})");
    Start(srv.Port());
    ASSERT_TRUE(RunUntil([] { return InState(AUTO_CNFG_RETRY_WAIT); })) << Log();
    // Code 44 follows an HTTP error on a configuration file. The same error on the application
    // image gives 45, and a failed transfer gives 43.
    EXPECT_EQ(actest::StatusCodes(ui.Take()), (std::vector<uint32_t>{ 3, 7, 44 }));
    srv.WriteRules("{}");
    // A step is 100 ms, so 299 steps are 29.9 s and the machine must still wait; the next step
    // completes 30 s. The rule is lifted beforehand so that the repeated request succeeds.
    for (int step = 0; step < 299; step++)
        StepSysTimerTable();
    EXPECT_TRUE(InState(AUTO_CNFG_RETRY_WAIT));
    StepSysTimerTable();
    // The timer step itself moves the machine on, without a main-loop pass in between.
    EXPECT_TRUE(InState(AUTO_CNFG_ALARM_FILE_WAIT));
    ASSERT_TRUE(RunToCompletion()) << Log();
    // FileList.xml appears once: the run resumes at the file that failed and does not start from
    // the beginning.
    EXPECT_EQ(FileNames(srv.Requests()),
              (std::vector<std::string>{ "FileList.xml", "AlarmCnfg.xml", "AlarmCnfg.xml", "FeatureCnfg.aes" }));
    EXPECT_EQ(actest::StatusCodes(ui.Take()), (std::vector<uint32_t>{ 7, 14 }));
}

TEST_F(AutoCnfgRunTest, ConnectionFailureMovesToTheNextServerAndRestarts)
{
    // Must be in place before Start(), which prepares the server list. The primary server then
    // refuses the connection, and this network server is the next one to try.
    actest::links.nwServers = { actest::NwServer("127.0.0.1", (uint32_t)srv.Port()) };
    srv.WriteFile("FileList.xml", FileList({ 9 }));
    Start(actest::UnusedPort());
    ASSERT_TRUE(RunToCompletion()) << Log();
    EXPECT_EQ(FileNames(srv.Requests()), (std::vector<std::string>{ "FileList.xml", "FeatureCnfg.aes" }));
    EXPECT_EQ(std::string(autoCnfg.server), srv.Address());
    EXPECT_EQ(autoCnfg.serverType, AUTO_CNFG_SERVER_FROM_NETWORK);
    auto calls = ui.Take();
    // The first 3 belongs to the refused server and the second to the restart on srv, so the file
    // list is asked for again from the new server.
    EXPECT_EQ(actest::StatusCodes(calls), (std::vector<uint32_t>{ 3, 3, 14 }));
    // A status item holds the code in its first byte and, for code 3, the server's address as
    // null-terminated text after it. The second one shown must be the server that took over.
    std::vector<std::string> shown;
    for (const auto &call : calls)
        for (const auto &item : call)
            if (item.ie == 38 && item.data[0] == 3)
                shown.push_back((const char *)&item.data[1]);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], srv.Address());
    EXPECT_NE(Log().find("ACFsmInfo: AutoCnfg ReStart Request... on [" + srv.Address() + "]"), std::string::npos);
}

// Every configured server refused: the next round waits 4 s, doubling up
// to a minute; a completed run starts the waits over. Counted on the timer
// table's 100 ms steps.
TEST_F(AutoCnfgRunTest, RoundsOfConnectionFailuresBackOff)
{
    const int unused = actest::UnusedPort();
    actest::links.nwServers = { actest::NwServer("127.0.0.1", (uint32_t)actest::UnusedPort()) };
    srv.WriteFile("FileList.xml", FileList({ 9 }));
    const std::string attempt = "ACFsmInfo: Sending GET Req for UpdateInfo frm Mstr";
    // Attempts are counted in the log because a refused connection leaves no request on any
    // server.
    auto attempts = [&] {
        std::string log = Log();
        int n = 0;
        for (size_t at = log.find(attempt); at != std::string::npos; at = log.find(attempt, at + 1))
            n++;
        return n;
    };
    // Steps of the timer table until the run leaves Retry Wait, at most max;
    // the steps taken.
    auto waited = [](int max) {
        // Only the timer table is stepped here, so the result is the length of the wait itself.
        // The limit keeps the loop finite; the callers' 1000 steps lie well above the longest wait
        // of 600.
        int steps = 0;
        while (InState(AUTO_CNFG_RETRY_WAIT) && steps < max) {
            StepSysTimerTable();
            steps++;
        }
        return steps;
    };
    Start(unused);
    std::vector<int> waits;
    for (int round = 0; round < 6; round++) {
        ASSERT_TRUE(RunUntil([] { return InState(AUTO_CNFG_RETRY_WAIT); })) << Log();
        // Two servers per round, and the count runs over the whole log: 2 after the first round, 4
        // after the second, 12 after the sixth.
        EXPECT_EQ(attempts(), 2 * (round + 1)) << "both servers once a round";
        waits.push_back(waited(1000));
    }
    // In steps of 100 ms: 4, 8, 16 and 32 s. Doubling again would give 64 s, which is cut to 60 s
    // and stays there.
    EXPECT_EQ(waits, (std::vector<int>{ 40, 80, 160, 320, 600, 600 }));

    // A server that answers: the run completes, and the next failing run
    // waits 4 s again.
    AbortAutoCnfg();
    // From here on the primary server is the only one, so a round is a single attempt.
    actest::links.nwServers = {};
    Start(srv.Port());
    ASSERT_TRUE(RunToCompletion()) << Log();
    AbortAutoCnfg();
    Start(unused);
    ASSERT_TRUE(RunUntil([] { return InState(AUTO_CNFG_RETRY_WAIT); })) << Log();
    EXPECT_EQ(waited(1000), 40);
}

// A redirection is accepted only if its target is among the configured servers; everything else
// counts as a failed transfer.
TEST_F(AutoCnfgRunTest, RedirectionIsFollowedOnlyToAProvisioningServer)
{
    actest::AcHttpServer other(ServerOptions());
    // An empty list completes the run at once, so a followed redirection needs no further files on
    // the second server.
    other.WriteFile("FileList.xml", FileList({}));
    struct Case {
        const char *name;
        std::string location;
        bool known;
        bool followed;
    } cases[] = {
        { "known server", "http://" + other.Address() + "/XmlGetReq.html?x=1", true, true },
        { "server not configured", "http://" + other.Address() + "/", false, false },
        { "zero", "http://0", false, false },
        { "longer than the server text", "http://provisioning-server-with-a-long-name.example.test:8080/", false,
          false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AbortAutoCnfg();
        other.ClearRequests();
        ui.Take();
        // Without this the second server would still be known from the first case, and the later
        // cases would be followed.
        actest::links.nwServers.clear();
        if (c.known)
            actest::links.nwServers.push_back(actest::NwServer("127.0.0.1", (uint32_t)other.Port()));
        srv.WriteRules(R"({"FileList.xml": {"redirect": ")" + c.location + R"("}})");
        Start(srv.Port());
        if (c.followed) {
            ASSERT_TRUE(RunToCompletion()) << Log();
            EXPECT_EQ(std::string(autoCnfg.server), other.Address());
            EXPECT_EQ(FileNames(other.Requests()), std::vector<std::string>{ "FileList.xml" });
            // One 3 for each server asked for the file list; no file code follows because the list
            // is empty.
            EXPECT_EQ(actest::StatusCodes(ui.Take()), (std::vector<uint32_t>{ 3, 3 }));
        } else {
            // The run stays with its own server and waits to retry, with 43 as for any failed
            // transfer.
            ASSERT_TRUE(RunUntil([] { return InState(AUTO_CNFG_RETRY_WAIT); })) << Log();
            EXPECT_TRUE(other.Requests().empty());
            EXPECT_EQ(actest::StatusCodes(ui.Take()), (std::vector<uint32_t>{ 3, 43 }));
        }
    }
}

// A file that arrives but cannot be used is no transfer failure: a full run ends in Failed without
// a retry, while a provisioned phone only answers the GUI and returns to Idle.
TEST_F(AutoCnfgRunTest, BrokenFileFailsTheRunButOnlyAnswersTheGuiWhenProvisioned)
{
    struct Case {
        const char *name;
        std::vector<int> ids;
        const char *broken;
        std::vector<uint32_t> statuses;
    } cases[] = {
        { "alarms", { 2, 9 }, "AlarmCnfg.xml", { 3, 7, 20 } },
        { "server list", { 20, 26, 9 }, "ServerList.xml", { 3, 32, 37, 0 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AbortAutoCnfg();
        ui.Take();
        srv.WriteFile("FileList.xml", FileList(c.ids));
        // Well-formed XML under the wrong root element, so the download succeeds and only the
        // evaluation fails.
        srv.WriteFile(c.broken, kHead + "<WRONG_ROOT/>\n");
        Start(srv.Port());
        ASSERT_TRUE(RunUntil([] { return InState(AUTO_CNFG_FAILED); })) << Log();
        EXPECT_EQ(actest::StatusCodes(ui.Take()), c.statuses);
        EXPECT_EQ(autoCnfg.provisioned, 0);
    }

    AbortAutoCnfg();
    srv.WriteFile("AlarmCnfg.xml", Fixture("AlarmCnfg.xml"));
    Provision();
    srv.WriteFile("AlarmCnfg.xml", kHead + "<WRONG_ROOT/>\n");
    RequestFile(CNFG_FILE_ALARM);
    ASSERT_TRUE(RunUntil(Settled)) << Log();
    auto calls = ui.Take();
    // No status code this time: the single item below, with sub-IE 5 for a local error, is all the
    // GUI gets.
    EXPECT_TRUE(actest::StatusCodes(calls).empty());
    auto items = ConfigItems(calls);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].ie, 2);
    EXPECT_EQ(items[0].subIe, 5);
    EXPECT_FALSE(root.exists(std::string(CNFG_STAGING_DIR) + ALARM_CNFG_FILE));
}

TEST_F(AutoCnfgRunTest, ApplicationImageIsFetchedBeforeTheFilesAndCheckedByItsChecksum)
{
    // The contents cannot match the announced checksum, so the second download below arrives whole
    // and is then rejected.
    srv.WriteFile("app.tar.gz", "not a package");
    srv.WriteFile("FileList.xml",
                  FileList({ 9 }, "<APPL>app.tar.gz</APPL>\n<CHKSUM>0123456789abcdef0123456789abcdef</CHKSUM>\n"));
    srv.WriteRules(R"({"app.tar.gz": {"status": 404}})");
    Start(srv.Port());
    ASSERT_TRUE(RunUntil([] { return InState(AUTO_CNFG_RETRY_WAIT); })) << Log();
    // Code 4 goes with the application image. No file code stands between 3 and 45, because the
    // image comes before every configuration file.
    EXPECT_EQ(actest::StatusCodes(ui.Take()), (std::vector<uint32_t>{ 3, 4, 45 }));

    srv.WriteRules("{}");
    // 300 steps of 100 ms wait out the 30 s, after which the image is requested again.
    for (int step = 0; step < 300; step++)
        StepSysTimerTable();
    ASSERT_TRUE(RunUntil([] { return InState(AUTO_CNFG_FAILED); })) << Log();
    EXPECT_EQ(actest::StatusCodes(ui.Take()), (std::vector<uint32_t>{ 4, 42, 17 }));
    EXPECT_EQ(FileNames(srv.Requests()), (std::vector<std::string>{ "FileList.xml", "app.tar.gz", "app.tar.gz" }));
    EXPECT_EQ(autoCnfg.provisioned, 0);
    for (int pass = 0; pass < 20; pass++)
        ProcAutoCnfgFsm();
    EXPECT_TRUE(InState(AUTO_CNFG_FAILED)) << "a failed full run waits to be aborted";
}

TEST_F(AutoCnfgRunTest, InstalledApplicationImageRebootsThePhone)
{
    // The flash partition and the running application the stand-ins act on.
    SetAutoCnfgFirmwareSettleMs(0);
    root.writeFile("/dev/mtd5", "");
    // Sets the partition file to 160 blocks of 131072 bytes, 20971520 bytes in all, without
    // writing them.
    ASSERT_EQ(truncate(root.path("/dev/mtd5").c_str(), 160 * 131072), 0);
    ASSERT_TRUE(SysMakeDirs("/mnt"));
    root.writeFile("/pkg/firmupgrade.sh", "echo done > installed.txt\n");
    root.writeFile("/pkg/app.bin", "new application");
    // The archive is packed straight into the server's folder so that it can be served under the
    // announced name. The quotes keep the temporary paths whole in the shell.
    const std::string pkg = srv.Root() + "/app.tar.gz";
    ASSERT_EQ(std::system(("cd '" + root.path("/pkg") + "' && /bin/tar -czf '" + pkg + "' firmupgrade.sh app.bin").c_str()),
              0);
    const std::string sumFile = root.path("/pkg.md5");
    ASSERT_EQ(std::system(("md5sum '" + pkg + "' > '" + sumFile + "'").c_str()), 0);
    std::ifstream sumIn(sumFile);
    std::string sum;
    // md5sum prints the checksum followed by the file name; reading one word takes the checksum
    // only.
    sumIn >> sum;
    srv.WriteFile("FileList.xml", FileList({ 9 }, "<APPL>app.tar.gz</APPL>\n<CHKSUM>" + sum + "</CHKSUM>\n"));
    // The flag is a global, so it is cleared before the run to make the check meaningful, and
    // again afterwards so that no later test finds a pending reboot.
    rebootFlag = 0;
    Start(srv.Port());
    ASSERT_TRUE(RunUntil([] { return InState(AUTO_CNFG_FIRMWARE_UPGRADE); })) << Log();
    EXPECT_EQ(rebootFlag, 1);
    rebootFlag = 0;
    EXPECT_EQ(actest::StatusCodes(ui.Take()), (std::vector<uint32_t>{ 3, 4, 40, 0 }));
    // The installation unpacks the package in /mnt, which is why that folder was created above.
    EXPECT_EQ(root.readFile("/mnt/app.bin"), "new application");
    EXPECT_EQ(FileNames(srv.Requests()), (std::vector<std::string>{ "FileList.xml", "app.tar.gz" }))
        << "no configuration file before the reboot";
}

TEST_F(AutoCnfgRunTest, SingleDownloadGoesToTheStagingFolderAndTellsTheGui)
{
    Provision();
    // The DND file is requested first and the station contacts second, yet they are served the
    // other way round: the order of the requests does not count.
    SetFileRequestFlag(CNFG_FILE_DND);
    RequestFile(CNFG_FILE_STATION_CONTACT);
    ASSERT_TRUE(RunUntil(Settled)) << Log();
    EXPECT_EQ(FileNames(srv.Requests()), (std::vector<std::string>{ "StationContactCnfg.xml", "DndCnfg.xml" }))
        << "served in scan order";
    EXPECT_TRUE(root.exists(std::string(CNFG_STAGING_DIR) + DND_CNFG_FILE));
    EXPECT_TRUE(root.exists(std::string(CNFG_STAGING_DIR) + STATION_CONTACT_CNFG_FILE));
    auto items = ConfigItems(ui.Take());
    ASSERT_EQ(items.size(), 2u);
    // IE 3 answers for the station contacts and IE 14 for the DND file, both with sub-IE 1 for a
    // file that was taken; only the contacts carry data.
    EXPECT_EQ(items[0].ie, 3);
    EXPECT_EQ(items[0].subIe, 1);
    EXPECT_EQ(items[0].data, (std::vector<uint8_t>{ 5, 0, 0, 0 }));
    EXPECT_EQ(items[1].ie, 14);
    EXPECT_EQ(items[1].subIe, 1);
    EXPECT_TRUE(items[1].data.empty());
}

TEST_F(AutoCnfgRunTest, SingleDownloadFailures)
{
    // A provisioned phone does not enter the 30 s retry wait of a full run. How a failure is
    // reported depends on whether the server answered with an HTTP error or the transfer itself
    // broke.
    Provision();
    srv.WriteRules(R"({"AlarmCnfg.xml": {"status": 404}, "CallFwdCnfg.xml": {"close": true}})");
    RequestFile(CNFG_FILE_ALARM);
    ASSERT_TRUE(RunUntil(Settled));
    auto items = ConfigItems(ui.Take());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].ie, 2);
    EXPECT_EQ(items[0].subIe, 5) << "HTTP 4xx is the file's local error";

    RequestFile(CNFG_FILE_CALL_FWD);
    // The wait is for the handover itself rather than for Settled(), since the next move belongs
    // to the phone state machine.
    ASSERT_TRUE(RunUntil([] { return actest::links.errRespCalls > 0; })) << Log();
    EXPECT_EQ(actest::links.errRespCalls, 1) << "any other failure hands over to the phone state machine";
    EXPECT_TRUE(ConfigItems(ui.Take()).empty());
}

// A file one byte over the limit, announced or not: the transfer stops, the
// staged answer is removed, and the machine takes its failure path (a full
// run waits to retry, a provisioned phone hands over).
TEST_F(AutoCnfgRunTest, OversizedFileFailsTheTransfer)
{
    // One byte over is the smallest size that must be refused. The file stays in the server's
    // folder through the TearDown() and SetUp() calls below, because the server is a member of the
    // fixture.
    srv.WriteFile("big.xml", std::string(AUTO_CNFG_MAX_FILE_BYTES + 1, 'x'));
    const std::string stopped = "exceeds " + std::to_string(AUTO_CNFG_MAX_FILE_BYTES) + " bytes";
    for (bool announced : { true, false }) {
        SCOPED_TRACE(announced ? "with Content-Length" : "without Content-Length");
        TearDown();
        SetUp();
        // The same oversized file is served with and without its length, so the limit has to hold
        // both when the size is known in advance and when it shows only as the bytes arrive.
        const std::string rule = std::string(R"({"file": "big.xml", "nolength": )") + (announced ? "false" : "true") + "}";
        srv.WriteRules("{\"AlarmCnfg.xml\": " + rule + ", \"CallFwdCnfg.xml\": " + rule + "}");

        // Taken after SetUp(), so the search below cannot match the message of an earlier round.
        size_t logFrom = Log().size();
        srv.WriteFile("FileList.xml", FileList({ 2, 9 }));
        Start(srv.Port());
        ASSERT_TRUE(RunUntil([] { return InState(AUTO_CNFG_RETRY_WAIT); })) << Log();
        EXPECT_EQ(actest::StatusCodes(ui.Take()), (std::vector<uint32_t>{ 3, 7, 43 }));
        EXPECT_NE(Log().find(stopped, logFrom), std::string::npos);
        EXPECT_FALSE(root.exists(AUTO_CNFG_OUTPUT_FILE));
        EXPECT_FALSE(root.exists(std::string(CNFG_DIR) + ALARM_CNFG_FILE));

        // The first half leaves the machine in Retry Wait. The fresh start also resets
        // actest::links, so errRespCalls counts only the handover that follows.
        TearDown();
        SetUp();
        Provision();
        logFrom = Log().size();
        RequestFile(CNFG_FILE_CALL_FWD);
        ASSERT_TRUE(RunUntil([] { return actest::links.errRespCalls > 0; })) << Log();
        EXPECT_EQ(actest::links.errRespCalls, 1);
        EXPECT_TRUE(ConfigItems(ui.Take()).empty());
        EXPECT_NE(Log().find(stopped, logFrom), std::string::npos);
        EXPECT_FALSE(root.exists(AUTO_CNFG_OUTPUT_FILE));
        EXPECT_FALSE(root.exists(std::string(CNFG_STAGING_DIR) + CALL_FWD_CNFG_FILE));
    }
}

TEST_F(AutoCnfgRunTest, ProvisionedFeatureFileTellsTheGuiNineTimesAndBrokenSipFileIsReported)
{
    Provision();
    RequestFile(CNFG_FILE_FEATURE);
    ASSERT_TRUE(RunUntil(Settled));
    auto calls = ui.Take();
    // All nine notices arrive in one call. They reflect that the feature file is split into
    // several configuration files.
    ASSERT_EQ(calls.size(), 1u);
    std::vector<int> ies;
    for (const auto &item : calls[0]) {
        ies.push_back(item.ie);
        EXPECT_EQ(item.subIe, 1);
    }
    EXPECT_EQ(ies, (std::vector<int>{ 30, 11, 12, 14, 31, 15, 16, 18, 33 }));
    EXPECT_TRUE(root.exists(std::string(CNFG_STAGING_DIR) + HOTLINE_CNFG_FILE));

    // A SIP file that does not decrypt: reported, and the phone stays provisioned.
    srv.WriteFile("SipCnfg.aes", "garbage");
    RequestFile(CNFG_FILE_SIP);
    // The two waits must stand in this order: Failed is seen on its own pass, and further passes
    // bring a provisioned phone back to Idle. An unprovisioned one would stay in Failed.
    ASSERT_TRUE(RunUntil([] { return InState(AUTO_CNFG_FAILED); })) << Log();
    ASSERT_TRUE(RunUntil([] { return InState(AUTO_CNFG_IDLE); }));
    EXPECT_EQ(actest::StatusCodes(ui.Take()), std::vector<uint32_t>{ 22 });
    EXPECT_EQ(autoCnfg.provisioned, 1);
    EXPECT_FALSE(root.exists(AUTO_CNFG_APP_FILE));
}

TEST_F(AutoCnfgRunTest, ConfigurationChangesArePostedAndTheReplyReachesTheGui)
{
    Provision();
    struct Case {
        const char *name;
        std::vector<uint8_t> ev; // IE, sub-IE, IE data
        const char *postedFile;
        std::string reply;
        uint8_t ie;
        std::vector<uint8_t> answer;
    } cases[] = {
        { "presence, plain", { 16, 10, 3 }, "configUpdate.xml",
          "<RESPONSE><PRESENCE><STATUS>1</STATUS></PRESENCE></RESPONSE>", 16, {} },
        { "user password, encrypted", { 30, 10, 8, '1', '2', '3', '4', 0, '5', '6', '7', '8', 0 }, "configUpdate.aes",
          "<RESPONSE><CHANGE_PASSWD><STATUS>1</STATUS></CHANGE_PASSWD></RESPONSE>", 30, { 8, 0, 0, 0 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        srv.ClearRequests();
        srv.WriteFile("reply.xml", kHead + c.reply + "\n");
        srv.WriteRules(std::string(R"({")") + c.postedFile + R"(": {"file": "reply.xml"}})");
        AutoCnfgEv_t ev;
        memset(&ev, 0, sizeof ev);
        ev.type = AUTO_CNFG_EV_CNFG_CHANGE;
        // The event is zeroed first, so the bytes behind the copied ones are 0. The longest case
        // has 13 bytes, and ev.data must hold at least that many.
        memcpy(ev.data, c.ev.data(), c.ev.size());
        ASSERT_EQ(PostEvAutoCnfg(&ev), 1);
        ASSERT_TRUE(RunUntil(Settled)) << Log();

        auto reqs = srv.Requests();
        ASSERT_EQ(reqs.size(), 1u);
        EXPECT_EQ(reqs[0].method, "POST");
        EXPECT_EQ(reqs[0].page, "XmlPostReq.html");
        EXPECT_EQ(reqs[0].fileName, c.postedFile);
        // The plain request is compared with the file the phone wrote. For the encrypted one the
        // expected text is spelled out, so the check also covers how the event was turned into
        // XML.
        std::string plain = std::string(c.postedFile) == "configUpdate.xml" ? root.readFile(AUTO_CNFG_POST_XML_FILE)
                            : kHead + "<CHANGE_PASSWD>\n<OLD>1234</OLD>\n<NEW>5678</NEW>\n</CHANGE_PASSWD>\n";
        ASSERT_FALSE(plain.empty());
        if (std::string(c.postedFile) == "configUpdate.xml") {
            EXPECT_EQ(reqs[0].body, plain);
        } else {
            // The received body is stored under the phone root because the decryption works on
            // files; 1 means success.
            root.writeFile("/tmp/posted.aes", reqs[0].body);
            ASSERT_EQ(AesDecryptRcvdFile("/tmp/posted.aes", "/tmp/posted.xml", GetSystemPassword()), 1);
            EXPECT_EQ(root.readFile("/tmp/posted.xml"), plain);
        }
        auto items = ConfigItems(ui.Take());
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].ie, c.ie);
        EXPECT_EQ(items[0].subIe, 3) << "accepted";
        EXPECT_EQ(items[0].data, c.answer);
    }
}

// Both cases give the GUI the same answer, sub-IE 5 under the IE it asked with, whether the change
// has no request form or the server turned it down. Neither waits for a retry.
TEST_F(AutoCnfgRunTest, RefusedChangeIsAnsweredWithALocalError)
{
    Provision();
    srv.WriteRules(R"({"configUpdate.xml": {"status": 404}})");
    struct Case {
        const char *name;
        std::vector<uint8_t> ev;
    } cases[] = {
        { "no request form for IE 29", { 29, 10, 1 } },
        { "server answers 404", { 16, 10, 3 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AutoCnfgEv_t ev;
        memset(&ev, 0, sizeof ev);
        ev.type = AUTO_CNFG_EV_CNFG_CHANGE;
        memcpy(ev.data, c.ev.data(), c.ev.size());
        ASSERT_EQ(PostEvAutoCnfg(&ev), 1);
        ASSERT_TRUE(RunUntil(Settled)) << Log();
        auto items = ConfigItems(ui.Take());
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].ie, c.ev[0]);
        EXPECT_EQ(items[0].subIe, 5);
    }
}

TEST_F(AutoCnfgRunTest, RequestFileNotWrittenWholeIsNotPosted)
{
    Provision();
    srv.WriteFile("reply.xml", kHead + "<RESPONSE><PRESENCE><STATUS>1</STATUS></PRESENCE></RESPONSE>\n");
    srv.WriteRules(R"({"configUpdate.xml": {"file": "reply.xml"}})");
    // The file system calls below need the real path, not the path as the phone sees it.
    const std::string xml = SysPath(AUTO_CNFG_POST_XML_FILE);
    struct Case {
        const char *name;
        std::vector<uint8_t> ev;
        bool fullDevice;  // the request file is a device that is always full
        long limit;       // file size limit while it is written; -1 none
    } cases[] = {
        { "unwritable", { 16, 10, 3 }, true, -1 },
        { "short", { 16, 10, 3 }, false, 40 },
        { "empty", { 16, 10, 3 }, false, 0 },
        { "short, encrypted", { 30, 10, 8, '1', '2', '3', '4', 0, '5', '6', '7', '8', 0 }, false, 40 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Clears the file or link of the case before; creating the link would fail on an existing
        // name. With the error code argument an absent file throws nothing.
        std::filesystem::remove(xml, ec);
        if (c.fullDevice)
            std::filesystem::create_symlink("/dev/full", xml);
        srv.ClearRequests();
        AutoCnfgEv_t ev;
        memset(&ev, 0, sizeof ev);
        ev.type = AUTO_CNFG_EV_CNFG_CHANGE;
        memcpy(ev.data, c.ev.data(), c.ev.size());
        ASSERT_EQ(PostEvAutoCnfg(&ev), 1);
        {
            // The limit is confined to this block, so it no longer applies when the checks and the
            // next case write their own files.
            std::unique_ptr<phonetest::FileSizeLimit> limit;
            if (c.limit >= 0)
                limit = std::make_unique<phonetest::FileSizeLimit>((rlim_t)c.limit);
            ASSERT_TRUE(RunUntil(Settled));
        }
        // The message is evaluated only if the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(srv.Requests().empty()) << srv.Requests().front().body;
        auto items = ConfigItems(ui.Take());
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].ie, c.ev[0]);
        EXPECT_EQ(items[0].subIe, 5) << "local error";
        EXPECT_FALSE(root.exists(AUTO_CNFG_POST_AES_FILE));
    }
    std::error_code ec;
    std::filesystem::remove(xml, ec);

    // With room again the same change is posted whole.
    srv.ClearRequests();
    AutoCnfgEv_t ev;
    memset(&ev, 0, sizeof ev);
    ev.type = AUTO_CNFG_EV_CNFG_CHANGE;
    ev.data[0] = 16;
    ev.data[1] = 10;
    ev.data[2] = 3;
    ASSERT_EQ(PostEvAutoCnfg(&ev), 1);
    ASSERT_TRUE(RunUntil(Settled)) << Log();
    auto reqs = srv.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    // Equality alone would also hold if file and body were cut off at the same place; the closing
    // tag shows that the request is whole.
    EXPECT_EQ(reqs[0].body, root.readFile(AUTO_CNFG_POST_XML_FILE));
    EXPECT_NE(reqs[0].body.find("</PRESENCE>"), std::string::npos);
    auto items = ConfigItems(ui.Take());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].subIe, 3);
}

}  // namespace
