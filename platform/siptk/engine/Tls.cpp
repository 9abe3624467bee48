// TLS engines (OpenSSL contexts) and TLS sessions on stream connections.
// A client verifies the server's chain against the CAs it was given and the
// address it connected to against the certificate's names.
#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstring>

#include "Internal.h"
#include "phonesys/SysLog.h"

namespace stk {

namespace {

SSL *SslOf(Conn *c) { return static_cast<SSL *>(c->ssl); }
SSL_CTX *CtxOf(TlsEngine *e) { return static_cast<SSL_CTX *>(e->ctx); }

// One slot index serves the whole process and is allocated at the first use. It ties an SSL object
// back to its Conn, which is all VerifyCallback has to go on.
int ConnIndex() {
    static int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// Every certificate of the peer's chain: the store's verdict, then the
// application's check.
int VerifyCallback(int preverifyOk, X509_STORE_CTX *store) {
    SSL *ssl = static_cast<SSL *>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    Conn *c = ssl ? static_cast<Conn *>(SSL_get_ex_data(ssl, ConnIndex())) : nullptr;
    // Without a check from the application the store's verdict stands.
    if (!c || !c->check) return preverifyOk;
    int err = X509_STORE_CTX_get_error(store);
    // The application's answer replaces the store's in both directions: it can refuse a
    // certificate that verified, or let the handshake go on past one that did not.
    return c->check(preverifyOk, err, X509_verify_cert_error_string(err)) ? 1 : 0;
}

std::string LastSslError() {
    // Takes the oldest queued error, which is usually the cause, and drops the rest so that they
    // are not blamed on a later call. An empty queue is reported as a closed connection.
    unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (!e) return "connection closed";
    char text[256];
    ERR_error_string_n(e, text, sizeof text);
    return text;
}

void HandshakeFailed(Conn *c, const std::string &why) {
    SysLog("siptk: TLS handshake with %s:%u failed: %s", c->peer.addr, c->peer.port, why.c_str());
    // Cleared first, so a further TlsStep does nothing. The failure event is queued before
    // ConnClose and so comes ahead of whatever closing may post.
    c->handshaking = false;
    RaiseTlsState(c, STK_TLS_STATE_HANDSHAKE_FAILED, STK_CONN_REASON_ERROR);
    ConnClose(c, STK_CONN_REASON_ERROR);
}

// After the handshake: the application may still refuse the peer.
void HandshakeDone(Conn *c) {
    c->handshaking = false;
    RaiseTlsState(c, STK_TLS_STATE_HANDSHAKE_COMPLETED, STK_CONN_REASON_UNDEFINED);
    Stack *s = c->stack;
    Post(s, [s, c]() {
        if (!IsLive(c, Kind::Conn) || c->dead) return;
        // Accepted unless told otherwise: a server connection, or a client without the handler,
        // goes straight on. The question is asked from the event queue, and the handler may close
        // the connection, hence the second look at it below.
        int32_t asserted = 1;
        if (c->client && s->transportH.tlsPostConnectionAssert)
            s->transportH.tlsPostConnectionAssert(reinterpret_cast<StkConn>(c), c->app, c->peer.addr, &asserted);
        if (!IsLive(c, Kind::Conn) || c->dead) return;
        if (!asserted) {
            SysLog("siptk: TLS peer %s:%u refused after the handshake", c->peer.addr, c->peer.port);
            RaiseTlsState(c, STK_TLS_STATE_HANDSHAKE_FAILED, STK_CONN_REASON_TLS_POST_CONNECTION_ASSERTION_FAILED);
            ConnClose(c, STK_CONN_REASON_TLS_POST_CONNECTION_ASSERTION_FAILED);
            return;
        }
        // tlsUp is set only after the application has agreed, and the flush of what is waiting
        // comes last.
        c->tlsUp = true;
        RaiseTlsState(c, STK_TLS_STATE_CONNECTED, STK_CONN_REASON_UNDEFINED);
        ConnFlush(c);
    });
}

// A DER blob as an OpenSSL object.
template <class T, class F>
T *FromDer(F d2i, const uint8_t *der, uint32_t len) {
    // The d2i functions advance the pointer they are given, so they get a local copy. Null or
    // empty input gives null, as does data that does not parse; the caller frees a result.
    const unsigned char *p = der;
    return der && len ? d2i(nullptr, &p, (long)len) : nullptr;
}

}  // namespace

void RaiseTlsState(Conn *c, StkTlsState_e st, StkConnReason_e reason) {
    Stack *s = c->stack;
    // State and reason are captured when raised, so the application sees each step in turn even if
    // the connection has moved on. A dead connection still gets its event as long as it is
    // registered, which is how a failed handshake is reported.
    Post(s, [s, c, st, reason]() {
        if (IsLive(c, Kind::Conn) && s->transportH.tlsStateChanged)
            s->transportH.tlsStateChanged(reinterpret_cast<StkConn>(c), c->app, st, reason);
    });
}

void TlsTcpConnected(Conn *c, StkConnReason_e reason) {
    Stack *s = c->stack;
    Post(s, [s, c, reason]() {
        // The application may have started the handshake between the post and this moment; ssl is
        // then set and there is nothing left to announce.
        if (!IsLive(c, Kind::Conn) || c->dead || c->ssl) return;
        // A server connection may be given its engine by the application.
        StkTlsEngine engine = nullptr;
        // An engine chosen here starts the handshake at once, and the ready event is not raised.
        // In the other cases the application hears HANDSHAKE_READY and calls
        // stk_conn_tls_handshake itself.
        if (!c->client && s->transportH.tlsSelectEngine &&
            s->transportH.tlsSelectEngine(reinterpret_cast<StkConn>(c), c->app, &engine) && engine) {
            stk_conn_tls_handshake(reinterpret_cast<StkConn>(c), engine, nullptr);
            return;
        }
        if (s->transportH.tlsStateChanged)
            s->transportH.tlsStateChanged(reinterpret_cast<StkConn>(c), c->app, STK_TLS_STATE_HANDSHAKE_READY, reason);
    });
}

void TlsStep(Conn *c) {
    SSL *ssl = SslOf(c);
    if (!ssl || !c->handshaking) return;
    // SSL_get_error also looks at the thread's error queue, so a leftover entry could turn a mere
    // "want read" into a failure. The read and write calls below clear it for the same reason.
    ERR_clear_error();
    int r = SSL_do_handshake(ssl);
    if (r == 1) {
        HandshakeDone(c);
        return;
    }
    int err = SSL_get_error(ssl, r);
    // Set anew at each step, so the connection asks for writability only while the handshake is
    // stuck on it. Both "want" results mean that this function is to be called again when the
    // socket is ready.
    c->wantWrite = err == SSL_ERROR_WANT_WRITE;
    if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) return;
    // A verification error says more than the library's general handshake error, so it is
    // preferred for the log.
    long verify = SSL_get_verify_result(ssl);
    HandshakeFailed(c, verify != X509_V_OK ? std::string("certificate error ") + std::to_string(verify) + ": " +
                                                 X509_verify_cert_error_string(verify)
                                           : LastSslError());
}

// Returns the bytes read, 0 when the peer has closed, -1 for "try again later" and -2 for a
// failure; ConnSend uses the same two negative values. Over TLS, decrypted bytes may wait inside
// the SSL object where select does not see them, so a reader should go on until -1.
long ConnRecv(Conn *c, char *buf, size_t size) {
    if (c->transport != STK_TRANSPORT_TLS) {
        ssize_t n = recv(c->fd, buf, size, 0);
        if (n < 0) return errno == EAGAIN || errno == EINTR ? -1 : -2;
        return n;
    }
    SSL *ssl = SslOf(c);
    if (!ssl) return -2;
    ERR_clear_error();
    int n = SSL_read(ssl, buf, (int)std::min<size_t>(size, 1 << 20));
    if (n > 0) return n;
    int err = SSL_get_error(ssl, n);
    if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) return -1;
    // A proper TLS close counts as the end of the stream; a connection that breaks off without one
    // is a failure.
    return err == SSL_ERROR_ZERO_RETURN ? 0 : -2;
}

