// Datagrams into the transport input path: parsing, transaction matching,
// the application's reads of the request and the response it sends.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "siptk/Engine.h"
#include "siptk/SipTk.h"

namespace {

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
    for (uint32_t i = 0; stk_msg_get_header(msg, STK_HDR_CONTACT, i, &h) == STK_OK && i < 4; i++) {
        int32_t exp;
        stk_contact_get_expires(h, &exp);
    }
    if (stk_msg_get_header(msg, STK_HDR_FROM, 0, &h) == STK_OK)
        stk_party_header_get_display_name(h, buf, sizeof(buf), &needed);
    std::vector<char> body(70000);
    stk_msg_get_body_text(msg, body.data(), body.size(), &needed);
    StkBody b;
    if (stk_msg_get_body(msg, &b) == STK_OK && stk_body_parse_parts(b) == STK_OK) {
        StkBodyPart part;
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

StkStack Stack() {
    static StkStack stack = [] {
        stk_engine_clock_stepped(1);
        StkStackCfg_t cfg;
        stk_stack_cfg_defaults(&cfg, sizeof(cfg));
        strcpy(cfg.udpAddr, "127.0.0.1");
        cfg.udpPort = 0;
        StkStack s = nullptr;
        if (stk_stack_construct(&cfg, sizeof(cfg), &s) != STK_OK) abort();
        StkTranscMgr mgr;
        stk_stack_get_transc_mgr(s, &mgr);
        StkTranscHandlers_t h{};
        h.created = [](StkTransc, StkAppHandle *, int32_t *takes) { *takes = 1; };
        h.stateChanged = [](StkTransc t, StkAppHandle, StkTranscState_e st, StkTranscReason_e) {
            if (st != STK_TRANSC_STATE_GENERAL_REQUEST_RCVD) return;
            Read(t);
            stk_transc_respond(t, 200, nullptr);
        };
        stk_transc_mgr_set_handlers(mgr, &h, sizeof(h));
        return s;
    }();
    return stack;
}

}  // namespace

// libosip2 leaks the first Content-Type of a body part that carries two;
// nothing outside the library can free it.
extern "C" const char *__lsan_default_suppressions() { return "leak:osip_content_type_init\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    StkStack s = Stack();
    StkTransportAddr_t from{};
    from.transport = STK_TRANSPORT_UDP;
    strcpy(from.addr, "127.0.0.1");
    from.port = 9;  // discard: answers go nowhere
    stk_engine_input(s, data, size, &from);
    stk_stack_poll(s, 0);
    stk_engine_clock_advance(64 * 500 + 1);  // every transaction's timers run out
    stk_stack_poll(s, 0);
    return 0;
}
