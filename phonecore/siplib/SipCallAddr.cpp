// Addressing of the call: Request-URI, From, To and Contact of the INVITE,
// the Contact of the answers, what is read from an incoming INVITE and the
// forced outbound destination.
#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "SipCallInt.h"

namespace {

const char kAnonymousFrom[] = "From:Anonymous<sip:anonymous@anonymous.invalid>";

// Chooses the address form for the text builders: true only when the trunk is set to peer-to-peer
// and its status is active. The Request-URI, To and From are then built without the registrar.
bool RegisteredP2p(const SipConnInfo_t &c) {
    return trunkCnfg[c.trunkIndex].p2pFlag == 1 && trunkInfo[c.trunkIndex].status == TRUNK_STATUS_ACTIVE;
}

// A text getter of the toolkit into buf[size]; a longer text is cut (with
// a log line) rather than refused.
typedef int (*TextGetter)(void *obj, char *buf, size_t size, size_t *needed);

int ReadCut(TextGetter get, void *obj, char *buf, size_t size, const char *what) {
    // big takes the text first, so a value longer than buf is cut by SipCutText instead of
    // failing. On a getter error buf is left untouched, which is why callers empty it beforehand.
    char big[STK_HOST_TEXT] = "";
    size_t needed = 0;
    int rv = get(obj, big, sizeof big, &needed);
    if (rv != STK_OK) return rv;
    SipCutText(buf, size, big, what);
    return STK_OK;
}

int AddrUser(void *a, char *b, size_t s, size_t *n) { return stk_addr_get_user(static_cast<StkAddress>(a), b, s, n); }
int AddrHost(void *a, char *b, size_t s, size_t *n) { return stk_addr_get_host(static_cast<StkAddress>(a), b, s, n); }
// user@host:port of a From address into out[size] (81 characters kept).
int ComposeFromAddress(StkCallLeg leg, char *user, size_t userSize, char *out, size_t size, int failCategory) {
    // Missing parts are tolerated: an unreadable host or user is only logged. The result is 0 when
    // the From header or its address cannot be had, or when both parts are empty. user receives
    // the user part alone, out the composed text.
    StkHeader from = nullptr;
    StkAddress uri = nullptr;
    if (stk_leg_get_from(leg, &from) != STK_OK) {
        SipDebugPrint(failCategory, "Failed to get From header from Invite Msg\n");
        return 0;
    }
    if (stk_party_header_get_address(from, &uri) != STK_OK) {
        SipDebugPrint(failCategory, "Failed to get AddrSpecObject From Invite Msg\n");
        return 0;
    }
    char host[41] = "";
    int rv = ReadCut(AddrHost, uri, host, sizeof host, "caller host");
    if (rv != STK_OK) SipDebugPrint(failCategory, "Failed to get SIPUrl From Invite Msg,rv = %d\n", rv);
    int32_t port = -1;
    if (stk_addr_get_port(uri, &port) != STK_OK || port <= 0) port = 5060;
    user[0] = 0;
    rv = ReadCut(AddrUser, uri, user, userSize, "caller user");
    if (rv != STK_OK) SipDebugPrint(SIP_LOG_CALL_INFO, "Failed to get UserName From Invite Msg,rv = %d\n", rv);
    if (!user[0] && !host[0]) return 0;
    char text[128];
    if (user[0] && host[0])
        snprintf(text, sizeof text, "%s@%s:%d", user, host, static_cast<int>(port));
    else
        snprintf(text, sizeof text, "%s:%d", user[0] ? user : host, static_cast<int>(port));
    SipCutText(out, size, text, "caller address");
    return 1;
}

// Stores the destination on the leg first and then turns on its use; both steps must succeed for a
// return of 1. If the second fails, the first is not undone.
int SetOutbound(uint8_t connId, const char *host, uint16_t port) {
    SipConnInfo_t &c = sipConnInfo[connId];
    StkOutboundDetails_t d;
    memset(&d, 0, sizeof d);
    // Just one of ipAddr and hostName is filled in; the memset leaves the other null.
    if (ChkValidIP(host))
        d.ipAddr = host;
    else
        d.hostName = host;
    d.port = port;
    d.transport = STK_TRANSPORT_UDP;
    // For an invalid c.transport nothing is written here, so the UDP preset stays in force.
    GetCallRvTransportType(connId, &d.transport);
    int rv = stk_leg_set_outbound(c.hCallLeg, &d);
    if (rv == STK_OK) rv = stk_leg_force_outbound(c.hCallLeg, 1);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to set outbound address %s:%d,rv = %d\n", connId, host,
                      port, rv);
        return 0;
    }
    return 1;
}

