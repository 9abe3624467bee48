// TLS of the SIP stack: the phone's server key and certificate (made by a
// worker thread when missing or no longer naming the phone's addresses),
// the toolkit's TLS engines, the CAs the client trusts and the TLS handlers.
#include <dirent.h>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SipLibInt.h"
#include "phonesys/Path.h"

// StartTls sets this to 1 only when both engines and the handlers are in place;
// CreateTlsCertificat and DistructTls put it back to 0. While it is not 1, ActivateTrunk fails a
// trunk of transport 3 with reason 17.
uint8_t tlsInitSuccessFlag;

namespace {

const char kCertDir[] = "/kolven/ssl/certs";
const char kKeyDir[] = "/kolven/ssl/certs/key";
// Doubles as the trust folder: AddTrustedCas loads each readable .pem file found here, not just
// the phone's own CA. Private keys stay in the key subfolder, which that scan does not enter.
const char kCaDir[] = "/kolven/ssl/cacerts";
const char kCaKeyDir[] = "/kolven/ssl/cacerts/key";
const char kCaName[] = "SelfSignedCaCertificate";
const char kDefaultCertName[] = "DefaultServerCert_Dorvan";
const int kKeyBits = 2048;

// 1 while TLS is still to come up: the worker is running, or StartTls failed and ProcTlsOneSecTask
// has to try again. Only a successful StartTls clears it.
uint8_t tlsCertWaitFlag;

// The certificate worker and its result: 0 running or none, 1 done, 2 failed.
std::thread certThread;
// Written by the worker and polled from outside it, hence atomic. The worker's inputs need no such
// care, because they are copied into its CertJob.
std::atomic<int> certResult{0};

// A worker still running when the program ends is waited for, and OpenSSL
// does not clean up at exit under its feet (the process ends anyway).
const bool opensslKeptAtExit = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;

// Destroying a std::thread that is still joinable ends the program through std::terminate. This
// handler is registered after certThread was constructed, so it runs before certThread's
// destructor and leaves nothing to join.
void JoinCertThreadAtExit(void) {
    if (certThread.joinable()) certThread.join();
}

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

std::string SysFile(const std::string &dir, const std::string &name, const char *ext) {
    return SysPath(dir + "/" + name + ext);
}

// The certificate name is a path component: letters, digits, '_' and '-' only.
std::string ServerCertName(void) {
    // An empty name fails at once. Refusing '.' and '/' keeps the paths built by SysFile inside
    // their folder: "../x" falls back to the default name.
    const char *name = sipStackCnfg.serverCertName;
    bool ok = name[0] != 0;
    for (const char *p = name; *p && ok; ++p)
        ok = (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') || *p == '_' || *p == '-';
    if (ok) return name;
    SipDebugPrint(SIP_LOG_STACK_ERR, "Invalid TLS server certificate name, using %s\n", kDefaultCertName);
    return kDefaultCertName;
}

// The addresses the phone is reached at: system, router and STUN-mapped.
std::vector<std::string> OwnAddresses(void) {
    // The order matters, since the first entry becomes the certificate's common name. Empty,
    // malformed and repeated entries are dropped, so an address is listed once.
    std::vector<std::string> out;
    for (const char *a : {sipStackCnfg.sysIp, sipStackCnfg.routerIp, sipStackCnfg.stunMapIp})
        if (a[0] && ChkValidIP(a) && std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
    return out;
}

// Stands in for OpenSSL's terminal prompt: no passphrase, noted as asked.
int NoPassphrase(char *, int, int, void *asked) {
    *static_cast<bool *>(asked) = true;
    // A negative length makes the PEM read fail, so a key that needs a passphrase comes back as
    // null instead of blocking on a prompt.
    return -1;
}

// An encrypted key is refused (logged when log is set: not from the worker).
Key ReadKey(const std::string &path, bool log = true) {
    // The result is null for a missing, unparseable or encrypted file alike, so callers need a
    // single test.
    Key key(nullptr, EVP_PKEY_free);
    FILE *f = fopen(path.c_str(), "r");
    if (!f) return key;
    bool asked = false;
    key.reset(PEM_read_PrivateKey(f, nullptr, NoPassphrase, &asked));
    fclose(f);
    if (asked) {
        key.reset();
        ERR_clear_error();
        if (log) SipDebugPrint(SIP_LOG_STACK_ERR, "Encrypted TLS key %s refused: no passphrase\n", path.c_str());
    }
    return key;
}

// Reads just the first certificate of the file; the result is null when the file is missing or
// that certificate does not parse.
Cert ReadCert(const std::string &path) {
    Cert cert(nullptr, X509_free);
    FILE *f = fopen(path.c_str(), "r");
    if (!f) return cert;
    cert.reset(PEM_read_X509(f, nullptr, nullptr, nullptr));
    fclose(f);
    return cert;
}

// X509_cmp_current_time gives -1 for the past, 1 for the future and 0 for a time it cannot read,
// so the strict comparisons treat an unreadable date as not in force.
bool InForce(X509 *cert) {
    return X509_cmp_current_time(X509_get0_notBefore(cert)) < 0 && X509_cmp_current_time(X509_get0_notAfter(cert)) > 0;
}

// The store holds ca and nothing else, so verification succeeds only for a chain that ends there.
// X509_verify_cert looks at the validity dates as well, so an expired CA also gives false.
bool SignedBy(X509 *cert, X509 *ca) {
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
    // Declared after store and therefore freed before it, because the context refers to the store.
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    if (!store || !ctx || X509_STORE_add_cert(store.get(), ca) != 1) return false;
    if (X509_STORE_CTX_init(ctx.get(), store.get(), cert, nullptr) != 1) return false;
    return X509_verify_cert(ctx.get()) == 1;
}

// Writes text to path through a temporary file and a rename.
bool WriteFileAtomic(const std::string &path, const std::string &text, mode_t mode) {
    // The temporary file lies in the same folder, so the rename stays within one file system. Its
    // ".tmp" ending also keeps AddTrustedCas, which wants ".pem", from loading a half-written CA.
    std::string tmp = path + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    // The mode given to open is cut by the umask and ignored for a leftover temporary file, so
    // fchmod sets it exactly, before the first byte is written. A short write counts as a failure.
    bool ok = fchmod(fd, mode) == 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Flushed before the rename, so that a power loss does not leave the final name on a file
    // whose data never reached the disk. The calls stand left of && so that fsync and close run
    // even after an earlier failure.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok && rename(tmp.c_str(), path.c_str()) == 0) return true;
    // On failure only the temporary file goes; whatever was at path before is still there.
    unlink(tmp.c_str());
    return false;
}

// Runs write against a memory BIO and returns the text, or an empty string on failure, which
// WriteKey and WriteCert take as an error. The data belongs to the BIO, so it is copied before the
// BIO is freed.
template <class F>
std::string Pem(F write) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio || !write(bio.get())) return "";
    char *data = nullptr;
    long n = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, n > 0 ? static_cast<size_t>(n) : 0);
}

