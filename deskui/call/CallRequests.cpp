// The call handler's requests to the daemon: keys, calls, features and
// facilities. Every request emits one record with a result byte that the
// controller fills before the emit returns.
#include "CallHandler.h"

#include "UiConstants.h"

#include "common/FeatureCnfg.h"

#include <QDebug>

#include <cstring>

namespace {

// Copies text as Latin-1 into a zero-filled field of width bytes; false
// (nothing copied) when it does not fit with its terminator.
template <size_t N>
bool PutField(char (&field)[N], const QString &text)
{
    // Latin-1 gives one byte per character, so the byte count compared below is the text length.
    // The comparison leaves room for the terminator: a field of 4 takes "123" and refuses "1234".
    const QByteArray bytes = text.toLatin1();
    if (bytes.size() >= int(N))
        return false;
    // The zero fill comes after the length check, so a refused text leaves the field as it was. It
    // also clears the tail, which matters because callers pass uninitialised arrays and then send
    // the whole field.
    std::memset(field, 0, N);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
    return true;
}

// A name: cut to its field.
template <size_t N>
void PutName(char (&field)[N], const QString &text)
{
    std::memset(field, 0, N);
    // The cut to N - 1 bytes keeps the last byte zero from the fill above, so a name can never
    // make a request fail the way an overlong number does.
    const QByteArray bytes = text.toLatin1().left(int(N) - 1);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

QString Masked(const QString &secret)
{
    return QString(secret.size(), QLatin1Char('*'));
}

// The low byte of a decimal text; 0 when it is no number.
quint8 DecimalByte(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // The mask wraps values instead of refusing them: "12" gives 12, "300" gives 44 and "-1" gives
    // 255. A text that is no number gives the same byte as "0".
    return ok ? quint8(value & 0xFF) : quint8(0);
}

bool IsAckOrVolumeKey(quint8 keyType)
{
    // Accepting one of these keys must not disturb the hook state or the held-call timer, so
    // procFixedKey asks here before it resets them.
    return keyType == DATA_DSS_KEY_ACK || keyType == DATA_DSS_KEY_VOLUME_UP || keyType == DATA_DSS_KEY_VOLUME_DOWN;
}

}  // namespace

// Common exit of the feature requests. The emit is synchronous: data usually points at a record on
// the caller's stack, and result is read as soon as the emit returns, so the receiver has to use
// both pointers before then. With size 0, data may be null.
bool CallHandler::submitRequest(Feature_e featureId, SubIeFeature_e subIe, void *data, quint16 size,
                                bool endHeldSync)
{
    // Starting at 0 makes a request that nobody answers count as refused.
    quint8 result = 0;
    emit sigSubmitCallData(featureId, subIe, data, size, &result);
    // Only the value 1 resets the hook state and, if asked for, ends the held-call sync. Any other
    // non-zero result is still reported as true to the caller but changes nothing here.
    if (result == 1) {
        hookStatus = 0;
        if (endHeldSync)
            stopHeldCallSyncTimer();
    }
    return result != 0;
}

// Sends a key record over its own signal instead of submitRequest, with the same reading of the
// result: 1 resets the state, any non-zero value returns true.
bool CallHandler::procFixedKey(quint8 keyType, quint8 keyIndex, quint8 keyEvent)
{
    DssKeyMsg_t key;
    // Clearing the whole struct first keeps stack leftovers out of padding and unset members,
    // since all of its bytes are handed to the receiver.
    std::memset(&key, 0, sizeof(key));
    key.keyType = keyType;
    key.keyIndex = keyIndex;
    key.keyEvent = keyEvent;
    qDebug().noquote() << tag() + QStringLiteral(": ie(IeDssKey_e) = ") << int(IE_DSS_KEY_EVENT);
    qDebug().noquote() << tag() + QStringLiteral(": KeyType(DataDssKey_e) = ") << keyType;
    qDebug().noquote() << tag() + QStringLiteral(": KeyIndex = ") << keyIndex;
    qDebug().noquote() << tag() + QStringLiteral(": KeyEvent = ") << keyEvent;
    quint8 result = 0;
    emit sigSubmitDssKeyData(IE_DSS_KEY_EVENT, &key, sizeof(key), &result);
    // Both conditions are needed: an accepted acknowledge or volume key returns true but leaves
    // hookStatus and the held-call timer running as they were.
    if (result == 1 && !IsAckOrVolumeKey(keyType)) {
        hookStatus = 0;
        stopHeldCallSyncTimer();
    }
    return result != 0;
}

bool CallHandler::procDssKey(quint8 keyIndex)
{
    return procFixedKey(DATA_DSS_KEY_PROGRAMMABLE, keyIndex, DSS_KEY_EVENT_REQUEST);
}

// The PIN travels as a bare fixed-width text with zeros after it. Its value is kept out of the
// log, including in the warning for one that is too long.
bool CallHandler::sendCallDataPinDialing(QString pin)
{
    char record[FEATURE_PIN_LEN];
    if (!PutField(record, pin)) {
        WarningMsg(tag() + QStringLiteral(": PIN longer than its field, not sent"));
        return false;
    }
    return submitRequest(FEATURE_ID_PIN_DIALING, SUB_IE_FEATURE_ACCESS, record, sizeof(record), true);
}

// One record serves two ways of naming an account code, by text or by index. Both members are
// filled in either case, and the feature id tells which one counts.
bool CallHandler::sendCallFromAccountCode(QString code, quint16 index)
{
    AccountCodeMsg_t msg;
    std::memset(&msg, 0, sizeof(msg));
    if (!PutField(msg.code, code)) {
        WarningMsg(tag() + QStringLiteral(": account code longer than its field, not sent"));
        return false;
    }
    msg.index = index;
    qDebug().noquote() << tag() + QStringLiteral(":call from AccountCode:") << Masked(code) << index;
    // An empty code selects the index form: code "" with index 7 goes out as
    // FEATURE_ID_ACCOUNT_CODE_INDEX, while "4711" with index 7 goes out as
    // FEATURE_ID_ACCOUNT_CODE_TEXT with the index still in the record.
    const Feature_e id = code.isEmpty() ? FEATURE_ID_ACCOUNT_CODE_INDEX : FEATURE_ID_ACCOUNT_CODE_TEXT;
    return submitRequest(id, SUB_IE_FEATURE_ACCESS, &msg, sizeof(msg), true);
}

bool CallHandler::sendCallFromSelectiveCallPickUp(QString refId, QString calledPartyNumber, QString callingPartyNumber)
{
    CallPickUpEntry_t entry;
    std::memset(&entry, 0, sizeof(entry));
    // The checks stop at the first text that does not fit. The entry may be partly filled by then,
    // which does no harm because it is local and is dropped with the return.
    if (!PutField(entry.calledPartyNumber, calledPartyNumber) || !PutField(entry.callingPartyNumber, callingPartyNumber)
        || !PutField(entry.referenceId, refId)) {
        WarningMsg(tag() + QStringLiteral(": pick-up number or reference longer than its field, not sent"));
        return false;
    }
    qDebug().noquote() << tag() + QStringLiteral(":call for selective call pickup.");
    qDebug().noquote() << tag() + QStringLiteral(": ie(Feature_e) = ") << int(FEATURE_ID_SELECTIVE_PICKUP);
    qDebug().noquote() << tag() + QStringLiteral(": refId = ") << refId;
    qDebug().noquote() << tag() + QStringLiteral(": calledPartyNumber = ") << calledPartyNumber;
    qDebug().noquote() << tag() + QStringLiteral(": callingPartyNumber = ") << callingPartyNumber;
    return submitRequest(FEATURE_ID_SELECTIVE_PICKUP, SUB_IE_FEATURE_ACCESS, &entry, sizeof(entry), true);
}

bool CallHandler::sendCallFromSelectedPort(quint8 portType, QString portNumber)
{
    SelectedPortMsg_t msg;
    std::memset(&msg, 0, sizeof(msg));
    if (!PutField(msg.portNumber, portNumber)) {
        WarningMsg(tag() + QStringLiteral(": port number longer than its field, not sent"));
        return false;
    }
    // The record carries the port type in two members, and both get the same value, so a change to
    // one has to be made to the other.
    msg.portType = portType;
    msg.qrbPortType = portType;
    qDebug().noquote() << tag() + QStringLiteral(":call for selective port.");
    qDebug().noquote() << tag() + QStringLiteral(": ie(Feature_e) = ") << int(FEATURE_ID_SELECTIVE_PORT);
    qDebug().noquote() << tag() + QStringLiteral(": SelectedPort = ") << msg.portType;
    qDebug().noquote() << tag() + QStringLiteral(": QRB_SelectedPort = ") << msg.qrbPortType;
    qDebug().noquote() << tag() + QStringLiteral(": portNumber = ") << portNumber;
    return submitRequest(FEATURE_ID_SELECTIVE_PORT, SUB_IE_FEATURE_ACCESS, &msg, sizeof(msg), true);
}

// The number and password go out in one record. The log lines below leave the password out, so
// keep it out of new ones as well.
bool CallHandler::sendCallJoinConference(quint8 conferenceNumber, QString password)
{
    ConferenceJoinMsg_t msg;
    std::memset(&msg, 0, sizeof(msg));
    if (!PutField(msg.password, password)) {
        WarningMsg(tag() + QStringLiteral(": conference password longer than its field, not sent"));
        return false;
    }
    msg.conferenceNumber = conferenceNumber;
    qDebug().noquote() << tag() + QStringLiteral(":call for JoinConference.");
    qDebug().noquote() << tag() + QStringLiteral(": ie(Feature_e) = ") << int(FEATURE_ID_JOIN_CONFERENCE);
    qDebug().noquote() << tag() + QStringLiteral(": conferenceNumber = ") << conferenceNumber;
    return submitRequest(FEATURE_ID_JOIN_CONFERENCE, SUB_IE_FEATURE_ACCESS, &msg, sizeof(msg), true);
}

// Every BLF request goes out under FEATURE_ID_BLF_KEY. The feature that was really asked for is
// the first byte of the request, followed by the info record, in which the switch fills just the
// members that feature uses; the others stay zero.
bool CallHandler::sendBlfCallFeature(quint8 featureId, QString number, QString callingNumber, quint8 channelNumber,
                                     quint16 portType, quint16 indexNumber)
{
    // BLF_CALL_MSG_LEN has to cover the feature byte plus sizeof(info), because the copy near the
    // end writes the whole info record from offset 1.
    quint8 request[BLF_CALL_MSG_LEN] = {};
    BlfCallInfo_t info;
    std::memset(&info, 0, sizeof(info));
    qDebug().noquote() << tag() + QStringLiteral(": Feature Accessed") << featureId << QStringLiteral(" number ")
                       << number;
    qDebug().noquote() << tag() + QStringLiteral(": ie(Feature_e) = ") << featureId;
    qDebug().noquote() << tag() + QStringLiteral(": SubIe(SubIeFeature_e) = ") << int(SUB_IE_FEATURE_ACCESS);
    if (featureId == FEATURE_ID_NONE) {
        qDebug().noquote() << tag() + QStringLiteral(" Invalid Feature Id");
        return false;
    }
    // The cases record a failed fit here and do not return, so that one check after the switch
    // stops the request for all of them.
    bool fits = true;
    switch (featureId) {
    case FEATURE_ID_CONTACTS: {
        fits = PutField(info.number, number);
        info.contactIndex = indexNumber;
        char dirNumber[64] = {};
        char dirName[64] = {};
        // The name is looked up by contact index when there is one, otherwise by number. The slots
        // write straight into the local buffers before the emit returns; if nothing writes, the
        // name stays empty and the request still goes out.
        if (indexNumber != 0) {
            emit sigGlobalContactSync(NumberType_e(1), indexNumber, dirNumber, dirName);
        } else {
            // The lookup takes a writable pointer, so it gets its own copy of the number and
            // cannot alter the one that will be sent.
            QByteArray key = info.number;
            emit sigGetNameFromNumber(NumberType_e(0), key.data(), dirName);
        }
        // A lookup that fills all 64 bytes would leave no terminator, and fromLatin1 below reads
        // up to the first zero.
        dirName[sizeof(dirName) - 1] = '\0';
        PutName(info.name, QString::fromLatin1(dirName));
        break;
    }
    case FEATURE_ID_INTERCOM:
        fits = PutField(info.number, number);
        break;
    case FEATURE_ID_BLF_PICKUP:
        // The second copy runs only if the first succeeded, and either failure ends the request
        // after the switch.
        fits = PutField(info.number, number) && PutField(info.callingNumber, callingNumber);
        break;
    // Adds the trunk members to what a plain BLF pick-up carries: the channel, and the port stored
    // twice with the same value.
    case FEATURE_ID_BLF_TRUNK_PICKUP:
        fits = PutField(info.number, number) && PutField(info.callingNumber, callingNumber);
        info.channelNumber = channelNumber;
        info.trunkPort = portType;
        info.qrbTrunkPort = portType;
        break;
    case FEATURE_ID_BLF_TRUNK:
        fits = PutField(info.number, number);
        info.channelNumber = channelNumber;
        info.trunkPort = portType;
        info.qrbTrunkPort = portType;
        break;
    // Any other id, apart from the none id refused above, is sent with an all-zero info record, so
    // only its first byte says anything.
    default:
        break;
    }
    if (!fits) {
        WarningMsg(tag() + QStringLiteral(": BLF number longer than its field, not sent"));
        return false;
    }
    qDebug().noquote() << tag() + QStringLiteral(" Send Call Datat  featureId") << featureId;
    qDebug().noquote() << tag() + QStringLiteral(" number ") << QString::fromLatin1(info.number);
    qDebug().noquote() << tag() + QStringLiteral(" name ") << QString::fromLatin1(info.name);
    qDebug().noquote() << tag() + QStringLiteral(" trunkPort ") << info.trunkPort;
    qDebug().noquote() << tag() + QStringLiteral(" QRB_trunkPort") << info.qrbTrunkPort;
    qDebug().noquote() << tag() + QStringLiteral(" channelNumber ") << info.channelNumber;
    qDebug().noquote() << tag() + QStringLiteral(" callingNumber ") << QString::fromLatin1(info.callingNumber);
    qDebug().noquote() << tag() + QStringLiteral(" contactIndex ") << info.contactIndex;
    // The packed form is the feature byte at offset 0 and the info record from offset 1. The
    // memcpy avoids writing a struct through a misaligned pointer.
    request[0] = featureId;
    std::memcpy(request + 1, &info, sizeof(info));
    return submitRequest(FEATURE_ID_BLF_KEY, SUB_IE_FEATURE_ACCESS, request, sizeof(request), true);
}

// Tries to send the number into the active call instead of starting a new one. The return value
// says whether the attempt was dealt with here, and *result says whether it was accepted. Callers
// must set *result to 0 first and must not go on to their own request after true.
bool CallHandler::dialIntoActiveCall(quint8 *result, QString number)
{
    // An active id that has no entry in the list yields a null pointer, which is treated like a
    // call in an unsuitable state: the caller goes on with its normal request.
    CallData *active = callList.value(findlistIndexfromCallId(activeCallIdValue));
    if (!active || (active->getCallState() != 18 && active->getCallState() != 20))
        return false;
    char record[FEATURE_NUMBER_LEN];
    // A number too long for the field still counts as dealt with, with result 0. Returning false
    // would let the caller start a separate call with it.
    if (!PutField(record, number)) {
        WarningMsg(tag() + QStringLiteral(": number longer than its field, not dialled"));
        *result = 0;
        return true;
    }
    // This emit bypasses submitRequest, so an accepted number leaves hookStatus and the held-call
    // timer untouched.
    emit sigSubmitCallData(FEATURE_ID_DIAL_INTO_CALL, SUB_IE_FEATURE_ACCESS, record, sizeof(record), result);
    return true;
}

// Redials an entry, unless the active call can take the number. That check comes first, so on that
// path the feature id, name, code and ports are neither looked at nor sent.
bool CallHandler::sendCallFromCallLogRedial(quint8 featureId, QString name, QString number, quint8 numberType,
                                            QString code, quint8 trunkPort, quint8 portRange, int numberIndex,
                                            quint8 keyEvent)
{
    quint8 result = 0;
    if (dialIntoActiveCall(&result, number))
        return result != 0;
    // CALL_LOG_REDIAL_MSG_LEN has to hold the key event byte plus sizeof(msg), since msg is copied
    // in whole from offset 1.
    quint8 request[CALL_LOG_REDIAL_MSG_LEN] = {};
    CallLogRedialMsg_t msg;
    std::memset(&msg, 0, sizeof(msg));
    PutName(msg.name, name);
    // The number must fit completely, unlike the name above: a shortened number would reach a
    // different party, while a shortened name is only text.
    bool fits = PutField(msg.number, number);
    msg.numberType = numberType;
    msg.trunkPort = trunkPort;
    msg.qrbTrunkPort = trunkPort;
    msg.portRange = portRange;
    // Only the low 16 bits are kept, so -1 becomes 65535 and 65536 becomes 0.
    msg.numberIndex = quint16(numberIndex & 0xFFFF);
    // The number type decides which field receives the code: 2 puts it in tacCode and 3 in
    // cugCode. For other types the code is ignored, so even an overlong one does not stop the
    // request.
    if (numberType == 2)
        fits = fits && PutField(msg.tacCode, code);
    else if (numberType == 3)
        fits = fits && PutField(msg.cugCode, code);
    if (!fits) {
        WarningMsg(tag() + QStringLiteral(": number or code longer than its field, not sent"));
        return false;
    }
    qDebug().noquote() << tag() + QStringLiteral(": ie(Feature_e) = ") << featureId;
    qDebug().noquote() << tag() + QStringLiteral(": Name = ") << QString::fromLatin1(msg.name);
    qDebug().noquote() << tag() + QStringLiteral(": Number = ") << number;
    qDebug().noquote() << tag() + QStringLiteral(": TrunkPort = ") << msg.trunkPort;
    qDebug().noquote() << tag() + QStringLiteral(": QRB_TrunkPort = ") << msg.qrbTrunkPort;
    qDebug().noquote() << tag() + QStringLiteral(": PortRange = ") << msg.portRange;
    qDebug().noquote() << tag() + QStringLiteral(": NumberType = ") << msg.numberType;
    qDebug().noquote() << tag() + QStringLiteral(": TacCode = ") << QString::fromLatin1(msg.tacCode);
    qDebug().noquote() << tag() + QStringLiteral(": CugCode = ") << QString::fromLatin1(msg.cugCode);
    request[0] = keyEvent;
    std::memcpy(request + 1, &msg, sizeof(msg));
    // Only the call log and redial ids share this record layout, so any other id is turned away
    // before the send.
    if (featureId != FEATURE_ID_CALL_LOGS && featureId != FEATURE_ID_REDIAL) {
        qDebug().noquote() << tag() + QStringLiteral(": Invalid data to send Controller");
        return false;
    }
    return submitRequest(Feature_e(featureId), SUB_IE_FEATURE_ACCESS, request, sizeof(request), true);
}

// Calls a contact of type 0 or 1, again offering the number to the active call first. The contact
// type is checked only if no active call took it.
bool CallHandler::sendCallFromContact(quint8 contactType, QString name, QString number, int index, quint8 keyEvent)
{
    quint8 result = 0;
    if (dialIntoActiveCall(&result, number))
        return result != 0;
    qDebug().noquote() << tag() + QStringLiteral(":call from contact: ") << name << number << index << keyEvent;
    if (contactType > 1) {
        qDebug().noquote() << tag() + QStringLiteral(": Invalid Contact Type to send Controller");
        return false;
    }
    ContactCallMsg_t msg;
    std::memset(&msg, 0, sizeof(msg));
    msg.keyEvent = keyEvent;
    msg.contactType = contactType;
    PutName(msg.name, name);
    if (!PutField(msg.number, number)) {
        WarningMsg(tag() + QStringLiteral(": contact number longer than its field, not sent"));
        return false;
    }
    qDebug().noquote() << tag() + QStringLiteral(": ie(Feature_e) = ") << int(FEATURE_ID_CONTACTS);
    qDebug().noquote() << tag() + QStringLiteral(": Name = ") << QString::fromLatin1(msg.name);
    qDebug().noquote() << tag() + QStringLiteral(": Number = ") << number;
    // The length depends on the type: type 0 sends CONTACT_CALL_STATION_LEN bytes with the index
    // left at zero, and type 1 sends the whole record with the index filled in. The receiver is
    // given this size, so it must match the type.
    quint16 size = CONTACT_CALL_STATION_LEN;
    if (contactType == 1) {
        msg.index = quint16(index & 0xFFFF);
        size = sizeof(msg);
        qDebug().noquote() << tag() + QStringLiteral(": Index = ") << msg.index;
    }
    return submitRequest(FEATURE_ID_CONTACTS, SUB_IE_FEATURE_ACCESS, &msg, size, true);
}

// Goes out directly as a request of its own, without the attempt to dial into an active call that
// the log and contact calls make.
bool CallHandler::sendCallEmergencyNo(QString number)
{
    char record[FEATURE_EMERGENCY_LEN];
    if (!PutField(record, number)) {
        WarningMsg(tag() + QStringLiteral(": emergency number longer than its field, not sent"));
        return false;
    }
    qDebug().noquote() << tag() + QStringLiteral(": ie(Feature_e) = ") << int(FEATURE_ID_EMERGENCY);
    qDebug().noquote() << tag() + QStringLiteral(": EmergencyNumber = ") << number;
    return submitRequest(FEATURE_ID_EMERGENCY, SUB_IE_FEATURE_ACCESS, record, sizeof(record), true);
}

// For features that need no data: the id goes out as given, with a null pointer and size 0.
bool CallHandler::sendCallFeature(quint8 featureId)
{
    qDebug().noquote() << tag() + QStringLiteral(": Feature Accessed") << featureId;
    qDebug().noquote() << tag() + QStringLiteral(": ie(Feature_e) = ") << featureId;
    qDebug().noquote() << tag() + QStringLiteral(": SubIe(SubIeFeature_e) = ") << int(SUB_IE_FEATURE_ACCESS);
    return submitRequest(Feature_e(featureId), SUB_IE_FEATURE_ACCESS, nullptr, 0, true);
}

// Sends a feature with one value. Paging and call retrieve carry it as a single byte, and all
// other ids carry it as text in a number field.
bool CallHandler::sendCallFeatureData(quint8 featureId, QString value)
{
    if (featureId == FEATURE_ID_PAGING || featureId == FEATURE_ID_CALL_RETRIEVE) {
        const bool paging = featureId == FEATURE_ID_PAGING;
        // Call retrieve is sent under a different id than the caller passes,
        // FEATURE_ID_RETRIEVE_ORBIT; paging keeps its own. With value "12" either one sends the
        // single byte 12.
        const Feature_e sent = paging ? FEATURE_ID_PAGING : FEATURE_ID_RETRIEVE_ORBIT;
        quint8 byte = DecimalByte(value);
        qDebug().noquote() << tag() + QStringLiteral(": ie(Feature_e) = ") << int(sent);
        qDebug().noquote() << tag() + QStringLiteral(": SubIe(SubIeFeature_e) = ") << int(SUB_IE_FEATURE_ACCESS);
        qDebug().noquote() << tag() + (paging ? QStringLiteral(": PageZone = ") : QStringLiteral(": Orbit No = "))
                           << byte;
        return submitRequest(sent, SUB_IE_FEATURE_ACCESS, &byte, 1, true);
    }
    char record[FEATURE_NUMBER_LEN];
    if (!PutField(record, value)) {
        WarningMsg(tag() + QStringLiteral(": number longer than its field, not sent"));
        return false;
    }
    qDebug().noquote() << tag() + QStringLiteral(": ie(Feature_e) = ") << featureId;
    qDebug().noquote() << tag() + QStringLiteral(": SubIe(SubIeFeature_e) = ") << int(SUB_IE_FEATURE_ACCESS);
    qDebug().noquote() << tag() + QStringLiteral(": number = ") << value;
    return submitRequest(Feature_e(featureId), SUB_IE_FEATURE_ACCESS, record, sizeof(record), true);
}

// Sends a feature whose only data is the call id. The pointer refers to the parameter itself and
// is valid only during the emit. Resetting the hook state is left to the caller, which also has to
// set *result to 0 beforehand.
bool CallHandler::sendCallId(Feature_e featureId, quint8 callId, quint8 *result)
{
    emit sigSubmitCallData(featureId, SUB_IE_FEATURE_CALL, &callId, 1, result);
    return *result != 0;
}

// Applies a facility to the active call. Reject goes to processRejectFacility, rejoin is
// translated according to the call's state, answer and unhold carry the call id, and everything
// else is sent without data.
bool CallHandler::sendFacility(quint8 facilityId)
{
    // The id is read once, so the lookup, the log and the record all use the same call even if a
    // slot changes activeCallIdValue meanwhile.
    const quint8 active = activeCallIdValue;
    if (facilityId == FEATURE_ID_REJECT) {
        if (active == callIdNone)
            return false;
        const quint8 pos = findlistIndexfromCallId(active);
        // A call no longer listed is answered true without a send.
        const bool taken = processRejectFacility(pos);
        // Without the test of pos, a reject for a call that has left the list would reset the hook
        // state although nothing was sent.
        if (taken && pos != callIdNone)
            hookStatus = 0;
        return taken;
    }
    Feature_e sent = Feature_e(facilityId);
    bool withCallId = false;
    if (facilityId == FEATURE_ID_REJOIN_CONFERENCE) {
        CallData *call = callList.value(findlistIndexfromCallId(active));
        if (!call) {
            qDebug().noquote() << tag() + QStringLiteral("invalid call for rejoin conference:") << active;
            return true;
        }
        // Two held states need different requests: callStateConfHeld (14) sends FEATURE_ID_REJOIN
        // without data, and callStateConfHeld2 (16) keeps the rejoin conference id and adds the
        // call id. In other states there is nothing to rejoin and false is returned.
        if (call->getCallState() == callStateConfHeld)
            sent = FEATURE_ID_REJOIN;
        else if (call->getCallState() == callStateConfHeld2)
            withCallId = true;
        else
            return false;
        // The timer stops before the request and whatever its result, for unhold below too. That
        // is why the submitRequest at the end is told not to stop it; for answer and the plain
        // facilities it keeps running.
        stopHeldCallSyncTimer();
    } else if (facilityId == FEATURE_ID_ANSWER || facilityId == FEATURE_ID_UNHOLD) {
        if (facilityId == FEATURE_ID_UNHOLD)
            stopHeldCallSyncTimer();
        withCallId = true;
    }
    qDebug().noquote() << tag() + QStringLiteral(": Facility Accessed");
    qDebug().noquote() << tag() + QStringLiteral(": ie(Feature_e) = ") << int(sent);
    qDebug().noquote() << tag() + QStringLiteral(": SubIe(SubIeFeature_e) = ") << int(SUB_IE_FEATURE_CALL);
    if (withCallId || facilityId == FEATURE_ID_REJOIN_CONFERENCE)
        qDebug().noquote() << tag() + QStringLiteral(": CallId = ") << active;
    // The data parameter is a non-const pointer, so a writable copy of the id is passed.
    quint8 id = active;
    return submitRequest(sent, SUB_IE_FEATURE_CALL, withCallId ? &id : nullptr, withCallId ? 1 : 0, false);
}

// Like sendFacility, but for a call named by its id, which need not be the active one. The call's
// state limits what may be sent, except for the three features handled first.
bool CallHandler::sendFeatureRequest(quint8 callId, quint8 featureId)
{
    qDebug().noquote() << tag() + QStringLiteral(": ie(Feature_e) = ") << featureId;
    qDebug().noquote() << tag() + QStringLiteral(": CallId = ") << callId;
    quint8 result = 0;
    switch (featureId) {
    // These three go out with the id as given, without a lookup, so they do not depend on the call
    // being listed.
    case FEATURE_ID_CONFERENCE:
    case FEATURE_ID_CONF_MEMBER_ACTION:
    case FEATURE_ID_TRANSFER:
        sendCallId(Feature_e(featureId), callId, &result);
        break;
    default: {
        const quint8 pos = findlistIndexfromCallId(callId);
        CallData *call = callList.value(pos);
        if (!call) {
            qDebug().noquote() << tag() + QStringLiteral("invalid feature request");
            return false;
        }
        const CallState_e state = call->getCallState();
        // For a call in this state the requested feature is not looked at: FEATURE_ID_REJOIN is
        // sent in its place, without a call id.
        if (state == callStateConfHeld) {
            emit sigSubmitCallData(FEATURE_ID_REJOIN, SUB_IE_FEATURE_CALL, nullptr, 0, &result);
        } else if (state == callStateConfMember) {
            // A conference member accepts only the private talk request; the rest is refused
            // without a send.
            if (featureId != FEATURE_ID_CONF_PRIVATE_TALK)
                return false;
            sendCallId(Feature_e(featureId), callId, &result);
        } else if (state == callStateConfHeld2 || state == callStateHeld || state == callStateRinging) {
            // Reject needs the list position and not the call id, and its bool is turned into 0 or
            // 1 so that the shared check at the end treats it like a daemon result.
            if (featureId == FEATURE_ID_REJECT)
                result = processRejectFacility(pos) ? 1 : 0;
            else
                sendCallId(Feature_e(featureId), callId, &result);
        } else {
            WarningMsg(tag() + QStringLiteral("invalid feature request"));
            return true;
        }
        break;
    }
    }
    // Reached by every branch that tried to send. This repeats the reset of submitRequest because
    // sendCallId and the direct emit do not do it.
    if (result == 1) {
        hookStatus = 0;
        stopHeldCallSyncTimer();
    }
    return result != 0;
}

// Sends a transfer number if no earlier one is still waiting. The flag is true while a request may
// be made; it falls here and rises again in the two methods below.
void CallHandler::sendoneTouchTransferRequest(QString number)
{
    qDebug().noquote() << tag() + QStringLiteral("sendoneTouchTransferRequest");
    if (!oneTouchTransferResponseFlag)
        return;
    char record[FEATURE_ONE_TOUCH_LEN];
    // This return, like the one for a refused request, leaves the flag up, so the user can try
    // again at once.
    if (!PutField(record, number)) {
        WarningMsg(tag() + QStringLiteral(": one-touch transfer number longer than its field, not sent"));
        return;
    }
    quint8 result = 0;
    emit sigSubmitCallData(FEATURE_ID_ONE_TOUCH_TRANSFER, SUB_IE_FEATURE_CALL, record, sizeof(record), &result);
    if (result == 0)
        return;
    // One request at a time until the daemon answers or the call box re-arms.
    oneTouchTransferResponseFlag = false;
    // Tells listeners that a request is now pending; the matching true follows from either method
    // that raises the flag.
    emit sigResponseReceived(false);
    qDebug().noquote() << tag() + QStringLiteral("Sucesfully send number ") << number;
}

void CallHandler::setOneTouchTransferResponseFlag()
{
    qDebug().noquote() << tag() + QStringLiteral("setOneTouchTransferResponseFlag");
    oneTouchTransferResponseFlag = true;
    emit sigResponseReceived(true);
}

// The argument is unused: an answer of either kind ends the wait and permits the next request.
void CallHandler::oneTouchTransferResponseReceived(bool)
{
    qDebug().noquote() << tag() + QStringLiteral("One Touch Transfer Received");
    oneTouchTransferResponseFlag = true;
    emit sigResponseReceived(true);
}
