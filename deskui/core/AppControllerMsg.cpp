// The controller's messages to and from the daemon.
#include "AppController.h"

#include "Clock.h"
#include "DebugCnfg.h"

#include "common/BlfPresence.h"
#include "common/DateTimeInfo.h"
#include "common/DeviceCnfg.h"
#include "common/UiMsg.h"

#include <QDebug>

#include <cstring>

namespace {

const quint8 kCnfgIeLimit = 44;
const quint8 kSysInfoIeMax = 9;
const quint8 kDigitIeLimit = 3;
const quint8 kCallIeLimit = 4;
const int kNotificationLen = 44;
const int kNotificationTextOffset = 2;
const int kNotificationTextLen = 42;
const int kSsidLen = 33;
const int kHeldCallLen = 20;
const int kVolumeStatusLen = int(sizeof(VolumeStatus_t));
const quint8 kSubIeRemoveAllCalls = 8;
const quint8 kUiStateNetworkFailed = 6;
const quint8 kFeatureNoLed = 1;

// A copy of the first n bytes of an IE's data, zero-filled where the IE is
// shorter (never read past dataLen).
QByteArray Bounded(const void *data, quint16 dataLen, int n)
{
    QByteArray copy(n, '\0');
    if (data != nullptr)
        std::memcpy(copy.data(), data, size_t(qMin<int>(dataLen, n)));
    return copy;
}

// The IE's data in a buffer of at least one queue message, zero-filled
// past dataLen: a handler that reads a record by its own counts stays
// inside it.
QByteArray Padded(const void *data, quint16 dataLen)
{
    return Bounded(data, dataLen, qMax<int>(dataLen, UI_MSG_MAX_TEXT));
}

// True when the IE holds at least need bytes; logs the short IE otherwise.
bool Holds(const void *data, quint16 dataLen, int need, const char *what, quint8 ie)
{
    if (data != nullptr && dataLen >= need)
        return true;
    qWarning() << "Short data received for" << what << int(ie) << "length" << dataLen;
    return false;
}

QString FieldText(const char *p, int width)
{
    return QString::fromLatin1(p, int(strnlen(p, size_t(width))));
}

}  // namespace

bool AppController::sendOneIe(quint8 type, quint8 ie, quint8 subIe, const void *data, quint16 size, quint8 *flag,
                              const char *refusal, bool checkReady)
{
    if (checkReady && !mCommMgr->isVoipApplReady()) {
        if (flag != nullptr)
            *flag = 0;
        qWarning() << objectName() << refusal;
        return false;
    }
    QByteArray msg(UI_MSG_MIN_LEN + size, '\0');
    const size_t n = UiMsgBuildOneIe(reinterpret_cast<std::uint8_t *>(msg.data()), size_t(msg.size()), type, ie,
                                     subIe, data, size);
    const bool sent = n != 0 && mCommMgr->submitData(msg);
    if (flag != nullptr)
        *flag = sent ? 1 : 0;
    return sent;
}

void AppController::submitConfigData(IeCnfg_e ie, SubIeCnfg_e subIe, void *pIeData, quint16 size,
                                     quint8 *voipApplFlag)
{
    sendOneIe(MSG_TYPE_CONFIG, quint8(ie), quint8(subIe), pIeData, size, voipApplFlag,
              "Config data send aborted, voip application not ready", true);
}

void AppController::submitDssKeyData(IeDssKey_e ie, void *data, quint16 size, quint8 *voipApplFlag)
{
    sendOneIe(MSG_TYPE_DSS_KEY, quint8(ie), UI_IE_NO_SUB, data, size, voipApplFlag,
              "DSSKey data send aborted, voip application not ready", true);
}

void AppController::submitDigitData(IeDigit_e ie, void *data, quint16 size, quint8 *voipApplFlag)
{
    sendOneIe(MSG_TYPE_DIGIT, quint8(ie), UI_IE_NO_SUB, data, size, voipApplFlag,
              "Digit data send aborted, voip application not ready", true);
}

