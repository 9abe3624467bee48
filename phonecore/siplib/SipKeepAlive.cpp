// NAT keep-alive: every period a REGISTER or NOTIFY with "Event: keep-alive"
// over UDP, or a CRLFCRLF ping over TCP/TLS, to trunk 0's registrar and to
// the peer of an outgoing call without a registrar; and the handlers of the
// toolkit's transport manager.
#include <string.h>

#include "SipCallInt.h"

namespace {

// Counts down two independent periods, one for UDP and one for TCP and TLS, and sends keep-alives
// when one runs out. The 100 ms task drives both, but only while the stack is constructed. A UDP
// keep-alive is gathered in a KeepAliveReq and sent through a toolkit transaction, while a ping
// uses a short-lived transmitter that its own state handler terminates. The trunk is served first,
// then each outgoing call that qualifies. The transport handlers at the end mark new connections
// as client or server and enable them once connected.
typedef struct {
    uint8_t enable;
    uint16_t period;  // 100 ms ticks
    uint32_t msgType;  // 0: REGISTER, other: NOTIFY
} UdpNatKeepAlive_t;

typedef struct {
    uint8_t enable;
    // In 100 ms ticks as well.
    uint16_t period;
} TcpNatKeepAlive_t;

UdpNatKeepAlive_t udpNatKeepAlive;
TcpNatKeepAlive_t tcpNatKeepAlive;
// Ticks left until the next UDP keep-alive; loaded from the period by SetUdpNatKeepAlive and by
// PeriodDue.
uint16_t udpKeepAliveCount;
uint16_t tcpKeepAliveCount;

const char kPing[] = "\r\n\r\n";
// Application handles that tell connections opened from this side from those accepted;
// TcpConnCreatedEv assigns them.
const StkAppHandle kClientConn = 255;
const StkAppHandle kServerConn = 254;

// Counts a period down; 1 when it ran out (and is loaded again).
bool PeriodDue(uint8_t enable, uint16_t period, uint16_t &count) {
    // A zero period counts as off; otherwise every tick would be due.
    if (enable != 1 || period == 0) return false;
    // The guard keeps a zero count from wrapping to 65535. With period 300 the count goes from 300
    // to 0 in 300 calls, and the last one returns true.
    if (count != 0) --count;
    if (count != 0) return false;
    count = period;
    return true;
}

// Ends the transmitter made by SendPing once its message has gone out or failed. In other states
// it is still needed, so they are ignored.
void KeepAliveTrxStateEv(StkTransmitter trx, StkAppHandle, StkTrxState_e state) {
    if (state != STK_TRX_STATE_MSG_SENT && state != STK_TRX_STATE_MSG_SEND_FAILURE) return;
    int rv = stk_trx_terminate(trx);
    if (rv != STK_OK) SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to terminate transmitter object,rv = %d\n", rv);
}

// The four-character ping from the stack's TCP or TLS port to addr:port.
void SendPing(StkTransport_e transport, const char *addr, uint16_t port) {
    StkTransmitter trx = nullptr;
    int rv = stk_trx_create(sipStackHandle.hTransmitterMgr, 0, KeepAliveTrxStateEv, &trx);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to create Transmitter using Transmitter Mngr,rv = %d\n", rv);
        return;
    }
    // The local port has to match the transport. PingTransport yields only TCP or TLS, so whatever
    // is not TLS is TCP.
    const uint16_t localPort = transport == STK_TRANSPORT_TLS ? sipStackCnfg.tlsPort : sipStackCnfg.tcpPort;
    rv = stk_trx_set_local_addr(trx, transport, STK_ADDR_IPV4, sipStackCnfg.sysIp, localPort);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to Set Local Address of transmitter,rv = %d\n", rv);
        // Nothing has been sent yet, so KeepAliveTrxStateEv cannot be relied on to end the
        // transmitter; the failure paths before the send do it themselves.
        stk_trx_terminate(trx);
        return;
    }
    StkTransportAddr_t dest;
    memset(&dest, 0, sizeof dest);
    dest.transport = transport;
    dest.addrType = STK_ADDR_IPV4;
    SipCutText(dest.addr, sizeof dest.addr, addr, "ping address");
    dest.port = port;
    rv = stk_trx_set_dest(trx, &dest);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to Set Destination Address of transmitter,rv = %d\n", rv);
        stk_trx_terminate(trx);
        return;
    }
    // The length is 4 because the array also holds a terminating zero, which must not go on the
    // wire.
    rv = stk_trx_send_raw(trx, kPing, 4);
    if (rv != STK_OK) SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to Send PING Message to the server,rv = %d\n", rv);
}

