// Trunk configuration records and registration slots, with the operations
// the stack's release and the call checks use.
#include <string.h>

#include "SipLibInt.h"

// Holds the trunk settings and the run-time slots beside them, from defaults to release of the
// registration clients. InitTrunkPara must run first: it fills the settings, then builds the
// slots, because slot 0 takes its destination address from trunkCnfg[0]. A non-null hTrunkClient
// marks a slot as still holding a stack resource. Termination clears that handle, and the
// completeness check looks at nothing else.
TrunkCnfg_t trunkCnfg[SIPLIB_MAX_TRUNK];
TrunkCnfg_t newTrunkCnfg[SIPLIB_MAX_TRUNK];
uint8_t trunkParaChngTimer[SIPLIB_MAX_TRUNK];
TrunkSlot_t trunkInfo[SIPLIB_MAX_TRUNK_SLOT];
void (*dateCmdCallback)(char *text);

void SetTrunkDefaults(TrunkCnfg_t *t) {
    memset(t, 0, sizeof *t);
    t->registrarPort = 5060;
    t->regExpiry = 3600;
    t->secondTimer = 1;
    t->p2pFlag = 1;
    t->registerFlag = 1;
    // Set explicitly so that an empty codec entry does not depend on the memset's zero meaning
    // "none".
    for (TrunkCodec_t &codec : t->codecList) codec.codec = SIPLIB_CODEC_NONE;
    t->dtmfType = 1;
    t->holdMethod = 1;
    t->sendCliOption = 1;
}

// Wipes hTrunkClient along with the rest without terminating it, so a live client has to go
// through TerminateTrunkClient first.
void InitTrunkInfo(uint8_t slot) {
    if (slot >= SIPLIB_MAX_TRUNK_SLOT) return;
    TrunkSlot_t &s = trunkInfo[slot];
    memset(&s, 0, sizeof s);
    s.status = TRUNK_STATUS_DISABLE;
    s.state = TRUNK_STATE_IDLE;
    if (slot != 0) return;
    const TrunkCnfg_t &t = trunkCnfg[0];
    // The proxy wins only if enabled and numeric IPv4; otherwise the registrar is tried. If
    // neither is numeric, as with a host name, the address stays empty and the port 0 from the
    // memset.
    if (t.obProxyFlag == 1 && ChkValidIP(t.obProxy)) {
        SipCutText(s.finalDestAddr, sizeof s.finalDestAddr, t.obProxy, "finalDestAddr");
        s.finalDestPort = t.obProxyPort;
    } else if (ChkValidIP(t.registrar)) {
        SipCutText(s.finalDestAddr, sizeof s.finalDestAddr, t.registrar, "finalDestAddr");
        s.finalDestPort = t.registrarPort;
    }
}

void InitTrunkPara(void) {
    // Drops a registered callback, so SIPLib_SetDateCmdCallback has to be called after this.
    dateCmdCallback = nullptr;
    hRegTcpConn = nullptr;
    memset(trunkParaChngTimer, 0, sizeof trunkParaChngTimer);
    for (uint8_t i = 0; i < SIPLIB_MAX_TRUNK; ++i) {
        SetTrunkDefaults(&trunkCnfg[i]);
        newTrunkCnfg[i] = trunkCnfg[i];
    }
    for (uint8_t slot = 0; slot < SIPLIB_MAX_TRUNK_SLOT; ++slot) InitTrunkInfo(slot);
}

// Nonzero does not mean success: 3 means nothing is missing, 2 no router address, 1 a STUN server
// without its mapped address or needed port, 0 no STUN server or a trunk out of range. Addresses
// are tested only for being non-empty.
int ValidateNatCnfg(uint8_t trunk) {
    if (trunk >= SIPLIB_MAX_TRUNK) return 0;
    const SipStackCnfg_t &c = sipStackCnfg;
    switch (trunkCnfg[trunk].srcAddrType) {
    case 1:
        if (!c.stunServerIp[0]) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]: Invalid Stun Server Ip\n", trunk);
            return 0;
        }
        if (!c.stunMapIp[0]) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]: Invalid Stun Map Ip\n", trunk);
            return 1;
        }
        if (c.stunMapPort == 0 && c.useStunPort == 1) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]: Invalid Stun Port\n", trunk);
            return 1;
        }
        return 3;
    case 2:
        if (!c.routerIp[0]) {
            SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]: Invalid Router Ip\n", trunk);
            return 2;
        }
        return 3;
    default:
        return 3;
    }
}

int IsTrunkResourceReleaseComplete(void) {
    for (const TrunkSlot_t &s : trunkInfo)
        if (s.hTrunkClient) return 0;
    return 1;
}

void TerminateTrunkClient(uint8_t slot) {
    if (slot >= SIPLIB_MAX_TRUNK_SLOT) return;
    TrunkSlot_t &s = trunkInfo[slot];
    if (!s.hTrunkClient) {
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-hTrunkClient invlaid(NUll) in TerminateTrunkClientFn \n",
                      slot);
        return;
    }
    int rv = stk_regc_terminate(s.hTrunkClient);
    if (rv != STK_OK)
        SipDebugPrint(SIP_LOG_TRUNK_ERR, "TrunkIndex[%d]-Failed RvSipRegClientTerminateFn,rv = %d \n", slot, rv);
    // Cleared even when the stack reports an error, otherwise IsTrunkResourceReleaseComplete would
    // keep returning 0 for this slot.
    s.hTrunkClient = nullptr;
}

void ForceTerminateAllTrunk(void) {
    for (uint8_t slot = 0; slot < SIPLIB_MAX_TRUNK_SLOT; ++slot) {
        // Slots without a client are skipped and so keep their status, state and destination.
        if (!trunkInfo[slot].hTrunkClient) continue;
        TerminateTrunkClient(slot);
        InitTrunkInfo(slot);
    }
}

extern "C" void SIPLib_SetDateCmdCallback(void (*callback)(char *text)) { dateCmdCallback = callback; }
