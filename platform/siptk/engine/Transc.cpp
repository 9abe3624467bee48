// Stand-alone transactions on libosip2's non-INVITE state machines.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <openssl/rand.h>

#include "Internal.h"
#include "phonesys/SysLog.h"

namespace stk {

std::string RandomToken(size_t n) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::vector<unsigned char> bytes(n);
    if (n && RAND_bytes(bytes.data(), (int)n) != 1) {
        SysLog("siptk: no random bytes");
        abort();  // identifiers must never be guessable
    }
    std::string s;
    // 252 = 7 x 36: values above are drawn again so every digit is as likely.
    for (size_t i = 0; i < n; i++) {
        // Byte 250 gives 250 % 36 = 34, the digit "y"; byte 253 is drawn again. Without that, the
        // bytes 252 to 255 would make the digits 0 to 3 come up eight times in 256 instead of
        // seven.
        unsigned char b = bytes[i];
        while (b >= 252) RAND_bytes(&b, 1);
        s += digits[b % 36];
    }
    return s;
}

namespace {

Transc *TranscOf(osip_transaction_t *tr) {
    // DropMachine clears this link, so a callback from a machine that was let go finds no
    // transaction and does nothing.
    auto *tc = static_cast<Transc *>(osip_transaction_get_your_instance(tr));
    return tc && IsLive(tc, Kind::Transc) ? tc : nullptr;
}

// On these transports nothing is retransmitted and no state has to linger for repeated messages,
// so the timers for both are switched off or set to zero.
bool Reliable(const StkTransportAddr_t &a) { return a.transport == STK_TRANSPORT_TCP || a.transport == STK_TRANSPORT_TLS; }

// Writes a NowMs time in the form the machines compare with osip_gettimeofday.
void SetTimer(struct timeval *start, uint64_t at) {
    start->tv_sec = (time_t)(at / 1000);
    start->tv_usec = (suseconds_t)((at % 1000) * 1000);
}

// How long a non-INVITE request may wait for its final response.
uint32_t GeneralTimeoutMs(const Stack *s) {
    // Zero in the configuration means 64 x T1, which is 32000 ms for a T1 of 500.
    return s->cfg.generalRequestTimeoutMs ? s->cfg.generalRequestTimeoutMs : 64 * s->cfg.t1Ms;
}

uint64_t TimerMs(const struct timeval &tv) {
    // A zero time is a timer not armed and has to lose each comparison for the earliest one. A
    // tv_sec of -1, the machines' own mark, converts to about 2^64 - 1000 and is just as far away.
    if (tv.tv_sec == 0 && tv.tv_usec == 0) return UINT64_MAX;
    return (uint64_t)tv.tv_sec * 1000 + (uint64_t)tv.tv_usec / 1000;
}

// The store is full no longer once half of it is free: the stretch's
// count in one line.
void NoteStoreRoom(Stack *s) {
    // With 100 places the stretch ends at 50 or fewer. The gap keeps a store that hovers around
    // its bound from writing a line for each request.
    if (!s->storeFull || s->transcs.size() > s->cfg.maxTransactions / 2) return;
    SysLog("siptk: the transaction store has room again: %llu requests took an answered one's place, %llu were "
           "answered 503",
           (unsigned long long)s->madeRoom, (unsigned long long)s->refusedFull);
    s->storeFull = false;
    s->madeRoom = s->refusedFull = 0;
}

// Frees the machine on the spot, so it must not run inside one of osip's callbacks; DropMachine is
// the way out there.
void FreeTransc(Transc *tc) {
    Stack *s = tc->stack;
    Unregister(tc);
    if (tc->tr) {
        osip_remove_transaction(s->osip, tc->tr);
        osip_transaction_free(tc->tr);
        tc->tr = nullptr;
    }
    if (tc->out) FreeMsg(tc->out);
    if (tc->received) FreeMsg(tc->received);
    if (tc->trx) {
        Unregister(tc->trx);
        delete tc->trx;
    }
    // dns is a member whose address was handed out as a handle of its own, so it has to be
    // unregistered separately before the memory goes.
    Unregister(&tc->dns);
    // Removing this way keeps the others in order of creation, which TranscRoom needs to find the
    // oldest.
    s->transcs.erase(std::remove(s->transcs.begin(), s->transcs.end(), tc), s->transcs.end());
    CountUse(s, STK_RES_TRANSACTIONS, -1);
    delete tc;
    NoteStoreRoom(s);
}

// Raises a state event; Terminated drops the transaction once delivered.
void RaiseState(Transc *tc, StkTranscState_e st, StkTranscReason_e reason) {
    // Terminated is the last state: it sets dead at once, and anything raised later is dropped.
    // The state itself also changes at once, while the handler hears of it when the queue gets
    // there.
    if (tc->dead) return;
    tc->state = st;
    if (st == STK_TRANSC_STATE_TERMINATED) tc->dead = true;
    Stack *s = tc->stack;
    Post(s, [s, tc, st, reason]() {
        if (!IsLive(tc, Kind::Transc)) return;
        // A server transaction the application did not take stays silent towards it. This is
        // judged on delivery, because appTakes may still change after the event is raised.
        bool tell = !tc->server || tc->appTakes;
        // A transaction with an owner reports to that owner and not to the application's handler.
        if (tc->owner) {
            if (tc->owner->state) tc->owner->state(tc, st, reason);
        } else if (tell && s->transcH.stateChanged)
            s->transcH.stateChanged(reinterpret_cast<StkTransc>(tc), tc->app, st, reason);
        // The handler may have destroyed the stack and the transaction with it, hence the second
        // check. This is where a transaction that ended normally is freed.
        if (st == STK_TRANSC_STATE_TERMINATED && IsLive(tc, Kind::Transc)) FreeTransc(tc);
    });
}

// Drops the osip machine (after its callbacks have returned).
void DropMachine(Transc *tc) {
    if (!tc->tr) return;
    osip_transaction_t *tr = tc->tr;
    // Both links are cut at once, so neither side can reach the other. The machine itself is freed
    // later by RunLater, because osip may still be working on it when a callback leads here.
    tc->tr = nullptr;
    osip_transaction_set_your_instance(tr, nullptr);
    Stack *s = tc->stack;
    s->later.push_back([s, tr]() {
        osip_remove_transaction(s->osip, tr);
        osip_transaction_free(tr);
    });
}

// A full store's first line of its stretch.
void NoteStoreFull(Stack *s, const char *what) {
    if (s->storeFull) return;
    s->storeFull = true;
    SysLog("siptk: the transaction store is full (%u, a flood of requests?): %s", s->cfg.maxTransactions, what);
}

// Runs the work queued for after osip's callbacks.
void RunLater(Stack *s) {
    // The list is taken over before it runs, so work queued by these functions lands in a fresh
    // list and does not disturb the loop.
    auto later = std::move(s->later);
    s->later.clear();
    for (auto &fn : later) fn();
}

void RunMachines(Stack *s) {
    // Another round is made only if the deferred work queued more work. Four rounds are the limit,
    // and what remains waits for the next call.
    for (int i = 0; i < 4; i++) {
        osip_nict_execute(s->osip);
        osip_nist_execute(s->osip);
        osip_ict_execute(s->osip);
        osip_ist_execute(s->osip);
        RunLater(s);
        if (s->later.empty()) break;
    }
}

// Retransmission intervals follow the stack's T1 and T2 (the machines'
// built-in values are compile-time constants).
void FixTimers(Stack *s) {
    uint64_t now = NowMs();
    for (Transc *tc : s->transcs) {
        osip_transaction_t *tr = tc->tr;
        // Servers do not repeat requests, and a length of -1 marks a reliable transport without
        // timer E.
        if (!tr || tc->server || !tr->nict_context || tr->nict_context->timer_e_length <= 0) continue;
        int st = tr->state;
        uint32_t t2 = s->cfg.t2Ms;
        bool changed = false;
        // The first provisional response moves the interval straight to T2, since the peer is
        // known to have the request.
        if (st == NICT_PROCEEDING && tc->lastOsipState != NICT_PROCEEDING) {
            tc->interval = t2;
            changed = true;
        } else if (tc->sends > tc->seenSends && tc->seenSends > 0 && (st == NICT_TRYING || st == NICT_PROCEEDING)) {
            // Each repeat doubles the interval up to T2: from 500 it goes to 1000, 2000, 4000 and
            // stays there. The first send is left out by the seenSends check, as TranscSend arms
            // that interval itself.
            tc->interval = st == NICT_PROCEEDING ? t2 : std::min<uint32_t>(tc->interval * 2, t2);
            changed = true;
        }
        if (changed) {
            // Length and start have to change together: the machine has just armed its own
            // interval while sending, and this replaces it.
            tr->nict_context->timer_e_length = (int)tc->interval;
            SetTimer(&tr->nict_context->timer_e_start, now + tc->interval);
        }
        // Remembering the count makes each send move the interval once, however often the timers
        // run in between.
        tc->seenSends = tc->sends;
        tc->lastOsipState = st;
    }
}

int SendCb(osip_transaction_t *tr, osip_message_t *sip, char *, int, int) {
    Transc *tc = TranscOf(tr);
    if (!tc) return -1;
    // The ACK the INVITE transaction builds for a non-2xx answer has none.
    osip_header_t *mf = nullptr;
    if (MSG_IS_REQUEST(sip) && osip_message_get_max_forwards(sip, 0, &mf) < 0) osip_message_set_max_forwards(sip, "70");
    char *text = nullptr;
    size_t len = 0;
    if (osip_message_to_str(sip, &text, &len) != 0) return -1;
    // The text belongs to osip's allocator, so it is copied and given back before anything can
    // return early.
    std::string data(text, len);
    osip_free(text);
    // Responses go back to where the request came from. A request goes to the resolved destination
    // unless one was set on the transmitter, which then wins.
    StkTransportAddr_t dest = tc->server ? tc->from : tc->dest;
    if (!tc->server && tc->trx && tc->trx->haveDest) dest = tc->trx->dest;
    // The host name goes along only with the destination that was resolved from it. An address set
    // on the transmitter has no known name.
    bool named = !tc->server && !(tc->trx && tc->trx->haveDest);
    int ok = TransportSend(tc->stack, data, dest, &tc->conn, named ? tc->dns.name : std::string());
    // Counted even if sending failed. The -1 below makes the machine report a transport error,
    // which ends in OnTransportError.
    tc->sends++;
    return ok ? 0 : -1;
}

// TranscInit installs this for each message type, so the type has to be sorted out here. Types
// that match none of the tests reach the owner, if there is one, and have no further effect.
void OnMessage(int type, osip_transaction_t *tr, osip_message_t *sip) {
    Transc *tc = TranscOf(tr);
    if (!tc || tc->dead) return;
    if (tc->owner && tc->owner->message) {
        // The owner's callback may end the transaction and with it the last reference to the
        // owner; the local copy keeps it alive until the call returns.
        std::shared_ptr<TranscOwner> owner = tc->owner;
        owner->message(tc, type, sip);
        if (!IsLive(tc, Kind::Transc) || tc->dead) return;
    }
    if (type == OSIP_NICT_STATUS_1XX_RECEIVED) {
        RaiseState(tc, STK_TRANSC_STATE_GENERAL_PROCEEDING, STK_TRANSC_REASON_UNDEFINED);
        return;
    }
    // The final answers to a non-INVITE request form one range of codes, but the repeated 2xx lies
    // inside it and must not be reported a second time.
    if (type >= OSIP_NICT_STATUS_2XX_RECEIVED && type <= OSIP_NICT_STATUS_6XX_RECEIVED &&
        type != OSIP_NICT_STATUS_2XX_RECEIVED_AGAIN) {
        osip_message_t *copy = nullptr;
        // The message passed in stays with osip, so the transaction keeps a clone of its own.
        if (osip_message_clone(sip, &copy) != 0) return;
        if (tc->received) FreeMsg(tc->received);
        tc->received = NewMsg(tc->stack, copy);
        tc->code = (uint16_t)sip->status_code;
        StkTranscReason_e reason = sip->status_code < 300   ? STK_TRANSC_REASON_RESPONSE_SUCCESSFUL
                                   : sip->status_code == 503 ? STK_TRANSC_REASON_503_RECEIVED
                                                             : STK_TRANSC_REASON_RESPONSE_FAILURE;
        Stack *s = tc->stack;
        Msg *msg = tc->received;
        // Posted ahead of the state event, so the application has the message in hand before it is
        // told that a final response came. Owners have already had it through their message
        // callback.
        if (!tc->owner) Post(s, [s, tc, msg]() {
            if (IsLive(tc, Kind::Transc) && IsLive(msg, Kind::Msg) && s->transcH.msgReceived)
                s->transcH.msgReceived(reinterpret_cast<StkTransc>(tc), tc->app, reinterpret_cast<StkMsg>(msg));
        });
        RaiseState(tc, STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD, reason);
    }
    // No message exists for a time-out. The code 408 with received still null is what tells OnKill
    // that nobody answered.
    if (type == OSIP_NICT_STATUS_TIMEOUT || type == OSIP_ICT_STATUS_TIMEOUT) tc->code = 408;
}

void OnKill(int, osip_transaction_t *tr) {
    Transc *tc = TranscOf(tr);
    if (!tc) return;
    DropMachine(tc);
    // A 408 that really came from the peer also sets received, so it ends as a normal termination
    // and not as a time-out.
    RaiseState(tc, STK_TRANSC_STATE_TERMINATED,
               tc->code == 408 && !tc->received ? STK_TRANSC_REASON_TIME_OUT : STK_TRANSC_REASON_NORMAL_TERMINATION);
}

void OnTransportError(int, osip_transaction_t *tr, int) {
    Transc *tc = TranscOf(tr);
    if (!tc) return;
    SysLog("siptk: transport error on a %s transaction", tc->method.c_str());
    DropMachine(tc);
    // Only a client hears of the send failure as a state of its own; a server transaction goes
    // straight to Terminated.
    if (!tc->server) RaiseState(tc, STK_TRANSC_STATE_MSG_SEND_FAILURE, STK_TRANSC_REASON_NETWORK_ERROR);
    RaiseState(tc, STK_TRANSC_STATE_TERMINATED, STK_TRANSC_REASON_NETWORK_ERROR);
}

}  // namespace