// Parses text into a new address of the leg with the call's transport.
int NewCallAddress(uint8_t connId, const char *text, StkAddress *out, const char *const fails[3]) {
    SipConnInfo_t &c = sipConnInfo[connId];
    // fails holds one log format for each of the three steps in order: create, parse, set
    // transport. Each format must take connId and then rv, both as %d.
    int rv = stk_leg_new_address(c.hCallLeg, out);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, fails[0], connId, rv);
        return 0;
    }
    if ((rv = stk_addr_parse(*out, text)) != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, fails[1], connId, rv);
        return 0;
    }
    StkTransport_e transport = STK_TRANSPORT_UDP;
    GetCallRvTransportType(connId, &transport);
    if ((rv = stk_addr_set_transport(*out, transport)) != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, fails[2], connId, rv);
        return 0;
    }
    return 1;
}

// Creates a party header on the leg, fills it from text and attaches it. kind has to be To or
// From: a value other than STK_PARTY_TO takes the From log texts and stk_leg_set_from.
int SetParty(uint8_t connId, StkPartyKind_e kind, const char *text) {
    const bool to = kind == STK_PARTY_TO;
    StkCallLeg leg = sipConnInfo[connId].hCallLeg;
    StkHeader party = nullptr;
    int rv = stk_leg_new_party_header(leg, &party);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, to ? "connId[%d]-Failed to get TO party header handle, rv = %d\n"
                                           : "connId[%d]-Failed to get From party header handle,rv = %d\n",
                      connId, rv);
        return 0;
    }
    if ((rv = stk_party_header_parse(party, kind, text)) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, to ? "connId[%d]-Failed to parse TO header,rv = %d\n"
                                           : "connId[%d]-Failed to parse From header,rv = %d\n",
                      connId, rv);
        return 0;
    }
    rv = to ? stk_leg_set_to(leg, party) : stk_leg_set_from(leg, party);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, to ? "connId[%d]-Failed to Set TO header,rv = %d\n"
                                           : "connId[%d]-Failed to Set From header,rv = %d\n",
                      connId, rv);
        return 0;
    }
    return 1;
}

}  // namespace

uint16_t RegistrarPort(const TrunkCnfg_t &t) { return t.noPortFlag == 1 ? 0 : t.registrarPort; }

const char *P2pUser(const SipConnInfo_t &c) { return c.remoteAddress[0] ? c.remoteAddress : trunkCnfg[c.trunkIndex].user; }

// Maps the call's transport number to the toolkit's value: 0 is UDP, 1 and 2 are TCP, 3 is TLS.
// For another number out is not written, so SetOutbound and NewCallAddress preset UDP and carry
// on.
int GetCallRvTransportType(uint8_t connId, StkTransport_e *out) {
    switch (sipConnInfo[connId].transport) {
    case 0: *out = STK_TRANSPORT_UDP; return 1;
    case 1:
    case 2: *out = STK_TRANSPORT_TCP; return 1;
    case 3: *out = STK_TRANSPORT_TLS; return 1;
    default: SipDebugPrint(SIP_LOG_CALL_ERR, "Invalid Transport Type\n"); return 0;
    }
}

// On an active peer-to-peer trunk the host is null and the port 0, because calledAddress carries
// the destination itself. Otherwise calledAddress is the user part and the registrar supplies host
// and port.
void BuildReqUriText(uint8_t connId, char *out, size_t size) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex];
    out[0] = 0;
    if (RegisteredP2p(c))
        SipEncodeAddr(0, 2, nullptr, c.calledAddress, nullptr, 0, out, size, c.transport, 0);
    else
        SipEncodeAddr(0, 2, nullptr, c.calledAddress, t.registrar, RegistrarPort(t), out, size, c.transport, 0);
}

void BuildToText(uint8_t connId, char *out, size_t size) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex];
    out[0] = 0;
    if (RegisteredP2p(c))
        SipEncodeAddr(SIP_HDR_TO, HEADER_TYPE_GEN, nullptr, c.calledAddress, nullptr, 0, out, size, c.transport, 0);
    else
        SipEncodeAddr(SIP_HDR_TO, HEADER_TYPE_GEN, nullptr, t.user, t.registrar, RegistrarPort(t), out, size,
                      c.transport, 0);
}

