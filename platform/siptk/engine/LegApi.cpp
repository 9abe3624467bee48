// Call-leg contract calls: objects and settings of a leg, and the requests
// and answers the application starts on it.
#include <cstring>

#include "Leg.h"
#include "phonesys/SysLog.h"

using namespace stk;

namespace {

// Returns from the function that uses it, so it fits only functions whose result is a status code.
#define NEED(p) \
    if (!(p)) return STK_ERR_NULL_PTR
// Declares the local variable leg in the calling function. It expands to two statements, so it
// cannot stand under an if without braces or appear twice in one scope.
#define LEG(h)                  \
    Leg *leg = LiveLeg(h);      \
    if (!leg) return STK_ERR_NOT_FOUND

// A header object of the leg's own, of the given type.
Hdr *OwnHdr(Leg *leg, StkHeader h) {
    // The handle is only compared with the addresses the leg holds and is not followed first. A
    // stale handle, or one belonging to another leg, simply finds nothing. Views are passed over
    // because the leg itself holds what they point at.
    for (auto &x : leg->hdrs)
        if (reinterpret_cast<StkHeader>(x.get()) == h && x->owned) return x.get();
    return nullptr;
}

Addr *OwnAddr(Leg *leg, StkAddress a) {
    for (auto &x : leg->addrs)
        if (reinterpret_cast<StkAddress>(x.get()) == a && x->owned) return x.get();
    return nullptr;
}

// A view on one of the leg's parties (not owned by the view).
StkHeader PartyView(Leg *leg, osip_from_t *p, StkHeaderType_e type) {
    // One view per party: asking again returns the same handle instead of adding another entry to
    // hdrs. The match is on the party's address.
    for (auto &x : leg->hdrs)
        if (!x->owned && x->p == p) return reinterpret_cast<StkHeader>(x.get());
    auto h = std::make_unique<Hdr>();
    h->type = type;
    h->p = p;
    // Not owned, so ~Hdr leaves the party alone; the leg still holds it and SetParty frees it when
    // it is replaced.
    h->owned = false;
    Register(h.get(), Kind::Hdr);
    leg->hdrs.push_back(std::move(h));
    return reinterpret_cast<StkHeader>(leg->hdrs.back().get());
}

// Gives the leg its own clone of the party, so the application's header stays independent and can
// be used or parsed again afterwards. Parties can be set only on an outgoing leg that has not been
// connected yet.
int SetParty(StkCallLeg h, StkHeader party, bool from) {
    LEG(h);
    Hdr *p = OwnHdr(leg, party);
    if (!p || (p->type != STK_HDR_TO && p->type != STK_HDR_FROM)) return STK_ERR_BAD_PARAM;
    // A header from stk_leg_new_party_header has no URL until stk_party_header_parse has filled
    // it.
    if (!p->p || !((osip_from_t *)p->p)->url) return STK_ERR_BAD_STATE;  // not parsed
    if (leg->dir != STK_DIRECTION_OUTGOING || leg->state != STK_LEG_STATE_IDLE) return STK_ERR_BAD_STATE;
    osip_from_t *copy = nullptr;
    // Cloned before the slot is touched, so a failure leaves the earlier party in place.
    if (osip_from_clone((osip_from_t *)p->p, &copy) != 0) return STK_ERR_OUT_OF_RESOURCES;
    osip_from_t *&slot = from ? leg->localParty : leg->remoteParty;
    // Views handed out before keep pointing at the party.
    for (auto &x : leg->hdrs)
        if (!x->owned && x->p == slot) x->p = copy;
    // The old party is freed only after the loop above has moved the header views to the copy; in
    // the other order they would point at freed memory for a while.
    if (slot) osip_from_free(slot);
    slot = copy;
    return STK_OK;
}

// Shared by both contact setters; the member pointer says which URI of the leg is replaced. The
// application's address object is cloned and stays its own.
int CopyUri(StkCallLeg h, StkAddress a, osip_uri_t *Leg::*slot) {
    LEG(h);
    Addr *ad = OwnAddr(leg, a);
    // Any other live address will do as well, for example the URI of a Contact header in a
    // received message.
    if (!ad) ad = Live<Addr>(a, Kind::Addr);
    if (!ad || !ad->uri || !ad->uri->host) return STK_ERR_BAD_PARAM;
    osip_uri_t *copy = nullptr;
    // The address may be the leg's own target view, whose uri is the very one freed below. Cloning
    // first keeps that case working, and a failed clone changes nothing.
    if (osip_uri_clone(ad->uri, &copy) != 0) return STK_ERR_OUT_OF_RESOURCES;
    if (leg->*slot) osip_uri_free(leg->*slot);
    leg->*slot = copy;
    // The view held the URI just freed, so it has to follow to the new one.
    if (slot == &Leg::target && leg->targetView) leg->targetView->uri = copy;
    return STK_OK;
}

// The states in which stk_leg_cancel accepts an outgoing leg. A leg whose proceeding time ran out
// still counts.
bool Early(const Leg *leg) {
    return leg->state == STK_LEG_STATE_INVITING || leg->state == STK_LEG_STATE_PROCEEDING ||
           leg->state == STK_LEG_STATE_PROCEEDING_TIMEOUT;
}

// The states a leg with a confirmed dialog is in.
bool Dialog(const Leg *leg) {
    // DISCONNECTING and UNAUTHENTICATED are left out on purpose of the callers: a second
    // stk_leg_disconnect gets STK_ERR_BAD_STATE, and a challenged BYE goes through
    // stk_leg_authenticate.
    return leg->state == STK_LEG_STATE_CONNECTED || leg->state == STK_LEG_STATE_ACCEPTED ||
           leg->state == STK_LEG_STATE_REMOTE_ACCEPTED;
}

}  // namespace