std::string LocalIpFor(const StkTransportAddr_t &dest, const StkTransportAddr_t &local) {
    // An address the caller has chosen is used as it is; an empty one or the wildcard has to be
    // worked out.
    if (local.addr[0] && strcmp(local.addr, "0.0.0.0") != 0) return local.addr;
    // Ask the routing table which address reaches dest.
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    std::string ip = "127.0.0.1";
    if (fd >= 0) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(dest.port ? dest.port : 5060);
        // Connecting a UDP socket sends nothing. It only makes the kernel pick a route, and
        // getsockname then tells the source address of that route. If any step fails the loopback
        // address set above stays.
        if (inet_pton(AF_INET, dest.addr, &sa.sin_addr) == 1 && connect(fd, (sockaddr *)&sa, sizeof(sa)) == 0) {
            socklen_t len = sizeof(sa);
            char text[INET_ADDRSTRLEN];
            if (getsockname(fd, (sockaddr *)&sa, &len) == 0 && inet_ntop(AF_INET, &sa.sin_addr, text, sizeof(text)))
                ip = text;
        }
        close(fd);
    }
    return ip;
}

namespace {

Transc *NewTransc(Stack *s, StkAppHandle app) {
    // Makes a transaction of either side without asking for room; TranscRoom is the caller's
    // business. The transmitter is created along with it, so tc->trx can be used without a null
    // check as long as the transaction lives.
    auto *tc = new Transc;
    tc->stack = s;
    tc->app = app;
    Register(tc, Kind::Transc);
    // dns gets its own entry because its address is handed to the application as a handle.
    Register(&tc->dns, Kind::DnsList);
    tc->trx = new Trx;
    tc->trx->stack = s;
    tc->trx->transc = tc;
    Register(tc->trx, Kind::Trx);
    // Appended at the end, which keeps the list in order of age.
    s->transcs.push_back(tc);
    CountUse(s, STK_RES_TRANSACTIONS, 1);
    return tc;
}

}  // namespace

