/*
 * Keeps the debug settings record in step between its file, the GUI's own log and the daemon. At
 * start the record is read from the file, or the file is written when that fails, and then applied
 * to Debug. A change from the view is built in a local copy, validated and stored before it
 * replaces the live record, is applied and is sent on. Packet capture is a separate on/off request
 * that is not part of the record.
 */
#include "DebugCnfg.h"

#include "CnfgKit.h"
#include "Debug.h"
#include "FileHandler.h"

#include "common/CnfgFiles.h"

#include <QDebug>

#include <cstring>

namespace {

const char kPath[] = CNFG_DIR DEBUG_CNFG_FILE;
const quint16 kFirstFreePort = 1024;
const int kIpTextMax = DEBUG_SERVER_IP_LEN - 1;

}  // namespace

DebugCnfg::DebugCnfg() : BaseConfig(nullptr)
{
    std::memset(&mCnfg, 0, sizeof(mCnfg));
    registerDbObj(true);
    // A failed read leaves mCnfg untouched, so what is written is the record as it stands here.
    if (!readCnfgFile())
        writeCnfgFile();
    applyToDebug();
    printCnfg();
}

void DebugCnfg::setDefaultDb()
{
    fileVersion = kFileVersion;
    std::memset(&mCnfg, 0, sizeof(mCnfg));
    mCnfg.enableFlag = 0;
    mCnfg.serverPort = kDefaultPort;
    mCnfg.categoryFlags = DefaultLevel;
}

QString DebugCnfg::serverIp() const
{
    return QString::fromLatin1(mCnfg.serverIp, int(strnlen(mCnfg.serverIp, sizeof(mCnfg.serverIp))));
}

bool DebugCnfg::validateCnfg(const DebugCnfg_t &cnfg)
{
    if (cnfg.enableFlag > 1) {
        qWarning() << "Invalid enableFlag " << int(cnfg.enableFlag);
        return false;
    }
    // The default port 514 is the one value allowed below 1024: 515 is refused, 1024 passes.
    if (cnfg.serverPort != kDefaultPort && cnfg.serverPort < kFirstFreePort) {
        qWarning() << "Invalid ServerPort " << cnfg.serverPort;
        return false;
    }
    return true;
}

bool DebugCnfg::readCnfgFile()
{
    FileHandler file(kPath, true);
    quint16 version = 0;
    file.Read(&version, 1, 0);
    if (version != fileVersion) {
        qWarning() << "Failed to match Version of file" << QStringLiteral(DEBUG_CNFG_FILE) << version;
        return false;
    }
    // Read into a scratch record so that a short or invalid file cannot leave mCnfg half changed.
    DebugCnfg_t scratch;
    if (file.Read(&scratch, sizeof(scratch), 1) != int(sizeof(scratch))) {
        qWarning() << "Failed to read data from file" << QStringLiteral(DEBUG_CNFG_FILE);
        return false;
    }
    if (!validateCnfg(scratch)) {
        qWarning() << "Failed to validate read data from file" << QStringLiteral(DEBUG_CNFG_FILE);
        return false;
    }
    mCnfg = scratch;
    return true;
}

void DebugCnfg::writeCnfgFile()
{
    CnfgKit::WriteGuiFile(DEBUG_CNFG_FILE, fileVersion, &mCnfg, sizeof(mCnfg));
}

void DebugCnfg::applyToDebug()
{
    Debug::setServerIpAddr(serverIp());
    // Both are needed: the default categories 0xDF contain 0x2, yet with enableFlag 0 the GUI log
    // is off.
    sysDebugFlag = mCnfg.enableFlag == 1 && hasCategory(FlagUserInterface);
    Debug::setSystemDebugFlag(sysDebugFlag);
}

void DebugCnfg::printCnfg()
{
    qDebug() << "** DebugCnfg Start **";
    qDebug() << "enableFlag:" << int(mCnfg.enableFlag);
    qDebug() << "serverPort" << mCnfg.serverPort;
    qDebug() << "debugLevel" << mCnfg.categoryFlags;
    qDebug() << "serverIp" << serverIp();
    qDebug() << "** DebugCnfg End **";
}

