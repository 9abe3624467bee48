// A toolkit stack with call-leg handlers for tests: records every leg event
// as text and runs a small script (answers, ACKs, PRACKs) from the handlers.
#pragma once

#include <functional>
#include <set>
#include <sstream>

#include <openssl/evp.h>

#include "Peer.h"

namespace stktest {

// The handlers are lambdas without captures and reach their object through Current(). With several
// peers in one test, Current() must be switched to a peer before its stack is polled, or events
// land in the wrong log.
class LegPeer : public Peer {
public:
    explicit LegPeer(uint32_t t1 = 500, uint32_t t2 = 4000, bool tcp = true, uint32_t provisionalMs = 0,
                     const char *accept = "", uint32_t maxTransactions = 100)
        : Peer(t1, t2, tcp, maxTransactions, 9, provisionalMs, "100rel", accept) {
        // When the base could not set up its stack, no handlers are installed and legMgr stays
        // null, so a test has to check ok before it places calls.
        if (!ok) return;
        StkLegMgr mgr;
        stk_stack_get_leg_mgr(stack, &mgr);
        legMgr = mgr;
        StkLegHandlers_t h{};
        // Legs that arrive get the handle 255, while NewCall gives 0 unless told otherwise.
        // Entries such as "BYE@0" in resolved thus tell the two kinds apart.
        h.created = [](StkCallLeg leg, StkAppHandle *app) {
            *app = 255;
            Me()->legs.push_back(leg);
            Me()->incoming.push_back(leg);
        };
        // The event is logged before anything reacts to it. A reaction may raise the next event at
        // once, and the log must keep their order; onState can also already find the current event
        // with Saw.
        h.stateChanged = [](StkCallLeg leg, StkAppHandle app, StkLegState_e st, StkLegReason_e r) {
            LegPeer *p = Me();
            // The numbers are the toolkit's enum values, so the expected strings in the tests
            // depend on those values.
            p->log[leg].push_back(std::to_string(st) + "/" + std::to_string(r));
            p->apps[leg] = app;
            // The ACK goes out before onState runs. A test that wants to send or withhold the ACK
            // itself must clear autoAck first.
            if (st == STK_LEG_STATE_REMOTE_ACCEPTED && p->autoAck) stk_leg_ack(leg);
            if (p->onState) p->onState(leg, st, r);
        };
        // Events of a re-INVITE go into the same log as the leg's states, marked by "m", so States
        // shows both in the order they happened.
        h.modifyStateChanged = [](StkCallLeg leg, StkAppHandle, StkModifyState_e st, StkLegReason_e r) {
            LegPeer *p = Me();
            p->log[leg].push_back("m" + std::to_string(st) + "/" + std::to_string(r));
            if (st == STK_MODIFY_STATE_REMOTE_ACCEPTED && p->autoAck) stk_leg_ack(leg);
            if (p->onModify) p->onModify(leg, st, r);
        };
        // A code of 0 is left out, giving "p1" but "p0/183". rseqs gets an entry for every event,
        // over all legs, so its size equals the number of PRACK events seen.
        h.prackStateChanged = [](StkCallLeg leg, StkAppHandle, StkPrackState_e st, StkLegReason_e, int16_t code, int32_t rseq) {
            LegPeer *p = Me();
            p->log[leg].push_back("p" + std::to_string(st) + (code ? "/" + std::to_string(code) : ""));
            p->rseqs.push_back(rseq);
            // The two lines serve opposite ends: the caller acknowledges a reliable provisional
            // response, and the callee answers the PRACK with 200.
            if (st == STK_PRACK_STATE_REL_PROV_RESP_RCVD && p->autoPrack) stk_leg_send_prack(leg);
            if (st == STK_PRACK_STATE_PRACK_RCVD && p->autoPrack) stk_leg_respond_prack(leg, 200);
        };
        h.msgReceived = [](StkCallLeg leg, StkAppHandle, StkMsg msg) {
            LegPeer *p = Me();
            p->msgs[leg].push_back("<" + Describe(msg));
            // A body is kept only if the toolkit hands it out into these 8192 bytes. It is stored
            // as a C string, and messages that yield none leave no entry, so indexes in bodies do
            // not match those in msgs.
            std::vector<char> body(8192);
            if (stk_msg_get_body_text(msg, body.data(), body.size(), nullptr) == STK_OK) p->bodies[leg].push_back(body.data());
            return 0;
        };
        h.msgToSend = [](StkCallLeg leg, StkAppHandle, StkMsg msg) {
            Me()->msgs[leg].push_back(">" + Describe(msg));
            // onSend runs before the User-Agent header is added below, so the hook sees the
            // message without it.
            if (Me()->onSend) Me()->onSend(leg, msg);
            StkHeader hd;
            if (stk_other_header_construct_in_msg(msg, &hd) == STK_OK) {
                stk_other_header_set_name(hd, "User-Agent");
                stk_other_header_set_value(hd, "deskphone-test");
            }
            return 0;
        };
        // Methods listed in takeInDialog are claimed for the application; the rest are left to the
        // leg, which for instance answers OPTIONS with 200 and UPDATE with 501 in the dialog
        // tests.
        h.transcCreated = [](StkCallLeg leg, StkAppHandle, StkTransc t, StkAppHandle *app, int32_t *takes) {
            LegPeer *p = Me();
            char m[32] = "";
            stk_transc_get_method(t, m, sizeof m, nullptr);
            *takes = p->takeInDialog.count(m) ? 1 : 0;
            *app = 9;
            (void)leg;
        };
        h.transcStateChanged = [](StkCallLeg leg, StkAppHandle, StkTransc t, StkAppHandle, StkTranscState_e st,
                                  StkTranscReason_e) {
            LegPeer *p = Me();
            uint16_t code = 0;
            stk_transc_get_response_code(t, &code);
            char m[32] = "";
            stk_transc_get_method(t, m, sizeof m, nullptr);
            if (st != STK_TRANSC_STATE_TERMINATED)  // comes later over UDP (timer K)
                p->log[leg].push_back(std::string("t") + m + ":" + std::to_string(st) + (code ? "/" + std::to_string(code) : ""));
            // The request is logged before it is answered, which gives "tINFO:1" and then
            // "tINFO:2/200". A method mapped to 0 is taken but gets no answer here.
            if (st == STK_TRANSC_STATE_GENERAL_REQUEST_RCVD) {
                auto it = p->takeInDialog.find(m);
                if (it != p->takeInDialog.end() && it->second) stk_leg_transc_respond(leg, t, it->second);
            }
        };
        // Each call adds to resolved, but dests grows only when there is a transaction with a
        // known destination. The two lists can therefore differ in length, and a test should check
        // both sizes.
        h.finalDestResolved = [](StkCallLeg leg, StkAppHandle app, StkTransc t, StkMsg msg) {
            LegPeer *p = Me();
            char m[32] = "";
            stk_msg_get_method_text(msg, m, sizeof m, nullptr);
            p->resolved.push_back(std::string(m) + "@" + std::to_string(app));
            StkTransportAddr_t dest;
            if (t && stk_transc_get_current_dest(t, &dest) == STK_OK) p->dests.push_back(dest);
            (void)leg;
            return 0;
        };
        stk_leg_mgr_set_handlers(mgr, &h, sizeof h);
        StkAuthMgr auth;
        stk_stack_get_auth_mgr(stack, &auth);
        StkAuthHandlers_t ah{};
        // The object and its kind are noted so that a test can see for whom credentials were
        // wanted. Both strings are appended with their terminating zero, hence size() + 1.
        ah.getSharedSecret = [](StkAuthMgr, void *obj, StkAuthObjKind_e kind, const StkPoolRef *, StkPoolRef *u,
                                StkPoolRef *pw) {
            Me()->secretFor.push_back({obj, kind});
            stk_pool_append(u, Me()->user.c_str(), Me()->user.size() + 1);
            stk_pool_append(pw, Me()->password.c_str(), Me()->password.size() + 1);
        };
        // The toolkit leaves the hashing to the application: the input arrives as text in a pool,
        // and the digest goes back as hex digits with a terminating zero.
        ah.md5 = [](StkAuthMgr, const StkPoolRef *in, uint32_t, StkPoolRef *out) {
            char text[1024];
            stk_pool_copy_out(in, text, sizeof text, nullptr);
            std::string hex = Md5Hex(text);
            stk_pool_append(out, hex.c_str(), hex.size() + 1);
        };
        stk_auth_set_handlers(auth, &ah, sizeof ah);
    }

