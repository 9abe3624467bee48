// Stand-alone transactions outside the call: the PBX command texts sent as
// INFO (ten pending at once), the PBX's INFO, OPTIONS, NOTIFY and MESSAGE,
// and the end of the keep-alive requests.
#include <string.h>
#include <strings.h>

#include <string>

#include "SipLibInt.h"

namespace {

// GetUniqueInfoMsgIndex hands back kNoSlot when it finds nothing. It equals kInfoSlots, so a check
// of slot >= kInfoSlots catches it together with other bad indexes. Keep the two equal if the
// table is resized.
const uint8_t kInfoSlots = 10;
const uint8_t kNoSlot = 10;
const size_t kInfoBodyMax = 23551;  // characters of an INFO body either way

// One pending outgoing INFO. The transaction handle is the key by which later events find the
// record again; the kind and trunk are kept so the response event can name them.
typedef struct {
    uint8_t inUse;
    StkTransc hTransc;
    uint32_t infoType;
    uint8_t trunkIndex;
} OutOfDialogInfo_t;

OutOfDialogInfo_t outOfDialogInfoMsg[kInfoSlots];

// Event record built here (the payload is large).
SIPLib_CallMsg_t infoEvent;

bool MethodIs(const char *method, const char *name) { return strcasecmp(method, name) == 0; }

// Returns the stack's status and drops the needed size. A failure costs the caller the whole
// event: a received request is answered 487, and a final response ends its transaction.
int TranscMethod(StkTransc transc, char *buf, size_t size) {
    size_t needed = 0;
    return stk_transc_get_method(transc, buf, size, &needed);
}

// A response that cannot be sent would leave the transaction open, so it is terminated here.
// Callers need no error handling of their own.
void Respond(StkTransc transc, uint16_t code) {
    int rv = stk_transc_respond(transc, code, nullptr);
    if (rv == STK_OK) return;
    SipFloodPrint(SIP_LOG_SIP_ERR, "Failed to send %d response of transaction, rv = %d\n", code, rv);
    TerminateSipTransc(transc);
}

// Content-Type of an INFO kind.
int SetInfoContentType(StkBody body, uint32_t kind) {
    // The content type is built inside the body, filled in and then set on it; the first failing
    // step skips the rest and its status is returned. Kind 0 gives text with the plain subtype,
    // kind 1 gives application with pidf+xml. The kind indexes kSubtypes directly, so it must be 0
    // to 2 here; SendInfoMsg refuses kinds above SIPLIB_INFO_DIALOG_INFO_XML.
    StkContentType ct = nullptr;
    int rv = stk_ctype_construct_in_body(body, &ct);
    if (rv != STK_OK) return rv;
    static const char *const kSubtypes[] = {"plain; charset=UTF-8", "pidf+xml", "dialog-info+xml"};
    rv = stk_ctype_set_media_type(ct, kind == 0 ? STK_MEDIA_TEXT : STK_MEDIA_APPLICATION, nullptr);
    if (rv == STK_OK) rv = stk_ctype_set_subtype(ct, STK_SUBTYPE_OTHER, kSubtypes[kind]);
    if (rv == STK_OK) rv = stk_body_set_content_type(body, ct);
    return rv;
}

// UDP is also the answer for any transport value that is neither TCP nor TLS.
const char *TransportParam(StkTransport_e t) { return t == STK_TRANSPORT_TCP ? "TCP" : t == STK_TRANSPORT_TLS ? "TLS" : "UDP"; }

// A received INFO refused: a changed TCP connection of trunk 0 re-registers it.
void CheckInfoTcpConnChanged(StkTransc transc) {
    StkTransportAddr_t from;
    if (stk_transc_get_received_from(transc, &from) != STK_OK) return;
    // A connection can change only on TCP or TLS, so a refused INFO that came over UDP ends here
    // with a log line.
    if (from.transport != STK_TRANSPORT_TCP && from.transport != STK_TRANSPORT_TLS) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "hSipTransc received from Invalid transport Type %d\n",
                      static_cast<int>(from.transport));
        return;
    }
    StkMsg msg = nullptr;
    StkAddress uri = nullptr;
    char user[STK_HOST_TEXT] = "";
    size_t needed = 0;
    if (stk_transc_get_received_msg(transc, &msg) != STK_OK || stk_msg_get_request_uri(msg, &uri) != STK_OK ||
        stk_addr_get_user(uri, user, sizeof user, &needed) != STK_OK)
        return;
    // The user is cut to 40 characters before the compare, so a configured t.user longer than that
    // cannot match.
    user[40] = 0;
    const TrunkCnfg_t &t = trunkCnfg[0];
    const TrunkSlot_t &s = trunkInfo[0];
    StkTransport_e own = STK_TRANSPORT_UNDEFINED;
    GetTrunkRvTransportType(0, &own);
    // The trunk is touched only if the INFO was meant for its own user, it is active and not peer
    // to peer, it runs over TCP or TLS itself, and the sender's address is the one the trunk uses.
    // A request from elsewhere must not drop the registration.
    if (strcmp(user, t.user) == 0 && s.status == TRUNK_STATUS_ACTIVE && t.p2pFlag == 0 &&
        (own == STK_TRANSPORT_TCP || own == STK_TRANSPORT_TLS) && strcmp(from.addr, s.finalDestAddr) == 0) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "trunkIndex[%d]- TCP connection changed INFO-RECEIVED\n", 0);
        ProcTrunkUnRegister(0);
    }
}

