/*
 * Packs the filled call, notification and digit stores into byte messages and sends them to the
 * GUI with SendMsgToUi. The entry function walks the stores chosen by its mask and hands the
 * entries to a pack function. That function reserves an IE in the one Packer, writes the data at
 * the returned address and closes the IE. A call is first cut into a list of fields, which are
 * then spread over as many IEs as they need. BeginIe and EndIe must alternate with the same data
 * length, because the packer tracks a single open IE.
 */
#include <string.h>

#include <algorithm>
#include <vector>

#include "core/CoreLinks.h"
#include "core/PbxStore.h"
#include "core/UiBridge.h"

namespace {

using Bytes = std::vector<uint8_t>;

/* Packs messages into queue payloads; a payload that would pass the queue
 * buffer is sent and the packing goes on in the next one, at a message or
 * IE boundary. */
class Packer {
public:
    /* Opens an IE of dataLen bytes in a message of this type; returns where
     * its data go. */
    uint8_t *BeginIe(uint8_t type, uint8_t ie, uint8_t sub, size_t dataLen)
    {
        // The extra byte is the zero that EndIe puts after the data.
        size_t need = UI_IE_HDR_LEN + dataLen + 1;
        bool open = msgStart_ >= 0 && buf_[msgStart_] == type;
        // The message header counts only when a new one must be written. Flush ends the open
        // message, so the type has to be opened again in the new payload. The size is not tested
        // again after that, hence dataLen must not exceed MaxIeData().
        if (p_ + need + (open ? 0 : UI_MSG_HDR_LEN) > sizeof buf_) {
            Flush();
            open = false;
        }
        if (!open) {
            msgStart_ = (int)p_;
            // Length and IE count start at zero; EndIe brings both up to date after each IE.
            memset(buf_ + p_, 0, UI_MSG_HDR_LEN);
            buf_[p_] = type;
            p_ += UI_MSG_HDR_LEN;
            // Counts messages, not IEs; Flush passes it to SendMsgToUi.
            count_++;
        }
        // p_ stays at the IE header until EndIe moves it, so a second BeginIe before EndIe would
        // overwrite this IE.
        ieStart_ = p_;
        buf_[p_ + UI_IE_OFF_IE] = ie;
        buf_[p_ + UI_IE_OFF_SUB] = sub;
        UiMsgPutU16(buf_ + p_ + UI_IE_OFF_LEN, (uint16_t)dataLen);
        return buf_ + p_ + UI_IE_OFF_DATA;
    }

    // Completes the IE opened last and updates its message header, so the payload is ready to send
    // after any EndIe.
    void EndIe(size_t dataLen)
    {
        size_t end = ieStart_ + UI_IE_OFF_DATA + dataLen;
        // Counted from the first header byte to the end of this IE's data. The closing zeros of
        // earlier IEs are inside the length, that of the last one is not.
        UiMsgPutLen24(buf_ + msgStart_ + UI_MSG_OFF_LEN, (uint32_t)(end - (size_t)msgStart_));
        buf_[msgStart_ + UI_MSG_OFF_IE_COUNT]++;
        buf_[end] = 0;
        p_ = end + 1;
    }

    // Makes the next BeginIe write a new header even for the same type; the bytes already packed
    // stay in the payload.
    void CloseMessage() { msgStart_ = -1; }

    /* Room for IE data in a fresh payload. */
    static size_t MaxIeData() { return UI_PAYLOAD_MAX - UI_MSG_HDR_LEN - UI_IE_HDR_LEN - 1; }

