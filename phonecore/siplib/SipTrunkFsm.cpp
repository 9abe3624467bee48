// Registration state machine of trunk 0: staged changes, the toolkit's
// registration-client events, refresh and retry timers, granted expiry,
// unregistration through the dummy slot and re-registration after a lost
// TCP connection.
#include <stdlib.h>
#include <string.h>

#include "SipLibInt.h"

namespace {

// Counts calls of ProcTrunk100MsSecTask. The tenth call sets it back to 0 and looks for staged
// changes, so that check runs on one tick in ten.
uint8_t trunkTickCounter;

// Indexed directly by the state value, so the order here has to follow the TRUNK_STATE_ constants.
// The tables below depend on the order of their own values in the same way.
const char *const kTrunkStateNames[] = {"Idle",          "RegReqSend",    "RetryTmrWait", "RefreshTmrWait",
                                        "RefreshSend",   "UnregReqSend",  "AuthFail"};
const char *const kTrunkStatusNames[] = {"Disable", "Registering", "Failed", "Active"};
const char *const kRegcStateNames[] = {"Idle",         "Terminated", "Registering", "Redirected",
                                       "Unauthenticated", "Registered", "Failed",   "Message Send Failure"};
const char *const kRegcReasonNames[] = {"User request",
                                        "Response succeessful received",
                                        "Response redirection received",
                                        "Response unauthentication received",
                                        "Response request failure received",
                                        "Response server failure received",
                                        "Response global failure received",
                                        "Local failure",
                                        "Transaction timeout",
                                        "Normal termination",
                                        "Give Up DNS",
                                        "Network Error",
                                        "503 Received",
                                        "Continue DNS"};
const char *const kConnStateNames[] = {"Idle", "Ready", "Connecting", "Connected", "Closing", "Closed", "Terminated"};

// N comes from the array itself, so the bound follows the table when entries are added. Negative
// values are refused before the cast, which would turn them into huge indexes.
template <size_t N>
const char *NameOf(const char *const (&names)[N], long value, const char *other) {
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : other;
}

// Turns the application handle of a client back into a slot index. A handle outside the slot range
// gives 0xFF, which callers have to test before indexing trunkInfo.
uint8_t SlotOf(StkAppHandle app) { return app >= 0 && app < SIPLIB_MAX_TRUNK_SLOT ? static_cast<uint8_t>(app) : 0xFF; }

// The fields whose change makes a new registration.
int RegistrationChanged(const TrunkCnfg_t &a, const TrunkCnfg_t &b) {
    // A field left out of this list, such as unregStarFlag or otherHeaderName, is still taken over
    // by ProcTrunkParaChange, but the running registration is kept. A new field that affects the
    // REGISTER itself belongs in the list.
    return a.enable != b.enable || strcmp(a.user, b.user) || strcmp(a.registrar, b.registrar) ||
           a.registrarPort != b.registrarPort || a.regExpiry != b.regExpiry || a.p2pFlag != b.p2pFlag ||
           strcmp(a.authUser, b.authUser) || strcmp(a.authPassword, b.authPassword) || a.obProxyFlag != b.obProxyFlag ||
           strcmp(a.obProxy, b.obProxy) || a.obProxyPort != b.obProxyPort || a.srcAddrType != b.srcAddrType ||
           a.transport != b.transport || a.rinstanceFlag != b.rinstanceFlag || a.registerFlag != b.registerFlag ||
           a.noPortFlag != b.noPortFlag;
}

// Makes the address noted by RegClientFinalDestResolvedEv the one KeepFinalDest later looks for.
// It acts only while a REGISTER or refresh is outstanding, so it has to be called before the state
// moves on; for an unregistering dummy slot it does nothing.
void AdoptPendingAddr(uint8_t slot) {
    TrunkSlot_t &s = trunkInfo[slot];
    if (s.state != TRUNK_STATE_REG_REQ_SEND && s.state != TRUNK_STATE_REFRESH_SEND) return;
    // The length is that of finalDestAddr, so pendingAddr must be at least as large and end within
    // that length.
    memcpy(s.finalDestAddr, s.pendingAddr, sizeof s.finalDestAddr);
    s.finalDestPort = s.pendingPort;
}

// Changes the live trunkCnfg, so the switch outlasts the present attempt. A staged set that still
// says transport 2 then counts as different in RegistrationChanged and brings a new registration.
// Transports other than 2 are left alone.
void FallBackToUdp(uint8_t trunk) {
    if (trunkCnfg[trunk].transport != 2) return;
    trunkCnfg[trunk].transport = 0;
    // The retry goes over UDP: its Contact and Via carry the UDP port.
    DeriveContactIpPort(trunk, 0, trunkInfo[trunk].contactAddr, &trunkInfo[trunk].contactPort);
    SipDebugPrint(SIP_LOG_TRUNK_INFO, "TrunkIndex[%d]- FallBack to UDP due to TCP connection error.\n", trunk);
}

// Sends a new REGISTER from slot 0 after its client was dropped.
int ResendRegister(uint16_t expiry) {
    // On failure, state and status stay untouched and the caller has to report the failure, which
    // the callers here do through ProcMsgSendFail.
    if (!SendRegRequest(0, expiry)) return 0;
    SetTrunkState(0, TRUNK_STATE_REG_REQ_SEND);
    SetTrunkStatus(0, TRUNK_STATUS_REGISTERING);
    return 1;
}

// A decimal in 1-65535 read from a Min-Expires value; 0 when unreadable.
uint16_t ReadMinExpires(const char *text) {
    char *end = nullptr;
    // strtoul would accept leading blanks and a sign, and would wrap "-1" to a huge number, so the
    // first character must be a digit.
    if (!text || text[0] < '0' || text[0] > '9') return 0;
    unsigned long v = strtoul(text, &end, 10);
    while (*end == ' ' || *end == '\t') ++end;
    // The whole text must be used up: "1800 " gives 1800, while "1800;x", "0" and "70000" give 0.
    // A number too large for strtoul comes back as its maximum and is refused by the same range
    // test.
    return *end || v == 0 || v > 65535 ? 0 : static_cast<uint16_t>(v);
}

// Expiries are kept in 16 bits. 86400 becomes 65535 here, where a plain cast would leave 20864.
uint16_t ClampExpiry(uint32_t v) { return v > 65535 ? 65535 : static_cast<uint16_t>(v); }

// Sorts a failure of slot 0 into the reason code given to ProcMsgSendFail. The code also sets the
// retry delay there: 10 and 16 retry after one tick, while 9, 11 and 15 wait 100 ticks.
void ProcRegFailure(StkRegClient rc, StkRegcReason_e reason) {
    TrunkSlot_t &s = trunkInfo[0];
    // With registration switched off there is nothing to retry, so the client is dropped and no
    // timer is started.
    if (trunkCnfg[0].registerFlag == 0) {
        TerminateTrunkClient(0);
        return;
    }
    if (reason == STK_REGC_REASON_TRANSACTION_TIMEOUT) return ProcMsgSendFail(0, 9);
    if (reason == STK_REGC_REASON_LOCAL_FAILURE) {
        uint32_t transport = trunkCnfg[0].transport;
        StkConn conn = nullptr;
        StkConnState_e st;
        // st is read only when both calls succeeded. If the connection or its state can't be had,
        // or the transport is another one, the failure is reported with code 15 below.
        if ((transport == 1 || transport == 2) && stk_regc_get_conn(rc, &conn) == STK_OK &&
            stk_conn_get_state(conn, &st) == STK_OK) {
            if (st == STK_CONN_STATE_CLOSING || st == STK_CONN_STATE_CLOSED || st == STK_CONN_STATE_TERMINATED) {
                // Has to come before ProcMsgSendFail, whose retry builds the next REGISTER from
                // trunkCnfg one tick later. On transport 1 this call changes nothing and the retry
                // keeps that transport.
                FallBackToUdp(0);
                SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-TCP Connection Error\n", 0);
                ProcMsgSendFail(0, 10);
            }
            return;
        }
        return ProcMsgSendFail(0, 15);
    }
    // Below this point a response was received and can be read. Other reasons, network errors and
    // 503 among them, end here with code 16 and a quick retry.
    if (reason != STK_REGC_REASON_RESPONSE_REQUEST_FAILURE && reason != STK_REGC_REASON_RESPONSE_SERVER_FAILURE &&
        reason != STK_REGC_REASON_RESPONSE_GLOBAL_FAILURE)
        return ProcMsgSendFail(0, 16);

    // A server that refuses has still answered, so its address is adopted. This must precede
    // ProcMsgSendFail, which moves the state to the retry wait, where AdoptPendingAddr does
    // nothing.
    AdoptPendingAddr(0);
    StkMsg msg = nullptr;
    int rv = stk_regc_get_received_msg(rc, &msg);
    uint16_t code = 0;
    if (rv == STK_OK) rv = stk_msg_get_status(msg, &code);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to GetReceivedMsg , rv = %d\n", 0, rv);
        return ProcMsgSendFail(0, 11);
    }
    // 423 means the requested expiry is too short, and Min-Expires carries the smallest one
    // accepted. With regExpiry 60 and Min-Expires 300, a REGISTER for 300 goes out at once without
    // a retry wait. A missing or unreadable value leaves it an ordinary failure.
    if (code == 423) {
        StkHeader h = nullptr;
        // Ten characters and the terminator, enough for the largest 32-bit number, 4294967295.
        char value[11] = "";
        uint16_t minExpires = 0;
        if (stk_msg_find_other(msg, "Min-Expires", 0, &h) == STK_OK &&
            stk_other_header_get_value(h, value, sizeof value, nullptr) == STK_OK)
            minExpires = ReadMinExpires(value);
        if (minExpires) {
            // The old client has to go before ResendRegister makes a new one. minExpires is a copy
            // by now, so the received message is no longer needed.
            TerminateTrunkClient(0);
            if (!ResendRegister(minExpires)) {
                SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to send Reg Request with Min-Expires\n", 0);
                ProcMsgSendFail(0, 11);
            }
            return;
        }
    }
    SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed received RespCode = %d\n", 0, code);
    // ProcMsgSendFail leaves respCode alone, so the code stays readable during the retry wait
    // until OnRegistered sets it to 0.
    s.respCode = code;
    ProcMsgSendFail(0, 11);
}