int stk_leg_mgr_set_handlers(StkLegMgr mgr, const StkLegHandlers_t *h, size_t size) {
    NEED(h);
    Mgr *m = LiveMgr(mgr, &Stack::legMgr);
    if (!m) return STK_ERR_NOT_FOUND;
    // The size must match exactly. A caller built against another layout of the structure is
    // refused before anything is copied from it.
    if (size != sizeof(StkLegHandlers_t)) return STK_ERR_BAD_PARAM;
    // The whole table is copied, so the caller's structure need not outlive the call, and handlers
    // set earlier are all replaced.
    m->stack->legH = *h;
    return STK_OK;
}

// Makes an idle outgoing leg with a fresh Call-ID. Before stk_leg_connect it still needs both
// parties and a remote contact.
int stk_leg_create(StkLegMgr mgr, StkAppHandle app, StkCallLeg *out) {
    NEED(out);
    Mgr *m = LiveMgr(mgr, &Stack::legMgr);
    if (!m || !IsLive(m->stack, Kind::Stack)) return STK_ERR_NOT_FOUND;
    Stack *s = m->stack;
    // With maxCallLegs at 10, the tenth leg is still created (9 >= 10 is false) and the eleventh
    // is refused.
    if (s->legs.size() >= s->cfg.maxCallLegs) return STK_ERR_OUT_OF_RESOURCES;
    Leg *leg = NewLeg(s, app, STK_DIRECTION_OUTGOING);
    leg->callId = RandomToken(24);
    *out = H(leg);
    return STK_OK;
}

int stk_leg_set_app_handle(StkCallLeg h, StkAppHandle app) {
    Leg *leg = Live<Leg>(h, Kind::Leg);
    if (!leg) return STK_ERR_NOT_FOUND;
    leg->app = app;
    return STK_OK;
}

int stk_leg_get_app_handle(StkCallLeg h, StkAppHandle *out) {
    NEED(out);
    Leg *leg = Live<Leg>(h, Kind::Leg);  // known until its Terminated event is out
    if (!leg) return STK_ERR_NOT_FOUND;
    *out = leg->app;
    return STK_OK;
}

