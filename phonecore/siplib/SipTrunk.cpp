// Trunk setters and read-outs, activation, the contact address and the
// REGISTER a trunk sends.
#include <string.h>

#include "SipLibInt.h"

// A single handle shared by the trunks: OpenRegTcpConn ends the connection held here before it
// makes the next one.
StkConn hRegTcpConn;
// Searched by call-leg handle in GetConnIdFromByeSentInfo.
ByeSentInfo_t byeSentInfo[SIPLIB_MAX_BYE_SENT];

namespace {

// The staged record of a trunk, or null (logged) for a bad index.
TrunkCnfg_t *Staged(uint8_t trunk) {
    // Setters write to newTrunkCnfg, while activation and REGISTER building read trunkCnfg, so a
    // staged value has no effect on them until it is taken over.
    if (trunk < SIPLIB_MAX_TRUNK) return &newTrunkCnfg[trunk];
    SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]- Invalid trunk index\n", trunk);
    return nullptr;
}

// T is deduced from the member pointer and from the value, so a setter whose argument type differs
// from the field's type does not compile.
template <class T>
void StageNumber(uint8_t trunk, T TrunkCnfg_t::*field, T value) {
    TrunkCnfg_t *t = Staged(trunk);
    if (!t) return;
    t->*field = value;
    LoadTrunkParaChngTimer(trunk);
}

// Stages texts all together: one that does not fit its field refuses the
// call (logged) and leaves the staged record as it was.
struct TextField {
    // dst points into the staged record and size counts the terminating null, so a text may have
    // at most size - 1 characters.
    char *dst;
    size_t size;
    const char *src;
    const char *what;
};

template <size_t N>
int StageTexts(uint8_t trunk, const TextField (&fields)[N]) {
    // The first pass only checks, so a bad second text cannot leave the first one already changed.
    // A null text is refused under the same message as one that is too long.
    for (const TextField &f : fields)
        if (!f.src || strlen(f.src) >= f.size) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]- %s refused: longer than %u characters\n", trunk,
                          f.what, static_cast<unsigned>(f.size - 1));
            return 0;
        }
    for (const TextField &f : fields) SipCopyText(f.dst, f.size, f.src, f.what);
    LoadTrunkParaChngTimer(trunk);
    return 1;
}

// out must already be a terminated string. Text that does not fit is cut without a log, and the
// result stays terminated.
void Append(char *out, size_t size, const char *text) {
    size_t used = strlen(out);
    if (used + 1 < size) snprintf(out + used, size - used, "%s", text);
}

// Fails a registration attempt before it left: reason, response code 0, Failed.
int RegSendFail(uint8_t trunk, uint32_t reason) {
    // Returns 0 so that SendRegRequest can record the failure and leave in one statement.
    TrunkSlot_t &s = trunkInfo[trunk];
    s.reason = reason;
    s.respCode = 0;
    SetTrunkStatus(trunk, TRUNK_STATUS_FAILED);
    return 0;
}

// The registrar (or outbound-proxy) port as written in addresses.
uint16_t AddrPort(const TrunkCnfg_t &t, uint16_t port) { return t.noPortFlag == 1 ? 0 : port; }

int SetRegParty(uint8_t trunk, StkRegClient rc, StkPartyKind_e kind) {
    const TrunkCnfg_t &t = trunkCnfg[trunk];
    const bool to = kind == STK_PARTY_TO;
    char text[192] = "";
    // A registrar text with ':' already brings its own port, so none is added: "host:5080" stays
    // as it is even when registrarPort is 5060.
    uint16_t port = strchr(t.registrar, ':') ? 0 : AddrPort(t, t.registrarPort);
    // To and From get the same address, user at registrar, because the phone registers itself;
    // only the header kind differs.
    SipEncodeAddr(to ? SIP_HDR_TO : SIP_HDR_FROM, HEADER_TYPE_GEN, nullptr, t.user, t.registrar, port, text,
                  sizeof text, t.transport, 0);
    StkHeader h = nullptr;
    int rv = stk_regc_new_party_header(rc, &h);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR,
                      to ? "TrunkIndex[%d]- Failed to get reg TO party header handle, rv = %d\n"
                         : "TrunkIndex[%d]- Failed to get reg FROM party header handle, rv = %d \n",
                      trunk, rv);
        return 0;
    }
    if ((rv = stk_party_header_parse(h, kind, text)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR,
                      to ? "TrunkIndex[%d]- Failed to parse reg TO header,rv = %d \n"
                         : "TrunkIndex[%d]- Failed to parse reg FROM header,rv = %d\n",
                      trunk, rv);
        return 0;
    }
    rv = to ? stk_regc_set_to(rc, h) : stk_regc_set_from(rc, h);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR,
                      to ? "TrunkIndex[%d]- Failed to set reg TO header,rv = %d\n"
                         : "TrunkIndex[%d]- Failed to set reg FROM header,rv = %d\n",
                      trunk, rv);
        return 0;
    }
    return 1;
}