    // The cast is unchecked, so Current() must be a LegPeer whenever one of these handlers runs. A
    // plain Peer may be current while its own stack, which has no leg handlers, is polled.
    static LegPeer *Me() { return static_cast<LegPeer *>(Current()); }

    // A message in short: its status code or method.
    static std::string Describe(StkMsg msg) {
        StkMsgType_e type;
        stk_msg_get_type(msg, &type);
        if (type == STK_MSG_RESPONSE) {
            uint16_t code = 0;
            stk_msg_get_status(msg, &code);
            return std::to_string(code);
        }
        char m[32] = "";
        stk_msg_get_method_text(msg, m, sizeof m, nullptr);
        return m;
    }

    // An outgoing call to uri with an optional text body.
    StkCallLeg Call(const std::string &uri, const std::string &body = "", StkAppHandle app = 0) {
        StkCallLeg leg = NewCall(uri, body, app);
        // A leg that was created but could not connect stays in legs, though the caller gets null.
        if (!leg || stk_leg_connect(leg) != STK_OK) return nullptr;
        return leg;
    }

    // The same, set up but not yet connected.
    StkCallLeg NewCall(const std::string &uri, const std::string &body = "", StkAppHandle app = 0) {
        StkCallLeg leg = nullptr;
        if (stk_leg_create(legMgr, app, &leg) != STK_OK) return nullptr;
        StkHeader from, to;
        stk_leg_new_party_header(leg, &from);
        // Each header follows the same order: create it from the leg, parse the text into it, then
        // set it on the leg. The From user matches the default credentials.
        stk_party_header_parse(from, STK_PARTY_FROM, "From:\"Desk\"<sip:100@127.0.0.1>");
        stk_leg_set_from(leg, from);
        stk_leg_new_party_header(leg, &to);
        stk_party_header_parse(to, STK_PARTY_TO, ("To:<" + uri + ">").c_str());
        stk_leg_set_to(leg, to);
        StkAddress ru;
        stk_leg_new_address(leg, &ru);
        stk_addr_parse(ru, uri.c_str());
        // The remote contact is where the INVITE goes unless an outbound proxy is set; a
        // ";transport=tcp" in uri selects TCP.
        stk_leg_set_remote_contact(leg, ru);
        // The body has to be in the outbound message before the caller connects the leg.
        if (!body.empty()) Attach(leg, body);
        legs.push_back(leg);
        return leg;
    }