long ConnSend(Conn *c, const char *data, size_t len) {
    if (c->transport != STK_TRANSPORT_TLS) {
        // MSG_NOSIGNAL turns a write to a broken connection into an error return instead of a
        // SIGPIPE that would end the process.
        ssize_t n = send(c->fd, data, len, MSG_NOSIGNAL);
        if (n < 0) return errno == EAGAIN || errno == EINTR ? -1 : -2;
        return n;
    }
    SSL *ssl = SslOf(c);
    if (!ssl) return -2;
    ERR_clear_error();
    // May take less than len, and the caller keeps the rest. After -1 the same bytes have to be
    // offered again, though they may have moved in memory, as the engine's modes allow.
    int n = SSL_write(ssl, data, (int)std::min<size_t>(len, 1 << 20));
    if (n > 0) return n;
    int err = SSL_get_error(ssl, n);
    return err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE ? -1 : -2;
}

void TlsFreeConn(Conn *c) {
    // A connection without TLS, or one already cleaned up, needs no work. The descriptor stays
    // open: SSL_set_fd does not hand it over.
    if (!c->ssl) return;
    SSL_free(SslOf(c));
    c->ssl = nullptr;
    c->handshaking = false;
    c->tlsUp = false;
}

void TlsFreeEngines(Stack *s) {
    for (TlsEngine *e : s->tlsEngines) {
        // OpenSSL counts references, so a session still using this context keeps it alive after
        // the engine is gone.
        SSL_CTX_free(CtxOf(e));
        Unregister(e);
        delete e;
    }
    s->tlsEngines.clear();
}

}  // namespace stk

