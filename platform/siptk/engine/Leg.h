// Call legs: the record shared by the dialog engine (Leg.cpp) and the
// contract calls (LegApi.cpp).
#pragma once

#include <deque>

#include "Internal.h"

namespace stk {

// A message sent again on a timer outside any transaction (2xx to INVITE,
// reliable provisional response).
struct Resend {
    bool on = false;
    std::string data;
    StkTransportAddr_t dest{};
    uint64_t next = 0;      // next retransmission (0: none, reliable transport)
    uint64_t deadline = 0;  // gives up here
    uint32_t interval = 0;
    bool capped = true;     // interval stops at T2
};

struct InMsg {
    Msg *msg;
    StkTransportAddr_t from;
};

struct Leg {
    Stack *stack = nullptr;
    StkAppHandle app = 0;
    StkDirection_e dir = STK_DIRECTION_OUTGOING;
    StkLegState_e state = STK_LEG_STATE_IDLE;
    StkModifyState_e modify = STK_MODIFY_STATE_IDLE;
    bool dead = false;  // Terminated raised; the handle lives until it is delivered
    Stk100Rel_e rel100 = STK_100REL_UNDEFINED;

    // Objects the application made and views the leg hands out.
    std::vector<std::unique_ptr<Hdr>> hdrs;
    std::vector<std::unique_ptr<Addr>> addrs;
    osip_from_t *localParty = nullptr;   // From of our requests (with our tag)
    osip_from_t *remoteParty = nullptr;  // To of our requests
    osip_uri_t *target = nullptr;        // remote target: Request-URI of our requests
    osip_uri_t *contact = nullptr;       // our Contact (null: built from the local address)
    Addr *targetView = nullptr;

    // Where requests go.
    std::string outIp, outHost;
    uint16_t outPort = 0;
    StkTransport_e outTransport = STK_TRANSPORT_UNDEFINED;
    bool force = false;
    StkTransportAddr_t local{};
    bool haveLocal = false;

    // Dialog.
    std::string callId, localTag, remoteTag;
    uint32_t cseq = 0;  // last local CSeq
    uint32_t remoteCseq = 0;
    bool haveRemoteCseq = false;
    std::vector<std::string> routes;  // route set, as requests carry it
    bool routesFixed = false;         // taken from the first dialog-creating response

    // Messages.
    Msg *out = nullptr;  // the next message to leave: its body and extension headers go along
    std::deque<InMsg> inbox;
    Msg *received = nullptr;
    StkTransportAddr_t receivedFrom{};
    Conn *conn = nullptr;
    DnsList dns;
    size_t dnsIndex = 0;

    // The INVITE that made the leg (either side) while its transaction runs.
    Transc *invite = nullptr;
    osip_message_t *inviteReq = nullptr;  // as sent (without Via) or as received
    std::string inviteBranch;             // of the received INVITE (CANCEL matching)
    uint32_t inviteCseq = 0;
    bool provisional = false;  // UAC: a 1xx came
    bool finalSent = false;    // UAS: the INVITE has its final response
    bool cancelWanted = false; // UAC: CANCEL waits for a provisional response
    uint64_t proceedingDeadline = 0;
    uint64_t cancelDeadline = 0;

    Resend ok;                  // UAS: our 2xx until its ACK
    uint32_t okCseq = 0;
    bool okReinvite = false;
    std::string ackData;        // UAC: the ACK of the last 2xx, for its retransmissions
    StkTransportAddr_t ackDest{};
    uint32_t ackCseq = 0;
    uint32_t ackDue = 0;        // CSeq of a 2xx the application still has to ACK
    bool ackReinvite = false;

    // re-INVITE.
    Transc *reinvite = nullptr;
    osip_message_t *reinviteReq = nullptr;  // as sent (without Via)
    uint32_t reinviteCseq = 0;
    bool reinviteOut = false;  // ours (not the peer's)
    bool reinviteProvisional = false;

    // Digest.
    Msg *challenge = nullptr;
    std::string challenged;  // "INVITE", "REINVITE", "BYE"
    NonceCounts nonces;

    osip_message_t *byeReq = nullptr;  // our BYE as built (without Via), for its challenge

    // 100rel, our side: one reliable provisional response at a time.
    uint32_t rseq = 0;
    bool relPending = false;
    Resend rel;
    Transc *prackIn = nullptr;
    // 100rel, the peer's side.
    bool haveRseq = false;
    uint32_t lastRseq = 0;
    uint16_t relCode = 0;
    bool prackDue = false;

    // In-dialog transactions of the application.
    std::vector<Transc *> transcs;
};

StkCallLeg H(Leg *leg);
// A leg the toolkit still knows and has not terminated.
Leg *LiveLeg(StkCallLeg h);

// Events (delivered from poll).
void RaiseLeg(Leg *leg, StkLegState_e st, StkLegReason_e reason, Msg *msg = nullptr);
void RaiseModify(Leg *leg, StkModifyState_e st, StkLegReason_e reason, Msg *msg = nullptr);
void RaisePrack(Leg *leg, StkPrackState_e st, StkLegReason_e reason, int16_t code, int32_t rseq);
// Raises Disconnected (or another final state) and then Terminated.
void EndLeg(Leg *leg, StkLegState_e st, StkLegReason_e reason, Msg *msg = nullptr);

Leg *NewLeg(Stack *s, StkAppHandle app, StkDirection_e dir);
void FreeLeg(Leg *leg);
// The outbound message's body and extension headers move into m; a fresh one replaces it.
void TakeOut(Leg *leg, osip_message_t *m);

// Requests.
osip_message_t *NewRequest(Leg *leg, const char *method, uint32_t cseq);
// Sends an INVITE (initial or re-INVITE) built by NewRequest; owner hooks set here.
Transc *SendInvite(Leg *leg, osip_message_t *m, bool reinvite);
void SendAck(Leg *leg, uint32_t cseq, bool reinvite);
void SendBye(Leg *leg, const std::string &authName = "", const std::string &authValue = "");
void SendCancel(Leg *leg);
void SendPrack(Leg *leg);
// An in-dialog request of the application on its transaction.
int SendAppRequest(Leg *leg, Transc *tc, const std::string &method);

// Responses of the UAS side on a server transaction.
osip_message_t *NewResponse(Leg *leg, Transc *tc, uint16_t code);
void Respond(Leg *leg, Transc *tc, uint16_t code);
void SendReliable(Leg *leg, uint16_t code);

// Digest answer to the leg's last challenge; refuses a second answer to a nonce.
int AnswerChallenge(Leg *leg, const std::string &method, std::string *name, std::string *value);
std::string UriText(const osip_uri_t *uri);

bool Supports100rel(const Stack *s);
// Adds a tag parameter to a party without one.
void SetTag(osip_from_t *p, const std::string &tag);

}  // namespace stk
