/*
 * Keeps two copies of the Wi-Fi record: mCurrent, the state last received or adopted, and
 * mPending, where address edits are staged. submitNetworkParameters merges the staged part into a
 * copy of mCurrent and sends it. The on/off flag and a saved network skip the staging and are
 * adopted once their send succeeds. Scan, join, connect, WPS and cancel go out as signals, and
 * mPendingRequest remembers the waiting request for a later response, timeout or cancel. A record
 * received by iESetHandler replaces both copies.
 */
#include "WiFiSettings.h"

#include "AddressStaging.h"
#include "CnfgKit.h"
#include "DeskModels.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(WiFiSettings);

using CnfgKit::StageTexts;
using CnfgKit::Staged;

namespace {

const char kNoChange[] = "No change found in the Wi-Fi Cnfg. No Data sent to VoIP application";

// The record with bytes 4-187 taken from para.
WiFiPortCnfg_t WithParameters(const WiFiPortCnfg_t &rec, const WiFiPortCnfg_t &para)
{
    WiFiPortCnfg_t out = rec;
    // The range is 184 bytes long, and the bytes around it stay as in rec. It goes by offset, not
    // by field, so a change to the record's layout has to be matched in the two constants.
    std::memcpy(reinterpret_cast<char *>(&out) + WIFI_NW_PARA_OFFSET,
                reinterpret_cast<const char *>(&para) + WIFI_NW_PARA_OFFSET, WIFI_NW_PARA_LEN);
    return out;
}

}  // namespace

WiFiSettings::WiFiSettings() : BaseConfig(nullptr)
{
    registerDbObj(true);
}

void WiFiSettings::setDefaultDb()
{
    std::memset(&mCurrent, 0, sizeof(mCurrent));
    std::strcpy(mCurrent.ipAddr, "192.168.1.16");
    std::strcpy(mCurrent.subnetMask, "255.255.255.0");
    mCurrent.httpServerPort = 80;
    mCurrent.httpSecServerPort = 80;
    // Both copies start equal, so a later merge differs only by what was staged.
    mPending = mCurrent;
}

bool WiFiSettings::iESetHandler(const void *data)
{
    qDebug() << "iESetHandler for WiFiSettings";
    // A shorter payload is dropped before either copy changes. A longer one is accepted, and only
    // the record's size is read from it.
    if (data == nullptr || inboundDataLen() < sizeof(WiFiPortCnfg_t)) {
        qWarning() << objectName() << ": Wi-Fi record dropped, length" << inboundDataLen();
        return false;
    }
    WiFiPortCnfg_t rec;
    std::memcpy(&rec, data, sizeof(rec));
    if (rec.wifiEnableFlag != mCurrent.wifiEnableFlag) {
        // Stored before the signals go out, so directly connected listeners find the new flag; the
        // other fields of mCurrent still hold the old record at that moment.
        mCurrent.wifiEnableFlag = rec.wifiEnableFlag;
        emit sigWifiEnableFlagChanged();
        emit sigEnableFlagChanged(kFeatureId, rec.wifiEnableFlag != 0);
    }
    mCurrent = rec;
    // Edits staged but not yet sent are replaced here. This also has to precede the logging below,
    // whose getters read mPending.
    mPending = rec;
    const QString n = objectName();
    qDebug().noquote() << n << "RX: connectivity" << rec.wifiEnableFlag;
    qDebug().noquote() << n << "RX: nwConnectionType" << rec.nwConnectionType;
    qDebug().noquote() << n << "RX: ipAddr" << ipAddr() << "subnetMask" << subnetMask() << "gateway" << gateway();
    qDebug().noquote() << n << "RX: dnsServerType" << rec.dnsServerType << "dns" << dnsPrimaryAddress()
                       << dnsSecondaryAddress();
    qDebug().noquote() << n << "RX: httpServer" << httpServerAddr() << httpServerPort() << httpSecServerAddr()
                       << httpSecServerPort();
    qDebug().noquote() << n << "RX: ssId" << CnfgKit::Text(rec.wifiNw.ssId) << "authMode" << rec.wifiNw.authMode;
    dump(mCurrent);
    return true;
}

// Takes the record as an argument so that a candidate can be logged before it is sent, not only
// the record in use.
void WiFiSettings::dump(const WiFiPortCnfg_t &r) const
{
    const char *n = "WiFiSettings";
    qDebug() << "** WiFiCnfg Start **";
    qDebug() << n << "connectivity" << r.wifiEnableFlag;
    qDebug() << n << "nwConnectionType" << r.nwConnectionType;
    qDebug() << n << "wanPort.ipAddr" << CnfgKit::Text(r.ipAddr);
    qDebug() << n << "wanPort.subnetMask" << CnfgKit::Text(r.subnetMask);
    qDebug() << n << "wanPort.gateway" << CnfgKit::Text(r.gateway);
    AddressStaging::DumpServers(n, r);
    qDebug() << n << "ssId" << CnfgKit::Text(r.wifiNw.ssId);
    qDebug() << n << "authMode" << r.wifiNw.authMode;
    qDebug() << "** WiFiCnfg Stop **";
}

