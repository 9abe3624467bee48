/*
 * Keeps two copies of the wired network record and decides when an edit reaches the daemon. A
 * record from the daemon overwrites both copies, the getters read the pending one, and the submit
 * methods for each group of fields change that copy alone. Screens therefore stage their groups
 * first and call submitViewData last, since it compares the copies and sends the whole pending
 * record when they differ. Sending leaves the current copy as it was; a record arriving through
 * iESetHandler brings the two back in line.
 */
#include "NetworkSettings.h"

#include "AddressStaging.h"
#include "CnfgKit.h"
#include "DeskModels.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(NetworkSettings);

using CnfgKit::StageTexts;
using CnfgKit::Staged;

NetworkSettings::NetworkSettings() : BaseConfig(nullptr)
{
    registerDbObj(true);
}

// Zeroing first leaves every field not named here at 0 or empty, such as the gateway, the PPPoE
// texts and both VLAN enable flags. The closing copy makes pending equal to current, so
// submitViewData(0) with nothing staged finds no difference, while submitViewData(1) does.
void NetworkSettings::setDefaultDb()
{
    std::memset(&mCurrent, 0, sizeof(mCurrent));
    std::memset(&mPending, 0, sizeof(mPending));
    std::strcpy(mCurrent.ipAddr, "192.168.1.16");
    std::strcpy(mCurrent.subnetMask, "255.255.255.0");
    mCurrent.httpServerPort = 80;
    mCurrent.httpSecServerPort = 80;
    mCurrent.phoneVlanId = 1;
    mCurrent.phoneVlanCos = 6;
    mCurrent.pcVlanId = 1;
    mCurrent.pcVlanCos = 0;
    mPending = mCurrent;
}

// A null or short record is dropped before either copy changes. A longer one is accepted and its
// surplus ignored. Acceptance also replaces the pending copy, so anything staged but not yet saved
// is lost when the daemon sends a record.
bool NetworkSettings::iESetHandler(const void *data)
{
    if (data == nullptr || inboundDataLen() < sizeof(NwCnfg_t)) {
        qWarning() << objectName() << ": network record dropped, length" << inboundDataLen();
        return false;
    }
    std::memcpy(&mPending, data, sizeof(mPending));
    mCurrent = mPending;
    dump(mCurrent);
    return true;
}

void NetworkSettings::dump(const NwCnfg_t &r) const
{
    const char *n = "NetworkSettings";
    qDebug() << "** NetworkCnfg Start **";
    qDebug() << n << "nwConnectionType" << r.nwConnectionType;
    qDebug() << n << "wanPort.ipAddr" << CnfgKit::Text(r.ipAddr);
    qDebug() << n << "wanPort.subnetMask" << CnfgKit::Text(r.subnetMask);
    qDebug() << n << "wanPort.gateway" << CnfgKit::Text(r.gateway);
    qDebug() << n << "pppoeUserId" << CnfgKit::Text(r.pppoeUserId);
    // The password is the one text masked before it is logged; keep it so, since submitViewData
    // and iESetHandler both log whole records through here.
    qDebug() << n << "pppoeUserPwd" << CnfgKit::Masked(CnfgKit::Text(r.pppoePassword));
    qDebug() << n << "pppoeServiceName" << CnfgKit::Text(r.pppoeServiceName);
    AddressStaging::DumpServers(n, r);
    qDebug() << n << "phoneVlan.enableFlag" << r.phoneVlanEnableFlag;
    qDebug() << n << "phoneVlan.vlanId" << r.phoneVlanId;
    qDebug() << n << "phoneVlan.sipCos" << r.phoneVlanCos;
    qDebug() << n << "pcVlan.enableFlag" << r.pcVlanEnableFlag;
    qDebug() << n << "pcVlan.vlanId" << r.pcVlanId;
    qDebug() << n << "pcVlan.Cos" << r.pcVlanCos;
    qDebug() << n << "mAcCloning.isMACCloning" << r.isMACCloneEnable;
    qDebug() << n << "mAcCloning.mAcAddr" << CnfgKit::Text(r.cloneMACAddr);
    qDebug() << n << "speedAndDuplexCnfg.lANspeedAndDuplexType" << r.lanSpeedAndDuplexOption;
    qDebug() << n << "speedAndDuplexCnfg.pCspeedAndDuplexType" << r.pcSpeedAndDuplexOption;
}

