// TLS of the library on the toolkit fake: the certificate made in the
// background and reused while it still names the phone, the engines and
// trusted CAs, the TLS trunk registering once TLS is ready, the handlers
// and the validity rule.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "SipLibFixture.h"
#include "kamailio/Kamailio.h"
#include "phonesys/Path.h"
#include "tls/TestCerts.h"

namespace {

using siplibtest::SipLibTest;

// Exercises the TLS code over a fake toolkit that records calls, so engines, trusted CAs and
// handshakes can be counted, while the certificates are real files that the openssl tool examines.
// Most tests construct the stack and let WaitTlsReady run until the background worker has made the
// keys. They then inspect files and recorded calls, or drop TLS with DistructTls and call
// CreateTlsCertificat to see how existing files are taken up. Readiness is read from
// tlsInitSuccessFlag throughout. The day arithmetic is tested first, without a fixture.
TEST(CertValidity, DaysUntilTheEndOfTheClock) {
    // The 2036 rows count to 28 August: 10 January leaves 231 days and 27 August leaves 1. On 28
    // August nothing is left, so the result is 365, as for the later dates.
    struct Case {
        uint16_t y;
        uint8_t m, d;
        uint16_t days;
    } cases[] = {
        {2035, 6, 15, 535}, {2036, 1, 10, 231}, {2036, 8, 27, 1},
        {2036, 10, 1, 365},  // no day left: a year
        {2036, 8, 28, 365}, {2040, 3, 1, 365}, {2035, 12, 31, 366},
    };
    // Month and day are cast to int for the message because a uint8_t would print as a character.
    for (const Case &k : cases)
        EXPECT_EQ(k.days, GetCertValidityDays(k.y, k.m, k.d)) << k.y << "-" << int(k.m) << "-" << int(k.d);
}

class TlsLibTest : public SipLibTest {
protected:
    void SetUp() override {
        SipLibTest::SetUp();
        ssl = root.root() + "/kolven/ssl";
    }
    void TearDown() override { DistructTls(); }

    // The TLS setting has to precede Construct, which is where the library starts on its
    // certificate.
    void ConstructTls() {
        SIPLib_SetTlsPara(1, 5061);
        Construct();
    }

    // Runs one-second tasks until TLS is ready (the worker makes keys).
    static bool WaitTlsReady() {
        // Up to 3000 passes of 20 ms give about a minute of real time. The sleep is for the
        // worker, which the simulated ticks do not speed up.
        for (int i = 0; i < 3000 && !tlsInitSuccessFlag; ++i) {
            usleep(20000);
            Tick(10);
        }
        return tlsInitSuccessFlag == 1;
    }

    std::string CertPath() const { return ssl + "/certs/DefaultServerCert_Dorvan.pem"; }
    std::string KeyPath() const { return ssl + "/certs/key/DefaultServerCert_Dorvan.key"; }