// No cipher is given, so the key is stored unencrypted: ReadKey would refuse one with a
// passphrase. Mode 0600 leaves access to the owner alone.
bool WriteKey(const std::string &path, EVP_PKEY *key) {
    std::string pem = Pem([key](BIO *b) { return PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr) == 1; });
    return !pem.empty() && WriteFileAtomic(path, pem, 0600);
}

bool WriteCert(const std::string &path, X509 *cert) {
    std::string pem = Pem([cert](BIO *b) { return PEM_write_bio_X509(b, cert) == 1; });
    return !pem.empty() && WriteFileAtomic(path, pem, 0644);
}

bool AddExt(X509 *cert, X509 *issuer, int nid, const std::string &value) {
    X509V3_CTX ctx;
    // The context names the certificates that "hash" and "keyid" are worked out from: the
    // subject's public key and the issuer's key identifier.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) return false;
    // X509_add_ext stores a copy, so ext is freed whether or not the call succeeded. Position -1
    // appends it.
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for key, signed by caKey (caCert null: by itself, as the CA).
Cert MakeCert(EVP_PKEY *key, const std::string &cn, X509 *caCert, EVP_PKEY *caKey, const std::string &sans,
              uint16_t days) {
    Cert cert(X509_new(), X509_free);
    if (!cert) return cert;
    X509 *c = cert.get();
    const bool ca = caCert == nullptr;
    std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(BN_new(), BN_free);
    // 120 random bits make 15 bytes, below the 20 bytes X.509 allows for a serial number, and a
    // repeat under the same CA is very improbable. From here on the first failure clears ok, which
    // skips the remaining steps.
    bool ok = bn && BN_rand(bn.get(), 120, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
              BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(c)) != nullptr;
    // Version value 2 means X.509 v3, which extensions need. The start lies 3600 seconds back, so
    // a peer whose clock is somewhat slow does not reject a fresh certificate.
    ok = ok && X509_set_version(c, 2) == 1 && X509_gmtime_adj(X509_getm_notBefore(c), -3600) &&
         X509_gmtime_adj(X509_getm_notAfter(c), static_cast<long>(days) * 86400L) && X509_set_pubkey(c, key) == 1;
    X509_NAME *name = X509_get_subject_name(c);
    ok = ok && X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, (const unsigned char *)"Desk Phone", -1, -1, 0) &&
         X509_NAME_add_entry_by_txt(name, "OU", MBSTRING_ASC, (const unsigned char *)"R&D", -1, -1, 0) &&
         X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, (const unsigned char *)cn.c_str(), -1, -1, 0);
    // The CA is its own issuer, so its subject must be complete before it is copied as the issuer
    // name. Chain building finds the signer by this name.
    X509 *issuer = ca ? c : caCert;
    ok = ok && X509_set_issuer_name(c, X509_get_subject_name(issuer)) == 1;
    // The public key must be set by now, because "hash" is computed from it. The subject
    // identifier goes in before the authority one, which for the CA is read from this same
    // certificate.
    ok = ok && AddExt(c, issuer, NID_basic_constraints, ca ? "critical,CA:TRUE" : "CA:FALSE") &&
         AddExt(c, issuer, NID_subject_key_identifier, "hash") &&
         AddExt(c, issuer, NID_authority_key_identifier, ca ? "keyid:always" : "keyid,issuer");
    // The CA may sign certificates and revocation lists. The other kind gets both serverAuth and
    // clientAuth, because InitTlsTransport gives one key and certificate to the server and the
    // client engine.
    if (ca) ok = ok && AddExt(c, issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
    else
        ok = ok && AddExt(c, issuer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
             AddExt(c, issuer, NID_ext_key_usage, "serverAuth,clientAuth") &&
             AddExt(c, issuer, NID_subject_alt_name, sans);
    // Signing comes last because the signature covers all the fields set above; changing one
    // afterwards would make it invalid.
    ok = ok && X509_sign(c, ca ? key : caKey, EVP_sha256()) > 0;
    if (!ok) cert.reset();
    return cert;
}

// What the worker needs, copied before it starts.
struct CertJob {
    std::string caCert, caKey, cert, key, cn, sans;
    uint16_t days;
};

// Makes the CA when it is missing or unusable, then the server key and certificate.
int MakeCertificates(const CertJob &job) {
    // This runs on the worker, so it works from job alone and reads the key without logging. The
    // return value goes straight into certResult.
    Key caKey = ReadKey(job.caKey, false);
    Cert ca = ReadCert(job.caCert);
    // A usable CA is kept, so peers that already trust it accept the new server certificate too.
    if (!caKey || !ca || !InForce(ca.get()) || X509_check_private_key(ca.get(), caKey.get()) != 1) {
        caKey.reset(EVP_RSA_gen(kKeyBits));
        if (!caKey) return 2;
        ca = MakeCert(caKey.get(), kCaName, nullptr, nullptr, "", job.days);
        // If the program stops between the two writes, the new key no longer matches the old
        // certificate; the check above then fails on the next run and the pair is made again.
        // CertificateUsable catches the same case for the server pair.
        if (!ca || !WriteKey(job.caKey, caKey.get()) || !WriteCert(job.caCert, ca.get())) return 2;
    }
    Key key(EVP_RSA_gen(kKeyBits), EVP_PKEY_free);
    if (!key) return 2;
    Cert cert = MakeCert(key.get(), job.cn, ca.get(), caKey.get(), job.sans, job.days);
    if (!cert || !WriteKey(job.key, key.get()) || !WriteCert(job.cert, cert.get())) return 2;
    return 1;
}

// The present server certificate is kept when it parses, is in force,
// chains to the phone's CA, matches its key and names every address.
bool CertificateUsable(const std::string &name, const std::vector<std::string> &addrs) {
    Cert cert = ReadCert(SysFile(kCertDir, name, ".pem"));
    Key key = ReadKey(SysFile(kKeyDir, name, ".key"));
    Cert ca = ReadCert(SysFile(kCaDir, kCaName, ".pem"));
    if (!cert || !key || !ca || !InForce(cert.get()) || X509_check_private_key(cert.get(), key.get()) != 1 ||
        !SignedBy(cert.get(), ca.get()))
        return false;
    // X509_check_ip_asc returns 1 only for a match; 0 and the negative error codes lead to a new
    // certificate. A changed system address is thus enough to trigger one, while names no longer
    // in use do no harm.
    for (const std::string &a : addrs)
        if (X509_check_ip_asc(cert.get(), a.c_str(), 0) != 1) return false;
    return true;
}

// Must run before certThread is assigned again, as assigning to a joinable thread ends the
// program. It blocks until the worker has finished, which may include generating two RSA keys.
void JoinCertThread(void) {
    if (certThread.joinable()) certThread.join();
}

// 1 when the worker was started for a new certificate.
int PrepareTlsCertificate(void) {
    const std::string name = ServerCertName();
    const std::vector<std::string> addrs = OwnAddresses();
    if (CertificateUsable(name, addrs)) return 0;
    CertJob job;
    job.caCert = SysFile(kCaDir, kCaName, ".pem");
    job.caKey = SysFile(kCaKeyDir, kCaName, ".key");
    job.cert = SysFile(kCertDir, name, ".pem");
    job.key = SysFile(kKeyDir, name, ".key");
    job.cn = addrs.empty() ? name : addrs[0];
    // Each address goes in twice, as an IP entry and as a DNS entry with the same text: A and B
    // give "IP:A,DNS:A,IP:B,DNS:B". CertificateUsable later checks the IP entries.
    for (const std::string &a : addrs) job.sans += (job.sans.empty() ? "" : ",") + ("IP:" + a) + ",DNS:" + a;
    time_t now = time(nullptr);
    struct tm lt;
    localtime_r(&now, &lt);
    // tm_year counts from 1900 and tm_mon from 0, while GetCertValidityDays takes the calendar
    // year and months 1 to 12.
    job.days = GetCertValidityDays(static_cast<uint16_t>(lt.tm_year + 1900), static_cast<uint8_t>(lt.tm_mon + 1),
                                   static_cast<uint8_t>(lt.tm_mday));
    // A folder that cannot be made returns 0, the same as a certificate that is kept; the caller
    // then goes on to StartTls, which logs whatever it cannot load.
    for (const char *dir : {kCertDir, kKeyDir, kCaDir, kCaKeyDir}) {
        if (!SysMakeDirs(dir)) {
            SipDebugPrint(SIP_LOG_STACK_ERR, "Unable to create %s \n", dir);
            return 0;
        }
    }
    chmod(SysPath(kKeyDir).c_str(), 0700);
    chmod(SysPath(kCaKeyDir).c_str(), 0700);
    JoinCertThread();
    // Cleared before the thread starts, otherwise ProcTlsOneSecTask could take the previous run's
    // result for this one.
    certResult = 0;
    SipDebugPrint(SIP_LOG_STACK_INFO, "Creating TLS certificate %s, valid %d days\n", name.c_str(), job.days);
    static const bool atExit = atexit(JoinCertThreadAtExit) == 0;
    (void)atExit;
    (void)opensslKeptAtExit;
    // job is captured by value because this function returns while the worker is still using it.
    certThread = std::thread([job]() { certResult = MakeCertificates(job); });
    return 1;
}

// A PEM file's first certificate, or its key, as DER.
int PemToDer(const std::string &path, bool key, std::vector<uint8_t> *der) {
    // With buf null, i2d allocates the buffer itself and it has to be freed here. n stays -1 when
    // nothing could be read, and then der is left untouched.
    unsigned char *buf = nullptr;
    int n = -1;
    if (key) {
        Key k = ReadKey(path);
        if (k) n = i2d_PrivateKey(k.get(), &buf);
    } else {
        Cert c = ReadCert(path);
        if (c) n = i2d_X509(c.get(), &buf);
    }
    if (n > 0) der->assign(buf, buf + n);
    OPENSSL_free(buf);
    return n > 0;
}

// Every certificate of every PEM file in the CA folder, trusted by the client engine.
void AddTrustedCas(StkTlsEngine client) {
    const std::string dir = SysPath(kCaDir);
    // A missing CA of the phone's own is only logged; the other files in the folder are still
    // loaded.
    if (access(SysFile(kCaDir, kCaName, ".pem").c_str(), R_OK) != 0)
        SipDebugPrint(SIP_LOG_STACK_ERR, "Can not load CA certificate,rv = %d\n", -1);
    std::vector<std::string> files;
    if (DIR *d = opendir(dir.c_str())) {
        while (struct dirent *e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".pem") == 0) files.push_back(dir + "/" + n);
        }
        closedir(d);
    }
    // readdir gives no fixed order, so sorting makes the CAs load in the same sequence each time.
    std::sort(files.begin(), files.end());
    for (const std::string &f : files) {
        FILE *fp = fopen(f.c_str(), "r");
        if (!fp) continue;
        int count = 0;
        // One file may hold several certificates. A certificate the engine refuses is logged and
        // the loop goes on; the first one that does not parse ends this file.
        while (X509 *x = PEM_read_X509(fp, nullptr, nullptr, nullptr)) {
            unsigned char *buf = nullptr;
            int n = i2d_X509(x, &buf);
            int rv = n > 0 ? stk_tls_engine_add_trusted_ca(client, buf, static_cast<uint32_t>(n)) : STK_ERR_PARSE;
            if (rv != STK_OK)
                SipDebugPrint(SIP_LOG_STACK_ERR, "Can not load add CA certificate to the client engine, rv = %d\n", rv);
            OPENSSL_free(buf);
            X509_free(x);
            ++count;
        }
        // Reaching the end of the file is itself an error to PEM_read_X509, so the queue is
        // emptied after each file.
        ERR_clear_error();
        fclose(fp);
        if (count == 0) SipDebugPrint(SIP_LOG_STACK_ERR, "failed to read self signed ca certificate \n");
    }
}