// Texts of a keep-alive request and whom its log lines name.
struct KeepAliveReq {
    char to[256];
    char from[256];
    char uri[256];
    // Printed in front of index in the log lines, so the same code can report on a trunk or a
    // call.
    const char *who;  // "TrunkIndex" or "connId"
    uint8_t index;
    uint8_t trunk;  // whose outbound proxy applies
};

// Applies only to a trunk with an outbound proxy that is not peer-to-peer. Failures are logged and
// the caller still goes on to send the request.
void SetKeepAliveOutbound(StkTransc transc, const KeepAliveReq &r) {
    const TrunkCnfg_t &t = trunkCnfg[r.trunk];
    if (t.obProxyFlag != 1 || t.p2pFlag != 0) return;
    StkTransport_e transport = STK_TRANSPORT_UDP;
    GetTrunkRvTransportType(r.trunk, &transport);
    const bool ip = ChkValidIP(t.obProxy);
    // Exactly one of the first two fields is set: the IP address if the proxy parses as one,
    // otherwise the host name.
    StkOutboundDetails_t d = {ip ? t.obProxy : nullptr, ip ? nullptr : t.obProxy, t.obProxyPort, transport};
    int rv = stk_transc_set_outbound(transc, &d);
    if (rv != STK_OK)
        SipDebugPrint(SIP_LOG_SIP_ERR, "%s[%d]-Failed RvSipRegClientSetOutboundDetails,rv = %d\n", r.who, r.index, rv);
    rv = stk_transc_force_outbound(transc, 1);
    if (rv != STK_OK)
        SipDebugPrint(SIP_LOG_SIP_ERR, "%s[%d]-Failed to set Forced outbound details for Transaction,rv = %d \n",
                      r.who, r.index, rv);
}

// The keep-alive REGISTER or NOTIFY over UDP.
void SendKeepAliveReq(const KeepAliveReq &r) {
    // Runs the toolkit calls as one chain that stops at the first failure. The handles start as
    // null so that the clean-up at the end can tell whether a transaction exists.
    StkTransc transc = nullptr;
    StkMsg msg = nullptr;
    StkHeader h = nullptr;
    StkAddress uri = nullptr;
    const char *step = "create Transaction";
    int rv = stk_transc_create(sipStackHandle.hTranscMgr, 0, &transc);
    // The comma operator names the step before its call runs, so the log line below tells which
    // one failed. Calls without a name of their own report the previous one: a failed header value
    // shows as "construct Event header".
    if (rv == STK_OK && (step = "set Local Address of Transaction",
                         rv = stk_transc_set_local_addr(transc, STK_TRANSPORT_UDP, STK_ADDR_IPV4, sipStackCnfg.sysIp,
                                                        sipStackCnfg.udpPort)) == STK_OK &&
        (step = "set To header", rv = stk_transc_set_to_text(transc, r.to)) == STK_OK &&
        (step = "set From header", rv = stk_transc_set_from_text(transc, r.from)) == STK_OK &&
        (step = "get outbound message", rv = stk_transc_get_outbound_msg(transc, &msg)) == STK_OK &&
        (step = "construct Event header", rv = stk_other_header_construct_in_msg(msg, &h)) == STK_OK &&
        (rv = stk_other_header_set_name(h, "Event")) == STK_OK &&
        (rv = stk_other_header_set_value(h, "keep-alive")) == STK_OK &&
        (step = "set Request-URI", rv = stk_transc_new_address(transc, &uri)) == STK_OK &&
        (rv = stk_addr_parse(uri, r.uri)) == STK_OK) {
        // Has to precede the request, which would otherwise leave without the proxy route.
        SetKeepAliveOutbound(transc, r);
        step = "send keep-alive request";
        rv = stk_transc_request(transc, udpNatKeepAlive.msgType != 0 ? "NOTIFY" : "REGISTER", uri);
        // After a successful request the transaction is left running; only the failure path below
        // terminates it.
        if (rv == STK_OK) return;
    }
    SipDebugPrint(SIP_LOG_SIP_ERR, "%s[%d]-Failed to %s,rv = %d\n", r.who, r.index, step, rv);
    if (transc) stk_transc_terminate(transc);
}

