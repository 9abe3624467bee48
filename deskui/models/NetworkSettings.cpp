#include "NetworkSettings.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include <QDebug>

#include <cstring>
#include <initializer_list>

DESK_MODEL(NetworkSettings);

namespace {

struct TextField {
    char *field;
    size_t width;
    QByteArray text;
};

// Stages every text of a group or none: each must fit its field with the
// terminator. Only the text and its NUL are written; the bytes behind stay.
bool StageTexts(std::initializer_list<TextField> fields)
{
    for (const TextField &f : fields)
        if (size_t(f.text.size()) + 1 > f.width) {
            qWarning() << "NetworkSettings: text too long for its field" << f.text.size() << "of" << f.width;
            return false;
        }
    for (const TextField &f : fields)
        std::memcpy(f.field, f.text.constData(), size_t(f.text.size()) + 1);
    return true;
}

template <size_t N>
TextField Field(char (&field)[N], const QString &text)
{
    return {field, N, text.toLatin1()};
}

}  // namespace

NetworkSettings::NetworkSettings() : BaseConfig(nullptr)
{
    registerDbObj(true);
}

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
    qDebug() << n << "pppoeUserPwd" << CnfgKit::Masked(CnfgKit::Text(r.pppoePassword));
    qDebug() << n << "pppoeServiceName" << CnfgKit::Text(r.pppoeServiceName);
    qDebug() << n << "dnsServerType" << r.dnsServerType;
    qDebug() << n << "dnsPrimaryAddress" << CnfgKit::Text(r.dnsPrimaryAddress);
    qDebug() << n << "dnsSecondaryAddress" << CnfgKit::Text(r.dnsSecondaryAddress);
    qDebug() << n << "httpServer.addr" << CnfgKit::Text(r.httpServerAddr);
    qDebug() << n << "httpServer.port" << r.httpServerPort;
    qDebug() << n << "httpServer.secAddr" << CnfgKit::Text(r.httpSecServerAddr);
    qDebug() << n << "httpServer.secPort" << r.httpSecServerPort;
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
    return StageTexts({Field(mPending.pppoeUserId, pppoeUserId), Field(mPending.pppoePassword, pppoePassword),
                       Field(mPending.pppoeServiceName, pppoeServiceName)});
}

bool NetworkSettings::submitStaticIpData(QString ipAddr, QString subnetMask, QString gateway)
{
    return StageTexts({Field(mPending.ipAddr, ipAddr), Field(mPending.subnetMask, subnetMask),
                       Field(mPending.gateway, gateway)});
}

bool NetworkSettings::submitDnsSettingsData(quint8 dnsServerType, QString dnsIp, QString domainName)
{
    qDebug() << " submitDnsSettingsData dnsServerType" << dnsServerType;
    if (!StageTexts({Field(mPending.dnsPrimaryAddress, dnsIp), Field(mPending.dnsSecondaryAddress, domainName)}))
        return false;
    mPending.dnsServerType = dnsServerType;
    return true;
}

bool NetworkSettings::submitHttpServerSettings(QString httpServerAddr, quint32 httpServerPort,
                                               QString httpSecServerAddr, quint32 httpSecServerPort)
{
    if (!StageTexts({Field(mPending.httpServerAddr, httpServerAddr),
                     Field(mPending.httpSecServerAddr, httpSecServerAddr)}))
        return false;
    mPending.httpServerPort = httpServerPort;
    mPending.httpSecServerPort = httpSecServerPort;
    return true;
}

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
    if (!StageTexts({Field(mPending.cloneMACAddr, cloneMACAddr)}))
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
    if (std::memcmp(&mPending, &mCurrent, sizeof(mPending)) == 0) {
        qDebug() << "No change found in the Netowrk Cnfg. No Data sent to VoIP application";
        return true;
    }
    dump(mPending);
    NwCnfg_t copy = mPending;
    return submitDbObj(SUB_IE_CNFG_SET, &copy, sizeof(copy));
}
