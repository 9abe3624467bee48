// Scriptable fake of the SIP toolkit contract (siptk/SipTk.h) for unit tests.
//
// Every contract call is recorded by name (Calls()); a call can be made to
// fail with a chosen code (Fail()). Objects are plain records: tests read
// and set their application handle, state, texts and headers. Events are
// queued with Post() or Raise...() and delivered, in order, by the next
// stk_stack_poll(), which may be nested as the contract allows.
// Terminating a registration client, call leg, transaction or connection
// queues its Terminated event; the object is gone once it was delivered.
// Pool references (StkPoolRef) handed to the authenticator handlers point
// their page at a std::string holding the texts.
// SDP objects keep only their media descriptions, ports, protocols,
// payload numbers and directions; encoding gives a fixed "v=0" text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "siptk/SipTk.h"

namespace stkfake {

// Forgets every object, call, script, handler and queued event.
void Reset();

// Calls in order, by function name.
const std::vector<std::string> &Calls();
size_t CallCount(const std::string &fn);
// Calls whose name starts with prefix, in order ("stk_runtime_").
std::vector<std::string> CallsWith(const std::string &prefix);
void ClearCalls();

// The next `times` calls of fn return rv (times < 0: every call from now).
void Fail(const std::string &fn, int rv, int times = 1);

// Stack.
const StkStackCfg_t &LastStackCfg();
bool StackAlive();
// Values KvSetTcpQos and stk_local_addr_set_tos were given (-1: none).
int LastTcpTos();
int LastUdpTos();
int LastTlsTos();
void SetResources(StkResourceKind_e kind, StkResourceCount_t count);

// Installed handlers (zeroed until set).
const StkRegcHandlers_t &RegcHandlers();
const StkLegHandlers_t &LegHandlers();
const StkTranscHandlers_t &TranscHandlers();
const StkTransportHandlers_t &TransportHandlers();
const StkAuthHandlers_t &AuthHandlers();
// The certificate check of the last TLS handshake started (its connection
// links "tlsEngine").
StkTlsCertCheckFn LastCertCheck();

// Events delivered by the next stk_stack_poll.
void Post(std::function<void()> event);
size_t PendingEvents();
void RaiseRegcState(StkRegClient rc, StkRegcState_e state, StkRegcReason_e reason);
void RaiseLegState(StkCallLeg leg, StkLegState_e state, StkLegReason_e reason);
void RaiseTranscState(StkTransc t, StkTranscState_e state, StkTranscReason_e reason);

// Objects of any kind (handles as void*).
// Attributes the getters read and the setters write, by name:
//   texts: "method" (transactions, messages), "localAddr", "to", "from",
//     "text" (parsed headers and addresses), "user", "host", "params" (URI
//     parameters other than transport), "display",
//     "subtype", "boundary", "ip<N>" (DNS list entries from 0), "fromAddr"
//     and "destAddr" (received-from and current destination);
//   numbers: "response", "port", "transport", "expires" (Contact parameter), "modify", "100rel", "type",
//     "subtype", "seconds", "fromPort", "fromTransport", "destPort",
//     "destTransport", "lastResponse" (1xx-6xx sent on a leg).
// Transactions keep "requestUri" (the text of the address they were sent
// to) and their outbound details: "outIp", "outHost", "outPort",
// "outTransport". Transmitters keep "localAddr", "localPort",
// "localTransport", "dest", "destPort", "destTransport" and "sent" (the raw
// buffer).
// Registration clients keep what they were given: links "to", "from",
// "contact", "expires", "registrar"; texts "localAddr", "outIp", "outHost";
// numbers "localPort", "localTransport", "outPort", "outTransport".
// Related objects (made on first use, then the same one each time):
//   "received", "outbound" (messages), "conn", "dns", "trx", "expires",
//   "from", "to", "remoteContact", "uri", "addr", "ctype" (the last one
//   constructed in a body), "body" (built in a message, or of a part).
void SetAttr(const void *h, const std::string &key, const std::string &value);
std::string Attr(const void *h, const std::string &key);
void SetNumAttr(const void *h, const std::string &key, int64_t value);
int64_t NumAttr(const void *h, const std::string &key, int64_t def = -1);
void Link(const void *h, const std::string &key, const void *target);
void *LinkOf(const void *h, const std::string &key);
bool Alive(const void *h);
StkAppHandle AppOf(const void *h);
int StateOf(const void *h);
void SetState(const void *h, int state);
// Live objects of a kind: "regc", "leg", "transc", "trx", "conn", "msg", "sdp".
std::vector<void *> Objects(const std::string &kind);
StkRegClient NewRegClient(StkAppHandle app);
StkCallLeg NewCallLeg(StkAppHandle app, StkDirection_e dir);

// Messages.
struct Header {
    StkHeaderType_e type;
    std::string name;   // other headers
    std::string value;  // other headers; Allow: the method text
    std::string host, received;
    int port = -1, rport = -2, transport = -1;  // Via; rport -1: empty parameter
};
StkMsg NewMsg(StkMsgType_e type);
void SetStatus(StkMsg msg, uint16_t status);
void SetBodyText(StkMsg msg, const std::string &text);
void AddHeader(StkMsg msg, const Header &h);
std::vector<Header> Headers(StkMsg msg);

}  // namespace stkfake
