/*
 * Turns the bytes of one call record into a CallMsg_t. CallMsgDecode reads two presence masks and
 * a call id, then the fields whose bits are set, in one fixed order, with little-endian integers.
 * Its reads all go through IeReader, which remembers the first one that did not fit, so a short
 * record is detected once at the end. Fields collect in a local message that reaches the caller
 * only if everything fitted.
 */
#include "CallMsgDecode.h"

#include <cstring>

namespace {

// Bounded reader over the IE's data.
struct IeReader {
    const quint8 *data;
    size_t size;
    size_t pos;
    bool overrun;

    const quint8 *take(size_t n)
    {
        // Comparing with size - pos avoids the overflow pos + n could have; pos never passes size,
        // so the subtraction cannot wrap. The flag is sticky: with one byte left, a failed u16
        // also makes a following u8 fail, instead of letting it read a byte of the wrong field.
        if (overrun || size - pos < n) {
            overrun = true;
            return nullptr;
        }
        const quint8 *p = data + pos;
        pos += n;
        return p;
    }
    quint32 u32()
    {
        const quint8 *p = take(4);
        // Widening before the shift keeps the top byte out of an int's sign bit. Bytes 2C 01 00 00
        // give 300. A failed read gives 0 as well, so only overrun tells the two apart.
        return p ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24 : 0;
    }
    quint16 u16()
    {
        const quint8 *p = take(2);
        return p ? quint16(p[0] | p[1] << 8) : 0;
    }
    quint8 u8()
    {
        const quint8 *p = take(1);
        return p ? p[0] : 0;
    }
    // Raw bytes into a field of the same width.
    void bytes(void *dest, size_t n)
    {
        if (const quint8 *p = take(n))
            memcpy(dest, p, n);
    }
    // A text at its full width, kept NUL-terminated inside its field.
    void text(char *dest, size_t n)
    {
        bytes(dest, n);
        // Overwrites the last byte even if the sender filled it, so a 41-byte field keeps at most
        // 40 characters.
        dest[n - 1] = '\0';
    }
};

// Index form of a 41-byte text: two bytes at the front of the field.
void ReadTextIndex(IeReader &rd, char *field)
{
    rd.bytes(field, 2);
}

void ReadFacilityBar(IeReader &rd, Feature_e *bar)
{
    for (int i = 0; i < facilityBarSize && !rd.overrun; ++i) {
        // Each entry takes four bytes but only the low one is kept. The end marker is stored too,
        // and the next field starts right after it: two features and a marker use 12 bytes.
        bar[i] = Feature_e(rd.u32() & 0xFF);
        if (bar[i] == facilityBarEnd)
            break;
    }
}

void ReadAddList(IeReader &rd, MultiPartyConfInfo_t *list)
{
    for (int i = 0; i < partyListSize && !rd.overrun; ++i) {
        // Uses take instead of u8 so that missing data is not mistaken for party id 0. The end
        // marker is a lone id with no name or number after it.
        const quint8 *id = rd.take(1);
        if (!id)
            break;
        list[i].partyId = *id;
        if (*id == partyListEnd)
            break;
        rd.text(list[i].partyName, callPartyTextSize);
        rd.text(list[i].partyNumber, callPartyTextSize);
    }
}

void ReadRemoveList(IeReader &rd, quint8 *list)
{
    for (int i = 0; i < partyListSize && !rd.overrun; ++i) {
        list[i] = rd.u8();
        if (list[i] == partyListEnd)
            break;
    }
}

} // namespace

