/*
 * Holds the phone's provisioned settings and the user's home page and time format, and answers
 * lookups on keys, menus, emergency numbers and access codes from them. The settings come from the
 * daemon's file, are validated in a scratch record, and then drive the clock, the translator and
 * the change signals. A language choice takes a longer path: it is sent to the daemon, parked in
 * mPendingLanguage, and applied and saved when the success response arrives. Home page and time
 * format need no daemon and are stored directly in their own file.
 */
#include "Phone.h"

#include "Clock.h"
#include "DeskModels.h"
#include "LanguageString.h"

#include "common/CnfgFiles.h"
#include "common/UiSignal.h"

#include <QCoreApplication>
#include <QDebug>

#include <cstring>

DESK_MODEL(Phone);

namespace {

const quint32 kDefaultTimeZone = 50;
const quint8 kFirstFunctionKey = 48;  // low byte of Qt::Key_F1
const quint8 kLastFunctionKey = 66;   // low byte of Qt::Key_F19
const int kEmergencyDigitsMax = PHONE_EMERGENCY_NUM_LEN - 1;

// Indexed by the language value, so the order must follow the language enumeration; a new language
// needs its catalogue at its own index.
const char *const kCatalogues[LANGUAGE_MAX] = {
    "Lang_en.qm", "Lang_fr.qm", "Lang_gr.qm", "Lang_sp.qm", "Lang_pr.qm", "Lang_it.qm",
};

// A language outside the table falls back to the English catalogue, so the index never leaves the
// array.
QString CataloguePath(int lang)
{
    const char *file = (lang >= 0 && lang < LANGUAGE_MAX) ? kCatalogues[lang] : kCatalogues[LANGUAGE_ENGLISH];
    return QStringLiteral(":/Languages_TK430/") + QLatin1String(file);
}

}  // namespace

Phone::Phone() : BaseConfig(nullptr)
{
    registerDbObj(true);
    loadPhoneCnfg();
    // With no usable file, page 1 and hour format 0 take effect even if writing them fails; the
    // next start then simply tries again.
    if (!loadUiConfig()) {
        mUi.pageNo = 1;
        mUi.hourFormat = 0;
        if (!CnfgKit::WriteGuiFile(UI_CONFIG_CNFG_FILE, kUiConfigVersion, &mUi, sizeof(mUi)))
            qWarning() << "Default home page and time format in use but not stored";
        emit sigHourFormatChanged(false);
    }
}

Phone::~Phone()
{
    if (mTranslator)
        QCoreApplication::removeTranslator(mTranslator.get());
}

void Phone::setDefaultDb()
{
    std::memset(&mCnfg, 0, sizeof(mCnfg));
    mCnfg.language = LANGUAGE_ENGLISH;
    mCnfg.serverType = 0;
    // Zero would pass validatePhoneCnfg as a feature id, so the cleared menu and key entries must
    // be set to PHONE_NO_FEATURE explicitly.
    for (auto &row : mCnfg.menuCos)
        for (int32_t &feature : row)
            feature = PHONE_NO_FEATURE;
    for (int32_t &feature : mCnfg.keyMap)
        feature = PHONE_NO_FEATURE;
    mCnfg.dstEnbleFlg = 0;
    mCnfg.timeZone = kDefaultTimeZone;
    applyTimeZone();
    qDebug() << "make default data to phonecnfg";
    dump();
}

// The clock is handed the zone and the daylight-saving flag by value here, so call this after
// changing either one in mCnfg.
void Phone::applyTimeZone()
{
    mTime.ConfigTimeZone(TimeZoneInfo_t{mCnfg.timeZone, mCnfg.dstEnbleFlg});
}

void Phone::dump() const
{
    qDebug() << "** PhoneCnfg Start **";
    qDebug() << "serverType:" << mCnfg.serverType << "language:" << mCnfg.language;
    for (int i = 0; i < USER_WORKING_STATUS_MAX; ++i) {
        QString cos;
        for (int32_t feature : mCnfg.menuCos[i])
            cos += QString::number(feature) + QLatin1Char(' ');
        qDebug().noquote() << "menuCos" << i << ":" << cos;
    }
    QString keys;
    for (int32_t feature : mCnfg.keyMap)
        keys += QString::number(feature) + QLatin1Char(' ');
    qDebug().noquote() << "keyMap:" << keys;
    qDebug() << "dstEnbleFlg:" << mCnfg.dstEnbleFlg << "timeZone:" << mCnfg.timeZone;
    qDebug() << "** PhoneCnfg End **";
}

