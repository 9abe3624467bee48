// Registration clients: REGISTER requests on client transactions, one
// Call-ID per client and a CSeq raised on every send, digest answers to
// 401/407 and fail-over over the addresses a registrar name resolves to.
#include <algorithm>
#include <cstring>

#include "Internal.h"
#include "phonesys/SysLog.h"

namespace stk {

// Runs the life of a registration as a state machine driven by the application. The public calls
// check the handle, change the client and start work; StartRegister looks up the destination,
// SendNow builds the request and hands it to a client transaction, and OnTranscState turns the
// transaction's outcome into a new state. Raise is the one way states change: it stores the state
// at once and posts the event for later. Callbacks hold a bare client pointer, so they test IsLive
// and the dead flag before acting. A client needs a parsed To and registrar before it can
// register, and it is freed after its Terminated event or with the stack.
struct RegClient {
    Stack *stack = nullptr;
    StkAppHandle app = 0;
    StkRegcState_e state = STK_REGC_STATE_IDLE;
    bool dead = false;  // terminated; the handle lives until that event is out
    bool detached = false;
    // Header and address objects the application fills.
    std::vector<std::unique_ptr<Hdr>> hdrs;
    std::vector<std::unique_ptr<Addr>> addrs;
    // These point into hdrs and own nothing; the slots are filled only with headers found there by
    // OwnHdr.
    Hdr *to = nullptr, *from = nullptr, *contact = nullptr, *expires = nullptr;
    Addr *registrar = nullptr;
    std::string outIp, outHost;
    uint16_t outPort = 0;
    StkTransport_e outTransport = STK_TRANSPORT_UNDEFINED;
    StkTransportAddr_t local{};
    bool haveLocal = false;
    // callId stays empty until the first REGISTER is built; fromTag is drawn when the client is
    // created. Both then stay the same for the client's life.
    std::string callId, fromTag;
    uint32_t cseq = 0;
    Transc *tc = nullptr;     // the REGISTER under way
    Msg *received = nullptr;  // the last final response
    // Connection that carried the last final response, kept for reuse. It may die in the meantime,
    // so test it with IsLive before use.
    Conn *conn = nullptr;
    DnsList dns;
    // Entry of dns being tried. A fresh look-up resets it to 0 and stk_regc_dns_continue moves it
    // on by one.
    size_t dnsIndex = 0;
    uint32_t resolveSeq = 0;  // drops the answer of a superseded look-up
    // Credentials header for the next REGISTER; an empty name means none is added.
    std::string authName, authValue;
    NonceCounts nonces;
};

void RegcDestroyAll(Stack *s);

}  // namespace stk

using namespace stk;