bool HasTag(osip_to_t *to) {
    osip_generic_param_t *t = nullptr;
    // A tag in the To header is the sign that a request belongs to an existing dialog.
    return osip_generic_param_get_byname(&to->gen_params, (char *)"tag", &t) == 0 && t;
}

// Copies from the request what ties a response to it: the Vias, From, To, Call-ID and CSeq. The
// caller owns the result.
osip_message_t *BuildResponse(const osip_message_t *req, uint16_t code, const char *reason, const std::string &tag) {
    osip_message_t *r = nullptr;
    osip_message_init(&r);
    osip_message_set_version(r, osip_strdup("SIP/2.0"));
    osip_message_set_status_code(r, code);
    // An empty reason counts as none: osip's phrase for the code is used, and "Unknown" if it has
    // none.
    const char *phrase = reason && *reason ? reason : osip_message_get_reason(code);
    osip_message_set_reason_phrase(r, osip_strdup(phrase && *phrase ? phrase : "Unknown"));
    // The whole Via list is copied in its order, because a response travels back along it hop by
    // hop.
    for (int i = 0; i < osip_list_size(&req->vias); i++) {
        osip_via_t *v = nullptr;
        osip_via_clone((osip_via_t *)osip_list_get(&req->vias, i), &v);
        osip_list_add(&r->vias, v, -1);
    }
    if (req->from) osip_from_clone(req->from, &r->from);
    if (req->to) osip_to_clone(req->to, &r->to);
    if (req->call_id) osip_call_id_clone(req->call_id, &r->call_id);
    if (req->cseq) osip_cseq_clone(req->cseq, &r->cseq);
    // A To tag that came with the request is kept. A new one is added to any answer above 100; a
    // 100 only says that the request arrived and sets up nothing.
    if (r->to && code > 100 && !HasTag(r->to)) osip_to_set_tag(r->to, osip_strdup(tag.c_str()));
    return r;
}

namespace {

// Hands a message to the machine and runs it.
void SendOnMachine(Transc *tc, Msg *msg) {
    // The body has to be written back and osip's stored text discarded first, or changes made by a
    // handler would not reach the wire.
    msg->FlushBody();
    osip_message_force_update(msg->m);
    // The machine takes over and frees the message it is given. It gets a clone, so the
    // transaction's own message stays valid for the application.
    osip_message_t *copy = nullptr;
    if (osip_message_clone(msg->m, &copy) != 0) {
        RaiseState(tc, STK_TRANSC_STATE_MSG_SEND_FAILURE, STK_TRANSC_REASON_LOCAL_FAILURE);
        RaiseState(tc, STK_TRANSC_STATE_TERMINATED, STK_TRANSC_REASON_LOCAL_FAILURE);
        return;
    }
    osip_transaction_add_event(tc->tr, osip_new_outgoing_sipmessage(copy));
    RunMachines(tc->stack);
}

void DefaultAnswer(Transc *tc);

void RespondNow(Transc *tc, uint16_t code, const std::string &reason) {
    // Without a machine there is nothing to send on, and without the request there is nothing to
    // build a response from.
    if (!tc->tr || !tc->received) return;
    TranscRespondWith(tc, BuildResponse(tc->received->m, code, reason.c_str(), RandomToken(10)));
}

}  // namespace

void TranscRespondWith(Transc *tc, osip_message_t *resp) {
    Stack *s = tc->stack;
    if (!tc->tr) {
        // This function owns resp from the moment it is called, so it frees it when the machine is
        // already gone.
        osip_message_free(resp);
        return;
    }
    // Responses queued one after another (a 180 and then the 200) each leave.
    Msg *out = NewMsg(s, resp);
    uint16_t code = (uint16_t)resp->status_code;
    // The final code is stored right away and not when the response leaves. A second final answer
    // is thus refused by stk_transc_respond, and EndUnanswered leaves the transaction alone while
    // the first is still queued. Provisional codes do not count as an answer.
    if (code >= 200) tc->code = code;
    Post(s, [s, tc, code, out]() {
        // The transaction may have ended while the response waited, and the message then has no
        // other owner.
        if (!IsLive(tc, Kind::Transc) || tc->dead || !tc->tr) {
            FreeMsg(out);
            return;
        }
        if (tc->out) FreeMsg(tc->out);
        tc->out = out;
        // The owner, or else the application that took the request, gets the last chance to change
        // the message. Either may end the transaction in doing so, hence the check that follows.
        std::shared_ptr<TranscOwner> owner = tc->owner;
        if (owner) {
            if (owner->toSend) owner->toSend(tc);
        } else if (tc->appTakes && s->transcH.msgToSend) {
            s->transcH.msgToSend(reinterpret_cast<StkTransc>(tc), tc->app, reinterpret_cast<StkMsg>(tc->out));
        }
        if (!IsLive(tc, Kind::Transc) || tc->dead || !tc->tr) return;
        SendOnMachine(tc, tc->out);
        // Raised after the machine has run. If sending failed, the transaction is already dead and
        // this event is dropped.
        if (code >= 200 && IsLive(tc, Kind::Transc))
            RaiseState(tc, STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_SENT, STK_TRANSC_REASON_UNDEFINED);
    });
}