void ProcRequestRcvd(StkTransc transc) {
    char method[32] = "";
    int rv = TranscMethod(transc, method, sizeof method);
    if (rv != STK_OK) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "Failed to get method of a received request, rv = %d\n", rv);
        Respond(transc, 487);
        return;
    }
    if (MethodIs(method, "INFO")) {
        // ProcInfoReqRcvd returns 1 also for an INFO with an empty body, so that one is answered
        // 200 as well. On 0 the connection check runs first and the 487 follows.
        if (ProcInfoReqRcvd(transc)) {
            Respond(transc, 200);
            return;
        }
        CheckInfoTcpConnChanged(transc);
        SipFloodPrint(SIP_LOG_SIP_ERR, "Fail to process INFO Request\n");
        Respond(transc, 487);
    } else if (MethodIs(method, "OPTIONS")) {
        Respond(transc, 487);
    } else if (MethodIs(method, "NOTIFY")) {
        Respond(transc, 501);
    } else if (!MethodIs(method, "MESSAGE")) {
        // A method not handled here gets no response; its transaction is simply ended.
        TerminateSipTransc(transc);
    }
}

void ProcFinalResponse(StkTransc transc) {
    char method[32] = "";
    int rv = TranscMethod(transc, method, sizeof method);
    if (rv != STK_OK) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "Failed to get method of a transaction with a final response, rv = %d\n", rv);
        TerminateSipTransc(transc);
        return;
    }
    // These two are left untouched: no event is posted and the transaction is not ended here.
    if (MethodIs(method, "PUBLISH") || MethodIs(method, "MESSAGE")) return;
    if (!MethodIs(method, "INFO")) {
        TerminateSipTransc(transc);
        return;
    }
    const uint8_t slot = GetUniqueInfoMsgIndex(transc);
    if (slot >= kInfoSlots) return;
    const OutOfDialogInfo_t &s = outOfDialogInfoMsg[slot];
    uint16_t code = 0;
    // If the code cannot be read it stays 0, and the event is still posted with status 0, so the
    // application learns that its INFO has ended.
    if ((rv = stk_transc_get_response_code(transc, &code)) != STK_OK)
        SipFloodPrint(SIP_LOG_SIP_ERR, "Failed to get response code of info transaction, rv = %d\n", rv);
    if (code == 499) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "trunkIndex[%d]- TCP connection changed INVITE-REJECT\n", s.trunkIndex);
        if (s.trunkIndex < SIPLIB_MAX_TRUNK) ProcTrunkUnRegister(s.trunkIndex);
    }
    // The event is filled from the slot, so it must be posted before the slot is cleared.
    // Terminating can itself lead to the TERMINATED handler clearing the slot; the second clearing
    // then does no harm.
    PostInfoMsgRespEvent(s.trunkIndex, s.infoType, code);
    TerminateSipTransc(transc);
    InitOutOfDialogInfoMsg(slot);
}

void SipTranscCreatedEvHandler(StkTransc transc, StkAppHandle *, int32_t *appTakes) {
    char method[32] = "";
    int rv = TranscMethod(transc, method, sizeof method);
    if (rv != STK_OK) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "Failed to get method in SipTranscCreatedEvHandlerrv = %d\n", rv);
        return;
    }
    // Tells the stack whether the application handles the new transaction: nonzero for the four
    // listed methods, 0 for others. If the method could not be read, the handler has returned
    // above and *appTakes keeps its value.
    if (appTakes)
        *appTakes = MethodIs(method, "INFO") || MethodIs(method, "OPTIONS") || MethodIs(method, "NOTIFY") ||
                    MethodIs(method, "MESSAGE");
}