int SetRegistrarAddr(uint8_t trunk, StkRegClient rc, StkTransport_e transport) {
    const TrunkCnfg_t &t = trunkCnfg[trunk];
    char text[128] = "";
    // The request goes to the registrar as such, so no user is passed for this address, unlike in
    // SetRegParty.
    SipEncodeAddr(0, 0, nullptr, nullptr, t.registrar, AddrPort(t, t.registrarPort), text, sizeof text,
                  t.transport, 0);
    StkAddress a = nullptr;
    int rv = stk_regc_new_address(rc, &a);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to get TrunkClient address object,rv = %d\n", trunk,
                      rv);
        return 0;
    }
    if ((rv = stk_addr_parse(a, text)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]- Failed RvSipAddrParse in SetRegistrarAddrFn,rv = %d \n",
                      trunk, rv);
        return 0;
    }
    // The transport is set on the parsed object, after the parse that fills it.
    if ((rv = stk_addr_set_transport(a, transport)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed RvSipAddrUrlSetTransport--3,rv = %d \n", trunk, rv);
        return 0;
    }
    if ((rv = stk_regc_set_registrar(rc, a)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to set Registrar address,rv = %d\n", trunk, rv);
        return 0;
    }
    return 1;
}

int SetRegExpires(uint8_t trunk, StkRegClient rc, uint16_t expiry) {
    char text[24];
    // An expiry of 3600 gives "Expires:3600". The largest value, 65535, makes 13 characters, well
    // within text. 0, which in SIP asks for the binding to be removed, passes through unchanged.
    snprintf(text, sizeof text, "Expires:%u", static_cast<unsigned>(expiry));
    StkHeader h = nullptr;
    int rv = stk_regc_new_expires(rc, &h);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]- Failed to get Expires header handled,rv = %d \n", trunk, rv);
        return 0;
    }
    if ((rv = stk_expires_parse(h, text)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to parse the expire header,rv = %d\n", trunk, rv);
        return 0;
    }
    if ((rv = stk_regc_set_expires(rc, h)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to set expire header,rv = %d\n", trunk, rv);
        return 0;
    }
    return 1;
}

void SetRegOutbound(uint8_t trunk, StkRegClient rc, StkTransport_e transport) {
    const TrunkCnfg_t &t = trunkCnfg[trunk];
    // The proxy goes in either as an address or as a host name, and the other pointer stays null.
    const bool ip = ChkValidIP(t.obProxy);
    StkOutboundDetails_t d = {ip ? t.obProxy : nullptr, ip ? nullptr : t.obProxy, AddrPort(t, t.obProxyPort),
                              transport};
    // A failure here is only logged: the function returns nothing, and SendRegRequest carries on
    // with the registration.
    int rv = stk_regc_set_outbound(rc, &d);
    if (rv != STK_OK)
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed RvSipRegClientSetOutboundDetails,rv = %d\n", trunk,
                      rv);
}

