/*
 * Assembles one status record from separately sent parts. The first byte of a message selects a
 * row of kParts, which tells iESetHandler where in mCnfg the remaining bytes go; the text getters
 * convert from that record when called. The signal strength arrives by its own path and is kept
 * outside the record. getRandomNumber() adds a number folded from the product MAC text to a random
 * draw, whose source is shared by all instances.
 */
#include "SystemInfo.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include <QDebug>
#include <QRandomGenerator>

#include <cmath>
#include <cstring>

DESK_MODEL(SystemInfo);

namespace {

// Being local to the function, the source is constructed on first use, so it can be set during
// static initialisation as well. An empty function stands for the system generator.
SystemInfo::RandomSource &Random()
{
    static SystemInfo::RandomSource source;
    return source;
}

// Where one part lies in SystemInfoCnfg_t, and the log lines printed before and after its values.
struct Part {
    size_t offset;
    size_t len;
    const char *start;
    const char *end;
};

// The position in this table is the kind byte of the message, so the order must agree with the
// kinds logPart() switches on. Each offset names the field a part starts at; the copy runs on from
// there for the given length, so the layout of the record matters.
const Part kParts[] = {
    {offsetof(SystemInfoCnfg_t, productMacAddr), SYSINFO_NW_INFO_LEN, "** NwInfo Start **", "** NwInfo End **"},
    {offsetof(SystemInfoCnfg_t, firmwareVersion), SYSINFO_FIRMWARE_INFO_LEN, ": Firmware Info Start",
     ": Firmware Info End"},
    {offsetof(SystemInfoCnfg_t, sipId), SYSINFO_SIP_INFO_LEN, "** SIPInfo Start **", "** SIPInfo End **"},
    {offsetof(SystemInfoCnfg_t, activeServerAddr), SYSINFO_ACTIVE_ADDR_LEN, "** Active Server Address Start **",
     "** Active Server Address End **"},
    {offsetof(SystemInfoCnfg_t, activeServerType), SYSINFO_ACTIVE_TYPE_LEN, "** Active Server Type Start **",
     "** Active Server Type End **"},
};
const int kPartCount = int(sizeof(kParts) / sizeof(kParts[0]));
const int kMacDigits = 17;
const int kRandomDigits = 8;

}  // namespace

void SystemInfo::setRandomSource(RandomSource source)
{
    Random() = std::move(source);
}

SystemInfo::SystemInfo() : BaseConfig(nullptr)
{
    registerDbObj(true);
    mSignalStrength = 0;
}

void SystemInfo::setDefaultDb()
{
    std::memset(&mCnfg, 0, sizeof(mCnfg));
    // Zero is a server type of its own, shown as "(P)", so clearing the record is not enough to
    // say that there is none.
    mCnfg.activeServerType = SYSINFO_NO_SERVER_TYPE;
}

bool SystemInfo::iESetHandler(const void *data)
{
    if (data == nullptr || inboundDataLen() < 1)
        return true;
    const quint8 kind = *static_cast<const quint8 *>(data);
    // Keeps the index within kParts, here and in logPart(), which does no check itself.
    if (kind >= kPartCount)
        return true;
    const Part &part = kParts[kind];
    // One byte for the kind plus the whole part; a longer message is accepted and its surplus
    // ignored.
    if (inboundDataLen() < 1 + part.len) {
        qWarning() << objectName() << ": system information part" << kind << "dropped, length" << inboundDataLen();
        return true;
    }
    // Only this part's bytes are overwritten, so parts received earlier keep their values. The
    // source starts one byte in, behind the kind.
    std::memcpy(reinterpret_cast<char *>(&mCnfg) + part.offset, static_cast<const char *>(data) + 1, part.len);
    logPart(kind);
    return true;
}

void SystemInfo::logPart(quint8 kind) const
{
    const Part &part = kParts[kind];
    qDebug() << objectName() << part.start;
    switch (kind) {
    case NW_INFO:
        qDebug() << "productMacAddress" << productMacAddr();
        qDebug() << "MacAddress" << macAddr();
        qDebug() << "IP:" << ipAddr();
        qDebug() << "Subnet:" << subnetMask();
        qDebug() << "Gateway:" << gatewayAddr();
        qDebug() << "DNS:" << dnsPrimaryAddress() << dnsSecondaryAddress();
        qDebug() << objectName() << ": ServerAddress = " << serverAddr();
        qDebug() << objectName() << ": ServerPort = " << serverPort();
        break;
    case FIRMWARE_INFO:
        qDebug() << "Version:" << firmwareVersion() << "Revision:" << firmwareRevision();
        qDebug().noquote() << "Kernel date:" << QStringLiteral("%1/%2/%3").arg(kernalDateDay()).arg(kernalDateMonth()).arg(kernalDateYear());
        break;
    case SIP_INFO:
        qDebug() << "SipId:" << sipId() << "Registrar:" << registrarServerAddr() << registrarServerPort();
        qDebug() << "RegistrationTime:" << registrationTime();
        break;
    case ACTIVE_SERVER_ADDRESS:
        qDebug() << "ActiveServerAddress:" << activeServerAddr();
        break;
    default:
        qDebug() << "ActiveServerType:" << mCnfg.activeServerType;
        break;
    }
    qDebug() << objectName() << part.end;
}