void SipTranscStateChangedEvHandler(StkTransc transc, StkAppHandle, StkTranscState_e state, StkTranscReason_e) {
    switch (state) {
    case STK_TRANSC_STATE_GENERAL_REQUEST_RCVD: ProcRequestRcvd(transc); break;
    case STK_TRANSC_STATE_GENERAL_FINAL_RESPONSE_RCVD: ProcFinalResponse(transc); break;
    // A transaction without a slot, such as a received request, yields index 10, which
    // InitOutOfDialogInfoMsg ignores.
    case STK_TRANSC_STATE_TERMINATED:
        // The toolkit ends the transaction itself; only its slot is freed.
        InitOutOfDialogInfoMsg(GetUniqueInfoMsgIndex(transc));
        break;
    default: break;
    }
}

int SipTranscMsgToSendEvHandler(StkTransc, StkAppHandle app, StkMsg msg) {
    SetUserAgentHeader(msg);
    const TrunkCnfg_t &t = trunkCnfg[0];
    // The extra configured header goes out only for application handle 0 and only if trunk 0 has a
    // name for it; the User-Agent is set on each message.
    if (app == 0 && t.otherHeaderName[0]) SetSipOtherHeader(msg, t.otherHeaderName, t.otherHeaderValue);
    return STK_OK;
}

int SipTranscNothingEvHandler(StkTransc, StkAppHandle, StkMsg) { return STK_OK; }

}  // namespace

uint8_t GetUniqueInfoMsgIndex(StkTransc transc) {
    // Free slots hold a null handle, so without this test a null transaction would match the first
    // free slot.
    if (!transc) return kNoSlot;
    for (uint8_t i = 0; i < kInfoSlots; ++i)
        if (outOfDialogInfoMsg[i].hTransc == transc) return i;
    return kNoSlot;
}

// Frees a slot and may be called twice or with kNoSlot. Zeroing clears both inUse and the handle,
// so the slot can be taken again and no longer matches a transaction. The trunk is then set to 1,
// which SendInfoMsg does not store because it accepts trunk 0 only.
void InitOutOfDialogInfoMsg(uint8_t slot) {
    if (slot >= kInfoSlots) return;
    OutOfDialogInfo_t &s = outOfDialogInfoMsg[slot];
    memset(&s, 0, sizeof s);
    s.infoType = 3;
    s.trunkIndex = 1;
}

void InitOutOfDialogInfo(void) {
    for (uint8_t i = 0; i < kInfoSlots; ++i) InitOutOfDialogInfoMsg(i);
}

// Null is accepted because SendOutOfDialogInfo also comes here when it failed before a transaction
// was created.
void TerminateSipTransc(StkTransc transc) {
    if (!transc) return;
    int rv = stk_transc_terminate(transc);
    if (rv != STK_OK) SipFloodPrint(SIP_LOG_SIP_ERR, "Failed to terminate info transaction, rv = %d\n", rv);
}

void PostInfoMsgRespEvent(uint8_t trunk, uint32_t kind, uint16_t code) {
    // infoEvent is shared with ProcInfoReqRcvd, so it is zeroed first; otherwise parts of an
    // earlier event's payload could remain in it.
    memset(&infoEvent, 0, sizeof infoEvent);
    infoEvent.type = SIPLIB_CALLMSG_INFO_RESP;
    infoEvent.payload.infoResp.trunkIndex = trunk;
    infoEvent.payload.infoResp.infoType = kind;
    infoEvent.payload.infoResp.statusCode = code;
    SipPostCallEvent(&infoEvent);
}

int SetTranscCallBack(void) {
    StkTranscHandlers_t h;
    // Zeroed so that a handler not assigned below is null rather than a stray pointer. The
    // transaction manager handle must exist before this is called.
    memset(&h, 0, sizeof h);
    h.created = SipTranscCreatedEvHandler;
    h.stateChanged = SipTranscStateChangedEvHandler;
    h.msgToSend = SipTranscMsgToSendEvHandler;
    h.msgReceived = SipTranscNothingEvHandler;
    int rv = stk_transc_mgr_set_handlers(sipStackHandle.hTranscMgr, &h, sizeof h);
    if (rv != STK_OK) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "Failed to set sipTransactionEvHandlers,rv = %d\n", rv);
        return 0;
    }
    return 1;
}

