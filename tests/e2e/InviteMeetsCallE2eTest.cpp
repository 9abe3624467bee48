// A call that comes at the moment the phone starts one of its own: the
// handset lifted or the speaker key pressed, and a caller's INVITE through
// the PBX stand-in, meeting in phonecore. The test makes the meeting:
// phonecore stands still (stopped) while the press waits in the GUI's queue
// and the caller's INVITE in its SIP socket, behind strangers' INVITEs
// (404, each a message of the SIP library's that takes one pass of the main
// loop), so that the SIP library holds the INVITE as the call machine takes
// the press, whichever came first. The phone's own call goes on and the
// caller is refused at once (487, before its INVITE would be sent again, T1
// after it left). The phone is then in one call or none, never with a leg
// left: its own call ends cleanly, and the next caller rings it.
#include <arpa/inet.h>
#include <dirent.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "StandInCall.h"

namespace {

using namespace e2e;

const char kScenario[] = "../../e2e/invite_meets_call.xml";  // beside this test
const double kT1Ms = 500;

// Seconds of the day of a sipp trace's block header ("----- date hh:mm:ss.us").
double TraceSeconds(const std::string &header)
{
    const size_t at = header.rfind(' ');
    int h = 0, m = 0;
    double s = 0;
    if (at == std::string::npos || sscanf(header.c_str() + at + 1, "%d:%d:%lf", &h, &m, &s) != 3)
        return -1;
    return h * 3600 + m * 60 + s;
}

// From sipp's message trace: when its first INVITE left and when the first
// final answer to it came, in seconds of the day (-1 when missing), that
// answer's status and how often the INVITE went.
struct InviteTimes {
    double sent = -1, final = -1;
    int status = 0, invites = 0;
};

InviteTimes Times(const std::string &trace)
{
    InviteTimes t;
    const std::string mark = "-----------------------------------------------";
    for (size_t at = trace.find(mark); at != std::string::npos;) {
        const size_t next = trace.find(mark, at + mark.size());
        const std::string block = trace.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const double when = TraceSeconds(block.substr(0, block.find('\n')));
        const size_t body = block.find("\n\n");
        const std::string first = body == std::string::npos ? "" : block.substr(body + 2, block.find('\n', body + 2) - body - 2);
        if (Has(block, "message sent") && first.rfind("INVITE ", 0) == 0) {
            if (t.invites++ == 0)
                t.sent = when;
        } else if (Has(block, "message received") && first.rfind("SIP/2.0 ", 0) == 0 && first.size() > 9 &&
                   first[8] >= '2' && Has(block, "CSeq: 1 INVITE") && t.final < 0) {
            t.final = when;
            t.status = atoi(first.c_str() + 8);
        }
        at = next;
    }
    return t;
}

struct Press {
    const char *name;
    const char *press;
    const char *end;  // puts the phone back after its own call failed ("" none)
};

const Press kPresses[] = {
    { "Hook", "hook up", "hook down" },
    { "SpeakerKey", "key 0x113", "" },
};

struct Meeting {
    Press press;
    bool pressFirst;
};

// Strangers' INVITEs ahead of the caller's: the GUI's messages phonecore
// may take before the press (one a pass) stay fewer.
const int kStrangers = 8;

class InviteMeetsCall : public StandInCallTest, public ::testing::WithParamInterface<Meeting> {
protected:
    void TearDown() override
    {
        if (phonecore_ > 0)
            kill(phonecore_, SIGCONT);
        if (stranger_ >= 0)
            close(stranger_);
        StandInCallTest::TearDown();
    }
    // phonecore's UDP sockets as its network namespace lists them: inode,
    // local port and the bytes its receive queue holds.
    struct Udp {
        unsigned long inode = 0;
        in_addr addr{};
        unsigned port = 0;
        unsigned long queued = 0;
    };
    std::vector<Udp> PhoneUdp() const
    {
        std::set<unsigned long> own;
        const std::string fds = "/proc/" + std::to_string(phonecore_) + "/fd";
        DIR *dir = opendir(fds.c_str());
        for (dirent *e; dir && (e = readdir(dir));) {
            char link[64] = {};
            unsigned long inode = 0;
            if (readlink((fds + "/" + e->d_name).c_str(), link, sizeof link - 1) > 0 &&
                sscanf(link, "socket:[%lu]", &inode) == 1)
                own.insert(inode);
        }
        if (dir)
            closedir(dir);
        std::vector<Udp> found;
        std::istringstream table(peers::Pbx::Read("/proc/" + std::to_string(phonecore_) + "/net/udp"));
        std::string line;
        std::getline(table, line);
        while (std::getline(table, line)) {
            Udp u;
            unsigned addr = 0, raddr = 0, rport = 0, state = 0;
            unsigned long tx = 0;
            if (sscanf(line.c_str(), " %*d: %x:%x %x:%x %x %lx:%lx %*x:%*x %*x %*u %*u %lu", &addr, &u.port, &raddr,
                       &rport, &state, &tx, &u.queued, &u.inode) == 8 &&
                own.count(u.inode)) {
                // (the table's words are the address's bytes as this host reads them)
                u.addr.s_addr = addr ? addr : htonl(INADDR_LOOPBACK);
                found.push_back(u);
            }
        }
        return found;
    }
    // The bytes waiting in phonecore's SIP socket (the port its INVITEs
    // come to); -1 where it has none.
    long SipQueued(unsigned port) const
    {
        for (const Udp &u : PhoneUdp())
            if (u.port == port)
                return (long)u.queued;
        return -1;
    }
    // INVITEs for a user the phone does not have, from a socket of the
    // test's, into the phone's SIP socket (sent on the loopback: there once
    // the send returns).
    bool SendStrangers(const Udp &sip, int count)
    {
        stranger_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons((uint16_t)sip.port);
        to.sin_addr = sip.addr;
        // (bound, so that the phone's 404s come back to it)
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t ownLen = sizeof own;
        char text[INET_ADDRSTRLEN] = {};
        if (stranger_ < 0 || bind(stranger_, (sockaddr *)&own, sizeof own) != 0 ||
            getsockname(stranger_, (sockaddr *)&own, &ownLen) != 0 || !inet_ntop(AF_INET, &sip.addr, text, sizeof text))
            return false;
        const std::string ip = text, port = std::to_string(sip.port), from = "127.0.0.1:" + std::to_string(ntohs(own.sin_port));
        for (int i = 0; i < count; i++) {
            const std::string n = std::to_string(i);
            const std::string invite = "INVITE sip:999@" + ip + ":" + port +
                                       " SIP/2.0\r\nVia: SIP/2.0/UDP " + from + ";branch=z9hG4bKstranger" + n +
                                       "\r\nFrom: <sip:998@" + from + ">;tag=s" + n + "\r\nTo: <sip:999@" + ip +
                                       ">\r\nCall-ID: stranger" + n + "@127.0.0.1\r\nCSeq: 1 INVITE\r\nContact: "
                                       "<sip:998@" + from + ">\r\nMax-Forwards: 70\r\nContent-Length: 0\r\n\r\n";
            if (sendto(stranger_, invite.data(), invite.size(), 0, (sockaddr *)&to, sizeof to) != (ssize_t)invite.size())
                return false;
        }
        return true;
    }
    // The messages in the GUI's queue (both ways; -1 where there is none).
    long GuiQueued() const
    {
        const key_t key = ftok((root_.root() + "/kolven/appl").c_str(), 3641);
        const int id = key == -1 ? -1 : msgget(key, 0);
        msqid_ds ds{};
        return id < 0 || msgctl(id, IPC_STAT, &ds) != 0 ? -1 : (long)ds.msg_qnum;
    }
    // The GUI done with its start: its queue empty, its log still a while
    // (it logs what it sends). The GUI's next message is then the press's.
    bool GuiSettled()
    {
        return WaitFor(
            [&] {
                const size_t logged = GuiLog().size();
                if (GuiQueued() != 0)
                    return false;
                Pause(500);
                return GuiQueued() == 0 && GuiLog().size() == logged;
            },
            30);
    }
    // The press given to the GUI and its message in phonecore's queue.
    bool Pressed(const char *press)
    {
        const long before = GuiQueued();
        return Board(press) == "ok" && WaitFor([&] { return GuiQueued() > before; }, 10);
    }