void AppController::submitCallData(Feature_e featureId, SubIeFeature_e subIe, void *pIeData, quint16 size,
                                   quint8 *voipApplFlag)
{
    sendOneIe(MSG_TYPE_FEATURE, quint8(featureId), quint8(subIe), pIeData, size, voipApplFlag,
              "Call data send aborted, voip application not ready", true);
}

void AppController::submitSignalData(IeSignal_e ie, subIeSignal_e subIe, void *pIeData, quint16 size,
                                     quint8 *voipApplFlag)
{
    sendOneIe(MSG_TYPE_SIGNAL, quint8(ie), quint8(subIe), pIeData, size, voipApplFlag,
              "Signal data send aborted, voip application not ready", voipApplFlag != nullptr);
}

void AppController::submitLedData(Feature_e featureId, bool ledStatus)
{
    if (featureId == FEATURE_ID_NONE)
        return;
    quint8 index = DSS_KEY_INDEX_NONE;
    if (mModel->links() == nullptr || !mModel->links()->keyIndexOfFeature(quint8(featureId), &index))
        return;
    if (index == DSS_KEY_INDEX_NONE || featureId == kFeatureNoLed)
        return;
    if (!mCommMgr->isVoipApplReady()) {
        qWarning() << objectName() << "LED data send aborted, voip application not ready";
        return;
    }
    if (mUiState->state() != UiStateInfo::StateSystemIdle)
        return;
    DssKeyMsg_t key;
    std::memset(&key, 0, sizeof(key));
    key.keyType = ledStatus ? DATA_DSS_KEY_LED_ON : DATA_DSS_KEY_LED_OFF;
    key.keyIndex = index;
    key.keyEvent = DSS_KEY_EVENT_REQUEST;
    qDebug() << "send LED ON/OFF data to VOIP";
    qDebug() << "ie(IeDssKey_e):" << int(IE_DSS_KEY_EVENT);
    qDebug() << "data structure(DssKeyMsg_t)";
    qDebug() << "Key Index:" << int(key.keyIndex);
    qDebug() << "Key Type:" << key.keyType;
    qDebug() << "Key Event:" << key.keyEvent;
    sendOneIe(MSG_TYPE_DSS_KEY, IE_DSS_KEY_EVENT, UI_IE_NO_SUB, &key, sizeof(key), nullptr, "", false);
}

void AppController::sendCallLogData(CallLogType_e calllogtype, const CallLogCnfg_t &callLogData)
{
    const int type = int(calllogtype);
    if (type < 0 || type > 2) {
        qDebug() << "Invalid calllogtype in sendCallLogDataFn" << type;
        return;
    }
    if (mModel->links() != nullptr)
        mModel->links()->addCallLogEntry(calllogtype, callLogData);
}

void AppController::updateConfigData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen)
{
    if (ie >= kCnfgIeLimit) {
        qWarning() << "Invalid ie received for Config" << int(ie);
        return;
    }
    mModel->UpdateConfigData(ie, subIe, pIeData, dataLen);
}

void AppController::updateNotificationData(quint8, quint8, const void *pIeData, quint16 dataLen)
{
    const QByteArray rec = Bounded(pIeData, dataLen, kNotificationLen);
    QString text;
    if (rec.at(kNotificationTextOffset) != '\0') {
        text = FieldText(rec.constData() + kNotificationTextOffset, kNotificationTextLen);
    } else {
        const quint16 index = UiMsgGetU16(reinterpret_cast<const std::uint8_t *>(rec.constData()));
        text = serverString(index).trimmed();
    }
    emit sigToastNotificationReceive(text);
}