// Expiry of a Contact: its expires parameter, else the message's Expires.
int ContactExpiry(StkMsg msg, StkHeader contact, uint32_t *out) {
    // Starts at -1 so that 0, a valid expiry, can be told from a missing parameter. Any negative
    // result falls through to the Expires header.
    int32_t param = -1;
    if (stk_contact_get_expires(contact, &param) == STK_OK && param >= 0) {
        *out = static_cast<uint32_t>(param);
        return STK_OK;
    }
    StkHeader e = nullptr;
    int rv = stk_msg_get_header(msg, STK_HDR_EXPIRES, 0, &e);
    return rv == STK_OK ? stk_expires_get_seconds(e, out) : rv;
}

// Looks for this trunk's own Contact in the 200 OK, first by rinstance, then by host and
// transport, and otherwise settles for the smallest expiry seen. It returns 0 only when the
// message can't be had. A grantedExpiry of 0 can come with a return of 1, and OnRegistered
// replaces it.
int GetTrunkExpires(uint8_t slot, StkRegClient rc) {
    TrunkSlot_t &s = trunkInfo[slot];
    const TrunkCnfg_t &t = trunkCnfg[0];
    StkMsg msg = nullptr;
    int rv = stk_regc_get_received_msg(rc, &msg);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to Get hSipMsg in GetTrunkExpiresFn,rv = %d \n", slot,
                      rv);
        return 0;
    }
    s.grantedExpiry = 0;
    // Starting at the requested expiry keeps the fallback from exceeding it. With regExpiry 3600
    // and Contacts of 7200 and 1800, it ends at 1800.
    uint16_t minimum = t.regExpiry;
    char own[24];
    snprintf(own, sizeof own, "rinstance=%s", s.rinstance);
    StkHeader h = nullptr;
    uint32_t i = 0;
    // At most ten Contacts are examined. The loop index is used afterwards to tell that limit from
    // a list that ended sooner.
    for (; i < 10 && stk_msg_get_header(msg, STK_HDR_CONTACT, i, &h) == STK_OK; ++i) {
        uint32_t value = 0;
        rv = ContactExpiry(msg, h, &value);
        if (rv != STK_OK) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed RvSipExpiresHeaderGetDeltaSecondsFn,rv = %d\n",
                          slot, rv);
        } else if (ClampExpiry(value) <= minimum) {
            minimum = ClampExpiry(value);
        }
        // Comes after the minimum has been updated, so the fallback value is gathered even when
        // rinstance is not in use.
        if (t.rinstanceFlag != 1) continue;
        StkAddress a = nullptr;
        char params[25] = "";
        size_t needed = 0;
        int prv = stk_contact_get_address(h, &a);
        if (prv == STK_OK) prv = stk_addr_get_other_params(a, params, sizeof params, &needed);
        if (prv != STK_OK) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to get rinstance,rv = %d,actualLen = %d \n", slot,
                          prv, static_cast<int>(needed));
            continue;
        }
        // The complete parameter text must equal "rinstance=" plus the slot's value. A Contact
        // with any further parameter in that text is not matched here and is left to the second
        // pass.
        if (strcmp(params, own) == 0) {
            // A matching Contact with an unreadable or zero expiry counts as granted for the
            // configured time.
            s.grantedExpiry = rv == STK_OK && value != 0 ? ClampExpiry(value) : t.regExpiry;
            return 1;
        }
    }
    if (i >= 10) SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-ErrorCount overflow in GetTrunkExpiresFn \n", slot);

    StkTransport_e transport = STK_TRANSPORT_UNDEFINED;
    GetTrunkRvTransportType(0, &transport);
    for (i = 0; i < 10 && stk_msg_get_header(msg, STK_HDR_CONTACT, i, &h) == STK_OK; ++i) {
        StkAddress a = nullptr;
        char host[16] = "";
        rv = stk_contact_get_address(h, &a);
        if (rv == STK_OK) rv = stk_addr_get_host(a, host, sizeof host, nullptr);
        if (rv != STK_OK) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]- Failed to get Contact Addr,rv = %d\n", slot, rv);
            // One unreadable address ends this pass, and the minimum from the first pass is used.
            break;
        }
        StkTransport_e uriTransport = STK_TRANSPORT_UNDEFINED;
        stk_addr_get_transport(a, &uriTransport);
        // Other bindings of the same user may be listed, so both the local address and the
        // transport have to agree.
        if (strcmp(host, sipStackCnfg.sysIp) != 0 || uriTransport != transport) continue;
        uint32_t value = 0;
        rv = ContactExpiry(msg, h, &value);
        if (rv != STK_OK) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR,
                          "TrunkIndex[%d]- Failed to get expires value from 200[OK] for sip trunk[%d], rv = %d \n",
                          slot, 0, rv);
            value = t.regExpiry;
        }
        s.grantedExpiry = ClampExpiry(value);
        return 1;
    }
    if (i >= 10) SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]- errCountChk beyound limit \n", slot);
    s.grantedExpiry = minimum;
    return 1;
}