int InitTlsTransport(void) {
    const std::string name = ServerCertName();
    std::vector<uint8_t> key, cert;
    const std::string keyPath = SysFile(kKeyDir, name, ".key"), certPath = SysFile(kCertDir, name, ".pem");
    if (access(keyPath.c_str(), R_OK) != 0) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Can not load key,rv = %d \n", -1);
        return 0;
    }
    if (!PemToDer(keyPath, true, &key)) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "failed to read Private key from server certificate \n");
        return 0;
    }
    if (access(certPath.c_str(), R_OK) != 0 || !PemToDer(certPath, false, &cert)) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Can not load certificate\n");
        return 0;
    }
    // cfg points into the key and cert vectors, so both have to stay alive and unchanged until the
    // second engine is constructed.
    StkTlsEngineCfg_t cfg = {STK_TLS_ROLE_SERVER, key.data(), 0, static_cast<uint32_t>(key.size()), cert.data(),
                             static_cast<uint32_t>(cert.size()), 5};
    int rv = stk_tls_engine_construct(sipStackHandle.hTransportMgr, &cfg, sizeof cfg, &sipStackHandle.hTlsServerEngine);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "failed to construct TLS server engine rv = %d\n", rv);
        return 0;
    }
    if ((rv = stk_tls_engine_check_key(sipStackHandle.hTlsServerEngine)) != STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Key and private certificate don't match rv= %d\n", rv);
        return 0;
    }
    cfg.role = STK_TLS_ROLE_CLIENT;
    rv = stk_tls_engine_construct(sipStackHandle.hTransportMgr, &cfg, sizeof cfg, &sipStackHandle.hTlsClientEngine);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "failed to construct TLS client engine, rv = %d\n", rv);
        return 0;
    }
    AddTrustedCas(sipStackHandle.hTlsClientEngine);
    return 1;
}