    // Puts a body into the leg's next message.
    static void Attach(StkCallLeg leg, const std::string &body, const char *subtype = "sdp") {
        StkMsg msg;
        StkBody b;
        StkContentType ct;
        stk_leg_get_outbound_msg(leg, &msg);
        stk_body_construct_in_msg(msg, &b);
        stk_body_set_text(b, body.c_str());
        stk_ctype_construct_in_body(b, &ct);
        stk_ctype_set_media_type(ct, STK_MEDIA_APPLICATION, nullptr);
        // The media type is a toolkit constant but the subtype is given as text, so a caller can
        // pass another one than "sdp".
        stk_ctype_set_subtype(ct, STK_SUBTYPE_OTHER, subtype);
    }

    // Adds an extension header to the leg's next message.
    static void AddHeader(StkCallLeg leg, const char *name, const std::string &value) {
        StkMsg msg;
        StkHeader hd;
        stk_leg_get_outbound_msg(leg, &msg);
        stk_other_header_construct_in_msg(msg, &hd);
        stk_other_header_set_name(hd, name);
        stk_other_header_set_value(hd, value.c_str());
    }

    // The leg's state events as "state/reason" joined by blanks.
    std::string States(StkCallLeg leg) {
        std::string out;
        // Looking up an unknown leg creates an empty entry, so a leg without events gives an empty
        // string and not an error.
        for (auto &e : log[leg]) out += (out.empty() ? "" : " ") + e;
        return out;
    }
    // Messages in order with their direction, sent ">" and received "<", as in ">INVITE <501".
    std::string Msgs(StkCallLeg leg) {
        std::string out;
        for (auto &e : msgs[leg]) out += (out.empty() ? "" : " ") + e;
        return out;
    }
    // Whole entries are compared, so "6/2" does not match "6/25". The log outlives the leg, and an
    // event once seen stays seen until a test clears the log.
    bool Saw(StkCallLeg leg, const std::string &event) {
        for (auto &e : log[leg])
            if (e == event) return true;
        return false;
    }
    // Null until that many calls have arrived, which lets a wait condition ask before the INVITE
    // is there.
    StkCallLeg Incoming(size_t i = 0) { return i < incoming.size() ? incoming[i] : nullptr; }
    StkMsg LastReceived(StkCallLeg leg) {
        StkMsg m = nullptr;
        stk_leg_get_received_msg(leg, &m);
        return m;
    }
    // Asks the toolkit for the leg's handle and takes "not found" as the sign that the leg has
    // been released. The leg value itself remains usable as a key of log and msgs.
    static bool Gone(StkCallLeg leg) {
        StkAppHandle app;
        return stk_leg_get_app_handle(leg, &app) == STK_ERR_NOT_FOUND;
    }

