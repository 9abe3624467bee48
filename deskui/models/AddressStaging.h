// Staging and dump of the address settings that the wired and the Wi-Fi network
// records both carry under the same field names: each group is staged
// whole or not at all (a text too long for its field).
#pragma once

#include "CnfgKit.h"

#include <QDebug>
#include <QString>

namespace AddressStaging {

template <class Rec>
bool StaticIp(Rec &r, const QString &ipAddr, const QString &subnetMask, const QString &gateway)
{
    return CnfgKit::StageTexts({CnfgKit::Staged(r.ipAddr, ipAddr), CnfgKit::Staged(r.subnetMask, subnetMask),
                                CnfgKit::Staged(r.gateway, gateway)});
}

template <class Rec>
bool Dns(Rec &r, quint8 dnsServerType, const QString &primary, const QString &secondary)
{
    if (!CnfgKit::StageTexts({CnfgKit::Staged(r.dnsPrimaryAddress, primary),
                              CnfgKit::Staged(r.dnsSecondaryAddress, secondary)}))
        return false;
    r.dnsServerType = dnsServerType;
    return true;
}

template <class Rec>
bool HttpServers(Rec &r, const QString &addr, quint32 port, const QString &secAddr, quint32 secPort)
{
    if (!CnfgKit::StageTexts({CnfgKit::Staged(r.httpServerAddr, addr), CnfgKit::Staged(r.httpSecServerAddr, secAddr)}))
        return false;
    r.httpServerPort = port;
    r.httpSecServerPort = secPort;
    return true;
}

// Debug-dump lines of the DNS and provisioning server fields.
template <class Rec>
void DumpServers(const char *n, const Rec &r)
{
    qDebug() << n << "dnsServerType" << r.dnsServerType;
    qDebug() << n << "dnsPrimaryAddress" << CnfgKit::Text(r.dnsPrimaryAddress);
    qDebug() << n << "dnsSecondaryAddress" << CnfgKit::Text(r.dnsSecondaryAddress);
    qDebug() << n << "httpServer.addr" << CnfgKit::Text(r.httpServerAddr);
    qDebug() << n << "httpServer.port" << r.httpServerPort;
    qDebug() << n << "httpServer.secAddr" << CnfgKit::Text(r.httpSecServerAddr);
    qDebug() << n << "httpServer.secPort" << r.httpSecServerPort;
}

}  // namespace AddressStaging