    // A file that cannot be opened reads as an empty string.
    static std::string Read(const std::string &path) {
        std::ifstream f(path);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    static std::vector<void *> Engines() { return stkfake::Objects("tls"); }

    // Host path of the phone's /kolven/ssl under the temporary root, for tests that open the files
    // directly.
    std::string ssl;
};

TEST_F(TlsLibTest, TlsOffTouchesNoFile) {
    Construct();
    Tick(20);
    struct stat st;
    // Even the directory must be absent, not just the certificate.
    EXPECT_NE(0, stat(ssl.c_str(), &st));
    EXPECT_EQ(0u, stkfake::CallCount("stk_tls_engine_construct"));
    EXPECT_EQ(0, tlsInitSuccessFlag);
}

TEST_F(TlsLibTest, MissingCertificateIsMadeAndTheTlsTrunkRegisters) {
    TrunkCnfg_t &t = trunkCnfg[0];
    t.enable = 1;
    strcpy(t.user, "100");
    strcpy(t.registrar, "192.168.1.10");
    t.p2pFlag = 0;
    t.transport = 3;
    // Router and STUN addresses are set before construction because the certificate made then has
    // to name them beside the system address.
    strcpy(sipStackCnfg.routerIp, "10.1.1.1");
    strcpy(sipStackCnfg.stunMapIp, "203.0.113.7");
    ConstructTls();
    EXPECT_EQ(0, tlsInitSuccessFlag) << "the certificate is made in the background";
    EXPECT_EQ(0u, stkfake::CallCount("stk_tls_engine_construct"));
    ASSERT_TRUE(WaitTlsReady());
    EXPECT_EQ(1u, Logged("TLS Init Successfully"));
    // The server engine is constructed first, so index 0 is the server and index 1 the client.
    ASSERT_EQ(2u, Engines().size());
    EXPECT_EQ(STK_TLS_ROLE_SERVER, stkfake::NumAttr(Engines()[0], "role"));
    EXPECT_EQ(STK_TLS_ROLE_CLIENT, stkfake::NumAttr(Engines()[1], "role"));
    EXPECT_EQ(1u, stkfake::CallCount("stk_tls_engine_add_trusted_ca")) << "the phone's own CA";
    // The trunk was configured before TLS was up and nothing here applies it again, so this one
    // call comes from TLS becoming ready.
    EXPECT_EQ(1u, stkfake::CallCount("stk_regc_register")) << "the TLS trunk registers unasked";

    struct stat st;
    ASSERT_EQ(0, stat(KeyPath().c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    ASSERT_EQ(0, stat((ssl + "/cacerts/key/SelfSignedCaCertificate.key").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    // The openssl tool reads the file independently of the library. The system address is expected
    // twice, as an IP and as a DNS name.
    std::string text = peers::RunCapture({"/usr/bin/openssl", "x509", "-noout", "-text", "-in", CertPath()});
    for (const char *want : {"Public-Key: (2048 bit)", "sha256WithRSAEncryption", "IP Address:192.168.1.20",
                             "DNS:192.168.1.20", "IP Address:10.1.1.1", "IP Address:203.0.113.7", "CA:FALSE"})
        EXPECT_NE(std::string::npos, text.find(want)) << want << "\n" << text;
    int status = -1;
    // Exit status 0 means the server certificate chains to the CA the phone made for itself.
    std::string verify = peers::RunCapture(
        {"/usr/bin/openssl", "verify", "-CAfile", ssl + "/cacerts/SelfSignedCaCertificate.pem", CertPath()}, &status);
    EXPECT_EQ(0, status) << verify;
}

TEST_F(TlsLibTest, MatchingCertificateIsReusedAndANewAddressGetsANewOne) {
    ConstructTls();
    ASSERT_TRUE(WaitTlsReady());
    const std::string first = Read(CertPath());

    // Same addresses: TLS is ready at once with the same certificate.
    DistructTls();
    CreateTlsCertificat();
    // No tick has run since the call, so the files on disk were accepted without the worker.
    EXPECT_EQ(1, tlsInitSuccessFlag);
    EXPECT_EQ(first, Read(CertPath()));

    // A new system address: a new certificate naming it.
    strcpy(sipStackCnfg.sysIp, "192.168.1.21");
    DistructTls();
    CreateTlsCertificat();
    // Still 0 right after the call: the stored certificate does not name the new address, so a new
    // one is being made in the background.
    EXPECT_EQ(0, tlsInitSuccessFlag);
    ASSERT_TRUE(WaitTlsReady());
    EXPECT_NE(first, Read(CertPath()));
    std::string text = peers::RunCapture({"/usr/bin/openssl", "x509", "-noout", "-ext", "subjectAltName", "-in", CertPath()});
    EXPECT_NE(std::string::npos, text.find("IP Address:192.168.1.21")) << text;
}

TEST_F(TlsLibTest, AdministratorsCasAreTrustedAndBrokenFilesSkipped) {
    ASSERT_EQ(1, SysMakeDirs("/kolven/ssl/cacerts"));
    testcerts::Pair pbxCa = testcerts::Make("PBX CA", "", nullptr, true);
    testcerts::Pair other = testcerts::Make("Other CA", "", nullptr, true);
    ASSERT_TRUE(testcerts::WriteCert(ssl + "/cacerts/pbx.pem", pbxCa));
    {
        // A byte-for-byte copy of pbx.pem under another name. The inner scope closes the stream,
        // so the content is on disk before TLS reads the directory.
        std::ofstream two(ssl + "/cacerts/two.pem");
        two << Read(ssl + "/cacerts/pbx.pem");
    }
    ASSERT_TRUE(testcerts::WriteCert(ssl + "/cacerts/other.pem", other));
    std::ofstream(ssl + "/cacerts/broken.pem") << "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n";
    std::ofstream(ssl + "/cacerts/notes.txt") << "not a certificate";
    ConstructTls();
    ASSERT_TRUE(WaitTlsReady()) << ::testing::PrintToString(siplibtest::Lines());
    // The copy counts too, so duplicates are added like any other file: 1 own + pbx + other + two
    // = 4.
    EXPECT_EQ(4u, stkfake::CallCount("stk_tls_engine_add_trusted_ca")) << "own CA, pbx, other and the copy";
    // Exactly one line: broken.pem is reported, notes.txt is passed over silently.
    EXPECT_EQ(1u, Logged("failed to read self signed ca certificate"));
}

TEST_F(TlsLibTest, BadCertificateNameIsNotAPath) {
    SIPLib_SetTlsServerCert("../../etc/x");
    ConstructTls();
    ASSERT_TRUE(WaitTlsReady());
    // At least one line rather than exactly one, so the name may be checked more than once. The
    // default file name is used instead, as the stat below shows.
    EXPECT_LE(1u, Logged("Invalid TLS server certificate name"));
    struct stat st;
    EXPECT_EQ(0, stat(CertPath().c_str(), &st));
}

// An encrypted server key: refused with a log line, never a passphrase
// prompt. The check runs in a child without a terminal whose standard input
// holds the passphrase, which OpenSSL's own prompt would read.
TEST_F(TlsLibTest, EncryptedKeyIsRefusedWithoutAPrompt) {
    ConstructTls();
    ASSERT_TRUE(WaitTlsReady());
    int status = -1;
    // The encrypted key goes to a second file and is then renamed over the original, so openssl
    // does not write the file it is reading.
    std::string out = peers::RunCapture({"/usr/bin/openssl", "pkey", "-in", KeyPath(), "-aes256", "-passout",
                                         "pass:secret", "-out", KeyPath() + ".enc"}, &status);
    ASSERT_EQ(0, status) << out;
    ASSERT_EQ(0, rename((KeyPath() + ".enc").c_str(), KeyPath().c_str()));
    DistructTls();
    const std::string err = root.root() + "/child.err";
    int in[2];
    ASSERT_EQ(0, pipe(in));
    // Seven bytes fit in the pipe's buffer, so the write does not wait for a reader. Closing the
    // write end afterwards gives the reader end-of-file after the passphrase.
    ASSERT_EQ(7, write(in[1], "secret\n", 7));
    close(in[1]);
    // Empties the stdio buffers so that the child does not inherit pending output.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // A child stuck at a prompt is killed by the signal, and WIFEXITED below is then false.
        alarm(20);
        // A new session has no controlling terminal, so a prompt cannot open one and has to fall
        // back on standard input and standard error, both redirected here.
        setsid();
        dup2(in[0], 0);
        int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        CreateTlsCertificat();
        // _exit skips destructors, so the child does not remove the temporary root the parent
        // still uses. Had the passphrase been read from the pipe, the key would have loaded and
        // the flag would not be 0.
        _exit(tlsInitSuccessFlag == 0 && Logged("Encrypted TLS key " + KeyPath() + " refused") == 1 ? 0 : 1);
    }
    close(in[0]);
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ("", Read(err)) << "nothing asked on the terminal";
}

TEST_F(TlsLibTest, HandlersStartHandshakesAndCheckCertificates) {
    ConstructTls();
    ASSERT_TRUE(WaitTlsReady());
    const StkTransportHandlers_t &h = stkfake::TransportHandlers();
    ASSERT_TRUE(h.tlsStateChanged && h.tlsPostConnectionAssert && h.tlsSelectEngine && h.connCreated);
    StkConn conn = nullptr;
    stk_conn_create(sipStackHandle.hTransportMgr, 0, nullptr, &conn);
    // The counts below start here and add up over the rest of the test.
    stkfake::ClearCalls();
    h.tlsStateChanged(conn, 255, STK_TLS_STATE_HANDSHAKE_READY, STK_CONN_REASON_CLIENT_CONNECTED);
    EXPECT_EQ(sipStackHandle.hTlsClientEngine, stkfake::LinkOf(conn, "tlsEngine"));
    StkTlsCertCheckFn check = stkfake::LastCertCheck();
    ASSERT_NE(nullptr, check);
    // Only what the store verified passes: no exception for self-signed or unknown issuers.
    EXPECT_EQ(1, check(1, 0, "ok"));
    for (int err : {10, 18, 19, 20, 21, 26, 27, 64}) EXPECT_EQ(0, check(0, err, "refused")) << err;
    EXPECT_EQ(1u, Logged("TLS: neg fail, certificate errorNo 18 description: refused"));
    h.tlsStateChanged(conn, 254, STK_TLS_STATE_HANDSHAKE_READY, STK_CONN_REASON_SERVER_CONNECTED);
    EXPECT_EQ(2u, stkfake::CallCount("stk_conn_tls_handshake"));
    EXPECT_EQ(sipStackHandle.hTlsServerEngine, stkfake::LinkOf(conn, "tlsEngine"));
    // On the server side no check callback is installed, unlike for the client handshake above.
    EXPECT_EQ(nullptr, stkfake::LastCertCheck());
    EXPECT_EQ(2u, Logged("Tls State Change Ev: hConn["));
    EXPECT_EQ(1u, Logged("State[HANDSHAKE READY] with Reason [CLIENT_CONNECTED]"));
    // The side is asked of the toolkit, not taken from the reason. When that fails no handshake
    // starts, so the count stays at 2 although the reason says client.
    stkfake::Fail("stk_conn_is_client", STK_ERR_NOT_FOUND);
    h.tlsStateChanged(conn, 255, STK_TLS_STATE_HANDSHAKE_READY, STK_CONN_REASON_CLIENT_CONNECTED);
    EXPECT_EQ(2u, stkfake::CallCount("stk_conn_tls_handshake"));
    EXPECT_EQ(1u, Logged("Failed to Discover side of connection,rv = -7"));

    h.tlsStateChanged(conn, 255, STK_TLS_STATE_TERMINATED, STK_CONN_REASON_DISCONNECTED);
    // The end of a TLS connection is passed on to the registration's connection error handling.
    EXPECT_EQ(1u, Logged("ProcRegTcpErrorFn"));
    int32_t asserted = 0;
    h.tlsPostConnectionAssert(conn, 255, "192.168.1.10", &asserted);
    EXPECT_EQ(1, asserted);
    StkTlsEngine e = nullptr;
    EXPECT_EQ(0, h.tlsSelectEngine(conn, 254, &e));
}

}  // namespace