int stk_leg_get_state(StkCallLeg h, StkLegState_e *out) {
    NEED(out);
    Leg *leg = Live<Leg>(h, Kind::Leg);
    if (!leg) return STK_ERR_NOT_FOUND;
    *out = leg->state;
    return STK_OK;
}

int stk_leg_get_modify_state(StkCallLeg h, StkModifyState_e *out) {
    NEED(out);
    Leg *leg = Live<Leg>(h, Kind::Leg);
    if (!leg) return STK_ERR_NOT_FOUND;
    *out = leg->modify;
    return STK_OK;
}

int stk_leg_get_direction(StkCallLeg h, StkDirection_e *out) {
    NEED(out);
    Leg *leg = Live<Leg>(h, Kind::Leg);
    if (!leg) return STK_ERR_NOT_FOUND;
    *out = leg->dir;
    return STK_OK;
}

int stk_leg_get_100rel_status(StkCallLeg h, Stk100Rel_e *out) {
    NEED(out);
    LEG(h);
    *out = leg->rel100;
    return STK_OK;
}

int stk_leg_set_local_addr(StkCallLeg h, StkTransport_e transport, StkAddrType_e type, const char *addr, uint16_t port) {
    LEG(h);
    int rv = SetLocalAddr(&leg->local, transport, type, addr, port);
    // Set only on success, so a refused address does not make the leg count as having one of its
    // own.
    if (rv == STK_OK) leg->haveLocal = true;
    return rv;
}

// The new address is empty: until stk_addr_parse gives it a host, CopyUri refuses it. The leg
// keeps the object in addrs.
int stk_leg_new_address(StkCallLeg h, StkAddress *out) {
    NEED(out);
    LEG(h);
    auto a = std::make_unique<Addr>();
    osip_uri_init(&a->uri);
    // The handle is the object's address. Moving the unique_ptr into the vector afterwards does
    // not move the object, so the handle stays good.
    Register(a.get(), Kind::Addr);
    *out = reinterpret_cast<StkAddress>(a.get());
    leg->addrs.push_back(std::move(a));
    return STK_OK;
}

int stk_leg_new_party_header(StkCallLeg h, StkHeader *out) {
    NEED(out);
    LEG(h);
    auto hd = std::make_unique<Hdr>();
    // Only a starting type. SetParty takes To and From headers alike, and the choice of
    // stk_leg_set_from or stk_leg_set_to decides which party it becomes.
    hd->type = STK_HDR_TO;
    osip_from_t *f = nullptr;
    osip_from_init(&f);
    hd->p = f;
    hd->owned = true;
    Register(hd.get(), Kind::Hdr);
    *out = reinterpret_cast<StkHeader>(hd.get());
    leg->hdrs.push_back(std::move(hd));
    return STK_OK;
}

// SetParty works on outgoing legs only, where the From party is the local one and the To party the
// remote one.
int stk_leg_set_from(StkCallLeg h, StkHeader party) { return SetParty(h, party, true); }
int stk_leg_set_to(StkCallLeg h, StkHeader party) { return SetParty(h, party, false); }

int stk_leg_get_from(StkCallLeg h, StkHeader *out) {
    NEED(out);
    LEG(h);
    // From names whoever sent the first INVITE: us on an outgoing leg, the peer on an incoming
    // one. stk_leg_get_to mirrors this.
    osip_from_t *p = leg->dir == STK_DIRECTION_OUTGOING ? leg->localParty : leg->remoteParty;
    if (!p) return STK_ERR_NOT_FOUND;
    *out = PartyView(leg, p, STK_HDR_FROM);
    return STK_OK;
}

int stk_leg_get_to(StkCallLeg h, StkHeader *out) {
    NEED(out);
    LEG(h);
    osip_from_t *p = leg->dir == STK_DIRECTION_OUTGOING ? leg->remoteParty : leg->localParty;
    if (!p) return STK_ERR_NOT_FOUND;
    *out = PartyView(leg, p, STK_HDR_TO);
    return STK_OK;
}

