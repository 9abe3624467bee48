// The library on the real toolkit registers over TLS at kamailio on
// 127.0.0.1, its certificate made by a test CA placed among the phone's
// trusted CAs; a server the phone cannot verify gets nothing.
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "TrunkPeerFixture.h"
#include "phonesys/Path.h"
#include "tls/TestCerts.h"

namespace {

using peers::Kamailio;

// Runs the library's TLS client against a kamailio process whose certificate each test chooses,
// and judges the outcome from both ends: trunk state and log lines on the phone, RPC answers and
// the server's log on the other side. SetUp puts the test CA in place before the stack is
// constructed; StartKamailio then brings up the server, Stage points trunk 0 at it and RunUntil
// drives the stack until the awaited state. The debug callback appends to one process-wide list
// that Logged searches, so it has to be emptied wherever earlier lines would count.
std::vector<std::string> &Log() {
    static std::vector<std::string> lines;
    return lines;
}

class TlsKamailioTest : public trunkpeer::TrunkPeerTest {
protected:
    // Repeats the base SetUp's steps instead of calling it: the base constructs the stack at its
    // end, while here the TLS port and the CA file must come first.
    void SetUp() override {
        Log().clear();
        SIPLib_Init();
        SipDebugHandler_t h = {[](const char *l) {
            Log().push_back(l);
            return 0;
        }};
        SIPLIb_SetDebugCallback(&h);
        SipDebugLevel_t all;
        // Sets each byte to 1, so a level field is nonzero whatever its width; the tests look for
        // failures in the log.
        memset(&all, 1, sizeof all);
        SIPLib_SetDebugLevel(&all);
        SIPLib_SetSysIP("127.0.0.1", "255.0.0.0");
        SIPLib_SetListenPort(peers::FreeUdpTcpPort(), peers::FreeUdpTcpPort());
        SIPLib_SetTcpEnableFlag(1);
        SIPLib_SetTlsPara(1, peers::FreeUdpTcpPort());
        ca = testcerts::Make("PBX CA", "", nullptr, true);
        // The PBX's CA among the phone's trusted CAs.
        ASSERT_EQ(1, SysMakeDirs("/kolven/ssl/cacerts"));
        ASSERT_TRUE(testcerts::WriteCert(SysPath("/kolven/ssl/cacerts/pbx-ca.pem"), ca));
        SIPLib_PowerOnConstructStack();
        ASSERT_EQ(uint32_t(SIP_STACK_CONSTRUCTED), stackStatus);
    }
    void TearDown() override {
        TrunkPeerTest::TearDown();
        DistructTls();
    }

    // Returns a value, so it cannot use ASSERT; a server that failed to start is reported and
    // still returned. Later calls in one test find the directory already there, which is why
    // mkdir's result is not looked at.
    std::unique_ptr<Kamailio> StartKamailio(const testcerts::Pair &cert) {
        std::string dir = root.root() + "/kam";
        mkdir(dir.c_str(), 0755);
        EXPECT_TRUE(testcerts::WriteCert(dir + "/srv.pem", cert));
        EXPECT_TRUE(testcerts::WriteKey(dir + "/srv.key", cert));
        Kamailio::Options o;
        o.tlsCert = dir + "/srv.pem";
        o.tlsKey = dir + "/srv.key";
        auto k = std::make_unique<Kamailio>(dir, o);
        EXPECT_TRUE(k->ok()) << k->Log();
        return k;
    }

    static size_t Logged(const std::string &text) {
        size_t n = 0;
        for (const std::string &l : Log()) n += l.find(text) != std::string::npos;
        return n;
    }

    testcerts::Pair ca;
};

TEST_F(TlsKamailioTest, RegistersAndSendsInfoOnOneVerifiedConnection) {
    auto kam = StartKamailio(testcerts::Make("pbx", "IP:127.0.0.1", &ca));
    // Transport 3 is TLS.
    Stage(kam->tlsPort(), "secret", 3);
    ASSERT_TRUE(RunUntil(Active, 30000)) << kam->Log();
    std::string dump = kam->Rpc("ul.dump");
    EXPECT_NE(std::string::npos, dump.find("sip:100@127.0.0.1:" + std::to_string(sipStackCnfg.tlsPort) + ";transport=tls"))
        << dump;

    SIPLib_InfoMsg_t *info = new SIPLib_InfoMsg_t();
    info->trunkIndex = 0;
    info->infoType = 0;
    strcpy(info->body, "PBX text");
    SIPLib_SendInfoMsg(info);
    delete info;
    // Static, so that the lambda below can fill it without a capture and the test can read it
    // afterwards.
    static SIPLib_CallMsg_t ev;
    bool answered = RunUntil([] {
        // Drains the queue on each pass and skips other messages; stopping at the response leaves
        // it in ev.
        while (SIPLib_PollCallMsg(&ev))
            if (ev.type == SIPLIB_CALLMSG_INFO_RESP) return true;
        return false;
    }, 20000);
    ASSERT_TRUE(answered);
    EXPECT_EQ(403, ev.payload.infoResp.statusCode) << "kamailio's answer came back";
    std::string conns = kam->Rpc("tls.list");
    size_t count = 0;
    // Counts the entries in the list; one entry means REGISTER and INFO shared a connection.
    for (size_t p = conns.find("id:"); p != std::string::npos; p = conns.find("id:", p + 1)) ++count;
    EXPECT_EQ(1u, count) << conns;
    EXPECT_EQ(0u, Logged("TLS: neg fail"));
}

TEST_F(TlsKamailioTest, UnverifiedServersGetNothing) {
    testcerts::Pair otherCa = testcerts::Make("Other CA", "", nullptr, true);
    struct Case {
        const char *name;
        testcerts::Pair cert;
        // The verify error OpenSSL reports for the case: 20 for an issuer not found, 64 for an IP
        // address mismatch, 10 for an expired certificate.
        int error;
    } cases[] = {
        {"unknown CA", testcerts::Make("pbx", "IP:127.0.0.1", &otherCa), 20},
        {"wrong address", testcerts::Make("pbx", "IP:127.0.0.2", &ca), 64},
        {"expired", testcerts::Make("pbx", "IP:127.0.0.1", &ca, false, -20, -2), 10},
    };
    for (const Case &k : cases) {
        // Otherwise lines of the previous case could satisfy the wait below.
        Log().clear();
        auto kam = StartKamailio(k.cert);
        Stage(kam->tlsPort(), "secret", 3);
        const std::string failed = "TLS: neg fail, certificate errorNo " + std::to_string(k.error);
        EXPECT_TRUE(RunUntil([&] { return Logged(failed) > 0; }, 30000)) << k.name;
        EXPECT_FALSE(Active()) << k.name;
        EXPECT_EQ(std::string::npos, kam->Rpc("ul.dump").find("sip:100@")) << k.name;
        EXPECT_EQ(std::string::npos, kam->Log().find("REGISTER")) << k.name << ": nothing in clear";
        SIPLib_ProcTerminateSipTrunk(0);
        // The predicate never holds, so this runs 100 passes with ten 100 ms tasks, letting the
        // trunk wind down before kam is destroyed at the end of the iteration.
        RunUntil([] { return false; }, 200);
    }
}

}  // namespace
