// The local PBX stand-in as ./run starts it, used as README says: the key
// map's Trunk Reservation key, and two_calls.sh stopped with Ctrl-C after
// the phone answered, while it rings, or with only its caller signalled,
// or left running when the stand-in stops.
#include <dirent.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "StandInCall.h"

namespace {

using namespace e2e;

// The call-back and sync list under the notification bar, with the rows
// the stand-in provisions: its pending call back, then its reserved trunk
// (a CO port, number 1).
const Region kList = { 205, 53, 272, 104 };
const int kTrunkRowX = 341, kTrunkRowY = 130;

class PbxScenario : public StandInCallTest {
protected:
    // The calls the GUI's call handler holds (the call screen and its strip
    // of other calls), as its log tells their insertions and removals.
    std::set<std::string> GuiCalls()
    {
        static const std::regex change("(Insert into CallHandler:|Remove call Id:) ([0-9]+)");
        std::set<std::string> calls;
        const std::string log = GuiLog();
        for (std::sregex_iterator it(log.begin(), log.end(), change), end; it != end; ++it) {
            if (Has((*it)[1], "Insert"))
                calls.insert((*it)[2]);
            else
                calls.erase((*it)[2]);
        }
        return calls;
    }
    // two_calls.sh ringing the phone (call 61), answered when asked (61
    // connected, 62 held): its pid in two.
    void TwoCallsOnThePhone(bool answer, pid_t &two)
    {
        two = TwoCalls();
        ASSERT_TRUE(CallState("61 3")) << GuiLog() << root_.readFile("/two_calls.out");
        if (answer) {
            EXPECT_EQ(Board("hook up"), "ok");
            ASSERT_TRUE(CallState("61 4")) << Log();
            ASSERT_TRUE(CallState("62 8")) << GuiLog();
        }
        // The GUI logs a call's state before it takes the call into its
        // list: the list is read once it holds what it should, or at the
        // bound.
        const std::set<std::string> calls = answer ? std::set<std::string>{ "61", "62" } : std::set<std::string>{ "61" };
        WaitFor([&] { return GuiCalls() == calls; }, 10);
        ASSERT_EQ(GuiCalls(), calls) << GuiLog();
    }
    static std::string Names(const std::set<std::string> &calls)
    {
        std::string out;
        for (const std::string &c : calls)
            out += c + " ";
        return out;
    }
    // The elements of an XML file however it was written: no declaration,
    // no blanks between tags, empty elements written out.
    static std::string Elements(const std::string &xml)
    {
        static const std::regex declaration("<\\?xml[^>]*\\?>"), blanks(">\\s+<"), ends("^\\s+|\\s+$"),
            empty("<([A-Za-z_][A-Za-z0-9_.-]*)([^<>]*?)\\s*/>");
        std::string s = std::regex_replace(xml, declaration, "");
        s = std::regex_replace(s, blanks, "><");
        s = std::regex_replace(s, empty, "<$1$2></$1>");
        return std::regex_replace(s, ends, "");
    }
    // The processes of a process group (two_calls.sh's: it and its sipps):
    // their command lines, arguments split.
    static std::map<pid_t, std::vector<std::string>> Group(pid_t group)
    {
        std::map<pid_t, std::vector<std::string>> found;
        DIR *proc = opendir("/proc");
        while (dirent *e = proc ? readdir(proc) : nullptr) {
            const pid_t pid = atoi(e->d_name);
            if (pid <= 0 || getpgid(pid) != group)
                continue;
            std::ifstream in("/proc/" + std::string(e->d_name) + "/cmdline");
            for (std::string arg; std::getline(in, arg, '\0');)
                found[pid].push_back(arg);
        }
        if (proc)
            closedir(proc);
        return found;
    }
    // Nothing of two_calls.sh's group outlives it: what did is named and
    // killed.
    static void NothingLeft(pid_t group)
    {
        for (const auto &[pid, args] : Group(group)) {
            std::string line;
            for (const std::string &arg : args)
                line += " " + arg;
            ADD_FAILURE() << "left running: " << pid << line;
            kill(pid, SIGKILL);
        }
    }
};

// DSS16 carries Trunk Reservation (60): on the home screen its press opens
// the call-back and sync list, whose rows hold the reserved trunk: a tap
// on its row asks the PBX to cancel that reservation, which it drops from
// what it provisions.
TEST_F(PbxScenario, TrunkReservationKeyOpensTheCallBackAndSyncList)
{
    // The trunks the stand-in provisions as reserved: its feature file's
    // TRUNK_RES_STATUS rows.
    const auto reserved = [&] {
        static const std::regex section("<TRUNK_RES_STATUS>([\\s\\S]*?)</TRUNK_RES_STATUS>");
        const std::string features = PbxFeatures();
        std::smatch m;
        return std::regex_search(features, m, section) ? std::string(m[1]) : std::string();
    };
    const std::string trunk = "<PORT_NUMBER>1</PORT_NUMBER>";
    ASSERT_TRUE(Has(reserved(), trunk)) << PbxFeatures();
    const auto closed = Shot("e2e_dss16_home", { kList });
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_EQ(Board("key 0x110"), "ok");
    ASSERT_TRUE(WaitFor([&] { return Has(GuiLog(), "openWindow for featureId 60 "); }, 10)) << GuiLog();
    // The list opened with its rows counted again: the call back and the trunk.
    const std::regex rows("HomeScreen::openCallBackAndSyncList << isVisible : false\n.*listCount : 2\n");
    EXPECT_TRUE(WaitFor([&] { return std::regex_search(GuiLog(), rows); }, 10)) << GuiLog();
    bool shown = false;
    for (int i = 0; i < 20 && !shown; i++) {
        const auto open = Shot("e2e_dss16_callback_list", { kList });
        ASSERT_EQ(open.size(), 1u);
        shown = open[0] != closed[0];
        if (!shown)
            Pause(250);
    }
    EXPECT_TRUE(shown) << "the list drawn under the notification bar\n" << GuiLog();

    // Another trunk the site holds reserved, listed ahead of the phone's:
    // the cancel leaves it, and the rest of the file, as they were.
    std::string features = PbxFeatures();
    const size_t first = features.find("<ID", features.find("<TRUNK_RES_STATUS>"));
    ASSERT_NE(first, std::string::npos) << features;
    features.insert(first, "<ID id=\"1\"><TYPE>3</TYPE><PORT_NUMBER>2</PORT_NUMBER></ID>\n");
    SetPbxFeatures(features);
    ASSERT_TRUE(Has(reserved(), "<PORT_NUMBER>2</PORT_NUMBER>")) << PbxFeatures();
    const std::regex itsEntry("<ID id=\"[0-9]+\"><TYPE>[0-9]+</TYPE>" + trunk + "</ID>");
    const std::string left = Elements(std::regex_replace(features, itsEntry, ""));

    ASSERT_EQ(Board("tap " + std::to_string(kTrunkRowX) + " " + std::to_string(kTrunkRowY)), "ok");
    EXPECT_TRUE(WaitFor([&] { return Has(GuiLog(), "procListClicked for Trunk Reservation 0\n"); }, 10)) << GuiLog();
    EXPECT_TRUE(WaitFor([&] { return !pbx_->Posted("TRUNK_RES").empty(); })) << pbx_->Requests() << GuiLog();
    for (const std::string &post : pbx_->Posted("TRUNK_RES"))
        EXPECT_TRUE(Has(post, trunk)) << post;
    // The stand-in cancelled it before it recorded the post: its next
    // provisioning no longer lists it, and lists all else.
    EXPECT_FALSE(Has(reserved(), trunk)) << PbxFeatures();
    EXPECT_EQ(Elements(PbxFeatures()), left);
}

// two_calls.sh stopped by Ctrl-C once the phone answered: it ends both
// calls as the PBX does and says so; neither stays on the call screen or
// in its strip, and the next call is the only one the phone shows.
TEST_F(PbxScenario, TwoCallsStoppedAfterTheAnswerLeavesNoCallBehind)
{
    pid_t two = -1;
    ASSERT_NO_FATAL_FAILURE(TwoCallsOnThePhone(true, two));
    const auto out = [&] { return root_.readFile("/two_calls.out"); };

    // Ctrl-C in its terminal: SIGINT to its process group.
    kill(-two, SIGINT);
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return waitpid(two, &status, WNOHANG) == two; }, 40)) << out();
    EXPECT_TRUE(Has(out(), "two_calls: ended call 61 (BYE) and released calls 61 and 62 on the phone"))
        << out() << root_.readFile("/pbx/two_calls_end.err") << root_.readFile("/pbx/two_calls.log");
    EXPECT_TRUE(WaitFor([&] { return Has(Log(), "to [CALLFSM_STATE_IDLE]"); })) << Log();
    EXPECT_TRUE(WaitFor([&] { return GuiCalls().empty(); }, 10)) << "left on the phone: " << Names(GuiCalls())
                                                                 << "\n" << GuiLog();
    EXPECT_FALSE(Has(pbx_->Rpc({ "pv.shvGet", "pbx_info" }), "sip:")) << pbx_->Rpc({ "pv.shvGet", "pbx_info" });
    EXPECT_EQ(Board("hook down"), "ok");

    // The next call: baresip rings the phone, which answers it alone.
    auto peer = StartBaresip(SipUri());
    ASSERT_TRUE(CallState("1 3")) << GuiLog() << peer->out();
    EXPECT_EQ(Board("hook up"), "ok");
    ASSERT_TRUE(CallState("1 4")) << GuiLog();
    EXPECT_TRUE(Screenshot(deskui_, root_, "e2e_two_calls_next_call"));
    EXPECT_EQ(GuiCalls(), (std::set<std::string>{ "1" })) << GuiLog();
    ASSERT_TRUE(peer->hangUp());
    EXPECT_TRUE(WaitFor([&] { return GuiCalls().empty(); })) << GuiLog();
    EXPECT_EQ(Board("hook down"), "ok");
}