int stk_leg_set_remote_contact(StkCallLeg h, StkAddress addr) { return CopyUri(h, addr, &Leg::target); }
int stk_leg_set_local_contact(StkCallLeg h, StkAddress addr) { return CopyUri(h, addr, &Leg::contact); }

int stk_leg_get_remote_contact(StkCallLeg h, StkAddress *out) {
    NEED(out);
    LEG(h);
    if (!leg->target) return STK_ERR_NOT_FOUND;
    // A leg has a single target view, made on first use; later calls return the same handle.
    if (!leg->targetView) {
        auto a = std::make_unique<Addr>();
        a->owned = false;
        Register(a.get(), Kind::Addr);
        leg->targetView = a.get();
        leg->addrs.push_back(std::move(a));
    }
    // Pointed at the current target on each call, since the target may have been replaced since
    // the view was made.
    leg->targetView->uri = leg->target;
    *out = reinterpret_cast<StkAddress>(leg->targetView);
    return STK_OK;
}

int stk_leg_set_outbound(StkCallLeg h, const StkOutboundDetails_t *d) {
    NEED(d);
    LEG(h);
    // A null pointer and an empty string both mean "not given". At most one of the two may be
    // given; with neither, both stored names are cleared.
    bool ip = d->ipAddr && *d->ipAddr, host = d->hostName && *d->hostName;
    if (ip && host) return STK_ERR_BAD_PARAM;
    if ((ip && strpbrk(d->ipAddr, "\r\n ")) || (host && strpbrk(d->hostName, "\r\n "))) return STK_ERR_BAD_PARAM;
    // Stored only after the checks, so a refused call leaves the earlier outbound settings whole.
    leg->outIp = ip ? d->ipAddr : "";
    leg->outHost = host ? d->hostName : "";
    leg->outPort = d->port;
    leg->outTransport = d->transport;
    return STK_OK;
}

int stk_leg_force_outbound(StkCallLeg h, int32_t on) {
    LEG(h);
    leg->force = on != 0;
    return STK_OK;
}

// Starts the call. The order matters: the local tag is set before the request is built, the
// application's prepared message is taken in, and the leg is moved to INVITING before the INVITE
// is sent.
int stk_leg_connect(StkCallLeg h) {
    LEG(h);
    if (leg->dir != STK_DIRECTION_OUTGOING || leg->state != STK_LEG_STATE_IDLE) return STK_ERR_BAD_STATE;
    // stk_leg_set_remote_contact, stk_leg_set_from and stk_leg_set_to must all have succeeded
    // before.
    if (!leg->target || !leg->localParty || !leg->remoteParty) return STK_ERR_BAD_STATE;
    SetTag(leg->localParty, leg->localTag);
    osip_message_t *m = NewRequest(leg, "INVITE", ++leg->cseq);
    TakeOut(leg, m);
    RaiseLeg(leg, STK_LEG_STATE_INVITING, STK_LEG_REASON_LOCAL_INVITING);
    // The last argument tells a first INVITE (false) from a re-INVITE (true, see stk_leg_modify).
    SendInvite(leg, m, false);
    return STK_OK;
}

// The received INVITE or re-INVITE still waiting for its final response.
static Transc *PendingServerInvite(Leg *leg) {
    // The re-INVITE is looked at first. IsLive comes before the read of code because the stored
    // pointer may outlive its transaction; a code of 200 or more means the final response has
    // gone.
    if (leg->modify == STK_MODIFY_STATE_REINVITE_RCVD && leg->reinvite && IsLive(leg->reinvite, Kind::Transc) &&
        leg->reinvite->code < 200)
        return leg->reinvite;
    if (leg->dir == STK_DIRECTION_INCOMING && leg->state == STK_LEG_STATE_OFFERING && !leg->finalSent && leg->invite &&
        IsLive(leg->invite, Kind::Transc))
        return leg->invite;
    return nullptr;
}

int stk_leg_provisional(StkCallLeg h, uint16_t code) {
    LEG(h);
    // Covers 100 too, unlike the reliable variant, and serves a first INVITE as well as a
    // re-INVITE.
    if (code < 100 || code > 199) return STK_ERR_BAD_PARAM;
    Transc *tc = PendingServerInvite(leg);
    if (!tc) return STK_ERR_BAD_STATE;
    Respond(leg, tc, code);
    return STK_OK;
}