int CallMsgDecode(const void *data, size_t size, CallMsg_t *msg, int *fieldCount)
{
    CallMsgSetDefaults(msg);
    *fieldCount = 0;
    // Null data counts as size 0, so it fails at the header like any record under 9 bytes (4 + 4 +
    // 1).
    IeReader rd{static_cast<const quint8 *>(data), data ? size : 0, 0, false};
    quint32 mask = rd.u32();
    quint32 mask2 = rd.u32();
    quint8 callId = rd.u8();
    if (rd.overrun)
        return 0;

    CallMsg_t m;
    CallMsgSetDefaults(&m);
    m.presenceMask = mask;
    m.presenceMask2 = mask2;
    m.callId = callId;
    int count = 0;
    // Tests and counts in one step, so each bit may be asked about only once, or fieldCount comes
    // out too high.
    auto has = [&](quint32 bit) {
        bool on = (mask & bit) != 0;
        count += on;
        return on;
    };
    auto has2 = [&](quint32 bit) {
        bool on = (mask2 & bit) != 0;
        count += on;
        return on;
    };

    // Fields carry no tag or length, so the order of these lines is the format. With only the
    // state and priority bits set, the record is 9 + 4 + 1 = 14 bytes and the count is 2.
    if (has(CALL_PRESENT_STATE)) m.callState = rd.u32();
    if (has(CALL_PRESENT_CALL_TYPE)) m.icCallType = rd.u32();
    if (has(CALL_PRESENT_PRIORITY)) m.priority = rd.u8();
    if (has(CALL_PRESENT_CALLING_NAME)) rd.text(m.callingPartyName, callPartyTextSize);
    if (has(CALL_PRESENT_CALLING_NUMBER)) rd.text(m.callingPartyNumber, callPartyTextSize);
    if (has(CALL_PRESENT_CALLED_NAME)) rd.text(m.calledPartyName, callPartyTextSize);
    if (has(CALL_PRESENT_CALLED_NUMBER)) rd.text(m.calledPartyNumber, callPartyTextSize);
    if (has(CALL_PRESENT_REDIRECT_NAME)) rd.text(m.redirectPartyName, callPartyTextSize);
    if (has(CALL_PRESENT_REDIRECT_NUMBER)) rd.text(m.redirectPartyNumber, callPartyTextSize);
    if (has(CALL_PRESENT_CONNECTED_NAME)) rd.text(m.connectedPartyName, callPartyTextSize);
    if (has(CALL_PRESENT_CONNECTED_NUMBER)) rd.text(m.connectedPartyNumber, callPartyTextSize);
    if (has(CALL_PRESENT_ANSWER_MODE)) m.answerMode = rd.u32();
    if (has(CALL_PRESENT_SPEECH_TIMER)) {
        m.speechTimerEnable = rd.u8();
        // Must be read even if unused, or the timer value would start one byte early.
        m.spare0 = rd.u8();
        m.speechTimerValue = rd.u16();
    }
    if (has(CALL_PRESENT_PROGRESS_INDEX)) ReadTextIndex(rd, m.progressMsg);
    // Shares progressMsg with the index form; if both bits are set, the text replaces the index.
    if (has(CALL_PRESENT_PROGRESS_TEXT)) rd.text(m.progressMsg, callMsgTextSize);
    if (has(CALL_PRESENT_FEATURE_INFO)) {
        m.featureInfo.kind = rd.u32();
        m.featureInfo.status = quint8(rd.u32() & 0xFF);
    }
    if (has(CALL_PRESENT_FACILITY_BAR)) ReadFacilityBar(rd, m.facilityBar);
    if (has(CALL_PRESENT_MESSAGE_INDEX)) ReadTextIndex(rd, m.message);
    if (has(CALL_PRESENT_MESSAGE_TEXT)) rd.text(m.message, callMsgTextSize);
    if (has(CALL_PRESENT_EDIT_MODE)) m.editMode = rd.u32();
    if (has(CALL_PRESENT_SCROLLING)) m.scrollingFlag = rd.u8();
    if (has(CALL_PRESENT_PLACEHOLDER_INDEX)) ReadTextIndex(rd, m.placeHolderText);
    if (has(CALL_PRESENT_PLACEHOLDER_TEXT)) rd.text(m.placeHolderText, callMsgTextSize);
    if (has(CALL_PRESENT_RESERVED_WORD)) m.reservedWord = rd.u32();
    if (has(CALL_PRESENT_REDIRECT_REASON)) m.redirectReason = rd.u32();
    if (has(CALL_PRESENT_NUMBER_TYPE)) m.numberType = NumberType_e(rd.u32());
    if (has(CALL_PRESENT_TAC_CODE)) rd.text(m.tacCode, callTacCodeSize);
    if (has(CALL_PRESENT_CUG_CODE)) rd.text(m.cugCode, callCugCodeSize);
    if (has(CALL_PRESENT_TRUNK)) {
        m.trunkPort = rd.u32();
        m.qrbTrunkPort = rd.u32();
        m.portRange = quint16(rd.u32() & 0xFFFF);
    }
    if (has(CALL_PRESENT_ADD_PARTY)) ReadAddList(rd, m.addPartyList);
    if (has(CALL_PRESENT_REMOVE_PARTY)) ReadRemoveList(rd, m.removePartyList);
    if (has2(CALL_PRESENT2_NUMBER_INDEX)) m.numberIndex = rd.u16();
    if (has2(CALL_PRESENT2_CLI_PRESENTATION)) m.cliPresentation = rd.u32();
    if (has2(CALL_PRESENT2_BUSY_STATE)) {
        m.busyStateInfo.busyStateType = rd.u32();
        rd.text(m.busyStateInfo.busyStateParty, callBusyPartySize);
    }

    // Set before the overrun check, so a caller that gets 0 for a truncated record still learns
    // which call it concerned, with the other fields at their defaults.
    msg->presenceMask = mask;
    msg->presenceMask2 = mask2;
    msg->callId = callId;
    // One short field rejects the whole record; bytes left over after the last field do not.
    if (rd.overrun)
        return 0;
    *msg = m;
    *fieldCount = count;
    return 1;
}