// A new connection object towards the registrar for a TCP REGISTER.
void OpenRegTcpConn(uint8_t trunk) {
    const TrunkCnfg_t &t = trunkCnfg[trunk];
    if (hRegTcpConn) {
        StkConn old = hRegTcpConn;
        // Cleared before the old connection is ended, so code that runs during the termination no
        // longer finds it as the current one.
        hRegTcpConn = nullptr;
        stk_conn_terminate(old);
    }
    StkConn conn = nullptr;
    int rv = stk_conn_create(sipStackHandle.hTransportMgr, trunk, regTcpConnStateChangedEv, &conn);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "Failed to create a connection object rv = %d\n", rv);
        return;
    }
    // Stored before stk_conn_init, so the handle is kept even when that call fails, and the next
    // call here terminates it.
    hRegTcpConn = conn;
    // The connection needs a real port, so noPortFlag is ignored here and an unset port becomes
    // 5060, the usual SIP port.
    rv = stk_conn_init(conn, STK_TRANSPORT_TCP, sipStackCnfg.sysIp, 0, t.registrar,
                       t.registrarPort ? t.registrarPort : 5060);
    if (rv != STK_OK) SipDebugPrint(SIP_LOG_TRUNK_ERR, "Failed to initialize the a connection object rv = %d\n", rv);
}

}  // namespace

void LoadTrunkParaChngTimer(uint8_t trunk) {
    // 1 starts the timer and 0 is its idle value, as SIPLib_ProcTerminateSipTrunk sets it. A bad
    // index is ignored.
    if (trunk < SIPLIB_MAX_TRUNK) trunkParaChngTimer[trunk] = 1;
}

// trunk is not checked here, so the caller must pass a valid index. On an unknown type *out keeps
// its value, which is why SetTrunkContact and DerivedTrunkIndex preset it.
int GetTrunkRvTransportType(uint8_t trunk, StkTransport_e *out) {
    switch (trunkCnfg[trunk].transport) {
    case 0: *out = STK_TRANSPORT_UDP; return 1;
    case 1:
    case 2: *out = STK_TRANSPORT_TCP; return 1;
    case 3: *out = STK_TRANSPORT_TLS; return 1;
    default: SipDebugPrint(SIP_LOG_CALL_ERR, "Invalid Transport Type\n"); return 0;
    }
}

// Besides the transport this gives the phone's own listening port for it. On 0 both outputs are
// untouched; SendRegRequest leaves them uninitialised and therefore has to stop there.
int GetTransportInfo(uint8_t trunk, StkTransport_e *transport, uint16_t *port) {
    switch (trunkCnfg[trunk].transport) {
    case 0: *transport = STK_TRANSPORT_UDP; *port = sipStackCnfg.udpPort; return 1;
    case 1:
    case 2: *transport = STK_TRANSPORT_TCP; *port = sipStackCnfg.tcpPort; return 1;
    case 3: *transport = STK_TRANSPORT_TLS; *port = sipStackCnfg.tlsPort; return 1;
    default: return 0;
    }
}

void DeriveContactIpPort(uint8_t trunk, uint32_t transport, char *addr, uint16_t *port) {
    const TrunkCnfg_t &t = trunkCnfg[trunk];
    const SipStackCnfg_t &c = sipStackCnfg;
    // addr must have room for 16 bytes, which is the longest dotted IPv4 text of 15 characters and
    // its terminator. The system address is the default and is replaced below when another source
    // applies.
    SipCutText(addr, 16, c.sysIp, "contact address");
    switch (transport) {
    case 0: *port = c.udpPort; break;
    case 1:
    case 2: *port = c.tcpPort; break;
    case 3: *port = c.tlsPort; break;
    default:
        *port = c.udpPort;
        SipDebugPrint(SIP_LOG_CALL_ERR, "Invalid Transport Type\n");
        break;
    }
    // With an outbound proxy in use the system address stays, whatever srcAddrType says; a
    // peer-to-peer trunk ignores the proxy setting.
    const bool noProxy = t.p2pFlag == 1 || t.obProxyFlag == 0;
    if (t.srcAddrType == 1 && noProxy) {
        SipCutText(addr, 16, c.stunMapIp, "contact address");
        // The mapped port replaces the local one for UDP only. With srcAddrType 1, useStunPort 1,
        // udpPort 5060 and stunMapPort 40000 the contact port is 40000; under TLS the same trunk
        // keeps tlsPort with the mapped address.
        if (transport == 0 && c.useStunPort == 1) *port = c.stunMapPort;
    } else if (t.srcAddrType == 2 && noProxy) {
        SipCutText(addr, 16, c.routerIp, "contact address");
    }
}