namespace {

void DefaultAnswer(Transc *tc) {
    const char *m = tc->method.c_str();
    // DefaultAnswer speaks for requests nobody took. A To tag means a dialog that nobody here
    // knows, which gets 481, as do BYE and CANCEL; OPTIONS outside a dialog gets 200 with the
    // methods supported, and the rest get 501.
    bool inDialog = tc->received->m->to && HasTag(tc->received->m->to);
    if (strcmp(m, "OPTIONS") == 0 && !inDialog) {
        if (!tc->tr) return;
        osip_message_t *r = BuildResponse(tc->received->m, 200, nullptr, RandomToken(10));
        osip_message_set_allow(r, "INVITE, ACK, CANCEL, BYE, OPTIONS, INFO, NOTIFY, REFER, MESSAGE");
        if (tc->stack->cfg.supported[0]) osip_message_set_supported(r, tc->stack->cfg.supported);
        TranscRespondWith(tc, r);
    } else if (inDialog || strcmp(m, "BYE") == 0 || strcmp(m, "CANCEL") == 0) {
        RespondNow(tc, 481, "");
    } else {
        RespondNow(tc, 501, "");
    }
}

// A request the full store has no place for: 503 without a transaction.
void RefuseStateless(Stack *s, const osip_message_t *req, const StkTransportAddr_t &from, Conn *conn) {
    osip_message_t *r = BuildResponse(req, 503, nullptr, RandomToken(10));
    char *text = nullptr;
    size_t len = 0;
    if (osip_message_to_str(r, &text, &len) == 0) {
        // A local copy of the pointer is passed, so whatever TransportSend does to it does not
        // reach the caller's connection.
        Conn *c = conn;
        TransportSend(s, std::string(text, len), from, conn ? &c : nullptr);
        osip_free(text);
    }
    osip_message_free(r);
}

void StartServer(Stack *s, osip_event_t *evt, const std::string &raw, const StkTransportAddr_t &from, Conn *conn) {
    // Room is asked for before anything is created. Requests of a known dialog may go beyond the
    // bound; a stranger's may not. Refused or not, the event has to be freed here unless a machine
    // takes it.
    if (!TranscRoom(s, LegKnowsRequest(s, evt->sip) ? TranscClaim::Dialog : TranscClaim::Stranger, &from)) {
        RefuseStateless(s, evt->sip, from, conn);
        osip_event_free(evt);
        return;
    }
    osip_transaction_t *tr = osip_create_transaction(s->osip, evt);
    if (!tr) {
        osip_event_free(evt);
        return;
    }
    Transc *tc = NewTransc(s, 0);
    tc->server = true;
    tc->createdMs = NowMs();
    tc->tr = tr;
    tc->from = from;
    tc->conn = conn;
    tc->method = evt->sip->sip_method;
    // The link has to exist before the machine runs, or its callbacks would find no transaction.
    osip_transaction_set_your_instance(tr, tc);
    // Timer J keeps the answer ready for repeated requests: 64 x T1, or 32000 ms for a T1 of 500,
    // over UDP and not at all on a reliable transport.
    if (tr->nist_context) tr->nist_context->timer_j_length = Reliable(from) ? 0 : (int)(64 * s->cfg.t1Ms);
    if (tr->ist_context) {
        tr->ist_context->timer_i_length = Reliable(from) ? 0 : (int)s->cfg.t4Ms;
        if (!Reliable(from)) tr->ist_context->timer_g_length = (int)s->cfg.t1Ms;
        tr->ist_context->timer_h_length = (int)(64 * s->cfg.t1Ms);
    }
    osip_message_t *copy = nullptr;
    // Cloned before the event is added, because the machine owns the event and its message from
    // then on.
    osip_message_clone(evt->sip, &copy);
    tc->received = NewMsg(s, copy);
    tc->received->raw = raw;
    osip_transaction_add_event(tr, evt);
    RunMachines(s);
    // Call legs are asked first. What they take is theirs to answer, and the application is not
    // told of it here.
    if (LegTakesRequest(s, tc)) return;
    if (tc->method == "INVITE" || tc->method == "CANCEL") {  // call legs' alone, never the application's
        bool inDialog = tc->received->m->to && HasTag(tc->received->m->to);
        // CANCEL, or an INVITE with a To tag, names something that does not exist here and gets
        // 481. An INVITE for a new call that no leg took gets 501.
        RespondNow(tc, tc->method == "CANCEL" || inDialog ? 481 : 501, "");
        return;
    }
    // The application is asked from the event queue, not from the middle of reading the network.
    // It must set takes to get the request; left at 0, DefaultAnswer replies.
    Post(s, [s, tc]() {
        if (!IsLive(tc, Kind::Transc) || tc->dead) return;
        int32_t takes = 0;
        if (s->transcH.created) s->transcH.created(reinterpret_cast<StkTransc>(tc), &tc->app, &takes);
        if (!IsLive(tc, Kind::Transc) || tc->dead) return;
        tc->appTakes = takes != 0;
        if (!tc->appTakes) {
            DefaultAnswer(tc);
            return;
        }
        if (RefusedContent(tc)) return;
        // The message is delivered before the state event, the same order as on the client side.
        if (s->transcH.msgReceived)
            s->transcH.msgReceived(reinterpret_cast<StkTransc>(tc), tc->app, reinterpret_cast<StkMsg>(tc->received));
        RaiseState(tc, STK_TRANSC_STATE_GENERAL_REQUEST_RCVD, STK_TRANSC_REASON_NEW_REQUEST_RCVD);
    });
}

}  // namespace

void TranscInit(Stack *s) {
    osip_set_cb_send_message(s->osip, SendCb);
    // One function serves all the codes of each kind, so a type that is added to osip's list needs
    // no new registration.
    for (int t = 0; t < OSIP_MESSAGE_CALLBACK_COUNT; t++) osip_set_message_callback(s->osip, t, OnMessage);
    for (int t = 0; t < OSIP_KILL_CALLBACK_COUNT; t++) osip_set_kill_transaction_callback(s->osip, t, OnKill);
    for (int t = 0; t < OSIP_TRANSPORT_ERROR_CALLBACK_COUNT; t++)
        osip_set_transport_error_callback(s->osip, t, OnTransportError);
}

void TranscDestroyAll(Stack *s) {
    // Works on a copy, since FreeTransc removes each entry from the stack's own list.
    std::vector<Transc *> all = s->transcs;
    for (Transc *tc : all) FreeTransc(tc);
    // Machines dropped earlier may still wait in this queue. They have to be freed while the osip
    // object exists.
    RunLater(s);
}

void InputMessage(Stack *s, const char *data, size_t len, const StkTransportAddr_t &from, Conn *conn) {
    if (len < 8) return;  // keep-alive CRLFs and noise
    if (!InputChecked(s, data, len, from, conn)) return;
    std::string text;
    ParserText(data, len, &text);
    osip_event_t *evt = osip_parse(text.data(), text.size());
    osip_message_t *m = evt ? evt->sip : nullptr;
    // The headers required here are used further on without a check, for instance when the
    // response is built or the method is read. Relaxing this test means checking there.
    if (!m || !m->call_id || !m->cseq || !m->cseq->method || !m->from || !m->to || osip_list_size(&m->vias) == 0 ||
        (MSG_IS_REQUEST(m) && (!m->req_uri || !m->sip_method))) {
        if (evt) osip_event_free(evt);
        InputUnreadable(s, data, len, from, conn, "Malformed Message");
        return;
    }
    if (MSG_IS_REQUEST(m) && conn && !conn->haveAlias) {
        // The connection's alias: where the peer says it takes requests.
        auto *via = (osip_via_t *)osip_list_get(&m->vias, 0);
        in_addr probe;
        if (via && via->host && inet_pton(AF_INET, via->host, &probe) == 1) {
            // Starts as a copy of the peer, which keeps the transport, and then takes address and
            // port from the topmost Via. A Via with a host name is passed over, as only an IPv4
            // address can be compared with a destination. The first request that has one decides.
            conn->alias = conn->peer;
            snprintf(conn->alias.addr, sizeof(conn->alias.addr), "%s", via->host);
            conn->alias.port = via->port ? (uint16_t)atoi(via->port) : 5060;
            conn->haveAlias = true;
        }
    }
    // Notes in the topmost Via the address and port the request really came from, so that the
    // answer gets back through an address translation.
    if (MSG_IS_REQUEST(m)) osip_message_fix_last_via_header(m, from.addr, from.port);
    s->inputFrom = from;
    s->inputRaw.assign(data, len);
    if (MSG_IS_RESPONSE(m)) {
        // On success osip owns the event; on any other result it is still ours to free. A response
        // no machine expects may belong to a call leg, so that is tried before it is dropped.
        if (osip_find_transaction_and_add_event(s->osip, evt) != 0) {
            LegInputStrayResponse(s, m, from);
            osip_event_free(evt);
        }
        RunMachines(s);
        return;
    }
    if (osip_find_transaction_and_add_event(s->osip, evt) == 0) {  // a retransmission
        RunMachines(s);
        return;
    }
    if (MSG_IS_ACK(m)) {  // ACK of a 2xx belongs to a call leg
        LegInputAck(s, m, from, conn);
        osip_event_free(evt);
        return;
    }
    StartServer(s, evt, std::string(data, len), from, conn);
}

