// Datagrams into the transport input path: parsing, transaction matching,
// the application's reads of the request and the response it sends. A
// registration client waits for an answer too: an input that starts with
// "SIP/2.0" gets "$V", "$I" and "$C" replaced by the Via, Call-ID and CSeq
// of its REGISTER, so responses and challenges reach it.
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

// Calls the getters an application would use and ignores their results: the aim is to run them on
// arbitrary input. Parts that are missing or do not parse are skipped.
void Read(StkTransc t) {
    StkMsg msg;
    if (stk_transc_get_received_msg(t, &msg) != STK_OK) return;
    char buf[512];
    size_t needed;
    stk_msg_get_method_text(msg, buf, sizeof(buf), &needed);
    StkAddress ru;
    if (stk_msg_get_request_uri(msg, &ru) == STK_OK) {
        stk_addr_get_user(ru, buf, sizeof(buf), &needed);
        stk_addr_get_host(ru, buf, sizeof(buf), &needed);
        StkTransport_e tr;
        stk_addr_get_transport(ru, &tr);
    }
    StkHeader h;
    // The lookup comes before the limit in the condition, so up to five are made and at most four
    // contacts are read.
    for (uint32_t i = 0; stk_msg_get_header(msg, STK_HDR_CONTACT, i, &h) == STK_OK && i < 4; i++) {
        int32_t exp;
        stk_contact_get_expires(h, &exp);
    }
    if (stk_msg_get_header(msg, STK_HDR_FROM, 0, &h) == STK_OK)
        stk_party_header_get_display_name(h, buf, sizeof(buf), &needed);
    // A UDP payload over IPv4 is at most 65507 bytes, so a body from a real datagram fits whole.
    // The parts below reuse the buffer.
    std::vector<char> body(70000);
    stk_msg_get_body_text(msg, body.data(), body.size(), &needed);
    StkBody b;
    if (stk_msg_get_body(msg, &b) == STK_OK && stk_body_parse_parts(b) == STK_OK) {
        StkBodyPart part;
        // Ends at the first index without a part.
        for (uint32_t i = 0; stk_body_get_part(b, i, &part) == STK_OK; i++) {
            stk_part_get_text(part, body.data(), body.size(), &needed);
            StkBody pb;
            StkContentType ct;
            StkMediaSubtype_e sub;
            if (stk_part_get_body(part, &pb) == STK_OK && stk_body_get_content_type(pb, &ct) == STK_OK)
                stk_ctype_get_subtype(ct, &sub);
        }
    }
}

// The registration client and the socket that plays its server. waiting is true from a sent
// REGISTER until its outcome; via, callId and cseq come from the last datagram Drain read.
struct Registrar {
    int fd = -1;
    uint16_t port = 0;
    StkRegClient rc = nullptr;
    bool waiting = false;
    std::string via, callId, cseq;
};

// One instance for the process, because the handlers have no captures and must find it from
// anywhere.
Registrar &Reg() {
    static Registrar r;
    return r;
}

// Reads what the client sent; the last REGISTER's headers are kept.
void Drain() {
    // MSG_DONTWAIT ends the loop when the socket is empty. Each datagram overwrites the values of
    // the one before, so the newest wins.
    char buf[8192];
    ssize_t n;
    while ((n = recv(Reg().fd, buf, sizeof buf, MSG_DONTWAIT)) > 0) {
        std::string m(buf, (size_t)n);
        Reg().via = HeaderOf(m, "Via");
        Reg().callId = HeaderOf(m, "Call-ID");
        Reg().cseq = HeaderOf(m, "CSeq");
    }
}

// Reads the contacts with their parameters, Expires and Min-Expires, as an application would after
// an answer. At most ten contacts are read, and the needed size is not asked for.
void ReadAnswer(StkRegClient rc) {
    StkMsg msg;
    if (stk_regc_get_received_msg(rc, &msg) != STK_OK) return;
    StkHeader h;
    char buf[64];
    for (uint32_t i = 0; i < 10 && stk_msg_get_header(msg, STK_HDR_CONTACT, i, &h) == STK_OK; i++) {
        int32_t exp;
        stk_contact_get_expires(h, &exp);
        StkAddress a;
        if (stk_contact_get_address(h, &a) == STK_OK) {
            stk_addr_get_other_params(a, buf, sizeof buf, nullptr);
            stk_addr_get_host(a, buf, sizeof buf, nullptr);
        }
    }
    if (stk_msg_get_header(msg, STK_HDR_EXPIRES, 0, &h) == STK_OK) {
        uint32_t v;
        stk_expires_get_seconds(h, &v);
    }
    if (stk_msg_find_other(msg, "Min-Expires", 0, &h) == STK_OK) stk_other_header_get_value(h, buf, sizeof buf, nullptr);
}

