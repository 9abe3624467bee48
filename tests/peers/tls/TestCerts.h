// Certificates for TLS tests, made with libcrypto: a test CA and server
// certificates it signs (or that sign themselves), with chosen names and
// validity, written as PEM or handed over as DER.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace testcerts {

struct Pair {
    std::shared_ptr<EVP_PKEY> key;
    std::shared_ptr<X509> cert;
};

// One RSA key shared by every certificate of a test run (keys are slow to make).
inline std::shared_ptr<EVP_PKEY> SharedKey() {
    static std::shared_ptr<EVP_PKEY> key(EVP_RSA_gen(2048), EVP_PKEY_free);
    return key;
}

inline void AddExt(X509 *cert, X509 *issuer, int nid, const std::string &value) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (ext) X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for cn naming sans ("IP:127.0.0.1,DNS:pbx"; empty: none),
// valid from fromDays to toDays around now, signed by issuer (null: itself).
inline Pair Make(const std::string &cn, const std::string &sans, const Pair *issuer = nullptr, bool ca = false,
                 long fromDays = -1, long toDays = 30) {
    static long serial = 1;
    Pair p;
    p.key = SharedKey();
    p.cert.reset(X509_new(), X509_free);
    X509 *c = p.cert.get();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial++);
    X509_gmtime_adj(X509_getm_notBefore(c), fromDays * 86400L);
    X509_gmtime_adj(X509_getm_notAfter(c), toDays * 86400L);
    X509_set_pubkey(c, p.key.get());
    X509_NAME *name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, (const unsigned char *)cn.c_str(), -1, -1, 0);
    X509 *signer = issuer ? issuer->cert.get() : c;
    X509_set_issuer_name(c, X509_get_subject_name(signer));
    AddExt(c, signer, NID_basic_constraints, ca ? "critical,CA:TRUE" : "CA:FALSE");
    AddExt(c, signer, NID_subject_key_identifier, "hash");
    if (ca) AddExt(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    if (!sans.empty()) AddExt(c, signer, NID_subject_alt_name, sans);
    X509_sign(c, issuer ? issuer->key.get() : p.key.get(), EVP_sha256());
    return p;
}

inline bool WriteCert(const std::string &path, const Pair &p) {
    FILE *f = fopen(path.c_str(), "w");
    if (!f) return false;
    bool ok = PEM_write_X509(f, p.cert.get()) == 1;
    return fclose(f) == 0 && ok;
}

inline bool WriteKey(const std::string &path, const Pair &p) {
    FILE *f = fopen(path.c_str(), "w");
    if (!f) return false;
    bool ok = PEM_write_PrivateKey(f, p.key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    return fclose(f) == 0 && ok;
}

inline std::vector<uint8_t> CertDer(const Pair &p) {
    unsigned char *buf = nullptr;
    int n = i2d_X509(p.cert.get(), &buf);
    std::vector<uint8_t> out(buf, buf + (n > 0 ? n : 0));
    OPENSSL_free(buf);
    return out;
}

inline std::vector<uint8_t> KeyDer(const Pair &p) {
    unsigned char *buf = nullptr;
    int n = i2d_PrivateKey(p.key.get(), &buf);
    std::vector<uint8_t> out(buf, buf + (n > 0 ? n : 0));
    OPENSSL_free(buf);
    return out;
}

}  // namespace testcerts