QString SystemInfo::productMacAddr() const { return CnfgKit::Text(mCnfg.productMacAddr); }
QString SystemInfo::macAddr() const { return CnfgKit::Text(mCnfg.macAddr); }
QString SystemInfo::ipAddr() const { return CnfgKit::Text(mCnfg.ipAddr); }
QString SystemInfo::subnetMask() const { return CnfgKit::Text(mCnfg.subnetMask); }
QString SystemInfo::gatewayAddr() const { return CnfgKit::Text(mCnfg.gatewayAddr); }
QString SystemInfo::dnsPrimaryAddress() const { return CnfgKit::Text(mCnfg.dnsPrimaryAddress); }
QString SystemInfo::dnsSecondaryAddress() const { return CnfgKit::Text(mCnfg.dnsSecondaryAddress); }
QString SystemInfo::serverAddr() const { return CnfgKit::Text(mCnfg.serverAddr); }
QString SystemInfo::sipId() const { return CnfgKit::Text(mCnfg.sipId); }
QString SystemInfo::registrarServerAddr() const { return CnfgKit::Text(mCnfg.registrarServerAddr); }
QString SystemInfo::activeServerAddr() const { return CnfgKit::Text(mCnfg.activeServerAddr); }

QString SystemInfo::activeServerType() const
{
    switch (mCnfg.activeServerType) {
    case 0:
        return QStringLiteral("(P)");
    case 1:
        return QStringLiteral("(DHCP)");
    case 2:
        return QStringLiteral("(S)");
    default:
        return QString();
    }
}

void SystemInfo::setSignalStrength(const void *data)
{
    if (data == nullptr)
        return;
    // The byte is read as signed: 0xC4 means -60.
    const qint8 strength = *static_cast<const qint8 *>(data);
    if (strength == mSignalStrength)
        return;
    mSignalStrength = strength;
    emit sigSignalStrengthChanged();
}

// Weights the character at position i by 10 to the power i, so the text counts from its left end:
// a start of "12:" gives 1 + 2 * 10 + 0 * 100 = 21.
quint32 SystemInfo::foldProductMac() const
{
    const quint8 *b = reinterpret_cast<const quint8 *>(mCnfg.productMacAddr);
    // A character other than a digit also yields a value from 0 to 9: ':' is 58, giving 10 % 10 =
    // 0, and 'A' is 65, giving 17 % 10 = 7.
    quint32 acc = quint8(b[0] - 48) % 10;
    for (int i = 1; i < kMacDigits; ++i) {
        const double sum = double(acc) + double(quint8(b[i] - 48) % 10) * std::pow(10.0, i);
        // The sum is compared as a double because converting one beyond 32 bits to quint32 is
        // undefined. Once the limit is reached it stays, as later terms are never negative.
        acc = sum >= 4294967295.0 ? 4294967295u : quint32(sum);
    }
    return acc;
}

QString SystemInfo::getRandomNumber() const
{
    const quint32 random = Random() ? Random()() : QRandomGenerator::system()->generate();
    // Unsigned addition wraps at 2^32, so with a saturated fold of 4294967295 the result is the
    // random draw minus 1.
    const quint32 value = foldProductMac() + random;
    // Eight digits, zero-padded, read backwards.
    const QString digits = QStringLiteral("%1").arg(value, kRandomDigits, 10, QLatin1Char('0'));
    // The width is a minimum, and a value can have ten digits; counting from the end then leaves
    // out the leading ones. 1234567890 gives "09876543", and 42, padded to "00000042", gives
    // "24000000".
    QString result;
    for (int i = 0; i < kRandomDigits; ++i)
        result += digits.at(digits.size() - 1 - i);
    qDebug().noquote() << "Random Number:" << QStringLiteral("\"%1\"").arg(result);
    return result;
}
