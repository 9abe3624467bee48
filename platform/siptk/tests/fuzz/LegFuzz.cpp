// Responses and in-dialog requests into call legs through the transport
// input path. Before every input there is an outgoing leg in Inviting, an
// incoming one in Offering and one Connected, all with the same remote
// party (a UDP socket here). Placeholders in the input name them:
//   $V $I $F  Via, Call-ID and From tag of the outgoing INVITE,
//   $O $P $B  Call-ID, our tag and the INVITE's branch of the offering leg,
//   $K $T     Call-ID and our tag of the connected leg.
// Their remote tags are "ot" (offering) and "kt" (connected).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "siptk/Engine.h"
#include "siptk/SipTk.h"
#include "FuzzKit.h"

namespace {

using fuzzkit::HeaderOf;

// State kept from one input to the next: the stack, the remote party's socket, and the legs, which
// Ensure renews only when one has left its state. The strings hold the ids and tags of those legs
// and become the placeholder values. serial only grows, so each branch and Call-ID built from it
// differs from the earlier ones.
struct World {
    StkStack stack = nullptr;
    StkLegMgr mgr = nullptr;
    int fd = -1;
    uint16_t port = 0, stackPort = 0;
    StkCallLeg out = nullptr, offering = nullptr, connected = nullptr, fresh = nullptr;
    std::string via, callId, fromTag;
    std::string oCallId, oTag, oBranch, kCallId, kTag;
    int serial = 0;
};

// The handlers are lambdas without captures, so they reach the shared state through this single
// instance.
World &W() {
    static World w;
    return w;
}

std::string TagOf(const std::string &party) {
    size_t at = party.find("tag=");
    return at == std::string::npos ? "" : party.substr(at + 4, party.find_first_of(";> ", at + 4) - at - 4);
}

// What the stack sent to the remote party; f sees each message.
template <class F>
void Drain(F f) {
    // Each recv takes one datagram, and so one message. MSG_DONTWAIT ends the loop once the queue
    // is empty instead of blocking.
    char buf[16384];
    ssize_t n;
    while ((n = recv(W().fd, buf, sizeof buf, MSG_DONTWAIT)) > 0) f(std::string(buf, (size_t)n));
}

void Poll() {
    for (int i = 0; i < 3; i++) stk_stack_poll(W().stack, 0);
}

// Hands the text to the stack as if it had come by UDP from our own socket, so that answers sent
// back to that source arrive where Drain reads.
void Input(const std::string &text) {
    StkTransportAddr_t from{};
    from.transport = STK_TRANSPORT_UDP;
    strcpy(from.addr, "127.0.0.1");
    from.port = W().port;
    stk_engine_input(W().stack, text.data(), text.size(), &from);
}

// The getters the library uses on a received message.
void Read(StkCallLeg leg, StkMsg msg) {
    // The values read are thrown away; what counts is that the getters run over whatever the input
    // put in the message. The two header loops stop at the first failure or after four headers.
    char buf[512];
    size_t needed;
    uint16_t code;
    stk_msg_get_status(msg, &code);
    stk_msg_get_method_text(msg, buf, sizeof buf, &needed);
    StkHeader h;
    for (uint32_t i = 0; i < 4 && stk_msg_get_header(msg, STK_HDR_ALLOW, i, &h) == STK_OK; i++)
        stk_allow_header_get_method_text(h, buf, sizeof buf, &needed);
    for (uint32_t i = 0; i < 4 && stk_msg_find_other(msg, "Reason", i, &h) == STK_OK; i++)
        stk_other_header_get_value(h, buf, sizeof buf, &needed);
    if (stk_msg_get_header(msg, STK_HDR_RSEQ, 0, &h) == STK_OK) stk_other_header_get_value(h, buf, sizeof buf, &needed);
    std::vector<char> body(70000);
    stk_msg_get_body_text(msg, body.data(), body.size(), &needed);
    StkBody b;
    if (stk_msg_get_body(msg, &b) == STK_OK && stk_body_parse_parts(b) == STK_OK) {
        StkBodyPart part;
        for (uint32_t i = 0; stk_body_get_part(b, i, &part) == STK_OK; i++) stk_part_get_text(part, body.data(), body.size(), &needed);
    }
    StkAddress a;
    if (stk_leg_get_remote_contact(leg, &a) == STK_OK) stk_addr_get_user(a, buf, sizeof buf, &needed);
    if (stk_leg_get_from(leg, &h) == STK_OK) stk_party_header_get_display_name(h, buf, sizeof buf, &needed);
    StkTransportAddr_t from;
    stk_leg_get_received_from(leg, &from);
}

void Install(StkStack s) {
    StkLegMgr mgr;
    stk_stack_get_leg_mgr(s, &mgr);
    W().mgr = mgr;
    StkLegHandlers_t h{};
    // This is how Incoming learns which leg its INVITE made: it clears fresh, feeds the INVITE and
    // reads fresh back.
    h.created = [](StkCallLeg leg, StkAppHandle *app) {
        *app = 1;
        W().fresh = leg;
    };
    // The message that led here is read first, since the reaction below may terminate the leg.
    h.stateChanged = [](StkCallLeg leg, StkAppHandle, StkLegState_e st, StkLegReason_e) {
        StkMsg msg;
        if (stk_leg_get_received_msg(leg, &msg) == STK_OK) Read(leg, msg);
        switch (st) {
        case STK_LEG_STATE_REMOTE_ACCEPTED: stk_leg_ack(leg); break;
        case STK_LEG_STATE_UNAUTHENTICATED:
            if (stk_leg_authenticate(leg) != STK_OK) stk_leg_terminate(leg);
            break;
        case STK_LEG_STATE_REDIRECTED: stk_leg_terminate(leg); break;
        case STK_LEG_STATE_MSG_SEND_FAILURE:
            if (stk_leg_dns_continue(leg) != STK_OK) stk_leg_dns_give_up(leg);
            break;
        case STK_LEG_STATE_PROCEEDING_TIMEOUT: stk_leg_cancel(leg); break;
        default: break;
        }
    };
    h.msgReceived = [](StkCallLeg leg, StkAppHandle, StkMsg msg) {
        Read(leg, msg);
        return 0;
    };
    // Keeps a re-INVITE exchange moving: one received is accepted, an acceptance by the remote
    // party is acknowledged, and one that ended for want of authentication is sent again.
    h.modifyStateChanged = [](StkCallLeg leg, StkAppHandle, StkModifyState_e st, StkLegReason_e r) {
        if (st == STK_MODIFY_STATE_REINVITE_RCVD) stk_leg_accept(leg);
        if (st == STK_MODIFY_STATE_REMOTE_ACCEPTED) stk_leg_ack(leg);
        if (st == STK_MODIFY_STATE_IDLE && r == STK_LEG_REASON_AUTH_NEEDED) stk_leg_modify(leg);
    };
    // In SIP a reliable provisional response is acknowledged with PRACK, and the PRACK is a
    // request that needs its own response.
    h.prackStateChanged = [](StkCallLeg leg, StkAppHandle, StkPrackState_e st, StkLegReason_e, int16_t, int32_t) {
        if (st == STK_PRACK_STATE_REL_PROV_RESP_RCVD) stk_leg_send_prack(leg);
        if (st == STK_PRACK_STATE_PRACK_RCVD) stk_leg_respond_prack(leg, 200);
    };
    // Only INFO is claimed here, and transcStateChanged then answers it with 200. m starts as an
    // empty string, so strcmp has defined text even if nothing is written to it.
    h.transcCreated = [](StkCallLeg, StkAppHandle, StkTransc t, StkAppHandle *, int32_t *takes) {
        char m[32] = "";
        stk_transc_get_method(t, m, sizeof m, nullptr);
        *takes = strcmp(m, "INFO") == 0;
    };
    h.transcStateChanged = [](StkCallLeg leg, StkAppHandle, StkTransc t, StkAppHandle, StkTranscState_e st, StkTranscReason_e) {
        if (st == STK_TRANSC_STATE_GENERAL_REQUEST_RCVD) stk_leg_transc_respond(leg, t, 200);
    };
    stk_leg_mgr_set_handlers(mgr, &h, sizeof h);
    fuzzkit::FixedCredentials(s);
}

// A null leg, or one whose state cannot be read, counts as not being in the state, which makes
// Ensure build a new one.
bool InState(StkCallLeg leg, StkLegState_e want) {
    StkLegState_e st;
    return leg && stk_leg_get_state(leg, &st) == STK_OK && st == want;
}

std::string Port(uint16_t p) { return std::to_string(p); }

// An INVITE of the remote party for a new incoming leg; our tag comes back
// in the answer the leg sends.
StkCallLeg Incoming(const std::string &callId, const std::string &fromTag, std::string *branch) {
    // With serial at 0 the branch is "z9hG4bKfz1". The first seven characters are the prefix SIP
    // requires; the number keeps this INVITE from matching an earlier transaction as a
    // retransmission.
    World &w = W();
    *branch = "z9hG4bKfz" + std::to_string(++w.serial);
    // Cleared first, so that an INVITE that makes no leg returns null instead of the leg of an
    // earlier call.
    w.fresh = nullptr;
    Input("INVITE sip:200@127.0.0.1:" + Port(w.stackPort) + " SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:" + Port(w.port) +
          ";branch=" + *branch + "\r\nFrom: <sip:300@127.0.0.1>;tag=" + fromTag + "\r\nTo: <sip:200@127.0.0.1>\r\n" +
          "Call-ID: " + callId + "\r\nCSeq: 1 INVITE\r\nContact: <sip:300@127.0.0.1:" + Port(w.port) +
          ">\r\nSupported: 100rel\r\nMax-Forwards: 70\r\nContent-Length: 0\r\n\r\n");
    Poll();
    return w.fresh;
}

// Each block ends a leg that is in the wrong state, builds another, and polls before it drains,
// since the stack's messages carry the tags to record. On the first run the offering leg gets
// Call-ID "o0@fuzz" and branch "z9hG4bKfz1", the connected one "k1@fuzz" and "z9hG4bKfz2", and the
// ACK "z9hG4bKack3".
void Ensure() {
    World &w = W();
    // Proceeding counts as well: after a provisional response the INVITE is still pending, so the
    // ids recorded from it still match.
    if (!InState(w.out, STK_LEG_STATE_INVITING) && !InState(w.out, STK_LEG_STATE_PROCEEDING)) {
        if (w.out) stk_leg_terminate(w.out);
        w.out = nullptr;
        StkCallLeg leg;
        if (stk_leg_create(w.mgr, 0, &leg) == STK_OK) {
            StkHeader from, to;
            stk_leg_new_party_header(leg, &from);
            stk_party_header_parse(from, STK_PARTY_FROM, "From:\"Desk\"<sip:100@127.0.0.1>");
            stk_leg_set_from(leg, from);
            stk_leg_new_party_header(leg, &to);
            stk_party_header_parse(to, STK_PARTY_TO, "To:<sip:300@127.0.0.1>");
            stk_leg_set_to(leg, to);
            StkAddress ru;
            stk_leg_new_address(leg, &ru);
            stk_addr_parse(ru, ("sip:300@127.0.0.1:" + Port(w.port)).c_str());
            stk_leg_set_remote_contact(leg, ru);
            if (stk_leg_connect(leg) == STK_OK) w.out = leg;
        }
        Poll();
        // The stack chooses these values, so they are learnt from the INVITE it sent. Other
        // messages waiting in the socket are passed over.
        Drain([](const std::string &m) {
            if (m.compare(0, 7, "INVITE ") != 0) return;
            W().via = HeaderOf(m, "Via");
            W().callId = HeaderOf(m, "Call-ID");
            W().fromTag = TagOf(HeaderOf(m, "From"));
        });
    }
    if (!InState(w.offering, STK_LEG_STATE_OFFERING)) {
        if (w.offering) stk_leg_terminate(w.offering);
        w.oCallId = "o" + std::to_string(w.serial) + "@fuzz";
        w.offering = Incoming(w.oCallId, "ot", &w.oBranch);
        if (w.offering) stk_leg_provisional(w.offering, 180);
        Poll();
        // A later message of the same call overwrites the tag taken from an earlier one, so the
        // last one drained counts.
        Drain([](const std::string &m) {
            if (HeaderOf(m, "Call-ID") == W().oCallId) W().oTag = TagOf(HeaderOf(m, "To"));
        });
    }
    if (!InState(w.connected, STK_LEG_STATE_CONNECTED)) {
        if (w.connected) stk_leg_terminate(w.connected);
        std::string branch;
        w.kCallId = "k" + std::to_string(w.serial) + "@fuzz";
        w.connected = Incoming(w.kCallId, "kt", &branch);
        if (w.connected) stk_leg_accept(w.connected);
        Poll();
        Drain([](const std::string &m) {
            if (HeaderOf(m, "Call-ID") == W().kCallId) W().kTag = TagOf(HeaderOf(m, "To"));
        });
        // The stack's answer must have been drained by now, as the ACK names our tag from it. In
        // SIP the ACK for a 2xx stands outside the INVITE transaction, hence the new branch, while
        // its CSeq number stays that of the INVITE.
        Input("ACK sip:200@127.0.0.1:" + Port(w.stackPort) + " SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:" + Port(w.port) +
              ";branch=z9hG4bKack" + std::to_string(++w.serial) + "\r\nFrom: <sip:300@127.0.0.1>;tag=kt\r\n" +
              "To: <sip:200@127.0.0.1>;tag=" + w.kTag + "\r\nCall-ID: " + w.kCallId +
              "\r\nCSeq: 1 ACK\r\nMax-Forwards: 70\r\nContent-Length: 0\r\n\r\n");
        Poll();
    }
}

// The setup runs once, on the first input, and fills World; stack and socket then last for the
// whole process. It has to come before Ensure, which needs the leg manager, the socket and both
// ports.
StkStack Stack() {
    static StkStack stack = [] {
        StkStack s = fuzzkit::SteppedStack("100rel", 20000);
        World &w = W();
        w.stack = s;
        StkTransportMgr tm;
        StkLocalAddr la;
        stk_stack_get_transport_mgr(s, &tm);
        stk_transport_get_local_addr(tm, STK_TRANSPORT_UDP, 0, &la);
        stk_engine_local_port(la, &w.stackPort);
        w.fd = fuzzkit::LoopbackUdp(&w.port);
        Install(s);
        return s;
    }();
    return stack;
}

}  // namespace