// trunk picks the configuration and slot the run-time record with the contact address, port and
// rinstance. Both must be valid, and the slot's contact address has to be filled in beforehand, as
// ActivateTrunk does.
int SetTrunkContact(uint8_t trunk, uint8_t slot, StkRegClient rc, int star) {
    const TrunkCnfg_t &t = trunkCnfg[trunk];
    const TrunkSlot_t &s = trunkInfo[slot];
    char text[192] = "Contact: <sip:";
    if (star) {
        Append(text, sizeof text, "*@");
        Append(text, sizeof text, s.contactAddr);
    } else if (t.user[0]) {
        Append(text, sizeof text, t.user);
        // A user that contains '@' or is itself an IP address counts as complete, so no contact
        // address is added. User 201 with address A, port 5060 and rinstance X gives "Contact:
        // <sip:201@A:5060;rinstance=X>".
        if (!strchr(t.user, '@') && !ChkValidIP(t.user)) {
            Append(text, sizeof text, "@");
            Append(text, sizeof text, s.contactAddr);
        }
    } else {
        Append(text, sizeof text, s.contactAddr);
    }
    // Port 0 means that no port is written.
    if (s.contactPort != 0) {
        char port[8];
        snprintf(port, sizeof port, ":%u", static_cast<unsigned>(s.contactPort));
        Append(text, sizeof text, port);
    }
    if (t.rinstanceFlag == 1 && s.rinstance[0]) {
        Append(text, sizeof text, ";rinstance=");
        Append(text, sizeof text, s.rinstance);
    }
    Append(text, sizeof text, ">");

    StkTransport_e transport = STK_TRANSPORT_UDP;
    // The result is not checked: for an unknown transport type the preset UDP stays.
    GetTrunkRvTransportType(trunk, &transport);
    StkHeader h = nullptr;
    int rv = stk_regc_new_contact(rc, &h);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to get reg CONTACT header,rv = %d \n", slot, rv);
        return 0;
    }
    if ((rv = stk_contact_parse(h, text)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to parse RegContact header,rv = %d \n", slot, rv);
        return 0;
    }
    StkAddress a = nullptr;
    // The address belongs to the header, so its transport is set in place before the header is
    // handed to the client.
    if (stk_contact_get_address(h, &a) != STK_OK || !a) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Null RvSipContactHeaderGetAddrSpec\n", slot);
        return 0;
    }
    if ((rv = stk_addr_set_transport(a, transport)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed RvSipAddrUrlSetTransport--1,rv = %d \n", slot, rv);
        return 0;
    }
    if ((rv = stk_regc_set_contact(rc, h)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to set CONTACT header,rv = %d \n", slot, rv);
        return 0;
    }
    return 1;
}

// Returns 1 once the REGISTER has been handed to the toolkit; an answer from the registrar is not
// waited for. On each failure RegSendFail has already stored the reason and the FAILED status.
int SendRegRequest(uint8_t trunk, uint16_t expiry) {
    const TrunkCnfg_t &t = trunkCnfg[trunk];
    TrunkSlot_t &s = trunkInfo[trunk];
    StkTransport_e transport;
    uint16_t localPort;
    if (!GetTransportInfo(trunk, &transport, &localPort)) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "TrunkIndex[%d]- Failed to get transport \n", trunk);
        return RegSendFail(trunk, 1);
    }
    if (transport == STK_TRANSPORT_TCP) OpenRegTcpConn(trunk);

    StkRegClient rc = nullptr;
    int rv = stk_regc_create(sipStackHandle.hRegClientMgr, trunk, &rc);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to CreateRegClient,rv = %d \n", trunk, rv);
        return RegSendFail(trunk, 13);
    }
    // Stored as soon as the client exists, so that ActivateTrunk can terminate it when a later
    // step fails.
    s.hTrunkClient = rc;
    if ((rv = stk_regc_detach(rc)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to detachRegClient,rv = %d \n", trunk, rv);
        return RegSendFail(trunk, 14);
    }
    if (t.rinstanceFlag == 1) {
        // A new value for each request: seven random characters and the trunk digit, which differs
        // between the slots. It has to be ready before step 2, where SetTrunkContact reads it.
        memset(s.rinstance, 0, sizeof s.rinstance);
        RandString(s.rinstance, 7);
        s.rinstance[7] = static_cast<char>('0' + trunk % 10);  // the slot index (0 or 1)
    }
    static const struct {
        const char *fail;
    } kSteps[] = {{"Failed to Set To Header in SendRegRequestFn\n"},
                  {"Failed to Set From Header in SendRegRequestFn\n"},
                  {"Failed to Set Conatact Header in SendRegRequestFn\n"},
                  {"Failed to Set Expires Header in SendRegRequestFn\n"},
                  {"Failed to Set Register Server Address in SendRegRequestFn\n"}};
    // kSteps supplies the log text by the same number, so a new step needs its entry in the table,
    // its branch below and a higher loop limit.
    for (int step = 0; step < 5; ++step) {
        int ok = step == 0   ? SetRegParty(trunk, rc, STK_PARTY_TO)
                 : step == 1 ? SetRegParty(trunk, rc, STK_PARTY_FROM)
                 : step == 2 ? SetTrunkContact(trunk, trunk, rc, 0)
                 : step == 3 ? SetRegExpires(trunk, rc, expiry)
                             : SetRegistrarAddr(trunk, rc, transport);
        if (!ok) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "%s", kSteps[step].fail);
            return RegSendFail(trunk, 1);
        }
    }
    // The proxy counts only for a trunk that is not peer-to-peer, the same condition by which
    // DeriveContactIpPort keeps the system address.
    if (t.p2pFlag == 0 && t.obProxyFlag == 1) SetRegOutbound(trunk, rc, transport);
    // The request leaves from the phone's own address and port, even when the Contact header names
    // the STUN-mapped or router address.
    if ((rv = stk_regc_set_local_addr(rc, transport, STK_ADDR_IPV4, sipStackCnfg.sysIp, localPort)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed RvSipRegClientSetLocalAddress,rv = %d \n", trunk, rv);
        return RegSendFail(trunk, 1);
    }
    if ((rv = stk_regc_register(rc)) != STK_OK) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed to SendRegRequest,rv = %d \n", trunk, rv);
        return RegSendFail(trunk, 1);
    }
    return 1;
}