// Hands the 200 OK body to the daemon's command-text callback.
void PassRegBody(uint8_t slot, StkRegClient rc) {
    // Without a callback nobody wants the body, so the message isn't fetched at all.
    if (!dateCmdCallback) return;
    StkMsg msg = nullptr;
    int rv = stk_regc_get_received_msg(rc, &msg);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to Get hSipMsg in GetDateTimeFn,rv = %d \n", slot, rv);
        return;
    }
    char body[513] = "";
    size_t needed = 0;
    rv = stk_msg_get_body_text(msg, body, sizeof body, &needed);
    if (rv == STK_ERR_BUFFER_TOO_SMALL && needed > sizeof body) {
        // Longer than 512 bytes: the first 512 are handed on.
        char *all = static_cast<char *>(malloc(needed));
        if (all && stk_msg_get_body_text(msg, all, needed, nullptr) == STK_OK) {
            // needed is above 513 here, so at least 512 bytes can be copied. The last byte of body
            // is kept for the terminator.
            memcpy(body, all, sizeof body - 1);
            body[sizeof body - 1] = 0;
        }
        free(all);
    }
    // An empty body is not reported. The text lives on this function's stack, so the callback has
    // to copy whatever it wants to keep.
    if (body[0]) dateCmdCallback(body);
}