// two_calls.sh stopped in other ways: Ctrl-C while the phone still rings,
// also as soon as the caller's INVITE reached the phone (the script may
// still be starting the caller then), and a SIGINT that reaches its caller but not the
// script (sipp then ends with 0 as if it had played its calls to the end).
// Each time the script ends the calls left as the PBX does, nothing of it
// outlives it, and the call logs keep what the phone saw of call 61 (the
// held call 62 is never logged).
struct TwoCallsStop {
    const char *name;
    bool answer;        // hook up before the signal
    bool early;         // the signal once the INVITE reached the phone, not once the GUI shows it
    bool wholeGroup;    // Ctrl-C: the script and its sipps; else the caller only
    int exitStatus;
    const char *said;   // how the script ended the calls
    const char *logFile;  // where call 61 is logged; none when it may not have rung yet
};

class TwoCallsStopped : public PbxScenario, public ::testing::WithParamInterface<TwoCallsStop> {
protected:
    // The caller sipp two_calls.sh started (in its process group).
    static pid_t Caller(pid_t group)
    {
        pid_t found = -1;
        for (const auto &[pid, args] : Group(group))
            for (const std::string &arg : args)
                if (arg.size() >= 18 && arg.compare(arg.size() - 18, 18, "/pbx_two_calls.xml") == 0)
                    found = pid;
        return found;
    }
    std::string CallLog(const std::string &file) const
    {
        return root_.readFile("/kolven/config/BoundSipPhone/" + file);
    }
};