// A request the application took but never answered would hold its
// transaction for good: it ends after the general request time-out.
static void EndUnanswered(Stack *s) {
    uint64_t now = NowMs();
    // Time runs from the creation of the transaction, and provisional answers do not extend it.
    // INVITE is left out because a call may ring for longer than any general time-out.
    uint32_t limit = GeneralTimeoutMs(s);
    std::vector<Transc *> all = s->transcs;
    for (Transc *tc : all)
        if (tc->server && tc->code == 0 && !tc->dead && tc->tr && tc->method != "INVITE" && now - tc->createdMs >= limit) {
            SysLog("siptk: %s request left unanswered; transaction ended", tc->method.c_str());
            DropMachine(tc);
            RaiseState(tc, STK_TRANSC_STATE_TERMINATED, STK_TRANSC_REASON_TIME_OUT);
        }
}

void TranscRunTimers(Stack *s) {
    // The order matters: unanswered requests end first, the osip calls turn expired timers into
    // events, RunMachines acts on them, and FixTimers comes after it because a retransmission
    // makes the machine set an interval of its own.
    EndUnanswered(s);
    osip_timers_nict_execute(s->osip);
    osip_timers_nist_execute(s->osip);
    osip_timers_ict_execute(s->osip);
    osip_timers_ist_execute(s->osip);
    RunMachines(s);
    FixTimers(s);
    LegRunTimers(s);
}

uint64_t TranscNextTimerMs(Stack *s) {
    // Finds the time of the next timer, so that poll does not sleep past it. Only timers that
    // count in the machine's present state are looked at: the old start time of another would lie
    // in the past and make poll spin without waiting.
    uint64_t next = UINT64_MAX;
    for (Transc *tc : s->transcs) {
        osip_transaction_t *tr = tc->tr;
        if (!tr) continue;
        if (tr->nict_context) {
            auto *c = tr->nict_context;
            if ((tr->state == NICT_TRYING || tr->state == NICT_PROCEEDING) && c->timer_e_length > 0)
                next = std::min(next, TimerMs(c->timer_e_start));
            if (tr->state == NICT_TRYING || tr->state == NICT_PROCEEDING) next = std::min(next, TimerMs(c->timer_f_start));
            if (tr->state == NICT_COMPLETED) next = std::min(next, TimerMs(c->timer_k_start));
        }
        if (tr->nist_context && tr->state == NIST_COMPLETED) next = std::min(next, TimerMs(tr->nist_context->timer_j_start));
        // The counterpart of EndUnanswered, with the same condition on method and code. If one
        // changes the other has to follow, or the end comes late.
        if (tc->server && tc->code == 0 && tc->method != "INVITE") next = std::min(next, tc->createdMs + GeneralTimeoutMs(s));
        if (tr->ict_context) {
            auto *c = tr->ict_context;
            if (tr->state == ICT_CALLING && c->timer_a_length > 0) next = std::min(next, TimerMs(c->timer_a_start));
            if (tr->state == ICT_CALLING) next = std::min(next, TimerMs(c->timer_b_start));
            if (tr->state == ICT_COMPLETED) next = std::min(next, TimerMs(c->timer_d_start));
        }
        if (tr->ist_context && tr->state == IST_COMPLETED) {
            auto *c = tr->ist_context;
            // A length of zero or less means that the answer is not repeated, so the start time
            // says nothing.
            if (c->timer_g_length > 0) next = std::min(next, TimerMs(c->timer_g_start));
            next = std::min(next, TimerMs(c->timer_h_start));
        }
        if (tr->ist_context && tr->state == IST_CONFIRMED) next = std::min(next, TimerMs(tr->ist_context->timer_i_start));
    }
    return std::min(next, LegNextTimerMs(s));
}

void TranscConnClosed(Stack *s, Conn *c) {
    for (Transc *tc : s->transcs) {
        if (tc->conn != c) continue;
        // Cleared for servers too, so that a later answer does not use a connection that is gone.
        tc->conn = nullptr;
        // A client still waiting for its final response cannot get it any more and fails at once
        // instead of at its time-out. One that has its answer is left to finish. RaiseState only
        // queues events, so the list does not change under this loop.
        if (!tc->server && tc->tr && (tc->state == STK_TRANSC_STATE_GENERAL_REQUEST_SENT ||
                                      tc->state == STK_TRANSC_STATE_GENERAL_PROCEEDING)) {
            DropMachine(tc);
            RaiseState(tc, STK_TRANSC_STATE_MSG_SEND_FAILURE, STK_TRANSC_REASON_NETWORK_ERROR);
            RaiseState(tc, STK_TRANSC_STATE_TERMINATED, STK_TRANSC_REASON_NETWORK_ERROR);
        }
    }
}

namespace {

// A server transaction whose answer is out and that only waits for copies
// of its request (or an INVITE's for its ACK, or after it): its place can
// go to a new request. A copy coming later is then a new request, answered
// anew.
bool Finished(const Transc *tc) {
    const osip_transaction_t *tr = tc->tr;
    if (!tc->server || !tr) return false;
    // Completed means that the final answer has been handed to the machine; one still in the queue
    // does not count, and its transaction keeps its place.
    if (tr->nist_context) return tr->state == NIST_COMPLETED;
    return tr->ist_context && (tr->state == IST_COMPLETED || tr->state == IST_CONFIRMED);
}

bool SameSender(const StkTransportAddr_t &a, const StkTransportAddr_t &b) {
    return a.transport == b.transport && a.port == b.port && strcmp(a.addr, b.addr) == 0;
}

void GivePlace(Stack *s, Transc *tc, const char *why) {
    NoteStoreFull(s, why);
    // The memory is freed later by the queued event, but RaiseState marks the transaction dead at
    // once and TranscRoom no longer counts it, so its place is free for the request at hand.
    s->madeRoom++;
    DropMachine(tc);
    RaiseState(tc, STK_TRANSC_STATE_TERMINATED, STK_TRANSC_REASON_NORMAL_TERMINATION);
}

bool Refuse(Stack *s, const char *why) {
    NoteStoreFull(s, why);
    s->refusedFull++;
    return false;
}

}  // namespace

bool TranscRoom(Stack *s, TranscClaim claim, const StkTransportAddr_t *from) {
    // Decides whether one more transaction may start, ending a finished one if that makes the
    // room. The bound applies to live transactions; dead ones waiting for their event are not
    // counted.
    const size_t bound = s->cfg.maxTransactions;
    size_t live = 0, senders = 0;
    Transc *finished = nullptr, *sendersFinished = nullptr;  // the oldest of each
    for (Transc *tc : s->transcs) {
        if (tc->dead) continue;
        live++;
        const bool same = from && tc->server && SameSender(tc->from, *from);
        senders += same;
        if (!Finished(tc)) continue;
        // The list runs from oldest to newest, so the first match is the oldest, whose repeated
        // requests are the least likely to come.
        if (!finished) finished = tc;
        if (same && !sendersFinished) sendersFinished = tc;
    }
    // One sender holds at most three quarters of the places: the rest stay
    // for the others whatever it sends.
    if (claim == TranscClaim::Stranger && senders >= bound - bound / 4) {
        if (sendersFinished) {
            GivePlace(s, sendersFinished, "a sender's answered requests give their place to its new ones");
            return true;
        }
        return Refuse(s, "a sender holding three quarters of it is answered 503 until one of its requests ends");
    }
    if (live < bound) return true;
    // When the store is full, a transaction that has given its answer makes way, whoever sent its
    // request.
    if (finished) {
        GivePlace(s, finished, "answered requests give their place to new ones");
        return true;
    }
    // The phone's own requests and those of its dialogs go beyond the bound,
    // by a quarter at most.
    if (claim != TranscClaim::Stranger && live < bound + bound / 4) return true;
    return Refuse(s, "new requests are answered 503 until one ends");
}

