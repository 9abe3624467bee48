/*
 * Collects pushed call charges into a fixed table with the newest first, stores it and shows it as
 * rows. Each arriving entry is terminated, given a name if it has none, and put in front of the
 * others. The rows are then rebuilt from the table and the whole table is written to the file. An
 * empty cost text marks the end of the used entries.
 */
#include "CallCost.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include "common/CnfgFiles.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(CallCost);

namespace {

const NumberType_e kGlobalDirectory = NumberType_e(1);

bool Empty(const CallCostCnfg_t &e)
{
    // The cost text alone decides, so the zeroed entries of setDefaultDb count as unused.
    return e.cost[0] == '\0';
}

}  // namespace

CallCostList::CallCostList()
    : RowListModel<CallCostCnfg_t>({"name", "number", "cost"}, [](const CallCostCnfg_t &e, int column) -> QVariant {
          switch (column) {
          case 0: return CnfgKit::Text(e.name);
          case 1:
              // Both texts must be missing for "Private"; an entry with a name but no number shows
              // an empty number.
              if (e.name[0] == '\0' && e.number[0] == '\0')
                  return QStringLiteral("Private");
              return CnfgKit::Text(e.number);
          default: return CnfgKit::Text(e.cost);
          }
      })
{
}

bool CallCostList::submitViewData()
{
    // Cleared before the emit so that an earlier result cannot be returned again. A receiver must
    // set the flag before emit returns.
    submitFlag = 0;
    emit sigSubmitViewData();
    return submitFlag != 0;
}

CallCost::CallCost() : BaseConfig(nullptr)
{
    registerDbObj(true);
    // Answers to the model are passed on as signals of the list, the object the views are given.
    connect(this, &CallCost::sigSuccessResponce, &mList, &CallCostList::sigSuccessResponce);
    connect(this, &CallCost::sigRejectResponce, &mList, &CallCostList::sigRejectResponce);
    if (CnfgKit::LoadGuiFile(CALL_COST_CNFG_FILE, mVersion, mEntries, sizeof(mEntries)))
        fillList();
}

void CallCost::setDefaultDb()
{
    mVersion = CALL_COST_CNFG_VERSION;
    std::memset(mEntries, 0, sizeof(mEntries));
}

// The leading non-empty entries as rows, logged.
void CallCost::fillList()
{
    mList.clear();
    qDebug() << "** CallCost data Start **";
    for (int i = 0; i < CALL_COST_CNFG_MAX && !Empty(mEntries[i]); ++i) {
        const CallCostCnfg_t &e = mEntries[i];
        mList.append(e);
        qDebug() << "CallCost data with entry [" << i << "]" << "Name" << CnfgKit::Text(e.name) << "Number"
                 << CnfgKit::Text(e.number) << "Cost" << CnfgKit::Text(e.cost);
    }
    qDebug() << "** CallCost data End **";
}

bool CallCost::iESetHandler(const void *data)
{
    // A short entry is dropped but still reported as handled. A longer one is accepted, and only
    // its first record is read.
    if (data == nullptr || inboundDataLen() < sizeof(CallCostCnfg_t)) {
        qWarning() << "CallCost entry of" << inboundDataLen() << "bytes dropped";
        return true;
    }
    CallCostCnfg_t e;
    // The copy allows data of any alignment and can be edited without touching the caller's
    // buffer.
    std::memcpy(&e, data, sizeof(e));
    e.number[sizeof(e.number) - 1] = '\0';
    e.cost[sizeof(e.cost) - 1] = '\0';
    if (e.name[0] == '\0') {
        // Room for any directory name; the entry keeps its first characters.
        char name[256] = {0};
        // The receiver has to fill the buffer before emit returns; an untouched buffer leaves the
        // name empty.
        emit sigGetNameFromNumber(kGlobalDirectory, e.number, name);
        name[sizeof(name) - 1] = '\0';
        std::memset(e.name, 0, sizeof(e.name));
        // A name of 20 characters keeps its first 12.
        std::memcpy(e.name, name, strnlen(name, kNameMax));
    }
    e.name[sizeof(e.name) - 1] = '\0';
    // The ranges overlap, hence memmove. The last entry falls off the end and slot 0 becomes free
    // for the new one.
    std::memmove(&mEntries[1], &mEntries[0], sizeof(CallCostCnfg_t) * (CALL_COST_CNFG_MAX - 1));
    mEntries[0] = e;
    fillList();
    if (!CnfgKit::WriteGuiFile(CALL_COST_CNFG_FILE, mVersion, mEntries, sizeof(mEntries)))
        qWarning() << "Call cost entry listed but not stored, the file keeps the previous entries";
    return true;
}
