// TLS of the engine on loopback with certificates made by the test:
// `openssl s_server` as the server the engine connects to (trusted ones
// accepted, every other refused before anything is sent), `openssl
// s_client` verifying the engine's listener, and the engine calls' errors.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "kamailio/Kamailio.h"
#include "phonetest/PhoneRoot.h"
#include "siptk/Engine.h"
#include "siptk/SipTk.h"
#include "tls/TestCerts.h"

namespace {

using testcerts::Pair;

// Starts a program with stdin from a pipe kept open and output to a file.
struct Proc {
    // Holds a child that is still to be reaped, otherwise -1; the destructor stops the process
    // only while this is positive.
    pid_t pid = -1;
    // Write end of the child's stdin, -1 once closed. Whoever closes it early must set it to -1,
    // or the destructor closes the number again.
    int in = -1;
    std::string out;
    Proc(const std::vector<std::string> &args, const std::string &outFile) : out(outFile) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            // In a process group of its own the child does not get signals sent to the test's
            // group, such as an interrupt from the terminal.
            setpgid(0, 0);
            dup2(fds[0], 0);
            // The child must not keep a write end of its own stdin, or it would never see end of
            // file when the parent closes its copy.
            close(fds[1]);
            int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            // The pointers refer to the strings in args, which stay alive in the child's copy of
            // memory until execv replaces it.
            std::vector<char *> argv;
            for (auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and buffered output
            // copied from the parent, and Exited then reports 127.
            _exit(127);
        }
        close(fds[0]);
        in = fds[1];
    }
    // Exit status once it ended, -1 while it runs.
    int Exited() {
        int st = 0;
        // WNOHANG keeps this from blocking. Once reaped, the number may go to another process, so
        // pid is cleared; the status is therefore handed out once, and later calls return -1
        // again. A child ended by a signal counts as 128.
        if (pid > 0 && waitpid(pid, &st, WNOHANG) == pid) {
            pid = -1;
            return WIFEXITED(st) ? WEXITSTATUS(st) : 128;
        }
        return -1;
    }
    // Reads the file from its start on each call, so it can be polled while the child is still
    // writing.
    std::string Output() const {
        std::ifstream f(out);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    ~Proc() {
        // Closing stdin first gives the child an end of file before it is stopped.
        if (in >= 0) close(in);
        if (pid > 0) peers::Stop(pid);
    }
};

struct TlsEvent {
    StkConn conn;
    StkTlsState_e state;
    StkConnReason_e reason;
};

class TlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handlers are plain functions without captures and reach the running test through
        // this pointer, so it is set before the stack exists.
        cur = this;
        StkStackCfg_t cfg;
        stk_stack_cfg_defaults(&cfg, sizeof cfg);
        strcpy(cfg.udpAddr, "127.0.0.1");
        strcpy(cfg.tcpAddr, "127.0.0.1");
        // Port 0 lets the system choose; the TLS port it chose is read back below into tlsPort.
        cfg.udpPort = cfg.tcpPort = 0;
        cfg.tcpEnabled = 1;
        cfg.tlsAddrCount = 1;
        strcpy(cfg.tlsAddr, "127.0.0.1");
        cfg.tlsPort = 0;
        cfg.dnsServerCount = 1;
        // Name queries go to loopback instead of a real DNS server. The tests need none, as
        // localhost comes from the hosts file.
        strcpy(cfg.dnsServers[0].addr, "127.0.0.1");
        cfg.dnsServers[0].port = 9;
        ASSERT_EQ(STK_OK, stk_stack_construct(&cfg, sizeof cfg, &stack));
        stk_stack_get_transport_mgr(stack, &tm);
        stk_stack_get_trx_mgr(stack, &trxMgr);
        StkLocalAddr la;
        ASSERT_EQ(STK_OK, stk_transport_get_local_addr(tm, STK_TRANSPORT_TLS, 0, &la));
        stk_engine_local_port(la, &tlsPort);
        StkTransportHandlers_t h{};
        // The event is recorded before anything else, so tests see each state. At HANDSHAKE_READY
        // the engine is chosen by direction: a connection the stack opened uses client and reports
        // certificates to Check, an accepted one uses server with no callback. The test must have
        // built the matching engine before the connection comes up.
        h.tlsStateChanged = [](StkConn c, StkAppHandle, StkTlsState_e st, StkConnReason_e r) {
            cur->events.push_back({c, st, r});
            if (st != STK_TLS_STATE_HANDSHAKE_READY) return;
            if (r == STK_CONN_REASON_CLIENT_CONNECTED)
                EXPECT_EQ(STK_OK, stk_conn_tls_handshake(c, cur->client, Check));
            else
                EXPECT_EQ(STK_OK, stk_conn_tls_handshake(c, cur->server, nullptr));
        };
        stk_transport_set_handlers(tm, &h, sizeof h);
        // With no issuer given, this certificate signs itself; it is the root that the tests issue
        // theirs from.
        ca = testcerts::Make("Test CA", "", nullptr, true);
        dir = root.root();
    }
    void TearDown() override {
        // The stack goes before cur is cleared, because a handler called during destruction would
        // still use cur.
        if (stack) stk_stack_destruct(stack);
        cur = nullptr;
    }

    // Records the error and passes the verdict on unchanged. Returning 1 here would accept a
    // certificate that verification had refused.
    static int Check(int32_t ok, int32_t err, const char *) {
        if (!ok) cur->certErrors.push_back(err);
        return ok;
    }

    StkTlsEngine Engine(StkTlsRole_e role, const Pair *p) {
        // Without a pair both vectors stay empty and the lengths are 0, which is how a client
        // engine without its own certificate is made. The buffers last only until this function
        // returns.
        std::vector<uint8_t> key, cert;
        if (p) {
            key = testcerts::KeyDer(*p);
            cert = testcerts::CertDer(*p);
        }
        StkTlsEngineCfg_t cfg = {role, key.data(), 0, (uint32_t)key.size(), cert.data(), (uint32_t)cert.size(), 5};
        StkTlsEngine e = nullptr;
        EXPECT_EQ(STK_OK, stk_tls_engine_construct(tm, &cfg, sizeof cfg, &e));
        return e;
    }

    // Nothing but the given certificate is added as trusted, so an issuer like "Other CA" stays
    // unknown to the client.
    void TrustingClient(const Pair &trusted) {
        client = Engine(STK_TLS_ROLE_CLIENT, nullptr);
        std::vector<uint8_t> der = testcerts::CertDer(trusted);
        ASSERT_EQ(STK_OK, stk_tls_engine_add_trusted_ca(client, der.data(), (uint32_t)der.size()));
    }

    // Sends an OPTIONS over TLS to localhost:port (a name from the hosts
    // file) in a transaction.
    void SendByName(uint16_t port) {
        StkTranscMgr mgr = nullptr;
        StkTransc t = nullptr;
        StkAddress ru = nullptr;
        // A failed ASSERT in this helper returns only from it; the caller then runs on into its
        // own wait for a TLS state.
        stk_stack_get_transc_mgr(stack, &mgr);
        ASSERT_EQ(STK_OK, stk_transc_create(mgr, 0, &t));
        ASSERT_EQ(STK_OK, stk_transc_new_address(t, &ru));
        // The URI carries the name, so the server's certificate is judged against localhost and
        // not against the address it resolves to.
        ASSERT_EQ(STK_OK, stk_addr_parse(ru, ("sip:pbx@localhost:" + std::to_string(port) + ";transport=tls").c_str()));
        ASSERT_EQ(STK_OK, stk_transc_request(t, "OPTIONS", ru));
    }

    // Sends text over TLS to 127.0.0.1:port through a transmitter.
    void SendRaw(uint16_t port, const std::string &text) {
        // The destination is given as an address, so there is no name to resolve and the
        // certificate must carry that IP.
        StkTransmitter trx = nullptr;
        ASSERT_EQ(STK_OK, stk_trx_create(trxMgr, 0, nullptr, &trx));
        StkTransportAddr_t dest{};
        dest.transport = STK_TRANSPORT_TLS;
        strcpy(dest.addr, "127.0.0.1");
        dest.port = port;
        ASSERT_EQ(STK_OK, stk_trx_set_dest(trx, &dest));
        ASSERT_EQ(STK_OK, stk_trx_send_raw(trx, text.data(), text.size()));
    }

    // Looks at all events since the list was last cleared, not just the current state, so a loop
    // over several connections must clear it between them.
    bool Saw(StkTlsState_e st) const {
        for (const TlsEvent &e : events)
            if (e.state == st) return true;
        return false;
    }

    // Polls before it tests, so even a condition that already holds costs one round. With a
    // condition that is never true it serves as a plain wait.
    template <class F>
    bool PollUntil(F pred, int rounds = 300) {
        for (int i = 0; i < rounds; i++) {
            stk_stack_poll(stack, 10);
            if (pred()) return true;
        }
        return false;
    }

    static TlsTest *cur;
    phonetest::TempPhoneRoot root;
    std::string dir;
    StkStack stack = nullptr;
    StkTransportMgr tm = nullptr;
    StkTrxMgr trxMgr = nullptr;
    StkTlsEngine server = nullptr, client = nullptr;
    uint16_t tlsPort = 0;
    Pair ca;
    std::vector<TlsEvent> events;
    std::vector<int> certErrors;
};