int stk_leg_provisional_reliable(StkCallLeg h, uint16_t code) {
    LEG(h);
    // Starts at 101 because a 100 is never sent reliably (RFC 3262). Only the first INVITE of a
    // leg still being offered can be answered this way.
    if (code < 101 || code > 199) return STK_ERR_BAD_PARAM;
    if (leg->state != STK_LEG_STATE_OFFERING || leg->finalSent || !leg->invite || !IsLive(leg->invite, Kind::Transc))
        return STK_ERR_BAD_STATE;
    if (!Supports100rel(leg->stack) || leg->rel100 == STK_100REL_ABSENT) return STK_ERR_NOT_SUPPORTED;
    if (leg->relPending) return STK_ERR_BAD_STATE;  // one unacknowledged at a time
    SendReliable(leg, code);
    return STK_OK;
}

int stk_leg_accept(StkCallLeg h) {
    LEG(h);
    Transc *tc = PendingServerInvite(leg);
    if (!tc) return STK_ERR_BAD_STATE;
    // A re-INVITE changes only the modify state; the leg itself stays in the state it was in.
    if (tc == leg->reinvite) {
        Respond(leg, tc, 200);
        RaiseModify(leg, STK_MODIFY_STATE_RESPONSE_SENT, STK_LEG_REASON_LOCAL_ACCEPTED);
        return STK_OK;
    }
    // From here on PendingServerInvite no longer returns this INVITE, so it cannot be accepted or
    // rejected again. The marks of a reliable provisional still waiting are dropped before the 200
    // goes out.
    leg->finalSent = true;
    leg->relPending = false;
    leg->rel.on = false;
    Respond(leg, tc, 200);
    RaiseLeg(leg, STK_LEG_STATE_ACCEPTED, STK_LEG_REASON_LOCAL_ACCEPTED);
    return STK_OK;
}

int stk_leg_reject(StkCallLeg h, uint16_t code) {
    LEG(h);
    if (code < 300 || code > 699) return STK_ERR_BAD_PARAM;
    Transc *tc = PendingServerInvite(leg);
    if (!tc) return STK_ERR_BAD_STATE;
    Respond(leg, tc, code);
    // Rejecting a re-INVITE leaves the call up. The modify state passes through RESPONSE_SENT and
    // straight back to IDLE, whereas stk_leg_accept stops at RESPONSE_SENT.
    if (tc == leg->reinvite) {
        RaiseModify(leg, STK_MODIFY_STATE_RESPONSE_SENT, STK_LEG_REASON_LOCAL_REJECT);
        RaiseModify(leg, STK_MODIFY_STATE_IDLE, STK_LEG_REASON_LOCAL_REJECT);
        return STK_OK;
    }
    leg->finalSent = true;
    EndLeg(leg, STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_LOCAL_REJECT);
    return STK_OK;
}

int stk_leg_ack(StkCallLeg h) {
    LEG(h);
    // ackDue is the CSeq number of the INVITE to acknowledge, and 0 means that nothing is waiting
    // for an ACK.
    if (!leg->ackDue) return STK_ERR_BAD_STATE;
    uint32_t cseq = leg->ackDue;
    // Cleared before sending and raising events, so a second call, even from inside a handler,
    // gets STK_ERR_BAD_STATE instead of sending another ACK by this route.
    leg->ackDue = 0;
    bool reinvite = leg->ackReinvite;
    SendAck(leg, cseq, reinvite);
    if (reinvite) RaiseModify(leg, STK_MODIFY_STATE_IDLE, STK_LEG_REASON_ACK_SENT);
    else if (leg->state == STK_LEG_STATE_REMOTE_ACCEPTED) RaiseLeg(leg, STK_LEG_STATE_CONNECTED, STK_LEG_REASON_CALL_CONNECTED);
    return STK_OK;
}