namespace {

StkRegClient H(RegClient *rc) { return reinterpret_cast<StkRegClient>(rc); }

// Treats a terminated client as unknown, although its handle is still registered until the last
// event is out. Calls that must work in that interval use Live directly.
RegClient *LiveRegc(StkRegClient h) {
    RegClient *rc = Live<RegClient>(h, Kind::RegClient);
    return rc && !rc->dead ? rc : nullptr;
}

// Unregistering comes before the delete so that IsLive fails in callbacks still queued with this
// pointer. The list of addresses is registered separately and has to be withdrawn too.
void FreeRegc(RegClient *rc) {
    Stack *s = rc->stack;
    Unregister(rc);
    Unregister(&rc->dns);
    if (rc->received) FreeMsg(rc->received);
    s->regcs.erase(std::remove(s->regcs.begin(), s->regcs.end(), rc), s->regcs.end());
    CountUse(s, STK_RES_REG_CLIENTS, -1);
    delete rc;
}

// The state changes now, but the handler hears of it later, from the posted callback, with the
// state and reason captured here. A dead client reports nothing except Terminated, so events
// queued before the termination are swallowed.
void Raise(RegClient *rc, StkRegcState_e st, StkRegcReason_e reason) {
    rc->state = st;
    Stack *s = rc->stack;
    Post(s, [s, rc, st, reason]() {
        if (!IsLive(rc, Kind::RegClient)) return;
        if (s->regcH.stateChanged && (!rc->dead || st == STK_REGC_STATE_TERMINATED))
            s->regcH.stateChanged(H(rc), rc->app, st, reason);
        // The handler may itself have caused the client to be freed, hence the second IsLive test
        // before freeing it here.
        if (st == STK_REGC_STATE_TERMINATED && IsLive(rc, Kind::RegClient)) FreeRegc(rc);
    });
}

// True when an address follows the current one. With 3 addresses, index 1 gives 2 < 3, true, and
// index 2 gives 3 < 3, false. Adding to the index, not subtracting from the size, keeps an empty
// list from wrapping round: 1 < 0 is false.
bool DnsLeft(const RegClient *rc) { return rc->dnsIndex + 1 < rc->dns.ips.size(); }

// osip allocates the text, so it is copied and released here. A null or unprintable URI gives an
// empty string.
std::string UriText(osip_uri_t *uri) {
    char *t = nullptr;
    if (!uri || osip_uri_to_str(uri, &t) != 0 || !t) return "";
    std::string r = t;
    osip_free(t);
    return r;
}

// The address put in Via: the local address set, else the listening one.
std::string LocalIp(const RegClient *rc) {
    const Stack *s = rc->stack;
    // The wildcard address is passed over because a peer cannot send a response to it.
    if (rc->haveLocal && rc->local.addr[0] && strcmp(rc->local.addr, "0.0.0.0") != 0) return rc->local.addr;
    if (s->udp.addr.addr[0] && strcmp(s->udp.addr.addr, "0.0.0.0") != 0) return s->udp.addr.addr;
    return "127.0.0.1";
}

// Builds a complete new request and changes the client as it does so: the CSeq goes up and the
// first call fixes the Call-ID. Call it once per send. The caller takes over the message.
osip_message_t *BuildRegister(RegClient *rc, const StkTransportAddr_t &dest) {
    Stack *s = rc->stack;
    osip_message_t *m = nullptr;
    osip_message_init(&m);
    osip_message_set_method(m, osip_strdup("REGISTER"));
    osip_message_set_version(m, osip_strdup("SIP/2.0"));
    osip_uri_t *uri = nullptr;
    osip_uri_clone(rc->registrar->uri, &uri);
    osip_message_set_uri(m, uri);
    osip_from_clone((osip_from_t *)rc->to->p, &m->to);
    // Without a From of its own the client registers itself, so the To header serves for both.
    osip_from_clone((osip_from_t *)(rc->from ? rc->from : rc->to)->p, &m->from);
    osip_generic_param_t *tag = nullptr;
    // A tag the application already put in the header is kept; adding ours as well would leave
    // two.
    if (osip_generic_param_get_byname(&m->from->gen_params, (char *)"tag", &tag) != 0 || !tag)
        osip_from_set_tag(m->from, osip_strdup(rc->fromTag.c_str()));

    std::string ip = LocalIp(rc);
    const LocalAddr &own = OwnLocal(s, dest.transport);
    uint16_t port = rc->haveLocal && rc->local.port ? rc->local.port : own.addr.port;
    // The branch starts with the magic cookie SIP requires and is random, so each send is a
    // transaction of its own. rport asks the server to answer to the port the request really came
    // from.
    std::string via = std::string("SIP/2.0/") + TransportName(dest.transport) + " " + ip + ":" +
                      std::to_string(port) + ";branch=z9hG4bK" + RandomToken(16) + ";rport";
    osip_message_set_via(m, via.c_str());
    // Made once and kept even if the local address changes later, so that the registrar sees
    // refreshes as belonging to the same sequence.
    if (rc->callId.empty()) rc->callId = RandomToken(20) + "@" + ip;
    osip_message_set_call_id(m, rc->callId.c_str());
    // Raised before use: the first REGISTER carries 1, the repeat with credentials 2, a later
    // refresh 3.
    osip_message_set_cseq(m, (std::to_string(++rc->cseq) + " REGISTER").c_str());
    osip_message_set_max_forwards(m, "70");
    if (rc->contact && rc->contact->p) {
        osip_contact_t *c = nullptr;
        // The message owns the clone once it is in the list; the application's header stays
        // untouched for the next send.
        if (osip_contact_clone((osip_contact_t *)rc->contact->p, &c) == 0) osip_list_add(&m->contacts, c, -1);
    }
    if (rc->expires && rc->expires->p && ((osip_header_t *)rc->expires->p)->hvalue)
        osip_message_set_header(m, "Expires", ((osip_header_t *)rc->expires->p)->hvalue);
    if (!rc->authName.empty()) osip_message_set_header(m, rc->authName.c_str(), rc->authValue.c_str());
    if (s->cfg.supported[0]) osip_message_set_supported(m, s->cfg.supported);
    return m;
}

// Acts only on the transaction under way. Each outcome handled here clears rc->tc, so the
// Terminated event that follows a final response is ignored and cannot overwrite the result.
void OnTranscState(RegClient *rc, Transc *tc, StkTranscState_e st, StkTranscReason_e reason) {
    if (!IsLive(rc, Kind::RegClient) || rc->dead || rc->tc != tc) return;
    if (st == STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD && tc->received) {
        rc->tc = nullptr;
        // Remembered so that SendNow can send the next request over the same connection.
        if (tc->conn && IsLive(tc->conn, Kind::Conn)) rc->conn = tc->conn;
        osip_message_t *copy = nullptr;
        // The client keeps its own copy because stk_regc_authenticate and the application need the
        // response after the transaction has gone.
        if (osip_message_clone(tc->received->m, &copy) != 0) {
            Raise(rc, STK_REGC_STATE_FAILED, STK_REGC_REASON_LOCAL_FAILURE);
            return;
        }
        if (rc->received) FreeMsg(rc->received);
        rc->received = NewMsg(rc->stack, copy);
        int code = copy->status_code;
        // The order of the tests matters. 401 and 407 must come before the general range below
        // 500, and 503 before the range below 600. A 503 with another address left offers
        // fail-over; on the last address it ends as a server failure.
        if (code < 300) Raise(rc, STK_REGC_STATE_REGISTERED, STK_REGC_REASON_RESPONSE_SUCCESSFUL);
        else if (code < 400) Raise(rc, STK_REGC_STATE_REDIRECTED, STK_REGC_REASON_RESPONSE_REDIRECTION);
        else if (code == 401 || code == 407)
            Raise(rc, STK_REGC_STATE_UNAUTHENTICATED, STK_REGC_REASON_RESPONSE_UNAUTHENTICATED);
        else if (code == 503 && DnsLeft(rc)) Raise(rc, STK_REGC_STATE_MSG_SEND_FAILURE, STK_REGC_REASON_503_RECEIVED);
        else if (code < 500) Raise(rc, STK_REGC_STATE_FAILED, STK_REGC_REASON_RESPONSE_REQUEST_FAILURE);
        else if (code < 600) Raise(rc, STK_REGC_STATE_FAILED, STK_REGC_REASON_RESPONSE_SERVER_FAILURE);
        else Raise(rc, STK_REGC_STATE_FAILED, STK_REGC_REASON_RESPONSE_GLOBAL_FAILURE);
        return;
    }
    if (st == STK_TRANSC_STATE_MSG_SEND_FAILURE) {
        rc->tc = nullptr;
        Raise(rc, STK_REGC_STATE_FAILED,
              reason == STK_TRANSC_REASON_GIVE_UP_DNS     ? STK_REGC_REASON_GIVE_UP_DNS
              : reason == STK_TRANSC_REASON_LOCAL_FAILURE ? STK_REGC_REASON_LOCAL_FAILURE
                                                          : STK_REGC_REASON_NETWORK_ERROR);
        return;
    }
    // Reached with rc->tc still set only when no final response was handled. After a time-out with
    // addresses left, the client waits in MSG_SEND_FAILURE for the application to continue or give
    // up.
    if (st == STK_TRANSC_STATE_TERMINATED) {
        rc->tc = nullptr;
        if (reason == STK_TRANSC_REASON_TIME_OUT && DnsLeft(rc))
            Raise(rc, STK_REGC_STATE_MSG_SEND_FAILURE, STK_REGC_REASON_TRANSACTION_TIMEOUT);
        else if (reason == STK_TRANSC_REASON_TIME_OUT)
            Raise(rc, STK_REGC_STATE_FAILED, STK_REGC_REASON_TRANSACTION_TIMEOUT);
        else
            Raise(rc, STK_REGC_STATE_FAILED, STK_REGC_REASON_NETWORK_ERROR);
    }
}

// Sends the REGISTER to the current DNS entry; runs from the poll.
void SendNow(RegClient *rc) {
    if (!IsLive(rc, Kind::RegClient) || rc->dead) return;
    Stack *s = rc->stack;
    // Also catches an empty look-up result: index 0 is not below size 0.
    if (rc->dnsIndex >= rc->dns.ips.size()) {
        Raise(rc, STK_REGC_STATE_FAILED, STK_REGC_REASON_GIVE_UP_DNS);
        return;
    }
    StkTransportAddr_t dest = rc->dns.ips[rc->dnsIndex];
    Transc *tc = NewClientTransc(s, rc->app);
    auto owner = std::make_shared<TranscOwner>();
    owner->state = [rc](Transc *t, StkTranscState_e st, StkTranscReason_e r) { OnTranscState(rc, t, st, r); };
    owner->resolved = [rc](Transc *t) {
        Stack *st = rc->stack;
        if (IsLive(rc, Kind::RegClient) && !rc->dead && st->regcH.finalDestResolved)
            st->regcH.finalDestResolved(H(rc), rc->app, reinterpret_cast<StkTransc>(t), reinterpret_cast<StkMsg>(t->out));
    };
    owner->toSend = [rc](Transc *t) {
        Stack *st = rc->stack;
        if (IsLive(rc, Kind::RegClient) && !rc->dead && st->regcH.msgToSend)
            st->regcH.msgToSend(H(rc), rc->app, reinterpret_cast<StkMsg>(t->out));
    };
    tc->owner = owner;
    tc->method = "REGISTER";
    tc->dest = dest;
    tc->dns = rc->dns;
    if (rc->haveLocal) {
        tc->local = rc->local;
        tc->haveLocal = true;
    }
    // If the old connection is gone, tc->conn is left unset here.
    if (rc->conn && IsLive(rc->conn, Kind::Conn) && !rc->conn->dead) tc->conn = rc->conn;
    tc->out = NewMsg(s, BuildRegister(rc, dest));
    // Must be set before the send: OnTranscState drops events of a transaction that is not rc->tc,
    // so an outcome reported during TranscSend would be lost.
    rc->tc = tc;
    TranscSend(tc);
}

// Resolves the destination anew and sends from the first address.
int StartRegister(RegClient *rc) {
    Stack *s = rc->stack;
    // This and the other checks come before Raise, so a call that returns an error leaves the
    // state as it was and posts no event.
    if (!rc->to || !rc->to->p || !rc->registrar || !rc->registrar->uri || !rc->registrar->uri->host)
        return STK_ERR_BAD_STATE;
    osip_uri_t *ru = rc->registrar->uri;
    osip_uri_param_t *tp = nullptr;
    osip_uri_uparam_get_byname(ru, (char *)"transport", &tp);
    // The transport is chosen in steps: the outbound setting if given, else the URI parameter,
    // else the transport of the local address, else UDP.
    StkTransport_e t = tp && tp->gvalue ? TransportFromName(tp->gvalue) : STK_TRANSPORT_UNDEFINED;
    std::string host = ru->host;
    uint16_t port = ru->port ? (uint16_t)atoi(ru->port) : 0;
    // Outbound details change only where the packet goes; the request URI is still the
    // registrar's.
    if (!rc->outIp.empty() || !rc->outHost.empty()) {
        host = !rc->outIp.empty() ? rc->outIp : rc->outHost;
        port = rc->outPort;
        if (rc->outTransport != STK_TRANSPORT_UNDEFINED) t = rc->outTransport;
    }
    if (t == STK_TRANSPORT_UNDEFINED)
        t = rc->haveLocal && rc->local.transport != STK_TRANSPORT_UNDEFINED ? rc->local.transport : STK_TRANSPORT_UDP;
    if (t == STK_TRANSPORT_SCTP) return STK_ERR_NOT_SUPPORTED;
    if (!TransportUsable(s, t)) return STK_ERR_BAD_STATE;
    Raise(rc, STK_REGC_STATE_REGISTERING, STK_REGC_REASON_USER_REQUEST);
    // Each look-up or delayed send takes a new number. If look-up 1 is still open when number 2 is
    // issued, its answer finds 1 != 2 and is dropped. Termination raises the number as well.
    uint32_t gen = ++rc->resolveSeq;
    DnsResolveSip(s, host, port, t, [rc, gen, host](DnsList list) {
        if (!IsLive(rc, Kind::RegClient) || rc->dead || gen != rc->resolveSeq) return;
        rc->dns = list;
        rc->dnsIndex = 0;
        // An empty list is only logged here; SendNow then raises the failure.
        if (list.ips.empty()) SysLog("siptk: cannot resolve registrar %s", host.c_str());
        SendNow(rc);
    });
    return STK_OK;
}

// Sends again to the current entry after the poll (no handler runs inside a call).
void SendLater(RegClient *rc) {
    Raise(rc, STK_REGC_STATE_REGISTERING, STK_REGC_REASON_USER_REQUEST);
    // Taking a new number also makes any look-up or delayed send that is still pending stale.
    uint32_t gen = ++rc->resolveSeq;
    Post(rc->stack, [rc, gen]() {
        if (IsLive(rc, Kind::RegClient) && gen == rc->resolveSeq) SendNow(rc);
    });
}

// A header object of the client, of the given type, without a message.
Hdr *NewHdr(RegClient *rc, StkHeaderType_e type, void *p) {
    auto h = std::make_unique<Hdr>();
    h->type = type;
    h->p = p;
    h->owned = true;
    Register(h.get(), Kind::Hdr);
    // The vector holds pointers, so its growth does not move the Hdr objects, and both handles and
    // slots stay valid.
    rc->hdrs.push_back(std::move(h));
    return rc->hdrs.back().get();
}

// One of this client's own header objects of that type, else null.
Hdr *OwnHdr(RegClient *rc, StkHeader h, StkHeaderType_e type) {
    // Compares addresses without following the handle, so a stale handle or one of another client
    // simply finds no match.
    for (auto &x : rc->hdrs)
        if (reinterpret_cast<StkHeader>(x.get()) == h && x->type == type) return x->p ? x.get() : nullptr;
    return nullptr;
}

// Both macros return an error code from the function that uses them. REGC also declares rc, so it
// has to stand at block level, not as the body of an if.
#define NEED(p) \
    if (!(p)) return STK_ERR_NULL_PTR
#define REGC(h)                                \
    RegClient *rc = LiveRegc(h);               \
    if (!rc) return STK_ERR_NOT_FOUND

}  // namespace