// Expects a slot below 10, already claimed, and a message checked by SendInfoMsg, since it indexes
// both tables without tests. Returns 1 once the request is handed to the stack; on 0 the slot is
// free again.
int SendOutOfDialogInfo(uint8_t slot, const SIPLib_InfoMsg_t *m) {
    OutOfDialogInfo_t &s = outOfDialogInfoMsg[slot];
    const uint8_t trunk = m->trunkIndex;
    const TrunkCnfg_t &t = trunkCnfg[trunk];
    StkTransport_e transport = STK_TRANSPORT_UDP;
    uint16_t localPort = 0;
    GetTransportInfo(trunk, &transport, &localPort);
    const char *dest = m->destUser[0] ? m->destUser : t.user;
    // To and From get port 0 when noPortFlag is 1, while the request URI below carries the
    // registrar port in either case.
    const uint16_t regPort = t.noPortFlag == 1 ? 0 : t.registrarPort;
    char to[256] = "", from[256] = "", contact[256], uri[256];
    SipEncodeAddr(SIP_HDR_TO, HEADER_TYPE_GEN, nullptr, dest, t.registrar, regPort, to, sizeof to, t.transport, 0);
    SipEncodeAddr(SIP_HDR_FROM, HEADER_TYPE_GEN, nullptr, t.user, t.registrar, regPort, from, sizeof from, t.transport, 0);
    snprintf(contact, sizeof contact, "<sip:%s@%s:%u;transport=%s>", t.user, sipStackCnfg.sysIp,
             static_cast<unsigned>(localPort), TransportParam(transport));
    snprintf(uri, sizeof uri, "sip:%s@%s:%u;transport=%s", dest, t.registrar, static_cast<unsigned>(t.registrarPort),
             TransportParam(transport));
    StkMsg msg = nullptr;
    StkBody body = nullptr;
    StkHeader h = nullptr;
    StkAddress ruri = nullptr;
    // rv carries the first error through the chain: after it the later steps are skipped and the
    // one failure path at the end cleans up. With the stack not constructed, not even the
    // transaction is created.
    int rv = stackStatus == SIP_STACK_CONSTRUCTED ? STK_OK : STK_ERR_BAD_STATE;
    if (rv == STK_OK) rv = stk_transc_create(sipStackHandle.hTranscMgr, trunk, &s.hTransc);
    if (rv == STK_OK) rv = stk_transc_get_outbound_msg(s.hTransc, &msg);
    if (rv == STK_OK) rv = stk_body_construct_in_msg(msg, &body);
    if (rv == STK_OK) rv = stk_body_set_text(body, m->body);
    if (rv == STK_OK) rv = SetInfoContentType(body, m->infoType);
    if (rv == STK_OK) rv = stk_transc_set_local_addr(s.hTransc, transport, STK_ADDR_IPV4, sipStackCnfg.sysIp, localPort);
    if (rv == STK_OK) rv = stk_transc_set_to_text(s.hTransc, to);
    if (rv == STK_OK) rv = stk_transc_set_from_text(s.hTransc, from);
    if (rv == STK_OK) rv = stk_other_header_construct_in_msg(msg, &h);
    if (rv == STK_OK) rv = stk_other_header_set_name(h, "Contact");
    if (rv == STK_OK) rv = stk_other_header_set_value(h, contact);
    if (rv == STK_OK) rv = stk_transc_new_address(s.hTransc, &ruri);
    if (rv == STK_OK) rv = stk_addr_parse(ruri, uri);
    if (rv == STK_OK && t.obProxyFlag == 1 && t.p2pFlag != 1 && t.obProxy[0]) {
        // The proxy is given either as an IP address or as a host name; the field not used is
        // null.
        const bool ip = ChkValidIP(t.obProxy);
        StkOutboundDetails_t d = {ip ? t.obProxy : nullptr, ip ? nullptr : t.obProxy,
                                  static_cast<uint16_t>(t.noPortFlag == 1 ? 0 : t.obProxyPort), transport};
        rv = stk_transc_set_outbound(s.hTransc, &d);
    }
    if (rv == STK_OK) rv = stk_transc_request(s.hTransc, "INFO", ruri);
    if (rv == STK_OK) return 1;
    SipFloodPrint(SIP_LOG_SIP_ERR, "trunkIndex[%d]- Failed to send out of dialog INFO, rv = %d\n", trunk, rv);
    TerminateSipTransc(s.hTransc);
    InitOutOfDialogInfoMsg(slot);
    return 0;
}