int stk_leg_disconnect(StkCallLeg h) {
    LEG(h);
    if (!Dialog(leg)) return STK_ERR_BAD_STATE;
    // A 200 to our first INVITE that the application has not acknowledged yet is acknowledged
    // here, so that the ACK leaves ahead of the BYE.
    if (leg->ackDue && !leg->ackReinvite) {
        SendAck(leg, leg->ackDue, false);
        leg->ackDue = 0;
    }
    leg->ok.on = false;
    RaiseLeg(leg, STK_LEG_STATE_DISCONNECTING, STK_LEG_REASON_LOCAL_DISCONNECTING);
    SendBye(leg);
    return STK_OK;
}

int stk_leg_cancel(StkCallLeg h) {
    LEG(h);
    if (leg->dir != STK_DIRECTION_OUTGOING || !Early(leg) || !leg->invite) return STK_ERR_BAD_STATE;
    // The application has given up on the call, so the limit on the proceeding time no longer
    // applies.
    leg->proceedingDeadline = 0;
    RaiseLeg(leg, STK_LEG_STATE_CANCELLING, STK_LEG_REASON_LOCAL_CANCELLING);
    // No CANCEL before a provisional response (RFC 3261 9.1).
    if (leg->provisional) SendCancel(leg);
    else leg->cancelWanted = true;
    return STK_OK;
}

// Drops the leg in whatever state it is, without sending BYE or CANCEL from here. Calling it again
// on a dead leg that is still known succeeds and does nothing.
int stk_leg_terminate(StkCallLeg h) {
    Leg *leg = Live<Leg>(h, Kind::Leg);
    if (!leg) return STK_ERR_NOT_FOUND;
    if (leg->dead) return STK_OK;
    Transc *tc = PendingServerInvite(leg);
    if (tc && tc == leg->invite) TranscEnd(tc);  // silently: no final response
    RaiseLeg(leg, STK_LEG_STATE_TERMINATED, STK_LEG_REASON_CALL_TERMINATED);
    return STK_OK;
}

// Repeats the challenged request with credentials. If AnswerChallenge fails, its error is returned
// with the state and CSeq untouched, so the call can be made again.
int stk_leg_authenticate(StkCallLeg h) {
    LEG(h);
    if (leg->state != STK_LEG_STATE_UNAUTHENTICATED || !leg->challenge) return STK_ERR_BAD_STATE;
    std::string name, value;
    if (leg->challenged == "BYE") {
        int rv = AnswerChallenge(leg, "BYE", &name, &value);
        if (rv != STK_OK) return rv;
        RaiseLeg(leg, STK_LEG_STATE_DISCONNECTING, STK_LEG_REASON_LOCAL_DISCONNECTING);
        SendBye(leg, name, value);
        return STK_OK;
    }
    if (leg->challenged != "INVITE" || !leg->inviteReq) return STK_ERR_BAD_STATE;
    int rv = AnswerChallenge(leg, "INVITE", &name, &value);
    if (rv != STK_OK) return rv;
    // The INVITE again with the next CSeq and the credentials; a body
    // attached anew replaces the one it had.
    osip_message_t *m = nullptr;
    osip_message_clone(leg->inviteReq, &m);
    // The Via headers and credentials in the stored INVITE belong to the earlier attempt; the
    // repeat is a new transaction with new credentials.
    osip_list_special_free(&m->vias, (void (*)(void *))osip_via_free);
    osip_list_special_free(&m->authorizations, (void (*)(void *))osip_authorization_free);
    osip_list_special_free(&m->proxy_authorizations, (void (*)(void *))osip_proxy_authorization_free);
    osip_cseq_free(m->cseq);
    // osip_message_set_cseq fills in an empty field only, so the old CSeq is freed and cleared
    // first. If the last number was 1, the new value reads "2 INVITE".
    m->cseq = nullptr;
    osip_message_set_cseq(m, (std::to_string(++leg->cseq) + " INVITE").c_str());
    osip_message_set_header(m, name.c_str(), value.c_str());
    TakeOut(leg, m);
    RaiseLeg(leg, STK_LEG_STATE_INVITING, STK_LEG_REASON_LOCAL_INVITING);
    SendInvite(leg, m, false);
    return STK_OK;
}

