// Call legs: INVITE dialogs both ways on libosip2's INVITE machines, the
// 2xx and its ACK outside them, CANCEL, BYE, re-INVITE, reliable
// provisional responses (PRACK) and in-dialog transactions.
#include <algorithm>
#include <cstring>

#include <openssl/rand.h>

#include "Leg.h"
#include "phonesys/SysLog.h"

namespace stk {

namespace {

// Serves From and To alike, since libosip2 uses one type for both. A missing header, a missing tag
// and a tag without a value all give an empty string, which callers read as "no dialog yet" on a
// To header.
std::string TagOf(const osip_from_t *p) {
    osip_generic_param_t *t = nullptr;
    if (!p || osip_generic_param_get_byname((osip_list_t *)&p->gen_params, (char *)"tag", &t) != 0 || !t || !t->gvalue)
        return "";
    return t->gvalue;
}

// Gives 0 when the header or its number is absent, so a caller can't tell a missing CSeq from
// number 0.
uint32_t CseqNum(const osip_message_t *m) {
    return m->cseq && m->cseq->number ? (uint32_t)strtoul(m->cseq->number, nullptr, 10) : 0;
}

bool CseqIs(const osip_message_t *m, const char *method) {
    return m->cseq && m->cseq->method && strcmp(m->cseq->method, method) == 0;
}

// Value of the index-th header of that name; empty when absent.
std::string HeaderText(const osip_message_t *m, const char *name, int index = 0) {
    osip_header_t *h = nullptr;
    int pos = 0, seen = 0;
    // The search returns the position of the match, so pos++ moves past it before the next round.
    // Headers without a value aren't counted towards index.
    while ((pos = osip_message_header_get_byname(m, name, pos, &h)) >= 0) {
        if (h && h->hvalue && seen++ == index) return h->hvalue;
        pos++;
    }
    return "";
}

// True when a comma list header of that name holds the option tag.
bool ListsOption(const osip_message_t *m, const char *name, const char *option) {
    // A list header may be spread over several lines of the same name, so each one is read in turn
    // until HeaderText has nothing more to give.
    for (int i = 0;; i++) {
        std::string v = HeaderText(m, name, i);
        if (v.empty()) return false;
        if (HasToken(v, option)) return true;
    }
}

// The pointer belongs to the message's own Via parameter. Callers that need the branch after the
// message is freed must copy it, as NewIncoming does into inviteBranch.
const char *TopBranch(const osip_message_t *m) {
    auto *via = (osip_via_t *)osip_list_get(&m->vias, 0);
    osip_generic_param_t *b = nullptr;
    if (!via || osip_via_param_get_byname(via, (char *)"branch", &b) != 0 || !b || !b->gvalue) return "";
    return b->gvalue;
}

// Undefined means that the URI doesn't name a transport, and DestOf then falls back to its other
// sources.
StkTransport_e UriTransport(const osip_uri_t *u) {
    osip_uri_param_t *tp = nullptr;
    if (!u || osip_uri_uparam_get_byname((osip_uri_t *)u, (char *)"transport", &tp) != 0 || !tp || !tp->gvalue)
        return STK_TRANSPORT_UNDEFINED;
    return TransportFromName(tp->gvalue);
}

// Over these transports StartResend schedules no retransmissions, and our Contact gets a transport
// parameter so that the peer comes back the same way.
bool Reliable(StkTransport_e t) { return t == STK_TRANSPORT_TCP || t == STK_TRANSPORT_TLS; }

// Sorts by hundreds: 404 is a request failure, 503 a server failure, 603 a global failure. A 3xx
// that arrives while the call is being cancelled also lands here and counts as a request failure.
StkLegReason_e FailureReason(int code) {
    return code < 500 ? STK_LEG_REASON_REQUEST_FAILURE : code < 600 ? STK_LEG_REASON_SERVER_FAILURE
                                                                      : STK_LEG_REASON_GLOBAL_FAILURE;
}

StkCallLeg LegH(Leg *leg) { return reinterpret_cast<StkCallLeg>(leg); }

// A received message kept by the leg (the last few), with its source.
Msg *Keep(Leg *leg, const osip_message_t *m, const StkTransportAddr_t &from, const std::string &raw = "") {
    osip_message_t *copy = nullptr;
    if (osip_message_clone(m, &copy) != 0) return nullptr;
    Msg *msg = NewMsg(leg->stack, copy);
    // The raw text comes from the caller if given, else from the text libosip2 holds in the
    // message, else from the stack's input buffer. The last applies only when from is the stack's
    // own inputFrom object, compared by address, because only then does that buffer belong to this
    // message.
    if (!raw.empty()) msg->raw = raw;
    else if (m->message && m->message_length) msg->raw.assign(m->message, m->message_length);
    else if (&from == &leg->stack->inputFrom) msg->raw = leg->stack->inputRaw;  // a response being handled
    leg->inbox.push_back({msg, from});
    // At most 8 messages are kept: adding a ninth frees the oldest. Events already queued may
    // still hold a pointer to the freed one, which is why Received and Select test IsLive on the
    // message first. Anything needed for longer, such as a challenge, must be cloned.
    while (leg->inbox.size() > 8) {
        Msg *old = leg->inbox.front().msg;
        leg->inbox.pop_front();
        if (leg->received == old) leg->received = nullptr;
        FreeMsg(old);
    }
    return msg;
}

// Points the leg at the message of the event being delivered.
void Select(Leg *leg, Msg *msg) {
    // A null or already freed message leaves the previous selection in place, so events raised
    // without a message don't clear what the application last saw.
    if (!msg || !IsLive(msg, Kind::Msg)) return;
    leg->received = msg;
    for (auto &in : leg->inbox)
        if (in.msg == msg) leg->receivedFrom = in.from;
}

// msgReceived for a message of the leg.
void Received(Leg *leg, Msg *msg) {
    if (!msg) return;
    Stack *s = leg->stack;
    // The callback is queued rather than called here, so it runs after the handler that is now at
    // work. Leg and message are both tested again at delivery, because either may have been freed
    // in between.
    Post(s, [s, leg, msg]() {
        if (!IsLive(leg, Kind::Leg) || !IsLive(msg, Kind::Msg)) return;
        Select(leg, msg);
        if (s->legH.msgReceived) s->legH.msgReceived(LegH(leg), leg->app, reinterpret_cast<StkMsg>(msg));
    });
}

void SetTarget(Leg *leg, const osip_uri_t *uri) {
    if (!uri || !uri->host) return;
    // The copy is made before the old target is freed, so a failed clone keeps the old target and
    // uri may even point into it.
    osip_uri_t *copy = nullptr;
    if (osip_uri_clone(uri, &copy) != 0) return;
    if (leg->target) osip_uri_free(leg->target);
    leg->target = copy;
    // The view holds the bare pointer, so it must follow each change of target or it would point
    // at freed memory.
    if (leg->targetView) leg->targetView->uri = copy;
}

// Remote target from the message's Contact.
void TargetFromContact(Leg *leg, const osip_message_t *m) {
    // Only the first Contact counts. Without one, or without a URL in it, the present target
    // stays.
    auto *c = (osip_contact_t *)osip_list_get(&m->contacts, 0);
    if (c && c->url) SetTarget(leg, c->url);
}

// The route set from Record-Route: as received for the UAS, reversed for the UAC.
void RoutesFrom(Leg *leg, const osip_message_t *m, bool reverse) {
    std::vector<std::string> routes;
    for (int i = 0; i < osip_list_size(&m->record_routes); i++) {
        char *t = nullptr;
        if (osip_record_route_to_str((osip_record_route_t *)osip_list_get(&m->record_routes, i), &t) == 0 && t) {
            routes.push_back(t);
            osip_free(t);
        }
    }
    // A UAC sees the proxies in the order from the far end back to itself, so its own requests
    // need them the other way round. Record-Route "p2, p1" on a response becomes Route "p1, p2".
    if (reverse) std::reverse(routes.begin(), routes.end());
    leg->routes = routes;
    // Tells OnInviteResponse that later provisional responses must not rebuild the route set. The
    // 2xx replaces it regardless of this flag.
    leg->routesFixed = true;
}

// Makes the hooks shared by the transactions of a leg: the application is shown the outgoing
// message once its destination is resolved and again just before it is sent. Callers add the state
// and message hooks their kind of request needs.
std::shared_ptr<TranscOwner> LegOwner(Leg *leg) {
    auto o = std::make_shared<TranscOwner>();
    o->resolved = [leg](Transc *t) {
        Stack *s = leg->stack;
        if (IsLive(leg, Kind::Leg) && s->legH.finalDestResolved)
            s->legH.finalDestResolved(LegH(leg), leg->app, reinterpret_cast<StkTransc>(t), reinterpret_cast<StkMsg>(t->out));
    };
    o->toSend = [leg](Transc *t) {
        Stack *s = leg->stack;
        if (IsLive(leg, Kind::Leg) && s->legH.msgToSend)
            s->legH.msgToSend(LegH(leg), leg->app, reinterpret_cast<StkMsg>(t->out));
    };
    return o;
}

// Rests on the order of libosip2's event constants, where the 1xx to 6xx events form one run. The
// repeated 2xx is taken out so that the application doesn't get the same response twice.
bool NictResponse(int type) {
    return type >= OSIP_NICT_STATUS_1XX_RECEIVED && type <= OSIP_NICT_STATUS_6XX_RECEIVED &&
           type != OSIP_NICT_STATUS_2XX_RECEIVED_AGAIN;
}

// Responses to a request of the leg reach its msgReceived.
std::function<void(Transc *, int, osip_message_t *)> ResponsesReachTheLeg(Leg *leg) {
    return [leg](Transc *, int type, osip_message_t *sip) {
        if (IsLive(leg, Kind::Leg) && NictResponse(type)) Received(leg, Keep(leg, sip, leg->stack->inputFrom));
    };
}

std::string Printed(const osip_message_t *m) {
    char *text = nullptr;
    size_t len = 0;
    if (osip_message_to_str((osip_message_t *)m, &text, &len) != 0 || !text) return "";
    // The text is copied out because libosip2 allocated it and it must go back through osip_free.
    std::string out(text, len);
    osip_free(text);
    return out;
}

void StartResend(Leg *leg, Resend *r, const std::string &data, const StkTransportAddr_t &dest, bool capped) {
    const StkStackCfg_t &cfg = leg->stack->cfg;
    uint64_t now = NowMs();
    r->on = true;
    r->data = data;
    r->dest = dest;
    r->interval = cfg.t1Ms;
    r->capped = capped;
    // A next of 0 means that nothing is retransmitted, as TCP and TLS deliver by themselves. The
    // deadline below applies on every transport, because the peer may still fail to answer.
    r->next = Reliable(dest.transport) ? 0 : now + cfg.t1Ms;
    // The wait is 64 times T1: with t1Ms at 500 it runs out after 32000 ms. The widening to 64
    // bits comes before the multiplication, so a large T1 can't overflow.
    r->deadline = now + 64 * (uint64_t)cfg.t1Ms;
}

// Called when the leg ends. Clearing relPending as well means that a late reliable 1xx event no
// longer starts its retransmission.
void StopTimers(Leg *leg) {
    leg->ok.on = false;
    leg->rel.on = false;
    leg->relPending = false;
    leg->proceedingDeadline = 0;
    leg->cancelDeadline = 0;
}

const StkTransportAddr_t &OwnAddr(const Stack *s, StkTransport_e t) { return OwnLocal(s, t).addr; }

// Local address and port of the leg's messages toward dest.
std::string HostPort(Leg *leg, const StkTransportAddr_t &dest) {
    const StkTransportAddr_t &own = OwnAddr(leg->stack, dest.transport);
    StkTransportAddr_t local = leg->haveLocal ? leg->local : own;
    // The leg's own port wins only when it is set; otherwise the stack's port for that transport
    // is used, even if the leg has a local address of its own.
    uint16_t port = leg->haveLocal && leg->local.port ? leg->local.port : own.port;
    return LocalIpFor(dest, local) + ":" + std::to_string(port);
}

// Our Contact unless the message has one: the application's, else the local address.
void AddContact(Leg *leg, osip_message_t *m, const StkTransportAddr_t &dest) {
    if (osip_list_size(&m->contacts) > 0) return;
    if (leg->contact) {
        osip_contact_t *c = nullptr;
        osip_contact_init(&c);
        osip_uri_clone(leg->contact, &c->url);
        osip_list_add(&m->contacts, c, -1);
        return;
    }
    // The fallback Contact takes the user part from our side of the dialog. For user "100" and a
    // TCP destination it has the form <sip:100@ip:port;transport=tcp>, while over UDP the
    // transport parameter is left out.
    const char *user = leg->localParty && leg->localParty->url ? leg->localParty->url->username : nullptr;
    std::string text = std::string("<sip:") + (user ? std::string(user) + "@" : "") + HostPort(leg, dest) +
                       (Reliable(dest.transport) ? ";transport=" + Lower(TransportName(dest.transport)) : "") + ">";
    osip_message_set_contact(m, text.c_str());
}

void AddVia(Leg *leg, osip_message_t *m, const StkTransportAddr_t &dest) {
    // Old Via headers go first, so that the request leaves with exactly one of ours and a fresh
    // branch. The z9hG4bK prefix marks the branch as unique under RFC 3261, and rport asks the
    // peer to answer to the port the request came from.
    osip_list_special_free(&m->vias, (void (*)(void *))osip_via_free);
    std::string via = std::string("SIP/2.0/") + TransportName(dest.transport) + " " + HostPort(leg, dest) +
                      ";branch=z9hG4bK" + RandomToken(16) + ";rport";
    osip_message_set_via(m, via.c_str());
}

// These methods refresh the remote target of a dialog, so they must carry a Contact; SendRouted
// adds one for them.
bool TargetRefresh(const std::string &method) { return method == "INVITE" || method == "UPDATE"; }

struct Dest {
    std::string host;
    uint16_t port = 0;
    StkTransport_e transport = STK_TRANSPORT_UNDEFINED;
};

// Where a request of the leg goes: the outbound details (out-of-dialog, or
// always when forced), else the first route (loose routing), else the target.
Dest DestOf(Leg *leg, bool outOfDialog) {
    Dest d;
    // The outbound address is used when the leg forces it or the request starts a dialog, and only
    // if an IP or a host is set. The IP wins over the host name.
    if ((leg->force || outOfDialog) && (!leg->outIp.empty() || !leg->outHost.empty())) {
        d.host = !leg->outIp.empty() ? leg->outIp : leg->outHost;
        d.port = leg->outPort;
        d.transport = leg->outTransport;
    } else {
        const osip_uri_t *u = leg->target;
        osip_route_t *r = nullptr;
        // The route must be parsed before its URL can be used. If it doesn't parse or has no host,
        // u stays at the target.
        if (!leg->routes.empty() && osip_route_init(&r) == 0 && osip_route_parse(r, leg->routes[0].c_str()) == 0 && r->url &&
            r->url->host)
            u = r->url;
        if (u && u->host) {
            d.host = u->host;
            // Port 0 means that the URI names none, and it is passed on to the resolver as such.
            d.port = u->port ? (uint16_t)strtoul(u->port, nullptr, 10) : 0;
            d.transport = UriTransport(u);
        }
        // Freed only now, because u may point into the route; host, port and transport have been
        // copied into d by then.
        if (r) osip_route_free(r);
    }
    // Fallbacks in order: the target's transport parameter, the live connection of the leg, the
    // leg's local address, then UDP. The order matters, as the first one that is defined decides.
    if (d.transport == STK_TRANSPORT_UNDEFINED) d.transport = UriTransport(leg->target);
    if (d.transport == STK_TRANSPORT_UNDEFINED && leg->conn && IsLive(leg->conn, Kind::Conn)) d.transport = leg->conn->transport;
    if (d.transport == STK_TRANSPORT_UNDEFINED)
        d.transport = leg->haveLocal && leg->local.transport != STK_TRANSPORT_UNDEFINED ? leg->local.transport : STK_TRANSPORT_UDP;
    return d;
}

// Resolves the request's destination, puts Via (and Contact) in and sends it
// on its client transaction. dnsIndex picks the entry of the INVITE's list.
void SendRouted(Leg *leg, Transc *tc, bool outOfDialog) {
    Stack *s = leg->stack;
    Dest d = DestOf(leg, outOfDialog);
    bool invite = tc == leg->invite;
    if (d.host.empty() || !TransportUsable(s, d.transport)) {
        SysLog("siptk: no way to send the %s of a call", tc->method.c_str());
        // The failure is queued so that the caller gets its transaction back, and can finish
        // setting up its state, before the failure hook runs.
        Post(s, [tc]() {
            if (IsLive(tc, Kind::Transc)) TranscFail(tc, STK_TRANSC_REASON_LOCAL_FAILURE);
        });
        return;
    }
    // A live connection of the leg is reused for a request that also goes over TCP or TLS, instead
    // of opening another one.
    if (leg->conn && IsLive(leg->conn, Kind::Conn) && Reliable(d.transport)) tc->conn = leg->conn;
    DnsResolveSip(s, d.host, d.port, d.transport, [s, leg, tc, invite](DnsList list) {
        // The answer may come after the transaction or the leg is gone, so both are tested before
        // use. A transaction that outlived its leg is ended without being sent.
        if (!IsLive(tc, Kind::Transc) || tc->dead) return;
        if (!IsLive(leg, Kind::Leg)) {
            TranscEnd(tc);
            return;
        }
        tc->dns = list;
        if (list.ips.empty()) {
            TranscFail(tc, STK_TRANSC_REASON_GIVE_UP_DNS);
            return;
        }
        // An INVITE tried again uses the address at dnsIndex, clamped to the list: with dnsIndex 2
        // and two addresses, entry 1 is taken. The list isn't empty here, so size() - 1 can't
        // wrap. Other requests start at the first entry.
        size_t index = invite ? std::min(leg->dnsIndex, list.ips.size() - 1) : 0;
        // Kept on the leg because OnInviteResponse needs the list after a 503, to see whether
        // another address is left.
        if (invite) leg->dns = list;
        tc->dest = list.ips[index];
        osip_message_t *m = tc->out->m;
        AddVia(leg, m, tc->dest);
        if (TargetRefresh(tc->method)) AddContact(leg, m, tc->dest);
        TranscSend(tc);
        // Sending can end the transaction, hence the new test. A connection it opened or found
        // becomes the leg's, for the requests that follow.
        if (IsLive(tc, Kind::Transc) && tc->conn && IsLive(tc->conn, Kind::Conn)) leg->conn = tc->conn;
        (void)s;
    });
}

// Proceeding time-outs, CANCEL without answer, retransmissions.
void RunLegTimers(Leg *leg, uint64_t now) {
    Stack *s = leg->stack;
    for (Resend *r : {&leg->ok, &leg->rel}) {
        // Covers both the 2xx waiting for its ACK and the reliable 1xx waiting for its PRACK.
        // Entries with next 0 are skipped here and meet only their deadline below.
        if (!r->on || !r->next || now < r->next) continue;
        Conn *c = leg->conn;
        TransportSend(s, r->data, r->dest, &c);
        // The 2xx doubles its interval up to T2, the reliable 1xx without a limit. With T1 500 and
        // T2 4000 the 2xx waits 500, 1000, 2000, 4000 and then 4000 ms each time.
        r->interval = r->capped ? std::min(r->interval * 2, s->cfg.t2Ms) : r->interval * 2;
        r->next = now + r->interval;
    }
    if (leg->ok.on && now >= leg->ok.deadline) {
        leg->ok.on = false;
        SysLog("siptk: no ACK for the 2xx of a call; ending it");
        if (leg->okReinvite) RaiseModify(leg, STK_MODIFY_STATE_IDLE, STK_LEG_REASON_TIME_OUT);
        SendBye(leg);
        EndLeg(leg, STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_TIME_OUT);
        return;
    }
    if (leg->rel.on && now >= leg->rel.deadline) {
        leg->rel.on = false;
        leg->relPending = false;
        SysLog("siptk: no PRACK for a reliable provisional response; rejecting the call");
        // finalSent guards the INVITE against a second final response. It is set before Respond,
        // so that whatever runs on the way already sees the INVITE as answered.
        if (leg->invite && IsLive(leg->invite, Kind::Transc) && !leg->finalSent) {
            leg->finalSent = true;
            Respond(leg, leg->invite, 504);
        }
        EndLeg(leg, STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_TIME_OUT);
        return;
    }
    // Running out here only reports the state; the call isn't ended, and what happens next is up
    // to the application. The deadline is cleared first so that the event comes once.
    if (leg->proceedingDeadline && now >= leg->proceedingDeadline) {
        leg->proceedingDeadline = 0;
        if (leg->state == STK_LEG_STATE_PROCEEDING) RaiseLeg(leg, STK_LEG_STATE_PROCEEDING_TIMEOUT, STK_LEG_REASON_TIME_OUT);
        else if (leg->modify == STK_MODIFY_STATE_PROCEEDING)
            RaiseModify(leg, STK_MODIFY_STATE_PROCEEDING_TIMEOUT, STK_LEG_REASON_TIME_OUT);
    }
    // The peer gave no final response to the INVITE after our CANCEL, so the transaction is
    // dropped and the call ended locally.
    if (leg->cancelDeadline && now >= leg->cancelDeadline) {
        leg->cancelDeadline = 0;
        if (leg->invite && IsLive(leg->invite, Kind::Transc)) TranscEnd(leg->invite);
        leg->invite = nullptr;
        EndLeg(leg, STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_TIME_OUT);
    }
}

/* Our INVITE (initial or re-INVITE): its responses. */

void OnReinviteResponse(Leg *leg, Transc *tc, int type, osip_message_t *sip) {
    Stack *s = leg->stack;
    if (type == OSIP_ICT_STATUS_TIMEOUT) {
        leg->proceedingDeadline = 0;
        RaiseModify(leg, STK_MODIFY_STATE_IDLE, STK_LEG_REASON_TIME_OUT);
        return;
    }
    if (type < OSIP_ICT_STATUS_1XX_RECEIVED || type > OSIP_ICT_STATUS_6XX_RECEIVED || type == OSIP_ICT_STATUS_2XX_RECEIVED_AGAIN)
        return;
    Msg *msg = Keep(leg, sip, s->inputFrom);
    int code = sip->status_code;
    Received(leg, msg);
    if (code < 200) {
        // Only the first provisional response to a re-INVITE raises PROCEEDING and starts the
        // timer. Later ones still reach msgReceived, but don't extend the time.
        if (!leg->reinviteProvisional) {
            leg->reinviteProvisional = true;
            if (s->cfg.provisionalTimerMs) leg->proceedingDeadline = NowMs() + s->cfg.provisionalTimerMs;
            RaiseModify(leg, STK_MODIFY_STATE_PROCEEDING, STK_LEG_REASON_REMOTE_PROVISIONAL_RESP, msg);
        }
        return;
    }
    leg->proceedingDeadline = 0;
    if (tc == leg->reinvite) leg->reinvite = nullptr;
    if (code < 300) {
        TargetFromContact(leg, sip);
        // Remembers which INVITE the coming ACK belongs to, as the ACK must carry the same CSeq
        // number. ackReinvite tells it apart from the ACK of the first INVITE.
        leg->ackDue = CseqNum(sip);
        leg->ackReinvite = true;
        RaiseModify(leg, STK_MODIFY_STATE_REMOTE_ACCEPTED, STK_LEG_REASON_REMOTE_ACCEPTED, msg);
        return;
    }
    StkLegReason_e reason = FailureReason(code);
    if (code == 401 || code == 407) {
        // The leg holds one challenge at a time, so the older one is freed. The new one is a clone
        // of its own, because the kept message may fall out of the inbox before the application
        // answers. challenged records which request has to be repeated.
        if (leg->challenge) FreeMsg(leg->challenge);
        osip_message_t *copy = nullptr;
        leg->challenge = osip_message_clone(sip, &copy) == 0 ? NewMsg(s, copy) : nullptr;
        leg->challenged = "REINVITE";
        reason = STK_LEG_REASON_AUTH_NEEDED;
    } else if (code == 481 || code == 408) {
        SysLog("siptk: the peer lost the dialog of a call (%d to re-INVITE)", code);
    }
    // Two events on purpose: the first hands over the response, the second opens the way for the
    // next re-INVITE. modify is IDLE as soon as this returns, although the callbacks are still
    // queued.
    RaiseModify(leg, STK_MODIFY_STATE_RESPONSE_RCVD, reason, msg);
    RaiseModify(leg, STK_MODIFY_STATE_IDLE, reason, msg);
}

// Reliable provisional response of the peer: true when it is new and in order.
bool TakeReliable(Leg *leg, const osip_message_t *sip) {
    std::string rseq = HeaderText(sip, "rseq");
    char *end = nullptr;
    // RSeq must be a plain number from 1 to 2^32-1, with nothing after the digits.
    unsigned long n = strtoul(rseq.c_str(), &end, 10);
    if (rseq.empty() || *end || n == 0 || n > 0xFFFFFFFFul) return false;
    // The first RSeq may have any valid value; after that only the next number is taken. With
    // lastRseq at 7, 8 is accepted, while 7 (a retransmission) and 9 (a gap) are refused and get
    // no PRACK.
    if (leg->haveRseq && n != (unsigned long)leg->lastRseq + 1) return false;  // repeated or out of order
    leg->haveRseq = true;
    leg->lastRseq = (uint32_t)n;
    leg->relCode = (uint16_t)sip->status_code;
    leg->prackDue = true;
    return true;
}

// A 2xx to our INVITE again: so is its ACK (RFC 3261 13.2.2.4).
void AckAgain(Leg *leg, const osip_message_t *sip) {
    // Nothing to repeat until the first ACK was sent, and the CSeq must match so that a 2xx to an
    // older INVITE doesn't draw the ACK of a newer one.
    if (leg->ackData.empty() || CseqNum(sip) != leg->ackCseq) return;
    Conn *c = leg->conn;
    TransportSend(leg->stack, leg->ackData, leg->ackDest, &c);
}

void OnInviteResponse(Leg *leg, Transc *tc, int type, osip_message_t *sip) {
    Stack *s = leg->stack;
    // Handled before the test for a dead leg: the peer repeats its 2xx until an ACK arrives, and
    // ending the call on our side doesn't change that.
    if (type == OSIP_ICT_STATUS_2XX_RECEIVED_AGAIN) {
        AckAgain(leg, sip);
        return;
    }
    if (leg->dead) return;
    if (tc != leg->invite) {
        OnReinviteResponse(leg, tc, type, sip);
        return;
    }
    if (type == OSIP_ICT_STATUS_TIMEOUT) {
        leg->invite = nullptr;
        EndLeg(leg, STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_TIME_OUT);
        return;
    }
    if (type < OSIP_ICT_STATUS_1XX_RECEIVED || type > OSIP_ICT_STATUS_6XX_RECEIVED || type == OSIP_ICT_STATUS_2XX_RECEIVED_AGAIN)
        return;
    int code = sip->status_code;
    std::string toTag = TagOf(sip->to);
    if (code < 200) {
        // A plain 100 can't be reliable. Beyond that, the response needs a To tag, 100rel in
        // Require and an RSeq; otherwise it is handled as an ordinary provisional response.
        bool reliable = code > 100 && !toTag.empty() && ListsOption(sip, "require", "100rel") && !HeaderText(sip, "rseq").empty();
        if (reliable && !TakeReliable(leg, sip)) return;  // a repeated one: the peer retransmits until our PRACK
        Msg *msg = Keep(leg, sip, s->inputFrom);
        // A 1xx with a To tag sets up an early dialog. Tag, target and routes have to be in place
        // before the PRACK or any other request is built from the leg.
        if (code > 100 && !toTag.empty()) {
            leg->remoteTag = toTag;
            SetTag(leg->remoteParty, toTag);
            TargetFromContact(leg, sip);
            if (!leg->routesFixed) RoutesFrom(leg, sip, true);
        }
        Received(leg, msg);
        if (!leg->provisional) {
            leg->provisional = true;
            if (s->cfg.provisionalTimerMs && leg->state == STK_LEG_STATE_INVITING)
                leg->proceedingDeadline = NowMs() + s->cfg.provisionalTimerMs;
        }
        if (leg->state == STK_LEG_STATE_INVITING)
            RaiseLeg(leg, STK_LEG_STATE_PROCEEDING, STK_LEG_REASON_REMOTE_PROVISIONAL_RESP, msg);
        // The application wanted to cancel before any response had come. RFC 3261 allows CANCEL
        // only after a provisional response, so it goes out now.
        if (leg->cancelWanted) {
            leg->cancelWanted = false;
            SendCancel(leg);
        }
        if (reliable) {
            RaisePrack(leg, STK_PRACK_STATE_REL_PROV_RESP_RCVD, STK_LEG_REASON_REMOTE_PROVISIONAL_RESP, (int16_t)code,
                       (int32_t)leg->lastRseq);
            // Without a handler for PRACK states nobody would call for the PRACK, so the leg sends
            // it by itself. While cancelling it isn't sent.
            if (!s->legH.prackStateChanged && leg->state != STK_LEG_STATE_CANCELLING) SendPrack(leg);
        }
        return;
    }
    leg->proceedingDeadline = 0;
    leg->cancelDeadline = 0;
    // The INVITE has its final answer, so the leg lets go of the transaction before any event is
    // raised; the application may start a new INVITE from those events.
    leg->invite = nullptr;
    Msg *msg = Keep(leg, sip, s->inputFrom);
    Received(leg, msg);
    if (code < 300) {
        leg->remoteTag = toTag;
        SetTag(leg->remoteParty, toTag);
        TargetFromContact(leg, sip);
        // The 2xx decides the route set of the confirmed dialog, so a set taken from an earlier
        // 1xx is replaced.
        RoutesFrom(leg, sip, true);
        leg->ackDue = CseqNum(sip);
        leg->ackReinvite = false;
        if (leg->state == STK_LEG_STATE_CANCELLING || leg->cancelWanted) {
            // The 2xx crossed our CANCEL: the call is ACKed and ended.
            leg->cancelWanted = false;
            // The ACK comes before the BYE because the peer repeats its 2xx until it is
            // acknowledged. DISCONNECTING is set before SendBye, as the BYE's state hook does
            // nothing in any other state.
            SendAck(leg, leg->ackDue, false);
            RaiseLeg(leg, STK_LEG_STATE_DISCONNECTING, STK_LEG_REASON_LOCAL_DISCONNECTING, msg);
            SendBye(leg);
            return;
        }
        RaiseLeg(leg, STK_LEG_STATE_REMOTE_ACCEPTED, STK_LEG_REASON_REMOTE_ACCEPTED, msg);
        return;
    }
    // While cancelling, the redirect, challenge and retry branches are skipped, so that a final
    // response ends the leg instead of inviting a new attempt.
    bool cancelling = leg->state == STK_LEG_STATE_CANCELLING || leg->cancelWanted;
    if (!cancelling && code < 400) {
        TargetFromContact(leg, sip);
        RaiseLeg(leg, STK_LEG_STATE_REDIRECTED, STK_LEG_REASON_REDIRECTED, msg);
        return;
    }
    if (!cancelling && (code == 401 || code == 407)) {
        if (leg->challenge) FreeMsg(leg->challenge);
        osip_message_t *copy = nullptr;
        leg->challenge = osip_message_clone(sip, &copy) == 0 ? NewMsg(s, copy) : nullptr;
        leg->challenged = "INVITE";
        RaiseLeg(leg, STK_LEG_STATE_UNAUTHENTICATED, STK_LEG_REASON_AUTH_NEEDED, msg);
        return;
    }
    // Another address is left to try. With two addresses and dnsIndex 0 the application is told
    // and may send again; with dnsIndex 1 the list is used up and the leg ends.
    if (!cancelling && code == 503 && leg->dnsIndex + 1 < leg->dns.ips.size()) {
        RaiseLeg(leg, STK_LEG_STATE_MSG_SEND_FAILURE, STK_LEG_REASON_503_RECEIVED, msg);
        return;
    }
    EndLeg(leg, STK_LEG_STATE_DISCONNECTED, FailureReason(code), msg);
}

void OnInviteState(Leg *leg, Transc *tc, StkTranscState_e st, StkTranscReason_e reason) {
    if (!IsLive(leg, Kind::Leg) || leg->dead) return;
    if (st != STK_TRANSC_STATE_MSG_SEND_FAILURE) {
        // A finished server transaction will be freed, so the pointer to it is dropped. Client
        // transactions are let go where their responses are handled.
        if (st == STK_TRANSC_STATE_TERMINATED && leg->invite == tc && tc->server) leg->invite = nullptr;
        return;
    }
    if (tc == leg->invite) {
        leg->invite = nullptr;
        // There is nothing left to retry for a call that is being given up, so a send failure ends
        // it instead of being offered to the application as MSG_SEND_FAILURE.
        if (leg->state == STK_LEG_STATE_CANCELLING) {
            EndLeg(leg, STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_NETWORK_ERROR);
            return;
        }
        RaiseLeg(leg, STK_LEG_STATE_MSG_SEND_FAILURE,
                 reason == STK_TRANSC_REASON_503_RECEIVED ? STK_LEG_REASON_503_RECEIVED : STK_LEG_REASON_NETWORK_ERROR);
    } else if (tc == leg->reinvite) {
        leg->reinvite = nullptr;
        RaiseModify(leg, STK_MODIFY_STATE_MSG_SEND_FAILURE, STK_LEG_REASON_NETWORK_ERROR);
        RaiseModify(leg, STK_MODIFY_STATE_IDLE, STK_LEG_REASON_NETWORK_ERROR);
    }
}

/* The peer's requests. */

// A new server transaction answered by the leg alone.
void Own(Leg *leg, Transc *tc) {
    // The new owner has no state or message hook, so the application isn't told about the progress
    // of this transaction.
    auto o = LegOwner(leg);
    tc->owner = o;
}

// Runs when the INVITE machine reports a response as sent. From then on the leg itself repeats a
// 2xx until LegInputAck, and a reliable 1xx until OnPrack, stops it.
void OnReliableSent(Leg *leg, Transc *tc, int type, osip_message_t *sip) {
    if (!IsLive(leg, Kind::Leg) || leg->dead) return;
    bool reinvite = tc == leg->reinvite;
    if (type == OSIP_IST_STATUS_2XX_SENT) {
        leg->okCseq = CseqNum(sip);
        leg->okReinvite = reinvite;
        StartResend(leg, &leg->ok, Printed(sip), tc->from, true);
        if (tc->conn) leg->conn = tc->conn;
    } else if (type == OSIP_IST_STATUS_1XX_SENT && leg->relPending && !reinvite && !HeaderText(sip, "rseq").empty() &&
               strtoul(HeaderText(sip, "rseq").c_str(), nullptr, 10) == leg->rseq && !leg->rel.on) {
        StartResend(leg, &leg->rel, Printed(sip), tc->from, false);
    }
}

void NewIncoming(Stack *s, Transc *tc) {
    osip_message_t *m = tc->received->m;
    if (s->legs.size() >= s->cfg.maxCallLegs) {
        SysLog("siptk: no room for another call leg");
        // No leg exists, so the response gets a random To tag of its own.
        TranscRespondWith(tc, BuildResponse(m, 486, nullptr, RandomToken(10)));
        return;
    }
    Leg *leg = NewLeg(s, 0, STK_DIRECTION_INCOMING);
    leg->callId = m->call_id->host ? std::string(m->call_id->number) + "@" + m->call_id->host : m->call_id->number;
    leg->remoteTag = TagOf(m->from);
    osip_from_clone(m->from, &leg->remoteParty);
    // The sides are swapped against an outgoing call: To is us and From the peer. Our tag is put
    // into To at once, because later requests and responses of the leg are built from it.
    osip_to_clone(m->to, &leg->localParty);
    SetTag(leg->localParty, leg->localTag);
    // The From URI is only a stand-by; the Contact replaces it on the next line if there is one.
    // The order of the two calls decides which one stays.
    if (m->from->url) SetTarget(leg, m->from->url);
    TargetFromContact(leg, m);
    RoutesFrom(leg, m, false);
    leg->remoteCseq = leg->inviteCseq = CseqNum(m);
    leg->haveRemoteCseq = true;
    // Require is looked at before Supported, so a peer that lists 100rel in both counts as
    // requiring it.
    leg->rel100 = ListsOption(m, "require", "100rel")     ? STK_100REL_REQUIRED
                  : ListsOption(m, "supported", "100rel") ? STK_100REL_SUPPORTED
                                                          : STK_100REL_ABSENT;
    leg->invite = tc;
    osip_message_clone(m, &leg->inviteReq);
    // A CANCEL carries the branch of the INVITE it cancels; LegTakesRequest compares the two.
    leg->inviteBranch = TopBranch(m);
    leg->conn = tc->conn;
    auto o = LegOwner(leg);
    o->state = [leg](Transc *t, StkTranscState_e st, StkTranscReason_e r) { OnInviteState(leg, t, st, r); };
    o->message = [leg](Transc *t, int type, osip_message_t *sip) { OnReliableSent(leg, t, type, sip); };
    tc->owner = o;
    Msg *msg = Keep(leg, m, tc->from, tc->received->raw);
    bool replaces = !HeaderText(m, "replaces").empty();
    // Queued ahead of the message and state events, because created fills in leg->app and the
    // later callbacks pass that handle on.
    Post(s, [s, leg]() {
        if (!IsLive(leg, Kind::Leg)) return;
        if (s->legH.created) s->legH.created(LegH(leg), &leg->app);
    });
    Received(leg, msg);
    RaiseLeg(leg, STK_LEG_STATE_OFFERING, replaces ? STK_LEG_REASON_REMOTE_INVITE_REPLACES : STK_LEG_REASON_REMOTE_INVITING, msg);
}

// A response of the leg to an in-dialog request it answers itself.
void AnswerAlone(Leg *leg, Transc *tc, uint16_t code, const char *reason = nullptr) {
    osip_message_t *r = BuildResponse(tc->received->m, code, reason, leg->localTag);
    if (code == 200 || code == 501 || code == 405) {
        std::string allow = "INVITE, ACK, CANCEL, BYE, OPTIONS, INFO";
        if (Supports100rel(leg->stack)) allow += ", PRACK";
        osip_message_set_allow(r, allow.c_str());
    }
    if (code == 200 && tc->method == "OPTIONS" && leg->stack->cfg.supported[0])
        osip_message_set_supported(r, leg->stack->cfg.supported);
    // The character code modulo 10 gives a wait of 0 to 9 seconds, so that two sides that collided
    // don't both try again at once. The character '7' has code 55 and gives 5.
    if (code == 500) osip_message_set_header(r, "Retry-After", std::to_string(RandomToken(1)[0] % 10).c_str());
    TranscRespondWith(tc, r);
}

void OnBye(Leg *leg, Transc *tc, Msg *msg) {
    Own(leg, tc);
    AnswerAlone(leg, tc, 200);
    Received(leg, msg);
    // The peer hung up before the INVITE was answered. The INVITE still needs a final response of
    // its own besides the 200 to the BYE, and finalSent keeps it to one.
    if (leg->invite && IsLive(leg->invite, Kind::Transc) && leg->invite->server && !leg->finalSent) {
        leg->finalSent = true;
        Respond(leg, leg->invite, 487);
    }
    if (leg->reinvite && IsLive(leg->reinvite, Kind::Transc) && leg->reinvite->server && leg->reinvite->code < 200)
        Respond(leg, leg->reinvite, 487);
    EndLeg(leg, STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_REMOTE_DISCONNECTED, msg);
}

void OnReinvite(Leg *leg, Transc *tc, Msg *msg) {
    Own(leg, tc);
    bool ours = leg->modify == STK_MODIFY_STATE_REINVITE_SENT || leg->modify == STK_MODIFY_STATE_PROCEEDING;
    // Both sides sent a re-INVITE at the same time. 491 tells the peer to try later, while ours
    // goes on undisturbed.
    if (ours) {
        AnswerAlone(leg, tc, 491);  // glare
        Received(leg, msg);
        return;
    }
    if (leg->state != STK_LEG_STATE_CONNECTED || leg->modify != STK_MODIFY_STATE_IDLE) {
        AnswerAlone(leg, tc, 500);  // the INVITE before it is still under way
        Received(leg, msg);
        return;
    }
    leg->reinvite = tc;
    leg->reinviteOut = false;
    leg->reinviteCseq = CseqNum(tc->received->m);
    // A re-INVITE may move the peer, so its Contact becomes the target of our later requests.
    TargetFromContact(leg, tc->received->m);
    auto o = LegOwner(leg);
    o->message = [leg](Transc *t, int type, osip_message_t *sip) { OnReliableSent(leg, t, type, sip); };
    o->state = [leg](Transc *t, StkTranscState_e st, StkTranscReason_e) {
        if (IsLive(leg, Kind::Leg) && st == STK_TRANSC_STATE_TERMINATED && leg->reinvite == t) leg->reinvite = nullptr;
    };
    tc->owner = o;
    Received(leg, msg);
    RaiseModify(leg, STK_MODIFY_STATE_REINVITE_RCVD, STK_LEG_REASON_REMOTE_INVITING, msg);
}

void OnPrack(Leg *leg, Transc *tc, Msg *msg) {
    Own(leg, tc);
    // RAck: response number, CSeq number and method of the reliable response.
    std::string rack = HeaderText(tc->received->m, "rack");
    unsigned long rseq = 0, cseq = 0;
    char method[16] = {0};
    // All three parts must match the pending response. With RSeq 8 sent for INVITE number 1, only
    // "8 1 INVITE" is accepted; anything else, or a PRACK after the first good one, gets 481. The
    // width of 15 leaves room for the closing zero in method.
    bool match = sscanf(rack.c_str(), "%lu %lu %15s", &rseq, &cseq, method) == 3 && leg->relPending &&
                 rseq == leg->rseq && cseq == leg->inviteCseq && strcmp(method, "INVITE") == 0;
    Received(leg, msg);
    if (!match) {
        AnswerAlone(leg, tc, 481);
        return;
    }
    leg->relPending = false;
    leg->rel.on = false;
    // Kept so that the application can answer the PRACK later. Without a PRACK handler the leg
    // answers 200 below and drops it again.
    leg->prackIn = tc;
    Stack *s = leg->stack;
    RaisePrack(leg, STK_PRACK_STATE_PRACK_RCVD, STK_LEG_REASON_UNDEFINED, 0, (int32_t)rseq);
    if (!s->legH.prackStateChanged) {
        AnswerAlone(leg, tc, 200);
        leg->prackIn = nullptr;
    }
}

// A request of the peer the leg hands to the application (INFO, UPDATE, ...).
void OnInDialog(Leg *leg, Transc *tc, Msg *msg) {
    Stack *s = leg->stack;
    auto o = LegOwner(leg);
    o->state = [leg](Transc *t, StkTranscState_e st, StkTranscReason_e r) {
        Stack *st2 = leg->stack;
        // The application hears of later states only if it took the transaction in transcCreated;
        // those the leg answers alone stay silent.
        if (IsLive(leg, Kind::Leg) && t->appTakes && st2->legH.transcStateChanged)
            st2->legH.transcStateChanged(LegH(leg), leg->app, reinterpret_cast<StkTransc>(t), t->app, st, r);
        if (st == STK_TRANSC_STATE_TERMINATED && IsLive(leg, Kind::Leg))
            leg->transcs.erase(std::remove(leg->transcs.begin(), leg->transcs.end(), t), leg->transcs.end());
    };
    tc->owner = o;
    leg->transcs.push_back(tc);
    Post(s, [s, leg, tc, msg]() {
        if (!IsLive(leg, Kind::Leg) || !IsLive(tc, Kind::Transc) || tc->dead) return;
        int32_t takes = 0;
        if (s->legH.transcCreated) s->legH.transcCreated(LegH(leg), leg->app, reinterpret_cast<StkTransc>(tc), &tc->app, &takes);
        // Each callback may end the call or the transaction, so both are tested again after every
        // one of them.
        if (!IsLive(leg, Kind::Leg) || !IsLive(tc, Kind::Transc) || tc->dead) return;
        tc->appTakes = takes != 0;
        Select(leg, msg);
        if (s->legH.msgReceived && IsLive(msg, Kind::Msg))
            s->legH.msgReceived(LegH(leg), leg->app, reinterpret_cast<StkMsg>(msg));
        if (!IsLive(leg, Kind::Leg) || !IsLive(tc, Kind::Transc) || tc->dead) return;
        // Nobody took the request: OPTIONS gets a 200 that lists what we support, any other method
        // a 501.
        if (!tc->appTakes) {
            AnswerAlone(leg, tc, tc->method == "OPTIONS" ? 200 : 501);
            return;
        }
        tc->state = STK_TRANSC_STATE_GENERAL_REQUEST_RCVD;
        if (s->legH.transcStateChanged)
            s->legH.transcStateChanged(LegH(leg), leg->app, reinterpret_cast<StkTransc>(tc), tc->app,
                                       STK_TRANSC_STATE_GENERAL_REQUEST_RCVD, STK_TRANSC_REASON_NEW_REQUEST_RCVD);
    });
}

bool HaveLegHandlers(const Stack *s) { return s->legH.created || s->legH.stateChanged; }

std::string CallIdOf(const osip_message_t *m) {
    if (!m->call_id || !m->call_id->number) return "";
    return m->call_id->host ? std::string(m->call_id->number) + "@" + m->call_id->host : m->call_id->number;
}

// The leg of a dialog: Call-ID and both tags.
Leg *FindDialog(Stack *s, const osip_message_t *m, bool request) {
    std::string callId = CallIdOf(m);
    std::string local = TagOf(request ? m->to : m->from), remote = TagOf(request ? m->from : m->to);
    for (Leg *leg : s->legs)
        if (!leg->dead && leg->callId == callId && leg->localTag == local && leg->remoteTag == remote) return leg;
    return nullptr;
}

}  // namespace

/* Shared with LegApi.cpp. */

void SetTag(osip_from_t *p, const std::string &tag) {
    // A party that already has a tag is left as it is, which also makes repeated calls harmless.
    if (!p || tag.empty() || !TagOf(p).empty()) return;
    osip_from_set_tag(p, osip_strdup(tag.c_str()));
}

StkCallLeg H(Leg *leg) { return LegH(leg); }

// Refuses legs that are already ended, although the object still exists until the TERMINATED event
// has been delivered.
Leg *LiveLeg(StkCallLeg h) {
    Leg *leg = Live<Leg>(h, Kind::Leg);
    return leg && !leg->dead ? leg : nullptr;
}

bool Supports100rel(const Stack *s) {
    if (s->cfg.reliableProvisional) return true;
    std::string sup = Lower(s->cfg.supported);
    return sup.find("100rel") != std::string::npos;
}

// The state changes at once, the callback follows from the queue. Code after this call therefore
// sees the new state, and the application gets each value in order, as st is carried along instead
// of being read from the leg at delivery.
void RaiseLeg(Leg *leg, StkLegState_e st, StkLegReason_e reason, Msg *msg) {
    if (leg->dead) return;
    leg->state = st;
    if (st == STK_LEG_STATE_TERMINATED) {
        // Set at once, so that nothing more can be raised on the leg. Events queued earlier still
        // go out, since the delivery tests only whether the leg is live.
        leg->dead = true;
        StopTimers(leg);
    }
    Stack *s = leg->stack;
    Post(s, [s, leg, st, reason, msg]() {
        if (!IsLive(leg, Kind::Leg)) return;
        Select(leg, msg);
        if (s->legH.stateChanged) s->legH.stateChanged(LegH(leg), leg->app, st, reason);
        // The leg is freed after its last callback. The test is repeated because the callback
        // itself may have destroyed it.
        if (st == STK_LEG_STATE_TERMINATED && IsLive(leg, Kind::Leg)) FreeLeg(leg);
    });
}

void RaiseModify(Leg *leg, StkModifyState_e st, StkLegReason_e reason, Msg *msg) {
    if (leg->dead) return;
    leg->modify = st;
    Stack *s = leg->stack;
    Post(s, [s, leg, st, reason, msg]() {
        // Unlike RaiseLeg, this drops the event if the leg has ended since it was queued.
        if (!IsLive(leg, Kind::Leg) || leg->dead) return;
        Select(leg, msg);
        if (s->legH.modifyStateChanged) s->legH.modifyStateChanged(LegH(leg), leg->app, st, reason);
    });
}

void RaisePrack(Leg *leg, StkPrackState_e st, StkLegReason_e reason, int16_t code, int32_t rseq) {
    if (leg->dead) return;
    Stack *s = leg->stack;
    Post(s, [s, leg, st, reason, code, rseq]() {
        if (!IsLive(leg, Kind::Leg) || leg->dead) return;
        if (s->legH.prackStateChanged) s->legH.prackStateChanged(LegH(leg), leg->app, st, reason, code, rseq);
    });
}

// Raises the given state and then TERMINATED, which marks the leg dead and frees it once
// delivered. Nothing raised after this call has any effect, so a caller must send its last
// messages and events first.
void EndLeg(Leg *leg, StkLegState_e st, StkLegReason_e reason, Msg *msg) {
    StopTimers(leg);
    RaiseLeg(leg, st, reason, msg);
    RaiseLeg(leg, STK_LEG_STATE_TERMINATED, reason);
}

Leg *NewLeg(Stack *s, StkAppHandle app, StkDirection_e dir) {
    auto *leg = new Leg;
    leg->stack = s;
    leg->app = app;
    leg->dir = dir;
    leg->localTag = RandomToken(10);
    osip_message_t *m = nullptr;
    osip_message_init(&m);
    leg->out = NewMsg(s, m);
    Register(leg, Kind::Leg);
    // The address list is handed to the application as a handle of its own, so it is registered
    // apart from the leg, and FreeLeg must unregister both.
    Register(&leg->dns, Kind::DnsList);
    s->legs.push_back(leg);
    CountUse(s, STK_RES_CALL_LEGS, 1);
    return leg;
}

void FreeLeg(Leg *leg) {
    Stack *s = leg->stack;
    // Comes first, so that IsLive already fails for any hook or queued event that still holds this
    // pointer while its parts are freed.
    Unregister(leg);
    Unregister(&leg->dns);
    if (leg->out) FreeMsg(leg->out);
    for (auto &in : leg->inbox) FreeMsg(in.msg);
    if (leg->challenge) FreeMsg(leg->challenge);
    leg->hdrs.clear();
    leg->addrs.clear();
    for (osip_from_t *p : {leg->localParty, leg->remoteParty})
        if (p) osip_from_free(p);
    for (osip_uri_t *u : {leg->target, leg->contact})
        if (u) osip_uri_free(u);
    for (osip_message_t *m : {leg->inviteReq, leg->reinviteReq, leg->byeReq})
        if (m) osip_message_free(m);
    s->legs.erase(std::remove(s->legs.begin(), s->legs.end(), leg), s->legs.end());
    CountUse(s, STK_RES_CALL_LEGS, -1);
    delete leg;
}

// Moves what the application put into the leg's outgoing message over to m and leaves an empty one
// behind, so it goes out once. A body or content type there replaces the one in m, while headers
// are added to those already present.
void TakeOut(Leg *leg, osip_message_t *m) {
    Msg *out = leg->out;
    // Brings the pending body into the message before its bodies are counted.
    out->FlushBody();
    if (osip_list_size(&out->m->bodies) > 0 || out->m->content_type) {
        osip_list_special_free(&m->bodies, (void (*)(void *))osip_body_free);
        if (m->content_type) osip_content_type_free(m->content_type);
        m->content_type = nullptr;
        if (out->m->content_type) osip_content_type_clone(out->m->content_type, &m->content_type);
        for (int i = 0; i < osip_list_size(&out->m->bodies); i++) {
            osip_body_t *b = nullptr;
            if (osip_body_clone((osip_body_t *)osip_list_get(&out->m->bodies, i), &b) == 0) osip_list_add(&m->bodies, b, -1);
        }
    }
    for (int i = 0; i < osip_list_size(&out->m->headers); i++) {
        osip_header_t *h = nullptr;
        auto *src = (osip_header_t *)osip_list_get(&out->m->headers, i);
        if (src->hname && osip_header_clone(src, &h) == 0) osip_list_add(&m->headers, h, -1);
    }
    FreeMsg(out);
    osip_message_t *fresh = nullptr;
    osip_message_init(&fresh);
    leg->out = NewMsg(leg->stack, fresh);
}

osip_message_t *NewRequest(Leg *leg, const char *method, uint32_t cseq) {
    osip_message_t *m = nullptr;
    osip_message_init(&m);
    osip_message_set_method(m, osip_strdup(method));
    osip_message_set_version(m, osip_strdup("SIP/2.0"));
    osip_uri_t *uri = nullptr;
    // Remote target as request URI, routes as Route headers: this is loose routing. Via and
    // Contact are missing here, because they depend on the destination and SendRouted adds them
    // after resolving it.
    osip_uri_clone(leg->target, &uri);
    osip_message_set_uri(m, uri);
    osip_from_clone(leg->localParty, &m->from);
    osip_to_clone(leg->remoteParty, &m->to);
    osip_message_set_call_id(m, leg->callId.c_str());
    osip_message_set_cseq(m, (std::to_string(cseq) + " " + method).c_str());
    for (auto &r : leg->routes) osip_message_set_route(m, r.c_str());
    osip_message_set_max_forwards(m, "70");
    return m;
}

Transc *SendInvite(Leg *leg, osip_message_t *m, bool reinvite) {
    Stack *s = leg->stack;
    if (s->cfg.supported[0] && !ListsOption(m, "supported", "100rel")) osip_message_set_supported(m, s->cfg.supported);
    osip_message_t *copy = nullptr;
    // The clone is taken before m goes to the transaction, so the kept request has no Via yet and
    // can serve again for another attempt.
    osip_message_clone(m, &copy);
    osip_message_t *&keep = reinvite ? leg->reinviteReq : leg->inviteReq;
    if (keep) osip_message_free(keep);
    keep = copy;
    Transc *tc = NewClientTransc(s, leg->app);
    tc->method = "INVITE";
    tc->out = NewMsg(s, m);
    if (leg->haveLocal) {
        tc->local = leg->local;
        tc->haveLocal = true;
    }
    auto o = LegOwner(leg);
    o->message = [leg](Transc *t, int type, osip_message_t *sip) {
        if (IsLive(leg, Kind::Leg)) OnInviteResponse(leg, t, type, sip);
    };
    o->state = [leg](Transc *t, StkTranscState_e st, StkTranscReason_e r) { OnInviteState(leg, t, st, r); };
    tc->owner = o;
    if (reinvite) {
        leg->reinvite = tc;
        leg->reinviteOut = true;
        leg->reinviteProvisional = false;
        leg->reinviteCseq = CseqNum(m);
    } else {
        leg->invite = tc;
        leg->inviteCseq = CseqNum(m);
        leg->provisional = false;
    }
    // A re-INVITE belongs to a dialog and follows its routes; the first INVITE may use the
    // outbound address instead.
    SendRouted(leg, tc, !reinvite);
    return tc;
}

// ACK of a 2xx: a request of its own outside any transaction. It still
// passes the leg's finalDestResolved and msgToSend.
void SendAck(Leg *leg, uint32_t cseq, bool reinvite) {
    Stack *s = leg->stack;
    osip_message_t *m = NewRequest(leg, "ACK", cseq);
    TakeOut(leg, m);
    Transc *tc = NewClientTransc(s, leg->app);
    tc->method = "ACK";
    tc->out = NewMsg(s, m);
    tc->owner = LegOwner(leg);
    Dest d = DestOf(leg, false);
    (void)reinvite;
    DnsResolveSip(s, d.host, d.port, d.transport, [s, leg, tc, cseq](DnsList list) {
        if (!IsLive(tc, Kind::Transc) || tc->dead) return;
        if (!IsLive(leg, Kind::Leg) || list.ips.empty()) {
            TranscEnd(tc);
            return;
        }
        tc->dns = list;
        tc->dest = list.ips[0];
        AddVia(leg, tc->out->m, tc->dest);
        // Holds the owner for the time of the callbacks, which may end the transaction and with it
        // the transaction's own reference.
        std::shared_ptr<TranscOwner> o = tc->owner;
        o->resolved(tc);
        if (!IsLive(tc, Kind::Transc) || tc->dead) return;
        // The application may have set another destination in finalDestResolved, and that one
        // wins. In that case the resolved name isn't passed to the transport below either, as it
        // no longer belongs to the address.
        if (tc->trx->haveDest) tc->dest = tc->trx->dest;
        o->toSend(tc);
        if (!IsLive(tc, Kind::Transc) || tc->dead) return;
        std::string data = PrintMsg(tc->out);
        if (IsLive(leg, Kind::Leg)) {
            Conn *c = leg->conn;
            TransportSend(s, data, tc->dest, &c, tc->trx->haveDest ? std::string() : tc->dns.name);
            if (c) leg->conn = c;
            // The exact bytes are kept so that AckAgain can repeat the same ACK for each repeated
            // 2xx without building it anew.
            leg->ackData = data;
            leg->ackDest = tc->dest;
            leg->ackCseq = cseq;
        }
        TranscEnd(tc);
    });
}

// Sends an in-dialog request on a new client transaction.
Transc *SendInDialog(Leg *leg, const char *method, osip_message_t *m, std::shared_ptr<TranscOwner> owner) {
    Stack *s = leg->stack;
    Transc *tc = NewClientTransc(s, leg->app);
    tc->method = method;
    tc->out = NewMsg(s, m);
    tc->owner = owner;
    SendRouted(leg, tc, false);
    return tc;
}

void SendBye(Leg *leg, const std::string &authName, const std::string &authValue) {
    Stack *s = leg->stack;
    osip_message_t *m = NewRequest(leg, "BYE", ++leg->cseq);
    if (leg->byeReq) osip_message_free(leg->byeReq);
    // Cloned before the authentication header is added, so the kept BYE has no old credentials
    // when it is used for a new attempt.
    osip_message_clone(m, &leg->byeReq);
    if (!authName.empty()) osip_message_set_header(m, authName.c_str(), authValue.c_str());
    auto o = LegOwner(leg);
    o->message = ResponsesReachTheLeg(leg);
    o->state = [leg](Transc *t, StkTranscState_e st, StkTranscReason_e r) {
        // Covers the normal hang-up only. If the leg has already ended or is in another state, the
        // outcome of the BYE changes nothing.
        if (!IsLive(leg, Kind::Leg) || leg->dead || leg->state != STK_LEG_STATE_DISCONNECTING) return;
        if (st == STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD && t->received) {
            int code = t->received->m->status_code;
            if (code == 401 || code == 407) {
                if (leg->challenge) FreeMsg(leg->challenge);
                osip_message_t *copy = nullptr;
                leg->challenge = osip_message_clone(t->received->m, &copy) == 0 ? NewMsg(leg->stack, copy) : nullptr;
                leg->challenged = "BYE";
                RaiseLeg(leg, STK_LEG_STATE_UNAUTHENTICATED, STK_LEG_REASON_AUTH_NEEDED);
                return;
            }
            // Any final response apart from 401 and 407 ends the call, an error such as 481
            // included, because the peer has then no call left to hang up.
            EndLeg(leg, STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_DISCONNECTED);
        } else if (st == STK_TRANSC_STATE_MSG_SEND_FAILURE) {
            EndLeg(leg, STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_NETWORK_ERROR);
        } else if (st == STK_TRANSC_STATE_TERMINATED && r == STK_TRANSC_REASON_TIME_OUT) {
            EndLeg(leg, STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_TIME_OUT);
        }
    };
    SendInDialog(leg, "BYE", m, o);
    (void)s;
}

void SendCancel(Leg *leg) {
    Stack *s = leg->stack;
    Transc *inv = leg->invite;
    // An INVITE without a Via hasn't been given its destination yet, so there is nothing on the
    // wire that a CANCEL could match.
    if (!inv || !IsLive(inv, Kind::Transc) || !inv->out || osip_list_size(&inv->out->m->vias) == 0) return;
    const osip_message_t *req = inv->out->m;
    osip_message_t *m = nullptr;
    osip_message_init(&m);
    osip_message_set_method(m, osip_strdup("CANCEL"));
    osip_message_set_version(m, osip_strdup("SIP/2.0"));
    osip_uri_t *uri = nullptr;
    osip_uri_clone(req->req_uri, &uri);
    osip_message_set_uri(m, uri);
    osip_via_t *via = nullptr;
    // The same top Via with the same branch is what ties the CANCEL to its INVITE at the peer. For
    // the same reason the request URI, Call-ID, From, To, CSeq number and routes are copied from
    // the INVITE and not built from the leg, which may have changed since.
    osip_via_clone((osip_via_t *)osip_list_get(&req->vias, 0), &via);
    osip_list_add(&m->vias, via, -1);
    osip_from_clone(req->from, &m->from);
    osip_to_clone(req->to, &m->to);
    osip_call_id_clone(req->call_id, &m->call_id);
    osip_message_set_cseq(m, (std::to_string(CseqNum(req)) + " CANCEL").c_str());
    for (int i = 0; i < osip_list_size(&req->routes); i++) {
        osip_route_t *r = nullptr;
        if (osip_route_clone((osip_route_t *)osip_list_get(&req->routes, i), &r) == 0) osip_list_add(&m->routes, r, -1);
    }
    osip_message_set_max_forwards(m, "70");
    Transc *tc = NewClientTransc(s, leg->app);
    tc->method = "CANCEL";
    tc->out = NewMsg(s, m);
    tc->owner = LegOwner(leg);
    // The CANCEL must reach the same hop as the INVITE, so address, list and connection are taken
    // over and nothing is resolved again.
    tc->dest = inv->dest;
    tc->dns = inv->dns;
    tc->conn = inv->conn;
    // A setting of 0 means 64 times T1, or 32000 ms with t1Ms at 500. RunLegTimers ends the call
    // if no final response has come by then.
    uint32_t wait = s->cfg.cancelInviteNoResponseMs ? s->cfg.cancelInviteNoResponseMs : 64 * s->cfg.t1Ms;
    leg->cancelDeadline = NowMs() + wait;
    Post(s, [tc]() { TranscSend(tc); });
}

void SendPrack(Leg *leg) {
    // TakeReliable sets the flag once for each accepted response, so a second call for the same
    // one sends nothing.
    if (!leg->prackDue) return;
    leg->prackDue = false;
    osip_message_t *m = NewRequest(leg, "PRACK", ++leg->cseq);
    TakeOut(leg, m);
    // For RSeq 8 on an INVITE with CSeq 1 this reads "8 1 INVITE". The PRACK itself has a new CSeq
    // number of its own.
    osip_message_set_header(m, "RAck", (std::to_string(leg->lastRseq) + " " + std::to_string(leg->inviteCseq) + " INVITE").c_str());
    auto o = LegOwner(leg);
    o->message = [leg](Transc *, int type, osip_message_t *sip) {
        if (!IsLive(leg, Kind::Leg) || !NictResponse(type)) return;
        Received(leg, Keep(leg, sip, leg->stack->inputFrom));
        if (sip->status_code >= 200)
            RaisePrack(leg, STK_PRACK_STATE_PRACK_FINAL_RESP_RCVD, STK_LEG_REASON_UNDEFINED, (int16_t)sip->status_code,
                       (int32_t)leg->lastRseq);
    };
    SendInDialog(leg, "PRACK", m, o);
    RaisePrack(leg, STK_PRACK_STATE_PRACK_SENT, STK_LEG_REASON_UNDEFINED, 0, (int32_t)leg->lastRseq);
}

int SendAppRequest(Leg *leg, Transc *tc, const std::string &method) {
    osip_message_t *m = NewRequest(leg, method.c_str(), ++leg->cseq);
    // The transaction's own message keeps what the application put in it.
    osip_message_t *mine = tc->out->m;
    tc->out->FlushBody();
    // Swapping moves body, content type and headers without copying. What NewRequest had in those
    // places goes into the old message and is freed with it.
    std::swap(m->bodies, mine->bodies);
    std::swap(m->content_type, mine->content_type);
    std::swap(m->headers, mine->headers);
    FreeMsg(tc->out);
    tc->out = NewMsg(leg->stack, m);
    tc->method = method;
    auto o = LegOwner(leg);
    o->message = ResponsesReachTheLeg(leg);
    o->state = [leg](Transc *t, StkTranscState_e st, StkTranscReason_e r) {
        Stack *s = leg->stack;
        if (IsLive(leg, Kind::Leg) && s->legH.transcStateChanged)
            s->legH.transcStateChanged(LegH(leg), leg->app, reinterpret_cast<StkTransc>(t), t->app, st, r);
        if (st == STK_TRANSC_STATE_TERMINATED && IsLive(leg, Kind::Leg))
            leg->transcs.erase(std::remove(leg->transcs.begin(), leg->transcs.end(), t), leg->transcs.end());
    };
    tc->owner = o;
    SendRouted(leg, tc, false);
    return STK_OK;
}

osip_message_t *NewResponse(Leg *leg, Transc *tc, uint16_t code) {
    const osip_message_t *req = tc->received->m;
    osip_message_t *r = BuildResponse(req, code, nullptr, leg->localTag);
    // The caller builds its route set from the Record-Route headers of the response, so they are
    // returned in the order received. That concerns dialog-forming responses only: 101 to 299 to
    // an INVITE.
    if (code > 100 && code < 300 && CseqIs(req, "INVITE")) {
        for (int i = 0; i < osip_list_size(&req->record_routes); i++) {
            osip_record_route_t *rr = nullptr;
            if (osip_record_route_clone((osip_record_route_t *)osip_list_get(&req->record_routes, i), &rr) == 0)
                osip_list_add(&r->record_routes, rr, -1);
        }
    }
    // The Contact goes up to 399, as it is also the place for a new address in a redirect.
    // AddContact leaves one that is already there alone.
    if ((code > 100 && code < 400) && CseqIs(req, "INVITE")) AddContact(leg, r, tc->from);
    if (code >= 200 && code < 300 && CseqIs(req, "INVITE") && leg->stack->cfg.supported[0])
        osip_message_set_supported(r, leg->stack->cfg.supported);
    TakeOut(leg, r);
    return r;
}

void Respond(Leg *leg, Transc *tc, uint16_t code) { TranscRespondWith(tc, NewResponse(leg, tc, code)); }

void SendReliable(Leg *leg, uint16_t code) {
    // 0 means that no reliable response was sent yet on this leg; each later one counts up by one,
    // as the peer accepts only the next number.
    if (leg->rseq == 0) {
        // The first RSeq is random (RFC 3262 section 3), kept below 2^31.
        uint32_t r = 0;
        if (RAND_bytes((unsigned char *)&r, sizeof r) != 1) r = 1;
        // Gives 1 to 0x7FFF0000, never 0, with room left to count up. For example r = 0xFFFFFFFF
        // is masked to 0x7FFFFFFF, leaves 0xFFFF after the modulo and becomes 65536.
        leg->rseq = (r & 0x7FFFFFFF) % 0x7FFF0000 + 1;
    } else {
        leg->rseq++;
    }
    osip_message_t *r = NewResponse(leg, leg->invite, code);
    osip_message_set_require(r, "100rel");
    osip_message_set_header(r, "RSeq", std::to_string(leg->rseq).c_str());
    // Must be set before the response is handed over, because OnReliableSent starts the
    // retransmission only while relPending is true and rel.on is false.
    leg->relPending = true;
    leg->rel.on = false;
    TranscRespondWith(leg->invite, r);
}

std::string UriText(const osip_uri_t *uri) {
    char *t = nullptr;
    if (!uri || osip_uri_to_str(uri, &t) != 0 || !t) return "";
    std::string r = t;
    osip_free(t);
    return r;
}

int AnswerChallenge(Leg *leg, const std::string &method, std::string *name, std::string *value) {
    if (!leg->challenge) return STK_ERR_BAD_STATE;
    // The digest covers the target's text, which is also the request URI that NewRequest writes;
    // the two have to agree for the peer to accept the answer.
    int rv = DigestAnswer(leg->stack, leg, STK_AUTH_OBJ_CALL_LEG, leg->challenge, method, UriText(leg->target), &leg->nonces,
                          name, value);
    if (rv != STK_OK) return rv;
    for (auto &n : leg->nonces)
        if (n.second > 1) {
            // The peer challenged our answer to this nonce again (not stale): the
            // credentials are wrong, and resending them would never end.
            SysLog("siptk: a call's credentials were refused; not sent again");
            return STK_ERR_NOT_SUPPORTED;
        }
    // The challenge is used up only on success; on the error returns above it stays with the leg.
    FreeMsg(leg->challenge);
    leg->challenge = nullptr;
    return STK_OK;
}

/* Input from the transaction layer. */

bool LegTakesRequest(Stack *s, Transc *tc) {
    // Returning false leaves the request to the caller, true means that the leg code has answered
    // it or taken it over.
    if (!HaveLegHandlers(s) || !tc->received) return false;
    osip_message_t *m = tc->received->m;
    const std::string &method = tc->method;
    bool hasToTag = !TagOf(m->to).empty();
    if (method == "CANCEL") {
        std::string callId = CallIdOf(m), fromTag = TagOf(m->from);
        for (Leg *leg : s->legs) {
            // The CANCEL has to match call, From tag, CSeq number and top branch of the INVITE. To
            // tags aren't compared, since a CANCEL repeats the To of the INVITE, which had no tag
            // yet.
            if (leg->dead || leg->dir != STK_DIRECTION_INCOMING || leg->callId != callId || leg->remoteTag != fromTag ||
                leg->inviteCseq != CseqNum(m) || leg->inviteBranch != TopBranch(m))
                continue;
            Msg *msg = Keep(leg, m, tc->from, tc->received->raw);
            Own(leg, tc);
            AnswerAlone(leg, tc, 200);
            Received(leg, msg);
            // The CANCEL gets its 200 in any case. If the INVITE already has its final response,
            // the cancel came too late and the call goes on.
            if (!leg->finalSent && leg->invite && IsLive(leg->invite, Kind::Transc)) {
                leg->finalSent = true;
                Respond(leg, leg->invite, 487);
                EndLeg(leg, STK_LEG_STATE_CANCELLED, STK_LEG_REASON_REMOTE_CANCELED, msg);
            }
            return true;
        }
        return false;
    }
    if (!hasToTag) {
        if (method != "INVITE") return false;
        std::string callId = CallIdOf(m), fromTag = TagOf(m->from);
        for (Leg *leg : s->legs) {
            if (leg->dead || leg->dir != STK_DIRECTION_INCOMING || leg->callId != callId || leg->remoteTag != fromTag) continue;
            if (leg->inviteCseq == CseqNum(m) && leg->ok.on) {
                // The INVITE again after our 2xx left: the 2xx answers it.
                Conn *c = leg->conn;
                TransportSend(s, leg->ok.data, leg->ok.dest, &c);
                TranscEnd(tc);
            } else {
                // Same call and From tag, but no To tag and not a plain repeat: the INVITE
                // probably came over a second path, and 482 keeps it from opening a second leg.
                TranscRespondWith(tc, BuildResponse(m, 482, nullptr, RandomToken(10)));
            }
            return true;
        }
        NewIncoming(s, tc);
        return true;
    }
    Leg *leg = FindDialog(s, m, true);
    if (!leg) return false;  // 481 from the stand-alone default
    uint32_t cseq = CseqNum(m);
    // A lower number than the last one is refused; an equal one passes. With remoteCseq 5, a
    // request numbered 4 gets 500, while 5 and 6 go on.
    if (leg->haveRemoteCseq && cseq < leg->remoteCseq) {
        TranscRespondWith(tc, BuildResponse(m, 500, "Out of Order", leg->localTag));
        return true;
    }
    leg->remoteCseq = cseq;
    leg->haveRemoteCseq = true;
    Msg *msg = Keep(leg, m, tc->from, tc->received->raw);
    if (method == "BYE") OnBye(leg, tc, msg);
    else if (method == "INVITE") OnReinvite(leg, tc, msg);
    else if (method == "PRACK") OnPrack(leg, tc, msg);
    else OnInDialog(leg, tc, msg);
    return true;
}

// Only looks and changes nothing. For a CANCEL it compares Call-ID and From tag, which is less
// than LegTakesRequest asks for.
bool LegKnowsRequest(Stack *s, const osip_message_t *m) {
    if (!m || !MSG_IS_REQUEST(m) || !m->sip_method) return false;
    if (strcmp(m->sip_method, "CANCEL") == 0) {
        std::string callId = CallIdOf(m), fromTag = TagOf(m->from);
        for (Leg *leg : s->legs)
            if (!leg->dead && leg->dir == STK_DIRECTION_INCOMING && leg->callId == callId && leg->remoteTag == fromTag)
                return true;
        return false;
    }
    return !TagOf(m->to).empty() && FindDialog(s, m, true);
}

void LegInputAck(Stack *s, osip_message_t *m, const StkTransportAddr_t &from, Conn *conn) {
    Leg *leg = FindDialog(s, m, true);
    if (!leg) return;
    uint32_t cseq = CseqNum(m);
    // The ACK of a 2xx has the CSeq number of its INVITE. Once the first one has stopped the
    // retransmission, further copies end here and raise no events.
    if (!leg->ok.on || cseq != leg->okCseq) return;  // a repeated ACK
    leg->ok.on = false;
    if (conn) leg->conn = conn;
    Msg *msg = Keep(leg, m, from);
    Received(leg, msg);
    // okReinvite tells which INVITE the 2xx belonged to: a re-INVITE goes back to IDLE, the first
    // one turns an accepted call into a connected one.
    if (leg->okReinvite) {
        RaiseModify(leg, STK_MODIFY_STATE_IDLE, STK_LEG_REASON_REMOTE_ACK, msg);
    } else if (leg->state == STK_LEG_STATE_ACCEPTED) {
        RaiseLeg(leg, STK_LEG_STATE_CONNECTED, STK_LEG_REASON_REMOTE_ACK, msg);
    }
}

// A 2xx to an INVITE can arrive after its transaction is gone, as the peer repeats it until it
// gets the ACK. It is matched to the dialog instead, and the stored ACK is sent again.
void LegInputStrayResponse(Stack *s, osip_message_t *m, const StkTransportAddr_t &) {
    if (m->status_code < 200 || m->status_code >= 300 || !CseqIs(m, "INVITE")) return;
    Leg *leg = FindDialog(s, m, false);
    if (leg) AckAgain(leg, m);
}

void LegRunTimers(Stack *s) {
    uint64_t now = NowMs();
    // Works on a copy, so that changes to the stack's list on the way don't upset the loop; IsLive
    // then skips legs that were freed in the meantime.
    std::vector<Leg *> legs = s->legs;
    for (Leg *leg : legs)
        if (IsLive(leg, Kind::Leg) && !leg->dead) RunLegTimers(leg, now);
}

// Gives a point in time on the NowMs clock, not a delay; UINT64_MAX means that no leg is waiting
// for anything.
uint64_t LegNextTimerMs(Stack *s) {
    uint64_t next = UINT64_MAX;
    for (Leg *leg : s->legs) {
        if (leg->dead) continue;
        for (const Resend *r : {&leg->ok, &leg->rel})
            if (r->on) {
                // Over TCP and TLS next is 0 and must be left out, or the earliest time would come
                // out as 0. The deadline still counts.
                if (r->next) next = std::min(next, r->next);
                next = std::min(next, r->deadline);
            }
        if (leg->proceedingDeadline) next = std::min(next, leg->proceedingDeadline);
        if (leg->cancelDeadline) next = std::min(next, leg->cancelDeadline);
    }
    return next;
}

void LegDestroyAll(Stack *s) {
    // FreeLeg removes the leg from s->legs, so looping over that list directly would invalidate
    // the iterator. No state events are raised here.
    std::vector<Leg *> all = s->legs;
    for (Leg *leg : all) FreeLeg(leg);
}

}  // namespace stk