// Works on trunkCnfg, not on the staged record. The checks run before any toolkit object is
// created, and each refusal leaves its own reason in the slot, apart from a stack that is not
// constructed, which leaves reason and status as they were.
void ActivateTrunk(uint8_t trunk) {
    if (trunk >= SIPLIB_MAX_TRUNK) return;
    const TrunkCnfg_t &t = trunkCnfg[trunk];
    TrunkSlot_t &s = trunkInfo[trunk];
    if (stackStatus != SIP_STACK_CONSTRUCTED) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Stack Status[%d] Not Constructed in ActivateTrunkFn\n",
                      trunk, static_cast<int>(stackStatus));
        return;
    }
    // Without registration there is nothing to send, so the trunk becomes ACTIVE at once, before
    // the proxy, transport and user checks.
    if (t.p2pFlag == 1 || t.registerFlag == 0) {
        SetTrunkStatus(trunk, TRUNK_STATUS_ACTIVE);
        return;
    }
    // Records the failure like RegSendFail, with an optional log line; a null fmt logs nothing.
    auto fail = [&](uint32_t reason, const char *fmt) {
        if (fmt) SipDebugPrint(SIP_LOG_TRUNK_ERR, fmt, trunk);
        s.reason = reason;
        s.respCode = 0;
        SetTrunkStatus(trunk, TRUNK_STATUS_FAILED);
    };
    if (t.obProxyFlag == 1) {
        if (!t.obProxy[0]) return fail(1, "TrunkIndex[%d]-OBProxy not set\n");
        int nat = ValidateNatCnfg(trunk);
        // Results 0, 1 and 2 become reasons 4, 5 and 6; from 3 upwards activation goes on.
        if (nat < 3) return fail(4 + nat, nullptr);
    }
    if ((t.transport == 1 || t.transport == 2) && sipStackCnfg.tcpEnable != 1)
        return fail(0, "TrunkIndex[%d]-TCP Transport Not Enable for SIP\n");
    // At start-up this is expected while the certificate is still being made: once TLS is up,
    // StartTls calls EnableAllTlsTrunk, which activates the trunk again.
    if (t.transport == 3 && tlsInitSuccessFlag != 1) return fail(17, "TrunkIndex[%d]-TLS Not Enable for SIP\n");
    if (!t.user[0]) return fail(2, "TrunkIndex[%d]-Invalid Blank UserName\n");
    if (!t.registrar[0]) return fail(3, "TrunkIndex[%d]-Reg Server Address Not Programmed\n");

    SipCutText(s.authUser, sizeof s.authUser, t.authUser, "auth user");
    SipCutText(s.authPassword, sizeof s.authPassword, t.authPassword, "auth password");
    // Has to come before SendRegRequest, because the Contact header is built from these two slot
    // fields.
    DeriveContactIpPort(trunk, t.transport, s.contactAddr, &s.contactPort);
    if (SendRegRequest(trunk, t.regExpiry)) {
        SetTrunkState(trunk, TRUNK_STATE_REG_REQ_SEND);
        SetTrunkStatus(trunk, TRUNK_STATUS_REGISTERING);
        return;
    }
    SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed SendRegRequestFn\n", trunk);
    // A failure after stk_regc_create leaves a client in hTrunkClient, which is ended here. FAILED
    // is set last, so it holds whatever status the termination set.
    if (s.hTrunkClient) TerminateTrunkClient(trunk);
    SetTrunkStatus(trunk, TRUNK_STATUS_FAILED);
}

