// Engine internals shared by the toolkit's source files.
#pragma once

#include <sys/select.h>
#include <sys/time.h>

#include <osip2/osip.h>
#include <osipparser2/osip_parser.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "siptk/SipTk.h"

namespace stk {

enum class Kind { Stack, Msg, Hdr, Addr, Body, Part, CType, Transc, Trx, Conn, LocalAddr, DnsList,
                  Sdp, SdpMedia, SdpCrypto, Pool, Runtime, Mgr, RegClient, Leg, TlsEngine };

// Handle registry: a handle is valid while it is registered.
void Register(void *p, Kind k);
void Unregister(void *p);
bool IsLive(const void *p, Kind k);
std::vector<void *> LiveOf(Kind k);

template <class T>
T *Live(const void *h, Kind k) {
    return (h && IsLive(h, k)) ? static_cast<T *>(const_cast<void *>(h)) : nullptr;
}

// Text getter rules of the contract.
int CopyOut(const std::string &text, char *buf, size_t size, size_t *needed);
bool IEquals(const std::string &a, const std::string &b);
std::string Lower(std::string s);
const char *TransportName(StkTransport_e t);
StkTransport_e TransportFromName(const std::string &name);

uint64_t NowMs();

// Random text of n characters from [0-9a-z] (Call-IDs, tags, branches, cnonces).
std::string RandomToken(size_t n);

struct Stack;
struct Msg;

struct Addr {
    Msg *msg = nullptr;  // owner message, or null when standalone
    osip_uri_t *uri = nullptr;
    bool owned = true;
    ~Addr();
};

struct Hdr {
    Msg *msg = nullptr;
    StkHeaderType_e type = STK_HDR_OTHER;
    void *p = nullptr;  // osip_via_t, osip_from_t, osip_contact_t, osip_header_t, osip_allow_t ...
    bool owned = false;
    std::vector<std::unique_ptr<Addr>> addrs;
    ~Hdr();
};

struct CType {
    std::string type, subtype;
    std::vector<std::pair<std::string, std::string>> params;
    CType() = default;
    CType(const CType &) = default;
    ~CType();
    std::string Text() const;
    void FromOsip(const osip_content_type_t *ct);
};

struct Part;

struct Body {
    Msg *msg = nullptr;
    Part *part = nullptr;  // the body of a multipart part
    std::string text;
    std::unique_ptr<CType> ctype;
    std::vector<std::unique_ptr<Part>> parts;
    ~Body();
};

struct Part {
    std::unique_ptr<Body> body;
    std::vector<std::pair<std::string, std::string>> headers;  // other than Content-Type
    ~Part();
};

struct Msg {
    Stack *stack = nullptr;
    osip_message_t *m = nullptr;
    std::string raw;  // the received bytes
    std::vector<std::unique_ptr<Hdr>> hdrs;
    std::vector<std::unique_ptr<Addr>> addrs;
    std::unique_ptr<Body> body;
    ~Msg();
    Hdr *Wrap(StkHeaderType_e type, void *p);
    // Writes the body object into the osip message (before printing).
    void FlushBody();
};

Msg *NewMsg(Stack *stack, osip_message_t *m);
void FreeMsg(Msg *msg);
// Prints a message (body flushed); empty on failure.
std::string PrintMsg(Msg *msg);

struct Trx;
struct Conn;

struct DnsList {
    StkDnsCounts_t counts{};
    std::vector<StkTransportAddr_t> ips;
    std::string name;  // the host name resolved; empty for an address
};

struct Transc;

// An object of the toolkit that runs a client transaction for itself (a
// registration client): its events go here instead of the application's
// transaction handlers.
struct TranscOwner {
    std::function<void(Transc *, StkTranscState_e, StkTranscReason_e)> state;
    std::function<void(Transc *)> resolved;  // destination chosen; may redirect the transmitter
    std::function<void(Transc *)> toSend;    // the request (or response) is about to leave
    // Every message the machine reports (osip callback type), before the
    // engine's own handling.
    std::function<void(Transc *, int, osip_message_t *)> message;
};

struct Transc {
    Stack *stack = nullptr;
    std::shared_ptr<TranscOwner> owner;
    StkAppHandle app = 0;
    bool server = false;
    bool appTakes = false;
    StkTranscState_e state = STK_TRANSC_STATE_IDLE;
    bool dead = false;  // terminated; the handle lives until that event is out
    osip_transaction_t *tr = nullptr;
    Msg *out = nullptr;       // the request to send, or the response being built
    Msg *received = nullptr;  // last received message
    std::string method;
    uint16_t code = 0;
    StkTransportAddr_t from{};  // where the last message came from
    StkTransportAddr_t dest{};  // where requests go
    StkTransportAddr_t local{};
    bool haveLocal = false;
    std::string toText, fromText;
    StkOutboundDetails_t outbound{};
    std::string outboundHost, outboundIp;
    bool forceOutbound = false;
    Trx *trx = nullptr;
    DnsList dns;
    Conn *conn = nullptr;  // connection the request came on or goes out on
    std::vector<std::unique_ptr<Addr>> addrs;
    // retransmission bookkeeping
    uint32_t sends = 0, seenSends = 0;
    int lastOsipState = -1;
    uint32_t interval = 0;
    uint64_t createdMs = 0;
};

struct Trx {
    Stack *stack = nullptr;
    StkAppHandle app = 0;
    StkTrxStateFn fn = nullptr;
    Transc *transc = nullptr;  // transmitter of a transaction
    StkTransportAddr_t local{};
    bool haveLocal = false;
    StkTransportAddr_t dest{};
    bool haveDest = false;
    StkTrxState_e state = STK_TRX_STATE_IDLE;
    bool dead = false;
};

struct Conn {
    Stack *stack = nullptr;
    StkAppHandle app = 0;
    StkConnStateFn fn = nullptr;
    int fd = -1;
    bool client = false;
    StkTransport_e transport = STK_TRANSPORT_TCP;
    StkConnState_e state = STK_CONN_STATE_IDLE;
    StkTransportAddr_t peer{};
    bool aliasEnabled = false;
    StkTransportAddr_t alias{};  // sent-by of the first request received on it
    bool haveAlias = false;
    bool enabled = false;
    bool dead = false;
    std::string in, out;
    // TLS (transport TLS): the session once a handshake started.
    void *ssl = nullptr;            // SSL
    bool handshaking = false;
    bool wantWrite = false;         // the handshake waits for the socket to take data
    bool tlsUp = false;             // handshake done and the peer accepted
    StkTlsCertCheckFn check = nullptr;
    std::string serverName;         // client: the host name the server must have, else its address
};

struct TlsEngine {
    Stack *stack = nullptr;
    void *ctx = nullptr;  // SSL_CTX
    StkTlsRole_e role = STK_TLS_ROLE_SERVER;
};

struct LocalAddr {
    Stack *stack = nullptr;
    StkTransport_e transport = STK_TRANSPORT_UDP;
    int fd = -1;
    StkTransportAddr_t addr{};
};

struct Mgr {
    Stack *stack = nullptr;
};

struct Stack {
    StkStackCfg_t cfg{};
    osip_t *osip = nullptr;
    LocalAddr udp, tcp, tls;
    std::vector<TlsEngine *> tlsEngines;
    Mgr regcMgr, msgMgr, legMgr, authMgr, transcMgr, transportMgr, trxMgr;
    StkTranscHandlers_t transcH{};
    StkTransportHandlers_t transportH{};
    StkAuthHandlers_t authH{};  // used by the digest of challenged requests
    StkRegcHandlers_t regcH{};
    std::vector<struct RegClient *> regcs;
    StkLegHandlers_t legH{};
    std::vector<struct Leg *> legs;
    std::deque<std::function<void()>> events;
    std::vector<Transc *> transcs;
    // A full store's stretch: the requests whose answered predecessors made
    // room for them, and those answered 503 as none had ended yet.
    bool storeFull = false;
    uint64_t madeRoom = 0, refusedFull = 0;
    std::vector<Conn *> conns;
    std::vector<Trx *> trxs;
    StkResourceCount_t res[5]{};
    void *dns = nullptr;  // ares channel
    std::vector<std::function<void()>> later;  // work run after osip's callbacks
    StkTransportAddr_t inputFrom{};            // source of the message being handled
    std::string inputRaw;                      // its text as received
};

// A live manager handle of the given kind (&Stack::transcMgr ...).
Mgr *LiveMgr(const void *h, Mgr Stack::*member);

// Event queue: handlers run only from poll.
void Post(Stack *s, std::function<void()> fn);
// Delivers queued events; false when a handler destroyed the stack.
bool DrainEvents(Stack *s);

// Transport.
int TransportOpen(Stack *s);
void TransportClose(Stack *s);
// Adds the stack's sockets to the fd sets; returns the highest fd.
int TransportFds(Stack *s, fd_set *rd, fd_set *wr);
void TransportRun(Stack *s, fd_set *rd, fd_set *wr);
// Sends a message to dest; conn (when given) for TCP. 1 sent.
// A new TLS connection made here expects its server to be `name` (a host
// name the destination was resolved from), else the destination address.
int TransportSend(Stack *s, const std::string &data, const StkTransportAddr_t &dest, Conn **conn,
                  const std::string &name = std::string());
// One datagram or stream message from a peer.
void InputMessage(Stack *s, const char *data, size_t len, const StkTransportAddr_t &from, Conn *conn);
void ConnClose(Conn *c, StkConnReason_e reason);
// Flushes what waits in a connection's output.
void ConnFlush(Conn *c);
// The stack's listening address of a transport (UDP for anything but TCP and TLS).
const LocalAddr &OwnLocal(const Stack *s, StkTransport_e t);
// Whether the stack can send over t (TCP and TLS need their listener).
bool TransportUsable(const Stack *s, StkTransport_e t);
uint16_t DefaultPort(StkTransport_e t);

// TLS on a connection.
void RaiseTlsState(Conn *c, StkTlsState_e st, StkConnReason_e reason);
// The TCP part of a TLS connection is up: the application starts the handshake.
void TlsTcpConnected(Conn *c, StkConnReason_e reason);
// Drives a handshake under way.
void TlsStep(Conn *c);
// Reads or writes a connection's stream: bytes moved, 0 closed by the
// peer, -1 nothing now, -2 failure.
long ConnRecv(Conn *c, char *buf, size_t size);
long ConnSend(Conn *c, const char *data, size_t len);
void TlsFreeConn(Conn *c);
void TlsFreeEngines(Stack *s);
// Checks and fills a local address of a transaction or transmitter.
int SetLocalAddr(StkTransportAddr_t *local, StkTransport_e transport, StkAddrType_e type, const char *addr,
                 uint16_t port);

// Input checks (Check.cpp). False when the message was answered (400, 416,
// 420, 505) or dropped here; true when it goes on to the parser.
bool InputChecked(Stack *s, const char *data, size_t len, const StkTransportAddr_t &from, Conn *conn);
// The text the parser gets: NULs that quoted pairs of the header part escape
// are written as "0" (the parser reads C strings).
void ParserText(const char *data, size_t len, std::string *text);
// A message the parser or the stream framing could not read: a request that
// can be answered gets 400 with reason; anything else is dropped and logged.
void InputUnreadable(Stack *s, const char *data, size_t len, const StkTransportAddr_t &from, Conn *conn,
                     const char *reason);
// A request the application takes whose body it cannot read gets 415; true when answered.
bool RefusedContent(Transc *tc);

// Transactions.
void TranscInit(Stack *s);
void TranscDestroyAll(Stack *s);
void TranscInput(Stack *s, Msg *msg, const StkTransportAddr_t &from, Conn *conn);
void TranscRunTimers(Stack *s);
uint64_t TranscNextTimerMs(Stack *s);
void TranscConnClosed(Stack *s, Conn *c);
// A client transaction for an owner; the caller fills out, dest and method.
// Who asks for a place in the store: the phone itself (its own requests), a
// request within one of its dialogs, or anyone else (by its sender).
enum class TranscClaim { Own, Dialog, Stranger };
// Room for one more transaction: true when there is, or when an answered
// request gave its place; false when the request is to be answered 503
// without one. The first line of a full store's stretch is logged.
bool TranscRoom(Stack *s, TranscClaim claim, const StkTransportAddr_t *from = nullptr);
Transc *NewClientTransc(Stack *s, StkAppHandle app);
// Hands a prepared client request to its machine (after the owner's hooks).
void TranscSend(Transc *tc);
// Ends a transaction at once (its Terminated event follows).
void TranscEnd(Transc *tc);
// Ends a client transaction whose request could not leave.
void TranscFail(Transc *tc, StkTranscReason_e reason);
// Sends a response built by the caller on a server transaction (from poll).
void TranscRespondWith(Transc *tc, osip_message_t *resp);
// A response to req with the request's Via, From, To, Call-ID and CSeq;
// tag goes into a To without one (not for 100).
osip_message_t *BuildResponse(const osip_message_t *req, uint16_t code, const char *reason, const std::string &tag);
bool HasTag(osip_to_t *to);
// The local IP that reaches dest (local's own when it names one).
std::string LocalIpFor(const StkTransportAddr_t &dest, const StkTransportAddr_t &local);

// Call legs.
// A new server transaction: true when it belongs to the call legs.
bool LegTakesRequest(Stack *s, Transc *tc);
// Whether a new request belongs to a call leg the stack has: a request
// within its dialog, or a CANCEL of its INVITE.
bool LegKnowsRequest(Stack *s, const osip_message_t *m);
// An ACK no transaction matched (ACK of a 2xx).
void LegInputAck(Stack *s, osip_message_t *m, const StkTransportAddr_t &from, Conn *conn);
// A response no transaction matched (a retransmitted 2xx to INVITE).
void LegInputStrayResponse(Stack *s, osip_message_t *m, const StkTransportAddr_t &from);
void LegRunTimers(Stack *s);
uint64_t LegNextTimerMs(Stack *s);
void LegDestroyAll(Stack *s);

// Registration clients.
void RegcDestroyAll(Stack *s);

// Digest authentication (RFC 2617/7616, MD5 only).
struct DigestInput {
    std::string user, password, realm, nonce, cnonce, qop, algorithm, method, uri;
    uint32_t nc = 1;
};
// The response hash through the application's MD5 handler; empty on failure.
std::string DigestResponse(Stack *s, const DigestInput &in);
// True when a comma-separated list holds the token (any letter case).
bool HasToken(const std::string &list, const char *token);
// Counts of the nonces a client has answered (nc).
using NonceCounts = std::map<std::string, uint32_t>;
// Builds the credentials header answering the 401/407 `challenge` of a
// request (method, Request-URI text) sent by obj. STK_ERR_NOT_SUPPORTED when
// no challenge can be answered (another algorithm, auth-int only, no handlers
// or credentials).
int DigestAnswer(Stack *s, void *obj, StkAuthObjKind_e kind, Msg *challenge, const std::string &method,
                 const std::string &uri, NonceCounts *nc, std::string *name, std::string *value);

// DNS.
int DnsInit(Stack *s);
void DnsEnd(Stack *s);
int DnsFds(Stack *s, fd_set *rd, fd_set *wr);
void DnsRun(Stack *s, fd_set *rd, fd_set *wr);
// Resolves host to IPv4 addresses; done runs from poll.
void DnsResolve(Stack *s, const std::string &host, std::function<void(std::vector<std::string>)> done);
// Where a SIP request for host goes: an IP text as is; a name with a port by
// its addresses; a name without one by its SRV records, else its addresses on 5060.
void DnsResolveSip(Stack *s, const std::string &host, uint16_t port, StkTransport_e t, std::function<void(DnsList)> done);

void CountUse(Stack *s, StkResourceKind_e k, int delta);

}  // namespace stk
