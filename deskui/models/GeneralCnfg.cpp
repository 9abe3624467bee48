/*
 * Keeps one record of several phone settings and sends each change as a separate request marked
 * with a child IE. The submit methods build the request locally and pass it to send with a
 * function that notes in pending what was asked for. The answer handlers switch on pending.childIe
 * to find the field to take over and the signals to repeat. File reads and staged updates end in
 * announce, which signals the state of the whole record, and the cancel methods change record and
 * file without a request.
 */
#include "GeneralCnfg.h"

#include "CallFeatureKit.h"
#include "DeskModels.h"
#include "InputValidators.h"

#include "phonesys/Path.h"

#include <QFile>

#include <cstring>

DESK_MODEL(GeneralCnfg);

// Optional setting that takes precedence over the built-in password; defaultUserPassword reads it
// on each call.
const char GeneralCnfg::kDefaultUserPasswordFile[] = "/kolven/config/defaultUserPassword.conf";
// Message total at the last full announcement, kept to detect a rise. It starts at 0, so a first
// announcement with messages waiting counts as one.
int GeneralCnfg::sLastMsgTotal = 0;

namespace {

const char kPhoneDefaultUserPassword[] = "7046";
const unsigned kPasswordLen = 4;
const unsigned kStationMax = 6;

// These numbers identify the feature in sigEnableFlagChanged and sigVmsCountChanged.
// submitViewData accepts three of them: LCS, CLIR and walk-in.
enum : quint8 {
    kFeatureFollowMe = 14,
    kFeatureLcs = 31,
    kFeatureWalkIn = 32,
    kFeatureUserPassword = 33,
    kFeatureKeypadLock = 42,
    kFeatureClir = 43,
    kFeatureMsgWait = 45,
    kFeatureVoicemail = 47,
    kFeatureCallBack = 52,
};

bool ValidDigits(const QString &text, unsigned min, unsigned max)
{
    // The check runs on the same Latin-1 form that PutText writes, so the bytes tested are the
    // bytes sent.
    QByteArray bytes = text.toLatin1();
    return Utils::inLenDigitStarHash(min, max, bytes.data());
}

// A text of at most width - 1 characters into a zeroed field.
template <size_t N>
void PutText(char (&field)[N], const QString &text)
{
    // Cutting to N - 1 keeps the last byte zero, so the field always ends in a terminator. A
    // longer text is shortened without an error: in a field of five bytes, "12345" becomes "1234".
    const QByteArray bytes = text.toLatin1().left(int(N - 1));
    std::memset(field, 0, N);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

void DecodeUserPassword(GenCnfg_t &rec)
{
    CallFeatureKit::DecodePassword(rec.userPassword, sizeof(rec.userPassword), GEN_CNFG_FILE);
}

void EncodeUserPassword(GenCnfg_t &rec)
{
    CallFeatureKit::EncodePassword(rec.userPassword, sizeof(rec.userPassword), GEN_CNFG_FILE);
}

}  // namespace

GeneralCnfg::GeneralCnfg() : BaseConfig(nullptr)
{
    // The system password field stays as the file holds it (encoded).
    mRec.setCodec(DecodeUserPassword, EncodeUserPassword);
    mAcbEnableFlag = false;
    registerDbObj(true);
}

void GeneralCnfg::setDefaultDb()
{
    std::memset(&mRec.current, 0, sizeof(mRec.current));
    // Must follow the memset, which would wipe it. The password is stored plain here and encoded
    // only when the record is written.
    PutText(mRec.current.userPassword, defaultUserPassword());
    mAcbEnableFlag = false;
}

QString GeneralCnfg::defaultUserPassword() const
{
    QFile setting(QString::fromStdString(SysPath(kDefaultUserPasswordFile)));
    if (setting.open(QIODevice::ReadOnly)) {
        // Only the first line counts. Trimming removes its line end, which would otherwise make a
        // four-character password five long and fail the check. A file that cannot be opened leads
        // to the built-in value silently, an unsuitable line leads to it with a warning.
        const QString line = QString::fromLatin1(setting.readLine()).trimmed();
        if (ValidDigits(line, kPasswordLen, kPasswordLen))
            return line;
        qWarning() << "GeneralCnfg: default user password setting ignored";
    }
    return QString::fromLatin1(kPhoneDefaultUserPassword);
}

QString GeneralCnfg::userPassword() const { return CnfgKit::Text(mRec.current.userPassword); }
QString GeneralCnfg::acbNumber() const { return CnfgKit::Text(mRec.current.acbNumber); }
QString GeneralCnfg::acbName() const { return CnfgKit::Text(mRec.current.acbName); }

void GeneralCnfg::dump() const
{
    const GenCnfg_t &r = mRec.current;
    qDebug() << "** GenCnfg Start **";
    qDebug() << "repeatAlarmEnableFlag: " << r.alarmType << "walkInEnableFlag: " << r.walkinStatus
             << "clirEnableFlag: " << r.clirStatus << "lcsEnableFlag" << r.lcsStatus << "acbCnfg: number: "
             << acbNumber() << "acbCnfg: name: " << acbName() << "vmsCount: " << r.vmsCount
             << "msgWaitCount: " << r.msgWaitCount << "keypadLockEnableflag: " << r.keypadLock;
    qDebug() << "** GenCnfg End **";
}

// The link gets the caller's request, while pending gets only what the answer will need. fill runs
// inside the submit callback, after the old pending was saved, so a refused send also undoes what
// fill wrote.
bool GeneralCnfg::send(SubIeCnfg_e subIe, const void *payload, quint16 size, const std::function<void(Pending &)> &fill)
{
    return mRec.submit([&] {
        fill(mRec.pending);
        return submitDbObj(subIe, const_cast<void *>(payload), size);
    });
}

bool GeneralCnfg::submitViewData(quint8 featureId)
{
    qDebug() << "submit general data of feature:" << featureId;
    GenStatusReq_t req;
    std::function<void(Pending &)> fill;
    switch (featureId) {
    case kFeatureLcs:
        // Asks for the opposite of the current state: a status of 1 asks for 0, and any other
        // value asks for 1. CLIR below works the same way.
        req = {CHILD_IE_CNFG_LCS, quint8(mRec.current.lcsStatus == 1 ? 0 : 1)};
        // The function refers to the local req, which works because send runs it before returning.
        fill = [&](Pending &p) { p.lcsFlag = req.status; };
        break;
    case kFeatureClir:
        req = {CHILD_IE_CNFG_CLIR, quint8(mRec.current.clirStatus == 1 ? 0 : 1)};
        fill = [&](Pending &p) { p.clirFlag = req.status; };
        break;
    case kFeatureWalkIn:
        // From here walk-in can only be ended. Starting it needs a station number and password,
        // which submitWalkInData takes.
        req = {CHILD_IE_CNFG_WALKIN, 0};
        fill = [&](Pending &p) { p.walkInFlag = 0; };
        break;
    default:
        qWarning() << "Invalid featureId received in submitViewData of GeneralCnfg" << featureId;
        return false;
    }
    return send(SUB_IE_CNFG_SET, &req, sizeof(req), [&](Pending &p) {
        // This ties the later answer to the request. If it were not set, the success handler would
        // update the feature of an earlier request.
        p.childIe = req.childIe;
        fill(p);
    });
}

bool GeneralCnfg::submitKeypadLockData(QString enteredUserPassword)
{
    GenKeypadLockReq_t req;
    req.childIe = CHILD_IE_CNFG_KEYPAD_LOCK;
    req.status = mRec.current.keypadLock == 1 ? 0 : 1;
    // The entered password is not checked for length or digits; PutText cuts it to the field.
    PutText(req.userPassword, enteredUserPassword);
    qDebug() << "submit Keypad Loack Data: Enable Flag: " << req.status;
    qDebug() << "Password :" << "length" << enteredUserPassword.size();
    // pending takes the wanted flag but not the password, since a success changes only keypadLock
    // in the record.
    return send(SUB_IE_CNFG_SET, &req, sizeof(req), [&](Pending &p) {
        p.childIe = req.childIe;
        p.keypadLockFlag = req.status;
    });
}

bool GeneralCnfg::submitUserPasswordData(QString oldPassword, QString newPassword)
{
    // Minimum and maximum are the same, so exactly four characters are required, for the new
    // password as well. The old one is not compared with the record; it travels with the request.
    if (!ValidDigits(oldPassword, kPasswordLen, kPasswordLen)) {
        qWarning() << "Invalid oldPassword = %s" << "length" << oldPassword.size();
        return false;
    }
    if (!ValidDigits(newPassword, kPasswordLen, kPasswordLen)) {
        qWarning() << "Invalid newPassword" << "length" << newPassword.size();
        return false;
    }
    GenUserPasswordReq_t req;
    req.childIe = CHILD_IE_CNFG_USER_PASSWORD;
    PutText(req.oldPassword, oldPassword);
    PutText(req.newPassword, newPassword);
    return send(SUB_IE_CNFG_SET, &req, sizeof(req), [&](Pending &p) {
        p.childIe = req.childIe;
        // The sizes are those of the pending fields, so the request's fields must be at least as
        // wide. On success newPassword becomes the record's user password.
        std::memcpy(p.oldPassword, req.oldPassword, sizeof(p.oldPassword));
        std::memcpy(p.newPassword, req.newPassword, sizeof(p.newPassword));
    });
}

bool GeneralCnfg::submitWalkInData(QString stationNumber, QString stationPassword)
{
    // One to six characters pass; an empty station number is refused before a request exists.
    if (!ValidDigits(stationNumber, 1, kStationMax)) {
        qWarning() << "Invalid WalkInCos stationNumber" << stationNumber;
        return false;
    }
    if (!ValidDigits(stationPassword, kPasswordLen, kPasswordLen)) {
        qWarning() << "Invalid WalkInCos stationPassword" << "length" << stationPassword.size();
        return false;
    }
    GenWalkInReq_t req;
    req.childIe = CHILD_IE_CNFG_WALKIN;
    req.status = mRec.current.walkinStatus == 1 ? 0 : 1;
    PutText(req.stationNumber, stationNumber);
    PutText(req.stationPassword, stationPassword);
    return send(SUB_IE_CNFG_SET, &req, sizeof(req), [&](Pending &p) {
        p.childIe = req.childIe;
        p.walkInFlag = 1;
    });
}

bool GeneralCnfg::submitFollowMeData(QString stationNumber, QString stationPassword)
{
    if (!ValidDigits(stationNumber, 1, kStationMax)) {
        qWarning() << "Invalid FollowMe stationNumber" << stationNumber;
        return false;
    }
    if (!ValidDigits(stationPassword, kPasswordLen, kPasswordLen)) {
        qWarning() << "Invalid FollowMe stationPassword" << "length" << stationPassword.size();
        return false;
    }
    GenFollowMeReq_t req;
    req.childIe = CHILD_IE_CNFG_FOLLOW_ME;
    PutText(req.stationNumber, stationNumber);
    PutText(req.stationPassword, stationPassword);
    // Nothing but the child IE is noted, because the record has no follow-me field for a success
    // to update.
    return send(SUB_IE_CNFG_SET, &req, sizeof(req), [&](Pending &p) { p.childIe = req.childIe; });
}

bool GeneralCnfg::submitAcbData()
{
    GenAcbReq_t req;
    req.childIe = CHILD_IE_CNFG_ACB;
    // The delete request names the entry by the number and name now in the record. They stay there
    // until the success answer clears them.
    std::memcpy(req.acbNumber, mRec.current.acbNumber, sizeof(req.acbNumber));
    std::memcpy(req.acbName, mRec.current.acbName, sizeof(req.acbName));
    return send(SUB_IE_CNFG_DELETE, &req, sizeof(req), [&](Pending &p) { p.childIe = req.childIe; });
}

void GeneralCnfg::generateEnableFlagChange(bool allFlag)
{
    const GenCnfg_t &r = mRec.current;
    // true repeats the state of every feature and is used after the whole record was read; false
    // repeats just the feature of the last request and is used after an answer.
    if (allFlag) {
        emit sigEnableFlagChanged(kFeatureLcs, r.lcsStatus != 0);
        emit sigKeypadLockEnableflagChanged();
        emit sigEnableFlagChanged(kFeatureKeypadLock, r.keypadLock != 0);
        emit sigEnableFlagChanged(kFeatureClir, r.clirStatus != 0);
        emit sigAcbEnableFlagChanged();
        // The callback, user password and follow-me features are reported as false whatever the
        // record holds. The ACB state itself travels in sigAcbChanged.
        emit sigEnableFlagChanged(kFeatureCallBack, false);
        emit sigUserPasswordChanged();
        emit sigEnableFlagChanged(kFeatureUserPassword, false);
        emit sigEnableFlagChanged(kFeatureFollowMe, false);
        emit sigWalkInEnableFlagChanged();
        emit sigEnableFlagChanged(kFeatureWalkIn, r.walkinStatus != 0);
        emit sigEnableFlagChanged(kFeatureMsgWait, r.msgWaitCount != 0);
        // The sum is an int so that the comparison sees the full total, while the signal carries
        // only its low byte: 200 and 100 make 300, sent as 44.
        const int total = int(r.vmsCount) + int(r.msgWaitCount);
        // The last argument is true only when the total grew: going from 2 to 3 gives true,
        // staying at 3 or falling to 1 gives false. The stored total must be updated after this
        // line, or it would be compared with itself.
        emit sigVmsCountChanged(kFeatureVoicemail, quint8(total % 256), sLastMsgTotal < total);
        sLastMsgTotal = total;
        return;
    }
    // answer() ends the request but leaves pending as it was, so childIe still names the feature
    // here.
    switch (mRec.pending.childIe) {
    case CHILD_IE_CNFG_ACB:
        emit sigAcbEnableFlagChanged();
        emit sigEnableFlagChanged(kFeatureCallBack, false);
        break;
    case CHILD_IE_CNFG_FOLLOW_ME:
        emit sigEnableFlagChanged(kFeatureFollowMe, false);
        break;
    case CHILD_IE_CNFG_KEYPAD_LOCK:
        emit sigKeypadLockEnableflagChanged();
        emit sigEnableFlagChanged(kFeatureKeypadLock, r.keypadLock != 0);
        break;
    case CHILD_IE_CNFG_LCS:
        emit sigEnableFlagChanged(kFeatureLcs, r.lcsStatus != 0);
        break;
    case CHILD_IE_CNFG_CLIR:
        emit sigEnableFlagChanged(kFeatureClir, r.clirStatus != 0);
        break;
    case CHILD_IE_CNFG_USER_PASSWORD:
        emit sigUserPasswordChanged();
        emit sigEnableFlagChanged(kFeatureUserPassword, false);
        break;
    case CHILD_IE_CNFG_WALKIN:
        emit sigWalkInEnableFlagChanged();
        emit sigEnableFlagChanged(kFeatureWalkIn, r.walkinStatus != 0);
        break;
    default:
        break;
    }
}

void GeneralCnfg::announce()
{
    // The flag is not part of the file and has to be derived after each read; a name or a number
    // alone is enough to set it. It comes first because sigAcbChanged below carries it.
    mAcbEnableFlag = mRec.current.acbName[0] != '\0' || mRec.current.acbNumber[0] != '\0';
    dump();
    emit sigAcbChanged(mAcbEnableFlag, acbName(), acbNumber());
    generateEnableFlagChange(true);
    emit sigRepeatAlarmEnableFlagChanged(mRec.current.alarmType != 0);
}

void GeneralCnfg::iEReadFileHandler()
{
    mRec.load(true);
    announce();
}

bool GeneralCnfg::iEUpdateFileHandler(const void *)
{
    // If the staged copy is not taken, the record already in memory is announced again and the
    // handler still returns true.
    mRec.adoptStaged();
    announce();
    updateView(this);
    return true;
}

bool GeneralCnfg::iESuccessRespHandler(const void *)
{
    if (!mRec.answer())
        return true;
    GenCnfg_t &r = mRec.current;
    const Pending &p = mRec.pending;
    switch (p.childIe) {
    case CHILD_IE_CNFG_ACB:
        mAcbEnableFlag = false;
        // The signal brings its own empty texts, as the record's fields are cleared in the lines
        // after it.
        emit sigAcbChanged(false, QString(), QString());
        std::memset(r.acbNumber, 0, sizeof(r.acbNumber));
        std::memset(r.acbName, 0, sizeof(r.acbName));
        break;
    case CHILD_IE_CNFG_FOLLOW_ME:
        break;
    case CHILD_IE_CNFG_KEYPAD_LOCK:
        r.keypadLock = p.keypadLockFlag;
        break;
    case CHILD_IE_CNFG_LCS:
        r.lcsStatus = p.lcsFlag;
        break;
    case CHILD_IE_CNFG_CLIR:
        r.clirStatus = p.clirFlag;
        break;
    case CHILD_IE_CNFG_USER_PASSWORD:
        // The copy covers only the width of newPassword, so the field is zeroed first to leave
        // nothing of the old password behind it.
        std::memset(r.userPassword, 0, sizeof(r.userPassword));
        std::memcpy(r.userPassword, p.newPassword, sizeof(p.newPassword));
        break;
    case CHILD_IE_CNFG_WALKIN:
        r.walkinStatus = p.walkInFlag;
        break;
    default:
        // An unknown child IE ends here, before the write and the signals, although answer() has
        // already closed the request.
        return true;
    }
    mRec.write();
    // Comes after the switch because the signals read current, which now holds the confirmed
    // value.
    generateEnableFlagChange(false);
    return true;
}

bool GeneralCnfg::iERejectRespHandler(const void *)
{
    // current was not changed by the request, so this repeats the old state of that one feature
    // and lets a view return to it.
    if (mRec.answer())
        generateEnableFlagChange(false);
    return true;
}

bool GeneralCnfg::iELocalErrorRespHandler(const void *data)
{
    return iERejectRespHandler(data);
}

void GeneralCnfg::cancelWalkIn()
{
    // The warning does not end the call. The file is written and the signals are sent even if
    // walk-in was already off.
    if (mRec.current.walkinStatus == 0)
        qWarning() << "WalkIn disable request received when flag already false";
    mRec.current.walkinStatus = 0;
    mRec.write();
    emit sigWalkInEnableFlagChanged();
    emit sigEnableFlagChanged(kFeatureWalkIn, false);
}

void GeneralCnfg::cancelAcb()
{
    if (!mAcbEnableFlag)
        qWarning() << "ACB disable request received when flag already false";
    // Cleared before the signal, so a slot that reads the flag sees it off. Number and name must
    // go too, or the next announce would derive a set flag from them.
    mAcbEnableFlag = false;
    std::memset(mRec.current.acbNumber, 0, sizeof(mRec.current.acbNumber));
    std::memset(mRec.current.acbName, 0, sizeof(mRec.current.acbName));
    mRec.write();
    emit sigAcbEnableFlagChanged();
}

void GeneralCnfg::generateUpCountChange()
{
    const int total = int(mRec.current.vmsCount) + int(mRec.current.msgWaitCount);
    // Repeats the count without marking it as a rise. sLastMsgTotal is left alone, so new messages
    // are still noticed by the next full announcement.
    emit sigVmsCountChanged(kFeatureVoicemail, quint8(total % 256), false);
}

// Like the three methods after it, this changes nothing and only repeats a state, so a listener
// connected after the last announcement can catch up.
void GeneralCnfg::getEnableLcsFlagChange()
{
    emit sigEnableFlagChanged(kFeatureLcs, mRec.current.lcsStatus != 0);
}

void GeneralCnfg::getEnableMsgWaitFlagChange()
{
    emit sigEnableFlagChanged(kFeatureMsgWait, mRec.current.msgWaitCount != 0);
}

void GeneralCnfg::generateWalkInFlag()
{
    emit sigEnableFlagChanged(kFeatureWalkIn, mRec.current.walkinStatus != 0);
}

void GeneralCnfg::generateKeypadLockEnableflag()
{
    emit sigEnableFlagChanged(kFeatureKeypadLock, mRec.current.keypadLock != 0);
}