void EnableAllTlsTrunk(void) {
    // Looks at trunk 0 alone, which must be enabled and use transport 3.
    if (trunkCnfg[0].enable == 1 && trunkCnfg[0].transport == 3) ActivateTrunk(0);
}

int DerivedTrunkIndex(const char *user, const char *srcAddr, StkTransport_e transport, uint8_t *index) {
    const TrunkCnfg_t &t = trunkCnfg[0];
    const TrunkSlot_t &s = trunkInfo[0];
    *index = 1;
    if (s.status != TRUNK_STATUS_ACTIVE) return 0;
    const bool sameUser = user && strcmp(user, t.user) == 0;
    // Stays undefined when the trunk's transport type is unknown.
    StkTransport_e own = STK_TRANSPORT_UNDEFINED;
    GetTrunkRvTransportType(0, &own);
    // A registered trunk needs the same user, the same transport and a source equal to the address
    // in finalDestAddr, compared as text. A peer-to-peer trunk needs the user alone, and one with
    // no user set accepts any user.
    const bool registered = sameUser && t.p2pFlag == 0 && transport == own && srcAddr &&
                            strcmp(srcAddr, s.finalDestAddr) == 0;
    if (registered || (sameUser && t.p2pFlag == 1) || (!t.user[0] && t.p2pFlag == 1)) {
        *index = 0;
        return 1;
    }
    return 0;
}

int GetConnIdFromByeSentInfo(StkCallLeg leg, uint8_t *index) {
    for (uint8_t i = 0; i < SIPLIB_MAX_BYE_SENT; ++i)
        if (leg && byeSentInfo[i].hCallLeg == leg) {
            *index = i;
            return 1;
        }
    return 0;
}