void OnRegistered(uint8_t slot, StkRegClient rc) {
    TrunkSlot_t &s = trunkInfo[slot];
    // A success outside the two send states belongs to no running registration. The dummy slot, in
    // its unregister state, takes this path when its unregistration is confirmed, and becomes
    // idle.
    if (s.state != TRUNK_STATE_REG_REQ_SEND && s.state != TRUNK_STATE_REFRESH_SEND) {
        TerminateTrunkClient(slot);
        SetTrunkState(slot, TRUNK_STATE_IDLE);
        return;
    }
    if (!GetTrunkExpires(slot, rc)) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d] Failed GetTrunkExpiresFn,\n", slot);
        ProcMsgSendFail(slot, 8);
        return;
    }
    PassRegBody(slot, rc);
    s.reason = 18;
    SetTrunkStatus(slot, TRUNK_STATUS_ACTIVE);
    s.failCount = 0;
    s.respCode = 0;
    s.authTries = 0;
    // reRegWaitFlag was set by ProcRegTcpError. Clearing it lets the next lost connection start a
    // re-registration again, and reRegisteredFlag records that this one succeeded.
    if (s.reRegWaitFlag) {
        s.reRegWaitFlag = 0;
        s.reRegisteredFlag = 1;
    }
    // A zero would make the timer 0, which ProcTrunk100MsSecTask takes as stopped, and the
    // registration would never be refreshed.
    if (s.grantedExpiry == 0) s.grantedExpiry = trunkCnfg[0].regExpiry;
    // Refreshes at half the granted time, counted in 100 ms ticks: 3600 seconds give 18000 ticks,
    // or 30 minutes. A grant of 1 second would halve to 0, so it gets 10 ticks. The largest grant,
    // 65535, gives 327670 ticks, so the field needs more than 16 bits.
    s.timer = (s.grantedExpiry == 1 ? 1u : s.grantedExpiry / 2u) * 10u;
    memcpy(s.finalDestAddr, s.pendingAddr, sizeof s.finalDestAddr);
    s.finalDestPort = s.pendingPort;
    SetTrunkState(slot, TRUNK_STATE_REFRESH_TMR_WAIT);
    int rv = stk_regc_get_conn(rc, &s.hConn);
    if (rv != STK_OK) {
        // A stale handle must not survive a failed call. Transport 0, which is UDP, has no
        // connection to return, so the failure is logged only for the others.
        s.hConn = nullptr;
        if (trunkCnfg[0].transport != 0)
            SipDebugPrint(SIP_LOG_SIP_ERR, "trunkIndex[%d] Failed to hConn, rv = %d\n", slot, rv);
    }
}

void OnUnauthenticated(uint8_t slot, StkRegClient rc) {
    TrunkSlot_t &s = trunkInfo[slot];
    AdoptPendingAddr(slot);
    // Without credentials a retry would meet the same challenge, so no timer is started and the
    // trunk stays in its failure state until it is activated anew.
    if (!s.authUser[0] || !s.authPassword[0]) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d] Auth Failed AuthId OR PW Blank \n", slot);
        TerminateTrunkClient(slot);
        s.reason = 7;
        SetTrunkStatus(slot, TRUNK_STATUS_FAILED);
        s.grantedExpiry = 0;
        s.failCount = 0;
        SetTrunkState(slot, TRUNK_STATE_AUTH_FAIL);
        return;
    }
    // Counts challenges in a row. Four are answered, and the fifth gives up with a retry after 100
    // ticks. A success or any ProcMsgSendFail starts the count again.
    if (++s.authTries > 4) {
        s.authTries = 0;
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d] Failed Auth Retry count reach to max value \n", slot);
        ProcMsgSendFail(slot, 7);
        return;
    }
    s.failCount = static_cast<uint16_t>(s.failCount + 1 == 0 ? 1 : s.failCount + 1);
    // The slot's state is left as it is, so the reply to the authenticated request still finds the
    // state OnRegistered expects.
    int rv = stk_regc_authenticate(rc);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d] Failed  RvSipRegClientAuthenticateFn,rv = %d \n", slot, rv);
        ProcMsgSendFail(slot, 1);
    }
}