    static std::string Md5Hex(const std::string &text) {
        unsigned char d[16];
        unsigned int n = 0;
        EVP_Digest(text.data(), text.size(), d, &n, EVP_md5(), nullptr);
        static const char hex[] = "0123456789abcdef";
        std::string out;
        // High half of the byte first: 0x3f becomes "3f", and the 16 bytes of a digest become 32
        // digits.
        for (unsigned i = 0; i < n; i++) {
            out += hex[d[i] >> 4];
            out += hex[d[i] & 15];
        }
        return out;
    }

    StkLegMgr legMgr = nullptr;
    // Set by default so that plain flows need no script; clear them before the event in question
    // arrives.
    bool autoAck = true, autoPrack = true;
    // These hooks run after the event is logged and after any automatic ACK. They may be replaced
    // in the middle of a test, for example once the call is connected.
    std::function<void(StkCallLeg, StkLegState_e, StkLegReason_e)> onState;
    std::function<void(StkCallLeg, StkModifyState_e, StkLegReason_e)> onModify;
    std::function<void(StkCallLeg, StkMsg)> onSend;
    std::map<std::string, uint16_t> takeInDialog;  // methods the application takes, and its answer
    // legs holds both directions, incoming only the calls received, in order of arrival. Neither
    // is shortened when a leg ends, so their entries may name released legs.
    std::vector<StkCallLeg> legs, incoming;
    std::map<StkCallLeg, std::vector<std::string>> log, msgs, bodies;
    std::map<StkCallLeg, StkAppHandle> apps;
    std::vector<int32_t> rseqs;
    std::vector<std::string> resolved;  // method@app of every finalDestResolved
    std::vector<StkTransportAddr_t> dests;
    std::vector<std::pair<void *, StkAuthObjKind_e>> secretFor;
    std::string user = "100", password = "secret";
};

}  // namespace stktest