bool DebugCnfg::submitViewData(quint8 enableFlag, QString ServerIp, quint16 serverPort, bool sytemFlag, bool uiFlag,
                               bool networkFlag, bool callFlag, bool sipFlag, bool voppFlag, bool mediaFlag,
                               bool dbusFlag, bool funcFlag)
{
    const QByteArray ip = ServerIp.toLatin1();
    if (ip.size() > kIpTextMax) {
        qWarning() << "Invalid ServerIp length " << ip.size();
        qWarning() << "Failed to validate DebugCnfg received from QML";
        return false;
    }
    DebugCnfg_t cnfg;
    // Zeroed because the raw bytes go to the file and the daemon, and the copy below adds no
    // terminator.
    std::memset(&cnfg, 0, sizeof(cnfg));
    cnfg.enableFlag = enableFlag;
    std::memcpy(cnfg.serverIp, ip.constData(), size_t(ip.size()));
    cnfg.serverPort = serverPort;
    // Position i sets bit i, so the order has to follow the Flag values in the header: uiFlag and
    // sipFlag alone give 0x2 | 0x10 = 0x12.
    const bool bits[] = {sytemFlag, uiFlag, networkFlag, callFlag, sipFlag, voppFlag, mediaFlag, dbusFlag, funcFlag};
    for (unsigned i = 0; i < sizeof(bits) / sizeof(bits[0]); ++i)
        if (bits[i])
            cnfg.categoryFlags |= quint16(1u << i);
    if (!validateCnfg(cnfg)) {
        qWarning() << "Failed to validate DebugCnfg received from QML";
        return false;
    }
    if (!storeSetting(DEBUG_CNFG_FILE, fileVersion, &cnfg, sizeof(cnfg)))
        return false;
    mCnfg = cnfg;
    printCnfg();
    qDebug() << objectName() << "TX: subIe(SubIeCnfg_e) = " << int(SUB_IE_CNFG_SET);
    qDebug() << objectName() << "TX: DebugLevel = " << mCnfg.categoryFlags;
    qDebug() << objectName() << "TX: EnableFlag = " << int(mCnfg.enableFlag);
    qDebug() << objectName() << "TX: ServerType = " << serverIp();
    qDebug() << objectName() << "TX: ServerPort = " << mCnfg.serverPort;
    applyToDebug();
    emit sigPrintFuncFlagChanged();
    // The result is that of the send alone; when it is false, the new settings are already stored
    // and in force here.
    return submitDbObj(SUB_IE_CNFG_SET, &mCnfg, sizeof(mCnfg));
}

bool DebugCnfg::setPcapEnableFlag(bool flag)
{
    quint32 payload = flag ? DATA_DEBUG_PCAP_START : DATA_DEBUG_PCAP_STOP;
    qDebug() << objectName() << "TX: Ie(IeSignal_e) = " << int(IE_SIGNAL_TYPE_PCAP);
    qDebug() << objectName() << "TX: subIe(SubIeSignal_e) = " << int(SUB_IE_SIGNAL_TYPE_GENERAL);
    qDebug() << objectName() << "TX: DataDebug(DataDebugCnfg_e) = " << payload;
    const bool sent = submitSignalData(IE_SIGNAL_TYPE_PCAP, SUB_IE_SIGNAL_TYPE_GENERAL, &payload, sizeof(payload));
    // The flag follows a successful request only, but the signals go out either way, so that a
    // view showing the wished state can fall back to the real one.
    if (sent)
        mPcapEnableFlag = flag;
    emit sigPcapEnableFlagChanged();
    emit sigEnableFlagChanged(kPcapFeatureId, mPcapEnableFlag);
    return sent;
}

bool DebugCnfg::submitPcapData()
{
    return setPcapEnableFlag(!mPcapEnableFlag);
}

void DebugCnfg::pcapDisabled()
{
    mPcapEnableFlag = false;
    emit sigPcapEnableFlagChanged();
    emit sigEnableFlagChanged(kPcapFeatureId, false);
}