int stk_leg_modify(StkCallLeg h) {
    LEG(h);
    // One change at a time: while an earlier re-INVITE is under way, in either direction, the
    // modify state is not IDLE.
    if (leg->state != STK_LEG_STATE_CONNECTED || leg->modify != STK_MODIFY_STATE_IDLE) return STK_ERR_BAD_STATE;
    std::string name, value;
    // After a challenged re-INVITE the application simply calls stk_leg_modify again, and this
    // time the credentials go along. The digest method is INVITE, since "REINVITE" is only the
    // leg's own mark.
    if (leg->challenge && leg->challenged == "REINVITE") {
        int rv = AnswerChallenge(leg, "INVITE", &name, &value);
        if (rv != STK_OK) return rv;
    }
    // Counted up after the credentials are ready, so a failed answer uses up no CSeq number.
    osip_message_t *m = NewRequest(leg, "INVITE", ++leg->cseq);
    if (!name.empty()) osip_message_set_header(m, name.c_str(), value.c_str());
    TakeOut(leg, m);
    RaiseModify(leg, STK_MODIFY_STATE_REINVITE_SENT, STK_LEG_REASON_LOCAL_INVITING);
    SendInvite(leg, m, true);
    return STK_OK;
}

int stk_leg_send_prack(StkCallLeg h) {
    LEG(h);
    if (!leg->prackDue) return STK_ERR_BAD_STATE;
    SendPrack(leg);
    return STK_OK;
}

int stk_leg_respond_prack(StkCallLeg h, uint16_t code) {
    LEG(h);
    if (code < 200 || code > 699) return STK_ERR_BAD_PARAM;
    Transc *tc = leg->prackIn;
    // Taken off the leg before the checks, so each PRACK can be answered once. A code out of range
    // is refused earlier and leaves it in place.
    leg->prackIn = nullptr;
    if (!tc || !IsLive(tc, Kind::Transc) || tc->dead || tc->code >= 200) return STK_ERR_BAD_STATE;
    TranscRespondWith(tc, BuildResponse(tc->received->m, code, nullptr, leg->localTag));
    RaisePrack(leg, STK_PRACK_STATE_PRACK_FINAL_RESP_SENT, STK_LEG_REASON_UNDEFINED, (int16_t)code, (int32_t)leg->rseq);
    return STK_OK;
}

int stk_leg_dns_give_up(StkCallLeg h) {
    LEG(h);
    if (leg->state != STK_LEG_STATE_MSG_SEND_FAILURE) return STK_OK;  // nothing left to try
    EndLeg(leg, STK_LEG_STATE_DISCONNECTED, STK_LEG_REASON_GIVE_UP_DNS);
    return STK_OK;
}

// Tries the INVITE again at the next resolved address. With three addresses and dnsIndex 1, 2 >= 3
// is false and index 2 is tried; after that 3 >= 3 ends the list and only stk_leg_dns_give_up
// remains.
int stk_leg_dns_continue(StkCallLeg h) {
    LEG(h);
    if (leg->state != STK_LEG_STATE_MSG_SEND_FAILURE || !leg->inviteReq || leg->dnsIndex + 1 >= leg->dns.ips.size())
        return STK_ERR_BAD_STATE;
    leg->dnsIndex++;
    osip_message_t *m = nullptr;
    osip_message_clone(leg->inviteReq, &m);
    // Unlike stk_leg_authenticate, credentials already in the INVITE are kept; only the Via
    // headers and the CSeq are renewed.
    osip_list_special_free(&m->vias, (void (*)(void *))osip_via_free);
    osip_cseq_free(m->cseq);
    m->cseq = nullptr;
    osip_message_set_cseq(m, (std::to_string(++leg->cseq) + " INVITE").c_str());
    RaiseLeg(leg, STK_LEG_STATE_INVITING, STK_LEG_REASON_CONTINUE_DNS);
    SendInvite(leg, m, false);
    return STK_OK;
}