// The casts to quint32 let one comparison catch both ends of the range: -1 becomes 4294967295 and
// fails the upper limit. PHONE_NO_FEATURE itself is accepted, as it marks an entry without a
// feature.
bool Phone::validatePhoneCnfg(const PhoneCnfg_t &c)
{
    if (quint32(c.serverType) > kMaxServerType) {
        qWarning() << "Invalid ServerType in PhoneCnfg" << c.serverType;
        return false;
    }
    if (quint32(c.language) >= LANGUAGE_MAX) {
        qWarning() << "Invalid langauge in PhoneCnfg" << c.language;
        return false;
    }
    for (int i = 0; i < USER_WORKING_STATUS_MAX; ++i)
        for (int j = 0; j < PHONE_MENU_COS_MAX; ++j)
            if (quint32(c.menuCos[i][j]) > PHONE_NO_FEATURE) {
                qWarning() << "Invalid menuCos in PhoneCnfg:" << i << j << "=" << c.menuCos[i][j];
                return false;
            }
    for (int i = 0; i < PHONE_KEY_MAP_MAX; ++i)
        if (quint32(c.keyMap[i]) > PHONE_NO_FEATURE) {
            qWarning() << "Invalid keyMap in PhoneCnfg" << i << c.keyMap[i];
            return false;
        }
    if (c.dstEnbleFlg > 1) {
        qWarning() << "Invalid dstEnbleFlg in PhoneCnfg" << c.dstEnbleFlg;
        return false;
    }
    if (c.timeZone > kMaxTimeZone) {
        qWarning() << "Invalid timeZone in PhoneCnfg" << c.timeZone;
        return false;
    }
    return true;
}

bool Phone::loadPhoneCnfg()
{
    // Reading into a scratch record keeps the settings in use intact when the file is missing or
    // invalid.
    PhoneCnfg_t scratch;
    const bool ok = CnfgKit::ReadDaemonImage(PHONE_CNFG_FILE, false, &scratch, sizeof(scratch), [](const void *rec) {
        return validatePhoneCnfg(*static_cast<const PhoneCnfg_t *>(rec));
    });
    if (!ok) {
        qWarning() << "Failed to get data from file" << PHONE_CNFG_FILE;
        return false;
    }
    // Taken before the assignment overwrites it, because the test below needs the old language to
    // tell whether the catalogue must change.
    const int32_t prevLanguage = mCnfg.language;
    mCnfg = scratch;
    dump();
    applyTimeZone();
    emit sigTolvaDoorChanged(mCnfg.doorCos != 0);
    emit sigMenuCosChanged();
    languageStringObj.setLanguage(mCnfg.language);
    qDebug() << "in Phone: before changing language: prevLanguage" << prevLanguage << " curr language "
             << mCnfg.language;
    // The first load must install a catalogue even when the language equals the default, since
    // none is in place yet. Later loads replace it only when the language differs.
    if (!mTranslator) {
        qDebug() << "installing language due to empty initialy";
        languageChanged(mCnfg.language);
    } else if (mCnfg.language != prevLanguage) {
        qDebug() << "Phone:change language differed by index:" << mCnfg.language;
        languageChanged(mCnfg.language);
    }
    emit sigCurrGlobalDirFlagChanged();
    emit sigTacCodeChanged();
    emit sigEnableFlagChanged(FEATURE_ID_PHONE_SETTINGS, false);
    return true;
}

// A failed write is only logged. The new language stays in use until a later loadPhoneCnfg brings
// back the one in the file.
void Phone::savePhoneCnfg()
{
    if (!CnfgKit::WriteDaemonImage(PHONE_CNFG_FILE, &mCnfg, sizeof(mCnfg)))
        qWarning() << "Accepted language in use but not stored, the file keeps the previous one";
}

bool Phone::loadUiConfig()
{
    UiConfig_t ui;
    if (!CnfgKit::ReadGuiFile(UI_CONFIG_CNFG_FILE, kUiConfigVersion, &ui, sizeof(ui), [](const void *rec) {
            const UiConfig_t *u = static_cast<const UiConfig_t *>(rec);
            return u->hourFormat <= 1 && u->pageNo <= kMaxPage;
        }))
        return false;
    mUi = ui;
    return true;
}