// Anonymous is tested first, so it wins over both trunk kinds, and neither displayName nor the
// trunk's user or registrar gets into the text. A peer-to-peer call names the phone's own sysIp
// and contactPort as its host, other calls the registrar.
void BuildFromText(uint8_t connId, char *out, size_t size) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex];
    out[0] = 0;
    if (c.anonymous == 1)
        SipCutText(out, size, kAnonymousFrom, "From");
    else if (RegisteredP2p(c))
        SipEncodeAddr(SIP_HDR_FROM, HEADER_TYPE_GEN, c.displayName, P2pUser(c), sipStackCnfg.sysIp, c.contactPort, out,
                      size, c.transport, 0);
    else
        SipEncodeAddr(SIP_HDR_FROM, HEADER_TYPE_GEN, c.displayName, t.user, t.registrar, RegistrarPort(t), out, size,
                      c.transport, 0);
}

void BuildContactText(uint8_t connId, char *out, size_t size) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex];
    out[0] = 0;
    // An anonymous call drops only the user. contactAddr and contactPort stay, since the peer
    // needs them to reach the phone within the dialog.
    const char *user = c.anonymous == 1 ? nullptr : RegisteredP2p(c) ? P2pUser(c) : t.user;
    SipEncodeAddr(0, 3, nullptr, user, c.contactAddr, c.contactPort, out, size, c.transport, 0);
}

// Unlike BuildContactText, this uses the trunk's user in each case, without regard to anonymous or
// peer-to-peer.
void BuildICContactText(uint8_t connId, char *out, size_t size) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    out[0] = 0;
    SipEncodeAddr(0, 3, nullptr, trunkCnfg[c.trunkIndex].user, c.contactAddr, c.contactPort, out, size, c.transport,
                  0);
}

int SetCallLegReqUri(uint8_t connId) {
    static const char *const kFails[3] = {
        "connId[%d]- Failed to get the new Request Uri header handle,rv = %d \n",
        "connId[%d]-Failed to parse hRemoteContactSipAddr Header,rv = %d \n",
        "connId[%d]-Failed hReqUri RvSipAddrUrlSetTransport,rv = %d \n"};
    char text[256];
    BuildReqUriText(connId, text, sizeof text);
    StkAddress uri = nullptr;
    if (!NewCallAddress(connId, text, &uri, kFails)) return 0;
    // The Request-URI is handed to the leg as its remote contact.
    int rv = stk_leg_set_remote_contact(sipConnInfo[connId].hCallLeg, uri);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "connId[%d]- Failed to set Request Uri,rv = %d \n", connId, rv);
        return 0;
    }
    return 1;
}

int SetCallLegFromHeader(uint8_t connId) {
    char text[256];
    BuildFromText(connId, text, sizeof text);
    return SetParty(connId, STK_PARTY_FROM, text);
}

int SetCallLegToHeader(uint8_t connId) {
    char text[256];
    BuildToText(connId, text, sizeof text);
    return SetParty(connId, STK_PARTY_TO, text);
}

int SetCallLegContactHeader(uint8_t connId) {
    static const char *const kFails[3] = {
        "connId[%d]-Failed to get the new addr header handle for Contact,rv = %d \n",
        "connId[%d]-Failed to parse Contact Header,rv = %d \n",
        "connId[%d]- Failed hLocalContactSipAddress RvSipAddrUrlSetTransport,rv = %d \n"};
    char text[256];
    BuildContactText(connId, text, sizeof text);
    StkAddress addr = nullptr;
    if (!NewCallAddress(connId, text, &addr, kFails)) return 0;
    int rv = stk_leg_set_local_contact(sipConnInfo[connId].hCallLeg, addr);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "connId[%d]-Failed to Set Contact header,rv = %d \n", connId, rv);
        return 0;
    }
    return 1;
}

// Same steps as SetCallLegContactHeader, with the text from BuildICContactText. On an incoming
// call GetLocalContact has to run first, because it sets the transport that goes into both the
// text and the address.
int SetCallLegICContactHeader(uint8_t connId) {
    static const char *const kFails[3] = {"SIPErr: connId[%d]- Failed to get Contact AddressHandle ,rv = %d\n",
                                          "SIPErr: connId[%d]- Failed to parse Contact Header,rv = %d \n",
                                          "SIPErr: connId[%d]- Failed to set transport type in IC Contact Header,rv = %d \n"};
    char text[256];
    BuildICContactText(connId, text, sizeof text);
    StkAddress addr = nullptr;
    if (!NewCallAddress(connId, text, &addr, kFails)) return 0;
    int rv = stk_leg_set_local_contact(sipConnInfo[connId].hCallLeg, addr);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "SIPErr: connId[%d]- Failed to Set Contact header,rv = %d \n", connId, rv);
        return 0;
    }
    return 1;
}