TlsTest *TlsTest::cur = nullptr;

TEST_F(TlsTest, ServersAreAcceptedOnlyWhenVerified) {
    Pair otherCa = testcerts::Make("Other CA", "", nullptr, true);
    struct Case {
        const char *name;
        Pair cert;
        int error;            // 0: accepted
        bool byName = false;  // reached as localhost, else as 127.0.0.1
    } cases[] = {
        {"trusted", testcerts::Make("pbx", "IP:127.0.0.1", &ca), 0},
        {"self-signed", testcerts::Make("pbx", "IP:127.0.0.1"), X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT},
        {"unknown issuer", testcerts::Make("pbx", "IP:127.0.0.1", &otherCa), X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY},
        {"expired", testcerts::Make("pbx", "IP:127.0.0.1", &ca, false, -10, -1), X509_V_ERR_CERT_HAS_EXPIRED},
        {"wrong IP", testcerts::Make("pbx", "IP:127.0.0.2", &ca), X509_V_ERR_IP_ADDRESS_MISMATCH},
        {"name only", testcerts::Make("127.0.0.1", "DNS:pbx.example", &ca), X509_V_ERR_IP_ADDRESS_MISMATCH},
        {"trusted by name", testcerts::Make("pbx", "DNS:localhost", &ca), 0, true},
        {"address only, reached by name", testcerts::Make("pbx", "IP:127.0.0.1", &ca), X509_V_ERR_HOSTNAME_MISMATCH, true},
        {"wrong name", testcerts::Make("pbx", "DNS:pbx.example", &ca), X509_V_ERR_HOSTNAME_MISMATCH, true},
    };
    TrustingClient(ca);
    for (const Case &k : cases) {
        // The client engine and stack are shared by all rows, so leftovers of one row would
        // satisfy Saw or the certErrors checks of the next.
        events.clear();
        certErrors.clear();
        ASSERT_TRUE(testcerts::WriteCert(dir + "/srv.pem", k.cert));
        ASSERT_TRUE(testcerts::WriteKey(dir + "/srv.key", k.cert));
        // A port free a moment ago can be taken before the server binds it:
        // then it exits, and another port is tried.
        uint16_t port = 0;
        std::unique_ptr<Proc> srv;
        std::string failed;
        // srv stays set only when the server listens, which ends the loop; after five failures it
        // is null and the assertion below prints the collected output.
        for (int attempt = 0; attempt < 5 && !srv; attempt++) {
            port = peers::FreeUdpTcpPort();
            srv = std::make_unique<Proc>(
                std::vector<std::string>{"/usr/bin/openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port),
                                         "-cert", dir + "/srv.pem", "-key", dir + "/srv.key", "-quiet"},
                dir + "/s_server.out");
            // Passing the pid ends the wait as soon as the server exits, instead of after the full
            // time.
            if (!peers::WaitListening(port, true, srv->pid)) {
                // The output is read before the next attempt truncates the same file.
                failed += srv->Output();
                srv.reset();
            }
        }
        ASSERT_TRUE(srv) << k.name << ": s_server did not start\n" << failed;
        // The two send paths write different text, so each looks for a piece of its own request.
        const std::string marker = k.byName ? "OPTIONS sip:pbx@localhost" : "X-Marker: plain-text";
        if (k.byName) SendByName(port);
        else SendRaw(port, "OPTIONS sip:pbx SIP/2.0\r\nX-Marker: plain-text\r\n\r\n");
        // Either outcome ends the wait, so a refused server does not run into the time limit.
        ASSERT_TRUE(PollUntil([&] { return Saw(STK_TLS_STATE_CONNECTED) || Saw(STK_TLS_STATE_TERMINATED); }))
            << k.name;
        if (k.error == 0) {
            EXPECT_TRUE(Saw(STK_TLS_STATE_CONNECTED)) << k.name;
            EXPECT_TRUE(certErrors.empty()) << k.name;
            // s_server writes the decrypted data to its output, so finding the marker there shows
            // that the request arrived through TLS. The result is ignored because the next check
            // repeats the search.
            PollUntil([&] { return srv->Output().find(marker) != std::string::npos; }, 100);
            EXPECT_NE(std::string::npos, srv->Output().find(marker)) << k.name;
            peers::Stop(srv->pid);
            // The process is already stopped, so the destructor must not stop that pid again.
            srv->pid = -1;
            EXPECT_TRUE(PollUntil([&] { return Saw(STK_TLS_STATE_TERMINATED); })) << "the server closed";
        } else {
            EXPECT_FALSE(Saw(STK_TLS_STATE_CONNECTED)) << k.name;
            EXPECT_TRUE(Saw(STK_TLS_STATE_HANDSHAKE_FAILED)) << k.name;
            // Fatal, because the next line reads the first element.
            ASSERT_FALSE(certErrors.empty()) << k.name;
            EXPECT_EQ(k.error, certErrors[0]) << k.name;
            // A few more rounds give anything wrongly sent time to reach the server; checking at
            // once could miss it.
            PollUntil([] { return false; }, 10);
            EXPECT_EQ(std::string::npos, srv->Output().find(marker)) << k.name << ": nothing in clear";
        }
    }
}