namespace stk {
void RegcDestroyAll(Stack *s) {
    // Works on a copy because FreeRegc erases from s->regcs, which would upset the loop. No
    // Terminated events are raised on this path.
    std::vector<RegClient *> all = s->regcs;
    for (RegClient *rc : all) FreeRegc(rc);
}
}  // namespace stk

int stk_regc_mgr_set_handlers(StkRegcMgr mgr, const StkRegcHandlers_t *h, size_t size) {
    NEED(h);
    Mgr *m = LiveMgr(mgr, &Stack::regcMgr);
    if (!m) return STK_ERR_NOT_FOUND;
    // The size tells whether the caller was built with the same layout of the handler struct,
    // which is then copied whole.
    if (size != sizeof(StkRegcHandlers_t)) return STK_ERR_BAD_PARAM;
    m->stack->regcH = *h;
    return STK_OK;
}

int stk_regc_create(StkRegcMgr mgr, StkAppHandle app, StkRegClient *out) {
    NEED(out);
    Mgr *m = LiveMgr(mgr, &Stack::regcMgr);
    if (!m || !IsLive(m->stack, Kind::Stack)) return STK_ERR_NOT_FOUND;
    Stack *s = m->stack;
    if (s->regcs.size() >= s->cfg.maxRegClients) return STK_ERR_OUT_OF_RESOURCES;
    auto *rc = new RegClient;
    rc->stack = s;
    rc->app = app;
    rc->fromTag = RandomToken(10);
    Register(rc, Kind::RegClient);
    // stk_regc_get_dns_list hands out the address of this member as a handle, so it needs its own
    // registration.
    Register(&rc->dns, Kind::DnsList);
    s->regcs.push_back(rc);
    CountUse(s, STK_RES_REG_CLIENTS, 1);
    *out = H(rc);
    return STK_OK;
}