// Learns from the received INVITE how the call came in: the Request-URI becomes calledAddress and
// the transport of arrival becomes c.transport. The connection is changed only after host, sender
// and transport have been read, so a return of 0 leaves both fields as they were.
int GetLocalContact(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    StkMsg msg = nullptr;
    StkAddress uri = nullptr;
    int rv = stk_leg_get_received_msg(c.hCallLeg, &msg);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get Msg from hSipCallLeg in GetLocalContactFn ,rv = %d\n",
                      connId, rv);
        return 0;
    }
    if (stk_msg_get_request_uri(msg, &uri) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get hUri from hSipMsg in GetLocalContactFn \n", connId);
        return 0;
    }
    char host[41] = "", user[41] = "";
    if ((rv = ReadCut(AddrHost, uri, host, sizeof host, "Request-URI host")) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR,
                      "connId[%d]- Failed to get requestUrl From hRequestUri in GetLocalContactFn,rv = %d\n", connId, rv);
        return 0;
    }
    StkTransportAddr_t from;
    if (stk_leg_get_received_from(c.hCallLeg, &from) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get ReceivedFromAddress from callLeg \n", connId);
        return 0;
    }
    if (from.transport != STK_TRANSPORT_UDP && from.transport != STK_TRANSPORT_TCP &&
        from.transport != STK_TRANSPORT_TLS) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Unsupported Transport Type from URI rcvdTransportType = %d\n",
                      connId, static_cast<int>(from.transport));
        return 0;
    }
    // Reverse of GetCallRvTransportType; the check above leaves only these three values. TCP is
    // stored as 1, although 2 maps to TCP as well.
    c.transport = from.transport == STK_TRANSPORT_UDP ? 0 : from.transport == STK_TRANSPORT_TCP ? 1 : 3;
    if ((rv = ReadCut(AddrUser, uri, user, sizeof user, "Request-URI user")) != STK_OK)
        SipDebugPrint(SIP_LOG_CALL_INFO,
                      "connId[%d]- Failed to get called Id from hRequestUri in GetLocalContactFn,rv = %d\n", connId, rv);
    // A Request-URI without a user still succeeds, with the host alone as calledAddress; its port
    // is not kept. User and host have at most 40 characters each, so user@host takes at most 81
    // and fits.
    char text[96];
    if (user[0])
        snprintf(text, sizeof text, "%s@%s", user, host);
    else
        snprintf(text, sizeof text, "%s", host);
    SipCutText(c.calledAddress, sizeof c.calledAddress, text, "calledAddress");
    return 1;
}

// Fills displayName, remoteUser and remoteAddress from the From header. The display name is
// optional: the return value depends only on getting the header and on ComposeFromAddress.
int GetRemoteContact(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    StkHeader from = nullptr;
    if (stk_leg_get_from(c.hCallLeg, &from) != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to get From header from Invite Msg\n");
        return 0;
    }
    char display[STK_HOST_TEXT] = "";
    size_t needed = 0;
    int rv = stk_party_header_get_display_name(from, display, sizeof display, &needed);
    c.displayName[0] = 0;
    if (rv == STK_OK) {
        // Keeps what lies between the first and the last quote, so inner quotes survive. A quoted
        // Desk 4 has its quotes at 0 and 7, which gives a length of 7 - 0 - 1 = 6. Without quotes
        // the whole text is used; a single quote leaves the name empty.
        const char *first = strchr(display, '"');
        const char *last = strrchr(display, '"');
        char inner[STK_HOST_TEXT] = "";
        if (!first)
            snprintf(inner, sizeof inner, "%s", display);
        else if (last > first)
            snprintf(inner, sizeof inner, "%.*s", static_cast<int>(last - first - 1), first + 1);
        SipCutText(c.displayName, 41, inner, "caller display name");
    } else if (rv != STK_ERR_NOT_FOUND) {
        SipDebugPrint(SIP_LOG_CALL_INFO, "Fail to get FROM DisplayName from Invite Msg,rv = %d\n", rv);
    }
    return ComposeFromAddress(c.hCallLeg, c.remoteUser, sizeof c.remoteUser, c.remoteAddress,
                              sizeof c.remoteAddress, SIP_LOG_CALL_ERR);
}

// Works from the leg alone and needs no connection slot. out stays as it was when the leg is null
// or yields no address, so the caller should preset it.
void GetRemoteNumber(StkCallLeg leg, char *out, size_t size) {
    if (!leg || !out || size == 0) return;
    char user[41];
    char text[82] = "";
    if (ComposeFromAddress(leg, user, sizeof user, text, sizeof text, SIP_LOG_CALL_ERR))
        SipCutText(out, size, text, "remoteNumber");
}