// The file is written before mUi changes, so a failed store leaves the old values in use. The hour
// format signal also follows a page change, then with an unchanged value.
bool Phone::saveUiConfig(const UiConfig_t &ui)
{
    if (!storeSetting(UI_CONFIG_CNFG_FILE, kUiConfigVersion, &ui, sizeof(ui)))
        return false;
    mUi = ui;
    emit sigHourFormatChanged(mUi.hourFormat != 0);
    return true;
}

// Sends false as soon as some key carries the ring-mute feature, and true when no key does.
void Phone::updateRingMuteKey()
{
    for (int32_t feature : mCnfg.keyMap)
        if (feature == kRingMuteFeature) {
            emit sigUpdateRingMuteFlag(false);
            return;
        }
    emit sigUpdateRingMuteFlag(true);
}

void Phone::iEReadFileHandler()
{
    loadPhoneCnfg();
    updateRingMuteKey();
}

// The ring-mute flag is announced even if the load failed, then from the key map kept from before.
bool Phone::iEUpdateFileHandler(const void *)
{
    qDebug() << "iEUpdateFileHandler for Phone";
    loadPhoneCnfg();
    updateRingMuteKey();
    return true;
}

// Acts only if answer() confirms that a language request was waiting. The language goes into mCnfg
// before the save, which writes that whole record, and the catalogue is switched last.
bool Phone::iESuccessRespHandler(const void *)
{
    if (!mLanguageRequest.answer())
        return true;
    qDebug() << "Language submit successfully";
    mCnfg.language = int32_t(mPendingLanguage);
    savePhoneCnfg();
    languageStringObj.setLanguage(mCnfg.language);
    emit sigEnableFlagChanged(FEATURE_ID_PHONE_SETTINGS, false);
    languageChanged(int(mPendingLanguage));
    return true;
}

// Nothing needs undoing, because mCnfg still holds the old language while a request is out. Unlike
// a local error, a rejection also raises sigLangChangeRejected.
bool Phone::iERejectRespHandler(const void *)
{
    if (!mLanguageRequest.answer())
        return true;
    qDebug() << "iERejectRespHandler for Language";
    emit sigLangChangeRejected();
    emit sigEnableFlagChanged(FEATURE_ID_PHONE_SETTINGS, false);
    return true;
}

bool Phone::iELocalErrorRespHandler(const void *)
{
    if (!mLanguageRequest.answer())
        return true;
    qDebug() << "iELocalErrorRespHandler for Language";
    emit sigEnableFlagChanged(FEATURE_ID_PHONE_SETTINGS, false);
    return true;
}

void Phone::languageChanged(int lang)
{
    qDebug() << "changing the language" << lang;
    const QString path = CataloguePath(lang);
    std::unique_ptr<QTranslator> loaded(new QTranslator);
    // The new catalogue is loaded before the old one is removed, so a failed load leaves the texts
    // as they were.
    if (!loaded->load(path)) {
        qWarning() << "Phone:Failed to load Language " << path;
        return;
    }
    if (mTranslator)
        QCoreApplication::removeTranslator(mTranslator.get());
    mTranslator = std::move(loaded);
    qDebug() << "Phone:succesfully Language Loaded " << path;
    QCoreApplication::installTranslator(mTranslator.get());
    // Sent after the installation so that listeners fetching their texts again get the new
    // language.
    emit sigLanguageChanged();
}

// Function keys become values counted from 1: 48 gives 1 and 66 gives 19. Other codes give kNoKey.
quint8 Phone::hwKeyToKeyValue(quint8 dssKey) const
{
    qDebug() << "the dss key:" << dssKey;
    if (dssKey >= kFirstFunctionKey && dssKey <= kLastFunctionKey)
        return quint8(dssKey - kFirstFunctionKey + 1);
    qDebug() << "Invalid dssKey" << dssKey;
    return kNoKey;
}

quint8 Phone::keyValueToFeatureId(quint8 dssKeyIndex) const
{
    // Key value 86 is what the hook and every other fixed key map to: no
    // feature, and not worth a warning.
    if (dssKeyIndex == kNoKey)
        return PHONE_NO_FEATURE;
    if (dssKeyIndex == 0 || dssKeyIndex > kNoKey) {
        qWarning() << "Invalid dssKey in dssKeyFeatureId" << int(dssKeyIndex) - 1;
        return PHONE_NO_FEATURE;
    }
    // Key values count from 1 and the map from 0, so key 1 reads keyMap[0]; the check above keeps
    // 0 from indexing before the array.
    return quint8(mCnfg.keyMap[dssKeyIndex - 1]);
}