    int stranger_ = -1;
};

TEST_P(InviteMeetsCall, CallerIsRefusedAtOnceAndThePhoneIsInOneCall)
{
    const Meeting &m = GetParam();
    const size_t idle = Count(Log(), "to [CALLFSM_STATE_IDLE]"), from = Log().size();
    // (the SIP socket: the one its registration left from; the phone is idle)
    const std::vector<Udp> udp = PhoneUdp();
    for (const Udp &u : udp)
        fprintf(stderr, "phonecore's UDP socket %s:%u\n", inet_ntoa(u.addr), u.port);
    ASSERT_EQ(udp.size(), 1u);
    const unsigned port = udp.front().port;

    ASSERT_TRUE(GuiSettled()) << GuiLog();
    ASSERT_EQ(kill(phonecore_, SIGSTOP), 0);
    const long queued = GuiQueued();
    ASSERT_GE(queued, 0);
    if (m.pressFirst) {
        ASSERT_TRUE(Pressed(m.press.press)) << GuiLog();
    }
    ASSERT_TRUE(SendStrangers(udp.front(), kStrangers)) << strerror(errno);
    const long held = SipQueued(port);
    ASSERT_GT(held, 0);
    const pid_t sipp = Sipp(kScenario, Caller, {}, "caller");
    // (kamailio relayed the caller's INVITE: nothing else comes to the phone meanwhile)
    ASSERT_TRUE(WaitFor([&] { return SipQueued(port) > held; }, 10)) << SippLog("caller");
    if (!m.pressFirst) {
        ASSERT_TRUE(Pressed(m.press.press)) << GuiLog();
    }
    ASSERT_LE(GuiQueued() - queued, kStrangers) << "the GUI's messages ahead of the press outnumber the strangers";
    ASSERT_EQ(kill(phonecore_, SIGCONT), 0);

    ASSERT_TRUE(SippPassed(sipp)) << SippLog("caller") << Log().substr(from);
    const std::string caller = SippLog("caller");
    const InviteTimes t = Times(peers::Pbx::Read(root_.root() + "/caller.msg"));
    ASSERT_EQ(t.status, 487) << caller << Log().substr(from);
    ASSERT_GE(t.sent, 0) << caller;
    const double ms = (t.final - t.sent) * 1000;
    fprintf(stderr, "%s: the caller's INVITE refused %.1f ms after it left\n",
            m.pressFirst ? "press first" : "INVITE first", ms);
    EXPECT_LT(ms, kT1Ms) << "the final answer came after the INVITE's first retransmission was due";
    EXPECT_EQ(t.invites, 1) << caller;

    // One call, the phone's own: the call machine took the press with the
    // INVITE in the SIP library, its offer queued behind (taken once the
    // press's call went out, which a busy host may put after the refusal).
    WaitFor([&] { return Has(Log().substr(from), "Get Event[CALL_EV_SIP_OFFER] in state[CALLFSM_STATE_OG_PROCEEDING]"); },
            10);
    const std::string log = Log().substr(from);
    // (the strangers' and the caller's INVITEs each a leg; the strangers'
    // refusals share one line a second)
    EXPECT_EQ(Count(log, "State changed to Offering due to reason Remote Inviting"), (size_t)kStrangers + 1) << log;
    EXPECT_TRUE(Has(log, "Get Event[CALL_EV_SIP_OFFER] in state[CALLFSM_STATE_OG_PROCEEDING]")) << log;
    EXPECT_FALSE(Has(log, "Invalid Event [1]")) << log;
    EXPECT_FALSE(Has(log, "to [CALLFSM_STATE_RINGING]")) << log;
    // The stand-in refuses the lifted handset's call (no number): its
    // error ends by the press's way back, or its own time.
    ASSERT_TRUE(WaitFor([&] { return Has(Log().substr(from), "to [CALLFSM_STATE_ERROR]"); }, 10)) << log;
    if (*m.press.end) {
        ASSERT_EQ(Board(m.press.end), "ok");
    }
    ASSERT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_IDLE]") > idle; }, 20)) << Log().substr(from);

    // No leg left: the next caller rings the phone (and gives up).
    const size_t rung = Count(Log(), "to [CALLFSM_STATE_RINGING]");
    pid_t next = Sipp("pbx_caller_cancels.xml", Caller, {}, "next");
    EXPECT_TRUE(WaitFor([&] { return Count(Log(), "to [CALLFSM_STATE_RINGING]") > rung; })) << Log().substr(from);
    EXPECT_TRUE(SippPassed(next)) << SippLog("next");
}

INSTANTIATE_TEST_SUITE_P(
    Orders, InviteMeetsCall,
    ::testing::Values(Meeting{ kPresses[0], true }, Meeting{ kPresses[0], false }, Meeting{ kPresses[1], true },
                      Meeting{ kPresses[1], false }),
    [](const ::testing::TestParamInfo<Meeting> &info) {
        return std::string(info.param.press.name) + (info.param.pressFirst ? "ThenInvite" : "AfterInvite");
    });

}  // namespace