void RegClientStateChangedEv(StkRegClient rc, StkAppHandle app, StkRegcState_e state, StkRegcReason_e reason) {
    SipDebugPrint(SIP_LOG_TRUNK_INFO, "TrunkIndex[0x%x],hTrunkClient[%x]-State:%s due to Reason:%s \n",
                  static_cast<unsigned>(app), static_cast<unsigned>(reinterpret_cast<uintptr_t>(rc)),
                  NameOf(kRegcStateNames, state, "Undefined"), NameOf(kRegcReasonNames, reason, "Undefined"));
    uint8_t slot = SlotOf(app);
    if (slot == 0xFF || state == STK_REGC_STATE_IDLE || state == STK_REGC_STATE_TERMINATED ||
        state == STK_REGC_STATE_REGISTERING)
        return;
    // Events of a client the slot no longer holds (terminated, replaced) are old news.
    if (trunkInfo[slot].hTrunkClient != rc) return;
    switch (state) {
    // Redirections are not followed: the client is dropped, and slot 0 tries again later with its
    // configured settings.
    case STK_REGC_STATE_REDIRECTED: ProcMsgSendFail(slot, 1); break;
    case STK_REGC_STATE_UNAUTHENTICATED: OnUnauthenticated(slot, rc); break;
    case STK_REGC_STATE_REGISTERED: OnRegistered(slot, rc); break;
    case STK_REGC_STATE_FAILED:
        // A failed unregistration is not retried. It must not reach ProcRegFailure, which works on
        // slot 0 and would tear down the registration running there.
        if (slot == SIPLIB_DUMMY_SLOT) {
            TerminateTrunkClient(slot);
            SetTrunkState(slot, TRUNK_STATE_IDLE);
            break;
        }
        // Done before ProcRegFailure so that the retry, one tick later, already goes out over UDP.
        if (reason == STK_REGC_REASON_NETWORK_ERROR) FallBackToUdp(0);
        ProcRegFailure(rc, reason);
        break;
    case STK_REGC_STATE_MSG_SEND_FAILURE:
        if (slot == SIPLIB_DUMMY_SLOT) {
            TerminateTrunkClient(slot);
            SetTrunkState(slot, TRUNK_STATE_IDLE);
            break;
        }
        // ProcRegFailure sends this reason off with code 16 before it reaches its own
        // AdoptPendingAddr, so the answering server's address has to be adopted here.
        if (reason == STK_REGC_REASON_503_RECEIVED) AdoptPendingAddr(0);
        ProcRegFailure(rc, reason);
        break;
    default: break;
    }
}

// Adds one Allow header per supported method to an outgoing request. A header that can't be built
// is logged and left out, and the return of 0 lets the message go regardless.
int RegClientMsgToSendEv(StkRegClient, StkAppHandle app, StkMsg msg) {
    static const struct {
        StkMethod_e method;
        const char *text;
        const char *name;
    } kMethods[] = {{STK_METHOD_INVITE, nullptr, "Invite"}, {STK_METHOD_ACK, nullptr, "Ack"},
                    {STK_METHOD_CANCEL, nullptr, "Cancel"}, {STK_METHOD_BYE, nullptr, "Bye"},
                    {STK_METHOD_OTHER, "INFO", "Info"},     {STK_METHOD_PRACK, nullptr, "Prack"}};
    for (const auto &m : kMethods) {
        // PRACK belongs to reliable provisional responses, so it is offered only when those are
        // switched on.
        if (m.method == STK_METHOD_PRACK && sipStackCnfg.reliableFlag != 1) continue;
        StkHeader h = nullptr;
        int rv = stk_allow_header_construct_in_msg(msg, &h);
        if (rv != STK_OK) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "Failed to construct Allowheader for %s,rv = %d\n", m.name, rv);
            continue;
        }
        if ((rv = stk_allow_header_set_method(h, m.method, m.text)) != STK_OK)
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "Failed to set %s method in Allowheader,rv = %d\n", m.name, rv);
    }
    SetUserAgentHeader(msg);
    const TrunkCnfg_t &t = trunkCnfg[0];
    // Only slot 0 sends the configured extra header; an unregistration from the dummy slot goes
    // without it.
    if (SlotOf(app) == 0 && t.otherHeaderName[0]) SetSipOtherHeader(msg, t.otherHeaderName, t.otherHeaderValue);
    return 0;
}

#define FINAL_DEST_FAIL "TrunkIndex[%d]- FinalDest Resolved - Failed "

// Keeps registering with the server address already registered with when
// the registrar's name still resolves to it.
int KeepFinalDest(uint8_t slot, StkRegClient rc, StkTransc transc, StkTransportAddr_t *dest) {
    const TrunkSlot_t &s = trunkInfo[slot];
    StkTransmitter trx = nullptr;
    int rv = stk_transc_get_transmitter(transc, &trx);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, FINAL_DEST_FAIL "RvSipTransactionGetTransmitter, rv = %d\n", slot, rv);
        return 0;
    }
    StkDnsList list = nullptr;
    if ((rv = stk_regc_get_dns_list(rc, &list)) != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, FINAL_DEST_FAIL "RvSipRegClientDNSGetList1, rv = %d \n", slot, rv);
        return 0;
    }
    StkDnsCounts_t counts = {0, 0, 0};
    if ((rv = stk_dns_list_counts(list, &counts)) != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, FINAL_DEST_FAIL "RvSipTransportGetNumberOfDNSListEntries1, rv = %d \n", slot,
                      rv);
        return 0;
    }
    SipDebugPrint(SIP_LOG_TRUNK_INFO,
                  "TrunkIndex[%d]: FinalDest Resolved srvElements=%d, hostNameElements=%d, ipAddrElements=%d\n", slot,
                  static_cast<int>(counts.srvElements), static_cast<int>(counts.hostNameElements),
                  static_cast<int>(counts.ipAddrElements));
    StkTransportAddr_t entry;
    // The list ends when the call fails, so rv holds that result in the log line after the loop.
    for (uint32_t i = 0; (rv = stk_dns_list_get_ip(list, i, &entry)) == STK_OK; ++i) {
        SipDebugPrint(SIP_LOG_TRUNK_INFO, "TrunkIndex[%d]-  FinalDest Resolved DNS IP = %s, Set IP = %s\n", slot,
                      entry.addr, s.finalDestAddr);
        if (strcmp(entry.addr, s.finalDestAddr) != 0) continue;
        // Starts from the current destination so that port and transport are kept and only the
        // address changes. *dest is overwritten after the toolkit has accepted the new address, so
        // the caller never records one that was not set.
        StkTransportAddr_t to = *dest;
        to.addrType = STK_ADDR_IPV4;
        snprintf(to.addr, sizeof to.addr, "%s", entry.addr);
        if ((rv = stk_trx_set_dest(trx, &to)) != STK_OK) {
            SipDebugPrint(SIP_LOG_SIP_ERR, FINAL_DEST_FAIL "RvSipTransmitterSetDestAddress, rv = %d\n", slot, rv);
            return 0;
        }
        *dest = to;
        return 1;
    }
    SipDebugPrint(SIP_LOG_SIP_ERR,
                  "TrunkIndex[%d]- FinalDest Resolved- Failed RvSipTransportDNSListGetIPElement, rv = %d\n", slot, rv);
    // The old address is no longer among the results, so the toolkit's own choice stands and is
    // read back for the caller.
    return stk_transc_get_current_dest(transc, dest) == STK_OK;
}