// One run renews the legs, puts their ids in the input, feeds it and then lets time pass. Stack
// and legs carry over, so an input can meet state that earlier ones left behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Stack();
    Ensure();
    World &w = W();
    std::string in(reinterpret_cast<const char *>(data), size);
    // Built after Ensure, which may just have changed these values.
    const std::pair<const char *, std::string> names[] = {{"$V", w.via},   {"$I", w.callId}, {"$F", w.fromTag},
                                                          {"$O", w.oCallId}, {"$P", w.oTag}, {"$B", w.oBranch},
                                                          {"$K", w.kCallId}, {"$T", w.kTag}};
    // at moves past the inserted value, so that text is not searched again for the same token.
    // With kCallId "k1@fuzz", "Call-ID: $K" becomes "Call-ID: k1@fuzz"; an empty value just
    // removes the two characters.
    for (auto &[token, value] : names)
        for (size_t at = 0; (at = in.find(token, at)) != std::string::npos; at += value.size()) in.replace(at, 2, value);
    Input(in);
    Poll();
    // Anything left in the socket would reach the next Ensure, which takes an INVITE found there
    // for the one it has just sent.
    Drain([](const std::string &) {});
    // The sum is 32001, one past 64 times SIP's default T1 of 500 ms. Legs that leave their state
    // through this are replaced by the next Ensure.
    stk_engine_clock_advance(64 * 500 + 1);  // retransmissions and time-outs run out
    Poll();
    Drain([](const std::string &) {});
    return 0;
}