// Active status alone is not enough, since a peer-to-peer trunk can be active too; registration
// must be switched on as well.
bool TrunkRegistered(const TrunkCnfg_t &t, const TrunkSlot_t &s) {
    return s.status == TRUNK_STATUS_ACTIVE && t.registerFlag == 1 && t.p2pFlag == 0;
}

// An outgoing call that does not go through a registrar, to a peer outside the subnet.
bool CallNeedsKeepAlive(const SipConnInfo_t &c) {
    // This test must stay ahead of the table access below: a free record holds trunk index 1,
    // which ValidateCallPara refuses as out of range.
    if (c.inUse == 0 || c.direction != 1) return false;
    const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex];
    // Within the subnet no keep-alive is sent for the call.
    return (t.p2pFlag == 1 || t.registerFlag != 1) && !CheckSameSubnet(c.finalDestAddr);
}

void SendTrunkKeepAlive(uint8_t trunk) {
    const TrunkCnfg_t &t = trunkCnfg[trunk];
    KeepAliveReq r;
    memset(&r, 0, sizeof r);
    r.who = "TrunkIndex";
    r.index = trunk;
    r.trunk = trunk;
    const uint16_t port = RegistrarPort(t);
    // To and From carry the same user at the registrar, as in a registration of one's own address.
    SipEncodeAddr(SIP_HDR_TO, HEADER_TYPE_GEN, nullptr, t.user, t.registrar, port, r.to, sizeof r.to, 0, 0);
    SipEncodeAddr(SIP_HDR_FROM, HEADER_TYPE_GEN, nullptr, t.user, t.registrar, port, r.from, sizeof r.from, 0, 0);
    // Built without a user, so the request is aimed at the registrar itself.
    SipEncodeAddr(0, 0, nullptr, nullptr, t.registrar, port, r.uri, sizeof r.uri, 0, 0);
    SendKeepAliveReq(r);
}

void SendCallKeepAlive(uint8_t connId) {
    const SipConnInfo_t &c = sipConnInfo[connId];
    const TrunkCnfg_t &t = trunkCnfg[c.trunkIndex];
    KeepAliveReq r;
    memset(&r, 0, sizeof r);
    r.who = "connId";
    r.index = connId;
    r.trunk = c.trunkIndex;
    // A peer-to-peer call has no registrar to name: the called address alone makes up To and the
    // Request-URI, and From is built from this phone's own IP and contact port.
    if (t.p2pFlag == 1) {
        SipEncodeAddr(SIP_HDR_TO, HEADER_TYPE_GEN, nullptr, c.calledAddress, nullptr, 0, r.to, sizeof r.to, 0, 0);
        SipEncodeAddr(SIP_HDR_FROM, HEADER_TYPE_GEN, c.displayName, P2pUser(c), sipStackCnfg.sysIp, c.contactPort,
                      r.from, sizeof r.from, 0, 0);
        SipEncodeAddr(0, 2, nullptr, c.calledAddress, nullptr, 0, r.uri, sizeof r.uri, 0, 0);
    } else {
        const uint16_t port = RegistrarPort(t);
        SipEncodeAddr(SIP_HDR_TO, HEADER_TYPE_GEN, nullptr, t.user, t.registrar, port, r.to, sizeof r.to, 0, 0);
        SipEncodeAddr(SIP_HDR_FROM, HEADER_TYPE_GEN, nullptr, t.user, t.registrar, port, r.from, sizeof r.from, 0, 0);
        // Unlike the trunk's keep-alive, the Request-URI here includes the user.
        SipEncodeAddr(0, 2, nullptr, t.user, t.registrar, port, r.uri, sizeof r.uri, 0, 0);
    }
    SendKeepAliveReq(r);
}