// Records the address and port the request came from. CheckIcCallFromSameSubnet and
// SetReceivedOBProxy read these fields, so this must succeed before either of them is called.
int GetReceivedTransportAddr(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    StkTransportAddr_t from;
    int rv = stk_leg_get_received_from(c.hCallLeg, &from);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_CALL_ERR, "connId[%d]- Failed to get ReceivedFromAddress ,rv = %d \n", connId, rv);
        return 0;
    }
    SipCutText(c.receivedAddr, sizeof c.receivedAddr, from.addr, "receivedAddr");
    c.receivedPort = from.port;
    SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]- Received Transport IP = %s and Port = %d  \n", connId,
                  c.receivedAddr, c.receivedPort);
    return 1;
}

void CheckIcCallFromSameSubnet(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    c.sameSubnet = CheckSameSubnet(c.receivedAddr) ? 1 : 0;
    if (c.sameSubnet) SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]- Processing IC call in Private NW\n", connId);
}

void GetP2PCalledPartyAddress(uint8_t connId) {
    SipConnInfo_t &c = sipConnInfo[connId];
    c.p2pHost[0] = 0;
    const char *at = strchr(c.calledAddress, '@');
    char part[42];
    SipCutText(part, sizeof part, at ? at + 1 : c.calledAddress, "p2p host");
    char *colon = strchr(part, ':');
    if (colon) {
        *colon = 0;
        c.p2pPort = static_cast<uint16_t>(atoi(colon + 1));
    }
    SipCutText(c.p2pHost, sizeof c.p2pHost, part, "p2pHost");
}

// Sets remoteAllowsInfo to 1 when an Allow header of msg names INFO. The flag is cleared first, so
// the other ways out, be it the end of the headers, an error or the limit of 101 headers, leave it
// at 0.
void GetRemoteInfoStatus(uint8_t connId, StkMsg msg) {
    SipConnInfo_t &c = sipConnInfo[connId];
    c.remoteAllowsInfo = 0;
    for (uint32_t i = 0;; ++i) {
        if (i >= 101) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "errCount beyound limit GetRemoteInfoStatusFn\n");
            return;
        }
        StkHeader h = nullptr;
        if (stk_msg_get_header(msg, STK_HDR_ALLOW, i, &h) != STK_OK) return;
        StkMethod_e method = STK_METHOD_UNDEFINED;
        // Methods the toolkit knows by value are skipped, and INFO is searched by text among those
        // reported as OTHER. When the method cannot be read, the text decides too.
        if (stk_allow_header_get_method(h, &method) == STK_OK && method != STK_METHOD_OTHER) continue;
        char text[100] = "";
        size_t needed = 0;
        int rv = stk_allow_header_get_method_text(h, text, sizeof text, &needed);
        if (rv == STK_ERR_BUFFER_TOO_SMALL) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "Insufficient Length of Allow Header Buffer (Required = %d)\n",
                          static_cast<int>(needed));
            return;
        }
        if (rv != STK_OK) {
            SipDebugPrint(SIP_LOG_CALL_ERR, "Failed to get Allow header contents while processing Dtmf Info,rv = %d\n",
                          rv);
            return;
        }
        if (strcasecmp(text, "INFO") == 0) {
            c.remoteAllowsInfo = 1;
            return;
        }
    }
}

// noPortFlag replaces obProxyPort by 0 here, just as RegistrarPort does with the registrar's port.
int SetCallOBProxy(uint8_t connId) {
    const TrunkCnfg_t &t = trunkCnfg[sipConnInfo[connId].trunkIndex];
    return SetOutbound(connId, t.obProxy, t.noPortFlag == 1 ? 0 : t.obProxyPort);
}

int SetP2pOBProxy(uint8_t connId) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    // A trunk that is not peer-to-peer has no p2pHost: nothing to force.
    if (!c.p2pHost[0]) {
        SipDebugPrint(SIP_LOG_CALL_INFO, "connId[%d]- Symmetric RTP without peer address: outbound not forced\n",
                      connId);
        return 1;
    }
    // noPortFlag at 1 wins even over a port written in the called address.
    return SetOutbound(connId, c.p2pHost, trunkCnfg[c.trunkIndex].noPortFlag == 1 ? 0 : c.p2pPort);
}

// Directs the call's requests to where the INVITE really came from, not to an address in its
// headers. noPortFlag is not consulted: the received port is passed as it is.
int SetReceivedOBProxy(uint8_t connId) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    return SetOutbound(connId, c.receivedAddr, c.receivedPort);
}
