/*
 * Keeps the ring-mute flag in a small XML file and passes it to the daemon as a one-byte signal.
 * The constructor loads the file. Changes go to the daemon first; once the link takes them, the
 * member, the LED and the file follow in that order.
 */
#include "LocalConfig.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"
#include "phonesys/Path.h"
#include "xml/XmlParser.h"

#include <QDebug>

#include <cstring>
#include <string>

DESK_MODEL(LocalConfig);

LocalConfig::LocalConfig() : BaseConfig(nullptr)
{
    registerDbObj(true);
    // A file that is absent or fails the checks is replaced with the flag's initial value, 0.
    if (!load())
        save();
}

// localConfig.xml: a LOCAL_CONFIG root with RING_MUTE_FLAG 0, 1 or 2.
bool LocalConfig::load()
{
    const std::string path = SysPath(CnfgKit::FilePath(LOCAL_CONFIG_XML_FILE).c_str());
    ezxml_t root = nullptr;
    if (!EzXml_ParseXmlFile(&root, path.c_str())) {
        qWarning() << "Failed to open config file" << path.c_str();
        return false;
    }
    bool ok = false;
    const char *tag = EzXml_GetHndlTagName(root);
    if (tag == nullptr || std::strcmp(tag, "LOCAL_CONFIG") != 0) {
        qWarning() << "Invalid Xml File, <LOCAL_CONFIG> head not found ";
    } else {
        const int flag = EzXml_GetNextChildDataValueByTag(root, "RING_MUTE_FLAG");
        qDebug() << "ringMuteFlag [" << flag << "]";
        if (flag >= 0 && flag <= 2) {
            mCnfg.ringMuteFlag = quint8(flag);
            ok = true;
        } else {
            qWarning() << "Invalid ringMuteFlag" << flag;
        }
    }
    // Reached whether the checks passed or failed, so the parsed tree is released either way.
    EzXml_FreeXmlHndl(root);
    return ok;
}

// Written whole to a temporary file and renamed.
bool LocalConfig::save() const
{
    const std::string text = std::string("<?xml version='1.0' encoding='ISO-8859-1' ?>\n<LOCAL_CONFIG>\n") +
                             "<RING_MUTE_FLAG>" + std::to_string(mCnfg.ringMuteFlag) + "</RING_MUTE_FLAG>\n" +
                             "</LOCAL_CONFIG>\n";
    if (!CnfgWriteImage(CnfgKit::FilePath(LOCAL_CONFIG_XML_FILE).c_str(), CNFG_NO_VERSION, text.data(), text.size())) {
        qWarning() << "Failed to open config file" << LOCAL_CONFIG_XML_FILE;
        return false;
    }
    return true;
}

bool LocalConfig::send(quint8 flag, const char *notReady)
{
    quint8 byte = flag;
    if (submitSignalData(IE_SIGNAL_TYPE_RING_MUTE, subIeSignal_e(SUB_IE_SIGNAL_TYPE_GENERAL), &byte, 1))
        return true;
    qDebug() << notReady;
    return false;
}

bool LocalConfig::submitRingMuteFlag()
{
    // Stored 0 becomes 1; stored 1 or 2 becomes 0.
    const quint8 flag = mCnfg.ringMuteFlag == 0 ? 1 : 0;
    // Returning here leaves the flag, LED and file as they were, so the same toggle can be tried
    // again.
    if (!send(flag, " VOIP is not ready to submitRingMuteFlag"))
        return false;
    mCnfg.ringMuteFlag = flag;
    emit sigLedIndicationUpdate(Feature_e(kRingMuteFeature), flag != 0);
    save();
    return true;
}

void LocalConfig::ringMuteFlagOnIdle()
{
    // Sends the stored value as it is, including 2, and writes nothing because nothing changed.
    if (send(mCnfg.ringMuteFlag, " VOIP is not ready to receive data in ringMuteFlagOnIdle"))
        emit sigLedIndicationUpdate(Feature_e(kRingMuteFeature), mCnfg.ringMuteFlag != 0);
}

void LocalConfig::ringMuteFeatureUpdate(bool isClearRingMuteFlag)
{
    // A clear request gives 0; otherwise any nonzero flag is reduced to 1, so a stored 2 is sent
    // and saved as 1.
    const quint8 flag = !isClearRingMuteFlag && mCnfg.ringMuteFlag != 0 ? 1 : 0;
    if (!send(flag, " VOIP is not ready to receive data in ringMuteFeatureUpdate"))
        return;
    mCnfg.ringMuteFlag = flag;
    emit sigLedIndicationUpdate(Feature_e(kRingMuteFeature), flag != 0);
    save();
}