// Unlike stk_transc_create, this neither checks for room nor makes a request: the caller has to
// set tc->out before TranscSend.
Transc *NewClientTransc(Stack *s, StkAppHandle app) {
    Transc *tc = NewTransc(s, app);
    tc->createdMs = NowMs();
    return tc;
}

void TranscFail(Transc *tc, StkTranscReason_e reason) {
    if (tc->dead) return;
    // The machine goes first, so nothing more is sent while the two events wait in the queue.
    DropMachine(tc);
    RaiseState(tc, STK_TRANSC_STATE_MSG_SEND_FAILURE, reason);
    RaiseState(tc, STK_TRANSC_STATE_TERMINATED, reason);
}

void TranscEnd(Transc *tc) {
    if (tc->dead) return;
    DropMachine(tc);
    // Frees the machine here and now, so this call must not be made from inside an osip callback.
    // The transaction itself lives on until its Terminated event is delivered.
    RunLater(tc->stack);
    RaiseState(tc, STK_TRANSC_STATE_TERMINATED, STK_TRANSC_REASON_NORMAL_TERMINATION);
}

// Client side: once the destination is known the request leaves.
void TranscSend(Transc *tc) {
    Stack *s = tc->stack;
    if (!IsLive(tc, Kind::Transc) || tc->dead) return;
    std::shared_ptr<TranscOwner> owner = tc->owner;
    // Two hooks run in turn: after the first, the destination may still be changed through the
    // transmitter; the second sees the message about to leave. An owner takes the place of the
    // application's handlers in both.
    if (owner) {
        if (owner->resolved) owner->resolved(tc);
    } else if (s->transcH.finalDestResolved) {
        s->transcH.finalDestResolved(reinterpret_cast<StkTransc>(tc), tc->app, reinterpret_cast<StkMsg>(tc->out));
    }
    if (!IsLive(tc, Kind::Transc) || tc->dead) return;
    // Read after the first hook, so a destination set there is the one the timers below are chosen
    // for.
    if (tc->trx->haveDest) tc->dest = tc->trx->dest;
    if (owner) {
        if (owner->toSend) owner->toSend(tc);
    } else if (s->transcH.msgToSend) {
        s->transcH.msgToSend(reinterpret_cast<StkTransc>(tc), tc->app, reinterpret_cast<StkMsg>(tc->out));
    }
    if (!IsLive(tc, Kind::Transc) || tc->dead) return;
    // Done after both hooks, because either of them may have edited the message.
    tc->out->FlushBody();
    osip_message_force_update(tc->out->m);
    osip_transaction_t *tr = nullptr;
    bool invite = tc->method == "INVITE";
    if (osip_transaction_init(&tr, invite ? ICT : NICT, s->osip, tc->out->m) != 0) {
        RaiseState(tc, STK_TRANSC_STATE_MSG_SEND_FAILURE, STK_TRANSC_REASON_LOCAL_FAILURE);
        RaiseState(tc, STK_TRANSC_STATE_TERMINATED, STK_TRANSC_REASON_LOCAL_FAILURE);
        return;
    }
    tc->tr = tr;
    osip_transaction_set_your_instance(tr, tc);
    uint64_t now = NowMs();
    if (invite) {
        // Timer A from T1 (doubling in the machine), B at 64 x T1, D 32 s.
        auto *ic = tr->ict_context;
        // Used twice: the machine sets timers from its built-in values when it first sends, so
        // ours are put in before and again after. The time was read once above, so both calls arm
        // the same moments.
        auto armInvite = [&]() {
            ic->timer_a_length = Reliable(tc->dest) ? -1 : (int)s->cfg.t1Ms;
            if (ic->timer_a_length > 0) SetTimer(&ic->timer_a_start, now + s->cfg.t1Ms);
            else ic->timer_a_start.tv_sec = -1;  // the machine's mark for "no timer A"
            // 32000 ms for a T1 of 500: the time after which an INVITE without any answer is given
            // up.
            ic->timer_b_length = (int)(64 * s->cfg.t1Ms);
            SetTimer(&ic->timer_b_start, now + 64 * s->cfg.t1Ms);
            ic->timer_d_length = Reliable(tc->dest) ? 0 : 32000;
        };
        armInvite();
        // Queued before the send, so that "request sent" comes ahead of a failure the send itself
        // may raise.
        RaiseState(tc, STK_TRANSC_STATE_GENERAL_REQUEST_SENT, STK_TRANSC_REASON_UNDEFINED);
        SendOnMachine(tc, tc->out);
        // If sending failed, tc->tr is null and the machine behind tr may already be freed, so
        // tc->tr has to be tested first.
        if (tc->tr && tr->ict_context) armInvite();
        return;
    }
    auto *c = tr->nict_context;
    uint32_t timeout = GeneralTimeoutMs(s);
    auto arm = [&]() {
        c->timer_e_length = Reliable(tc->dest) ? -1 : (int)s->cfg.t1Ms;
        if (c->timer_e_length > 0) SetTimer(&c->timer_e_start, now + s->cfg.t1Ms);
        c->timer_f_length = (int)timeout;
        SetTimer(&c->timer_f_start, now + timeout);
    };
    // The starting value for the doubling in FixTimers.
    tc->interval = s->cfg.t1Ms;
    arm();
    if (c->timer_e_length <= 0) c->timer_e_start.tv_sec = -1;  // the machine's mark for "no timer E"
    // Timer K absorbs repeated final responses for T4, which only an unreliable transport can
    // bring.
    c->timer_k_length = Reliable(tc->dest) ? 0 : (int)s->cfg.t4Ms;
    RaiseState(tc, STK_TRANSC_STATE_GENERAL_REQUEST_SENT, STK_TRANSC_REASON_UNDEFINED);
    SendOnMachine(tc, tc->out);
    // The same rule as for INVITE: tr may only be touched while tc->tr is still set.
    if (tc->tr && tr->nict_context) {
        // The first send sets the machine's timers: put ours back.
        arm();
        // Tells FixTimers that the first send is dealt with. Otherwise it could be taken for a
        // repeat.
        tc->seenSends = tc->sends;
        tc->lastOsipState = tr->state;
    }
}

}  // namespace stk

using namespace stk;

static Transc *LiveTransc(StkTransc h) {
    Transc *tc = Live<Transc>(h, Kind::Transc);
    return tc;
}

#define NEED(p) \
    if (!(p)) return STK_ERR_NULL_PTR

int stk_transc_create(StkTranscMgr mgr, StkAppHandle app, StkTransc *out) {
    NEED(out);
    Mgr *m = LiveMgr(mgr, &Stack::transcMgr);
    if (!m || !IsLive(m->stack, Kind::Stack)) return STK_ERR_NOT_FOUND;
    Stack *s = m->stack;
    // The application's own requests may use the extra quarter above the bound.
    if (!TranscRoom(s, TranscClaim::Own)) return STK_ERR_OUT_OF_RESOURCES;
    Transc *tc = NewTransc(s, app);
    osip_message_t *req = nullptr;
    // An empty request is there from the start, so the application can add headers through
    // stk_transc_get_outbound_msg before stk_transc_request fills in the rest.
    osip_message_init(&req);
    tc->out = NewMsg(s, req);
    *out = reinterpret_cast<StkTransc>(tc);
    return STK_OK;
}