int stk_regc_detach(StkRegClient h) {
    REGC(h);
    rc->detached = true;
    return STK_OK;
}

int stk_regc_set_app_handle(StkRegClient h, StkAppHandle app) {
    REGC(h);
    // Events already queued will report the new handle, since Raise reads rc->app on delivery.
    rc->app = app;
    return STK_OK;
}

int stk_regc_get_app_handle(StkRegClient h, StkAppHandle *out) {
    NEED(out);
    RegClient *rc = Live<RegClient>(h, Kind::RegClient);  // known until its Terminated event is out
    if (!rc) return STK_ERR_NOT_FOUND;
    *out = rc->app;
    return STK_OK;
}

// Can be ahead of the events, because Raise stores the state before its event is delivered. It
// still answers for a terminated client until that client is freed.
int stk_regc_get_state(StkRegClient h, StkRegcState_e *out) {
    NEED(out);
    RegClient *rc = Live<RegClient>(h, Kind::RegClient);
    if (!rc) return STK_ERR_NOT_FOUND;
    *out = rc->state;
    return STK_OK;
}

// Makes an empty header for either To or From: both are created as STK_HDR_TO, the type SetParty
// looks for. The client owns it.
int stk_regc_new_party_header(StkRegClient h, StkHeader *out) {
    NEED(out);
    REGC(h);
    osip_from_t *f = nullptr;
    osip_from_init(&f);
    *out = reinterpret_cast<StkHeader>(NewHdr(rc, STK_HDR_TO, f));
    return STK_OK;
}

