// Received SIP messages for the body code: a toolkit engine stack on
// 127.0.0.1 takes every request fed into its input path and hands back the
// received message. Nothing goes onto the network.
#pragma once

#include <stdlib.h>
#include <string.h>

#include <string>

#include "siptk/Engine.h"
#include "siptk/SipTk.h"

namespace sdptest {

class MsgSource {
public:
    // The message of one request text; valid until the next Receive.
    static StkMsg Receive(const std::string &text) {
        MsgSource &s = Get();
        s.Done();
        StkTransportAddr_t from{};
        from.transport = STK_TRANSPORT_UDP;
        strcpy(from.addr, "127.0.0.1");
        from.port = 5999;
        stk_engine_input(s.stack_, text.data(), text.size(), &from);
        stk_stack_poll(s.stack_, 0);
        return s.msg_;
    }

    // An INFO request with these extra header lines and body.
    static std::string Request(const std::string &headers, const std::string &body) {
        static unsigned n = 0;
        const std::string id = std::to_string(++n);
        std::string t = "INFO sip:100@127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:5999;branch=z9hG4bK" + id +
                        "\r\nFrom: <sip:200@127.0.0.1>;tag=" + id + "\r\nTo: <sip:100@127.0.0.1>\r\nCall-ID: " + id +
                        "@test\r\nCSeq: 1 INFO\r\nMax-Forwards: 70\r\n" + headers;
        return t + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

private:
    MsgSource() {
        stk_engine_clock_stepped(1);
        StkStackCfg_t cfg;
        stk_stack_cfg_defaults(&cfg, sizeof(cfg));
        strcpy(cfg.udpAddr, "127.0.0.1");
        cfg.udpPort = 0;
        if (stk_stack_construct(&cfg, sizeof(cfg), &stack_) != STK_OK) abort();
        StkTranscMgr mgr;
        stk_stack_get_transc_mgr(stack_, &mgr);
        StkTranscHandlers_t h{};
        h.created = [](StkTransc, StkAppHandle *, int32_t *takes) { *takes = 1; };
        h.stateChanged = [](StkTransc t, StkAppHandle, StkTranscState_e st, StkTranscReason_e) {
            if (st != STK_TRANSC_STATE_GENERAL_REQUEST_RCVD) return;
            Get().transc_ = t;
            stk_transc_get_received_msg(t, &Get().msg_);
        };
        stk_transc_mgr_set_handlers(mgr, &h, sizeof(h));
    }

    static MsgSource &Get() {
        static MsgSource s;
        return s;
    }

    // Answers the last request and lets its transaction end.
    void Done() {
        if (transc_) stk_transc_respond(transc_, 200, nullptr);
        transc_ = nullptr;
        msg_ = nullptr;
        stk_engine_clock_advance(64000);
        stk_stack_poll(stack_, 0);
    }

    StkStack stack_ = nullptr;
    StkTransc transc_ = nullptr;
    StkMsg msg_ = nullptr;
};

}  // namespace sdptest
