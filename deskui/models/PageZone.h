// Paging zones (IE 21, pagezone.cnfg): the PBX's zones, read-only; listed
// for the page-a-zone pick list. Read at start and when the daemon stages
// a new table.
#pragma once

#include "BaseConfig.h"
#include "ListModelBase.h"

#include "common/ListCnfg.h"

class PageZoneList : public RowListModel<PageZoneCnfg_t> {
    Q_OBJECT
public:
    PageZoneList();

    Q_INVOKABLE int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return RowListModel<PageZoneCnfg_t>::rowCount(parent);
    }
    // False: nothing takes the view's data.
    Q_INVOKABLE bool submitViewData();

signals:
    void sigSubmitViewData();

private:
    bool mSubmitResult = false;
};

class PageZone : public BaseConfig {
    Q_OBJECT
public:
    PageZone();

    void setDefaultDb() override;
    IeCnfg_e getIeCnfg() override { return IE_CNFG_PAGE_ZONE; }
    quint32 getDbSize() override { return sizeof(PageZoneCnfg_t); }
    void *getDbPtr() override { return &mTable.entry[0]; }
    bool isListModel() override { return true; }
    QObject *getListModel() override { return &mList; }

    bool iEUpdateFileHandler(const void *data) override;

    PageZoneList &list() { return mList; }

signals:
    void sigUpdateResponce();

private:
    struct Table {
        PageZoneCnfg_t entry[PAGE_ZONE_CNFG_MAX];
    };

    void fillList();

    quint8 mVersion = 1;
    Table mTable;
    PageZoneList mList;
};
