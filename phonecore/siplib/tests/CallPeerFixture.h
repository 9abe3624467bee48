// Test fixture: the call on the real toolkit on 127.0.0.1 with sipp peers
// (and kamailio) on free ports; their logs in the test's folder.
#pragma once

#include <string.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "LoopCapture.h"
#include "TrunkPeerFixture.h"

extern "C" void stk_engine_clock_stepped(int on);
extern "C" void stk_engine_clock_advance(uint32_t ms);

namespace callpeer {

inline const char *Name(uint32_t transport) { return transport == 0 ? "Udp" : "Tcp"; }

// tshark's fields (-e each) of the captured packets the display filter
// selects, one line per packet, fields split by '|'.
inline std::string Fields(const std::string &pcap, const std::string &filter, const std::vector<std::string> &fields) {
    std::string cmd = "/usr/bin/tshark -r " + pcap + peers::TsharkSipPorts() + "-Y '" + filter + "' -T fields -E separator='|'";
    for (const std::string &f : fields) cmd += " -e " + f;
    return trunkpeer::Shell(cmd + " 2>/dev/null");
}

inline int Print(const char *l) {
    fprintf(stderr, "%s", l);
    return 0;
}

class CallPeerTest : public trunkpeer::TrunkPeerTest {
protected:
    void SetUp() override {
        TrunkPeerTest::SetUp();
        if (getenv("SIPLIB_TEST_LOG")) {
            SipDebugHandler_t h = {Print};
            SIPLIb_SetDebugCallback(&h);
            SipDebugLevel_t all = {1, 1, 1, 1, 1, 1, 1, 1};
            SIPLib_SetDebugLevel(&all);
        }
    }
    void TearDown() override {
        stk_engine_clock_stepped(0);
        for (pid_t p : sipps_) peers::Stop(p);
        TrunkPeerTest::TearDown();
    }

    // Starts sipp with a scenario; its log actions go to <name>.log and the
    // messages it saw to <name>.msg in the test's folder.
    pid_t Sipp(const char *scenario, std::vector<std::string> extra, const char *name, uint32_t transport = 0,
               const char *ip = "127.0.0.1") {
        const char *src = getenv("PHONE_SOURCE_DIR");
        const std::string dir = root.root() + "/";
        const std::string file = scenario[0] == '/' ? scenario : std::string(src ? src : ".") + "/tests/peers/sipp/" + scenario;
        std::vector<std::string> args = {"/usr/bin/sipp", "-sf", file,
                                         "-i", ip, "-t", transport == 0 ? "u1" : "t1", "-timeout", "20s",
                                         "-timeout_error", "-nostdin", "-trace_logs", "-log_file",
                                         dir + name + ".log", "-trace_msg", "-message_file", dir + name + ".msg"};
        if (std::find(extra.begin(), extra.end(), "-m") == extra.end()) extra.insert(extra.end(), {"-m", "1"});
        args.insert(args.end(), extra.begin(), extra.end());
        sipps_.push_back(peers::Spawn(args, root.root(), name));
        return sipps_.back();
    }

    std::string Log(const char *name) { return root.readFile(std::string("/") + name + ".log"); }
    std::string Out(const char *name) {
        return root.readFile(std::string("/") + name + ".out") + Log(name) +
               root.readFile(std::string("/") + name + ".msg");
    }

    // Registers trunk 0 over the transport at a sipp registrar that
    // answers every REGISTER and logs its expiry.
    void Register(uint32_t transport = 0) {
        uint16_t port = peers::FreeUdpTcpPort();
        pid_t registrar = Sipp("reg_stay.xml", {"-p", std::to_string(port), "-m", "100"}, "registrar", transport);
        ASSERT_TRUE(peers::WaitListening(port, transport != 0, registrar)) << Out("registrar");
        SIPLib_SetTrunkCodecList(0, 0, SIPLIB_CODEC_PCMU, 0);
        Stage(port, "secret", transport);
        ASSERT_TRUE(RunUntil(Active)) << Out("registrar");
    }