void AppController::updateSysInfoData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen)
{
    const quint8 oldState = mUiState->state();
    ModelLinks *links = mModel->links();
    if (ie > kSysInfoIeMax) {
        qWarning() << "Invalid ie received for SysInfo" << int(ie);
        return;
    }
    if (ie == IE_SYSINFO_WIFI) {
        const bool setsName = subIe == 3 || subIe == 5 || subIe == 6 || subIe == 7;
        if (subIe != 3 && links != nullptr)
            links->wifiAnswered();
        if (setsName && links != nullptr) {
            const QByteArray name = Bounded(pIeData, dataLen, kSsidLen);
            links->wifiCurrentName(FieldText(name.constData(), kSsidLen - 1));
        }
        mUiState->update(IE_SYSINFO_WIFI, subIe, pIeData, dataLen);
        return;
    }
    mUiState->update(ie, subIe, pIeData, dataLen);
    if (ie != IE_SYSINFO_CALL_CLEANUP)
        return;
    qDebug() << " In Appcpntroller old_Uistate " << int(oldState);
    if (mCall != nullptr) {
        mCall->setHookStatus(1);
        if (subIe == kSubIeRemoveAllCalls) {
            mCall->procRemoveAllCallData();
        } else {
            int type = 0;
            if (pIeData != nullptr && dataLen >= 1)
                type = *static_cast<const quint8 *>(pIeData);
            mCall->procByeEvent(DataSysDisConnectType_e(type));
        }
    }
    if (oldState != kUiStateNetworkFailed && mMenu != nullptr)
        mMenu->updateAllLedIndication();
}

void AppController::updateDssKeyData(quint8 ie, quint8, const void *, quint16)
{
    qWarning() << "Not handled any IE for MSG_DSS_KEY - " << int(ie);
}

void AppController::updateDigitAckData(quint8 ie, quint8, const void *, quint16)
{
    qWarning() << "Not handled any IE for MSG_DIGIT_ACK - " << int(ie);
}

void AppController::updateDigitData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen)
{
    if (ie >= kDigitIeLimit) {
        qWarning() << "Invalid ie received for digit" << int(ie);
        return;
    }
    const QByteArray data = Padded(pIeData, dataLen);
    if (mDigits != nullptr)
        mDigits->update(ie, subIe, data.constData(), dataLen);
}

void AppController::updateCallData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen)
{
    if (ie >= kCallIeLimit) {
        qWarning() << "Invalid ie received for call" << int(ie);
        return;
    }
    const QByteArray data = Padded(pIeData, dataLen);
    if (mCall != nullptr)
        mCall->IECallHandler(ie, subIe, data.constData(), dataLen);
}