    // Sends what is packed, if anything, and starts an empty payload. No message stays open, since
    // msgStart_ is an offset into the old contents.
    void Flush()
    {
        if (p_ > 0)
            SendMsgToUi(count_, buf_, (int)p_);
        memset(buf_, 0, sizeof buf_);
        p_ = 0;
        count_ = 0;
        msgStart_ = -1;
    }

private:
    uint8_t buf_[UI_PAYLOAD_MAX] = {};
    size_t p_ = 0;
    uint8_t count_ = 0;
    // Offset of the open message's header, or -1 when none is open.
    int msgStart_ = -1;
    size_t ieStart_ = 0;
};

// Low byte first: 0x1234 becomes 34 12.
void PutU16(Bytes &b, uint16_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

void PutU32(Bytes &b, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b.push_back((uint8_t)(v >> (8 * i)));
}

// Appends exactly field bytes: "201" in a field of 5 gives three characters and two zeros. A text
// that fills its field has no closing zero.
void PutText(Bytes &b, const char *text, size_t field)
{
    size_t n = strnlen(text, field);
    b.insert(b.end(), text, text + n);
    b.insert(b.end(), field - n, 0);
}

// One presence bit, in either a or b with the other zero, and the data that belong to it.
struct Field {
    uint32_t a;
    uint32_t b;
    Bytes bytes;
};

/* The present fields of one call entry, in wire order. Long member lists
 * come in chunks that each fit one IE. */
std::vector<Field> CallFields(const CallMsgInfo_t &c)
{
    std::vector<Field> out;
    // The returned reference is good only until the next add, which may move the vector's
    // elements; finish one field before adding another.
    auto add = [&](uint32_t bitA, uint32_t bitB) -> Bytes & {
        out.push_back(Field{ bitA, bitB, {} });
        return out.back().bytes;
    };
    uint32_t A = c.presenceA, B = c.presenceB;
    if (A & CALL_A_STATE) PutU32(add(CALL_A_STATE, 0), c.callState);
    if (A & CALL_A_TYPE) PutU32(add(CALL_A_TYPE, 0), c.callType);
    if (A & CALL_A_PRIORITY) add(CALL_A_PRIORITY, 0).push_back(c.priority);
    const struct { uint32_t bit; const char *text; } parties[] = {
        { CALL_A_CALLING_NAME, c.callingName }, { CALL_A_CALLING_NUM, c.callingNumber },
        { CALL_A_CALLED_NAME, c.calledName }, { CALL_A_CALLED_NUM, c.calledNumber },
        { CALL_A_REDIRECT_NAME, c.redirectName }, { CALL_A_REDIRECT_NUM, c.redirectNumber },
        { CALL_A_CONNECTED_NAME, c.connectedName }, { CALL_A_CONNECTED_NUM, c.connectedNumber },
    };
    for (const auto &pt : parties)
        if (A & pt.bit)
            PutText(add(pt.bit, 0), pt.text, CALL_PARTY_LEN);
    if (A & CALL_A_ANSWER_MODE) PutU32(add(CALL_A_ANSWER_MODE, 0), c.answerMode);
    if (A & CALL_A_SPEECH_TIMER) {
        Bytes &b = add(CALL_A_SPEECH_TIMER, 0);
        b.push_back(c.speechTimerEnable);
        b.push_back(0);
        PutU16(b, c.speechTimer);
    }
    // Index and text share one store: the index is its first two bytes, low byte first. The text
    // is copied at full length without looking for a zero.
    auto indexOrText = [&](uint32_t idxBit, uint32_t textBit, const char *store) {
        if (A & idxBit)
            PutU16(add(idxBit, 0), (uint16_t)((uint8_t)store[0] | ((uint8_t)store[1] << 8)));
        if (A & textBit) {
            Bytes &b = add(textBit, 0);
            b.insert(b.end(), store, store + CALL_TEXT_LEN);
        }
    };
    indexOrText(CALL_A_PROGRESS_INDEX, CALL_A_PROGRESS_TEXT, c.progressText);
    if (A & CALL_A_FACILITY_INFO) {
        Bytes &b = add(CALL_A_FACILITY_INFO, 0);
        PutU32(b, c.facilityKind);
        b.push_back(c.facilityStatus);
        b.insert(b.end(), 3, 0);
    }
    if (A & CALL_A_FACILITY_BAR) {
        Bytes &b = add(CALL_A_FACILITY_BAR, 0);
        // The end mark is itself written; a list that fills all MAX_FACILITY places goes out
        // without one.
        for (int i = 0; i < MAX_FACILITY; i++) {
            PutU32(b, c.facility[i]);
            if (c.facility[i] == FEATURE_NONE_ID)
                break;
        }
    }
    indexOrText(CALL_A_MESSAGE_INDEX, CALL_A_MESSAGE_TEXT, c.message);
    if (A & CALL_A_EDIT_MODE) PutU32(add(CALL_A_EDIT_MODE, 0), c.editMode);
    if (A & CALL_A_SCROLLING) add(CALL_A_SCROLLING, 0).push_back(c.scrolling);
    indexOrText(CALL_A_PLACEHOLDER_INDEX, CALL_A_PLACEHOLDER_TEXT, c.placeHolder);
    if (A & CALL_A_REDIRECT_REASON) PutU32(add(CALL_A_REDIRECT_REASON, 0), c.redirectReason);
    if (A & CALL_A_NUMBER_TYPE) PutU32(add(CALL_A_NUMBER_TYPE, 0), c.numberType);
    if (A & CALL_A_TRUNK_ACCESS) PutText(add(CALL_A_TRUNK_ACCESS, 0), c.trunkAccessCode, sizeof c.trunkAccessCode);
    if (A & CALL_A_CUG) PutText(add(CALL_A_CUG, 0), c.cugCode, sizeof c.cugCode);
    if (A & CALL_A_TRUNK) {
        Bytes &b = add(CALL_A_TRUNK, 0);
        PutU32(b, c.trunkPort);
        PutU32(b, c.trunkPortType9);
        PutU16(b, c.trunkPortRange);
        b.insert(b.end(), 2, 0);
    }
    // Ten members at most go into a part, each part closed by MEMBER_NONE: 21 members give parts
    // of 10, 10 and 1. The do loop runs once for an empty list too, which then consists of the end
    // mark alone.
    if (A & CALL_A_MEMBERS_ADD) {
        const int chunk = 10;
        int n = 0;
        while (n < MAX_MEMBERS && c.addMember[n].id != MEMBER_NONE)
            n++;
        int i = 0;
        do {
            Bytes &b = add(CALL_A_MEMBERS_ADD, 0);
            int end = i + chunk < n ? i + chunk : n;
            for (; i < end; i++) {
                b.push_back(c.addMember[i].id);
                PutText(b, c.addMember[i].name, CALL_PARTY_LEN);
                PutText(b, c.addMember[i].number, CALL_PARTY_LEN);
            }
            b.push_back(MEMBER_NONE); /* a part never holds all 21 */
        } while (i < n);
    }
    if (A & CALL_A_MEMBERS_REMOVE) {
        Bytes &b = add(CALL_A_MEMBERS_REMOVE, 0);
        int i = 0;
        for (; i < MAX_MEMBERS && c.removeMember[i] != MEMBER_NONE; i++)
            b.push_back(c.removeMember[i]);
        // A full list carries no end mark; its length is the limit.
        if (i < MAX_MEMBERS)
            b.push_back(MEMBER_NONE);
    }
    if (B & CALL_B_NUMBER_INDEX) PutU16(add(0, CALL_B_NUMBER_INDEX), c.numberIndex);
    if (B & CALL_B_CLIP) PutU32(add(0, CALL_B_CLIP), c.clip);
    if (B & CALL_B_BUSY) {
        Bytes &b = add(0, CALL_B_BUSY);
        PutU32(b, c.busyState);
        PutText(b, c.busyText, CALL_PARTY_LEN);
        b.insert(b.end(), 3, 0);
    }
    return out;
}

// Writes the 9-byte head (two presence words and the call id) and the field data. The address must
// come from a BeginIe for 9 + fields.size() bytes.
void PutCallIe(Packer &pk, uint8_t *at, uint32_t a, uint32_t b, uint8_t callId, const Bytes &fields)
{
    UiMsgPutU32(at, a);
    UiMsgPutU32(at + 4, b);
    at[8] = callId;
    if (!fields.empty())
        memcpy(at + 9, fields.data(), fields.size());
    pk.EndIe(9 + fields.size());
}

// Spreads one call over one or more IEs. Index i runs on across the parts, so a field that did not
// fit opens the next part. A call with no fields still yields one IE holding just the head.
void PackCall(Packer &pk, const CallMsgInfo_t &c)
{
    std::vector<Field> fields = CallFields(c);
    /* The GUI clears the redirect texts on a part without them: every part
     * repeats them. */
    const uint32_t redirectBits = CALL_A_REDIRECT_NAME | CALL_A_REDIRECT_NUM;
    std::vector<size_t> redirect;
    for (size_t k = 0; k < fields.size(); k++)
        if (fields[k].a & redirectBits)
            redirect.push_back(k);
    const size_t room = Packer::MaxIeData() - 9;
    size_t i = 0;
    do {
        /* As many fields as fit one IE; the rest follow in another IE of
         * the same call. */
        uint32_t a = CALL_A_NAMED, b = 0;
        size_t used = 0;
        std::vector<size_t> part(redirect);
        for (size_t k : redirect) {
            a |= fields[k].a;
            used += fields[k].bytes.size();
        }
        // The first field of a part is taken without the checks, so each pass moves i forward and
        // the loop ends.
        bool empty = true;
        for (; i < fields.size(); i++) {
            if (fields[i].a & redirectBits)
                continue;
            /* One field of a kind per IE (a member list may come in parts). */
            if (!empty && (used + fields[i].bytes.size() > room || (a & fields[i].a) || (b & fields[i].b)))
                break;
            part.push_back(i);
            used += fields[i].bytes.size();
            a |= fields[i].a;
            b |= fields[i].b;
            empty = false;
        }
        // The redirect indices were put in first, so sorting by index restores the order of
        // CallFields.
        std::sort(part.begin(), part.end()); /* wire order */
        Bytes data;
        for (size_t k : part)
            data.insert(data.end(), fields[k].bytes.begin(), fields[k].bytes.end());
        uint8_t *at = pk.BeginIe(MSG_TYPE_CALL, 0, UI_IE_NO_SUB, 9 + data.size());
        PutCallIe(pk, at, a, b, c.callId, data);
    } while (i < fields.size());
}

void PackNotification(Packer &pk, const NotificationMsgInfo_t &n)
{
    // 44 bytes are a 2-byte index and 42 bytes of text, cleared first so that a shorter text is
    // followed by zeros.
    uint8_t *at = pk.BeginIe(MSG_TYPE_NOTIFICATION, 0, UI_IE_NO_SUB, 44);
    UiMsgPutU16(at, n.msgIndex);
    memset(at + 2, 0, 42);
    memcpy(at + 2, n.msgText, strnlen(n.msgText, CALL_TEXT_LEN));
    pk.EndIe(44);
}

void PackDigit(Packer &pk, const DigitMsgInfo_t &d)
{
    // Delete wins over acknowledge when both flags are set. The data below still follow each flag
    // separately.
    uint8_t ieType = (d.updateFlags & DIGIT_UPD_DELETE) ? 1 : (d.updateFlags & DIGIT_UPD_ACK) ? 2 : 0;
    Bytes b;
    PutU16(b, (uint16_t)(d.updateFlags | (d.reserved << 8)));
    if (d.updateFlags & DIGIT_UPD_DELETE) PutU16(b, d.deletePos);
    if (d.updateFlags & DIGIT_UPD_COLUMN) b.push_back(d.column);
    if (d.updateFlags & DIGIT_UPD_ACK) b.push_back(1);
    if (d.updateFlags & DIGIT_UPD_DIGITS) PutText(b, d.digits, DIGIT_TEXT_LEN);
    uint8_t *at = pk.BeginIe(MSG_TYPE_DIGIT, ieType, UI_IE_NO_SUB, b.size());
    memcpy(at, b.data(), b.size());
    pk.EndIe(b.size());
    if (ieType == 2)
        SetCallFsmDigitAck(1);
}

}  // namespace

// A null pointer counts as an empty mask, and nothing is sent. Notifications and digits are freed
// once packed, as the packer holds their bytes by then; call entries are left in place.
extern "C" void PrepareAndSendServerMsgToUI(unsigned char *storesFilled)
{
    unsigned char mask = storesFilled ? *storesFilled : 0;
    Packer pk;
    if (mask & STORE_CALL) {
        // The scan stops at the first unused slot, so entries must lie without gaps from index 0.
        // Calls without CALL_A_NAMED are passed over.
        for (int i = 0; i < MAX_CALL_MSG && callMsgInfo[i].inUse; i++)
            if (callMsgInfo[i].presenceA & CALL_A_NAMED)
                PackCall(pk, callMsgInfo[i]);
        pk.CloseMessage();
    }
    if (mask & STORE_NOTIFICATION) {
        for (int i = 0; i < MAX_NOTIFICATION_MSG && notifciationMsgInfo[i].inUse; i++)
            PackNotification(pk, notifciationMsgInfo[i]);
        pk.CloseMessage();
        FreeNotificationMsg();
    }
    if (mask & STORE_DIGIT) {
        for (int i = 0; i < MAX_DIGIT_MSG && digitMsgInfo[i].inUse; i++)
            PackDigit(pk, digitMsgInfo[i]);
        pk.CloseMessage();
        FreeDigitMsg();
    }
    // Sends the last, partly filled payload.
    pk.Flush();
}