int RegClientFinalDestResolvedEv(StkRegClient rc, StkAppHandle app, StkTransc transc, StkMsg msg) {
    uint8_t slot = SlotOf(app);
    if (slot != 0) return 0;
    StkMsgType_e type;
    if (stk_msg_get_type(msg, &type) != STK_OK || type != STK_MSG_REQUEST) return 0;
    TrunkSlot_t &s = trunkInfo[slot];
    const TrunkCnfg_t &t = trunkCnfg[0];
    StkTransportAddr_t dest;
    if (stk_transc_get_current_dest(transc, &dest) != STK_OK) return 0;
    // The name that gets resolved is the outbound proxy's when one is used, otherwise the
    // registrar's. A plain IP address leaves no choice of servers.
    const bool named = t.obProxyFlag == 1 ? !ChkValidIP(t.obProxy) : !ChkValidIP(t.registrar);
    // KeepFinalDest can redirect the request, so it is tested last, once an earlier address is
    // known, differs from the present one and a name is involved. When it fails, neither the
    // pending address nor the Via is touched.
    if (s.finalDestAddr[0] && strcmp(s.finalDestAddr, dest.addr) != 0 && named &&
        !KeepFinalDest(slot, rc, transc, &dest))
        return 0;
    // Only pending for now: it becomes the final destination once a reply shows that the server
    // answers.
    SipCutText(s.pendingAddr, sizeof s.pendingAddr, dest.addr, "pending address");
    s.pendingPort = dest.port;
    SipDebugPrint(SIP_LOG_TRUNK_INFO, "TrunkIndex[%d]- Transport[%d]-Final Dest Resolved Addr[%s:%d]\n", slot,
                  static_cast<int>(dest.transport), dest.addr, static_cast<int>(dest.port));
    StkHeader via = nullptr;
    if (stk_msg_get_header(msg, STK_HDR_VIA, 0, &via) == STK_OK) {
        // The Via gets the same address and port as the slot's Contact, which FallBackToUdp also
        // updates.
        stk_via_set_host(via, s.contactAddr);
        stk_via_set_port(via, s.contactPort);
        stk_via_set_rport(via, -1);
    }
    return 0;
}

void RegClientTimerHandler(void) {
    TrunkSlot_t &s = trunkInfo[0];
    switch (s.state) {
    case TRUNK_STATE_RETRY_TMR_WAIT:
        // ProcMsgSendFail drops the client before this wait begins, so none is expected. One left
        // over is ended first, as the new REGISTER brings its own client.
        if (s.hTrunkClient) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-hTrunkClient not NULL in retryTimer \n", 0);
            TerminateTrunkClient(0);
        }
        if (!ResendRegister(trunkCnfg[0].regExpiry)) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to send RetryRegRequest \n", 0);
            ProcMsgSendFail(0, 1);
        }
        break;
    case TRUNK_STATE_REFRESH_TMR_WAIT: {
        StkRegcState_e st;
        int rv = stk_regc_get_state(s.hTrunkClient, &st);
        // A refresh reuses the existing client, so that client must still be registered. Otherwise
        // it is dropped and a new registration follows after the retry wait.
        if (rv != STK_OK || st != STK_REGC_STATE_REGISTERED) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to GetRegState in RegClientTimerHandler,rv = %d\n",
                          0, rv);
            ProcMsgSendFail(0, 1);
            break;
        }
        if ((rv = stk_regc_register(s.hTrunkClient)) != STK_OK) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to send RegRefresh Request,rv = %d\n", 0, rv);
            ProcMsgSendFail(0, 4);
            break;
        }
        // Only the state changes. The status stays Active during a refresh, since the earlier
        // grant is still running.
        SetTrunkState(0, TRUNK_STATE_REFRESH_SEND);
        break;
    }
    default:
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-regState = %d Invalid in RegClientTimerHandler \n", 0,
                      static_cast<int>(s.state));
        break;
    }
}

}  // namespace

const char *GetTrunkStateName(uint32_t state) { return NameOf(kTrunkStateNames, state, "Invalid"); }
const char *GetTrunkStatusName(uint32_t status) { return NameOf(kTrunkStatusNames, status, "Invalid"); }