// Returns the map index counted from 0, not the key value keyValueToFeatureId expects: a feature
// in keyMap[0] gives 0, though its key value is 1. The first match wins, and only provisioned keys
// are searched.
quint8 Phone::getKeyIndexFromFeature(unsigned char feature) const
{
    for (int i = 0; i < PHONE_KEY_MAP_PROVISIONED; ++i)
        if (mCnfg.keyMap[i] == feature)
            return quint8(i);
    return kNoKey;
}

// Gives 0 for a full match, 1 when the digits begin an entry, and 2 otherwise. With 911 as the
// sole entry, 91 gives 1, 911 gives 0 and 912 gives 2. A prefix is only remembered, as a later
// entry may still match in full.
quint8 Phone::isEmeregencyNumberMatch(QString number) const
{
    if (number.size() > kEmergencyDigitsMax)
        return 2;
    const QByteArray digits = number.toLatin1();
    bool prefix = false;
    for (const char *entry : mCnfg.emergencyNumber) {
        // The length is bounded by the field, since validatePhoneCnfg does not check that these
        // entries are terminated.
        const QByteArray e(entry, int(strnlen(entry, PHONE_EMERGENCY_NUM_LEN)));
        if (e == digits) {
            qDebug() << "Perfect match found" << e << digits;
            return 0;
        }
        if (e.startsWith(digits))
            prefix = true;
    }
    return prefix ? 1 : 2;
}

bool Phone::isPresenceEnabledMenuCos(quint8 workingStatus) const
{
    if (workingStatus >= USER_WORKING_STATUS_MAX)
        return false;
    for (int32_t feature : mCnfg.menuCos[workingStatus])
        if (feature == kPresenceFeature)
            return true;
    return false;
}

// The range test comes first so that an unknown working status never indexes the array.
bool Phone::currGlobalDirFlag(quint8 workingStatus) const
{
    return workingStatus < USER_WORKING_STATUS_MAX && mCnfg.globalDirProgEnableFlag[workingStatus] != 0;
}

// Only parks and sends the choice; the language in use stays until iESuccessRespHandler. The index
// is widened to 32 bits for the payload.
bool Phone::submitSelectedLanguage(quint8 index)
{
    qDebug() << "submitSelectedLanguage. selected language index:" << index;
    return mLanguageRequest.submit([&] {
        mPendingLanguage = index;
        CnfgKit::LogTx(objectName(), "subIe(SubIeCnfg_e) =", int(SUB_IE_CNFG_SET));
        CnfgKit::LogTx(objectName(), "Selected Language(Language_e) =", mPendingLanguage);
        quint32 payload = mPendingLanguage;
        return submitDbObj(SUB_IE_CNFG_SET, &payload, sizeof(payload));
    });
}

// Ids count from 1, so id 1 reads trunkAccessCode[0]; 0 or an id past the table gives an empty
// string.
QString Phone::getTacAccessCode(quint8 tacId) const
{
    if (tacId == 0 || tacId > PHONE_TAC_MAX)
        return QString();
    return CnfgKit::Text(mCnfg.trunkAccessCode[tacId - 1].code);
}

// The whole code must match, not just its beginning. The input passes through Latin-1 first, so
// characters outside that set are already replaced when it is compared.
bool Phone::isTACCodeMatch(QString tacCode) const
{
    const QString code = QString::fromLatin1(tacCode.toLatin1());
    for (const TrunkAccessCode_t &tac : mCnfg.trunkAccessCode)
        if (CnfgKit::Text(tac.code) == code) {
            qDebug() << "TAC match found" << code;
            return true;
        }
    return false;
}

void Phone::setCurrentHomeScreenPageNumber(quint8 pageNo)
{
    // The same limit as in loadUiConfig, so a page stored here is accepted at the next start.
    if (pageNo > kMaxPage)
        return;
    UiConfig_t ui = mUi;
    ui.pageNo = pageNo;
    saveUiConfig(ui);
}

void Phone::setTimeFormat(bool hourFormat)
{
    // An unchanged format returns early, which spares a file write and a signal.
    if (hourFormat == (mUi.hourFormat != 0))
        return;
    UiConfig_t ui = mUi;
    ui.hourFormat = hourFormat ? 1 : 0;
    saveUiConfig(ui);
}