extern "C" {

void SIPLib_SetTrunkEnableFlag(uint8_t trunk, uint8_t enable) { StageNumber(trunk, &TrunkCnfg_t::enable, enable); }

void SIPLib_SetTrunkRegistrar(uint8_t trunk, const char *user, const char *registrar, uint16_t port) {
    TrunkCnfg_t *t = Staged(trunk);
    if (!t) return;
    const TextField fields[] = {{t->user, sizeof t->user, user, "user"},
                                {t->registrar, sizeof t->registrar, registrar, "registrar"}};
    // The port follows only when both texts were accepted, so a new port is not combined with the
    // previous registrar.
    if (StageTexts(trunk, fields)) t->registrarPort = port;
}

// The password limit comes from the slot's field, not the staged one, so ActivateTrunk can later
// copy an accepted password into the slot without cutting it.
void SIPLib_SetTrunkAuth(uint8_t trunk, const char *authUser, const char *password) {
    TrunkCnfg_t *t = Staged(trunk);
    if (!t) return;
    // The password field holds 24 characters, like the slot's copy.
    const TextField fields[] = {{t->authUser, sizeof t->authUser, authUser, "auth user"},
                                {t->authPassword, sizeof trunkInfo[0].authPassword, password, "auth password"}};
    StageTexts(trunk, fields);
}

void SIPLib_SetTrunkTimer(uint8_t trunk, uint16_t expiry, uint16_t secondTimer) {
    TrunkCnfg_t *t = Staged(trunk);
    if (!t) return;
    // Both values are stored as given, with no range check; regExpiry is what ActivateTrunk passes
    // on as the Expires value.
    t->regExpiry = expiry;
    t->secondTimer = secondTimer;
    LoadTrunkParaChngTimer(trunk);
}

void SIPLib_SetTrunkP2PFlag(uint8_t trunk, uint8_t flag) { StageNumber(trunk, &TrunkCnfg_t::p2pFlag, flag); }
void SIPLib_SetTrunkTransport(uint8_t trunk, uint32_t transport) {
    StageNumber(trunk, &TrunkCnfg_t::transport, transport);
}
void SIPLib_SetTrunkSrcAddrType(uint8_t trunk, uint32_t type) { StageNumber(trunk, &TrunkCnfg_t::srcAddrType, type); }
void SIPLib_SetTrunkRinstanceFlag(uint8_t trunk, uint8_t flag) {
    StageNumber(trunk, &TrunkCnfg_t::rinstanceFlag, flag);
}

void SIPLib_SetTrunkOBProxy(uint8_t trunk, uint8_t flag, const char *proxy, uint16_t port) {
    TrunkCnfg_t *t = Staged(trunk);
    if (!t) return;
    const TextField fields[] = {{t->obProxy, sizeof t->obProxy, proxy, "outbound proxy"}};
    // A refused text leaves the flag and the port unchanged too. Null is refused even when flag is
    // 0, so switching the proxy off takes an empty string or another text that fits.
    if (!StageTexts(trunk, fields)) return;
    t->obProxyFlag = flag;
    t->obProxyPort = port;
}

void SIPLib_SetTrunkNoPortFlag(uint8_t trunk, uint8_t flag) { StageNumber(trunk, &TrunkCnfg_t::noPortFlag, flag); }
void SIPLib_SetTrunkRegisterFlag(uint8_t trunk, uint8_t flag) {
    StageNumber(trunk, &TrunkCnfg_t::registerFlag, flag);
}
void SIPLib_SetTrunkCallWithoutRegFlag(uint8_t trunk, uint8_t flag) {
    StageNumber(trunk, &TrunkCnfg_t::callWithoutRegFlag, flag);
}
void SIPLib_SetTrunkUnregStarFlag(uint8_t trunk, uint8_t flag) {
    StageNumber(trunk, &TrunkCnfg_t::unregStarFlag, flag);
}

void SIPLib_SetOtherHeader(uint8_t trunk, const char *name, const char *value) {
    TrunkCnfg_t *t = Staged(trunk);
    if (!t) return;
    const TextField fields[] = {{t->otherHeaderName, sizeof t->otherHeaderName, name, "header name"},
                                {t->otherHeaderValue, sizeof t->otherHeaderValue, value, "header value"}};
    // Name and value are accepted or refused together, so a new name is not left with the old
    // value.
    StageTexts(trunk, fields);
}

void SIPLib_SetTrunkCodecList(uint8_t trunk, uint8_t index, uint32_t codec, uint8_t payload) {
    TrunkCnfg_t *t = Staged(trunk);
    if (!t) return;
    // The index is checked before codecList is touched, since a larger one would write past the
    // array. One call sets a single entry and leaves the others alone.
    if (index >= SIPLIB_MAX_CODEC) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]- codec list index %d refused\n", trunk, index);
        return;
    }
    t->codecList[index].codec = codec;
    t->codecList[index].payload = payload;
    LoadTrunkParaChngTimer(trunk);
}