// Only a certificate the store verified (chain and address) is accepted.
int TlsCertCheck(int32_t preverifyOk, int32_t error, const char *text) {
    if (!preverifyOk)
        SipDebugPrint(SIP_LOG_SIP_ERR, "TLS: neg fail, certificate errorNo %d description: %s\n", error,
                      text ? text : "");
    return preverifyOk ? 1 : 0;
}

void TlsStateChangedEv(StkConn conn, StkAppHandle, StkTlsState_e state, StkConnReason_e reason) {
    SipDebugPrint(SIP_LOG_SIP_INFO, "Tls State Change Ev: hConn[%p] State[%s] with Reason [%s]\n",
                  static_cast<void *>(conn), GetTlsStateName(state), GetConnReasonName(reason));
    // A terminated TLS connection is handed to the registration error handling; of the other
    // states, only HANDSHAKE_READY needs an action here.
    if (state == STK_TLS_STATE_TERMINATED) {
        ProcRegTcpError();
        return;
    }
    if (state != STK_TLS_STATE_HANDSHAKE_READY) return;
    int32_t isClient = 0;
    int rv = stk_conn_is_client(conn, &isClient);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to Discover side of connection,rv = %d \n", rv);
        return;
    }
    // The reason tells the side: a connection the phone opened uses the client engine with its
    // trusted CAs and TlsCertCheck, an accepted one uses the server engine without a check
    // function.
    if (reason == STK_CONN_REASON_CLIENT_CONNECTED)
        rv = stk_conn_tls_handshake(conn, sipStackHandle.hTlsClientEngine, TlsCertCheck);
    else
        rv = stk_conn_tls_handshake(conn, sipStackHandle.hTlsServerEngine, nullptr);
    if (rv != STK_OK) SipDebugPrint(SIP_LOG_SIP_ERR, "TLS Handshake failed,rv = %d\n", rv);
}