TEST_P(TwoCallsStopped, LeavesNoCallBehind)
{
    const TwoCallsStop &c = GetParam();
    pid_t two = -1;
    const auto out = [&] { return root_.readFile("/two_calls.out"); };
    if (c.early) {
        // The caller logs before it sends: the phone's log tells the INVITE
        // reached it (a CANCEL before that finds nothing to cancel).
        const size_t rang = Count(Log(), "to [CALLFSM_STATE_RINGING]");
        two = TwoCalls();
        ASSERT_TRUE(WaitFor([&] {
            return Has(root_.readFile("/pbx/two_calls.log"), "calling|") &&
                   Count(Log(), "to [CALLFSM_STATE_RINGING]") > rang;
        }, 30)) << out();
    } else {
        ASSERT_NO_FATAL_FAILURE(TwoCallsOnThePhone(c.answer, two));
    }

    const pid_t caller = c.wholeGroup ? -1 : Caller(two);
    ASSERT_TRUE(c.wholeGroup || caller > 0);
    kill(c.wholeGroup ? -two : caller, SIGINT);
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return waitpid(two, &status, WNOHANG) == two; }, 40)) << out();
    NothingLeft(two);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitStatus) << status << "\n" << out();
    EXPECT_TRUE(Has(out(), c.said)) << out() << root_.readFile("/pbx/two_calls.log")
                                    << root_.readFile("/pbx/two_calls_cancel.err");
    // The phone went back to no call after it last rang (if it rang).
    const auto ended = [&] {
        const std::string log = Log();
        const size_t rang = log.rfind("to [CALLFSM_STATE_RINGING]");
        return rang == std::string::npos || log.find("to [CALLFSM_STATE_IDLE]", rang) != std::string::npos;
    };
    EXPECT_TRUE(WaitFor(ended)) << Log();
    EXPECT_TRUE(WaitFor([&] { return GuiCalls().empty(); }, 10)) << "left on the phone: " << Names(GuiCalls())
                                                                 << "\n" << GuiLog();
    EXPECT_FALSE(Has(pbx_->Rpc({ "pv.shvGet", "pbx_info" }), "sip:")) << pbx_->Rpc({ "pv.shvGet", "pbx_info" });
    if (c.logFile) {
        EXPECT_TRUE(WaitFor([&] { return Has(CallLog(c.logFile), "2001"); }, 10)) << GuiLog();
    }
    for (const char *file : { "missedcallLog.cnfg", "receivedCallLog.cnfg", "dialedCallLog.cnfg" })
        EXPECT_FALSE(Has(CallLog(file), "2002")) << file;
    if (c.answer) {
        EXPECT_EQ(Board("hook down"), "ok");
    }
}