// The text getters read the pending copy, so a screen that reopens before the save shows what was
// staged, not what the daemon last sent.
QString NetworkSettings::pppoeUserId() const { return CnfgKit::Text(mPending.pppoeUserId); }
QString NetworkSettings::pppoePassword() const { return CnfgKit::Text(mPending.pppoePassword); }
QString NetworkSettings::pppoeServiceName() const { return CnfgKit::Text(mPending.pppoeServiceName); }
QString NetworkSettings::ipAddr() const { return CnfgKit::Text(mPending.ipAddr); }
QString NetworkSettings::subnetMask() const { return CnfgKit::Text(mPending.subnetMask); }
QString NetworkSettings::gateway() const { return CnfgKit::Text(mPending.gateway); }
QString NetworkSettings::dnsPrimaryAddress() const { return CnfgKit::Text(mPending.dnsPrimaryAddress); }
QString NetworkSettings::dnsSecondaryAddress() const { return CnfgKit::Text(mPending.dnsSecondaryAddress); }
QString NetworkSettings::httpServerAddr() const { return CnfgKit::Text(mPending.httpServerAddr); }
QString NetworkSettings::httpSecServerAddr() const { return CnfgKit::Text(mPending.httpSecServerAddr); }
QString NetworkSettings::cloneMACAddr() const { return CnfgKit::Text(mPending.cloneMACAddr); }

bool NetworkSettings::submitPppoeData(QString pppoeUserId, QString pppoePassword, QString pppoeServiceName)
{
    // All three texts go in a single StageTexts call so that they stand or fall together: a
    // password that is too long must not leave a new user id beside the old password.
    return StageTexts({Staged(mPending.pppoeUserId, pppoeUserId), Staged(mPending.pppoePassword, pppoePassword),
                       Staged(mPending.pppoeServiceName, pppoeServiceName)});
}

bool NetworkSettings::submitStaticIpData(QString ipAddr, QString subnetMask, QString gateway)
{
    return AddressStaging::StaticIp(mPending, ipAddr, subnetMask, gateway);
}

bool NetworkSettings::submitDnsSettingsData(quint8 dnsServerType, QString dnsIp, QString domainName)
{
    qDebug() << " submitDnsSettingsData dnsServerType" << dnsServerType;
    return AddressStaging::Dns(mPending, dnsServerType, dnsIp, domainName);
}

bool NetworkSettings::submitHttpServerSettings(QString httpServerAddr, quint32 httpServerPort,
                                               QString httpSecServerAddr, quint32 httpSecServerPort)
{
    return AddressStaging::HttpServers(mPending, httpServerAddr, httpServerPort, httpSecServerAddr, httpSecServerPort);
}

// The group holds no text that could fail to fit, so it is stored as given and the result is
// always true. The flags become exactly 0 or 1, which matters because submitViewData compares
// bytes.
bool NetworkSettings::submitVlanSettingsData(bool PhoneVlanEnableFlag, quint32 PhoneVlanId, quint8 PhoneVlanRtpCos,
                                             bool PcVlanEnableFlag, quint32 PcVlanId, quint8 PcVlanCos)
{
    mPending.phoneVlanEnableFlag = PhoneVlanEnableFlag ? 1 : 0;
    mPending.phoneVlanId = PhoneVlanId;
    mPending.phoneVlanCos = PhoneVlanRtpCos;
    mPending.pcVlanEnableFlag = PcVlanEnableFlag ? 1 : 0;
    mPending.pcVlanId = PcVlanId;
    mPending.pcVlanCos = PcVlanCos;
    return true;
}

bool NetworkSettings::submitMACCloning(bool isMACCloning, QString cloneMACAddr)
{
    // The address is staged before the flag, so an address that does not fit leaves cloning
    // switched as it was instead of enabling it with the previous address.
    if (!StageTexts({Staged(mPending.cloneMACAddr, cloneMACAddr)}))
        return false;
    mPending.isMACCloneEnable = isMACCloning ? 1 : 0;
    return true;
}

bool NetworkSettings::submitSpeedAndDuplexType(quint8 lANspeedAndDuplexType, quint8 pCspeedAndDuplexType)
{
    mPending.lanSpeedAndDuplexOption = lANspeedAndDuplexType;
    mPending.pcSpeedAndDuplexOption = pCspeedAndDuplexType;
    return true;
}

bool NetworkSettings::submitViewData(quint8 connectionType)
{
    mPending.nwConnectionType = connectionType;
    qDebug() << "In network submitViewData dnsServerType" << mPending.dnsServerType;
    // The comparison covers the raw bytes of the whole record, including what follows a text's
    // terminator. Equal records count as success, so true does not prove that anything was sent.
    if (std::memcmp(&mPending, &mCurrent, sizeof(mPending)) == 0) {
        qDebug() << "No change found in the Netowrk Cnfg. No Data sent to VoIP application";
        return true;
    }
    dump(mPending);
    NwCnfg_t copy = mPending;
    return submitDbObj(SUB_IE_CNFG_SET, &copy, sizeof(copy));
}
