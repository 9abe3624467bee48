#include "PageZone.h"

#include "CnfgKit.h"
#include "DeskModels.h"

#include "common/CnfgFiles.h"

#include <QDebug>

#include <cstring>

DESK_MODEL(PageZone);

namespace {

// The daemon's rules: names of up to 16 characters, numbers 1-99.
bool Valid(const void *rec)
{
    const PageZoneCnfg_t *t = static_cast<const PageZoneCnfg_t *>(rec);
    for (int i = 0; i < PAGE_ZONE_CNFG_MAX; ++i) {
        const size_t len = strnlen(t[i].name, sizeof(t[i].name));
        if (len >= sizeof(t[i].name) || (len > 0 && (t[i].number < 1 || t[i].number > 99)))
            return false;
    }
    return true;
}

}  // namespace

PageZoneList::PageZoneList()
    : RowListModel<PageZoneCnfg_t>({"name", "number"}, [](const PageZoneCnfg_t &z, int column) -> QVariant {
          if (column == 0)
              return CnfgKit::Text(z.name);
          return int(z.number);
      })
{
}

bool PageZoneList::submitViewData()
{
    mSubmitResult = false;
    emit sigSubmitViewData();
    return mSubmitResult;
}

// The daemon's file is read, never created or repaired: a missing or bad
// file leaves the list empty.
PageZone::PageZone() : BaseConfig(nullptr)
{
    registerDbObj(true);
    if (CnfgKit::ReadGuiFile(PAGE_ZONE_CNFG_FILE, PAGE_ZONE_CNFG_VERSION, &mTable, sizeof(mTable), Valid))
        fillList();
    else
        qWarning() << "Failed to read" << PAGE_ZONE_CNFG_FILE << "- no paging zones";
}

void PageZone::setDefaultDb()
{
    mVersion = PAGE_ZONE_CNFG_VERSION;
    std::memset(&mTable, 0, sizeof(mTable));
}

// The zones up to the first empty entry, logged.
void PageZone::fillList()
{
    mList.clear();
    qDebug() << "** Page Zone data Start **";
    for (int i = 0; i < PAGE_ZONE_CNFG_MAX && mTable.entry[i].name[0] != '\0'; ++i) {
        const PageZoneCnfg_t &z = mTable.entry[i];
        mList.append(z);
        qDebug() << "Pge Zone  data with entry [" << i << "]" << "Name" << CnfgKit::Text(z.name) << "Number"
                 << z.number;
    }
    qDebug() << "** Page Zone data End **";
    mList.refresh();
    emit sigUpdateResponce();
}

// A staged table read whole and accepted replaces the file and the rows;
// otherwise both stay and the waiting screen hears a local error.
bool PageZone::iEUpdateFileHandler(const void *)
{
    if (!CnfgKit::AdoptStagedFile(PAGE_ZONE_CNFG_FILE, PAGE_ZONE_CNFG_VERSION, &mTable, sizeof(mTable), Valid)) {
        qWarning() << "Staged copy of" << PAGE_ZONE_CNFG_FILE << "not taken";
        emit sigLocalErrorReceived();
        return true;
    }
    fillList();
    return true;
}