TEST_F(TlsTest, OpensslClientVerifiesTheListener) {
    Pair cert = testcerts::Make("phone", "IP:127.0.0.1,DNS:127.0.0.1", &ca);
    // The handler reads server when a connection arrives, so it is built before s_client starts.
    server = Engine(STK_TLS_ROLE_SERVER, &cert);
    ASSERT_EQ(STK_OK, stk_tls_engine_check_key(server));
    ASSERT_TRUE(testcerts::WriteCert(dir + "/ca.pem", ca));
    // With -verify_return_error the client aborts on a failed verification; by default it would
    // report the error and carry on.
    Proc cli({"/usr/bin/openssl", "s_client", "-connect", "127.0.0.1:" + std::to_string(tlsPort), "-CAfile",
              dir + "/ca.pem", "-verify_return_error", "-verify_ip", "127.0.0.1", "-brief"},
             dir + "/s_client.out");
    // The bytes wait in the pipe until s_client reads its stdin, so they can be written before the
    // handshake is done.
    if (write(cli.in, "\r\n\r\n", 4) != 4) ADD_FAILURE();
    ASSERT_TRUE(PollUntil([&] { return Saw(STK_TLS_STATE_CONNECTED); })) << cli.Output();
    // End of file on stdin makes s_client finish. It is sent only after CONNECTED was seen, so the
    // client does not quit before the handshake.
    close(cli.in);
    cli.in = -1;
    int status = -1;
    // The status is kept in the lambda because Exited returns it only once. An exit status is 0 or
    // more, so -1 means keep polling.
    PollUntil([&] { return (status = cli.Exited()) >= 0; });
    EXPECT_EQ(0, status) << cli.Output();
    EXPECT_NE(std::string::npos, cli.Output().find("Verification: OK")) << cli.Output();
}