void SetTrunkStatus(uint8_t slot, uint32_t status) {
    TrunkSlot_t &s = trunkInfo[slot];
    if (s.status == status) return;
    s.status = status;
    SipDebugPrint(SIP_LOG_TRUNK_INFO, "TrunkIndex[%d]- Reg Status Changed to %s\n", slot, GetTrunkStatusName(status));
}

// Records and logs the change, nothing more. Timers and clients are the caller's business, so a
// new state that waits for a timer needs s.timer set as well.
void SetTrunkState(uint8_t slot, uint32_t state) {
    TrunkSlot_t &s = trunkInfo[slot];
    if (s.state == state) return;
    s.state = state;
    SipDebugPrint(SIP_LOG_TRUNK_INFO, "TrunkIndex[%d]- Reg State Changed to %s\n", slot, GetTrunkStateName(state));
}

// Common end of a failed request: drops the client, notes the reason and, for slot 0, schedules a
// new attempt. The old client is gone by the time the retry timer runs out.
void ProcMsgSendFail(uint8_t slot, uint32_t reason) {
    TrunkSlot_t &s = trunkInfo[slot];
    if (s.hTrunkClient) TerminateTrunkClient(slot);
    s.failCount = static_cast<uint16_t>(s.failCount + 1 == 0 ? 1 : s.failCount + 1);
    SetTrunkStatus(slot, TRUNK_STATUS_FAILED);
    s.reason = reason;
    s.authTries = 0;
    s.grantedExpiry = 0;
    if (slot == SIPLIB_DUMMY_SLOT) {
        s.timer = 0;
        SetTrunkState(slot, TRUNK_STATE_IDLE);
        return;
    }
    // A trunk that doesn't register is usable without a server's consent, so it goes back to
    // Active and no retry is scheduled.
    if (trunkCnfg[0].registerFlag == 0) {
        SetTrunkStatus(slot, TRUNK_STATUS_ACTIVE);
        return;
    }
    // In 100 ms ticks: reasons 10, 16 and 17 retry on the next tick, all others after 10 seconds.
    s.timer = reason == 10 || reason == 16 || reason == 17 ? 1 : 100;
    SetTrunkState(slot, TRUNK_STATE_RETRY_TMR_WAIT);
}

int SetTrunkClientCallBack(void) {
    StkRegcHandlers_t h = {RegClientStateChangedEv, RegClientMsgToSendEv, RegClientFinalDestResolvedEv};
    int rv = stk_regc_mgr_set_handlers(sipStackHandle.hRegClientMgr, &h, sizeof h);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "Failed to set RegClientEvHandlers,rv = %d\n", rv);
        return 0;
    }
    return 1;
}

// Moves a live registration to the dummy slot, which unregisters it while the trunk's own slot
// starts afresh. Afterwards both slots hold the same client handle, so the callers here run
// InitTrunkInfo on the trunk straight away.
void AssignDummyTrunk(uint8_t trunk) {
    TrunkSlot_t &s = trunkInfo[trunk];
    TrunkSlot_t &d = trunkInfo[SIPLIB_DUMMY_SLOT];
    // The first REGISTER has no answer yet, so there is no confirmed registration to remove and
    // dropping the client is enough.
    if (s.state == TRUNK_STATE_REG_REQ_SEND) {
        if (s.hTrunkClient) TerminateTrunkClient(trunk);
        return;
    }
    if (s.state != TRUNK_STATE_REFRESH_TMR_WAIT && s.state != TRUNK_STATE_REFRESH_SEND) return;
    StkAppHandle app;
    // An earlier unregistration may still be under way in the dummy slot. Its client has to be
    // ended before the copy below overwrites the only handle to it.
    if (d.hTrunkClient && stk_regc_get_app_handle(d.hTrunkClient, &app) == STK_OK)
        TerminateTrunkClient(SIPLIB_DUMMY_SLOT);
    // Copies the credentials too, which OnUnauthenticated needs if the server challenges the
    // unregistration.
    d = s;
    StkRegClient rc = d.hTrunkClient;
    // From here on the client's events must name the dummy slot. Under the old handle they would
    // be checked against the trunk's slot and dropped once it holds another client.
    int rv = stk_regc_set_app_handle(rc, SIPLIB_DUMMY_SLOT);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR,
                      "TrunkIndex[%d]-Failed to set RvSipAppRegClientHandle in AssignDummyTrunkFn,rv = %d\n", trunk,
                      rv);
        TerminateTrunkClient(SIPLIB_DUMMY_SLOT);
        return;
    }
    SIPLib_ProcFreeRunningTask();
    // A star Contact removes all bindings of the user. SIP allows it only together with an expiry
    // of 0, which is set next.
    if (trunkCnfg[trunk].unregStarFlag == 1 && !SetTrunkContact(trunk, SIPLIB_DUMMY_SLOT, rc, 1)) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to SetTrunkStarContactHeader in unregister \n", trunk);
        TerminateTrunkClient(SIPLIB_DUMMY_SLOT);
        return;
    }
    StkHeader e = nullptr;
    if ((rv = stk_regc_get_expires(rc, &e)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed get hExpires to unregister,rv = %d\n", trunk, rv);
        TerminateTrunkClient(SIPLIB_DUMMY_SLOT);
        return;
    }
    if ((rv = stk_expires_parse(e, "0")) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to set expires 0,rv = %d \n", trunk, rv);
        TerminateTrunkClient(SIPLIB_DUMMY_SLOT);
        return;
    }
    if ((rv = stk_regc_register(rc)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to Send Unregister request,rv = %d \n", trunk, rv);
        d.reason = 1;
        SetTrunkStatus(SIPLIB_DUMMY_SLOT, TRUNK_STATUS_FAILED);
        TerminateTrunkClient(SIPLIB_DUMMY_SLOT);
        return;
    }
    SIPLib_ProcFreeRunningTask();
    // This state is how OnRegistered knows that a success means the end of the registration and
    // not a new grant.
    SetTrunkState(SIPLIB_DUMMY_SLOT, TRUNK_STATE_UNREG_REQ_SEND);
}

void ProcTrunkParaChange(uint8_t trunk) {
    trunkParaChngTimer[trunk] = 0;
    if (!RegistrationChanged(trunkCnfg[trunk], newTrunkCnfg[trunk])) {
        // Nothing that matters to the registration changed, so the new values are taken over while
        // client, timer and state carry on.
        trunkCnfg[trunk] = newTrunkCnfg[trunk];
        return;
    }
    // Must run while trunkCnfg still holds the old values, because the unregistration has to match
    // the registration it removes.
    AssignDummyTrunk(trunk);
    InitTrunkInfo(trunk);
    trunkCnfg[trunk] = newTrunkCnfg[trunk];
    InitTrunkInfo(trunk);  // the final destination follows the new configuration
    // A trunk that is now disabled stops here, unregistered.
    if (trunkCnfg[trunk].enable == 1) ActivateTrunk(trunk);
}

void ProcTrunk100MsSecTask(void) {
    if (++trunkTickCounter >= 10) {
        trunkTickCounter = 0;
        if (trunkParaChngTimer[0] == 1) ProcTrunkParaChange(0);
    }
    TrunkSlot_t &s = trunkInfo[0];
    // 0 means stopped, so the handler runs once per setting of the timer, and whoever wants
    // another run sets it again.
    if (s.timer == 0) return;
    if (--s.timer == 0) RegClientTimerHandler();
}

void ProcTrunkUnRegister(uint8_t trunk) {
    if (trunkInfo[trunk].status != TRUNK_STATUS_ACTIVE) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Invalid Status %d in ProcTrunkUnRegisterFn \n", trunk,
                      static_cast<int>(trunkInfo[trunk].status));
        return;
    }
    AssignDummyTrunk(trunk);
    InitTrunkInfo(trunk);
}