// The getters read mPending, so staged edits show before they are sent.
QString WiFiSettings::ipAddr() const { return CnfgKit::Text(mPending.ipAddr); }
QString WiFiSettings::subnetMask() const { return CnfgKit::Text(mPending.subnetMask); }
QString WiFiSettings::gateway() const { return CnfgKit::Text(mPending.gateway); }
QString WiFiSettings::dnsPrimaryAddress() const { return CnfgKit::Text(mPending.dnsPrimaryAddress); }
QString WiFiSettings::dnsSecondaryAddress() const { return CnfgKit::Text(mPending.dnsSecondaryAddress); }
QString WiFiSettings::httpServerAddr() const { return CnfgKit::Text(mPending.httpServerAddr); }
QString WiFiSettings::httpSecServerAddr() const { return CnfgKit::Text(mPending.httpSecServerAddr); }

bool WiFiSettings::submitStaticIpData(QString ipAddr, QString subnetMask, QString gateway)
{
    // Works on mPending alone; nothing is sent until submitNetworkParameters. The same holds for
    // the DNS and HTTP server methods below.
    return AddressStaging::StaticIp(mPending, ipAddr, subnetMask, gateway);
}

bool WiFiSettings::submitDnsSettingsData(quint8 dnsServerType, QString dnsPrimaryAddress, QString dnsSecondaryAddress)
{
    return AddressStaging::Dns(mPending, dnsServerType, dnsPrimaryAddress, dnsSecondaryAddress);
}

bool WiFiSettings::submitHttpServerSettings(QString httpServerAddr, quint32 httpServerPort, QString httpSecServerAddr,
                                            quint32 httpSecServerPort)
{
    return AddressStaging::HttpServers(mPending, httpServerAddr, httpServerPort, httpSecServerAddr,
                                       httpSecServerPort);
}

bool WiFiSettings::sendRecord(WiFiCnfgType_e type, const WiFiPortCnfg_t &rec)
{
    // One type byte comes first, then the whole record, even when a single part changed. The
    // record starts at offset 1, where it may be misaligned, hence memcpy and not a cast.
    unsigned char msg[1 + sizeof(WiFiPortCnfg_t)];
    msg[0] = quint8(type);
    std::memcpy(msg + 1, &rec, sizeof(rec));
    return submitDbObj(SUB_IE_CNFG_SET, msg, sizeof(msg));
}

bool WiFiSettings::sendSignal(subIeSignal_e subIe, void *data, quint16 size, quint32 request)
{
    // A signal that could not be submitted leaves mPendingRequest alone, so a later response or
    // timeout still counts for the earlier request.
    if (!submitSignalData(IE_SIGNAL_TYPE_WIFI, subIe, data, size))
        return false;
    // Connect and disconnect pass kKeepRequest, so they do not displace a scan or join that is
    // still waiting.
    if (request != kKeepRequest)
        mPendingRequest = request;
    return true;
}

bool WiFiSettings::submitNetworkParameters(quint8 nwConnectionType)
{
    // Stays in mPending if the send fails, so the staged values are still there for another try.
    mPending.nwConnectionType = nwConnectionType;
    const WiFiPortCnfg_t candidate = WithParameters(mCurrent, mPending);
    // No difference counts as success, without a send. After a real send mCurrent is not touched;
    // the merged values get there when iESetHandler receives a record.
    if (std::memcmp(&candidate, &mCurrent, sizeof(candidate)) == 0) {
        qDebug() << kNoChange;
        return true;
    }
    qDebug() << "submit data to voip application:";
    dump(candidate);
    return sendRecord(WIFI_CNFG_NW_PARA, candidate);
}

bool WiFiSettings::submitWiFiEnableFlag(bool wifiEnableFlag)
{
    const quint8 flag = wifiEnableFlag ? 1 : 0;
    if (flag == mCurrent.wifiEnableFlag) {
        qDebug() << kNoChange;
        return true;
    }
    WiFiPortCnfg_t candidate = mCurrent;
    candidate.wifiEnableFlag = flag;
    dump(candidate);
    if (!sendRecord(WIFI_CNFG_ON_OFF, candidate))
        return false;
    // Adopted only after a successful send: had it been set earlier, a repeat after a failure
    // would find no change and send nothing.
    mCurrent.wifiEnableFlag = flag;
    emit sigEnableFlagChanged(kFeatureId, wifiEnableFlag);
    return true;
}