int stk_transc_set_app_handle(StkTransc h, StkAppHandle app) {
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    tc->app = app;
    return STK_OK;
}

int stk_transc_get_app_handle(StkTransc h, StkAppHandle *out) {
    NEED(out);
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    *out = tc->app;
    return STK_OK;
}

int stk_transc_get_state(StkTransc h, StkTranscState_e *out) {
    NEED(out);
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    *out = tc->state;
    return STK_OK;
}

int stk_transc_get_method(StkTransc h, char *buf, size_t size, size_t *needed) {
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    // A client transaction has no method until stk_transc_request has set it.
    if (tc->method.empty()) return STK_ERR_NOT_FOUND;
    return CopyOut(tc->method, buf, size, needed);
}

int stk_transc_get_response_code(StkTransc h, uint16_t *out) {
    NEED(out);
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    // Zero means no final answer yet. On a server this is the code we sent, on a client the one
    // received, or 408 after a time-out.
    if (tc->code == 0) return STK_ERR_NOT_FOUND;
    *out = tc->code;
    return STK_OK;
}

int stk_transc_get_received_msg(StkTransc h, StkMsg *out) {
    NEED(out);
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    if (!tc->received) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkMsg>(tc->received);
    return STK_OK;
}

int stk_transc_get_outbound_msg(StkTransc h, StkMsg *out) {
    NEED(out);
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    if (!tc->out) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkMsg>(tc->out);
    return STK_OK;
}

int stk_transc_get_received_from(StkTransc h, StkTransportAddr_t *out) {
    NEED(out);
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    if (!tc->server) return STK_ERR_NOT_FOUND;
    *out = tc->from;
    return STK_OK;
}

int stk_transc_get_current_dest(StkTransc h, StkTransportAddr_t *out) {
    NEED(out);
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    if (tc->server) {
        *out = tc->from;
        return STK_OK;
    }
    // The address stays empty until the name is resolved, although transport and port are known
    // earlier.
    if (!tc->dest.addr[0]) return STK_ERR_NOT_FOUND;
    *out = tc->dest;
    return STK_OK;
}

int stk_transc_get_transmitter(StkTransc h, StkTransmitter *out) {
    NEED(out);
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkTransmitter>(tc->trx);
    return STK_OK;
}

int stk_transc_get_dns_list(StkTransc h, StkDnsList *out) {
    NEED(out);
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    *out = reinterpret_cast<StkDnsList>(&tc->dns);
    return STK_OK;
}

int stk_transc_set_local_addr(StkTransc h, StkTransport_e transport, StkAddrType_e type, const char *addr,
                              uint16_t port) {
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    int rv = SetLocalAddr(&tc->local, transport, type, addr, port);
    // A refused address leaves the flag as it was, so an earlier valid choice goes on counting.
    if (rv == STK_OK) tc->haveLocal = true;
    return rv;
}

// A To or From header text for the request; one line only.
static int SetPartyText(StkTransc h, const char *text, std::string Transc::*field) {
    NEED(text);
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    // A line break would end the header and let the rest of the text pass as further headers.
    if (strpbrk(text, "\r\n")) return STK_ERR_PARSE;
    tc->*field = text;
    return STK_OK;
}

int stk_transc_set_to_text(StkTransc h, const char *text) { return SetPartyText(h, text, &Transc::toText); }
int stk_transc_set_from_text(StkTransc h, const char *text) { return SetPartyText(h, text, &Transc::fromText); }

int stk_transc_new_address(StkTransc h, StkAddress *out) {
    NEED(out);
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    auto a = std::make_unique<Addr>();
    osip_uri_init(&a->uri);
    // The handle stays valid when the vector grows, because the object sits on the heap and only
    // its owner moves. It lives as long as the transaction.
    Register(a.get(), Kind::Addr);
    *out = reinterpret_cast<StkAddress>(a.get());
    tc->addrs.push_back(std::move(a));
    return STK_OK;
}

int stk_transc_set_outbound(StkTransc h, const StkOutboundDetails_t *d) {
    NEED(d);
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    bool ip = d->ipAddr && *d->ipAddr, host = d->hostName && *d->hostName;
    // Address and host name exclude each other. Giving neither clears an outbound destination set
    // before.
    if (ip && host) return STK_ERR_BAD_PARAM;
    tc->outboundIp = ip ? d->ipAddr : "";
    tc->outboundHost = host ? d->hostName : "";
    tc->outbound = *d;
    // The struct is copied, but its two pointers lead to the caller's memory. The texts have their
    // own copies, and the pointers are cleared so that nobody follows them.
    tc->outbound.ipAddr = nullptr;
    tc->outbound.hostName = nullptr;
    return STK_OK;
}

int stk_transc_force_outbound(StkTransc h, int32_t on) {
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    tc->forceOutbound = on != 0;
    return STK_OK;
}

// Strips "To:" / "From:" from a header text.
static std::string HeaderValue(const std::string &text) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) return text;
    std::string name = text.substr(0, colon);
    // The text before the first colon is removed only if it is a header name, long or compact.
    // "To: <sip:a@b>" becomes "<sip:a@b>", while a bare "<sip:a@b>" has "<sip" before its colon
    // and stays whole.
    for (const char *n : {"To", "t", "From", "f"})
        if (IEquals(name, n)) {
            size_t b = text.find_first_not_of(" \t", colon + 1);
            return b == std::string::npos ? "" : text.substr(b);
        }
    return text;
}

// The first Route of a request (a copy the caller frees), or null.
static osip_route_t *TopRoute(osip_message_t *m) {
    osip_route_t *r = nullptr;
    if (osip_list_size(&m->routes) > 0) {
        osip_route_clone((osip_route_t *)osip_list_get(&m->routes, 0), &r);
        return r;
    }
    // A Route added as a plain header is not in osip's parsed list, so it is looked for by name as
    // well. The first one found decides, even if it does not parse; the result is then null.
    for (int i = 0; i < osip_list_size(&m->headers); i++) {
        auto *hd = (osip_header_t *)osip_list_get(&m->headers, i);
        if (!hd->hname || !hd->hvalue || !IEquals(hd->hname, "Route")) continue;
        std::string v = hd->hvalue;
        size_t gt = v.find('>');
        // "<sip:a>, <sip:b>" becomes "<sip:a>".
        if (gt != std::string::npos) v.erase(gt + 1);  // the first of a list
        osip_route_init(&r);
        if (osip_route_parse(r, v.c_str()) != 0 || !r->url || !r->url->host) {
            osip_route_free(r);
            r = nullptr;
        }
        return r;
    }
    return nullptr;
}