void AppController::updateSignalData(quint8 ie, quint8 subIe, const void *pIeData, quint16 dataLen)
{
    if (ie >= IE_SIGNAL_TYPE_MAX) {
        qWarning() << "Invalid ie received for Signal" << int(ie);
        return;
    }
    // What the models take goes through their links; without links, nowhere.
    ModelLinks *links = mModel->links();
    switch (ie) {
    case IE_SIGNAL_TYPE_DATE_TIME: {
        if (!Holds(pIeData, dataLen, int(sizeof(DateTimeInfo_t)), "Signal", ie))
            return;
        DateTimeInfo_t utc;
        std::memcpy(&utc, pIeData, sizeof(utc));
        mTime.SetUtcTime(&utc);
        break;
    }
    case IE_SIGNAL_TYPE_VOLUME:
        if (subIe == SUB_IE_SIGNAL_TYPE_NONE && Holds(pIeData, dataLen, kVolumeStatusLen, "Signal", ie)) {
            QByteArray status = Bounded(pIeData, dataLen, kVolumeStatusLen);
            if (links != nullptr)
                links->volumeChanged(reinterpret_cast<VolumeStatus_t *>(status.data()));
        }
        break;
    case IE_SIGNAL_TYPE_PCAP:
        if (Holds(pIeData, dataLen, 4, "Signal", ie)
            && UiMsgGetU32(static_cast<const std::uint8_t *>(pIeData)) == DATA_DEBUG_PCAP_STOP) {
            if (DebugCnfg *debug = mModel->model<DebugCnfg>())
                debug->pcapDisabled();
        }
        break;
    case IE_SIGNAL_TYPE_WIFI:
        if (subIe == SUB_IE_SIGNAL_TYPE_WIFI_TIMEOUT) {
            if (links != nullptr)
                links->wifiTimedOut();
        } else if (subIe == SUB_IE_SIGNAL_TYPE_WIFI_SCAN_RESULT) {
            const QByteArray list = Padded(pIeData, dataLen);
            if (links != nullptr) {
                links->scanList(list.constData(), dataLen);
                links->wifiAnswered();
            }
        } else if (subIe == SUB_IE_SIGNAL_TYPE_WIFI_SIGNAL_STRENGTH && Holds(pIeData, dataLen, 1, "Signal", ie)) {
            const QByteArray strength = Padded(pIeData, dataLen);
            if (links != nullptr)
                links->signalStrength(strength.constData());
        }
        break;
    case IE_SIGNAL_TYPE_HELD_CALL_SYNC: {
        const QByteArray held = Bounded(pIeData, dataLen, kHeldCallLen);
        if (mCall != nullptr)
            mCall->removeHeldCallInfo(held.constData());
        break;
    }
    case IE_SIGNAL_TYPE_PRESENCE_CNFG:
        if (subIe == SUB_IE_SIGNAL_TYPE_PRESENCE_DISABLE_ALL && links != nullptr)
            links->presenceDisableAll();
        break;
    case IE_SIGNAL_TYPE_PRESENCE_RESPONSE:
        if (Holds(pIeData, dataLen, 2, "Signal", ie) && links != nullptr)
            links->presenceResponse(UiMsgGetU16(static_cast<const std::uint8_t *>(pIeData)));
        break;
    case IE_SIGNAL_TYPE_PRESENCE_STATUS:
        if (Holds(pIeData, dataLen, int(sizeof(PresenceStatusInfo_t)), "Signal", ie) && links != nullptr) {
            PresenceStatusInfo_t rec;
            std::memcpy(&rec, pIeData, sizeof rec);
            links->presenceStatus(rec);
        }
        break;
    case IE_SIGNAL_TYPE_ONE_TOUCH_TRANSFER:
        if (Holds(pIeData, dataLen, 1, "Signal", ie) && mCall != nullptr)
            mCall->oneTouchTransferResponseReceived(*static_cast<const quint8 *>(pIeData) != 0);
        break;
    case IE_SIGNAL_TYPE_BLF_RESPONSE:
        if (Holds(pIeData, dataLen, 4, "Signal", ie) && links != nullptr)
            links->blfResponse(BlfResponseCode_e(UiMsgGetU32(static_cast<const std::uint8_t *>(pIeData))));
        break;
    case IE_SIGNAL_TYPE_BLF_STATUS:
        if (Holds(pIeData, dataLen, int(sizeof(BlfStatusInfo_t)), "Signal", ie) && links != nullptr) {
            BlfStatusInfo_t rec;
            std::memcpy(&rec, pIeData, sizeof rec);
            for (BlfType_e type : {BLF_TYPE_EXTENSION, BLF_TYPE_TRUNK})
                links->blfStatus(rec, type);
        }
        break;
    case IE_SIGNAL_TYPE_BLF_CNFG:
        if (links == nullptr)
            break;
        if (subIe == SUB_IE_SIGNAL_TYPE_BLF_ALL_IDLE)
            links->blfAllIdle();
        else if (subIe == SUB_IE_SIGNAL_TYPE_BLF_OPEN_EVENT)
            links->blfOpenEvent();
        break;
    case IE_SIGNAL_TYPE_INACTIVE_TIMER:
        if (subIe == SUB_IE_SIGNAL_TYPE_INACTIVE_TIMER_EXPIRED) {
            if (links != nullptr)
                links->inactivityExpired();
        } else
            qDebug() << " Invalid subIe received in IE_SIGNAL_TYPE_INACTIVE_TIMER " << int(subIe);
        break;
    default:
        break;
    }
}