void ProcUdpKeepAlive(void) {
    const TrunkCnfg_t &t = trunkCnfg[0];
    const TrunkSlot_t &s = trunkInfo[0];
    // Transport 0 is UDP. A registrar in the same subnet gets no UDP keep-alive.
    if (TrunkRegistered(t, s) && t.transport == 0 && !CheckSameSubnet(s.finalDestAddr)) SendTrunkKeepAlive(0);
    // Each call goes by its own transport, which for a peer-to-peer call can differ from the
    // trunk's.
    for (uint8_t i = 0; i < SIPLIB_MAX_CONN; ++i)
        if (CallNeedsKeepAlive(sipConnInfo[i]) && sipConnInfo[i].transport == 0) SendCallKeepAlive(i);
}

// TCP for transport 1, TLS for 3; nothing else pings.
bool PingTransport(uint32_t transport, StkTransport_e *out) {
    // On false the output is left untouched, so callers may use it only after a true result.
    if (transport == 1) *out = STK_TRANSPORT_TCP;
    else if (transport == 3) *out = STK_TRANSPORT_TLS;
    else return false;
    return true;
}

void ProcTcpKeepAlive(void) {
    const TrunkCnfg_t &t = trunkCnfg[0];
    const TrunkSlot_t &s = trunkInfo[0];
    StkTransport_e transport = STK_TRANSPORT_UNDEFINED;
    // No subnet test here: a registered TCP or TLS trunk is pinged even when the registrar is
    // local. For calls CallNeedsKeepAlive still makes that test.
    if (TrunkRegistered(t, s) && PingTransport(t.transport, &transport))
        SendPing(transport, s.finalDestAddr, s.finalDestPort);
    for (uint8_t i = 0; i < SIPLIB_MAX_CONN; ++i) {
        const SipConnInfo_t &c = sipConnInfo[i];
        if (CallNeedsKeepAlive(c) && PingTransport(c.transport, &transport))
            SendPing(transport, c.finalDestAddr, c.finalDestPort);
    }
}

// Indexed by the toolkit's state value, so the order of the names must follow its enumeration. The
// same holds for the two tables below.
const char *const kConnStateNames[] = {"IDLE",    "READY",  "CONNECTING", "TCP_CONNECTED",
                                       "CLOSING", "CLOSED", "TERMINATED", "SCTP_CONNECTED"};
const char *const kTlsStateNames[] = {"HANDSHAKE COMPLETED",    "HANDSHAKE READY",     "HANDSHAKE STARTED",
                                      "HANDSHAKE FAILED",       "CLOSE SEQUENCE STARTED", "HANDSHAKE CONNECTED",
                                      "TLS STATE TERMINATED"};
const char *const kReasonNames[] = {"ERROR", "CLIENT_CONNECTED", "SERVER_CONNECTED",
                                    "TLS_POST_CONNECTION_ASSERTION_FAILED", "DISCONNECTED"};

// The table size is taken from the argument, so a table can grow without changes here. With the
// five reason names, 4 gives "DISCONNECTED", while 5 or -1 gives the fallback text.
template <size_t N>
const char *Named(const char *const (&names)[N], int value, const char *other) {
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : other;
}

void TcpConnCreatedEv(StkConn conn, StkAppHandle *app) {
    SipDebugPrint(SIP_LOG_SIP_INFO, "Tcp Connection Create EV:hSipTransportConn[0x%p]\n", static_cast<void *>(conn));
    int32_t isClient = 0;
    int rv = stk_conn_is_client(conn, &isClient);
    if (rv != STK_OK) SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to Discover side of connection,rv = %d \n", rv);
    // If the side cannot be found out, the connection is marked as a server one.
    if (app) *app = (rv == STK_OK && isClient) ? kClientConn : kServerConn;
}