// Shared by the To and From setters; slot names the member to fill. The header is referenced, not
// copied, so later edits to it show up in the next REGISTER.
static int SetParty(StkRegClient h, StkHeader party, Hdr *RegClient::*slot) {
    REGC(h);
    Hdr *p = OwnHdr(rc, party, STK_HDR_TO);
    if (!p) return STK_ERR_BAD_PARAM;
    if (!((osip_from_t *)p->p)->url) return STK_ERR_BAD_STATE;  // not parsed
    rc->*slot = p;
    return STK_OK;
}

int stk_regc_set_to(StkRegClient h, StkHeader party) { return SetParty(h, party, &RegClient::to); }
int stk_regc_set_from(StkRegClient h, StkHeader party) { return SetParty(h, party, &RegClient::from); }

int stk_regc_new_contact(StkRegClient h, StkHeader *out) {
    NEED(out);
    REGC(h);
    osip_contact_t *c = nullptr;
    osip_contact_init(&c);
    *out = reinterpret_cast<StkHeader>(NewHdr(rc, STK_HDR_CONTACT, c));
    return STK_OK;
}

int stk_regc_set_contact(StkRegClient h, StkHeader contact) {
    REGC(h);
    Hdr *c = OwnHdr(rc, contact, STK_HDR_CONTACT);
    if (!c) return STK_ERR_BAD_PARAM;
    rc->contact = c;
    return STK_OK;
}