void ProcTrunkReRegister(uint8_t trunk) {
    ProcTrunkUnRegister(trunk);
    ActivateTrunk(trunk);
}

void ProcReleaseTrunkResource(void) {
    SipDebugPrint(SIP_LOG_TRUNK_INFO, "Trunk Resources are releasing in ProcReleaseTrunkResource\n");
    // Unlike ProcTrunkUnRegister, this doesn't ask for an Active status. AssignDummyTrunk decides
    // by state, so an unanswered first REGISTER is dropped as well.
    AssignDummyTrunk(0);
    InitTrunkInfo(0);
}

void ProcRegTcpError(void) {
    TrunkSlot_t &s = trunkInfo[0];
    SipDebugPrint(SIP_LOG_TRUNK_INFO, "ProcRegTcpErrorFn TrunkState %s reRegWaitFlag: %d \n",
                  GetTrunkStateName(s.state), s.reRegWaitFlag);
    // A re-registration is already awaiting its answer, and OnRegistered clears the flag when it
    // succeeds.
    if (s.reRegWaitFlag) return;
    // Only an established registration is renewed here. Trouble during a first REGISTER arrives
    // through ProcRegFailure.
    if (s.state != TRUNK_STATE_REFRESH_TMR_WAIT && s.state != TRUNK_STATE_REFRESH_SEND) return;
    SipDebugPrint(SIP_LOG_TRUNK_INFO, "regTcpConnStateChangedEv ReRegister Trunk[0] \n");
    if (s.hTrunkClient) TerminateTrunkClient(0);
    InitTrunkInfo(0);
    ActivateTrunk(0);
    // True only if ActivateTrunk got its REGISTER out. The trunk is then shown as Active and
    // refreshing, so a brief loss of the connection doesn't appear as a lost registration. The
    // flag is set only in this case, since otherwise later losses would be ignored.
    if (s.state == TRUNK_STATE_REG_REQ_SEND) {
        SetTrunkState(0, TRUNK_STATE_REFRESH_SEND);
        SetTrunkStatus(0, TRUNK_STATUS_ACTIVE);
        s.reRegWaitFlag = 1;
    }
}

void regTcpConnStateChangedEv(StkConn conn, StkAppHandle, StkConnState_e state, StkConnReason_e) {
    SipDebugPrint(SIP_LOG_TRUNK_INFO, "regTcpConnStateChangedEv %p state changed to %s\n", static_cast<void *>(conn),
                  NameOf(kConnStateNames, state, "Undefined"));
    // Closing and Closed are passed over, so one lost connection triggers a single
    // re-registration.
    if (state != STK_CONN_STATE_TERMINATED) return;
    // Only the loss of the registration's present connection re-registers;
    // the end of one it replaced is expected.
    if (conn != hRegTcpConn) return;
    // Cleared before the re-registration, so a connection recorded there in the meantime is not
    // wiped.
    hRegTcpConn = nullptr;
    ProcRegTcpError();
}