    // sipp calls the phone (user 100 unless service is given).
    pid_t CallIn(const char *scenario, std::vector<std::string> extra, const char *name = "pbx",
                 uint32_t transport = 0, const char *ip = "127.0.0.1") {
        uint16_t phone = transport == 0 ? sipStackCnfg.udpPort : sipStackCnfg.tcpPort;
        extra.insert(extra.end(), {"-p", std::to_string(peers::FreeUdpTcpPort()),
                                   "127.0.0.1:" + std::to_string(phone)});
        if (std::find(extra.begin(), extra.end(), "-s") == extra.end()) extra.insert(extra.end(), {"-s", "100"});
        return Sipp(scenario, extra, name, transport, ip);
    }

    // sipp takes the phone's calls: the trunk's calls go to its port.
    pid_t Pbx(const char *scenario, std::vector<std::string> extra = {}, uint32_t transport = 0) {
        uint16_t port = peers::FreeUdpTcpPort();
        extra.insert(extra.end(), {"-p", std::to_string(port)});
        pid_t pid = Sipp(scenario, extra, "pbx", transport);
        EXPECT_TRUE(peers::WaitListening(port, transport != 0, pid)) << Out("pbx");
        trunkCnfg[0].registrarPort = port;
        return pid;
    }

    static void Dial(const char *user = "201") {
        SIPLib_OgCallPara_t p{};
        strcpy(p.calledUser, user);
        strcpy(p.displayName, "Ann");
        snprintf(p.body, sizeof p.body, "PBX-DIAL %s", user);
        p.connMode = SIPLIB_CONN_SENDRECV;
        SIPLib_MakeOgCall(0, &p);
    }

    // Once the toolkit's timers have run out (80 s on its stepped clock, the
    // library's tasks beside it), an ended call leaves no call leg and no
    // transaction behind.
    static void ExpectNothingLeft() {
        stk_engine_clock_stepped(1);
        for (int s = 0; s < 80; s++) {
            stk_engine_clock_advance(1000);
            for (int t = 0; t < 10; t++) {
                SIPLib_ProcFreeRunningTask();
                SIPLib_Proc100msTask();
            }
        }
        const struct {
            StkResourceKind_e kind;
            const char *name;
        } kinds[] = {{STK_RES_CALL_LEGS, "call legs"}, {STK_RES_TRANSACTIONS, "transactions"}};
        for (const auto &k : kinds) {
            StkResourceCount_t r{};
            ASSERT_EQ(STK_OK, stk_stack_get_resources(sipStackHandle.hStack, k.kind, &r));
            EXPECT_EQ(0u, r.inUse) << k.name << " left after the call";
        }
    }

    int Exit(pid_t pid) {
        int st = 0;
        for (int i = 0; i < 5000; i++) {
            if (waitpid(pid, &st, WNOHANG) == pid) {
                for (pid_t &p : sipps_)
                    if (p == pid) p = -1;
                return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            }
            SIPLib_ProcFreeRunningTask();
            if (i % 50 == 0) SIPLib_Proc100msTask();
            usleep(2000);
        }
        return -2;
    }

    // The next call event, which must be of the type.
    static const SIPLib_CallMsg_t &Expect(SIPLib_CallMsgType_e type) {
        static SIPLib_CallMsg_t m;
        memset(&m, 0, sizeof m);
        bool got = RunUntil([] { return SIPLib_PollCallMsg(&m) == 1; });
        EXPECT_TRUE(got) << "no event, expected " << type;
        EXPECT_EQ(uint32_t(type), m.type);
        return m;
    }

    // Messages sipp received (sent, its retransmissions too) whose first
    // line starts with text.
    size_t Received(const char *name, const std::string &start) { return Traced(name, "message received", start); }
    size_t Sent(const char *name, const std::string &start) { return Traced(name, "message sent", start); }
    size_t Traced(const char *name, const char *way, const std::string &start) {
        const std::string msgs = root.readFile(std::string("/") + name + ".msg");
        size_t n = 0;
        for (size_t pos = 0; (pos = msgs.find(way, pos)) != std::string::npos; ++pos) {
            size_t body = msgs.find("\n\n", pos);
            if (body != std::string::npos && msgs.compare(body + 2, start.size(), start) == 0) ++n;
        }
        return n;
    }

    std::vector<pid_t> sipps_;
};

}  // namespace callpeer
