/*
 * Keeps the auto-answer record the same in memory, on disk and at the daemon. The same check
 * guards the record loaded at construction and the values a view submits. Each change then runs
 * through saveAndSend, which stores the file, replaces the record, notifies the views and sends
 * the IE, in that order.
 */
#include "CallAnswerType.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include "common/CnfgFiles.h"

DESK_MODEL(CallAnswerType);

namespace {

const quint8 kMinTimer = 1;
const quint8 kMaxTimer = 9;

bool ValidFlag(quint8 value, const char *what)
{
    if (value <= 1)
        return true;
    qWarning() << what << value;
    return false;
}

}  // namespace

CallAnswerType::CallAnswerType() : BaseConfig(nullptr)
{
    registerDbObj(true);
    // The check runs on the raw record from the file, whose bytes may hold anything. The lambda
    // captures nothing, which works because validate is static.
    if (!CnfgKit::LoadGuiFile(AUTO_ANSWER_CNFG_FILE, mVersion, &mRec, sizeof(mRec), [](const void *rec) {
            if (validate(*static_cast<const AutoAnswerCnfg_t *>(rec)))
                return true;
            qWarning() << "Invalid data received from file" << AUTO_ANSWER_CNFG_FILE;
            return false;
        }))
        qWarning() << "autoAnswer.cnfg replaced by the defaults";
    dump();
}

void CallAnswerType::setDefaultDb()
{
    mVersion = AUTO_ANSWER_CNFG_VERSION;
    // Auto-answer off, the shortest delay, both waiting beeps on.
    mRec = {0, kMinTimer, 1, 1};
}

bool CallAnswerType::validate(const AutoAnswerCnfg_t &r)
{
    if (!ValidFlag(r.autoAnswerEnableFlag, "Invalid CallAnswerType enableFlag"))
        return false;
    // 1 and 9 pass, 0 and 10 are refused.
    if (r.autoAnswerTimer < kMinTimer || r.autoAnswerTimer > kMaxTimer) {
        qWarning() << "Invalid CallAnswerType timer" << r.autoAnswerTimer;
        return false;
    }
    return ValidFlag(r.icwtFlag, "Invalid CallAnswerType icwtFlag")
        && ValidFlag(r.ccwtFlag, "Invalid CallAnswerType ccwtFlag");
}

void CallAnswerType::dump() const
{
    qDebug() << "** AutoAnswerCnfg Start **";
    qDebug() << " AutoAnswer enableFlag" << mRec.autoAnswerEnableFlag;
    qDebug() << " AutoAnswer timer" << mRec.autoAnswerTimer;
    qDebug() << "** AutoAnswerCnfg End **";
}

bool CallAnswerType::saveAndSend(const AutoAnswerCnfg_t &rec)
{
    // The file comes first: if it cannot be written, memory, views and daemon all keep the old
    // values.
    if (!storeSetting(AUTO_ANSWER_CNFG_FILE, mVersion, &rec, sizeof(rec)))
        return false;
    mRec = rec;
    emit sigAutoAnswerEnableFlagChanged();
    dump();
    qDebug() << objectName() << "TX: enableFlag = " << mRec.autoAnswerEnableFlag << ", timer = "
             << mRec.autoAnswerTimer;
    return submitDbObj(SUB_IE_CNFG_SET, &mRec, sizeof(mRec));
}

bool CallAnswerType::submitViewData(bool enable, quint8 timer, bool internalBeeps, bool externalBeeps)
{
    // The flags come from bool and are always 0 or 1, so only the timer can make this record
    // invalid.
    const AutoAnswerCnfg_t rec = {quint8(enable), timer, quint8(internalBeeps), quint8(externalBeeps)};
    if (!validate(rec))
        return false;
    return saveAndSend(rec);
}

void CallAnswerType::cancelAutoAnswer()
{
    // Works on a copy so that a failed store leaves the record in force untouched; delay and beeps
    // are kept.
    AutoAnswerCnfg_t rec = mRec;
    rec.autoAnswerEnableFlag = 0;
    saveAndSend(rec);
}