int stk_regc_new_expires(StkRegClient h, StkHeader *out) {
    NEED(out);
    REGC(h);
    osip_header_t *e = nullptr;
    osip_header_init(&e);
    // Only the name is set. Until the value is filled in, BuildRegister leaves the header out.
    e->hname = osip_strdup("Expires");
    *out = reinterpret_cast<StkHeader>(NewHdr(rc, STK_HDR_EXPIRES, e));
    return STK_OK;
}

int stk_regc_get_expires(StkRegClient h, StkHeader *out) {
    NEED(out);
    REGC(h);
    if (!rc->expires) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkHeader>(rc->expires);
    return STK_OK;
}

int stk_regc_set_expires(StkRegClient h, StkHeader expires) {
    REGC(h);
    Hdr *e = OwnHdr(rc, expires, STK_HDR_EXPIRES);
    if (!e) return STK_ERR_BAD_PARAM;
    rc->expires = e;
    return STK_OK;
}

int stk_regc_new_address(StkRegClient h, StkAddress *out) {
    NEED(out);
    REGC(h);
    auto a = std::make_unique<Addr>();
    osip_uri_init(&a->uri);
    Register(a.get(), Kind::Addr);
    *out = reinterpret_cast<StkAddress>(a.get());
    rc->addrs.push_back(std::move(a));
    return STK_OK;
}

int stk_regc_set_registrar(StkRegClient h, StkAddress registrar) {
    REGC(h);
    for (auto &a : rc->addrs)
        if (reinterpret_cast<StkAddress>(a.get()) == registrar) {
            if (!a->uri || !a->uri->host) return STK_ERR_BAD_STATE;  // not parsed
            rc->registrar = a.get();
            return STK_OK;
        }
    return STK_ERR_BAD_PARAM;
}