// The address was compared with the certificate's names during verification.
void TlsPostConnectionAssertEv(StkConn, StkAppHandle, const char *, int32_t *asserted) {
    if (asserted) *asserted = 1;
}

int TlsSelectEngineEv(StkConn, StkAppHandle, StkTlsEngine *) { return 0; }

int SetTlsCallBack(void) {
    StkTransportHandlers_t h;
    // h starts uninitialised, so the general handlers are filled in first and the three TLS ones
    // set on top.
    FillTransportHandlers(&h);
    h.tlsStateChanged = TlsStateChangedEv;
    h.tlsPostConnectionAssert = TlsPostConnectionAssertEv;
    h.tlsSelectEngine = TlsSelectEngineEv;
    return InstallTransportHandlers(&h);
}

int InitTls(void) {
    if (!InitTlsTransport()) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "Failed to InitTlsTransport \n");
        return 0;
    }
    // The handlers go in after the engines exist, because TlsStateChangedEv takes the engine
    // handles from sipStackHandle.
    if (!SetTlsCallBack()) return 0;
    SipDebugPrint(SIP_LOG_STACK_INFO, "TLS Init Successfully \n");
    return 1;
}

void StartTls(void) {
    if (!InitTls()) {
        tlsCertWaitFlag = 1;
        return;
    }
    // Must be set before EnableAllTlsTrunk, since ActivateTrunk refuses TLS trunks while it is not
    // 1.
    tlsInitSuccessFlag = 1;
    tlsCertWaitFlag = 0;
    EnableAllTlsTrunk();
}