TEST_F(TlsTest, EngineCallsRefuseBadInput) {
    Pair cert = testcerts::Make("phone", "IP:127.0.0.1", &ca);
    std::vector<uint8_t> key = testcerts::KeyDer(cert), der = testcerts::CertDer(cert);
    // The key is whole but the certificate length is cut to 10 bytes, so only the certificate can
    // be the cause of the parse error.
    StkTlsEngineCfg_t cfg = {STK_TLS_ROLE_SERVER, key.data(), 0, (uint32_t)key.size(), der.data(), 10, 5};
    StkTlsEngine e = nullptr;
    EXPECT_EQ(STK_ERR_PARSE, stk_tls_engine_construct(tm, &cfg, sizeof cfg, &e)) << "cut certificate";
    // A certificate with another key than the engine's.
    EVP_PKEY *other = EVP_RSA_gen(2048);
    unsigned char *buf = nullptr;
    // With buf null, i2d_PrivateKey allocates the buffer itself, which is why OPENSSL_free
    // releases it below, after the last use of cfg.
    int n = i2d_PrivateKey(other, &buf);
    cfg.privateKey = buf;
    cfg.keyLen = (uint32_t)n;
    // The full length is restored, so that the foreign key is the only thing wrong this time.
    cfg.certLen = (uint32_t)der.size();
    EXPECT_NE(STK_OK, stk_tls_engine_construct(tm, &cfg, sizeof cfg, &e)) << "key and certificate differ";
    OPENSSL_free(buf);
    EVP_PKEY_free(other);
    client = Engine(STK_TLS_ROLE_CLIENT, nullptr);
    const uint8_t junk[] = {0x30, 0x03, 0x02, 0x01};
    EXPECT_EQ(STK_ERR_PARSE, stk_tls_engine_add_trusted_ca(client, junk, sizeof junk));
    // The certificate added here is one issued by ca, and adding it a second time must also
    // succeed.
    EXPECT_EQ(STK_OK, stk_tls_engine_add_trusted_ca(client, der.data(), (uint32_t)der.size()));
    EXPECT_EQ(STK_OK, stk_tls_engine_add_trusted_ca(client, der.data(), (uint32_t)der.size())) << "twice";
}

}  // namespace