using namespace stk;

int stk_tls_engine_construct(StkTransportMgr mgr, const StkTlsEngineCfg_t *cfg, size_t cfgSize, StkTlsEngine *out) {
    Mgr *m = LiveMgr(mgr, &Stack::transportMgr);
    if (!cfg || !out) return STK_ERR_NULL_PTR;
    if (!m) return STK_ERR_NOT_FOUND;
    if (cfgSize != sizeof(*cfg) || (cfg->role != STK_TLS_ROLE_SERVER && cfg->role != STK_TLS_ROLE_CLIENT) ||
        cfg->keyType != 0)
        return STK_ERR_BAD_PARAM;
    const bool server = cfg->role == STK_TLS_ROLE_SERVER;
    SSL_CTX *ctx = SSL_CTX_new(server ? TLS_server_method() : TLS_client_method());
    if (!ctx) return STK_ERR_OUT_OF_RESOURCES;
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // Partial writes let ConnSend report progress on a long message. The moving buffer mode lets
    // the retry come from a string that has been reallocated or trimmed in between.
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    int rv = STK_OK;
    EVP_PKEY *key = FromDer<EVP_PKEY>(d2i_AutoPrivateKey, cfg->privateKey, cfg->keyLen);
    X509 *cert = FromDer<X509>(d2i_X509, cfg->cert, cfg->certLen);
    // A server cannot work without key and certificate. A client may leave them out, and then
    // presents none.
    if (server && (!key || !cert)) rv = STK_ERR_PARSE;
    if (rv == STK_OK && cert && SSL_CTX_use_certificate(ctx, cert) != 1) rv = STK_ERR_BAD_PARAM;
    if (rv == STK_OK && key && SSL_CTX_use_PrivateKey(ctx, key) != 1) rv = STK_ERR_BAD_PARAM;
    // The context holds its own references by now, and both calls accept null.
    EVP_PKEY_free(key);
    X509_free(cert);
    if (rv != STK_OK) {
        SSL_CTX_free(ctx);
        return rv;
    }
    // Servers keep OpenSSL's default and do not ask the client for a certificate.
    if (!server) {
        // Only the CAs added to the engine are trusted.
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, VerifyCallback);
        // A configured depth of 0 counts as 1.
        SSL_CTX_set_verify_depth(ctx, (int)std::max<uint32_t>(cfg->verifyDepth, 1));
    }
    auto *e = new TlsEngine;
    e->stack = m->stack;
    e->ctx = ctx;
    e->role = cfg->role;
    Register(e, Kind::TlsEngine);
    // The engine belongs to the stack from here on; TlsFreeEngines releases it.
    m->stack->tlsEngines.push_back(e);
    *out = reinterpret_cast<StkTlsEngine>(e);
    return STK_OK;
}