bool WiFiSettings::submitWiFiNwData(quint8 eventType, QString ssId, quint8 authMode, QString password)
{
    WifiNwCnfg_t nw;
    // The whole structure is sent, so the bytes not covered by the texts are cleared first.
    std::memset(&nw, 0, sizeof(nw));
    nw.authMode = authMode;
    qDebug() << "send wifi nw data:" << eventType << "ssId:" << ssId;
    // An unknown event is logged and returns true with nothing sent; false is left for refused
    // texts and failed sends.
    if (eventType != kSaveNw && eventType != kJoinNw) {
        qWarning() << "invalid eventtype to send data to VOIP";
        return true;
    }
    if (!StageTexts({Staged(nw.ssId, ssId), Staged(nw.password, password)}))
        return false;
    // Joining sends the network alone as a signal and leaves mCurrent.wifiNw as it was. Saving
    // sends the whole record and then adopts the network.
    if (eventType == kJoinNw)
        return sendSignal(subIeSignal_e(SUB_IE_SIGNAL_WIFI_JOIN), &nw, sizeof(nw), WIFI_CANCEL_JOIN);
    WiFiPortCnfg_t candidate = mCurrent;
    candidate.wifiNw = nw;
    if (!sendRecord(WIFI_CNFG_NW, candidate))
        return false;
    mCurrent.wifiNw = nw;
    return true;
}

bool WiFiSettings::submitEvent(quint8 eventType)
{
    switch (eventType) {
    case kScan:
        // The scan is remembered by its cancel code, which kCancel can pass on as it is.
        return sendSignal(subIeSignal_e(SUB_IE_SIGNAL_WIFI_SCAN), nullptr, 0, WIFI_CANCEL_SCAN);
    case kConnect:
        return sendSignal(subIeSignal_e(SUB_IE_SIGNAL_WIFI_CONNECT), nullptr, 0, kKeepRequest);
    case kDisconnect:
        return sendSignal(subIeSignal_e(SUB_IE_SIGNAL_WIFI_DISCONNECT), nullptr, 0, kKeepRequest);
    case kRemoveNw: {
        WiFiPortCnfg_t candidate = mCurrent;
        // Removing is saving an all-zero network, sent under the same type as a save; the other
        // settings in the record go along unchanged.
        std::memset(&candidate.wifiNw, 0, sizeof(candidate.wifiNw));
        if (!sendRecord(WIFI_CNFG_NW, candidate))
            return false;
        mCurrent.wifiNw = candidate.wifiNw;
        return true;
    }
    case kCancel: {
        // A local copy, because its address is passed as the signal's data. The same value is
        // remembered again, so a response or timeout after the cancel still finds its request.
        quint32 what = mPendingRequest;
        if (what == WIFI_REQ_NONE) {
            qWarning() << "invalid wifi request cancel type";
            // With nothing waiting, a scan cancel is sent, and sendSignal then remembers that as
            // the request.
            what = WIFI_CANCEL_SCAN;
        }
        qDebug() << "submit signal data for:" << what;
        return sendSignal(subIeSignal_e(SUB_IE_SIGNAL_WIFI_CANCEL), &what, sizeof(what), what);
    }
    default:
        qWarning() << "invalid event" << eventType;
        return true;
    }
}

bool WiFiSettings::submitWPSEvent(QString pinCode, quint8 eventType)
{
    WiFiWpsReq_t req;
    // For the push button method the PIN field goes out as zeros.
    std::memset(&req, 0, sizeof(req));
    if (eventType == kWpsPin) {
        if (!StageTexts({Staged(req.pinCode, pinCode)}))
            return false;
        req.wpsMethod = WIFI_WPS_PIN;
    } else if (eventType == kWpsPushButton) {
        req.wpsMethod = WIFI_WPS_PUSH_BUTTON;
    } else {
        qWarning() << "invalid event type for WPS";
        return true;
    }
    return sendSignal(subIeSignal_e(SUB_IE_SIGNAL_WIFI_WPS), &req, sizeof(req), WIFI_REQ_WPS);
}

void WiFiSettings::processResponseReceived()
{
    qDebug() << "processResponseReceived";
    // With Wi-Fi off the response is passed over and mPendingRequest keeps its value.
    if (!wifiEnableFlag())
        return;
    // Only a scan has a result to announce; a response to a join or WPS request just closes it.
    if (mPendingRequest == WIFI_CANCEL_SCAN)
        emit sigScanResultReceived();
    mPendingRequest = WIFI_REQ_NONE;
}

void WiFiSettings::processTimeOut()
{
    qDebug() << "processTimeOut received";
    switch (mPendingRequest) {
    case WIFI_CANCEL_SCAN:
        emit sigScanTimeout();
        break;
    // A WPS request ends like a join, so both share one timeout signal.
    case WIFI_CANCEL_JOIN:
    case WIFI_REQ_WPS:
        emit sigJoinTimeout();
        break;
    default:
        qDebug() << " No event send to voip to display timeout.";
        break;
    }
    // Once cleared, a second timeout falls into the default branch and emits nothing.
    mPendingRequest = WIFI_REQ_NONE;
}

void WiFiSettings::setCurrentSSID(QString ssId)
{
    qDebug() << "setCurrentSSID called:" << ssId;
    // Only relayed to listeners; neither copy of the record changes.
    emit sigCurrentSSIDChanged(ssId);
}