void SIPLib_SetTrunkDtmfType(uint8_t trunk, uint32_t type) { StageNumber(trunk, &TrunkCnfg_t::dtmfType, type); }
void SIPLib_SetTrunkSymmetricRTPFlag(uint8_t trunk, uint8_t flag) {
    StageNumber(trunk, &TrunkCnfg_t::symmetricRtp, flag);
}
void SIPLib_SetTrunkHoldMethod(uint8_t trunk, uint32_t method) {
    StageNumber(trunk, &TrunkCnfg_t::holdMethod, method);
}
void SIPLib_SetTrunkSendCliOption(uint8_t trunk, uint8_t option) {
    StageNumber(trunk, &TrunkCnfg_t::sendCliOption, option);
}
void SIPLib_SetTrunkSrtpMode(uint8_t trunk, uint32_t mode) { StageNumber(trunk, &TrunkCnfg_t::srtpMode, mode); }
void SIPLib_SetTrunkSrtpMediaType(uint8_t trunk, uint32_t type) {
    StageNumber(trunk, &TrunkCnfg_t::srtpMediaType, type);
}
void SIPLib_SetTrunkG723LowRate(uint8_t trunk, uint32_t flag) { StageNumber(trunk, &TrunkCnfg_t::g723LowRate, flag); }
void SIPLib_SetTrunkG729AnnexBFlag(uint8_t trunk, uint8_t flag) {
    StageNumber(trunk, &TrunkCnfg_t::g729AnnexB, flag);
}

void SIPLib_ProcTrunkParaChange(uint8_t trunk) {
    // Staged serves here only for its range check and log; the record it returns is not used.
    if (Staged(trunk)) ProcTrunkParaChange(trunk);
}

void SIPLib_ProcTerminateSipTrunk(uint8_t trunk) {
    if (!Staged(trunk)) return;
    // The client is ended first, while the slot still holds its handle; InitTrunkInfo then starts
    // the slot afresh.
    if (trunkInfo[trunk].hTrunkClient) TerminateTrunkClient(trunk);
    // A change still pending is dropped. The staged record goes back to the defaults as well,
    // otherwise the old settings could return with the next change.
    trunkParaChngTimer[trunk] = 0;
    SetTrunkDefaults(&trunkCnfg[trunk]);
    SetTrunkDefaults(&newTrunkCnfg[trunk]);
    InitTrunkInfo(trunk);
}

int SIPLib_GetTrunkStatus(uint8_t trunk, SipTrunkStatus_t *status) {
    // With a null pointer or a bad index the result is 0 and nothing is written.
    if (!status || trunk >= SIPLIB_MAX_TRUNK) return 0;
    const TrunkSlot_t &s = trunkInfo[trunk];
    status->status = s.status;
    status->reason = s.reason;
    status->respCode = s.respCode;
    status->failCount = s.failCount;
    status->grantedExpiry = s.grantedExpiry;
    return 1;
}

int SIPLib_IsTrunkActive(uint8_t trunk, uint8_t *reRegistered) {
    if (trunk >= SIPLIB_MAX_TRUNK) return 0;
    TrunkSlot_t &s = trunkInfo[trunk];
    // Reading the flag clears it, so a re-registration is reported once: a second call gives 0
    // until the flag is set again. Passing null asks for the status alone and leaves the flag for
    // a later caller.
    if (reRegistered) {
        *reRegistered = s.reRegisteredFlag;
        s.reRegisteredFlag = 0;
    }
    return s.status == TRUNK_STATUS_ACTIVE ? 1 : 0;
}

uint16_t SIPLib_GetTrunkFinalDestAddr(uint8_t trunk, SipTransportAddr_t *addr) {
    if (!addr || trunk >= SIPLIB_MAX_TRUNK) return 0;
    const TrunkSlot_t &s = trunkInfo[trunk];
    // The length is that of the caller's field, so the slot's finalDestAddr must be at least as
    // long.
    memcpy(addr->addr, s.finalDestAddr, sizeof addr->addr);
    addr->port = s.finalDestPort;
    // The port doubles as the result, so 0 can mean a bad argument or that no port is stored.
    return addr->port;
}

}  // extern "C"