int stk_leg_get_received_msg(StkCallLeg h, StkMsg *out) {
    NEED(out);
    Leg *leg = Live<Leg>(h, Kind::Leg);
    if (!leg) return STK_ERR_NOT_FOUND;
    // The leg does not keep the message alive, so the stored pointer is checked before it is
    // handed out.
    if (!leg->received || !IsLive(leg->received, Kind::Msg)) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkMsg>(leg->received);
    return STK_OK;
}

int stk_leg_get_outbound_msg(StkCallLeg h, StkMsg *out) {
    NEED(out);
    LEG(h);
    *out = reinterpret_cast<StkMsg>(leg->out);
    return STK_OK;
}

int stk_leg_get_received_from(StkCallLeg h, StkTransportAddr_t *out) {
    NEED(out);
    Leg *leg = Live<Leg>(h, Kind::Leg);
    if (!leg) return STK_ERR_NOT_FOUND;
    if (!leg->received) return STK_ERR_NOT_FOUND;
    *out = leg->receivedFrom;
    return STK_OK;
}

int stk_leg_transc_create(StkCallLeg h, StkAppHandle app, StkTransc *out) {
    NEED(out);
    LEG(h);
    Stack *s = leg->stack;
    if (!TranscRoom(s, TranscClaim::Own)) return STK_ERR_OUT_OF_RESOURCES;
    Transc *tc = NewClientTransc(s, app);
    osip_message_t *m = nullptr;
    osip_message_init(&m);
    // An empty message that the application can fill with headers and a body before
    // stk_leg_transc_request sends it.
    tc->out = NewMsg(s, m);
    // This list is what LegTransc searches; a transaction missing from it cannot be used through
    // the leg.
    leg->transcs.push_back(tc);
    *out = reinterpret_cast<StkTransc>(tc);
    return STK_OK;
}

static bool LegTransc(Leg *leg, Transc *tc) {
    for (Transc *t : leg->transcs)
        if (t == tc) return true;
    return false;
}

int stk_leg_transc_request(StkCallLeg h, StkTransc t, const char *method) {
    NEED(method);
    LEG(h);
    Transc *tc = Live<Transc>(t, Kind::Transc);
    if (!tc || !LegTransc(leg, tc)) return STK_ERR_NOT_FOUND;
    std::string meth = method;
    // Upper-case letters only, so the method cannot bring blanks or line breaks into the request
    // line.
    if (meth.empty() || meth.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) return STK_ERR_BAD_PARAM;
    // These methods drive the leg's own state and have calls of their own in this API.
    if (meth == "INVITE" || meth == "ACK" || meth == "CANCEL" || meth == "BYE" || meth == "PRACK") return STK_ERR_BAD_PARAM;
    if (tc->server || tc->tr || tc->dead || tc->state != STK_TRANSC_STATE_IDLE) return STK_ERR_BAD_STATE;
    // An early dialog is enough for a request, but only once the peer has given its tag.
    bool early = leg->state == STK_LEG_STATE_PROCEEDING && !leg->remoteTag.empty();
    if (!Dialog(leg) && !early) return STK_ERR_BAD_STATE;
    return SendAppRequest(leg, tc, meth);
}

int stk_leg_transc_respond(StkCallLeg h, StkTransc t, uint16_t code) {
    LEG(h);
    Transc *tc = Live<Transc>(t, Kind::Transc);
    if (!tc || !LegTransc(leg, tc)) return STK_ERR_NOT_FOUND;
    if (code < 100 || code > 699) return STK_ERR_BAD_PARAM;
    // Provisional answers may be sent one after another, but once code is 200 or more the
    // transaction has its final response.
    if (!tc->server || !tc->tr || tc->dead || tc->code >= 200 || !tc->received) return STK_ERR_BAD_STATE;
    TranscRespondWith(tc, BuildResponse(tc->received->m, code, nullptr, leg->localTag));
    return STK_OK;
}
