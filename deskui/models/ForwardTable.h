// What the two table forward models share: a table of N entries in the
// daemon's file, a request made of an index and one entry (IndexAll: every
// entry off), and the answers that apply it. The models add their
// operations, their signals and how they announce the table.
#pragma once

#include "BaseConfig.h"
#include "CallFeatureKit.h"
#include "FeatureModel.h"

#include <QString>

template <class Table, class Req, size_t N, uint8_t Req::*Index, uint8_t IndexAll>
class ForwardTableModel : public BaseConfig {
public:
    using Entry = decltype(Req::entry);

    quint32 getDbSize() override { return sizeof(Entry); }
    void *getDbPtr() override { return &mRec.current.entry[0]; }

    void iEReadFileHandler() override
    {
        mRec.load(true);
        dumpTable();
        announce();
    }
    bool iEUpdateFileHandler(const void *) override
    {
        mRec.adoptStaged();
        dumpTable();
        announce();
        return true;
    }
    // All entries off for the cancel-all request; else the entry sent, with
    // the destination type the answer carries.
    bool iESuccessRespHandler(const void *data) override
    {
        if (!mRec.answer())
            return true;
        const uint8_t index = mRec.pending.*Index;
        if (index == IndexAll) {
            for (Entry &e : mRec.current.entry)
                e.enableFlag = 0;
        } else if (index < N) {
            Entry e = mRec.pending.entry;
            e.destType = CallFeatureKit::AnsweredDestType(data, inboundDataLen(), e.destType);
            mRec.pending.entry = e;
            mRec.current.entry[index] = e;
        }
        mRec.write();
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

    const Table &current() const { return mRec.current; }
    const Req &pending() const { return mRec.pending; }

protected:
    ForwardTableModel(const char *fileName, const char *what, quint8 featureId)
        : BaseConfig(nullptr), mRec(fileName, what), mFeatureId(featureId)
    {
    }
    virtual void announce() = 0;
    virtual void dumpEntry(const Entry &e) const = 0;

    // The default entry in the pending request and every table entry.
    void setDefaultEntry(const Entry &e)
    {
        mRec.pending.entry = e;
        for (Entry &slot : mRec.current.entry)
            slot = e;
    }
    // Entry index, or null beyond the table.
    const Entry *entry(quint8 index) const { return index < N ? &mRec.current.entry[index] : nullptr; }
    bool on(size_t index) const { return mRec.current.entry[index].enableFlag != 0; }
    bool anyOn() const
    {
        for (size_t i = 0; i < N; ++i)
            if (on(i))
                return true;
        return false;
    }
    QString number(quint8 index) const { return entry(index) != nullptr ? CnfgKit::Text(entry(index)->destNumber) : QString(); }
    // Sends index and entry (size: the whole request, or the index alone).
    bool send(uint8_t index, const Entry &e, quint16 size = sizeof(Req))
    {
        return mRec.submit([&] {
            mRec.pending.*Index = index;
            mRec.pending.entry = e;
            return submitDbObj(SUB_IE_CNFG_SET, &mRec.pending, size);
        });
    }
    // Every entry off here only: no request.
    void cancelAllLocal()
    {
        for (Entry &e : mRec.current.entry)
            e.enableFlag = 0;
        emit sigEnableFlagChanged(mFeatureId, false);
        mRec.write();
    }
    void dumpTable() const
    {
        for (const Entry &e : mRec.current.entry)
            dumpEntry(e);
    }

    FeatureRecord<Table, Req> mRec;

private:
    quint8 mFeatureId;
};