void StartRegistrar(StkStack s) {
    Registrar &r = Reg();
    // The socket comes first because the registrar address set at the end needs its port.
    r.fd = fuzzkit::LoopbackUdp(&r.port);
    StkRegcMgr mgr;
    stk_stack_get_regc_mgr(s, &mgr);
    StkRegcHandlers_t h{};
    // REGISTERING only reports the client's own send. Any other state ends the wait, so the next
    // Arm may register again. A challenge is answered at once, and if that works the client waits
    // once more. After a send failure the next DNS result is tried, or the attempt is given up so
    // that the client does not stay stuck.
    h.stateChanged = [](StkRegClient rc, StkAppHandle, StkRegcState_e st, StkRegcReason_e) {
        if (st == STK_REGC_STATE_REGISTERING) return;
        Reg().waiting = false;
        ReadAnswer(rc);
        if (st == STK_REGC_STATE_UNAUTHENTICATED && stk_regc_authenticate(rc) == STK_OK) Reg().waiting = true;
        if (st == STK_REGC_STATE_MSG_SEND_FAILURE && stk_regc_dns_continue(rc) != STK_OK) stk_regc_dns_give_up(rc);
    };
    stk_regc_mgr_set_handlers(mgr, &h, sizeof h);
    fuzzkit::FixedCredentials(s);
    stk_regc_create(mgr, 0, &r.rc);
    StkHeader to, contact, expires;
    StkAddress ru;
    stk_regc_new_party_header(r.rc, &to);
    stk_party_header_parse(to, STK_PARTY_TO, "To:<sip:100@127.0.0.1>");
    stk_regc_set_to(r.rc, to);
    stk_regc_new_contact(r.rc, &contact);
    stk_contact_parse(contact, "Contact: <sip:100@127.0.0.1:5062;rinstance=abc>");
    stk_regc_set_contact(r.rc, contact);
    stk_regc_new_expires(r.rc, &expires);
    stk_expires_parse(expires, "Expires:3600");
    stk_regc_set_expires(r.rc, expires);
    stk_regc_new_address(r.rc, &ru);
    // The registrar is this process's own socket, which is how Drain gets to see each REGISTER.
    stk_addr_parse(ru, ("sip:127.0.0.1:" + std::to_string(r.port)).c_str());
    stk_regc_set_registrar(r.rc, ru);
}

// A REGISTER waits for its answer.
void Arm(StkStack s) {
    Registrar &r = Reg();
    // While an earlier REGISTER still waits no new one is sent, and the input answers that one
    // with the headers kept from it.
    if (!r.waiting && stk_regc_register(r.rc) == STK_OK) r.waiting = true;
    // These polls do not wait; they let the REGISTER leave before Drain looks for it.
    for (int i = 0; i < 3; i++) stk_stack_poll(s, 0);
    Drain();
}

// Built on the first input and kept for the whole process, so inputs share the stack and the
// registration client, and state can carry over from one to the next.
StkStack Stack() {
    static StkStack stack = [] {
        StkStack s = fuzzkit::SteppedStack();
        StkTranscMgr mgr;
        stk_stack_get_transc_mgr(s, &mgr);
        StkTranscHandlers_t h{};
        h.created = [](StkTransc, StkAppHandle *, int32_t *takes) { *takes = 1; };
        h.stateChanged = [](StkTransc t, StkAppHandle, StkTranscState_e st, StkTranscReason_e) {
            // Responding moves the transaction through further states; only the arrival of a
            // request is acted on.
            if (st != STK_TRANSC_STATE_GENERAL_REQUEST_RCVD) return;
            Read(t);
            stk_transc_respond(t, 200, nullptr);
        };
        stk_transc_mgr_set_handlers(mgr, &h, sizeof(h));
        StartRegistrar(s);
        return s;
    }();
    return stack;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    StkStack s = Stack();
    StkTransportAddr_t from{};
    from.transport = STK_TRANSPORT_UDP;
    strcpy(from.addr, "127.0.0.1");
    from.port = 9;  // discard: answers go nowhere
    std::string in(reinterpret_cast<const char *>(data), size);
    // An input shorter than seven bytes, even an empty one, compares unequal and is treated as a
    // request.
    if (in.compare(0, 7, "SIP/2.0") == 0) {
        Arm(s);
        // Each token is two characters, hence the 2. For instance "Call-ID: $I" becomes the
        // Call-ID of the waiting REGISTER; without it the response would match no transaction. An
        // empty value just removes the token.
        for (auto [token, value] : {std::pair<const char *, std::string *>{"$V", &Reg().via},
                                    {"$I", &Reg().callId}, {"$C", &Reg().cseq}})
            for (size_t at; (at = in.find(token)) != std::string::npos;) in.replace(at, 2, *value);
        // The response then seems to come from the address the REGISTER was sent to.
        from.port = Reg().port;
    }
    stk_engine_input(s, in.data(), in.size(), &from);
    stk_stack_poll(s, 0);
    // 64 * 500 is 32000 ms, SIP's 64*T1 timeout with T1 at 500 ms, and the extra 1 steps past it.
    // The clock is stepped, so this takes no real time.
    stk_engine_clock_advance(64 * 500 + 1);  // every transaction's timers run out
    // The timers fire in this poll, which keeps transactions from piling up over many inputs.
    stk_stack_poll(s, 0);
    return 0;
}