INSTANTIATE_TEST_SUITE_P(
    TwoCalls, TwoCallsStopped,
    ::testing::Values(
        TwoCallsStop{ "CtrlCWhileRinging", false, false, true, 130,
                      "two_calls: cancelled call 61, still ringing on the phone", "missedcallLog.cnfg" },
        TwoCallsStop{ "CtrlCOnceCalling", false, true, true, 130,
                      "two_calls: cancelled call 61, still ringing on the phone", nullptr },
        TwoCallsStop{ "CallerStoppedWhileRinging", false, false, false, 1,
                      "two_calls: cancelled call 61, still ringing on the phone", "missedcallLog.cnfg" },
        TwoCallsStop{ "CallerStoppedAfterTheAnswer", true, false, false, 1,
                      "two_calls: ended call 61 (BYE) and released calls 61 and 62 on the phone",
                      "receivedCallLog.cnfg" }),
    [](const ::testing::TestParamInfo<TwoCallsStop> &info) { return std::string(info.param.name); });

// two_calls.sh left running when the PBX stand-in stops (./run ended in
// another terminal): it ends by itself with its sipps and says why, or at
// once on a Ctrl-C, and tries no call's end through the stand-in gone.
struct TwoCallsLeft {
    const char *name;
    bool answer;  // hook up before the stand-in stops
    bool ctrlC;   // SIGINT to its process group as soon as the stand-in ended
    // 1 when it ended by itself, 130 by the Ctrl-C (which may come after it
    // noticed the stand-in gone by itself).
    std::set<int> exitStatus;
};

class TwoCallsWithoutThePbx : public PbxScenario, public ::testing::WithParamInterface<TwoCallsLeft> {};

TEST_P(TwoCallsWithoutThePbx, EndsWithItsSipps)
{
    const TwoCallsLeft &c = GetParam();
    pid_t two = -1;
    ASSERT_NO_FATAL_FAILURE(TwoCallsOnThePhone(c.answer, two));
    const auto out = [&] { return root_.readFile("/two_calls.out"); };
    ASSERT_GE(Group(two).size(), 3u) << "the script and its two sipps";

    // The stand-in stops (kamailio with it) as when ./run ends.
    pbx_.reset();
    if (c.ctrlC)
        kill(-two, SIGINT);
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return waitpid(two, &status, WNOHANG) == two; }, 20)) << out();
    NothingLeft(two);
    EXPECT_TRUE(WIFEXITED(status) && c.exitStatus.count(WEXITSTATUS(status))) << status << "\n" << out();
    EXPECT_TRUE(Has(out(), "two_calls: the PBX stand-in at " + root_.root() + "/pbx stopped, so two_calls ends\n"))
        << out();
    for (const char *err : { "/pbx/two_calls_end.err", "/pbx/two_calls_cancel.err" })
        EXPECT_FALSE(std::filesystem::exists(root_.path(err))) << err << "\n" << out();
    if (c.answer) {
        EXPECT_EQ(Board("hook down"), "ok");
    }
}

INSTANTIATE_TEST_SUITE_P(TwoCalls, TwoCallsWithoutThePbx,
                         ::testing::Values(TwoCallsLeft{ "EndsByItselfAfterTheAnswer", true, false, { 1 } },
                                           TwoCallsLeft{ "CtrlCWhileRinging", false, true, { 1, 130 } },
                                           TwoCallsLeft{ "CtrlCAfterTheAnswer", true, true, { 1, 130 } }),
                         [](const ::testing::TestParamInfo<TwoCallsLeft> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