bool IsLeapYear(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

uint16_t GetCertValidityDays(uint16_t y, uint8_t m, uint8_t d) {
    // kAfter holds the days of a common year left after each month, such as 184 after June.
    static const int kAfter[] = {0, 334, 306, 275, 245, 214, 184, 153, 122, 92, 61, 31, 0};
    static const int k2036[] = {0, 241, 212, 181, 151, 120, 90, 59, 28};
    int days = 0;
    if (m >= 1 && m <= 12) {
        if (y < 2036) {
            // 15 June 2025 gives 11 * 365 = 4015, plus 3 leap days (2028, 2032, 2036), minus 15,
            // plus 184: 4187 days, ending on 1 December 2036. January of a leap year gets one day
            // more, as kAfter leaves out 29 February.
            int b = (2036 - y) * 365;
            for (unsigned i = y + 1u; i <= 2037; ++i) b += IsLeapYear(i) ? 1 : 0;
            days = m == 12 ? b : b - d + kAfter[m] + (m == 1 && IsLeapYear(y) ? 1 : 0);
        } else if (y == 2036 && m <= 8) {
            days = k2036[m] - d;
        }
    }
    // From where no day is left before the end of the 32-bit clock: a year.
    return static_cast<uint16_t>(days > 0 ? days : 365);
}

void CreateTlsCertificat(void) {
    tlsInitSuccessFlag = 0;
    if (!sipStackCnfg.tlsEnable) return;
    if (PrepareTlsCertificate()) {
        tlsCertWaitFlag = 1;
        return;
    }
    certResult = 1;  // the certificate in place: a failed set-up is retried every second
    StartTls();
}

void ProcTlsOneSecTask(void) {
    if (tlsCertWaitFlag != 1) return;
    // Read once, so both tests below see the same value. 0 means the worker is still busy, and
    // returning here keeps the one-second task from blocking in the join.
    const int result = certResult.load();
    if (result == 0) return;
    JoinCertThread();
    if (result != 1) {
        SipDebugPrint(SIP_LOG_STACK_ERR, "TLS certificate could not be made\n");
        // Back to 0, so the failure is logged once and later ticks return early; a new attempt
        // takes another CreateTlsCertificat call.
        certResult = 0;
        return;
    }
    // While the stack is not constructed the result stays 1 and the wait flag stays set, so a
    // later tick starts TLS.
    if (stackStatus == SIP_STACK_CONSTRUCTED) StartTls();
}

void DistructTls(void) {
    // The worker is waited for first, as it would otherwise store its result after the reset
    // below. With certResult at 0 the one-second task does nothing, even if the wait flag is still
    // set.
    JoinCertThread();
    certResult = 0;
    tlsInitSuccessFlag = 0;
    SipDebugPrint(SIP_LOG_STACK_INFO, "TLS Module destructed SuccessFully \n");
}