int stk_tls_engine_check_key(StkTlsEngine engine) {
    TlsEngine *e = Live<TlsEngine>(engine, Kind::TlsEngine);
    if (!e) return STK_ERR_NOT_FOUND;
    ERR_clear_error();
    // Tells whether the private key fits the certificate. An engine that was given neither fails
    // as well.
    return SSL_CTX_check_private_key(CtxOf(e)) == 1 ? STK_OK : STK_ERR_BAD_PARAM;
}

int stk_tls_engine_add_trusted_ca(StkTlsEngine engine, const uint8_t *der, uint32_t len) {
    TlsEngine *e = Live<TlsEngine>(engine, Kind::TlsEngine);
    if (!der) return STK_ERR_NULL_PTR;
    if (!e) return STK_ERR_NOT_FOUND;
    X509 *ca = FromDer<X509>(d2i_X509, der, len);
    if (!ca) return STK_ERR_PARSE;
    ERR_clear_error();
    int ok = X509_STORE_add_cert(SSL_CTX_get_cert_store(CtxOf(e)), ca);
    X509_free(ca);
    // Adding the same CA twice counts as success. The queue was cleared before the call, so the
    // error looked at can only come from it.
    if (!ok && ERR_GET_REASON(ERR_peek_last_error()) == X509_R_CERT_ALREADY_IN_HASH_TABLE) ok = 1;
    ERR_clear_error();
    return ok ? STK_OK : STK_ERR_UNDEFINED;
}

int stk_conn_tls_handshake(StkConn conn, StkTlsEngine engine, StkTlsCertCheckFn check) {
    Conn *c = Live<Conn>(conn, Kind::Conn);
    TlsEngine *e = Live<TlsEngine>(engine, Kind::TlsEngine);
    if (!c || !e) return STK_ERR_NOT_FOUND;
    // One handshake per connection: once ssl is set, a second call gets STK_ERR_BAD_STATE.
    if (c->transport != STK_TRANSPORT_TLS || c->dead || c->fd < 0 || c->ssl ||
        c->state != STK_CONN_STATE_TCP_CONNECTED)
        return STK_ERR_BAD_STATE;
    if ((e->role == STK_TLS_ROLE_CLIENT) != c->client) return STK_ERR_BAD_PARAM;
    SSL *ssl = SSL_new(CtxOf(e));
    if (!ssl) return STK_ERR_OUT_OF_RESOURCES;
    SSL_set_fd(ssl, c->fd);
    // The link has to be in place before the handshake starts, since VerifyCallback finds the
    // connection through it.
    SSL_set_ex_data(ssl, ConnIndex(), c);
    if (c->client) {
        // The server must be the one the connection went to: the host name
        // its destination was resolved from, else its address.
        X509_VERIFY_PARAM *param = SSL_get0_param(ssl);
        in_addr probe;
        // The name the destination was resolved from comes first. Without one, an address that
        // parses as IPv4 is matched against the certificate's IP entries, and other text is
        // matched as a host name.
        int ok = !c->serverName.empty() ? X509_VERIFY_PARAM_set1_host(param, c->serverName.c_str(), 0)
                 : inet_pton(AF_INET, c->peer.addr, &probe) == 1 ? X509_VERIFY_PARAM_set1_ip_asc(param, c->peer.addr)
                                                                   : X509_VERIFY_PARAM_set1_host(param, c->peer.addr, 0);
        // The connection has not been changed yet, so a caller may try again.
        if (ok != 1) {
            SSL_free(ssl);
            return STK_ERR_BAD_PARAM;
        }
        SSL_set_connect_state(ssl);
    } else {
        SSL_set_accept_state(ssl);
    }
    c->ssl = ssl;
    c->check = check;
    c->handshaking = true;
    // Queued before the first step, so the application hears "started" ahead of the outcome.
    // STK_OK means that the handshake began; success or failure arrives as an event, even if
    // TlsStep fails right here.
    RaiseTlsState(c, STK_TLS_STATE_HANDSHAKE_STARTED, STK_CONN_REASON_UNDEFINED);
    TlsStep(c);
    return STK_OK;
}