void TcpConnStateChangedEv(StkConn conn, StkAppHandle, StkConnState_e state, StkConnReason_e reason) {
    StkAppHandle app = 0;
    int rv = stk_conn_get_app_handle(conn, &app);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to get application handle of connection,rv = %d\n", rv);
        return;
    }
    SipDebugPrint(SIP_LOG_SIP_INFO, "Tcp State Change Ev: State[%s] with Reason [%s]\n",
                  Named(kConnStateNames, state, "UNDEFINED"), Named(kReasonNames, reason, "UNDEFINED"));
    // Enabling waits for the TCP_CONNECTED state; other states are only logged.
    if (state == STK_CONN_STATE_TCP_CONNECTED && (rv = stk_conn_enable(conn)) != STK_OK)
        SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to enable connection,rv = %d\n", rv);
}

void TcpConnReuseEv(StkConn conn, StkAppHandle) {
    int rv = stk_conn_enable_by_alias(conn);
    if (rv != STK_OK) SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to enable connection by alias,rv = %d\n", rv);
}

}  // namespace

// Leaves both keep-alives off, so their settings must be given again after each library
// initialisation.
void InitKeepAlive(void) {
    memset(&udpNatKeepAlive, 0, sizeof udpNatKeepAlive);
    memset(&tcpNatKeepAlive, 0, sizeof tcpNatKeepAlive);
    udpKeepAliveCount = 0;
    tcpKeepAliveCount = 0;
}

void SetUdpNatKeepAlive(uint8_t enable, uint8_t period, uint32_t msgType) {
    udpNatKeepAlive.enable = enable;
    // Seconds to ticks: 30 becomes 300. The largest input, 255, gives 2550 and fits in 16 bits.
    udpNatKeepAlive.period = static_cast<uint16_t>(period * 10);
    udpNatKeepAlive.msgType = msgType;
    // Restarts the countdown, so the first keep-alive comes a full period after the setting, not
    // at once.
    udpKeepAliveCount = udpNatKeepAlive.period;
}

void SetTcpNatKeepAlive(uint8_t enable, uint8_t period) {
    tcpNatKeepAlive.enable = enable;
    tcpNatKeepAlive.period = static_cast<uint16_t>(period * 10);
    tcpKeepAliveCount = tcpNatKeepAlive.period;
}

// While the stack is not constructed the counts stand still and go on from the same value
// afterwards.
void ProcKeepAlive100msTimerTask(void) {
    if (stackStatus != SIP_STACK_CONSTRUCTED) return;
    if (PeriodDue(udpNatKeepAlive.enable, udpNatKeepAlive.period, udpKeepAliveCount)) ProcUdpKeepAlive();
    if (PeriodDue(tcpNatKeepAlive.enable, tcpNatKeepAlive.period, tcpKeepAliveCount)) ProcTcpKeepAlive();
}

const char *GetTlsStateName(int state) { return Named(kTlsStateNames, state, "UNDEFINED STATE"); }
const char *GetConnReasonName(int reason) { return Named(kReasonNames, reason, "UNDEFINED"); }

// Clears the structure first, so callbacks not named here are null. A caller may add its own
// before passing it to InstallTransportHandlers.
void FillTransportHandlers(StkTransportHandlers_t *h) {
    memset(h, 0, sizeof *h);
    h->connCreated = TcpConnCreatedEv;
    h->connStateChanged = TcpConnStateChangedEv;
    h->connReuse = TcpConnReuseEv;
}

// Returns 1 on success and 0 on failure. It needs a valid hTransportMgr, so the toolkit's
// transport manager must exist by then.
int InstallTransportHandlers(const StkTransportHandlers_t *h) {
    int rv = stk_transport_set_handlers(sipStackHandle.hTransportMgr, h, sizeof *h);
    if (rv != STK_OK) {
        SipDebugPrint(SIP_LOG_SIP_ERR, "Failed to Set sipTransportMgrEvHandlers, rv = %d\n", rv);
        return 0;
    }
    return 1;
}

int SetTransportMgrCallBack(void) {
    StkTransportHandlers_t h;
    FillTransportHandlers(&h);
    return InstallTransportHandlers(&h);
}