// Accepts an IP address or a host name, not both. Giving neither clears the override, and
// StartRegister then ignores the stored port and transport. The strings are copied.
int stk_regc_set_outbound(StkRegClient h, const StkOutboundDetails_t *d) {
    NEED(d);
    REGC(h);
    bool ip = d->ipAddr && *d->ipAddr, host = d->hostName && *d->hostName;
    if (ip && host) return STK_ERR_BAD_PARAM;
    rc->outIp = ip ? d->ipAddr : "";
    rc->outHost = host ? d->hostName : "";
    rc->outPort = d->port;
    rc->outTransport = d->transport;
    return STK_OK;
}

int stk_regc_set_local_addr(StkRegClient h, StkTransport_e transport, StkAddrType_e type, const char *addr,
                            uint16_t port) {
    REGC(h);
    int rv = SetLocalAddr(&rc->local, transport, type, addr, port);
    if (rv == STK_OK) rc->haveLocal = true;
    return rv;
}

// Serves first registration and refresh alike, and looks the destination up again each time. Old
// credentials are dropped, so the request goes out without them.
int stk_regc_register(StkRegClient h) {
    REGC(h);
    if (rc->state == STK_REGC_STATE_REGISTERING) return STK_ERR_BAD_STATE;
    rc->authName.clear();
    rc->authValue.clear();
    return StartRegister(rc);
}

// Answers the challenge in the stored response and repeats the request to the current address
// without a new look-up. If no answer can be computed, the client stays UNAUTHENTICATED and the
// call can be repeated.
int stk_regc_authenticate(StkRegClient h) {
    REGC(h);
    if (rc->state != STK_REGC_STATE_UNAUTHENTICATED || !rc->received) return STK_ERR_BAD_STATE;
    std::string name, value;
    // The digest covers the method and URI, so both must match what BuildRegister puts in the
    // request line.
    int rv = DigestAnswer(rc->stack, rc, STK_AUTH_OBJ_REG_CLIENT, rc->received, "REGISTER",
                          UriText(rc->registrar->uri), &rc->nonces, &name, &value);
    if (rv != STK_OK) return rv;
    rc->authName = name;
    rc->authValue = value;
    SendLater(rc);
    return STK_OK;
}

int stk_regc_terminate(StkRegClient h) {
    RegClient *rc = Live<RegClient>(h, Kind::RegClient);
    if (!rc) return STK_ERR_NOT_FOUND;
    if (rc->dead) return STK_OK;
    // Set before TranscEnd, so that OnTranscState ignores whatever the ending transaction reports.
    // A second call finds the flag and returns OK without raising another event.
    rc->dead = true;
    rc->resolveSeq++;
    if (rc->tc && IsLive(rc->tc, Kind::Transc)) TranscEnd(rc->tc);
    rc->tc = nullptr;
    Raise(rc, STK_REGC_STATE_TERMINATED, STK_REGC_REASON_USER_REQUEST);
    return STK_OK;
}

// The message still belongs to the client and is freed when the next final response replaces it.
int stk_regc_get_received_msg(StkRegClient h, StkMsg *out) {
    NEED(out);
    REGC(h);
    if (!rc->received) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkMsg>(rc->received);
    return STK_OK;
}

int stk_regc_get_conn(StkRegClient h, StkConn *out) {
    NEED(out);
    REGC(h);
    if (!rc->conn || !IsLive(rc->conn, Kind::Conn)) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkConn>(rc->conn);
    return STK_OK;
}

// Gives access to the client's own list, not a copy; the next look-up replaces its contents under
// the same handle.
int stk_regc_get_dns_list(StkRegClient h, StkDnsList *out) {
    NEED(out);
    REGC(h);
    *out = reinterpret_cast<StkDnsList>(&rc->dns);
    return STK_OK;
}

int stk_regc_dns_give_up(StkRegClient h) {
    REGC(h);
    if (rc->state != STK_REGC_STATE_MSG_SEND_FAILURE) return STK_ERR_BAD_STATE;
    Raise(rc, STK_REGC_STATE_FAILED, STK_REGC_REASON_GIVE_UP_DNS);
    return STK_OK;
}

// Moves to the next address and sends again. With 2 addresses, index 0 becomes 1; a further
// failure there leaves none, and the client goes to FAILED instead of offering this call again.
int stk_regc_dns_continue(StkRegClient h) {
    REGC(h);
    if (rc->state != STK_REGC_STATE_MSG_SEND_FAILURE || !DnsLeft(rc)) return STK_ERR_BAD_STATE;
    rc->dnsIndex++;
    SendLater(rc);
    return STK_OK;
}