int stk_transc_request(StkTransc h, const char *method, StkAddress requestUri) {
    NEED(method);
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    Addr *ru = Live<Addr>(requestUri, Kind::Addr);
    if (!ru || !ru->uri || !ru->uri->host) return STK_ERR_BAD_PARAM;
    // A transaction carries one request: after the first its machine, or its state, turns a second
    // call away.
    if (tc->server || tc->state != STK_TRANSC_STATE_IDLE || tc->dead || tc->tr) return STK_ERR_BAD_STATE;
    std::string meth = method;
    if (meth.empty() || meth.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) return STK_ERR_BAD_PARAM;
    if (meth == "INVITE" || meth == "ACK" || meth == "CANCEL") return STK_ERR_NOT_SUPPORTED;  // call legs
    Stack *s = tc->stack;

    // Destination: the outbound details for a request outside a dialog, or
    // always when forced; else the first Route (loose routing); else the
    // Request-URI.
    bool inDialog = false;
    if (!tc->toText.empty()) {
        osip_to_t *t = nullptr;
        osip_to_init(&t);
        // The To text is parsed only to learn whether it has a tag, and with it whether the
        // request belongs to a dialog.
        inDialog = osip_to_parse(t, HeaderValue(tc->toText).c_str()) == 0 && HasTag(t);
        osip_to_free(t);
    }
    bool useOutbound = (!tc->outboundIp.empty() || !tc->outboundHost.empty()) && (tc->forceOutbound || !inDialog);
    osip_route_t *route = useOutbound ? nullptr : TopRoute(tc->out->m);
    // target points into the Route copy or into the caller's address, so transport, host and port
    // are taken from it before the copy is freed below.
    const osip_uri_t *target = route && route->url && route->url->host ? route->url : ru->uri;
    StkTransportAddr_t dest{};
    osip_uri_param_t *tp = nullptr;
    osip_uri_uparam_get_byname(const_cast<osip_uri_t *>(target), (char *)"transport", &tp);
    dest.transport = tp && tp->gvalue ? TransportFromName(tp->gvalue) : STK_TRANSPORT_UNDEFINED;
    std::string host = target->host;
    uint16_t port = target->port ? (uint16_t)atoi(target->port) : 0;
    if (route) osip_route_free(route);
    if (useOutbound) {
        host = !tc->outboundIp.empty() ? tc->outboundIp : tc->outboundHost;
        port = tc->outbound.port;
        // An outbound setting without a transport leaves the one named in the Request-URI in
        // force.
        if (tc->outbound.transport != STK_TRANSPORT_UNDEFINED) dest.transport = tc->outbound.transport;
    }
    // Without a transport from the URI or the outbound details, the local address decides, and UDP
    // is the last resort.
    if (dest.transport == STK_TRANSPORT_UNDEFINED)
        dest.transport = tc->haveLocal && tc->local.transport != STK_TRANSPORT_UNDEFINED ? tc->local.transport
                                                                                        : STK_TRANSPORT_UDP;
    if (dest.transport == STK_TRANSPORT_SCTP) return STK_ERR_NOT_SUPPORTED;
    if (!TransportUsable(s, dest.transport)) return STK_ERR_BAD_STATE;
    dest.port = port ? port : DefaultPort(dest.transport);

    // The request.
    osip_message_t *m = tc->out->m;
    osip_message_set_method(m, osip_strdup(meth.c_str()));
    osip_message_set_version(m, osip_strdup("SIP/2.0"));
    osip_uri_t *uri = nullptr;
    osip_uri_clone(ru->uri, &uri);
    osip_message_set_uri(m, uri);
    // Without a To text the Request-URI in angle brackets serves, and without a From text the To
    // value does.
    std::string to = tc->toText.empty() ? "<" + std::string([&] {
        char *t = nullptr;
        osip_uri_to_str(ru->uri, &t);
        std::string r = t ? t : "";
        osip_free(t);
        return r;
    }()) + ">" : HeaderValue(tc->toText);
    std::string from = tc->fromText.empty() ? to : HeaderValue(tc->fromText);
    if (osip_message_set_to(m, to.c_str()) != 0 || osip_message_set_from(m, from.c_str()) != 0) return STK_ERR_PARSE;
    // The new tag marks our side of the dialog. From must be set before it, since the tag is
    // attached to the parsed header.
    osip_from_set_tag(m->from, osip_strdup(RandomToken(10).c_str()));
    tc->method = meth;
    tc->dest = dest;

    Transc *t = tc;
    // The request leaves when the name is resolved, so STK_OK only says that this has begun. A
    // name that does not resolve shows up as a send failure event. The transaction may end while
    // the lookup runs, hence the check at the top of the function.
    DnsResolveSip(s, host, port, dest.transport, [s, t, host](DnsList list) {
        if (!IsLive(t, Kind::Transc) || t->dead) return;
        t->dns = list;
        if (list.ips.empty()) {
            SysLog("siptk: cannot resolve %s", host.c_str());
            RaiseState(t, STK_TRANSC_STATE_MSG_SEND_FAILURE, STK_TRANSC_REASON_GIVE_UP_DNS);
            RaiseState(t, STK_TRANSC_STATE_TERMINATED, STK_TRANSC_REASON_GIVE_UP_DNS);
            return;
        }
        // The first address is the one used; the whole list stays in t->dns.
        t->dest = list.ips[0];
        // Headers that depend on the local address.
        osip_message_t *m = t->out->m;
        const StkTransportAddr_t &own = OwnLocal(s, t->dest.transport).addr;
        // A local address chosen by the caller goes first. If it has no port, it takes that of our
        // own listener for this transport, which is where the answers arrive.
        StkTransportAddr_t local = t->haveLocal ? t->local : own;
        if (local.port == 0) local.port = own.port;
        std::string ip = LocalIpFor(t->dest, local);
        std::string hostport = ip + ":" + std::to_string(local.port);
        // The branch starts with the marker SIP prescribes for unique branches, and its random
        // part is what matches responses to this transaction. The rport parameter asks the peer to
        // answer to the port the request came from.
        std::string via = std::string("SIP/2.0/") + TransportName(t->dest.transport) + " " + hostport +
                          ";branch=z9hG4bK" + RandomToken(16) + ";rport";
        osip_message_set_via(m, via.c_str());
        osip_message_set_call_id(m, (RandomToken(20) + "@" + ip).c_str());
        osip_message_set_cseq(m, ("1 " + t->method).c_str());
        osip_message_set_max_forwards(m, "70");
        const char *user = m->from && m->from->url && m->from->url->username ? m->from->url->username : nullptr;
        // For user "bob" over TCP this gives "<sip:bob@", host and port, then ";transport=tcp>".
        // Over UDP the parameter is left out, being the default.
        std::string contact = std::string("<sip:") + (user ? std::string(user) + "@" : "") + hostport +
                              (t->dest.transport == STK_TRANSPORT_UDP ? "" : ";transport=" + Lower(TransportName(t->dest.transport))) + ">";
        // A Contact the application has added itself is kept.
        if (osip_list_size(&m->contacts) == 0) osip_message_set_contact(m, contact.c_str());
        if (s->cfg.supported[0]) osip_message_set_supported(m, s->cfg.supported);
        TranscSend(t);
    });
    return STK_OK;
}

int stk_transc_respond(StkTransc h, uint16_t code, const char *reason) {
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    if (code < 100 || code > 699) return STK_ERR_BAD_PARAM;
    // A line break in the reason would split the status line.
    if (reason && strpbrk(reason, "\r\n")) return STK_ERR_BAD_PARAM;
    // The code is stored as soon as a final answer is queued, so a second final answer, or a
    // provisional one after it, is refused even before the first has left.
    if (!tc->server || tc->dead || !tc->tr || tc->code >= 200) return STK_ERR_BAD_STATE;
    RespondNow(tc, code, reason ? reason : "");
    return STK_OK;
}

int stk_transc_terminate(StkTransc h) {
    Transc *tc = LiveTransc(h);
    if (!tc) return STK_ERR_NOT_FOUND;
    // The handle stays valid until a poll delivers the Terminated event. Calling this again before
    // then has no further effect and still returns STK_OK.
    TranscEnd(tc);
    return STK_OK;
}