void SendInfoMsg(const SIPLib_InfoMsg_t *m) {
    if (!m) return;
    const size_t length = strnlen(m->body, sizeof m->body);
    // The message goes no further unless it has 1 to 23551 characters. strnlen stops at the size
    // of the field, so a body without a NUL is not read past its end.
    if (length == 0 || length > kInfoBodyMax) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "Invalid Info Msg Length in SendOutOfDialogInfoMsgFn\n");
        return;
    }
    if (m->trunkIndex != 0) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "Invalid Trunk INdex[%d] in SendOutOfDialogInfoMsgFn\n", m->trunkIndex);
        return;
    }
    if (m->infoType > SIPLIB_INFO_DIALOG_INFO_XML) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "Invalid Info Msg type[%d] in SendOutOfDialogInfoMsgFn\n",
                      static_cast<int>(m->infoType));
        return;
    }
    // Takes the first free slot. With ten INFOs pending the search stops at 10 and the message is
    // dropped with a log line; nothing is queued.
    uint8_t slot = 0;
    while (slot < kInfoSlots && outOfDialogInfoMsg[slot].inUse) ++slot;
    if (slot == kInfoSlots) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "Failed to Assign Unique Info Msg Index\n");
        return;
    }
    OutOfDialogInfo_t &s = outOfDialogInfoMsg[slot];
    // The slot is claimed and filled before sending, because events find the kind and trunk there.
    // SendOutOfDialogInfo gives it back if sending fails.
    s.inUse = 1;
    s.infoType = m->infoType;
    s.trunkIndex = m->trunkIndex;
    SendOutOfDialogInfo(slot, m);
}

int ProcInfoReqRcvd(StkTransc transc) {
    StkTransportAddr_t from;
    StkMsg msg = nullptr;
    StkAddress uri = nullptr;
    int rv = stk_transc_get_received_from(transc, &from);
    if (rv == STK_OK) rv = stk_transc_get_received_msg(transc, &msg);
    if (rv == STK_OK) rv = stk_msg_get_request_uri(msg, &uri);
    if (rv != STK_OK) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "Failed to read a received INFO, rv = %d\n", rv);
        return 0;
    }
    char user[STK_HOST_TEXT] = "";
    size_t needed = 0;
    // An unreadable user counts as empty, and the trunk may still be derived from the sender's
    // address and transport.
    if (stk_addr_get_user(uri, user, sizeof user, &needed) != STK_OK) user[0] = 0;
    user[40] = 0;
    uint8_t trunk = 1;
    if (!DerivedTrunkIndex(user, from.addr, from.transport, &trunk) || trunk >= SIPLIB_MAX_TRUNK) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "Failed to get trunkIndex of a received INFO\n");
        return 0;
    }
    if (trunkInfo[trunk].status != TRUNK_STATUS_ACTIVE) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "trunkIndex[%d]- INFO received while not registered\n", trunk);
        return 0;
    }
    memset(&infoEvent, 0, sizeof infoEvent);
    char *text = infoEvent.payload.infoInd.body;
    // The event field holds 23551 characters without a NUL; a longer body does not fit and is refused.
    std::string body(kInfoBodyMax + 1, '\0');
    rv = stk_msg_get_body_text(msg, &body[0], body.size(), &needed);
    if (rv == STK_ERR_NOT_FOUND) return 1;  // Content-Length 0: nothing to post
    if (rv != STK_OK) {
        SipFloodPrint(SIP_LOG_SIP_ERR, "trunkIndex[%d]- INFO body refused, rv = %d\n", trunk, rv);
        return 0;
    }
    const size_t length = strnlen(body.c_str(), body.size());
    // A body that starts with a NUL is treated like a missing one: accepted without an event.
    if (length == 0) return 1;
    infoEvent.type = SIPLIB_CALLMSG_OUTOFF_DIALOG_INFOMSG;
    infoEvent.payload.infoInd.trunkIndex = trunk;
    // The terminating NUL is not copied; the zeroing of infoEvent above provides it for shorter
    // bodies.
    memcpy(text, body.data(), length);
    SipPostCallEvent(&infoEvent);
    return 1;
}
