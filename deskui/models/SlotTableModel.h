// What the alarm and reminder models share: a table of slots in the
// daemon's file (filled by id, with gaps; a slot is free when its category
// is 3), the list of every used slot in display order, one add or delete at
// a time, and the table changed only by the daemon's success answer.
#pragma once

#include "BaseConfig.h"
#include "FeatureModel.h"
#include "ListModelBase.h"

#include "common/ListCnfg.h"

#include <QDebug>

#include <cstring>

// One list row: the slot and a copy of its entry.
template <class Entry>
struct SlotRow {
    quint16 slot;
    Entry entry;
};

// The rows in ascending key order; a new row goes before rows of its key.
template <class Entry>
class SlotRows : public RowListModel<SlotRow<Entry>> {
public:
    using Base = RowListModel<SlotRow<Entry>>;
    using Key = quint64 (*)(const Entry &);

    SlotRows(QList<QByteArray> roles, typename Base::Column column, Key key)
        : Base(std::move(roles), std::move(column)), mKey(key)
    {
    }
    void insertSorted(quint16 slot, const Entry &e)
    {
        int at = 0;
        while (at < this->items().size() && mKey(this->items().at(at).entry) < mKey(e))
            ++at;
        this->insertAt(at, {slot, e});
    }
    void removeSlot(quint16 slot)
    {
        for (int i = 0; i < this->items().size(); ++i)
            if (this->items().at(i).slot == slot) {
                this->removeAt(i);
                return;
            }
    }
    // The slot behind row, or -1 beyond the rows.
    int slotOfRow(int row) const
    {
        return row >= 0 && row < this->items().size() ? this->items().at(row).slot : -1;
    }

private:
    Key mKey;
};

// Traits: Entry, kSlots, kFeatureId, kFile, kName, free(Entry&) (the
// daemon's free mark), valid(const Entry&) (a used entry the file may
// hold) and dump(int slot, const Entry&). List: a SlotRows<Entry> with a
// countChanged() that announces its count.
template <class Traits, class List>
class SlotTableModel : public BaseConfig {
public:
    using Entry = typename Traits::Entry;
    struct Table {
        Entry entry[Traits::kSlots];
    };

    static bool used(const Entry &e) { return e.category != LIST_ENTRY_UNUSED; }

    void setDefaultDb() override
    {
        for (Entry &e : mRec.current.entry)
            Traits::free(e);
        Traits::free(mRec.pending);
    }
    quint32 getDbSize() override { return sizeof(Entry); }
    void *getDbPtr() override { return &mRec.current.entry[0]; }
    bool isListModel() override { return true; }
    QObject *getListModel() override { return &mList; }

    void iEReadFileHandler() override
    {
        mRec.load(true);
        fillList();
    }
    bool iEUpdateFileHandler(const void *) override
    {
        mRec.adoptStaged();
        fillList();
        return true;
    }
    // An add takes the first slot free now; a delete frees the slot that
    // still holds the entry sent (none when a file replaced it meanwhile).
    bool iESuccessRespHandler(const void *) override
    {
        if (!mRec.answer())
            return true;
        if (mAdding) {
            const int slot = firstFree();
            if (slot < 0) {
                qWarning() << Traits::kName << "table full: added entry not stored";
            } else {
                mRec.current.entry[slot] = mRec.pending;
                mList.insertSorted(quint16(slot), mRec.pending);
            }
        } else {
            const int slot = slotHolding(mRec.pending);
            if (slot < 0) {
                qWarning() << Traits::kName << "deleted entry no longer in the table";
            } else {
                Traits::free(mRec.current.entry[slot]);
                mList.removeSlot(quint16(slot));
            }
        }
        mList.countChanged();
        mRec.write();
        dump();
        announce();
        return true;
    }
    bool iERejectRespHandler(const void *) override
    {
        if (mRec.answer())
            announce();
        return true;
    }
    bool iELocalErrorRespHandler(const void *data) override { return iERejectRespHandler(data); }

    List &list() { return mList; }
    const Table &current() const { return mRec.current; }

protected:
    SlotTableModel() : BaseConfig(nullptr)
    {
        mRec.setValidator([](const Table &t) {
            for (const Entry &e : t.entry)
                if (used(e) && !Traits::valid(e))
                    return false;
            return true;
        });
    }

    void announce() { emit sigEnableFlagChanged(Traits::kFeatureId, mList.rowCount() > 0); }

    // Sends e to be added; refused when invalid or every slot is used.
    bool submitAdd(const Entry &e)
    {
        if (!Traits::valid(e)) {
            qWarning() << Traits::kName << "add with invalid values refused";
            return false;
        }
        if (firstFree() < 0) {
            qWarning() << Traits::kName << "table full: add refused";
            return false;
        }
        return mRec.submit([&] {
            mRec.pending = e;
            mAdding = true;
            Traits::logTx(objectName(), SUB_IE_CNFG_ADD, e);
            return submitDbObj(SUB_IE_CNFG_ADD, &mRec.pending, sizeof(mRec.pending));
        });
    }
    // Sends the entry of the slot behind row to be deleted.
    bool submitDelete(int row)
    {
        const int slot = mList.slotOfRow(row);
        if (slot < 0 || !used(mRec.current.entry[slot])) {
            qWarning() << "Invalid" << Traits::kName << "deleteIndex received" << row;
            return false;
        }
        return mRec.submit([&] {
            mRec.pending = mRec.current.entry[slot];
            mAdding = false;
            Traits::logTx(objectName(), SUB_IE_CNFG_DELETE, mRec.pending);
            return submitDbObj(SUB_IE_CNFG_DELETE, &mRec.pending, sizeof(mRec.pending));
        });
    }

private:
    int firstFree() const
    {
        for (size_t i = 0; i < Traits::kSlots; ++i)
            if (!used(mRec.current.entry[i]))
                return int(i);
        return -1;
    }
    int slotHolding(const Entry &e) const
    {
        for (size_t i = 0; i < Traits::kSlots; ++i)
            if (used(mRec.current.entry[i]) && std::memcmp(&mRec.current.entry[i], &e, sizeof(e)) == 0)
                return int(i);
        return -1;
    }
    // Every used slot, however many free ones stand between them.
    void fillList()
    {
        mList.clear();
        for (size_t i = 0; i < Traits::kSlots; ++i)
            if (used(mRec.current.entry[i]))
                mList.insertSorted(quint16(i), mRec.current.entry[i]);
        mList.countChanged();
        dump();
        announce();
    }
    void dump() const
    {
        qDebug().noquote() << "**" << QString::fromLatin1(Traits::kName) + "Cnfg Start **";
        for (size_t i = 0; i < Traits::kSlots; ++i)
            if (used(mRec.current.entry[i]))
                Traits::dump(int(i), mRec.current.entry[i]);
        qDebug().noquote() << "**" << QString::fromLatin1(Traits::kName) + "Cnfg End **";
    }

    FeatureRecord<Table, Entry> mRec{Traits::kFile, Traits::kName};
    List mList;
    bool mAdding = true;
};
